// The Limit Lines dialog's rules: what it shows, what OK takes and refuses,
// import and export of its tables.
#include "limits/limit_lines_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using Row = LimitLinesDialog::Row;
using test::TempFolder;

LimitSetup maskSetup() {
    LimitSetup s;
    s.upper.source = LineSource::Table;
    // The two points at 150 MHz are a step, and 200.0001234 MHz needs seven decimals, so text cut
    // to fewer places would lose it.
    s.upper.table = LimitLine({{100e6, -50}, {150e6, -50}, {150e6, -40}, {200.0001234e6, -40.5}});
    s.lower.source = LineSource::Trace;
    s.lower.trace = 3;
    s.lower.offsetDb = -6;
    s.interpolation = Interpolation::LogFrequency;
    return s;
}

TEST(LimitLinesDialog, OpensOnTheLinesInForce) {
    const LimitLinesDialog d(maskSetup());
    EXPECT_EQ(d.side(LimitSide::Upper).source, LineSource::Table);
    // Frequencies show at least four decimals and levels at least one; 200.0001234M gets more
    // because four would change the value.
    EXPECT_EQ(d.side(LimitSide::Upper).rows, (std::vector<Row>{{"100.0000M", "-50.0"},
                                                               {"150.0000M", "-50.0"},
                                                               {"150.0000M", "-40.0"},
                                                               {"200.0001234M", "-40.5"}}));
    EXPECT_EQ(d.side(LimitSide::Lower).source, LineSource::Trace);
    EXPECT_EQ(d.side(LimitSide::Lower).trace, 3);
    EXPECT_EQ(d.side(LimitSide::Lower).offset, "-6.0");
    EXPECT_EQ(d.interpolation(), Interpolation::LogFrequency);
}

TEST(LimitLinesDialog, OkOnWhatItShowsKeepsTheLinesExactly) {
    LimitLinesDialog d(maskSetup());
    // confirm() reads the rows back from their text, and an empty optional means it took them. The
    // result equals the setup only if the text shown carries each number whole.
    ASSERT_EQ(d.confirm(), std::nullopt);
    EXPECT_EQ(d.result(), maskSetup());
    // Values that rounding would spoil: 999.99999 MHz at four decimals would become 1000.0000, and
    // 2.4 GHz plus half a hertz needs ten decimals in GHz.
    for (double hz : {470.125e6, 1.0 / 3, 999.99999e6, 2.4e9 + 0.5, 1e12})
        EXPECT_EQ(LimitLinesDialog::typedNumber(LimitLinesDialog::frequencyText(hz)), hz)
            << LimitLinesDialog::frequencyText(hz);
}

TEST(LimitLinesDialog, TypedNumbersReadExactly) {
    // {} is an empty optional, which is not zero. A unit after the number is passed over, and G, M
    // and k scale it, also after an exponent: 2.5e3k is 2500 times 1000. The scaling has to be
    // exact, and 1.005 * 1e9 in doubles falls just short of 1005e6. A comma is refused both as
    // decimal mark and between thousands.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.005G", 1005e6}, {"470 MHz", 470e6}, {" 470.125M ", 470125e3},
        {"100000000", 1e8}, {"2.5e3k", 2.5e6},  {"+3", 3},
        {"-50 dBm", -50},   {"-50dBuV/m", -50}, {"1,5G", {}},
        {"10,000", {}},     {"abc", {}},        {"-", {}},
        {"inf", {}},        {"nan", {}},        {"1e999", {}},
        {"5 M 3", {}},      {"", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LimitLinesDialog::typedNumber(text), value) << text;
}

TEST(LimitLinesDialog, OkTakesTypedRowsInAnyOrder) {
    LimitLinesDialog d(LimitSetup{});
    LimitLinesDialog::Side& upper = d.side(LimitSide::Upper);
    upper.source = LineSource::Table;
    // A row with both cells blank is skipped. The others are sorted by frequency, and the two at
    // 150 MHz, typed as 150M and 150e6, keep their order in the table, -50 first.
    upper.rows = {{"200 MHz", "-40 dBm"},
                  {"", " "},
                  {" 150M", "-50"},
                  {"100000000", "-50"},
                  {"150e6", "-40"}};
    d.side(LimitSide::Lower).source = LineSource::Trace;
    // A trace number or an offset out of range is moved to the nearest limit, not refused: 12
    // becomes 10 and -700 becomes -500. A table level beyond 500 dB is refused instead.
    d.side(LimitSide::Lower).trace = 12;
    d.side(LimitSide::Lower).offset = "-700";
    d.setInterpolation(Interpolation::LogFrequency);
    ASSERT_EQ(d.confirm(), std::nullopt);
    const LimitSetup& r = d.result();
    EXPECT_EQ(r.upper.table, LimitLine({{100e6, -50}, {150e6, -50}, {150e6, -40}, {200e6, -40}}));
    EXPECT_EQ(r.lower.trace, 10) << "kept to the ten stored traces";
    EXPECT_EQ(r.lower.offsetDb, -500) << "kept to +-500 dB";
    EXPECT_EQ(r.interpolation, Interpolation::LogFrequency);
}

