/*
 * Reads and waits on the monotonic clock, which does not jump when the system's date is set.
 */
#include "link/clock.h"

#include <cerrno>
#include <ctime>

namespace rfv {

std::int64_t SteadyClock::nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SteadyClock::sleepMs(int ms) {
    if (ms <= 0) return;
    // An absolute deadline on the monotonic clock survives interrupted sleeps.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    // clock_nanosleep rejects a full second in tv_nsec and would return at once: 700000000 plus
    // 500 ms becomes 200000000 and one second more.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace rfv
