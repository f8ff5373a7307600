#pragma once
// The one history of every complete live sweep: a ring of fixed capacity,
// its size set by a memory budget. Sweeps are numbered from 1 on; each sweep's
// levels lie in one run of a shared pool of floats, and the oldest sweeps give
// way when a new one needs their room. A sweep whose shape differs from the
// one before starts a new segment. Once the pool exists (at the first sweep),
// adding a sweep allocates nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "history/sweep_shape.h"

namespace rfv {

class SweepHistory final : public SweepSource {
public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{64} << 20;
    // At most this many segments are kept (fewer in a small budget); the
    // oldest one goes with its sweeps.
    static constexpr std::size_t kSegmentSlots = 1024;

    explicit SweepHistory(std::size_t budgetBytes = kDefaultBudgetBytes);

    struct Added {
        std::uint64_t id = 0;  // 0: refused (no points, or more than the pool holds)
        bool newSegment = false;
    };
    // levels.size() must be shape.points.
    Added add(std::int64_t timeUtcMs, const SweepShape& shape, std::span<const float> levels);

    SweepView sweep(std::uint64_t id) const override;
    SweepView newest() const { return sweep(newestId_); }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // Numbers of the oldest and newest sweep kept; 0 when empty.
    std::uint64_t oldestId() const { return count_ ? newestId_ - count_ + 1 : 0; }
    std::uint64_t newestId() const { return count_ ? newestId_ : 0; }
    // The first sweep still kept of the segment; 0 when it is gone.
    std::uint64_t segmentFirstId(std::uint64_t segment) const;

    // How many sweeps of this many points the budget keeps.
    std::size_t capacityFor(int points) const;
    std::size_t budgetBytes() const { return budget_; }
    // Forgets every sweep; the pool is kept.
    void clear();

private:
    struct Entry {
        std::int64_t timeUtcMs = 0;
        std::uint64_t segment = 0;
        std::uint32_t offset = 0;  // into the pool
        std::uint32_t points = 0;
    };
    struct Segment {
        std::uint64_t number = 0;
        std::uint64_t firstId = 0;
        SweepShape shape;
    };
    const Entry& entryOf(std::uint64_t id) const {
        return entries_[static_cast<std::size_t>(id % entries_.size())];
    }
    const Segment* segmentOf(std::uint64_t number) const;
    void allocate();
    void dropOldest();

    std::size_t budget_;
    std::size_t poolSize_;
    std::size_t entrySlots_;
    std::size_t segmentSlots_;
    std::vector<float> pool_;
    std::vector<Entry> entries_;
    std::vector<Segment> segments_;
    std::size_t count_ = 0;
    std::uint64_t newestId_ = 0;
    std::size_t head_ = 0;  // where the next sweep's levels go
    // Segments kept: numbers oldestSegment_ .. oldestSegment_ + segmentCount_ - 1.
    std::uint64_t oldestSegment_ = 1;
    std::size_t segmentCount_ = 0;
    std::uint64_t nextSegment_ = 1;
};

}  // namespace rfv
