// The limit check as a golden table: lines in dBm against sweeps of a few
// points, what passes, what fails and by how much, where.
#include "limits/limit_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rfv {
namespace {

// Frequencies are in hertz throughout, so the tables multiply by this.
constexpr double MHz = 1e6;

LimitLine line(std::vector<LimitPoint> points) {
    return LimitLine(std::move(points));
}

// The upper line at -50 dBm over 100-200 MHz.
const LimitLine kFlat = line({{100 * MHz, -50}, {200 * MHz, -50}});
// -50 dBm up to 150 MHz, -40 dBm above: a vertical step.
const LimitLine kStep =
    line({{100 * MHz, -50}, {150 * MHz, -50}, {150 * MHz, -40}, {200 * MHz, -40}});
// -40 dBm at 10 MHz to -60 dBm at 1 GHz: 100 MHz is halfway in log frequency.
const LimitLine kDecades = line({{10 * MHz, -40}, {1000 * MHz, -60}});

// Point i lies at startHz + i * stepHz; the step may be negative, and 0 means there is no
// frequency axis. In calls such as checkLimits(at(...).view(), lines) the temporary Sweep lives
// until the whole expression ends, so its levels are there for the length of the check.
struct Sweep {
    double startHz, stepHz;
    std::vector<double> levels;
    int unit = UnitDbm;
    LevelSweep view() const { return {startHz, stepHz, levels, unit}; }
};

// A sweep of one point at f.
Sweep at(double f, double level, int unit = UnitDbm) {
    // With a single point the step moves nothing, but it must not be 0, or the sweep would be
    // judged to have no frequency axis.
    return {f, 100e3, {level}, unit};
}

// One row of the golden table. An empty line, {}, means that side has no limit; what names the row
// in a failure message.
struct Case {
    const char* what;
    LimitLine upper, lower;
    Interpolation how;
    Sweep sweep;
    LimitVerdict verdict;
    int failing;
    // Positive is dB beyond the line, on either side; negative is the room left to the nearest
    // line, and 0 is exactly on it, which passes.
    double worstExcess;  // checked when something was judged
    // The frequency of the point that gave worstExcess, not of a corner of the line.
    double worstHz;
};

// The rows copy kFlat, kStep and kDecades, so the table must stay below them: objects in one
// source file are initialised in order of definition. In the falling-axis row the points lie at
// 200, 175, 150, 125 and 100 MHz, all at -41. The first two are 1 dB under -40; the other three
// are 9 dB over -50, the step counting as its stricter level. The worst is reported at 100 MHz,
// not 150, because ties go to the first point walking upwards in frequency.
const Case kCases[] = {
    {"-50.00 on the line passes",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, -50.00),
     LimitVerdict::Pass,
     0,
     0,
     150 * MHz},
    {"-49.99 fails",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, -49.99),
     LimitVerdict::Fail,
     1,
     0.01,
     150 * MHz},
    {"both ends of the range are judged",
     kFlat,
     {},
     Interpolation::Linear,
     {100 * MHz, 100 * MHz, {-49.99, -49.5, 0}},
     LimitVerdict::Fail,
     2,
     0.5,
     200 * MHz},
    {"outside the range nothing is judged",
     kFlat,
     {},
     Interpolation::Linear,
     {99.9 * MHz, 100.2 * MHz, {0, 0}},
     LimitVerdict::NothingJudged,
     0,
     0,
     0},
    {"outside the range is ignored beside a judged point",
     kFlat,
     {},
     Interpolation::Linear,
     {99.9 * MHz, 50.1 * MHz, {0, -55, 0}},
     LimitVerdict::Pass,
     0,
     -5,
     150 * MHz},
    {"a point not delivered is not judged",
     kFlat,
     {},
     Interpolation::Linear,
     {140 * MHz, 10 * MHz, {NAN, -51, INFINITY}},
     LimitVerdict::Pass,
     0,
     -1,
     150 * MHz},
    {"below the step the lower level holds",
     kStep,
     {},
     Interpolation::Linear,
     at(149.9 * MHz, -45),
     LimitVerdict::Fail,
     1,
     5,
     149.9 * MHz},
    {"above the step the upper level holds",
     kStep,
     {},
     Interpolation::Linear,
     at(150.1 * MHz, -45),
     LimitVerdict::Pass,
     0,
     -5,
     150.1 * MHz},
    {"on the step the strictest level holds",
     kStep,
     {},
     Interpolation::Linear,
     at(150 * MHz, -45),
     LimitVerdict::Fail,
     1,
     5,
     150 * MHz},
    {"a lower line's step holds its highest level",
     {},
     kStep,
     Interpolation::Linear,
     at(150 * MHz, -45),
     LimitVerdict::Fail,
     1,
     5,
     150 * MHz},
    {"points given unsorted make the same step",
     line({{200 * MHz, -40}, {150 * MHz, -50}, {100 * MHz, -50}, {150 * MHz, -40}}),
     {},
     Interpolation::Linear,
     at(149.9 * MHz, -45),
     LimitVerdict::Fail,
     1,
     5,
     149.9 * MHz},
    {"a step given the other way round rises from -50 to -40 before it",
     line({{100 * MHz, -50}, {150 * MHz, -40}, {150 * MHz, -50}, {200 * MHz, -40}}),
     {},
     Interpolation::Linear,
     at(149 * MHz, -45),
     LimitVerdict::Pass,
     0,
     -4.8,
     149 * MHz},
    {"log interpolation: halfway between the decades -50 passes",
     kDecades,
     {},
     Interpolation::LogFrequency,
     at(100 * MHz, -50),
     LimitVerdict::Pass,
     0,
     0,
     100 * MHz},
    {"log interpolation: -49.99 fails",
     kDecades,
     {},
     Interpolation::LogFrequency,
     at(100 * MHz, -49.99),
     LimitVerdict::Fail,
     1,
     0.01,
     100 * MHz},
    {"linear interpolation at 100 MHz lies 90/990 of the way",
     kDecades,
     {},
     Interpolation::Linear,
     at(100 * MHz, -49.99),
     LimitVerdict::Pass,
     0,
     -49.99 - (-40 - 20 * 90.0 / 990.0),
     100 * MHz},
    {"dBuV: the line is 57 dBuV, 57.00 passes",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, 57.00, UnitDbuv),
     LimitVerdict::Pass,
     0,
     0,
     150 * MHz},
    {"dBuV: 57.01 fails",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, 57.01, UnitDbuv),
     LimitVerdict::Fail,
     1,
     0.01,
     150 * MHz},
    {"dBV: the line is -63 dBV",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, -62.5, UnitDbv),
     LimitVerdict::Fail,
     1,
     0.5,
     150 * MHz},
    {"dBuV/m cannot be compared with dBm",
     kFlat,
     {},
     Interpolation::Linear,
     at(150 * MHz, -100, UnitDbuvPerM),
     LimitVerdict::UnitNotConvertible,
     0,
     0,
     0},
    {"a lower line fails below it",
     {},
     kFlat,
     Interpolation::Linear,
     at(150 * MHz, -50.25),
     LimitVerdict::Fail,
     1,
     0.25,
     150 * MHz},
    {"between the lines the nearest sets the worst",
     kFlat,
     line({{100 * MHz, -60}, {200 * MHz, -60}}),
     Interpolation::Linear,
     {120 * MHz, 10 * MHz, {-52, -59, -55}},
     LimitVerdict::Pass,
     0,
     -1,
     130 * MHz},
    {"a falling frequency axis is walked upwards",
     kStep,
     {},
     Interpolation::Linear,
     {200 * MHz, -25 * MHz, {-41, -41, -41, -41, -41}},
     LimitVerdict::Fail,
     3,
     9,
     100 * MHz},
    {"without a frequency axis nothing is judged",
     kFlat,
     {},
     Interpolation::Linear,
     {150 * MHz, 0, {-40}},
     LimitVerdict::NoFrequencyAxis,
     0,
     0,
     0},
    {"without lines there is nothing to check",
     {},
     {},
     Interpolation::Linear,
     at(150 * MHz, 0),
     LimitVerdict::NoLines,
     0,
     0,
     0},
};

