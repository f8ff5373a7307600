// SerialLink logic over an in-memory port and a fake clock; the real tty path
// is in serial_link_pty_test.cpp.
#include "link/serial_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "tests/support/counting_serial_port.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_serial_port.h"

using namespace rfv;
using rfv::test::CountingSerialPort;
using rfv::test::FakeClock;
using rfv::test::MemorySerialPort;
using rfv::test::ReadRequest;

TEST(ReadTimeouts, Table) {
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 100, 3), (ReadTimeouts{60, 20, 401}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 100, 3), (ReadTimeouts{20, 6, 201}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 100, 2), (ReadTimeouts{60, 20, 401}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 100, 1), (ReadTimeouts{180, 60, 1201}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 100, 0), (ReadTimeouts{60, 20, 601}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 0, 3), (ReadTimeouts{0, 0, 1}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Short, 33, 5), (ReadTimeouts{6, 1, 67}));
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, 199, 0), (ReadTimeouts{358, 119, 2389}));
}

TEST(ReadTimeouts, OutOfRangePercentNeitherGoesNegativeNorOverflows) {
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, -50, 3), (ReadTimeouts{0, 0, 1}));
    // At this baud index the interval is 180/100 and the constant 12 times the percentage, so both
    // are held at INT_MAX. The per-byte value, 60/100, still fits; the LL keeps the expected
    // product from overflowing int.
    EXPECT_EQ(computeReadTimeouts(TimeoutMode::Normal, INT_MAX, 0),
              (ReadTimeouts{INT_MAX, static_cast<int>(INT_MAX * 60LL / 100), INT_MAX}));
}

// The result is 0 for a match, otherwise the position of the first difference counted from 1. A
// string that has ended counts as NUL there, so "OK" against "OKAY" differs at 3.
TEST(ReplyCompare, FoldsOnlyAsciiLettersAndCountsNul) {
    EXPECT_EQ(sameStartNoCase("comp", "COMP", 4), 0);
    EXPECT_EQ(sameStartNoCase("OK", "OKAY", 4), 3);
    EXPECT_EQ(sameStartNoCase("OK", "OK", 4), 0);  // both end: NUL against NUL
    EXPECT_EQ(sameStart("comp", "COMP", 4), 1);
    EXPECT_EQ(sameStart("COMX", "COMP", 4), 4);
    EXPECT_EQ(sameStart("COMP", "COMX", 3), 0);
    EXPECT_EQ(sameStart("abc", "xyz", 0), 0);
    // These two characters are 0x20 apart, just as a letter's two cases are, so folding by that
    // bit alone would wrongly match them.
    EXPECT_EQ(sameStartNoCase("dBu{", "DBU[", 4), 4);  // { and [ are not folded
    EXPECT_EQ(sameStartNoCase("\xe9", "\xc9", 1), 1);  // nor are 8-bit letters
    using namespace std::string_view_literals;
    EXPECT_EQ(sameStartNoCase("a\0b"sv, "A\0B"sv, 3), 0);  // a NUL does not end the compare
    EXPECT_EQ(sameStart("a\0b"sv, "a\0c"sv, 3), 3);
}

TEST(ReplyCompare, FindTextStopsAtNul) {
    using namespace std::string_view_literals;
    EXPECT_EQ(findText("xxTRACE", "TRACE"), 2);
    EXPECT_EQ(findText("TRACETRACE", "TRACE"), 0);
    EXPECT_EQ(findText("trace", "TRACE"), -1);
    // The sv suffix keeps the NUL and what follows inside the view; from a plain literal the text
    // would end at "ab" and the case would test nothing.
    EXPECT_EQ(findText("ab\0TRACE"sv, "TRACE"), -1);
    EXPECT_EQ(findText("abTRA", "TRACE"), -1);
    EXPECT_EQ(findText("", "A"), -1);
    EXPECT_EQ(findText("abc", ""), 0);
}

TEST(DeviceNames, ComPortsAndOverrides) {
    // Cleared first, so that a setting in the environment of the test run cannot change the
    // default names.
    unsetenv("RFV520_COM3");
    EXPECT_EQ(deviceForPort(0), "/dev/ttyS0");
    EXPECT_EQ(deviceForPort(7), "/dev/ttyS7");
    EXPECT_EQ(deviceForPort(8), "");
    EXPECT_EQ(deviceForPort(-1), "");
    setenv("RFV520_COM3", "/dev/ttyUSB0", 1);
    // The variable's number counts from one and the port index from zero, so COM3 belongs to index
    // 2.
    EXPECT_EQ(deviceForPort(2), "/dev/ttyUSB0");
    unsetenv("RFV520_COM3");
}

