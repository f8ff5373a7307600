// The whole program against kva-sim on a pseudo-terminal: the start-up
// exchange fills the form, Run keeps the sweep handshake going, a terminated
// process still writes its settings, and the panel, the peak search and the
// hard copy work through the window's widgets.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/hard_copy_window.h"
#include "desktop/program.h"
#include "link/port_map.h"
#include "model/control_ids.h"
#include "model/number_text.h"
#include "model/settings_file.h"
#include "model/word_list.h"
#include "tests/desktop/e2e_support.h"
#include "tests/support/screen_dump_fixture.h"

namespace rfv {
namespace {

using namespace test;

int running(Program& p) {
    return p.onCore([](ViewContext& c) { return c.linkState.running; });
}

// How many sweeps the instrument has reported complete after `after` (an
// event of the exchange), or since the start without it.
long completionsAfter(const std::string& transcript, const std::string& after = {}) {
    const std::vector<std::string> events = exchangeEvents(transcript);
    auto from = after.empty() ? events.begin() : std::find(events.begin(), events.end(), after);
    return std::count(from, events.end(), "> COMP");
}

TEST_F(EndToEnd, RunCyclesThroughCaptureAndCompletion) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    EXPECT_EQ(program.window().form().text(CenterEdit), "1.0000G");
    ASSERT_TRUE(program.onCore([](ViewContext& c) { return c.link.isOpen(); }));
    // The axis on screen reads the frequencies the core gives it.
    const auto labels = program.onCore([](ViewContext& c) { return c.graph.xLabels(); });
    ASSERT_TRUE(labels.set);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.window().graph().xLabels() == labels; }, 2000));
    EXPECT_EQ(xTickLabel(program.window().graph().xLabels(), 0, 100), "990M");

    QWidget* holdRun = program.frame().form()->widgetFor(HoldRunCheck);
    ASSERT_NE(holdRun, nullptr);
    ASSERT_TRUE(holdRun->isEnabled());
    QTest::mouseClick(holdRun, Qt::LeftButton);
    ASSERT_EQ(program.onCore([](ViewContext& c) { return c.linkState.running; }), 1);

    // Several sweeps of the simulated instrument.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return completionsAfter(readFile(transcript)) >= 4; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.window().graph().plot(1).y.empty(); }, 5000));
    program.frame().close();

    // From Run on, again and again: SRSCURR, MEASRES, CAPT, then the polls
    // (which only read) until the instrument's COMP, and only then the next
    // SRSCURR. The last cycle may be cut by the close.
    auto events = exchangeEvents(readFile(transcript));
    auto first = std::find(events.begin(), events.end(), "< SRSCURR");
    ASSERT_NE(first, events.end()) << readFile(transcript);
    const std::vector<std::string> cycle = {"< SRSCURR", "< MEASRES", "< CAPT", "> COMP"};
    int cycles = 0;
    std::size_t step = 0;
    for (auto it = first; it != events.end(); ++it) {
        ASSERT_EQ(*it, cycle[step]) << "event " << (it - events.begin());
        step = (step + 1) % cycle.size();
        if (step == 0) ++cycles;
    }
    EXPECT_GE(cycles, 3);
}

TEST_F(EndToEnd, TerminatedProgramWritesItsSettings) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    // Started beside the simulator's link and named relatively, as the README
    // shows: the program enters its own folder before it opens the port.
    const std::filesystem::path link(sim->link());
    ASSERT_NO_FATAL_FAILURE(
        runProgram({"--device", link.filename().string()}, link.parent_path().string()));
    // Terminated once the start-up exchange has sent its last setting (the
    // sweep time, after the version).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::string> lines = receivedLines(readFile(transcript));
            auto version = std::find(lines.begin(), lines.end(), "VER");
            return std::any_of(version, lines.end(), [](const std::string& l) {
                return l.rfind("SWEEP", 0) == 0 && l != "SWEEP?";
            });
        },
        20000));
    ::kill(child, SIGTERM);
    EXPECT_EQ(waitForExit(10000), 0);
    std::string ini = readFile(folder + "/RFV520.ini");
    EXPECT_EQ(ini.rfind("Com port : ", 0), 0u) << ini;
}

