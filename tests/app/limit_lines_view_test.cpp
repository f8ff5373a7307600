// Limit lines on the main view: the dialog's lines judge every sweep shown as
// the live one (a live sweep, a replayed one, a loaded trace) and each hold
// that is on, in the unit shown; the verdict is the status line's; the lines
// show on the graph as plots 21 and 22; Marker to Worst moves marker 1 to the
// worst point; the lines are kept between runs.
#include <gtest/gtest.h>

#include <cmath>

#include "app/history_part.h"
#include "app/limit_lines_part.h"
#include "app/menu_ids.h"
#include "app/replay_part.h"
#include "history/recording.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "tests/support/temp_folder.h"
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

TEST(LimitLinesView, TheLinesJudgeEachSweepAndShowOnTheGraph) {
    Limits v;
    v.upperTable("-20");
    EXPECT_EQ(v.dialogs.limitLinesShown, 1);
    EXPECT_EQ(v.status(), "") << "no sweep yet";
    ASSERT_EQ(v.plot(kUpperPlot).size(), 1001u);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[249])) << "below the line's range";
    EXPECT_EQ(v.plot(kUpperPlot)[250], -20);
    EXPECT_EQ(v.plot(kUpperPlot)[750], -20);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[751]));
    EXPECT_TRUE(v.plot(kLowerPlot).empty()) << "no lower line";

    v.sweep(kDetailed, {{300, 200}, {600, 150}, {100, 200}});
    EXPECT_EQ(v.status(), "FAIL 2 points, worst +30.0 dB at 996.0000 MHz")
        << "the peak at 992 MHz lies outside the line";
    EXPECT_EQ(v.ctx.status.text(StatusField::Limits), v.status()) << "on the status line";
    v.sweep(kDetailed, {{300, 120}});
    EXPECT_EQ(v.status(), "PASS");
    EXPECT_EQ(v.wire(), "") << "the check sends nothing";

    // Redrawn without a new sweep (a zoom, a scroll), the verdict stays.
    v.ctx.liveTrace.recordPoints[300] = 200;
    v.view.plotAcquiredTrace();
    EXPECT_EQ(v.status(), "PASS") << "the graph is no sweep";

    // A level a float cannot hold exactly stays on a line at that level.
    v.upperTable("9.6");
    v.sweep(kDetailed, {{300, 199}});
    EXPECT_EQ(v.status(), "PASS") << "9.6 dBm on a line at 9.6 dBm";
}

TEST(LimitLinesView, MarkerToWorstPutsMarkerOneOnTheWorstPoint) {
    Limits v;
    v.upperTable("-20");
    v.sweep(kDetailed, {{300, 200}, {600, 150}});
    v.ctx.graph.setCursorX(1, 10);
    v.view.onMenu(MarkerToWorst);
    EXPECT_DOUBLE_EQ(v.cursor(1), 300);
    EXPECT_EQ(v.text(Marker1FrequencyEdit), "996.0000M");
    EXPECT_EQ(v.text(Marker1LevelEdit), "10.0");
    EXPECT_EQ(v.wire(), "");

    // Zoomed in on the right half, the worst point lies left of the window.
    v.sweep(kDetailed, {{100, 200}, {600, 150}});
    v.select(XZoomList, 1);
    v.scroll(HorizontalScroll, ScrollAction::Position, 500);
    v.view.onMenu(MarkerToWorst);
    EXPECT_DOUBLE_EQ(v.cursor(1), 100) << "600 is display point 100 of the window";
    EXPECT_EQ(v.plot(kUpperPlot).size(), 501u) << "the lines follow the zoom";
    EXPECT_EQ(v.plot(kUpperPlot)[250], -20);
    EXPECT_TRUE(std::isnan(v.plot(kUpperPlot)[251]));
}

