#pragma once
// The reference level as edit 1034 shows it, in the selected unit with the
// offset, and the exact way back from a typed value to referenceLevel.
#include <functional>

namespace rfv {

inline constexpr int kReferenceLevelMin = -60;  // dBm
inline constexpr int kReferenceLevelMax = 10;

// The level in the shown unit for a referenceLevel in dBm (the top edge of
// the traces: level + unit term, or the field-strength reference).
using TopEdgeLevel = std::function<double(int referenceLevel)>;

// round(top(level) + offset), halves away from zero.
int shownReference(int level, double offset, const TopEdgeLevel& top);

struct ShownRange {
    int lowest = 0;   // shown for kReferenceLevelMin
    int highest = 0;  // shown for kReferenceLevelMax
};
ShownRange shownReferenceRange(double offset, const TopEdgeLevel& top);

struct ReferenceEntry {
    int shown = 0;  // the value the edit shows afterwards
    int level = 0;  // referenceLevel, within kReferenceLevelMin..Max
};
// A typed value: limited to the shown range as a real number, truncated to
// an integer, then turned into the level that shows exactly that value.
ReferenceEntry referenceFromShown(double typed, double offset, const TopEdgeLevel& top);

inline constexpr double kOffsetLimitDb = 50;
// A typed offset: rounded to 0.1 dB (halves away from zero) and limited to
// -50..+50 dB; a text that is no number gives 0.
double offsetFromTyped(double typed);

}  // namespace rfv
