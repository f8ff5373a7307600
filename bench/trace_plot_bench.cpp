// One capture's redraw: the live trace and ten viewed stored traces of 1001
// points each, as plotAcquiredTrace does after every sweep.
#include <benchmark/benchmark.h>

#include <array>

#include "display/peak_search.h"
#include "display/trace_plotter.h"

namespace {

void BM_PlotElevenDetailedTraces(benchmark::State& state) {
    rfv::TraceSet traces;
    rfv::LiveRecord live;
    rfv::GraphControl graph;
    rfv::AnalyzerSettings settings;
    rfv::ZoomState zoom;
    rfv::TracePlotter::Reference reference = [](int level) { return double(level); };
    rfv::presetTraceSet(traces);
    rfv::presetAnalyzerSettings(settings);
    for (int k = 1; k <= rfv::kStoredTraces; ++k) {
        traces.traceKind[static_cast<std::size_t>(k)] = 1;
        traces.traceViewed[static_cast<std::size_t>(k)] = true;
        for (int i = 0; i < rfv::kTracePointCapacity; ++i)
            traces.tracePoints[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((i * k) % 201);
    }
    for (int i = 0; i < rfv::kTracePointCapacity; ++i)
        live.recordPoints[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 201);
    rfv::TracePlotter plotter(traces, live, graph, settings, zoom, reference);
    for (auto _ : state) {
        plotter.storeAcquiredTrace();
        for (int k = 0; k <= rfv::kStoredTraces; ++k) plotter.plotTrace(k);
        benchmark::DoNotOptimize(graph.plot(1).y.data());
    }
}
BENCHMARK(BM_PlotElevenDetailedTraces);

// Peak on a noisy 1001-point trace: the whole trace is the window and a
// local peak every few points gives the exchange ordering most to do.
void BM_FindPeakOnANoisyDetailedTrace(benchmark::State& state) {
    std::array<std::uint8_t, rfv::kTracePointCapacity> points{};
    for (int i = 0; i < rfv::kTracePointCapacity; ++i)
        points[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(40 + (i * 37) % 29);
    rfv::PeakSearchInput in;
    in.points = points;
    in.traceKind = 1;
    for (auto _ : state) benchmark::DoNotOptimize(rfv::findPeak(in, 0));
}
BENCHMARK(BM_FindPeakOnANoisyDetailedTrace);

}  // namespace

BENCHMARK_MAIN();
