// The sweep history in the view: what a fetched trace puts into it, the View
// menu's holds, waterfall and recording, and a recording replayed on the
// graph, all against a scripted instrument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/history_part.h"
#include "app/menu_ids.h"
#include "app/replay_part.h"
#include "history/recording.h"
#include "instrument_port.h"
#include "model/control_ids.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The view's onTimer() takes timer ids as int, so the ViewTimer values are cast once here.
constexpr int kStartup = static_cast<int>(ViewTimer::Startup);
constexpr int kCompletion = static_cast<int>(ViewTimer::Completion);
constexpr int kReplayTick = static_cast<int>(ViewTimer::ReplayTick);
constexpr int kFlush = static_cast<int>(ViewTimer::RecordingFlush);
constexpr std::int64_t kStartUtc = 1714564800000;  // 2024-05-01 12:00:00 UTC

// Always gives two upper-case digits: the mask keeps the low byte, so the four-byte buffer holds
// them and the terminator. 180 gives "B4", 5 gives "05".
std::string hex2(int v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

// The lines before TRACE, kept apart from the points so that a test can send a header alone.
// Centre 1 GHz and span 20 MHz put the first point at 990 MHz.
const std::string kHeader =
    "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\nRB 100K\r\nVB 10K\r\nSC 10\r\n";

// A normal trace record as the instrument sends it: 251 points.
std::string record(const std::vector<int>& counts) {
    // The count list may have any length, which is how the tests make short records. {100, 180}
    // ends the record with "64,B4".
    std::string r = kHeader + "TRACE\r\n";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i) r += ',';
        r += hex2(counts[i]);
    }
    return r + "\r\n";
}

// 251 counts at `floor`, one peak.
std::vector<int> trace(int floor, int peakAt = -1, int peak = 0) {
    // A negative peakAt means no peak. Otherwise it must be below 251, since the index is not
    // checked.
    std::vector<int> c(251, floor);
    if (peakAt >= 0) c[std::size_t(peakAt)] = peak;
    return c;
}

// One simulated program: the view with its fakes. Members are built in the order they are
// declared, and ViewSeams takes the fakes, so they must stay above view, and view above ctx, which
// comes from view.context(). The clock lambda captures this, so an object must not be copied or
// moved.
struct HistoryView {
    HistoryView()
        : view(ViewSeams{port, clock, dialogs, timers, window, busy, store}), ctx(view.context()) {
        // Replies by the exact text sent, line end included. sweep() replaces the SRSCURR reply
        // before each cycle; the others stay as they are here.
        port.answers = {
            {"\r\n", "ERR\r\n"},
            {"CAPT\r\n", ""},
            {"SRSCURR\r\n", record(trace(100))},
            {"MEASRES\r\n", "-23.45dBm\r\n"},
        };
        store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 1; };
        // Wall time is tied to the fake clock, so sweep times are exact and move only when a test
        // advances it.
        ctx.utcNowMs = [this] { return kStartUtc + clock.nowMs(); };
    }
    // Set store.viewOptions before calling this, because the view takes its options from the store
    // while it starts. The startup traffic is thrown away at the end, so a later takeWritten()
    // holds only what the test itself caused.
    void start() {
        view.firstUpdate();
        view.onTimer(kStartup);
        port.takeWritten();
    }

    void clickHoldRun() {
        // The control changes before the click is reported, as with a real user. The new state is
        // the opposite of the present one, so the same call serves for Run and for Hold.
        ctx.form.userChecked(HoldRunCheck, ctx.form.checked(HoldRunCheck) ? 0 : 1);
        view.onClicked(HoldRunCheck);
    }
    // One cycle that fetches this reply: Run at first, then a COMP.
    void sweep(const std::string& reply) {
        // The reply has to be in place before the cycle starts, as the fetch happens inside the
        // click or the timer call below.
        port.answers["SRSCURR\r\n"] = reply;
        // Every sweep made here is 100 ms after the one before; the replay speed and the hold
        // durations in the tests rest on this step.
        clock.advance(100);
        if (ctx.linkState.running != 1) {
            clickHoldRun();
            return;
        }
        // Once running, a fetch needs both: the COMP waiting at the port and the completion tick
        // that reads it.
        port.arrive("COMP\r\n");
        view.onTimer(kCompletion);
    }
    void sweep(const std::vector<int>& counts) { sweep(record(counts)); }
    void menu(int id) { view.onMenu(id); }

    const HistoryPart& history() const { return view.history(); }
    const SweepHistory& sweeps() const { return view.history().history(); }
    // The level a count stands for on the graph now.
    double level(int count) const {
        // Count 200 is the top of the graph and count 0 the bottom, 16 below it at scale 0 and 80
        // below it otherwise. With 80, count 180 is 8 under the top and count 100 is 40 under. It
        // uses the settings in force at the call, so during a replay it gives levels under the
        // recorded sweep's settings.
        const double top =
            ctx.referenceForSettings(ctx.settings.referenceLevel) + ctx.settings.referenceOffset;
        return top - (ctx.settings.scale == 0 ? 16 : 80) * (200 - count) / 200.0;
    }

    InstrumentPort port;
    FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    CRFV520View view;
    ViewContext& ctx;
};

}  // namespace

