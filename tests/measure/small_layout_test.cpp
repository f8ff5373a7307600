/*
 * Tests when the window changes between its large and small layout, and what the change does to
 * the form. The small layout has no controls of its own: it borrows captions and labels of the
 * large one, gives them summary texts, accessible names and places, and hides the rest. Some
 * summary values come from AnalyzerSettings and others from edits on the form, so the fixture
 * fills both. Entering returns the accessible names that leaving needs to put back, and placing
 * the controls is a separate call after either step.
 */
#include "measure/small_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "app/form_catalogue.h"
#include "measure/form_layout.h"
#include "model/control_ids.h"
#include "model/word_list.h"

namespace rfv {
namespace {

TEST(ChooseLayout, TheThresholdsAndTheStartPhase) {
    struct Case {
        int w, h;
        bool small, startPhase;
        LayoutSwitch expected;
    };
    // The large layout needs at least 966 by 690, and missing either one is enough for the small
    // one: 965x800 and 1200x689 both switch. The start phase holds back only the switch to small,
    // so 1500x1000 still goes to large. None also covers a layout that already fits.
    const Case cases[] = {
        {965, 800, false, false, LayoutSwitch::ToSmall},
        {966, 690, false, false, LayoutSwitch::None},
        {966, 690, true, false, LayoutSwitch::ToLarge},
        {1200, 689, false, false, LayoutSwitch::ToSmall},
        {400, 300, false, true, LayoutSwitch::None},  // the start phase keeps large
        {400, 300, true, false, LayoutSwitch::None},
        {965, 800, true, true, LayoutSwitch::None},
        {1500, 1000, true, true, LayoutSwitch::ToLarge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLayout(c.w, c.h, c.small, c.startPhase), c.expected)
            << c.w << "x" << c.h << " small " << c.small << " start " << c.startPhase;
}

class SmallLayout : public ::testing::Test {
protected:
    SmallLayout() {
        buildMainForm(form);
        s.centerFrequency = 1e9;
        // Span, RBW, VBW, scale and sweep time are list positions, not values: span 7 is shown as
        // 20MHz, rbw 3 as 100KHz, vbw 4 as 10KHz, scale 1 as 10dB/div and sweep time 2 as 0.1.
        s.span = 7;
        s.rbw = 3;
        s.vbw = 4;
        s.referenceLevel = 10;
        s.scale = 1;
        s.sweepTime = 2;
        // Frequencies end in the unit's prefix and the summary adds "Hz", so 5.0000M becomes
        // 5.0000MHz. The ratio gains "%" and the XdB value "dB", while marker levels and the
        // result already carry their unit and are shown as they are.
        form.setText(BandCenterEdit, "5.0000M");
        form.setText(BandWidthEdit, "1.0000M");
        form.setText(ReferenceCenterEdit, "1.0000G");
        form.setText(ReferenceWidthEdit, "2.0000M");
        form.setText(RatioEdit, "99.0");
        form.setText(XdbDownEdit, "25.0");
        form.setText(Marker1FrequencyEdit, "1.0000G");
        form.setText(Marker1LevelEdit, "-20.5dBm");
        form.setText(Marker2FrequencyEdit, "1.2000M");
        form.setText(Marker2LevelEdit, "-3.0dB");
        form.setText(ResultEdit, "-12.34dBm");
    }
    // The four rows and the fifth caption after entering, as "caption=value".
    std::vector<std::string> rows() {
        // Each call enters again without leaving first, so a row the current function does not use
        // has to be emptied, or the text of the function before it would still show.
        enterSmallLayout(form, s, model, {10, 25});
        const int captions[] = {BandCenterCaption, BandWidthCaption, ReferenceCenterCaption,
                                ReferenceWidthCaption};
        const int values[] = {ZoneWidthCaption, LeftEdgeLabel, RightEdgeLabel, GraphUnitLabel};
        std::vector<std::string> r;
        // An unused row comes out as a bare "=", which proves that caption and value are both
        // empty.
        for (int k = 0; k < 4; ++k)
            r.push_back(form.text(captions[k]) + "=" + form.text(values[k]));
        r.push_back(form.text(RatioCaption));
        return r;
    }
    FormModel form;
    AnalyzerSettings s;
    int model = 0;
};

TEST_F(SmallLayout, TheSummaryOfTheSettings) {
    s.referenceOffset = 2.5;
    s.impedance = 1;
    s.calculation = 3;
    s.measurementMode = MeasCp;
    // The pair is the reference level and the attenuator to show. 13dBm comes from here, not from
    // s.referenceLevel, which is still 10.
    enterSmallLayout(form, s, model, {13, 25});
    // The ids are named for their role in the large layout, so they do not tell what they show
    // here: ActiveTraceCaption holds the center frequency and XdbCaption the text of ResultEdit.
    const std::pair<int, const char*> expected[] = {
        {CenterCaption, "CENTER"},
        {ActiveTraceCaption, "1.0000GHz"},
        {SpanCaption, "SPAN"},
        {XZoomCaption, "20MHz"},
        {RbwCaption, "RBW"},
        {YZoomCaption, "100KHz"},
        {VbwCaption, "VBW"},
        {UnitCaption, "10KHz"},
        {ReferenceCaption, "REFERENCE"},
        {NumberCaption, "13dBm"},
        {OffsetCaption, "OFFSET"},
        {MarkerModeCaption, "2.5dB"},
        {ImpedanceCaption, "IMPEDANCE"},
        {Marker1LevelCaption, "75"},
        {AttenuatorCaption, "ATTENUATOR"},
        {Marker1FrequencyCaption, "25dB"},
        {ScaleCaption, "SCALE"},
        {Marker2LevelCaption, "10dB/div"},
        {SweepTimeCaption, "SWEEP TIME"},
        {Marker2FrequencyCaption, "0.1"},
        {DetectionCaption, "DETECTION"},
        {ZoneCenterCaption, "POS"},
        {CalculationModeCaption, "Average"},
        {SettingsGroup, "Measuring Mode"},
        {ResultCaption, "Channnel Power"},
        {XdbCaption, "-12.34dBm"},
    };
    for (const auto& [id, text] : expected) EXPECT_EQ(form.text(id), text) << id;
}

TEST_F(SmallLayout, TheModelsWordsAndTheUnitsOfTheReference) {
    model = 2;  // KVA710E
    s.rbw = 1;
    s.span = 14;
    s.measurementMode = MeasEf;
    s.referenceUnit = 1;
    // An attenuator of 255 is shown as the words S/W AMP, without "dB" behind them.
    enterSmallLayout(form, s, model, {-45, 255});
    EXPECT_EQ(form.text(YZoomCaption), "9KHz");
    EXPECT_EQ(form.text(XZoomCaption), "FULLHz");
    EXPECT_EQ(form.text(NumberCaption), "-45dBuV/m") << "the EF unit whatever the unit";
    EXPECT_EQ(form.text(Marker1FrequencyCaption), "S/W AMP");
    // With EF off, the same referenceUnit of 1 takes effect and gives dBuV.
    s.measurementMode = MeasOff;
    enterSmallLayout(form, s, model, {62, 25});
    EXPECT_EQ(form.text(NumberCaption), "62dBuV");
    // Indexes from outside no list holds show nothing rather than reading past it.
    s.span = 40;
    s.rbw = -1;
    s.calculation = 9;
    s.measurementMode = 12;
    s.referenceUnit = 99;
    enterSmallLayout(form, s, model, {0, 25});
    // The span outside the list gives an empty word, and the fixed unit still follows it.
    EXPECT_EQ(form.text(XZoomCaption), "Hz");
    EXPECT_EQ(form.text(CalculationModeCaption), "");
    // An unknown unit falls back to dBm, so the level is never shown without one.
    EXPECT_EQ(form.text(NumberCaption), "0dBm");
}

TEST_F(SmallLayout, MeasurementRowsByFunction) {
    using Rows = std::vector<std::string>;
    s.measurementMode = MeasAcp;
    s.acpMode = 1;  // BAND
    EXPECT_EQ(rows(), (Rows{"Adj Ch Offset=5.0000MHz", "Adj Ch Bw=1.0000MHz",
                            "Reference Center=1.0000GHz", "Reference Width=2.0000MHz", ""}));
    s.acpMode = 2;  // PEAK
    // PEAK uses no reference, so the last two rows must lose what BAND has just written there.
    EXPECT_EQ(rows(), (Rows{"Adj Ch Offset=5.0000MHz", "Adj Ch Bw=1.0000MHz", "=", "=", ""}));
    s.acpMode = 0;
    EXPECT_EQ(rows()[2], "Adj Ref Center=1.0000GHz");
    s.measurementMode = MeasCp;
    s.cpMode = 0;
    EXPECT_EQ(rows(), (Rows{"=", "=", "=", "=", ""}));
    s.cpMode = 1;
    EXPECT_EQ(rows()[1], "Band Width=1.0000MHz");
    s.measurementMode = MeasObw;
    s.obwMode = 0;
    EXPECT_EQ(rows()[0], "N% Ratio=99.0%");
    s.obwMode = 1;
    EXPECT_EQ(rows(), (Rows{"XdB DOWN=25.0dB", "=", "=", "=", ""}));
    // These functions have no rows of their own and share the marker rows.
    for (int mode : {MeasOff, MeasEf, MeasMf, MeasFc}) {
        s.measurementMode = mode;
        s.markerMode = 1;  // DELTA
        EXPECT_EQ(rows(), (Rows{"MKR1 FREQ=1.0000GHz", "MKR1 LEVEL=-20.5dBm",
                                "DELTA FREQ=1.2000MHz", "DELTA LEVEL=-3.0dB", ""}))
            << mode;
    }
    // The function is still MeasFc from the loop's last round. Only the caption changes: the value
    // comes from the same Marker2FrequencyEdit as the delta did.
    s.markerMode = 0;
    EXPECT_EQ(rows()[2], "MKR2 FREQ=1.2000MHz");
}

TEST_F(SmallLayout, HidesEveryControlButTheSummaryAndPutsThemBack) {
    LastSize laidOut;
    placeLargeLayout(form, 1000, 720, 0, laidOut);
    // A copy, not a reference, because the form itself is changed below and this is what it is
    // compared with after leaving.
    const std::map<int, ControlState> large = form.controls();
    const AccessibleNames names = enterSmallLayout(form, s, model, {10, 25});
    placeSmallLayout(form, 800, 600, 0);
    std::set<int> hidden(hiddenInSmallLayout().begin(), hiddenInSmallLayout().end());
    // Hidden on entry, then shown again as summary values.
    for (int id : {GraphUnitLabel, LeftEdgeLabel, RightEdgeLabel, ResultCaption})
        EXPECT_EQ(hidden.erase(id), 1u) << id;
    int shown = 0;
    for (const auto& [id, c] : form.controls()) {
        // The graph is outside both the visibility check and the count of 40; its rectangle is
        // checked instead.
        if (id == Graph) continue;
        EXPECT_NE(c.visible, hidden.count(id) != 0) << id;
        shown += c.visible ? 1 : 0;
    }
    // The loop takes its expectation from hiddenInSmallLayout() and so cannot notice a change to
    // that list. The fixed count can.
    EXPECT_EQ(shown, 40);
    // In a width of 800 the graph takes 630, a gap of 5 follows, and the column of 160 ends at
    // 795, 5 short of the edge. Values end at 790, 5 inside their group.
    EXPECT_EQ(form.rect(Graph), (Rect{0, 0, 630, 600}));
    EXPECT_EQ(form.rect(FrequencyGroup), (Rect{635, 0, 160, 70}));
    EXPECT_EQ(form.rect(ActiveTraceCaption), (Rect{715, 15, 75, 15}));
    EXPECT_EQ(form.rect(GraphUnitLabel), (Rect{715, 315, 75, 15}));
    EXPECT_EQ(form.rect(XdbCaption), (Rect{640, 345, 95, 15}));
    // Read out as what they show, not as the large layout's captions.
    EXPECT_EQ(form.accessibleName(ActiveTraceCaption), "1.0000GHz");
    EXPECT_EQ(form.accessibleName(CenterCaption), "CENTER");
    EXPECT_EQ(form.accessibleName(BandWidthCaption), "MKR1 LEVEL");
    EXPECT_EQ(form.accessibleName(LeftEdgeLabel), "-20.5dBm") << "not \"Left edge frequency\"";
    // Described by the caption beside them, not by the large layout's texts.
    const std::pair<int, const char*> described[] = {
        {LeftEdgeLabel, "MKR1 LEVEL"},
        {RightEdgeLabel, "MKR2 FREQ"},
        {GraphUnitLabel, "MKR2 LEVEL"},
        {ZoneWidthCaption, "MKR1 FREQ"},
        {ActiveTraceCaption, "CENTER"},
        {NumberCaption, "REFERENCE"},
        {ResultCaption, "Measuring Mode"},
        {XdbCaption, "Result"},
        {CenterCaption, ""},
        {BandWidthCaption, ""},
    };
    for (const auto& [id, description] : described)
        EXPECT_EQ(form.accessibleDescription(id), description) << id;

    leaveSmallLayout(form, names);
    for (const auto& [id, c] : form.controls()) {
        if (id == Graph) continue;
        EXPECT_EQ(c.text, large.at(id).text) << id;
        EXPECT_EQ(c.accessibleName, large.at(id).accessibleName) << id;
        EXPECT_EQ(c.accessibleDescription, large.at(id).accessibleDescription) << id;
        // Leaving shows everything but the two scroll bars, so visibility is compared with this
        // rule and not with the copy.
        const bool scrollBar = id == HorizontalScroll || id == VerticalScroll;
        EXPECT_EQ(c.visible, !scrollBar) << id;
    }
    // Laid out large again, every control stands where it stood.
    laidOut = {};
    // Emptying laidOut makes this call start as the first one did, with no earlier size
    // remembered. Leaving alone is not expected to restore positions, which is why they are
    // compared only now, the graph's included.
    placeLargeLayout(form, 1000, 720, 0, laidOut);
    for (const auto& [id, c] : form.controls()) EXPECT_EQ(c.rect, large.at(id).rect) << id;
}

}  // namespace
}  // namespace rfv
