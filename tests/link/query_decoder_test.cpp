/*
 * Checks how decodeQueryReply turns the text of an instrument's reply into the one field that
 * belongs to the query id. Table rows name that field by a pointer to member, so a single loop can
 * check fields of the same type. Fields are seeded with a marker value first, which tells a reply
 * that was ignored from one that was stored. The model in the options must be set before the call,
 * since it decides the span words and the frequency limits. The remaining tests cover the unit
 * correction, the remote flag and ids that are no query.
 */
#include "link/query_decoder.h"

#include <gtest/gtest.h>

using namespace rfv;

namespace {

// Negative on purpose: query 203 sets a unit above 3 to zero even when no word matches, so a large
// positive marker would not survive a reply such as W.
constexpr int kUntouched = -7;

// Every index field starts at a value no reply can give, so "unchanged" shows.
AnalyzerSettings untouchedSettings() {
    AnalyzerSettings s;
    for (int* f : {&s.span,         &s.referenceLevel,  &s.referenceUnit, &s.rbw,
                   &s.vbw,          &s.measurementMode, &s.cpMode,        &s.acpMode,
                   &s.obwMode,      &s.efAntenna,       &s.mfProbe,       &s.calculation,
                   &s.maxHoldCount, &s.minHoldCount,    &s.averageCount,  &s.scale,
                   &s.sweepTime,    &s.detection,       &s.markerMode,    &s.peakSearchMode,
                   &s.conversion,   &s.impedance,       &s.spurious})
        *f = kUntouched;
    return s;
}

// The expected value is an index into a word list for word replies and the number itself for
// levels and counts. Rows that expect kUntouched say that the reply must leave the field alone.
struct IndexCase {
    int id;
    int model;
    const char* reply;
    int AnalyzerSettings::*field;
    int expected;
};

// The same idea for fields of type double; it has no model, so its rows run with the default
// options.
struct NumberCase {
    int id;
    const char* reply;
    double AnalyzerSettings::*field;
    double expected;
};

}  // namespace

