#include "history/sweep_holds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "history/sweep_history.h"
#include "history/utc_time.h"
#include "sweeps.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kPoints = 11;

struct Holds {
    explicit Holds(std::size_t budget = 1 << 20) : history(budget), holds(&history) {
        for (int k = 0; k < kHoldKinds; ++k) holds.setEnabled(static_cast<HoldKind>(k), true);
    }
    SweepHolds::Took add(const std::vector<float>& levels,
                         const SweepShape& shape = shapeOf(kPoints), std::int64_t t = 0) {
        history.add(t, shape, levels);
        return holds.add(history.newest());
    }
    float at(HoldKind k, int i) const { return holds.levels(k)[static_cast<std::size_t>(i)]; }
    SweepHistory history;
    SweepHolds holds;
};

double meanPower(std::initializer_list<double> levels) {
    double sum = 0;
    for (double l : levels) sum += std::pow(10.0, l / 10);
    return 10 * std::log10(sum / double(levels.size()));
}

}  // namespace

// Any sequence, missing points in it: min <= every level delivered <= max, and
// both are the extremes of what was delivered; a point nothing delivered is NaN.
TEST(SweepHolds, MinAndMaxBoundEverySweepOfAnySequence) {
    Holds h;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(-120, 10);
    std::vector<std::vector<float>> sweeps;
    for (int n = 0; n < 200; ++n) {
        std::vector<float> v(kPoints);
        for (int i = 0; i < kPoints; ++i)
            v[std::size_t(i)] = random() % 7 == 0 || i == 0 ? kNaN : level(random);
        sweeps.push_back(v);
        h.add(v);
    }
    for (int i = 0; i < kPoints; ++i) {
        float most = kNaN, least = kNaN;
        for (const auto& v : sweeps) {
            const float l = v[std::size_t(i)];
            if (std::isnan(l)) continue;
            EXPECT_LE(h.at(HoldKind::Min, i), l);
            EXPECT_GE(h.at(HoldKind::Max, i), l);
            if (!(most >= l)) most = l;
            if (!(least <= l)) least = l;
        }
        EXPECT_TRUE(
            sameLevels(std::vector<float>{h.at(HoldKind::Max, i)}, std::vector<float>{most}))
            << i;
        EXPECT_TRUE(
            sameLevels(std::vector<float>{h.at(HoldKind::Min, i)}, std::vector<float>{least}))
            << i;
    }
    EXPECT_TRUE(std::isnan(h.at(HoldKind::Average, 0))) << "no sweep delivered point 0";
    EXPECT_EQ(h.holds.sweeps(HoldKind::Max), 200);
}

// The average is of power, over the last N sweeps: each row adds one sweep.
TEST(SweepHolds, AveragesLinearPowerOverAMovingWindow) {
    struct Row {
        float level;  // at point 5; the other points stay at -50
        double average;
        int fill;
    };
    Holds h;
    h.holds.setAverageCount(3);
    const Row rows[] = {
        {-10, -10, 1},
        {-20, meanPower({-10, -20}), 2},  // -12.60, not -15
        {-30, meanPower({-10, -20, -30}), 3},
        {-40, meanPower({-20, -30, -40}), 3},  // -10 has left the window
        {kNaN, meanPower({-30, -40}), 3},      // a missing point is left out
        {-40, meanPower({-40, -40}), 3},
    };
    for (const Row& r : rows) {
        std::vector<float> v = flat(kPoints, -50);
        v[5] = r.level;
        h.add(v);
        EXPECT_NEAR(h.at(HoldKind::Average, 5), r.average, 1e-4) << r.level;
        EXPECT_NEAR(h.at(HoldKind::Average, 4), -50, 1e-4);
        EXPECT_EQ(h.holds.averageFill(), r.fill);
    }
    EXPECT_NEAR(meanPower({-10, -20}), -12.596, 1e-3);
    EXPECT_EQ(h.holds.statusText(HoldKind::Average), "Average 3/3");
}

// Hours of sweeps: a strong signal comes and goes many times, and once it has
// left the window the average is that of the weak sweeps alone. A plain
// running sum keeps the rounding of every loud sweep it took away.
TEST(SweepHolds, TheRunningSumDoesNotDriftOverALongRun) {
    Holds h;
    h.holds.setAverageCount(16);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> quiet(-141, -139);
    for (int n = 0; n < 200000; ++n) {
        std::vector<float> v(kPoints);
        for (float& l : v) l = n % 3 == 0 ? 20.0f + quiet(random) / 100 : quiet(random);
        h.add(v);
    }
    std::vector<std::vector<float>> last;
    for (int n = 0; n < 16; ++n) {
        std::vector<float> v(kPoints);
        for (float& l : v) l = quiet(random);
        last.push_back(v);
        h.add(v);
    }
    for (int i = 0; i < kPoints; ++i) {
        double sum = 0;
        for (const auto& v : last) sum += std::pow(10.0, v[std::size_t(i)] / 10.0);
        EXPECT_NEAR(h.at(HoldKind::Average, i), 10 * std::log10(sum / 16), 1e-3) << i;
    }
}

