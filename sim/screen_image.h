#pragma once
// The instrument's own monochrome screen, 352 x 370 pixels, and its dump as
// sent after "PRT": 22 vertical strips of 16 columns, each "l0370" and 370
// rows of two bytes, the bottom row first.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rfv::sim {

inline constexpr int kScreenWidth = 352;
inline constexpr int kScreenHeight = 370;
inline constexpr int kScreenStrips = kScreenWidth / 16;
inline constexpr int kStripDataBytes = kScreenHeight * 2;
inline constexpr std::string_view kStripMarker = "l0370";
inline constexpr int kScreenDumpBytes =
    kScreenStrips * (static_cast<int>(kStripMarker.size()) + kStripDataBytes);
static_assert(kScreenStrips == 22 && kStripDataBytes == 740 && kScreenDumpBytes == 16390);

// Where the graticule sits on the screen.
inline constexpr int kGridLeft = 16, kGridTop = 48, kGridWidth = 320, kGridHeight = 256;

class ScreenImage {
public:
    ScreenImage() { pixels_.fill(false); }
    void set(int x, int y, bool dark = true);
    bool at(int x, int y) const;
    void line(int x0, int y0, int x1, int y1);
    // Text in a 5 x 7 font, drawn twice as high so it survives the thinned copy.
    void text(int x, int y, std::string_view s);
    // Graticule of 10 x 8 divisions and a trace of screen counts 0 to 200.
    void graticule();
    void trace(std::span<const std::uint8_t> counts);
    std::string dump() const;

private:
    std::array<bool, kScreenWidth * kScreenHeight> pixels_{};
};

}  // namespace rfv::sim
