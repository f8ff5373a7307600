// The memory receive loops on any line: whatever arrives, in whatever pieces,
// they stay inside the reply buffer, end, and a text they call complete
// parses as a memory.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/memory_transfer.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "link/trace_record.h"
#include "tests/support/fake_clock.h"

using namespace rfv;

namespace {

// Each read brings the next piece of the input, as long as the input says,
// never more than asked for; a piece of length 0 is a read that times out.
class PiecesPort final : public SerialPort {
public:
    explicit PiecesPort(fuzz::FuzzInput& in) : in_(in) {}
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        if (!open_ || max <= 0 || in_.remaining() == 0) return 0;
        // A piece: how often it comes (lines that keep sending repeat one
        // many times), its length and its bytes.
        if (--repeatLeft_ <= 0) {
            repeatLeft_ = 1 + in_.choose(4) * 40;
            std::size_t len = in_.takeByte();
            if (in_.choose(2)) len += 256;
            repeated_.assign(in_.takeText(len));
        }
        int n = std::min(max, static_cast<int>(repeated_.size()));
        std::memcpy(dst, repeated_.data(), static_cast<std::size_t>(n));
        return n;
    }
    int write(const std::uint8_t*, int n) override { return open_ ? n : 0; }
    int discardInput() override { return 0; }

private:
    fuzz::FuzzInput& in_;
    bool open_ = false;
    std::string repeated_;
    int repeatLeft_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const bool save = in.choose(2);
    PiecesPort port(in);
    test::FakeClock clock;
    AppOptions options;
    presetAppOptions(options);
    SerialLink link(port, clock, options);
    link.openPort();
    if (!requestMemory(link, in.choose(101))) return 0;
    MemoryReply got = save ? receiveMemoryToSave(link) : receiveMemoryToLoad(link);
    std::string_view text = link.replyText();
    if (text.size() >= static_cast<std::size_t>(kReplyBufferSize)) fuzz::propertyFailed();
    if (got == MemoryReply::Complete) {
        if (!isCompleteMemoryText(text)) fuzz::propertyFailed();
        TraceRecord record;
        int unchanged = 0;
        parseTraceRecord(text, kMemoryPoints, options.model, record, {}, unchanged);
    }
    return 0;
}