// After one sweep of the simulated instrument, Peak finds its strongest signal
// (the carrier at 993 MHz, 7 MHz left of the 1 GHz center) and tells the
// instrument to do the same.
TEST_F(EndToEnd, PeakPutsMarker1OnTheStrongestSignal) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    FormWidget* form = program.frame().form();
    QTest::mouseClick(form->widgetFor(HoldRunCheck), Qt::LeftButton);
    ASSERT_EQ(running(program), 1);
    // The first trace replaces the flat line at the bottom edge.
    auto swept = [&] {
        const auto& y = program.window().graph().plot(1).y;
        return !y.empty() &&
               *std::max_element(y.begin(), y.end()) > *std::min_element(y.begin(), y.end()) + 10;
    };
    ASSERT_TRUE(QTest::qWaitFor(swept, 10000));

    QWidget* peak = form->widgetFor(PeakButton);
    ASSERT_TRUE(peak->isEnabled());
    QTest::mouseClick(peak, Qt::LeftButton);
    // Read behind the click, once its handler has run.
    const auto [frequency, level, edge] = program.onCore([](ViewContext& c) {
        return std::array{c.form.text(Marker1FrequencyEdit), c.form.text(Marker1LevelEdit),
                          c.form.text(LeftEdgeLabel)};
    });
    const ParsedNumber marker = parseNumber(frequency);
    ASSERT_TRUE(marker.ok) << frequency;
    // Four display points a trace point at 20 kHz each, and the RBW's width.
    EXPECT_NEAR(marker.value, 993e6, 200e3) << frequency;
    EXPECT_GT(parseNumber(level).value, -40);
    EXPECT_EQ(edge, "990.0000M");
    program.frame().close();

    const auto events = exchangeEvents(readFile(transcript));
    EXPECT_NE(std::find(events.begin(), events.end(), "< PKSEARCH01"), events.end());
}

// A COM name pointed at the simulator's terminal (as Setup keeps it) is opened
// at the next start, and the settings file keeps its 67 lines.
TEST_F(EndToEnd, APointedComNameIsUsedAtTheNextStart) {
    ::unsetenv("RFV520_COM3");
    ASSERT_NO_FATAL_FAILURE(startSim());
    PortMap ports;
    ports.devices[2] = sim->device();
    ASSERT_TRUE(PortMapFile(folder).write(ports));
    const std::string portsFile = readFile(folder + "/RFV520-ports.ini");
    std::ofstream(folder + "/RFV520.ini", std::ios::binary) << "Com port : 2\r\n";
    MessageCloser closer;  // a port that does not answer would say so
    {
        Program program({folder, "", -1});
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
        EXPECT_EQ(program.onCore([](ViewContext& c) { return c.linkState.connected; }), 1);
        EXPECT_EQ(program.window().form().text(CenterEdit), "1.0000G");
        program.frame().close();
    }
    const std::string ini = readFile(folder + "/RFV520.ini");
    EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), kSettingsLineCount);
    EXPECT_EQ(ini.rfind("Com port : 2\r\nBaud rate : 3\r\n", 0), 0u) << ini;
    EXPECT_EQ(ini.find("/dev/"), std::string::npos);
    EXPECT_EQ(readFile(folder + "/RFV520-ports.ini"), portsFile);
    EXPECT_TRUE(closer.texts.empty());
}

