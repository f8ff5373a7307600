// kva-sim through a real pseudo-terminal, as the program and a person see it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/sim_process.h"

using rfv::test::SimLine;
using rfv::test::SimProcess;
using Clock = std::chrono::steady_clock;

namespace {

// Returns null on failure after reporting the reason, since gtest's ASSERT macros cannot be used
// in a function that returns a value. Callers therefore do their own ASSERT_TRUE before touching
// the pointer.
std::unique_ptr<SimProcess> startSim(std::vector<std::string> options) {
    std::string why;
    auto sim = SimProcess::start(options, &why);
    EXPECT_TRUE(sim) << why;
    return sim;
}

// Points of a trace record: two hex digits each, after "TRACE".
int countPoints(const std::string& reply) {
    // -1 tells a reply without a trace from a trace with no points. In "TRACE 0A 1B\r\n" p starts
    // at 5, skips the space to 6 and counts 0A, steps to 9 and counts 1B, then steps to 12, where
    // 12 + 2 is past the 13 characters: the result is 2.
    auto p = reply.find("TRACE");
    if (p == std::string::npos) return -1;
    int n = 0;
    // The step of 3 is two digits and one separator. The strict bound needs something after the
    // last point, which the closing CR LF provides; without it that point would not be counted.
    for (p += 5; p + 2 < reply.size(); p += 3) {
        while (p < reply.size() && reply[p] < '0') ++p;
        // Skipping separators may have run to the end of the reply, so the room for two digits is
        // tested again.
        if (p + 2 > reply.size()) break;
        ++n;
    }
    return n;
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

TEST(KvaSim, SetThenQueryOverTheLine) {
    auto sim = startSim({"--model", "KVA710E", "--baud", "0"});
    ASSERT_TRUE(sim);
    // Declared after sim, so it is destroyed first: the line closes before the simulator's object
    // goes away.
    SimLine line(sim->link());
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.exchange(""), "ERR\r\n");  // the line probe
    EXPECT_EQ(line.exchange("FREQ?"), "1000000000.0000\r\n");
    EXPECT_EQ(line.exchange("FREQ1500000000.0000"), "OK\r\n");
    EXPECT_EQ(line.exchange("FREQ?"), "1500000000.0000\r\n");
    EXPECT_EQ(line.exchange("RBW9K"), "OK\r\n");
    EXPECT_EQ(line.exchange("RBW?"), "9K\r\n");
    EXPECT_EQ(line.exchange("MODEL"), "KVA710E\r\n");
    EXPECT_EQ(line.exchange("VER"), "VER2.10E\r\n");
    // A terminal program sends LF alone.
    ASSERT_TRUE(line.write("SPAN?\n"));
    EXPECT_EQ(line.read(), "20M\r\n");
    // Two lines in one write get two replies in order.
    ASSERT_TRUE(line.write("REF-20\r\nREF?\r\n"));
    EXPECT_EQ(line.read(), "OK\r\n-20\r\n");
}

TEST(KvaSim, TraceRecordsMemoryDumpAndScreenDump) {
    auto sim = startSim({"--baud", "0", "--memories", "0,5"});
    ASSERT_TRUE(sim);
    SimLine line(sim->link());
    std::string current = line.exchange("SRSCURR");
    EXPECT_EQ(countPoints(current), 251);
    // Also guards the index arithmetic below: size() - 3 would wrap around on an empty reply.
    ASSERT_GT(current.size(), 4u);  // the last point ends the reply
    EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(current[current.size() - 3])));
    EXPECT_EQ(current.substr(current.size() - 2), "\r\n");
    std::string full = line.exchange("SRSF");
    EXPECT_EQ(countPoints(full), 1001);
    EXPECT_EQ(full.substr(full.size() - 2), "\r\n");

    std::string memory = line.exchange("SRS05");
    // rfind with position 0 looks only at the start, so this is a "begins with" test.
    EXPECT_EQ(memory.rfind("PARAM", 0), 0u);
    EXPECT_EQ(countPoints(memory), 251);

    ASSERT_TRUE(line.write("PRT\r\n"));
    // 22 strips of 745 bytes make 16390. The last strip starts at 21 * 745 = 15645 and fills the
    // rest.
    std::string screen = line.readBytes(16390);
    ASSERT_EQ(screen.size(), 16390u);
    for (int b = 0; b < 22; ++b)
        EXPECT_EQ(screen.substr(static_cast<std::size_t>(b) * 745, 5), "l0370");
    EXPECT_EQ(line.read(100, 300), "");  // nothing after the 22 strips
}

