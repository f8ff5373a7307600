#include "link/command_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_port.h"

using namespace rfv;
using rfv::test::EventLog;
using rfv::test::FakeClock;
using rfv::test::ScriptedPort;

namespace {

struct CountingCursor : BusyCursor {
    int shown = 0;
    int restored = 0;
    void begin() override { ++shown; }
    void end() override { ++restored; }
};

struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

struct RecordingMessages : MessageSink {
    std::vector<Message> shown;
    void messageBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
        shown.push_back({std::string(text), std::string(caption), icon});
    }
};

struct LiveTrace : TracePointsSink {
    std::vector<std::uint8_t> points = std::vector<std::uint8_t>(kLiveTracePoints, 0xEE);
    std::span<std::uint8_t> activeTracePoints() override { return points; }
};

// The analyzer on a scripted line, with every record preset.
struct Bench {
    EventLog log;
    ScriptedPort port{&log};
    FakeClock clock{&log};
    AnalyzerSettings settings;
    AppOptions options;
    LinkState state;
    TraceRecord record;
    CountingCursor cursor;
    RecordingMessages messages;
    LiveTrace live;
    SerialLink link{port, clock, options};
    CommandProtocol protocol{link, settings, options, state, record, cursor, messages};

    Bench() {
        presetAnalyzerSettings(settings);
        presetAppOptions(options);
        presetLinkState(state);
        link.setDeviceOverride("/dev/scripted");
        link.openPort();
        protocol.setTracePointsSink(&live);
        log.clear();
    }
    int send(CommandId id) { return protocol.sendCommand(id); }
};

}  // namespace

