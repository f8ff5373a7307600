#pragma once
// One sweep as the limit check and the level exports read it: evenly spaced
// points from a start frequency, levels in one unit. Whatever holds sweeps
// (the live trace, a stored trace, a hold, a recording) lends its levels
// through this view; nothing is copied.
#include <cstddef>
#include <span>

#include "display/level_units.h"

namespace rfv {

struct LevelSweep {
    double startHz = 0;              // point 0
    double stepHz = 0;               // between neighbours; 0 when the sweep has no frequency axis
    std::span<const double> levels;  // a level that is not finite was not delivered
    int unit = UnitDbm;              // position in the unit list

    double frequencyAt(std::size_t i) const { return startHz + static_cast<double>(i) * stepHz; }
};

// The frequency axis of a trace of 1001 or 251 points drawn over the 1000
// display points around centerHz: point 0 at the left edge (display point 0),
// a 251-point trace four display points a step.
struct SweepAxis {
    double startHz = 0;
    double stepHz = 0;
};
inline SweepAxis sweepAxis(double centerHz, double hzPerPoint, int points) {
    const double step = points == 251 ? 4 * hzPerPoint : hzPerPoint;
    return {centerHz - 500 * hzPerPoint, step};
}

}  // namespace rfv
