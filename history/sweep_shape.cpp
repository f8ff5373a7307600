/*
 * Derives point frequencies, screen range and screen counts from a sweep's settings, and names its
 * level unit.
 */
#include "history/sweep_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rfv {

namespace {
// Indexed by LevelUnitCode, so the order must match it.
constexpr std::array<std::string_view, 6> kUnitTexts{"dBm", "dBuV",   "dBmV",
                                                     "dBV", "dBuV/m", "dBuA/m"};
constexpr int kDisplayPoints = 1000;
}  // namespace

std::string_view levelUnitText(int unit) {
    return unit >= 0 && unit < static_cast<int>(kUnitTexts.size())
               ? kUnitTexts[static_cast<std::size_t>(unit)]
               : std::string_view{};
}

double SweepShape::pointStepHz() const {
    if (points < 2) return 0;
    // 251 points have 250 gaps, so each step covers 4 display points.
    return hzPerPoint * kDisplayPoints / (points - 1);
}

double SweepShape::frequencyOf(int i) const {
    if (points < 2) return centerHz;
    return centerHz + (i - (points - 1) / 2.0) * pointStepHz();
}

double SweepShape::screenBottom() const {
    return topLevel - screenHeightDb();
}

double SweepShape::screenHeightDb() const {
    return scale == 0 ? 16.0 : 80.0;
}

std::uint8_t SweepShape::countOf(float level) const {
    // NaN would pass through the clamp, and its conversion to an integer is undefined.
    if (std::isnan(level)) return 0;
    // At 2 dB/div, a level 8 dB below the top gives 200 - 100 = 100.
    const double c = 200.0 - (topLevel - level) * 200.0 / screenHeightDb();
    return static_cast<std::uint8_t>(std::clamp(std::round(c), 0.0, 255.0));
}

}  // namespace rfv
