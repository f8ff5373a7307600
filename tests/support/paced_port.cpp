/*
 * Plays a serial line in simulated time. Scripted replies wait in a queue until a written LF
 * releases the next one, whose pieces are then stamped with arrival times on the shared clock.
 * Reads hand out what is due and move the clock to the next arrival or to the time-out, whichever
 * comes first. Replies must therefore be scripted before the line they answer is written.
 */
#include "tests/support/paced_port.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rfv::test {

// Needs size above 0, or the loop would not advance. "ABCDE" with size 2, gapMs 10 and firstMs 1
// gives "AB" after 1, "CD" after 10 and "E" after 10 more. An empty text gives no pieces.
Pieces paced(const std::string& text, int size, int gapMs, int firstMs) {
    Pieces pieces;
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(size))
        pieces.push_back(
            {pieces.empty() ? firstMs : gapMs, text.substr(at, static_cast<std::size_t>(size))});
    return pieces;
}

bool PacedPort::open(const std::string&, int) {
    open_ = true;
    return true;
}

void PacedPort::close() {
    open_ = false;
    arrivals_.clear();
}

void PacedPort::setTimeouts(const ReadTimeouts& read, const WriteTimeouts&) {
    read_ = read;
}

int PacedPort::take(std::uint8_t* dst, int max) {
    int got = 0;
    while (got < max && !arrivals_.empty() && arrivals_.front().atMs <= clock_.nowMs()) {
        std::string& bytes = arrivals_.front().bytes;
        // A piece larger than the room left is split: with max 3, "ABCDE" yields "ABC", and "DE"
        // stays in front with its old arrival time, so it is due at once.
        const int n = std::min(max - got, static_cast<int>(bytes.size()));
        std::memcpy(dst + got, bytes.data(), static_cast<std::size_t>(n));
        bytes.erase(0, static_cast<std::size_t>(n));
        got += n;
        if (bytes.empty()) arrivals_.pop_front();
    }
    return got;
}

int PacedPort::readFor(std::uint8_t* dst, int max, ReadDone* done) {
    if (!open_ || max <= 0) return 0;
    // The total time-out grows with the bytes asked for: 2 ms per byte, max 10 and a constant of
    // 50 give now + 70.
    const std::int64_t deadline =
        clock_.nowMs() + static_cast<std::int64_t>(read_.perByteMs) * max + read_.constantMs;
    std::int64_t lastByte = 0;
    int got = 0;
    while (got < max) {
        const std::int64_t now = clock_.nowMs();
        if (got > 0 && now >= deadline) break;
        std::int64_t limit = deadline;
        // The interval time-out runs from the last arrival, so it cannot end a read that has no
        // byte yet.
        if (got > 0 && read_.intervalMs > 0) limit = std::min(limit, lastByte + read_.intervalMs);
        // Bytes that arrived earlier count as arriving now, which keeps the clock from being moved
        // backwards.
        const std::int64_t next = arrivals_.empty() ? std::numeric_limits<std::int64_t>::max()
                                                    : std::max(arrivals_.front().atMs, now);
        if (next > limit) {
            clock_.advance(std::max<std::int64_t>(limit - now, 0));  // the time-out runs out
            break;
        }
        clock_.advance(next - now);
        got += take(dst + got, max - got);
        lastByte = next;
        if (done && done->enough(got)) break;
    }
    return got;
}

int PacedPort::write(const std::uint8_t* src, int n) {
    if (!open_ || n <= 0) return 0;
    const std::string text(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
    written_ += text;
    for (char c : text) {
        if (c != '\n' || replies_.empty()) continue;
        std::int64_t at = clock_.nowMs();
        for (Piece& piece : replies_.front()) {
            // Delays add up along the reply: pieces of 1, 10 and 10 ms arrive at 1, 11 and 21 ms
            // after the write.
            at += piece.afterMs;
            // In order behind what is still on its way.
            if (!arrivals_.empty()) at = std::max(at, arrivals_.back().atMs);
            arrivals_.push_back({at, std::move(piece.bytes)});
        }
        replies_.pop_front();
    }
    return n;
}

int PacedPort::discardInput() {
    int dropped = 0;
    while (!arrivals_.empty() && arrivals_.front().atMs <= clock_.nowMs()) {
        dropped += static_cast<int>(arrivals_.front().bytes.size());
        arrivals_.pop_front();
    }
    return dropped;
}

int PacedPort::unreadBytes() const {
    int n = 0;
    for (const Arrival& a : arrivals_) n += static_cast<int>(a.bytes.size());
    return n;
}

}  // namespace rfv::test
