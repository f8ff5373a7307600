/*
 * Keeps a maximum, a minimum and a moving average per point as sweeps come in through add(). A
 * sweep of a new shape first passes through reshape(), which sizes and empties the buffers of all
 * the holds. The average stores only sweep numbers in a ring; a sweep that leaves the window is
 * read from the source and subtracted from the running sums. If it can't be read, resumWindow()
 * rebuilds the sums from the sweeps still there.
 */
#include "history/sweep_holds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "history/utc_time.h"

namespace rfv {

namespace {
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

double powerOf(float level) {
    return std::pow(10.0, static_cast<double>(level) / 10.0);
}
}  // namespace

SweepHolds::SweepHolds(const SweepSource* source) : source_(source) {
    // Room for the largest sweep once, so no shape change allocates.
    for (auto* v : {&max_, &min_, &average_}) v->reserve(kMaxSweepPoints);
    sum_.reserve(kMaxSweepPoints);
    compensation_.reserve(kMaxSweepPoints);
    delivered_.reserve(kMaxSweepPoints);
}

void SweepHolds::setSource(const SweepSource* source) {
    source_ = source;
    restart();
}

int SweepHolds::clampAverageCount(int n) {
    return std::clamp(n, kAverageMin, kAverageMax);
}

void SweepHolds::setAverageCount(int n) {
    // The average must start empty here: add() tests the fill for equality with the count, so a
    // window of 16 sweeps would never meet a new count of 8.
    averageCount_ = clampAverageCount(n);
    startHold(HoldKind::Average);
}

void SweepHolds::setEnabled(HoldKind kind, bool on) {
    enabled_[index(kind)] = on;
    startHold(kind);
}

void SweepHolds::restart() {
    for (int k = 0; k < kHoldKinds; ++k) startHold(static_cast<HoldKind>(k));
    // Cleared last, so the buffers keep their size until then; the next sweep reshapes them, and
    // add() reports it as Held, not Restarted.
    hasShape_ = false;
}

void SweepHolds::startHold(HoldKind kind) {
    holds_[index(kind)] = Hold{};
    const auto n = static_cast<std::size_t>(hasShape_ ? shape_.points : 0);
    switch (kind) {
        case HoldKind::Max:
            max_.assign(n, kNone);
            break;
        case HoldKind::Min:
            min_.assign(n, kNone);
            break;
        case HoldKind::Average:
            clearAverage();
            break;
    }
}

void SweepHolds::clearAverage() {
    const auto n = static_cast<std::size_t>(hasShape_ ? shape_.points : 0);
    average_.assign(n, kNone);
    sum_.assign(n, 0.0);
    compensation_.assign(n, 0.0);
    delivered_.assign(n, 0);
    windowStart_ = 0;
    windowCount_ = 0;
}

void SweepHolds::reshape(const SweepShape& shape) {
    shape_ = shape;
    hasShape_ = true;
    for (int k = 0; k < kHoldKinds; ++k) startHold(static_cast<HoldKind>(k));
}

// Neumaier's compensated sum: the low-order bits each addition loses are
// kept apart, so taking a loud sweep away again leaves the quiet ones exact.
void SweepHolds::addPower(std::span<const float> levels, double sign) {
    const std::size_t n = std::min(levels.size(), sum_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float l = levels[i];
        if (std::isnan(l)) continue;
        const double x = sign * powerOf(l);
        const double s = sum_[i];
        const double t = s + x;
        // The larger operand tells which low bits were lost. Adding 1e17 to 1 gives 1e17 and puts
        // 1 in the compensation; taking 1e17 away leaves a sum of 0, and the total is still 1.
        compensation_[i] += std::abs(s) >= std::abs(x) ? (s - t) + x : (x - t) + s;
        sum_[i] = t;
        // Missing points are skipped in both directions, so a leaving sweep lowers the count just
        // where it had raised it.
        delivered_[i] += sign > 0 ? 1 : -1;
    }
}

std::size_t SweepHolds::slot(int j) const {
    return static_cast<std::size_t>((windowStart_ + j) % kAverageMax);
}

// Rebuilds the sums and closes up the window in place. Since kept never exceeds j, no number is
// overwritten before it is read.
void SweepHolds::resumWindow() {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    std::fill(compensation_.begin(), compensation_.end(), 0.0);
    std::fill(delivered_.begin(), delivered_.end(), 0);
    int kept = 0;
    for (int j = 0; j < windowCount_; ++j) {
        const std::uint64_t id = window_[slot(j)];
        const SweepView w = source_ ? source_->sweep(id) : SweepView{};
        if (!w.valid() || !(*w.shape == shape_)) continue;
        addPower(w.levels, +1);
        window_[slot(kept++)] = id;
    }
    windowCount_ = kept;
}

void SweepHolds::computeAverage() {
    for (std::size_t i = 0; i < average_.size(); ++i) {
        // Levels of 0 and -10 give powers 1 and 0.1, a mean of 0.55 and so -2.60. The test for a
        // positive total keeps rounding leftovers out of the logarithm.
        const double total = sum_[i] + compensation_[i];
        average_[i] = delivered_[i] > 0 && total > 0
                          ? static_cast<float>(10.0 * std::log10(total / delivered_[i]))
                          : kNone;
    }
}

SweepHolds::Took SweepHolds::add(const SweepView& sweep) {
    // The loops below index the hold buffers by the sweep's own length, so it has to match its
    // shape.
    if (!sweep.valid() || sweep.levels.size() != static_cast<std::size_t>(sweep.shape->points))
        return Took::Nothing;
    Took took = Took::Held;
    if (!hasShape_ || !(shape_ == *sweep.shape)) {
        // Asked before reshape(), which sets these counts to zero.
        if (hasShape_ && (holds_[0].sweeps || holds_[1].sweeps || holds_[2].sweeps))
            took = Took::Restarted;
        reshape(*sweep.shape);
    }
    const std::span<const float> levels = sweep.levels;
    for (int k = 0; k < kHoldKinds; ++k) {
        if (!enabled_[static_cast<std::size_t>(k)]) continue;
        Hold& h = holds_[static_cast<std::size_t>(k)];
        if (h.sweeps == 0) h.firstMs = sweep.timeUtcMs;
        h.lastMs = sweep.timeUtcMs;
        ++h.sweeps;
    }
    // Both buffers are updated even if one hold is off; levels() hides that one, and switching it
    // on clears it.
    if (enabled(HoldKind::Max) || enabled(HoldKind::Min)) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const float l = levels[i];
            if (std::isnan(l)) continue;
            if (!(max_[i] >= l)) max_[i] = l;  // NaN gives way too
            if (!(min_[i] <= l)) min_[i] = l;
        }
    }
    if (enabled(HoldKind::Average)) {
        addPower(levels, +1);
        bool resum = false;
        // Makes room before the new number is stored: in a full ring of 256 it would otherwise
        // land on the oldest one, still to be subtracted.
        if (windowCount_ == averageCount_) {
            // The oldest sweep leaves the window, read back from its source.
            const std::uint64_t leaving = window_[static_cast<std::size_t>(windowStart_)];
            windowStart_ = (windowStart_ + 1) % kAverageMax;
            --windowCount_;
            const SweepView gone = source_ ? source_->sweep(leaving) : SweepView{};
            if (gone.valid() && *gone.shape == shape_)
                addPower(gone.levels, -1);
            else
                resum = true;
        }
        // Stored before any rebuild, which drops the sum added above and reads this sweep again by
        // its number; the source must already hold it by then.
        window_[slot(windowCount_)] = sweep.id;
        ++windowCount_;
        // Gone from the source: the window is summed anew from what is left.
        if (resum) resumWindow();
        computeAverage();
    }
    return took;
}

