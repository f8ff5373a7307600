#include "app/acquisition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "instrument_port.h"
#include "link/stop_request.h"
#include "model/control_ids.h"
#include "model/word_list.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

constexpr int kAccumulate = static_cast<int>(ViewTimer::Accumulate);
constexpr int kStartup = static_cast<int>(ViewTimer::Startup);
constexpr int kCompletion = static_cast<int>(ViewTimer::Completion);
constexpr const char* kMeasurement = "-23.45dBm";

// Message boxes are recorded; the wait window is ticked as its 500 ms timer
// would, with a hook before every tick and an optional Cancel.
class TickingDialogs final : public Dialogs {
public:
    void messageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    std::optional<std::string> openFile(const FileChooserRequest&) override { return {}; }
    std::optional<std::string> saveFile(const FileChooserRequest&) override { return {}; }
    bool markerConversion(MarkerConversion&) override { return false; }
    bool saveNumber(Csavenumber&) override { return false; }
    bool measuringFunction(MeasuringFunctionChoice&) override { return false; }
    bool traceSelect(TraceSelection&) override { return false; }
    bool setupSheet(SetupSheet&) override { return false; }
    bool colourEditor(ColourEditor&) override { return false; }
    void about(const AboutTexts&) override {}
    void help(const HelpContents&) override {}
    void runModal(WaitWindow& window) override {
        ++waitWindowsShown;
        if (onOpen) onOpen(window);
        ticks = 0;
        while (window.result() == WaitWindow::Result::Open && ticks < 100) {
            if (ticks + 1 == cancelAtTick) {
                window.cancel();
                break;
            }
            ++ticks;
            if (beforeTick) beforeTick(ticks);
            window.tick();
        }
        lastWaitMessage = window.message();
    }
    // Acquisition never opens the progress form.
    void showModeless(WaitWindow&) override { ADD_FAILURE() << "progress form opened"; }
    void closeModeless(WaitWindow&) override {}
    void hardCopy(HardCopyDialog&) override { ADD_FAILURE() << "hard copy opened"; }
    PrintOutcome printPicture(const Image24&, const PrintJob&) override {
        ADD_FAILURE() << "print dialog opened";
        return PrintOutcome::Cancelled;
    }

    std::vector<ShownMessage> messages;
    int waitWindowsShown = 0;
    int ticks = 0;
    int cancelAtTick = -1;
    std::string lastWaitMessage;
    std::function<void(WaitWindow&)> onOpen;
    std::function<void(int tick)> beforeTick;
};

// Notes how far the line had got when the cycle's later steps ran.
class CycleView final : public CRFV520View {
public:
    CycleView(const ViewSeams& seams, const InstrumentPort& port)
        : CRFV520View(seams), port_(port) {}
    void refreshMarkerReadouts() override {
        writtenAtMarkers = port_.written();
        CRFV520View::refreshMarkerReadouts();
    }
    void placeChannelPowerCursors() override { cursorsPlaced.push_back({MeasCp, now()}); }
    void placeAdjacentChannelCursors() override { cursorsPlaced.push_back({MeasAcp, now()}); }
    void placeOccupiedBandwidthCursors() override { cursorsPlaced.push_back({MeasObw, now()}); }

    struct Placement {
        int mode;
        std::string written;  // the bytes on the line by then
    };
    std::string writtenAtMarkers;
    std::vector<Placement> cursorsPlaced;

private:
    std::string now() const { return port_.written(); }
    const InstrumentPort& port_;
};

std::string hex2(int v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

int pointValue(int i, int seed) {
    return (i * 7 + seed) % 201;
}

// A trace record reply with `values` points (250 for SRSCURR, 1000 for SRSF).
std::string recordReply(int values, int seed = 1) {
    std::string r =
        "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\n"
        "RB 100K\r\nVB 10K\r\nSC 10\r\nTRACE\r\n";
    for (int i = 0; i < values; ++i) {
        if (i) r += ',';
        r += hex2(pointValue(i, seed));
    }
    return r + "\r\n";
}

const std::string kCycle = "SRSCURR\r\nMEASRES\r\nCAPT\r\n";

// A view after its start-up against an attached instrument (the PC's settings
// sent, the start-up timer fired), on Hold, with the line log cleared.
struct Acq {
    Acq()
        : view(ViewSeams{port, clock, dialogs, timers, window, busy, store}, port),
          ctx(view.context()) {
        port.answers = {
            {"\r\n", "ERR\r\n"},
            {"CAPT\r\n", ""},
            {"SRSCURR\r\n", recordReply(250)},
            {"SRSF\r\n", recordReply(1000)},
            {"MEASRES\r\n", std::string(kMeasurement) + "\r\n"},
        };
        store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 1; };
        view.firstUpdate();
        fire(kStartup);
        port.takeWritten();
        messagesAtStart = dialogs.messages.size();
    }

    // A timer expiry, only for a running timer.
    void fire(int id) {
        ASSERT_TRUE(timers.isRunning(id)) << "timer " << id;
        view.onTimer(id);
    }
    void clickHoldRun() {
        ctx.form.userChecked(HoldRunCheck, ctx.form.checked(HoldRunCheck) ? 0 : 1);
        view.onClicked(HoldRunCheck);
    }
    void run() {
        clickHoldRun();
        ASSERT_EQ(ctx.linkState.running, 1);
        port.takeWritten();
    }
    bool newMessages() const { return dialogs.messages.size() > messagesAtStart; }
    std::string selectedSweep() const {
        return ctx.form.item(SweepTimeList, ctx.form.selected(SweepTimeList));
    }
    int storedPoint(int i) const {
        return ctx.traces.tracePoints[static_cast<std::size_t>(ctx.traces.activeTrace)]
                                     [static_cast<std::size_t>(i)];
    }

    InstrumentPort port;
    FakeClock clock;
    TickingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    CycleView view;
    ViewContext& ctx;
    std::size_t messagesAtStart = 0;
};

}  // namespace

