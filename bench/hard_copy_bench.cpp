// The hard copy's work on every 200 ms tick: decoding all that has arrived
// (a whole dump behind 3 kB of stray bytes, the worst a full reply buffer
// holds) into the picture; a saved window picture's BMP file; and a whole
// screen from kva-sim at the line's pace, at 57600 and 19200 baud, against
// the time the line needs for it (ratio at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "link/serial_link.h"
#include "model/word_list.h"
#include "output/hard_copy_image.h"
#include "output/hard_copy_session.h"
#include "output/picture.h"
#include "output/screen_dump.h"
#include "tests/support/sim_process.h"

namespace {

std::vector<std::uint8_t> fullBuffer() {
    std::vector<std::uint8_t> bytes(3609, 0x55);
    for (int b = 0; b < rfv::kDumpStrips; ++b) {
        for (char c : rfv::kStripMarker) bytes.push_back(static_cast<std::uint8_t>(c));
        for (int i = 0; i < rfv::kStripDataBytes; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 31 + b));
    }
    return bytes;
}

void BM_DecodeReceivedDumpIntoThePicture(benchmark::State& state) {
    const std::vector<std::uint8_t> received = fullBuffer();
    rfv::HardCopyImage image;
    for (auto _ : state) {
        const rfv::DecodedDump dump = rfv::decodeScreenDump(received);
        image.setRows(rfv::thinScreenRows(dump.screen));
        benchmark::DoNotOptimize(image.bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(received.size()));
}
BENCHMARK(BM_DecodeReceivedDumpIntoThePicture);

void BM_EncodeWindowBmp(benchmark::State& state) {
    const rfv::Image24 picture = rfv::Image24::filled(1024, 768, 10, 20, 30);
    for (auto _ : state) {
        auto file = rfv::encodeBmp24(picture);
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(BM_EncodeWindowBmp);

class NoMessages final : public rfv::MessageSink {
public:
    void messageBox(const std::string& text, const std::string&, rfv::MessageIcon) override {
        said = text;
    }
    std::string said;
};

// The session as the window runs it: PRT after 10 ms, then a tick every
// 200 ms of a periodic timer, until the transfer ends.
void BM_ScreenFromTheSimulatorAtLinePace(benchmark::State& state) {
    using namespace std::chrono;
    const int baud = static_cast<int>(state.range(0));
    std::string why;
    auto sim = rfv::test::SimProcess::start({"--baud", std::to_string(baud)}, &why);
    if (!sim) {
        state.SkipWithError(("kva-sim did not start: " + why).c_str());
        return;
    }
    rfv::AppOptions options;
    rfv::presetAppOptions(options);
    while (rfv::baudRateValues[static_cast<std::size_t>(options.baudRate)] != baud)
        ++options.baudRate;
    rfv::PosixSerialPort port;
    rfv::SteadyClock clock;
    rfv::SerialLink link(port, clock, options);
    link.setDeviceOverride(sim->link());
    link.openPort();
    if (!link.isOpen()) {
        state.SkipWithError("the simulator's line did not open");
        return;
    }
    const double lineMs = 16390.0 * 10 * 1000 / baud;
    double tookMs = 0;
    int strips = 0;
    for (auto _ : state) {
        NoMessages messages;
        rfv::HardCopySession session(link, messages, options);
        bool receiving = false;
        session.setTimerHandler([&](int id, int ms) {
            if (id == rfv::HardCopySession::ReceiveTimer) receiving = ms > 0;
        });
        session.open();
        std::this_thread::sleep_for(milliseconds(rfv::HardCopySession::kSendDelayMs));
        const auto sent = steady_clock::now();
        session.onTimer(rfv::HardCopySession::SendTimer);
        for (auto tick = sent; receiving;) {
            tick += milliseconds(rfv::HardCopySession::kReceivePeriodMs);
            std::this_thread::sleep_until(tick);
            session.onTimer(rfv::HardCopySession::ReceiveTimer);
        }
        tookMs = duration<double, std::milli>(steady_clock::now() - sent).count();
        strips = session.stripsReceived();
        session.close();
        state.SetIterationTime(tookMs / 1000);
    }
    state.counters["line_ms"] = lineMs;
    state.counters["took_ms"] = tookMs;
    state.counters["ratio"] = tookMs / lineMs;
    state.counters["strips"] = strips;
    if (strips != rfv::kDumpStrips)
        state.SkipWithError("the screen did not come whole");
    else if (tookMs > 1.3 * lineMs)
        state.SkipWithError("the screen took more than 1.3 times its line time");
}
BENCHMARK(BM_ScreenFromTheSimulatorAtLinePace)
    ->ArgName("baud")
    ->Arg(57600)
    ->Arg(19200)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
