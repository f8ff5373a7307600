// The hard copy's exchange as a transcript: what went out, what came back,
// how the picture and the wait text followed, and what was left on the line.
#include "output/hard_copy_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/timers.h"
#include "tests/support/screen_dump_fixture.h"
#include "tests/support/scripted_port.h"

namespace rfv {
namespace {

using test::ScriptedPort;

constexpr int kSend = HardCopySession::SendTimer;
constexpr int kReceive = HardCopySession::ReceiveTimer;

struct Shown {
    std::string text, caption;
    MessageIcon icon;
    bool operator==(const Shown&) const = default;
};

class RecordingMessages final : public MessageSink {
public:
    void messageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        shown.push_back({text, caption, icon});
    }
    std::vector<Shown> shown;
};

// An analyzer that never stops sending.
class EndlessPort final : public SerialPort {
public:
    bool open(const std::string&, int) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        std::fill_n(dst, std::max(max, 0), std::uint8_t{'x'});
        sent += std::max(max, 0);
        return std::max(max, 0);
    }
    int write(const std::uint8_t*, int n) override { return n; }
    // The stream only comes as it is read: nothing stands waiting.
    int discardInput() override { return 0; }
    long sent = 0;
};

template <typename Port>
struct Bench {
    explicit Bench(int model = 0) {
        options.model = model;
        link.openPort();
        session.setTimerHandler([this](int id, int ms) {
            if (ms < 0)
                timers.stop(id);
            else
                timers.start(id, ms);
        });
        session.setChangedHandler([this] { ++repaints; });
    }
    // Fires timer 20 while it runs, as the window's timer would; the ticks.
    int receiveAll(int limit = 100000) {
        int ticks = 0;
        while (timers.isRunning(kReceive) && ticks < limit) {
            session.onTimer(kReceive);
            ++ticks;
        }
        return ticks;
    }
    void start() {
        session.open();
        session.onTimer(kSend);
    }
    bool pictureIsPattern(int strips = 22) const {
        for (int y = 0; y < HardCopyImage::kHeight; ++y)
            for (int x = 0; x < HardCopyImage::kWidth; ++x) {
                const bool want =
                    x < 16 * strips && test::patternPixel(x, test::dumpRowOfPictureRow(y));
                if (session.image().dark(x, y) != want) return false;
            }
        return true;
    }

    Port port;
    test::FakeClock clock;
    AppOptions options;
    SerialLink link{port, clock, options};
    RecordingMessages messages;
    ManualTimers timers;
    HardCopySession session{link, messages, options};
    int repaints = 0;
};

struct Line : Bench<ScriptedPort> {
    using Bench::Bench;
    std::vector<std::string> writes() const {
        std::vector<std::string> w;
        for (const std::string& e : port.events())
            if (e.rfind("write", 0) == 0) w.push_back(e);
        return w;
    }
};

const Shown kConnection{"Please check connection with KVA710.", "Communication error",
                        MessageIcon::Warning};

TEST(HardCopySession, PrtTenMillisecondsAfterOpeningThenAReadEvery200ms) {
    Line line;
    line.port.script(test::screenDump());
    line.session.open();
    EXPECT_TRUE(line.session.waitTextShown());
    EXPECT_EQ(line.timers.running(), (std::map<int, int>{{kSend, 10}}));
    EXPECT_TRUE(line.writes().empty());
    EXPECT_FALSE(line.session.image().dark(0, 0));

    line.session.onTimer(kSend);
    EXPECT_EQ(line.writes(), std::vector<std::string>{"write PRT\r\n"});
    EXPECT_EQ(line.timers.running(), (std::map<int, int>{{kReceive, 200}}));

    // The 16390 bytes have all arrived: one tick takes them, completes the
    // screen and ends the transfer without waiting for the line to fall
    // silent. (hard_copy_pace_test.cpp has a line in time.)
    EXPECT_EQ(line.receiveAll(), 1);
    EXPECT_EQ(line.session.bytesReceived(), 16390);
    EXPECT_EQ(line.session.stripsReceived(), 22);
    EXPECT_FALSE(line.session.waitTextShown());
    EXPECT_TRUE(line.timers.running().empty());
    EXPECT_TRUE(line.messages.shown.empty());
    EXPECT_TRUE(line.pictureIsPattern());
    EXPECT_GE(line.repaints, 1);

    // Late timer events and the close change nothing and read nothing more.
    const std::size_t reads = line.port.readSizes().size();
    line.session.onTimer(kSend);
    line.session.onTimer(kReceive);
    line.session.close();
    EXPECT_EQ(line.port.readSizes().size(), reads);
    EXPECT_EQ(line.writes().size(), 1u);
}

TEST(HardCopySession, TheWindowIsToldOfTimersAlreadyRunning) {
    Line line;
    line.session.open();
    std::vector<std::pair<int, int>> asked;
    line.session.setTimerHandler([&](int id, int ms) { asked.push_back({id, ms}); });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{kSend, 10}}));
    line.session.onTimer(kSend);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{kSend, 10}, {kSend, -1}, {kReceive, 200}}));
}

