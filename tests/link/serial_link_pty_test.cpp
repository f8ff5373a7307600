// SerialLink through PosixSerialPort on a real pseudo-terminal, with a scripted
// instrument on the master side. The waits here are the line's own time-outs,
// so the time bounds are loose.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/posix_serial_port.h"
#include "link/serial_link.h"
#include "tests/support/counting_serial_port.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pty_pair.h"

using namespace rfv;
using rfv::test::CountingSerialPort;
using rfv::test::FakeClock;
using rfv::test::PtyPair;
using rfv::test::PtyPeer;
using rfv::test::ReadRequest;
using Ms = std::chrono::milliseconds;

namespace {

// n copies of c and the line's CR LF (built by append: GCC 12 at -O2 takes
// string + literal for an overflow, -Warray-bounds)
std::string crlfLine(std::size_t n, char c) {
    // The count n leaves out the CR LF, so the line is n + 2 bytes long: crlfLine(62, 'A') makes
    // 64, one full chunk at 9600 baud.
    std::string s(n, c);
    s += "\r\n";
    return s;
}


// Measures real time on the steady clock, because the waits happen in the terminal and the
// fixture's FakeClock does not see them. The cast drops the fraction, so 1.9 ms counts as 1.
template <class F>
Ms timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - start);
}

// The link talks to the port through the counting wrapper, so a test can check each read request
// as well as the reply. Member order matters: the link is declared last and destroyed first, while
// the ports, clock and options it was given still exist.
class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok()) << pty.error();
        options.comPort = 0;
        options.baudRate = 2;  // 9600: 64-byte chunks
        options.timeout = 50;
        link.setDeviceOverride(pty.slavePath());
    }

    // Opening applies the normal time-outs, so the mode is set afterwards. The recorded requests
    // are cleared last, so a test sees only its own. A failed ASSERT here leaves only this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open(TimeoutMode mode = TimeoutMode::Short) {
        link.openPort();
        ASSERT_TRUE(link.isOpen()) << posix.error();
        link.setReadTimeouts(mode);
        counting.clear();
    }

    // The text goes out as given, so the caller supplies the CR LF that ends the line for the
    // peer.
    void send(std::string_view line) {
        link.setTransmitText(line);
        link.writeTransmitBuffer();
    }

    PtyPair pty;
    PosixSerialPort posix;
    CountingSerialPort counting{posix};
    FakeClock clock;
    AppOptions options;
    SerialLink link{counting, clock, options};
};

}  // namespace

