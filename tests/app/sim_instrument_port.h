#pragma once
// kva-sim's instrument in the test's own process, behind the port seam, on
// the test's fake clock: every line goes to it as it is completed, and its
// replies (a capture's COMP once due) are there to read.
#include <algorithm>
#include <cstring>
#include <string>

#include "link/serial_port.h"
#include "sim/instrument.h"
#include "sim/pty_server.h"
#include "tests/support/fake_clock.h"

namespace rfv::test {

class SimInstrumentPort final : public SerialPort {
public:
    SimInstrumentPort(sim::Instrument& instrument, FakeClock& clock)
        : instrument_(instrument), clock_(clock) {}

    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        if (!open_ || max <= 0) return 0;
        for (const sim::Reply& r : instrument_.takeDue(now())) pending_ += r.bytes;
        const int n = std::min(max, static_cast<int>(pending_.size()));
        std::memcpy(dst, pending_.data(), static_cast<std::size_t>(n));
        pending_.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int write(const std::uint8_t* src, int n) override {
        if (!open_ || n <= 0) return 0;
        const std::string_view text(reinterpret_cast<const char*>(src),
                                    static_cast<std::size_t>(n));
        lines_.feed(text, [this](std::string_view line) {
            pending_ += instrument_.receiveLine(line, now()).bytes;
        });
        return n;
    }
    int discardInput() override {
        if (!open_) return 0;
        const int n = static_cast<int>(pending_.size());
        pending_.clear();
        return n;
    }

private:
    sim::SimTime now() const { return sim::SimTime(clock_.nowMs()); }

    sim::Instrument& instrument_;
    FakeClock& clock_;
    sim::LineSplitter lines_;
    std::string pending_;
    bool open_ = false;
};

}  // namespace rfv::test
