#pragma once
// A picture of a window as the desktop renders it, and its 24-bit BMP file.
#include <cstdint>
#include <optional>
#include <vector>

namespace rfv {

// Rows from the top, three bytes a pixel: red, green, blue.
struct Image24 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    static Image24 filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool valid() const;  // a size of at least 1 x 1 and rgb of exactly that size
    bool operator==(const Image24&) const = default;
};

// Row length in the file: three bytes a pixel, padded to a multiple of 4.
constexpr std::int64_t bmp24RowBytes(std::int64_t width) {
    return (3 * width + 3) / 4 * 4;
}
constexpr std::int64_t bmp24FileSize(std::int64_t width, std::int64_t height) {
    return bmp24RowBytes(width) * height + 54;
}
static_assert(bmp24RowBytes(1) == 4 && bmp24RowBytes(352) == 1056);
static_assert(bmp24FileSize(352, 250) == 54 + 1056 * 250);
static_assert(bmp24RowBytes(970) == 2912 && bmp24FileSize(970, 700) == 2038454);

// The whole file: headers, then the rows bottom-up in blue, green, red.
// Nothing for an invalid picture or one whose file would not fit its
// 32-bit size field.
std::optional<std::vector<std::uint8_t>> encodeBmp24(const Image24& picture);

}  // namespace rfv
