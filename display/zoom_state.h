#pragma once
// Zoom and scroll of the graph. xScroll is in display points, yScroll in
// scroll-bar steps.

namespace rfv {

struct ZoomState {
    int xZoom = 0;  // 0..3
    int xScroll = 0;
    int yZoom = 0;  // 0..3
    int yScroll = 0;
    int savedXScroll = 0;  // xScroll when horizontal zoom was last switched off
};

}  // namespace rfv
