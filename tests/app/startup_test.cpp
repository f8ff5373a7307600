/*
 * Runs the view's start-up, its menu transfers, the start-up timer and the shutdown against a
 * scripted instrument, port and settings store. A test sets what the store reads, whether the line
 * is attached and which commands fail, then drives the view and compares the commands sent, the
 * form, the graph and the options. Whatever start-up needs, above all store.onRead, must be set
 * before firstUpdate() or showStartForm(). The records of sent commands, errors and pauses grow
 * over a harness's life, so tests empty them between steps. destroy() closes the port and writes
 * the settings.
 */
#include <gtest/gtest.h>

#include "app/menu_ids.h"
#include "link/command_id.h"
#include "measure/panel_lists.h"
#include "model/control_ids.h"
#include "model/settings_file.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The timer calls take a plain int, so the enum value is converted once here.
constexpr int kStartup = static_cast<int>(ViewTimer::Startup);

// What the settings file holds in these tests.
void storedSettings(AnalyzerSettings& s, AppOptions& o) {
    // These values differ from the presets (1.0000G, span 7, reference 10), so a form still
    // showing presets would fail the tests.
    s.centerFrequency = 2.5e9;
    s.span = 5;
    s.measurementMode = 1;  // CP
    s.calculation = 1;      // MaxHold
    s.maxHoldCount = 4;
    s.referenceLevel = -20;
    // With the level of -20 this gives -17.5. The half makes the rounding visible: the reference
    // field has to read -18.
    s.referenceOffset = 2.5;
    s.sweepTime = 4;
    o.detailedTrace = 1;
    o.remote = 1;
}

// A scripted exchange that fails, leaving text in the reply buffer.
std::function<int(ViewContext&)> unanswered(const char* text) {
    // Returning 0 means the command failed, and the text tells how. "Read error" and "Write error"
    // count as no reply at all, while "ERR" is a refusal and so still an answer. The pointer is
    // captured as it is, so callers must pass text that outlives the script, such as a literal.
    return [text](ViewContext& c) {
        c.link.setReplyText(text);
        return 0;
    };
}

}  // namespace

// The window opens on the start form: the PC's own settings on the form and
// the graph before anything goes on the line, and in the status line the
// device being connected to, until the start-up exchange has ended.
TEST(StartupExchange, TheStartFormShowsThePcSettingsAndTheConnectionUntilTheExchangeEnds) {
    const struct {
        // Takes precedence over the COM name: the first case has comPort 0, yet the status line
        // names /dev/ttyUSB3.
        const char* device;  // given for the run
        int comPort, model, span;
        bool attached;
        const char* status;
    } cases[] = {
        {"/dev/ttyUSB3", 0, 1, 5, true, "Connecting to KVA730 on /dev/ttyUSB3\u2026"},
        {"", 2, 0, 5, false, "Connecting to KVA710 on /dev/ttyS2\u2026"},
        // The FULL span offers no 10 ms sweep: the list shows 30 ms, the
        // setting stays for the exchange.
        {"", 8, 0, fullSpanIndex(0), false, ""},  // no port to connect to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ViewHarness h;
        h.port.attached = c.attached;
        AnalyzerSettings fromFile;
        h.store.onRead = [&c, &fromFile](AnalyzerSettings& s, AppOptions& o) {
            storedSettings(s, o);
            s.span = c.span;
            // Setting 0 is the 10 ms sweep. Spans of 5 offer it; the FULL span does not.
            s.sweepTime = 0;
            o.comPort = c.comPort;
            o.model = c.model;
            // Copied after the case's own changes, so that it holds exactly what the view read.
            // The comparison further down would otherwise fail on the test's own edits.
            fromFile = s;
        };
        // Has to come before the form is shown, because the status line already names the device.
        h.ctx.link.setDeviceOverride(c.device);
        h.view.showStartForm();

        // The form is filled from the file alone. Opening the port or writing to it at this point
        // would delay the window by the time-outs of a silent line.
        EXPECT_TRUE(h.port.opened.empty());
        EXPECT_EQ(h.port.written, "");
        EXPECT_TRUE(h.sender.sent.empty());
        EXPECT_TRUE(h.dialogs.messages.empty()) << "the window is not up yet to answer";
        const FormModel& f = h.ctx.form;
        EXPECT_EQ(f.text(CenterEdit), "2.5000G");
        EXPECT_FALSE(h.items(SpanList).empty());
        EXPECT_EQ(f.selected(SpanList), c.span);
        EXPECT_EQ(h.selectedItem(SweepTimeList), c.span == 5 ? "10ms" : "30ms");
        EXPECT_NE(f.text(LeftEdgeLabel), "min freq");
        EXPECT_EQ(f.text(ReferenceEdit), "-18");
        EXPECT_TRUE(h.ctx.graph.xLabels().set) << "the X axis reads frequencies";
        // The axis uses the exact sum, -17.5, while the reference field above shows it rounded to
        // -18.
        EXPECT_DOUBLE_EQ(h.ctx.graph.axis(GraphControl::AxisY).maximum, -20 + 2.5);
        EXPECT_EQ(h.ctx.graph.plot(1).y.size(), 1001u);
        EXPECT_TRUE(h.ctx.settings == fromFile) << "no setting changes before the exchange";
        EXPECT_EQ(h.ctx.status.text(StatusField::Link), c.status);

        // The second half of the start: it does the exchange and clears the status text, also when
        // there is no port to connect to. The start-up timer is running after each of the three
        // cases.
        h.view.connectAtStart();
        EXPECT_EQ(h.ctx.status.text(StatusField::Link), "");
        EXPECT_TRUE(h.timers.isRunning(kStartup));
    }
}