TEST(AcquisitionCycle, RunFetchesAtOnceThenCapturesAndFollowsEachCompletion) {
    Acq a;
    ASSERT_TRUE(a.timers.isRunning(kCompletion)) << "the start-up timer starts the poll";
    ASSERT_EQ(a.ctx.linkState.running, 0);

    a.ctx.liveTrace.recordNumber = 7;  // as a memory load leaves it
    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), kCycle) << "the first trace comes before any CAPT";
    EXPECT_EQ(a.ctx.liveTrace.recordNumber, 0);
    EXPECT_EQ(a.ctx.linkState.running, 1);
    EXPECT_EQ(a.ctx.form.text(HoldRunCheck), "Run");
    EXPECT_EQ(a.ctx.form.checked(HoldRunCheck), 1);
    EXPECT_EQ(a.timers.period(kCompletion), 500);
    EXPECT_FALSE(a.timers.isRunning(kAccumulate));
    EXPECT_EQ(a.ctx.form.text(ResultEdit), kMeasurement);
    EXPECT_EQ(a.view.writtenAtMarkers, "SRSCURR\r\n") << "readouts follow the fetch";

    // A normal trace: kind 0, 251 points go into the active trace.
    EXPECT_EQ(a.ctx.options.detailedTrace, 0);
    EXPECT_EQ(a.ctx.traces.traceKind[1], 0);
    for (int i : {0, 1, 100, 249}) EXPECT_EQ(a.storedPoint(i), pointValue(i, 1)) << i;
    EXPECT_EQ(a.storedPoint(260), 0);

    // The sweep is not done yet: polls find nothing and send nothing.
    a.fire(kCompletion);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");

    // COMP arrives between two polls: the next poll takes it up and the
    // next CAPT follows that cycle.
    a.port.arrive("COMP\r\n");
    EXPECT_EQ(a.port.takeWritten(), "");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), kCycle);
    EXPECT_EQ(a.port.pending(), "");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "") << "one COMP, one cycle";
}

// Once the program is to end, a completion that comes starts no cycle: no
// fetch, and no new capture left running on the instrument.
TEST(AcquisitionCycle, NothingGoesOutOnceTheProgramIsToEnd) {
    Acq a;
    StopRequest stop;
    a.ctx.link.setStopRequest(&stop);
    a.run();
    a.port.arrive("COMP\r\n");
    stop.request();
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
}

// A completion is taken up however the line splits it over the polls; bytes
// that do not start one are dropped.
TEST(AcquisitionCycle, ACompletionInPiecesStartsACycleOtherBytesDoNot) {
    const struct {
        std::vector<std::string> arrivals;  // one per poll
        int cycles;
    } cases[] = {
        {{"COMP\r\n"}, 1},     {{"comp\r\n"}, 1},  // letter case ignored
        {{"CO", "MP\r\n"}, 1}, {{"C", "OMP\r\n"}, 1}, {{"C", "O", "M", "P"}, 1},
        {{"OK\r\n"}, 0},       {{"COM"}, 0},          {{"CO", "OK\r\n", "MP"}, 0},
        {{"XCOMP\r\n"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrivals.size() > 1 ? c.arrivals[0] + "|" + c.arrivals[1] : c.arrivals[0]);
        Acq a;
        a.run();
        int cycles = 0;
        for (const auto& bytes : c.arrivals) {
            a.port.arrive(bytes);
            a.fire(kCompletion);
            std::string w = a.port.takeWritten();
            if (w == kCycle)
                ++cycles;
            else
                EXPECT_EQ(w, "");
        }
        EXPECT_EQ(cycles, c.cycles);
    }
}

// Records what the view asks of the port's input watch.
struct RecordingWatch final : PortInputWatch {
    void watch(bool on) override { watching = on; }
    bool watching = false;
};

// The watch is on while a capture is out: an arrival runs the poll at once.
TEST(AcquisitionCycle, InputArrivingWhileACaptureIsOutIsTakenUpAtOnce) {
    Acq a;
    RecordingWatch watch;
    a.ctx.inputWatch = &watch;
    a.run();
    EXPECT_TRUE(watch.watching) << "CAPT is out";
    a.port.arrive("CO");
    a.view.onPortInput();
    EXPECT_EQ(a.port.takeWritten(), "");
    EXPECT_TRUE(watch.watching);
    a.port.arrive("MP\r\n");
    a.view.onPortInput();
    EXPECT_EQ(a.port.takeWritten(), kCycle);
    EXPECT_TRUE(watch.watching) << "the next CAPT";

    // Readable with nothing to read (a hung-up line): the tick polls alone.
    a.view.onPortInput();
    EXPECT_FALSE(watch.watching);

    // Hold stops watching; a start of a completion from before it counts no more.
    a.port.arrive("CO");
    a.fire(kCompletion);
    watch.watching = true;
    a.clickHoldRun();
    EXPECT_FALSE(watch.watching);
    a.port.arrive("MP\r\n");
    a.view.onPortInput();
    EXPECT_FALSE(watch.watching);
    a.clickHoldRun();
    a.port.takeWritten();
    a.port.arrive("MP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
}

// Bytes left in the reply buffer by an older exchange never complete a poll
// that read only part of a completion.
TEST(AcquisitionCycle, StaleReplyBytesDoNotCompleteAPartialPoll) {
    Acq a;
    a.run();
    std::memcpy(a.ctx.link.replyData(), "COMP\r\n", 6);
    a.port.arrive("CO");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
}

// A COMP that never comes stops nothing for good: after the sweep time and 2 s
// the capture counts as lost and a new one is started, as the next command
// exchange would start one.
TEST(AcquisitionCycle, ALostCompletionStartsANewCapture) {
    Acq a;
    ASSERT_EQ(a.ctx.settings.sweepTime, 2);  // 0.1 s: lost after 2100 ms
    a.run();
    a.port.arrive("COsP\r\n");  // one corrupted byte
    a.fire(kCompletion);
    a.clock.advance(2100);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "") << "not yet lost";
    a.clock.advance(1);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "\r\nCAPT\r\n");
    EXPECT_FALSE(a.newMessages()) << "the instrument answered: nothing to tell";

    // The new capture has its own deadline, and its COMP is followed.
    a.clock.advance(2000);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), kCycle);

    // A capture that a failed exchange left paused is started again alike.
    a.view.pauseCapture();
    a.port.takeWritten();
    a.clock.advance(2101);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "\r\nCAPT\r\n");
}