TEST(QueryDecoder, WordScansAndIntegers) {
    // A word matches when the reply begins with it, so 20MHz is read as 20M. Where several words
    // fit, the longer one decides: for the sweep time, 1 gives 4, 10 gives 6 and 10M gives 0,
    // though 10M begins with both others. Span words depend on the model, so 5G is 14 for model 1
    // and unknown for model 0. Counts are brought into range instead of refused: 99999 becomes
    // 1024 for the maximum hold, and 0 becomes 2 for the average. A level without digits, such as
    // abc, is stored as 0.
    const IndexCase cases[] = {
        {201, 0, "20M", &AnalyzerSettings::span, 7},
        {201, 0, "zero", &AnalyzerSettings::span, 0},
        {201, 1, "5G", &AnalyzerSettings::span, 14},
        {201, 0, "5G", &AnalyzerSettings::span, kUntouched},
        {201, 1, "FULL", &AnalyzerSettings::span, 15},
        {201, 5, "20M", &AnalyzerSettings::span, kUntouched},  // unknown model
        {201, 0, "100M", &AnalyzerSettings::span, 9},
        {201, 0, "20MHz", &AnalyzerSettings::span, 7},  // a word is compared over its length
        {202, 0, "  -12dBm", &AnalyzerSettings::referenceLevel, -12},
        {202, 0, "+7", &AnalyzerSettings::referenceLevel, 7},
        {202, 0, "abc", &AnalyzerSettings::referenceLevel, 0},
        // The reference level keeps to -60 to 10 dBm whatever the reply says.
        {202, 0, "99999999999", &AnalyzerSettings::referenceLevel, 10},
        {202, 0, "-2147483648", &AnalyzerSettings::referenceLevel, -60},
        {202, 0, "11", &AnalyzerSettings::referenceLevel, 10},
        {203, 0, "DBMV", &AnalyzerSettings::referenceUnit, 2},
        {203, 0, "dbm", &AnalyzerSettings::referenceUnit, 0},
        {203, 0, "DBUV", &AnalyzerSettings::referenceUnit, 1},
        {203, 0, "DBV", &AnalyzerSettings::referenceUnit, 3},
        {203, 0, "dBuV/m", &AnalyzerSettings::referenceUnit, 0},  // 4, then above 3
        {203, 0, "dBu{", &AnalyzerSettings::referenceUnit, 0},
        {203, 0, "W", &AnalyzerSettings::referenceUnit, kUntouched},
        {204, 0, "100K", &AnalyzerSettings::rbw, 3},
        {204, 2, "9K", &AnalyzerSettings::rbw, 1},
        {204, 2, "120K", &AnalyzerSettings::rbw, 3},
        // Every model's words count, so a KVA710E read before its version
        // reply keeps 9K and 120K: the value read is the value sent back.
        {204, 0, "9K", &AnalyzerSettings::rbw, 1},
        {204, 0, "120K", &AnalyzerSettings::rbw, 3},
        {204, 2, "10K", &AnalyzerSettings::rbw, 1},
        {204, 2, "100K", &AnalyzerSettings::rbw, 3},
        {204, 0, "300K", &AnalyzerSettings::rbw, 4},
        {204, 0, "7K", &AnalyzerSettings::rbw, kUntouched},
        {205, 0, "100K", &AnalyzerSettings::vbw, 6},
        {205, 0, "100", &AnalyzerSettings::vbw, 0},
        {205, 0, "1M", &AnalyzerSettings::vbw, 8},
        {205, 0, "300k", &AnalyzerSettings::vbw, 7},
        {205, 0, "OFF", &AnalyzerSettings::vbw, kUntouched},  // above index 8
        {206, 0, "ACP", &AnalyzerSettings::measurementMode, 2},
        {206, 0, "FC", &AnalyzerSettings::measurementMode, 6},
        {207, 0, "BAND", &AnalyzerSettings::cpMode, 1},
        {210, 0, "PEAK", &AnalyzerSettings::acpMode, 2},
        {215, 0, "db", &AnalyzerSettings::obwMode, 1},
        {218, 0, "EA16", &AnalyzerSettings::efAntenna, 6},
        {219, 0, "USER", &AnalyzerSettings::mfProbe, 1},
        {220, 0, "OVR", &AnalyzerSettings::calculation, 4},
        {221, 0, "1024", &AnalyzerSettings::maxHoldCount, 1024},
        {221, 0, "99999", &AnalyzerSettings::maxHoldCount, 1024},
        {222, 0, "-4", &AnalyzerSettings::minHoldCount, 0},
        {223, 0, "0", &AnalyzerSettings::averageCount, 2},
        {222, 0, "0", &AnalyzerSettings::minHoldCount, 0},
        {223, 0, "256", &AnalyzerSettings::averageCount, 256},
        {224, 0, "2", &AnalyzerSettings::scale, 0},
        {224, 0, "10", &AnalyzerSettings::scale, 1},
        {225, 0, "10M", &AnalyzerSettings::sweepTime, 0},
        {225, 0, "10", &AnalyzerSettings::sweepTime, 6},
        {225, 0, "1", &AnalyzerSettings::sweepTime, 4},
        {225, 0, "30", &AnalyzerSettings::sweepTime, 7},
        {225, 0, "30M", &AnalyzerSettings::sweepTime, 1},
        {225, 0, "0.3", &AnalyzerSettings::sweepTime, 3},
        {225, 0, "3", &AnalyzerSettings::sweepTime, 5},
        {225, 0, "0.5", &AnalyzerSettings::sweepTime, kUntouched},
        {226, 0, "AV", &AnalyzerSettings::detection, 4},
        {226, 0, "QP", &AnalyzerSettings::detection, 3},
        {226, 0, "smp", &AnalyzerSettings::detection, 2},
        {229, 0, "DELTA", &AnalyzerSettings::markerMode, 1},
        {231, 0, "ZONE", &AnalyzerSettings::peakSearchMode, 1},
        {234, 0, "DBV", &AnalyzerSettings::conversion, 2},
        {234, 0, "", &AnalyzerSettings::conversion, kUntouched},
        {237, 0, "75", &AnalyzerSettings::impedance, 1},
        {237, 0, "50", &AnalyzerSettings::impedance, 0},
        {237, 0, "60", &AnalyzerSettings::impedance, kUntouched},
        {238, 0, "ON", &AnalyzerSettings::spurious, 1},
        {238, 0, "OFF", &AnalyzerSettings::spurious, 0},
        {238, 0, "on", &AnalyzerSettings::spurious, kUntouched},
    };
    for (const auto& c : cases) {
        // New settings for each row, so that a field filled by an earlier row cannot pass for a
        // result.
        AnalyzerSettings s = untouchedSettings();
        AppOptions o;
        o.model = c.model;
        // True means that the id is a query, not that the reply was understood; rows that expect
        // kUntouched get true as well.
        EXPECT_TRUE(decodeQueryReply(c.id, c.reply, s, o));
        EXPECT_EQ(s.*c.field, c.expected)
            << c.id << " model " << c.model << " \"" << c.reply << "\"";
    }
}

