#pragma once
// An in-memory serial peer for protocol tests: records what was written and
// answers each written line with the next scripted reply.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"

namespace rfv::test {

// What happened on the line, in order: "open <device> <baud>", "close",
// "write <text>", "discard <bytes>", "sleep <ms>" (from a FakeClock sharing
// the log).
using EventLog = std::vector<std::string>;

class ScriptedPort final : public SerialPort {
public:
    explicit ScriptedPort(EventLog* log = nullptr) : log_(log ? log : &ownLog_) {}

    // Replies for the coming lines (a line ends with LF), in order.
    void script(std::string reply) { replies_.push_back(std::move(reply)); }
    // The next line gets no reply at all.
    void scriptSilence() { replies_.push_back(std::string{}); }
    // Bytes the peer sends now, unasked (a reply that came too late).
    void arrive(std::string bytes) { pending_ += bytes; }
    // The next n writes transfer nothing.
    void failWrites(int n) { failWrites_ = n; }
    // denied: the failure is for lack of permission; why: what error() says.
    void setOpenFails(bool fails, bool denied = false, std::string why = {}) {
        openFails_ = fails;
        denied_ = fails && denied;
        why_ = fails ? std::move(why) : std::string{};
    }

    const EventLog& events() const { return *log_; }
    // Everything written while open, concatenated.
    const std::string& written() const { return written_; }
    int openCount() const { return openCount_; }
    int repliesLeft() const { return static_cast<int>(replies_.size()); }
    const std::vector<int>& readSizes() const { return readSizes_; }
    // Bytes the peer has sent that nobody has read yet.
    int pendingBytes() const { return static_cast<int>(pending_.size()); }

    bool open(const std::string& device, int baud) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) override;
    int read(std::uint8_t* dst, int max) override;
    // Everything the peer has sent is there at once.
    int readWaiting(std::uint8_t* dst, int max) override { return read(dst, max); }
    int write(const std::uint8_t* src, int n) override;
    int discardInput() override;
    bool accessDenied() const override { return denied_; }
    std::string error() const override { return why_; }

private:
    EventLog ownLog_;
    EventLog* log_;
    std::deque<std::string> replies_;
    std::string pending_;  // bytes the peer has sent and the program not yet read
    std::string written_;
    std::vector<int> readSizes_;
    int failWrites_ = 0;
    int openCount_ = 0;
    bool open_ = false;
    bool openFails_ = false;
    bool denied_ = false;
    std::string why_;
};

// A clock that only moves when slept on.
class FakeClock final : public Clock {
public:
    explicit FakeClock(EventLog* log = nullptr) : log_(log) {}
    std::int64_t nowMs() override { return now_; }
    void sleepMs(int ms) override;
    const std::vector<int>& sleeps() const { return sleeps_; }

private:
    EventLog* log_;
    std::int64_t now_ = 0;
    std::vector<int> sleeps_;
};

}  // namespace rfv::test
