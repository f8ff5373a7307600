// The whole program against kva-sim on a pseudo-terminal: the start-up
// exchange fills the form, Run keeps the sweep handshake going, and a
// terminated process still writes its settings.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/form_widget.h"
#include "desktop/program.h"
#include "model/control_ids.h"
#include "tests/desktop/e2e_support.h"

namespace rfv {
namespace {

using namespace test;

TEST_F(EndToEnd, RunCyclesThroughCaptureAndCompletion) {
    ASSERT_NO_FATAL_FAILURE(startSim());
    Program program({folder, sim->link(), -1});
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.started(); }, 20000));
    EXPECT_EQ(program.window().form().text(CenterEdit), "1.0000G");
    ASSERT_TRUE(program.onCore([](ViewContext& c) { return c.link.isOpen(); }));

    QWidget* holdRun = program.frame().form()->widgetFor(HoldRunCheck);
    ASSERT_NE(holdRun, nullptr);
    ASSERT_TRUE(holdRun->isEnabled());
    QTest::mouseClick(holdRun, Qt::LeftButton);
    ASSERT_EQ(program.onCore([](ViewContext& c) { return c.linkState.running; }), 1);

    // Several sweeps of the simulated instrument.
    QTest::qWait(4000);
    EXPECT_FALSE(program.window().graph().plot(1).y.empty());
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
    ASSERT_NO_FATAL_FAILURE(runProgram({"--device", sim->link()}, folder));
    // Started once the instrument has been asked for its version.
    ASSERT_TRUE(transcriptHas("< VER", 20000));
    QTest::qWait(1500);
    ::kill(child, SIGTERM);
    EXPECT_EQ(waitForExit(10000), 0);
    std::string ini = readFile(folder + "/RFV520.ini");
    EXPECT_EQ(ini.rfind("Com port : ", 0), 0u) << ini;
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
            auto running = [&] {
                return program.onCore([](ViewContext& c) { return c.linkState.running; });
            };
            if (running() != 1)
                QTest::mouseClick(program.frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
            QTest::qWait(5000);
            // Hold still answers, over a line that no longer does.
            QTest::mouseClick(program.frame().form()->widgetFor(HoldRunCheck), Qt::LeftButton);
            EXPECT_EQ(running(), 0);
            program.frame().close();
        }
        EXPECT_EQ(readFile(folder + "/RFV520.ini").rfind("Com port : ", 0), 0u);
        std::filesystem::remove(folder + "/RFV520.ini");
        sim.reset();
    }
}

}  // namespace
}  // namespace rfv