TEST(LimitCheck, GoldenTable) {
    for (const Case& c : kCases) {
        // Names the row in every failure below, which otherwise would show only the numbers.
        SCOPED_TRACE(c.what);
        LimitLines lines{c.upper, c.lower, c.how};
        const LimitCheck r = checkLimits(c.sweep.view(), lines);
        EXPECT_EQ(r.verdict, c.verdict);
        // Checked for unjudged rows too, where it has to be 0.
        EXPECT_EQ(r.failingPoints, c.failing);
        if (r.judged()) {
            // -49.99 - -50 is not exactly 0.01 in binary, hence the tolerance.
            EXPECT_NEAR(r.worstExcessDb, c.worstExcess, 1e-9);
            EXPECT_DOUBLE_EQ(r.worstFrequencyHz, c.worstHz);
        }
    }
}

TEST(LimitCheck, WorstPointIsTheFirstOfTheFarthestAndNamesItsIndexAndLine) {
    LimitLines lines{kFlat, line({{100 * MHz, -60}, {200 * MHz, -60}})};
    // From 100 MHz up the excesses are 10 under the lower line, 5 over the upper, 2 under, 10
    // under and 1 over. Every point fails, and the second 10 does not replace the first, so the
    // index stays 0.
    const Sweep s{100 * MHz, 10 * MHz, {-70, -45, -62, -70, -49}};
    const LimitCheck r = checkLimits(s.view(), lines);
    EXPECT_EQ(r.verdict, LimitVerdict::Fail);
    EXPECT_EQ(r.judgedPoints, 5);
    EXPECT_EQ(r.failingPoints, 5);
    EXPECT_DOUBLE_EQ(r.worstExcessDb, 10);
    EXPECT_EQ(r.worstIndex, 0u) << "-70 at 100 MHz ties with 130 MHz";
    EXPECT_EQ(r.worstSide, LimitSide::Lower);
}

