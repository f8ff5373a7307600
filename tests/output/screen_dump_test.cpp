/*
 * Feeds built-up screen dumps to the decoder and compares the decoded pixels with the known test
 * pattern they were made from. A dump is 22 blocks of 745 bytes, a five-byte marker l0370 followed
 * by 370 rows of two bytes, and each block fills one strip 16 pixels wide. The tests cut, damage
 * or prefix that byte string, call decode, and then let stripDifferences count wrong pixels strip
 * by strip through dark. Two further tests cover the thinning of the 370 screen rows to the 250
 * rows of the picture, where keptRow decides which rows stay.
 */
#include "output/screen_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_dump_fixture.h"

namespace rfv {
namespace {

using test::patternPixel;
using test::screenDump;

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Decodes from a buffer of exactly the received size, so that a read past
// its end is an overflow the sanitizer build reports.
DecodedDump decode(const std::string& received) {
    const std::vector<std::uint8_t> bytes = bytesOf(received);
    return decodeScreenDump(bytes);
}

// The leftmost pixel of a byte is its highest bit. For x = 10 the byte is number 1 of the row and
// the mask is 0x80 >> 2 = 0x20.
bool dark(const ScreenRows& screen, int x, int row) {
    return (screen[static_cast<std::size_t>(row * kScreenRowBytes + x / 8)] & (0x80 >> (x % 8))) !=
           0;
}

// How many pixels of screen strip `strip` differ from the pattern's strip
// `source` (-1: from white).
int stripDifferences(const ScreenRows& screen, int strip, int source) {
    int differences = 0;
    for (int row = 0; row < kScreenRows; ++row)
        for (int k = 0; k < 16; ++k) {
            // The test on source comes first, so patternPixel is not asked for negative columns
            // when white is wanted.
            const bool want = source >= 0 && patternPixel(16 * source + k, row);
            differences += dark(screen, 16 * strip + k, row) != want;
        }
    return differences;
}

TEST(ScreenDump, KeepsTheFirstSixTheLastFiveAndTwoRowsOfEveryThree) {
    struct Case {
        int row;
        bool kept;
    };
    for (const Case& c : std::vector<Case>{{0, true},
                                           {3, true},
                                           {5, true},
                                           {6, false},
                                           {7, true},
                                           {8, true},
                                           {9, false},
                                           {363, false},
                                           {364, true},
                                           {365, true},
                                           {366, true},
                                           {369, true},
                                           {-1, false},
                                           {370, false}})
        EXPECT_EQ(keptRow(c.row), c.kept) << c.row;
    int kept = 0;
    for (int i = 0; i < kScreenRows; ++i) kept += keptRow(i);
    // Rows 6 to 364 lose the multiples of three, 6, 9 up to 363, which makes 120 rows, and 370 -
    // 120 = 250. Rows 366 and 369 are multiples of three too but stay, because they belong to the
    // last five.
    EXPECT_EQ(kept, 250);
}

TEST(ScreenDump, ThinningKeepsTheRowsInAscendingOrder) {
    ScreenRows screen{};
    for (int i = 0; i < kScreenRows; ++i)
        for (int b = 0; b < kScreenRowBytes; ++b)
            screen[static_cast<std::size_t>(i * kScreenRowBytes + b)] =
                static_cast<std::uint8_t>(i);
    const PictureRows rows = thinScreenRows(screen);
    std::vector<int> expected;
    // A row is marked with its number in one byte, so the expected value wraps as well: row 256
    // carries 0 and row 257 carries 1.
    for (int i = 0; i < kScreenRows; ++i)
        if (keptRow(i)) expected.push_back(i & 0xFF);
    for (int k = 0; k < kPictureRows; ++k)
        ASSERT_EQ(rows[static_cast<std::size_t>(k * kScreenRowBytes)],
                  expected[static_cast<std::size_t>(k)])
            << k;
    EXPECT_EQ(rows[6 * kScreenRowBytes], 7);  // row 6 is the first one dropped
}

TEST(ScreenDump, CompleteDumpGivesTheWholeScreen) {
    const std::string dump = screenDump();
    ASSERT_EQ(dump.size(), 16390u);
    const DecodedDump d = decode(dump);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.strips, 22);
    for (int strip = 0; strip < kDumpStrips; ++strip)
        EXPECT_EQ(stripDifferences(d.screen, strip, strip), 0) << strip;
}

TEST(ScreenDump, StrayBytesBeforeTheDumpAreSkipped) {
    // The prefixes l037 and l0 are beginnings of a marker, so the decoder has to find the real
    // marker right after a match that failed part way. The NUL prefix is built by count because a
    // string literal would end at its first NUL.
    const std::vector<std::string> prefixes = {
        "PRT\r\n", "ERR\r\n", "l037", "l0", std::string(3, '\0'), std::string(100, '\xFF')};
    const ScreenRows clean = decode(screenDump()).screen;
    for (const std::string& prefix : prefixes) {
        const DecodedDump d = decode(prefix + screenDump());
        EXPECT_TRUE(d.complete) << prefix.size();
        EXPECT_EQ(d.screen, clean) << prefix.size();
    }
}

TEST(ScreenDump, ADamagedMarkerDropsItsBlockAndMovesTheRestLeft) {
    for (const char* damaged : {"l0371", "L0370", "l037"}) {
        std::string dump;
        for (int b = 0; b < kDumpStrips; ++b) {
            std::string block = test::dumpBlock(b);
            // The first two replacements keep the block at 745 bytes, while l037 is one byte
            // shorter and also shifts what follows. The blocks after it must therefore be found by
            // their markers and not by counting 745 bytes from the start.
            if (b == 3) block.replace(0, 5, damaged);
            dump += block;
        }
        const DecodedDump d = decode(dump);
        EXPECT_FALSE(d.complete) << damaged;
        EXPECT_EQ(d.strips, 21) << damaged;
        for (int strip = 0; strip < 3; ++strip)
            EXPECT_EQ(stripDifferences(d.screen, strip, strip), 0) << damaged << strip;
        // With block 3 lost, screen strip 3 shows pattern strip 4 and strip 20 shows pattern strip
        // 21. That leaves strip 21 without data, so it must be white.
        for (int strip = 3; strip < 21; ++strip)
            EXPECT_EQ(stripDifferences(d.screen, strip, strip + 1), 0) << damaged << strip;
        EXPECT_EQ(stripDifferences(d.screen, 21, -1), 0) << damaged;
    }
}

TEST(ScreenDump, WhatHasNotArrivedStaysWhite) {
    // Ten whole blocks, then the marker and 101 data bytes of the eleventh:
    // its first 50 rows and the left half of row 50.
    const std::string received = screenDump(11).substr(0, 10 * 745 + 5 + 101);
    const DecodedDump d = decode(received);
    EXPECT_FALSE(d.complete);
    // A strip counts as soon as its marker has arrived, even if its rows are incomplete.
    EXPECT_EQ(d.strips, 11);
    for (int strip = 0; strip < 10; ++strip) EXPECT_EQ(stripDifferences(d.screen, strip, strip), 0);
    for (int strip = 11; strip < kDumpStrips; ++strip)
        EXPECT_EQ(stripDifferences(d.screen, strip, -1), 0) << strip;
    for (int row = 0; row < kScreenRows; ++row)
        for (int k = 0; k < 16; ++k) {
            const bool arrived = row < 50 || (row == 50 && k < 8);
            ASSERT_EQ(dark(d.screen, 160 + k, row), arrived && patternPixel(160 + k, row))
                << row << " " << k;
        }
}

TEST(ScreenDump, EndsOfTheReceivedBytesAreNeverPassed) {
    const std::string block = test::dumpBlock(0);
    struct Case {
        std::string received;
        int strips;
    };
    // The inputs end inside a marker, right behind one, and one byte into the data. The run of
    // 20000 letters l is longer than a whole dump and offers a possible marker start at every byte
    // without completing one.
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"l", 0},
                                           {"xxl037", 0},
                                           {"l0370", 1},
                                           {block.substr(0, 6), 1},
                                           {block + "l03", 1},
                                           {block + "l0370", 2},
                                           {std::string(20000, 'l'), 0}}) {
        const DecodedDump d = decode(c.received);
        EXPECT_EQ(d.strips, c.strips) << c.received.size();
        EXPECT_FALSE(d.complete);
    }
}

}  // namespace
}  // namespace rfv