TEST(KvaSim, CompArrivesAfterTheSweepTime) {
    auto sim = startSim({"--baud", "0"});
    ASSERT_TRUE(sim);
    SimLine line(sim->link());
    ASSERT_EQ(line.exchange("SWEEP1"), "OK\r\n");
    // Taken before the write, so the measured time cannot come out shorter than the simulator's
    // own wait. The upper limit of 2.5 s leaves room for the quiet time of the read and a busy
    // machine.
    auto t = Clock::now();
    ASSERT_TRUE(line.write("CAPT\r\n"));
    std::string comp = line.read(50, 3000);
    double took = secondsSince(t);
    EXPECT_EQ(comp, "COMP\r\n");
    EXPECT_GT(took, 0.9);
    EXPECT_LT(took, 2.5);

    // Pause capture: an empty line ends the capture; no COMP comes after it.
    ASSERT_TRUE(line.write("CAPT\r\n"));
    EXPECT_EQ(line.exchange("", 100, 500), "ERR\r\n");
    // Listens for 1.5 s, longer than the 1 s sweep set above, so a COMP from the ended capture
    // would still be caught.
    EXPECT_EQ(line.read(100, 1500), "");
}

TEST(KvaSim, AutoTuneAnswersTwice) {
    auto sim = startSim({"--baud", "0", "--auto-ms", "400"});
    ASSERT_TRUE(sim);
    SimLine line(sim->link());
    auto t = Clock::now();
    // The 100 ms of quiet end this read well before the 400 ms of --auto-ms are over, so the first
    // OK comes back alone and the second is left for the next read.
    EXPECT_EQ(line.exchange("AUTO", 100, 300), "OK\r\n");
    EXPECT_EQ(line.read(50, 2000), "OK\r\n");
    EXPECT_GT(secondsSince(t), 0.35);
}

TEST(KvaSim, SilentAndCutLines) {
    {
        auto sim = startSim({"--baud", "0", "--silent"});
        ASSERT_TRUE(sim);
        SimLine line(sim->link());
        EXPECT_EQ(line.exchange("", 100, 600), "");
        EXPECT_EQ(line.exchange("MODEL", 100, 600), "");
    }
    {
        std::string transcript;
        // Two lines are answered in full, MODEL and SWEEP0.3; from the third on there is silence,
        // even for the empty line that otherwise gets ERR.
        auto sim = startSim({"--baud", "0", "--cut-after", "2"});
        ASSERT_TRUE(sim);
        SimLine line(sim->link());
        EXPECT_EQ(line.exchange("MODEL"), "KVA710\r\n");
        EXPECT_EQ(line.exchange("SWEEP0.3"), "OK\r\n");
        EXPECT_EQ(line.exchange("MODEL", 100, 600), "");
        EXPECT_EQ(line.exchange("", 100, 600), "");
    }
}

