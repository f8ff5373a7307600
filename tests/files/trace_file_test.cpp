/*
 * Checks how trace records are prepared for saving, written as CSV, read back from bytes and
 * brought into range. Saving merges a live record with the current settings; the PC export takes
 * some values from the settings and some from the record, while the memory export uses the record
 * alone. On the way in, a file's bytes are laid over the current record, an older layout is
 * converted, and fields outside their lists fall back to the current settings. Most tests are
 * tables of cases, each starting from a new record and preset settings.
 */
#include "files/trace_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model_table.h"

namespace rfv {
namespace {

// Splits a CSV text at CR LF. A last line without its line end is marked, so it fails the
// comparison instead of passing unnoticed. A closing CR LF adds no empty line, so the size is the
// number of rows plus the heading.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            out.push_back(text.substr(pos) + " <no CR LF>");
            break;
        }
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

AnalyzerSettings presetSettings() {
    AnalyzerSettings s;
    presetAnalyzerSettings(s);
    return s;
}

TEST(TraceFileEnding, SaveIsExactLoadAndMemoriesAnyCase) {
    // An empty optional means that the ending names no format. The last column, load, is what
    // hasDatEnding must answer: the binary ending in any case.
    struct Case {
        const char* path;
        std::optional<TraceFileFormat> save, anyCase;
        bool load;
    };
    using F = TraceFileFormat;
    const Case cases[] = {
        {"/tmp/a.dat", F::Binary, F::Binary, true},
        {"/tmp/a.csv", F::Csv, F::Csv, false},
        {"/tmp/a.DAT", std::nullopt, F::Binary, true},
        {"/tmp/a.Csv", std::nullopt, F::Csv, false},
        {"/tmp/a.txt", std::nullopt, std::nullopt, false},
        {"at", std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, false},
    };
    // "at" and the empty path are shorter than an ending, so taking the last four characters must
    // not run past the front of the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(saveFormatOf(c.path), c.save);
        EXPECT_EQ(formatOfAnyCase(c.path), c.anyCase);
        EXPECT_EQ(hasDatEnding(c.path), c.load);
    }
}

TEST(RecordForSave, KindAndUnitFollowTheActiveTraceAndTheFunction) {
    struct Case {
        int activeKind, mode, antenna, probe, detailed;
        int kind, unit;
    };
    const Case cases[] = {
        // Loaded field-strength records keep their kind and unit.
        {28, MeasOff, 0, 0, 1, 28, 4},
        {29, MeasOff, 0, 0, 0, 29, 5},
        // Loaded plain-unit records: the current unit.
        {32, MeasEf, 0, 0, 1, 32, 2},
        // E/F antennas, detailed and normal.
        {1, MeasEf, 4, 0, 1, 15, 4},
        {0, MeasEf, 5, 0, 0, 24, 4},
        {1, MeasEf, 6, 0, 1, 38, 4},
        // M/F probes.
        {1, MeasMf, 0, 1, 1, 17, 5},
        {0, MeasMf, 0, 0, 0, 26, 5},
        // Any other function: by Detailed Trace, the unit as it was (3).
        {31, MeasCp, 0, 0, 1, 1, 3},
        {2, MeasOff, 0, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeKind * 100 + c.mode);
        TraceRecord live;
        // Three different units make the source visible: 3 is the live record's, 2 below is the
        // one of the settings, and 4 or 5 can only come from the field-strength kinds.
        setUnitOfRecord(live, 3);
        live.recordReference = 97;
        AnalyzerSettings s = presetSettings();
        s.measurementMode = c.mode;
        s.efAntenna = c.antenna;
        s.mfProbe = c.probe;
        s.referenceUnit = 2;
        AppOptions o;
        o.detailedTrace = c.detailed;
        const TraceRecord r = recordForSave(live, c.activeKind, s, o);
        EXPECT_EQ(r.recordKind, c.kind);
        EXPECT_EQ(unitOfRecord(r), c.unit);
        // Only a field-strength record keeps its own reference.
        EXPECT_EQ(r.recordReference, c.activeKind == 28 || c.activeKind == 29 ? 97 : 10);
    }
}

