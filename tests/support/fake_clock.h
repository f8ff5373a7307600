#pragma once
// A Clock the test drives: sleeping only advances the time and is recorded.
#include <vector>

#include "link/clock.h"

namespace rfv::test {

class FakeClock final : public Clock {
public:
    std::int64_t nowMs() override { return now_; }
    void sleepMs(int ms) override {
        sleeps_.push_back(ms);
        if (ms > 0) now_ += ms;
    }
    void advance(std::int64_t ms) { now_ += ms; }
    const std::vector<int>& sleeps() const { return sleeps_; }
    void forgetSleeps() { sleeps_.clear(); }

private:
    std::int64_t now_ = 0;
    std::vector<int> sleeps_;
};

}  // namespace rfv::test
