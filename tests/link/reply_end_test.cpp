// Where a reply read ends, on a line in time: a complete reply ends the read
// at once, anything else by the chunk and time-out rules. The clock tells
// how long the link waited.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "link/command_protocol.h"
#include "link/serial_link.h"
#include "link/trace_record.h"
#include "tests/support/fake_clock.h"
#include "tests/support/paced_port.h"

using namespace rfv;
using rfv::test::FakeClock;
using rfv::test::paced;
using rfv::test::PacedPort;
using rfv::test::Pieces;

namespace {

// At 57600 baud, short mode, T = 100: 256-byte chunks; interval 20 ms; a
// request of 256 bytes times out after 256 x 6 + 201 ms.
constexpr int kInterval = 20;
constexpr int kChunkTimeout = 256 * 6 + 201;

// A record as the instrument sends it: header lines, TRACE, then the points
// 25 to a line, the last one followed by CR LF.
std::string record(int values, const std::string& header =
                                   "CF   1500.000000M\r\nSP   50M\r\n"
                                   "RF   -20dBm\r\nST   10MPOS\r\n"
                                   "RB   30K\r\nVB   1K\r\nSC   10\r\n") {
    std::string r = header + "TRACE\r\n";
    char hex[4];
    for (int i = 0; i < values; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", (i * 7) % 201);
        r += hex;
        r += i + 1 == values || (i + 1) % 25 == 0 ? "\r\n" : ",";
    }
    return r;
}

// The time the last piece arrives, after the line.
int lastArrival(const Pieces& pieces) {
    int t = 0;
    for (const auto& p : pieces) t += p.afterMs;
    return t;
}

// One reply at the line's pace: 64 bytes every 11 ms, about 57600 baud.
Pieces atLinePace(const std::string& text) {
    return paced(text, 64, 11, 3);
}

class ReplyOnPacedLine : public ::testing::Test {
protected:
    ReplyOnPacedLine() {
        options.comPort = 0;
        options.baudRate = 5;
        options.timeout = 100;
        link.setDeviceOverride("/dev/paced");
        link.openPort();
        link.setReadTimeouts(TimeoutMode::Short);
    }

    // Sends a line answered by `reply` and reads the reply: how long it took.
    int exchange(Pieces reply, ReplyEnd* end) {
        port.script(std::move(reply));
        link.setTransmitText("Q\r\n");
        link.writeTransmitBuffer();
        const std::int64_t start = clock.nowMs();
        if (end)
            link.readReply(*end);
        else
            link.readReply();
        return static_cast<int>(clock.nowMs() - start);
    }

    FakeClock clock;
    PacedPort port{clock};
    AppOptions options;
    SerialLink link{port, clock, options};
};

}  // namespace