TEST(RecordForSave, HeaderFromTheSettings) {
    TraceRecord live;
    live.recordNumber = 7;
    live.recordPoints[0] = 123;
    // Beyond the 1001 points of a detailed trace, so the check on the points shows that the whole
    // array is carried over and not just the part the kind uses.
    live.recordPoints[1055] = 45;
    AnalyzerSettings s = presetSettings();
    s.centerFrequency = 2.4e9;
    s.span = 14;  // 5G
    s.rbw = 5;
    s.vbw = 2;
    s.sweepTime = 6;
    s.detection = 1;
    s.scale = 0;
    s.referenceLevel = -30;
    AppOptions o;
    o.model = kModelKva730;
    const TraceRecord r = recordForSave(live, 1, s, o);
    EXPECT_EQ(r.recordCenter, 2.4e9);
    EXPECT_EQ(r.recordSpan, 14);
    EXPECT_EQ(r.recordRbw, 5);
    EXPECT_EQ(r.recordVbw, 2);
    EXPECT_EQ(r.recordSweepTime, 6);
    EXPECT_EQ(r.recordDetection, 1);
    EXPECT_EQ(r.recordScale, 0);
    EXPECT_EQ(r.recordReference, -30);
    EXPECT_EQ(modelOfRecord(r), kModelKva730);
    // The format follows the model in the options: 3 for a KVA730 and 2 for the KVA710E further
    // down.
    EXPECT_EQ(r.recordFormat, 3);
    EXPECT_EQ(r.recordNumber, 7);
    EXPECT_EQ(r.recordPoints, live.recordPoints);
    o.model = kModelKva710E;
    EXPECT_EQ(recordForSave(live, 1, s, o).recordFormat, 2);
    EXPECT_EQ(modelOfRecord(recordForSave(live, 1, s, o)), kModelKva710E);
}

