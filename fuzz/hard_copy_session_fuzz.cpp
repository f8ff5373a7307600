// The hard copy's whole receive on any line: "PRT", then every 200 ms a read
// of whatever the line brings, in pieces of any size, with pauses, or without
// end. The transfer always ends, stays inside the reply buffer, tells the
// user at most once, and closing the window drains a talking line only so far.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "output/hard_copy_session.h"
#include "tests/support/fake_clock.h"

using namespace rfv;

namespace {

// The rest of the input is the line's stream, handed out in pieces of one
// size; every so many reads one brings nothing (the line pauses); an endless
// line starts over at the stream's end.
class StreamPort final : public SerialPort {
public:
    StreamPort(std::string stream, int piece, int pauseEvery, bool endless)
        : stream_(std::move(stream)), piece_(piece), pauseEvery_(pauseEvery), endless_(endless) {}
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        ++reads;
        if (!open_ || max <= 0 || (pauseEvery_ > 0 && reads % pauseEvery_ == 0)) return 0;
        const int want = std::min(max, piece_);
        int n = 0;
        while (n < want) {
            if (at_ == stream_.size()) {
                if (!endless_) break;
                at_ = 0;
            }
            const int part = std::min(want - n, static_cast<int>(stream_.size() - at_));
            std::memcpy(dst + n, stream_.data() + at_, static_cast<std::size_t>(part));
            at_ += static_cast<std::size_t>(part);
            n += part;
        }
        return n;
    }
    // A tick takes what waits: the next piece, or nothing while the line pauses.
    int readWaiting(std::uint8_t* dst, int max) override { return read(dst, max); }
    int write(const std::uint8_t*, int n) override { return open_ ? n : 0; }
    int discardInput() override { return 0; }
    long reads = 0;

private:
    std::string stream_;
    std::size_t at_ = 0;
    int piece_;
    int pauseEvery_;
    bool endless_;
    bool open_ = false;
};

class CountingMessages final : public MessageSink {
public:
    void messageBox(const std::string&, const std::string&, MessageIcon) override { ++shown; }
    int shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    int piece = 1 + in.choose(200);
    const int pauseEvery = in.choose(256);
    const bool endless = in.choose(4) == 0;
    std::string stream(in.rest());
    if (stream.empty() && endless) stream.push_back('l');
    // Every tick decodes all that came so far. No more ticks than a full
    // buffer's chunks keeps a run short: the small pieces go to short streams.
    const std::size_t reach = endless ? static_cast<std::size_t>(kReplyCapacity) : stream.size();
    piece = std::max(piece,
                     static_cast<int>(reach / (kReplyCapacity / HardCopySession::kReadChunk)) + 1);
    StreamPort port(std::move(stream), piece, pauseEvery, endless);
    test::FakeClock clock;
    AppOptions options;
    presetAppOptions(options);
    SerialLink link(port, clock, options);
    link.openPort();
    CountingMessages messages;
    HardCopySession session(link, messages, options);

    session.open();
    session.onTimer(HardCopySession::SendTimer);
    // Each tick takes at least one byte or ends the transfer.
    for (int tick = 0; session.timerRunning(HardCopySession::ReceiveTimer); ++tick) {
        if (tick > kReplyBufferSize + 1) fuzz::propertyFailed();
        session.onTimer(HardCopySession::ReceiveTimer);
    }
    if (session.receiving()) fuzz::propertyFailed();
    if (session.bytesReceived() < 0 || session.bytesReceived() >= kReplyBufferSize)
        fuzz::propertyFailed();
    if (session.stripsReceived() < 0 || session.stripsReceived() > 22) fuzz::propertyFailed();
    if (messages.shown > 1 || (messages.shown == 1 && session.stripsReceived() > 0))
        fuzz::propertyFailed();
    const long readsBefore = port.reads;
    session.close();
    const long drainReads = port.reads - readsBefore;
    if (drainReads > HardCopySession::kDrainLimit / HardCopySession::kReadChunk + 1)
        fuzz::propertyFailed();
    return 0;
}
