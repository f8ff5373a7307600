// The memory commands of the File menu against kva-sim: the program's own
// link, protocol and files on one side, the simulated instrument with its
// memories on the other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/menu_ids.h"
#include "link/posix_serial_port.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The serial port as the program has it, keeping what went out on the line.
class RecordingPort final : public SerialPort {
public:
    bool open(const std::string& device, int baud) override { return inner_.open(device, baud); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void setTimeouts(const ReadTimeouts& r, const WriteTimeouts& w) override {
        inner_.setTimeouts(r, w);
    }
    int read(std::uint8_t* dst, int max) override { return inner_.read(dst, max); }
    // Only the bytes the inner port accepted are kept. A short write adds just its first part and
    // a failed one adds nothing, so the text is what reached the line and not what was asked for.
    int write(const std::uint8_t* src, int n) override {
        const int done = inner_.write(src, n);
        if (done > 0) written.append(reinterpret_cast<const char*>(src), std::size_t(done));
        return done;
    }
    int discardInput() override { return inner_.discardInput(); }
    std::string error() const override { return inner_.error(); }
    std::string written;

private:
    PosixSerialPort inner_;
};

struct SimMemories {
    // ADD_FAILURE marks the test as failed but does not leave it, so a simulator that will not
    // start leaves sim null and the port unopened. A test must therefore check sim before its
    // first run().
    explicit SimMemories(std::vector<std::string> options) {
        options.insert(options.end(), {"--baud", "0"});
        std::string why;
        sim = SimProcess::start(options, &why);
        if (!sim) {
            ADD_FAILURE() << why;
            return;
        }
        view.presetSettings();
        ctx.options.baudRate = 3;
        ctx.options.timeout = 100;
        // The override has to be in place before openPort(), as it names the simulator's end of
        // the line in place of a device from the settings.
        ctx.link.setDeviceOverride(sim->link());
        ctx.link.openPort();
    }
    // Queues one number dialog with one attempt and one save answer, then clears the line log and
    // the sleeps, so what a test reads afterwards belongs to this command alone. The messages are
    // not cleared and add up over several runs. A path left out queues an empty save answer.
    void run(int menu, NumberDialogAttempt numbers, std::optional<std::string> path = {}) {
        dialogs.numberAnswers = {{std::move(numbers)}};
        dialogs.saveAnswers = {std::move(path)};
        port.written.clear();
        clock.forgetSleeps();
        view.onMenu(menu);
    }
    // The number is passed twice, so a format with two %d yields a pair of lines for one n: 1 to
    // 99 gives MCLRS1, MCLRW1, MCLRS2 and so on up to MCLRW99. The longest pair used here is 18
    // characters and fits the buffer.
    static std::string repeated(const char* format, int from, int to) {
        std::string out;
        char line[32];
        for (int n = from; n <= to; ++n) {
            std::snprintf(line, sizeof line, format, n, n);
            out += line;
        }
        return out;
    }