// However the start-up exchange ends, its connection message is shown with
// the status line no longer saying that the window connects.
TEST(StartupExchange, TheConnectingStateHasGoneWhenTheConnectionMessageShows) {
    const struct {
        const char* name;
        bool attached;
        int startSetup;
    } cases[] = {
        {"a silent line", false, 0},
        {"All Reading cut", true, 0},
        {"All Setting cut", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        h.port.attached = c.attached;
        h.store.onRead = [&c](AnalyzerSettings&, AppOptions& o) {
            // 0 reads everything from the instrument at the start, 1 sends everything to it.
            o.startSetup = c.startSetup;
            o.comPort = 0;
        };
        // Holds two consecutive commands for either direction: centre frequency and span for
        // reading, span and reference level for setting. Two in a row without a reply end a
        // transfer. The silent line never gets this far.
        for (int id :
             {cmd::QueryCenterFrequency, cmd::QuerySpan, cmd::SetSpan, cmd::SetReferenceLevel})
            h.sender.script[id] = unanswered("Read error");
        std::vector<std::string> shownWithMessage;
        // Notes the status text at the moment of the error. Looking at it after the call could not
        // tell whether it was cleared before or after the message.
        h.sender.onConnectionError = [&h, &shownWithMessage] {
            shownWithMessage.push_back(h.ctx.status.text(StatusField::Link));
        };
        h.view.showStartForm();
        // Makes sure there was a connecting text to clear; without it the check below could pass
        // for no reason.
        ASSERT_NE(h.ctx.status.text(StatusField::Link), "");
        h.view.connectAtStart();
        // One empty string proves two things: the message came once, and the status line was
        // already clear.
        EXPECT_EQ(shownWithMessage, std::vector<std::string>{""});
    }
}

TEST(StartupExchange, NothingConnectedShowsThePcSettings) {
    ViewHarness h;
    h.store.onRead = storedSettings;
    h.view.firstUpdate();

    EXPECT_EQ(h.store.reads, 1);
    EXPECT_EQ(h.port.probeLines, 4) << "two probes of two tries each";
    EXPECT_TRUE(h.sender.sent.empty()) << "nothing is sent to a silent line";
    // Both probes failed, but the user is told once.
    EXPECT_EQ(h.sender.connectionErrors, 1);
    EXPECT_EQ(h.ctx.linkState.connected, 0);

    // The 200 ms after opening the port comes first.
    ASSERT_FALSE(h.clock.sleeps().empty());
    EXPECT_EQ(h.clock.sleeps().front(), 200);

    FormModel& f = h.ctx.form;
    EXPECT_EQ(f.text(CenterEdit), "2.5000G");
    EXPECT_EQ(f.selected(SpanList), 5);
    // The file said 1 (CP). Start-up overrides it, so a stored measuring function does not come
    // back by itself.
    EXPECT_EQ(h.ctx.settings.measurementMode, 0) << "measuring function starts OFF";
    EXPECT_EQ(f.selected(SweepTimeList), 4);
    // The row follows maxHoldCount, 4 in the file, because the stored calculation is MaxHold.
    EXPECT_EQ(h.selectedItem(NumberList), "4");
    EXPECT_FALSE(f.enabled(NumberList));
    EXPECT_EQ(f.text(AttenuatorEdit), "16");      // -20 dBm: L + 36
    EXPECT_EQ(f.position(ReferenceUpDown), -18);  // -17.5 rounds away from zero
    EXPECT_EQ(f.text(ReferenceEdit), "-18");
    EXPECT_EQ(f.text(OffsetEdit), "2.5");
    EXPECT_EQ(f.position(OffsetUpDown), 525);
    EXPECT_EQ(f.checked(Marker1Radio), 1);
    EXPECT_TRUE(h.ctx.menu.checked(DetailedTrace));
    EXPECT_TRUE(h.ctx.menu.checked(Remote));
    EXPECT_TRUE(h.ctx.menu.checked(MarkerDisplayBoth));

    // firstUpdate() leaves the last steps to this timer. With a period of 1 ms they follow almost
    // at once.
    EXPECT_TRUE(h.timers.isRunning(kStartup));
    EXPECT_EQ(h.timers.period(kStartup), 1);
    ASSERT_EQ(h.window.placements.size(), 1u);
    EXPECT_EQ(h.window.placements[0], (Rect{0, 0, 978, 748}));

    // The graph starts with a flat line at the bottom edge in plots 1 and 2.
    double bottom = -20 + 2.5 - 80;
    // The bottom edge is -97.5: the top edge of -17.5 less 80.
    for (int plot : {1, 2}) {
        const auto& y = h.ctx.graph.plot(plot).y;
        ASSERT_EQ(y.size(), 1001u) << plot;
        EXPECT_DOUBLE_EQ(y.front(), bottom);
        EXPECT_DOUBLE_EQ(y.back(), bottom);
    }
    EXPECT_EQ(h.ctx.traces.traceKind[1], kEmptyTraceKind);
    // A lower bound on purpose: the markers must be refreshed at least once, and how often is left
    // open.
    EXPECT_GE(h.view.markerRefreshes, 1);
}

// Numbers in the settings file beyond their ranges are limited before the
// start-up computes with them (the attenuator rule, the timer period).
TEST(StartupExchange, OutOfRangeNumbersFromTheFileAreLimited) {
    ViewHarness h;
    h.store.onRead = [](AnalyzerSettings& s, AppOptions& o) {
        // Goes through the real settings parser with the largest 32-bit int and with 1e999, which
        // is too big for a double. Arithmetic on such values would overflow, so they must be
        // limited beforehand.
        readSettingsText(
            "Reference level : 2147483647\r\nReference offset : 1e999\r\n"
            "Interval : 2147483647\r\nCalcuration : 1\r\nSweep time : 0\r\n",
            s, o, {});
    };
    h.view.firstUpdate();
    h.view.onTimer(kStartup);
    // The reference is held at 10, and the attenuator then reads 25. The rule of level plus 36
    // used at -20 would give 46 here, so it does not cover the whole range.
    EXPECT_EQ(h.ctx.form.text(AttenuatorEdit), "25");
    EXPECT_EQ(h.ctx.form.text(ReferenceEdit), "10");
    EXPECT_EQ(h.ctx.form.text(OffsetEdit), "0.0");
    // The limited interval of 150 gives 3000 ms, 20 ms for each unit. The unlimited value times 20
    // would not fit in an int.
    EXPECT_EQ(h.timers.period(static_cast<int>(ViewTimer::Accumulate)), 3000);  // interval 150
}

TEST(StartupExchange, AllReadingAsksInOrder) {
    ViewHarness h;
    h.port.attached = true;
    h.store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 0; };
    // Answers with OBW, which brings the measurement result reads at the end of the expected list.
    // The script sets the field itself, as a real reply would.
    h.sender.script[cmd::QueryMeasurementMode] = [](ViewContext& c) {
        c.settings.measurementMode = 3;  // OBW
        return 1;
    };
    // MinHold with a count of 0 is the case without a number, so the Number list has to show "**"
    // further down.
    h.sender.script[cmd::QueryCalculation] = [](ViewContext& c) {
        c.settings.calculation = 2;  // MinHold
        c.settings.minHoldCount = 0;
        return 1;
    };
    h.view.firstUpdate();

    std::vector<int> expected{cmd::ReadModel,
                              cmd::QueryCenterFrequency,
                              cmd::QuerySpan,
                              cmd::QueryReferenceLevel,
                              cmd::QueryReferenceOffset,
                              cmd::QueryReferenceUnit,
                              cmd::QueryConversion,
                              cmd::QueryRbw,
                              cmd::QueryVbw,
                              cmd::QueryMeasurementMode};
    // Thirteen consecutive command numbers, 207 to 219, asked straight after the measuring
    // function.
    for (int q = 207; q <= 219; ++q) expected.push_back(q);
    // Near its end the reading also sends: RBW, VBW and sweep time go back to the instrument
    // before the result is read. Moving these ahead of the queries would send values that had not
    // been read yet.
    for (int q : {cmd::QueryCalculation, cmd::QueryScale, cmd::QuerySweepTime, cmd::QueryDetection,
                  cmd::QueryMarkerMode, cmd::QueryPeakSearchMode, cmd::QueryPeakZoneCenter,
                  cmd::QueryPeakZoneWidth, cmd::ReadVersion, cmd::QueryImpedance, cmd::QueryRemote,
                  cmd::QueryMinHoldCount, cmd::QuerySpurious, cmd::SetRbw, cmd::SetVbw,
                  cmd::SetSweepTime, cmd::ReadMeasurementResult})
        expected.push_back(q);
    // OBW asks once more for a result that holds no OBW band.
    expected.push_back(cmd::ReadMeasurementResult);
    EXPECT_EQ(h.sender.sent, expected);
    EXPECT_EQ(h.sender.connectionErrors, 0);
    EXPECT_EQ(h.selectedItem(NumberList), "**");
    EXPECT_TRUE(h.ctx.form.enabled(NumberList));
    EXPECT_EQ(h.ctx.form.checked(SweepAutoCheck), 0);

    // Three 20 ms pauses between the peak queries, after the port's 200 ms.
    int pauses = 0;
    // The comparison adds 1 for each wait of exactly 20 ms, so the 200 ms wait and others are left
    // out of the count.
    for (int ms : h.clock.sleeps()) pauses += ms == 20;
    EXPECT_EQ(pauses, 3);
    // The read time-outs end short: the last one set is the short table.
    ASSERT_FALSE(h.port.timeouts.empty());
    // 100 and 3 are the preset time-out and baud rate row, since this test's onRead changes
    // neither.
    EXPECT_EQ(h.port.timeouts.back(), computeReadTimeouts(TimeoutMode::Short, 100, 3));
}

