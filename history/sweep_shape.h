#pragma once
// What a sweep was measured with, and a view of one sweep: its time, shape
// and levels. Every reader of the sweep history (holds, waterfall, recorder,
// exports, limit checks) sees sweeps through SweepView.
#include <cstdint>
#include <span>
#include <string_view>

namespace rfv {

// Level units, as the trace record codes them.
enum LevelUnitCode : int {
    LevelDbm = 0,
    LevelDbuv = 1,
    LevelDbmv = 2,
    LevelDbv = 3,
    LevelDbuvPerM = 4,
    LevelDbuaPerM = 5,
};
// "dBm", "dBuV", ...; "" for a code outside 0 to 5.
std::string_view levelUnitText(int unit);

// The largest point count a sweep may have (a detailed trace has 1001).
inline constexpr int kMaxSweepPoints = 4096;

// Two sweeps of the same shape can be held, averaged and shown as one
// waterfall; a sweep of another shape starts a new segment.
struct SweepShape {
    int model = 0;  // 0 KVA710, 1 KVA730, 2 KVA710E
    double centerHz = 0;
    int span = 0;           // span index of the model's list
    double hzPerPoint = 0;  // Hz per display point (1000 across the span); 0 at span ZERO
    int points = 0;         // 251 or 1001
    int rbw = 0;            // list indexes, as the settings hold them
    int vbw = 0;
    int referenceLevel = 0;      // dBm
    double referenceOffset = 0;  // dB
    int unit = LevelDbm;         // unit of the levels
    int detection = 0;
    int scale = 0;  // 0: 2 dB/div, 1: 10 dB/div
    int sweepTime = 0;
    int kind = 0;         // trace kind the sweep was taken as
    double topLevel = 0;  // level of the screen's top edge, in the unit

    bool operator==(const SweepShape&) const = default;

    // Hz between two neighbouring points of this sweep.
    double pointStepHz() const;
    // Frequency of point i; every point reads the center at span ZERO.
    double frequencyOf(int i) const;
    // Level range of the screen: topLevel down by 16 dB (2 dB/div) or 80 dB.
    double screenBottom() const;
    double screenHeightDb() const;
    // The instrument's screen count of a level (200 at the top edge, a count
    // a step of 0.08 dB or 0.4 dB), kept to 0..255; 0 for NaN.
    std::uint8_t countOf(float level) const;
};

// One sweep. The levels are floats in the shape's unit; a point the
// instrument did not deliver (its reply ended before it) is NaN. A view into
// a history stays valid until the next sweep is added there.
struct SweepView {
    std::uint64_t id = 0;  // its number in the source it came from
    std::int64_t timeUtcMs = 0;
    std::uint64_t segment = 0;
    const SweepShape* shape = nullptr;
    std::span<const float> levels;

    bool valid() const { return shape != nullptr; }
    double frequencyOf(int i) const { return shape ? shape->frequencyOf(i) : 0; }
};

// Where the holds find the sweeps they keep by number.
class SweepSource {
public:
    // An invalid view once the sweep is gone.
    virtual SweepView sweep(std::uint64_t id) const = 0;

protected:
    ~SweepSource() = default;
};

}  // namespace rfv
