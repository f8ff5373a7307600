#include "limits/limit_check.h"

#include <cmath>

#include "display/graph_geometry.h"
#include "model/number_text.h"

namespace rfv {

namespace {

// A failing point's excess, "+3.4": one decimal, two where one would read +0.0.
std::string excessText(double excess) {
    std::string digits = formatFixed(excess, 1);
    if (digits == "0.0") digits = formatFixed(excess, 2);
    return "+" + digits;
}

// "1.0021 GHz": the readouts' four decimals and prefix, the unit after a space.
std::string hertzText(double hz) {
    std::string t = frequencyText(hz);
    std::string prefix;
    if (!t.empty() && !(t.back() >= '0' && t.back() <= '9')) {
        prefix = t.back();
        t.pop_back();
    }
    return t + " " + prefix + "Hz";
}

}  // namespace

void LimitChecker::takeAxis(const LevelSweep& sweep, bool logarithms) {
    const std::size_t n = sweep.levels.size();
    const bool rising = sweep.stepHz > 0;
    if (axis_.startHz != sweep.startHz || axis_.stepHz != sweep.stepHz || axis_.points != n) {
        hz_.resize(n);
        for (std::size_t j = 0; j < n; ++j) hz_[j] = sweep.frequencyAt(rising ? j : n - 1 - j);
        axis_ = {sweep.startHz, sweep.stepHz, n};
        logsTaken_ = false;
    }
    if (logarithms && !logsTaken_) {
        logHz_.resize(n);
        // A line lies above 0 Hz: no point at or below it is judged.
        for (std::size_t j = 0; j < n; ++j) logHz_[j] = hz_[j] > 0 ? std::log(hz_[j]) : 0;
        logsTaken_ = true;
    }
    if (rising) {
        levels_ = sweep.levels;
    } else {
        reversed_.assign(sweep.levels.rbegin(), sweep.levels.rend());
        levels_ = reversed_;
    }
}

// Walks the line's points and segments up the sweep once; every point of the
// sweep the line covers gets the most it lies beyond the line, on a step the
// most beyond any of the step's points, so the strictest of them.
void LimitChecker::judgeLine(const LimitLine& line, LimitSide side, Interpolation how,
                             double shift) {
    const auto points = line.points();
    const auto logs = line.logFrequencies();
    const auto slopes = how == Interpolation::Linear ? line.slopes() : line.logSlopes();
    const double sign = side == LimitSide::Upper ? 1 : -1;
    const std::size_t n = hz_.size();
    const double* hz = hz_.data();
    const double* logHz = logHz_.data();
    const double* level = levels_.data();
    double* excess = excess_.data();
    auto judge = [&](std::size_t j, double lineLevel) {
        const double e = sign * (level[j] - (lineLevel + shift));
        excess[j] = excess[j] < e ? e : excess[j];  // a level not delivered changes nothing
    };
    std::size_t j = 0;  // the first point of the sweep not below the line's point k
    for (std::size_t k = 0; k < points.size(); ++k) {
        const LimitPoint& a = points[k];
        while (j < n && hz[j] < a.frequencyHz) ++j;
        if (j == n) return;
        const bool on = hz[j] == a.frequencyHz;
        if (on) judge(j, a.level);
        if (k + 1 == points.size()) return;
        const double next = points[k + 1].frequencyHz;
        if (next == a.frequencyHz) continue;  // a step: its next point judges the same one
        std::size_t i = j + (on ? 1 : 0);
        // Kept in registers: the stores into excess could otherwise be the point's own.
        const double from = how == Interpolation::Linear ? a.frequencyHz : logs[k];
        const double base = a.level;
        const double slope = slopes[k];
        const double* x = how == Interpolation::Linear ? hz : logHz;
        for (; i < n && hz[i] < next; ++i) judge(i, base + (x[i] - from) * slope);
        j = i;
    }
}

LimitCheck LimitChecker::check(const LevelSweep& sweep, const LimitLines& lines) {
    LimitCheck out;
    out.unit = sweep.unit;
    if (lines.empty()) return out;
    if (!std::isfinite(sweep.startHz) || !std::isfinite(sweep.stepHz) || sweep.stepHz == 0) {
        out.verdict = LimitVerdict::NoFrequencyAxis;
        return out;
    }
    const std::optional<int> shift = dbmToUnit(sweep.unit);
    if (!shift) {
        out.verdict = LimitVerdict::UnitNotConvertible;
        return out;
    }

    takeAxis(sweep, lines.interpolation == Interpolation::LogFrequency);
    const std::size_t n = hz_.size();
    excess_.assign(n, -INFINITY);
    judgeLine(lines.upper, LimitSide::Upper, lines.interpolation, *shift);
    judgeLine(lines.lower, LimitSide::Lower, lines.interpolation, *shift);

    std::size_t worst = n;
    double worstExcess = -INFINITY;
    int judged = 0, failing = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // Not covered by a line, or a level not delivered.
        const double e = std::isfinite(levels_[j]) ? excess_[j] : -INFINITY;
        const bool covered = e != -INFINITY;
        judged += covered;
        failing += e > kLimitToleranceDb;
        if (covered && (worst == n || e > worstExcess)) {
            worstExcess = e;
            worst = j;
        }
    }
    out.judgedPoints = judged;
    out.failingPoints = failing;
    out.worstExcessDb = worst == n ? 0 : worstExcess;
    if (out.judgedPoints == 0) {
        out.verdict = LimitVerdict::NothingJudged;
        return out;
    }
    out.verdict = out.failingPoints == 0 ? LimitVerdict::Pass : LimitVerdict::Fail;
    out.worstIndex = sweep.stepHz > 0 ? worst : n - 1 - worst;
    out.worstFrequencyHz = hz_[worst];
    // The upper line unless the lower one lies farther from the point.
    const std::optional<double> up =
        lines.upper.levelAt(out.worstFrequencyHz, LimitSide::Upper, lines.interpolation);
    const bool upperWorst = up && levels_[worst] - (*up + *shift) == out.worstExcessDb;
    out.worstSide = upperWorst ? LimitSide::Upper : LimitSide::Lower;
    return out;
}

LimitCheck checkLimits(const LevelSweep& sweep, const LimitLines& lines) {
    return LimitChecker().check(sweep, lines);
}

std::string limitStatusText(const LimitCheck& check) {
    switch (check.verdict) {
        case LimitVerdict::NoLines:
            return {};
        case LimitVerdict::NoFrequencyAxis:
            return "Limits not checked: the sweep has no frequency axis";
        case LimitVerdict::UnitNotConvertible:
            return "Limits not checked: the trace is in " + std::string(unitName(check.unit)) +
                   ", the lines in dBm";
        case LimitVerdict::NothingJudged:
            return "Limits not checked: no point lies within the lines";
        case LimitVerdict::Pass:
            return "PASS";
        case LimitVerdict::Fail:
            break;
    }
    return "FAIL " + std::to_string(check.failingPoints) +
           (check.failingPoints == 1 ? " point" : " points") + ", worst " +
           excessText(check.worstExcessDb) + " dB at " + hertzText(check.worstFrequencyHz);
}

std::optional<LimitLine> lineFromSweep(const LevelSweep& sweep, double offsetDb) {
    const std::optional<int> shift = dbmToUnit(sweep.unit);
    if (!shift) return std::nullopt;
    std::vector<LimitPoint> points;
    points.reserve(sweep.levels.size());
    for (std::size_t i = 0; i < sweep.levels.size(); ++i)
        points.push_back({sweep.frequencyAt(i), sweep.levels[i] - *shift + offsetDb});
    return LimitLine(std::move(points));
}

}  // namespace rfv