TEST(QueryDecoder, UnitAboveThreeBecomesZeroEvenWithoutMatch) {
    AnalyzerSettings s;
    AppOptions o;
    s.referenceUnit = 5;
    decodeQueryReply(203, "???", s, o);
    EXPECT_EQ(s.referenceUnit, 0);
}

TEST(QueryDecoder, Numbers) {
    // A trailing k, M or G multiplies by a thousand, a million or a thousand million, so 950.5k is
    // stored as 950500. An exponent works too: 2e3 is 2000. This differs from the sweep time,
    // where 10M is compared as a word and never calculated.
    const NumberCase cases[] = {
        {200, "1000000000", &AnalyzerSettings::centerFrequency, 1e9},
        {200, "1.5G", &AnalyzerSettings::centerFrequency, 1.5e9},
        {208, "950.5k", &AnalyzerSettings::cpCenterFrequency, 950500},
        {209, "1M", &AnalyzerSettings::cpZoneWidth, 1e6},
        {211, "5000000", &AnalyzerSettings::acpAdjOffset, 5e6},
        {212, "2e3", &AnalyzerSettings::acpAdjBandwidth, 2000},
        {213, "1G", &AnalyzerSettings::acpReferenceCenter, 1e9},
        {214, "3M", &AnalyzerSettings::acpReferenceBandwidth, 3e6},
        {216, "99.0", &AnalyzerSettings::obwRatio, 99},
        {217, "25", &AnalyzerSettings::obwDown, 25},
        {230, "2.5M", &AnalyzerSettings::markerFrequency, 2.5e6},
        {232, "1G", &AnalyzerSettings::peakZoneCenter, 1e9},
        {233, "100k", &AnalyzerSettings::peakZoneWidth, 1e5},
        {236, "-5.5", &AnalyzerSettings::referenceOffset, -5.5},
        {236, "", &AnalyzerSettings::referenceOffset, -77},  // nothing to read: unchanged
    };
    for (const auto& c : cases) {
        AnalyzerSettings s;
        // A marker outside the ranges of the limited fields. In the offset row with the empty
        // reply, a value forced into range would read -50, so -77 proves that nothing was written.
        s.*c.field = -77;
        AppOptions o;
        decodeQueryReply(c.id, c.reply, s, o);
        EXPECT_DOUBLE_EQ(s.*c.field, c.expected) << c.id << " \"" << c.reply << "\"";
    }
}

