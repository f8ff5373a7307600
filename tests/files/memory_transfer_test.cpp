/*
 * Runs the memory request, the two receivers and the number dialog against a scripted serial port
 * and a fake clock. A test queues pieces on the port, calls a receiver through the link, then
 * checks the verdict, the text left in the link's reply buffer, the sizes asked of the port and
 * the waits asked of the clock. The load and save receivers mostly share their cases, and differ
 * in their waits and in how they report a refusal. The last tests need no port: they cover command
 * texts, file names and the dialog's range rules.
 */
#include "files/memory_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "files/save_number.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_text.h"

namespace rfv {
namespace {

// The instrument's side of a memory read: each read brings the next piece
// that has arrived by then (cut to what the read asks for); an endless line
// fills every read.
class ArrivalPort final : public SerialPort {
public:
    bool open(const std::string&, int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setTimeouts(const ReadTimeouts&, const WriteTimeouts&) override {}
    int read(std::uint8_t* dst, int max) override {
        // Noted before anything else, so reads that bring nothing are counted too; the tests take
        // the number of reads from here.
        asked.push_back(max);
        if (!endless.empty()) {
            // The index starts again at 0 with each read, so each block begins with the start of
            // the stream, whatever the length of the block before.
            for (int i = 0; i < max; ++i)
                dst[i] = static_cast<std::uint8_t>(endless[i % endless.size()]);
            return max;
        }
        // With no piece left the line is silent: a read returns 0 at once, as after a timeout,
        // without any real waiting.
        if (pieces.empty() || max <= 0) return 0;
        std::string& piece = pieces.front();
        const int n = std::min(max, static_cast<int>(piece.size()));
        std::memcpy(dst, piece.data(), static_cast<std::size_t>(n));
        piece.erase(0, static_cast<std::size_t>(n));
        // A piece leaves the queue only when used up, so a long one is spread over several reads.
        // An empty piece is dropped here as well and makes exactly one read return 0. The
        // reference is dead after this, which is why n is returned.
        if (piece.empty()) pieces.pop_front();
        return n;
    }
    // The pieces are what arrives after the request: nothing stands before it.
    int discardInput() override { return 0; }
    int write(const std::uint8_t* src, int n) override {
        // Zero bytes taken is how this port reports a failed write; nothing is added to written
        // then.
        if (!open_ || failWrites) return 0;
        written.append(reinterpret_cast<const char*>(src), static_cast<std::size_t>(n));
        return n;
    }

    // What has arrived before each read, in order.
    void arrive(std::string piece) { pieces.push_back(std::move(piece)); }
    // A text delivered in pieces of the given size.
    void arriveIn(const std::string& text, std::size_t size) {
        // The last piece is whatever remains, since substr stops at the end of the text.
        for (std::size_t p = 0; p < text.size(); p += size) arrive(text.substr(p, size));
    }

    std::deque<std::string> pieces;
    std::string endless;
    std::string written;
    std::vector<int> asked;
    bool failWrites = false;

private:
    bool open_ = false;
};

// 251 points make a whole memory; a smaller number gives a text that starts properly but lacks
// points.
std::string memoryText(int points = 251) {
    test::MemoryContent m;
    m.points = points;
    return test::memoryText(m);
}

// A link on its own scripted port and clock, already open. The link stands last because members
// are built in the order of declaration and it is given the three above it.
struct Line {
    Line() {
        port.open("", 0);
        link.openPort();
    }
    ArrivalPort port;
    test::FakeClock clock;
    AppOptions options;
    SerialLink link{port, clock, options};
};

TEST(MemoryRequest, AsksWithTwoDigitsAndTellsAFailedWrite) {
    EXPECT_EQ(memoryRequestText(5), "SRS05\r\n");
    EXPECT_EQ(memoryRequestText(100), "SRS100\r\n");
    Line l;
    // A request that goes out must not be taken for a failed one because of this older text.
    l.link.setReplyText(kWriteError);  // left by an older exchange
    EXPECT_TRUE(requestMemory(l.link, 7));
    EXPECT_EQ(l.port.written, "SRS07\r\n");
    l.port.failWrites = true;
    EXPECT_FALSE(requestMemory(l.link, 8));
    EXPECT_EQ(l.link.replyText(), kWriteError);
}

TEST(ReceiveMemory, AWholeMemoryArrivesInBlocksAndLosesItsClosingLineEnd) {
    // Both receivers have the same signature, which is what lets one list hold them and one body
    // test them.
    for (auto receive : {&receiveMemoryToLoad, &receiveMemoryToSave}) {
        Line l;
        const std::string text = memoryText();
        l.port.arriveIn(text, 256);
        EXPECT_EQ(receive(l.link), MemoryReply::Complete);
        // The closing CR LF is two bytes, and the reply's text and its length must both be without
        // them.
        EXPECT_EQ(std::string(l.link.replyText()), text.substr(0, text.size() - 2));
        EXPECT_EQ(l.link.replyLength(), static_cast<int>(text.size()) - 2);
        for (int asked : l.port.asked) EXPECT_LE(asked, kMemoryBlock);
    }
}

TEST(ReceiveMemory, TheLoadWaitsHalfASecondTheSaveASecondBetweenBlocks) {
    Line load;
    load.port.arriveIn(memoryText(), 256);  // 5 blocks, the last one short
    receiveMemoryToLoad(load.link);
    // The fake clock lists the waits in milliseconds: two for these five blocks, and the save
    // below makes the same two at twice the length.
    EXPECT_EQ(load.clock.sleeps(), (std::vector<int>{500, 500}));

    Line save;
    save.port.arriveIn(memoryText(), 256);
    receiveMemoryToSave(save.link);
    EXPECT_EQ(save.clock.sleeps(), (std::vector<int>{1000, 1000}));
}

TEST(ReceiveMemory, ALoadWaitsUpToSevenReadsForParam) {
    Line l;
    for (int i = 0; i < 5; ++i) l.port.arrive("");  // nothing yet
    l.port.arrive("COMP\r\n");                      // a stray reply before the memory starts
    l.port.arrive(memoryText());
    // Five silent reads and the stray reply use up six, so the memory starts on the seventh and
    // last read allowed. The stray text must not stay in front of it.
    EXPECT_EQ(receiveMemoryToLoad(l.link), MemoryReply::Complete);
    EXPECT_EQ(l.link.replyText().substr(0, 5), "PARAM");
}

TEST(ReceiveMemory, ASilentLineIsNothingEvenWithAnOlderMemoryInTheBuffer) {
    for (auto receive : {&receiveMemoryToLoad, &receiveMemoryToSave}) {
        Line l;
        // A receiver that judged the buffer without emptying it first would call this old text a
        // complete memory.
        l.link.setReplyText(memoryText());  // the previous memory
        EXPECT_EQ(receive(l.link), MemoryReply::Nothing);
        EXPECT_EQ(l.link.replyText(), "");
    }
    Line l;
    receiveMemoryToLoad(l.link);
    EXPECT_EQ(l.port.asked.size(), 7u) << "seven reads, no waits";
    EXPECT_TRUE(l.clock.sleeps().empty());
}

TEST(ReceiveMemory, ARefusedNumberEndsTheLoadAtOnce) {
    Line l;
    l.port.arrive("ERR\r\n");
    // The load knows the refusal from the first read and asks no more. The save does not tell it
    // apart and reports only that PARAM is absent.
    EXPECT_EQ(receiveMemoryToLoad(l.link), MemoryReply::Refused);
    EXPECT_EQ(l.port.asked.size(), 1u);
    Line save;
    save.port.arrive("ERR\r\n");
    EXPECT_EQ(receiveMemoryToSave(save.link), MemoryReply::NoParam);
}

TEST(ReceiveMemory, AShortOrCutTextIsPartial) {
    struct Case {
        const char* name;
        std::string text;
        MemoryReply reply;
    };
    const std::string whole = memoryText();
    const Case cases[] = {
        {"points missing", memoryText(200), MemoryReply::Partial},
        {"no trace", whole.substr(0, whole.find("TRACE")), MemoryReply::Partial},
        // The last point without its line end is still all there.
        {"no closing line end", whole.substr(0, whole.size() - 2), MemoryReply::Complete},
        {"one byte", "P", MemoryReply::NoParam},
        {"not a memory", "COMP\r\n", MemoryReply::NoParam},
    };
    for (const Case& c : cases) {
        for (auto receive : {&receiveMemoryToLoad, &receiveMemoryToSave}) {
            SCOPED_TRACE(c.name);
            Line l;
            l.port.arriveIn(c.text, 256);
            EXPECT_EQ(receive(l.link), c.reply);
            // The reply may never be longer than what arrived. The one-byte case matters most
            // here, being shorter than the two-byte line end that is taken off a whole memory.
            EXPECT_LE(l.link.replyText().size(), c.text.size());
        }
    }
}

TEST(ReceiveMemory, ALineThatNeverStopsEndsWithinTheBuffer) {
    // The first stream shows PARAM in each block and never completes, the second never shows it,
    // so both the search for the start and the collecting after it must end by themselves.
    for (const char* stream : {"PARAM,AB,", "garbage without the word,"}) {
        for (auto receive : {&receiveMemoryToLoad, &receiveMemoryToSave}) {
            SCOPED_TRACE(stream);
            Line l;
            l.port.endless = stream;
            const MemoryReply r = receive(l.link);
            EXPECT_TRUE(r == MemoryReply::Partial || r == MemoryReply::NoParam);
            EXPECT_LT(l.link.replyText().size(), static_cast<std::size_t>(kReplyBufferSize));
            // A generous bound on the number of reads; it only proves that the loop stops.
            EXPECT_LT(l.port.asked.size(), 200u);
            for (int asked : l.port.asked) EXPECT_LE(asked, kMemoryBlock);
        }
    }
}

TEST(MemoryCommands, ClearTextsCountFromOneAndNamesCarryTheNumber) {
    // Memory numbers count from 0 in the program and from 1 in the clear commands, so 0 becomes 1
    // and 98 becomes 99. File names keep the number from 0.
    EXPECT_EQ(clearCommandText(MemoryPart::Param, 0), "MCLRS1\r\n");
    EXPECT_EQ(clearCommandText(MemoryPart::Trace, 98), "MCLRW99\r\n");
    EXPECT_EQ(clearAllCommandText(MemoryPart::Param), "MCLRSALL\r\n");
    EXPECT_EQ(clearAllCommandText(MemoryPart::Trace), "MCLRWALL\r\n");
    EXPECT_EQ(numberedFileName("/data/mem.dat", 0), "/data/mem00.dat");
    EXPECT_EQ(numberedFileName("/data/mem.CSV", 100), "/data/mem100.CSV");
    // The number goes in before the last four characters, taken as the ending. This name has only
    // three, so the number goes in front.
    EXPECT_EQ(numberedFileName("a.d", 3), "03a.d");
    EXPECT_EQ(deleteProgressText(0, 0, 98), "Please wait...  0%");
    // 49 of the 98 steps from first to last is 50%. In the next case first and last are equal,
    // which would divide by zero, and the text says 100%.
    EXPECT_EQ(deleteProgressText(49, 0, 98), "Please wait... 50%");
    EXPECT_EQ(deleteProgressText(5, 5, 5), "Please wait... 100%");
}

TEST(SaveNumberDialog, EachModeOpensWithItsNumbersAndControls) {
    const Csavenumber save(NumberDialogMode::Save, 3, 5);
    EXPECT_EQ(save.caption(), "Save number select");
    EXPECT_EQ(save.startText(), "3");
    EXPECT_EQ(save.endText(), "5");
    EXPECT_TRUE(save.endNumberShown());
    EXPECT_FALSE(save.partsShown());

    // The 3 and 5 passed in are used by Save only; Delete opens on the full range 0 to 99 with
    // just the traces ticked.
    const Csavenumber del(NumberDialogMode::Delete, 3, 5);
    EXPECT_EQ(del.caption(), "Delete number select");
    EXPECT_EQ(del.startText(), "0");
    EXPECT_EQ(del.endText(), "99");
    EXPECT_TRUE(del.partsShown());
    EXPECT_TRUE(del.traceChecked());
    EXPECT_FALSE(del.paramChecked());

    const Csavenumber load(NumberDialogMode::Load, 3, 5);
    EXPECT_EQ(load.caption(), "Load number select");
    EXPECT_EQ(load.startText(), "0");
    EXPECT_FALSE(load.endNumberShown());
    EXPECT_FALSE(load.partsShown());
    EXPECT_EQ(load.upDownMinimum(), 0);
    EXPECT_EQ(load.upDownMaximum(), 99);
}

TEST(SaveNumberDialog, RangeChecks) {
    struct Case {
        NumberDialogMode mode;
        const char* start;
        const char* end;
        bool accepted;
        int startNumber, endNumber;
    };
    using M = NumberDialogMode;
    // Load goes up to 99 and takes its end from the start number; Save goes up to 100. A start
    // above the end is refused, and so is a number too large for an int, which must not wrap into
    // the range. "x7" reads as 0 because it does not begin with a digit.
    const Case cases[] = {
        {M::Load, "99", "", true, 99, 99},    {M::Load, "100", "", false, 0, 0},
        {M::Load, "", "", true, 0, 0},  // non-digits read as 0
        {M::Save, "0", "100", true, 0, 100},  {M::Save, "100", "100", true, 100, 100},
        {M::Save, "101", "101", false, 0, 0}, {M::Save, "6", "5", false, 0, 0},
        {M::Delete, "-1", "5", false, 0, 0},  {M::Delete, "5", "99999999999", false, 0, 0},
        {M::Delete, "x7", "9", true, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        Csavenumber d(c.mode, 0, 0);
        d.setStartText(c.start);
        d.setEndText(c.end);
        // confirm returns the message to show when it refuses, and nothing when it accepts.
        const std::optional<std::string> refused = d.confirm();
        EXPECT_EQ(!refused, c.accepted);
        if (refused) {
            EXPECT_EQ(*refused, "A setup of the range is not right.");
            continue;
        }
        EXPECT_EQ(d.startNumber(), c.startNumber);
        EXPECT_EQ(d.endNumber(), c.endNumber);
    }
}

TEST(SaveNumberDialog, TheCheckBoxesGiveTheChoice) {
    Csavenumber d(NumberDialogMode::Delete, 0, 99);
    // The choice is a sum of bits: 1 for the traces, 2 for the parameters, so both give 3 and
    // neither gives 0.
    EXPECT_EQ(d.choice(), 1);
    d.checkParam(true);
    EXPECT_EQ(d.choice(), 3);
    d.checkTrace(false);
    EXPECT_EQ(d.choice(), 2);
    d.checkParam(false);
    EXPECT_EQ(d.choice(), 0);
}

}  // namespace
}  // namespace rfv
