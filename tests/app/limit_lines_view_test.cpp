// Limit lines on the main view: the dialog's lines judge every drawn live
// trace in the unit shown, show on the graph as plots 21 and 22, and Marker to
// Worst moves marker 1 to the worst point.
#include <gtest/gtest.h>

#include <cmath>

#include "app/limit_lines_part.h"
#include "app/menu_ids.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "wire_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kDetailed = 1;
constexpr int kUpperPlot = GraphControl::kUpperLimitPlot;
constexpr int kLowerPlot = GraphControl::kLowerLimitPlot;

// 1 GHz center, 20 kHz a point: display point x is 990 MHz + x * 20 kHz. A
// count c is 10 - 0.4 * (200 - c) dBm: 200 is +10, 150 is -10, 10 is -66.
struct Limits : WireView {
    // The user opens the dialog, changes what `edit` changes and presses OK.
    void openDialog(std::function<void(LimitLinesDialog&)> edit) {
        dialogs.limitLinesAnswers.push_back([edit](LimitLinesDialog& d) {
            edit(d);
            return !d.confirm().has_value();
        });
        view.onMenu(EditLimitLines);
    }
    // An upper line at level over 995 to 1005 MHz (display points 250 to 750).
    void upperTable(const char* level) {
        openDialog([level](LimitLinesDialog& d) {
            d.side(LimitSide::Upper).source = LineSource::Table;
            d.side(LimitSide::Upper).rows = {{"995M", level}, {"1.005G", level}};
        });
    }
    const std::string& status() const { return view.limitLines().statusText(); }
    const std::vector<double>& plot(int n) const { return ctx.graph.plot(n).y; }
};

}  // namespace

TEST(LimitLinesView, TheLinesJudgeEachDrawnTraceAndShowOnTheGraph) {
    Limits v;
    v.upperTable("-20");
    EXPECT_EQ(v.dialogs.limitLinesShown, 1);
    EXPECT_EQ(v.status(), "") << "no trace yet";
    ASSERT_EQ(v.plot(kUpperPlot).size(), 1001u);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[249])) << "below the line's range";
    EXPECT_EQ(v.plot(kUpperPlot)[250], -20);
    EXPECT_EQ(v.plot(kUpperPlot)[750], -20);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[751]));
    EXPECT_TRUE(v.plot(kLowerPlot).empty()) << "no lower line";

    v.trace(kDetailed, {{300, 200}, {600, 150}, {100, 200}});
    EXPECT_EQ(v.status(), "FAIL 2 points, worst +30.0 dB at 996.0000 MHz")
        << "the peak at 992 MHz lies outside the line";
    v.trace(kDetailed, {{300, 120}});
    EXPECT_EQ(v.status(), "PASS");
    EXPECT_EQ(v.wire(), "") << "the check sends nothing";
}

TEST(LimitLinesView, MarkerToWorstPutsMarkerOneOnTheWorstPoint) {
    Limits v;
    v.upperTable("-20");
    v.trace(kDetailed, {{300, 200}, {600, 150}});
    v.ctx.graph.setCursorX(1, 10);
    v.view.onMenu(MarkerToWorst);
    EXPECT_DOUBLE_EQ(v.cursor(1), 300);
    EXPECT_EQ(v.text(Marker1FrequencyEdit), "996.0000M");
    EXPECT_EQ(v.text(Marker1LevelEdit), "10.0");
    EXPECT_EQ(v.wire(), "");

    // Zoomed in on the right half, the worst point lies left of the window.
    v.trace(kDetailed, {{100, 200}, {600, 150}});
    v.select(XZoomList, 1);
    v.scroll(HorizontalScroll, ScrollAction::Position, 500);
    v.view.onMenu(MarkerToWorst);
    EXPECT_DOUBLE_EQ(v.cursor(1), 100) << "600 is display point 100 of the window";
    EXPECT_EQ(v.plot(kUpperPlot).size(), 501u) << "the lines follow the zoom";
    EXPECT_EQ(v.plot(kUpperPlot)[250], -20);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[251]));
}

