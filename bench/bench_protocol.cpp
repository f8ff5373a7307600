// Trace record parsing and a full sendCommand exchange against an in-memory peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "link/command_protocol.h"

using namespace rfv;

namespace {

// Builds a record of 1001 points as two-digit hex values with commas between them. No line end
// follows the last point; BM_SendDetailedTraceCommand adds it for its reply.
std::string detailedRecordReply() {
    std::string r =
        "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\nRB 100K\r\n"
        "VB 10K\r\nSC 10\r\nTRACE\r\n";
    for (int i = 0; i < 1001; ++i) {
        char h[4];
        // The values stay within 0 to 200, so two digits and the terminator fit in h. Point 5
        // gives 185, written B9, and point 6 gives 222 % 201 = 21, written 15.
        std::snprintf(h, sizeof h, "%02X", (i * 37) % 201);
        if (i) r += ',';
        r += h;
    }
    return r;
}

void BM_ParseDetailedTraceRecord(benchmark::State& state) {
    const std::string reply = detailedRecordReply();
    TraceRecord record;
    std::array<std::uint8_t, kLiveTracePoints> live{};
    int unchanged = 0;
    for (auto _ : state) {
        parseTraceRecord(reply, 1000, 0, record, live, unchanged);
        benchmark::DoNotOptimize(record);
        // Makes the compiler treat memory as read here, so the parser's stores into live count as
        // work too.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ParseDetailedTraceRecord);

// Answers every line with the same reply, at once.
class AnsweringPort final : public SerialPort {
public:
    // Starts with the reply used up, so nothing can be read before the first write. at_ takes its
    // size from reply_, not from the moved-from argument, and relies on reply_ being declared
    // first.
    explicit AnsweringPort(std::string reply) : reply_(std::move(reply)), at_(reply_.size()) {}
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        // Once the reply is used up n is 0, and the read returns at once instead of waiting.
        int n = std::min<int>(max, static_cast<int>(reply_.size() - at_));
        std::copy_n(reply_.data() + at_, n, dst);
        at_ += static_cast<std::size_t>(n);
        return n;
    }
    int write(const std::uint8_t*, int n) override {
        // A write rewinds the one reply rather than queueing another copy, so an unread rest of it
        // is not kept.
        at_ = 0;
        return n;
    }
    int discardInput() override {
        const int n = static_cast<int>(reply_.size() - at_);
        at_ = reply_.size();
        return n;
    }

private:
    std::string reply_;
    std::size_t at_;
    bool open_ = false;
};

class NoClock final : public Clock {
public:
    // Time stands still and sleeps return at once, which keeps waiting out of the figure. A loop
    // that watched only this clock for a deadline would never see it pass.
    std::int64_t nowMs() override { return 0; }
    void sleepMs(int) override {}
};
struct NoCursor final : BusyCursor {
    void begin() override {}
    void end() override {}
};
struct NoMessages final : MessageSink {
    void messageBox(const std::string&, const std::string&, MessageIcon) override {}
};

// Presets the state and opens the link once, outside the timed loop, so an iteration costs one
// sendCommand and its reply.
void roundTrip(benchmark::State& state, CommandId id, const std::string& reply) {
    AnsweringPort port(reply);
    NoClock clock;
    AnalyzerSettings settings;
    AppOptions options;
    LinkState link;
    TraceRecord record;
    NoCursor cursor;
    NoMessages messages;
    presetAnalyzerSettings(settings);
    presetAppOptions(options);
    presetLinkState(link);
    SerialLink serial(port, clock, options);
    serial.setDeviceOverride("/dev/null-peer");
    serial.openPort();
    CommandProtocol protocol(serial, settings, options, link, record, cursor, messages);
    int ok = 0;
    // The sum is compared with the iteration count, so each success has to add exactly 1 and one
    // exchange returning 0 fails the run.
    for (auto _ : state) ok += protocol.sendCommand(id);
    if (ok != static_cast<int>(state.iterations())) state.SkipWithError("exchange failed");
}

void BM_SendSetCommand(benchmark::State& state) {
    roundTrip(state, CommandId::SetCenterFrequency, "OK\r\n");
}
BENCHMARK(BM_SendSetCommand);

void BM_SendQuery(benchmark::State& state) {
    roundTrip(state, CommandId::QueryRbw, "100K\r\n");
}
BENCHMARK(BM_SendQuery);

void BM_SendDetailedTraceCommand(benchmark::State& state) {
    roundTrip(state, CommandId::ReadDetailedTrace, detailedRecordReply() + "\r\n");
}
BENCHMARK(BM_SendDetailedTraceCommand);

}  // namespace

BENCHMARK_MAIN();