// Each trace fetched whole goes into the history with the time it came, the
// settings it was taken with and its levels as the graph shows them.
TEST(LiveSweeps, EveryFetchedTraceGoesIntoTheHistory) {
    HistoryView v;
    v.start();
    std::vector<std::uint64_t> told;
    // Set before the first sweep so that no id is missed; the list is compared at the end.
    v.view.history().setSweepListener([&](const SweepView& s, HistoryPart::SweepOrigin o) {
        EXPECT_EQ(o, HistoryPart::SweepOrigin::Live);
        told.push_back(s.id);
    });
    v.sweep(trace(100, 40, 180));
    ASSERT_EQ(v.sweeps().size(), 1u);
    SweepView s = v.sweeps().newest();
    EXPECT_EQ(s.timeUtcMs, kStartUtc + v.clock.nowMs());
    EXPECT_EQ(s.shape->points, 251);
    EXPECT_EQ(s.shape->centerHz, v.ctx.settings.centerFrequency);
    EXPECT_EQ(s.shape->span, v.ctx.settings.span);
    EXPECT_EQ(s.shape->referenceLevel, v.ctx.settings.referenceLevel);
    EXPECT_EQ(s.shape->unit, LevelDbm);
    EXPECT_DOUBLE_EQ(s.levels[40], v.level(180));
    EXPECT_DOUBLE_EQ(s.levels[0], v.level(100));
    // What the graph draws at the peak: display point 160.
    EXPECT_DOUBLE_EQ(v.ctx.graph.plot(1).y[160], s.levels[40]);

    // The settings are unchanged, so the second sweep joins the segment of the first rather than
    // opening a new one.
    v.sweep(trace(90));
    EXPECT_EQ(v.sweeps().size(), 2u);
    EXPECT_EQ(v.sweeps().newest().segment, s.segment);
    EXPECT_EQ(told, (std::vector<std::uint64_t>{1, 2})) << "a limit check hears of each";
}

// A failed fetch, a record whose header stops before its points, or one cut
// inside its points (a failed fetch too) brings none of this sweep: nothing
// goes in. A record of the 250 points the instrument counts brings those; the
// 251st is not delivered.
TEST(LiveSweeps, FailedAndPartialFetchesStayOut) {
    HistoryView v;
    v.start();
    // Three bad replies in a row: no record at all, a header without points, and 100 points out of
    // 251. The history is checked once, after the last of them.
    v.sweep("ERR\r\n");
    v.sweep(kHeader);  // no TRACE
    std::vector<int> cut = trace(100);
    cut.resize(100);
    v.sweep(cut);
    EXPECT_TRUE(v.sweeps().empty());

    std::vector<int> counted = trace(100);
    counted.resize(250);
    v.sweep(counted);
    ASSERT_EQ(v.sweeps().size(), 1u);
    const SweepView s = v.sweeps().newest();
    EXPECT_DOUBLE_EQ(s.levels[249], v.level(100));
    // The missing last point is kept as NaN, so the sweep still has 251 places and the gap cannot
    // be taken for a level.
    EXPECT_TRUE(std::isnan(s.levels[250]));
}

