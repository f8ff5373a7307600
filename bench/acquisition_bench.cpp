// One acquisition cycle's own CPU cost: a view in Run takes up "COMP" on its
// completion poll, fetches a 1001-point detailed record, plots the live trace
// and ten viewed stored traces, refreshes the readouts, reads the measurement
// result and starts the next sweep. The instrument answers at once from
// memory, so no line time is in the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/control_ids.h"
#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "model/word_list.h"
#include "tests/app/view_harness.h"

namespace {

using namespace rfv;

// Answers each line from memory: the canned record, the result, "ERR" to an
// empty line, nothing to CAPT and "OK" to the rest.
class CannedInstrument final : public SerialPort {
public:
    explicit CannedInstrument(std::string record) : record_(std::move(record)) {}
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        int n = std::min(max, static_cast<int>(pending_.size() - at_));
        if (n <= 0) return 0;
        std::memcpy(dst, pending_.data() + at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        if (at_ == pending_.size()) {
            pending_.clear();
            at_ = 0;
        }
        return n;
    }
    int write(const std::uint8_t* src, int n) override {
        if (!open_) return 0;
        std::string_view line(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
        if (line == "SRSF\r\n") {
            pending_ += record_;
            ++records;
        } else if (line == "MEASRES\r\n") {
            pending_ += "-23.45dBm\r\n";
        } else if (line == "CAPT\r\n") {
            ++captures;
        } else if (line == "\r\n") {
            pending_ += "ERR\r\n";
        } else {
            pending_ += "OK\r\n";
        }
        return n;
    }
    int discardInput() override {
        const int n = static_cast<int>(pending_.size() - at_);
        pending_.clear();
        at_ = 0;
        return n;
    }
    void arrive(std::string_view bytes) { pending_ += bytes; }
    int records = 0;
    int captures = 0;

private:
    std::string record_;
    std::string pending_;
    std::size_t at_ = 0;
    bool open_ = false;
};

std::string detailedRecord() {
    std::string r =
        "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\n"
        "RB 100K\r\nVB 10K\r\nSC 10\r\nTRACE\r\n";
    char hex[4];
    for (int i = 0; i < 1001; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", (i * 37) % 201);
        if (i) r += ',';
        r += hex;
    }
    return r + "\r\n";
}

void BM_AcquisitionCycleDetailed(benchmark::State& state) {
    CannedInstrument port(detailedRecord());
    test::FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    test::MemoryStore store;
    store.onRead = [](AnalyzerSettings&, AppOptions& o) {
        o.startSetup = 1;
        o.detailedTrace = 1;
    };
    CRFV520View view(ViewSeams{port, clock, dialogs, timers, window, busy, store});
    ViewContext& ctx = view.context();
    view.firstUpdate();
    view.onTimer(static_cast<int>(ViewTimer::Startup));
    // The start-up turns the measuring function off; set it as the panel would.
    ctx.settings.measurementMode = static_cast<int>(state.range(0));
    view.updateFieldStrengthCorrection();
    view.showSettingUnits();

    // Ten stored traces on view, detailed like the live one.
    for (int k = 1; k <= kStoredTraces; ++k) {
        auto idx = static_cast<std::size_t>(k);
        ctx.traces.traceKind[idx] = 1;
        ctx.traces.traceViewed[idx] = true;
        for (int i = 0; i < kTracePointCapacity; ++i)
            ctx.traces.tracePoints[idx][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((i * k) % 201);
    }
    view.onClicked(HoldRunCheck);
    if (ctx.linkState.running != 1 || !ctx.menu.checked(DetailedTrace) || port.records != 1 ||
        port.captures != 1) {
        state.SkipWithError("the view did not start running detailed");
        return;
    }

    const int completion = static_cast<int>(ViewTimer::Completion);
    for (auto _ : state) {
        port.arrive("COMP\r\n");
        view.onTimer(completion);
        benchmark::DoNotOptimize(ctx.graph.plot(1).y.data());
    }
    if (port.records != state.iterations() + 1 || port.captures != port.records)
        state.SkipWithError("a poll did not run a whole cycle");
    if (ctx.traces.traceKind[1] != (state.range(0) == MeasEf ? 10 : 1) ||
        ctx.traces.tracePoints[1][1000] != (1000 * 37) % 201)
        state.SkipWithError("the record was not plotted");
}

}  // namespace

// Measuring function OFF, and E/F field strength (antenna EA11), whose units
// need the antenna correction.
BENCHMARK(BM_AcquisitionCycleDetailed)
    ->Arg(rfv::MeasOff)
    ->Arg(rfv::MeasEf)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
