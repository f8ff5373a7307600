#pragma once
// A stop asked for from another thread while the core is busy. The link's:
// the program is to end (the window closed, SIGTERM, Ctrl+C), so the exchange
// in progress ends after the request it is waiting for and no further command
// goes out. A progress form's: the user's Cancel of a long transfer, which
// its owner looks at between two memories.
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
