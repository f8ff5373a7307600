/*
 * Takes the highest level at each point over a run of sweeps and returns it as one sweep, or a
 * refusal whose text fills error. The bounds and the shapes are checked from the reader's index
 * first, so a bad range costs no file access. Then the sweeps are read one at a time and folded
 * into levels, and one unreadable sweep refuses the whole range.
 */
#include "history/range_maximum.h"

#include <cmath>

#include "history/utc_time.h"

namespace rfv {

namespace {

RangeMaximum refused(std::string why) {
    RangeMaximum r;
    r.error = std::move(why);
    return r;
}

// The index counts from 0 and the text from 1, so index 4 reads "sweep 5".
std::string sweepText(const RecordingReader& reader, std::size_t i) {
    return "sweep " + std::to_string(i + 1) + " (" + utcText(reader.timeOf(i)) + " UTC)";
}

}  // namespace

RangeMaximum rangeMaximum(const RecordingReader& reader, std::size_t first, std::size_t last) {
    if (!reader.isOpen() || reader.sweepCount() == 0) return refused("No recording is open.");
    if (last < first) return refused("The range ends before it starts.");
    if (last >= reader.sweepCount()) return refused("The range lies beyond the recording's end.");
    // The index alone tells the shapes: nothing is read before the range is known good.
    const std::size_t firstSegment = reader.segmentOf(first);
    const SweepShape& shape = reader.segmentShape(firstSegment);
    // Shapes are compared only where the segment number changes, since sweeps of one segment share
    // one stored shape.
    for (std::size_t i = first + 1, segment = firstSegment; i <= last; ++i) {
        if (reader.segmentOf(i) == segment) continue;
        segment = reader.segmentOf(i);
        if (reader.segmentShape(segment) == shape) continue;
        return refused("The range mixes sweeps taken with different settings: " +
                       sweepText(reader, i) + " was not taken as " + sweepText(reader, first) +
                       " was. Choose a range within one segment.");
    }
    RangeMaximum r;
    r.shape = shape;
    r.levels.assign(static_cast<std::size_t>(shape.points), NAN);
    r.firstUtcMs = reader.timeOf(first);
    r.lastUtcMs = reader.timeOf(last);
    for (std::size_t i = first; i <= last; ++i) {
        const SweepView v = reader.sweep(i);
        // The size test also keeps v.levels[p] below in bounds, as the loop runs over the result's
        // points.
        if (!v.valid() || v.levels.size() != r.levels.size())
            return refused("The recording's " + sweepText(reader, i) + " could not be read.");
        for (std::size_t p = 0; p < r.levels.size(); ++p) {
            const float level = v.levels[p];
            // NaN compares false either way: a missing point never wins, and
            // the first delivered one replaces the NaN the point starts as.
            if (!std::isnan(level) && !(level <= r.levels[p])) r.levels[p] = level;
        }
    }
    // Both ends count: first 3 and last 7 give 5 sweeps.
    r.sweeps = last - first + 1;
    return r;
}

}  // namespace rfv
