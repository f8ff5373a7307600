// The capture's output on sweeps of a history: what each format writes, the
// hold in place of the sweeps, the limit check's result line, and a target
// that stays as it was until the file is complete.
#include "headless/capture_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "history/sweep_history.h"
#include "tests/history/sweeps.h"
#include "tests/support/temp_folder.h"

namespace rfv {
namespace {

using namespace test;

// Three points 10 MHz apart around 1 GHz.
const SweepShape kThree = shapeOf(3);

// Fixture that gives a test its own folder, target path and history. capture() runs the whole
// course of open, add and take, then finish; tests that look at the folder midway make those calls
// themselves.
class Output : public ::testing::Test {
protected:
    // Reads path at the moment of the call, so a test that wants another target must change path
    // first. The count n matters to an average hold; its default is the 16 in "Average of 16 of 1
    // sweep".
    CaptureOptions options(CaptureFormat format, std::optional<HoldKind> hold = {}, int n = 16) {
        CaptureOptions o;
        o.out = path;
        o.format = format;
        o.hold = hold;
        o.averageCount = n;
        return o;
    }
    // Opens the output, takes a sweep of each set of levels and finishes.
    bool capture(CaptureOutput& out, const std::vector<std::vector<float>>& sweeps,
                 const SweepShape& shape = kThree) {
        std::string why;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns bool.
        EXPECT_TRUE(out.open(history, &why)) << why;
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            // Sweeps lie one second apart from 12:00:03.250 on, so a third one is at 12:00:05.250,
            // the time a hold over three sweeps bears.
            history.add(1714564803250 + std::int64_t(k) * 1000, shape, sweeps[k]);
            EXPECT_TRUE(out.take(history.newest(), 0, &why)) << why;
        }
        // The result is handed back unchecked, because some tests expect finish() to refuse.
        return out.finish(&why);
    }