// A cable pulled while a reply is on its way, and plugged in again; a reply
// that never ends.
TEST(KvaSim, CutHalfwayHealsAndEndlessReply) {
    {
        // The option is given in small letters and the line is sent in capitals: the match must
        // ignore case.
        auto sim = startSim({"--baud", "0", "--cut-on", "srsf", "--resume-after", "600"});
        ASSERT_TRUE(sim);
        SimLine line(sim->link());
        const std::string whole = line.exchange("SRSCURR");
        // A line other than the one named must pass uncut: 251 points at three characters each are
        // already 753.
        ASSERT_GT(whole.size(), 700u);
        // Taken before SRSF is sent, so it lies slightly ahead of the real cut. The wait below
        // runs to 0.7 s, which leaves 100 ms over the 600 ms of --resume-after for that
        // difference. The "still cut" check has to fall inside those 600 ms.
        auto cut = Clock::now();
        const std::string half = line.exchange("SRSF");
        EXPECT_EQ(line.exchange("MODEL", 100, 300), "") << "still cut";
        while (secondsSince(cut) < 0.7) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(line.exchange("MODEL"), "KVA710\r\n") << "back";
        const std::string full = line.exchange("SRSF");
        EXPECT_EQ(countPoints(full), 1001) << "cut once only";
        // Without --cut-bytes the cut comes at half the reply, rounded down. The full length is
        // known only from the second, uncut SRSF, so the comparison waits until here.
        EXPECT_EQ(half.size(), full.size() / 2);
    }
    {
        auto sim = startSim({"--baud", "0", "--cut-on", "SRSF", "--cut-bytes", "100"});
        ASSERT_TRUE(sim);
        SimLine line(sim->link());
        const std::string part = line.exchange("SRSF");
        EXPECT_EQ(part.size(), 100u);
        EXPECT_EQ(line.exchange("MODEL", 100, 300), "") << "cut";
    }
    {
        auto sim = startSim({"--baud", "0", "--endless", "MODEL"});
        ASSERT_TRUE(sim);
        SimLine line(sim->link());
        EXPECT_EQ(line.exchange("VER"), "VER2.10\r\n");
        ASSERT_TRUE(line.write("MODEL\r\n"));
        // Reads by count, because a read that waits for the line to go quiet would find no quiet
        // here. 60000 bytes are 10000 repeats of the six characters of KVA710.
        const std::string stream = line.readBytes(60000);
        ASSERT_EQ(stream.size(), 60000u);
        EXPECT_EQ(stream.substr(0, 12), "KVA710KVA710");
        EXPECT_EQ(stream.find('\n'), std::string::npos);
        // Nothing stops it: other lines get no reply of their own.
        ASSERT_TRUE(line.write("VER\r\n"));
        EXPECT_EQ(line.readBytes(60000).find("VER"), std::string::npos);
    }
}

TEST(KvaSim, GarbledRepliesAreRepeatableAndSlowRepliesLate) {
    // Each call runs a simulator of its own and ends it on return, so equal options start from the
    // same state and the records can be compared byte by byte.
    auto record = [](std::vector<std::string> options) {
        auto sim = startSim(options);
        SimLine line(sim->link());
        return line.exchange("SRSCURR");
    };
    std::string clean = record({"--baud", "0", "--seed", "3"});
    std::string a = record({"--baud", "0", "--seed", "3", "--garble", "0.3"});
    std::string b = record({"--baud", "0", "--seed", "3", "--garble", "0.3"});
    EXPECT_EQ(a, b);
    // Garbling replaces bytes and neither adds nor drops them. The loop below relies on equal
    // lengths when it indexes both strings.
    ASSERT_EQ(a.size(), clean.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != clean[i];
    // Around the rate of 0.3 the test accepts one fifth to two fifths: for 1000 bytes, 201 to 399
    // changed ones.
    EXPECT_GT(changed, a.size() / 5);
    EXPECT_LT(changed, a.size() * 2 / 5);

    auto sim = startSim({"--baud", "0", "--slow", "400"});
    ASSERT_TRUE(sim);
    SimLine line(sim->link());
    auto t = Clock::now();
    EXPECT_EQ(line.exchange("MODEL", 100, 2000), "KVA710\r\n");
    EXPECT_GT(secondsSince(t), 0.35);
}

TEST(KvaSim, OutputIsPacedAtTheBaudRate) {
    auto sim = startSim({"--baud", "9600"});
    ASSERT_TRUE(sim);
    SimLine line(sim->link());
    auto t = Clock::now();
    std::string record = line.exchange("SRSCURR", 200, 5000);
    double took = secondsSince(t) - 0.2;  // less the quiet time that ended the read
    ASSERT_EQ(countPoints(record), 251);
    // A byte takes 10 bits on the line, with its start and stop bit, so 9600 baud carry 960 bytes
    // a second. A record of 960 bytes would be expected to take 1 s and pass between 0.8 s and 2.5
    // s.
    double expected = static_cast<double>(record.size()) * 10 / 9600;
    EXPECT_GT(took, expected * 0.8);
    EXPECT_LT(took, expected * 2 + 0.5);
}

// A reply is stamped when its last byte has gone, the time the PC has it
// whole: at 2400 baud a trace record's stamp lies its transfer time after
// the line that asked for it.
TEST(KvaSim, TranscriptStampsARepliesLastByte) {
    // A writable array, because mkdtemp puts the real name over the X's in place; pattern is the
    // folder's name from then on.
    char pattern[] = "/tmp/kva-sim-transcript.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/transcript.txt";
    auto sim = startSim({"--baud", "2400", "--transcript", path});
    ASSERT_TRUE(sim);
    // Outlives the inner block, which closes the line before the simulator is stopped.
    std::string record;
    {
        SimLine line(sim->link());
        record = line.exchange("SRSCURR", 300, 10000);
    }
    ASSERT_EQ(countPoints(record), 251);
    EXPECT_EQ(sim->stop(), 0);

    std::ifstream in(path);
    std::string text;
    // -1 means not seen yet; both are asserted to be non-negative before they are used.
    double asked = -1, answered = -1;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        double seconds = 0;
        std::string mark, rest;
        // Fields end at white space, so rest holds just the first word of the text. That is enough
        // to recognise the request.
        fields >> seconds >> mark >> rest;
        if (mark == "<" && rest == "SRSCURR") asked = seconds;
        // Takes only the first reply after the request; later ones find answered already set.
        if (mark == ">" && asked >= 0 && answered < 0) answered = seconds;
    }
    ASSERT_GE(asked, 0);
    ASSERT_GE(answered, 0);
    const double transfer = static_cast<double>(record.size()) * 10 / 2400;
    EXPECT_GT(answered - asked, transfer * 0.9);
    EXPECT_LT(answered - asked, transfer + 1.0);
    ::unlink(path.c_str());
    ::rmdir(pattern);
}

