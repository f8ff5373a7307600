#pragma once
// Monotonic time and sleeping, behind a seam so tests can drive time themselves.
#include <cstdint>

namespace rfv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() = 0;
    // Blocks for at least ms milliseconds without spinning.
    virtual void sleepMs(int ms) = 0;
};

class SteadyClock final : public Clock {
public:
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
};

}  // namespace rfv
