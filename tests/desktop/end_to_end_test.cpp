// The whole program against kva-sim on a pseudo-terminal: the start-up
// exchange fills the form, Run keeps the sweep handshake going, and a
// terminated process still writes its settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/hard_copy_window.h"
#include "desktop/measuring_function_dialog.h"
#include "desktop/program.h"
#include "model/control_ids.h"
#include "model/number_text.h"
#include "tests/desktop/test_app.h"
#include "tests/support/screen_dump_fixture.h"
#include "model/word_list.h"
#include "tests/support/sim_process.h"

namespace rfv {
namespace {

QApplication& app() {
    return test::testApp();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every received line as "< LINE" and every COMP reply as "> COMP", in order.
std::vector<std::string> exchangeEvents(const std::string& transcript) {
    std::vector<std::string> events;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
        if (auto mark = line.find(" < "); mark != std::string::npos)
            events.push_back("< " + line.substr(mark + 3));
        else if (line.find(" > COMP") != std::string::npos)
            events.push_back("> COMP");
    }
    return events;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        char pattern[] = "/tmp/rfv520-e2e.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        transcript = folder + "/transcript.txt";
    }
    void startSim(std::vector<std::string> extra = {}) {
        std::vector<std::string> options = {"--baud", "0", "--transcript", transcript};
        options.insert(options.end(), extra.begin(), extra.end());
        std::string why;
        sim = test::SimProcess::start(options, &why);
        ASSERT_TRUE(sim) << why;
    }
    void TearDown() override {
        sim.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder, transcript;
    std::unique_ptr<test::SimProcess> sim;
};

TEST_F(EndToEnd, RunCyclesThroughCaptureAndCompletion) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    ViewContext& ctx = program.context();
    EXPECT_EQ(ctx.form.text(CenterEdit), "1.0000G");
    ASSERT_TRUE(ctx.link.isOpen());

    QWidget* holdRun = program.frame().form()->widgetFor(HoldRunCheck);
    ASSERT_NE(holdRun, nullptr);
    ASSERT_TRUE(holdRun->isEnabled());
    QTest::mouseClick(holdRun, Qt::LeftButton);
    ASSERT_EQ(ctx.linkState.running, 1);

    // Several sweeps of the simulated instrument.
    QTest::qWait(4000);
    EXPECT_FALSE(ctx.graph.plot(1).y.empty());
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
    // The program folder is the executable's: run a copy in a folder of its own.
    std::string copy = folder + "/rfv520";
    std::filesystem::copy_file(RFV520_PATH, copy);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(copy.c_str(), copy.c_str(), "--device", sim->link().c_str(), nullptr);
        ::_exit(127);
    }
    // Started once the instrument has been asked for its version.
    bool asked = QTest::qWaitFor(
        [&] { return readFile(transcript).find("< VER") != std::string::npos; }, 20000);
    QTest::qWait(1500);
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) QTest::qWait(100);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
    ViewContext& ctx = program.context();
    FormWidget* form = program.frame().form();
    QTest::mouseClick(form->widgetFor(HoldRunCheck), Qt::LeftButton);
    ASSERT_EQ(ctx.linkState.running, 1);
    // The first trace replaces the flat line at the bottom edge.
    auto swept = [&] {
        const auto& y = ctx.graph.plot(1).y;
        return !y.empty() &&
               *std::max_element(y.begin(), y.end()) > *std::min_element(y.begin(), y.end()) + 10;
    };
    ASSERT_TRUE(QTest::qWaitFor(swept, 10000));

    QWidget* peak = form->widgetFor(PeakButton);
    ASSERT_TRUE(peak->isEnabled());
    QTest::mouseClick(peak, Qt::LeftButton);
    const ParsedNumber marker = parseNumber(ctx.form.text(Marker1FrequencyEdit));
    ASSERT_TRUE(marker.ok) << ctx.form.text(Marker1FrequencyEdit);
    // Four display points a trace point at 20 kHz each, and the RBW's width.
    EXPECT_NEAR(marker.value, 993e6, 200e3) << ctx.form.text(Marker1FrequencyEdit);
    EXPECT_GT(parseNumber(ctx.form.text(Marker1LevelEdit)).value, -40);
    EXPECT_EQ(ctx.form.text(LeftEdgeLabel), "990.0000M");
    program.frame().close();

    const auto events = exchangeEvents(readFile(transcript));
    EXPECT_NE(std::find(events.begin(), events.end(), "< PKSEARCH01"), events.end());
}

// Closes every message box as it comes up and keeps its text.
class MessageCloser {
public:
    MessageCloser() {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->close();
            }
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// Settings that cannot be written at exit (here the folder went away) are
// reported in a message box and on standard error, and the program's exit
// status says it failed.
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
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string said = "The settings could not be saved to " + programFolder +
                             "/RFV520.ini: No such file or directory";
    EXPECT_NE(err.find("rfv520: " + said + "\n"), std::string::npos) << err;
    ASSERT_FALSE(closer.texts.empty());
    EXPECT_EQ(closer.texts.back(), said);
    EXPECT_EQ(program.exitStatus(), 1);
}

// A garbled line and a pulled cable: the program keeps running, answers its
// window, and still writes its settings at the end.
TEST_F(EndToEnd, GarbledRepliesAndACutLineNeitherCrashNorHang) {
    for (auto faults : {std::vector<std::string>{"--garble", "0.05", "--seed", "7"},
                        std::vector<std::string>{"--cut-after", "60"}}) {
        SCOPED_TRACE(faults[0]);
        ASSERT_NO_FATAL_FAILURE(startSim(faults));
        MessageCloser closer;
        {
            Program program({folder, sim->link(), -1});
            program.start();
            ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 30000));
            if (program.context().linkState.running != 1)
                QTest::mouseClick(program.frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
            QTest::qWait(5000);
            // Hold still answers, over a line that no longer does.
            QTest::mouseClick(program.frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
            EXPECT_EQ(program.context().linkState.running, 0);
            program.frame().close();
        }
        EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
        std::filesystem::remove(folder + "/RFV520.ini");
        sim.reset();
    }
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
    ASSERT_EQ(program.context().linkState.running, 1);
    QTest::qWait(1500);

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
    program.frame().runCommand(HardCopy);  // until the window closes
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

    QTest::qWait(1500);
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
    ViewContext& ctx = program.context();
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
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<MeasuringFunctionDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        answer.stop();
        QTest::mouseClick(dialog->radio(CpBandRadio), Qt::LeftButton);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    answer.start();
    QTest::mouseClick(form.widgetFor(MeasuringFunctionButton), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctx.settings.measurementMode == MeasCp; }, 5000));
    QTest::qWait(300);

    EXPECT_EQ(ctx.form.text(CenterEdit), "1.5000G");
    EXPECT_EQ(ctx.form.text(ReferenceEdit), "117") << "10 dBm in dBuV";
    EXPECT_FALSE(ctx.form.text(BandCenterEdit).empty());
    EXPECT_TRUE(ctx.graph.cursor(5).visible);
    EXPECT_FALSE(ctx.form.text(ResultEdit).empty());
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
