#pragma once
// A sweep of the history (float levels in its shape's unit, NaN where the
// instrument delivered nothing) as the limit check and the scan exports read
// it: doubles on the shape's frequency axis. A float holds some seven digits,
// so each level is taken as the decimal it stands for, to a ten-thousandth of
// a dB: -49.6f is -49.6, not -49.59999847, and a trace exactly on a line
// stays on it.
#include <cstdint>
#include <span>
#include <vector>

#include "display/level_sweep.h"
#include "history/sweep_shape.h"
#include "model/settings.h"

namespace rfv {

class TracePlotter;

struct SweepLevels {
    double startHz = 0;
    double stepHz = 0;  // 0 at span ZERO
    int unit = UnitDbm;
    std::int64_t timeUtcMs = 0;
    int model = 0;
    std::vector<double> levels;

    LevelSweep view() const { return {startHz, stepHz, levels, unit}; }
};

// Into `out`, whose room is kept for the next sweep.
void takeSweepLevels(const SweepShape& shape, std::span<const float> levels, std::int64_t timeUtcMs,
                     SweepLevels& out);
SweepLevels sweepLevelsOf(const SweepShape& shape, std::span<const float> levels,
                          std::int64_t timeUtcMs);

// The decimal level a float stands for; NaN stays NaN.
double levelOfFloat(float level);

// Trace k (0 the live trace, 1 to 10 the stored ones) as the graph draws it:
// its points on the frequency axis and in the unit of the settings in force.
// No levels for an empty trace.
SweepLevels drawnTraceLevels(const TracePlotter& plotter, const AnalyzerSettings& settings,
                             int model, int k, std::int64_t timeUtcMs);

}  // namespace rfv
