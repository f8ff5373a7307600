#pragma once
// The view's size handler: the large layout, the small one below 966 x 690
// with its summary, the switch between them, and the commands the small
// layout refuses.
#include "measure/form_layout.h"
#include "measure/small_layout.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class WindowLayoutPart {
public:
    WindowLayoutPart(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    void layoutView(int width, int height);
    // While the layout is small: shows why the menu command or the control
    // does nothing, and tells the caller to stop.
    bool refusedMenu(int id);
    bool refusedControl(int id);

private:
    ViewContext& ctx_;
    CRFV520View& view_;
    LastSize laidOut_;
    AccessibleNames largeNames_;  // of the summary's controls while small
};

}  // namespace rfv