// The span looks into the hold's own buffer, so the next add() changes the values seen through it.
std::span<const float> SweepHolds::levels(HoldKind kind) const {
    if (!enabled(kind) || hold(kind).sweeps == 0) return {};
    switch (kind) {
        case HoldKind::Max:
            return max_;
        case HoldKind::Min:
            return min_;
        case HoldKind::Average:
            return average_;
    }
    return {};
}

std::int64_t SweepHolds::elapsedMs(HoldKind kind) const {
    const Hold& h = hold(kind);
    // Stays at 0 if the sweep times ran backwards, as after a clock change.
    return h.sweeps ? std::max<std::int64_t>(0, h.lastMs - h.firstMs) : 0;
}

std::string SweepHolds::statusText(HoldKind kind) const {
    if (!enabled(kind)) return {};
    // Shows the window's fill, which stops at the count, while the hold's sweep counter goes on.
    if (kind == HoldKind::Average)
        return "Average " + std::to_string(windowCount_) + "/" + std::to_string(averageCount_);
    const Hold& h = hold(kind);
    return std::string(kind == HoldKind::Max ? "Max hold " : "Min hold ") +
           std::to_string(h.sweeps) + (h.sweeps == 1 ? " sweep, " : " sweeps, ") +
           elapsedText(elapsedMs(kind));
}

}  // namespace rfv
