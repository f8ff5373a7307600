/*
 * Checks the dialog that switches marker readings between logarithmic and linear, and the texts
 * and reference value shown after a switch. The first two tests build a MarkerConversion from a
 * conversion, a unit position and a reference unit, read its texts and check state, and look at
 * the choice it returns on closing. The last test hands settings to unitsAfterConversion, whose
 * texts and reference value can both be absent. A conversion of 2 or 3 can come in, but the choice
 * going out is 0 for logarithmic or 1 for linear.
 */
#include "display/marker_conversion.h"

#include <gtest/gtest.h>

namespace rfv {
namespace {

TEST(MarkerConversion, RadioTextsAndCheckOnOpening) {
    struct Case {
        int conversion;
        int unitPosition;
        int referenceUnit;
        const char* logarithmic;
        const char* linear;
        bool linearChecked;
    };
    // Positions 4 and 5 pick the field-strength texts whatever the reference unit is: position 4
    // appears with units 0 and 2 and gives the same pair.
    const Case cases[] = {
        {0, 0, 0, "dBm", "W", false},
        {1, 1, 1, "dBuV", "uV", true},
        {0, 2, 2, "dBmV", "mV", false},
        {1, 3, 3, "dBV", "V", true},
        {0, 4, 0, "dBuV/m", "V/m", false},
        {1, 4, 2, "dBuV/m", "V/m", true},
        {0, 5, 0, "dBuA/m", "A/m", false},
        {1, 5, 3, "dBuA/m", "A/m", true},
        {0, 0, 6, "dBm", "W", false},  // another unit keeps dBm and W
        // Reported by the instrument: DBV and V are shown as linear texts, so
        // the dialog offers the linear choice with the shown unit's texts.
        {2, 0, 0, "dBm", "W", true},
        {3, 4, 0, "dBuV/m", "V/m", true},
        {2, 5, 0, "dBuA/m", "A/m", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conversion << " " << c.unitPosition);
        MarkerConversion dialog(c.conversion, c.unitPosition, c.referenceUnit);
        EXPECT_EQ(dialog.logarithmicText(), c.logarithmic);
        EXPECT_EQ(dialog.linearText(), c.linear);
        EXPECT_EQ(dialog.linearChecked(), c.linearChecked);
        EXPECT_EQ(dialog.result(), c.linearChecked ? 1 : 0);
    }
}

TEST(MarkerConversion, ThePresentSettingSendsNothing) {
    struct Case {
        int conversion;
        bool chooseLinear;
        bool accepted;
        bool change;
        int newConversion;
    };
    // A change is judged against the conversion passed in, not against the button: 3 opens with
    // linear checked, yet accepting linear still reports a change to 1.
    const Case cases[] = {
        {0, false, true, false, 0}, {1, true, true, false, 0},    // present setting
        {0, true, false, false, 0}, {1, false, false, false, 0},  // cancelled
        {0, true, true, true, 1},   {1, false, true, true, 0},
        {2, false, true, true, 0},  {3, true, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conversion << " " << c.chooseLinear);
        MarkerConversion dialog(c.conversion, 0, 0);
        dialog.checkLinear(c.chooseLinear);
        const ConversionChoice choice = dialog.close(c.accepted);
        EXPECT_EQ(choice.change, c.change);
        if (choice.change) {
            EXPECT_EQ(choice.conversion, c.newConversion);
        }
    }
}

TEST(MarkerConversion, UnitsAfterTheChange) {
    AnalyzerSettings s;
    presetAnalyzerSettings(s);
    s.referenceUnit = 1;
    s.referenceLevel = -20;
    s.referenceOffset = -0.5;
    s.conversion = 1;
    ConversionShown shown = unitsAfterConversion(s, 1);
    ASSERT_TRUE(shown.texts);
    EXPECT_EQ(shown.texts->axis, "uV");
    // The half is rounded away from zero, so -20.5 becomes -21 and the sum is 86; rounding to even
    // would give 87.
    EXPECT_EQ(shown.referenceEdit, 86);  // round(-20.5) + 107
    shown = unitsAfterConversion(s, 4);
    ASSERT_TRUE(shown.texts);
    EXPECT_EQ(shown.texts->markerLevel, "Level(V/m)");
    EXPECT_FALSE(shown.referenceEdit);
    s.conversion = 0;
    shown = unitsAfterConversion(s, 5);
    ASSERT_TRUE(shown.texts);
    EXPECT_EQ(shown.texts->axis, "dBuA/m");
    // Unit 6 yields neither texts nor a reference value here, although the dialog still opens with
    // dBm and W for it.
    s.referenceUnit = 6;
    shown = unitsAfterConversion(s, 0);
    EXPECT_FALSE(shown.texts);
    EXPECT_FALSE(shown.referenceEdit);
}

}  // namespace
}  // namespace rfv
