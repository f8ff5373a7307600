/*
 * Decides which points a limit line may hold, prepares the line once and then answers what its
 * level is at a frequency. The constructor filters, cuts and sorts the points and works out the
 * logarithms and slopes that levelAt uses for interpolation. These arrays run parallel to points_,
 * so they must change together with it.
 */
#include "limits/limit_line.h"

#include <algorithm>
#include <cmath>

namespace rfv {

std::optional<std::string> limitPointProblem(const LimitPoint& p) {
    if (!std::isfinite(p.frequencyHz)) return "the frequency is not a finite number";
    if (!(p.frequencyHz > 0)) return "the frequency is not above 0 Hz";
    if (p.frequencyHz > kLimitFrequencyMaxHz) return "the frequency is above 1 THz";
    if (!std::isfinite(p.level)) return "the level is not a finite number";
    if (std::fabs(p.level) > kLimitLevelMax) return "the level is beyond +-500 dB";
    return std::nullopt;
}

LimitLine::LimitLine(std::vector<LimitPoint> points) {
    std::erase_if(points, [](const LimitPoint& p) { return limitPointProblem(p).has_value(); });
    // The cut comes before the sort, so it keeps the points given first, not those of lowest
    // frequency.
    if (points.size() > kLimitPointsMax) points.resize(kLimitPointsMax);
    std::stable_sort(points.begin(), points.end(), [](const LimitPoint& a, const LimitPoint& b) {
        return a.frequencyHz < b.frequencyHz;
    });
    points_ = std::move(points);
    const std::size_t n = points_.size();
    logHz_.resize(n);
    slope_.assign(n, 0);
    logSlope_.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) logHz_[k] = std::log(points_[k].frequencyHz);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const LimitPoint& a = points_[k];
        const LimitPoint& b = points_[k + 1];
        // Two points of a step would divide by zero, so their slope stays 0.
        if (b.frequencyHz == a.frequencyHz || b.level == a.level) continue;
        slope_[k] = (b.level - a.level) / (b.frequencyHz - a.frequencyHz);
        logSlope_[k] = (b.level - a.level) / (logHz_[k + 1] - logHz_[k]);
    }
}

std::optional<double> LimitLine::levelAt(double f, LimitSide side, Interpolation how) const {
    if (!covers(f)) return std::nullopt;
    const auto first =
        std::lower_bound(points_.begin(), points_.end(), f,
                         [](const LimitPoint& p, double x) { return p.frequencyHz < x; });
    if (first->frequencyHz == f) {
        // On a step: the strictest of the levels there.
        double level = first->level;
        for (auto p = first; p != points_.end() && p->frequencyHz == f; ++p)
            level =
                side == LimitSide::Upper ? std::min(level, p->level) : std::max(level, p->level);
        return level;
    }
    // first lies strictly above f, and covers excludes anything below the first point, so k is at
    // least 0. From -50 at 100 Hz to -40 at 200 Hz the slope is 0.1, and 150 Hz gives -45.
    const auto k = static_cast<std::size_t>(first - points_.begin()) - 1;
    const LimitPoint& a = points_[k];
    return how == Interpolation::Linear ? a.level + (f - a.frequencyHz) * slope_[k]
                                        : a.level + (std::log(f) - logHz_[k]) * logSlope_[k];
}

}  // namespace rfv
