#include "history/sweep_history.h"

#include <algorithm>

namespace rfv {

namespace {
// The budget is split as if every sweep had the points of a normal trace, so
// the entries never run out before the pool does for real traces.
constexpr std::size_t kTypicalPoints = 251;
}  // namespace

SweepHistory::SweepHistory(std::size_t budgetBytes) : budget_(budgetBytes) {
    const std::size_t perSweep = sizeof(Entry) + kTypicalPoints * sizeof(float);
    entrySlots_ = std::max<std::size_t>(2, budget_ / perSweep);
    segmentSlots_ = std::min(kSegmentSlots, entrySlots_);
    const std::size_t fixed = entrySlots_ * sizeof(Entry) + segmentSlots_ * sizeof(Segment);
    poolSize_ = budget_ > fixed ? (budget_ - fixed) / sizeof(float) : 0;
    // Offsets into the pool are 32-bit.
    poolSize_ = std::min<std::size_t>(poolSize_, UINT32_MAX);
}

void SweepHistory::allocate() {
    // Filled here, so every page is in use from the first sweep on and the
    // program's size stays as it is from then on.
    pool_.assign(poolSize_, 0.0f);
    entries_.assign(entrySlots_, Entry{});
    segments_.assign(segmentSlots_, Segment{});
}

std::size_t SweepHistory::capacityFor(int points) const {
    if (points <= 0) return 0;
    return std::min(entrySlots_, poolSize_ / static_cast<std::size_t>(points));
}

void SweepHistory::clear() {
    count_ = 0;
    head_ = 0;
    oldestSegment_ = nextSegment_;
    segmentCount_ = 0;
}

const SweepHistory::Segment* SweepHistory::segmentOf(std::uint64_t number) const {
    if (segmentCount_ == 0 || number < oldestSegment_ || number - oldestSegment_ >= segmentCount_)
        return nullptr;
    return &segments_[static_cast<std::size_t>(number % segmentSlots_)];
}

std::uint64_t SweepHistory::segmentFirstId(std::uint64_t segment) const {
    const Segment* s = segmentOf(segment);
    if (!s) return 0;
    return std::max(s->firstId, oldestId());
}

void SweepHistory::dropOldest() {
    if (count_ == 0) return;
    const std::uint64_t oldest = oldestId();
    const std::uint64_t segment = entryOf(oldest).segment;
    --count_;
    // The segment goes with its last sweep.
    if (segmentCount_ > 0 && segment == oldestSegment_ &&
        (count_ == 0 || entryOf(oldest + 1).segment != segment)) {
        ++oldestSegment_;
        --segmentCount_;
    }
}

SweepHistory::Added SweepHistory::add(std::int64_t timeUtcMs, const SweepShape& shape,
                                      std::span<const float> levels) {
    const std::size_t n = levels.size();
    if (n == 0 || n != static_cast<std::size_t>(shape.points) || n > poolSize_) return {};
    if (pool_.empty()) allocate();

    // The run this sweep takes, from head_ on, or from the pool's start when
    // the rest of the pool is too short (the rest then stays unused).
    std::size_t start = head_;
    std::size_t taken = n;  // pool positions from head_ that the new run covers
    if (start + n > poolSize_) {
        taken = poolSize_ - start + n;
        start = 0;
    }
    // The oldest sweeps lie just after head_, in the order they came.
    while (count_ > 0) {
        const Entry& oldest = entryOf(oldestId());
        const std::size_t distance = (oldest.offset + poolSize_ - head_) % poolSize_;
        const bool overlapped = distance < taken;
        if (!overlapped && count_ < entrySlots_) break;
        dropOldest();
    }

    Added added;
    const Segment* last = count_ ? segmentOf(entryOf(newestId_).segment) : nullptr;
    if (!last || !(last->shape == shape)) {
        if (segmentCount_ == segmentSlots_) {
            // The oldest segment goes whole.
            const std::uint64_t gone = oldestSegment_;
            while (count_ > 0 && entryOf(oldestId()).segment == gone) dropOldest();
            if (segmentCount_ == segmentSlots_) {
                ++oldestSegment_;
                --segmentCount_;
            }
        }
        if (segmentCount_ == 0) oldestSegment_ = nextSegment_;
        Segment& s = segments_[static_cast<std::size_t>(nextSegment_ % segmentSlots_)];
        s.number = nextSegment_++;
        s.firstId = newestId_ + 1;
        s.shape = shape;
        ++segmentCount_;
        added.newSegment = true;
    }

    const std::uint64_t id = ++newestId_;
    Entry& e = entries_[static_cast<std::size_t>(id % entries_.size())];
    e.timeUtcMs = timeUtcMs;
    e.segment = nextSegment_ - 1;
    e.offset = static_cast<std::uint32_t>(start);
    e.points = static_cast<std::uint32_t>(n);
    std::copy(levels.begin(), levels.end(), pool_.begin() + static_cast<std::ptrdiff_t>(start));
    ++count_;
    head_ = start + n;
    if (head_ == poolSize_) head_ = 0;
    added.id = id;
    return added;
}

SweepView SweepHistory::sweep(std::uint64_t id) const {
    if (count_ == 0 || id < oldestId() || id > newestId_) return {};
    const Entry& e = entryOf(id);
    const Segment* s = segmentOf(e.segment);
    if (!s) return {};
    SweepView v;
    v.id = id;
    v.timeUtcMs = e.timeUtcMs;
    v.segment = e.segment;
    v.shape = &s->shape;
    v.levels = std::span<const float>(pool_.data() + e.offset, e.points);
    return v;
}

}  // namespace rfv