TEST(StartupExchange, Kva710EFromTheVersionReply) {
    ViewHarness h;
    h.port.attached = true;
    // The first reply says model 0 and the version reply, much later in the sequence, says model
    // 2. Lists filled for the first answer must therefore be filled again after the second.
    h.sender.script[cmd::ReadModel] = [](ViewContext& c) {
        c.options.model = 0;
        return 1;
    };
    h.sender.script[cmd::ReadVersion] = [](ViewContext& c) {
        c.linkState.instrumentVersion = "VER1.02E";
        c.options.model = 2;
        return 1;
    };
    h.view.firstUpdate();
    EXPECT_EQ(h.ctx.options.model, 2);
    EXPECT_EQ(h.items(RbwList),
              (std::vector<std::string>{"3k", "*9k", "30k", "*120k", "300k", "1M", "3M"}));
    EXPECT_EQ(h.items(DetectionList),
              (std::vector<std::string>{"PosPK", "NegPK", "SMPL", "QP", "AV"}));
    // The selected row keeps its place in the new list, where it carries the KVA710E name of that
    // bandwidth.
    EXPECT_EQ(h.selectedItem(RbwList), "*120k");
}

TEST(StartupExchange, AllSettingAtStartSendsTheSetInOrder) {
    ViewHarness h;
    h.port.attached = true;
    h.store.onRead = [](AnalyzerSettings& s, AppOptions& o) {
        // The file asks for CP, yet no CP command follows in the list below, because the function
        // is OFF by the time it is sent. The menu's All Setting does send them.
        storedSettings(s, o);
        o.startSetup = 1;
    };
    h.view.firstUpdate();
    // Order matters here as much as content, and the numbers are not ascending: 150 and 149 follow
    // 105, and 152 comes before 106. With the two runs of seven that makes 26 commands.
    std::vector<int> expected{100, 101, 102, 103, 104, 105, 150, 149};
    for (int c = 123; c <= 129; ++c) expected.push_back(c);
    for (int c = 133; c <= 139; ++c) expected.push_back(c);
    // The start-up turns the measuring function OFF before sending it.
    for (int c : {146, 152, 106, 143}) expected.push_back(c);
    EXPECT_EQ(h.sender.sent, expected);
    EXPECT_EQ(h.ctx.settings.measurementMode, 0);
}

