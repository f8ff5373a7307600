// The sweep history in the whole program against kva-sim: every View item
// found by its name through the accessibility interface and doing what it
// says, a stepping tone on the diagonal of the waterfall as drawn, a row's
// sweep over the graph until Escape, and the replay window driving the main
// graph.
#include <QAbstractButton>
#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <deque>
#include <filesystem>

#include "app/history_part.h"
#include "app/menu_ids.h"
#include "app/replay_part.h"
#include "app/rfv520_view.h"
#include "desktop/form_widget.h"
#include "desktop/graph_widget.h"
#include "desktop/history_dialogs.h"
#include "desktop/program.h"
#include "model/control_ids.h"
#include "tests/desktop/e2e_support.h"

namespace rfv {
namespace {

using namespace test;

// Answers the modal dialogs as they come up, in order: each answer gets the
// dialog on top and tells whether it was its own.
class ModalAnswers {
public:
    using Answer = std::function<bool(QWidget*)>;
    ModalAnswers() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            if (!answers_.empty() && answers_.front()(w)) {
                answers_.pop_front();
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // One nobody waits for: kept for the test to see, then closed.
                messages.push_back(box->text().toStdString());
                box->close();
            }
        });
        timer_.start();
    }
    void then(Answer a) { answers_.push_back(std::move(a)); }
    template <class Form>
    void form(std::function<void(Form&)> f) {
        then([f](QWidget* w) {
            auto* d = qobject_cast<Form*>(w);
            if (!d) return false;
            d->setShowsRefusal(false);
            f(*d);
            d->accept();
            return true;
        });
    }
    void file(const std::string& path) {
        then([path](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            auto* name = files ? files->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name) return false;
            name->setText(QString::fromStdString(path));
            static_cast<QDialog*>(files)->accept();
            return true;
        });
    }
    bool done() const { return answers_.empty(); }
    std::vector<std::string> messages;

private:
    std::deque<Answer> answers_;
    QTimer timer_;
};

// A menu's item as a screen reader finds it: by the names of the menu and
// the item, as the menu bar reads them.
QAccessibleInterface* menuItem(CMainFrame& frame, const QString& menu, const QString& item) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frame.menuBar());
    for (int i = 0; bar && i < bar->childCount(); ++i) {
        QAccessibleInterface* m = bar->child(i);
        if (!m || m->text(QAccessible::Name) != menu || m->childCount() < 1) continue;
        QAccessibleInterface* popup = m->child(0);
        for (int j = 0; popup && j < popup->childCount(); ++j)
            if (QAccessibleInterface* it = popup->child(j);
                it && it->text(QAccessible::Name) == item)
                return it;
    }
    return nullptr;
}

class HistoryProgram : public EndToEnd {
protected:
    // The program writes its settings into the folder before it goes.
    void TearDown() override {
        program.reset();
        EndToEnd::TearDown();
    }
    void start(std::vector<std::string> simOptions = {"--stepping-tone"}) {
        ASSERT_NO_FATAL_FAILURE(startSim(simOptions));
        program = std::make_unique<Program>(ProgramOptions{folder, sim->link(), -1});
        program->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->started(); }, 30000));
    }
    void run() {
        QTest::mouseClick(program->frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program->onCore([](ViewContext& c) { return c.linkState.running; }); },
            10000));
    }
    // Presses the View menu's item as a screen reader would.
    void press(const char* item) {
        QAccessibleInterface* it = menuItem(program->frame(), "View(V)", item);
        ASSERT_NE(it, nullptr) << item;
        EXPECT_EQ(it->role(), QAccessible::MenuItem);
        ASSERT_NE(it->actionInterface(), nullptr);
        it->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    bool checked(const char* item) {
        QAccessibleInterface* it = menuItem(program->frame(), "View(V)", item);
        return it && it->state().checked;
    }
    GraphWidget& graph() { return *program->frame().form()->graphWidget(); }
    const GraphControl::Plot& plot(int n) { return program->window().graph().plot(n); }
    std::string status(StatusField f) { return program->window().status().text(f); }
    bool waitFor(const std::function<bool()>& f, int ms = 10000) { return QTest::qWaitFor(f, ms); }

    std::unique_ptr<Program> program;
};

