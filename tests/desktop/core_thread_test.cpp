// The window against a slow instrument: it keeps living while the core talks
// to the line, a click during a transfer lands at once and takes effect after
// it, a dialog the core opens is answered while the core's timers go on, and
// closing, Exit and the termination signals end the program cleanly.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/marker_conversion_dialog.h"
#include "desktop/program.h"
#include "desktop/wait_window_dialog.h"
#include "model/control_ids.h"
#include "tests/desktop/e2e_support.h"

namespace rfv {
namespace {

using namespace test;

// The longest time the window's thread went without running its timer.
class PauseMeter {
public:
    PauseMeter() {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest = std::max(longest, clock_.restart());
            ++ticks;
        });
        timer_.start(10);
    }
    qint64 longest = 0;
    int ticks = 0;

private:
    QElapsedTimer clock_;
    QTimer timer_;
};

template <class W>
W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Where the first line that starts with `head` was received, from `from` on; -1 if none.
int lineAt(const std::vector<std::string>& lines, const std::string& head, int from = 0) {
    for (int i = std::max(0, from); i < int(lines.size()); ++i)
        if (lines[size_t(i)].rfind(head, 0) == 0) return i;
    return -1;
}

class CoreThread : public EndToEnd {
protected:
    QAbstractButton* button(Program& p, int id) {
        return qobject_cast<QAbstractButton*>(p.frame().form()->widgetFor(id));
    }
    int running(Program& p) {
        return p.onCore([](ViewContext& c) { return c.linkState.running; });
    }
};

TEST_F(CoreThread, WindowKeepsLivingThroughASlowStartUpExchange) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--slow", "80"}));
    Program program({folder, sim->link(), -1});
    // The window opens on the PC's own settings, at the size the exchange
    // gives it, and says what it connects to until the exchange has ended.
    const FormModel& shown = program.window().form();
    EXPECT_EQ(shown.text(CenterEdit), "1.0000G");
    EXPECT_NE(shown.text(LeftEdgeLabel), "min freq");
    EXPECT_FALSE(shown.find(SpanList)->items.empty());
    QLabel* status = program.frame().statusField(StatusField::Link);
    const QString connecting =
        QString::fromStdString("Connecting to KVA710 on " + sim->link()) + QChar(0x2026);
    EXPECT_EQ(status->text(), connecting);
    QElapsedTimer exchange;
    exchange.start();
    program.start();
    PauseMeter meter;
    const QSize firstSize = program.frame().size();
    // A click during the exchange shows at once; it takes effect after it.
    ASSERT_TRUE(transcriptHas("< FREQ?", 10000));
    EXPECT_TRUE(status->isVisible());
    QTest::mouseClick(button(program, HoldRunCheck), Qt::LeftButton);
    EXPECT_TRUE(button(program, HoldRunCheck)->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 30000));
    const qint64 took = exchange.elapsed();
    EXPECT_GT(took, 2000) << "the instrument is slow";
    EXPECT_LT(meter.longest, 1000) << "the window's loop waited for the line";
    EXPECT_GT(meter.ticks, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return running(program) == 1; }, 10000));
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(program.frame().size(), firstSize) << "the exchange's placement changed the size";

    const std::vector<std::string> lines = receivedLines(readFile(transcript));
    const int version = lineAt(lines, "VER");
    const int fetch = lineAt(lines, "SRS");
    ASSERT_GE(version, 0);
    EXPECT_GT(fetch, version) << "Run began before the start-up exchange had ended";
}

