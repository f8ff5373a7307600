/*
 * Checks what choosing a measuring function does, first in the dialog's choice logic alone and
 * then through a whole view. The choice maps saved values to radios and back and blocks radios by
 * span and model; the view tests then compare the exact lines sent, the waits, the settings, the
 * panel and the cursors. Replies are scripted before a radio is chosen, and wire() is called
 * between steps so that each comparison covers one action. Several tests walk from one function to
 * the next in the same view, because ending the old function is part of what they check.
 */
#include "app/measuring_functions.h"

#include <gtest/gtest.h>

#include "measure/measuring_function_choice.h"
#include "model/model_table.h"
#include "model/word_list.h"
#include "tests/app/transcript_view.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// A view already in a function, with the line log cleared.
void enter(TranscriptView& w, int radio) {
    // The opening lines and waits are both forgotten, so that a test sees just what follows the
    // entry.
    w.choose(radio);
    w.wire();
    w.clock.forgetSleeps();
}

}  // namespace

TEST(MeasuringFunctionChoice, RadiosInOrderWithTheirGroups) {
    // The ids do not rise with the position on the dialog: 1060 comes first, 1047 fourth and 1064
    // last. Code that handles a radio must therefore go by its id, not by its index.
    const int ids[] = {1060, 1061, 1062, 1047, 1048, 1049, 1050, 1051, 1052,
                       1053, 1054, 1055, 1056, 1057, 1058, 1063, 1059, 1064};
    const auto radios = MeasuringFunctionChoice::radios();
    ASSERT_EQ(radios.size(), std::size(ids));
    for (std::size_t i = 0; i < radios.size(); ++i) EXPECT_EQ(radios[i].id, ids[i]) << i;
    EXPECT_EQ(radios[5].text, "Peak");
    EXPECT_EQ(radios[5].group, "Adj Ch Power");
    EXPECT_EQ(radios[13].text, "LP-7T");
    EXPECT_EQ(radios[16].text, "Frequency Counter");
}

