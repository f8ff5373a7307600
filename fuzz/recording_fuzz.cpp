// The recording reader on any file. Whatever it opens reads back whole: every
// sweep has as many levels as its shape has points, and those sweeps, written
// again and read again, come back the same, bit for bit, with nothing lost.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "history/recording.h"
#include "history/sweep_history.h"

using namespace rfv;

namespace {

bool sameBits(std::span<const float> a, std::span<const float> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordingReader first;
    if (!first.open(memoryRecordingSource(std::vector<std::uint8_t>(data, data + size)))) return 0;
    if (first.lostBytes() > size || first.warning().empty() != (first.lostBytes() == 0))
        fuzz::propertyFailed();

    std::vector<std::uint8_t> again;
    {
        RecordingWriter w;
        if (!w.open(memoryRecordingSink(again))) fuzz::propertyFailed();
        SweepHistory h(4 << 20);
        for (std::size_t i = 0; i < first.sweepCount(); ++i) {
            const SweepView v = first.sweep(i);
            if (!v.valid() || v.levels.size() != static_cast<std::size_t>(v.shape->points))
                fuzz::propertyFailed();
            if (h.add(v.timeUtcMs, *v.shape, v.levels).id == 0) fuzz::propertyFailed();
            if (!w.add(h.newest(), 0)) fuzz::propertyFailed();
        }
        if (!w.close()) fuzz::propertyFailed();
    }
    RecordingReader second;
    if (!second.open(memoryRecordingSource(again)) || !second.warning().empty() ||
        second.sweepCount() != first.sweepCount())
        fuzz::propertyFailed();
    for (std::size_t i = 0; i < first.sweepCount(); ++i) {
        const SweepView a = first.sweep(i);
        const SweepView b = second.sweep(i);
        if (a.timeUtcMs != b.timeUtcMs || !(*a.shape == *b.shape) || !sameBits(a.levels, b.levels))
            fuzz::propertyFailed();
    }
    return 0;
}
