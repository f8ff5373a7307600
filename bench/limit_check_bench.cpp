// The limit check of one 1001-point sweep against an upper and a lower line
// of 200 points each, as every drawn sweep runs it: linear and log
// interpolation, and the status text after it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/sweep_levels.h"
#include "limits/limit_check.h"

namespace {

// 200 points from 470 to 790 MHz with a step every tenth point, so that
// every segment slopes and the steps are walked too.
rfv::LimitLine maskOf(double base) {
    std::vector<rfv::LimitPoint> points;
    for (int i = 0; i < 200; ++i) {
        const double f = 470e6 + 320e6 * (i - i / 10) / 180.0;
        points.push_back({f, base + 3 * std::sin(i * 0.7)});
    }
    return rfv::LimitLine(std::move(points));
}

void checkSweep(benchmark::State& state, rfv::Interpolation how) {
    const rfv::LimitLines lines{maskOf(-50), maskOf(-95), how};
    std::vector<double> levels(1001);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = -70 + 25 * std::sin(static_cast<double>(i) * 0.05);
    // A little beyond the lines on both sides, in dBuV.
    const rfv::LevelSweep sweep{460e6, 340e6 / 1000, levels, rfv::UnitDbuv};
    // Sweep after sweep on one axis, as the view's checker takes them.
    rfv::LimitChecker checker;
    for (auto _ : state) {
        const rfv::LimitCheck r = checker.check(sweep, lines);
        benchmark::DoNotOptimize(r.failingPoints);
        benchmark::DoNotOptimize(rfv::limitStatusText(r));
    }
}

// The first sweep on an axis, which takes the logarithms of its frequencies.
void BM_LimitCheckFirstSweepLog(benchmark::State& state) {
    const rfv::LimitLines lines{maskOf(-50), maskOf(-95), rfv::Interpolation::LogFrequency};
    std::vector<double> levels(1001, -70);
    const rfv::LevelSweep sweep{460e6, 340e6 / 1000, levels, rfv::UnitDbm};
    for (auto _ : state) benchmark::DoNotOptimize(rfv::checkLimits(sweep, lines).failingPoints);
}
BENCHMARK(BM_LimitCheckFirstSweepLog);

void BM_LimitCheck1001PointsLinear(benchmark::State& state) {
    checkSweep(state, rfv::Interpolation::Linear);
}
BENCHMARK(BM_LimitCheck1001PointsLinear);

void BM_LimitCheck1001PointsLog(benchmark::State& state) {
    checkSweep(state, rfv::Interpolation::LogFrequency);
}
BENCHMARK(BM_LimitCheck1001PointsLog);

// A sweep of the history as the view judges it: its floats taken as the
// decimals they stand for, then checked.
void BM_LimitCheckOfAHistorySweep(benchmark::State& state) {
    const rfv::LimitLines lines{maskOf(-50), maskOf(-95), rfv::Interpolation::Linear};
    rfv::SweepShape shape;
    shape.centerHz = 630e6;
    shape.hzPerPoint = 340e3;
    shape.points = 1001;
    std::vector<float> levels(1001);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<float>(-70 + 25 * std::sin(static_cast<double>(i) * 0.05));
    rfv::SweepLevels taken;
    rfv::LimitChecker checker;
    for (auto _ : state) {
        rfv::takeSweepLevels(shape, levels, 0, taken);
        benchmark::DoNotOptimize(checker.check(taken.view(), lines).failingPoints);
    }
}
BENCHMARK(BM_LimitCheckOfAHistorySweep);

}  // namespace

BENCHMARK_MAIN();
