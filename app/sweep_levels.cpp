/*
 * Fills SweepLevels records from two sources. Sweeps with a shape go through takeSweepLevels,
 * which rounds each float with levelOfFloat and takes the axis, unit and model from that shape;
 * sweepLevelsOf does the same into a fresh record. drawnTraceLevels instead takes the plotter's
 * points as they are and derives the axis and unit from the settings passed in.
 */
#include "app/sweep_levels.h"

#include <cmath>

#include "display/graph_geometry.h"
#include "display/level_units.h"
#include "display/trace_plotter.h"

namespace rfv {

namespace {
constexpr bool sameCode(LevelUnitCode code, UnitPosition position) {
    return static_cast<int>(code) == static_cast<int>(position);
}
}  // namespace
// The unit travels as a plain int, so a change to either enum that breaks the match stops the
// build here.
static_assert(sameCode(LevelDbm, UnitDbm) && sameCode(LevelDbuv, UnitDbuv) &&
                  sameCode(LevelDbmv, UnitDbmv) && sameCode(LevelDbv, UnitDbv) &&
                  sameCode(LevelDbuvPerM, UnitDbuvPerM) && sameCode(LevelDbuaPerM, UnitDbuaPerM),
              "a sweep's unit code is its position in the unit list");

// -49.6f widens to about -49.59999847; times 1e4 that is -495999.98, which rounds to -496000 and
// divides back to -49.6.
double levelOfFloat(float level) {
    if (!std::isfinite(level)) return static_cast<double>(level);
    // Both are whole numbers held exactly: the quotient is the double nearest
    // to the decimal.
    return std::nearbyint(static_cast<double>(level) * 1e4) / 1e4;
}

void takeSweepLevels(const SweepShape& shape, std::span<const float> levels, std::int64_t timeUtcMs,
                     SweepLevels& out) {
    out.startHz = shape.frequencyOf(0);
    out.stepHz = shape.pointStepHz();
    out.unit = shape.unit;
    out.timeUtcMs = timeUtcMs;
    out.model = shape.model;
    // Resizing reuses the room left from an earlier, equally long sweep.
    out.levels.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) out.levels[i] = levelOfFloat(levels[i]);
}

SweepLevels sweepLevelsOf(const SweepShape& shape, std::span<const float> levels,
                          std::int64_t timeUtcMs) {
    SweepLevels out;
    takeSweepLevels(shape, levels, timeUtcMs, out);
    return out;
}

SweepLevels drawnTraceLevels(const TracePlotter& plotter, const AnalyzerSettings& settings,
                             int model, int k, std::int64_t timeUtcMs) {
    SweepLevels out;
    out.levels = plotter.pointLevels(k);
    // The axis is laid out from the number of levels, so they must be fetched first.
    const SweepAxis axis = sweepAxis(settings.centerFrequency, hzPerPoint(model, settings.span),
                                     static_cast<int>(out.levels.size()));
    out.startHz = axis.startHz;
    out.stepHz = axis.stepHz;
    out.unit = unitOfSettings(settings);
    out.timeUtcMs = timeUtcMs;
    out.model = model;
    return out;
}

}  // namespace rfv
