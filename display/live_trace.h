#pragma once
// The live trace as plotting sees it: the points of the last received or
// loaded record, the record's kind and its reference level. The trace record
// provides the same fields, so plotting and the level units can read either.
#include <array>
#include <cstdint>

namespace rfv {

inline constexpr int kTracePointCapacity = 1024;

struct LiveTrace {
    std::array<std::uint8_t, kTracePointCapacity> recordPoints{};
    int recordKind = 0;
    std::int32_t recordReference = 0;  // in the unit of the record's kind
};

// The record type the view holds; becomes the full trace record once the
// trace transfer is in.
using LiveRecord = LiveTrace;

}  // namespace rfv
