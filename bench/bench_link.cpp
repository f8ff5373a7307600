// readReply of a 5 kB reply from an in-memory port: the cost of the link's own
// chunked collection, without any line time; of a 1001-point trace record,
// with and without counting its points to find its end. And what dropping unasked input
// costs every command on a real pseudo-terminal with nothing waiting: it must
// not wait for a read time-out.
#include <benchmark/benchmark.h>

#include <string>

#include "link/posix_serial_port.h"
#include "link/serial_link.h"
#include "link/trace_record.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_serial_port.h"
#include "tests/support/pty_pair.h"

namespace {

void readReply5k(benchmark::State& state) {
    rfv::test::MemorySerialPort port;
    rfv::test::FakeClock clock;
    rfv::AppOptions options;
    options.baudRate = static_cast<int>(state.range(0));
    options.timeout = 100;
    rfv::SerialLink link(port, clock, options);
    link.setDeviceOverride("/dev/memory");
    link.openPort();

    std::string reply;
    for (int i = 0; reply.size() < 4998; ++i) reply += "0123456789ABCDEF"[i % 16];
    reply += "\r\n";
    port.feed(reply);

    for (auto _ : state) {
        port.rewind();
        link.readReply();
        benchmark::DoNotOptimize(link.replyData());
    }
    if (link.replyLength() != 5000) state.SkipWithError("reply not read whole");
    state.SetBytesProcessed(state.iterations() * 5000);
}

// Arg 0: chunks alone; 1: the record's end counted as it comes.
void readDetailedRecord(benchmark::State& state) {
    rfv::test::MemorySerialPort port;
    rfv::test::FakeClock clock;
    rfv::AppOptions options;
    options.baudRate = 5;
    options.timeout = 100;
    rfv::SerialLink link(port, clock, options);
    link.setDeviceOverride("/dev/memory");
    link.openPort();

    std::string reply =
        "CF   1500.000000M\r\nSP   50M\r\nRF   -20dBm\r\nST   10MPOS\r\n"
        "RB   30K\r\nVB   1K\r\nSC   10\r\nTRACE\r\n";
    for (int i = 0; i < 1001; ++i) {
        reply += "0123456789ABCDEF"[i % 16];
        reply += '0';
        reply += i == 1000 || (i + 1) % 25 == 0 ? "\r\n" : ",";
    }
    port.feed(reply);

    const bool counted = state.range(0) != 0;
    rfv::TraceRecordEnd end(1000);
    for (auto _ : state) {
        port.rewind();
        if (counted)
            link.readReply(end);
        else
            link.readReply();
        benchmark::DoNotOptimize(link.replyData());
    }
    if (link.replyLength() != static_cast<int>(reply.size()))
        state.SkipWithError("record not read whole");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}

void discardNothingOnAPty(benchmark::State& state) {
    rfv::test::PtyPair pty;
    rfv::PosixSerialPort port;
    if (!pty.ok() || !port.open(pty.slavePath(), 19200)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(port.discardInput());
}

}  // namespace

// Baud index 2: 64-byte chunks; index 3: 256-byte chunks.
BENCHMARK(readReply5k)->Arg(2)->Arg(3);
BENCHMARK(readDetailedRecord)->Arg(0)->Arg(1);
BENCHMARK(discardNothingOnAPty);
BENCHMARK_MAIN();