// Without a ReplyEnd the link asks for chunk after chunk until one comes back short. Each request
// is written {asked, received}: 65 bytes at 9600 baud are {64, 64} and then {64, 1}.
TEST_F(LinkOverPty, ReplyEndsWithTheFirstShortChunk) {
    struct Case {
        int baudIndex;
        int replySize;  // including CR LF
        std::vector<ReadRequest> requests;
    };
    const Case cases[] = {
        {2, 64, {{64, 64}, {64, 0}}},  // an exact chunk costs one empty request
        {2, 65, {{64, 64}, {64, 1}}},     {2, 4, {{64, 4}}},
        {3, 256, {{256, 256}, {256, 0}}}, {3, 65, {{256, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("baud index " + std::to_string(c.baudIndex) + ", " +
                     std::to_string(c.replySize) + " bytes");
        options.baudRate = c.baudIndex;
        ASSERT_NO_FATAL_FAILURE(open());
        // The two bytes taken off are the CR LF added by the answer, so a replySize of 4 gives the
        // body "AZ" and a replyLength of 4 again.
        std::string body(static_cast<std::size_t>(c.replySize - 2), 'A');
        body.back() = 'Z';
        // The callback gets the line without its CR LF. It holds its own copy of body, so it does
        // not depend on the local variable of this pass.
        pty.answerLines([body](const std::string& line) {
            return line == "TRACE?" ? body + "\r\n" : std::string();
        });
        send("TRACE?\r\n");
        link.readReply();
        EXPECT_EQ(counting.requests(), c.requests);
        EXPECT_EQ(link.replyLength(), c.replySize);
        EXPECT_EQ(link.replyText(), body);
        pty.stop();
    }
}

TEST_F(LinkOverPty, ALineEndsWithItsCrLfWithoutWaitingOutTheInterval) {
    // At this setting the chunk rules would cost much more than the 400 ms allowed below: 600 ms
    // of interval after "OK", and 64 x 200 + 4001 = 16801 ms for the empty request after an exact
    // chunk.
    options.timeout = 1000;  // normal mode at 9600: 600 ms interval
    ASSERT_NO_FATAL_FAILURE(open(TimeoutMode::Normal));
    const std::string exact = crlfLine(62, 'A');
    pty.answerLines([exact](const std::string& line) -> std::string {
        if (line == "SPAN 20M") return "OK\r\n";
        if (line == "EXACT?") return exact;
        return {};
    });
    send("SPAN 20M\r\n");
    Ms ok = timed([&] { link.readReply(LineReplyEnd{}); });
    EXPECT_EQ(link.replyText(), "OK");
    EXPECT_LT(ok, Ms(400));
    send("EXACT?\r\n");
    Ms chunk = timed([&] { link.readReply(LineReplyEnd{}); });
    EXPECT_EQ(link.replyLength(), 64);
    EXPECT_LT(chunk, Ms(400));
    EXPECT_EQ(counting.requests(), (std::vector<ReadRequest>{{64, 4}, {64, 64}}))
        << "no request after a complete chunk";
}

// The CR LF is overwritten in the buffer but still counted in the length: "OK" has replyLength 4.
// A lone LF, or no line end at all, leaves the received bytes unchanged.
TEST_F(LinkOverPty, CrLfBecomesNulAndOtherEndsStayAsReceived) {
    ASSERT_NO_FATAL_FAILURE(open());
    pty.answerLines([](const std::string& line) -> std::string {
        if (line == "LONG?") return "LONGREPLY\r\n";
        if (line == "RAW?") return "NOEND";
        if (line == "SPAN 20M") return "OK\r\n";
        if (line == "LF?") return "ab\n";
        return {};
    });

    send("LONG?\r\n");
    link.readReply();
    EXPECT_EQ(link.replyText(), "LONGREPLY");

    send("RAW?\r\n");
    link.readReply();
    EXPECT_EQ(link.replyLength(), 5);
    // Six bytes are compared for a reply of five, to include the NUL behind it. The longer reply
    // before it had an 'E' in that place. The explicit length keeps the string constructor from
    // stopping at the NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.replyData()), 6),
              std::string("NOEND\0", 6));

    send("SPAN 20M\r\n");
    link.readReply();
    EXPECT_EQ(link.replyLength(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.replyData()), 4),
              std::string("OK\0\0", 4));

    send("LF?\r\n");
    link.readReply();
    EXPECT_EQ(link.replyText(), "ab\n");

    // The four lines are 7 + 6 + 10 + 5 = 28 bytes. Waiting for that count makes sure the master
    // side has taken them in before the text is compared.
    EXPECT_TRUE(pty.waitUntilReceived(28));
    EXPECT_EQ(pty.received(), "LONG?\r\nRAW?\r\nSPAN 20M\r\nLF?\r\n");
}

TEST_F(LinkOverPty, SilentLineGivesReadErrorAfterTheTotalTimeout) {
    // timeout 0: 1 ms in all, no per-byte part.
    options.timeout = 0;
    ASSERT_NO_FATAL_FAILURE(open(TimeoutMode::Normal));
    Ms zero = timed([&] { link.readReply(); });
    EXPECT_EQ(link.replyText(), "Read error");
    // A first chunk with nothing in it ends the read, so silence costs one time-out and not
    // several.
    EXPECT_EQ(counting.requests(), (std::vector<ReadRequest>{{64, 0}}));
    EXPECT_GE(zero, Ms(1));
    EXPECT_LT(zero, Ms(150));

    // timeout 50, short mode at 9600: 64 x 3 + 101 ms.
    options.timeout = 50;
    // Opened again so that the new options.timeout reaches the port; changing the option alone
    // does not alter the time-outs already set there.
    ASSERT_NO_FATAL_FAILURE(open(TimeoutMode::Short));
    Ms shortMode = timed([&] { link.readReply(); });
    EXPECT_EQ(link.replyText(), "Read error");
    EXPECT_GE(shortMode, Ms(293));
    EXPECT_LT(shortMode, Ms(1500));
}

TEST_F(LinkOverPty, PauseLongerThanTheIntervalEndsTheRead) {
    ASSERT_NO_FATAL_FAILURE(open(TimeoutMode::Normal));  // interval 30 ms, total 64 x 10 + 201 ms
    // The peer waits for the request line before writing, so "ABC" cannot arrive ahead of the read
    // being timed. Its 500 ms pause is far beyond the 30 ms interval and also beyond the 450 ms
    // bound.
    pty.run([](PtyPeer& peer) {
        if (peer.readLine().empty()) return;
        peer.write("ABC");
        peer.pause(500);
        peer.write("DEF\r\n");
    });
    send("Q\r\n");
    Ms first = timed([&] { link.readReply(); });
    EXPECT_EQ(link.replyLength(), 3);
    EXPECT_EQ(link.replyText(), "ABC");
    EXPECT_GE(first, Ms(30));
    EXPECT_LT(first, Ms(450));  // well before the rest and before the total time-out

    // No new request is sent: this read picks up the rest of the old answer. The interval runs
    // only between bytes, so the wait for the first one may last the total of 64 x 10 + 201 = 841
    // ms, longer than what remains of the pause.
    link.readReply();
    EXPECT_EQ(link.replyText(), "DEF");
}

// The probe sends a bare CR LF and counts an ERR reply, in either case, as the instrument being
// there. After silence or another answer it sleeps 100 ms and tries once more, then gives 0.
TEST_F(LinkOverPty, ProbeTriesTwiceWithAPauseBetween) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // per received line, "" = silent
        int result;
        std::vector<int> sleeps;
        std::string sent;
    };
    const Case cases[] = {
        {"answers at once", {"ERR\r\n"}, 1, {}, "\r\n"},
        {"lower case", {"err\r\n"}, 1, {}, "\r\n"},
        {"answers the second time", {"", "ERR\r\n"}, 1, {100}, "\r\n\r\n"},
        {"silent", {"", ""}, 0, {100}, "\r\n\r\n"},
        {"wrong answer", {"OK\r\n", "OK\r\n"}, 0, {100}, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;  // outlives the peer that counts with it
        // A new terminal for each case keeps late bytes of one case out of the next, and lets
        // received() be compared with this case's lines alone.
        PtyPair fresh;
        ASSERT_TRUE(fresh.ok()) << fresh.error();
        FakeClock fake;
        SerialLink probeLink(posix, fake, options);
        probeLink.setDeviceOverride(fresh.slavePath());
        probeLink.openPort();
        ASSERT_TRUE(probeLink.isOpen());
        probeLink.setReadTimeouts(TimeoutMode::Short);
        // Each received line uses up one answer; once they run out the peer stays silent, so an
        // extra try would show up in the bytes sent and not as a bad index.
        fresh.answerLines([&](const std::string&) {
            return next < c.answers.size() ? c.answers[next++] : std::string();
        });
        EXPECT_EQ(probeLink.probeInstrument(), c.result);
        EXPECT_EQ(fake.sleeps(), c.sleeps);
        // Waiting comes before the stop so that the last line is not lost; the exact compare after
        // it also catches a line too many.
        EXPECT_TRUE(fresh.waitUntilReceived(c.sent.size()));
        fresh.stop();
        EXPECT_EQ(fresh.received(), c.sent);
        // All cases share the fixture's posix port, so it is released before the next case opens
        // another terminal through it.
        probeLink.closePort();
    }
}

