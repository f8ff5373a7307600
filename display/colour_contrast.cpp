/*
 * Turns colours into luminances and compares them, to decide whether a text can stay on its
 * field's own colour.
 */
#include "display/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace rfv {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

// One sRGB channel of 0..255, linearised.
double linear(Colour channel) {
    const double v = static_cast<double>(channel & 0xFF) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(Colour c) {
    // Red is the lowest byte; the shifts bring down green and blue.
    return 0.2126 * linear(c) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c >> 16);
}

double contrastRatio(Colour a, Colour b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour readableBackground(Colour text, Colour field) {
    if (contrastRatio(text, field) >= kReadableContrast) return field;
    // Pure red 0x0000FF has luminance 0.2126: white gives 1.05 / 0.2626 = 4.0, black 0.2626 / 0.05
    // = 5.25, so black is taken.
    return contrastRatio(text, kWhite) >= contrastRatio(text, kBlack) ? kWhite : kBlack;
}

}  // namespace rfv
