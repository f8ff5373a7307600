/*
 * Tests the path from stored counts to drawn curves: TracePlotter reads the traces, the live
 * record, the settings and the zoom, converts counts to levels and writes curves and axis limits
 * into a GraphControl. Trace 0 is the live one, and trace n is drawn as plot n + 1. The kind of a
 * trace decides how many of its points count, and a stored trace must be marked as viewed to be
 * drawn. Further tests cover storing a capture, the change notices of the graph and the spreading
 * of colour options over plots, cursors and grid.
 */
#include "display/trace_plotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace rfv;

namespace {

struct Plotting {
    // The plotter works on these very members, so tests can alter settings, zoom or even the
    // reference function after construction and the next plot follows them.
    Plotting() : plotter(traces, live, graph, settings, zoom, reference) {
        presetTraceSet(traces);
        presetAnalyzerSettings(settings);
    }
    // Takes the plot number, which is one more than the trace number.
    const std::vector<double>& y(int plot) const { return graph.plot(plot).y; }

    TraceSet traces;
    LiveRecord live;
    GraphControl graph;
    AnalyzerSettings settings;
    ZoomState zoom;
    TracePlotter::Reference reference = [](int level) { return double(level); };
    // Must stay the last member: members are constructed in the order of declaration, and the
    // plotter is handed all the others.
    TracePlotter plotter;
};

}  // namespace

TEST(TraceKinds, PointsPerKind) {
    for (int k : {0, 20, 21, 25, 26, 27, 28, 29, 30, 32, 34, 36, 39})
        EXPECT_EQ(pointsForKind(k), 251) << k;
    for (int k : {1, 10, 13, 14, 15, 16, 17, 31, 33, 35, 37, 38})
        EXPECT_EQ(pointsForKind(k), 1001) << k;
    for (int k : {2, 3, 9, 18, 19, 40, 255, -1}) EXPECT_EQ(pointsForKind(k), 0) << k;
}

// Count 200 is the top edge. Scale 0 gives 0.08 per count, so count 0 lies 16 below the reference
// of -10, at -26; scale 1 gives 0.4 per count, so it lies 80 below, at -90.
TEST(TracePlotting, CountsAgainstTheTopEdge) {
    Plotting p;
    p.settings.referenceLevel = -10;
    p.settings.scale = 0;
    EXPECT_DOUBLE_EQ(p.plotter.levelOfCount(200), -10);
    EXPECT_DOUBLE_EQ(p.plotter.levelOfCount(0), -26);
    EXPECT_DOUBLE_EQ(p.plotter.levelOfCount(255), -10 + 55 * 0.08);  // above the top: kept
    p.settings.scale = 1;
    EXPECT_DOUBLE_EQ(p.plotter.levelOfCount(0), -90);
    EXPECT_DOUBLE_EQ(p.plotter.levelOfCount(100), -50);
}

// In the field-strength units the conversion samples a whole correction
// table; a plot asks it for the top edge once, not for every point.
TEST(TracePlotting, AsksForTheReferenceOncePerTrace) {
    Plotting p;
    int asked = 0;
    p.reference = [&asked](int level) {
        ++asked;
        return double(level) + 3;
    };
    p.live.recordPoints[0] = 200;
    // Kind 1 has 1001 points and kind 0 has 251, yet both must end as 1001 plotted values from a
    // single question.
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        p.traces.traceKind[1] = kind;
        // Reset here so that the count covers just the one plotTrace call below.
        asked = 0;
        p.plotter.plotTrace(0);
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(p.y(1).size(), 1001u);
        EXPECT_DOUBLE_EQ(p.y(1).front(), 13);  // reference 10 dBm converted
        EXPECT_DOUBLE_EQ(p.y(1).back(), 13 - 80);
    }
}

