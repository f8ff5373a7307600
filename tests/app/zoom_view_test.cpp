// Zoom, scroll and the choice of traces on the main view.
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "model/control_ids.h"
#include "wire_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Trace kinds as stored in traceKind, then the span list index at which the X axis shows time
// instead of frequency.
constexpr int kDetailed = 1;
constexpr int kEmpty = 2;
constexpr int kSpanZero = 0;

// The accessors return references into the live view, so a test sees each change without fetching
// again. bar() dereferences the lookup unchecked and needs an id that is on the form.
struct Zoom : WireView {
    const ZoomState& zoom() const { return ctx.display.zoom; }
    const ControlState& bar(int id) const { return *ctx.form.find(id); }
    double axisMin(int a) const { return ctx.graph.axis(a).minimum; }
    double axisMax(int a) const { return ctx.graph.axis(a).maximum; }
};

}  // namespace

// Turning zoom off stores the scroll position in savedXScroll and zeroes xScroll; turning it on
// brings the stored value back, limited to the new factor. At x2 the window is 500 points wide, so
// a saved 700 becomes 1000 - 500 = 500.
TEST(HorizontalZoom, RestoresTheScrollPositionOfTheLastZoomOff) {
    Zoom z;
    z.ctx.display.zoom.savedXScroll = 700;
    z.select(XZoomList, 1);
    EXPECT_EQ(z.zoom().xScroll, 500) << "the largest position at x2";
    EXPECT_TRUE(z.bar(HorizontalScroll).visible);
    EXPECT_EQ(z.bar(HorizontalScroll).minimum, 0);
    EXPECT_EQ(z.bar(HorizontalScroll).maximum, 999);
    EXPECT_EQ(z.bar(HorizontalScroll).page, 500);
    EXPECT_EQ(z.bar(HorizontalScroll).position, 500);
    EXPECT_DOUBLE_EQ(z.axisMax(GraphControl::AxisX), 500);
    // Both edges of the window are drawn, hence 501 points for a width of 500.
    EXPECT_EQ(z.ctx.graph.plot(1).y.size(), 501u);

    z.scroll(HorizontalScroll, ScrollAction::Track, 250);
    z.select(XZoomList, 0);
    EXPECT_FALSE(z.bar(HorizontalScroll).visible);
    EXPECT_EQ(z.zoom().xScroll, 0);
    EXPECT_EQ(z.zoom().savedXScroll, 250);
    // At x4 the window is 250 points and may start as late as 750, so the saved 250 returns
    // unchanged.
    z.select(XZoomList, 2);
    EXPECT_EQ(z.zoom().xScroll, 250) << "back where it was";
    EXPECT_EQ(z.wire(), "") << "zoom is the PC's alone";
}

TEST(HorizontalScroll, LinePageAndThumbStepsStayInTheTrace) {
    Zoom z;
    z.select(XZoomList, 3);  // x8: 125 points
    struct Step {
        ScrollAction action;
        int position;  // what the bar reports
        int xScroll;
    };
    // The rows run in order on one view. A page is the 125-point window, taking 1 to 126 and back,
    // and the last window starts at 1000 - 125 = 875, which also caps a thumb dropped at 990.
    const Step steps[] = {
        {ScrollAction::LineDown, 1, 1},     {ScrollAction::PageDown, 126, 126},
        {ScrollAction::PageUp, 1, 1},       {ScrollAction::LineUp, 0, 0},
        {ScrollAction::LineUp, 0, 0},       {ScrollAction::Track, 870, 870},
        {ScrollAction::PageDown, 875, 875}, {ScrollAction::Position, 990, 875},
        {ScrollAction::End, 875, 875},
    };
    for (const Step& s : steps) {
        z.scroll(HorizontalScroll, s.action, s.position);
        EXPECT_EQ(z.zoom().xScroll, s.xScroll) << static_cast<int>(s.action) << " " << s.position;
        // The harness puts the bar at the reported position first, so after 990 this holds only if
        // the view writes the limited 875 back.
        EXPECT_EQ(z.bar(HorizontalScroll).position, s.xScroll);
    }
}

