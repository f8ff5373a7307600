/*
 * Checks that view options survive being written as text and read back, and that a damaged
 * settings file still gives usable options. The text functions are tried on strings first, then
 * ViewOptionsFile does the same through a file in a temporary folder. Reading returns the options
 * together with the lines it left out, so a test can compare what was taken and what was refused.
 */
#include "history/view_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "tests/support/finishes_within.h"
#include "tests/support/temp_folder.h"

using namespace rfv;
using namespace rfv::test;

TEST(ViewOptions, WrittenAndReadBack) {
    ViewOptions o;
    o.maxHold = true;
    o.average = true;
    o.averageCount = 64;
    o.waterfall = true;
    o.waterfallSettings.rows = 1200;
    o.waterfallSettings.followReference = false;
    o.waterfallSettings.top = -20.5;
    o.waterfallSettings.bottom = -110;
    o.waterfallSettings.palette = Palette::Hot;
    o.recordingFolder = "/home/user/Recordings";
    const std::string text = writeViewOptionsText(o);
    EXPECT_EQ(text,
              "MaxHold=1\r\nMinHold=0\r\nAverage=1\r\nAverageCount=64\r\nWaterfall=1\r\n"
              "WaterfallRows=1200\r\nWaterfallRange=Manual\r\nWaterfallTop=-20.5\r\n"
              "WaterfallBottom=-110.0\r\nPalette=Hot\r\nRecordingFolder=/home/user/Recordings\r\n");
    const ViewOptionsText read = readViewOptionsText(text);
    EXPECT_EQ(read.options, o);
    EXPECT_TRUE(read.ignored.empty());

    // The same options now go through the disk: a missing file gives the defaults, and after
    // write() the file must hold exactly the text above, carriage returns included.
    TempFolder folder;
    const ViewOptionsFile file(folder.path);
    EXPECT_EQ(file.read().options, ViewOptions{}) << "no file: the defaults";
    ASSERT_TRUE(file.write(o));
    EXPECT_EQ(TempFolder::read(folder.name("RFV520-view.ini")), text);
    EXPECT_EQ(file.read().options, o);
}

// Lines that cannot be used are left out; values are kept to their ranges.
TEST(ViewOptions, BadLinesAreIgnoredAndValuesKeptToTheirRanges) {
    const ViewOptionsText read = readViewOptionsText(
        "MaxHold=yes\r\n"
        "MinHold=1\r\n"
        "AverageCount=1000\n"
        "WaterfallRows=12\r\n"
        "WaterfallTop=1e5\r\n"
        "WaterfallBottom=-400\r\n"
        "WaterfallRange=Sideways\r\n"
        "Palette=Plaid\r\n"
        "Unknown=3\r\n"
        "no separator\r\n"
        "RecordingFolder=/tmp/a\x01"
        "b\r\n"
        "Average=1");
    const ViewOptions& o = read.options;
    EXPECT_FALSE(o.maxHold);
    EXPECT_TRUE(o.minHold);
    EXPECT_TRUE(o.average);
    // 1000 is brought down to 256 and, below, 12 rows up to 100. A value moved into its range
    // still counts as used, so neither line appears among the ignored ones.
    EXPECT_EQ(o.averageCount, 256);
    EXPECT_EQ(o.waterfallSettings.rows, 100);
    EXPECT_DOUBLE_EQ(o.waterfallSettings.top, 0) << "not a plain number";
    EXPECT_DOUBLE_EQ(o.waterfallSettings.bottom, -300);
    EXPECT_TRUE(o.waterfallSettings.followReference);
    EXPECT_EQ(o.waterfallSettings.palette, Palette::Classic);
    EXPECT_EQ(o.recordingFolder, "");
    EXPECT_EQ(read.ignored, (std::vector<std::string>{"MaxHold=yes", "WaterfallTop=1e5",
                                                      "WaterfallRange=Sideways", "Palette=Plaid",
                                                      "Unknown=3", "no separator",
                                                      "RecordingFolder=/tmp/a\x01"
                                                      "b"}));
    ViewOptions broken;
    // Written as it stands, the part after the line break would become a line of its own and
    // switch the hold on at the next read.
    broken.recordingFolder = "/tmp/a\r\nMaxHold=1";
    EXPECT_EQ(writeViewOptionsText(broken).find("RecordingFolder"), std::string::npos)
        << "a folder that would break its line is not written";
    // MaxHold=1 is a well-formed line here, but it starts after 20000 other characters, so a
    // reader without a limit would take it.
    std::string long_(20000, 'x');
    long_.append("\r\nMaxHold=1");
    EXPECT_FALSE(readViewOptionsText(long_).options.maxHold) << "nothing past the read limit";
}

// A pipe where the file should be is not waited for: the program starts with
// the defaults.
TEST(ViewOptions, APipeInPlaceOfTheFileIsNotWaitedFor) {
    TempFolder folder;
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does.
    ASSERT_EQ(::mkfifo(folder.name("RFV520-view.ini").c_str(), 0600), 0);
    EXPECT_TRUE(finishesWithin(std::chrono::seconds(5), [&] {
        return ViewOptionsFile(folder.path).read().options == ViewOptions{};
    }));
}
