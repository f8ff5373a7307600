#pragma once
// A line in time: the peer's bytes arrive at set moments of a FakeClock, and
// every read waits for them by its three time-outs as a tty does, moving the
// clock on instead of sleeping. A test reads from the clock how long the link
// waited.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "tests/support/fake_clock.h"

namespace rfv::test {

// Bytes that arrive afterMs after the piece before them (the first piece of a
// reply: after the line it answers).
struct Piece {
    int afterMs = 0;
    std::string bytes;
};
using Pieces = std::vector<Piece>;

// A text cut into pieces of `size` bytes, each arriving gapMs after the one
// before; the first one firstMs after the line.
Pieces paced(const std::string& text, int size, int gapMs, int firstMs = 1);

class PacedPort final : public SerialPort {
public:
    explicit PacedPort(FakeClock& clock) : clock_(clock) {}

    // The reply to the next line written (a line ends with LF); no pieces: no reply.
    void script(Pieces reply) { replies_.push_back(std::move(reply)); }

    bool open(const std::string& device, int baud) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts& read, const WriteTimeouts& write) override;
    int read(std::uint8_t* dst, int max) override { return readFor(dst, max, nullptr); }
    int readUntil(std::uint8_t* dst, int max, ReadDone& done) override {
        return readFor(dst, max, &done);
    }
    // What has arrived by now; the clock does not move.
    int readWaiting(std::uint8_t* dst, int max) override {
        return open_ && max > 0 ? take(dst, max) : 0;
    }
    int write(const std::uint8_t* src, int n) override;
    // Drops what has arrived by now; bytes still on their way stay.
    int discardInput() override;

    const std::string& written() const { return written_; }
    // Bytes of the peer's that nobody has read or dropped, arrived or not.
    int unreadBytes() const;

private:
    struct Arrival {
        std::int64_t atMs;
        std::string bytes;
    };
    int readFor(std::uint8_t* dst, int max, ReadDone* done);
    // Takes what has arrived by now, at most max bytes.
    int take(std::uint8_t* dst, int max);

    FakeClock& clock_;
    ReadTimeouts read_{};
    bool open_ = false;
    std::deque<Pieces> replies_;
    std::deque<Arrival> arrivals_;
    std::string written_;
};

}  // namespace rfv::test