// One checker keeps the last axis's frequencies: sweeps on other axes, also
// of as many points, are judged on their own frequencies.
TEST(LimitCheck, ACheckerTakesEachSweepOnItsOwnAxis) {
    const std::vector<double> levels{-45, -49, -52, -44, -60};
    // The second and third sweeps have as many points as the first but another start or direction;
    // the fourth has the first one's axis in another unit; the fifth has its start and step but
    // fewer points. Comparing just the count, or just start and step, would therefore mistake one
    // axis for another.
    const Sweep sweeps[] = {{120 * MHz, 10 * MHz, levels},
                            {145 * MHz, 10 * MHz, levels},
                            {190 * MHz, -10 * MHz, levels},
                            {120 * MHz, 10 * MHz, levels, UnitDbmv},
                            {120 * MHz, 10 * MHz, {-45, -49}}};
    for (Interpolation how : {Interpolation::LogFrequency, Interpolation::Linear}) {
        // Created outside the sweep loop so that it carries its frequencies from one sweep to the
        // next. Each interpolation begins with a new one.
        LimitChecker checker;
        const LimitLines lines{kStep, kDecades, how};
        for (const Sweep& s : sweeps) {
            const LimitCheck once = checkLimits(s.view(), lines);
            const LimitCheck r = checker.check(s.view(), lines);
            EXPECT_EQ(r.failingPoints, once.failingPoints);
            EXPECT_EQ(r.judgedPoints, once.judgedPoints);
            // Compared exactly, not within a tolerance: keeping frequencies may not change even
            // the last digit of a result.
            EXPECT_EQ(r.worstExcessDb, once.worstExcessDb);
            EXPECT_EQ(r.worstIndex, once.worstIndex);
        }
    }
    // The answers themselves, for the sweep that starts at 145 MHz: -45
    // below the step fails by 5, the rest lies above it and passes.
    const LimitCheck r = checkLimits(sweeps[1].view(), LimitLines{kStep, {}});
    // With the frequencies of the 120 MHz axis left over, the same levels would fail at 120, 130
    // and 150 MHz, three points, with the worst 6 dB at index 3. The expected values tell the two
    // axes apart.
    EXPECT_EQ(r.failingPoints, 1);
    EXPECT_EQ(r.worstIndex, 0u);
    EXPECT_DOUBLE_EQ(r.worstExcessDb, 5);
}

TEST(LimitCheck, StatusTexts) {
    // 12 points over the line, the worst 3.4 dB over it at 1.0021 GHz.
    LimitLines lines{line({{1 * 1000 * MHz, -50}, {1.1 * 1000 * MHz, -50}}), {}};
    Sweep fail{1000 * MHz, 100e3, std::vector<double>(40, -60)};
    // Indices 10 to 21 are the 12 points, 1 dB over the line. The last is then raised to 3.4 dB
    // over, at 1000 MHz + 21 * 100 kHz = 1002.1 MHz.
    for (int i = 10; i < 22; ++i) fail.levels[static_cast<std::size_t>(i)] = -49;
    fail.levels[21] = -46.6;
    EXPECT_EQ(limitStatusText(checkLimits(fail.view(), lines)),
              "FAIL 12 points, worst +3.4 dB at 1.0021 GHz");

    EXPECT_EQ(limitStatusText(checkLimits(at(1050 * MHz, -50.004).view(), lines)), "PASS");
    // 0.01 dB would round to +0.0 with one decimal, so a small excess is given two.
    EXPECT_EQ(limitStatusText(checkLimits(at(1050 * MHz, -49.99).view(), lines)),
              "FAIL 1 point, worst +0.01 dB at 1.0500 GHz")
        << "a failure never reads +0.0";
    // The level is far above the line, yet there is no verdict: a field strength has no fixed
    // relation to dBm, so the text names both units instead.
    EXPECT_EQ(limitStatusText(checkLimits(at(1050 * MHz, 0, UnitDbuaPerM).view(), lines)),
              "Limits not checked: the trace is in dBuA/m, the lines in dBm");
    EXPECT_EQ(limitStatusText(checkLimits(at(5 * MHz, 0).view(), lines)),
              "Limits not checked: no point lies within the lines");
    // A step of 0 is what marks the missing axis here, as in the golden table.
    EXPECT_EQ(limitStatusText(checkLimits(Sweep{0, 0, {0}}.view(), lines)),
              "Limits not checked: the sweep has no frequency axis");
    // Having no lines is not reported as a problem: the text is empty, unlike the cases above
    // where lines exist but could not be applied.
    EXPECT_EQ(limitStatusText(checkLimits(at(5 * MHz, 0).view(), LimitLines{})), "");
    // Below 1 MHz the frequency is given in kHz, again with four decimals.
    EXPECT_EQ(limitStatusText(checkLimits(at(470.5e3, 0).view(),
                                          LimitLines{line({{1e3, -90}, {1e6, -90}}), {}})),
              "FAIL 1 point, worst +90.0 dB at 470.5000 kHz");
}