TEST(MenuTransfers, AllSettingTurnsTheFunctionOffFirst) {
    ViewHarness h;
    h.port.attached = true;
    h.view.firstUpdate();
    h.sender.sent.clear();
    // measurementAtSend runs parallel to sent, so both are emptied together. Otherwise an index
    // into one would not fit the other.
    h.sender.measurementAtSend.clear();
    h.ctx.settings.measurementMode = 1;  // CP

    h.view.onMenu(AllSetting);
    // sentAt() gives the position of a command from a given start, or -1 if it was not sent.
    int first = h.sentAt(cmd::SetMeasurementMode);
    ASSERT_GE(first, 0);
    int second = h.sentAt(cmd::SetMeasurementMode, first + 1);
    // The same command goes out twice in direct succession, first with 0 and then with 1. The
    // recorded setting at each send is what tells them apart.
    ASSERT_EQ(second, first + 1);
    EXPECT_EQ(h.sender.measurementAtSend[static_cast<std::size_t>(first)], 0);
    EXPECT_EQ(h.sender.measurementAtSend[static_cast<std::size_t>(second)], 1);
    // The CP parameters must come after the function has been turned on, so they make up the whole
    // rest of the transfer.
    std::vector<int> tail(h.sender.sent.begin() + second + 1, h.sender.sent.end());
    EXPECT_EQ(tail,
              (std::vector<int>{cmd::SetCpMode, cmd::SetCpCenterFrequency, cmd::SetCpZoneWidth}));
    EXPECT_EQ(h.ctx.settings.measurementMode, 1);
    EXPECT_EQ(h.view.cpCursorPlacements, 1);
    // The port was re-opened with a settling wait on each side.
    EXPECT_EQ(h.port.opened.size(), 2u);
}