// The markers keep their place on the graph; what lies under them changes.
TEST(HorizontalScroll, EdgeLabelsAxisAndMarkersFollowTheWindow) {
    Zoom z;
    z.trace(kDetailed, {{300, 200}});
    z.ctx.graph.setCursorX(1, 50);
    z.select(XZoomList, 1);
    z.scroll(HorizontalScroll, ScrollAction::Track, 250);
    // The 20 MHz span starts at 990 MHz with 20 kHz a point. A window from point 250 to 750 thus
    // runs from 995 to 1005 MHz, and the marker at X 50 is on point 300, at 996 MHz.
    EXPECT_EQ(z.text(LeftEdgeLabel), "995.0000M");
    EXPECT_EQ(z.text(RightEdgeLabel), "1.0050G");
    EXPECT_EQ(z.text(Marker1FrequencyEdit), "996.0000M");
    EXPECT_EQ(z.text(Marker1LevelEdit), "10.0") << "trace point 300 under X 50";
    const GraphControl::XLabels& labels = z.ctx.graph.xLabels();
    EXPECT_TRUE(labels.set);
    EXPECT_EQ(xTickLabel(labels, 0, 50), "995M");
    EXPECT_EQ(xTickLabel(labels, 250, 50), "1G");

    // Writing the setting directly runs no handler, so the labels have to be refreshed by hand.
    // The sweep of 100 ms over 1000 points gives 0.1 ms a point: 25 ms at point 250 and 75 ms at
    // 750.
    z.ctx.settings.span = kSpanZero;  // sweep 0.1 s
    z.view.refreshEdgeLabels();
    EXPECT_EQ(z.text(LeftEdgeLabel), "25.0000ms");
    EXPECT_EQ(z.text(RightEdgeLabel), "75.0000ms");
    EXPECT_EQ(xTickLabel(z.ctx.graph.xLabels(), 250, 50), "50ms");
}

TEST(VerticalZoom, LevelAxisByScaleAndScroll) {
    struct Case {
        int scale, yScroll;
        double top, bottom;  // reference 10 dBm
    };
    // The bar counts 80 steps over the screen height at either scale. Scale 1 shows 80 dB, so a
    // step is 1 dB; scale 0 shows 16 dB, so a step is 0.2 dB and 40 steps lower the top by 8 dB.
    const Case cases[] = {{1, 40, 10 - 40, 10 - 80}, {0, 40, 10 - 8, 10 - 16}};
    for (const Case& c : cases) {
        Zoom z;
        z.ctx.settings.scale = c.scale;
        z.select(YZoomList, 1);
        EXPECT_TRUE(z.bar(VerticalScroll).visible);
        EXPECT_EQ(z.bar(VerticalScroll).maximum, 79);
        EXPECT_EQ(z.bar(VerticalScroll).page, 40);
        z.scroll(VerticalScroll, ScrollAction::Track, c.yScroll);
        EXPECT_DOUBLE_EQ(z.axisMax(GraphControl::AxisY), c.top) << c.scale;
        EXPECT_DOUBLE_EQ(z.axisMin(GraphControl::AxisY), c.bottom) << c.scale;
    }
}

// A coarser zoom keeps the level window on the screen.
TEST(VerticalZoom, ScrollPositionIsLimitedToTheNewZoom) {
    Zoom z;
    z.select(YZoomList, 3);
    z.scroll(VerticalScroll, ScrollAction::Track, 70);
    EXPECT_EQ(z.zoom().yScroll, 70);
    // The bar reports 80, but at x8 the window is 10 steps high and can't start below 70.
    z.scroll(VerticalScroll, ScrollAction::PageDown, 80);
    EXPECT_EQ(z.zoom().yScroll, 70) << "80 - 10 at x8";
    z.select(YZoomList, 0);
    EXPECT_FALSE(z.bar(VerticalScroll).visible);
    EXPECT_EQ(z.zoom().yScroll, 70) << "kept while not zoomed";
    // At x2 the window is 40 steps high, so the kept 70 is cut to 80 - 40 = 40 or the axis would
    // run past the bottom of the screen.
    z.select(YZoomList, 1);
    EXPECT_EQ(z.zoom().yScroll, 40);
    EXPECT_EQ(z.bar(VerticalScroll).position, 40);
    EXPECT_DOUBLE_EQ(z.axisMin(GraphControl::AxisY), 10 - 80) << "the screen's bottom edge";
}

TEST(Preset, ZoomListsAndBarsReturnToX1) {
    Zoom z;
    z.select(XZoomList, 2);
    z.select(YZoomList, 2);
    z.scroll(HorizontalScroll, ScrollAction::Track, 600);
    z.view.onMenu(Preset);
    EXPECT_EQ(z.ctx.form.selected(XZoomList), 0);
    EXPECT_EQ(z.ctx.form.selected(YZoomList), 0);
    EXPECT_FALSE(z.bar(HorizontalScroll).visible);
    EXPECT_FALSE(z.bar(VerticalScroll).visible);
    EXPECT_DOUBLE_EQ(z.axisMax(GraphControl::AxisX), 1000);
    EXPECT_EQ(z.text(LeftEdgeLabel), "990.0000M");
    // Choosing x1 in the list would have saved the 600 scrolled to above. The preset resets the
    // zoom without that save.
    EXPECT_EQ(z.zoom().savedXScroll, 0) << "the preset leaves it alone";
    z.select(XZoomList, 1);
    EXPECT_DOUBLE_EQ(z.axisMax(GraphControl::AxisX), 500);
}

