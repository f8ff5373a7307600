#pragma once
// The per-point maximum over a range of a recording's sweeps, as one sweep:
// what a scan export takes from a long recording. A point a sweep did not
// deliver (NaN) is left out; a point no sweep of the range delivered stays
// NaN. The sweeps of a range must share one shape: a maximum over two
// frequency axes, units or bandwidths would stand for no measurement.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/recording.h"

namespace rfv {

struct RangeMaximum {
    std::string error;  // empty when the maximum was taken
    SweepShape shape;
    std::vector<float> levels;
    std::int64_t firstUtcMs = 0, lastUtcMs = 0;
    std::size_t sweeps = 0;

    bool ok() const { return error.empty(); }
};

// Sweeps first to last (numbers from 0), both included.
RangeMaximum rangeMaximum(const RecordingReader& reader, std::size_t first, std::size_t last);

}  // namespace rfv
