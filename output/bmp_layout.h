#pragma once
// The headers of a Windows bitmap file as named offsets, and the writer both
// our pictures use: the 1-bit hard copy image and the 24-bit captures.
#include <cstddef>
#include <cstdint>
#include <span>

namespace rfv {

namespace bmp_layout {
// File header.
inline constexpr std::size_t kType = 0;  // "BM"
inline constexpr std::size_t kFileSize = kType + 2;
inline constexpr std::size_t kReserved = kFileSize + 4;  // two 16-bit words, 0
inline constexpr std::size_t kPixelOffset = kReserved + 4;
// Info header.
inline constexpr std::size_t kInfoSize = kPixelOffset + 4;  // 40
inline constexpr std::size_t kWidth = kInfoSize + 4;
inline constexpr std::size_t kHeight = kWidth + 4;  // positive: bottom row stored first
inline constexpr std::size_t kPlanes = kHeight + 4;
inline constexpr std::size_t kBitCount = kPlanes + 2;
// Compression, image size, both resolutions, colours used and important: 0.
inline constexpr std::size_t kCompression = kBitCount + 2;
inline constexpr std::size_t kHeadersEnd = kCompression + 6 * 4;
static_assert(kFileSize == 2 && kPixelOffset == 10 && kInfoSize == 14 && kWidth == 18);
static_assert(kHeight == 22 && kPlanes == 26 && kBitCount == 28 && kCompression == 30);
static_assert(kHeadersEnd == 54);
inline constexpr std::uint32_t kInfoHeaderBytes = kHeadersEnd - kInfoSize;
static_assert(kInfoHeaderBytes == 40);
}  // namespace bmp_layout

struct BmpHeaders {
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
};

// Writes both headers into the first 54 bytes; every field not named is 0.
void writeBmpHeaders(std::span<std::uint8_t, bmp_layout::kHeadersEnd> out, const BmpHeaders& h);

// Little-endian field access, also for the tests that read files back.
void putLe16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v);
void putLe32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v);
std::uint16_t getLe16(std::span<const std::uint8_t> in, std::size_t at);
std::uint32_t getLe32(std::span<const std::uint8_t> in, std::size_t at);

}  // namespace rfv
