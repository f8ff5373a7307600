#include "display/level_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_table.h"
#include "model/word_list.h"

namespace rfv {
namespace {

constexpr int kSpanZero = 0;
constexpr int kSpan200K = 1;
constexpr int kSpan500K = 2;
constexpr int kSpan1M = 3;
constexpr int kSpan200M = 10;

struct Fixture : ::testing::Test {
    Fixture() {
        presetAnalyzerSettings(settings);
        presetAppOptions(options);
        presetUserCorrectionTables(tables);
    }
    FieldStrengthInput at(double center, int span, int scale, int level = 10, int impedance = 0) {
        settings.centerFrequency = center;
        settings.span = span;
        settings.scale = scale;
        settings.referenceLevel = level;
        settings.impedance = impedance;
        return fieldStrengthInput(settings, options.model);
    }
    AnalyzerSettings settings;
    AppOptions options;
    UserCorrectionTables tables;
    LevelUnits units{settings, options, tables};
};

std::vector<std::string> items(std::span<const std::string_view> list) {
    return {list.begin(), list.end()};
}

// --- Plain units ---------------------------------------------------------

using PlainUnits = Fixture;

TEST_F(PlainUnits, ReferenceShownInEachUnit) {
    struct Case {
        int unit;
        int level;
        double offset;
        int shown;
        const char* axis;
    };
    const Case cases[] = {
        {UnitDbm, -20, 0.0, -20, "dBm"},  {UnitDbuv, -20, 0.0, 87, "dBuV"},
        {UnitDbmv, -20, 0.0, 27, "dBmV"}, {UnitDbv, -20, 0.0, -33, "dBV"},
        {UnitDbm, 10, -0.5, 10, "dBm"},    // 9.5 rounds away from zero
        {UnitDbm, -10, -0.5, -11, "dBm"},  // -10.5 likewise
        {UnitDbuv, 10, 0.4, 117, "dBuV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        settings.referenceUnit = c.unit;
        settings.referenceLevel = c.level;
        settings.referenceOffset = c.offset;
        const UnitsShown shown = units.settingUnits(2, 0);
        ASSERT_TRUE(shown.referenceEdit);
        EXPECT_EQ(*shown.referenceEdit, c.shown);
        ASSERT_TRUE(shown.texts);
        EXPECT_EQ(shown.texts->axis, c.axis);
        EXPECT_EQ(shown.selectedUnit, c.unit);
        EXPECT_TRUE(shown.unitListEnabled);
        EXPECT_EQ(items(shown.unitItems), (std::vector<std::string>{"dBm", "dBuV", "dBmV", "dBV"}));
    }
}

TEST_F(PlainUnits, ReferenceForSettingsAddsTheUnitConstant) {
    const int constants[] = {0, 107, 47, -13, 0, 0, 0, 0};
    for (int unit = 0; unit < 8; ++unit) {
        settings.referenceUnit = unit;
        EXPECT_EQ(units.referenceForSettings(-20), -20 + constants[unit]) << unit;
    }
}

TEST_F(PlainUnits, UnitOutsideTheFourSetsNoTexts) {
    settings.referenceUnit = 6;  // the instrument's spelling of dBuV/m
    const UnitsShown shown = units.settingUnits(2, 0);
    EXPECT_FALSE(shown.texts);
    EXPECT_FALSE(shown.referenceEdit);
    EXPECT_EQ(shown.selectedUnit, 6);
    EXPECT_TRUE(shown.unitListEnabled);
}

TEST(UnitTexts, LogarithmicAndLinear) {
    struct Case {
        int unit;
        int conversion;
        const char* axis;
        const char* marker;
        const char* reference;
    };
    const Case cases[] = {
        {0, 0, "dBm", "Level(dBm)", "Reference(dBm)"},
        {0, 1, "W", "Level(W)", "Reference(dBm)"},
        {1, 1, "uV", "Level(uV)", "Reference(dBuV)"},
        {2, 1, "mV", "Level(mV)", "Reference(dBmV)"},
        {3, 0, "dBV", "Level(dBV)", "Reference(dBV)"},
        {3, 3, "V", "Level(V)", "Reference(dBV)"},  // any conversion but 0 is linear
        {4, 0, "dBuV/m", "Level(dBuV/m)", "Reference(dBuV/m)"},
        {4, 1, "V/m", "Level(V/m)", "Reference(dBuV/m)"},
        {5, 0, "dBuA/m", "Level(dBuA/m)", "Reference(dBuA/m)"},
        {5, 2, "A/m", "Level(A/m)", "Reference(dBuA/m)"},
    };
    for (const auto& c : cases) {
        auto t = unitTexts(c.unit, c.conversion);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->axis, c.axis);
        EXPECT_EQ(t->markerLevel, c.marker);
        EXPECT_EQ(t->referenceCaption, c.reference);
    }
    EXPECT_FALSE(unitTexts(6, 0));
    EXPECT_FALSE(unitTexts(-1, 0));
}

TEST(LinearLevel, Formulas) {
    struct Case {
        int u;
        double x;
        double linear;
    };
    const Case cases[] = {
        {0, 0, 0.0010000000005},
        {0, 30, 1.0000000000005},
        {1, 120, 1.0},
        {2, 60, 1.0},
        {3, 0, 1.0},
        {3, -20, 0.1},
        {4, 120, 1.0},
        {5, 100, 0.1},
        {6, 120, 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(linearLevel(c.u, c.x), c.linear) << c.u;
}

// --- Antenna and probe references ----------------------------------------

using FieldStrength = Fixture;

TEST(CorrectionRows, BuiltInTables) {
    UserCorrectionTables user;
    presetUserCorrectionTables(user);
    struct Case {
        std::optional<CorrectionRow> row;
        std::size_t points;
        std::int32_t first;
        std::int32_t last;
        int valueSum;  // of the gains or factors as listed
        std::int32_t firstValue;
        std::int32_t lastValue;
    };
    const Case cases[] = {
        {antennaRow(0, user), 5, 8000, 10000, 382, -368, 98},
        {antennaRow(1, user), 9, 12500, 16500, 2380, -104, 296},
        {antennaRow(2, user), 11, 17000, 22000, 3863, 326, 84},
        {antennaRow(3, user), 9, 22500, 26500, 3333, 208, 350},
        {antennaRow(5, user), 5, 3000, 5000, 380, 0, 0},
        {antennaRow(6, user), 31, 47000, 62000, 7196, 111, 296},
        {probeRow(0, user), 5, 100, 30000, 29160, 8670, 4010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(c.row);
        ASSERT_EQ(c.row->frequency.size(), c.points);
        ASSERT_EQ(c.row->value.size(), c.points);
        EXPECT_EQ(c.row->frequency.front(), c.first);
        EXPECT_EQ(c.row->frequency.back(), c.last);
        if (c.first != 100) {  // every antenna row has its points 500 apart
            for (std::size_t k = 1; k < c.points; ++k) {
                EXPECT_EQ(c.row->frequency[k] - c.row->frequency[k - 1], 500) << k;
            }
        }
        int sum = 0;
        for (auto v : c.row->value) sum += v;
        EXPECT_EQ(sum, c.valueSum);
        EXPECT_EQ(c.row->value.front(), c.firstValue);
        EXPECT_EQ(c.row->value.back(), c.lastValue);
    }
    auto lp7t = probeRow(0, user);
    EXPECT_EQ(std::vector<int>(lp7t->frequency.begin(), lp7t->frequency.end()),
              (std::vector<int>{100, 1000, 10000, 20000, 30000}));
}

TEST(CorrectionRows, BuiltInTablesInFull) {
    UserCorrectionTables user;
    presetUserCorrectionTables(user);
    const auto steps = [](std::int32_t first, int n) {
        std::vector<std::int32_t> f;
        for (int k = 0; k < n; ++k) f.push_back(first + 500 * k);
        return f;
    };
    struct Case {
        const char* name;
        std::optional<CorrectionRow> row;
        std::vector<std::int32_t> frequencies;
        std::vector<std::int32_t> values;
    };
    const Case cases[] = {
        {"EA11", antennaRow(0, user), steps(8000, 5), {-368, 87, 339, 226, 98}},
        {"EA12",
         antennaRow(1, user),
         steps(12500, 9),
         {-104, 34, 156, 352, 443, 480, 389, 334, 296}},
        {"EA13",
         antennaRow(2, user),
         steps(17000, 11),
         {326, 441, 483, 508, 495, 378, 383, 312, 247, 206, 84}},
        {"EA14",
         antennaRow(3, user),
         steps(22500, 9),
         {208, 290, 509, 448, 415, 375, 365, 373, 350}},
        {"EA15", antennaRow(5, user), steps(3000, 5), {0, 100, 140, 140, 0}},
        {"EA16", antennaRow(6, user), steps(47000, 31), {111, 112, 107, 120, 141, 159, 203, 219,
                                                         217, 211, 199, 190, 200, 230, 235, 241,
                                                         250, 253, 278, 273, 285, 276, 285, 288,
                                                         292, 300, 302, 307, 305, 311, 296}},
        {"LP7T",
         probeRow(0, user),
         {100, 1000, 10000, 20000, 30000},
         {8670, 6920, 5070, 4490, 4010}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.row);
        EXPECT_EQ(std::vector<std::int32_t>(c.row->frequency.begin(), c.row->frequency.end()),
                  c.frequencies);
        EXPECT_EQ(std::vector<std::int32_t>(c.row->value.begin(), c.row->value.end()), c.values);
    }
}

TEST_F(FieldStrength, EachAntennaRowInsideItsRange) {
    // Worked by hand: over a span of 1M the samples run from
    // (c - 501 kHz) to (c + 502 kHz) in steps of 1 kHz; the smallest sample is
    // the first one, x = c - 501 kHz. Ref = (10 L + E + 10005) / 10 - 1000 with
    // L = 10 and E = m d / 10.
    struct Case {
        int row;
        double center;
        int scale;
        int expected;
    };
    const Case cases[] = {
        // EA11, x = 899499: g = 87 + 252*49499/50000 = 336, x/100 = 8994,
        // e = trunc(100*(20 log10(0.2294294884*899.4) + 90) - 336)
        //   = trunc(100*(46.2920 + 90) - 336) = 13293;
        // d = 8: m = 1661, E = 1328, (100 + 1328 + 10005)/10 - 1000 = 143.
        {0, 900e6, 0, 143},
        // d = 40: m = 332, E = 1328, 143.
        {0, 900e6, 1, 143},
        // EA12, x = 1399499: g = 156 + 196*49499/50000 = 350, e = 13663;
        // d = 8: m = 1707, E = 1365 -> 147; d = 40: m = 341, E = 1364 -> 146.
        {1, 1.4e9, 0, 147},
        {1, 1.4e9, 1, 146},
        // EA13, x = 1899499: g = 508 + (-13)*49499/50000 = 496, e = 13782,
        // m = 1722, E = 1377 -> 148.
        {2, 1.9e9, 0, 148},
        // EA14, x = 2399499: g = 509 + (-61)*49499/50000 = 449, e = 14032,
        // m = 1754, E = 1403 -> 150.
        {3, 2.4e9, 0, 150},
        // EA15, x = 399499: g = 100 + 40*49499/50000 = 139, e = 12785,
        // m = 1598, E = 1278 -> 138.
        {5, 400e6, 0, 138},
        // EA16, x = 5499499: g = 241 + 9*49499/50000 = 249, e = 14952;
        // d = 8: m = 1869, E = 1495 -> 160; d = 40: m = 373, E = 1492 -> 159.
        {6, 5.5e9, 0, 160},
        {6, 5.5e9, 1, 159},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto r = antennaReference(c.row, at(c.center, kSpan1M, c.scale), tables);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.expected);
    }
}

TEST_F(FieldStrength, SmallestSampleInsideTheScreen) {
    // EA16 at 5.5 GHz, span 200M (step 200 kHz): the smallest sample is j = 941,
    // x = 5588000 kHz between 5550 and 5600 MHz: g = 253 + 25*38000/50000 = 272,
    // e = trunc(100*(20 log10(0.2294294884*5588) + 90) - 272) = 14943,
    // m = 14943/8 = 1867, E = 1493, (100 + 1493 + 10005)/10 - 1000 = 159.
    auto r = antennaReference(6, at(5.5e9, kSpan200M, 0), tables);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 159);
    // EA11 at 900 MHz, span 200M: the screen runs past both table ends; the
    // smallest sample inside is 1661 counts again (x = 899000) -> 143.
    r = antennaReference(0, at(900e6, kSpan200M, 0), tables);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 143);
}

TEST_F(FieldStrength, ProbeFactorInterpolatedOverTheLogarithm) {
    struct Case {
        double center;
        int span;
        int scale;
        int expected;
    };
    const Case cases[] = {
        // 500 MHz, span 1M: between 100 MHz and 1 GHz, D = log10(10000) - 4 = 0 -> 1;
        // x = 499499: v = trunc((log10(4994) - 3)*(5070 - 6920) + 6920) = 5627,
        // m = 5627/8 = 703 (the last samples tie), E = 562 + 1070 = 1632,
        // (100 + 1632 + 10005)/10 - 1000 = 173.
        {500e6, kSpan1M, 0, 173},
        // d = 40: m = 140, E = 560 + 1070 -> 173.
        {500e6, kSpan1M, 1, 173},
        // 1.5 GHz on FULL (3.3 GHz, step 3300 kHz): smallest at x = 2965200,
        // between 2 and 3 GHz, D = log10(30000) - 4 = 0.477 -> 1;
        // v = trunc((log10(29652) - log10(20000))*(4010 - 4490) + 4490) = 4407,
        // m = 550, E = 440 + 1070 = 1510 -> 161.
        {1.5e9, 14, 0, 161},
        // Exactly on the point at 2 GHz (span ZERO samples only there): the
        // segment from 2 to 3 GHz starts with 4490 (the segment below would end
        // at 5070 - 0.301*580 = 4895): m = 561, E = 448 + 1070 = 1518 -> 162.
        {2e9, kSpanZero, 0, 162},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.center);
        auto r = probeReference(0, at(c.center, c.span, c.scale), tables);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.expected);
    }
}

