// Faults on the line, end to end: the whole program against kva-sim playing a
// silent instrument, a cable pulled in the middle of a transfer (and plugged
// in again), garbled, slow and endless replies. The program never crashes,
// every action ends within what the read time-outs allow, the user hears
// what that path tells, Run goes on once the instrument is back, and the
// settings file comes out whole with the user's values.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/hard_copy_window.h"
#include "desktop/program.h"
#include "link/serial_link.h"
#include "model/control_ids.h"
#include "model/settings_file.h"
#include "tests/desktop/e2e_support.h"

namespace rfv {
namespace {

using namespace test;

// The scenarios run with "Timeout : 20" at 19200 baud or more, where a read
// of n bytes gives up 12 ms after the last byte came or 4 ms × n + 81 ms
// after it began in the normal mode (All Reading), and after 4 ms or
// 1 ms × n + 41 ms in the short mode that the start-up exchange leaves.
constexpr int kNormalReplyMs = 4 * 256 + 81;  // a reply chunk that never comes
constexpr int kShortReplyMs = 1 * 256 + 41;
constexpr int kShortReadMs = 1 * 8 + 41;  // a probe's read
constexpr int kProbeMs = 2 * kShortReadMs + 100;
// A Run cycle's two exchanges (the trace, MEASRES), each unanswered at worst.
constexpr int kCycleMs = 2 * kShortReplyMs;
// Pause capture: three reads of 8 bytes around a 200 ms sleep.
constexpr int kPauseMs = 3 * kShortReadMs + 200;
constexpr int kReopenMs = 200 + 200;  // the waits around opening the port
// What a loaded machine adds: the window and the core's thread coming up,
// the simulator's and the scheduler's delays.
constexpr int kSlackMs = 5000;
const std::string kCheckConnection = "Please check connection with KVA710.";
const std::string kNoReply = "No reply from the instrument \u2014 retrying";
const std::string kReadAgain = "The line is back. Settings read again from the instrument.";
// A retry of a silent line: the port opened again, a settling wait, a probe.
constexpr int kRetryMs = 200 + kProbeMs;
// All Reading against an answering instrument: some 40 exchanges, 60 ms of pauses.
constexpr int kReadingMs = 40 * 50 + 60;

class FaultScenario : public EndToEnd {
protected:
    // The settings file the user left: short time-outs and a few values of
    // the user's own, which must come back after the run.
    void writeSettings(std::vector<std::string> extra = {}) {
        writeSettingsInto(folder, std::move(extra));
    }
    void writeSettingsInto(const std::string& into, std::vector<std::string> extra = {}) {
        std::vector<std::string> lines = {"Timeout : 20", "Reference level : -20",
                                          "Center frequency : 1200000000"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        std::ofstream out(into + "/RFV520.ini", std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    // The file the program wrote at its end: 67 lines, each ended by CR LF,
    // holding these lines.
    void expectSettingsHold(const std::vector<std::string>& lines) {
        const std::string ini = readFile(folder + "/RFV520.ini");
        EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), kSettingsLineCount) << ini;
        EXPECT_EQ(std::count(ini.begin(), ini.end(), '\r'), kSettingsLineCount) << ini;
        for (const std::string& l : lines)
            EXPECT_NE(ini.find("\r\n" + l + "\r\n"), std::string::npos) << l << "\n" << ini;
    }
    std::string transcriptFrom(const std::string& mark) {
        const std::string t = readFile(transcript);
        const auto at = t.find(mark);
        return at == std::string::npos ? std::string() : t.substr(at);
    }
    // How often `what` comes in the transcript after `mark`.
    int countAfter(const std::string& mark, const std::string& what) {
        const std::string t = transcriptFrom(mark);
        int n = 0;
        for (auto at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
        return n;
    }
};

// The time from a user action until the core has handled it.
template <class Action>
qint64 msToHandle(Program& program, Action action) {
    QElapsedTimer clock;
    clock.start();
    action();
    program.onCore([](ViewContext&) {});
    return clock.elapsed();
}

// Starts the program and waits for its first update, at most ms.
bool startsWithin(Program& program, int ms) {
    program.start();
    return QTest::qWaitFor([&] { return program.started(); }, ms);
}

void click(Program& program, int control) {
    QTest::mouseClick(program.frame().form()->widgetFor(control), Qt::LeftButton);
}

int running(Program& p) {
    return p.onCore([](ViewContext& c) { return c.linkState.running; });
}

// What the window says of the line.
std::string statusText(Program& p) {
    return p.window().status().text(StatusField::Link);
}

// Closes the window and waits for the core to end: the time it took.
qint64 msToClose(Program& program) {
    QElapsedTimer clock;
    clock.start();
    program.frame().close();
    program.finish();
    return clock.elapsed();
}

TEST_F(FaultScenario, SilentInstrumentAtStart) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--silent"}));
    writeSettings();
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    // Two probes, then the message.
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kSlackMs));
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    EXPECT_EQ(closer.captions, std::vector<std::string>{"Communication error"});
    EXPECT_EQ(program.window().form().text(CenterEdit), "1.2000G") << "the PC's own values";
    EXPECT_EQ(program.window().form().text(ReferenceEdit), "-20");

