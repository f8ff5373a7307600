#pragma once
// Limit lines: an upper and a lower line over frequency, each a table of
// (frequency, level) points in dBm, interpolated linearly in frequency or in
// its logarithm between neighbouring points.
//
// Points are kept sorted by frequency, stably: points at one frequency keep
// the order they were given in. Several points at one frequency make a
// vertical step: the first of them ends the segment that comes from below,
// the last starts the segment that goes on upwards, and a sweep point exactly
// at that frequency is judged against the strictest of them (the lowest level
// of an upper line, the highest of a lower line). A line judges only the
// frequencies from its first point to its last, both included.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rfv {

enum class Interpolation { Linear, LogFrequency };
enum class LimitSide { Upper, Lower };

struct LimitPoint {
    double frequencyHz = 0;
    double level = 0;  // dBm
    bool operator==(const LimitPoint&) const = default;
};

// What a point of a line may hold: a frequency above 0 Hz (its logarithm is
// taken) up to 1 THz, a level within +-500 dB; and the most points a line
// holds.
inline constexpr double kLimitFrequencyMaxHz = 1e12;
inline constexpr double kLimitLevelMax = 500;
inline constexpr std::size_t kLimitPointsMax = 10000;

// Why the point cannot be part of a line ("the frequency is not above 0 Hz"),
// or nothing when it can.
std::optional<std::string> limitPointProblem(const LimitPoint& p);

class LimitLine {
public:
    LimitLine() = default;
    // Sorted stably by frequency. Points no reader or dialog lets through
    // (limitPointProblem) are left out, and so is everything beyond
    // kLimitPointsMax.
    explicit LimitLine(std::vector<LimitPoint> points);

    std::span<const LimitPoint> points() const { return points_; }
    bool empty() const { return points_.empty(); }
    // Whether f lies from the first point's frequency to the last's.
    bool covers(double f) const {
        return !points_.empty() && f >= points_.front().frequencyHz &&
               f <= points_.back().frequencyHz;
    }
    // The level at f (dBm), nothing where the line does not judge.
    std::optional<double> levelAt(double f, LimitSide side, Interpolation how) const;

    // Per point: the natural logarithm of its frequency, and the slope of
    // the segment to the next point, in dB per Hz and in dB per unit of
    // ln Hz; 0 where the next point shares its frequency or none follows.
    std::span<const double> logFrequencies() const { return logHz_; }
    std::span<const double> slopes() const { return slope_; }
    std::span<const double> logSlopes() const { return logSlope_; }

    bool operator==(const LimitLine& o) const { return points_ == o.points_; }

private:
    std::vector<LimitPoint> points_;
    std::vector<double> logHz_, slope_, logSlope_;
};

// The two lines as the check takes them, in dBm. Either may be empty. The
// files hold the points; the interpolation is the user's choice beside them.
struct LimitLines {
    LimitLine upper, lower;
    Interpolation interpolation = Interpolation::Linear;

    const LimitLine& side(LimitSide s) const { return s == LimitSide::Upper ? upper : lower; }
    LimitLine& side(LimitSide s) { return s == LimitSide::Upper ? upper : lower; }
    bool empty() const { return upper.empty() && lower.empty(); }
};

// Where a line comes from: a table of points, or one of the ten stored traces
// shifted by an offset, taken afresh on every check against the frequency
// axis and reference in force, as the graph draws it.
enum class LineSource { None, Table, Trace };

struct LineSetup {
    LineSource source = LineSource::None;
    LimitLine table;
    int trace = 1;  // 1..10
    double offsetDb = 0;
    bool operator==(const LineSetup&) const = default;
};

struct LimitSetup {
    LineSetup upper, lower;
    Interpolation interpolation = Interpolation::Linear;

    const LineSetup& side(LimitSide s) const { return s == LimitSide::Upper ? upper : lower; }
    LineSetup& side(LimitSide s) { return s == LimitSide::Upper ? upper : lower; }
    bool operator==(const LimitSetup&) const = default;
};

}  // namespace rfv