TEST(MeasuringFunctionChoice, OpensOnTheCurrentValuesWithTheRestrictions) {
    struct Case {
        MeasuringFunctionValues current;
        int span, model;
        int checked;
        std::vector<int> disabled;
    };
    // These seven band radios are blocked at span 0. Model 0 also lacks 1064, which is why it is
    // added to the copy.
    const std::vector<int> bandRadios = {1061, 1062, 1047, 1048, 1049, 1050, 1051};
    std::vector<int> zeroOn710 = bandRadios;
    zeroOn710.push_back(1064);
    const Case cases[] = {
        {{MeasOff}, 7, 0, 1060, {1064}},
        {{MeasCp, 1}, 7, 1, 1062, {}},                     // KVA730 offers EA16
        {{MeasAcp, 0, 2}, 7, 2, 1049, {1064}},             // KVA710E does not
        {{MeasObw, 0, 0, 1}, 14, 0, 1051, {1059, 1064}},   // FULL on KVA710: no FC
        {{MeasEf, 0, 0, 0, 6}, 15, 1, 1064, {1059}},       // FULL on KVA730
        {{MeasEf, 0, 0, 0, 4}, 14, 1, 1056, {}},           // 5G on KVA730 is no FULL
        {{MeasMf, 0, 0, 0, 0, 1}, 0, 0, 1058, zeroOn710},  // ZERO: no CP, ACP, OBW
        {{MeasFc}, 7, 0, 1059, {1064}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        // The span index means different things by model: 14 is FULL on KVA710 and blocks the
        // counter, while on KVA730 it is 5G and blocks nothing. There FULL is 15. Antenna values
        // do not run parallel to the ids either, as 4 checks 1056 but 6 checks 1064.
        MeasuringFunctionChoice choice(c.current, c.span, c.model);
        std::vector<int> disabled;
        int checked = 0;
        for (const auto& r : MeasuringFunctionChoice::radios()) {
            if (!choice.enabled(r.id)) disabled.push_back(r.id);
            if (choice.checked(r.id)) {
                EXPECT_EQ(checked, 0) << "one radio checked";
                checked = r.id;
            }
        }
        EXPECT_EQ(checked, c.checked);
        // The radios are visited in dialog order, which is not id order, so both lists are sorted
        // before they are compared.
        std::sort(disabled.begin(), disabled.end());
        std::vector<int> expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(disabled, expected);
    }
}

TEST(MeasuringFunctionChoice, OkTakesTheCheckedRadioAndKeepsTheOtherSubValues) {
    // The values stand in the order mode, CP, ACP, OBW, antenna and probe. close() gives a result
    // only on OK, and only when it differs from these opened values.
    const MeasuringFunctionValues opened{MeasCp, 1, 2, 1, 3, 1};
    MeasuringFunctionChoice choice(opened, 7, 0);
    EXPECT_FALSE(choice.close(true)) << "OK on the opened values changes nothing";
    // Checking an antenna changes the mode and the antenna value alone; the CP, ACP, OBW and probe
    // values come through as opened.
    choice.check(Ea15Radio);
    EXPECT_FALSE(choice.close(false)) << "Cancel changes nothing";
    EXPECT_EQ(*choice.close(true), (MeasuringFunctionValues{MeasEf, 1, 2, 1, 5, 1}));
    choice.check(Ea16Radio);  // disabled on KVA710: the check stays
    EXPECT_EQ(choice.result().efAntenna, 5);
    // The result is built from the opened values each time, not from the radio checked before.
    // After EA15 the antenna value was 5, yet here it is 3 again.
    choice.check(ObwRatioRadio);
    EXPECT_EQ(*choice.close(true), (MeasuringFunctionValues{MeasObw, 1, 2, 0, 3, 1}));
    choice.check(CpBandRadio);
    EXPECT_FALSE(choice.close(true)) << "back on the opened values";
}

TEST(MeasuringFunctions, OkWithNothingChangedSendsNothingButHolds) {
    TranscriptView w;
    w.answer("MEASRES", "-20.00dBm");
    // The click starts the sweep. Without a running sweep there would be nothing for the dialog to
    // end, hence the ASSERT.
    w.click(HoldRunCheck);
    ASSERT_EQ(w.ctx.linkState.running, 1);
    w.wire();
    w.choose(MeasOffRadio);
    // The sweep in flight is ended on the line before Hold; nothing else goes out.
    EXPECT_EQ(w.wire(), (Lines{""}));
    EXPECT_EQ(w.ctx.linkState.running, 0);
    EXPECT_EQ(w.ctx.form.text(HoldRunCheck), "Hold");
    EXPECT_EQ(w.ctx.form.checked(HoldRunCheck), 0);
    // The dialog was shown once and opened on the radio of the function in force.
    ASSERT_EQ(w.dialogs.functionsShown.size(), 1u);
    EXPECT_EQ(w.dialogs.functionsShown[0].checked, MeasOffRadio);

    // The view already holds, so there is no sweep to end and even the empty line is left out.
    w.choose(std::nullopt);  // Cancel on Hold: not a byte
    EXPECT_EQ(w.wire(), Lines{});
}

TEST(MeasuringFunctions, ALateCompletionAfterTheDialogShiftsNoReply) {
    TranscriptView w;
    w.answer("MEASRES", "-20.00dBm");
    w.answer("CPCNTR?", "1.2000G");
    w.answer("CPWIDTH?", "2.0000M");
    w.click(HoldRunCheck);
    // The lines of the started sweep are dropped here, and the completion reply is set only
    // afterwards, so it answers the pause and not the start.
    w.wire();
    // The instrument answers the pause with the completion of its sweep.
    w.port.answers["\r\n"] = "COMP\r\n";
    w.choose(CpBandRadio);
    EXPECT_EQ(w.wire(),
              (Lines{"", "", "MEASOFF", "MEASCP", "CPMODEBAND", "CPCNTR?", "CPWIDTH?", "MEASRES"}));
    // A completion left unread would be taken as the reply to CPCNTR? and push each later reply
    // one query along. Reading 1.2 GHz and 2 MHz shows that every reply met its own query.
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpCenterFrequency, 1.2e9);
    EXPECT_DOUBLE_EQ(w.ctx.settings.cpZoneWidth, 2e6);
    EXPECT_EQ(w.ctx.form.text(BandCenterEdit), "1.2000G");
}