TEST(LimitLine, LevelsAtAStepAndOutsideTheRange) {
    EXPECT_EQ(kStep.levelAt(99.9 * MHz, LimitSide::Upper, Interpolation::Linear), std::nullopt);
    EXPECT_EQ(kStep.levelAt(200.1 * MHz, LimitSide::Upper, Interpolation::Linear), std::nullopt);
    // At the step both levels apply, and the side picks the stricter: the lowest for an upper
    // line, the highest for a lower one.
    EXPECT_EQ(kStep.levelAt(150 * MHz, LimitSide::Upper, Interpolation::Linear), -50);
    EXPECT_EQ(kStep.levelAt(150 * MHz, LimitSide::Lower, Interpolation::Linear), -40);
    EXPECT_EQ(kStep.levelAt(200 * MHz, LimitSide::Upper, Interpolation::Linear), -40);
    // log(100/10) / log(1000/10) = 1/2, so the level is halfway from -40 to -60. Interpolated
    // linearly it would be about -41.8.
    EXPECT_NEAR(*kDecades.levelAt(100 * MHz, LimitSide::Upper, Interpolation::LogFrequency), -50,
                1e-12);
    // A single point judges its own frequency alone.
    const LimitLine one = line({{100 * MHz, -50}});
    // There is no segment to interpolate in, so the frequency has to match the point itself; 0.1
    // MHz away there is no level.
    EXPECT_EQ(one.levelAt(100 * MHz, LimitSide::Upper, Interpolation::LogFrequency), -50);
    EXPECT_EQ(one.levelAt(100.1 * MHz, LimitSide::Upper, Interpolation::Linear), std::nullopt);
}

TEST(LimitLine, PointsNoLineCanHoldAreLeftOut) {
    // Each point but the last breaks one rule: a frequency of 0, below 0 or not a number, a level
    // that is not a number, a frequency too high at 2 THz, a level past -500. Logarithmic
    // interpolation could not use a frequency of 0 or less.
    const LimitLine l = line({{0, -50},
                              {-5, -50},
                              {NAN, 0},
                              {100 * MHz, NAN},
                              {2e12, 0},
                              {100 * MHz, -501},
                              {100 * MHz, -50}});
    // The size must be asserted before points()[0] is read, since an empty line would have no
    // first point.
    ASSERT_EQ(l.points().size(), 1u);
    EXPECT_EQ(l.points()[0], (LimitPoint{100 * MHz, -50}));
    // Gives the reason in words for a point that a line would silently leave out.
    EXPECT_EQ(limitPointProblem({0, -50}), "the frequency is not above 0 Hz");
    EXPECT_EQ(limitPointProblem({1e6, 600}), "the level is beyond +-500 dB");
}

TEST(LimitCheck, ASweepAsALineFollowsItInDbmWithTheOffset) {
    // In 50 ohms dBuV is dBm + 107, so 57 becomes -50 and, with the 3 dB offset, -47; 60 becomes
    // -44. The missing level at 200 MHz gives no point, so the line ends at 150 MHz.
    const Sweep s{100 * MHz, 50 * MHz, {57, 60, NAN}, UnitDbuv};
    const std::optional<LimitLine> l = lineFromSweep(s.view(), 3);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->points().size(), 2u);
    EXPECT_EQ(l->points()[0], (LimitPoint{100 * MHz, -47}));
    EXPECT_EQ(l->points()[1], (LimitPoint{150 * MHz, -44}));
    // Levels that cannot be turned into dBm give no line at all, not an empty one, so callers have
    // to test the result before using it.
    EXPECT_FALSE(lineFromSweep(Sweep{100 * MHz, 1, {0}, UnitDbuvPerM}.view(), 0));
}

}  // namespace
}  // namespace rfv