TEST(MenuTransfers, SilentLineTransfersNothing) {
    ViewHarness h;
    h.view.firstUpdate();
    h.sender.sent.clear();
    // Each transfer probes first and gives up when nothing answers, so no command goes out and no
    // message is added to the one from start-up.
    h.view.onMenu(AllReading);
    h.view.onMenu(AllSetting);
    EXPECT_TRUE(h.sender.sent.empty());
    EXPECT_EQ(h.sender.connectionErrors, 1) << "only the start-up reports it";
    EXPECT_TRUE(h.dialogs.messages.empty());
}

TEST(MenuTransfers, AllReadingFollowsTheFullSpan) {
    ViewHarness h;
    h.port.attached = true;
    h.view.firstUpdate();
    // The script reads this variable by reference, so changing it later changes the reply for the
    // second transfer.
    int spanAnswer = 14;  // FULL on KVA710
    int sweepAtSend = -1;
    h.sender.script[cmd::QuerySpan] = [&](ViewContext& c) {
        c.settings.span = spanAnswer;
        return 1;
    };
    h.sender.script[cmd::QuerySweepTime] = [](ViewContext& c) {
        c.settings.sweepTime = 0;  // 10 ms
        return 1;
    };
    h.sender.script[cmd::SetSweepTime] = [&](ViewContext& c) {
        // Records the setting as it stands when the command goes out. Checking it after the
        // transfer would not show what was really sent.
        sweepAtSend = c.settings.sweepTime;
        return 1;
    };

    h.view.onMenu(AllReading);
    EXPECT_EQ(h.items(SweepTimeList).front(), "30ms");
    EXPECT_EQ(h.items(SweepTimeList).size(), 7u);
    // The instrument answered 0 (10 ms), which FULL does not offer, so the setting is raised to 1.
    EXPECT_EQ(h.ctx.settings.sweepTime, 1);
    // At FULL the list lacks its first entry, so a row is the setting less one: setting 1 is row
    // 0. At other spans row and setting are equal.
    EXPECT_EQ(h.ctx.form.selected(SweepTimeList), 0);
    EXPECT_EQ(sweepAtSend, 1) << "the fixed sweep time sent back is the raised one";
    // FULL leaves no centre frequency to choose, so the field is locked until another span comes.
    EXPECT_FALSE(h.ctx.form.enabled(CenterEdit));

    spanAnswer = 7;  // 20M
    h.view.onMenu(AllReading);
    EXPECT_EQ(h.items(SweepTimeList).front(), "10ms");
    EXPECT_EQ(h.items(SweepTimeList).size(), 8u);
    // Row 0 again, but now it stands for setting 0, the 10 ms that the script answers each time.
    EXPECT_EQ(h.ctx.form.selected(SweepTimeList), 0);
    EXPECT_TRUE(h.ctx.form.enabled(CenterEdit));
}

// Exchanges without a reply apart, or with a refusal between them, end
// neither transfer.
TEST(MenuTransfers, UnansweredExchangesApartEndNoTransfer) {
    const struct {
        int menu;
        // The failures are laid out so that the run of missing replies never reaches two. In the
        // reading case the span gets no reply, the refusal of the reference level ends that run,
        // and the offset starts a new one that the answered unit query ends.
        std::vector<std::pair<int, const char*>> failing;
        int last;  // the transfer's last command
    } cases[] = {
        {AllReading,
         {{cmd::QuerySpan, "Read error"},
          {cmd::QueryReferenceLevel, "ERR"},
          {cmd::QueryReferenceOffset, "Read error"},
          {cmd::QueryRbw, "Read error"}},
         cmd::SetSweepTime},
        {AllSetting,
         {{cmd::SetSpan, "Read error"},
          {cmd::SetReferenceLevel, "ERR"},
          {cmd::SetReferenceUnit, "Read error"}},
         cmd::SetSpurious},
    };
    for (const auto& c : cases) {
        ViewHarness h;
        h.port.attached = true;
        h.view.firstUpdate();
        // Set after firstUpdate(), so start-up completes normally and the failures hit the menu's
        // transfer alone.
        for (const auto& [id, text] : c.failing) h.sender.script[id] = unanswered(text);
        h.sender.sent.clear();
        h.view.onMenu(c.menu);
        EXPECT_EQ(h.sender.connectionErrors, 0) << c.menu;
        // Finding the last command is the proof that the transfer was not ended early.
        EXPECT_NE(h.sentAt(c.last), -1) << c.menu << ": the exchange went to its end";
    }
}

