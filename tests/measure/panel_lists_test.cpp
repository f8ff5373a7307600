/*
 * Checks the rules that decide which items the panel's lists offer, which one is selected and
 * which controls are enabled, as settings, model and measurement function change. The table tests
 * build a fresh ViewHarness for each row that touches a form, so no row sees the lists another one
 * shortened. The sequence tests do the opposite: they call a rule several times on one form, to
 * show that a repeated call changes nothing and that removed items come back. Applying the sweep
 * time and model rules can also correct the settings themselves, so both form and settings are
 * compared.
 */
#include "measure/panel_lists.h"

#include <gtest/gtest.h>

#include "link/command_id.h"
#include "model/control_ids.h"
#include "tests/app/view_harness.h"

using namespace rfv;
using namespace rfv::test;

TEST(Attenuator, RuleAndText) {
    struct Case {
        int level;
        const char* text;
    };
    // The text restarts at each range, and the pairs sit on the ends: -40 to -36 reads as level +
    // 41, so -36 gives 5; -35 to -16 as level + 36, so -16 gives 20; from -15 it is level + 15, so
    // 10 gives 25.
    for (const Case& c :
         {Case{-41, "S/W AMP"}, Case{-60, "S/W AMP"}, Case{-40, "1"}, Case{-36, "5"},
          Case{-35, "1"}, Case{-16, "20"}, Case{-15, "0"}, Case{10, "25"}})
        EXPECT_EQ(attenuatorText(c.level), c.text) << c.level;
}

TEST(NumberList, FollowsTheCalculation) {
    struct Case {
        int calculation, maxHold, minHold, average;
        const char* selected;
        int count;
        bool enabled;
    };
    // Average loses 512, 1024 and "**", which takes the list from 11 items to 8, and a count of
    // 1024 then falls back to 256. A hold count of 0 selects "**".
    const Case cases[] = {
        {1, 0, 0, 256, "**", 11, true},  // MaxHold endless
        {1, 2, 0, 256, "2", 11, true},   {1, 1024, 0, 256, "1024", 11, true},
        {2, 8, 0, 256, "**", 11, true},  // MinHold looks at its own count
        {2, 0, 64, 256, "64", 11, true}, {3, 0, 0, 256, "256", 8, true},  // Average ends at 256
        {3, 0, 0, 1024, "256", 8, true}, {3, 0, 0, 16, "16", 8, true},
        {0, 4, 4, 4, "**", 11, false},  // Normal
        {4, 4, 4, 4, "**", 11, false},  // OverWR
    };
    for (const Case& c : cases) {
        ViewHarness h;
        AnalyzerSettings s;
        s.calculation = c.calculation;
        s.maxHoldCount = c.maxHold;
        s.minHoldCount = c.minHold;
        s.averageCount = c.average;
        applyNumberListRule(h.ctx.form, s);
        EXPECT_EQ(h.selectedItem(NumberList), c.selected) << c.calculation << " " << c.selected;
        EXPECT_EQ(h.ctx.form.itemCount(NumberList), c.count) << c.calculation;
        EXPECT_EQ(h.ctx.form.enabled(NumberList), c.enabled) << c.calculation;
    }
}

TEST(NumberList, AverageTwiceThenMaxHoldRestoresTheItems) {
    ViewHarness h;
    AnalyzerSettings s;
    s.calculation = 3;
    s.averageCount = 256;
    applyNumberListRule(h.ctx.form, s);
    // The list is already cut to eight here. Dropping the last three items without looking would
    // leave five and lose 256.
    applyNumberListRule(h.ctx.form, s);
    EXPECT_EQ(h.ctx.form.itemCount(NumberList), 8);
    EXPECT_EQ(h.selectedItem(NumberList), "256");
    s.calculation = 1;
    s.maxHoldCount = 512;
    applyNumberListRule(h.ctx.form, s);
    // Both "**" and 512 were gone under Average, so these checks pass only if the rule puts the
    // tail back in its order.
    EXPECT_EQ(h.items(NumberList).back(), "**");
    EXPECT_EQ(h.selectedItem(NumberList), "512");
    // A count from the line that is no power of two still selects an item.
    s.maxHoldCount = 100000;
    applyNumberListRule(h.ctx.form, s);
    // The largest number and not "**", which would turn a finite count into an endless one.
    EXPECT_EQ(h.selectedItem(NumberList), "1024");
}