TEST_F(HistoryProgram, EveryViewItemIsFoundByItsNameAndDoesWhatItSays) {
    ASSERT_NO_FATAL_FAILURE(start());
    ModalAnswers answers;
    ASSERT_NO_FATAL_FAILURE(run());
    for (const char* item : {"Max Hold(M)", "Min Hold(N)", "Average(A)", "Average Count(U)...",
                             "Restart Holds(R)", "Store Hold to Trace(S)...", "Waterfall(W)",
                             "Waterfall Settings(G)...", "Record(E)...", "Open Recording(O)..."})
        EXPECT_NE(menuItem(program->frame(), "View(V)", item), nullptr) << item;

    // The holds draw over the live trace and tell of themselves below the form.
    press("Max Hold(M)");
    press("Min Hold(N)");
    press("Average(A)");
    for (int p :
         {GraphControl::kMaxHoldPlot, GraphControl::kMinHoldPlot, GraphControl::kAveragePlot})
        EXPECT_TRUE(waitFor([&] { return plot(p).visible && !plot(p).y.empty(); })) << p;
    EXPECT_TRUE(checked("Max Hold(M)"));
    EXPECT_TRUE(waitFor(
        [&] { return status(StatusField::History).find("Average 3/16") != std::string::npos; }));
    QLabel* field = program->frame().statusField(StatusField::History);
    EXPECT_TRUE(
        waitFor([&] { return field->isVisible() && field->text().startsWith("Max hold"); }));

    answers.form<AverageCountForm>([](AverageCountForm& d) { d.countEdit()->setText("4"); });
    press("Average Count(U)...");
    EXPECT_TRUE(
        waitFor([&] { return status(StatusField::History).find("/4") != std::string::npos; }));

    // "Max hold 12 sweeps, ...": fewer after the restart.
    const auto held = [&] { return std::atoi(status(StatusField::History).c_str() + 9); };
    ASSERT_TRUE(waitFor([&] { return held() >= 8; }, 20000));
    press("Restart Holds(R)");
    EXPECT_TRUE(waitFor([&] { return held() < 4; }));
    ASSERT_TRUE(waitFor([&] { return held() >= 1; }));

    // The max hold into trace 5: its plot shows it.
    answers.form<StoreHoldForm>([](StoreHoldForm& d) { d.traceList()->setCurrentIndex(4); });
    press("Store Hold to Trace(S)...");
    EXPECT_TRUE(waitFor([&] { return answers.done() && plot(6).visible && !plot(6).y.empty(); }));

    // The waterfall under the graph, a row a sweep.
    press("Waterfall(W)");
    GraphWaterfall& w = graph().waterfall();
    ASSERT_TRUE(waitFor([&] { return w.shown() && w.plot()->rowCount() >= 3; }));
    EXPECT_TRUE(checked("Waterfall(W)"));
    EXPECT_EQ(w.plot()->slotCount(), 500);
    const int rows = w.plot()->rowCount();
    EXPECT_TRUE(waitFor([&] { return w.plot()->rowCount() > rows; })) << "one row per sweep";
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.area());
    EXPECT_EQ(a->text(QAccessible::Name), "Waterfall");
    EXPECT_TRUE(a->text(QAccessible::Description).contains(" rows over 00:00:"));

    answers.form<WaterfallSettingsForm>([](WaterfallSettingsForm& d) {
        d.rowsEdit()->setText("100");
        d.paletteList()->setCurrentIndex(int(Palette::Grey));
    });
    press("Waterfall Settings(G)...");
    EXPECT_TRUE(waitFor([&] { return w.plot()->slotCount() == 100; }));

    // Recorded to a file chosen, until Record is chosen again.
    const std::string recording = folder + "/night.rfvrec";
    answers.file(recording);
    press("Record(E)...");
    EXPECT_TRUE(waitFor([&] {
        return status(StatusField::History).find("Recording night.rfvrec: 5 sweeps") !=
               std::string::npos;
    }));
    press("Record(E)...");
    EXPECT_TRUE(waitFor([&] { return !checked("Record(E)..."); }));
    EXPECT_GT(std::filesystem::file_size(recording), 16u);

    answers.file(recording);
    press("Open Recording(O)...");
    ASSERT_TRUE(waitFor([&] { return program->window().history().replayWindow() != nullptr; }));
    ReplayWindow* replay = program->window().history().replayWindow();
    EXPECT_TRUE(waitFor([&] { return replay->isVisible(); }));
    EXPECT_EQ(replay->windowTitle(), "Recording - night.rfvrec");
    EXPECT_EQ(program->onCore([](ViewContext& c) { return c.linkState.running; }), 0)
        << "the window went to Hold";
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
}

// The trace point of the tone: the highest level of a live trace drawn.
int tonePoint(const std::vector<double>& y) {
    return int(std::max_element(y.begin(), y.end()) - y.begin());
}