TEST(LimitLinesView, LinesAreComparedInTheUnitShown) {
    Limits v;
    v.upperTable("-20");
    v.trace(kDetailed, {{300, 200}, {600, 150}});
    v.select(UnitList, 1);  // dBuV: every level 107 dB higher, the line too
    EXPECT_EQ(v.ctx.settings.referenceUnit, 1);
    EXPECT_EQ(v.plot(1)[300], 117);
    EXPECT_EQ(v.plot(kUpperPlot)[300], 87);
    EXPECT_EQ(v.status(), "FAIL 2 points, worst +30.0 dB at 996.0000 MHz");

    // In a field-strength unit the lines in dBm cannot be compared.
    v.ctx.settings.measurementMode = MeasEf;
    v.view.plotAcquiredTrace();
    EXPECT_EQ(v.status(), "Limits not checked: the trace is in dBuV/m, the lines in dBm");
    EXPECT_TRUE(v.plot(kUpperPlot).empty());
    v.ctx.graph.setCursorX(1, 10);
    v.view.onMenu(MarkerToWorst);
    EXPECT_DOUBLE_EQ(v.cursor(1), 10) << "no worst point to go to";
}

TEST(LimitLinesView, AStoredTraceWithAnOffsetIsALine) {
    Limits v;
    TraceSet& t = v.ctx.traces;
    t.traceKind[2] = kDetailed;
    t.tracePoints[2].fill(100);  // -30 dBm
    t.tracePoints[2][400] = 50;  // -50 dBm at 998 MHz
    v.openDialog([](LimitLinesDialog& d) {
        d.side(LimitSide::Lower).source = LineSource::Trace;
        d.side(LimitSide::Lower).trace = 2;
        d.side(LimitSide::Lower).offset = "-33";
    });
    v.trace(kDetailed, {});  // -66 dBm everywhere
    EXPECT_EQ(v.status(), "FAIL 1000 points, worst +3.0 dB at 990.0000 MHz")
        << "-63 dBm but at 998 MHz, where the trace dips to -83";
    EXPECT_DOUBLE_EQ(v.plot(kLowerPlot)[400], -83);

    v.openDialog([](LimitLinesDialog& d) { d.side(LimitSide::Lower).trace = 3; });
    EXPECT_EQ(v.status(), "Limits not checked: stored trace 3 holds no trace");
    EXPECT_TRUE(v.plot(kLowerPlot).empty());
}

TEST(LimitLinesView, CancelKeepsTheLinesAndTheirCheck) {
    Limits v;
    v.upperTable("-20");
    v.trace(kDetailed, {{300, 200}});
    const LimitSetup before = v.view.limitLines().setup();
    v.view.onMenu(EditLimitLines);  // no answer: Cancel
    EXPECT_EQ(v.dialogs.limitLinesShown, 2);
    EXPECT_EQ(v.view.limitLines().setup(), before);
    EXPECT_EQ(v.status(), "FAIL 1 point, worst +30.0 dB at 996.0000 MHz");

    // A refused OK leaves them too: the scripted user gives up after the message.
    v.openDialog([](LimitLinesDialog& d) { d.side(LimitSide::Upper).rows[0].level = "x"; });
    EXPECT_EQ(v.view.limitLines().setup(), before);
}

TEST(LimitLinesView, WithoutLinesTheGraphIsToldNothing) {
    Limits v;
    int limitPlotChanges = 0;
    v.ctx.graph.setListener([&](GraphControl::Change c, int n) {
        if (c == GraphControl::Change::Plot && n > GraphControl::kPlots) ++limitPlotChanges;
    });
    v.trace(kDetailed, {{300, 200}});
    v.trace(kDetailed, {{300, 150}});
    EXPECT_EQ(limitPlotChanges, 0);
    EXPECT_EQ(v.status(), "");
}
