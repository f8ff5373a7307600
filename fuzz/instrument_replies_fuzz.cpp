// The whole program's core against an instrument that answers anything: the
// start-up exchange, All Reading, Auto Tune and a few acquisition cycles, each
// line written answered by the next piece of the input. Nothing may crash, read
// or write outside a buffer, or send a line that is not one line.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/fake_clock.h"

using namespace rfv;

namespace {

// Each line the program writes is answered with the next reply of the input;
// a reply is the bytes up to the next 0xFF.
class AnsweringPort final : public SerialPort {
public:
    explicit AnsweringPort(fuzz::FuzzInput& in) : in_(in) {}
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        if (!open_ || max <= 0) return 0;
        if (pending_.empty() && unaskedEvery_ && ++reads_ % unaskedEvery_ == 0) nextReply();
        int n = std::min(max, static_cast<int>(pending_.size()));
        std::memcpy(dst, pending_.data(), static_cast<std::size_t>(n));
        pending_.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int write(const std::uint8_t* src, int n) override {
        if (!open_ || n <= 0) return 0;
        std::string_view text(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
        if (text != "\r\n" && !fuzz::isSingleLine(text)) fuzz::propertyFailed();
        if (!text.empty() && text.back() == '\n') nextReply();
        return n;
    }
    int discardInput() override {
        int n = static_cast<int>(pending_.size());
        pending_.clear();
        return n;
    }
    // Also let replies arrive unasked, as a late "COMP" does.
    void arriveUnaskedEvery(int reads) { unaskedEvery_ = reads; }

private:
    void nextReply() {
        while (in_.remaining() > 0) {
            std::uint8_t b = in_.takeByte();
            if (b == 0xFF) break;
            pending_.push_back(static_cast<char>(b));
        }
    }
    fuzz::FuzzInput& in_;
    bool open_ = false;
    std::string pending_;
    int unaskedEvery_ = 0;
    int reads_ = 0;
};

class NoStore final : public SettingsStore {
public:
    StoreResult read(AnalyzerSettings&, AppOptions&) override { return StoreResult::Ok; }
    StoreResult write(const AnalyzerSettings&, const AppOptions&) override {
        return StoreResult::Ok;
    }
    void presetAvailability() override {}
    void setUserDataParser(UserDataParser) override {}
    std::string location() const override { return "RFV520.ini"; }
    std::string lastError() const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int startSetup = in.choose(2);
    const int unasked = in.choose(8);

    AnsweringPort port(in);
    port.arriveUnaskedEvery(unasked);
    test::FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    NoStore store;
    CRFV520View view(ViewSeams{port, clock, dialogs, timers, window, busy, store});
    view.context().options.startSetup = startSetup;

    view.firstUpdate();
    view.onTimer(static_cast<int>(ViewTimer::Startup));
    view.onMenu(AllReading);
    view.onMenu(HoldRun);
    for (int cycle = 0; cycle < 4 && in.remaining() > 0; ++cycle) {
        view.onTimer(static_cast<int>(ViewTimer::Completion));
        view.onTimer(static_cast<int>(ViewTimer::Accumulate));
    }
    view.onMenu(AutoTune);
    view.destroy();
    return 0;
}
