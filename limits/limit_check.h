#pragma once
// The limit check of one sweep: every delivered point within a line's range
// is compared with the line, in the unit the sweep is shown in (the lines are
// in dBm and are converted by the level-unit constants; a unit that no
// constant reaches is not compared at all). The check runs in the core on the
// sweep itself, never on what a window paints.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/level_sweep.h"
#include "limits/limit_line.h"

namespace rfv {

enum class LimitVerdict {
    NoLines,             // neither line has a point: nothing to check, nothing to tell
    NoFrequencyAxis,     // the sweep's points have no frequency (span ZERO)
    UnitNotConvertible,  // the sweep is in a field-strength unit, the lines in dBm
    NothingJudged,       // no delivered point lies within a line's range
    Pass,
    Fail,
};

// A level within this much of its line counts as on it: the levels of a trace
// and of a line typed as text differ in the last bits of a double, and such a
// difference is no failure.
inline constexpr double kLimitToleranceDb = 1e-9;

struct LimitCheck {
    LimitVerdict verdict = LimitVerdict::NoLines;
    int unit = UnitDbm;  // the sweep's unit
    int judgedPoints = 0;
    int failingPoints = 0;
    // The judged point farthest beyond a line, or on a pass the one nearest
    // to one: its excess in dB (positive beyond the line, negative inside),
    // frequency, index in the sweep and the line it is nearest to. The
    // lowest frequency wins a tie.
    double worstExcessDb = 0;
    double worstFrequencyHz = 0;
    std::size_t worstIndex = 0;
    LimitSide worstSide = LimitSide::Upper;

    bool judged() const { return verdict == LimitVerdict::Pass || verdict == LimitVerdict::Fail; }
};

// Checks sweeps one after the other. It keeps the logarithms of the last
// sweep's frequencies for log interpolation, so that sweeps on one axis take
// them once, and its working memory.
class LimitChecker {
public:
    LimitCheck check(const LevelSweep& sweep, const LimitLines& lines);

private:
    // The sweep's points by ascending frequency (a falling axis reversed):
    // frequencies and their logarithms kept for the axis, levels each sweep.
    void takeAxis(const LevelSweep& sweep, bool logarithms);
    void judgeLine(const LimitLine& line, LimitSide side, Interpolation how, double shift);

    std::vector<double> hz_, logHz_;
    bool logsTaken_ = false;
    struct {
        double startHz = 0, stepHz = 0;
        std::size_t points = 0;
    } axis_;
    std::span<const double> levels_;
    std::vector<double> reversed_;  // the levels of a falling axis
    std::vector<double> excess_;    // the most each point lies beyond a line
};

// One sweep with a checker of its own.
LimitCheck checkLimits(const LevelSweep& sweep, const LimitLines& lines);

// The status bar's text: "PASS", "FAIL 12 points, worst +3.4 dB at 1.0021 GHz",
// or why nothing was judged; empty without lines.
std::string limitStatusText(const LimitCheck& check);

// A sweep as a line: each delivered point above 0 Hz in dBm, plus the
// offset. Nothing when the sweep's unit cannot be taken back to dBm.
std::optional<LimitLine> lineFromSweep(const LevelSweep& sweep, double offsetDb);

}  // namespace rfv