TEST_F(CoreThread, ActionsDuringATransferRunAfterItInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--slow", "60"}));
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 30000));
    const bool detailed = program.frame().action(DetailedTrace)->isChecked();
    const std::size_t before = receivedLines(readFile(transcript)).size();

    program.frame().runCommand(AllReading);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return receivedLines(readFile(transcript)).size() > before + 3; }, 10000));
    // The busy cursor shows over the window while the core waits for a reply.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            const QCursor* c = QApplication::overrideCursor();
            return c && c->shape() == Qt::BusyCursor;
        },
        5000));
    // Run, then the other trace length: both wait for All Reading, then run
    // in the order they came.
    QTest::mouseClick(button(program, HoldRunCheck), Qt::LeftButton);
    EXPECT_TRUE(button(program, HoldRunCheck)->isChecked()) << "pressed at once";
    program.frame().runCommand(DetailedTrace);
    EXPECT_EQ(program.frame().action(DetailedTrace)->isChecked(), detailed) << "not yet";

    const char* first = detailed ? "SRSF" : "SRSCURR";
    const char* then = detailed ? "SRSCURR" : "SRSF";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto lines = receivedLines(readFile(transcript));
            return lineAt(lines, then, int(before)) >= 0;
        },
        20000));
    EXPECT_EQ(program.frame().action(DetailedTrace)->isChecked(), !detailed);
    EXPECT_EQ(program.window().form().text(HoldRunCheck), "Run");
    const auto lines = receivedLines(readFile(transcript));
    // All Reading ends by sending the sweep time back as a fixed value.
    int lastOfAllReading = int(before);
    for (int i = int(before); i < int(lines.size()) && lines[size_t(i)].rfind("SRS", 0) != 0; ++i)
        lastOfAllReading = i;
    EXPECT_EQ(lines[size_t(lastOfAllReading)].rfind("SWEEP", 0), 0u)
        << lines[size_t(lastOfAllReading)];
    EXPECT_EQ(lines[size_t(lastOfAllReading + 1)], first);
    EXPECT_GT(lineAt(lines, then, int(before)), lastOfAllReading + 1);
}

// The core waits in a loop of its own for the answer: its acquisition timers
// keep fetching traces meanwhile, and the main view's own events wait.
TEST_F(CoreThread, DialogOfTheCoreIsAnsweredWhileItsTimersRun) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    QTest::mouseClick(button(program, HoldRunCheck), Qt::LeftButton);
    ASSERT_EQ(running(program), 1);
    const bool detailed = program.frame().action(DetailedTrace)->isChecked();

    auto conversionSent = [&] {
        const auto lines = receivedLines(readFile(transcript));
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("CONV", 0) == 0 && l != "CONV?";
        });
    };
    // The dialog runs its own loop on the window's thread: the test goes on
    // from inside it.
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = shown<MarkerConversionDialog>();
        if (!dialog) return;
        poll.stop();
        EXPECT_TRUE(dialog->isModal());
        const std::size_t events = exchangeEvents(readFile(transcript)).size();
        // An event of the main view that was already on its way.
        program.frame().runCommand(DetailedTrace);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return exchangeEvents(readFile(transcript)).size() >= events + 8; }, 10000))
            << "no traces while the dialog is open";
        EXPECT_EQ(program.frame().action(DetailedTrace)->isChecked(), detailed);
        EXPECT_FALSE(conversionSent());
        dialog->linearButton()->click();
        dialog->accept();
        answered = true;
    });
    poll.start(50);
    program.frame().runCommand(Conversion);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor(conversionSent, 5000)) << readFile(transcript);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.frame().action(DetailedTrace)->isChecked() != detailed; }, 5000));
    EXPECT_EQ(program.onCore([](ViewContext& c) { return c.settings.conversion; }), 1);
}

// The wait window ticks on the core; the window shows it and its Cancel
// reaches the core.
TEST_F(CoreThread, WaitWindowTicksOnTheCoreAndItsCancelReachesIt) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--auto-ms", "600000"}));
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    QTest::mouseClick(button(program, AutoTuneCheck), Qt::LeftButton);
    WaitWindowDialog* wait = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (wait = shown<WaitWindowDialog>()); }, 5000));
    EXPECT_TRUE(wait->isModal());
    EXPECT_EQ(wait->messageLabel()->text(), "Auto Tuning...\nPlease wait...");
    EXPECT_EQ(program.window().form().text(AutoTuneCheck), "Auto Tuning...");
    QTest::qWait(1200);  // a few ticks, each a read on the core
    QTest::mouseClick(wait->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return program.window().form().text(AutoTuneCheck) == "Auto Tune"; }, 5000));
    EXPECT_EQ(shown<WaitWindowDialog>(), nullptr);
    EXPECT_EQ(program.onCore([](ViewContext& c) { return c.display.numberDialogMode; }), 1)
        << "cancelled";
}