// Rows of the CSV of a PC save: count, first and last line, by kind and span.
TEST(TraceCsv, RowsByKindAndSpan) {
    // lines counts the heading too, so 1001 points give 1002 and 251 give 252. span and sweepTime
    // go into the settings and recordSpan into the record, which lets a row show which of the two
    // the export steps by.
    struct Case {
        const char* name;
        int kind, span, sweepTime, recordSpan;
        std::size_t lines;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        // 1M span: a step of 10 (1 kHz per point of 1001, 4 kHz per point of 251).
        {"detailed", 1, 3, 2, 3, 1002, "999.5000M,-25.20", "1.0005G,-25.20"},
        {"normal", 0, 3, 2, 3, 252, "999.5000M,-25.20", "1.0005G,-25.20"},
        // The 251-point rows step by the record's span (20M here), not the current one.
        {"normal at the record's span", 0, 3, 2, 7, 252, "990.0000M,-25.20", "1.0100G,-25.20"},
        // ZERO: a time from 0 to the sweep time (0.1 s), 0.1 ms per detailed point.
        {"zero span", 1, 0, 2, 0, 1002, "0.0000,-25.20", "100.0000m,-25.20"},
        {"zero span normal", 0, 0, 4, 0, 252, "0.0000,-25.20", "1.0000,-25.20"},
        // An empty trace still writes 1001 rows of the record's points.
        {"empty", 2, 3, 2, 3, 1002, "999.5000M,-25.20", "1.0005G,-25.20"},
        {"no curve", 5, 3, 2, 3, 1, "Frequency,Reference level(DBM)",
         "Frequency,Reference level(DBM)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceRecord r;
        r.recordReference = -20;
        r.recordSpan = c.recordSpan;
        // Counts run from 0 to 200 at the top edge, and 80 dB over 200 counts is 0.4 dB each: -20
        // - 13 * 0.4 = -25.2.
        r.recordPoints.fill(187);  // 13 counts below the top: 5.2 dB at 10 dB/div
        AnalyzerSettings s = presetSettings();
        s.centerFrequency = 1e9;
        s.span = c.span;
        s.sweepTime = c.sweepTime;
        const std::vector<std::string> l = lines(traceCsv(r, c.kind, s, kModelKva710));
        // Has to stop the case on a wrong count, because front and back below need at least one
        // line.
        ASSERT_EQ(l.size(), c.lines);
        EXPECT_EQ(l.front(), "Frequency,Reference level(DBM)");
        // A kind without a curve writes the heading alone, so there is no second line to look at.
        if (l.size() > 1) {
            EXPECT_EQ(l[1], c.first);
        }
        EXPECT_EQ(l.back(), c.last);
    }
}

TEST(TraceCsv, LevelsFromTheRecordReferencePlusOffsetAndTheScale) {
    TraceRecord r;
    setUnitOfRecord(r, 1);
    r.recordReference = 117;
    r.recordSpan = 7;
    r.recordPoints[0] = 200;
    r.recordPoints[1] = 0;
    r.recordPoints[2] = 255;  // above the top edge: nothing is clamped
    AnalyzerSettings s = presetSettings();
    s.referenceOffset = 2.5;  // 119.5 rounds away from zero to 120
    s.scale = 0;              // 16 dB over the screen
    // At 16 dB over 200 counts each count is 0.08 dB. Count 200 is the reference, 120; count 0 is
    // 120 - 16 = 104; count 255 lies 55 counts above the top, 120 + 4.4 = 124.4. Frequencies step
    // by 20 MHz / 250 = 80 kHz.
    const std::vector<std::string> l = lines(traceCsv(r, 0, s, kModelKva710));
    EXPECT_EQ(l[0], "Frequency,Reference level(DBUV)");
    EXPECT_EQ(l[1], "990.0000M,120.00");
    EXPECT_EQ(l[2], "990.0800M,104.00");
    EXPECT_EQ(l[3], "990.1600M,124.40");
}

TEST(MemoryCsv, TheMemorysOwnCenterSpanScaleAndReference) {
    TraceRecord r;
    r.recordCenter = 2.44e9;
    r.recordSpan = 9;  // 100M
    r.recordScale = 0;
    r.recordReference = -10;
    r.recordSweepTime = 4;
    r.recordPoints.fill(100);
    // No settings are passed, so all of this comes from the record: 2.44 GHz less half of 100 MHz
    // is 2.39 GHz, and 100 counts below the top at 0.08 dB each is -10 - 8 = -18.
    std::vector<std::string> l = lines(memoryCsv(r, kModelKva710));
    ASSERT_EQ(l.size(), 252u);
    EXPECT_EQ(l[1], "2.3900G,-18.00");
    EXPECT_EQ(l[251], "2.4900G,-18.00");
    // A memory taken at ZERO span runs over its own sweep time (1 s).
    r.recordSpan = 0;
    l = lines(memoryCsv(r, kModelKva710));
    EXPECT_EQ(l[1], "0.0000,-18.00");
    EXPECT_EQ(l[251], "1.0000,-18.00");
}

TEST(RecordFromFile, TheHeaderAndTheKindsPointsMustBeThere) {
    TraceRecord current;
    // The current record is filled with 9 and the saved one with 77, so each point tells which of
    // the two it came from.
    current.recordPoints.fill(9);
    current.recordCenter = 5e8;
    TraceRecord saved;
    saved.recordKind = 0;
    saved.recordCenter = 1e9;
    saved.recordPoints.fill(77);
    const TraceRecord::Image image = saved.toBytes();
    // Cuts the image to its first n bytes. The span only looks into image, which therefore has to
    // outlive it.
    auto front = [&](std::size_t n) { return std::span<const std::uint8_t>(image.data(), n); };

    EXPECT_FALSE(recordFromFile(front(0), current));
    // The header takes 48 bytes, so 47 is one short; after it comes one byte per point.
    EXPECT_FALSE(recordFromFile(front(47), current));
    EXPECT_FALSE(recordFromFile(front(48 + 250), current)) << "one point of 251 missing";
    // A file with the header and its kind's points fills the front of the record.
    const std::optional<TraceRecord> r = recordFromFile(front(48 + 251), current);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recordCenter, 1e9);
    EXPECT_EQ(r->recordPoints[250], 77);
    // The file ended after point 250, so the points behind it stay as they were in the current
    // record.
    EXPECT_EQ(r->recordPoints[251], 9);
    EXPECT_EQ(recordFromFile(image, current), saved);

    saved.recordKind = 1;
    const TraceRecord::Image detailed = saved.toBytes();
    // A detailed kind needs 1001 points, so 1000 are refused although they would be more than
    // enough for a normal one.
    EXPECT_FALSE(recordFromFile(std::span(detailed.data(), 48 + 1000), current));
    saved.recordKind = 2;  // no points: the header is enough
    const TraceRecord::Image empty = saved.toBytes();
    EXPECT_TRUE(recordFromFile(std::span(empty.data(), 48), current));
}