TEST(MeasuringFunctions, ChannelPowerModeAloneSendsNoMeasOff) {
    TranscriptView w;
    w.answer("CPCNTR?", "1.0000G");
    w.answer("CPWIDTH?", "1.0000M");
    w.answer("MEASRES", "-31.20dBm");
    // Total mode has no band to place, so the center field is disabled and cursor 5 is hidden.
    // Both must come back when the mode turns to Band.
    enter(w, CpTotalRadio);
    EXPECT_FALSE(w.ctx.form.enabled(BandCenterEdit));
    EXPECT_FALSE(w.ctx.graph.cursor(5).visible);

    w.choose(CpBandRadio);
    // Both radios belong to channel power, so the function is named again without being ended
    // first. A change to another function does send MEASOFF.
    EXPECT_EQ(w.wire(), (Lines{"MEASCP", "CPMODEBAND", "CPCNTR?", "CPWIDTH?", "MEASRES"}));
    EXPECT_TRUE(w.ctx.form.enabled(BandCenterEdit));
    EXPECT_TRUE(w.ctx.form.enabled(BandWidthEdit));
    EXPECT_TRUE(w.ctx.form.enabled(ResultEdit));
    EXPECT_EQ(w.ctx.form.text(ResultEdit), "-31.20dBm");
    EXPECT_EQ(w.ctx.form.text(FunctionNameLabel), "Channel Power");
    for (int c : {5, 6, 7}) EXPECT_TRUE(w.ctx.graph.cursor(c).visible) << c;
    for (int c : {1, 2, 8}) EXPECT_FALSE(w.ctx.graph.cursor(c).visible) << c;
    // 1 GHz at point 500 on 20M, 1 MHz wide: 25 points either side.
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(5), 500);
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(6), 525);
    EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(7), 475);
}

TEST(MeasuringFunctions, EachFunctionSendsAndShowsItsValues) {
    TranscriptView w;
    // The scripted result holds a band, so MEASRES is expected once; a reply without one would be
    // asked for twice.
    w.answer("MEASRES", "C:1.0000G W:2.0000M");
    w.answer("OBWRATIO?", "95.0000");
    w.answer("OBWDB?", "20.0000");
    w.choose(ObwRatioRadio);
    // Ratio and dB down are both queried and shown, though only the field of the chosen mode can
    // be edited.
    EXPECT_EQ(w.wire(),
              (Lines{"MEASOFF", "MEASOBW", "OBWMODEN%", "OBWRATIO?", "OBWDB?", "MEASRES"}));
    EXPECT_EQ(w.ctx.form.text(RatioEdit), "95.0");
    EXPECT_EQ(w.ctx.form.text(XdbDownEdit), "20.0");
    EXPECT_TRUE(w.ctx.form.enabled(RatioEdit));
    EXPECT_FALSE(w.ctx.form.enabled(XdbDownEdit));

    // From OBW to CP, and on to ACP: the old function is ended first.
    w.choose(CpTotalRadio);
    EXPECT_EQ(w.wire(),
              (Lines{"MEASOFF", "MEASCP", "CPMODETOTAL", "CPCNTR?", "CPWIDTH?", "MEASRES"}));
    // These replies, and the new MEASRES text, must be set before the radio is chosen, since the
    // four queries go out during the change.
    for (auto [q, v] : {std::pair{"ACPOFS?", "5.0000M"},
                        {"ACPCHBW?", "1.0000M"},
                        {"ACPREF?", "1.0000G"},
                        {"ACPREFBW?", "2.0000M"}})
        w.answer(q, v);
    w.answer("MEASRES", "-40.1dBc");
    w.choose(AcpBandRadio);
    EXPECT_EQ(w.wire(), (Lines{"MEASOFF", "MEASACP", "ACPMODEBAND", "ACPOFS?", "ACPCHBW?",
                               "ACPREF?", "ACPREFBW?", "MEASRES"}));
    EXPECT_EQ(w.ctx.form.text(BandCenterEdit), "5.0000M");
    EXPECT_EQ(w.ctx.form.text(ReferenceWidthEdit), "2.0000M");
    EXPECT_EQ(w.ctx.form.text(BandCenterCaption), "Adj Ch Offset");
    EXPECT_EQ(w.ctx.form.text(BandWidthCaption), "Adj Ch Width");
    // Reference channel 1 GHz ±1 MHz, adjacent channels 5 MHz off, ±0.5 MHz.
    const double expected[] = {0, 0, 0, 0, 0, 500, 550, 450, 775, 725, 275, 225};
    // At 20 kHz a point, 1 MHz is 50 points and gives 550 and 450. The channels lie 250 points
    // off, at 750 and 250, with 25 points either side. The loop starts at 6 because Band mode
    // marks the reference by its two edges, not by cursor 5.
    for (int c = 6; c <= 11; ++c) EXPECT_DOUBLE_EQ(w.ctx.graph.cursorX(c), expected[c]) << c;

    w.choose(MfUserRadio);
    // A probe function is entered with the probe command alone and asks for no result.
    EXPECT_EQ(w.wire(), (Lines{"MEASOFF", "MFPROBEUSER"}));
    EXPECT_EQ(w.clock.sleeps(), (std::vector<int>{MeasuringFunctions::kProbeWaitMs}));
    EXPECT_EQ(w.ctx.form.text(FunctionNameLabel), "M / F");
    EXPECT_EQ(w.ctx.form.text(UnitList), "");
    EXPECT_EQ(w.selectedItem(UnitList), "dBuA/m");
}