// A line that goes dead after the probe: All Reading ends at the second
// exchange in a row that got no reply at all, with the connection message,
// rather than waiting out every query's time-out.
TEST(MenuTransfers, AllReadingEndsAfterTwoUnansweredExchangesInARow) {
    // A failed write counts as a missing reply just as a failed read does, so either may be the
    // second one.
    for (const char* second : {"Read error", "Write error"}) {
        ViewHarness h;
        h.port.attached = true;
        h.store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 0; };
        h.sender.script[cmd::QueryCenterFrequency] = unanswered("Read error");
        h.sender.script[cmd::QuerySpan] = unanswered(second);
        h.view.firstUpdate();
        // The model query is answered and starts no run. Centre frequency and span are the two in
        // a row, so nothing follows the third command.
        EXPECT_EQ(h.sender.sent,
                  (std::vector<int>{cmd::ReadModel, cmd::QueryCenterFrequency, cmd::QuerySpan}))
            << second;
        EXPECT_EQ(h.sender.connectionErrors, 1) << "once, also at start-up";

        h.sender.sent.clear();
        // Start-up has used these counters too, so they go back to 0 before the menu command is
        // measured.
        h.view.capturePauses = h.view.captureResumes = 0;
        h.view.onMenu(AllReading);
        EXPECT_EQ(h.sender.sent.size(), 3u);
        EXPECT_EQ(h.sender.connectionErrors, 2);
        // The capture must be resumed after an early end as well, or it would stay paused.
        EXPECT_EQ(h.view.captureResumes, 1);
    }
}

// All Setting over a pulled cable, from the menu and at start-up ("Start
// setup : 1"): it ends at the second command in a row without a reply, with
// the connection message, and asks no version after it.
TEST(MenuTransfers, AllSettingEndsAfterTwoUnansweredCommandsInARow) {
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start-up" : "from the menu");
        ViewHarness h;
        h.port.attached = true;
        h.store.onRead = [](AnalyzerSettings&, AppOptions& o) { o.startSetup = 1; };
        // From the menu, start-up has to finish with every command answered before the failures
        // are scripted. At start-up the scripts must be there first, which is why the call stands
        // in two places.
        if (!atStart) h.view.firstUpdate();
        h.sender.sent.clear();
        h.sender.script[cmd::SetSpan] = unanswered("Read error");
        h.sender.script[cmd::SetReferenceLevel] = unanswered("Write error");
        if (atStart)
            h.view.firstUpdate();
        else
            h.view.onMenu(AllSetting);
        // The centre frequency is answered. Span and reference level are the two without a reply,
        // and neither a further setting nor a version query follows.
        EXPECT_EQ(h.sender.sent, (std::vector<int>{cmd::SetCenterFrequency, cmd::SetSpan,
                                                   cmd::SetReferenceLevel}));
        EXPECT_EQ(h.sender.connectionErrors, 1);
    }
}

// Once the program is to end, a transfer stops after the command in
// progress, without a message.
TEST(MenuTransfers, TheProgramsEndStopsATransferAfterTheCommandInProgress) {
    for (int menu : {AllReading, AllSetting}) {
        ViewHarness h;
        h.port.attached = true;
        h.view.firstUpdate();
        StopRequest stop;
        h.ctx.link.setStopRequest(&stop);
        const int last = menu == AllReading ? cmd::QuerySpan : cmd::SetSpan;
        // The stop comes while a command is in progress. It still returns 1, a success, so the
        // stop request is the sole reason for the transfer to end.
        h.sender.script[last] = [&stop](ViewContext&) {
            stop.request();
            return 1;
        };
        h.sender.sent.clear();
        h.view.onMenu(menu);
        ASSERT_FALSE(h.sender.sent.empty());
        // The command during which the stop came is the last one, so nothing was sent after it.
        EXPECT_EQ(h.sender.sent.back(), last) << menu;
        EXPECT_EQ(h.sender.connectionErrors, 0) << menu;
    }
}