// Every sweep plots the live trace again; what the window shows crosses to it
// only when it changed, so a sweep with the same axes moves the curve alone.
TEST(TracePlotting, ASweepWithTheSameAxesTellsOfTheCurveOnly) {
    Plotting p;
    p.traces.traceKind[1] = 1;
    // This first plot sets up the axes before the listener is attached, so only the notices of the
    // repeated plot are recorded.
    p.plotter.plotTrace(0);
    std::vector<std::pair<GraphControl::Change, int>> told;
    p.graph.setListener([&told](GraphControl::Change what, int i) { told.push_back({what, i}); });
    p.plotter.plotTrace(0);
    EXPECT_EQ(told, (std::vector<std::pair<GraphControl::Change, int>>{
                        {GraphControl::Change::Plot, 1}}));

    told.clear();
    p.graph.setCursorX(3, 40);
    p.graph.setCursorX(3, 40);
    p.graph.setCursorColour(3, 0x00FF00);
    p.graph.setCursorColour(3, 0x00FF00);
    p.graph.setPlotColour(2, 0xFF0000);
    p.graph.setPlotColour(2, 0xFF0000);
    p.graph.setGridColour(GraphControl::AxisY, 0x123456);
    p.graph.setGridColour(GraphControl::AxisY, 0x123456);
    p.graph.setBackgroundColour(0xFFFFFF);
    p.graph.setBackgroundColour(0xFFFFFF);
    // Each setter is called twice with the same value but tells once. The two notices for cursor 3
    // come from its position and its colour, not from a repeat.
    EXPECT_EQ(told, (std::vector<std::pair<GraphControl::Change, int>>{
                        {GraphControl::Change::Cursor, 3},
                        {GraphControl::Change::Cursor, 3},
                        {GraphControl::Change::Plot, 2},
                        {GraphControl::Change::Axis, GraphControl::AxisY},
                        {GraphControl::Change::Background, 0}}));
}

TEST(TracePlotting, AxesByScaleAndZoom) {
    struct Case {
        int scale, yZoom, yScroll, xZoom;
        double yInterval, yMin, yMax;
        double xInterval, xMax;
    };
    // Reference 10 dBm, no offset.
    const Case cases[] = {
        {0, 0, 7, 0, 2, -6, 10, 100, 1000},  // scroll ignored when not zoomed
        {0, 1, 0, 1, 1, 2, 10, 50, 500},      {0, 2, 12, 2, 0.5, 4, 8, 25, 250},  // d = 12 / 5 = 2
        {0, 3, 4, 3, 0.25, 8, 10, 12.5, 125},                                     // d = 4 / 5 = 0
        {1, 0, 0, 0, 10, -70, 10, 100, 1000}, {1, 1, 30, 0, 5, -60, -20, 100, 1000},
        {1, 2, 3, 0, 2.5, -13, 7, 100, 1000}, {1, 3, 0, 0, 1.25, 0, 10, 100, 1000},
    };
    // The Y axis always spans eight intervals, and each zoom step halves the interval. At scale 0
    // the scroll is divided by 5 as an integer, so 12 lowers the top from 10 to 8; at scale 1 it
    // is subtracted as it is, so 30 lowers it to -20.
    for (const Case& c : cases) {
        Plotting p;
        p.settings.scale = c.scale;
        p.zoom = {c.xZoom, 0, c.yZoom, c.yScroll};
        p.plotter.plotTrace(0);
        const auto& ya = p.graph.axis(GraphControl::AxisY);
        const auto& xa = p.graph.axis(GraphControl::AxisX);
        SCOPED_TRACE(testing::Message() << c.scale << "/" << c.yZoom << "/" << c.yScroll);
        EXPECT_DOUBLE_EQ(ya.majorInterval, c.yInterval);
        EXPECT_DOUBLE_EQ(ya.minimum, c.yMin);
        EXPECT_DOUBLE_EQ(ya.maximum, c.yMax);
        EXPECT_DOUBLE_EQ(xa.majorInterval, c.xInterval);
        EXPECT_DOUBLE_EQ(xa.minimum, 0);
        EXPECT_DOUBLE_EQ(xa.maximum, c.xMax);
        // Both ends of the X axis carry a point, hence one more than the maximum: 126 points for
        // 125.
        EXPECT_EQ(p.y(1).size(), static_cast<std::size_t>(c.xMax) + 1);
    }
}

