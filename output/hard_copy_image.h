#pragma once
// The hard copy picture: a 352 x 250 two-colour bitmap whose 11062-byte image
// is also the layout of a BMP file (white for 0, black for 1).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "output/bmp_layout.h"
#include "output/screen_dump.h"

namespace rfv {

namespace hard_copy_layout {
inline constexpr std::size_t kPalette = bmp_layout::kHeadersEnd;  // white, black
inline constexpr std::size_t kPixels = kPalette + 2 * 4;
inline constexpr std::size_t kPixelBytes = kPictureRows * kScreenRowBytes;
inline constexpr std::size_t kSize = kPixels + kPixelBytes;
static_assert(kPalette == 54 && kPixels == 62 && kPixelBytes == 11000 && kSize == 11062);
}  // namespace hard_copy_layout

class HardCopyImage {
public:
    static constexpr int kWidth = kScreenColumns;
    static constexpr int kHeight = kPictureRows;
    using Bytes = std::array<std::uint8_t, hard_copy_layout::kSize>;

    // Headers and palette filled in, every pixel white.
    HardCopyImage();

    // The kept rows, the first one stored first (the bottom row of the picture).
    void setRows(const PictureRows& rows);
    // How many of the screen's 22 strips it holds; the rest stays white.
    void setStrips(int strips) { strips_ = strips; }
    int strips() const { return strips_; }
    // Every pixel white, no strip.
    void clear();

    std::span<const std::uint8_t, hard_copy_layout::kSize> bytes() const { return bytes_; }
    // Row y from the top of the picture, 44 bytes.
    std::span<const std::uint8_t, kScreenRowBytes> rowFromTop(int y) const;
    bool dark(int x, int y) const;

private:
    Bytes bytes_{};
    int strips_ = 0;
};

}  // namespace rfv