TEST_F(ReplyOnPacedLine, ALineEndsWithItsCrLfAndAnythingElseByTheOldRules) {
    const std::string chunkLine = std::string(254, 'A').append("\r\n");
    struct Case {
        const char* name;
        Pieces reply;
        int waited;     // with the line's end
        int waitedOld;  // by the chunk and time-out rules alone
        std::string text;
    };
    const Case cases[] = {
        {"OK", {{3, "OK\r\n"}}, 3, 3 + kInterval, "OK"},
        {"OK in pieces", {{3, "OK\r"}, {2, "\n"}}, 5, 5 + kInterval, "OK"},
        // The 256th byte fills the chunk: the old rules ask once more and wait it out.
        {"an exact chunk", {{3, chunkLine}}, 3, 3 + kChunkTimeout, std::string(254, 'A')},
        {"a line over two chunks", atLinePace(std::string(300, 'B').append("\r\n")), 3 + 4 * 11,
         3 + 4 * 11 + kInterval, std::string(300, 'B')},
        {"no CR LF", {{3, "NOEND"}}, 3 + kInterval, 3 + kInterval, "NOEND"},
        {"CR alone", {{3, "OK\r"}}, 3 + kInterval, 3 + kInterval, "OK\r"},
        {"LF alone", {{3, "OK\n"}}, 3 + kInterval, 3 + kInterval, "OK\n"},
        {"a pause longer than the interval",
         {{3, "AB"}, {kInterval + 5, "C\r\n"}},
         3 + kInterval,
         3 + kInterval,
         "AB"},
        {"silence", {}, kChunkTimeout, kChunkTimeout, "Read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineReplyEnd line;
        EXPECT_EQ(exchange(c.reply, &line), c.waited);
        EXPECT_EQ(link.replyText(), c.text);
        clock.advance(1000);  // whatever was left has arrived, and goes with the next line
        EXPECT_EQ(exchange(c.reply, nullptr), c.waitedOld);
        EXPECT_EQ(link.replyText(), c.text);
        clock.advance(1000);
    }
}

// A reply that streams on without its end fills the reply buffer and is no
// reply, a command's as a record's; one that ends just inside it is. Without
// an end to look for (the screen dump) a full buffer keeps what came.
TEST_F(ReplyOnPacedLine, AFullBufferWithoutItsEndIsNoReply) {
    const std::string stream(kReplyCapacity + 500, 'S');
    LineReplyEnd line;
    exchange(atLinePace(stream), &line);
    EXPECT_EQ(link.replyText(), "Read error");
    EXPECT_EQ(port.unreadBytes(), 500) << "not read past the buffer";
    clock.advance(100000);
    TraceRecordEnd recordEnd(kTracePoints);
    exchange(atLinePace(stream), &recordEnd);
    EXPECT_EQ(link.replyText(), "Read error");
    clock.advance(100000);
    exchange(atLinePace(stream), nullptr);
    EXPECT_EQ(link.replyLength(), kReplyCapacity);
    clock.advance(100000);
    exchange(atLinePace(std::string(kReplyCapacity - 2, 'S') + "\r\n"), &line);
    EXPECT_EQ(link.replyText(), std::string(kReplyCapacity - 2, 'S'));
}

// Once the program is to end, a reply read stops after the request in
// progress instead of filling the buffer: no reply.
TEST_F(ReplyOnPacedLine, TheProgramsEndStopsAReplyReadBetweenItsRequests) {
    StopRequest stop;
    link.setStopRequest(&stop);
    // Asked after every piece; the stop comes with the third.
    struct StopAtThirdPiece final : ReplyEnd {
        explicit StopAtThirdPiece(StopRequest& s) : stop(s) {}
        bool complete(std::span<const std::uint8_t>) override {
            if (++pieces == 3) stop.request();
            return false;
        }
        StopRequest& stop;
        int pieces = 0;
    } end(stop);
    const int waited = exchange(atLinePace(std::string(kReplyCapacity + 500, 'S')), &end);
    EXPECT_EQ(link.replyText(), "Read error");
    EXPECT_LE(waited, 3 + 4 * 11) << "the first 256-byte request, no further one";
    EXPECT_GT(port.unreadBytes(), kReplyCapacity - 256);

    // Nothing more goes out either.
    const std::string before = port.written();
    link.setTransmitText("Q\r\n");
    EXPECT_EQ(link.writeTransmitBuffer(), 0);
    EXPECT_EQ(port.written(), before);
    EXPECT_EQ(link.replyText(), "Read error");
}

TEST_F(ReplyOnPacedLine, ARecordEndsAfterItsLastPointAndAnythingElseByTheOldRules) {
    const std::string good = record(251);
    std::string nul = good;
    nul[3] = '\0';
    std::string garbledLast = good;
    garbledLast[garbledLast.size() - 3] = 'G';
    struct Case {
        const char* name;
        int points;
        std::string text;
        bool complete;
    };
    const Case cases[] = {
        {"251 points", 250, good, true},
        {"1001 points", 1000, record(1001), true},
        // The parser takes no more than 252: the rest could not change the record.
        {"252 points, the parser's most", 250, record(252), true},
        {"250 points, one short", 250, record(250), false},
        {"253 points, more than the record holds", 250, record(253), false},
        {"1001 points read as a 250-point record", 250, record(1001), false},
        {"a NUL in the header", 250, nul, false},
        {"a last point that is no number", 250, garbledLast, false},
        {"no TRACE", 250, "CF   1500.000000M\r\nSP   50M\r\n", false},
        {"ERR", 250, "ERR\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pieces reply = atLinePace(c.text);
        TraceRecordEnd end(c.points);
        const int arrived = lastArrival(reply);
        EXPECT_EQ(exchange(reply, &end), c.complete ? arrived : arrived + kInterval);
        EXPECT_EQ(link.replyLength(), static_cast<int>(c.text.size()));
        EXPECT_EQ(port.unreadBytes(), 0);
        clock.advance(1000);
    }
}

TEST_F(ReplyOnPacedLine, ARecordCutByAPauseEndsAtTheIntervalAsBefore) {
    const std::string text = record(251);
    TraceRecordEnd end(250);
    EXPECT_EQ(exchange({{3, text.substr(0, 500)}, {kInterval + 1, text.substr(500)}}, &end),
              3 + kInterval);
    EXPECT_EQ(link.replyLength(), 500);
    // A line's end would take the first header line for the whole record.
    clock.advance(1000);
    LineReplyEnd line;
    const std::size_t firstLine = text.find('\n') + 1;
    EXPECT_EQ(exchange({{3, text.substr(0, firstLine)}, {1, text.substr(firstLine)}}, &line), 3);
    EXPECT_EQ(link.replyText(), "CF   1500.000000M");
}

TEST(TraceRecordEnd, CompleteOnlyOnceTheWholeRecordIsInWhereverItIsCut) {
    for (int points : {250, 1000}) {
        const std::string text = record(points + 1);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        TraceRecordEnd growing(points);
        for (std::size_t n = 1; n <= text.size(); ++n) {
            TraceRecordEnd fresh(points);
            const bool atEnd = n == text.size();
            ASSERT_EQ(growing.complete({bytes, n}), atEnd) << points << " points, " << n;
            ASSERT_EQ(fresh.complete({bytes, n}), atEnd) << points << " points, " << n;
        }
        // A restart forgets the reply counted so far.
        growing.restart();
        EXPECT_FALSE(growing.complete({bytes, 10}));
        EXPECT_TRUE(growing.complete({bytes, text.size()}));
    }
}

namespace {

struct NoCursor : BusyCursor {
    void begin() override {}
    void end() override {}
};
struct NoMessages : MessageSink {
    std::vector<std::string> shown;
    void messageBox(const std::string& text, const std::string&, MessageIcon) override {
        shown.push_back(text);
    }
};

class CommandsOnPacedLine : public ReplyOnPacedLine {
protected:
    CommandsOnPacedLine() {
        presetAnalyzerSettings(settings);
        presetAppOptions(options);
        presetLinkState(state);
        state.running = 1;
        options.comPort = 0;
        options.baudRate = 5;
        link.openPort();
        link.setReadTimeouts(TimeoutMode::Short);
    }
    // Sends a command answered by `reply`: its result and how long it took.
    std::pair<int, int> send(CommandId id, const std::string& reply) {
        port.script(atLinePace(reply));
        const std::int64_t start = clock.nowMs();
        const int result = protocol.sendCommand(id);
        return {result, static_cast<int>(clock.nowMs() - start)};
    }

    AnalyzerSettings settings;
    LinkState state;
    TraceRecord traceRecord;
    NoCursor cursor;
    NoMessages messages;
    CommandProtocol protocol{link, settings, options, state, traceRecord, cursor, messages};
};

}  // namespace

TEST_F(CommandsOnPacedLine, EachCommandWaitsOnlyUntilItsReplyIsIn) {
    struct Case {
        CommandId id;
        std::string line;
        std::string reply;
    };
    const Case cases[] = {
        {CommandId::ReadTrace, "SRSCURR\r\n", record(251)},
        {CommandId::ReadDetailedTrace, "SRSF\r\n", record(1001)},
        {CommandId::ReadMeasurementResult, "MEASRES\r\n", "Calcuration : -20.5dBm\r\n"},
        {CommandId::QueryCenterFrequency, "FREQ?\r\n", "1500.000000M\r\n"},
        {CommandId::SetRunHold, "RUN\r\n", "OK\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t before = port.written().size();
        EXPECT_EQ(send(c.id, c.reply), std::make_pair(1, lastArrival(atLinePace(c.reply))));
        EXPECT_EQ(port.written().substr(before), c.line) << "the wire is as before";
        clock.advance(1000);
    }
    // Every point of the detailed record arrived before the read ended.
    EXPECT_EQ(traceRecord.recordPoints[1000], (1000 * 7) % 201);
    EXPECT_EQ(settings.centerFrequency, 1.5e9);
    EXPECT_TRUE(messages.shown.empty());
}
