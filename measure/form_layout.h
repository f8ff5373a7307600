#pragma once
// The large layout of the main form: the graph in the upper left, a column of
// controls anchored to the right edge and the band strip anchored to the
// bottom edge. Positions are client pixels of the form.
#include <span>

#include "model/form_model.h"

namespace rfv {

// The smallest client size that still shows the large layout.
inline constexpr int kLargeLayoutMinWidth = 966;
inline constexpr int kLargeLayoutMinHeight = 690;
// Room the graph leaves for the right column and the bottom strip.
inline constexpr int kGraphRightMargin = 266;
inline constexpr int kGraphBottomMargin = 90;
// The right edge label's size in the large layout, which keeps it.
inline constexpr int kEdgeLabelWidth = 72;
inline constexpr int kEdgeLabelHeight = 15;

// A control of the right column: distance d from the right edge, y from the top.
struct RightPlacement {
    int id;
    int d, y, w, h;
};
// A control of the bottom strip: x from the left, e up from the bottom edge.
struct BottomPlacement {
    int id;
    int x, e, w, h;
};

std::span<const RightPlacement> rightColumnPlacements();
std::span<const BottomPlacement> bottomStripPlacements();

// x of a right-anchored control at distance d; every right-anchored control
// also moves left by the frame border width B.
constexpr int rightAnchoredX(int width, int d, int border) {
    return width - d - border - 5;
}

// The last laid-out client size. Zero forces the next layout to place everything.
struct LastSize {
    int width = 0;
    int height = 0;
};

// Places the large layout for a client area of width x height with frame
// border width `border`. The bottom strip is placed (and shown) only when the
// height changed, the right column only when the width changed; the graph,
// the right edge label and the scroll bars follow every call and keep their
// visibility. `last` is updated to the new size.
void placeLargeLayout(FormModel& form, int width, int height, int border, LastSize& last);

}  // namespace rfv