// Holds, waterfall and a recording read the sweeps; nothing more goes over
// the line for them.
TEST(LiveSweeps, NothingOnTheWireChanges) {
    TempFolder folder;
    std::string wire[2];
    // The same session twice, first with everything off and then with everything on; the two
    // transcripts must match byte for byte.
    for (int on = 0; on < 2; ++on) {
        HistoryView v;
        if (on) {
            v.store.viewOptions.maxHold = v.store.viewOptions.minHold = true;
            v.store.viewOptions.average = v.store.viewOptions.waterfall = true;
        }
        v.start();
        if (on) {
            // Recording begins after start() has emptied the transcript, so anything it sent would
            // show up in the comparison.
            v.dialogs.saveAnswers = {folder.name("wire.rfvrec")};
            v.menu(Record);
            ASSERT_TRUE(v.history().recording());
        }
        for (int n = 0; n < 4; ++n) v.sweep(trace(100 + n, n, 150));
        // A completion tick with no COMP waiting. It must not fetch, which is why four sweeps are
        // expected below and not five.
        v.view.onTimer(kCompletion);
        wire[on] = v.port.takeWritten();
        EXPECT_EQ(v.sweeps().size(), 4u);
    }
    EXPECT_EQ(wire[0], wire[1]);
}

TEST(ViewMenu, ChecksFollowTheOptionsAndChangesAreKept) {
    HistoryView v;
    v.store.viewOptions.maxHold = true;
    v.store.viewOptions.averageCount = 32;
    v.store.viewOptions.waterfall = true;
    v.start();
    EXPECT_TRUE(v.ctx.menu.checked(MaxHold));
    EXPECT_FALSE(v.ctx.menu.checked(MinHold));
    EXPECT_TRUE(v.ctx.menu.checked(Waterfall));
    EXPECT_EQ(v.history().holds().averageCount(), 32);
    for (int id : {MaxHold, MinHold, AverageHold, AverageCount, RestartHolds, StoreHoldToTrace,
                   Waterfall, WaterfallSettingsMenu, Record, OpenRecording})
        EXPECT_TRUE(v.view.menuEnabled(id)) << id;

    // Each menu command toggles: Min Hold was off and goes on, Max Hold was on and goes off. Both
    // the menu check and the stored option have to follow.
    v.menu(MinHold);
    v.menu(MaxHold);
    EXPECT_TRUE(v.ctx.menu.checked(MinHold));
    EXPECT_FALSE(v.ctx.menu.checked(MaxHold));
    EXPECT_TRUE(v.store.viewOptions.minHold);
    EXPECT_FALSE(v.store.viewOptions.maxHold);

    // 1000 is above the limit and is brought down to 256 instead of being refused; the held value
    // and the stored one must agree.
    v.dialogs.averageCountAnswers = {[](AverageCountDialog& d) {
        d.setText("1000");
        return !d.confirm();
    }};
    v.menu(AverageCount);
    EXPECT_EQ(v.history().holds().averageCount(), 256);
    EXPECT_EQ(v.store.viewOptions.averageCount, 256);

    v.dialogs.waterfallAnswers = {[](WaterfallSettingsDialog& d) {
        d.setRowsText("1200");
        d.checkFollow(false);
        d.setTopText("-20");
        d.setBottomText("-100.5");
        d.selectPalette(2);
        return !d.confirm();
    }};
    v.menu(WaterfallSettingsMenu);
    const WaterfallSettings& w = v.history().waterfall().settings();
    EXPECT_EQ(w.rows, 1200);
    EXPECT_FALSE(w.followReference);
    EXPECT_DOUBLE_EQ(w.bottom, -100.5);
    EXPECT_EQ(w.palette, Palette::Hot);
    EXPECT_EQ(v.store.viewOptions.waterfallSettings, w);

    // Cancel changes nothing.
    const int writes = v.store.viewOptionsWrites;
    // Each dialog's single scripted answer was used up above, so both now end without one. The
    // write counter shows that not even an unchanged set of options is saved.
    v.menu(AverageCount);
    v.menu(WaterfallSettingsMenu);
    EXPECT_EQ(v.store.viewOptionsWrites, writes);

    v.store.viewOptionsWriteError = "Read-only file system";
    // Two toggles mean two failed writes, but the user is told only about the first.
    v.menu(Waterfall);
    v.menu(Waterfall);
    ASSERT_EQ(v.dialogs.messages.size(), 1u) << "said once";
    EXPECT_EQ(v.dialogs.messages[0].text,
              "The view options could not be saved: Read-only file system");
}