TEST(OlderLayout, ClearsTheModelAndTakesTheUnitFromTheKind) {
    const std::pair<int, int> kindUnit[] = {{0, 0},  {31, 0}, {16, 5}, {29, 5}, {33, 1},
                                            {34, 2}, {37, 3}, {12, 4}, {28, 4}, {39, 4}};
    for (auto [kind, unit] : kindUnit) {
        SCOPED_TRACE(kind);
        TraceRecord r;
        r.recordFormat = 1;
        r.recordKind = kind;
        // The unit starts at bit 0 and the model at bit 4, so this packs model 2 and unit 7 under
        // a pattern of higher bits. The conversion has to replace the first two and keep the
        // pattern, which the mask below compares from bit 9 up.
        r.recordUnitModel = 0xABC00000u | (2u << 4) | 7u;
        convertOlderLayout(r);
        EXPECT_EQ(r.recordFormat, 2);
        EXPECT_EQ(modelOfRecord(r), 0);
        EXPECT_EQ(unitOfRecord(r), unit);
        EXPECT_EQ(r.recordUnitModel & 0xFFFFFE00u, 0xABC00000u) << "other bits carried along";
    }
    TraceRecord noUnit;
    // A negative format also counts as an older layout. Kind 5 has no unit assigned to it, so the
    // one already in the record stays.
    noUnit.recordFormat = -3;
    noUnit.recordKind = 5;
    setUnitOfRecord(noUnit, 3);
    convertOlderLayout(noUnit);
    EXPECT_EQ(unitOfRecord(noUnit), 3);

    // The current layout is left alone: a KVA710E file keeps its model.
    TraceRecord e;
    e.recordFormat = 2;
    e.recordKind = 0;
    setModelOfRecord(e, kModelKva710E);
    setUnitOfRecord(e, 2);
    convertOlderLayout(e);
    EXPECT_EQ(modelOfRecord(e), kModelKva710E);
    EXPECT_EQ(unitOfRecord(e), 2);
}

