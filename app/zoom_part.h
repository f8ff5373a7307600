#pragma once
// Horizontal and vertical zoom with their scroll bars, the frequency or time
// at the graph's edges and on its X axis, and the choice of the active and the
// viewed stored traces.

namespace rfv {

struct ViewContext;
class CRFV520View;
enum class ScrollAction;

class ZoomPart {
public:
    ZoomPart(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    void refreshEdgeLabels();
    void applyTraceSelection();
    void onXZoom();                                              // list 1031
    void onYZoom();                                              // list 1032
    void onHorizontalScroll(ScrollAction action, int position);  // bar 1200
    void onVerticalScroll(ScrollAction action, int position);    // bar 1201
    void onActiveTrace();                                        // list 1033
    void onTraceSelect();                                        // menu 32772

private:
    void plotAll();

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