// The holds are plots of their own over the live trace, which stays; they
// follow the zoom with it.
TEST(ViewMenu, HoldsAreDrawnOverTheLiveTrace) {
    HistoryView v;
    v.store.viewOptions.maxHold = v.store.viewOptions.average = true;
    v.start();
    EXPECT_FALSE(v.ctx.graph.plot(GraphControl::kMaxHoldPlot).visible) << "no sweep yet";
    // Peaks at points 10 and 200, which are display points 40 and 800, as the 251 points are
    // spread four display steps apart over 1001. Max hold must show both, though neither sweep has
    // both.
    v.sweep(trace(100, 10, 180));
    v.sweep(trace(100, 200, 170));
    const auto& max = v.ctx.graph.plot(GraphControl::kMaxHoldPlot);
    EXPECT_TRUE(max.visible);
    ASSERT_EQ(max.y.size(), 1001u);
    EXPECT_DOUBLE_EQ(max.y[40], v.level(180));
    EXPECT_DOUBLE_EQ(max.y[800], v.level(170));
    EXPECT_DOUBLE_EQ(v.ctx.graph.plot(1).y[40], v.level(100)) << "the live trace stays";
    const auto& average = v.ctx.graph.plot(GraphControl::kAveragePlot).y;
    // The average is taken over power, not over the dB values. When the levels are 32 dB apart,
    // the result is about 3 dB under the higher one, where a plain mean would be 16 dB under it.
    EXPECT_NEAR(
        average[40],
        10 * std::log10((std::pow(10, v.level(180) / 10) + std::pow(10, v.level(100) / 10)) / 2),
        1e-4);
    EXPECT_FALSE(v.ctx.graph.plot(GraphControl::kMinHoldPlot).visible);
    // The sweeps are 100 ms apart, so the duration still reads zero seconds. 2/16 is two sweeps
    // towards an average count of 16.
    EXPECT_EQ(v.history().status().holds, "Max hold 2 sweeps, 00:00:00  Average 2/16");

    // The zoomed hold has 501 points: half of the 1000 steps, with both ends counted.
    v.ctx.form.userSelect(XZoomList, 1);
    v.view.onListSelected(XZoomList);
    EXPECT_EQ(v.ctx.graph.plot(GraphControl::kMaxHoldPlot).y.size(), 501u);

    // Restarting empties the holds without switching them off: the plot goes until a sweep comes,
    // while the status still lists both with zero sweeps.
    v.menu(RestartHolds);
    EXPECT_FALSE(v.ctx.graph.plot(GraphControl::kMaxHoldPlot).visible);
    EXPECT_EQ(v.history().status().holds, "Max hold 0 sweeps, 00:00:00  Average 0/16");
}

