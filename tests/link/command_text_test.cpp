/*
 * Checks the exact bytes that buildCommandText returns for a command id, given analyzer settings,
 * app options and link state. A table pairs ids with expected texts, a second test collects ids
 * and field values that must yield no text, and a third looks at numbers at the edge of their
 * type. Cases start from preset records and alter only the fields they are about, so a changed
 * preset breaks the rows that rely on it. Ids from 200 up give the query form, such as FREQ?, and
 * decodeQueryReply takes the reply under the same id.
 */
#include "link/command_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace rfv;

namespace {

// The constructor presets all three records together, because the builder takes them all and a
// text may depend on two at once: SPAN needs the model from the options and the index from the
// settings.
struct Records {
    AnalyzerSettings s;
    AppOptions o;
    LinkState l;
    Records() {
        presetAnalyzerSettings(s);
        presetAppOptions(o);
        presetLinkState(l);
    }
};

// The change is a function and not a field with a value, since some rows set fields in two
// records, as with model 1 and span 15 for SPANFULL.
struct TextCase {
    int id;
    std::function<void(Records&)> change;
    const char* text;
};

// Rows without a change still need something to call: an empty std::function would throw
// std::bad_function_call in the loop.
void none(Records&) {}

}  // namespace

TEST(CommandText, WholeTableFromPresetAndChangedSettings) {
    // Word lists depend on the model, so one word can sit at two indexes: FULL is 14 for the
    // preset model and 15 for model 1. Frequencies are rounded to four decimals (123.456789 gives
    // 123.4568), the reference offset to one. The peak number is stored from zero and sent from
    // one with at least two digits, so 9 goes out as 10. User data is cut at the first line end,
    // while a tab or escape character is dropped and the text after it kept.
    const TextCase cases[] = {
        {100, none, "FREQ1000000000.0000\r\n"},
        {100, [](Records& r) { r.s.centerFrequency = 123.456789; }, "FREQ123.4568\r\n"},
        {101, none, "SPAN20M\r\n"},
        {101, [](Records& r) { r.o.model = 1, r.s.span = 15; }, "SPANFULL\r\n"},
        {101, [](Records& r) { r.s.span = 14; }, "SPANFULL\r\n"},
        {102, none, "REF10\r\n"},
        {102, [](Records& r) { r.s.referenceLevel = -123; }, "REF-123\r\n"},
        {103, [](Records& r) { r.s.referenceUnit = 2; }, "UNITDBMV\r\n"},
        {104, none, "RBW100K\r\n"},
        {104, [](Records& r) { r.o.model = 2; }, "RBW120K\r\n"},
        {104, [](Records& r) { r.o.model = 2, r.s.rbw = 1; }, "RBW9K\r\n"},
        {105, none, "VBW10K\r\n"},
        {106, [](Records& r) { r.s.measurementMode = 3; }, "MEASOBW\r\n"},
        {107, none, "MEASRES\r\n"},
        {108, [](Records& r) { r.s.cpMode = 1; }, "CPMODEBAND\r\n"},
        {109, none, "CPCNTR1000000000.0000\r\n"},
        {110, none, "CPWIDTH1000000.0000\r\n"},
        {111, [](Records& r) { r.s.acpMode = 2; }, "ACPMODEPEAK\r\n"},
        {112, none, "ACPOFS5000000.0000\r\n"},
        {113, none, "ACPCHBW1000000.0000\r\n"},
        {114, none, "ACPREF1000000000.0000\r\n"},
        {115, none, "ACPREFBW1000000.0000\r\n"},
        {116, none, "OBWMODEN%\r\n"},
        {117, none, "OBWRATIO99.0000\r\n"},
        {118, none, "OBWDB25.0000\r\n"},
        {119, [](Records& r) { r.s.efAntenna = 6; }, "EFANTEA16\r\n"},
        {120, [](Records& r) { r.o.efUserData = "1,2,3"; }, "EFUSER1,2,3\r\n"},
        // A user data text never carries a second line or a control character.
        {120, [](Records& r) { r.o.efUserData = "1:2\r\nPRESET"; }, "EFUSER1:2\r\n"},
        {122, [](Records& r) { r.o.mfUserData = "1:2\nPRESET"; }, "MFUSER1:2\r\n"},
        {122, [](Records& r) { r.o.mfUserData = "1:\t2\x1b"; }, "MFUSER1:2\r\n"},
        {121, [](Records& r) { r.s.mfProbe = 1; }, "MFPROBEUSER\r\n"},
        {122, none, "MFUSER\r\n"},
        {123, [](Records& r) { r.s.calculation = 3; }, "CALCAVE\r\n"},
        {124, [](Records& r) { r.s.maxHoldCount = 1024; }, "MAXNO1024\r\n"},
        {125, none, "MINNO0\r\n"},
        {126, none, "AVENO256\r\n"},
        {127, none, "SCALE10\r\n"},
        {128, none, "SWEEP0.1\r\n"},
        {129, [](Records& r) { r.s.detection = 4; }, "DETAV\r\n"},
        {130, none, "AUTO\r\n"},
        {131, none, "HOLD\r\n"},
        {131, [](Records& r) { r.l.running = 2; }, "RUN\r\n"},
        {133, [](Records& r) { r.s.markerMode = 1; }, "MKRDELTA\r\n"},
        {134, [](Records& r) { r.s.markerFrequency = 2.5e6; }, "NORMMKR2500000.0000\r\n"},
        {135, [](Records& r) { r.s.peakSearchMode = 1; }, "PEAKZONE\r\n"},
        {136, none, "PKSEARCH01\r\n"},
        {136, [](Records& r) { r.s.peakSearchNumber = 9; }, "PKSEARCH10\r\n"},
        {137, [](Records& r) { r.s.peakZoneCenter = 0.00005; }, "PKCNTR0.0001\r\n"},
        {138, [](Records& r) { r.s.peakZoneWidth = -1.5; }, "PKWIDTH-1.5000\r\n"},
        {139, [](Records& r) { r.s.conversion = 3; }, "CONVV\r\n"},
        {140, none, "PRT\r\n"},
        {141, none, "SRSCURR\r\n"},
        {142, none, "SRSF\r\n"},
        {143, none, "VER\r\n"},
        {144, none, "FREQSETMKR\r\n"},
        {145, none, "PRESET\r\n"},
        {146, none, "REMOTEOFF\r\n"},
        {146, [](Records& r) { r.o.remote = 1; }, "REMOTEON\r\n"},
        {147, none, "CAPT\r\n"},
        {149, none, "OFFSET0.0\r\n"},
        {149, [](Records& r) { r.s.referenceOffset = -5.5; }, "OFFSET-5.5\r\n"},
        {149, [](Records& r) { r.s.referenceOffset = 50; }, "OFFSET50.0\r\n"},
        {150, none, "IMP50\r\n"},
        {150, [](Records& r) { r.s.impedance = 1; }, "IMP75\r\n"},
        {151, none, "MODEL\r\n"},
        {152, none, "CALCSPROFF\r\n"},
        {152, [](Records& r) { r.s.spurious = 1; }, "CALCSPRON\r\n"},
        {200, none, "FREQ?\r\n"},
        {214, none, "ACPREFBW?\r\n"},
        {226, none, "DET?\r\n"},
        {229, none, "MKR?\r\n"},
        {238, none, "CALCSPR?\r\n"},
    };
    for (const auto& c : cases) {
        // Fresh records for each row, or the change of one row would leak into the next.
        Records r;
        c.change(r);
        auto text = buildCommandText(c.id, r.s, r.o, r.l);
        // A missing text ends the test here, before the dereference below; a wrong text fails only
        // its own row.
        ASSERT_TRUE(text) << c.id << " " << c.text;
        EXPECT_EQ(*text, c.text) << c.id;
    }
}