TEST(KeepRecordInRange, FieldsOutsideTheirListsTakeTheCurrentSetting) {
    AnalyzerSettings s = presetSettings();
    s.centerFrequency = 7e8;
    s.span = 5;
    s.rbw = 2;
    s.vbw = 6;
    s.sweepTime = 3;
    s.detection = 1;
    s.scale = 0;
    s.referenceLevel = -20;
    s.referenceUnit = 2;
    // The settings, the model and the trace kind to fall back on. The settings above differ from
    // the values in the bad record, so a field that was not replaced shows up.
    const RecordFallback current{s, kModelKva710, 1};

    TraceRecord good;
    good.recordCenter = 1e9;
    good.recordSpan = 14;  // FULL of a KVA710
    good.recordRbw = 6;
    good.recordVbw = 8;
    good.recordSweepTime = 7;
    good.recordDetection = 2;
    good.recordScale = 1;
    good.recordKind = 38;
    good.recordReference = 204;
    setUnitOfRecord(good, 5);
    // keepRecordInRange works in place, so a copy is passed and the original is left to compare
    // with.
    TraceRecord kept = good;
    keepRecordInRange(kept, current);
    EXPECT_EQ(kept, good) << "fields within their lists are kept";

    TraceRecord bad;
    // NaN is neither below a minimum nor above a maximum: a check that only looks for those two
    // would let it through.
    bad.recordCenter = std::numeric_limits<double>::quiet_NaN();
    bad.recordSpan = 15;  // no span of a KVA710
    bad.recordRbw = 7;    // ALL: not offered
    bad.recordVbw = 9;    // ALL: not offered
    bad.recordSweepTime = -1;
    bad.recordDetection = 3;  // QP: a KVA710E only
    bad.recordScale = 2;
    bad.recordKind = 18;  // no curve
    // The largest 32-bit value also catches a check that does arithmetic on the reference before
    // testing it, which would overflow.
    bad.recordReference = std::numeric_limits<std::int32_t>::max();
    bad.recordUnitModel = (7u << 4) | 9u;  // no such model, no such unit
    keepRecordInRange(bad, current);
    EXPECT_EQ(bad.recordCenter, 7e8);
    EXPECT_EQ(bad.recordSpan, 5);
    EXPECT_EQ(bad.recordRbw, 2);
    EXPECT_EQ(bad.recordVbw, 6);
    EXPECT_EQ(bad.recordSweepTime, 3);
    EXPECT_EQ(bad.recordDetection, 1);
    EXPECT_EQ(bad.recordScale, 0);
    EXPECT_EQ(bad.recordKind, 1);
    EXPECT_EQ(bad.recordReference, -20);
    EXPECT_EQ(modelOfRecord(bad), kModelKva710);
    EXPECT_EQ(unitOfRecord(bad), 2);

    for (double center : {std::numeric_limits<double>::infinity(), -1.0, 3.31e9}) {
        TraceRecord r = good;
        r.recordCenter = center;
        keepRecordInRange(r, current);
        EXPECT_EQ(r.recordCenter, 7e8) << center;
    }
    // A dBuV record out of range falls back to the reference in dBuV.
    TraceRecord dbuv = good;
    dbuv.recordKind = 32;
    dbuv.recordReference = -124;
    keepRecordInRange(dbuv, current);
    // The current reference is -20 dBm, and dBuV lies 107 above dBm: -20 + 107 = 87.
    EXPECT_EQ(dbuv.recordReference, 87);
}

TEST(KeepRecordInRange, ASpanOfAnotherWidthOnAnotherModelFallsBack) {
    AnalyzerSettings s = presetSettings();
    s.span = 7;
    struct Case {
        int recordModel, currentModel, span, kept;
    };
    // A span is stored as an index whose width depends on the model: 14 is 5G on a KVA730 but FULL
    // on a KVA710. The index is kept only where both models give it the same width; otherwise the
    // current span, 7, is taken.
    const Case cases[] = {
        {kModelKva730, kModelKva710, 14, 7},   // 5G would be FULL
        {kModelKva730, kModelKva710E, 15, 7},  // FULL: no such index
        {kModelKva710, kModelKva730, 14, 7},   // FULL would be 5G
        {kModelKva730, kModelKva730, 14, 14},
        {kModelKva730, kModelKva710, 13, 13},  // 2G is 2G everywhere
        {kModelKva710E, kModelKva710, 14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordModel * 100 + c.currentModel * 10 + c.span);
        TraceRecord r;
        // The model in the record decides how its span index is read, so it has to be set before
        // the range check.
        setModelOfRecord(r, c.recordModel);
        r.recordSpan = c.span;
        keepRecordInRange(r, RecordFallback{s, c.currentModel, 1});
        EXPECT_EQ(r.recordSpan, c.kept);
    }
}

TEST(ReferenceToDbm, ByTheRecordsUnit) {
    // Only the kind is set, so the shift follows from it: 10 - 107 = -97 for 32 and 33, 10 - 47 =
    // -37 for 34, and 10 + 13 = 23 for 37. The others, a field-strength kind among them, keep
    // their 10.
    const std::pair<int, int> kindReference[] = {{30, 10}, {32, -97}, {33, -97}, {34, -37},
                                                 {37, 23}, {28, 10},  {0, 10}};
    for (auto [kind, reference] : kindReference) {
        TraceRecord r;
        r.recordKind = kind;
        r.recordReference = 10;
        referenceToDbm(r);
        EXPECT_EQ(r.recordReference, reference) << kind;
    }
}

}  // namespace
}  // namespace rfv