// Leaves the port closed, so that a test can change the options first; the link looks at them when
// it opens.
class LinkInMemory : public ::testing::Test {
protected:
    LinkInMemory() {
        options.comPort = 0;
        options.baudRate = 2;
        options.timeout = 100;
        link.setDeviceOverride("/dev/memory");
    }
    MemorySerialPort memory;
    CountingSerialPort port{memory};
    FakeClock clock;
    AppOptions options;
    SerialLink link{port, clock, options};
};

TEST_F(LinkInMemory, OpenAppliesBaudAndNormalTimeoutsOfTheOptions) {
    options.baudRate = 1;
    options.timeout = 50;
    link.openPort();
    ASSERT_TRUE(link.isOpen());
    EXPECT_EQ(memory.device(), "/dev/memory");
    EXPECT_EQ(memory.baud(), 4800);
    EXPECT_EQ(memory.readTimeouts(), (ReadTimeouts{90, 30, 601}));
    EXPECT_EQ(memory.writeTimeouts().perByteMs, 2);
    EXPECT_EQ(memory.writeTimeouts().constantMs, 30);
    link.setReadTimeouts(TimeoutMode::Short);
    EXPECT_EQ(memory.readTimeouts(), (ReadTimeouts{30, 10, 301}));

    // A failed re-open leaves the port closed.
    memory.failNextOpen();
    link.openPort();
    EXPECT_FALSE(link.isOpen());
}

TEST_F(LinkInMemory, AFailedOpenSaysWhyOnStandardErrorOnceUntilItChanges) {
    // Arms a single failure and captures standard error around the open alone, returning just what
    // that attempt printed.
    auto failedOpen = [&](std::string why) {
        memory.failNextOpen(std::move(why));
        testing::internal::CaptureStderr();
        link.openPort();
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(failedOpen("Permission denied"),
              "rfv520: cannot open /dev/memory: Permission denied\n");
    EXPECT_EQ(failedOpen("Permission denied"), "") << "the retries of every command";
    EXPECT_NE(failedOpen("Device or resource busy").find("busy"), std::string::npos);
    // The last reason printed was the busy one, so the same reason below would stay silent if this
    // successful open did not reset it.
    link.openPort();
    ASSERT_TRUE(link.isOpen());
    EXPECT_NE(failedOpen("Device or resource busy"), "") << "said again after an open that worked";
}

TEST_F(LinkInMemory, NoOlderReplyShowsThroughAShorterOne) {
    link.openPort();
    memory.feed("LONGREPLY\r\n");
    link.readReply();
    EXPECT_EQ(link.replyText(), "LONGREPLY");
    // Five bytes over the eleven of the earlier reply: without a new NUL the text would read
    // "NOENDEPLY".
    memory.feed("NOEND");
    link.readReply();
    EXPECT_EQ(link.replyLength(), 5);
    EXPECT_EQ(link.replyText(), "NOEND");
}

TEST_F(LinkInMemory, RawReadsIntoTheReplyBufferStopBeforeItsLastByte) {
    link.openPort();
    memory.feed(std::string(1000, 'x'));
    // One past the buffer's last byte. From end - 10 there are ten bytes left, nine of them
    // usable; from end - 1 there are none, so the read returns 0.
    std::uint8_t* end = link.replyData() + kReplyBufferSize;
    EXPECT_EQ(link.readRaw(end - 10, 256), 9);
    EXPECT_EQ(end[-1], 0);
    EXPECT_EQ(end[-2], 'x');
    EXPECT_EQ(link.readRaw(end - 1, 256), 0);
    EXPECT_EQ(end[-1], 0);
}

TEST_F(LinkInMemory, BusyWaitSleepsOnTheClock) {
    link.busyWait(200);
    link.busyWait(1);
    EXPECT_EQ(clock.sleeps(), (std::vector<int>{200, 1}));
    EXPECT_EQ(clock.nowMs(), 201);
}

TEST(SteadyClock, SleepBlocksAtLeastTheTimeAsked) {
    SteadyClock steady;
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t startMs = steady.nowMs();
    steady.sleepMs(30);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    // Both readings are whole milliseconds, but rounding down cannot bring their difference below
    // 30 when at least 30 ms have passed.
    EXPECT_GE(steady.nowMs() - startMs, 30);
}
