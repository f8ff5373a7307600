/*
 * Drives the wait window by hand on an in-memory line and a fake clock, so that half a minute of
 * waiting takes no real time. The number dialog mode picks the form when open() runs. The auto
 * tune form polls the line at each tick until OK arrives, the ticks run out or cancel() is called;
 * the progress form does not poll and shows what its owner sets. Wait wires the parts together and
 * logs each message with the number of sleeps before it.
 */
#include "link/wait_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/memory_serial_port.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// A wait window on an open in-memory line; bytes fed to the port are what
// the instrument sends.
struct Wait {
    explicit Wait(int mode = 0, int model = 0) : numberDialogMode(mode) {
        options.model = model;
        link.openPort();
        // The handler is set before open() so that messages from the opening are caught as well.
        // The sleep count stored with each one shows whether it appeared before or after a wait.
        window.setChangedHandler([this] { messages.push_back({window.message(), sleeps()}); });
        window.open();
    }
    std::size_t sleeps() const { return clock.sleeps().size(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) window.tick();
    }
    // Whatever the window left unread on the line.
    std::string unread() {
        std::uint8_t b[64];
        int n = port.read(b, sizeof b);
        return std::string(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
    }

    struct Shown {
        std::string text;
        std::size_t sleepsBefore;
    };
    // The order matters: the link refers to the port, the clock and the options, and the window to
    // the link, the options and numberDialogMode, which it also writes on cancel, so each is
    // declared before its user.
    MemorySerialPort port;
    FakeClock clock;
    AppOptions options;
    SerialLink link{port, clock, options};
    int numberDialogMode;
    WaitWindow window{link, options, numberDialogMode};
    std::vector<Shown> messages;
};

constexpr const char* kTuning = "Auto Tuning...\r\nPlease wait...";
constexpr const char* kTransferring = "Transferring...\r\nPlease wait...";

}  // namespace

TEST(WaitWindowForm, ChosenByNumberDialogModeWhenItOpens) {
    // Mode 0 gives the auto tune form; the other modes tried, even 99, give the progress form.
    for (int mode : {0, 1, 2, 99}) {
        SCOPED_TRACE(mode);
        Wait w(mode);
        const bool tune = mode == 0;
        EXPECT_EQ(w.window.form(), tune ? WaitWindow::Form::AutoTune : WaitWindow::Form::Progress);
        EXPECT_EQ(w.window.timerRunning(), tune);
        EXPECT_EQ(w.window.cancelVisible(), tune);
        EXPECT_EQ(w.window.progressVisible(), !tune);
        EXPECT_EQ(w.window.message(), tune ? kTuning : "Message");
        EXPECT_EQ(w.window.ticks(), 0);
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Open);
    }
}

TEST(WaitWindowForm, ProgressFormIsDrivenByItsOwner) {
    Wait w(2);
    w.port.feed("OK\r\n");
    w.ticks(3);
    EXPECT_EQ(w.window.ticks(), 0) << "no timer in the progress form";
    EXPECT_EQ(w.window.result(), WaitWindow::Result::Open);
    EXPECT_EQ(w.unread(), "OK\r\n") << "and no polling";

    w.window.setProgressRange(0, 37);
    w.window.setProgressPosition(12);
    w.window.setCaption("Memory Load");
    w.window.setMessage("No.12 Loading...");
    EXPECT_EQ(w.window.progressMinimum(), 0);
    EXPECT_EQ(w.window.progressMaximum(), 37);
    EXPECT_EQ(w.window.progressPosition(), 12);
    EXPECT_EQ(w.window.caption(), "Memory Load");
    ASSERT_FALSE(w.messages.empty());
    EXPECT_EQ(w.messages.back().text, "No.12 Loading...") << "the window repaints the message";
}

TEST(WaitWindowAutoTune, EndsWithOkWhenTheInstrumentReportsIt) {
    // Each poll is judged by itself: O and K read in separate polls do not add up to OK, so the
    // last case ends only with the third arrival.
    const struct {
        std::vector<std::string> arrivals;  // before each tick
        int okTick;
    } cases[] = {
        {{"", "", "OK\r\n"}, 3},  // about 1.5 s
        {{"ok"}, 1},              // letter case ignored
        {{"ERR\r\n", "", "OK\r\n"}, 3},
        {{"BUSYBUSYOK\r\n"}, 2},  // eight bytes a poll: OK comes with the second
        {{"O", "K\r\n", "OK"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrivals.front());
        Wait w;
        int tick = 0;
        // The bound of 10 ends the loop if OK is missed, so that the test fails instead of
        // hanging.
        while (w.window.result() == WaitWindow::Result::Open && tick < 10) {
            if (tick < static_cast<int>(c.arrivals.size()))
                w.port.feed(c.arrivals[static_cast<std::size_t>(tick)]);
            w.window.tick();
            ++tick;
        }
        EXPECT_EQ(tick, c.okTick);
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Ok);
        EXPECT_EQ(w.window.message(), kTransferring);
        EXPECT_FALSE(w.window.timerRunning());
        EXPECT_TRUE(w.clock.sleeps().empty());
    }
}