TEST(KvaSim, WhatIsSentWhileThePortIsClosedIsLost) {
    // The slow rate keeps the reply under way: 1001 points at three characters each are over 3000
    // bytes, more than 12 s at 240 bytes a second.
    auto sim = startSim({"--baud", "2400"});
    ASSERT_TRUE(sim);
    {
        SimLine line(sim->link());
        ASSERT_TRUE(line.write("SRSF\r\n"));  // a long reply, still going out at 2400 baud
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The 0.3 s sweep makes the capture end within the 600 ms for which the port is closed.
        ASSERT_TRUE(line.write("SWEEP0.3\r\nCAPT\r\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // COMP falls due meanwhile
    SimLine again(sim->link());  // exclusive again, after the first let go
    ASSERT_TRUE(again.isOpen());
    EXPECT_EQ(again.read(100, 300), "");
    // The loss must not stop the simulator: it still answers a new line, and with that line's
    // reply alone.
    EXPECT_EQ(again.exchange("MODEL"), "KVA710\r\n");
}

TEST(KvaSim, TranscriptAndStop) {
    // This first simulator only lends its folder, where the second one writes the transcript under
    // test.
    auto sim = startSim({"--baud", "0", "--transcript", "/dev/null"});
    ASSERT_TRUE(sim);
    std::string path = sim->folder() + "/transcript.txt";
    auto logged = startSim({"--baud", "0", "--transcript", path});
    ASSERT_TRUE(logged);
    {
        SimLine line(logged->link());
        EXPECT_EQ(line.exchange("FREQ?"), "1000000000.0000\r\n");
        EXPECT_EQ(line.exchange("BOGUS"), "ERR\r\n");
    }
    // Copied before stop(), as the path is still needed afterwards to see that the link is gone.
    std::string link = logged->link();
    EXPECT_EQ(logged->stop(), 0);
    EXPECT_NE(::access(link.c_str(), F_OK), 0);  // the link goes with it
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string t = all.str();
    EXPECT_NE(t.find(" < FREQ?\n"), std::string::npos) << t;
    // A reply's CR LF is written out as the visible characters \r\n, and a real newline then ends
    // the entry. Received lines are logged without their line end.
    EXPECT_NE(t.find(" > 1000000000.0000\\r\\n\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" < BOGUS\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" > ERR\\r\\n\n"), std::string::npos) << t;
}
