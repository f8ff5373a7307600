/*
 * Turns the dump received so far into a screen and thins that to the rows of the hard copy.
 * Decoding keeps no state between calls, so the caller passes the bytes from the start each time.
 */
#include "output/screen_dump.h"

#include <algorithm>

namespace rfv {

namespace {
constexpr std::size_t kMarkerBytes = kStripMarker.size();

bool markerAt(std::span<const std::uint8_t> bytes, std::size_t p) {
    if (p + kMarkerBytes > bytes.size()) return false;
    for (std::size_t k = 0; k < kMarkerBytes; ++k)
        if (bytes[p + k] != static_cast<std::uint8_t>(kStripMarker[k])) return false;
    return true;
}

constexpr int keptRowCount() {
    int n = 0;
    for (int i = 0; i < kScreenRows; ++i) n += keptRow(i) ? 1 : 0;
    return n;
}
// 124 of the 370 rows are multiples of 3, and 0, 3, 366 and 369 of them are kept: 370 - 124 + 4 =
// 250.
static_assert(keptRowCount() == kPictureRows);
}  // namespace

DecodedDump decodeScreenDump(std::span<const std::uint8_t> received) {
    DecodedDump out;
    std::size_t p = 0;
    while (out.strips < kDumpStrips && p + kMarkerBytes <= received.size()) {
        if (!markerAt(received, p)) {
            ++p;
            continue;
        }
        const std::size_t data = p + kMarkerBytes;
        const std::size_t have = std::min<std::size_t>(kStripDataBytes, received.size() - data);
        // Strip b's row i is columns 16b to 16b + 15 of screen row i.
        const std::size_t column = static_cast<std::size_t>(out.strips) * 2;
        for (std::size_t k = 0; k < have; ++k) {
            const std::size_t row = k / 2;
            // Two bytes make a strip's row: byte 5 of strip 3 lands in row 2 at 2 * 44 + 6 + 1 =
            // 95.
            out.screen[row * kScreenRowBytes + column + k % 2] = received[data + k];
        }
        // A strip counts as soon as its marker is whole, even with no data behind it yet.
        ++out.strips;
        if (have < kStripDataBytes) return out;  // the rest has not arrived yet
        p = data + kStripDataBytes;
    }
    out.complete = out.strips == kDumpStrips;
    return out;
}

PictureRows thinScreenRows(const ScreenRows& screen) {
    PictureRows rows{};
    std::size_t to = 0;
    for (int i = 0; i < kScreenRows; ++i) {
        if (!keptRow(i)) continue;
        std::copy_n(screen.begin() + i * kScreenRowBytes, kScreenRowBytes, rows.begin() + to);
        to += kScreenRowBytes;
    }
    return rows;
}

}  // namespace rfv