// Stray bytes ahead of a sweep's COMP (the tail of a garbled reply) are
// dropped before CAPT goes out, so the poll reads the COMP from its start.
TEST(AcquisitionCycle, StrayBytesAreDroppedBeforeTheCapture) {
    Acq a;
    a.port.onLine = [&](const std::string& line) {
        if (line == "MEASRES\r\n") a.port.arriveAfterNextRead("x#");
    };
    a.run();
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), kCycle);
}

// A pulled cable: the connection message once and a lasting "no reply"; no
// more captures, but every second the port is opened again by its path and
// the line probed. Once the instrument answers, its settings are read back
// before Run goes on, and the window says so. Lost again, the message comes
// again.
TEST(AcquisitionCycle, ASilentLineIsRetriedUntilItAnswersThenItsSettingsAreReadAgain) {
    Acq a;
    a.ctx.settings.sweepTime = 4;  // 1 s: lost after 3000 ms
    a.run();
    const auto answers = a.port.answers;
    a.port.answers = {};
    a.port.fallback = "";
    const ShownMessage lost{"Please check connection with KVA710.", "Communication error",
                            MessageIcon::Warning};
    a.clock.advance(3001);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "\r\n\r\n") << "the empty lines, then no CAPT";
    ASSERT_EQ(a.dialogs.messages.size(), a.messagesAtStart + 1);
    EXPECT_EQ(a.dialogs.messages.back(), lost);
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);
    EXPECT_EQ(a.ctx.status.text(StatusField::Link), "No reply from the instrument \u2014 retrying");

    for (int attempt = 0; attempt < 3; ++attempt) {
        const int opens = a.port.opens;
        a.clock.advance(500);
        a.fire(kCompletion);
        EXPECT_EQ(a.port.takeWritten(), "") << "not yet: " << attempt;
        a.clock.advance(500);
        a.fire(kCompletion);
        EXPECT_EQ(a.port.takeWritten(), "\r\n\r\n") << "the probe: " << attempt;
        EXPECT_EQ(a.port.opens, opens + 1) << "opened again by its path";
    }
    EXPECT_EQ(a.dialogs.messages.size(), a.messagesAtStart + 1) << "said once";
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);

    // Back, with settings of its own: All Reading first, then the cycle.
    a.port.answers = answers;
    a.port.answers["SPAN?\r\n"] = "200M\r\n";
    a.port.fallback = "OK\r\n";
    a.clock.advance(1000);
    a.fire(kCompletion);
    const std::string w = a.port.takeWritten();
    EXPECT_EQ(w.rfind("\r\n\r\nMODEL\r\nFREQ?\r\nSPAN?\r\n", 0), 0u) << w;
    ASSERT_GE(w.size(), kCycle.size());
    EXPECT_EQ(w.substr(w.size() - kCycle.size()), kCycle) << "then Run goes on";
    EXPECT_NE(w.find("SWEEP"), std::string::npos) << "All Reading to its end";
    EXPECT_EQ(a.ctx.settings.span, 10) << "the instrument's span, 200M";
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Note);
    EXPECT_EQ(a.ctx.status.text(StatusField::Link), "The line is back. Settings read again from the instrument.");
    EXPECT_EQ(a.dialogs.messages.size(), a.messagesAtStart + 1);

    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), kCycle);
    a.port.answers = {};
    a.port.fallback = "";
    a.clock.advance(3001);
    a.fire(kCompletion);
    EXPECT_EQ(a.dialogs.messages.size(), a.messagesAtStart + 2);
}

// A device that has gone (an adapter unplugged): each retry tries its path
// and costs no wait while it is not there; plugged in again, Run goes on.
TEST(AcquisitionCycle, AVanishedDeviceIsOpenedAgainWhenItComesBack) {
    Acq a;
    a.run();
    a.port.answers.clear();
    a.port.fallback = "";
    a.port.close();  // the descriptor is dead
    a.port.openFails = true;
    a.clock.advance(2101);
    a.fire(kCompletion);
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);
    a.clock.forgetSleeps();
    for (int attempt = 0; attempt < 2; ++attempt) {
        a.clock.advance(1000);
        a.fire(kCompletion);
    }
    EXPECT_TRUE(a.clock.sleeps().empty()) << "an open that fails is not waited for";

    Acq fresh;
    a.port.answers = fresh.port.answers;
    a.port.fallback = "OK\r\n";
    a.port.openFails = false;
    const int opens = a.port.opens;
    a.clock.advance(1000);
    a.fire(kCompletion);
    EXPECT_EQ(a.port.opens, opens + 1);
    const std::string w = a.port.takeWritten();
    EXPECT_EQ(w.substr(w.size() - kCycle.size()), kCycle) << w;
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Note);
}

// In the accumulating modes a cycle that gets no reply at all says so and
// leaves the retries to the poll's tick, whose period does not follow the
// sweep time; back, RUN starts the accumulation again.
TEST(AcquisitionCycle, ASilentLineInAnAccumulatingModeIsRetriedOnThePollsTick) {
    Acq a;
    a.ctx.settings.calculation = CalcMax;
    a.ctx.settings.sweepTime = 7;  // 30 s: timer 1 every 55 s
    a.run();
    const auto answers = a.port.answers;
    a.port.answers = {};
    a.port.fallback = "";
    a.fire(kAccumulate);
    EXPECT_EQ(a.port.takeWritten(), "SRSCURR\r\nMEASRES\r\n");
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);
    EXPECT_TRUE(a.timers.isRunning(kCompletion));
    a.fire(kAccumulate);
    EXPECT_EQ(a.port.takeWritten(), "") << "no fetch over a silent line";

    a.port.answers = answers;
    a.port.fallback = "OK\r\n";
    a.clock.advance(1000);
    a.fire(kCompletion);
    const std::string w = a.port.takeWritten();
    EXPECT_NE(w.find("MODEL\r\n"), std::string::npos);
    const std::string tail = "RUN\r\nSRSCURR\r\nMEASRES\r\n";
    EXPECT_EQ(w.substr(w.size() - tail.size()), tail) << w;
    EXPECT_FALSE(a.timers.isRunning(kCompletion));
    EXPECT_TRUE(a.timers.isRunning(kAccumulate));
}

