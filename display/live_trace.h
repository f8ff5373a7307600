#pragma once
// The live trace as plotting sees it: the points of the last received or
// loaded record and the record's kind. The trace record provides the same
// two fields, so plotting can read either.
#include <array>
#include <cstdint>

namespace rfv {

inline constexpr int kTracePointCapacity = 1024;

struct LiveTrace {
    std::array<std::uint8_t, kTracePointCapacity> recordPoints{};
    int recordKind = 0;
};

// The record type the view holds; becomes the full trace record once the
// trace transfer is in.
using LiveRecord = LiveTrace;

}  // namespace rfv