TEST(LimitLinesView, LinesAreComparedInTheUnitOfTheSweep) {
    Limits v;
    v.upperTable("-20");
    v.select(UnitList, 1);  // dBuV: every level 107 dB higher, the line too
    EXPECT_EQ(v.ctx.settings.referenceUnit, 1);
    v.sweep(kDetailed, {{300, 200}, {600, 150}});
    EXPECT_EQ(v.plot(1)[300], 117);
    EXPECT_EQ(v.plot(kUpperPlot)[300], 87);
    EXPECT_EQ(v.status(), "FAIL 2 points, worst +30.0 dB at 996.0000 MHz");

    // In a field-strength unit the lines in dBm cannot be compared.
    v.ctx.settings.measurementMode = MeasEf;
    v.sweep(acquiredTraceKind(v.ctx.settings, true), {{300, 200}});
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
    v.sweep(kDetailed, {});  // -66 dBm everywhere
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
    v.sweep(kDetailed, {{300, 200}});
    const LimitSetup before = v.view.limitLines().setup();
    v.view.onMenu(EditLimitLines);  // no answer: Cancel
    EXPECT_EQ(v.dialogs.limitLinesShown, 2);
    EXPECT_EQ(v.view.limitLines().setup(), before);
    EXPECT_EQ(v.status(), "FAIL 1 point, worst +30.0 dB at 996.0000 MHz");

    // A refused OK leaves them too: the scripted user gives up after the message.
    v.openDialog([](LimitLinesDialog& d) { d.side(LimitSide::Upper).rows[0].level = "x"; });
    EXPECT_EQ(v.view.limitLines().setup(), before);
}

TEST(LimitLinesView, WithoutLinesTheGraphAndTheStatusLineAreToldNothing) {
    Limits v;
    int limitPlotChanges = 0;
    v.ctx.graph.setListener([&](GraphControl::Change c, int n) {
        if (c == GraphControl::Change::Plot && n > GraphControl::kPlots) ++limitPlotChanges;
    });
    v.sweep(kDetailed, {{300, 200}});
    v.sweep(kDetailed, {{300, 150}});
    EXPECT_EQ(limitPlotChanges, 0);
    EXPECT_EQ(v.status(), "");
    EXPECT_EQ(v.ctx.status.text(StatusField::Limits), "");
}

// The sweep shown is the verdict; each hold that is on is judged after it
// and named, as it takes each sweep and when it is switched or restarted.
TEST(LimitLinesView, EachHoldIsJudgedAfterTheSweepShown) {
    Limits v;
    v.upperTable("-20");
    v.view.onMenu(MaxHold);
    v.view.onMenu(MinHold);
    v.sweep(kDetailed, {{400, 120}});
    EXPECT_EQ(v.status(), "PASS   Max hold: PASS   Min hold: PASS");
    v.sweep(kDetailed, {{300, 200}});
    EXPECT_EQ(v.status(),
              "FAIL 1 point, worst +30.0 dB at 996.0000 MHz   "
              "Max hold: FAIL 1 point, worst +30.0 dB at 996.0000 MHz   Min hold: PASS");
    v.sweep(kDetailed, {{400, 120}});
    EXPECT_EQ(v.status(),
              "PASS   Max hold: FAIL 1 point, worst +30.0 dB at 996.0000 MHz   Min hold: PASS")
        << "the max hold keeps the failure the live trace no longer shows";
    EXPECT_EQ(v.view.limitLines().holdCheck(HoldKind::Max).failingPoints, 1);
    EXPECT_EQ(v.view.limitLines().holdCheck(HoldKind::Average).verdict, LimitVerdict::NoLines)
        << "off";

    v.view.onMenu(RestartHolds);
    EXPECT_EQ(v.status(), "PASS") << "the holds hold nothing until the next sweep";
    v.sweep(kDetailed, {{400, 120}});
    EXPECT_EQ(v.status(), "PASS   Max hold: PASS   Min hold: PASS");
    v.view.onMenu(MinHold);
    EXPECT_EQ(v.status(), "PASS   Max hold: PASS");
}

