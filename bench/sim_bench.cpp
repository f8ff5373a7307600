// How long kva-sim takes to make a sweep and a detailed trace record: it must
// stay well below the shortest sweep time (10 ms).
#include <benchmark/benchmark.h>

#include "sim/instrument.h"
#include "sim/spectrum.h"

using namespace rfv::sim;

static void BM_SweepNarrowVideo(benchmark::State& state) {
    SpectrumGenerator g(1);
    SweepSetup setup;
    setup.rbwHz = 100e3;
    setup.vbwHz = 3e3;  // the most video averaging
    std::uint64_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(g.sweep(setup, n++));
}
BENCHMARK(BM_SweepNarrowVideo)->Unit(benchmark::kMillisecond);

static void BM_DetailedRecord(benchmark::State& state) {
    Instrument instrument(InstrumentConfig{}, SimTime(0));
    SimTime t(0);
    for (auto _ : state) {
        t += SimTime(200);  // a new sweep every time
        benchmark::DoNotOptimize(instrument.receiveLine("SRSF", t));
    }
}
BENCHMARK(BM_DetailedRecord)->Unit(benchmark::kMillisecond);
