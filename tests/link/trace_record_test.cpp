/*
 * Feeds instrument replies, built as text, to parseTraceRecord and checks which fields and points
 * change, and checks the byte image of a TraceRecord in both directions. Parsed holds the record,
 * the live points and the unchanged count; record and points start with stale values, so an item
 * the parser skips still shows -1 or kOld. The parser takes the header items in a fixed order and
 * stops at a missing tag, which several tests rely on. Parsing twice on one Parsed carries its
 * state over, as the unchanged count needs.
 */
#include "link/trace_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace rfv;

namespace {

constexpr std::uint8_t kOld = 0xEE;  // a point value no fixture sends

std::string hex2(int v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

// A reply as the instrument sends it: header lines, then TRACE and the points,
// comma separated, the last one ending the reply.
std::string recordReply(const std::vector<std::string>& header, const std::vector<int>& points,
                        bool withTrace = true) {
    std::string r;
    for (const auto& line : header) r += line + "\r\n";
    if (!withTrace) return r;
    // With an empty list the reply ends right after this line, so a test can append its own point
    // text.
    r += "TRACE\r\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) r += ',';
        r += hex2(points[i]);
    }
    return r;
}

// Values run from 0 to 200 and start again, so none equals kOld, which is 238; ramp(251, 3) begins
// with 3 and ends with 253 % 201 = 52.
std::vector<int> ramp(int n, int offset = 0) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back((i + offset) % 201);
    return v;
}

// Tests replace or erase lines by index (2 is RF, 4 is RB), and the parser expects this order of
// tags.
const std::vector<std::string> kHeader{"CF 1500000000", "SP 50M", "RF -20dBm", "ST 10MNEG",
                                       "RB 30K",        "VB 1K",  "SC 2"};

// A record whose every field holds a value no fixture gives.
TraceRecord staleRecord() {
    TraceRecord r;
    // Unit 7 lies outside the codes 0 to 5 that the unit cases expect, and the model bits 0x20
    // must survive a parse.
    r.recordUnitModel = 0x27;  // model 2, unit 7
    r.recordCenter = -1;
    r.recordSpan = r.recordReference = r.recordRbw = r.recordVbw = -1;
    r.recordSweepTime = r.recordDetection = r.recordScale = r.recordKind = -1;
    r.recordPoints.fill(kOld);
    return r;
}

struct Parsed {
    TraceRecord rec = staleRecord();
    std::vector<std::uint8_t> live = std::vector<std::uint8_t>(kLiveTracePoints, kOld);
    int unchanged = 0;
    void parse(std::string_view reply, int points = 250, int model = 0) {
        parseTraceRecord(reply, points, model, rec, live, unchanged);
    }
};

}  // namespace