    // Null when the start failed. Being the first member it is destroyed last, so the simulator is
    // still there while the view and the port go down.
    std::unique_ptr<SimProcess> sim;
    RecordingPort port;
    // The pauses between blocks pass at once; the line keeps its own time-outs.
    FakeClock clock;
    RecordingDialogs dialogs;
    ManualTimers timers;
    RecordingMainWindow window;
    CountingBusyCursor busy;
    MemoryStore store;
    // Built from the members above it, so it must stay below them; ctx in turn refers into the
    // view and must follow it.
    CountingView view{ViewSeams{port, clock, dialogs, timers, window, busy, store}};
    ViewContext& ctx = view.context();
    TempFolder folder;
};

TEST(MemoriesWithSim, DeletingEveryMemorySendsOnlyTheAllCommands) {
    SimMemories s({"--memories", "0-9"});
    ASSERT_TRUE(s.sim);
    s.run(KvaDataDelete, {"0", "99", true, true});
    EXPECT_EQ(s.port.written, "MCLRSALL\r\nMCLRWALL\r\n");
    EXPECT_TRUE(s.dialogs.messages.empty());
    // The instrument holds nothing now: a save writes no file.
    s.run(KvaDataSave, {"0", "0"}, s.folder.name("mem.dat"));
    EXPECT_EQ(s.port.written, "SRS00\r\n");
    EXPECT_EQ(s.folder.entries(), 0u);
}

TEST(MemoriesWithSim, DeletingAllButTheLastSendsEachNumberByItself) {
    SimMemories s({});
    ASSERT_TRUE(s.sim);
    s.run(KvaDataDelete, {"0", "98", true, true});
    // The dialog counts from 0 and the clear commands from 1, so 0 to 98 becomes 1 to 99. One
    // number short of the whole range is enough to lose the ALL form.
    EXPECT_EQ(s.port.written, SimMemories::repeated("MCLRS%d\r\nMCLRW%d\r\n", 1, 99));
    EXPECT_TRUE(s.dialogs.messages.empty());

    s.run(KvaDataDelete, {"5", "5", true, true});
    EXPECT_EQ(s.port.written, "MCLRS6\r\nMCLRW6\r\n");
}

TEST(MemoriesWithSim, AFailedFirstClearIsSentAgain) {
    SimMemories s({"--refuse-once", "MCLRS1"});
    ASSERT_TRUE(s.sim);
    s.run(KvaDataDelete, {"0", "1", true, true});
    // The refused line is repeated at once, before the W line of the same memory, and the run then
    // goes on without a message.
    EXPECT_EQ(s.port.written, "MCLRS1\r\nMCLRS1\r\nMCLRW1\r\nMCLRS2\r\nMCLRW2\r\n");
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(MemoriesWithSim, SavingWritesTheFilledMemoriesOnly) {
    SimMemories s({"--memories", "3,5"});
    ASSERT_TRUE(s.sim);
    s.run(KvaDataSave, {"3", "5"}, s.folder.name("mem.csv"));
    // Memory 4 is empty but is asked for like the others; it just leaves no file behind.
    EXPECT_EQ(s.port.written, "SRS03\r\nSRS04\r\nSRS05\r\n");
    // The save's pause between blocks, at least once for each memory.
    EXPECT_THAT(s.clock.sleeps(), ::testing::Each(1000));
    EXPECT_GE(s.clock.sleeps().size(), 3u);
    EXPECT_TRUE(s.dialogs.messages.empty());
    EXPECT_EQ(s.folder.entries(), 2u);
    for (const char* name : {"mem03.csv", "mem05.csv"}) {
        const std::string csv = TempFolder::read(s.folder.name(name));
        // The heading and 251 lines of points.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 252) << name;
        EXPECT_EQ(csv.rfind("Frequency,Reference level(DBM)\r\n", 0), 0u) << name;
    }
    // Memory 3 was taken at 2.44 GHz over 100 MHz.
    const std::string m3 = TempFolder::read(s.folder.name("mem03.csv"));
    // The heading with its line end is 32 characters long, so the first frequency starts there:
    // 2.44 GHz less half of the 100 MHz span.
    EXPECT_EQ(m3.substr(32, 8), "2.3900G,");
}

TEST(MemoriesWithSim, ASaveMayEndAtOneHundredALoadMayNot) {
    SimMemories s({"--memories", "99"});
    ASSERT_TRUE(s.sim);
    s.run(KvaDataSave, {"99", "100"}, s.folder.name("mem.dat"));
    // The number is padded to two digits, and 100 simply takes three. The instrument has no such
    // memory, which passes like an empty one.
    EXPECT_EQ(s.port.written, "SRS99\r\nSRS100\r\n");
    EXPECT_EQ(TempFolder::read(s.folder.name("mem99.dat")).size(), 1104u);
    EXPECT_FALSE(std::filesystem::exists(s.folder.name("mem100.dat")));
    EXPECT_TRUE(s.dialogs.messages.empty());

    s.run(LoadKva, {"100", ""});
    // The number is refused before anything goes out on the line.
    EXPECT_EQ(s.port.written, "");
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text, "A setup of the range is not right.");
}

TEST(MemoriesWithSim, LoadingAMemoryTakesItsSettingsAndSendsThemBack) {
    SimMemories s({});
    ASSERT_TRUE(s.sim);
    s.run(LoadKva, {"1", ""});
    EXPECT_TRUE(s.dialogs.messages.empty());
    // Memory 1: 200M span, RBW 1M, VBW 100K, reference 0 dBm.
    const AnalyzerSettings& st = s.ctx.settings;
    // Span, RBW and VBW are held as positions in their lists of choices, not as values.
    EXPECT_EQ(st.span, 10);
    EXPECT_EQ(st.rbw, 5);
    EXPECT_EQ(st.vbw, 6);
    EXPECT_EQ(st.referenceLevel, 0);
    EXPECT_EQ(s.ctx.liveTrace.recordNumber, 1);
    EXPECT_THAT(s.clock.sleeps(), ::testing::Each(500)) << "the load's pause between blocks";
    // Each() also accepts an empty list, so this line is what proves that a pause took place.
    EXPECT_FALSE(s.clock.sleeps().empty());
    // Looks at the start of the log only: the request, then the settings going back to the
    // instrument. What follows REF0 is left open.
    EXPECT_EQ(s.port.written.rfind("SRS01\r\nFREQ1000000000.0000\r\nSPAN200M\r\nREF0\r\n", 0), 0u)
        << s.port.written;
}

}  // namespace