TEST(SweepTimeList, LeadingItemsBySpanModelAndFunction) {
    struct Case {
        int model, span, mode, sweepBefore;
        const char* first;
        int sweepAfter;
        int selected;
        bool centerEnabled;
    };
    // sweepBefore and sweepAfter count in the full list, selected in the shortened one. With 10ms
    // gone, setting 5 stands at row 4. With 30ms gone too, setting 0 is raised to 2 and stands at
    // row 0.
    const Case cases[] = {
        {0, 7, 0, 0, "10ms", 0, 0, true},    // KVA710 20M
        {0, 14, 0, 0, "30ms", 1, 0, false},  // KVA710 FULL: 10 ms becomes 30 ms
        {0, 14, 0, 2, "30ms", 2, 1, false}, {2, 14, 0, 5, "30ms", 5, 4, false},  // KVA710E FULL
        {1, 14, 0, 0, "30ms", 1, 0, true},                                       // KVA730 5G
        {1, 15, 0, 3, "30ms", 3, 2, false},                                      // KVA730 FULL
        {1, 13, 0, 0, "10ms", 0, 0, true},                                       // KVA730 2G
        {0, 14, 6, 0, "0.1s", 2, 0, false},  // FC leaves out 30 ms as well
    };
    for (const Case& c : cases) {
        ViewHarness h;
        AnalyzerSettings s;
        AppOptions o;
        o.model = c.model;
        s.span = c.span;
        s.measurementMode = c.mode;
        s.sweepTime = c.sweepBefore;
        applyPanelListRules(h.ctx.form, s, o);
        EXPECT_EQ(h.items(SweepTimeList).front(), c.first) << c.model << "/" << c.span;
        EXPECT_EQ(h.items(SweepTimeList).back(), "30s");
        EXPECT_EQ(s.sweepTime, c.sweepAfter) << c.model << "/" << c.span;
        EXPECT_EQ(h.ctx.form.selected(SweepTimeList), c.selected) << c.model << "/" << c.span;
        EXPECT_EQ(h.ctx.form.enabled(CenterEdit), c.centerEnabled) << c.model << "/" << c.span;
    }
}

TEST(SweepTimeList, KeepsTheSelectionWhenItemsReturn) {
    ViewHarness h;
    AnalyzerSettings s;
    AppOptions o;
    o.model = 1;
    s.sweepTime = 3;
    // This order makes 10ms leave, stay away, return and leave again. The row of 0.3s goes 2, 2,
    // 3, 2 while its text must stay the same.
    for (int span : {15, 14, 13, 15}) {
        s.span = span;
        applyPanelListRules(h.ctx.form, s, o);
        EXPECT_EQ(h.selectedItem(SweepTimeList), "0.3s") << span;
    }
    EXPECT_EQ(h.ctx.form.itemCount(SweepTimeList), 7);
}

TEST(ModelLists, SpanRbwAndDetectionFollowTheModel) {
    ViewHarness h;
    ViewContext& c = h.ctx;
    c.settings.span = 15;
    c.settings.rbw = 1;
    // Position 1 is worded by model, *9k for model 2 and 10k for model 0, which the checks further
    // down rely on.
    c.form.select(RbwList, 1);
    c.options.model = 1;
    h.view.applyModelLists();
    EXPECT_EQ(c.settings.span, 13) << "a span above 2G never survives";
    // Leaving 5G or FULL asks for the instrument's center, as the span list does.
    EXPECT_EQ(h.sender.sent, (std::vector<int>{cmd::SetSpan, cmd::QueryCenterFrequency}));
    EXPECT_TRUE(c.form.enabled(CenterEdit));
    auto spans = h.items(SpanList);
    ASSERT_EQ(spans.size(), 16u);
    EXPECT_EQ(spans[14], "5G");
    EXPECT_EQ(spans[15], "FULL");
    EXPECT_EQ(c.form.selected(SpanList), 13);
    h.view.applyModelLists();  // again: nothing doubles
    EXPECT_EQ(h.items(SpanList).size(), 16u);
    // Still the two commands of the first call: the span is already 13, so there is nothing to
    // correct or send.
    EXPECT_EQ(h.sender.sent.size(), 2u);

    c.options.model = 2;
    h.view.applyModelLists();
    EXPECT_EQ(h.items(SpanList).size(), 15u);
    EXPECT_EQ(h.items(SpanList).back(), "FULL");
    EXPECT_EQ(h.selectedItem(RbwList), "*9k") << "the RBW list keeps its position";
    EXPECT_EQ(h.items(DetectionList).size(), 5u);
    c.form.select(DetectionList, 3);  // QP

    c.options.model = 0;
    h.view.applyModelLists();
    EXPECT_EQ(h.items(DetectionList), (std::vector<std::string>{"PosPK", "NegPK", "SMPL"}));
    // Position 3 does not exist in the list of three, so the selection falls back to the first
    // item.
    EXPECT_EQ(c.form.selected(DetectionList), 0);
    EXPECT_EQ(h.selectedItem(RbwList), "10k");
}
