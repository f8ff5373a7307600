// The scan files for frequency-coordination tools against golden files, in
// the C locale and in one that writes a decimal comma.
#include "files/coordination_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using test::CommaDecimalLocale;
using test::TempFolder;

// Golden texts are read whole with the same reader as the files written by the tests, so a
// comparison covers the bytes, line ends included.
std::string golden(const std::string& name) {
    std::string path = RFV_GOLDEN_DIR;
    return TempFolder::read(path.append("/").append(name));
}

// Five points from 470.125 MHz, 25 kHz apart, in dBuV; the third was not
// delivered, the fourth is a hair below 0 dBm.
const std::vector<double> kDbuvLevels{21.75, 22.0, NAN, 106.999, 150.5};
// Has to stay below kDbuvLevels: objects at namespace scope in one file are initialised in the
// order they are defined, so the levels exist when the sweep takes them.
const LevelSweep kSweep{470.125e6, 25e3, kDbuvLevels, UnitDbuv};
const WsmHeader kHeader{"KVA710", "2024-05-01 12:34:56"};

// Both locale tests go through this one function, so they are held to the same bytes. The reason
// in why is printed only when a comparison fails.
void expectGoldenTexts() {
    std::string why;
    EXPECT_EQ(mhzCsvText(kSweep, &why), golden("scan.mhz.csv")) << why;
    EXPECT_EQ(wsmCsvText(kSweep, kHeader, &why), golden("scan.wsm.csv")) << why;
}

TEST(CoordinationExport, GoldenFiles) {
    // Stops here if the golden text came back empty, before anything is compared with it.
    ASSERT_FALSE(golden("scan.mhz.csv").empty());
    expectGoldenTexts();
}

TEST(CoordinationExport, GoldenFilesUnderACommaDecimalLocale) {
    CommaDecimalLocale comma;
    RFV_SKIP_WITHOUT_COMMA_LOCALE(comma);
    char text[16];
    // snprintf follows the decimal separator of the C locale. If it still gave "3.50", the
    // comparison below would pass without having tried a comma at all.
    std::snprintf(text, sizeof text, "%.2f", 3.5);
    ASSERT_STREQ(text, "3,50") << "the locale is in force";
    expectGoldenTexts();
}

TEST(CoordinationExport, AFallingAxisIsWrittenByAscendingFrequency) {
    const std::vector<double> reversed(kDbuvLevels.rbegin(), kDbuvLevels.rend());
    // The same five points from the other end: 470.125 MHz + 4 * 25 kHz = 470.225 MHz, with a
    // negative step and the levels reversed to match.
    const LevelSweep falling{470.225e6, -25e3, reversed, UnitDbuv};
    EXPECT_EQ(mhzCsvText(falling, nullptr), golden("scan.mhz.csv"));
}

TEST(CoordinationExport, NumbersAreWrittenInFull) {
    const std::vector<double> levels{-123456.789, 0.004999};
    const LevelSweep wide{9.4e11, 1.5, levels, UnitDbm};
    EXPECT_EQ(mhzCsvText(wide, nullptr), "940000.000000,-123456.79\r\n940000.000002,0.00\r\n")
        << "1.5 Hz rounds to 2 Hz; nothing cut to a field width";
    // The step is 1 although there is a single point, because a step of 0 is refused as no axis.
    // 500.5 Hz is 0.5005 kHz, written as 0.501, and it is both ends of the range.
    const std::vector<double> one{-60};
    EXPECT_EQ(wsmCsvText(LevelSweep{500.5, 1, one, UnitDbm}, {"KVA730", "x"}, nullptr),
              "Receiver;KVA730\r\nDate/Time;x\r\nRFUnit;dBm\r\n"
              "Frequency Range [kHz];0.501;0.501\r\n0.501;;-60.00\r\n");
}

TEST(CoordinationExport, SweepsThatCannotBeWrittenSayWhy) {
    const std::vector<double> level{40};
    // NaN and infinity both count as not delivered, so this sweep has two points and nothing to
    // write.
    const std::vector<double> none{NAN, INFINITY};
    struct Case {
        LevelSweep sweep;
        const char* why;
    };
    const Case cases[] = {
        {{470e6, 25e3, level, UnitDbuvPerM},
         "the sweep is in dBuV/m, which cannot be taken into dBm"},
        {{470e6, 25e3, none, UnitDbm}, "the sweep holds no delivered point"},
        {{470e6, 25e3, {}, UnitDbm}, "the sweep holds no delivered point"},
        {{470e6, 0, level, UnitDbm}, "the sweep has no frequency axis"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(mhzCsvText(c.sweep, &why));
        EXPECT_EQ(why, c.why);
        // Emptied so that the second check sees a reason given by the WSM writer, not the one left
        // by the MHz writer.
        why.clear();
        EXPECT_FALSE(wsmCsvText(c.sweep, kHeader, &why));
        EXPECT_EQ(why, c.why);
    }
}

TEST(CoordinationExport, FilesAreReplacedWholeOrLeftAsTheyWere) {
    TempFolder dir;
    const std::string mhz = dir.file("scan.csv", "old");
    std::string why;
    ASSERT_TRUE(writeMhzCsv(mhz, kSweep, &why)) << why;
    EXPECT_EQ(TempFolder::read(mhz), golden("scan.mhz.csv"));
    const std::string wsm = dir.name("scan-wsm.csv");
    ASSERT_TRUE(writeWsmCsv(wsm, kSweep, kHeader, &why)) << why;
    EXPECT_EQ(TempFolder::read(wsm), golden("scan.wsm.csv"));

    // A sweep that cannot be written leaves the file as it was.
    const std::vector<double> level{40};
    // Field strength cannot be taken into dBm, so the file must still hold the sweep written
    // above.
    EXPECT_FALSE(writeMhzCsv(mhz, LevelSweep{1e6, 1, level, UnitDbuaPerM}, &why));
    EXPECT_EQ(TempFolder::read(mhz), golden("scan.mhz.csv"));
    EXPECT_FALSE(writeWsmCsv(dir.name("no-folder/scan.csv"), kSweep, kHeader, &why));
    EXPECT_FALSE(why.empty());
}

TEST(CoordinationExport, DateAndTimeInIsoOrder) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 are May 2024. The one-digit hour,
    // minute and second show the padding with zeros.
    t.tm_year = 124;
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 4;
    t.tm_sec = 5;
    EXPECT_EQ(wsmDateTime(t), "2024-05-01 09:04:05");
}

}  // namespace
}  // namespace rfv
