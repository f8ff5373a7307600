/*
 * Turns ticks of a monotonic clock into moves through a recording, and words the current position
 * for display. play() notes the starting time; advance() then spends the elapsed time, scaled by
 * the speed, on the gaps between recorded sweeps. Time too short for the next gap is carried to
 * the next tick, and a jump through setPosition() drops it.
 */
#include "history/replay_model.h"

#include <algorithm>
#include <cstdlib>

#include "history/utc_time.h"
#include "model/number_text.h"

namespace rfv {

void ReplayModel::reset() {
    position_ = 0;
    playing_ = false;
    speed_ = 1;
    carryMs_ = 0;
}

bool ReplayModel::setPosition(std::size_t index) {
    const std::size_t n = count();
    const std::size_t p = n == 0 ? 0 : std::min(index, n - 1);
    carryMs_ = 0;
    if (p == position_) return false;
    position_ = p;
    return true;
}

bool ReplayModel::step(int delta) {
    // Caught first because the unsigned sum below would wrap: from position 1, a delta of -3 lands
    // on 0, while from 5 a delta of -2 gives 3.
    if (delta < 0 && static_cast<std::size_t>(-static_cast<long long>(delta)) > position_)
        return setPosition(0);
    return setPosition(position_ + static_cast<std::size_t>(static_cast<long long>(delta)));
}

void ReplayModel::play(std::int64_t nowMs) {
    if (count() == 0) return;
    if (position_ + 1 >= count()) position_ = 0;
    playing_ = true;
    // Reading the clock afresh keeps the time spent paused out of the next advance().
    lastMs_ = nowMs;
    carryMs_ = 0;
}

void ReplayModel::setSpeed(int speed) {
    // The comparison is strict, so the slower speed wins a tie: 10 is 6 away from both 4 and 16
    // and gives 4.
    int best = kSpeeds[0];
    for (int s : kSpeeds)
        if (std::abs(s - speed) < std::abs(best - speed)) best = s;
    speed_ = best;
}

std::size_t ReplayModel::advance(std::int64_t nowMs) {
    if (!playing_) return 0;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - lastMs_);
    lastMs_ = nowMs;
    carryMs_ += elapsed * speed_;
    std::size_t moved = 0;
    while (position_ + 1 < count()) {
        // At 4x a 50 ms tick adds 200 ms: a gap of 150 is passed and 50 stays carried. Recorded
        // times that run backwards count as no gap.
        const std::int64_t gap = std::clamp<std::int64_t>(
            reader_.timeOf(position_ + 1) - reader_.timeOf(position_), 0, kLongestGapMs);
        if (gap > carryMs_) break;
        carryMs_ -= gap;
        ++position_;
        ++moved;
    }
    if (position_ + 1 >= count()) playing_ = false;
    return moved;
}

std::string ReplayModel::timeText() const {
    if (count() == 0) return {};
    return utcText(reader_.timeOf(position_)) + " UTC";
}

std::string ReplayModel::segmentText() const {
    if (count() == 0) return {};
    const std::size_t s = reader_.segmentOf(position_);
    const SweepShape& shape = reader_.segmentShape(s);
    return "Segment " + std::to_string(s + 1) + " of " + std::to_string(reader_.segmentCount()) +
           ": " + formatEngineering(shape.centerHz, 4, kAutoPrefix).text + ", " +
           std::to_string(shape.points) + " points";
}

std::string ReplayModel::positionText() const {
    if (count() == 0) return "No sweep";
    return "Sweep " + std::to_string(position_ + 1) + " of " + std::to_string(count());
}

std::string ReplayModel::title(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return "Recording - " + std::string(name);
}

}  // namespace rfv
