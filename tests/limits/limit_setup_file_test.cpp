// RFV520-limits.ini: the lines in force read back as written, in any locale;
// what cannot be used is left out with its key at its preset, and a table
// with a point that cannot be read is no line at all.
#include "limits/limit_setup_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/comma_locale.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using test::CommaDecimalLocale;
using test::TempFolder;

LimitSetup setup() {
    LimitSetup s;
    s.interpolation = Interpolation::LogFrequency;
    s.upper.source = LineSource::Table;
    s.upper.table = LimitLine({{470e6, -50}, {600.5e6, -50}, {600.5e6, -40.1}, {790e6, 1.0 / 3}});
    s.upper.trace = 7;
    s.lower.source = LineSource::Trace;
    s.lower.trace = 2;
    s.lower.offsetDb = -6.5;
    return s;
}

const char* const kText =
    "Interpolation=LogFrequency\r\n"
    "Upper=Table\r\n"
    "UpperTrace=7\r\n"
    "UpperOffset=0.0\r\n"
    "UpperPoint=470000000,-50.0\r\n"
    "UpperPoint=600500000,-50.0\r\n"
    "UpperPoint=600500000,-40.1\r\n"
    "UpperPoint=790000000,0.3333333333333333\r\n"
    "Lower=Trace\r\n"
    "LowerTrace=2\r\n"
    "LowerOffset=-6.5\r\n";

TEST(LimitSetupFile, WrittenAndReadBackTheSameInAnyLocale) {
    EXPECT_EQ(writeLimitSetupText(setup()), kText);
    const LimitSetupText read = readLimitSetupText(kText);
    EXPECT_EQ(read.setup, setup());
    EXPECT_TRUE(read.ignored.empty());

    CommaDecimalLocale comma;
    RFV_SKIP_WITHOUT_COMMA_LOCALE(comma);
    TempFolder folder;
    const LimitSetupFile file(folder.path);
    ASSERT_TRUE(file.write(setup()));
    EXPECT_EQ(TempFolder::read(folder.name("RFV520-limits.ini")), kText);
    EXPECT_EQ(file.read().setup, setup());
    EXPECT_EQ(LimitSetupFile(folder.name("none")).read().setup, LimitSetup{}) << "no file";
}

TEST(LimitSetupFile, WhatCannotBeUsedIsLeftOut) {
    struct Case {
        const char* text;
        LimitSetup expected;
        std::size_t ignored;
    };
    LimitSetup traceLine;
    traceLine.lower.source = LineSource::Trace;
    traceLine.lower.trace = 3;
    LimitSetup oneTable;
    oneTable.upper.source = LineSource::Table;
    oneTable.upper.table = LimitLine({{1e6, -10}});
    const Case cases[] = {
        {"Interpolation=Cubic\r\nLower=Trace\nLowerTrace=3\r\n", traceLine, 1},
        {"Lower=Trace\nLowerTrace=3\nLowerTrace=11\nLowerTrace=x\nLowerOffset=600\n", traceLine, 3},
        {"Lower=trace\nLower=Trace\nLowerTrace=3\nLowerColour=red\nnothing\n=\n", traceLine, 4},
        // One bad point and the table is gone: a line short of a point would
        // judge what the user never set.
        {"Upper=Table\nUpperPoint=1000000,-10\nUpperPoint=0,-10\n", LimitSetup{}, 1},
        {"Upper=Table\nUpperPoint=1000000,-10\nUpperPoint=2e6;-10\n", LimitSetup{}, 1},
        {"Upper=Table\nUpperPoint=1000000,-10,5\n", LimitSetup{}, 1},
        {"Upper=Table\n", LimitSetup{}, 0},
        {"Upper=Table\nUpperPoint=1000000,-10\nUpperPoint=1000000,nan\n", LimitSetup{}, 1},
        {"Upper=Table\r\nUpperPoint=1000000,-10\r\n\r\n", oneTable, 0},
    };
    for (const Case& c : cases) {
        const LimitSetupText read = readLimitSetupText(c.text);
        EXPECT_EQ(read.setup, c.expected) << c.text;
        EXPECT_EQ(read.ignored.size(), c.ignored) << c.text;
    }
    // More points than a line holds: the table goes with them.
    std::string many = "Upper=Table\n";
    for (std::size_t i = 0; i <= kLimitPointsMax; ++i)
        many += "UpperPoint=" + std::to_string(1000 + i) + ",-10\n";
    EXPECT_EQ(readLimitSetupText(many).setup, LimitSetup{});
}

}  // namespace
}  // namespace rfv