    // The user's change is kept, though nothing confirms it.
    auto* center = qobject_cast<QLineEdit*>(program.frame().form()->widgetFor(CenterEdit));
    ASSERT_NE(center, nullptr);
    center->setFocus();
    center->selectAll();
    QTest::keyClicks(center, "1.5G");
    EXPECT_LT(msToHandle(program, [&] { QTest::keyClick(center, Qt::Key_Return); }),
              kPauseMs + kShortReplyMs + kSlackMs);
    EXPECT_EQ(program.window().form().text(CenterEdit), "1.5000G");
    EXPECT_EQ(closer.texts.size(), 1u) << "a set command that fails is not reported";

    EXPECT_LT(msToClose(program), kSlackMs);
    EXPECT_EQ(program.exitStatus(), 0);
    expectSettingsHold({"Center frequency : 1500000000", "Reference level : -20", "Timeout : 20"});
}

// The cable is pulled while the span comes in: All Reading stops at the next
// two unanswered queries and says so; the fields it did not read keep the
// PC's values. Plugged in again, All Reading reads them all.
TEST_F(FaultScenario, CableCutDuringAllReadingAndPluggedInAgain) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--cut-on", "SPAN?", "--resume-after", "3000"}));
    writeSettings();
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    // Two probes, a few answered queries, the cut reply, two unanswered ones.
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + 3 * kNormalReplyMs + kSlackMs));
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    EXPECT_EQ(closer.captions, std::vector<std::string>{"Communication error"});
    const FormModel& shown = program.window().form();
    EXPECT_EQ(shown.text(CenterEdit), "1.0000G") << "read before the cut";
    EXPECT_EQ(shown.text(ReferenceEdit), "-20") << "not read: the PC's value";
    const std::vector<std::string> lines = receivedLines(readFile(transcript));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"SPAN?", "REF?", "OFFSET?"}));

    ASSERT_TRUE(transcriptHas("# line back", 3000 + kSlackMs));
    const qint64 reading =
        msToHandle(program, [&] { program.frame().runCommand(AllReading); });
    EXPECT_LT(reading, kReopenMs + kProbeMs + kSlackMs);
    EXPECT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(shown.text(ReferenceEdit), "10");
    EXPECT_EQ(shown.item(SpanList, shown.selected(SpanList)), "20M");

    EXPECT_LT(msToClose(program), kSlackMs);
    expectSettingsHold({"Reference level : 10", "Span : 7", "Timeout : 20"});
}