// All Reading stops after the query in progress: no further line goes out,
// the settings are written and the port closed.
TEST_F(CoreThread, ClosingDuringATransferEndsItWritesTheSettingsAndEnds) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--slow", "80"}));
    QElapsedTimer ending;
    std::size_t atClose = 0;
    {
        Program program({folder, sim->link(), -1});
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 30000));
        const std::size_t before = receivedLines(readFile(transcript)).size();
        program.frame().runCommand(AllReading);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return receivedLines(readFile(transcript)).size() > before + 4; }, 10000));
        atClose = receivedLines(readFile(transcript)).size();
        program.frame().close();
        EXPECT_FALSE(program.frame().isVisible());
        ending.start();
    }
    // The reply in progress (80 ms late) at most, and what a loaded machine adds.
    EXPECT_LT(ending.elapsed(), 3000);
    EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
    const std::string t = readFile(transcript);
    const std::vector<std::string> lines = receivedLines(t);
    EXPECT_LE(lines.size(), atClose + 1) << "the query on its way, no further one";
    EXPECT_NE(lines.back().rfind("SWEEP", 0), 0u) << "All Reading did not run to its end";
    EXPECT_NE(t.find("# line closed", t.rfind(" < ")), std::string::npos);
}

// Answers every question box with one button, and keeps the texts asked.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(answer)) return;
            texts.push_back(box->text().toStdString());
            box->button(answer)->click();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

constexpr const char* kStopQuestion =
    "A transfer with the instrument is running.\n\n"
    "Stop it after the memory in progress and exit?";

// KVA Data Save of ten memories in Run: the progress window's Cancel stops
// it once the memory in progress is written; the files written stay and Run
// goes on.
TEST_F(CoreThread, CancelStopsAMemorySaveAfterTheMemoryInProgress) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--memories", "0-9"}));
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    QTest::mouseClick(button(program, HoldRunCheck), Qt::LeftButton);
    ASSERT_TRUE(transcriptHas("< CAPT", 5000));
    SaveDialogsAnswerer answers(0, 9, folder + "/mem.dat");
    program.frame().runCommand(KvaDataSave);
    ASSERT_TRUE(transcriptHas("< SRS01", 20000));
    WaitWindowDialog* progress = shown<WaitWindowDialog>();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->cancelButton()->isVisible());
    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(progress->cancelButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<WaitWindowDialog>() == nullptr; }, 10000));

    EXPECT_EQ(std::filesystem::file_size(folder + "/mem00.dat"), 1104u);
    EXPECT_EQ(std::filesystem::file_size(folder + "/mem01.dat"), 1104u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/mem02.dat"));
    EXPECT_EQ(running(program), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto lines = receivedLines(readFile(transcript));
            return lineAt(lines, "CAPT", lineAt(lines, "SRS01")) >= 0;
        },
        5000))
        << "Run goes on";
    EXPECT_EQ(lineAt(receivedLines(readFile(transcript)), "SRS02"), -1);
}

// Closing the window while memories are saved asks first. No: the window
// stays and the save goes on. Yes: the save stops after the memory in
// progress, then the program writes its settings and ends.
TEST_F(CoreThread, ClosingDuringAMemorySaveAsksThenStopsAndEnds) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--memories", "0-9"}));
    QElapsedTimer ending;
    {
        Program program({folder, sim->link(), -1});
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
        SaveDialogsAnswerer answers(0, 9, folder + "/mem.dat");
        program.frame().runCommand(KvaDataSave);
        ASSERT_TRUE(transcriptHas("< SRS01", 20000));
        {
            QuestionAnswerer no(QMessageBox::No);
            program.frame().runCommand(Exit);
            EXPECT_EQ(no.texts, std::vector<std::string>{kStopQuestion});
        }
        EXPECT_TRUE(program.frame().isVisible());
        ASSERT_TRUE(transcriptHas("< SRS02", 10000)) << "the save goes on";

        QuestionAnswerer yes(QMessageBox::Yes);
        program.frame().runCommand(Exit);
        EXPECT_EQ(yes.texts, std::vector<std::string>{kStopQuestion});
        EXPECT_FALSE(program.frame().isVisible());
        ending.start();
    }
    // One memory takes two blocks a second apart.
    EXPECT_LT(ending.elapsed(), 8000);
    EXPECT_EQ(std::filesystem::file_size(folder + "/mem02.dat"), 1104u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/mem03.dat"));
    EXPECT_EQ(lineAt(receivedLines(readFile(transcript)), "SRS03"), -1);
    EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
}