// A sweep of other settings restarts every hold, and the status says so.
TEST(ViewMenu, AShapeChangeRestartsTheHoldsAndSaysSo) {
    HistoryView v;
    v.store.viewOptions.maxHold = true;
    v.start();
    v.sweep(trace(100, 10, 180));
    v.sweep(trace(100));
    EXPECT_EQ(v.history().holds().sweeps(HoldKind::Max), 2);
    // The detailed trace is fetched with SRSF, which sweep() does not script, so this test sets
    // the reply and drives the cycle by hand.
    v.port.answers["SRSF\r\n"] = record(std::vector<int>(1001, 100));
    v.menu(DetailedTrace);
    v.port.arrive("COMP\r\n");
    v.view.onTimer(kCompletion);
    EXPECT_EQ(v.sweeps().newest().shape->points, 1001);
    // One and not zero: the holds are cleared first, and then the sweep that caused the restart is
    // counted as their first.
    EXPECT_EQ(v.history().holds().sweeps(HoldKind::Max), 1);
    EXPECT_EQ(v.history().status().notice, "Holds restarted: the sweep's settings changed");
    EXPECT_NE(v.history().status().line().find("Holds restarted"), std::string::npos);
}

TEST(ViewMenu, StoreHoldToTraceKeepsTheHoldAsAStoredTrace) {
    HistoryView v;
    v.start();
    // With no hold to store, the command gives a message and opens no dialog.
    v.menu(StoreHoldToTrace);
    ASSERT_EQ(v.dialogs.messages.size(), 1u);
    EXPECT_EQ(v.dialogs.messages[0].text,
              "No hold has a sweep yet: switch on Max Hold, Min Hold or Average first.");

    v.menu(MaxHold);
    v.sweep(trace(100, 10, 180));
    v.sweep(trace(120, 30, 190));
    v.dialogs.storeHoldAnswers = {[](StoreHoldDialog& d) {
        EXPECT_EQ(d.checkedHold(), HoldKind::Max);
        EXPECT_FALSE(d.holdEnabled(HoldKind::Min));
        // The dialog counts traces from 0 while the trace set and the menu text count from 1. So
        // selectTrace(2) below is Trace 3, found at index 3 of the set and drawn on plot 4, since
        // plot 1 is the live trace.
        EXPECT_EQ(d.trace(), 1) << "Trace 2: the one after the active trace";
        d.selectTrace(2);
        return !d.confirm();
    }};
    v.menu(StoreHoldToTrace);
    const TraceSet& t = v.ctx.traces;
    EXPECT_EQ(t.traceKind[3], 0) << "a normal trace in the reference unit";
    EXPECT_TRUE(t.traceViewed[3]);
    // The hold's levels come back as counts, the greater of the two sweeps at each point: 180
    // against 120 at point 10, 190 against 100 at point 30, and 120 against 100 elsewhere.
    EXPECT_EQ(t.tracePoints[3][10], 180);
    EXPECT_EQ(t.tracePoints[3][30], 190);
    EXPECT_EQ(t.tracePoints[3][0], 120);
    EXPECT_TRUE(v.ctx.graph.plot(4).visible);
    EXPECT_DOUBLE_EQ(v.ctx.graph.plot(4).y[40], v.level(180));
}

