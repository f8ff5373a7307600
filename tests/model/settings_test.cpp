#include "model/settings.h"

#include <gtest/gtest.h>

#include "model/model_table.h"
#include "model/word_list.h"

using namespace rfv;

TEST(Preset, WordsOfThePresetIndexes) {
    AnalyzerSettings s;
    presetAnalyzerSettings(s);
    EXPECT_EQ(findModel(0)->spanWords().wordOr(s.span), "20M");
    EXPECT_EQ(findModel(0)->rbwWords().wordOr(s.rbw), "100K");
    EXPECT_EQ(findModel(kModelKva710E)->rbwWords().wordOr(s.rbw), "120K");
    EXPECT_EQ(vbwWords.wordOr(s.vbw), "10K");
    EXPECT_EQ(s.averageCount, 256);
    EXPECT_EQ(s.maxHoldCount, 0);
    EXPECT_EQ(s.minHoldCount, 0);
}

TEST(Preset, KeepsTheFieldsItDoesNotOwn) {
    AnalyzerSettings s;
    s.zonePosition = 12;
    s.markerFrequency = 5e6;
    AppOptions o;
    o.detailedTrace = 1;
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    EXPECT_EQ(s.zonePosition, 12);
    EXPECT_EQ(s.markerFrequency, 5e6);
    EXPECT_EQ(o.detailedTrace, 1);
    EXPECT_EQ(o.traceColor[2], 0x0000FFu);  // red: red is the low byte
    EXPECT_EQ(o.traceColor[3], 0xFF0000u);  // blue
    EXPECT_EQ(o.cursorColor[4], 0x00FFFFu);
    LinkState l;
    presetLinkState(l);
    EXPECT_EQ(l.instrumentVersion, "VER*.**");
}

TEST(ModelTable, FullSpanAndEmptySlots) {
    EXPECT_EQ(findModel(1)->spanWords().wordOr(15), "FULL");
    EXPECT_EQ(findModel(1)->spanStep(15), 85000);
    EXPECT_EQ(findModel(0)->fullSpanIndex(), 14);
    EXPECT_EQ(findModel(0)->spanStep(14), 33000);
    EXPECT_FALSE(findModel(0)->spanWords().at(15).has_value());
    EXPECT_FALSE(findModel(2)->spanWords().at(-1).has_value());
    EXPECT_EQ(findModel(0)->spanStep(99), 0);
    EXPECT_EQ(findModel(3), nullptr);
    EXPECT_EQ(findModel(-1), nullptr);
    EXPECT_FALSE(unitWords.at(8).has_value());
    EXPECT_EQ(unitWords.wordOr(7), "dBu|");
}