// Preset is for the instrument's settings and the display: the PC's own
// options and the instrument's version stay as they were, the options also in
// the file written at exit.
TEST(MenuTransfers, PresetKeepsThePcOptions) {
    ViewHarness h;
    h.port.attached = true;
    h.view.firstUpdate();
    AnalyzerSettings& s = h.ctx.settings;
    AppOptions& o = h.ctx.options;
    // From here on the options get values unlike the presets, so a Preset that reset one of them
    // would show in the comparison.
    o.model = 1;
    o.remote = 1;
    o.comPort = 4;
    o.baudRate = 5;
    o.timeout = 150;
    o.interval = 70;
    o.traceColor[3] = 0x123456;
    o.markerColor[2] = 0x654321;
    o.cursorColor[4] = 0x111111;
    o.scaleLineColor = 0xabcdef;
    o.backgroundColor = 0x202020;
    o.efUserData = "800M:-3.68";
    o.mfUserData = "10M:1.5";
    o.startWindowSize = 1;
    o.startSetup = 1;
    o.detailedTrace = 1;
    // The menu mark is kept in step with the option set just above it, as the menu command would
    // do.
    h.ctx.menu.setChecked(DetailedTrace, true);
    h.ctx.userTables.antenna.frequency[0] = 8000;
    h.ctx.userTables.probe.value[0] = 150;
    // Copied after the last option was set. It is compared twice, after Preset and with the file
    // written at exit.
    const AppOptions before = o;
    s.calculation = 3;  // Average leaves the Number list short
    s.averageCount = 16;
    // Brings the list into its short Average form, so that the 11 entries checked later must come
    // from Preset refilling it.
    applyNumberListRule(h.ctx.form, s);
    s.span = 15;
    s.centerFrequency = 4.25e9;
    s.referenceLevel = -50;
    h.ctx.linkState.running = 1;
    h.ctx.linkState.instrumentVersion = "1.05";
    // Locked by hand, so that finding the field enabled afterwards proves that Preset unlocks it.
    h.ctx.form.setEnabled(CenterEdit, false);
    h.sender.sent.clear();

    h.view.onMenu(Preset);
    ASSERT_FALSE(h.sender.sent.empty());
    // The instrument gets its own preset command before anything else; a setting sent ahead of it
    // would be lost.
    EXPECT_EQ(h.sender.sent.front(), cmd::Preset);
    EXPECT_TRUE(h.ctx.options == before);
    EXPECT_EQ(h.ctx.userTables.antenna.frequency[0], 8000);
    EXPECT_EQ(h.ctx.userTables.probe.value[0], 150);
    EXPECT_EQ(h.ctx.linkState.running, 0);
    // The instrument's firmware is the same after its preset: About still
    // names its version, not the placeholder of a silent line.
    EXPECT_EQ(h.ctx.linkState.instrumentVersion, "1.05");

    FormModel& f = h.ctx.form;
    EXPECT_TRUE(f.enabled(CenterEdit));
    EXPECT_EQ(f.text(CenterEdit), "1.0000G");
    // 7 is the preset span row. The test had moved the setting to 15, so the form has followed the
    // settings.
    EXPECT_EQ(f.selected(SpanList), 7);
    EXPECT_EQ(f.text(ReferenceEdit), "10");
    EXPECT_EQ(f.text(OffsetEdit), "0.0");
    EXPECT_EQ(f.text(AttenuatorEdit), "25");
    EXPECT_EQ(f.itemCount(NumberList), 11);
    // The Average count of 16 is gone and the list is back on its entry without a number.
    EXPECT_EQ(h.selectedItem(NumberList), "**");
    EXPECT_FALSE(f.enabled(NumberList));
    for (int box : {RbwAutoCheck, VbwAutoCheck, SweepAutoCheck}) EXPECT_EQ(f.checked(box), 1);
    EXPECT_EQ(f.checked(HoldRunCheck), 0);
    EXPECT_EQ(f.text(HoldRunCheck), "Hold");
    EXPECT_EQ(h.selectedItem(SweepTimeList), "0.1s");
    EXPECT_FALSE(h.ctx.menu.checked(SpuriousFree));

    h.view.destroy();
    EXPECT_TRUE(h.store.writtenOptions == before);
}