// A recorded sweep replayed is judged as it is shown, from its own levels and
// settings; closing the replay brings back the live sweep's verdict.
TEST(LimitLinesView, AReplayedSweepIsJudgedAndTheLiveOneAfterIt) {
    TempFolder folder;
    const std::string path = folder.name("tone.rfvrec");
    {
        Limits rec;
        SweepShape shape;
        shape.centerHz = 1e9;
        shape.span = rec.ctx.settings.span;
        shape.hzPerPoint = 20e3;
        shape.points = 1001;
        shape.scale = 1;
        shape.topLevel = 10;
        std::vector<float> levels(1001, -60.0f);
        RecordingWriter writer;
        ASSERT_TRUE(writer.open(path));
        for (int n = 0; n < 2; ++n) {
            levels[500] = n == 0 ? -10.0f : -30.0f;  // 1 GHz
            ASSERT_TRUE(writer.add(
                {std::uint64_t(n + 1), 1714564800000 + n * 100, 1, &shape, levels}, n * 100));
        }
        ASSERT_TRUE(writer.close());
    }
    Limits v;
    v.upperTable("-20");
    v.sweep(kDetailed, {{300, 120}});
    ASSERT_EQ(v.status(), "PASS");

    ASSERT_TRUE(v.view.replay().open(path));
    EXPECT_EQ(v.status(), "FAIL 1 point, worst +10.0 dB at 1.0000 GHz");
    v.view.onReplay(ReplayAction::Step, 1);
    EXPECT_EQ(v.status(), "PASS");
    v.view.onReplay(ReplayAction::Step, -1);
    v.view.onMenu(MarkerToWorst);
    EXPECT_TRUE(v.view.replay().isOpen()) << "the View menu's limit commands keep the replay";
    EXPECT_DOUBLE_EQ(v.cursor(1), 500);

    v.view.onReplay(ReplayAction::Close);
    EXPECT_EQ(v.status(), "PASS");
}

// A trace loaded from a file is shown as the live one, and judged so.
TEST(LimitLinesView, ALoadedTraceIsJudged) {
    TempFolder folder;
    Limits v;
    v.upperTable("-20");
    constexpr int kNormal = 0;  // 251 points, four display points apart
    v.sweep(kNormal, {{75, 200}});
    v.dialogs.saveAnswers = {folder.name("peak.dat")};
    v.view.onMenu(SaveData);
    v.sweep(kNormal, {});
    ASSERT_EQ(v.status(), "PASS");
    v.dialogs.openAnswers = {folder.name("peak.dat")};
    v.view.onMenu(LoadPcTraceOnly);
    EXPECT_EQ(v.status(), "FAIL 1 point, worst +30.0 dB at 996.0000 MHz");
}

// The lines in force come back at the next start, as the dialog's OK kept
// them; a store that cannot be written says so once.
TEST(LimitLinesView, TheLinesAreKeptBetweenRuns) {
    LimitSetup kept;
    {
        Limits v;
        v.openDialog([](LimitLinesDialog& d) {
            d.side(LimitSide::Upper).source = LineSource::Table;
            d.side(LimitSide::Upper).rows = {{"995M", "-20"}, {"1.005G", "-25"}};
            d.side(LimitSide::Lower).source = LineSource::Trace;
            d.side(LimitSide::Lower).trace = 4;
            d.side(LimitSide::Lower).offset = "-6";
            d.setInterpolation(Interpolation::LogFrequency);
        });
        EXPECT_EQ(v.store.limitSetupWrites, 1);
        kept = v.store.limitSetup;
        EXPECT_EQ(kept, v.view.limitLines().setup());
        v.view.onMenu(EditLimitLines);  // Cancel writes nothing
        EXPECT_EQ(v.store.limitSetupWrites, 1);

        v.store.limitSetupWriteError = "Read-only file system";
        v.upperTable("-30");
        v.upperTable("-40");
        ASSERT_EQ(v.dialogs.messages.size(), 1u) << "said once";
        EXPECT_EQ(v.dialogs.messages[0].text,
                  "The limit lines could not be saved: Read-only file system");
    }
    EXPECT_EQ(kept.lower.trace, 4);
    TestSeams seams;
    seams.store.limitSetup = kept;
    CRFV520View view(seams.seams());
    view.firstUpdate();
    EXPECT_EQ(view.limitLines().setup(), kept);
    EXPECT_FALSE(view.context().graph.plot(kUpperPlot).y.empty()) << "drawn at once";
}
