// The per-point maximum over a range of a recording: NaN never wins, a point
// no sweep delivered stays NaN, and a range across a change of settings, or
// one the recording does not hold, is refused with what to do.
#include "history/range_maximum.h"

#include <gtest/gtest.h>

#include "sweeps.h"

namespace rfv {
namespace {

using test::flat;
using test::kNaN;
using test::shapeOf;

// Sweeps 1 s apart from 2024-05-01 12:00:00 UTC, a shape each.
RecordingReader& recorded(RecordingReader& reader, const std::vector<SweepShape>& shapes,
                          const std::vector<std::vector<float>>& sweeps) {
    std::vector<std::uint8_t> bytes;
    RecordingWriter w;
    EXPECT_TRUE(w.open(memoryRecordingSink(bytes)));
    for (std::size_t i = 0; i < sweeps.size(); ++i)
        EXPECT_TRUE(w.add({i + 1, 1714564800000 + std::int64_t(i) * 1000, 1, &shapes[i], sweeps[i]},
                          std::int64_t(i)));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(reader.open(memoryRecordingSource(bytes)));
    return reader;
}

TEST(RangeMaximum, TakesTheHighestDeliveredLevelOfEachPoint) {
    const SweepShape s = shapeOf(3);
    RecordingReader reader;
    recorded(reader, {s, s, s}, {{-10, kNaN, kNaN}, {-20, -30, kNaN}, {-15, -40, kNaN}});
    const RangeMaximum all = rangeMaximum(reader, 0, 2);
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_TRUE(test::sameLevels(all.levels, std::vector<float>{-10, -30, kNaN}));
    EXPECT_EQ(all.shape, s);
    EXPECT_EQ(all.sweeps, 3u);
    EXPECT_EQ(all.firstUtcMs, 1714564800000);
    EXPECT_EQ(all.lastUtcMs, 1714564802000);
    EXPECT_TRUE(
        test::sameLevels(rangeMaximum(reader, 1, 2).levels, std::vector<float>{-15, -30, kNaN}));
}

TEST(RangeMaximum, RefusesWhatIsNoOneMeasurement) {
    const SweepShape a = shapeOf(3), b = shapeOf(3, 2e9);
    RecordingReader reader, closed;
    recorded(reader, {a, a, b}, {flat(3, -10), flat(3, -10), flat(3, -10)});
    struct Case {
        const RecordingReader& reader;
        std::size_t first, last;
        const char* error;
    };
    const Case cases[] = {
        {closed, 0, 0, "No recording is open."},
        {reader, 1, 0, "The range ends before it starts."},
        {reader, 0, 3, "The range lies beyond the recording's end."},
        {reader, 1, 2,
         "The range mixes sweeps taken with different settings: sweep 3 (2024-05-01 "
         "12:00:02.000 UTC) was not taken as sweep 2 (2024-05-01 12:00:01.000 UTC) was. Choose a "
         "range within one segment."},
    };
    for (const Case& c : cases) EXPECT_EQ(rangeMaximum(c.reader, c.first, c.last).error, c.error);
    EXPECT_TRUE(rangeMaximum(reader, 0, 1).ok());
    EXPECT_TRUE(rangeMaximum(reader, 2, 2).ok());
}

}  // namespace
}  // namespace rfv