// A 1001-point trace is cut halfway in Run. No error text reaches the Result
// field, the lost capture is reported once, and the window says that the line
// is silent until it answers again. When the cable is back, the instrument's
// settings are read again and Run picks up by itself.
TEST_F(FaultScenario, CableCutDuringADetailedTraceInRun) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--cut-on", "SRSF", "--resume-after", "4000"}));
    writeSettings({"Detailed trace : 1"});
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kSlackMs));
    ASSERT_TRUE(closer.texts.empty());

    // The first cycle at once: the half trace, then MEASRES unanswered.
    EXPECT_LT(msToHandle(program, [&] { click(program, HoldRunCheck); }), kCycleMs + kSlackMs);
    ASSERT_EQ(running(program), 1);
    EXPECT_EQ(program.window().form().text(ResultEdit), "");

    // The capture is given up after its sweep time and 2 s, with the message
    // once; the line comes back 4 s after the cut.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(program) == kNoReply; }, 2100 + kSlackMs));
    ASSERT_TRUE(transcriptHas("# line back", 4000 + kSlackMs));
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    // The next retry finds it: the settings first, then cycles again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("# line back", "> COMP") >= 2; },
                                1000 + kRetryMs + kReadingMs + 2 * (100 + kCycleMs) + kSlackMs))
        << readFile(transcript);
    const std::string back = transcriptFrom("# line back");
    ASSERT_NE(back.find("< MODEL"), std::string::npos) << back;
    EXPECT_LT(back.find("< MODEL"), back.find("< SRSF"));
    EXPECT_EQ(statusText(program), kReadAgain);
    EXPECT_EQ(running(program), 1);
    EXPECT_EQ(program.window().graph().plot(1).y.size(), 1001u);
    EXPECT_NE(program.window().form().text(ResultEdit), "Read error");
    EXPECT_EQ(closer.texts.size(), 1u);

    EXPECT_LT(msToClose(program), kCycleMs + kSlackMs);
    expectSettingsHold({"Detailed trace : 1", "Reference level : 10", "Timeout : 20"});
}

// The adapter is unplugged in Run and plugged in again: its device goes, and
// comes back under the same name on a new terminal whose instrument has
// started anew with its own settings. The window says that the line is
// silent, then that it is back; the instrument's settings are read before
// Run goes on, soon after the device is back, and the next traces are drawn
// on its axes.
TEST_F(FaultScenario, AnAdapterUnpluggedInRunAndPluggedInAgain) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(startSim());
    const std::string device = folder + "/ttyUSB0";
    fs::create_symlink(sim->link(), device);
    writeSettings();
    MessageCloser closer;
    Program program({folder, device, -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kReadingMs + kSlackMs));
    // The user's 200M span and 0 dBm reference, sent to this instrument.
    auto* span = program.frame().form()->widgetFor(SpanList);
    span->setFocus();
    for (int step = 0; step < 3; ++step) QTest::keyClick(span, Qt::Key_Down);
    auto* reference = qobject_cast<QLineEdit*>(program.frame().form()->widgetFor(ReferenceEdit));
    ASSERT_NE(reference, nullptr);
    reference->setFocus();
    reference->selectAll();
    QTest::keyClicks(reference, "0");
    QTest::keyClick(reference, Qt::Key_Return);
    click(program, HoldRunCheck);
    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("< SPAN200M", "> COMP") >= 2; },
                                2 * (100 + kCycleMs) + kSlackMs))
        << readFile(transcript);
    const FormModel& shown = program.window().form();
    ASSERT_EQ(shown.item(SpanList, shown.selected(SpanList)), "200M");
    ASSERT_EQ(shown.text(ReferenceEdit), "0");

    // Unplugged: the instrument and its device go.
    sim.reset();
    fs::remove(device);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(program) == kNoReply; },
                                2100 + kPauseMs + kSlackMs));
    QTest::qWait(2500);  // retries while nothing is there
    EXPECT_EQ(statusText(program), kNoReply);

    // Plugged in again: a new terminal behind the same name.
    ASSERT_NO_FATAL_FAILURE(startSim());
    QElapsedTimer back;
    back.start();
    fs::create_symlink(sim->link(), device);
    // At most a retry period and a tick until the next try, the try, All
    // Reading: within 3 s on an idle machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("# line opened", "< SRSCURR") >= 1; },
                                1000 + 500 + kRetryMs + kReadingMs + kSlackMs))
        << readFile(transcript);
    const qint64 runAgainMs = back.elapsed();
    const std::string t = readFile(transcript);
    ASSERT_NE(t.find("< MODEL"), std::string::npos) << t;
    EXPECT_LT(t.find("< MODEL"), t.find("< SRSCURR")) << "the settings before the trace";
    EXPECT_LT(runAgainMs, 3000 + kSlackMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("< SRSCURR", "> COMP") >= 1; },
                                2 * (100 + kCycleMs) + kSlackMs));
    EXPECT_EQ(statusText(program), kReadAgain);
    EXPECT_EQ(shown.item(SpanList, shown.selected(SpanList)), "20M") << "the instrument's own";
    EXPECT_EQ(shown.text(ReferenceEdit), "10");
    const GraphControl& graph = program.window().graph();
    EXPECT_EQ(graph.axis(GraphControl::AxisY).maximum, 10) << "drawn on its axes";
    EXPECT_DOUBLE_EQ(graph.xLabels().perPoint, 20e6 / 1000);
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection}) << "said once";
    EXPECT_EQ(running(program), 1);

    EXPECT_LT(msToClose(program), kCycleMs + kSlackMs);
    expectSettingsHold({"Reference level : 10", "Span : 7", "Timeout : 20"});
}