TEST(TraceRecordImage, LittleEndianFieldByField) {
    TraceRecord r;
    r.recordNumber = -2;
    r.recordFormat = -1;
    r.reserved = 0x5A;
    r.recordUnitModel = 0x12345678;
    r.recordCenter = 1e9;  // 0x41CDCD6500000000
    r.recordSpan = 7;
    r.recordReference = -30;
    r.recordRbw = 3;
    r.recordVbw = 4;
    r.recordSweepTime = 2;
    r.recordDetection = 1;
    r.recordScale = 0x01020304;
    r.recordKind = 32;
    // The cast wraps the product to a byte: index 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < r.recordPoints.size(); ++i)
        r.recordPoints[i] = static_cast<std::uint8_t>(i * 7);
    const auto b = r.toBytes();
    ASSERT_EQ(b.size(), 1104u);
    // Each entry is an offset and the bytes expected from there on. The points begin at 48, so
    // 1056 of them fill the image up to offset 1103. Negative values are two's complement: -30 is
    // 0xFFFFFFE2, and its low byte E2 comes first.
    const std::vector<std::pair<std::size_t, std::vector<int>>> expect = {
        {0, {0xFE, 0xFF}},
        {2, {0xFF, 0x5A}},
        {4, {0x78, 0x56, 0x34, 0x12}},
        {8, {0, 0, 0, 0, 0x65, 0xCD, 0xCD, 0x41}},
        {16, {7, 0, 0, 0}},
        {20, {0xE2, 0xFF, 0xFF, 0xFF}},
        {24, {3, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}},
        {40, {4, 3, 2, 1, 32, 0, 0, 0}},
        {48, {0, 7, 14}},
        {1103, {(1055 * 7) & 0xFF}},
    };
    for (const auto& [at, bytes] : expect)
        for (std::size_t k = 0; k < bytes.size(); ++k)
            EXPECT_EQ(b[at + k], bytes[k]) << "offset " << at + k;

    auto back = TraceRecord::fromBytes(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    // One byte short of the image gives no record at all, not a partly filled one.
    EXPECT_FALSE(TraceRecord::fromBytes(std::span(b).first(1103)));
}

TEST(TraceRecordParse, Complete251PointRecord) {
    Parsed p;
    auto pts = ramp(251, 3);
    p.parse(recordReply(kHeader, pts));
    EXPECT_DOUBLE_EQ(p.rec.recordCenter, 1.5e9);
    EXPECT_EQ(p.rec.recordSpan, 8);
    EXPECT_EQ(p.rec.recordReference, -20);
    EXPECT_EQ(p.rec.recordUnitModel, 0x20u);  // unit dBm, model bits kept
    EXPECT_EQ(p.rec.recordKind, 30);
    // The line "ST 10MNEG" holds two items: 10M is sweep time 0 and NEG is detection 1.
    EXPECT_EQ(p.rec.recordSweepTime, 0);
    EXPECT_EQ(p.rec.recordDetection, 1);
    EXPECT_EQ(p.rec.recordRbw, 2);
    EXPECT_EQ(p.rec.recordVbw, 2);
    EXPECT_EQ(p.rec.recordScale, 0);
    for (int i = 0; i < 251; ++i) {
        ASSERT_EQ(p.rec.recordPoints[i], pts[i]) << i;
        ASSERT_EQ(p.live[i], pts[i]) << i;
    }
    EXPECT_EQ(p.rec.recordPoints[251], kOld);
    EXPECT_EQ(p.live[251], kOld);
    EXPECT_EQ(p.unchanged, 0);
}

TEST(TraceRecordParse, Complete1001PointRecordOnKva710E) {
    Parsed p;
    auto pts = ramp(1001);
    p.parse(recordReply(
                {"CF 2.5G", "SP FULL", "RF 0dBuV", "ST 30SMP", "RB 120K", "VB OFF", "SC 10"}, pts),
            1000, 2);
    EXPECT_DOUBLE_EQ(p.rec.recordCenter, 2.5e9);
    EXPECT_EQ(p.rec.recordSpan, 14);
    EXPECT_EQ(p.rec.recordUnitModel & kUnitCodeMask, 1u);
    EXPECT_EQ(p.rec.recordKind, 32);
    EXPECT_EQ(p.rec.recordSweepTime, 7);
    EXPECT_EQ(p.rec.recordDetection, 2);
    EXPECT_EQ(p.rec.recordRbw, 3);
    EXPECT_EQ(p.rec.recordVbw, 8);  // OFF is recorded as 8
    EXPECT_EQ(p.rec.recordScale, 1);
    for (int i = 0; i < 1001; ++i) ASSERT_EQ(p.live[i], pts[i]) << i;
    EXPECT_EQ(p.live[1001], kOld);
}

// The parser gives up at the first tag it cannot find. CF to ST are already stored by then, while
// VB, SC and the points keep their old values although the reply contains them.
TEST(TraceRecordParse, MissingTagKeepsEveryLaterItem) {
    auto header = kHeader;
    header.erase(header.begin() + 4);  // no RB
    Parsed p;
    p.parse(recordReply(header, ramp(251)));
    EXPECT_DOUBLE_EQ(p.rec.recordCenter, 1.5e9);
    EXPECT_EQ(p.rec.recordDetection, 1);
    EXPECT_EQ(p.rec.recordRbw, -1);
    EXPECT_EQ(p.rec.recordVbw, -1);
    EXPECT_EQ(p.rec.recordScale, -1);
    EXPECT_EQ(p.rec.recordPoints[0], kOld);
    EXPECT_EQ(p.live[5], kOld);

    Parsed noCenter;
    noCenter.parse(recordReply({"SP 50M", "RF 1dBm"}, ramp(251)));
    EXPECT_EQ(noCenter.rec, staleRecord());

    // Without RF and a line starting with R, parsing stops before the unit.
    Parsed noReference;
    noReference.parse("CF 1G\r\nSP 1M\r\nxdBmV\r\n");
    EXPECT_EQ(noReference.rec.recordSpan, 3);
    EXPECT_EQ(noReference.rec.recordKind, -1);
}

TEST(TraceRecordParse, TraceAbsentKeepsThePoints) {
    Parsed p;
    // The header is complete, so its items up to SC are recorded before the search for TRACE
    // fails; only the points depend on that tag.
    p.parse(recordReply(kHeader, {}, false));
    EXPECT_EQ(p.rec.recordScale, 0);
    EXPECT_EQ(p.rec.recordPoints[0], kOld);
    EXPECT_EQ(p.live[0], kOld);
    EXPECT_EQ(p.unchanged, 0);
}

TEST(TraceRecordParse, UnitSpellingsInTheirOrder) {
    struct Case {
        const char* reference;
        int code;
        int kind;
    };
    // dBuV is also the beginning of dBuV/m, so the longer spelling has to win: code 4 and kind 28,
    // not 1 and 32. In the last case the unit bits stay 7 and the kind stays -1, yet the reference
    // and the scale are still read.
    const Case cases[] = {
        {"RF 10dBm", 0, 30}, {"RF 10dBuV/m", 4, 28}, {"RF 10dBuV", 1, 32}, {"RF 10dBmV", 2, 34},
        {"RF 10dBV", 3, 36}, {"RF 10dBuA/m", 5, 29}, {"RF 10dBu{", 4, 28}, {"RF 10dBu|", 5, 29},
        {"R 10dBmV", 2, 34}, {"RF 10 xyz", 7, -1},  // none: unchanged, parsing goes on
    };
    for (const auto& c : cases) {
        auto header = kHeader;
        header[2] = c.reference;
        Parsed p;
        p.parse(recordReply(header, ramp(251)));
        EXPECT_EQ(p.rec.recordUnitModel, 0x20u | static_cast<unsigned>(c.code)) << c.reference;
        EXPECT_EQ(p.rec.recordKind, c.kind) << c.reference;
        EXPECT_EQ(p.rec.recordReference, 10) << c.reference;
        EXPECT_EQ(p.rec.recordScale, 0) << c.reference;
    }
}

TEST(TraceRecordParse, HeaderItemValues) {
    struct Case {
        std::size_t line;
        const char* text;
        int model;
        std::int32_t TraceRecord::*field;
        int expected;
    };
    // An expected -1 is the value from staleRecord: the text matched nothing and the field was
    // left alone. Time and detection in one ST line are judged apart: 1XYZ sets time 4 and leaves
    // the detection, while 3QP sets neither. The model matters too: 9K is known to model 2 but not
    // to model 0.
    const Case cases[] = {
        {1, "SP full", 0, &TraceRecord::recordSpan, 14},
        {1, "SP FULL", 1, &TraceRecord::recordSpan, 15},
        {1, "SP 5G", 0, &TraceRecord::recordSpan, -1},
        {1, "SP 20MHz", 0, &TraceRecord::recordSpan, -1},  // compared as a whole
        {3, "ST 10MPOS", 0, &TraceRecord::recordSweepTime, 0},
        {3, "ST 10MPOS", 0, &TraceRecord::recordDetection, 0},
        {3, "ST 0.1NEG", 0, &TraceRecord::recordSweepTime, 2},
        {3, "ST 0.1NEG", 0, &TraceRecord::recordDetection, 1},
        {3, "ST 0.3 pos", 0, &TraceRecord::recordSweepTime, 3},
        {3, "ST 10 SMP", 0, &TraceRecord::recordSweepTime, 6},
        {3, "ST 3QP", 0, &TraceRecord::recordSweepTime, -1},
        {3, "ST 3QP", 0, &TraceRecord::recordDetection, -1},
        {3, "ST 1XYZ", 0, &TraceRecord::recordSweepTime, 4},
        {3, "ST 1XYZ", 0, &TraceRecord::recordDetection, -1},
        {3, "ST AB", 0, &TraceRecord::recordSweepTime, -1},
        {4, "RB 9K", 2, &TraceRecord::recordRbw, 1},
        {4, "RB 9K", 0, &TraceRecord::recordRbw, -1},
        {4, "RB all", 0, &TraceRecord::recordRbw, 7},
        {5, "VB ALL", 0, &TraceRecord::recordVbw, 9},
        {5, "VB 100", 0, &TraceRecord::recordVbw, 0},
        {5, "VB 100K", 0, &TraceRecord::recordVbw, 6},
        {5, "VB 7K", 0, &TraceRecord::recordVbw, -1},
        {6, "SC 10", 0, &TraceRecord::recordScale, 1},
        {6, "SC 5", 0, &TraceRecord::recordScale, -1},
        {2, "RF +33dBm", 0, &TraceRecord::recordReference, 33},
        // A reference in any unit stays within the shown reference's range.
        {2, "RF 2147483647", 0, &TraceRecord::recordReference, 204},
        {2, "RF -99999", 0, &TraceRecord::recordReference, -123},
    };
    for (const auto& c : cases) {
        auto header = kHeader;
        header[c.line] = c.text;
        Parsed p;
        p.parse(recordReply(header, ramp(251)), 250, c.model);
        EXPECT_EQ(p.rec.*c.field, c.expected) << c.text << " model " << c.model;
        EXPECT_EQ(p.live[0], 0) << c.text;  // parsing went on to the points
    }
}

TEST(TraceRecordParse, LongHeaderValuesAreCutTo15Characters) {
    auto header = kHeader;
    // The dropped 9 would add 9e-14, about a hundred times what EXPECT_DOUBLE_EQ tolerates near
    // 1.0, so keeping it would fail the test.
    header[0] = "CF 1.00000000000009";    // 15 kept: 1.0000000000000
    header[3] = "ST 10MPOSPOSPOSPOSPOS";  // 15 kept: last three are POS
    Parsed p;
    p.parse(recordReply(header, ramp(251)));
    EXPECT_DOUBLE_EQ(p.rec.recordCenter, 1.0);
    EXPECT_EQ(p.rec.recordDetection, 0);
    EXPECT_EQ(p.rec.recordSweepTime, 0);
}

// The center frequency keeps to 0 up to the model's limit; a number beyond
// the double range is refused (the record keeps its center).
TEST(TraceRecordParse, CenterFrequencyInItsRange) {
    const struct {
        const char* text;
        int model;
        double expected;
    } cases[] = {
        {"CF 1e999", 0, 7},
        {"CF 9G", 0, 3.3e9},
        {"CF 9G", 1, 8.5e9},
        {"CF -5M", 0, 0},
    };
    for (const auto& c : cases) {
        auto header = kHeader;
        header[0] = c.text;
        Parsed p;
        // 7 differs from the stale -1 and from the limits, so a refused 1e999, which leaves 7,
        // cannot be mistaken for a clamped value such as 0 or 3.3e9.
        p.rec.recordCenter = 7;
        p.parse(recordReply(header, ramp(251)), 250, c.model);
        EXPECT_DOUBLE_EQ(p.rec.recordCenter, c.expected) << c.text << " model " << c.model;
    }
}

TEST(TraceRecordParse, PointLoopLimitsAndSeparators) {
    // At most points + points / 250 + 1 values.
    for (int points : {250, 1000}) {
        // 250 points give a limit of 252 and 1000 give 1005. The ramp starts at 1, so index limit
        // - 1 holds limit % 201, which is 51 and 0. The reply has 1100 values, so the loop must
        // stop by count and not at the end of the text.
        const int limit = points + points / 250 + 1;
        Parsed p;
        p.parse(recordReply(kHeader, ramp(1100, 1)), points);
        EXPECT_EQ(p.rec.recordPoints[limit - 1], limit % 201) << points;
        EXPECT_EQ(p.rec.recordPoints[limit], kOld) << points;
    }
    // Any run of characters below "0" separates, bytes of 128 and above too.
    Parsed p;
    // C8 stands in a literal of its own because a hex escape takes in all the hex digits that
    // follow it; joined to the FF before it, it would become part of that escape.
    p.parse(recordReply(kHeader, {}) +
            "\r\n 0A,\xB0\xFF"
            "C8\r\n\r\n"
            "1f;"
            "00");
    EXPECT_EQ(p.live[0], 0x0A);
    EXPECT_EQ(p.live[1], 0xC8);
    EXPECT_EQ(p.live[2], 0x1F);
    EXPECT_EQ(p.live[3], 0x00);
    EXPECT_EQ(p.live[4], kOld);
}

TEST(TraceRecordParse, PointTextIsReadAsParseHexReadsIt) {
    struct Case {
        const char* text;
        int first;
    };
    // The low byte of the value counts: ABC gives BC, and ten digits still end in F3. A tab inside
    // a value is skipped, so 0A, tab, 1 reads as 0A1 and gives A1. Reading stops at a character
    // that is no hex digit: 7h gives 7 and G1 gives 0.
    const Case cases[] = {
        {"c8,", 0xC8},    {"C8", 0xC8},  {"5", 0x05},   {"ABC,", 0xBC}, {"0A 0B,", 0x0B},
        {"0A\t1,", 0xA1}, {"7h,", 0x07}, {"G1,", 0x00}, {"1 ", 0x01},   {"FFFFFFFFF3,", 0xF3},
    };
    for (const auto& c : cases) {
        Parsed p;
        p.parse(recordReply(kHeader, {}) + c.text);
        EXPECT_EQ(p.live[0], c.first) << c.text;
    }
}

// A reply counts as unchanged when the number of points equal to the previous ones is exactly the
// points argument, although a complete reply has more points than that.
TEST(TraceRecordParse, UnchangedCountNeedsExactlyPointsEqualValues) {
    Parsed p;
    auto a = ramp(251);
    p.parse(recordReply(kHeader, a));
    p.parse(recordReply(kHeader, a));
    EXPECT_EQ(p.unchanged, 0);  // 251 equal, not 250

    auto b = a;
    b[100] = 7;  // one differs: 250 equal
    p.parse(recordReply(kHeader, b));
    EXPECT_EQ(p.unchanged, 1);

    // Again 250 points are equal, which would raise the count, but it stops at 10.
    p.unchanged = 10;
    p.parse(recordReply(kHeader, a));
    EXPECT_EQ(p.unchanged, 10);

    Parsed q;
    auto c = ramp(1001);
    q.parse(recordReply(kHeader, c), 1000);
    c[0] = 99;
    q.parse(recordReply(kHeader, c), 1000);
    EXPECT_EQ(q.unchanged, 1);
    // A reply that misses the required number leaves the count as it was; it does not reset it.
    q.parse(recordReply(kHeader, c), 1000);
    EXPECT_EQ(q.unchanged, 1);  // 1001 equal
}

TEST(TraceRecordParse, SmallLiveArrayIsNeverWrittenPastItsEnd) {
    // The live array ends after 10 points, but the record still takes all 1001: index 1000 holds
    // 1000 % 201 = 196.
    TraceRecord rec = staleRecord();
    std::vector<std::uint8_t> live(10, kOld);
    int unchanged = 0;
    parseTraceRecord(recordReply(kHeader, ramp(1001)), 1000, 0, rec, live, unchanged);
    EXPECT_EQ(live[9], 9);
    EXPECT_EQ(rec.recordPoints[1000], 1000 % 201);
}

TEST(TraceRecordParse, TruncatedAndGarbledRepliesStayInside) {
    // Tags at the very end, with nothing after them.
    for (std::string reply :
         {"CF", "CF 1\rSP", "CF 1\rSP 1M\rRF", "CF\rSP\rRF\rST", "CF\rSP\rRF\rST\rRB\rVB\rSC",
          "CF\rSP\rRF\rST\rRB\rVB\rSC\rTRACE", "CF\rSP\rRF\rST\rRB\rVB\rSC\rTRACE0", "CF\rSP\rR"}) {
        Parsed p;
        p.parse(reply);
        // Index 1 is checked, not 0, since the digit in TRACE0 can pass for a first point; none of
        // these replies has a second.
        EXPECT_EQ(p.live[1], kOld) << reply;
    }

    // Random replies built from the tags, hex digits and stray bytes.
    const char* pieces[] = {"CF",    "SP",   "RF", "\nR", "ST", "RB",  "VB",  "SC",   "TRACE",
                            "dBm\r", "dBu{", " ",  "\r",  ",",  "POS", "10M", "FULL", "\x80"};
    // A fixed seed and plain remainders instead of a distribution give the same replies on each
    // run.
    std::mt19937 rng(520);
    for (int round = 0; round < 300; ++round) {
        std::string reply;
        const int n = static_cast<int>(rng() % 4000);
        while (static_cast<int>(reply.size()) < n) {
            unsigned k = rng() % 24;
            if (k < std::size(pieces))
                reply += pieces[k];
            else if (k < 22)
                reply += "0123456789ABCDEFabcdef"[rng() % 22];
            else
                reply += static_cast<char>(rng() % 256);
        }
        Parsed p;
        p.unchanged = static_cast<int>(rng() % 11);
        p.parse(reply, round % 2 ? 1000 : 250, static_cast<int>(rng() % 4));
        // The count starts between 0 and 10 and must not pass its limit, whatever the reply holds.
        EXPECT_LE(p.unchanged, 10);
    }
}
