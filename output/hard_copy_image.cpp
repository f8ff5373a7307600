/*
 * Holds the picture as the finished bytes of a 1-bit BMP file: the constructor writes headers and
 * palette once, and later changes touch the pixel bytes behind them.
 */
#include "output/hard_copy_image.h"

#include <algorithm>

namespace rfv {

namespace L = hard_copy_layout;

HardCopyImage::HardCopyImage() {
    writeBmpHeaders(std::span(bytes_).first<bmp_layout::kHeadersEnd>(),
                    {static_cast<std::uint32_t>(L::kSize), static_cast<std::uint32_t>(L::kPixels),
                     kWidth, kHeight, 1});
    const std::array<std::uint8_t, 8> palette{255, 255, 255, 0, 0, 0, 0, 0};
    std::copy(palette.begin(), palette.end(), bytes_.begin() + L::kPalette);
}

void HardCopyImage::setRows(const PictureRows& rows) {
    static_assert(sizeof(PictureRows) == L::kPixelBytes);
    std::copy(rows.begin(), rows.end(), bytes_.begin() + L::kPixels);
}

void HardCopyImage::clear() {
    std::fill(bytes_.begin() + L::kPixels, bytes_.end(), std::uint8_t{0});
    strips_ = 0;
}

std::span<const std::uint8_t, kScreenRowBytes> HardCopyImage::rowFromTop(int y) const {
    // Rows are stored bottom-up, so y = 0 reads stored row 249; the clamp keeps the span inside
    // the image for a y out of range.
    const int stored = kHeight - 1 - std::clamp(y, 0, kHeight - 1);
    return std::span(bytes_)
        .subspan(L::kPixels + static_cast<std::size_t>(stored) * kScreenRowBytes)
        .first<kScreenRowBytes>();
}

bool HardCopyImage::dark(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    // The leftmost pixel of a byte is its top bit: x = 10 tests byte 1 with mask 0x20.
    return (rowFromTop(y)[static_cast<std::size_t>(x / 8)] & (0x80u >> (x % 8))) != 0;
}

}  // namespace rfv
