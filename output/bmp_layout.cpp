/*
 * Stores and reads numbers a byte at a time, lowest byte first, so the bitmap headers come out the
 * same whatever the byte order of the host.
 */
#include "output/bmp_layout.h"

#include <algorithm>

namespace rfv {

namespace L = bmp_layout;

void putLe16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putLe32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t getLe16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

std::uint32_t getLe32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t v = 0;
    // The byte is widened to 32 bits before the shift; as a plain int, 0x80 shifted by 24 would
    // run into the sign bit.
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{in[at + i]} << (8 * i);
    return v;
}

void writeBmpHeaders(std::span<std::uint8_t, L::kHeadersEnd> out, const BmpHeaders& h) {
    // Clearing first is what gives the reserved words and the six fields from the compression on
    // their 0.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    out[L::kType] = 'B';
    out[L::kType + 1] = 'M';
    putLe32(out, L::kFileSize, h.fileSize);
    putLe32(out, L::kPixelOffset, h.pixelOffset);
    putLe32(out, L::kInfoSize, L::kInfoHeaderBytes);
    putLe32(out, L::kWidth, static_cast<std::uint32_t>(h.width));
    putLe32(out, L::kHeight, static_cast<std::uint32_t>(h.height));
    putLe16(out, L::kPlanes, 1);
    putLe16(out, L::kBitCount, h.bitCount);
}

}  // namespace rfv
