// The sweep history's costs at 1001 points: one sweep into the history, the
// three holds and the waterfall (its row coloured, as a picture of rows
// would); one sweep recorded to a file (its share of the once-a-second chunk,
// compression and sync included); a 10 000-sweep recording opened; and the
// program's memory from sweep 6 000 to sweep 20 000 of a view in Run with the
// holds, the waterfall and a recording on. Heap allocations are counted by
// this program's operator new.
//   build/bin/bench_history [google benchmark options]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/history_part.h"
#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "history/recording.h"
#include "history/sweep_history.h"
#include "history/sweep_holds.h"
#include "history/waterfall.h"
#include "model/control_ids.h"
#include "tests/app/view_harness.h"

namespace {
// gAllocations only ever grows, while gHeapBytes falls again on delete and so shows what is still
// held. The benchmarks use differences between two readings, not the totals.
std::atomic<long long> gAllocations{0};
std::atomic<long long> gHeapBytes{0};
}  // namespace

void* operator new(std::size_t n) {
    // malloc(0) may return null, which would look like a failure here, while new must give a valid
    // pointer even for size 0.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++gAllocations;
    // The block's real size is counted rather than n, because the plain delete knows only the
    // pointer. Asking malloc both times makes each pair cancel out.
    gHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // The size has to be read while the block still exists, so this comes before free.
    gHeapBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
// Forwards to the plain form so that a block is subtracted in one place only.
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using namespace rfv;

constexpr int kPoints = 1001;

SweepShape detailed() {
    SweepShape s;
    s.centerHz = 1e9;
    s.span = 7;
    // 1001 points have 1000 steps, so 20 kHz each spans 20 MHz around 1 GHz.
    s.hzPerPoint = 20e3;
    s.points = kPoints;
    s.kind = 1;
    s.scale = 1;
    s.topLevel = 10;
    return s;
}

// 64 different sweeps of noise with a carrier.
std::vector<std::vector<float>> someSweeps() {
    // The fixed seed gives the same sweeps on every run, so timings and compressed sizes can be
    // compared.
    std::mt19937 random(1);
    std::normal_distribution<float> noise(-80, 3);
    std::vector<std::vector<float>> all(64, std::vector<float>(kPoints));
    for (auto& v : all) {
        for (float& l : v) l = noise(random);
        // Point 500 is the middle of 0 to 1000; its level stands 60 above the mean of the noise.
        v[500] = -20;
    }
    return all;
}

long long residentKb() {
    std::ifstream statm("/proc/self/statm");
    // The second field of statm is the resident size in pages. With 4096-byte pages each counts as
    // 4 kB. If the file cannot be read, both stay 0.
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// holds and waterfall are built on history, so it is declared first and outlives them. Each sweep
// must enter the history before its newest view is handed to the other two.
void BM_SweepIntoHistoryHoldsAndWaterfall(benchmark::State& state) {
    const auto sweeps = someSweeps();
    SweepHistory history;
    SweepHolds holds(&history);
    for (int k = 0; k < kHoldKinds; ++k) holds.setEnabled(static_cast<HoldKind>(k), true);
    WaterfallModel waterfall(history);
    std::vector<PaletteColour> row(kPoints);
    const SweepShape shape = detailed();
    // Warm: the pool exists, the window is full.
    for (int n = 0; n < 64; ++n) {
        history.add(n, shape, sweeps[std::size_t(n)]);
        holds.add(history.newest());
        waterfall.add(history.newest());
    }
    std::int64_t t = 64;
    // Read after the warm-up, so the counter shows what a sweep allocates in steady running,
    // without the first filling of the buffers.
    const long long allocationsBefore = gAllocations;
    for (auto _ : state) {
        // Time goes on from the warm-up's last value, and the 64 sweeps are used in turn: t = 64
        // takes sweep 0 again.
        history.add(t, shape, sweeps[std::size_t(t % 64)]);
        const SweepView v = history.newest();
        holds.add(v);
        waterfall.add(v);
        waterfall.colourRow(0, row, 0);
        benchmark::DoNotOptimize(row.data());
        ++t;
    }
    state.counters["allocations/sweep"] =
        double(gAllocations - allocationsBefore) / double(state.iterations());
    // With a part-filled averaging window the holds would have had less to do, and the figure
    // would not stand for steady running.
    if (holds.averageFill() != SweepHolds::kAverageDefault) state.SkipWithError("no full window");
}
BENCHMARK(BM_SweepIntoHistoryHoldsAndWaterfall)->Unit(benchmark::kMicrosecond);

// Sweeps 100 ms apart: a chunk of ten a second, compressed, written, synced.
void BM_RecordSweep(benchmark::State& state) {
    const auto sweeps = someSweeps();
    const std::string path = tempPath("rfv520-bench-record.rfvrec");
    SweepHistory history;
    RecordingWriter writer;
    if (!writer.open(path)) {
        state.SkipWithError(writer.error().c_str());
        return;
    }
    const SweepShape shape = detailed();
    std::int64_t t = 0;
    for (auto _ : state) {
        // t moves on by 100 ms per sweep, so t / 100 is the sweep number: at t = 6400 it is 64 and
        // the sweeps start over.
        history.add(t, shape, sweeps[std::size_t(t / 100 % 64)]);
        if (!writer.add(history.newest(), t)) state.SkipWithError(writer.error().c_str());
        t += 100;
    }
    // Closed before the size is taken, so that sweeps still waiting in the writer are in the file.
    // What the file holds besides sweeps is spread over them in bytes/sweep.
    writer.close();
    state.counters["bytes/sweep"] =
        double(std::filesystem::file_size(path)) / double(state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordSweep)->Unit(benchmark::kMicrosecond);

// The recording is written once, outside the timed loop. The inner block ends before the reading
// starts, so the writer and the source sweeps are gone by then.
void BM_Open10000SweepRecording(benchmark::State& state) {
    const std::string path = tempPath("rfv520-bench-open.rfvrec");
    {
        const auto sweeps = someSweeps();
        SweepHistory history;
        RecordingWriter writer;
        writer.open(path);
        // At 100 ms apart the sweeps run from 0 to 999 900 ms, close to 17 minutes of recording.
        for (int n = 0; n < 10000; ++n) {
            history.add(n * 100, detailed(), sweeps[std::size_t(n % 64)]);
            writer.add(history.newest(), n * 100);
        }
        writer.close();
    }
    for (auto _ : state) {
        RecordingReader reader;
        if (!reader.open(path) || reader.sweepCount() != 10000)
            state.SkipWithError("the recording did not open whole");
        // Fetching the last sweep makes each iteration reach the end of the recording, not just
        // open it.
        benchmark::DoNotOptimize(reader.sweep(9999).levels.data());
    }
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_Open10000SweepRecording)->Unit(benchmark::kMillisecond);

// The instrument of a view in Run, answering from memory at once.
class CannedInstrument final : public SerialPort {
public:
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        const int n = std::min(max, static_cast<int>(pending_.size()));
        std::memcpy(dst, pending_.data(), static_cast<std::size_t>(n));
        // What was read is removed from the front, so pending_ holds only unread bytes and needs
        // no read position.
        pending_.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int write(const std::uint8_t* src, int n) override {
        const std::string_view line(reinterpret_cast<const char*>(src), std::size_t(n));
        // Each write is compared as one whole line, so a command split over two writes would not
        // be recognised. CAPT gets no answer here; its COMP comes later through arrive.
        if (line == "SRSF\r\n")
            pending_ += record();
        else if (line == "MEASRES\r\n")
            pending_ += "-23.45dBm\r\n";
        else if (line == "\r\n")
            pending_ += "ERR\r\n";
        else if (line != "CAPT\r\n")
            pending_ += "OK\r\n";
        return n;
    }
    int discardInput() override {
        pending_.clear();
        return 0;
    }
    void arrive(std::string_view b) { pending_ += b; }

private:
    // A new trace every time, so the holds have work.
    std::string record() {
        std::string r =
            "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\nRB 100K\r\nVB 10K\r\nSC "
            "10\r\nTRACE\r\n";
        char hex[4];
        for (int i = 0; i < kPoints; ++i) {
            // Each sweep shifts the values by 11: point 6 is 222 % 201 = 21 in the first record
            // and 233 % 201 = 32 in the second. They stay within 0 to 200, so two hex digits are
            // enough.
            std::snprintf(hex, sizeof hex, "%02X", (i * 37 + sweep_ * 11) % 201);
            if (i) r += ',';
            r += hex;
        }
        ++sweep_;
        return r + "\r\n";
    }
    std::string pending_;
    int sweep_ = 0;
    bool open_ = false;
};

// Runs a whole view for 20 000 sweeps and compares memory at sweep 6 000 with memory at the end,
// so the filling of the buffers is kept out of the growth figures.
void BM_MemoryFrom6000To20000Sweeps(benchmark::State& state) {
    const std::string path = tempPath("rfv520-bench-memory.rfvrec");
    for (auto _ : state) {
        CannedInstrument port;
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
        store.viewOptions.maxHold = store.viewOptions.minHold = store.viewOptions.average = true;
        store.viewOptions.waterfall = true;
        // With 5000 rows the waterfall is full before the reading at sweep 6 000. More than 6 000
        // rows would let its filling show up as growth.
        store.viewOptions.waterfallSettings.rows = 5000;
        CRFV520View view(ViewSeams{port, clock, dialogs, timers, window, busy, store});
        view.firstUpdate();
        view.onTimer(static_cast<int>(ViewTimer::Startup));
        // The file name must be waiting before the Record command asks for it.
        dialogs.saveAnswers = {path};
        view.onMenu(Record);
        // Starting Run brings the first sweep by itself. The loop therefore begins at 1, and its
        // 19 999 polls make up the 20 000 checked at the end.
        view.onClicked(HoldRunCheck);
        const int completion = static_cast<int>(ViewTimer::Completion);
        const int flush = static_cast<int>(ViewTimer::RecordingFlush);
        long long rss6000 = 0, heap6000 = 0, allocations6000 = 0;
        for (int n = 1; n < 20000; ++n) {
            // Taken before this round's poll, when 6 000 sweeps are in. Rounds 6 000 to 19 999
            // follow, which is the 14 000 that the allocations are divided by.
            if (n == 6000) {
                rss6000 = residentKb();
                heap6000 = gHeapBytes;
                allocations6000 = gAllocations;
            }
            clock.advance(100);
            port.arrive("COMP\r\n");
            view.onTimer(completion);
            // Ten rounds of 100 ms make one second of the fake clock. The timers are manual, so
            // the flush happens only if it is called here.
            if (n % 10 == 0) view.onTimer(flush);
        }
        const auto& h = view.history();
        if (h.history().newestId() != 20000 || !h.recording() || h.waterfall().rowCount() != 5000)
            state.SkipWithError("not every sweep went everywhere");
        state.counters["rss_kb_at_6000"] = double(rss6000);
        state.counters["rss_growth_kb"] = double(residentKb() - rss6000);
        state.counters["heap_growth_bytes"] = double(gHeapBytes - heap6000);
        state.counters["allocations/sweep"] = double(gAllocations - allocations6000) / 14000.0;
        // The view is taken down while the port, clock and store it refers to still exist, and
        // before the recording file is removed.
        view.destroy();
    }
    std::filesystem::remove(path);
}
// One iteration is already the full run of 20 000 sweeps, and the result lies in the counters
// rather than in the time.
BENCHMARK(BM_MemoryFrom6000To20000Sweeps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