// Another shape restarts every hold and says so; another point count is
// another shape, and the holds then carry the new count of points.
TEST(SweepHolds, AShapeChangeRestartsEveryHold) {
    Holds h;
    EXPECT_EQ(h.add(flat(kPoints, -10)), SweepHolds::Took::Held) << "the first sweep";
    EXPECT_EQ(h.add(flat(kPoints, -20)), SweepHolds::Took::Held);
    SweepShape moved = shapeOf(kPoints);
    moved.referenceLevel = -10;
    EXPECT_EQ(h.add(flat(kPoints, -30), moved), SweepHolds::Took::Restarted);
    for (int k = 0; k < kHoldKinds; ++k) {
        EXPECT_EQ(h.holds.sweeps(static_cast<HoldKind>(k)), 1);
        EXPECT_NEAR(h.at(static_cast<HoldKind>(k), 3), -30, 1e-4);
    }
    EXPECT_EQ(h.holds.averageFill(), 1);
    EXPECT_EQ(h.add(flat(1001, -40), shapeOf(1001)), SweepHolds::Took::Restarted);
    EXPECT_EQ(h.holds.levels(HoldKind::Max).size(), 1001u);
    EXPECT_EQ(h.holds.shape()->points, 1001);
}

TEST(SweepHolds, RestartEnableAndCountStartAfresh) {
    Holds h;
    h.add(flat(kPoints, -10));
    h.add(flat(kPoints, -20));
    h.holds.setEnabled(HoldKind::Max, false);
    EXPECT_TRUE(h.holds.levels(HoldKind::Max).empty());
    EXPECT_EQ(h.holds.statusText(HoldKind::Max), "");
    h.holds.setEnabled(HoldKind::Max, true);
    h.add(flat(kPoints, -30));
    EXPECT_NEAR(h.at(HoldKind::Max, 0), -30, 1e-6) << "switched on again: empty before";
    EXPECT_NEAR(h.at(HoldKind::Min, 0), -30, 1e-6);
    h.holds.setAverageCount(300);
    EXPECT_EQ(h.holds.averageCount(), 256);
    EXPECT_EQ(h.holds.averageFill(), 0);
    h.holds.setAverageCount(1);
    EXPECT_EQ(h.holds.averageCount(), 2);
    h.holds.restart();
    EXPECT_TRUE(h.holds.levels(HoldKind::Min).empty());
    EXPECT_EQ(h.add(flat(kPoints, -5)), SweepHolds::Took::Held) << "nothing was held to restart";
}

// The sweep leaving the window is read back from the history; when the
// history no longer has it, the window is summed anew from what is left, and
// the average is always that of the sweeps in the window.
TEST(SweepHolds, ASweepGoneFromTheHistoryLeavesNoTraceInTheAverage) {
    Holds h(6 * 1024);  // room for few sweeps of 251 points
    const int points = 251;
    h.holds.setAverageCount(16);
    std::vector<float> added;
    bool shrank = false;
    for (int n = 0; n < 60; ++n) {
        const float level = float(-(n % 7) * 10);
        added.push_back(level);
        const int before = h.holds.averageFill();
        h.history.add(0, shapeOf(points), flat(points, level));
        h.holds.add(h.history.newest());
        const int fill = h.holds.averageFill();
        shrank = shrank || fill < before;
        double sum = 0;
        for (int j = 0; j < fill; ++j) sum += std::pow(10.0, added[added.size() - 1 - j] / 10.0);
        ASSERT_NEAR(h.holds.levels(HoldKind::Average)[0], 10 * std::log10(sum / fill), 1e-3) << n;
    }
    EXPECT_LT(h.history.size(), 16u);
    EXPECT_TRUE(shrank) << "the window was summed anew";
}

TEST(SweepHolds, StatusTexts) {
    Holds one;
    one.add(flat(kPoints, -10));
    EXPECT_EQ(one.holds.statusText(HoldKind::Max), "Max hold 1 sweep, 00:00:00");
    Holds h;
    for (int n = 0; n <= 311; ++n) h.add(flat(kPoints, -10), shapeOf(kPoints), n * 1004);
    EXPECT_EQ(h.holds.statusText(HoldKind::Max), "Max hold 312 sweeps, 00:05:12");
    EXPECT_EQ(h.holds.statusText(HoldKind::Min), "Min hold 312 sweeps, 00:05:12");
    EXPECT_EQ(h.holds.statusText(HoldKind::Average), "Average 16/16");
    EXPECT_EQ(elapsedText(100LL * 3600 * 1000 + 61000), "100:01:01");
}
