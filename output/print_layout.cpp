#include "output/print_layout.h"

#include <algorithm>
#include <cstdint>

namespace rfv {

namespace {
constexpr int kAllowance = 100;  // half of it left of the picture, half right
constexpr int kPortraitTop = 50;
}  // namespace

std::optional<PrintPlacement> placeOnPage(int pictureWidth, int pictureHeight, int printableWidth,
                                          int printableHeight, bool portrait) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    const double across = printableWidth - kAllowance;
    const double down = printableHeight - kAllowance;
    // A real number: on a 96 dpi page the window is larger than the paper.
    const double f = std::min(across / pictureWidth, down / pictureHeight);
    if (!(f > 0)) return std::nullopt;
    PrintPlacement p;
    p.scale = f;
    // Cut to whole pixels exactly: the side that limits the scale fills its
    // allowance, the other is cut down.
    const std::int64_t w = pictureWidth, h = pictureHeight;
    const auto x = static_cast<std::int64_t>(across), y = static_cast<std::int64_t>(down);
    if (x * h <= y * w) {
        p.width = static_cast<int>(x);
        p.height = static_cast<int>(h * x / w);
    } else {
        p.height = static_cast<int>(y);
        p.width = static_cast<int>(w * y / h);
    }
    if (p.width < 1 || p.height < 1) return std::nullopt;
    p.x = (printableWidth - p.width - kAllowance / 2) / 2;
    p.y = portrait ? kPortraitTop : (printableHeight - p.height) / 2;
    return p;
}

}  // namespace rfv
