// The form and graph models as the view drives them.
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

// Values the program sets go through the form's listener, while the user* calls store the new
// value silently. A handler that writes to a control therefore can't be mistaken for the user.
TEST(ViewModels, ProgramChangesNotifyUserChangesDoNot) {
    ViewHarness h;
    std::vector<int> changed;
    h.ctx.form.setListener([&](int id, ControlChange) { changed.push_back(id); });
    h.view.firstUpdate();
    EXPECT_NE(std::find(changed.begin(), changed.end(), CenterEdit), changed.end());
    // The start-up writes have already filled the list, so without this the emptiness check below
    // would fail.
    changed.clear();
    h.ctx.form.userSelect(SpanList, 3);
    h.ctx.form.userText(CenterEdit, "2G");
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(h.ctx.form.selected(SpanList), 3);
}

TEST(ViewModels, DraggedCursorReadsPlotOneAndRefreshesMarkers) {
    ViewHarness h;
    h.view.firstUpdate();
    std::vector<double> y(1001);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = -static_cast<double>(i) / 10;
    h.ctx.graph.setPlotData(1, y);
    h.ctx.graph.setPlotData(2, std::vector<double>(1001, 5.0));
    // X 250.5 lies halfway between points 250 (-25.0) and 251 (-25.1), so the reading is
    // interpolated to -25.05. Plot 2 is flat at 5 so that reading the wrong plot would show.
    h.ctx.graph.setCursorX(1, 250.5);
    EXPECT_DOUBLE_EQ(h.ctx.graph.cursorY(1), -25.05);

    int before = h.view.markerRefreshes;
    // A drag must reach the view through the graph's notification, exactly once. At X 400 plot 1
    // holds -400 / 10 = -40.
    h.ctx.graph.userDragCursor(2, 400, true);
    EXPECT_EQ(h.view.markerRefreshes, before + 1);
    EXPECT_DOUBLE_EQ(h.ctx.graph.cursorY(2), -40);
}

// Every control of the main form that takes input has its handler, and the
// start-up leaves those of the settings enabled.
TEST(ViewModels, EveryInputControlIsHandled) {
    ViewHarness h;
    // CountingView reports every control as handled by default, which would make the loop below
    // pass whatever the view does.
    h.view.allControlsHandled = false;
    h.port.attached = true;
    h.sender.script[cmd::QueryCalculation] = [](ViewContext& c) {
        c.settings.calculation = 1;  // MaxHold enables the Number list
        return 1;
    };
    h.view.firstUpdate();
    // The loop walks the form itself, so a new input control without a handler fails here with its
    // id.
    for (const auto& [id, c] : h.ctx.form.controls()) {
        switch (c.kind) {
            case ControlKind::Edit:
            case ControlKind::List:
            case ControlKind::CheckBox:
            case ControlKind::Radio:
            case ControlKind::Button:
            case ControlKind::ScrollBar:
            case ControlKind::UpDown:
                EXPECT_TRUE(h.view.controlHandled(id)) << id;
                break;
            default:
                break;
        }
    }
    for (int id : {CenterEdit, NumberList, SpanList, PeakButton, ReferenceUpDown})
        EXPECT_TRUE(h.ctx.form.enabled(id)) << id;
    EXPECT_FALSE(h.ctx.form.enabled(BandCenterEdit)) << "no band in OFF";
    EXPECT_TRUE(h.ctx.form.enabled(AttenuatorEdit)) << "read-only texts are shown enabled";
}

TEST(ViewModels, SizeChangesPlaceTheLargeLayout) {
    ViewHarness h;
    h.view.onSize(1100, 800);
    EXPECT_EQ(h.ctx.form.rect(Graph).w, 1100 - 266);
    EXPECT_EQ(h.ctx.form.rect(Graph).h, 800 - 90);
    // Right column from the right edge, bottom strip from the bottom edge.
    EXPECT_EQ(h.ctx.form.rect(CenterEdit).x, 1100 - 214 - 5);
    EXPECT_EQ(h.ctx.form.rect(ResultEdit).y, 800 - 33);
    // Only the width grows, by 100, so the right column moves from x 881 to 981.
    h.view.onSize(1200, 800);
    EXPECT_EQ(h.ctx.form.rect(CenterEdit).x, 1200 - 214 - 5);
}