TEST_F(FieldStrength, ProbeDivisorOutside10MhzTo10Ghz) {
    struct Case {
        const char* what;
        std::array<std::int32_t, 2> frequency;  // 100 kHz
        std::array<std::int32_t, 2> factor;     // 0.01 dB
        double center;
        int expected;
    };
    const Case cases[] = {
        // 100 kHz to 500 kHz, 300 kHz on span 1M: samples -201 to 802 kHz, those
        // from 100 to 499 on the table. F[1] = 500 kHz, F[1]/100 = 5, q = 2:
        // D = log10(5) - 2 = -1.301 (truncates to -1, kept). So
        // v = trunc(log10(x/100) * 2000 / -1.301 + 6000) falls with x; smallest
        // at x/100 = 4: 6000 - 0.60206*1537.27 = 5074.5 -> 5074, 634 counts,
        // E = 507 + 1070 = 1577, (100 + 1577 + 10005)/10 - 1000 = 168.
        // (With D = 1 it would rise: 6000 at x/100 = 1 -> 177.)
        {"below 1 MHz", {1, 5}, {6000, 8000}, 300e3, 168},
        // 10 GHz to 20 GHz, 15 GHz on span 1M. F[1]/100 = 200000, q = 4:
        // D = log10(200000) - 4 = 1.301. At x/100 = 149994 (and every sample up
        // to 150005): v = trunc((5.176089 - 5) * -6000 / 1.301 + 8000) = 7187,
        // 898 counts, E = 718 + 1070 = 1788 -> 189.
        // (With D = 1: 8000 - 1056.6 -> 6943, 867 counts -> 186.)
        {"above 10 GHz", {100000, 200000}, {8000, 2000}, 15e9, 189},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tables.probe.frequency.fill(-200);
        tables.probe.value.fill(0);
        for (int k = 0; k < 2; ++k) {
            tables.probe.frequency[k] = c.frequency[k];
            tables.probe.value[k] = c.factor[k];
        }
        EXPECT_EQ(probeReference(kUserProbeRow, at(c.center, kSpan1M, 0), tables), c.expected);
    }
}

