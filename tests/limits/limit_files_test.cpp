// Limit line files: what the CSV and JSON readers take, what they refuse and
// how they say where, the exact text the writers write, and files read back
// as written, in any locale.
#include "limits/limit_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using test::CommaDecimalLocale;
using test::TempFolder;

std::vector<LimitPoint> points(const LimitLine& l) {
    return {l.points().begin(), l.points().end()};
}

// An upper mask with a step and a one-point lower line, in awkward numbers.
LimitLines mask() {
    LimitLines l;
    // Two points at 600.5 MHz make the step, and their order says which level comes first. Neither
    // -40.1 nor 1.0 / 3 is exact in binary, so a writer that cuts digits would give back another
    // double.
    l.upper = LimitLine({{470e6, -50}, {600.5e6, -50}, {600.5e6, -40.1}, {790e6, 1.0 / 3}});
    l.lower = LimitLine({{470e6, -90.25}});
    return l;
}

// Upper rows come before lower ones, each row ends in CR LF, frequencies stand without an
// exponent, and a whole level keeps one decimal (-50.0). Sixteen digits of 1.0 / 3 are enough to
// read the same double back.
const char* const kMaskCsv =
    "line,frequency_hz,level\r\n"
    "upper,470000000,-50.0\r\n"
    "upper,600500000,-50.0\r\n"
    "upper,600500000,-40.1\r\n"
    "upper,790000000,0.3333333333333333\r\n"
    "lower,470000000,-90.25\r\n";

const char* const kMaskJson =
    "{\r\n"
    "  \"unit\": \"dBm\",\r\n"
    "  \"upper\": [\r\n"
    "    [470000000, -50.0],\r\n"
    "    [600500000, -50.0],\r\n"
    "    [600500000, -40.1],\r\n"
    "    [790000000, 0.3333333333333333]\r\n"
    "  ],\r\n"
    "  \"lower\": [\r\n"
    "    [470000000, -90.25]\r\n"
    "  ]\r\n"
    "}\r\n";

TEST(LimitFiles, WritersWriteExactlyThis) {
    EXPECT_EQ(limitCsv(mask()), kMaskCsv);
    EXPECT_EQ(limitJson(mask()), kMaskJson);
    // A set without lines still writes both keys with empty lists, since the reader refuses a file
    // in which "upper" or "lower" is missing.
    EXPECT_EQ(limitJson(LimitLines{}),
              "{\r\n  \"unit\": \"dBm\",\r\n  \"upper\": [],\r\n  \"lower\": []\r\n}\r\n");
}

TEST(LimitFiles, WhatIsWrittenReadsBackTheSameInAnyLocale) {
    auto roundTrip = [] {
        for (auto [name, text, read] : {std::tuple{"csv", limitCsv(mask()), &readLimitCsv},
                                        std::tuple{"json", limitJson(mask()), &readLimitJson}}) {
            SCOPED_TRACE(name);
            const LimitFileRead r = read(text);
            // An ASSERT inside the lambda leaves only the lambda: a failed CSV read skips the JSON
            // pass, but the test goes on after the call.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.lines.upper, mask().upper);
            EXPECT_EQ(r.lines.lower, mask().lower);
        }
    };
    roundTrip();
    EXPECT_EQ(limitCsv(mask()), kMaskCsv);
    // The checks above have run by the time a machine without a comma locale skips the rest. A
    // writer that followed such a locale would put -50,0 in a row, which then has four fields.
    CommaDecimalLocale comma;
    RFV_SKIP_WITHOUT_COMMA_LOCALE(comma);
    EXPECT_EQ(limitCsv(mask()), kMaskCsv);
    EXPECT_EQ(limitJson(mask()), kMaskJson);
    roundTrip();
}

