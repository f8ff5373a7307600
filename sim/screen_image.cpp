#include "sim/screen_image.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rfv::sim {

namespace {
struct Glyph {
    char c;
    std::array<std::uint8_t, 5> columns;  // bit 0 is the top row
};
// A classic 5 x 7 font, for the characters the labels use.
constexpr Glyph kFont[] = {
    {'0', {0x3E, 0x51, 0x49, 0x45, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
    {'2', {0x42, 0x61, 0x51, 0x49, 0x46}}, {'3', {0x21, 0x41, 0x45, 0x4B, 0x31}},
    {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
    {'6', {0x3C, 0x4A, 0x49, 0x49, 0x30}}, {'7', {0x01, 0x71, 0x09, 0x05, 0x03}},
    {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x06, 0x49, 0x49, 0x29, 0x1E}},
    {'A', {0x7E, 0x11, 0x11, 0x11, 0x7E}}, {'B', {0x7F, 0x49, 0x49, 0x49, 0x36}},
    {'C', {0x3E, 0x41, 0x41, 0x41, 0x22}}, {'D', {0x7F, 0x41, 0x41, 0x22, 0x1C}},
    {'E', {0x7F, 0x49, 0x49, 0x49, 0x41}}, {'F', {0x7F, 0x09, 0x09, 0x09, 0x01}},
    {'G', {0x3E, 0x41, 0x49, 0x49, 0x7A}}, {'H', {0x7F, 0x08, 0x08, 0x08, 0x7F}},
    {'I', {0x00, 0x41, 0x7F, 0x41, 0x00}}, {'J', {0x20, 0x40, 0x41, 0x3F, 0x01}},
    {'K', {0x7F, 0x08, 0x14, 0x22, 0x41}}, {'L', {0x7F, 0x40, 0x40, 0x40, 0x40}},
    {'M', {0x7F, 0x02, 0x0C, 0x02, 0x7F}}, {'N', {0x7F, 0x04, 0x08, 0x10, 0x7F}},
    {'O', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'P', {0x7F, 0x09, 0x09, 0x09, 0x06}},
    {'Q', {0x3E, 0x41, 0x51, 0x21, 0x5E}}, {'R', {0x7F, 0x09, 0x19, 0x29, 0x46}},
    {'S', {0x46, 0x49, 0x49, 0x49, 0x31}}, {'T', {0x01, 0x01, 0x7F, 0x01, 0x01}},
    {'U', {0x3F, 0x40, 0x40, 0x40, 0x3F}}, {'V', {0x1F, 0x20, 0x40, 0x20, 0x1F}},
    {'W', {0x3F, 0x40, 0x38, 0x40, 0x3F}}, {'X', {0x63, 0x14, 0x08, 0x14, 0x63}},
    {'Y', {0x07, 0x08, 0x70, 0x08, 0x07}}, {'Z', {0x61, 0x51, 0x49, 0x45, 0x43}},
    {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'-', {0x08, 0x08, 0x08, 0x08, 0x08}},
    {':', {0x00, 0x36, 0x36, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
    {'k', {0x7F, 0x10, 0x28, 0x44, 0x00}}, {'m', {0x7C, 0x04, 0x18, 0x04, 0x78}},
    {'d', {0x38, 0x44, 0x44, 0x48, 0x7F}}, {'u', {0x3C, 0x40, 0x40, 0x20, 0x7C}},
    {'z', {0x44, 0x64, 0x54, 0x4C, 0x44}}, {'s', {0x48, 0x54, 0x54, 0x54, 0x20}},
};

const Glyph* findGlyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kFont)
        if (g.c == upper) return &g;
    return nullptr;
}
}  // namespace

void ScreenImage::set(int x, int y, bool dark) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = dark;
}

bool ScreenImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
    return pixels_[static_cast<std::size_t>(y * kScreenWidth + x)];
}

void ScreenImage::line(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ScreenImage::text(int x, int y, std::string_view s) {
    for (char c : s) {
        if (const Glyph* g = findGlyph(c)) {
            for (int col = 0; col < 5; ++col)
                for (int row = 0; row < 7; ++row)
                    if (g->columns[static_cast<std::size_t>(col)] & (1 << row)) {
                        set(x + col, y + 2 * row);
                        set(x + col, y + 2 * row + 1);
                    }
        }
        x += 6;
    }
}

void ScreenImage::graticule() {
    int right = kGridLeft + kGridWidth, bottom = kGridTop + kGridHeight;
    for (int i = 0; i <= 10; ++i) {
        int x = kGridLeft + i * kGridWidth / 10;
        bool edge = i == 0 || i == 10;
        for (int y = kGridTop; y <= bottom; y += edge ? 1 : 4) set(x, y);
    }
    for (int i = 0; i <= 8; ++i) {
        int y = kGridTop + i * kGridHeight / 8;
        bool edge = i == 0 || i == 8;
        for (int x = kGridLeft; x <= right; x += edge ? 1 : 4) {
            set(x, y);
            set(x, y + 1);  // two rows, so that a thinned copy keeps the line
        }
    }
}

void ScreenImage::trace(std::span<const std::uint8_t> counts) {
    if (counts.size() < 2) return;
    auto yOf = [](int c) {
        return kGridTop + kGridHeight - std::clamp(c, 0, 200) * kGridHeight / 200;
    };
    int n = static_cast<int>(counts.size());
    for (int i = 1; i < n; ++i) {
        int x0 = kGridLeft + (i - 1) * kGridWidth / (n - 1);
        int x1 = kGridLeft + i * kGridWidth / (n - 1);
        line(x0, yOf(counts[static_cast<std::size_t>(i - 1)]), x1,
             yOf(counts[static_cast<std::size_t>(i)]));
    }
}

std::string ScreenImage::dump() const {
    std::string out;
    out.reserve(kScreenDumpBytes);
    for (int b = 0; b < kScreenStrips; ++b) {
        out += kStripMarker;
        // The bottom row goes first: the program stores the rows as a
        // bottom-up bitmap in the order they come.
        for (int y = kScreenHeight - 1; y >= 0; --y) {
            for (int half = 0; half < 2; ++half) {
                unsigned byte = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (at(16 * b + 8 * half + bit, y)) byte |= 0x80u >> bit;
                out += static_cast<char>(byte);
            }
        }
    }
    return out;
}

}  // namespace rfv::sim
