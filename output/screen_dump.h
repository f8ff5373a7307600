#pragma once
// The analyzer's screen dump after "PRT": 22 vertical strips of 16 columns,
// each the marker "l0370" and 370 rows of two bytes. Decoded from whatever
// part of it has arrived, into the 352 x 370 screen and the 250 rows the
// hard copy keeps.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rfv {

inline constexpr int kDumpStrips = 22;
inline constexpr int kScreenColumns = kDumpStrips * 16;
inline constexpr int kScreenRows = 370;
inline constexpr int kScreenRowBytes = kScreenColumns / 8;
inline constexpr int kStripDataBytes = kScreenRows * 2;
inline constexpr std::string_view kStripMarker = "l0370";
inline constexpr int kDumpBlockBytes = static_cast<int>(kStripMarker.size()) + kStripDataBytes;
inline constexpr int kDumpBytes = kDumpStrips * kDumpBlockBytes;
inline constexpr int kPictureRows = 250;
static_assert(kScreenColumns == 352 && kScreenRowBytes == 44 && kStripDataBytes == 740);
static_assert(kDumpBlockBytes == 745 && kDumpBytes == 16390);

// Of the 370 screen rows (0 = first sent) the picture keeps these 250.
constexpr bool keptRow(int i) {
    return i >= 0 && i < kScreenRows && (i % 3 != 0 || i <= 5 || i >= 365);
}

// Screen rows of 44 bytes, 352 pixels most significant bit first, 1 = dark.
using ScreenRows = std::array<std::uint8_t, kScreenRows * kScreenRowBytes>;
using PictureRows = std::array<std::uint8_t, kPictureRows * kScreenRowBytes>;

struct DecodedDump {
    ScreenRows screen{};
    int strips = 0;         // strips found, the last one possibly still arriving
    bool complete = false;  // all 22 strips with all their rows
};

// Decodes everything received so far, from the start. Bytes in front of a
// marker are skipped; a strip's rows that have not arrived and strips not
// found stay white. Nothing past the end of `received` is read.
DecodedDump decodeScreenDump(std::span<const std::uint8_t> received);

// The kept rows in ascending order.
PictureRows thinScreenRows(const ScreenRows& screen);

}  // namespace rfv