TEST(Recording, RecordWritesEverySweepUntilItIsSwitchedOff) {
    TempFolder folder;
    HistoryView v;
    v.start();
    const std::string path = folder.name("bench.rfvrec");
    v.dialogs.saveAnswers = {path};
    v.menu(Record);
    ASSERT_EQ(v.dialogs.saveRequests.size(), 1u);
    const FileChooserRequest& asked = v.dialogs.saveRequests[0];
    EXPECT_EQ(asked.defaultExtension, "rfvrec");
    // Only the prefix and the length of the offered name are checked, not the digits of its date
    // and time.
    EXPECT_EQ(asked.initialName.substr(0, 7), "rfv520-");
    EXPECT_EQ(asked.initialName.size(), std::string("rfv520-20240501-120000.rfvrec").size());
    EXPECT_TRUE(v.ctx.menu.checked(Record));
    EXPECT_EQ(v.timers.period(kFlush), 1000);
    EXPECT_EQ(v.store.viewOptions.recordingFolder, folder.path);

    for (int n = 0; n < 5; ++n) v.sweep(trace(100, n, 190));
    EXPECT_EQ(v.history().status().recording, "Recording bench.rfvrec: 5 sweeps");
    // Read back while the recording is still open: after this tick the five sweeps must be
    // complete in the file, so a reader needs no closing step.
    v.view.onTimer(kFlush);
    RecordingReader whileRecording;
    ASSERT_TRUE(whileRecording.open(path));
    EXPECT_EQ(whileRecording.sweepCount(), 5u) << "the timer sends the sweeps to the file";

    // This sweep comes after the last flush, so it reaches the file only because switching off
    // writes what is still held. Hence six sweeps below.
    v.sweep(trace(100));
    v.menu(Record);
    EXPECT_FALSE(v.ctx.menu.checked(Record));
    EXPECT_FALSE(v.timers.isRunning(kFlush));
    RecordingReader done;
    ASSERT_TRUE(done.open(path));
    ASSERT_EQ(done.sweepCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const SweepView a = done.sweep(i);
        // Recorded sweeps are numbered from 0, but the ids of the live history start at 1.
        const SweepView b = v.sweeps().sweep(i + 1);
        EXPECT_EQ(a.timeUtcMs, b.timeUtcMs);
        EXPECT_EQ(*a.shape, *b.shape);
        EXPECT_TRUE(std::equal(a.levels.begin(), a.levels.end(), b.levels.begin()));
    }
    // The next recording is offered in the same folder.
    v.menu(Record);
    // The 8 is the length of "/rfv520-". No answer was left for this request, so no recording
    // starts and the next Record asks again.
    EXPECT_EQ(v.dialogs.saveRequests.back().initialName.substr(0, folder.path.size() + 8),
              folder.path + "/rfv520-");

    // The folders in this path do not exist, so the file cannot be created. The command must then
    // leave recording off and report the error.
    v.dialogs.saveAnswers = {folder.name("no/such/folder.rfvrec")};
    v.menu(Record);
    EXPECT_FALSE(v.history().recording());
    EXPECT_EQ(v.dialogs.messages.back().caption, "Write error");
}

namespace {

// A recording of live sweeps with their peaks at 10, 20, ... (count 190).
std::string recordSome(TempFolder& folder, int sweeps) {
    // A separate program instance makes the file, so nothing of its state reaches the view under
    // test. Peak n is at point 10 * (n + 1), which allows at most 25 sweeps: the 25th is at point
    // 250, the last one.
    HistoryView v;
    v.start();
    const std::string path = folder.name("peaks.rfvrec");
    v.dialogs.saveAnswers = {path};
    v.menu(Record);
    for (int n = 0; n < sweeps; ++n) v.sweep(trace(100, 10 * (n + 1), 190));
    // The second Record completes the file before its path is handed out.
    v.menu(Record);
    return path;
}

}  // namespace

