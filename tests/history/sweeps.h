#pragma once
// Shapes and sweeps for the history's tests.
#include <cmath>
#include <limits>
#include <vector>

#include "history/sweep_shape.h"

namespace rfv::test {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A detailed trace at 1 GHz, 20M span (20 kHz a display point), reference 0 dBm.
inline SweepShape shapeOf(int points = 1001, double centerHz = 1e9) {
    SweepShape s;
    s.centerHz = centerHz;
    s.span = 7;
    s.hzPerPoint = 20e3;
    s.points = points;
    s.rbw = 3;
    s.vbw = 4;
    s.kind = points == 1001 ? 1 : 0;
    s.scale = 1;
    return s;
}

inline std::vector<float> flat(int points, float level) {
    return std::vector<float>(static_cast<std::size_t>(points), level);
}

// Bit for bit, NaN equal to NaN.
inline bool sameLevels(std::span<const float> a, std::span<const float> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

}  // namespace rfv::test