TEST(WaitWindowAutoTune, AnOldOkInTheReplyBufferDoesNotEndIt) {
    Wait w;
    // This fills the link's reply buffer without putting anything on the line, so the polls find
    // nothing new to read.
    w.link.setReplyText("OK");
    w.ticks(2);
    EXPECT_EQ(w.window.result(), WaitWindow::Result::Open);
    EXPECT_EQ(w.window.ticks(), 2);
}

TEST(WaitWindowAutoTune, TimesOutAfterSixtyOneTicks) {
    const struct {
        int model;
        const char* name;
    } models[] = {{0, "KVA710"}, {1, "KVA730"}, {2, "KVA710E"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        Wait w(0, m.model);
        w.ticks(60);
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Open);
        EXPECT_TRUE(w.clock.sleeps().empty());

        w.window.tick();  // the 61st, 30.5 s after opening
        // A timeout has the same result as a reported OK; the message is what tells them apart.
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Ok);
        EXPECT_FALSE(w.window.timerRunning());
        const std::string text = std::string("Please check connection with ") + m.name + ".";
        EXPECT_EQ(w.window.message(), text);
        EXPECT_EQ(w.clock.sleeps(), std::vector<int>{1000});
        ASSERT_FALSE(w.messages.empty());
        EXPECT_EQ(w.messages.back().text, text);
        EXPECT_EQ(w.messages.back().sleepsBefore, 0u) << "shown before the one-second wait";

        w.port.feed("OK\r\n");
        w.ticks(3);
        EXPECT_EQ(w.window.message(), text) << "nothing after the end";
        EXPECT_EQ(w.window.ticks(), 61);
    }
}

// The progress form of a transfer that can stop shows Cancel; pressed on
// any thread, through any copy of the state, it asks the owner to stop, and
// the window stays open until its owner closes it.
TEST(WaitWindowForm, AStoppableProgressFormTakesACancel) {
    // Without setStoppable() the progress form ignores cancel(): there is no button, no stop
    // object and no request.
    Wait plain(1);
    plain.window.cancel();
    EXPECT_FALSE(plain.window.cancelVisible());
    EXPECT_FALSE(plain.window.stopRequested());
    EXPECT_EQ(plain.window.state().stop, nullptr);

    Wait w(1);
    // The constructor has already opened the window, so it is opened again with the setting in
    // place.
    w.window.setStoppable(true);
    w.window.open();
    EXPECT_TRUE(w.window.cancelVisible());
    const WaitWindowState shown = w.window.state();
    EXPECT_TRUE(shown.cancelVisible);
    ASSERT_NE(shown.stop, nullptr);
    EXPECT_FALSE(w.window.stopRequested());
    // The state is a copy, but its stop pointer leads to the object the window itself consults, so
    // the request gets through.
    shown.stop->request();
    EXPECT_TRUE(w.window.stopRequested());
    EXPECT_EQ(w.window.result(), WaitWindow::Result::Open);
    EXPECT_EQ(w.numberDialogMode, 1);
    w.window.open();
    EXPECT_FALSE(w.window.stopRequested()) << "each opening starts afresh";
    w.window.cancel();
    EXPECT_TRUE(w.window.stopRequested());
}

TEST(WaitWindowAutoTune, CancelEndsItAndLeavesModeOne) {
    // 60 is the last tick count before the timeout, so cancel() still decides the result there.
    for (int after : {0, 5, 60}) {
        SCOPED_TRACE(after);
        Wait w;
        w.ticks(after);
        w.window.cancel();
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Cancel);
        EXPECT_FALSE(w.window.timerRunning());
        EXPECT_EQ(w.numberDialogMode, 1);

        w.port.feed("OK\r\n");
        w.ticks(2);
        EXPECT_EQ(w.window.result(), WaitWindow::Result::Cancel);
        // Ticks after the end neither count nor read, so the fed OK is still on the line.
        EXPECT_EQ(w.window.ticks(), after);
        EXPECT_EQ(w.unread(), "OK\r\n");
    }
}