TEST(LimitLinesDialog, OkRefusesWhatItCannotTakeAndNamesTheRow) {
    struct Case {
        LineSource source;
        std::vector<Row> rows;
        std::string offset;
        std::string message;
    };
    // Rows count from 1. A row with one cell filled is an error, while a blank row is passed over,
    // so a table of nothing but blank rows fails for holding no point.
    const Case cases[] = {
        {LineSource::Table,
         {{"100M", "-50"}, {"abc", "-50"}},
         "",
         "Upper line, row 2: the frequency \"abc\" is not a number"},
        {LineSource::Table, {{"100M", ""}}, "", "Upper line, row 1: no level"},
        {LineSource::Table, {{"", "-50"}}, "", "Upper line, row 1: no frequency"},
        {LineSource::Table,
         {{"100M", "high"}},
         "",
         "Upper line, row 1: the level \"high\" is not a number"},
        {LineSource::Table,
         {{"-100M", "-50"}},
         "",
         "Upper line, row 1: the frequency is not above 0 Hz"},
        {LineSource::Table,
         {{"100M", "-5000"}},
         "",
         "Upper line, row 1: the level is beyond +-500 dB"},
        {LineSource::Table, {{" ", ""}}, "", "Upper line: the table holds no point"},
        {LineSource::Trace, {}, "six", "Upper line: the offset \"six\" is not a number"},
    };
    for (const Case& c : cases) {
        LimitLinesDialog d(LimitSetup{});
        d.side(LimitSide::Upper).source = c.source;
        d.side(LimitSide::Upper).rows = c.rows;
        d.side(LimitSide::Upper).offset = c.offset;
        EXPECT_EQ(d.confirm(), c.message);
        EXPECT_EQ(d.result(), LimitSetup{}) << "the lines in force stay";
    }
    // A side that is no table keeps rows that read, and drops rows that do not.
    LimitLinesDialog d(maskSetup());
    d.side(LimitSide::Upper).source = LineSource::None;
    ASSERT_EQ(d.confirm(), std::nullopt);
    EXPECT_EQ(d.result().upper.table, maskSetup().upper.table);
    // One unreadable row costs the whole table, the four good points included, yet OK goes through
    // because this side is not in use as a table.
    d.side(LimitSide::Upper).rows.push_back({"x", "y"});
    ASSERT_EQ(d.confirm(), std::nullopt);
    EXPECT_TRUE(d.result().upper.table.empty());
}

TEST(LimitLinesDialog, ImportReplacesBothTablesOrNothing) {
    LimitLinesDialog d(maskSetup());
    // The text has only lower rows, so the upper side loses the four it had and goes to None, and
    // the lower one turns from its trace to a table.
    EXPECT_EQ(d.importText("line,frequency_hz,level\nlower,1e9,-90\nlower,2e9,-85\n",
                           LimitFileFormat::Csv),
              std::nullopt);
    EXPECT_EQ(d.side(LimitSide::Upper).source, LineSource::None);
    EXPECT_TRUE(d.side(LimitSide::Upper).rows.empty());
    EXPECT_EQ(d.side(LimitSide::Lower).source, LineSource::Table);
    EXPECT_EQ(d.side(LimitSide::Lower).rows,
              (std::vector<Row>{{"1.0000G", "-90.0"}, {"2.0000G", "-85.0"}}));

    const LimitLinesDialog before = d;
    EXPECT_EQ(d.importText("{\"unit\": \"dBm\"}", LimitFileFormat::Json),
              "line 1, column 16: the key \"upper\" is missing");
    EXPECT_EQ(d.side(LimitSide::Lower).rows, before.side(LimitSide::Lower).rows);
    EXPECT_EQ(d.side(LimitSide::Lower).source, LineSource::Table);
}

TEST(LimitLinesDialog, ExportWritesTheTablesAndImportReadsThemBack) {
    TempFolder dir;
    const std::string path = dir.name("mask.json");
    LimitLinesDialog d(maskSetup());
    // Export works from the rows in the dialog; confirm() has not been called.
    ASSERT_EQ(d.exportFile(path), std::nullopt);
    const LimitFileRead written = readLimitFile(path);
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.lines.upper, maskSetup().upper.table);
    EXPECT_TRUE(written.lines.lower.empty()) << "the lower line follows a trace";

    LimitLinesDialog other{LimitSetup{}};
    // Import fills the sides; confirm() then carries them to result().
    ASSERT_EQ(other.importFile(path), std::nullopt);
    ASSERT_EQ(other.confirm(), std::nullopt);
    EXPECT_EQ(other.result().upper.table, maskSetup().upper.table);
    EXPECT_EQ(other.result().lower.source, LineSource::None);

    EXPECT_EQ(other.importFile(dir.name("missing.csv")),
              dir.name("missing.csv") + ": No such file or directory");
    // The lower side follows a trace, so with the upper one at None neither is a table.
    d.side(LimitSide::Upper).source = LineSource::None;
    EXPECT_EQ(d.exportFile(dir.name("none.csv")), "There is no table of points to export.");
    d.side(LimitSide::Upper).source = LineSource::Table;
    d.side(LimitSide::Upper).rows[1].level = "?";
    EXPECT_EQ(d.exportFile(dir.name("bad.csv")),
              "Upper line, row 2: the level \"?\" is not a number");
    d.side(LimitSide::Upper).rows[1].level = "-50";
    // The message ends in a reason that is not compared; position 0 pins its start. Had the export
    // succeeded, value_or("") would give a text in which find() yields npos, so the check would
    // fail.
    EXPECT_EQ(d.exportFile(dir.name("no/such/folder.csv"))
                  .value_or("")
                  .find(dir.name("no/such/folder.csv") + " could not be written: "),
              0u);
}

}  // namespace
}  // namespace rfv
