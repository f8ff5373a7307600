/*
 * Converts between the stored reference level and the number shown for it, and cleans up typed
 * offsets. The way back tries each level through the same forward conversion, so both directions
 * agree for whatever unit the top function applies.
 */
#include "measure/reference_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/level_units.h"

namespace rfv {

int shownReference(int level, double offset, const TopEdgeLevel& top) {
    return roundHalfAway(top(level) + offset);
}

ShownRange shownReferenceRange(double offset, const TopEdgeLevel& top) {
    return {shownReference(kReferenceLevelMin, offset, top),
            shownReference(kReferenceLevelMax, offset, top)};
}

ReferenceEntry referenceFromShown(double typed, double offset, const TopEdgeLevel& top) {
    const ShownRange range = shownReferenceRange(offset, top);
    // Sorted because std::clamp requires its lower bound not to exceed the upper one.
    const double lo = std::min(range.lowest, range.highest);
    const double hi = std::max(range.lowest, range.highest);
    const double limited = std::isnan(typed) ? lo : std::clamp(typed, lo, hi);
    // Truncation goes toward zero, so -20.7 looks for -20.
    const int q = static_cast<int>(limited);
    // Each level shows its own value; take the one that shows q (the
    // nearest, should a field-strength table skip one).
    ReferenceEntry best{shownReference(kReferenceLevelMin, offset, top), kReferenceLevelMin};
    for (int level = kReferenceLevelMin; level <= kReferenceLevelMax; ++level) {
        const int shown = shownReference(level, offset, top);
        // The strict comparison keeps the lower level when two are equally near.
        if (std::abs(shown - q) < std::abs(best.shown - q)) best = {shown, level};
        if (shown == q) return {q, level};
    }
    return best;
}

double offsetFromTyped(double typed) {
    // Infinity becomes the limit of its sign.
    if (!std::isfinite(typed)) return std::isnan(typed) ? 0 : std::copysign(kOffsetLimitDb, typed);
    const double limited = std::clamp(typed, -kOffsetLimitDb, kOffsetLimitDb);
    return std::round(limited * 10) / 10;
}

}  // namespace rfv