TEST(CommandText, NothingForNonCommandsAndIndexesOutsideTheirList) {
    Records base;
    // 99, 153, 199 and 239 lie just outside the two id ranges, while 132, 148, 227 and 228 are
    // gaps inside them.
    for (int id : {-1, 0, 99, 132, 148, 153, 199, 227, 228, 239, 1000})
        EXPECT_FALSE(buildCommandText(id, base.s, base.o, base.l)) << id;

    // Each row spoils one value and leaves the rest preset, so the refusal can only come from that
    // value. Some sit right behind the last index the table above accepts: conversion 3 gives
    // CONVV and 4 gives nothing, impedance 1 gives IMP75 and 2 gives nothing.
    const std::pair<int, std::function<void(Records&)>> damaged[] = {
        {101, [](Records& r) { r.s.span = 15; }},  // empty slot on KVA710
        {101, [](Records& r) { r.s.span = -1; }},
        {101, [](Records& r) { r.o.model = 3; }},
        {104, [](Records& r) { r.o.model = -1; }},
        {104, [](Records& r) { r.s.rbw = 8; }},
        {103, [](Records& r) { r.s.referenceUnit = 8; }},
        {105, [](Records& r) { r.s.vbw = 11; }},
        {106, [](Records& r) { r.s.measurementMode = 7; }},
        {119, [](Records& r) { r.s.efAntenna = 1 << 30; }},
        {128, [](Records& r) { r.s.sweepTime = 8; }},
        {129, [](Records& r) { r.s.detection = -2; }},
        {139, [](Records& r) { r.s.conversion = 4; }},
        {150, [](Records& r) { r.s.impedance = 2; }},
        {152, [](Records& r) { r.s.spurious = -1; }},
        // A number that is not finite never goes out ("FREQinf").
        {100, [](Records& r) { r.s.centerFrequency = INFINITY; }},
        {109, [](Records& r) { r.s.cpCenterFrequency = -INFINITY; }},
        {117, [](Records& r) { r.s.obwRatio = NAN; }},
        {149, [](Records& r) { r.s.referenceOffset = INFINITY; }},
    };
    for (const auto& [id, change] : damaged) {
        Records r;
        change(r);
        EXPECT_FALSE(buildCommandText(id, r.s, r.o, r.l)) << id;
    }
}

TEST(CommandText, ExtremeNumbersStayWellFormed) {
    Records r;
    r.s.peakSearchNumber = 2147483647;  // plus one must not overflow
    EXPECT_EQ(*buildCommandText(136, r.s, r.o, r.l), "PKSEARCH2147483648\r\n");
    // -5 plus one is -4, which already fills the two places, so no zero is added; -1 becomes 0 and
    // is padded to 00.
    r.s.peakSearchNumber = -5;
    EXPECT_EQ(*buildCommandText(136, r.s, r.o, r.l), "PKSEARCH-4\r\n");
    r.s.peakSearchNumber = -1;
    EXPECT_EQ(*buildCommandText(136, r.s, r.o, r.l), "PKSEARCH00\r\n");
    // Fixed notation writes 1e300 with 301 digits before the point, far more than an ordinary
    // frequency needs. The length is 4 for FREQ, 301 digits, 5 for .0000 and 2 for the line end,
    // 312 in all. Only the leading digit is compared, because the nearest double is not exactly
    // 1e300.
    r.s.centerFrequency = 1e300;
    auto t = *buildCommandText(100, r.s, r.o, r.l);
    EXPECT_EQ(t.substr(0, 5), "FREQ1");
    EXPECT_EQ(t.substr(t.size() - 7), ".0000\r\n");
    EXPECT_EQ(t.size(), 4u + 301u + 5u + 2u);
}