TEST(MeasuringFunctions, AntennaTriesAndItsFrequencyPreset) {
    struct Case {
        double center;
        int radio;
        bool accepted;
        double centerAfter;
        int spanAfter;
    };
    // A center outside the antenna's range moves to the middle of that range and takes a new span.
    // 1.66 GHz lies above EA12's 1.25 to 1.65 GHz and becomes 1.45 GHz; 700 MHz lies above EA15's
    // 300 to 500 MHz and becomes 400 MHz.
    const Case cases[] = {
        {1.65e9, Ea12Radio, true, 1.65e9, 7},  // both bounds belong to the range
        {1.66e9, Ea12Radio, true, 1.45e9, 11},
        {1.66e9, Ea12Radio, false, 1.66e9, 7},  // refused five times: the instrument stayed
        {2.9e9, EfUserRadio, true, 2.9e9, 7},   // USER keeps any frequency
        {7e8, Ea15Radio, true, 4e8, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.center);
        TranscriptView w(0, [&](AnalyzerSettings& s) { s.centerFrequency = c.center; });
        // The last branch stands for the USER radio, so a new antenna in the table needs a branch
        // of its own here.
        const std::string word(antennaWords.wordOr(c.radio == Ea12Radio   ? 1
                                                   : c.radio == Ea15Radio ? 5
                                                                          : 4));
        if (!c.accepted) w.answer("EFANT" + word, "ERR");
        w.choose(c.radio);
        Lines expected{"MEASOFF"};
        // An accepted command goes out once. A refused one is repeated up to kAntennaTries, and
        // then the preset is skipped, so the settings still match the instrument.
        for (int t = 0; t < (c.accepted ? 1 : MeasuringFunctions::kAntennaTries); ++t)
            expected.push_back("EFANT" + word);
        EXPECT_EQ(w.wire(), expected) << "no FREQ, no SPAN";
        EXPECT_EQ(w.clock.sleeps().front(), MeasuringFunctions::kAntennaWaitMs);
        EXPECT_DOUBLE_EQ(w.ctx.settings.centerFrequency, c.centerAfter);
        EXPECT_EQ(w.ctx.settings.span, c.spanAfter);
        EXPECT_EQ(w.ctx.form.selected(SpanList), c.spanAfter);
        EXPECT_EQ(w.ctx.form.text(FunctionNameLabel), "E / F");
    }
}

