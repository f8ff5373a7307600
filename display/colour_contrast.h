#pragma once
// Text that stays readable on its field: the contrast ratio of two colours as
// the WCAG defines it, and the field colour a coloured text is shown on.
#include "model/settings.h"

namespace rfv {

// Contrast a text must keep against its background.
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of a 0x00BBGGRR colour, 0 (black) to 1 (white).
double relativeLuminance(Colour c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(Colour a, Colour b);

// The field's own colour while the text reads on it with kReadableContrast;
// otherwise white or black, whichever sets the text off more. One of the two
// always keeps more than 4.5 : 1.
Colour readableBackground(Colour text, Colour field);

}  // namespace rfv