// The instrument stops for a while in Run (busy, or its firmware stalls)
// with the program's requests waiting on the line unread. Once it answers
// again, the requests of the silent time must not be answered into the next
// exchanges: Run goes on within a retry or two, on its settings read anew.
TEST_F(FaultScenario, AnInstrumentThatStallsInRunAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    writeSettings();
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kReadingMs + kSlackMs));
    click(program, HoldRunCheck);
    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("< SRSCURR", "> COMP") >= 2; },
                                2 * (100 + kCycleMs) + kSlackMs));

    ASSERT_EQ(::kill(sim->pid(), SIGSTOP), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(program) == kNoReply; },
                                2100 + kPauseMs + kSlackMs));
    QTest::qWait(4000);  // retries into the stalled line
    const std::size_t before = readFile(transcript).size();
    QElapsedTimer back;
    back.start();
    ASSERT_EQ(::kill(sim->pid(), SIGCONT), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(program) == kReadAgain; },
                                1000 + kRetryMs + kReadingMs + kSlackMs))
        << statusText(program) << "\n" << readFile(transcript).substr(before);
    // The lines it was sent while stopped are answered at once, in one burst;
    // after that one retry (two probes at most, when it began in the stall)
    // and All Reading's own probe come before the settings are read. Stale
    // answers taken for a probe's made a retry every 1.5 s fail for 6 s.
    std::istringstream lines(readFile(transcript).substr(before));
    std::string line, burst;
    int probesAfterBurst = 0;
    while (std::getline(lines, line) && line.find("< MODEL") == std::string::npos) {
        std::istringstream fields(line);
        std::string time, dir;
        fields >> time >> dir;
        if (burst.empty()) burst = time;
        if (dir == "<" && line.find_first_not_of(' ', line.find('<') + 1) == std::string::npos &&
            std::stod(time) > std::stod(burst) + 0.05)
            ++probesAfterBurst;
    }
    EXPECT_LE(probesAfterBurst, 3) << readFile(transcript).substr(before);
    EXPECT_LT(back.elapsed(), 1000 + 500 + 2 * kRetryMs + kReadingMs + kSlackMs);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return readFile(transcript).substr(before).find("> COMP") != std::string::npos; },
        2 * (100 + kCycleMs) + kSlackMs));
    EXPECT_EQ(running(program), 1);
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    EXPECT_LT(msToClose(program), kCycleMs + kSlackMs);
    expectSettingsHold({"Timeout : 20"});
}

// All Setting at start-up ("Start setup : 1") with the cable pulled after two
// commands: it ends at the second one in a row without a reply, with the
// connection message, and asks nothing more.
TEST_F(FaultScenario, AllSettingAtStartOverAPulledCable) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--cut-after", "3"}));
    writeSettings({"Start setup : 1"});
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + kProbeMs + 2 * kShortReplyMs + kSlackMs));
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    const std::string cut = transcriptFrom("# line cut from here on");
    EXPECT_EQ(receivedLines(cut), (std::vector<std::string>{"REF-20", "UNITDBM"})) << cut;
    EXPECT_LT(msToClose(program), kSlackMs);
}