TEST_F(FieldStrength, SamplesRunFrom501StepsBelowTo502Above) {
    // A user antenna with a sharp gain peak at the table point 901.0 MHz:
    // gains -100, +100, -100 dB at 900.9, 901.0, 901.1 MHz. On span 1M the
    // 1004 samples run from c - 501 kHz to c + 502 kHz; stop (c + 503 kHz)
    // is never reached. The peak is the smallest sample where it is sampled:
    // x = 901000, g = 10000, e = trunc(13630.75 - 10000) = 3630, 453 counts,
    // E = 362 -> 46. One kHz beside it g = 10000 - 200 = 9800, e = 3830,
    // 478 counts, E = 382 -> 48.
    tables.antenna.frequency = {9009, 9010, 9011, -200, -200, -200, -200, -200, -200, -200};
    tables.antenna.value = {-10000, 10000, -10000, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        double center;
        int expected;
    };
    const Case cases[] = {
        {901.501e6, 46},  // first sample on the peak
        {901.502e6, 48},  // the peak one kHz below the first sample
        {900.498e6, 46},  // last sample (j = 1003) on the peak
        {900.497e6, 48},  // the peak at stop, one sample past the last
    };
    for (const auto& c : cases) {
        EXPECT_EQ(antennaReference(kUserAntennaRow, at(c.center, kSpan1M, 0), tables), c.expected)
            << c.center;
    }
}

