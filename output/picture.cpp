/*
 * Makes plain pictures and turns a picture into the bytes of a 24-bit BMP file. The encoder checks
 * the picture first, since its loops trust the sizes and index the pixels without further tests.
 */
#include "output/picture.h"

#include <cstdint>
#include <limits>
#include <span>

#include "output/bmp_layout.h"

namespace rfv {

Image24 Image24::filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image24 p;
    // A size below 1 x 1 gives the empty picture, which valid() rejects.
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = r;
        p.rgb[i + 1] = g;
        p.rgb[i + 2] = b;
    }
    return p;
}

bool Image24::valid() const {
    // The signs are tested first, because a negative size converted to size_t would become huge.
    return width > 0 && height > 0 &&
           rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

std::optional<std::vector<std::uint8_t>> encodeBmp24(const Image24& picture) {
    if (!picture.valid()) return std::nullopt;
    const std::int64_t size = bmp24FileSize(picture.width, picture.height);
    if (size > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // The zero fill also supplies the row padding: 970 pixels take 2910 bytes, and the last 2 of
    // the 2912 stay 0.
    std::vector<std::uint8_t> file(static_cast<std::size_t>(size), 0);
    writeBmpHeaders(std::span(file).first<bmp_layout::kHeadersEnd>(),
                    {static_cast<std::uint32_t>(size), bmp_layout::kHeadersEnd, picture.width,
                     picture.height, 24});
    const auto stride = static_cast<std::size_t>(bmp24RowBytes(picture.width));
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = picture.rgb.data() + y * width * 3;
        // Row 0 of the picture goes to the last row of the file.
        std::uint8_t* to = file.data() + bmp_layout::kHeadersEnd + (height - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return file;
}

}  // namespace rfv