// A reply that never ends (the instrument streams without CR LF) during All
// Reading at start: a full buffer is no reply, and two in a row end the
// exchange with the connection message. Closing the window in the middle of
// such a reply ends the exchange at once.
TEST_F(FaultScenario, AnEndlessReplyEndsAllReadingAndClosingStopsIt) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--baud", "57600", "--endless", "SPAN?"}));
    writeSettings({"Baud rate : 5"});
    {
        MessageCloser closer;
        Program program({folder, sim->link(), -1});
        const int fullBufferMs = kReplyCapacity * 1000 / 5760;
        ASSERT_TRUE(startsWithin(program, 2 * fullBufferMs + kReadingMs + kSlackMs));
        EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
        const std::vector<std::string> lines =
            receivedLines(transcriptFrom("# the reply never ends"));
        EXPECT_EQ(lines, (std::vector<std::string>{"REF?"})) << "SPAN? and REF?, no more";
        EXPECT_LT(msToClose(program), kSlackMs);
    }
    sim.reset();
    std::filesystem::remove(folder + "/RFV520.ini");

    ASSERT_NO_FATAL_FAILURE(startSim({"--baud", "19200", "--endless", "SPAN?"}));
    writeSettings({"Baud rate : 3"});
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(transcriptHas("# the reply never ends", kReadingMs + kSlackMs));
    QTest::qWait(500);
    // One 256-byte request at 19200 baud is on its way; the rest of the
    // buffer (10 s of line) is not waited for, nor any further query.
    EXPECT_LT(msToClose(program), 1000 + kSlackMs);
    EXPECT_TRUE(receivedLines(transcriptFrom("# the reply never ends")).empty());
    expectSettingsHold({"Baud rate : 3", "Timeout : 20"});
}

// Memory 4 is cut halfway: memory 3 is in its file, memory 4 is not written
// from half a text, and the user hears that the line went.
TEST_F(FaultScenario, CableCutDuringAMemorySave) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--memories", "0-9", "--cut-on", "SRS04"}));
    writeSettings();
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kSlackMs));
    ASSERT_TRUE(closer.texts.empty());

    SaveDialogsAnswerer answers(3, 4, folder + "/mem.dat");
    // Each block of 512 bytes of a memory after a 1 s wait; the memory is
    // about 1.1 kB, its cut half 0.5 kB.
    const int blockMs = 1000 + 2 * (256 + 41);
    EXPECT_LT(msToHandle(program, [&] { program.frame().runCommand(KvaDataSave); }),
              (3 + 2) * blockMs + kSlackMs);
    EXPECT_EQ(closer.texts, std::vector<std::string>{kCheckConnection});
    EXPECT_EQ(closer.captions, std::vector<std::string>{"Communication error"});
    EXPECT_EQ(std::filesystem::file_size(folder + "/mem03.dat"), 1104u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/mem04.dat"));

    EXPECT_LT(msToClose(program), kSlackMs);
    expectSettingsHold({"Reference level : 10", "Timeout : 20"});
}

bool darkAt(const Image24& p, int x, int y) {
    return p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3] < 64;
}

// The screen dump is cut after two strips in Run: the window shows the strips
// that came, the rest stays white, no message (something came). Once the window
// is closed Run goes on over the healed line.
TEST_F(FaultScenario, CableCutDuringAHardCopy) {
    ASSERT_NO_FATAL_FAILURE(
        startSim({"--cut-on", "PRT", "--cut-bytes", "1490", "--resume-after", "1000"}));
    writeSettings();
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kSlackMs));
    click(program, HoldRunCheck);
    ASSERT_EQ(running(program), 1);

    std::optional<Image24> picture;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* w = qobject_cast<HardCopyWindowDialog*>(QApplication::activeModalWidget());
        if (!w || w->waitText()->isVisible()) return;
        picture = w->renderClientArea();
        w->reject();
    });
    watch.start();
    // 2 of the 22 strips of 745 bytes, 128 bytes every 200 ms, then a read
    // that waits out its time-out.
    const int receiveMs = (2 * 745 / 128 + 2) * 200 + kShortReplyMs;
    EXPECT_LT(msToHandle(program, [&] { program.frame().runCommand(HardCopy); }),
              receiveMs + kSlackMs);
    watch.stop();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(closer.texts.empty());
    // Strips 0 and 1 hold the screen's first 32 columns (the graticule's left
    // edge at column 16), strips 2 to 21 are white.
    int left = 0, right = 0;
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < 32; ++x) left += darkAt(*picture, x, y);
        for (int x = 32; x < 352; ++x) right += darkAt(*picture, x, y);
    }
    EXPECT_GT(left, 100);
    EXPECT_EQ(right, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter("< PRT", "> COMP") >= 2; },
                                2 * (100 + kCycleMs) + kSlackMs))
        << readFile(transcript);
    EXPECT_EQ(running(program), 1);
    EXPECT_LT(msToClose(program), kCycleMs + kSlackMs);
    expectSettingsHold({"Reference level : 10", "Timeout : 20"});
}