TEST(HardCopySession, AScreenBrokenOffShowsWhatCameAndNoMessage) {
    Line line;
    line.port.script(test::screenDump(10) + test::dumpBlock(10).substr(0, 300));
    line.start();
    line.receiveAll();
    EXPECT_EQ(line.session.stripsReceived(), 11);
    EXPECT_FALSE(line.session.waitTextShown());
    EXPECT_TRUE(line.messages.shown.empty());
    EXPECT_TRUE(line.timers.running().empty());
    // Strip 10 has its first 147 rows; those rows are the bottom of the picture.
    for (int x = 0; x < 160; ++x)
        EXPECT_EQ(line.session.image().dark(x, 0), test::patternPixel(x, 369)) << x;
    for (int x = 160; x < 352; ++x) EXPECT_FALSE(line.session.image().dark(x, 0)) << x;
    EXPECT_EQ(line.session.image().dark(160, 249), test::patternPixel(160, 0));
}

TEST(HardCopySession, NoScreenInTheReplyGetsTheConnectionMessage) {
    struct Case {
        const char* what;
        std::string reply;
        int model;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"silent", "", 0, "Please check connection with KVA710."},
        {"refused", "ERR\r\n", 2, "Please check connection with KVA710E."},
        {"noise", std::string(300, '\x55'), 1, "Please check connection with KVA730."},
    };
    for (const Case& c : cases) {
        Line line(c.model);
        line.port.script(c.reply);
        line.start();
        line.receiveAll();
        EXPECT_EQ(line.messages.shown,
                  (std::vector<Shown>{{c.text, "Communication error", MessageIcon::Warning}}))
            << c.what;
        EXPECT_FALSE(line.session.waitTextShown()) << c.what;
        EXPECT_TRUE(line.timers.running().empty()) << c.what;
        EXPECT_EQ(line.session.stripsReceived(), 0) << c.what;
    }
}

TEST(HardCopySession, OnlyThePrtWriteItselfDecidesWhetherItFailed) {
    {
        Line line;
        line.port.failWrites(1);
        line.start();
        EXPECT_EQ(line.messages.shown, std::vector<Shown>{kConnection});
        EXPECT_FALSE(line.session.waitTextShown());
        EXPECT_TRUE(line.timers.running().empty());
        EXPECT_TRUE(line.port.readSizes().empty());
    }
    {
        // A "Write error" an earlier command left behind: this write went out.
        Line line;
        line.port.script(test::screenDump());
        line.link.setReplyText(kWriteError);
        line.start();
        line.receiveAll();
        EXPECT_TRUE(line.messages.shown.empty());
        EXPECT_EQ(line.session.stripsReceived(), 22);
        EXPECT_TRUE(line.pictureIsPattern());
    }
}

TEST(HardCopySession, ReadsStopAtTheEndOfTheReplyBuffer) {
    for (int stray : {3610, 5000}) {
        Line line;
        line.port.script(std::string(static_cast<std::size_t>(stray), '\x01') + test::screenDump());
        line.start();
        const int ticks = line.receiveAll();
        EXPECT_EQ(line.port.readSizes(), std::vector<int>{kReplyCapacity}) << stray;
        EXPECT_EQ(ticks, 1) << "no empty read after the buffer filled";
        EXPECT_EQ(line.session.bytesReceived(), kReplyCapacity);
        EXPECT_TRUE(line.timers.running().empty());
        EXPECT_FALSE(line.session.waitTextShown());
        EXPECT_TRUE(line.messages.shown.empty());
        // The strips that fit are shown: all but the last byte, or 20 and
        // the start of the 21st.
        EXPECT_EQ(line.session.stripsReceived(), stray == 3610 ? 22 : 21) << stray;
        // What did not fit is read and dropped when the window closes.
        EXPECT_GT(line.port.pendingBytes(), 0);
        line.session.close();
        EXPECT_EQ(line.port.pendingBytes(), 0) << stray;
    }
}

TEST(HardCopySession, ALineThatNeverPausesStillEnds) {
    Bench<EndlessPort> line;
    line.start();
    const int ticks = line.receiveAll();
    EXPECT_EQ(ticks, (kReplyCapacity + 127) / 128);
    EXPECT_EQ(line.messages.shown, std::vector<Shown>{kConnection});
    line.session.close();
    EXPECT_LE(line.port.sent, kReplyCapacity + HardCopySession::kDrainLimit + 128);
}

TEST(HardCopySession, ClosingMidTransferReadsWhatIsStillComing) {
    Line line;
    const std::string dump = test::screenDump();
    line.port.script(dump.substr(0, 2560));
    line.start();
    line.session.onTimer(kReceive);
    EXPECT_EQ(line.session.bytesReceived(), 2560);
    EXPECT_TRUE(line.session.receiving());
    line.port.arrive(dump.substr(2560));
    line.session.close();
    EXPECT_TRUE(line.timers.running().empty());
    EXPECT_EQ(line.port.pendingBytes(), 0);
    EXPECT_EQ(line.session.bytesReceived(), 2560) << "the picture keeps what it had";

    // Closed before PRT went out: nothing was asked, nothing is read.
    Line early;
    early.session.open();
    early.session.close();
    EXPECT_TRUE(early.writes().empty());
    EXPECT_TRUE(early.port.readSizes().empty());
    EXPECT_TRUE(early.timers.running().empty());
}

}  // namespace
}  // namespace rfv
