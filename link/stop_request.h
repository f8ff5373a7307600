#pragma once
// Asked for from any thread when the program is to end (the window closed,
// SIGTERM, Ctrl+C): the exchange in progress ends after the request it is
// waiting for, and no further command goes out.
#include <atomic>

namespace rfv {

class StopRequest {
public:
    void request() { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

}  // namespace rfv
