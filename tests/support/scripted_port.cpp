/*
 * Answers writes from a queue of replies held in memory, with no waiting. Each LF written moves
 * one reply into the pending bytes, which reads and discards then consume. Port and clock can
 * append to one shared log, so a test can check the order of writes, discards and sleeps.
 */
#include "tests/support/scripted_port.h"

#include <algorithm>

namespace rfv::test {

bool ScriptedPort::open(const std::string& device, int baud) {
    log_->push_back("open " + device + " " + std::to_string(baud));
    if (openFails_) return false;
    open_ = true;
    ++openCount_;
    return true;
}

void ScriptedPort::close() {
    if (!open_) return;
    log_->push_back("close");
    open_ = false;
    // What the peer sent while nobody listened is lost.
    pending_.clear();
}

void ScriptedPort::setTimeouts(const ReadTimeouts&, const WriteTimeouts&) {}

int ScriptedPort::read(std::uint8_t* dst, int max) {
    // Recorded before the checks, so requests on a closed port count as well.
    readSizes_.push_back(max);
    if (!open_ || max <= 0) return 0;
    int n = std::min(max, static_cast<int>(pending_.size()));
    std::copy_n(pending_.begin(), n, dst);
    pending_.erase(0, static_cast<std::size_t>(n));
    return n;
}

int ScriptedPort::write(const std::uint8_t* src, int n) {
    std::string text(reinterpret_cast<const char*>(src), static_cast<std::size_t>(std::max(n, 0)));
    if (!open_ || failWrites_ > 0) {
        // A failed write releases no reply, so the script stays in step for a retry.
        if (failWrites_ > 0) --failWrites_;
        log_->push_back("write failed " + text);
        return 0;
    }
    log_->push_back("write " + text);
    written_ += text;
    for (char c : text) {
        // An empty scripted reply still uses up its place in the queue, which is how a silent
        // answer works.
        if (c != '\n' || replies_.empty()) continue;
        pending_ += replies_.front();
        replies_.pop_front();
    }
    return n;
}

int ScriptedPort::discardInput() {
    if (!open_) return 0;
    const int n = static_cast<int>(pending_.size());
    if (n > 0) log_->push_back("discard " + pending_);
    pending_.clear();
    return n;
}

void FakeClock::sleepMs(int ms) {
    sleeps_.push_back(ms);
    now_ += ms;
    if (log_) log_->push_back("sleep " + std::to_string(ms));
}

}  // namespace rfv::test