// The sweep at the replay's position is shown as a live one is: the window
// on Hold, its trace on the graph, Peak on it; closing puts everything back.
TEST(Replay, ShowsEachSweepOnTheGraphAndPutsTheWindowBack) {
    TempFolder folder;
    const std::string path = recordSome(folder, 4);
    HistoryView v;
    v.start();
    // Differs from the recording's 1 GHz, so the test can tell whether the recorded settings are
    // shown and whether the old ones return.
    v.ctx.settings.centerFrequency = 2e9;  // not what the recording was taken at
    v.ctx.form.setText(CenterEdit, "2.0000G");
    v.sweep(trace(50));
    ASSERT_EQ(v.ctx.linkState.running, 1);
    // Copies of the live plot and of all controls, taken before the replay touches them and
    // compared after Close.
    const std::vector<double> livePlot = v.ctx.graph.plot(1).y;
    const auto formBefore = v.ctx.form.controls();
    // Emptied here so that afterHold contains only what opening the recording sends.
    v.port.takeWritten();

    v.dialogs.openAnswers = {path};
    v.menu(OpenRecording);
    EXPECT_TRUE(v.view.replay().isOpen());
    EXPECT_EQ(v.view.replay().title(), "Recording - peaks.rfvrec");
    EXPECT_EQ(v.ctx.linkState.running, 0) << "the window goes to Hold";
    EXPECT_EQ(v.ctx.settings.centerFrequency, 1e9) << "the recorded sweep's settings";
    EXPECT_EQ(v.ctx.form.text(CenterEdit), "1.0000G");
    EXPECT_DOUBLE_EQ(v.ctx.graph.plot(1).y[40], v.level(190));
    const std::string afterHold = v.port.takeWritten();

    // The second sweep has its peak at point 20, so at display point 80; the first had it at 40.
    v.view.onReplay(ReplayAction::Step, 1);
    EXPECT_EQ(v.view.replay().model().position(), 1u);
    EXPECT_DOUBLE_EQ(v.ctx.graph.plot(1).y[80], v.level(190));
    v.ctx.form.userChecked(Marker1Radio, 1);
    v.view.onClicked(Marker1Radio);
    v.view.onClicked(PeakButton);
    EXPECT_NEAR(v.ctx.graph.cursorX(1), 81.5, 2) << "Peak finds the replayed sweep's peak";
    EXPECT_TRUE(v.view.replay().isOpen()) << "Peak leaves the replay open";
    EXPECT_EQ(v.port.takeWritten().find("FREQ"), std::string::npos)
        << "the instrument hears nothing of the recorded settings";

    v.view.onReplay(ReplayAction::Close);
    EXPECT_FALSE(v.view.replay().isOpen());
    EXPECT_EQ(v.ctx.settings.centerFrequency, 2e9);
    EXPECT_EQ(v.ctx.graph.plot(1).y, livePlot);
    EXPECT_EQ(v.ctx.form.text(HoldRunCheck), "Hold") << "it stays on Hold";
    // Every control must have its earlier text again, apart from the Hold/Run button, because the
    // replay stopped a running view and closing does not start it again.
    for (const auto& [id, c] : formBefore)
        EXPECT_EQ(v.ctx.form.find(id)->text, id == HoldRunCheck ? "Hold" : c.text) << id;
    EXPECT_EQ(afterHold, "\r\n") << "only the Hold's empty line";
}

TEST(Replay, ACommandForTheInstrumentEndsTheReplayFirst) {
    TempFolder folder;
    const std::string path = recordSome(folder, 3);
    HistoryView v;
    v.start();
    ASSERT_TRUE(v.view.replay().open(path));
    // The view is on Hold, so this click asks for Run. The replay has to close before the
    // instrument is started, or live sweeps and recorded ones would share the graph.
    v.clickHoldRun();
    EXPECT_FALSE(v.view.replay().isOpen());
    EXPECT_EQ(v.ctx.linkState.running, 1);
}