// Hold stops the retries and the "no reply" state; Run looks at the line
// first and reads the settings back once it answers.
TEST(AcquisitionCycle, RunAfterASilentLineLooksAtItFirst) {
    Acq a;
    a.run();
    const auto answers = a.port.answers;
    a.port.answers = {};
    a.port.fallback = "";
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);  // a cycle without replies
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);
    a.clickHoldRun();
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::None);
    a.port.takeWritten();

    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), "\r\n\r\n") << "the probe alone";
    EXPECT_EQ(a.ctx.status.kind(StatusField::Link), StatusModel::Kind::Lasting);
    a.clickHoldRun();
    a.port.takeWritten();
    a.port.answers = answers;
    a.port.fallback = "OK\r\n";
    a.clickHoldRun();
    const std::string w = a.port.takeWritten();
    EXPECT_EQ(w.rfind("\r\n\r\nMODEL\r\n", 0), 0u) << w;
    EXPECT_EQ(w.substr(w.size() - kCycle.size()), kCycle);
    EXPECT_EQ(a.ctx.status.text(StatusField::Link), "The line is back. Settings read again from the instrument.");
}

// Each sweep rewrites the reference and the marker readouts; what the user
// has typed, or stepped with the up-down button, stays until Enter sends it.
// The line carries the same cycle either way.
TEST(AcquisitionCycle, SweepsKeepTheReferenceEntryUntilEnterTakesItUp) {
    Acq a;
    a.run();
    ASSERT_EQ(a.ctx.form.text(ReferenceEdit), "10");
    auto step = [&] {
        a.ctx.form.userPosition(ReferenceUpDown, a.ctx.form.position(ReferenceUpDown) - 1);
        a.view.onScroll(ReferenceUpDown, ScrollAction::Position, 0);
        a.view.onScroll(ReferenceUpDown, ScrollAction::End, 0);
    };
    auto sweepByTimer = [&] {
        a.port.arrive("COMP\r\n");
        a.fire(kCompletion);
        EXPECT_EQ(a.port.takeWritten(), kCycle);
    };
    auto sweepByInput = [&] {
        a.port.arrive("COMP\r\n");
        a.view.onPortInput();
        EXPECT_EQ(a.port.takeWritten(), kCycle);
    };
    step();
    sweepByTimer();
    sweepByInput();
    EXPECT_EQ(a.ctx.form.text(ReferenceEdit), "9");
    step();  // steps on from the entry, not from the sweep's level
    sweepByInput();
    EXPECT_EQ(a.ctx.form.text(ReferenceEdit), "8");
    EXPECT_EQ(a.ctx.form.position(ReferenceUpDown), 8);

    a.view.onEditCommitted(ReferenceEdit);
    EXPECT_EQ(a.port.takeWritten(), "\r\nREF8\r\nCAPT\r\n");
    EXPECT_EQ(a.ctx.settings.referenceLevel, 8);
    // Taken up, the edit follows the sweeps again.
    a.ctx.settings.referenceLevel = -20;
    sweepByTimer();
    EXPECT_EQ(a.ctx.form.text(ReferenceEdit), "-20");

    // Typing holds the same way, and a user action that writes the edit
    // (another unit) takes it up.
    a.ctx.form.userText(ReferenceEdit, "-3");
    sweepByTimer();
    EXPECT_EQ(a.ctx.form.text(ReferenceEdit), "-3");
    a.ctx.form.userSelect(UnitList, UnitDbuv);
    a.view.onListSelected(UnitList);
    a.port.takeWritten();
    const std::string shown = a.ctx.form.text(ReferenceEdit);
    EXPECT_NE(shown, "-3");
    a.ctx.settings.referenceLevel = -30;
    sweepByTimer();
    EXPECT_NE(a.ctx.form.text(ReferenceEdit), shown);
}

TEST(AcquisitionCycle, SweepsKeepAMarkerEntryUntilTheUserMovesTheMarker) {
    Acq a;
    a.run();
    auto sweep = [&] {
        a.port.arrive("COMP\r\n");
        a.fire(kCompletion);
        EXPECT_EQ(a.port.takeWritten(), kCycle);
    };
    a.ctx.graph.setCursorX(1, 300);
    sweep();
    const std::string at300 = a.ctx.form.text(Marker1FrequencyEdit);
    EXPECT_EQ(at300, "996.0000M");

    a.ctx.form.userText(Marker1FrequencyEdit, "99");
    a.ctx.graph.setCursorX(1, 700);  // as a peak search in the zone moves it
    sweep();
    sweep();
    EXPECT_EQ(a.ctx.form.text(Marker1FrequencyEdit), "99");

    // Dragging the marker takes the edit up: it reads the marker again, and
    // keeps following it sweep after sweep.
    a.ctx.graph.userDragCursor(1, 500, false);
    EXPECT_EQ(a.ctx.form.text(Marker1FrequencyEdit), "1.0000G");
    a.ctx.graph.setCursorX(1, 300);
    sweep();
    EXPECT_EQ(a.ctx.form.text(Marker1FrequencyEdit), at300);
}