// Messages the program may show when replies come garbled.
bool aLineMessage(const std::string& text) {
    return text == kCheckConnection || text == "A COM port has not been opened.";
}

// Garbled replies and slow ones (later than a probe's read waits, within
// what a reply's read waits): start-up, Run for a while, Hold, exit.
TEST_F(FaultScenario, GarbledAndSlowReplies) {
    struct Case {
        std::vector<std::string> faults;
        int replyDelayMs;
        bool cleanLine;  // every reply arrives whole: no message, Run never stalls
    };
    for (const Case& c :
         {Case{{"--garble", "0.05", "--seed", "7"}, 0, false}, Case{{"--slow", "80"}, 80, true}}) {
        SCOPED_TRACE(c.faults[0]);
        ASSERT_NO_FATAL_FAILURE(startSim(c.faults));
        writeSettings();
        MessageCloser closer;
        {
            Program program({folder, sim->link(), -1});
            // About 45 exchanges at start; a garbled reply still ends by the
            // gap after its last byte, one whose end is lost by the time-out.
            const int exchangeMs = c.replyDelayMs + 50;
            ASSERT_TRUE(startsWithin(program, 45 * exchangeMs + 2 * kProbeMs +
                                                  (c.cleanLine ? 0 : 4 * kNormalReplyMs) +
                                                  kSlackMs));
            if (running(program) != 1) click(program, HoldRunCheck);
            ASSERT_EQ(running(program), 1);
            const std::string runMark = "< SRSCURR";
            ASSERT_TRUE(QTest::qWaitFor([&] { return countAfter(runMark, "> COMP") >= 3; },
                                        3 * (2 * exchangeMs + 600 + 2000) + kSlackMs))
                << readFile(transcript);
            EXPECT_LT(msToHandle(program, [&] { click(program, HoldRunCheck); }),
                      kCycleMs + kPauseMs + kSlackMs);
            EXPECT_EQ(running(program), 0);
            EXPECT_LT(msToClose(program), kSlackMs);
        }
        if (c.cleanLine) {
            EXPECT_TRUE(closer.texts.empty());
        }
        for (const std::string& text : closer.texts) EXPECT_TRUE(aLineMessage(text)) << text;
        expectSettingsHold({"Timeout : 20"});
        std::filesystem::remove(folder + "/RFV520.ini");
        sim.reset();
    }
}

// A reply that never ends: every read stops when the reply buffer is full,
// so at 57600 baud an exchange takes at most 20000 bytes' time; Hold and the
// exit come through.
TEST_F(FaultScenario, AReplyThatNeverEnds) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--baud", "57600", "--endless", "SRSCURR"}));
    writeSettings({"Baud rate : 5"});
    MessageCloser closer;
    Program program({folder, sim->link(), -1});
    ASSERT_TRUE(startsWithin(program, 200 + 2 * kProbeMs + kSlackMs));
    const int fullBufferMs = 20000 * 1000 / 5760;
    // SRSCURR and MEASRES each read a full buffer.
    EXPECT_LT(msToHandle(program, [&] { click(program, HoldRunCheck); }),
              2 * fullBufferMs + kSlackMs);
    ASSERT_EQ(running(program), 1);
    QTest::qWait(1000);
    EXPECT_LT(msToHandle(program, [&] { click(program, HoldRunCheck); }),
              2 * fullBufferMs + kSlackMs);
    EXPECT_EQ(running(program), 0);
    for (const std::string& text : closer.texts) EXPECT_TRUE(aLineMessage(text)) << text;
    EXPECT_LT(msToClose(program), fullBufferMs + kSlackMs);
    expectSettingsHold({"Baud rate : 5", "Reference level : 10", "Timeout : 20"});
}