TEST_F(FieldStrength, SeventyFiveOhmIsOnePointEightDbHigher) {
    // EA11 at 900 MHz: 10 L + E = 1428 tenths (142.8 -> 143); with 75 ohm
    // 1446 (144.6 -> 145).
    EXPECT_EQ(antennaReference(0, at(900e6, kSpan1M, 0, 10, 0), tables), 143);
    EXPECT_EQ(antennaReference(0, at(900e6, kSpan1M, 0, 10, 1), tables), 145);
    // LP7T at 500 MHz: 1732 tenths (173.2 -> 173); 1750 (175.0 -> 175).
    EXPECT_EQ(probeReference(0, at(500e6, kSpan1M, 0, 10, 0), tables), 173);
    EXPECT_EQ(probeReference(0, at(500e6, kSpan1M, 0, 10, 1), tables), 175);
    // EA13 at 1.9 GHz: 1477 tenths (147.7 -> 148); 1495 (149.5 -> 150).
    EXPECT_EQ(antennaReference(2, at(1.9e9, kSpan1M, 0, 10, 0), tables), 148);
    EXPECT_EQ(antennaReference(2, at(1.9e9, kSpan1M, 0, 10, 1), tables), 150);
}

TEST_F(FieldStrength, ReferenceLevelEntersInWholeDb) {
    EXPECT_EQ(antennaReference(0, at(900e6, kSpan1M, 0, -20), tables), 113);
    EXPECT_EQ(antennaReference(0, at(900e6, kSpan1M, 0, -60), tables), 73);
}