    TempFolder folder;
    // Must be declared after folder: members are initialised in order of declaration, and this one
    // calls folder.name().
    std::string path = folder.name("out.csv");
    SweepHistory history{1 << 20};
};

TEST_F(Output, TheCsvGrowsBesideTheTargetUntilItIsComplete) {
    folder.file("out.csv", "old\r\n");
    CaptureOutput out(options(CaptureFormat::Csv), std::nullopt);
    std::string why;
    ASSERT_TRUE(out.open(history, &why)) << why;
    // One level needs padding to two decimals, the other rounding: -3.456 becomes -3.46. Both
    // sweeps carry the same time and still make two rows.
    for (float level : {-45.2f, -3.456f}) {
        history.add(1714564803250, kThree, flat(3, level));
        ASSERT_TRUE(out.take(history.newest(), 0, &why)) << why;
    }
    // Both sweeps are taken by now, yet the target must hold its old text until finish().
    EXPECT_EQ(TempFolder::read(path), "old\r\n");
    EXPECT_EQ(folder.entries(), 2u) << "the file and its replacement";
    ASSERT_TRUE(out.finish(&why)) << why;
    EXPECT_EQ(TempFolder::read(path),
              "Time (UTC),990000000,1000000000,1010000000\r\n"
              "2024-05-01T12:00:03.250Z,-45.20,-45.20,-45.20\r\n"
              "2024-05-01T12:00:03.250Z,-3.46,-3.46,-3.46\r\n");
    EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(Output, WithoutASweepNothingIsWrittenAndNothingIsLeft) {
    for (CaptureFormat format : {CaptureFormat::Csv, CaptureFormat::Recording}) {
        folder.file("out.csv", "old\r\n");
        CaptureOutput out(options(format), std::nullopt);
        std::string why;
        // With an empty list the output is opened and finished at once. capture() keeps the reason
        // to itself, so finish() is called again below to read it; it must refuse a second time
        // too.
        EXPECT_FALSE(capture(out, {}));
        EXPECT_FALSE(out.finish(&why));
        EXPECT_EQ(why, "no sweep was captured");
        EXPECT_EQ(TempFolder::read(path), "old\r\n");
        EXPECT_EQ(folder.entries(), 1u);
    }
}

// Each hold as one row; the average in linear power over the last N.
TEST_F(Output, TheHoldIsWrittenInPlaceOfTheSweeps) {
    struct Case {
        std::optional<HoldKind> hold;
        int n;
        CaptureFormat format;
        const char* text;
    };
    // First point: -50, -20, -10 gives max -10 and min -50. The average of 2 takes the last two
    // sweeps: 10*log10((0.01 + 0.1) / 2) = -12.60. At the second point the last sweep has no
    // level, so that average is the -20 of the one before. Without a hold this format writes the
    // last sweep, and the line of its missing point is left out.
    const Case cases[] = {
        {HoldKind::Max, 16, CaptureFormat::Csv,
         "Time (UTC),990000000,1000000000,1010000000\r\n"
         "2024-05-01T12:00:05.250Z,-10.00,-5.00,-30.00\r\n"},
        {HoldKind::Min, 16, CaptureFormat::MhzCsv,
         "990.000000,-50.00\r\n1000.000000,-20.00\r\n1010.000000,-30.00\r\n"},
        {HoldKind::Average, 2, CaptureFormat::MhzCsv,
         "990.000000,-12.60\r\n1000.000000,-20.00\r\n1010.000000,-30.00\r\n"},
        {std::nullopt, 16, CaptureFormat::MhzCsv, "990.000000,-10.00\r\n1010.000000,-30.00\r\n"},
    };
    const float nan = kNaN;
    for (const Case& c : cases) {
        // The history is shared by all cases and keeps the sweeps of earlier ones, while the
        // output is new for each, so a hold must cover just what this output took.
        CaptureOutput out(options(c.format, c.hold, c.n), std::nullopt);
        // An undelivered point is in no hold.
        ASSERT_TRUE(capture(out, {{-50, -5, nan}, {-20, -20, -30}, {-10, nan, -30}}));
        EXPECT_EQ(TempFolder::read(path), c.text);
    }
}

TEST_F(Output, ARecordedHoldIsOneSweep) {
    // Set before options() copies it into the capture's options.
    path = folder.name("hold.rfvrec");
    CaptureOutput out(options(CaptureFormat::Recording, HoldKind::Max), std::nullopt);
    ASSERT_TRUE(capture(out, {{-50, -5, -9}, {-20, -20, -30}}));
    RecordingReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    ASSERT_EQ(reader.sweepCount(), 1u);
    // The higher of the two sweeps point by point: -20 over -50, -5 over -20, -9 over -30.
    EXPECT_TRUE(sameLevels(reader.sweep(0).levels, std::vector<float>{-20, -5, -9}));
}

// A scan file takes dBm only; the target stays as it was.
TEST_F(Output, AScanOfAFieldStrengthSweepIsRefused) {
    folder.file("out.csv", "old\r\n");
    SweepShape fieldStrength = kThree;
    fieldStrength.unit = LevelDbuvPerM;
    CaptureOutput out(options(CaptureFormat::Wsm), std::nullopt);
    // Opening and taking must still succeed, as capture() checks both; the refusal comes from
    // finish().
    EXPECT_FALSE(capture(out, {{1, 2, 3}}, fieldStrength));
    std::string why;
    EXPECT_FALSE(out.finish(&why));
    EXPECT_EQ(TempFolder::read(path), "old\r\n");
    EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(Output, TheLimitLineTellsEverySweepOrTheHold) {
    LimitLines upper;
    upper.upper = LimitLine({{990e6, -50}, {1010e6, -50}});
    LimitLines elsewhere;
    // The three points end at 1010 MHz, so none lies between 2 and 3 GHz.
    elsewhere.upper = LimitLine({{2e9, -50}, {3e9, -50}});
    // -49.6f is not -49.6 as a double: a level on the line, as a float holds it, is on it.
    LimitLines onLine;
    // As a float the level is about -49.5999985, a hair above the line in double, and a plain
    // comparison of the two would fail it.
    onLine.upper = LimitLine({{990e6, -49.6}, {1010e6, -49.6}});
    struct Case {
        std::optional<HoldKind> hold;
        // A reference, so the limit lines above must outlive the table.
        const LimitLines& lines;
        std::vector<std::vector<float>> sweeps;
        const char* text;
        bool failed;
    };
    // A level equal to the line passes, as the -50 in the first row does. In the failing run sweep
    // 2 is 5 dB over and sweep 3 is 10 dB over at 1 GHz, while its -50.5 stays below the line.
    // When no point could be judged, the check counts as failed.
    const Case cases[] = {
        {std::nullopt, upper, {{-60, -50, -70}, {-55, -55, -55}}, "Limits: PASS, 2 sweeps", false},
        {std::nullopt, onLine, {{-49.6f, -49.6f, -49.6f}}, "Limits: PASS, 1 sweep", false},
        {HoldKind::Max, onLine, {{-49.6f, -60, -60}}, "Max hold of 1 sweep: PASS", false},
        {std::nullopt,
         upper,
         {{-60, -60, -60}, {-45, -60, -60}, {-60, -40, -50.5f}},
         "Limits: FAIL in 2 of 3 sweeps, sweep 3 the worst: FAIL 1 point, worst +10.0 dB at "
         "1.0000 GHz",
         true},
        {HoldKind::Max,
         upper,
         {{-60, -60, -60}, {-45, -60, -60}},
         "Max hold of 2 sweeps: FAIL 1 point, worst +5.0 dB at 990.0000 MHz",
         true},
        {HoldKind::Average, upper, {{-60, -60, -60}}, "Average of 16 of 1 sweep: PASS", false},
        {std::nullopt,
         elsewhere,
         {{-60, -60, -60}},
         "Limits not checked: no point lies within the lines (1 sweep)",
         true},
    };
    for (const Case& c : cases) {
        CaptureOutput out(options(CaptureFormat::Csv, c.hold), c.lines);
        // True for the failing cases too: a broken limit does not make finish() fail.
        ASSERT_TRUE(capture(out, c.sweeps));
        EXPECT_EQ(out.limitsText(), c.text);
        EXPECT_EQ(out.limitsFailed(), c.failed) << c.text;
    }
    // Without limit lines there is no result text and no failure, however high the levels are.
    CaptureOutput unchecked(options(CaptureFormat::Csv), std::nullopt);
    ASSERT_TRUE(capture(unchecked, {{-10, -10, -10}}));
    EXPECT_EQ(unchecked.limitsText(), "");
    EXPECT_FALSE(unchecked.limitsFailed());
}

}  // namespace
}  // namespace rfv