TEST(StartupTimer, WindowSizeAndTheMissingFile) {
    struct Case {
        int startWindowSize;
        // The window states asked for, in order. An empty list means the window is left as it is.
        std::vector<ShowState> states;
    };
    for (const Case& c :
         {Case{0, {}}, Case{1, {ShowState::Maximized}}, Case{2, {ShowState::Minimized}}}) {
        ViewHarness h;
        h.store.onRead = [&](AnalyzerSettings&, AppOptions& o) {
            o.startWindowSize = c.startWindowSize;
        };
        h.view.firstUpdate();
        h.view.onTimer(kStartup);
        // The start-up timer works once: its first tick stops it and ends the start phase. If it
        // went on, the window state would be set again and again.
        EXPECT_FALSE(h.timers.isRunning(kStartup));
        EXPECT_FALSE(h.ctx.display.startPhase);
        EXPECT_EQ(h.window.states, c.states) << c.startWindowSize;
        // Each case keeps the normal placement, also when the window is then maximized or
        // minimized.
        EXPECT_EQ(h.window.placements.back(), (Rect{0, 0, 978, 748}));
        EXPECT_EQ(h.window.closeRequests, 0);
    }

    ViewHarness h;
    h.store.readResult = StoreResult::CannotOpen;
    h.view.firstUpdate();
    EXPECT_EQ(h.sender.connectionErrors, 0) << "no connection message without the file";
    // The missing file is not reported during firstUpdate(). The timer has to run here too,
    // because its tick brings the message and the request to close.
    ASSERT_TRUE(h.timers.isRunning(kStartup));
    h.view.onTimer(kStartup);
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0], (ShownMessage{"A required file is not found.",
                                                   "Starting error", MessageIcon::Error}));
    EXPECT_EQ(h.window.closeRequests, 1);
    h.view.destroy();
    // Without a file that could be read, nothing is written at exit, so no settings file of mere
    // presets appears.
    EXPECT_EQ(h.store.writes, 0);
}

TEST(Destroy, StopsTimerClosesPortWritesSettingsOnce) {
    ViewHarness h;
    h.view.firstUpdate();
    // Timer 1 is started by hand so that there is a running timer for destroy() to stop.
    h.timers.start(1, 500);
    h.ctx.settings.centerFrequency = 123e6;
    ASSERT_TRUE(h.port.isOpen());
    // Starts as true, so the test also fails if the write hook is never called.
    bool openAtWrite = true;
    h.store.onWrite = [&] { openAtWrite = h.port.isOpen(); };
    h.view.destroy();
    // The second call must do nothing: the count below stays at one write.
    h.view.destroy();
    EXPECT_FALSE(openAtWrite) << "the port is closed before the file is written";
    EXPECT_FALSE(h.timers.isRunning(1));
    EXPECT_FALSE(h.port.isOpen());
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_EQ(h.store.written.centerFrequency, 123e6);
}

// Settings that cannot be written at exit are not lost without a word: the
// message names the file and the reason, and the program ends with a failure.
TEST(Destroy, FailedWriteIsReportedAndClearsTheFlag) {
    ViewHarness h;
    h.view.firstUpdate();
    // Leaves out what start-up may have shown, so the message counted below is the one about the
    // failed write.
    h.dialogs.messages.clear();
    h.store.writeResult = StoreResult::CannotOpen;
    h.view.destroy();
    EXPECT_EQ(h.ctx.display.settingsFileAvailable, 0);
    const std::string said =
        "The settings could not be saved to /settings/RFV520.ini: Permission denied";
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0], (ShownMessage{said, "Write error", MessageIcon::Warning}));
    // The same text is kept after the message, so that the caller can still tell at the program's
    // end that the write failed.
    EXPECT_EQ(h.view.settingsWriteFailure(), said);

    // The counterpart: after a good write the failure text is empty, which is how success is
    // recognised.
    ViewHarness ok;
    ok.view.firstUpdate();
    ok.view.destroy();
    EXPECT_EQ(ok.view.settingsWriteFailure(), "");
}

TEST(MenuTable, OnlyBuiltCommandsAreEnabled) {
    // firstUpdate() is not called, so whether a command is enabled does not depend on the start-up
    // having run.
    ViewHarness h;
    for (int id : {AllReading, AllSetting, Preset, Exit, AutoTune, HoldRun, DetailedTrace,
                   TraceSelect, MarkerToCf, HardCopy, CaptureSave, CaptureClipboard, PrintWindow,
                   LoadKva, SaveData, rfv::Setup, ColorEdit, About, HelpText})
        EXPECT_TRUE(h.view.menuEnabled(id)) << id;
    EXPECT_FALSE(h.view.menuEnabled(0)) << "no such command";
    h.view.onMenu(SaveData);  // the file chooser is cancelled: nothing happens
    EXPECT_TRUE(h.sender.sent.empty());
    h.view.onMenu(Exit);
    // Exit asks the window to close and does no more, so the normal closing path remains in charge
    // of the shutdown.
    EXPECT_EQ(h.window.closeRequests, 1);
}
