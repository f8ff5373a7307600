// The hard copy against a line in time: the screen comes at the line's pace,
// and each 200 ms tick takes all that has arrived since the one before, so
// the transfer lasts about as long as the line needs, not a tick for every
// 128 bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/hard_copy_session.h"
#include "tests/support/fake_clock.h"
#include "tests/support/paced_port.h"
#include "tests/support/screen_dump_fixture.h"

namespace rfv {
namespace {

class NoMessages final : public MessageSink {
public:
    void messageBox(const std::string& text, const std::string&, MessageIcon) override {
        ADD_FAILURE() << text;
    }
};

TEST(HardCopyPace, EachTickTakesAllThatArrivedAndTheScreenKeepsTheLinesPace) {
    struct Case {
        int baud;
        int baudIndex;
        int msPer64Bytes;  // 64 bytes of 10 bits
    };
    for (const Case& c : {Case{57600, 5, 11}, Case{19200, 3, 33}}) {
        SCOPED_TRACE(c.baud);
        test::FakeClock clock;
        test::PacedPort port(clock);
        AppOptions options;
        presetAppOptions(options);
        options.baudRate = c.baudIndex;
        SerialLink link(port, clock, options);
        link.setDeviceOverride("/dev/paced");
        link.openPort();
        NoMessages messages;
        HardCopySession session(link, messages, options);
        bool receiving = false;
        session.setTimerHandler([&](int id, int ms) {
            if (id == HardCopySession::ReceiveTimer) receiving = ms > 0;
        });
        std::vector<int> stripsAtTick;
        session.setChangedHandler([&] { stripsAtTick.push_back(session.stripsReceived()); });

        const std::string dump = test::screenDump();
        port.script(test::paced(dump, 64, c.msPer64Bytes));
        session.open();
        session.onTimer(HardCopySession::SendTimer);
        const std::int64_t sent = clock.nowMs();
        int ticks = 0;
        while (receiving && ticks < 200) {
            clock.advance(HardCopySession::kReceivePeriodMs);
            session.onTimer(HardCopySession::ReceiveTimer);
            ++ticks;
        }
        ASSERT_FALSE(receiving);
        EXPECT_EQ(session.stripsReceived(), 22);
        EXPECT_EQ(session.bytesReceived(), 16390);

        // The last byte arrives after the line's time; the next tick has it.
        const int lineMs = 1 + (16390 / 64) * c.msPer64Bytes;
        const int tookMs = static_cast<int>(clock.nowMs() - sent);
        EXPECT_LE(tookMs, lineMs + HardCopySession::kReceivePeriodMs);
        EXPECT_EQ(ticks, lineMs / HardCopySession::kReceivePeriodMs + 1);
        // The picture is redrawn after every read, one more strip at a time.
        ASSERT_EQ(static_cast<int>(stripsAtTick.size()), ticks);
        for (std::size_t i = 1; i < stripsAtTick.size(); ++i)
            EXPECT_GE(stripsAtTick[i], stripsAtTick[i - 1]);
        EXPECT_GT(stripsAtTick[ticks / 2], 0);
        EXPECT_LT(stripsAtTick[ticks / 2], 22);
        EXPECT_EQ(port.written(), "PRT\r\n") << "the wire is as before";
    }
}

}  // namespace
}  // namespace rfv