// The program folder on a full disk at exit: the old settings file stays
// whole, and the user is told why on standard error (the window has gone by
// then) and by the exit status. The full disk is a small file system of the
// test's own, filled up, in a mount namespace of its own that goes with the
// process: that takes root, so elsewhere the test is skipped.
TEST_F(FaultScenario, AFullDiskAtExitKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a full file system of the test's own (a small tmpfs in a private mount "
                        "namespace) needs root";
    ASSERT_NO_FATAL_FAILURE(startSim());
    const std::string programFolder = folder + "/program";
    std::filesystem::create_directory(programFolder);
    const std::string program = programFolder + "/rfv520";
    const std::string ini = programFolder + "/RFV520.ini";
    const std::string oldIni = "Timeout : 20\r\nReference level : -20\r\n";
    const std::string filler = programFolder + "/filler";
    const std::string errors = folder + "/stderr.txt";
    const std::string after = folder + "/after.ini";
    const std::string names = folder + "/names.txt";
    const std::string device = sim->link();
    const std::string shot = folder + "/shot.png";
    std::vector<const char*> argv = {program.c_str(),    "--device", device.c_str(),
                                     "--screenshot",     shot.c_str(), "--screenshot-delay",
                                     "0",                nullptr};

    // The parent of the program makes the file system and looks at it
    // afterwards; only system calls between fork and exec.
    enum Failed { NoNamespace = 90, NoFileSystem, NotFilled, NotRun };
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto writeAll = [](const std::string& path, const char* bytes, std::size_t n) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool ok = fd >= 0 && ::write(fd, bytes, n) == static_cast<ssize_t>(n);
            if (fd >= 0) ::close(fd);
            return ok;
        };
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(NoNamespace);
        if (::mount("tmpfs", programFolder.c_str(), "tmpfs", 0, "size=256k") != 0)
            ::_exit(NoFileSystem);
        // The program file from the build, bound in: it takes no room.
        if (!writeAll(program, "", 0) ||
            ::mount(RFV520_PATH, program.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            !writeAll(ini, oldIni.data(), oldIni.size()))
            ::_exit(NoFileSystem);
        const int fill = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        static char block[4096];
        while (fill >= 0 && ::write(fill, block, sizeof block) > 0) {
        }
        while (fill >= 0 && ::write(fill, block, 1) > 0) {
        }
        if (fill < 0 || errno != ENOSPC) ::_exit(NotFilled);
        ::close(fill);

        const pid_t run = ::fork();
        if (run < 0) ::_exit(NotRun);
        if (run == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, 2);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        int status = 0;
        if (::waitpid(run, &status, 0) != run || !WIFEXITED(status)) ::_exit(NotRun);
        // What is there now, for the test to look at.
        char kept[4096];
        const int in = ::open(ini.c_str(), O_RDONLY);
        const ssize_t n = in >= 0 ? ::read(in, kept, sizeof kept) : -1;
        writeAll(after, kept, n > 0 ? static_cast<std::size_t>(n) : 0);
        std::string list;
        for (const auto& e : std::filesystem::directory_iterator(programFolder))
            list += e.path().filename().string() + "\n";
        writeAll(names, list.data(), list.size());
        ::_exit(WEXITSTATUS(status));
    }
    const int status = waitForExit(30000);
    if (status == NoNamespace || status == NoFileSystem)
        GTEST_SKIP() << "no file system of the test's own could be made here";
    ASSERT_NE(status, NotFilled);
    ASSERT_NE(status, NotRun) << readFile(errors);
    EXPECT_EQ(status, 1) << readFile(errors);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "it ran as far as its picture";
    EXPECT_EQ(readFile(after), oldIni);
    std::vector<std::string> left;
    std::istringstream listed(readFile(names));
    for (std::string name; std::getline(listed, name);) left.push_back(name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"RFV520.ini", "filler", "rfv520"}))
        << "no temporary file left";
    const std::string said = "rfv520: The settings could not be saved to " + ini +
                             ": No space left on device\n";
    EXPECT_NE(readFile(errors).find(said), std::string::npos) << readFile(errors);
}

}  // namespace
}  // namespace rfv
