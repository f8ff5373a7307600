/*
 * Drives the control panel through a scripted view: each test picks a list item, types in an edit
 * or clicks a box, then compares the command lines sent and the state of the form and settings.
 * The wire() expectations list just the lines sent since the previous call, so their order within
 * a test matters. Replies set with answer() must be in place before the action that asks for them,
 * and a reply of "ERR" plays a refused command. The reference conversions and the list rules are
 * also tested directly, without a user action.
 */
#include "app/control_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "measure/panel_lists.h"
#include "measure/reference_entry.h"
#include "tests/app/transcript_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// A unit that shifts nothing, so the shown number depends on the offset and rounding alone.
double plainUnit(int level) {
    return level;
}

}  // namespace

TEST(ReferenceEntry, ShownValueAndItsExactInverse) {
    // Offset 5.5 at -20 dBm shows round(-14.5) = -15; -15 goes back to -20.
    EXPECT_EQ(shownReference(-20, 5.5, plainUnit), -15);
    // Subtracting and rounding is not enough here: -15 - 5.5 = -20.5 would round away from zero to
    // -21, and -21 shows as -16.
    EXPECT_EQ(referenceFromShown(-15, 5.5, plainUnit).level, -20);
    for (double offset : {0.0, 5.5, 5.7, -0.5, -12.3, 49.9})
        for (int level = kReferenceLevelMin; level <= kReferenceLevelMax; ++level) {
            // Levels are one apart, so rounding never gives two of them the same shown number,
            // though it can skip one: with offset 5.5, level -6 shows -1 and level -5 shows 1.
            // That is why an exact inverse exists.
            const int shown = shownReference(level, offset, plainUnit);
            EXPECT_EQ(referenceFromShown(shown, offset, plainUnit).level, level) << offset;
        }
    // Limited as a real number first: no wrap-around to the other end.
    EXPECT_EQ(referenceFromShown(1e30, 0, plainUnit).level, 10);
    EXPECT_EQ(referenceFromShown(-1e30, 0, plainUnit).level, -60);
    // NAN fails every ordered comparison, so a plain pair of limit checks would let it through to
    // the integer conversion. It has to end at the bottom level.
    EXPECT_EQ(referenceFromShown(NAN, 0, plainUnit).level, -60);
    // Halves round away from zero on both sides: 0.25 is 2.5 tenths and becomes 3 tenths, and
    // -0.25 mirrors it.
    EXPECT_EQ(offsetFromTyped(0.25), 0.3);
    EXPECT_EQ(offsetFromTyped(-0.25), -0.3);
    EXPECT_EQ(offsetFromTyped(77), 50);
    EXPECT_EQ(offsetFromTyped(-INFINITY), -50);
}

TEST(ControlPanel, SelectingTheSetSpanSendsNothing) {
    TranscriptView w;
    w.pick(SpanList, 7);
    w.pick(RbwList, 3);
    w.pick(CalculationList, 0);
    EXPECT_EQ(w.wire(), Lines{});
}

TEST(ControlPanel, FullSpanOnKva710AndBack) {
    // Starts at sweep index 0, "10ms", the item that full span takes out of the list.
    TranscriptView w(0, [](AnalyzerSettings& s) { s.sweepTime = 0; });
    w.pick(SpanList, 14);
    EXPECT_EQ(w.wire(), (Lines{"SPANFULL"})) << "no FREQ, no SWEEP";
    // The center of the full range: 3.3 GHz / 2 = 1.65 GHz. The edit is locked because full span
    // leaves no other center.
    EXPECT_EQ(w.ctx.form.text(CenterEdit), "1.6500G");
    EXPECT_FALSE(w.ctx.form.enabled(CenterEdit));
    EXPECT_EQ(w.items(SweepTimeList).front(), "30ms");
    // sweepTime indexes the complete list, not the shortened one. Index 0 has gone, so it moves up
    // to 1, which is now at list position 0.
    EXPECT_EQ(w.ctx.settings.sweepTime, 1);
    EXPECT_EQ(w.selectedItem(SweepTimeList), "30ms");

    // With "10ms" out, position 1 is 0.1 s.
    w.pick(SweepTimeList, 1);
    EXPECT_EQ(w.wire(), (Lines{"SWEEP0.1", "DET?"})) << "leaving 30 ms asks the detection";
    EXPECT_EQ(w.ctx.settings.sweepTime, 2);

    // Leaving full span reads the center back from the instrument, so the edit must show this
    // reply and not the 1.6500G of the full range.
    w.answer("FREQ?", "1.2000G");
    w.pick(SpanList, 7);
    EXPECT_EQ(w.wire(), (Lines{"SPAN20M", "FREQ?"}));
    EXPECT_TRUE(w.ctx.form.enabled(CenterEdit));
    EXPECT_EQ(w.ctx.form.text(CenterEdit), "1.2000G");
    EXPECT_EQ(w.items(SweepTimeList).front(), "10ms");
    // Index 2 is kept while "10ms" returns, so the same sweep time moves from list position 1 to
    // 2.
    EXPECT_EQ(w.selectedItem(SweepTimeList), "0.1s");
}