TEST(LimitFiles, CsvReaderTakesRowsInAnyOrderAndKeepsAStepAsGiven) {
    // Mixes a byte order mark, LF and CR LF ends, blank and space-only lines, spaces round the
    // fields, and frequencies with and without an exponent; none of these may cost a row.
    const LimitFileRead r = readLimitCsv(
        "\xEF\xBB\xBFline,frequency_hz,level\n"
        "\n"
        "lower , 200e6 , -90\n"
        "upper,200000000,-40\r\n"
        "upper,150000000,-50\n"
        "upper,100000000,-50\n"
        "upper,150000000,-40\n"
        "   \n");
    ASSERT_TRUE(r.ok()) << r.error;
    // The rows came as 200, 150, 100 and 150 MHz and leave in rising order. The two at 150 MHz
    // keep the order of the file, -50 before -40; swapped, they would describe another line.
    EXPECT_EQ(points(r.lines.upper),
              (std::vector<LimitPoint>{{100e6, -50}, {150e6, -50}, {150e6, -40}, {200e6, -40}}));
    EXPECT_EQ(points(r.lines.lower), (std::vector<LimitPoint>{{200e6, -90}}));
    EXPECT_TRUE(readLimitCsv("line,frequency_hz,level\r\n").ok()) << "a file without lines";
}