// The probe's empty line is answered "ERR" by an instrument that listens.
// Only what answers this probe counts: an "ERR" left in the reply buffer,
// a stray byte, or the tail of replies a stalled instrument sends as it
// catches up (waiting before the probe) are no answer.
TEST(Probe, CountsOnlyTheAnswerToItsOwnLine) {
    struct Case {
        const char* what;
        std::string waiting;              // arrived before the probe
        std::vector<std::string> answers;  // to the first and the second line
        int expected;
        std::string written;
        std::vector<int> sleeps;
    };
    const std::vector<Case> cases = {
        {"at once", "", {"ERR\r\n"}, 1, "\r\n", {}},
        {"on the second line", "", {"", "ERR\r\n"}, 1, "\r\n\r\n", {100}},
        {"a stray byte each time", "", {"E", "E"}, 0, "\r\n\r\n", {100}},
        {"silent", "", {"", ""}, 0, "\r\n\r\n", {100}},
        {"catching up, cut anywhere", "RR\r\nERR\r\nE", {"ERR\r\n"}, 1, "\r\n", {}},
        {"catching up, then silent", "ERR\r\nERR\r\n", {"", ""}, 0, "\r\n\r\n", {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.link.setReplyText("ERR");  // from an earlier exchange
        b.port.arrive(c.waiting);
        for (const std::string& a : c.answers) b.port.script(a);
        EXPECT_EQ(b.link.probeInstrument(), c.expected);
        EXPECT_EQ(b.port.written(), c.written);
        EXPECT_EQ(b.clock.sleeps(), c.sleeps);
    }
}

TEST(SendCommand, SetCommandsSucceedOnlyOnOk) {
    struct Case {
        std::string reply;  // empty: the instrument says nothing
        int result;
        std::string replyBuffer;
    };
    const Case cases[] = {
        {"OK\r\n", 1, "OK"},     {"ok\r\n", 1, "ok"},
        {"OKAY\r\n", 1, "OKAY"}, {"NG\r\n", 0, "NG"},
        {"ERR\r\n", 0, "ERR"},   {"err\r\n", 0, "err"},
        {"", 0, "Read error"},   {"READ ERROR\r\n", 0, "READ ERROR"},
    };
    for (const auto& c : cases) {
        Bench b;
        b.port.script(c.reply);
        EXPECT_EQ(b.send(CommandId::SetSpan), c.result) << c.reply;
        EXPECT_EQ(b.port.written(), "SPAN20M\r\n");
        EXPECT_EQ(b.link.replyText(), c.replyBuffer);
        EXPECT_EQ(b.cursor.shown, 1);
        EXPECT_EQ(b.cursor.restored, 1);
    }
}

TEST(SendCommand, NonCommandsAndDamagedIndexesSendNothing) {
    Bench b;
    b.link.setReplyText("previous");
    for (int id : {-5, 0, 99, 132, 148, 153, 175, 199, 227, 228, 239, 500}) {
        EXPECT_EQ(b.protocol.sendCommand(id), 0) << id;
    }
    b.settings.span = 15;  // an empty slot on KVA710
    EXPECT_EQ(b.send(CommandId::SetSpan), 0);
    b.options.model = 3;
    EXPECT_EQ(b.send(CommandId::SetRbw), 0);
    EXPECT_EQ(b.port.written(), "");
    EXPECT_EQ(b.link.replyText(), "previous");
    EXPECT_EQ(b.cursor.shown, 14);
    EXPECT_EQ(b.cursor.restored, 14);
}

TEST(SendCommand, WriteFailureReopensThePortAndDoesNotRead) {
    Bench b;
    b.port.failWrites(1);
    b.port.script("OK\r\n");
    EXPECT_EQ(b.send(CommandId::SetCenterFrequency), 0);
    const EventLog expected{
        "write failed FREQ1000000000.0000\r\n",
        "close",
        "sleep 200",
        "open /dev/scripted 19200",
        "sleep 200",
    };
    EXPECT_EQ(b.log, expected);
    EXPECT_TRUE(b.port.readSizes().empty());
    EXPECT_EQ(b.link.replyText(), "Write error");
    EXPECT_EQ(b.cursor.restored, 1);

    b.protocol.showConnectionError();
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text, "A COM port has not been opened.");
    EXPECT_EQ(b.messages.shown[0].caption, "Communication error");
    EXPECT_EQ(b.messages.shown[0].icon, MessageIcon::Warning);

    // The next command writes on the fresh port and checks its own reply.
    b.log.clear();
    EXPECT_EQ(b.send(CommandId::Preset), 1);
    EXPECT_EQ(b.log, EventLog{"write PRESET\r\n"});
    EXPECT_EQ(b.link.replyText(), "OK");
}

// A reply that came after its command had given up waiting is dropped before
// the next command goes out: it is never read as that command's answer.
TEST(SendCommand, InputThatArrivedUnaskedIsDroppedBeforeTheWrite) {
    Bench b;
    b.port.arrive("KVA710\r\n");
    b.port.script("1500000000\r\n");
    EXPECT_EQ(b.send(CommandId::QueryCenterFrequency), 1);
    EXPECT_EQ(b.settings.centerFrequency, 1.5e9);
    EXPECT_EQ(b.log, (EventLog{"discard KVA710\r\n", "write FREQ?\r\n"}));

    // Nothing waiting: nothing to drop.
    b.log.clear();
    b.port.script("OK\r\n");
    EXPECT_EQ(b.send(CommandId::Preset), 1);
    EXPECT_EQ(b.log, EventLog{"write PRESET\r\n"});
}

TEST(SendCommand, OlderWriteErrorTextDoesNotCountAsAFailedWrite) {
    Bench b;
    b.link.setReplyText("Write error");
    b.port.script("OK\r\n");
    EXPECT_EQ(b.send(CommandId::SetVbw), 1);
    EXPECT_EQ(b.port.openCount(), 1);
}

TEST(SendCommand, ModelThenVersionLearnsTheEModel) {
    Bench b;
    b.port.script("KVA710E\r\n");
    b.port.script("VERV1.05E\r\n");
    EXPECT_EQ(b.send(CommandId::ReadModel), 1);
    EXPECT_EQ(b.options.model, 0);
    EXPECT_EQ(b.send(CommandId::ReadVersion), 1);
    EXPECT_EQ(b.state.instrumentVersion, "V1.05E");
    EXPECT_EQ(b.options.model, 2);
    EXPECT_EQ(b.log, (EventLog{"write MODEL\r\n", "write VER\r\n"}));

    // On the E model the RBW words are its own.
    b.port.script("OK\r\n");
    b.send(CommandId::SetRbw);
    EXPECT_EQ(b.log.back(), "write RBW120K\r\n");
}

TEST(SendCommand, ModelReplies) {
    struct Case {
        const char* reply;
        int before;
        int after;
    };
    for (const Case& c : {Case{"KVA730\r\n", 0, 1}, Case{"kva710\r\n", 1, 0}, Case{"XYZ\r\n", 1, 1},
                          Case{"KVA7\r\n", 2, 2}}) {
        Bench b;
        b.options.model = c.before;
        b.port.script(c.reply);
        EXPECT_EQ(b.send(CommandId::ReadModel), 1) << c.reply;
        EXPECT_EQ(b.options.model, c.after) << c.reply;
    }
}

TEST(SendCommand, VersionReplies) {
    struct Case {
        std::string reply;
        std::string version;
        int model;
    };
    const std::string longTail(100, 'x');
    const Case cases[] = {
        {"VERV2.00", "V2.00", 0},
        {"MKVA710E VERSIONV2.00E", "V2.00E", 2},    // M: from offset 16
        {"KVA710E  VERSION  V2.10E", "V2.10E", 2},  // otherwise from offset 18
        {"VE", "", 0},                              // shorter than its offset
        {"MODEL", "", 0},
        {"XX", "", 0},
        {"V12" + longTail + "E", "", 0},
    };
    for (const auto& c : cases) {
        Bench b;
        b.state.instrumentVersion = "OLD-VERSION-TEXT-THAT-IS-LONG";
        b.port.script(c.reply + "\r\n");
        EXPECT_EQ(b.send(CommandId::ReadVersion), 1) << c.reply;
        if (c.reply.size() > 100) {
            EXPECT_EQ(b.state.instrumentVersion.size(), kInstrumentVersionMax);
            EXPECT_EQ(b.state.instrumentVersion, longTail.substr(0, kInstrumentVersionMax));
        } else {
            EXPECT_EQ(b.state.instrumentVersion, c.version) << c.reply;
        }
        EXPECT_EQ(b.options.model, c.model) << c.reply;
    }
}

TEST(SendCommand, QueriesDecodeOrFailWithoutChange) {
    Bench b;
    b.port.script("1.5G\r\n");
    EXPECT_EQ(b.send(CommandId::QueryCenterFrequency), 1);
    EXPECT_DOUBLE_EQ(b.settings.centerFrequency, 1.5e9);

    b.port.script("75\r\n");
    EXPECT_EQ(b.send(CommandId::QueryImpedance), 1);
    EXPECT_EQ(b.settings.impedance, 1);
    b.port.script("ERR\r\n");
    EXPECT_EQ(b.send(CommandId::QueryImpedance), 0);
    EXPECT_EQ(b.settings.impedance, 1);

    b.port.script("WHAT\r\n");  // matches nothing: still a success
    EXPECT_EQ(b.send(CommandId::QueryVbw), 1);
    EXPECT_EQ(b.settings.vbw, 4);

    b.port.scriptSilence();
    EXPECT_EQ(b.send(CommandId::QuerySpan), 0);
    EXPECT_EQ(b.settings.span, 7);
    EXPECT_EQ(b.port.written(), "FREQ?\r\nIMP?\r\nIMP?\r\nVBW?\r\nSPAN?\r\n");

    b.options.model = 1;
    b.protocol.showConnectionError();
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text, "Please check connection with KVA730.");
    EXPECT_EQ(b.messages.shown[0].caption, "Communication error");
    EXPECT_EQ(b.messages.shown[0].icon, MessageIcon::Warning);
}