TEST(ControlPanel, Kva730FiveGigaKeepsTenMillisecondsOut) {
    TranscriptView w(1);
    w.pick(SpanList, 15);
    EXPECT_EQ(w.ctx.form.text(CenterEdit), "4.2500G");
    // Position 14 is a 5 GHz span on this model, not the full one. The center is asked for again,
    // yet "10ms" stays out; it returns at position 13.
    w.pick(SpanList, 14);
    EXPECT_EQ(w.wire(), (Lines{"SPANFULL", "SPAN5G", "FREQ?"}));
    EXPECT_EQ(w.items(SweepTimeList).front(), "30ms");
    w.pick(SpanList, 13);
    EXPECT_EQ(w.items(SweepTimeList).front(), "10ms");
    EXPECT_EQ(w.items(SweepTimeList).size(), 8u);
}

TEST(ControlPanel, SweepTimeAsksTheDetectionOnlyAroundTheFastSweeps) {
    TranscriptView w;
    w.pickItem(SweepTimeList, "1s");
    EXPECT_EQ(w.wire(), (Lines{"SWEEP1"}));
    // The detection is asked for on entering 30 ms as well as on leaving it. Choosing a time by
    // hand also clears the auto box.
    w.pickItem(SweepTimeList, "30ms");
    EXPECT_EQ(w.wire(), (Lines{"SWEEP30M", "DET?"}));
    EXPECT_FALSE(w.ctx.form.checked(SweepAutoCheck));
}

TEST(ControlPanel, CenterIsLimitedByTheModel) {
    struct Case {
        int model;
        const char* typed;
        const char* sent;
        const char* shown;
    };
    // Out-of-range entries are limited before sending: 5G becomes 3.3 GHz on model 0 but passes
    // unchanged on model 1. An empty entry resends the current 1 GHz.
    for (const Case& c :
         {Case{0, "5G", "FREQ3300000000.0000", "3.3000G"},
          Case{1, "5G", "FREQ5000000000.0000", "5.0000G"},
          Case{1, "20G", "FREQ8500000000.0000", "8.5000G"}, Case{0, "-1M", "FREQ0.0000", "0.0000"},
          Case{0, "", "FREQ1000000000.0000", "1.0000G"}}) {
        TranscriptView w(c.model);
        w.type(CenterEdit, c.typed);
        EXPECT_EQ(w.wire(), (Lines{c.sent})) << c.typed;
        EXPECT_EQ(w.ctx.form.text(CenterEdit), c.shown);
    }
}

// Enter on an empty center edit sends the center as it is, not as the edit's
// four decimals round it.
TEST(ControlPanel, AnEmptyCenterEntrySendsTheExactCenter) {
    TranscriptView w;
    w.type(CenterEdit, "1.23456789G");
    EXPECT_EQ(w.wire(), (Lines{"FREQ1234567890.0000"}));
    EXPECT_EQ(w.ctx.form.text(CenterEdit), "1.2346G");
    w.type(CenterEdit, "");
    EXPECT_EQ(w.wire(), (Lines{"FREQ1234567890.0000"}));
    EXPECT_EQ(w.ctx.settings.centerFrequency, 1234567890);
}