TEST(TracePlotting, NormalTraceDrawsFourPointSteps) {
    Plotting p;
    p.traces.traceKind[1] = 0;
    // The remainder keeps the counts within 0 to 200, the range between the bottom and top edges.
    for (int j = 0; j <= 250; ++j)
        p.live.recordPoints[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(j % 201);
    p.live.recordPoints[251] = 200;  // beyond the trace: never drawn
    p.plotter.plotTrace(0);
    const auto& y = p.y(1);
    ASSERT_EQ(y.size(), 1001u);
    for (int j = 0; j < 250; ++j) {
        double level = p.plotter.levelOfCount(j % 201);
        for (int q = 0; q < 4; ++q)
            ASSERT_DOUBLE_EQ(y[static_cast<std::size_t>(4 * j + q)], level) << j;
    }
    // Points 0 to 249 fill four places each, which makes 1000; the last point, number 250, gets
    // only the final place.
    EXPECT_DOUBLE_EQ(y[1000], p.plotter.levelOfCount(250 % 201));
    EXPECT_EQ(p.traces.traceKind[0], 0);
}

TEST(TracePlotting, ZoomedPlotStartsAtTheScroll) {
    Plotting p;
    p.traces.traceKind[3] = 1;
    p.traces.traceViewed[3] = true;
    for (int i = 0; i <= 1000; ++i)
        p.traces.tracePoints[3][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 201);
    // Zoom 3 shows 1000 / 8 = 125 steps, so 126 points from the scroll position onwards.
    p.zoom.xZoom = 3;
    p.zoom.xScroll = 300;
    p.plotter.plotTrace(3);
    const auto& y = p.y(4);
    ASSERT_EQ(y.size(), 126u);
    for (int i = 0; i < 126; ++i)
        ASSERT_DOUBLE_EQ(y[static_cast<std::size_t>(i)], p.plotter.levelOfCount((300 + i) % 201));

    // A scroll past the end stays inside the trace.
    p.zoom.xScroll = 990;
    // A window of 126 points can start at 875 at the latest, so the last value drawn is still
    // trace point 1000.
    p.plotter.plotTrace(3);
    ASSERT_EQ(p.y(4).size(), 126u);
    EXPECT_DOUBLE_EQ(p.y(4).back(), p.plotter.levelOfCount(1000 % 201));
}

TEST(TracePlotting, OffsetAndUnitRaiseCurvesAndLimits) {
    auto draw = [](double offset, int unitTerm) {
        // Held by pointer because the plotter is tied to the members of this object; a moved or
        // copied Plotting would leave it working on the old one.
        auto p = std::make_unique<Plotting>();
        p->settings.referenceOffset = offset;
        p->reference = [unitTerm](int level) { return double(level + unitTerm); };
        p->traces.traceKind[1] = 1;
        p->traces.traceKind[2] = 0;
        p->traces.traceViewed[2] = true;
        p->live.recordPoints.fill(120);
        p->traces.tracePoints[2].fill(50);
        p->plotter.plotTrace(0);
        p->plotter.plotTrace(2);
        return p;
    };
    auto base = draw(0, 0);
    // The reference function takes a whole number, so an offset of 2.5 shows that the fraction is
    // added outside it and not lost.
    for (auto [offset, term] : {std::pair{2.5, 0}, std::pair{0.0, 107}}) {
        auto raised = draw(offset, term);
        double rise = offset + term;
        const auto& a = raised->graph.axis(GraphControl::AxisY);
        const auto& b = base->graph.axis(GraphControl::AxisY);
        EXPECT_DOUBLE_EQ(a.maximum, b.maximum + rise);
        EXPECT_DOUBLE_EQ(a.minimum, b.minimum + rise);
        // Plot 1 is the live trace with 1001 points and plot 3 the stored trace 2 with 251. Both
        // are flat, so one sample stands for the whole curve.
        for (int plot : {1, 3}) {
            ASSERT_EQ(raised->y(plot).size(), base->y(plot).size());
            EXPECT_DOUBLE_EQ(raised->y(plot)[10], base->y(plot)[10] + rise) << plot;
        }
    }
}

TEST(TracePlotting, TracesWithoutACurve) {
    Plotting p;
    // A viewed stored trace that is still empty, and a kind without points.
    p.traces.traceViewed[2] = true;
    p.traces.traceViewed[3] = true;
    p.traces.traceKind[3] = 7;
    p.traces.tracePoints[3].fill(150);
    // Old curves are put in first, so that empty plots afterwards prove they were cleared and not
    // just never filled.
    p.graph.setPlotData(3, {1, 2, 3});
    p.graph.setPlotData(4, {1, 2, 3});
    p.plotter.plotTrace(2);
    p.plotter.plotTrace(3);
    EXPECT_TRUE(p.y(3).empty());
    EXPECT_TRUE(p.y(4).empty());

    // A stored trace that is not viewed keeps its plot.
    p.graph.setPlotData(6, {4, 5});
    p.plotter.plotTrace(5);
    EXPECT_EQ(p.y(6), (std::vector<double>{4, 5}));

    // The live trace before any capture: a flat line at the bottom edge.
    p.live.recordPoints.fill(99);
    p.plotter.plotTrace(0);
    ASSERT_EQ(p.y(1).size(), 1001u);
    EXPECT_DOUBLE_EQ(p.y(1).front(), 10 - 80);
    EXPECT_DOUBLE_EQ(p.y(1).back(), 10 - 80);
    EXPECT_EQ(p.live.recordPoints[1023], 0);

    // The live trace of a kind without points draws nothing.
    p.traces.traceKind[1] = 19;
    p.plotter.plotTrace(0);
    EXPECT_TRUE(p.y(1).empty());
    // Plotting the live trace also notes in entry 0 the kind it was drawn with, here the one set
    // for trace 1.
    EXPECT_EQ(p.traces.traceKind[0], 19);

    // Numbers outside 0..10 are ignored.
    p.plotter.plotTrace(11);
    p.plotter.plotTrace(-1);
}

TEST(TracePlotting, StoringACaptureByKind) {
    Plotting p;
    // The active trace is where a capture is stored. It is filled with 7 beforehand, so any slot
    // the copy does not reach can be told from the captured 150.
    p.traces.activeTrace = 4;
    p.traces.tracePoints[4].fill(7);
    p.live.recordPoints.fill(150);

    p.traces.traceKind[4] = 0;  // 251 points
    p.plotter.storeAcquiredTrace();
    EXPECT_EQ(p.traces.tracePoints[4][250], 150);
    EXPECT_EQ(p.traces.tracePoints[4][251], 7);

    p.traces.traceKind[4] = 33;  // 1001 points
    p.plotter.storeAcquiredTrace();
    EXPECT_EQ(p.traces.tracePoints[4][1000], 150);
    EXPECT_EQ(p.traces.tracePoints[4][1001], 7);

    p.traces.traceKind[4] = 5;  // no curve: nothing moves
    // The earlier copies left 150 in these slots, so they are set back to 7; otherwise an unwanted
    // copy would go unnoticed.
    p.traces.tracePoints[4].fill(7);
    p.plotter.storeAcquiredTrace();
    EXPECT_EQ(p.traces.tracePoints[4][0], 7);
    EXPECT_EQ(p.live.recordPoints[0], 150);

    p.traces.traceKind[4] = kEmptyTraceKind;  // clears the live points only
    p.plotter.storeAcquiredTrace();
    // The captured points are dropped while the stored trace keeps its old contents.
    EXPECT_EQ(p.live.recordPoints[0], 0);
    EXPECT_EQ(p.traces.tracePoints[4][0], 7);
}

TEST(DisplayColours, MapsOptionsOntoPlotsCursorsAndGrid) {
    GraphControl g;
    AppOptions o;
    // Every trace gets a different colour, so a shift by one between options and plots would show.
    for (int k = 1; k <= 10; ++k) o.traceColor[static_cast<std::size_t>(k)] = 0x100 * k;
    o.markerColor = {0, 0x11, 0x22};
    o.cursorColor = {0, 0x31, 0x32, 0x33, 0x34};
    o.backgroundColor = 0x405060;
    o.scaleLineColor = 0x0000FF;
    applyDisplayColours(g, o);
    EXPECT_FALSE(g.plot(1).hasColour) << "plot 1 keeps the component's colour";
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(g.plot(k + 1).colour, Colour(0x100 * k)) << k;
    // Indexed by cursor number, with entry 0 as filler. Cursors 1 and 2 take the marker colours;
    // the cursor options are shared out unevenly, the fourth to cursors 3 and 4, the first to 5,
    // the second to 6 and 7, and the third to 8 through 11.
    const Colour cursors[] = {0, 0x11, 0x22, 0x34, 0x34, 0x31, 0x32, 0x32, 0x33, 0x33, 0x33, 0x33};
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(g.cursor(c).colour, cursors[c]) << c;
    EXPECT_EQ(g.backgroundColour(), Colour(0x405060));
    EXPECT_EQ(g.axis(GraphControl::AxisX).gridColour, Colour(0x0000FF));
    EXPECT_EQ(g.axis(GraphControl::AxisY).gridColour, Colour(0x0000FF));
}