TEST_F(FieldStrength, NarrowSpansUseTheCenterFrequency) {
    // Below 1 kHz per point the samples would not move. EA11 at 900 MHz:
    // x = 900000, g = 339, e = trunc(100*(46.2978 + 90) - 339) = 13290,
    // m = 1661 -> 143 as on the wider span.
    for (int span : {kSpanZero, kSpan200K, kSpan500K}) {
        EXPECT_EQ(antennaReference(0, at(900e6, span, 0), tables), 143) << span;
        EXPECT_EQ(probeReference(0, at(500e6, span, 0), tables), 173) << span;
    }
}

TEST_F(FieldStrength, NoSampleOnTheTableUsesTheNearestEnd) {
    struct Case {
        double center;
        int expected;
    };
    const Case cases[] = {
        // Above EA11: end 1000 MHz, g = 98, x/100 = 10000,
        // e = trunc(100*(47.2126 + 90) - 98) = 13623, m = 1702, E = 1361 -> 146.
        {2e9, 146},
        // Below: end 800 MHz, g = -368, e = 13895, m = 1736, E = 1388 -> 149.
        {100e6, 149},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(antennaReference(0, at(c.center, kSpan1M, 0), tables), c.expected);
        EXPECT_EQ(antennaReference(0, at(c.center, kSpanZero, 0), tables), c.expected);
    }
    // Above LP7T: end 3 GHz, factor 4010: m = 501, E = 400 + 1070 -> 157.
    EXPECT_EQ(probeReference(0, at(3.2e9, kSpan1M, 0), tables), 157);
}