// A number from the instrument is brought into its field's range for the
// model in force; one beyond the double range is refused.
TEST(QueryDecoder, NumbersAreBroughtIntoTheirRange) {
    // Adds the model to the number rows, because the upper frequency limit depends on it: 5G is
    // cut to 3.3e9 for model 0 but kept for model 1, whose limit is 8.5e9. Too large and not
    // representable are different cases: 9G is moved to the limit, while 1e999 is refused and the
    // old value stays. This holds for the cp centre frequency too, which has no range but must be
    // finite, since buildCommandText gives no text for an infinite one.
    const struct {
        int id, model;
        const char* reply;
        double AnalyzerSettings::*field;
        double expected;
    } cases[] = {
        {200, 0, "5G", &AnalyzerSettings::centerFrequency, 3.3e9},
        {200, 1, "5G", &AnalyzerSettings::centerFrequency, 5e9},
        {200, 1, "9G", &AnalyzerSettings::centerFrequency, 8.5e9},
        {200, 0, "-1M", &AnalyzerSettings::centerFrequency, 0},
        // Beyond the double range: refused, the field keeps its value.
        {200, 0, "1e999", &AnalyzerSettings::centerFrequency, -77},
        {200, 0, "-1e999", &AnalyzerSettings::centerFrequency, -77},
        {208, 0, "1e999", &AnalyzerSettings::cpCenterFrequency, -77},
        {208, 0, "-5G", &AnalyzerSettings::cpCenterFrequency, -5e9},  // no range, only finite
        {209, 0, "-1M", &AnalyzerSettings::cpZoneWidth, 0},
        {212, 0, "4G", &AnalyzerSettings::acpAdjBandwidth, 3.3e9},
        {214, 2, "4G", &AnalyzerSettings::acpReferenceBandwidth, 3.3e9},
        {216, 0, "50", &AnalyzerSettings::obwRatio, 80},
        {216, 0, "100", &AnalyzerSettings::obwRatio, 99.9},
        {217, 0, "0", &AnalyzerSettings::obwDown, 0.1},
        {217, 0, "81", &AnalyzerSettings::obwDown, 80},
        {230, 0, "1e999", &AnalyzerSettings::markerFrequency, -77},
        {236, 0, "99", &AnalyzerSettings::referenceOffset, 50},
        {236, 0, "-50.1", &AnalyzerSettings::referenceOffset, -50},
    };
    for (const auto& c : cases) {
        AnalyzerSettings s;
        s.*c.field = -77;
        AppOptions o;
        // Set before decoding, as the limits are taken from the model given with the call.
        o.model = c.model;
        decodeQueryReply(c.id, c.reply, s, o);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the result need not match the
        // literal bit for bit after scaling by a suffix.
        EXPECT_DOUBLE_EQ(s.*c.field, c.expected)
            << c.id << " model " << c.model << " \"" << c.reply << "\"";
    }
}

// Any reply other than ON clears the flag, so there is no unchanged outcome here. The spurious
// setting differs: there, on in lower case leaves the field as it was.
TEST(QueryDecoder, RemoteIsExactCaseAndAlwaysSet) {
    AnalyzerSettings s;
    AppOptions o;
    decodeQueryReply(235, "ON", s, o);
    EXPECT_EQ(o.remote, 1);
    decodeQueryReply(235, "on", s, o);
    EXPECT_EQ(o.remote, 0);
    // Raised again first, because the flag is already 0 and OFF would otherwise pass without
    // having done anything.
    o.remote = 1;
    decodeQueryReply(235, "OFF", s, o);
    EXPECT_EQ(o.remote, 0);
}

TEST(QueryDecoder, NotAQuery) {
    AnalyzerSettings s;
    AppOptions o;
    // 199 and 239 are the neighbours of the query range 200 to 238. The false result tells the
    // caller that the id has no field to fill.
    EXPECT_FALSE(decodeQueryReply(199, "1", s, o));
    EXPECT_FALSE(decodeQueryReply(239, "1", s, o));
}