TEST(ActiveTrace, FollowsTheListAndReloadsTheLiveTrace) {
    Zoom z;
    TraceSet& t = z.ctx.traces;
    t.traceKind[3] = kDetailed;
    t.tracePoints[3].fill(150);
    z.ctx.graph.setCursorX(1, 100);
    // List position 2 is trace 3, and trace n is drawn on plot n + 1, with plot 1 kept for the
    // live trace. Trace 1 stays viewed, so plots 2 and 4 are visible while only plot 4 is enabled.
    z.select(ActiveTraceList, 2);
    EXPECT_EQ(t.activeTrace, 3);
    EXPECT_TRUE(t.traceViewed[3]);
    EXPECT_EQ(z.ctx.liveTrace.recordPoints[500], 150);
    for (int p = 2; p <= GraphControl::kTracePlots; ++p) {
        EXPECT_EQ(z.ctx.graph.plot(p).enabled, p == 4) << p;
        EXPECT_EQ(z.ctx.graph.plot(p).visible, p == 2 || p == 4) << p;
    }
    // A count is 0.4 dB and 200 is the reference level, so 150 reads 10 - 50 * 0.4 = -10 dBm.
    EXPECT_DOUBLE_EQ(z.ctx.graph.plot(1).y[500], -10);
    EXPECT_EQ(z.text(Marker1LevelEdit), "-10.0");

    // An empty trace: only plot 1 is drawn again, the readouts stay.
    const std::vector<double> plot4 = z.ctx.graph.plot(4).y;
    z.select(ActiveTraceList, 5);
    EXPECT_EQ(t.traceKind[6], kEmpty);
    EXPECT_EQ(z.text(Marker1LevelEdit), "-10.0");
    // The bottom is 80 dB under the 10 dBm reference.
    EXPECT_DOUBLE_EQ(z.ctx.graph.plot(1).y[500], -70) << "a flat line at the bottom";
    EXPECT_EQ(z.ctx.graph.plot(4).y, plot4);
    EXPECT_EQ(z.wire(), "");
}

TEST(TraceSelect, TheDialogsChoiceOrTheOldFlags) {
    Zoom z;
    TraceSet& t = z.ctx.traces;
    t.traceKind[4] = kDetailed;
    t.tracePoints[4].fill(100);
    TraceChecks choice{4, {}};
    choice.view[2] = choice.view[4] = true;
    // The first opening is answered with the choice, the second with nullopt, which stands for
    // Cancel.
    z.dialogs.traceSelectAnswers = {choice, std::nullopt};
    z.view.onMenu(TraceSelect);
    ASSERT_EQ(z.dialogs.traceSelectionsShown.size(), 1u);
    // The dialog must open with the state in force: trace 1 active and the only one viewed.
    TraceChecks opened{1, {}};
    opened.view[1] = true;
    EXPECT_EQ(z.dialogs.traceSelectionsShown[0], opened);
    EXPECT_EQ(t.activeTrace, 4);
    EXPECT_EQ(z.ctx.form.selected(ActiveTraceList), 3);
    EXPECT_FALSE(t.traceViewed[1]);
    EXPECT_TRUE(t.traceViewed[2] && t.traceViewed[4]);
    EXPECT_FALSE(z.ctx.graph.plot(2).visible);
    EXPECT_EQ(z.ctx.graph.plot(5).y.size(), 1001u) << "a newly shown trace is drawn";
    // Count 100 lies 100 counts under the reference: 10 - 40 = -30 dBm.
    EXPECT_DOUBLE_EQ(z.ctx.graph.plot(5).y[0], -30);

    // Cancel changes nothing; no View box checked keeps the flags.
    z.view.onMenu(TraceSelect);
    EXPECT_EQ(t.activeTrace, 4);
    z.dialogs.traceSelectAnswers = {TraceChecks{2, {}}};
    z.view.onMenu(TraceSelect);
    EXPECT_EQ(t.activeTrace, 2);
    // The active trace still changes to 2, but with an empty set of View boxes the flags from the
    // first choice, 2 and 4, stand.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(t.traceViewed[k], k == 2 || k == 4) << k;
}