TEST(Replay, PlaysOnTheTimerAndFeedsTheHolds) {
    TempFolder folder;
    const std::string path = recordSome(folder, 5);
    HistoryView v;
    v.store.viewOptions.maxHold = true;
    v.start();
    std::vector<std::uint64_t> told;
    v.view.history().setSweepListener([&](const SweepView& s, HistoryPart::SweepOrigin o) {
        EXPECT_EQ(o, HistoryPart::SweepOrigin::Replay);
        told.push_back(s.id);
    });
    // Opening already shows the first sweep, so the listener hears id 0 before playing starts.
    ASSERT_TRUE(v.view.replay().open(path));
    v.view.onReplay(ReplayAction::Speed, 4);
    v.view.onReplay(ReplayAction::PlayPause);
    EXPECT_EQ(v.timers.period(kReplayTick), ReplayPart::kTickMs);
    // The sweeps were recorded 100 ms apart: at 4x one a 25 ms.
    for (int t = 0; t < 4; ++t) {
        // Each tick is 50 ms, or 200 ms of recorded time at 4x, so it passes two sweeps: the
        // position goes 0, 2, 4. The end is reached on the second tick, and the other two must
        // change nothing.
        v.clock.advance(50);
        v.view.onTimer(kReplayTick);
    }
    EXPECT_EQ(v.view.replay().model().position(), 4u);
    EXPECT_FALSE(v.timers.isRunning(kReplayTick)) << "the end stops playing";
    const auto& max = v.ctx.graph.plot(GraphControl::kMaxHoldPlot).y;
    // All five peaks are in the hold, at display points 40 to 200. The sweeps passed over within a
    // tick were therefore fed to it too, not just the ones left on the graph.
    for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(max[std::size_t(40 * n)], v.level(190)) << n;
    EXPECT_EQ(v.history().holds().sweeps(HoldKind::Max), 5);
    EXPECT_EQ(told, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
}

TEST(Replay, ExportRangeWritesTheChosenSweeps) {
    TempFolder folder;
    const std::string path = recordSome(folder, 4);
    HistoryView v;
    v.start();
    ASSERT_TRUE(v.view.replay().open(path));
    v.dialogs.exportRangeAnswers = {[](ExportRangeDialog& d) {
        EXPECT_EQ(d.first(), 0u);
        EXPECT_EQ(d.last(), 3u);
        // Positions count from 0 and both ends are included, so 1 to 3 is three sweeps.
        d.setFirst(1);
        return !d.confirm();
    }};
    const std::string csv = folder.name("peaks.csv");
    v.dialogs.saveAnswers = {csv};
    v.view.onReplay(ReplayAction::ExportRange);
    ASSERT_EQ(v.dialogs.saveRequests.size(), 1u);
    // The offered name is the recording's own, in its folder, with the extension changed.
    EXPECT_EQ(v.dialogs.saveRequests[0].initialName, folder.name("peaks.csv"));
    const std::string text = TempFolder::read(csv);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 4u) << "a header and three sweeps";
    // The first column is the lowest frequency: 1 GHz less half of the 20 MHz span.
    EXPECT_EQ(text.substr(0, 21), "Time (UTC),990000000,");
}

TEST(Replay, ARecordingThatCannotBeShownSaysWhy) {
    TempFolder folder;
    HistoryView v;
    v.start();
    const std::string text = folder.file("text.rfvrec", "not a recording");
    EXPECT_FALSE(v.view.replay().open(text));
    EXPECT_EQ(v.dialogs.messages.back().text,
              "The recording could not be opened: " + text + ": This is not an RFV520 recording.");
    EXPECT_FALSE(v.view.replay().isOpen());

    // 25 sweeps cover 2.4 seconds, so the file has several chunks. Cutting three bytes off the end
    // spoils only the last, and the replay still opens with the rest and a message.
    const std::string path = recordSome(folder, 25);  // chunks of a second
    std::string bytes = TempFolder::read(path);
    bytes.resize(bytes.size() - 3);
    const std::string cut = folder.file("cut.rfvrec", bytes);
    EXPECT_TRUE(v.view.replay().open(cut));
    EXPECT_EQ(v.dialogs.messages.back().caption, "Recording");
    EXPECT_EQ(v.dialogs.messages.back().text.substr(0, 26), "The recording ends early: ");
}

// Closing the program during a replay keeps the instrument's settings, not
// the recorded sweep's, and completes a recording.
TEST(Replay, TheSettingsFileGetsTheInstrumentsSettings) {
    TempFolder folder;
    const std::string path = recordSome(folder, 3);
    HistoryView v;
    v.start();
    v.ctx.settings.centerFrequency = 2e9;
    v.dialogs.saveAnswers = {folder.name("open.rfvrec")};
    v.menu(Record);
    // No flush tick follows, so this sweep is in the file at the end only if closing down writes
    // it.
    v.sweep(trace(50));
    ASSERT_TRUE(v.view.replay().open(path));
    ASSERT_EQ(v.ctx.settings.centerFrequency, 1e9);
    // Closed with the replay still open: the settings in force are the recorded 1 GHz, so the
    // instrument's 2 GHz must be put back before the store is written.
    v.view.destroy();
    EXPECT_EQ(v.store.written.centerFrequency, 2e9);
    RecordingReader reader;
    ASSERT_TRUE(reader.open(folder.name("open.rfvrec")));
    // One sweep: the live one. The sweep shown by the replay must not enter the running recording.
    EXPECT_EQ(reader.sweepCount(), 1u);
}