TEST(SendCommand, TraceRecordReachesRecordAndLiveTraceInReadSizedChunks) {
    Bench b;
    std::string reply =
        "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\nRB 100K\r\n"
        "VB 10K\r\nSC 10\r\nTRACE\r\n";
    for (int i = 0; i < 1001; ++i) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X", i % 201);
        reply += (i ? "," : "");
        reply += h;
    }
    b.port.script(reply + "\r\n");
    EXPECT_EQ(b.send(CommandId::ReadDetailedTrace), 1);
    EXPECT_EQ(b.port.written(), "SRSF\r\n");
    for (int read : b.port.readSizes()) EXPECT_LE(read, 256);
    EXPECT_EQ(b.record.recordKind, 30);
    EXPECT_EQ(b.record.recordSweepTime, 2);
    EXPECT_EQ(b.live.points[1000], 1000 % 201);
    EXPECT_EQ(b.live.points[1001], 0xEE);
    EXPECT_EQ(b.record.recordPoints[500], 500 % 201);

    b.port.script("MEAS 12.3dBm\r\n");
    EXPECT_EQ(b.send(CommandId::ReadMeasurementResult), 1);
    EXPECT_EQ(b.link.replyText(), "MEAS 12.3dBm");
}

// A record whose points the line cut off (the cable pulled, the instrument
// gone) is no trace: nothing of it is taken, least of all the half point it
// ends on. A record that runs on past its points is read as before.
TEST(SendCommand, ARecordCutInItsPointsIsNoTrace) {
    const std::string header =
        "CF 1000000000\r\nSP 20M\r\nRF 10dBm\r\nST 0.1POS\r\nRB 100K\r\n"
        "VB 10K\r\nSC 10\r\nTRACE\r\n";
    auto points = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + "7A";
        return text;
    };
    const struct {
        const char* what;
        std::string reply;
        int result;
    } cases[] = {
        {"whole", header + points(251) + "\r\n", 1},
        {"cut after 120 points", header + points(120), 0},
        {"cut inside point 121", header + points(120) + ",7", 0},
        {"cut inside the last point", header + points(250) + ",7", 0},
        {"without its line end", header + points(251), 1},
        {"running on", header + points(253) + "\r\n", 1},
        {"cut in the header", header.substr(0, 20), 1},
    };
    for (const auto& c : cases) {
        Bench b;
        b.port.script(c.reply);
        EXPECT_EQ(b.send(CommandId::ReadTrace), c.result) << c.what;
        const int expected = c.result == 1 && c.reply.find("7A") != std::string::npos ? 0x7A : 0xEE;
        EXPECT_EQ(b.live.points[0], expected) << c.what;
        EXPECT_EQ(b.live.points[121], expected) << c.what;
    }
}

