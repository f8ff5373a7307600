#include "history/sweep_history.h"

#include <gtest/gtest.h>

#include <random>

#include "sweeps.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Levels that tell the sweep and the point apart.
std::vector<float> marked(std::uint64_t id, int points) {
    std::vector<float> v(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) v[static_cast<std::size_t>(i)] = float(id % 997) + i * 1e-3f;
    return v;
}

}  // namespace

// Sweeps of mixed lengths wrap round a small pool many times: every sweep
// still kept reads back as it went in, the newest ones are kept, and no more
// than the budget allows.
TEST(SweepHistory, WrapsAroundAndKeepsTheNewestSweepsWhole) {
    SweepHistory h(256 * 1024);
    std::mt19937 random(7);
    const int lengths[] = {251, 1001, 7};
    std::vector<int> pointsOf(1);
    for (std::uint64_t n = 1; n <= 3000; ++n) {
        const int points = lengths[random() % 3];
        pointsOf.push_back(points);
        const auto added = h.add(std::int64_t(n) * 100, shapeOf(points), marked(n, points));
        ASSERT_EQ(added.id, n);
        ASSERT_EQ(h.newestId(), n);
        for (std::uint64_t id = h.oldestId(); id <= h.newestId(); ++id) {
            const SweepView v = h.sweep(id);
            ASSERT_TRUE(v.valid()) << id;
            ASSERT_EQ(v.timeUtcMs, std::int64_t(id) * 100);
            ASSERT_EQ(v.shape->points, pointsOf[id]);
            ASSERT_TRUE(sameLevels(v.levels, marked(id, pointsOf[id]))) << id << " at " << n;
        }
        std::size_t kept = 0;
        for (std::uint64_t id = h.oldestId(); id <= h.newestId(); ++id) kept += pointsOf[id];
        ASSERT_LE(kept * sizeof(float), 256u * 1024);
    }
    EXPECT_FALSE(h.sweep(h.oldestId() - 1).valid()) << "gone";
    EXPECT_GT(h.size(), 50u) << "the pool is used, not a few sweeps of it";
}

TEST(SweepHistory, CapacityFollowsTheBudget) {
    const SweepHistory big;
    EXPECT_EQ(big.budgetBytes(), 64u << 20);
    // 64 MB holds some 16 000 detailed sweeps and four times as many normal ones.
    EXPECT_GT(big.capacityFor(1001), 15000u);
    EXPECT_LT(big.capacityFor(1001), 16800u);
    EXPECT_GT(big.capacityFor(251), 60000u);

    SweepHistory h(1 << 20);
    const std::size_t capacity = h.capacityFor(1001);
    for (int n = 0; n < 1000; ++n) h.add(n, shapeOf(1001), flat(1001, -50));
    EXPECT_GE(h.size() + 1, capacity);
    EXPECT_LE(h.size(), capacity);
}

// A new segment with every change of shape; another point count is another
// shape, so a segment never mixes lengths.
TEST(SweepHistory, AShapeChangeStartsASegment) {
    SweepHistory h(1 << 20);
    SweepShape moved = shapeOf();
    moved.centerHz = 1.1e9;
    struct Step {
        SweepShape shape;
        bool newSegment;
    };
    const Step steps[] = {{shapeOf(), true},     {shapeOf(), false}, {shapeOf(251), true},
                          {shapeOf(251), false}, {moved, true},      {shapeOf(), true}};
    std::uint64_t segment = 0;
    for (const Step& s : steps) {
        const auto added = h.add(0, s.shape, flat(s.shape.points, -40));
        EXPECT_EQ(added.newSegment, s.newSegment);
        const SweepView v = h.newest();
        EXPECT_EQ(v.segment != segment, s.newSegment);
        segment = v.segment;
        EXPECT_EQ(*v.shape, s.shape);
        EXPECT_EQ(v.levels.size(), std::size_t(s.shape.points));
    }
    EXPECT_EQ(h.segmentFirstId(h.newest().segment), 6u);
    EXPECT_EQ(h.segmentFirstId(h.sweep(4).segment), 3u);
}

TEST(SweepHistory, RefusesLevelsThatDoNotFitTheShape) {
    SweepHistory h(1 << 16);
    EXPECT_EQ(h.add(0, shapeOf(251), flat(250, -40)).id, 0u);
    EXPECT_EQ(h.add(0, shapeOf(0), {}).id, 0u);
    EXPECT_EQ(h.add(0, shapeOf(1001), flat(1001, -40)).id, 1u);
    SweepShape huge = shapeOf(1 << 16);
    EXPECT_EQ(h.add(0, huge, flat(1 << 16, -40)).id, 0u) << "more than the pool holds";
    EXPECT_EQ(h.size(), 1u);
}

// More segments than their slots: the oldest go with their sweeps, and
// every sweep kept still has its own shape.
TEST(SweepHistory, TheOldestSegmentsGiveWayWhenTheirSlotsRunOut) {
    SweepHistory h(8 << 20);
    const std::size_t slots = SweepHistory::kSegmentSlots;
    for (std::size_t n = 0; n < slots + 10; ++n)
        h.add(0, shapeOf(7, 1e9 + double(n)), flat(7, float(n)));
    EXPECT_EQ(h.size(), slots);
    for (std::uint64_t id = h.oldestId(); id <= h.newestId(); ++id) {
        const SweepView v = h.sweep(id);
        ASSERT_TRUE(v.valid());
        EXPECT_EQ(v.shape->centerHz, 1e9 + double(id - 1));
        EXPECT_EQ(v.levels[0], float(id - 1));
    }
    h.clear();
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(h.newest().valid());
    EXPECT_TRUE(h.add(0, shapeOf(7), flat(7, 1)).newSegment);
}
