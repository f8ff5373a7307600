// The main view on a real pseudo-terminal against kva-sim, on the real clock:
// what goes over the wire, as the simulator's transcript records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/menu_ids.h"
#include "link/posix_serial_port.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "tests/support/sim_process.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Every line the simulator received ("< LINE") and every reply it sent
// ("> REPLY"), in order, without the time stamps.
std::vector<std::string> transcriptEvents(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> events;
    std::string line;
    while (std::getline(in, line)) {
        for (const char* mark : {" < ", " > "}) {
            auto at = line.find(mark);
            if (at == std::string::npos) continue;
            // An empty received line is its mark alone.
            const std::string text = line.substr(at + 3);
            events.push_back(std::string(1, mark[1]) + (text.empty() ? "" : " " + text));
            break;
        }
    }
    return events;
}

int countOf(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// A view whose serial link is the simulator's line; the settings store in
// memory asks for All Reading at start.
struct SimView {
    explicit SimView(std::vector<std::string> options) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rfv-view-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string{};
        transcript = folder + "/transcript.txt";
        options.insert(options.end(), {"--baud", "0", "--transcript", transcript});
        std::string why;
        sim = SimProcess::start(options, &why);
        EXPECT_TRUE(sim) << why;
        if (sim) ctx.link.setDeviceOverride(sim->link());
    }
    ~SimView() {
        view.destroy();
        sim.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::vector<std::string> events() const { return transcriptEvents(transcript); }
    void clickHoldRun() {
        ctx.form.userChecked(HoldRunCheck, ctx.form.checked(HoldRunCheck) ? 0 : 1);
        view.onClicked(HoldRunCheck);
    }

    std::string folder, transcript;
    std::unique_ptr<SimProcess> sim;
    PosixSerialPort port;
    SteadyClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    CRFV520View view{ViewSeams{port, clock, dialogs, timers, window, busy, store}};
    ViewContext& ctx = view.context();
};

}  // namespace

// On a KVA710E the model reply says KVA710 until the version reply: the
// bandwidth and detection read meanwhile are still the instrument's own, and
// All Reading sends back the bandwidth it read, not a KVA710E word of an
// older value.
TEST(ViewWithSim, AllReadingSendsBackTheBandwidthItRead) {
    SimView v({"--model", "KVA710E"});
    ASSERT_TRUE(v.sim);
    {
        SimLine line(v.sim->link());
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.exchange("RBW9K"), "OK\r\n");
        EXPECT_EQ(line.exchange("DETQP"), "OK\r\n");
    }
    v.view.firstUpdate();
    EXPECT_EQ(v.ctx.options.model, kModelKva710E);
    EXPECT_EQ(v.ctx.settings.rbw, 1);
    EXPECT_EQ(v.ctx.settings.detection, 3);
    EXPECT_EQ(v.ctx.form.item(RbwList, v.ctx.form.selected(RbwList)), "*9k");

    // What the program sent, from its model query on.
    const auto all = v.events();
    const std::vector<std::string> events(std::find(all.begin(), all.end(), "< MODEL"), all.end());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(countOf(events, "< RBW9K"), 1);
    EXPECT_EQ(countOf(events, "< RBW120K"), 0);
    EXPECT_TRUE(v.dialogs.messages.empty());
}

// Replies 300 ms late: the start-up probe gives up before the first ERR comes,
// and its late replies then stand in front of the model reply. They are
// dropped before each command, so every setting is the instrument's.
TEST(ViewWithSim, LateRepliesAreNotTakenForTheNextCommandsAnswers) {
    SimView v({"--slow", "300"});
    ASSERT_TRUE(v.sim);
    {
        SimLine line(v.sim->link());
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.exchange("FREQ2345000000", 150, 3000), "OK\r\n");
        EXPECT_EQ(line.exchange("SPAN50M", 150, 3000), "OK\r\n");
    }
    v.view.firstUpdate();
    EXPECT_EQ(v.ctx.linkState.connected, 1);
    EXPECT_EQ(v.ctx.options.model, kModelKva710);
    EXPECT_EQ(v.ctx.settings.centerFrequency, 2.345e9);
    EXPECT_EQ(v.ctx.settings.span, 8);
    EXPECT_EQ(v.ctx.form.text(CenterEdit), "2.3450G");
    EXPECT_TRUE(v.dialogs.messages.empty());
}

// Hold ends the outstanding capture with pause capture's empty line, so no
// late COMP is left to be read as the next command's answer.
TEST(ViewWithSim, HoldEndsTheOutstandingCapture) {
    SimView v({});
    ASSERT_TRUE(v.sim);
    {
        SimLine line(v.sim->link());
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.exchange("SWEEP3"), "OK\r\n");  // 3 s sweeps: the capture stays open
    }
    v.view.firstUpdate();
    v.view.onTimer(static_cast<int>(ViewTimer::Startup));
    ASSERT_EQ(v.ctx.settings.sweepTime, 5);
    v.clickHoldRun();
    ASSERT_EQ(v.ctx.linkState.running, 1);
    v.clickHoldRun();
    ASSERT_EQ(v.ctx.linkState.running, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));

    auto events = v.events();
    auto capt = std::find(events.rbegin(), events.rend(), "< CAPT");
    ASSERT_NE(capt, events.rend());
    std::vector<std::string> after(capt.base(), events.end());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "<") << "the empty line of pause capture";
    EXPECT_EQ(countOf(after, "> COMP\\r\\n"), 0) << "the capture was ended";
}