TEST_F(HistoryProgram, AToneSteppingAPointASweepLandsOnTheDiagonalOfTheWaterfall) {
    ASSERT_NO_FATAL_FAILURE(start());
    ModalAnswers answers;
    // Few rows, so that each is several pixels high.
    answers.form<WaterfallSettingsForm>(
        [](WaterfallSettingsForm& d) { d.rowsEdit()->setText("100"); });
    program->frame().runCommand(WaterfallSettingsMenu);
    ASSERT_TRUE(waitFor([&] { return answers.done(); }));
    program->frame().runCommand(Waterfall);
    ASSERT_NO_FATAL_FAILURE(run());
    GraphWaterfall& w = graph().waterfall();
    ASSERT_TRUE(waitFor([&] { return w.shown() && w.plot()->rowCount() >= 12; }, 30000));
    // On Hold, so the live trace and the waterfall hold the same last sweep.
    QTest::mouseClick(program->frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
    ASSERT_TRUE(waitFor(
        [&] { return !program->onCore([](ViewContext& c) { return c.linkState.running; }); }));
    QTest::qWait(300);
    graph().replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = graph().grab().toImage();
    QCPAxis* rows = w.rect()->axis(QCPAxis::atLeft);
    // Each row's tone: the middle of its reddest run of pixels, one point
    // further each newer row.
    std::vector<int> columns;
    for (int r = 0; r < 10; ++r) {
        const int y = int(rows->coordToPixel(r + 0.5));
        int first = -1, last = -1, bestLevel = -1;
        for (int x = int(w.rect()->left()); x < w.rect()->right(); ++x) {
            const int red = qRed(image.pixel(x, y));
            if (red > bestLevel) {
                bestLevel = red;
                first = x;
            }
            if (red == bestLevel) last = x;
        }
        columns.push_back(w.plot()->columnAt((first + last + 1) / 2.0));
    }
    for (int r = 1; r < 10; ++r)
        EXPECT_EQ((columns[size_t(r - 1)] - columns[size_t(r)] + 251) % 251, 1) << "row " << r;
    // The newest row stands under the live trace's tone.
    EXPECT_EQ(columns[0] * 4, tonePoint(plot(1).y))
        << "points of the trace, display points of the graph";

    // A click on a row shows its sweep in grey over the graph until Escape.
    const QPoint row3(int(graph().xAxis->coordToPixel(500)), int(rows->coordToPixel(3.5)));
    QTest::mouseClick(w.area(), Qt::LeftButton, {}, row3 - w.area()->pos());
    ASSERT_TRUE(waitFor([&] { return plot(GraphControl::kOverlayPlot).visible; }));
    EXPECT_EQ(tonePoint(plot(GraphControl::kOverlayPlot).y), columns[3] * 4);
    EXPECT_EQ(status(StatusField::Waterfall).rfind("Row of ", 0), 0u);
    program->frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program->frame()));
    QTest::keyClick(&program->frame(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !plot(GraphControl::kOverlayPlot).visible; }));
    EXPECT_EQ(status(StatusField::Waterfall), "");
}

TEST_F(HistoryProgram, TheReplayWindowsControlsMoveThePositionAndTheGraphShowsTheSweep) {
    ASSERT_NO_FATAL_FAILURE(start());
    ModalAnswers answers;
    const std::string recording = folder + "/tone.rfvrec";
    answers.file(recording);
    program->frame().runCommand(Record);
    ASSERT_TRUE(waitFor([&] { return answers.done(); }));
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_TRUE(waitFor(
        [&] { return status(StatusField::History).find(": 12 sweeps") != std::string::npos; },
        30000));
    program->frame().runCommand(Record);
    answers.file(recording);
    program->frame().runCommand(OpenRecording);
    ASSERT_TRUE(waitFor([&] {
        ReplayWindow* r = program->window().history().replayWindow();
        return r && r->isVisible() && r->sweepLabel()->text().startsWith("Sweep 1 of ");
    }));
    ReplayWindow* replay = program->window().history().replayWindow();
    const int first = tonePoint(plot(1).y);
    // One sweep on: the tone one trace point (four display points) on.
    replay->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(replay));
    QTest::keyClick(replay, Qt::Key_Right);
    EXPECT_TRUE(waitFor([&] { return replay->sweepLabel()->text().startsWith("Sweep 2 of "); }));
    EXPECT_TRUE(waitFor([&] { return tonePoint(plot(1).y) == first + 4; }));
    replay->slider()->setValue(5);
    EXPECT_TRUE(waitFor([&] { return replay->sweepLabel()->text().startsWith("Sweep 6 of "); }));
    EXPECT_TRUE(waitFor([&] { return tonePoint(plot(1).y) == first + 20; }));
    QTest::mouseClick(replay->backButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return replay->slider()->value() == 4; }));
    // Played at 16x it runs to the end and stops there.
    QTest::mouseClick(replay->speedButton(16), Qt::LeftButton);
    QTest::keyClick(replay, Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return replay->playButton()->text() == "Pause"; }));
    EXPECT_TRUE(waitFor([&] {
        return replay->playButton()->text() == "Play" &&
               replay->slider()->value() == replay->slider()->maximum();
    }));
    // Opened again while it is open: the replay starts anew in a window of its own.
    answers.file(recording);
    program->frame().runCommand(OpenRecording);
    ASSERT_TRUE(waitFor([&] {
        ReplayWindow* r = program->window().history().replayWindow();
        return r && r->isVisible() && r->sweepLabel()->text().startsWith("Sweep 1 of ");
    }));
    replay = program->window().history().replayWindow();
    replay->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(replay));
    // Escape closes it and ends the replay.
    QTest::keyClick(replay, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return program->window().history().replayWindow() == nullptr; }));
}

}  // namespace
}  // namespace rfv
