/*
 * Drives a ReplayModel with clock values chosen by the test, so playing is checked without
 * waiting. recordingAt builds a small recording in memory, a RecordingReader opens it, and the
 * model moves through the reader's sweeps. advance returns how many sweeps it moved on, and the
 * time it needs for each comes from the recorded gap and the speed.
 */
#include "history/replay_model.h"

#include <gtest/gtest.h>

#include "history/sweep_history.h"
#include "sweeps.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Sweeps at these times (ms), a second segment from the fourth on.
std::unique_ptr<RecordingSource> recordingAt(std::initializer_list<std::int64_t> times) {
    std::vector<std::uint8_t> bytes;
    RecordingWriter w;
    w.open(memoryRecordingSink(bytes));
    SweepHistory h(1 << 20);
    int n = 0;
    for (std::int64_t t : times) {
        // The point count changes after three sweeps, and that change of shape is what starts the
        // second segment.
        const int points = n++ < 3 ? 1001 : 251;
        h.add(1714564800000 + t, shapeOf(points), flat(points, 0));
        w.add(h.newest(), 0);
    }
    w.close();
    return memoryRecordingSource(std::move(bytes));
}

}  // namespace

// Playing moves on by the recorded time between sweeps, times the speed; a
// long pause in the recording plays as two seconds.
TEST(ReplayModel, PlaysAtTheRecordedPaceTimesItsSpeed) {
    RecordingReader reader;
    ASSERT_TRUE(reader.open(recordingAt({0, 100, 200, 60200, 60300, 60400})));
    ReplayModel m(reader);
    m.reset();
    m.play(1000);
    // Only 50 of the 100 ms to the next sweep have passed.
    EXPECT_EQ(m.advance(1050), 0u);
    EXPECT_EQ(m.advance(1100), 1u);
    EXPECT_EQ(m.position(), 1u);
    m.setSpeed(4);
    EXPECT_EQ(m.advance(1125), 1u) << "100 ms of recording in 25 ms";
    EXPECT_EQ(m.advance(1600), 0u) << "the minute's pause plays as 2 s: 500 ms at 4x";
    // The 60 s gap counts as 2000 ms, at 4x 500 ms, so the sweep is due at 1125 + 500 = 1625.
    EXPECT_EQ(m.advance(1625), 1u);
    m.setSpeed(16);
    // At 16x a 100 ms gap takes 6.25 ms, so the 75 ms since the last move cover both remaining
    // sweeps.
    EXPECT_EQ(m.advance(1700), 2u);
    EXPECT_EQ(m.position(), 5u);
    EXPECT_FALSE(m.playing()) << "the last sweep ends playing";
    m.play(2000);
    EXPECT_EQ(m.position(), 0u) << "from the end, playing starts at the first sweep";
    m.pause();
    EXPECT_EQ(m.advance(9000), 0u);
}

TEST(ReplayModel, StepsPositionsSpeedsAndTexts) {
    RecordingReader reader;
    ASSERT_TRUE(reader.open(recordingAt({0, 100, 200, 300, 400})));
    ReplayModel m(reader);
    m.reset();
    EXPECT_FALSE(m.step(-1)) << "already at the first";
    EXPECT_TRUE(m.step(1));
    EXPECT_TRUE(m.setPosition(99));
    // A position past the end is brought back to the last sweep.
    EXPECT_EQ(m.position(), 4u);
    EXPECT_FALSE(m.step(1));
    EXPECT_EQ(m.positionText(), "Sweep 5 of 5");
    EXPECT_EQ(m.timeText(), "2024-05-01 12:00:00.400 UTC");
    EXPECT_EQ(m.segmentText(), "Segment 2 of 2: 1.0000G, 251 points");
    m.setPosition(0);
    EXPECT_EQ(m.segmentText(), "Segment 1 of 2: 1.0000G, 1001 points");
    // Each request goes to the nearest speed: 9 is 5 away from 4 and 7 away from 16, while 11 is
    // the other way round.
    for (auto [asked, speed] : {std::pair{0, 1}, {3, 4}, {9, 4}, {11, 16}, {100, 16}}) {
        m.setSpeed(asked);
        EXPECT_EQ(m.speed(), speed) << asked;
    }
    EXPECT_EQ(ReplayModel::title("/home/user/rfv520-20240501-090503.rfvrec"),
              "Recording - rfv520-20240501-090503.rfvrec");
}