TEST_F(FieldStrength, UserProbeTableEndsAtItsFirstNegativeFrequency) {
    // Two points, 100 MHz and 1 GHz, with LP7T's factors there; the entries
    // after the negative one would change the result were they read.
    tables.probe.frequency = {1000, 10000, -1, 20000, 30000, 40000, 50000, 60000, 70000, 80000};
    tables.probe.value = {6920, 5070, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(probeReference(1, at(500e6, kSpan1M, 0), tables), 173);
    // 1.5 GHz lies beyond the two points: the end at 1 GHz, factor 5070,
    // m = 633, E = 506 + 1070 = 1576 -> 168.
    EXPECT_EQ(probeReference(1, at(1.5e9, kSpan1M, 0), tables), 168);
}

TEST_F(FieldStrength, UnusableRowsGiveNothing) {
    const auto in = at(900e6, kSpan1M, 0);
    EXPECT_FALSE(antennaReference(-1, in, tables));
    EXPECT_FALSE(antennaReference(7, in, tables));
    EXPECT_FALSE(probeReference(2, in, tables));
    // Preset user tables: every frequency is -200.
    EXPECT_FALSE(antennaReference(kUserAntennaRow, in, tables));
    EXPECT_FALSE(probeReference(kUserProbeRow, in, tables));
    // A user probe table without a negative frequency is not used.
    for (int k = 0; k < kUserTableEntries; ++k) tables.probe.frequency[k] = 1000 * (k + 1);
    EXPECT_FALSE(probeReference(kUserProbeRow, in, tables));
}

TEST_F(FieldStrength, UserAntennaTableWithFewerEntries) {
    // EA11 typed in as user data; the rest keep the preset -200.
    for (int k = 0; k < 5; ++k) {
        tables.antenna.frequency[k] = 8000 + 500 * k;
        tables.antenna.value[k] = std::array{-368, 87, 339, 226, 98}[k];
    }
    EXPECT_EQ(antennaReference(kUserAntennaRow, at(900e6, kSpan1M, 0), tables), 143);
    EXPECT_EQ(antennaReference(kUserAntennaRow, at(5.5e9, kSpan200M, 1), tables),
              antennaReference(0, at(5.5e9, kSpan200M, 1), tables));
}

TEST_F(FieldStrength, SmallestSampleStartsFrom2000Counts) {
    // User rows from 900 MHz to 1.1 GHz, 1 GHz on span 1M at 2 dB/div. Every
    // sample lies above 2000 counts, so 2000 stands: E = 1600.
    tables.antenna.frequency = {9000, 11000, -200, -200, -200, -200, -200, -200, -200, -200};
    tables.antenna.value = {-3000, -3000, 0, 0, 0, 0, 0, 0, 0, 0};
    tables.probe = tables.antenna;
    tables.probe.value = {20000, 20000, 0, 0, 0, 0, 0, 0, 0, 0};
    // Antenna gain -30 dB: the smallest sample would be x = 999499,
    // e = trunc(100*(20 log10(0.2294294884*999.4) + 90) + 3000) = 16720, 2090
    // counts (E = 1672 -> 177); capped: (100 + 1600 + 10005)/10 - 1000 = 170.
    EXPECT_EQ(antennaReference(kUserAntennaRow, at(1e9, kSpan1M, 0), tables), 170);
    // Probe factor 200 dB: 20000/8 = 2500 counts (E = 2000 + 1070 -> 317);
    // capped: E = 1600 + 1070, (100 + 2670 + 10005)/10 - 1000 = 277.
    EXPECT_EQ(probeReference(kUserProbeRow, at(1e9, kSpan1M, 0), tables), 277);
    // ZERO span: the center frequency's correction is the one sample, capped alike.
    EXPECT_EQ(antennaReference(kUserAntennaRow, at(1e9, kSpanZero, 0), tables), 170);
    EXPECT_EQ(probeReference(kUserProbeRow, at(1e9, kSpanZero, 0), tables), 277);
}

TEST_F(FieldStrength, OutsideValuesStayInRange) {
    // Frequencies from a user file, a center frequency from a settings file:
    // nothing may overflow; the results only have to be defined.
    tables.antenna.frequency = {0, 1, 2147483647, -1, 0, 0, 0, 0, 0, 0};
    tables.antenna.value = {2147483647, -2147483647 - 1, 2147483647, 0, 0, 0, 0, 0, 0, 0};
    tables.probe = tables.antenna;
    for (double center : {0.0, -1e9, 1e300, -1e300, 2e14}) {
        for (int span : {kSpanZero, kSpan1M, 14}) {
            (void)antennaReference(kUserAntennaRow, at(center, span, 0, 2147483647), tables);
            (void)probeReference(kUserProbeRow, at(center, span, 1, -2147483647 - 1), tables);
        }
    }
    settings.span = 99;  // outside the span table
    options.model = 7;   // outside the model table
    EXPECT_TRUE(antennaReference(0, fieldStrengthInput(settings, options.model), tables));
}

// --- The unit refreshes --------------------------------------------------

using UnitRefresh = Fixture;

TEST_F(UnitRefresh, ElectricFieldSettings) {
    at(900e6, kSpan1M, 0);
    settings.measurementMode = MeasEf;
    settings.efAntenna = 0;
    settings.referenceOffset = 2.5;
    const UnitsShown shown = units.settingUnits(2, 0);
    EXPECT_EQ(units.convertedReference(), 143);
    EXPECT_EQ(shown.referenceEdit, 146);  // 145.5 away from zero
    ASSERT_TRUE(shown.texts);
    EXPECT_EQ(shown.texts->axis, "dBuV/m");
    EXPECT_EQ(shown.selectedUnit, UnitDbuvPerM);
    EXPECT_FALSE(shown.unitListEnabled);
    EXPECT_EQ(items(shown.unitItems),
              (std::vector<std::string>{"dBm", "dBuV", "dBmV", "dBV", "dBuV/m", "dBuA/m"}));
    // The top edge of the traces: convertedReference, the offset comes on top.
    EXPECT_EQ(units.referenceForSettings(10), 143);
}

TEST_F(UnitRefresh, MagneticFieldSettings) {
    at(500e6, kSpan1M, 0);
    settings.measurementMode = MeasMf;
    settings.mfProbe = 0;
    const UnitsShown shown = units.settingUnits(2, 0);
    EXPECT_EQ(shown.referenceEdit, 173);
    ASSERT_TRUE(shown.texts);
    EXPECT_EQ(shown.texts->markerLevel, "Level(dBuA/m)");
    EXPECT_EQ(shown.selectedUnit, UnitDbuaPerM);
    EXPECT_FALSE(shown.unitListEnabled);
    EXPECT_EQ(shown.unitItems.size(), 6u);
}

TEST_F(UnitRefresh, SettingsByTraceKind) {
    at(900e6, kSpan1M, 0);
    settings.measurementMode = MeasEf;
    settings.efAntenna = 3;  // not used: the kind names the antenna
    EXPECT_EQ(units.settingUnits(10, 0).referenceEdit, 143);
    // A loaded dBuV/m record brings its own reference.
    EXPECT_EQ(units.settingUnits(28, 77).referenceEdit, 77);
    EXPECT_EQ(units.convertedReference(), 77);
    // Another kind keeps the last value.
    EXPECT_EQ(units.settingUnits(30, 12).referenceEdit, 77);
    // An unusable row too.
    EXPECT_EQ(units.settingUnits(15, 0).referenceEdit, 77);
}

TEST_F(UnitRefresh, TraceKinds) {
    at(900e6, kSpan1M, 0);
    settings.referenceUnit = UnitDbmv;
    struct Case {
        int kind;
        int record;
        int selected;
        const char* axis;  // nullptr: texts left
        int edit;          // INT32_MIN: edit left
        int level;         // referenceLevel afterwards
    };
    constexpr int kLeft = -2147483647 - 1;
    const Case cases[] = {
        {0, 0, UnitDbmv, "dBmV", 57, 10},
        {2, 0, UnitDbmv, "dBmV", 57, 10},
        // EA12 lies above 900 MHz: its end at 1250 MHz, g = -104, e = 14019,
        // m = 1752, E = 1401 -> 150.
        {11, 0, UnitDbuvPerM, "dBuV/m", 150, 10},
        // LP7T at 900 MHz: x = 899499, v = 5155, m = 644, E = 515 + 1070 -> 169.
        {16, 0, UnitDbuaPerM, "dBuA/m", 169, 10},
        {29, 55, UnitDbuaPerM, "dBuA/m", 55, 10},
        {30, 0, UnitDbm, "dBm", 10, 10},
        {32, 97, UnitDbuv, "dBuV", 97, -10},
        {35, 27, UnitDbmv, "dBmV", 27, -20},
        {36, -23, UnitDbv, "dBV", -23, -10},
        {5, 0, UnitDbmv, nullptr, kLeft, 10},
        {40, 0, UnitDbmv, nullptr, kLeft, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        settings.referenceLevel = 10;
        const UnitsShown shown = units.traceUnits(c.kind, c.record);
        EXPECT_EQ(shown.selectedUnit, c.selected);
        EXPECT_EQ(shown.unitListEnabled, c.selected < UnitDbuvPerM);
        if (c.axis) {
            ASSERT_TRUE(shown.texts);
            EXPECT_EQ(shown.texts->axis, c.axis);
        } else {
            EXPECT_FALSE(shown.texts);
        }
        if (c.edit == kLeft) {
            EXPECT_FALSE(shown.referenceEdit);
        } else {
            EXPECT_EQ(shown.referenceEdit, c.edit);
        }
        EXPECT_EQ(settings.referenceLevel, c.level);
    }
}

TEST_F(UnitRefresh, ReferenceForTraceByKind) {
    at(900e6, kSpan1M, 0);
    settings.referenceUnit = UnitDbuv;
    struct Case {
        int kind;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {0, 117},          {1, 117},           {2, 117},           {10, 143}, {20, 143},
        {30, 66},          {28, 66},           {32, 117},          {35, 57},  {37, -3},
        {26, 169},         {17, 169},  // the preset user probe table keeps the last value
        {3, std::nullopt}, {19, std::nullopt}, {40, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(units.referenceForTrace(10, c.kind, 66), c.expected) << c.kind;
    }
}

}  // namespace
}  // namespace rfv