TEST(ControlPanel, ReferenceLimitsInTheUnitWithTheOffset) {
    struct Case {
        int unit;
        double offset;
        const char* typed;
        const char* sent;
        const char* shown;
        const char* attenuator;
    };
    // The limits apply to the level, after unit and offset are taken off. With offset 5.7, typing
    // 16 gives 10.3 and sends 10, shown again as round(15.7) = 16. Typing -40.9 sends -40, not
    // -41, and an empty edit resends -20.
    const Case cases[] = {
        {1, 0, "200", "REF10", "117", "25"},   {1, 0, "0", "REF-60", "47", "S/W AMP"},
        {0, 5.7, "16", "REF10", "16", "25"},   {0, 5.7, "-100", "REF-60", "-54", "S/W AMP"},
        {0, 5.5, "", "REF-20", "-15", "16"},   {2, 0, "", "REF-20", "27", "16"},
        {3, 0, "-33", "REF-20", "-33", "16"},  {0, 0, "1e30", "REF10", "10", "25"},
        {0, 0, "-40.9", "REF-40", "-40", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TranscriptView w(0, [&](AnalyzerSettings& s) {
            s.referenceUnit = c.unit;
            s.referenceOffset = c.offset;
            s.referenceLevel = -20;
        });
        w.type(ReferenceEdit, c.typed);
        EXPECT_EQ(w.wire(), (Lines{c.sent}));
        EXPECT_EQ(w.ctx.form.text(ReferenceEdit), c.shown);
        EXPECT_EQ(w.ctx.form.text(AttenuatorEdit), c.attenuator);
    }
}

TEST(ControlPanel, UpDownButtonsChangeOnlyTheirEdit) {
    TranscriptView w(0, [](AnalyzerSettings& s) {
        s.referenceLevel = 8;
        s.referenceOffset = 1.0;
    });
    ASSERT_EQ(w.ctx.form.text(ReferenceEdit), "9");
    for (int step = 0; step < 3; ++step) {
        // Level 8 plus offset 1.0 shows 9, so the steps give 10, 11 and 11 again: the top level 10
        // shows as 11.
        w.ctx.form.userPosition(ReferenceUpDown, w.ctx.form.position(ReferenceUpDown) + 1);
        w.view.onScroll(ReferenceUpDown, ScrollAction::Position, 0);
    }
    EXPECT_EQ(w.ctx.form.text(ReferenceEdit), "11") << "stops at the top of the range";
    EXPECT_EQ(w.ctx.settings.referenceLevel, 8) << "the level follows on Enter";
    w.ctx.form.userPosition(OffsetUpDown, w.ctx.form.position(OffsetUpDown) - 1);
    w.view.onScroll(OffsetUpDown, ScrollAction::Position, 0);
    // The closing scroll event must not step a second time, or the edit would read 0.8.
    w.view.onScroll(OffsetUpDown, ScrollAction::End, 0);
    EXPECT_EQ(w.ctx.form.text(OffsetEdit), "0.9");
    EXPECT_DOUBLE_EQ(w.ctx.settings.referenceOffset, 1.0);
    EXPECT_EQ(w.wire(), Lines{});

    // The reference is committed while the offset is still 1.0, so 11 means level 10. The new
    // offset then gives 10.9, which still shows as 11.
    w.view.onEditCommitted(ReferenceEdit);
    w.view.onEditCommitted(OffsetEdit);
    EXPECT_EQ(w.wire(), (Lines{"REF10", "OFFSET0.9"}));
    EXPECT_EQ(w.ctx.form.text(ReferenceEdit), "11");
}

TEST(ControlPanel, OffsetIsRoundedToATenthAndLimited) {
    for (auto [typed, sent, shown] : {std::tuple{"0.25", "OFFSET0.3", "0.3"},
                                      {"-80", "OFFSET-50.0", "-50.0"},
                                      {"", "OFFSET0.0", "0.0"}}) {
        TranscriptView w;
        w.type(OffsetEdit, typed);
        EXPECT_EQ(w.wire(), (Lines{sent}));
        EXPECT_EQ(w.ctx.form.text(OffsetEdit), shown);
    }
}

TEST(ControlPanel, SeventyFiveOhmsSetsTheOffset) {
    TranscriptView w;
    w.pick(ImpedanceList, 1);
    EXPECT_EQ(w.wire(), (Lines{"IMP75", "OFFSET5.7"}));
    EXPECT_EQ(w.ctx.form.text(OffsetEdit), "5.7");
    EXPECT_EQ(w.ctx.form.text(ReferenceEdit), "16");
    // The up-down position counts tenths from 500: 500 + 57 = 557.
    EXPECT_EQ(w.ctx.form.position(OffsetUpDown), 557);

    // Refused: the PC keeps the impedance and offset the instrument has.
    w.answer("IMP50", "ERR");
    w.pick(ImpedanceList, 0);
    // No OFFSET line follows a refused impedance, and the list selection goes back to the 75 ohm
    // item.
    EXPECT_EQ(w.wire(), (Lines{"IMP50"}));
    EXPECT_EQ(w.ctx.settings.impedance, 1);
    EXPECT_DOUBLE_EQ(w.ctx.settings.referenceOffset, 5.7);
    EXPECT_EQ(w.ctx.form.text(OffsetEdit), "5.7");
    EXPECT_EQ(w.ctx.form.selected(ImpedanceList), 1);
}

TEST(ControlPanel, UnitChangesCaptionsAndTheShownReference) {
    TranscriptView w;
    w.pick(UnitList, 1);
    EXPECT_EQ(w.wire(), (Lines{"UNITDBUV"}));
    EXPECT_EQ(w.ctx.form.text(ReferenceEdit), "117");
    EXPECT_EQ(w.ctx.form.text(ReferenceCaption), "Reference(dBuV)");
    EXPECT_EQ(w.ctx.form.text(GraphUnitLabel), "dBuV");
    EXPECT_EQ(w.ctx.form.text(Marker1LevelCaption), "Level(dBuV)");
}

TEST(ControlPanel, AverageShortensTheNumberList) {
    TranscriptView w;
    w.answer("AVENO?", "256");
    w.pick(CalculationList, 3);
    // The count is read before the mode is switched on, so the list can select what the instrument
    // holds.
    EXPECT_EQ(w.wire(), (Lines{"AVENO?", "CALCAVE"}));
    EXPECT_EQ(w.selectedItem(NumberList), "256");
    EXPECT_EQ(w.items(NumberList).back(), "256");
    EXPECT_TRUE(w.ctx.form.enabled(NumberList));
    w.pickItem(NumberList, "16");
    // A new count is followed by the calculation command again.
    EXPECT_EQ(w.wire(), (Lines{"AVENO16", "CALCAVE"}));

    w.answer("MAXNO?", "0");
    w.pick(CalculationList, 1);
    EXPECT_EQ(w.wire(), (Lines{"MAXNO?", "CALCMAX"}));
    EXPECT_EQ(w.items(NumberList).size(), 11u);
    // A count of 0 is shown as "**".
    EXPECT_EQ(w.selectedItem(NumberList), "**");
    w.pickItem(NumberList, "**");
    EXPECT_EQ(w.wire(), Lines{}) << "the count it has";

    w.pick(CalculationList, 0);
    EXPECT_EQ(w.wire(), (Lines{"CALCOFF"}));
    EXPECT_FALSE(w.ctx.form.enabled(NumberList));
    w.pickItem(NumberList, "8");
    EXPECT_EQ(w.wire(), Lines{}) << "Normal has no count";
}

TEST(ControlPanel, AutoBoxesAskOnlyWhenTheInstrumentTookThem) {
    TranscriptView w;
    w.ctx.form.setChecked(RbwAutoCheck, 0);
    w.answer("RBW?", "30K");
    w.click(RbwAutoCheck);
    EXPECT_EQ(w.wire(), (Lines{"RBWAUTO", "RBW?"}));
    EXPECT_EQ(w.selectedItem(RbwList), "30k");
    w.click(RbwAutoCheck);
    EXPECT_EQ(w.wire(), Lines{}) << "unchecking sends nothing";
    w.answer("VBWAUTO", "ERR");
    w.ctx.form.setChecked(VbwAutoCheck, 0);
    w.click(VbwAutoCheck);
    // After a refusal there is no VBW? query, unlike the accepted RBWAUTO above.
    EXPECT_EQ(w.wire(), (Lines{"VBWAUTO"}));
    EXPECT_TRUE(w.ctx.form.checked(VbwAutoCheck)) << "the box stays checked";

    // A chosen RBW unchecks its box and asks what the others coupled.
    w.ctx.form.setChecked(SweepAutoCheck, 1);
    w.answer("VBW?", "3K");
    w.answer("SWEEP?", "0.3");
    w.pick(RbwList, 4);
    // Both other boxes are checked here, VBW from the refused click and sweep by the line above,
    // so both values are read back after RBW300K.
    EXPECT_EQ(w.wire(), (Lines{"RBW300K", "VBW?", "SWEEP?"}));
    EXPECT_FALSE(w.ctx.form.checked(RbwAutoCheck));
    EXPECT_EQ(w.selectedItem(VbwList), "3k");
    EXPECT_EQ(w.selectedItem(SweepTimeList), "0.3s");
}

TEST(ControlPanel, SimpleListsSendTheirWord) {
    TranscriptView w;
    w.pick(ScaleList, 0);
    w.pick(DetectionList, 2);
    w.pick(MarkerModeList, 1);
    w.pick(VbwList, 8);
    EXPECT_EQ(w.wire(), (Lines{"SCALE2", "DETSMP", "MKRDELTA", "VBW1M"}));
}

TEST(ControlPanel, ModelListsLeaveNoDetectionTheModelLacks) {
    TranscriptView w(2);
    w.pick(DetectionList, 3);  // QP on KVA710E
    // Detection 3 does not exist on model 0, so rebuilding the lists must fall back to index 0 in
    // the settings and the list alike.
    w.ctx.options.model = 0;
    w.view.applyModelLists();
    EXPECT_EQ(w.ctx.settings.detection, 0);
    EXPECT_EQ(w.selectedItem(DetectionList), "PosPK");
}

// Whatever state a file or a transfer leaves, the rules give one list.
TEST(PanelLists, RulesAreIdempotentFromAnyState) {
    TranscriptView w;
    FormModel& f = w.ctx.form;
    AnalyzerSettings s = w.ctx.settings;
    AppOptions o = w.ctx.options;
    // The form and settings carry over from one row to the next, so each row also tests the change
    // from the previous state. Sweep indexes -2 and 9 lie outside the list on purpose.
    for (auto [span, sweep, mode] : {std::tuple{15, -2, 0},
                                     {14, 0, 0},
                                     {14, 0, 6},
                                     {7, 9, 0},
                                     {14, 0, 0},
                                     {7, 3, 6},
                                     {7, 3, 0}}) {
        s.span = span;
        s.sweepTime = sweep;
        s.measurementMode = mode;
        applyPanelListRules(f, s, o);
        // The second call must neither remove another item nor add one twice.
        applyPanelListRules(f, s, o);
        const auto sweeps = w.items(SweepTimeList);
        // Reads as (span == 14 || mode) ? 0 : 1, so "10ms" is out at full span or in any nonzero
        // mode, and otherwise present exactly once.
        EXPECT_EQ(std::count(sweeps.begin(), sweeps.end(), "10ms"), span == 14 || mode ? 0 : 1);
        EXPECT_EQ(sweeps.back(), "30s");
        const auto spans = w.items(SpanList);
        EXPECT_EQ(spans.size(), mode == 6 ? 14u : 15u) << span;
        // The settings must not point at an item that was left out: at span 14, index 0 has to
        // become at least 1.
        EXPECT_GE(s.sweepTime, sweepItemsLeftOut(s, o));
    }
}

TEST(ControlPanel, ClosingStopsEveryTimer) {
    TranscriptView w;
    // A timer must be running first, or the empty list after destroy() would prove nothing.
    // Closing also writes the store exactly once.
    w.timers.start(static_cast<int>(ViewTimer::Startup), 1);
    w.view.destroy();
    EXPECT_TRUE(w.timers.running().empty());
    EXPECT_EQ(w.store.writes, 1);
}