// Settings that cannot be written at exit (here the folder went away) are
// reported on standard error, and the program's exit status says it failed;
// the window has gone by then, so no message box waits for an answer.
TEST_F(EndToEnd, SettingsThatCannotBeWrittenAreReported) {
    const std::string programFolder = folder + "/program";
    std::filesystem::create_directory(programFolder);
    MessageCloser closer;
    Program program({programFolder, folder + "/no-such-device", -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    EXPECT_EQ(program.exitStatus(), 0);
    std::filesystem::remove_all(programFolder);

    testing::internal::CaptureStderr();
    program.frame().close();
    program.finish();
    const std::string err = testing::internal::GetCapturedStderr();
    // The reason in the user's language, as the C library gives it.
    const std::string said = "The settings could not be saved to " + programFolder +
                             "/RFV520.ini: " + std::strerror(ENOENT);
    EXPECT_NE(err.find("rfv520: " + said + "\n"), std::string::npos) << err;
    EXPECT_EQ(program.exitStatus(), 1);
}

// The picture row (from the top) that shows the analyzer's screen row y
// (from the top), or -1 when that row is thinned out. The analyzer sends its
// bottom row first.
int pictureRowOf(int screenRow) {
    for (int r = 0; r < 250; ++r)
        if (test::dumpRowOfPictureRow(r) == 369 - screenRow) return r;
    return -1;
}

bool dark(const Image24& p, int x, int y) {
    return p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3] < 64;
}

TEST_F(EndToEnd, HardCopyShowsTheAnalyzersScreenWhileRunWaits) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    QTest::mouseClick(program.frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
    ASSERT_EQ(running(program), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return completionsAfter(readFile(transcript)) >= 1; }, 10000));

    // Watches the window from its own loop: the wait text while the strips
    // come, then the picture, then closes it as the user would.
    bool waited = false;
    std::optional<Image24> picture;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* w = qobject_cast<HardCopyWindowDialog*>(QApplication::activeModalWidget());
        if (!w) return;
        if (w->waitText()->isVisible()) {
            waited = true;
            return;
        }
        picture = w->renderClientArea();
        w->reject();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    watch.start();
    giveUp.start(90000);
    program.frame().runCommand(HardCopy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture.has_value(); }, 90000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
    watch.stop();
    ASSERT_TRUE(waited);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 352);
    ASSERT_EQ(picture->height, 250);

    // The graticule's frame, upright: its top line (screen rows 48 and 49)
    // and its left edge (column 16) down to the bottom line (row 304).
    const int top = std::max(pictureRowOf(48), pictureRowOf(49));
    ASSERT_GE(top, 0);
    int topLine = 0;
    for (int x = 16; x <= 336; ++x) topLine += dark(*picture, x, top);
    EXPECT_EQ(topLine, 321);
    int leftEdge = 0, rows = 0;
    for (int y = 48; y <= 304; ++y) {
        const int r = pictureRowOf(y);
        if (r < 0) continue;
        ++rows;
        leftEdge += dark(*picture, 16, r);
    }
    EXPECT_EQ(leftEdge, rows);
    int labels = 0;  // the model's name above the graticule
    for (int y = 4; y < 18; ++y)
        if (const int r = pictureRowOf(y); r >= 0)
            for (int x = 16; x < 52; ++x) labels += dark(*picture, x, r);
    EXPECT_GT(labels, 20);

    // The cycle goes on afterwards.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return completionsAfter(readFile(transcript), "< PRT") >= 1; }, 10000));
    program.frame().close();
    // Capture paused around it, nothing else on the line meanwhile, and
    // the cycle going again afterwards.
    auto events = exchangeEvents(readFile(transcript));
    auto prt = std::find(events.begin(), events.end(), "< PRT");
    ASSERT_NE(prt, events.end());
    ASSERT_NE(prt, events.begin());
    EXPECT_EQ(*(prt - 1), "< ") << "the blank line that pauses capture";
    ASSERT_LT(prt + 1, events.end());
    EXPECT_EQ(*(prt + 1), "< CAPT");
    EXPECT_NE(std::find(prt + 1, events.end(), "> COMP"), events.end());
}

// The panel's own widgets, as a user works them, and what reaches the
// instrument for each, line by line.
TEST_F(EndToEnd, PanelWidgetsAndTheMeasuringFunctionDialogOnTheWire) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    FormWidget& form = *program.frame().form();
    const std::size_t before = exchangeEvents(readFile(transcript)).size();

    auto* center = qobject_cast<QLineEdit*>(form.widgetFor(CenterEdit));
    ASSERT_TRUE(center && center->isEnabled());
    center->setFocus();
    center->selectAll();
    QTest::keyClicks(center, "1.5G");
    QTest::keyClick(center, Qt::Key_Return);
    for (int list : {SpanList, RbwList, UnitList}) {
        auto* box = qobject_cast<QComboBox*>(form.widgetFor(list));
        ASSERT_TRUE(box && box->isEnabled()) << list;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);  // the next item
    }

    // The dialog comes up modal: check CP Band and press OK.
    FunctionChooser answer(CpBandRadio);
    QTest::mouseClick(form.widgetFor(MeasuringFunctionButton), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return program.onCore([](ViewContext& c) { return c.settings.measurementMode; }) ==
                   MeasCp;
        },
        5000));

    // What the window shows, once the handler's changes have crossed.
    const FormModel& shown = program.window().form();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !shown.text(ResultEdit).empty() && program.window().graph().cursor(5).visible;
        },
        5000));
    EXPECT_EQ(shown.text(CenterEdit), "1.5000G");
    EXPECT_EQ(shown.text(ReferenceEdit), "117") << "10 dBm in dBuV";
    EXPECT_FALSE(shown.text(BandCenterEdit).empty());
    EXPECT_TRUE(program.window().graph().cursor(5).visible);
    EXPECT_FALSE(shown.text(ResultEdit).empty());
    program.frame().close();

    auto events = exchangeEvents(readFile(transcript));
    ASSERT_GE(events.size(), before);
    const std::vector<std::string> sent(events.begin() + static_cast<long>(before), events.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"< FREQ1500000000.0000", "< SPAN50M", "< RBW300K",
                                              "< UNITDBUV", "< MEASOFF", "< MEASCP",
                                              "< CPMODEBAND", "< CPCNTR?", "< CPWIDTH?",
                                              "< MEASRES"}))
        << readFile(transcript);
}

}  // namespace
}  // namespace rfv