// A center typed at either bound of an antenna's range, however it is
// written, is inside it: the center stays and nothing but the antenna is sent.
TEST(MeasuringFunctions, TypedBoundsOfEveryAntennaKeepTheCenter) {
    struct Case {
        int radio;
        const char* word;
        const char* typed;
        double center;
    };
    const Case cases[] = {
        {Ea11Radio, "EA11", "800M", 800e6},   {Ea11Radio, "EA11", "0.8G", 800e6},
        {Ea11Radio, "EA11", "1G", 1e9},       {Ea11Radio, "EA11", "1000M", 1e9},
        {Ea12Radio, "EA12", "1.25G", 1.25e9}, {Ea12Radio, "EA12", "1.65G", 1.65e9},
        {Ea12Radio, "EA12", "1650M", 1.65e9}, {Ea12Radio, "EA12", "1.65e9", 1.65e9},
        {Ea13Radio, "EA13", "1.7G", 1.7e9},   {Ea13Radio, "EA13", "2.2G", 2.2e9},
        {Ea14Radio, "EA14", "2.25G", 2.25e9}, {Ea14Radio, "EA14", "2.65G", 2.65e9},
        {Ea15Radio, "EA15", "0.3G", 300e6},   {Ea15Radio, "EA15", "300M", 300e6},
        {Ea15Radio, "EA15", "0.5G", 500e6},   {Ea15Radio, "EA15", "500000k", 500e6},
        {Ea16Radio, "EA16", "4.7G", 4.7e9},   {Ea16Radio, "EA16", "6.2G", 6.2e9},
        {Ea16Radio, "EA16", "6200M", 6.2e9},  {Ea16Radio, "EA16", "0.0062T", 6.2e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TranscriptView w(kModelKva730);  // the one model with EA16
        // The typed center sends lines of its own, which the next wire() removes before the
        // antenna is chosen.
        w.type(CenterEdit, c.typed);
        w.wire();
        w.choose(c.radio);
        EXPECT_EQ(w.wire(), (Lines{"MEASOFF", std::string("EFANT") + c.word}));
        // The comparison is exact on purpose. If 1.65G were read one rounding step too high, it
        // would fall outside EA12's range, and the preset would move the center to 1.45 GHz and
        // the span to 11.
        EXPECT_EQ(w.ctx.settings.centerFrequency, c.center);
        EXPECT_EQ(w.ctx.settings.span, 7);
    }
}

// The preset moves the span: the edge labels and the span's rules follow.
TEST(MeasuringFunctions, AntennaPresetFromTheFullSpanFreesTheCenter) {
    // Sweep index 0 is 10ms. FULL takes that entry out of the list, and the selection moves on to
    // 30ms.
    TranscriptView w(0, [](AnalyzerSettings& s) { s.sweepTime = 0; });
    w.pick(SpanList, 14);  // FULL on KVA710
    w.wire();
    ASSERT_FALSE(w.ctx.form.enabled(CenterEdit));
    ASSERT_EQ(w.items(SweepTimeList).front(), "30ms");
    // The count is taken just before the change, so that the last check sees only the refreshes
    // caused by the antenna.
    const int labels = w.view.edgeLabelRefreshes;
    w.choose(Ea11Radio);
    EXPECT_EQ(w.wire(), (Lines{"MEASOFF", "EFANTEA11"}));
    // 900 MHz is the middle of EA11's range of 800 MHz to 1 GHz.
    EXPECT_EQ(w.ctx.form.text(CenterEdit), "900.0000M");
    EXPECT_EQ(w.ctx.settings.span, 10);
    EXPECT_TRUE(w.ctx.form.enabled(CenterEdit));
    EXPECT_EQ(w.items(SweepTimeList).front(), "10ms");
    // 10ms is on offer again, but the selection is not put back to it.
    EXPECT_EQ(w.selectedItem(SweepTimeList), "30ms");
    EXPECT_GT(w.view.edgeLabelRefreshes, labels);
}

TEST(MeasuringFunctions, ProbeIsTriedTenTimes) {
    TranscriptView w;
    w.answer("MFPROBELP7T", "ERR");
    w.choose(Lp7tRadio);
    Lines expected{"MEASOFF"};
    // Each try is refused, so the command goes out kProbeTries times. Unlike a refused antenna,
    // which leaves center and span alone, the function still becomes the current one here.
    expected.insert(expected.end(), MeasuringFunctions::kProbeTries, "MFPROBELP7T");
    EXPECT_EQ(w.wire(), expected);
    EXPECT_EQ(w.ctx.settings.measurementMode, MeasMf) << "the steps go on as if it had worked";
}

TEST(MeasuringFunctions, CounterShortensTheListsAndLeavingRestoresThem) {
    // KVA730 at 5G: "10ms" is already out; FC takes "30ms" too, not "0.1s".
    TranscriptView w(1, [](AnalyzerSettings& s) { s.sweepTime = 1; });
    w.pick(SpanList, 14);
    w.wire();
    ASSERT_EQ(w.items(SweepTimeList).front(), "30ms");
    w.answer("MEASRES", "FC:1000.000000M");
    w.choose(CounterRadio);
    EXPECT_EQ(w.wire(), (Lines{"MEASOFF", "MEASFC", "MEASRES"})) << "no SWEEP, no SPAN";
    EXPECT_EQ(w.items(SweepTimeList),
              (std::vector<std::string>{"0.1s", "0.3s", "1s", "3s", "10s", "30s"}));
    // The setting counts from the full list, where 0.1s has index 2, although it is now the first
    // entry shown. A list position must not be stored as it is.
    EXPECT_EQ(w.ctx.settings.sweepTime, 2);
    EXPECT_EQ(w.selectedItem(SweepTimeList), "0.1s");
    EXPECT_EQ(w.items(SpanList).back(), "5G") << "no FULL in FC";
    EXPECT_EQ(w.ctx.form.text(FunctionNameLabel), "Frequency Counter");
    EXPECT_EQ(w.ctx.form.text(ResultEdit), "FC:1000.000000M");

    w.choose(MeasOffRadio);
    EXPECT_EQ(w.wire(), (Lines{"MEASOFF", "MEASRES"}));
    EXPECT_EQ(w.items(SweepTimeList).front(), "30ms") << "5G keeps 10ms out";
    // The full list has eight entries and 5G removes one. The two restrictions are separate:
    // leaving the counter lifts its own and must keep the span's.
    EXPECT_EQ(w.items(SweepTimeList).size(), 7u);
    EXPECT_EQ(w.items(SpanList).back(), "FULL");
    EXPECT_EQ(w.items(SpanList).size(), 16u);
    // The earlier 30ms is not restored; the sweep time that the counter forced stays selected.
    EXPECT_EQ(w.selectedItem(SweepTimeList), "0.1s");
}

TEST(MeasuringFunctions, PanelFollowsTheFunction) {
    struct Case {
        int radio;
        const char* name;
        std::vector<int> enabled;  // of the band edits and the Result field
        std::vector<int> cursors;
    };
    // In ACP the reference is drawn by mode: cursor 5 in Total, the edges 6 and 7 in Band, and
    // neither in Peak as long as no peak is found. Cursors 8 to 11 mark the adjacent channels in
    // each of the three.
    const Case cases[] = {
        {MeasOffRadio, "Meas OFF", {}, {1, 2}},
        {CpTotalRadio, "Channel Power", {ResultEdit}, {}},
        {AcpTotalRadio,
         "Adj Ch Power",
         {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ResultEdit},
         {5, 8, 9, 10, 11}},
        {AcpBandRadio,
         "Adj Ch Power",
         {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ReferenceWidthEdit, ResultEdit},
         {6, 7, 8, 9, 10, 11}},
        {AcpPeakRadio, "Adj Ch Power", {BandCenterEdit, BandWidthEdit, ResultEdit}, {8, 9, 10, 11}},
        {ObwDownRadio, "Occ BW", {XdbDownEdit, ResultEdit}, {6, 7}},
        {Ea13Radio, "E / F", {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptView w;
        w.choose(c.radio);
        EXPECT_EQ(w.ctx.form.text(FunctionNameLabel), c.name);
        std::vector<int> enabled;
        // The ids are tested in the order used by the table above, since the vectors are compared
        // element by element.
        for (int id : {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ReferenceWidthEdit,
                       RatioEdit, XdbDownEdit, ResultEdit})
            if (w.ctx.form.enabled(id)) enabled.push_back(id);
        EXPECT_EQ(enabled, c.enabled);
        std::vector<int> cursors;
        for (int k = 1; k <= GraphControl::kCursors; ++k)
            if (w.ctx.graph.cursor(k).visible) cursors.push_back(k);
        EXPECT_EQ(cursors, c.cursors);
    }
}

TEST(MeasuringFunctions, SpuriousFreeToggles) {
    TranscriptView w;
    // The item starts unchecked, so the first call turns it on. The check mark and the command
    // sent must change together.
    w.view.onMenu(SpuriousFree);
    EXPECT_TRUE(w.ctx.menu.checked(SpuriousFree));
    w.view.onMenu(SpuriousFree);
    EXPECT_FALSE(w.ctx.menu.checked(SpuriousFree));
    EXPECT_EQ(w.wire(), (Lines{"CALCSPRON", "CALCSPROFF"}));
}