// A reply that fills the reply buffer without its end (a line streaming
// without CR LF) is no reply: the read stops at the buffer's end, and
// nothing is taken from what it holds.
TEST(SendCommand, AReplyThatFillsTheBufferWithoutItsEndIsNoReply) {
    Bench b;
    // Every header tag without its line end, and the points as one run of hex digits.
    std::string reply = "CF SP RF ST RB VB SC TRACE" + std::string(30000, 'A');
    b.port.script(reply);
    EXPECT_EQ(b.send(CommandId::ReadTrace), 0);
    EXPECT_EQ(b.link.replyText(), "Read error");
    EXPECT_EQ(b.port.pendingBytes(), 30026 - (kReplyBufferSize - 1)) << "not read past the buffer";
    EXPECT_EQ(b.live.points[0], 0xEE);

    Bench v;
    v.state.instrumentVersion = "2.10";
    v.port.script(std::string(30000, 'V'));
    EXPECT_EQ(v.send(CommandId::ReadVersion), 0);
    EXPECT_EQ(v.state.instrumentVersion, "2.10");

    // Ended within the buffer, the same bytes are a reply.
    Bench w;
    w.port.script(std::string(kReplyBufferSize - 3, 'V') + "\r\n");
    EXPECT_EQ(w.send(CommandId::ReadVersion), 1);
    EXPECT_EQ(w.state.instrumentVersion, std::string(kInstrumentVersionMax, 'V'));
}

// Once the program is to end, no command goes out and none is waited for.
TEST(SendCommand, NothingGoesOutOnceTheProgramIsToEnd) {
    Bench b;
    StopRequest stop;
    b.link.setStopRequest(&stop);
    b.port.script("OK\r\n");
    EXPECT_EQ(b.send(CommandId::SetSpan), 1);
    stop.request();
    b.log.clear();
    for (CommandId id : {CommandId::SetSpan, CommandId::QuerySpan, CommandId::ReadTrace}) {
        EXPECT_EQ(b.send(id), 0);
        EXPECT_EQ(b.link.replyText(), "Read error");
    }
    EXPECT_TRUE(b.log.empty()) << b.log.front();
    EXPECT_EQ(b.port.openCount(), 1) << "not taken for a write failure";
}

TEST(ConnectionError, APortRefusedForPermissionNamesItsGroup) {
    Bench b;
    b.protocol.setDeviceAccessLookup([](const std::string& device) {
        return device == "/dev/scripted"
                   ? DeviceAccess{true, false, "dialout", "root", true, "ttyS4"}
                   : DeviceAccess{};
    });
    b.port.setOpenFails(true, true, "Permission denied");
    b.link.openPort();
    EXPECT_EQ(b.link.deniedDevice(), "/dev/scripted");

    EXPECT_EQ(b.send(CommandId::Preset), 0);
    b.protocol.showConnectionError();
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text,
              "A COM port has not been opened.\n\n"
              "The port could not be opened: /dev/scripted: Permission denied.\n\n"
              "This user may not open /dev/scripted. It belongs to the group \"dialout\". "
              "Join it with\n    sudo usermod -aG dialout $USER\nthen log out and in again.");
    EXPECT_EQ(b.messages.shown[0].caption, "Communication error");

    // Another failure, and then a device that opens, say no more of it.
    b.port.setOpenFails(true);
    b.link.openPort();
    EXPECT_EQ(b.link.deniedDevice(), "");
    b.port.setOpenFails(true, true);
    b.link.openPort();
    b.port.setOpenFails(false);
    b.link.openPort();
    b.link.setReplyText("Read error");
    b.protocol.showConnectionError();
    EXPECT_EQ(b.messages.shown.back().text, "Please check connection with KVA710.");
}

// Why the port did not open is said in the box too, below the message the
// user knows, whatever the reason.
TEST(ConnectionError, AFailedOpenGivesItsReasonInTheBox) {
    for (const char* why :
         {"in use by another program", "No such file or directory", "Permission denied"}) {
        Bench b;
        b.port.setOpenFails(true, false, why);
        b.link.openPort();
        b.link.setReplyText("Read error");
        b.protocol.showConnectionError();
        ASSERT_EQ(b.messages.shown.size(), 1u);
        EXPECT_EQ(b.messages.shown[0].text,
                  std::string("Please check connection with KVA710.\n\n"
                              "The port could not be opened: /dev/scripted: ") +
                      why + ".")
            << why;
    }
}
