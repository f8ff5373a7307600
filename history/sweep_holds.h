#pragma once
// Max hold, min hold and a moving average over the last N sweeps, kept on the
// PC from the sweeps of one source. The average is taken in linear power: the
// mean of -10 and -20 dBm is -12.60 dBm. Its window is a running sum per point
// (compensated, so that hours of adding and taking away leave no drift); the
// sweep that leaves the window is read back from the source by its number, so
// no sweep is copied here. A point the instrument did not deliver (NaN) is
// left out of every hold; a point no sweep has delivered yet is NaN.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/sweep_shape.h"

namespace rfv {

enum class HoldKind : int { Max = 0, Min = 1, Average = 2 };
inline constexpr int kHoldKinds = 3;

class SweepHolds {
public:
    static constexpr int kAverageMin = 2;
    static constexpr int kAverageMax = 256;
    static constexpr int kAverageDefault = 16;

    explicit SweepHolds(const SweepSource* source = nullptr);

    // Another source restarts every hold.
    void setSource(const SweepSource* source);
    const SweepSource* source() const { return source_; }

    // A hold switched on starts empty; one switched off forgets its sweeps.
    void setEnabled(HoldKind kind, bool on);
    bool enabled(HoldKind kind) const { return enabled_[index(kind)]; }
    bool anyEnabled() const { return enabled_[0] || enabled_[1] || enabled_[2]; }

    // Kept to 2..256; a new count starts the average again.
    void setAverageCount(int n);
    int averageCount() const { return averageCount_; }
    static int clampAverageCount(int n);

    // Every hold starts again from the next sweep.
    void restart();

    // Takes a sweep of the source. A sweep of another shape than the holds'
    // restarts every hold first; the result tells so.
    enum class Took { Nothing, Held, Restarted };
    Took add(const SweepView& sweep);

    // The shape of the sweeps held; nothing before the first one.
    const SweepShape* shape() const { return hasShape_ ? &shape_ : nullptr; }
    // A hold's levels, shape()->points of them; empty while it is off or has
    // no sweep.
    std::span<const float> levels(HoldKind kind) const;
    // Sweeps taken since the hold started, and their span of time.
    int sweeps(HoldKind kind) const { return hold(kind).sweeps; }
    std::int64_t elapsedMs(HoldKind kind) const;
    // Sweeps in the average's window.
    int averageFill() const { return windowCount_; }

    // "Max hold 312 sweeps, 00:05:12", "Min hold ...", "Average 7/16"; empty
    // while the hold is off.
    std::string statusText(HoldKind kind) const;

private:
    struct Hold {
        int sweeps = 0;
        std::int64_t firstMs = 0, lastMs = 0;
    };
    static std::size_t index(HoldKind k) { return static_cast<std::size_t>(k); }
    const Hold& hold(HoldKind k) const { return holds_[index(k)]; }
    void startHold(HoldKind k);
    void reshape(const SweepShape& shape);
    void clearAverage();
    void addPower(std::span<const float> levels, double sign);
    void computeAverage();
    std::size_t slot(int j) const;  // window position j, 0 the oldest
    void resumWindow();

    const SweepSource* source_ = nullptr;
    std::array<bool, kHoldKinds> enabled_{};
    std::array<Hold, kHoldKinds> holds_{};
    int averageCount_ = kAverageDefault;
    bool hasShape_ = false;
    SweepShape shape_;
    std::vector<float> max_, min_, average_;
    // The window: sweep numbers, oldest at windowStart_.
    std::array<std::uint64_t, kAverageMax> window_{};
    int windowStart_ = 0;
    int windowCount_ = 0;
    // Per point: the sum of the linear powers in the window, its compensation
    // and how many sweeps of the window delivered the point.
    std::vector<double> sum_, compensation_;
    std::vector<int> delivered_;
};

}  // namespace rfv
