#pragma once
// The record of the last received or loaded trace with the conditions it was
// measured with. Its byte image (1104 bytes, little-endian) is also the
// content of a .dat file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/serial_link.h"

namespace rfv {

inline constexpr std::size_t kRecordPointCount = 1056;
// The first 1024 record points are the live trace.
inline constexpr std::size_t kLiveTracePoints = 1024;

// Byte offsets of the image.
namespace trace_layout {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kFormat = kNumber + 2;
inline constexpr std::size_t kReserved = kFormat + 1;
inline constexpr std::size_t kUnitModel = kReserved + 1;
inline constexpr std::size_t kCenter = kUnitModel + 4;
inline constexpr std::size_t kSpan = kCenter + 8;
inline constexpr std::size_t kReference = kSpan + 4;
inline constexpr std::size_t kRbw = kReference + 4;
inline constexpr std::size_t kVbw = kRbw + 4;
inline constexpr std::size_t kSweepTime = kVbw + 4;
inline constexpr std::size_t kDetection = kSweepTime + 4;
inline constexpr std::size_t kScale = kDetection + 4;
inline constexpr std::size_t kKind = kScale + 4;
inline constexpr std::size_t kPoints = kKind + 4;
inline constexpr std::size_t kSize = kPoints + kRecordPointCount;
static_assert(kFormat == 2 && kUnitModel == 4 && kCenter == 8 && kSpan == 16);
static_assert(kReference == 20 && kRbw == 24 && kVbw == 28 && kSweepTime == 32);
static_assert(kDetection == 36 && kScale == 40 && kKind == 44 && kPoints == 48);
static_assert(kSize == 1104);
}  // namespace trace_layout

inline constexpr std::uint32_t kUnitCodeMask = 0x0Fu;

struct TraceRecord {
    std::int16_t recordNumber = 0;
    std::int8_t recordFormat = 0;
    std::uint8_t reserved = 0;          // carried along as loaded
    std::uint32_t recordUnitModel = 0;  // bits 0-3 unit code, 4-8 model
    double recordCenter = 0;
    std::int32_t recordSpan = 0;
    std::int32_t recordReference = 0;
    std::int32_t recordRbw = 0;
    std::int32_t recordVbw = 0;
    std::int32_t recordSweepTime = 0;
    std::int32_t recordDetection = 0;
    std::int32_t recordScale = 0;
    std::int32_t recordKind = 0;
    std::array<std::uint8_t, kRecordPointCount> recordPoints{};

    using Image = std::array<std::uint8_t, trace_layout::kSize>;
    Image toBytes() const;
    // Reads the first 1104 bytes; nothing when fewer are given.
    static std::optional<TraceRecord> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const TraceRecord&) const = default;
};

// How far a parse came: every tag found (the points reached), and how many
// points it took. Points from pointsTaken on keep the previous record's values.
struct TraceParse {
    bool complete = false;
    int pointsTaken = 0;
    bool operator==(const TraceParse&) const = default;
};

// Parses a trace record reply (text up to its NUL) with `points` 250 or 1000.
// Updates the record, the live trace points (may be empty; never written past
// its end) and raises unchangedTraceCount when exactly `points` values equal
// the previous record. Stops at the first missing tag, keeping every later item.
// The center frequency and the reference level are brought into their ranges.
TraceParse parseTraceRecord(std::string_view reply, int points, int model, TraceRecord& record,
                            std::span<std::uint8_t> livePoints, int& unchangedTraceCount);

// A trace record reply of `points` (250 or 1000) is complete once the CR LF
// right after its last point is in: the instrument sends points + 1 of them,
// and the parser takes at most its limit. Points are counted as the parser
// counts them. A record that stops short or runs on past them, carries a NUL,
// or whose last point is not two hexadecimal digits is left to the time-outs.
class TraceRecordEnd final : public ReplyEnd {
public:
    explicit TraceRecordEnd(int points) : points_(points) {}
    void restart() override;
    bool complete(std::span<const std::uint8_t> reply) override;
    // Once the reply has ended: its points stopped short of `points`, or
    // inside a point (the line went in the middle of them). Such points are
    // no trace; a record that runs on past its points is not cut.
    bool pointsCut() const { return cut_; }

private:
    int points_;
    std::size_t seen_ = 0;       // bytes looked at for a NUL
    std::size_t tagFrom_ = 0;    // where the search for "TRACE" goes on
    std::size_t next_ = 0;       // where the point count goes on; 0 before "TRACE"
    std::size_t lastPoint_ = 0;  // where the last counted point starts
    int counted_ = 0;
    bool nul_ = false;
    bool cut_ = false;
};

}  // namespace rfv
