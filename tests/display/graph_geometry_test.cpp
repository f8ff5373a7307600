/*
 * Checks how a position in the graph window turns into a frequency or a time and back, then the
 * marker texts and axis labels built on that. Two helpers make the same 1 GHz setup with a 20 MHz
 * or a zero span. Positions count trace points from the window's left edge, so zoom and scroll
 * change what x = 0 means.
 */
#include "display/graph_geometry.h"

#include <gtest/gtest.h>

#include "display/graph_control.h"
#include "display/marker_readouts.h"
#include "model/model_table.h"

using namespace rfv;

namespace {

// Table indices, not values: index 7 gives 20 kHz per point, index 2 a 100 ms sweep.
constexpr int kSpanZero = 0;
constexpr int kSpan20M = 7;
constexpr int kSweep100ms = 2;

// Unscrolled, x = 0 is 990 MHz and x = 500 the center, at 20 kHz per point.
GraphGeometry at20M(int xZoom = 0, int xScroll = 0) {
    AnalyzerSettings s;
    s.centerFrequency = 1e9;
    s.span = kSpan20M;
    return graphGeometry(s, kModelKva710, ZoomState{xZoom, xScroll, 0, 0, 0});
}

// At 0.1 ms per point, a scroll of 250 puts x = 0 at 25 ms.
GraphGeometry atZeroSpan(int xZoom = 0, int xScroll = 0) {
    AnalyzerSettings s;
    s.centerFrequency = 1e9;
    s.span = kSpanZero;
    s.sweepTime = kSweep100ms;
    return graphGeometry(s, kModelKva710, ZoomState{xZoom, xScroll, 0, 0, 0});
}

}  // namespace

TEST(GraphGeometry, FrequenciesTimesAndPositions) {
    EXPECT_DOUBLE_EQ(hzPerPoint(kModelKva710, kSpan20M), 20e3);
    EXPECT_DOUBLE_EQ(hzPerPoint(kModelKva710, kSpanZero), 0);
    EXPECT_DOUBLE_EQ(hzPerPoint(kModelKva730, 15), 8.5e6);  // FULL
    EXPECT_DOUBLE_EQ(hzPerPoint(7, kSpan20M), 0) << "unknown model";
    // An index outside the table, on either side, still gives a usable time.
    EXPECT_DOUBLE_EQ(sweepSeconds(99), 30) << "an index past the table";
    EXPECT_DOUBLE_EQ(sweepSeconds(-1), 0.01);

    const GraphGeometry g = at20M(1, 250);  // x2: the window shows trace points 250..750
    EXPECT_EQ(g.visiblePoints(), 500);
    EXPECT_DOUBLE_EQ(g.frequencyAt(0), 995e6);
    EXPECT_DOUBLE_EQ(g.frequencyAt(250), 1e9);
    EXPECT_DOUBLE_EQ(*g.positionOfFrequency(1.005e9), 500);
    EXPECT_DOUBLE_EQ(g.clampX(-3), 0);
    // The upper limit is one past visiblePoints(): 500 + 1.
    EXPECT_DOUBLE_EQ(g.clampX(800), 501);

    const GraphGeometry t = atZeroSpan();
    EXPECT_FALSE(t.positionOfFrequency(1e9)) << "no Hz per point to divide by";
    EXPECT_DOUBLE_EQ(t.timeAt(0), 0);
    EXPECT_DOUBLE_EQ(t.timeAt(500), 0.05);
    // With a zero span positionOf() takes seconds: 0.025 / 0.0001 = 250.
    EXPECT_DOUBLE_EQ(*t.positionOf(0.025), 250);
}

TEST(MarkerReadouts, NormalDeltaZeroSpanAndLinear) {
    struct Case {
        const char* what;
        GraphGeometry g;
        int mode, conversion;
        double x1, x2, l1, l2;
        const char *m1, *m2, *level1, *level2;  // nullptr: left as it was
    };
    // In delta mode only the first marker shows a difference: |500 - 250| * 20 kHz = 5 MHz and
    // -23.4 + 60 = 36.6, while the second stays absolute. A difference of 0.2 Hz reads as zero
    // without a unit prefix. Linear conversion turns 0 dBm into 1 mW and -30 dBm into 1 uW.
    const Case cases[] = {
        {"normal", at20M(), 0, 0, 500, 250, -23.4, -60, "1.0000G", "995.0000M", "-23.4", "-60.0"},
        {"delta", at20M(), 1, 0, 500, 250, -23.4, -60, "5.0000M", "995.0000M", "36.6", "-60.0"},
        {"delta of a hair is 0", at20M(), 1, 0, 300, 300.00001, 0, 0, "0.0000", "996.0000M", "0.0",
         "0.0"},
        {"span zero reads times", atZeroSpan(), 0, 0, 500, 0, -20, -30, "50.0000ms", "0.0000s",
         nullptr, nullptr},
        {"span zero delta", atZeroSpan(1, 250), 1, 0, 250, 0, 0, 0, "25.0000ms", "25.0000ms",
         nullptr, nullptr},
        {"linear dBm", at20M(), 0, 1, 500, 500, 0, -30, "1.0000G", "1.0000G", "1.0000m", "1.0000u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerReadoutInput in;
        in.geometry = c.g;
        in.markerMode = c.mode;
        in.conversion = c.conversion;
        in.unitPosition = 0;
        in.x1 = c.x1;
        in.x2 = c.x2;
        in.level1 = c.l1;
        in.level2 = c.l2;
        const MarkerReadouts out = markerReadouts(in);
        EXPECT_EQ(out.marker1, c.m1);
        EXPECT_EQ(out.marker2, c.m2);
        // Presence is compared first, so a level set where none is expected fails too; the guards
        // below then avoid reading an empty optional or a null text.
        EXPECT_EQ(out.level1.has_value(), c.level1 != nullptr);
        EXPECT_EQ(out.level2.has_value(), c.level2 != nullptr);
        if (c.level1 && out.level1) {
            EXPECT_EQ(*out.level1, c.level1);
        }
        if (c.level2 && out.level2) {
            EXPECT_EQ(*out.level2, c.level2);
        }
    }
}

// The axis divisions read f(X) with as many digits as tell them apart.
TEST(XTickLabels, FrequencyOrTimeOfEachDivision) {
    // The numbers are the value at x = 0 and the step per point; the last flag selects time.
    const GraphControl::XLabels span20M{true, 990e6, 20e3, false};
    const GraphControl::XLabels span200K{true, 999.9e6, 200, false};
    const GraphControl::XLabels sweep100ms{true, 0, 1e-4, true};
    struct Case {
        GraphControl::XLabels labels;
        double x, interval;
        const char* text;
    };
    // The interval sets the digits: 100 points of 200 Hz are 20 kHz, so x = 600 needs 1.00002G,
    // while trailing zeros are dropped, as in 1G. Default labels give the bare position.
    const Case cases[] = {
        {span20M, 0, 100, "990M"},
        {span20M, 500, 100, "1G"},
        {span20M, 550, 50, "1.001G"},
        {span200K, 500, 100, "1G"},
        {span200K, 600, 100, "1.00002G"},
        {span200K, 400, 100, "999.98M"},
        {sweep100ms, 0, 100, "0s"},
        {sweep100ms, 500, 100, "50ms"},
        {{}, 500, 100, "500"},
    };
    for (const Case& c : cases) EXPECT_EQ(xTickLabel(c.labels, c.x, c.interval), c.text) << c.x;
}