TEST(AcquisitionCycle, DetailedTraceMenuTakesEffectAtTheNextCycle) {
    Acq a;
    a.run();
    a.view.onMenu(DetailedTrace);
    EXPECT_TRUE(a.ctx.menu.checked(DetailedTrace));
    EXPECT_EQ(a.port.takeWritten(), "") << "the menu only sets the check";
    EXPECT_EQ(a.ctx.options.detailedTrace, 0);

    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "SRSF\r\nMEASRES\r\nCAPT\r\n");
    EXPECT_EQ(a.ctx.options.detailedTrace, 1);
    EXPECT_EQ(a.ctx.traces.traceKind[1], 1);
    for (int i : {0, 251, 600, 999}) EXPECT_EQ(a.storedPoint(i), pointValue(i, 1)) << i;

    a.view.onMenu(DetailedTrace);
    EXPECT_FALSE(a.ctx.menu.checked(DetailedTrace));
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), kCycle);
    EXPECT_EQ(a.ctx.options.detailedTrace, 0);
}

// A failed fetch redraws the last good trace, as the kind it was measured
// as, and a failed MEASRES leaves the last result: no error text or refusal
// reaches the Result field.
TEST(AcquisitionCycle, FailedExchangesKeepTheLastGoodTraceAndResult) {
    for (const char* reply : {"", "ERR\r\n"}) {
        SCOPED_TRACE(reply);
        Acq a;
        a.run();
        ASSERT_EQ(a.ctx.form.text(ResultEdit), kMeasurement);
        a.port.answers["SRSF\r\n"] = reply;  // silent, or refused
        a.port.answers["MEASRES\r\n"] = reply;
        a.view.onMenu(DetailedTrace);
        a.port.arrive("COMP\r\n");
        a.fire(kCompletion);
        EXPECT_EQ(a.port.takeWritten(), "SRSF\r\nMEASRES\r\nCAPT\r\n");
        EXPECT_EQ(a.ctx.form.text(ResultEdit), kMeasurement);
        EXPECT_EQ(a.ctx.traces.traceKind[1], 0) << "still the 251-point trace";
        EXPECT_EQ(a.storedPoint(100), pointValue(100, 1)) << "the old points stay";
        const std::vector<double>& drawn = a.ctx.graph.plot(1).y;
        ASSERT_EQ(drawn.size(), 1001u);
        EXPECT_EQ(drawn[400], drawn[403]) << "drawn as 251 points, four places each";
    }
}

TEST(AcquisitionCycle, BandCursorsOfTheMeasuringFunctionAfterTheResult) {
    const struct {
        int mode;
        bool placed;
    } cases[] = {{MeasOff, false}, {MeasCp, true},  {MeasAcp, true},
                 {MeasObw, true},  {MeasEf, false}, {MeasFc, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Acq a;
        a.ctx.settings.measurementMode = c.mode;
        a.clickHoldRun();
        if (!c.placed) {
            EXPECT_TRUE(a.view.cursorsPlaced.empty());
            continue;
        }
        ASSERT_EQ(a.view.cursorsPlaced.size(), 1u);
        EXPECT_EQ(a.view.cursorsPlaced[0].mode, c.mode);
        EXPECT_EQ(a.view.cursorsPlaced[0].written, "SRSCURR\r\nMEASRES\r\n");
    }
}

// Hold sends no command: pause capture ends the outstanding capture with its
// empty line, written while running is still 1, and takes up the answer.
TEST(AcquisitionCycle, HoldEndsTheOutstandingCaptureAndTakesUpWaitingReplies) {
    Acq a;
    a.run();
    int runningAtEmptyLine = -1;
    a.port.onLine = [&](const std::string& line) {
        if (line == "\r\n") runningAtEmptyLine = a.ctx.linkState.running;
    };
    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), "\r\n");
    EXPECT_EQ(runningAtEmptyLine, 1);
    EXPECT_EQ(a.port.pending(), "") << "its ERR is read";
    EXPECT_EQ(a.ctx.linkState.running, 0);

    a.run();
    a.port.arrive("COMP\r\n");
    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), "\r\n");
    EXPECT_EQ(a.port.pending(), "") << "the waiting COMP is read and dropped";
    EXPECT_EQ(a.ctx.linkState.running, 0);
    EXPECT_EQ(a.ctx.form.text(HoldRunCheck), "Hold");
    EXPECT_EQ(a.ctx.form.checked(HoldRunCheck), 0);

    // The poll keeps running but skips its cycles, and leaves the line alone.
    ASSERT_TRUE(a.timers.isRunning(kCompletion));
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
    EXPECT_EQ(a.port.pending(), "COMP\r\n");

    // Hold/Run from the menu flips the box and runs again.
    a.view.onMenu(HoldRun);
    EXPECT_EQ(a.ctx.linkState.running, 1);
    EXPECT_EQ(a.ctx.form.checked(HoldRunCheck), 1);
    EXPECT_EQ(a.port.takeWritten(), kCycle);
    a.view.onMenu(HoldRun);
    EXPECT_EQ(a.ctx.linkState.running, 0);
    EXPECT_EQ(a.port.takeWritten(), "\r\n");
    EXPECT_FALSE(a.newMessages());
}

TEST(AcquisitionCycle, AccumulatingModeRunsOnTimerOne) {
    Acq a;
    a.ctx.settings.calculation = CalcAve;
    a.ctx.settings.sweepTime = 4;  // 1 s
    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), "RUN\r\nSRSCURR\r\nMEASRES\r\n") << "no CAPT";
    EXPECT_FALSE(a.timers.isRunning(kCompletion));
    EXPECT_EQ(a.timers.period(kAccumulate), 3000);

    // The same trace again and again lengthens the period up to twice K.
    const int expected[] = {3300, 3600, 3900, 4200, 4500, 4800, 5100, 5400, 5700, 6000, 6000};
    for (int period : expected) {
        a.fire(kAccumulate);
        EXPECT_EQ(a.port.takeWritten(), "SRSCURR\r\nMEASRES\r\n");
        EXPECT_EQ(a.timers.period(kAccumulate), period);
    }
    EXPECT_EQ(a.ctx.linkState.unchangedTraceCount, 10);

    // Hold sends nothing, not even HOLD; timer 1 goes on without fetching.
    a.clickHoldRun();
    EXPECT_EQ(a.port.takeWritten(), "");
    a.fire(kAccumulate);
    EXPECT_EQ(a.port.takeWritten(), "");
    EXPECT_EQ(a.timers.period(kAccumulate), 6000);
}