TEST_F(LinkOverPty, PortThatIsNotOpenReportsWriteThenReadError) {
    // Holds the terminal open for the whole test, which is what makes the "busy device" case fail
    // to open.
    PosixSerialPort holder;
    ASSERT_TRUE(holder.open(pty.slavePath(), 9600));
    struct Case {
        const char* name;
        int comPort;
        std::string device;
    };
    // comPort counts from zero, so 8 stands for COM9, one past the eight ports that deviceForPort
    // can name.
    const Case cases[] = {
        {"COM9", 8, ""},
        {"missing device", 0, "/dev/rfv520-no-such-port"},
        {"busy device", 0, pty.slavePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosixSerialPort port;
        AppOptions o = options;
        o.comPort = c.comPort;
        SerialLink closed(port, clock, o);
        closed.setDeviceOverride(c.device);
        closed.openPort();
        EXPECT_FALSE(closed.isOpen());
        closed.setTransmitText("CF 1G\r\n");
        closed.writeTransmitBuffer();
        EXPECT_EQ(closed.replyText(), "Write error");
        Ms took = timed([&] { closed.readReply(); });
        EXPECT_EQ(closed.replyText(), "Read error");
        EXPECT_LT(took, Ms(100));  // nothing to wait for on a closed port
        std::uint8_t byte = 0;
        EXPECT_EQ(closed.readRaw(&byte, 1), 0);
    }
}

TEST_F(LinkOverPty, EndlessFloodStopsAtTheBufferEnd) {
    ASSERT_NO_FATAL_FAILURE(open(TimeoutMode::Normal));
    pty.run([](PtyPeer& peer) {
        // One block is already more than three times the reply buffer, so the read is ended by the
        // buffer and not by a pause in the data.
        const std::string block(65536, 'F');
        while (peer.write(block)) {
        }
    });
    link.readReply();
    // The last byte of the buffer is kept for the closing NUL, so 19999 of its 20000 bytes can
    // hold a reply. The final request is shortened to fit that limit.
    EXPECT_EQ(link.replyLength(), kReplyBufferSize - 1);
    const std::uint8_t* data = link.replyData();
    EXPECT_EQ(data[kReplyBufferSize - 2], 'F');
    EXPECT_EQ(data[kReplyBufferSize - 1], 0);
    EXPECT_EQ(link.replyText().size(), static_cast<std::size_t>(kReplyBufferSize - 1));
    ASSERT_FALSE(counting.requests().empty());
    EXPECT_EQ(counting.requests().back(), (ReadRequest{31, 31}));  // 19999 = 312 x 64 + 31

    // Raw reads aimed at the end of the buffer are cut there as well.
    EXPECT_EQ(link.readRaw(link.replyData() + kReplyBufferSize - 20, 256), 19);
    // The raw read started 20 bytes before the end and took 19, leaving the NUL in place although
    // the peer still had data to give.
    EXPECT_EQ(data[kReplyBufferSize - 1], 0);
    pty.stop();
}

TEST_F(LinkOverPty, OpenIsExclusiveUntilClosed) {
    PosixSerialPort first;
    PosixSerialPort second;
    ASSERT_TRUE(first.open(pty.slavePath(), 19200)) << first.error();
    EXPECT_EQ(pty.slaveExclusive(), 1);
    // Both ports belong to the same process, so the exclusion has to work per open and not just
    // between programs.
    EXPECT_FALSE(second.open(pty.slavePath(), 19200));
    EXPECT_FALSE(second.error().empty());
    first.close();
    // The flag must not outlive the close, or nobody but root could re-open.
    EXPECT_EQ(pty.slaveExclusive(), 0);
    EXPECT_TRUE(second.open(pty.slavePath(), 19200)) << second.error();
    EXPECT_FALSE(first.open(pty.slavePath(), 19200));
}

TEST_F(LinkOverPty, OpenSetsRawEightNoneOneAtTheChosenRate) {
    struct Case {
        int baudIndex;
        speed_t speed;
    };
    const Case cases[] = {{0, B2400}, {2, B9600}, {3, B19200}, {5, B57600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudIndex);
        // Start from a cooked, 7E2 line with flow control.
        termios cooked{};
        // Terminal settings outlast a close, so each pass puts the cooked state back; otherwise
        // the raw mode left by the previous case could hide a flag that open fails to clear.
        ASSERT_EQ(tcgetattr(pty.slaveFd(), &cooked), 0);
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        cooked.c_iflag |= IXON | IXOFF | ICRNL | INPCK;
        cooked.c_oflag |= OPOST | ONLCR;
        // The character size is a field of several bits, not a flag, so it is cleared with CSIZE
        // before CS7 is put in. The check after the open masks it in the same way.
        cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
        ASSERT_EQ(tcsetattr(pty.slaveFd(), TCSANOW, &cooked), 0);

        options.baudRate = c.baudIndex;
        link.openPort();
        ASSERT_TRUE(link.isOpen());
        termios t{};
        // Read back through the test's own descriptor: the settings belong to the terminal, so it
        // sees what the link set through another one.
        ASSERT_EQ(tcgetattr(pty.slaveFd(), &t), 0);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        link.closePort();
    }
}