// What the core's status says of the line shows in the status line under
// the form, read whole by a screen reader, without taking room from the
// form; a note goes after a while; cleared, the field goes.
TEST_F(CoreThread, TheLineStatusShowsUnderTheForm) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    QLabel* label = program.frame().statusField(StatusField::Link);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    const QSize form = program.frame().form()->size();

    const struct {
        StatusModel::Kind kind;
        std::string text;
        bool fades;
    } states[] = {
        {StatusModel::Kind::Lasting, "No reply from the instrument \u2014 retrying", false},
        {StatusModel::Kind::Note, "The line is back. Settings read again from the instrument.",
         true},
    };
    for (const auto& state : states) {
        program.onCore(
            [&](ViewContext& c) { c.status.show(StatusField::Link, state.kind, state.text); });
        const QString text = QString::fromStdString(state.text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible() && label->text() == text; },
                                    5000));
        EXPECT_EQ(label->accessibleName().toStdString(), state.text) << "read whole";
        // Each field has its fade; only this one's may run.
        int fades = 0;
        bool fading = false;
        for (QTimer* t : program.frame().findChildren<QTimer*>())
            if (t->interval() == CMainFrame::kNoteShownMs) {
                ++fades;
                fading = fading || t->isActive();
            }
        ASSERT_EQ(fades, static_cast<int>(kStatusFields));
        EXPECT_EQ(fading, state.fades);
        EXPECT_EQ(program.frame().form()->size(), form);
    }
    program.onCore([](ViewContext& c) { c.status.clear(StatusField::Link); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, 5000));
}

// A message box is up when SIGTERM comes: it closes as Cancel and the program
// exits as Exit does, writing its settings.
TEST_F(CoreThread, TerminationSignalClosesAnOpenDialogAndExits) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--silent"}));
    ASSERT_NO_FATAL_FAILURE(runProgram({"--device", sim->link()}, folder));
    // Two probes of two empty lines each, then "Please check connection".
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return receivedLines(readFile(transcript)).size() >= 4; }, 20000));
    QTest::qWait(1500);
    ::kill(child, SIGTERM);
    EXPECT_EQ(waitForExit(10000), 0);
    EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
}

TEST_F(CoreThread, TerminationSignalDuringAnExchangeEndsCleanly) {
    ASSERT_NO_FATAL_FAILURE(startSim({"--slow", "80"}));
    ASSERT_NO_FATAL_FAILURE(runProgram({"--device", sim->link()}, folder));
    ASSERT_TRUE(transcriptHas("< FREQ?", 20000));
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(30000), 0);
    EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
    const std::string t = readFile(transcript);
    EXPECT_NE(t.find("# line closed", t.rfind(" < ")), std::string::npos);
}

TEST_F(CoreThread, BadScreenshotOptionsFail) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    ASSERT_NO_FATAL_FAILURE(
        runProgram({"--device", sim->link(), "--screenshot-delay", "soon"}, folder));
    EXPECT_EQ(waitForExit(10000), 2);
    ASSERT_NO_FATAL_FAILURE(
        runProgram({"--device", sim->link(), "--screenshot", folder + "/no/such/folder/shot.png",
                    "--screenshot-delay", "0"},
                   folder));
    EXPECT_EQ(waitForExit(30000), 1);
    EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u)
        << "closed as Exit does";
}

}  // namespace
}  // namespace rfv