TEST(LimitFiles, CsvReaderNamesTheLineOfWhatItRefuses) {
    const std::string header = "line,frequency_hz,level\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file is empty; it starts with the header line,frequency_hz,level"},
        {"frequency,level\n", "line 1: expected the header \"line,frequency_hz,level\""},
        {header + "upper,1e6\n", "line 2: 2 fields; a row holds line,frequency_hz,level"},
        {header + "upper,1e6,-50,x\n", "line 2: 4 fields; a row holds line,frequency_hz,level"},
        {header + "\nmiddle,1e6,-50\n", "line 3: \"middle\" is neither upper nor lower"},
        {header + "upper,47O000000,-50\n", "line 2: the frequency \"47O000000\" is not a number"},
        {header + "upper,1e6,-50 dBm\n", "line 2: the level \"-50 dBm\" is not a number"},
        {header + "upper,0,-50\n", "line 2: the frequency is not above 0 Hz"},
        {header + "upper,nan,-50\n", "line 2: the frequency is not a finite number"},
        {header + "lower,1e6,1e400\n", "line 2: the level \"1e400\" is not a number"},
        {header + "lower,1e6,-600\n", "line 2: the level is beyond +-500 dB"},
        {header + "upper,\x01\x02,-50\n", "line 2: the frequency \"??\" is not a number"},
    };
    for (const auto& [text, error] : cases) {
        const LimitFileRead r = readLimitCsv(text);
        EXPECT_EQ(r.error, error) << text;
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(LimitFiles, JsonReaderTakesTheShapeWithKeysInAnyOrder) {
    // The unit comes after both lists, so the levels have to be taken in before it is known what
    // they are in. Both lists also show exponents, one with a capital E and a sign.
    const LimitFileRead r = readLimitJson(
        "\xEF\xBB\xBF{\"lower\":[[1e8,-90],[2E+8,-90.5]],\n"
        "\t\"upper\" : [ [ 200000000 , -40 ] , [100000000,-50.0] ] , \"unit\":\"dBm\"}\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(points(r.lines.upper), (std::vector<LimitPoint>{{100e6, -50}, {200e6, -40}}));
    EXPECT_EQ(points(r.lines.lower), (std::vector<LimitPoint>{{100e6, -90}, {200e6, -90.5}}));
}

TEST(LimitFiles, JsonLevelsInAVoltageUnitAreTakenIntoDbm) {
    // The step from dBuV to dBm is exactly 107 dB here, the rounded figure for 50 ohm: 57 - 107 =
    // -50 and 7.5 - 107 = -99.5. The comparison is exact, so 106.99 would fail.
    const LimitFileRead r =
        readLimitJson(R"({"unit": "dBuV", "upper": [[1e8, 57]], "lower": [[1e8, 7.5]]})");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(points(r.lines.upper), (std::vector<LimitPoint>{{100e6, -50}}));
    EXPECT_EQ(points(r.lines.lower), (std::vector<LimitPoint>{{100e6, -99.5}}));
    // 0 dBV is 120 dBuV, so -63 dBV is 57 dBuV and again -50 dBm.
    EXPECT_EQ(points(readLimitJson(R"({"unit":"dBV","upper":[[1e8,-63]],"lower":[]})").lines.upper),
              (std::vector<LimitPoint>{{100e6, -50}}));
}

TEST(LimitFiles, JsonReaderSaysWhereAndWhatIsWrong) {
    // Columns count from 1 and start again after a line feed. White space is skipped before a
    // place is reported: with the comma missing between two points, column 23 is the bracket of
    // the second. In [01, the 0 is a whole number by itself, so the 1 stands where a comma should.
    // A missing key is told just past the closing '}', and a text that does not end is reported
    // where it starts.
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1, column 1: the file is empty"},
        {"  \n ", "line 2, column 2: the file is empty"},
        {"[]", "line 1, column 1: expected '{' to start the file"},
        {"{\"unit\": \"dBm\", \"upper\": [], \"lower\": []",
         "line 1, column 41: the file ends "
         "early: expected ',' or '}' after a "
         "value"},
        {"{\"unit\": \"dBm\",\n \"upper\": [[1e6, -50] [2e6, -50]], \"lower\": []}",
         "line 2, column 23: expected ',' or ']' after a point"},
        {"{\"unit\": \"dBm\",\n \"upper\": [[1e6 -50]], \"lower\": []}",
         "line 2, column 17: expected ',' between a point's frequency and level"},
        {"{\"unit\": \"dBm\", \"upper\": [[1e6, -50, 3]], \"lower\": []}",
         "line 1, column 36: expected ']' after a point's level"},
        {"{\"unit\": \"dBm\", \"upper\": [[+1e6, -50]], \"lower\": []}",
         "line 1, column 28: expected a frequency (a number)"},
        {"{\"unit\": \"dBm\", \"upper\": [[01, -50]], \"lower\": []}",
         "line 1, column 29: expected ',' between a point's frequency and level"},
        {"{\"unit\": \"dBm\", \"upper\": [[1., -50]], \"lower\": []}",
         "line 1, column 28: expected a frequency (a number)"},
        {"{\"unit\": \"dBm\", \"upper\": [[1e6, -5e999]], \"lower\": []}",
         "line 1, column 33: a level beyond the range of numbers"},
        {"{\"unit\": \"dBm\", \"upper\": [[1e6, \"-50\"]], \"lower\": []}",
         "line 1, column 33: expected a level (a number)"},
        {"{\"unit\": \"dBm\", \"upper\": [[1e6, -50]], \"lower\": [[0, -90]]}",
         "line 1, column 50: lower point 1: the frequency is not above 0 Hz"},
        {"{\"unit\": \"dBm\", \"upper\": [], \"middle\": []}",
         "line 1, column 30: unknown key \"middle\"; a limit file holds \"unit\", \"upper\" "
         "and \"lower\""},
        {"{\"unit\": \"dBm\", \"upper\": [], \"upper\": []}",
         "line 1, column 30: the key \"upper\" appears twice"},
        {"{\"unit\": \"dBm\", \"upper\": []}", "line 1, column 29: the key \"lower\" is missing"},
        {"{\"unit\": \"dBuV/m\", \"upper\": [], \"lower\": []}",
         "line 1, column 10: the unit \"dBuV/m\" cannot be taken into dBm; a limit file is in dBm, "
         "dBuV, dBmV or dBV"},
        {"{\"unit\": \"d\\u0042m\", \"upper\": [], \"lower\": []}",
         "line 1, column 12: escape sequences are not used in a limit file"},
        {"{\"unit\": \"dB\nm\"}", "line 1, column 13: a control character in a text"},
        {"{\"unit\": \"dBm", "line 1, column 10: the file ends inside a text"},
        {"{\"unit\": \"dBm\", \"upper\": [], \"lower\": [],}",
         "line 1, column 42: expected '\"' to start a key"},
        {"{\"unit\": \"dBm\", \"upper\": [], \"lower\": []} []",
         "line 1, column 43: unexpected text after the closing '}'"},
        {"{\"unit\": 5, \"upper\": [], \"lower\": []}",
         "line 1, column 10: expected '\"' to start the unit"},
        {"{\"unit\": \"dBm\", \"upper\": {}, \"lower\": []}",
         "line 1, column 26: expected '[' to start the points of the line"},
    };
    for (const auto& [text, error] : cases) {
        const LimitFileRead r = readLimitJson(text);
        EXPECT_EQ(r.error, error) << text;
        // Nothing is handed over in part: the case with a frequency of 0 in its lower line has a
        // good upper point, and that one is dropped too.
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(LimitFiles, ALineHoldsAtMostTenThousandPoints) {
    std::string csv = "line,frequency_hz,level\n";
    std::string json = "{\"unit\":\"dBm\",\"lower\":[],\"upper\":[";
    for (std::size_t i = 1; i <= kLimitPointsMax + 1; ++i) {
        csv.append("upper,").append(std::to_string(i)).append(",-50\n");
        json.append(i > 1 ? "," : "").append("[").append(std::to_string(i)).append(",-50]");
    }
    json.append("]}");
    EXPECT_EQ(readLimitCsv(csv).error, "line 10002: the upper line has more than 10000 points");
    EXPECT_NE(readLimitJson(json).error.find("the upper line has more than 10000 points"),
              std::string::npos);
    // Cuts off the last row, which leaves exactly kLimitPointsMax of them: the limit itself is
    // still taken.
    csv.resize(csv.rfind("upper,"));
    EXPECT_EQ(readLimitCsv(csv).lines.upper.points().size(), kLimitPointsMax);
}

TEST(LimitFiles, FilesByTheirEnding) {
    TempFolder dir;
    std::string why;
    // The ending picks the format whatever its case: mask.JSON is written and read as JSON.
    for (const char* name : {"mask.csv", "mask.JSON"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.name(name);
        ASSERT_TRUE(writeLimitFile(path, mask(), &why)) << why;
        const LimitFileRead r = readLimitFile(path);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.lines.upper, mask().upper);
    }
    EXPECT_EQ(TempFolder::read(dir.name("mask.csv")), kMaskCsv);
    EXPECT_EQ(TempFolder::read(dir.name("mask.JSON")), kMaskJson);

    EXPECT_FALSE(writeLimitFile(dir.name("mask.txt"), mask(), &why));
    EXPECT_EQ(why, "a limit file ends in .csv or .json");
    // The content is good CSV, so the ending alone is the reason for the refusal. The reader puts
    // the path before its message; the writer above gives the bare text.
    EXPECT_EQ(readLimitFile(dir.file("mask.txt", kMaskCsv)).error,
              dir.name("mask.txt") + ": a limit file ends in .csv or .json");
    EXPECT_EQ(readLimitFile(dir.name("none.csv")).error,
              dir.name("none.csv") + ": No such file or directory");
    EXPECT_EQ(readLimitFile(dir.file("bad.json", "{}")).error,
              dir.name("bad.json") + ": line 1, column 3: the key \"unit\" is missing");
    // One byte over the limit. The message about the size shows that it is judged before the
    // content.
    const std::string big = dir.file("big.csv", std::string(kLimitFileMaxBytes + 1, '\n'));
    EXPECT_EQ(readLimitFile(big).error,
              big + ": the file is larger than a limit file can be (4 MB)");
}

}  // namespace
}  // namespace rfv