TEST(AcquisitionCycle, SmallLayoutSkipsCyclesAndKeepsTheBoxOnHold) {
    for (int calculation : {CalcOff, CalcMax}) {
        SCOPED_TRACE(calculation);
        Acq a;
        a.ctx.settings.calculation = calculation;
        a.ctx.settings.sweepTime = 0;
        a.run();
        a.ctx.display.smallLayout = 1;
        a.port.arrive("COMP\r\n");
        const int timer = calculation == CalcOff ? kCompletion : kAccumulate;
        a.fire(timer);
        EXPECT_EQ(a.port.takeWritten(), "");
        EXPECT_EQ(a.port.pending(), "COMP\r\n") << "the poll does not read";
        EXPECT_TRUE(a.timers.isRunning(timer));
        EXPECT_FALSE(a.newMessages()) << "the timers skip silently";
    }

    Acq a;
    a.ctx.display.smallLayout = 1;
    // The box goes back to the state that matches Hold, without a word.
    a.clickHoldRun();
    EXPECT_EQ(a.ctx.form.checked(HoldRunCheck), 0);
    EXPECT_EQ(a.ctx.linkState.running, 0);
    EXPECT_EQ(a.port.takeWritten(), "");
    EXPECT_FALSE(a.newMessages());
}

TEST(AcquisitionTimer, RestartPicksTheTimerByCalculation) {
    const struct {
        int calculation, sweepTime, unchanged;
        int timer, period;  // timer 0: none
    } cases[] = {
        {CalcOff, 7, 0, kCompletion, 500},   {CalcOvr, 8, 5, kCompletion, 500},
        {CalcMax, 0, 0, kAccumulate, 2000},  {CalcMin, 3, 0, kAccumulate, 2000},
        {CalcAve, 4, 0, kAccumulate, 3000},  {CalcAve, 4, 10, kAccumulate, 6000},
        {CalcMin, 5, 1, kAccumulate, 5500},  {CalcMax, 6, 0, kAccumulate, 18000},
        {CalcAve, 7, 2, kAccumulate, 66000}, {CalcMax, 8, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.calculation << "/" << c.sweepTime << "/" << c.unchanged);
        Acq a;
        a.ctx.settings.calculation = c.calculation;
        a.ctx.settings.sweepTime = c.sweepTime;
        a.ctx.linkState.unchangedTraceCount = c.unchanged;
        a.timers.start(kAccumulate, 1);
        a.timers.start(kCompletion, 1);
        a.view.restartAcquisitionTimer();
        std::map<int, int> expected;
        if (c.timer) expected[c.timer] = c.period;
        EXPECT_EQ(a.timers.running(), expected);
        EXPECT_EQ(a.port.takeWritten(), "");
    }
}

TEST(AcquisitionTimer, PeriodTable) {
    const struct {
        int sweepTime, unchanged, interval, period;
    } cases[] = {
        {0, 0, 100, 2000},    {2, 0, 100, 2000}, {3, 3, 100, 2600},  {4, 0, 100, 3000},
        {4, 10, 100, 6000},   {5, 0, 100, 5000}, {6, 0, 100, 18000}, {7, 0, 100, 55000},
        {7, 10, 100, 110000}, {4, 0, 50, 1500},  {4, 2, 200, 6600},  {8, 0, 100, -1},
        {-1, 0, 100, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Acquisition::accumulatePeriodMs(c.sweepTime, c.unchanged, c.interval), c.period)
            << c.sweepTime << "/" << c.unchanged << "/" << c.interval;
}

TEST(AcquiredTraceKind, ByMeasuringFunctionAndPointCount) {
    const struct {
        int mode, antenna, probe;
        int detailed, normal;
    } cases[] = {
        {MeasEf, 0, 0, 10, 20}, {MeasEf, 1, 0, 11, 21}, {MeasEf, 2, 0, 12, 22},
        {MeasEf, 3, 0, 13, 23}, {MeasEf, 4, 0, 15, 25}, {MeasEf, 5, 0, 14, 24},
        {MeasEf, 6, 0, 38, 39}, {MeasMf, 0, 0, 16, 26}, {MeasMf, 0, 1, 17, 27},
        {MeasOff, 4, 1, 1, 0},  {MeasCp, 0, 0, 1, 0},   {MeasFc, 6, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.antenna << "/" << c.probe);
        AnalyzerSettings s;
        s.measurementMode = c.mode;
        s.efAntenna = c.antenna;
        s.mfProbe = c.probe;
        EXPECT_EQ(Acquisition::traceKindFor(s, true), c.detailed);
        EXPECT_EQ(Acquisition::traceKindFor(s, false), c.normal);
        EXPECT_EQ(pointsForKind(c.detailed), 1001);
        EXPECT_EQ(pointsForKind(c.normal), 251);
    }
}

TEST(AcquiredTraceKind, CycleSetsTheKindOfTheActiveTrace) {
    const struct {
        int mode, antenna, probe;
        bool detailed;
        const char* fetch;
        int kind;
    } cases[] = {
        {MeasEf, 4, 0, true, "SRSF\r\n", 15},
        {MeasEf, 4, 0, false, "SRSCURR\r\n", 25},
        {MeasMf, 0, 0, true, "SRSF\r\n", 16},
        {MeasMf, 0, 0, false, "SRSCURR\r\n", 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Acq a;
        a.ctx.traces.activeTrace = 3;
        a.ctx.traces.traceViewed[3] = true;
        a.ctx.settings.measurementMode = c.mode;
        a.ctx.settings.efAntenna = c.antenna;
        a.ctx.settings.mfProbe = c.probe;
        if (c.detailed) a.view.onMenu(DetailedTrace);
        a.clickHoldRun();
        EXPECT_EQ(a.port.takeWritten(), std::string(c.fetch) + "MEASRES\r\nCAPT\r\n");
        EXPECT_EQ(a.ctx.traces.traceKind[3], c.kind);
        EXPECT_EQ(a.ctx.traces.traceKind[1], kEmptyTraceKind) << "only the active trace";
        const int last = c.detailed ? 999 : 249;
        EXPECT_EQ(a.storedPoint(last), pointValue(last, 1));
        if (!c.detailed) {
            EXPECT_EQ(a.storedPoint(600), 0);
        }
    }
}

TEST(RemoteMenu, FlipsTheCheckAndBracketsItsCommand) {
    Acq a;
    a.view.onMenu(Remote);
    EXPECT_TRUE(a.ctx.menu.checked(Remote));
    EXPECT_EQ(a.ctx.options.remote, 1);
    EXPECT_EQ(a.port.takeWritten(), "REMOTEON\r\n") << "on Hold no capture to end or start";

    a.run();
    a.port.arrive("COMP\r\n");
    a.clock.forgetSleeps();
    a.view.onMenu(Remote);
    EXPECT_FALSE(a.ctx.menu.checked(Remote));
    EXPECT_EQ(a.ctx.options.remote, 0);
    // The waiting COMP is taken up, the empty line is answered ERR, and the
    // next sweep is started afterwards.
    EXPECT_EQ(a.port.takeWritten(), "\r\nREMOTEOFF\r\nCAPT\r\n");
    EXPECT_EQ(a.port.pending(), "");
    EXPECT_TRUE(a.clock.sleeps().empty());

    // An instrument that does not answer the empty line gets a second one
    // after 200 ms; a CAPT that does not go out is written once more.
    a.port.answers["\r\n"] = "";
    a.port.failOnce = "CAPT\r\n";
    a.clock.forgetSleeps();
    a.view.onMenu(Remote);
    EXPECT_EQ(a.port.takeWritten(), "\r\n\r\nREMOTEON\r\nCAPT\r\n");
    EXPECT_EQ(a.port.failedWrites, 1);
    EXPECT_EQ(a.clock.sleeps(), std::vector<int>{200});
}

TEST(RemoteMenu, AccumulatingModeHasNoCaptureToBracket) {
    Acq a;
    a.ctx.settings.calculation = CalcMax;
    a.run();
    a.view.onMenu(Remote);
    EXPECT_EQ(a.port.takeWritten(), "REMOTEON\r\n");
}

namespace {

// An instrument whose automatic set-up changes its RBW and sweep time and
// refuses the VBW one.
struct AutoTuneAcq : Acq {
    AutoTuneAcq() {
        port.answers["RBW?\r\n"] = "30K\r\n";
        port.answers["VBW?\r\n"] = "1K\r\n";
        port.answers["SWEEP?\r\n"] = "0.3\r\n";
        port.answers["VBWAUTO\r\n"] = "ERR\r\n";
        port.onLine = [this](const std::string& line) {
            if (line == "AUTO\r\n") runningAtAuto = ctx.linkState.running;
            if (line == "RBWAUTO\r\n") port.answers["RBW?\r\n"] = "1M\r\n";
            if (line == "SWEEPAUTO\r\n") port.answers["SWEEP?\r\n"] = "1\r\n";
        };
        dialogs.onOpen = [this](WaitWindow& w) {
            atOpen.form = w.form();
            atOpen.running = ctx.linkState.running;
            atOpen.holdRunChecked = ctx.form.checked(HoldRunCheck);
            atOpen.holdRunText = ctx.form.text(HoldRunCheck);
            atOpen.autoTuneText = ctx.form.text(AutoTuneCheck);
            atOpen.written = port.written();
        };
        for (int box : {RbwAutoCheck, VbwAutoCheck, SweepAutoCheck}) ctx.form.setChecked(box, 0);
    }
    void clickAutoTune() {
        ctx.form.userChecked(AutoTuneCheck, 1);
        view.onClicked(AutoTuneCheck);
    }
    // What went out after readAllSettings, which ends with MEASRES too.
    std::string afterReadAll(const std::string& w) const {
        auto at = w.find("RBWAUTO\r\n");
        return at == std::string::npos ? std::string{} : w.substr(at);
    }
    int runningAtAuto = -1;
    struct {
        WaitWindow::Form form = WaitWindow::Form::Progress;
        int running = -1, holdRunChecked = -1;
        std::string holdRunText, autoTuneText, written;
    } atOpen;
};

const std::string kAfterTuning =
    "RBWAUTO\r\nRBW?\r\nVBWAUTO\r\nSWEEPAUTO\r\nSWEEP?\r\nSRSCURR\r\nMEASRES\r\n";

}  // namespace

TEST(AutoTune, WhileRunningHoldsFirstAndStaysOnHold) {
    AutoTuneAcq a;
    a.run();
    a.dialogs.beforeTick = [&](int tick) {
        if (tick == 3) a.port.arrive("OK\r\n");
    };
    a.clickAutoTune();

    EXPECT_EQ(a.runningAtAuto, 0);
    EXPECT_EQ(a.atOpen.running, 0);
    EXPECT_EQ(a.atOpen.holdRunChecked, 0);
    EXPECT_EQ(a.atOpen.holdRunText, "Hold");
    EXPECT_EQ(a.atOpen.autoTuneText, "Auto Tuning...");
    EXPECT_EQ(a.atOpen.form, WaitWindow::Form::AutoTune);
    EXPECT_EQ(a.atOpen.written, "\r\nAUTO\r\n") << "the capture is ended before AUTO";
    EXPECT_EQ(a.dialogs.ticks, 3);
    EXPECT_EQ(a.dialogs.lastWaitMessage, "Transferring...\r\nPlease wait...");

    const std::string w = a.port.takeWritten();
    EXPECT_EQ(w.substr(0, 10), "\r\nAUTO\r\n\r\n") << "then All Reading, from its probe";
    EXPECT_NE(w.find("FREQ?\r\n"), std::string::npos);
    EXPECT_EQ(a.afterReadAll(w), kAfterTuning);
    EXPECT_EQ(w.find("CAPT"), std::string::npos);

    EXPECT_EQ(a.ctx.settings.rbw, 5);
    EXPECT_EQ(a.ctx.form.selected(RbwList), 5);
    EXPECT_EQ(a.ctx.settings.sweepTime, 4);
    EXPECT_EQ(a.selectedSweep(), "1s");
    for (int box : {RbwAutoCheck, VbwAutoCheck, SweepAutoCheck})
        EXPECT_EQ(a.ctx.form.checked(box), 1) << box;
    EXPECT_EQ(a.ctx.form.text(AutoTuneCheck), "Auto Tune");
    EXPECT_EQ(a.ctx.form.checked(AutoTuneCheck), 0);
    EXPECT_EQ(a.ctx.form.text(ResultEdit), kMeasurement);

    // Still on Hold: a completion is not followed.
    EXPECT_EQ(a.ctx.linkState.running, 0);
    a.port.arrive("COMP\r\n");
    a.fire(kCompletion);
    EXPECT_EQ(a.port.takeWritten(), "");
}

// At the full span the sweep-time list starts at 30 ms: the tuned sweep time
// is shown by its position in the shorter list.
TEST(AutoTune, SweepTimeAtItsPositionInAShortList) {
    AutoTuneAcq a;
    a.port.answers["SPAN?\r\n"] = "FULL\r\n";
    a.dialogs.beforeTick = [&](int) { a.port.arrive("OK\r\n"); };
    a.clickAutoTune();
    EXPECT_EQ(a.ctx.settings.span, 14);
    EXPECT_EQ(a.ctx.form.itemCount(SweepTimeList), 7);
    EXPECT_EQ(a.ctx.settings.sweepTime, 4);
    EXPECT_EQ(a.selectedSweep(), "1s");
}

TEST(AutoTune, TimeOutGoesOnAsAfterTuning) {
    AutoTuneAcq a;
    a.view.onMenu(AutoTune);
    EXPECT_EQ(a.atOpen.form, WaitWindow::Form::AutoTune);
    EXPECT_EQ(a.dialogs.ticks, 61);
    EXPECT_EQ(a.dialogs.lastWaitMessage, "Please check connection with KVA710.");
    EXPECT_NE(std::find(a.clock.sleeps().begin(), a.clock.sleeps().end(), 1000),
              a.clock.sleeps().end());
    EXPECT_EQ(a.afterReadAll(a.port.takeWritten()), kAfterTuning);
    EXPECT_EQ(a.ctx.form.checked(AutoTuneCheck), 0);
    EXPECT_EQ(a.ctx.linkState.running, 0);
}

TEST(AutoTune, CancelStopsAfterAuto) {
    AutoTuneAcq a;
    a.run();
    a.dialogs.cancelAtTick = 2;
    a.clickAutoTune();
    EXPECT_EQ(a.port.takeWritten(), "\r\nAUTO\r\n");
    EXPECT_EQ(a.ctx.display.numberDialogMode, 1);
    EXPECT_EQ(a.ctx.linkState.running, 0);
    EXPECT_EQ(a.ctx.form.text(HoldRunCheck), "Hold");
    EXPECT_EQ(a.ctx.form.text(AutoTuneCheck), "Auto Tune");
    EXPECT_EQ(a.ctx.form.checked(AutoTuneCheck), 0);
    for (int box : {RbwAutoCheck, VbwAutoCheck, SweepAutoCheck})
        EXPECT_EQ(a.ctx.form.checked(box), 0) << box;

    // The next Auto Tune opens the auto-tune form again.
    a.dialogs.cancelAtTick = 1;
    a.clickAutoTune();
    EXPECT_EQ(a.atOpen.form, WaitWindow::Form::AutoTune);
    EXPECT_EQ(a.port.takeWritten(), "AUTO\r\n");
}

// --- Transfers while running, as bytes on the wire ---

namespace {
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(bytes.substr(start, end - start));
    return out;
}
}  // namespace

TEST(TransfersWhileRunning, AllReadingEndsTheCaptureReadsInOrderAndCapturesAgain) {
    Acq a;
    a.run();
    a.view.onMenu(AllReading);
    const std::vector<std::string> sent = lines(a.port.takeWritten());
    // Pause capture's empty line, the menu's probe, the reading's own probe.
    std::vector<std::string> expected = {
        "",         "",          "",         "MODEL",   "FREQ?",    "SPAN?",    "REF?",
        "OFFSET?",  "UNIT?",     "CONV?",    "RBW?",    "VBW?",     "MEAS?",    "CPMODE?",
        "CPCNTR?",  "CPWIDTH?",  "ACPMODE?", "ACPOFS?", "ACPCHBW?", "ACPREF?",  "ACPREFBW?",
        "OBWMODE?", "OBWRATIO?", "OBWDB?",   "EFANT?",  "MFPROBE?", "CALC?",    "SCALE?",
        "SWEEP?",   "DET?",      "MKR?",     "PEAK?",   "PKCNTR?",  "PKWIDTH?", "VER",
        "IMP?",     "REMOTE?",   "CALCSPR?"};
    ASSERT_EQ(sent.size(), expected.size() + 4) << ::testing::PrintToString(sent);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + expected.size()), expected);
    // The PC's bandwidths and sweep go back as fixed values, then capture resumes.
    const std::size_t n = expected.size();
    EXPECT_EQ(sent[n].rfind("RBW", 0), 0u);
    EXPECT_EQ(sent[n + 1].rfind("VBW", 0), 0u);
    EXPECT_EQ(sent[n + 2].rfind("SWEEP", 0), 0u);
    for (std::size_t i = n; i < n + 3; ++i) EXPECT_EQ(sent[i].find('?'), std::string::npos);
    EXPECT_EQ(sent[n + 3], "CAPT");
}

TEST(TransfersWhileRunning, PresetEndsTheCaptureAndStaysOnHold) {
    Acq a;
    a.run();
    a.view.onMenu(Preset);
    EXPECT_EQ(a.port.takeWritten(), "\r\nPRESET\r\n") << "no CAPT: the preset is on Hold";
    EXPECT_EQ(a.ctx.linkState.running, 0);
    EXPECT_EQ(a.ctx.form.text(HoldRunCheck), "Hold");
    EXPECT_EQ(a.ctx.form.checked(HoldRunCheck), 0);
}
