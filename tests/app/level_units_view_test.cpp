/*
 * Drives the main view through a scripted harness and checks how the level unit reaches the
 * screen: the unit list, the graph and marker captions, the reference edit and the attenuator
 * edit. Settings keep the reference in dBm, and the view converts it when a test calls
 * showSettingUnits or showTraceUnits, so a test changes settings first and then calls one of these
 * before reading the form. E/F and M/F measurements replace the chosen unit with a field-strength
 * one, whose reference comes from an antenna or probe table at the current center and span. The
 * last tests switch Marker Conversion between logarithmic and linear texts.
 */
#include <gtest/gtest.h>

#include "link/command_id.h"
#include "model/control_ids.h"
#include "app/menu_ids.h"
#include "display/level_units.h"
#include "model/word_list.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// The span setting holds a small index, not a width in hertz.
constexpr int kSpan10M = 6;

// The order matters: a plain unit's constant is also its row in the list. The field-strength items
// follow at the end, so adding or removing them leaves the plain rows where they are.
const std::vector<std::string> kPlainItems{"dBm", "dBuV", "dBmV", "dBV"};
const std::vector<std::string> kAllItems{"dBm", "dBuV", "dBmV", "dBV", "dBuV/m", "dBuA/m"};

struct UnitsView : ViewHarness {
    UnitsView() {
        // The preset comes first because it rewrites settings; center and span set before it could
        // be lost.
        view.presetSettings();
        AnalyzerSettings& s = ctx.settings;
        s.centerFrequency = 900e6;  // inside EA11 and LP7T
        s.span = kSpan10M;
    }
    std::string text(int id) const { return ctx.form.text(id); }
    // Captions 1075, 1066, 1077, 1081.
    std::vector<std::string> captions() const {
        return {text(GraphUnitLabel), text(Marker1LevelCaption), text(Marker2LevelCaption),
                text(ReferenceCaption)};
    }
    // Works out the expected reference with the same table functions the program has, so these
    // tests check which antenna or probe row and which settings the view uses, not the table
    // values themselves. A missing value fails the test but returns 0, so the remaining checks
    // still run.
    int fieldStrength(bool antenna, int row) const {
        const FieldStrengthInput in = fieldStrengthInput(ctx.settings, ctx.options.model);
        auto r = antenna ? antennaReference(row, in, ctx.userTables)
                         : probeReference(row, in, ctx.userTables);
        EXPECT_TRUE(r.has_value());
        return r.value_or(0);
    }
};

}  // namespace

// Switching the measured unit back and forth keeps the two field-strength
// items in the list exactly while such a unit is shown.
TEST(SettingUnits, FieldStrengthItemsComeAndGoWithTheMeasurement) {
    UnitsView h;
    AnalyzerSettings& s = h.ctx.settings;
    s.referenceLevel = -20;
    s.referenceUnit = UnitDbuv;
    s.referenceOffset = 0;

    // One measurement mode and what the form must show after switching to it.
    struct Step {
        int mode;
        std::vector<std::string> items;
        std::string selected;
        bool enabled;
        std::vector<std::string> captions;
    };
    // The order covers going from one field-strength unit straight to the other, leaving them for
    // the plain list, coming back, and leaving again through a mode that is on but measures in
    // plain units.
    const Step steps[] = {
        {MeasEf,
         kAllItems,
         "dBuV/m",
         false,
         {"dBuV/m", "Level(dBuV/m)", "Level(dBuV/m)", "Reference(dBuV/m)"}},
        {MeasMf,
         kAllItems,
         "dBuA/m",
         false,
         {"dBuA/m", "Level(dBuA/m)", "Level(dBuA/m)", "Reference(dBuA/m)"}},
        {MeasOff,
         kPlainItems,
         "dBuV",
         true,
         {"dBuV", "Level(dBuV)", "Level(dBuV)", "Reference(dBuV)"}},
        {MeasEf,
         kAllItems,
         "dBuV/m",
         false,
         {"dBuV/m", "Level(dBuV/m)", "Level(dBuV/m)", "Reference(dBuV/m)"}},
        {MeasCp,
         kPlainItems,
         "dBuV",
         true,
         {"dBuV", "Level(dBuV)", "Level(dBuV)", "Reference(dBuV)"}},
    };
    // One view serves all the steps, so an item or caption left over from the step before would
    // show up here.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        s.measurementMode = step.mode;
        h.view.showSettingUnits();
        EXPECT_EQ(h.items(UnitList), step.items);
        EXPECT_EQ(h.selectedItem(UnitList), step.selected);
        EXPECT_EQ(h.ctx.form.enabled(UnitList), step.enabled);
        EXPECT_EQ(h.captions(), step.captions);
        // The attenuator follows the setting in dBm, so the unit shown must not change it.
        EXPECT_EQ(h.text(AttenuatorEdit), "16");  // -20 dBm
        if (step.mode == MeasEf) {
            EXPECT_EQ(h.text(ReferenceEdit), std::to_string(h.fieldStrength(true, 0)));
        } else if (step.mode == MeasMf) {
            EXPECT_EQ(h.text(ReferenceEdit), std::to_string(h.fieldStrength(false, 0)));
        } else {
            // dBuV lies 107 dB above dBm at 50 ohms: -20 + 107 = 87.
            EXPECT_EQ(h.text(ReferenceEdit), "87");
        }
    }
}

// From -20 dBm: dBuV adds 107 and gives 87, dBmV adds 47 and gives 27, dBV takes off 13 and gives
// -33.
TEST(SettingUnits, PlainUnitsShowTheReferenceInTheirUnit) {
    UnitsView h;
    AnalyzerSettings& s = h.ctx.settings;
    s.referenceLevel = -20;
    s.referenceOffset = 0;
    const struct {
        int unit;
        const char* edit;
        const char* axis;
    } cases[] = {{UnitDbm, "-20", "dBm"},
                 {UnitDbuv, "87", "dBuV"},
                 {UnitDbmv, "27", "dBmV"},
                 {UnitDbv, "-33", "dBV"}};
    for (const auto& c : cases) {
        s.referenceUnit = c.unit;
        h.view.showSettingUnits();
        EXPECT_EQ(h.text(ReferenceEdit), c.edit) << c.unit;
        EXPECT_EQ(h.text(GraphUnitLabel), c.axis) << c.unit;
        EXPECT_EQ(h.ctx.form.selected(UnitList), c.unit);
    }
    // The traces' top edge follows the same unit.
    s.referenceUnit = UnitDbmv;
    EXPECT_EQ(h.ctx.referenceForSettings(-20), 27);
    // The chosen unit is still dBmV; the measurement mode alone must switch the result to the
    // antenna's reference.
    s.measurementMode = MeasEf;
    EXPECT_EQ(h.ctx.referenceForSettings(s.referenceLevel), h.fieldStrength(true, 0));
}

// A loaded dBuV record brings its reference in dBuV; the setting is in dBm.
TEST(TraceUnits, LoadedRecordSetsTheReferenceLevel) {
    UnitsView h;
    h.ctx.settings.referenceOffset = 0;
    h.ctx.traces.traceKind[1] = 32;
    h.ctx.liveTrace.recordReference = 87;
    // No unit is set here, so dBuV in the list has to come from the trace kind. The reference goes
    // back to dBm as 87 - 107 = -20.
    h.view.showTraceUnits();
    EXPECT_EQ(h.ctx.settings.referenceLevel, -20);
    EXPECT_EQ(h.text(ReferenceEdit), "87");
    EXPECT_EQ(h.selectedItem(UnitList), "dBuV");
    EXPECT_EQ(h.text(AttenuatorEdit), "16");

    // A loaded E/F record shows its own field-strength reference.
    h.ctx.traces.traceKind[1] = 28;
    // The measurement mode is not touched: the record's kind alone brings the field-strength
    // items, and 120 is shown without conversion.
    h.ctx.liveTrace.recordReference = 120;
    h.view.showTraceUnits();
    EXPECT_EQ(h.text(ReferenceEdit), "120");
    EXPECT_EQ(h.items(UnitList), kAllItems);
    EXPECT_EQ(h.selectedItem(UnitList), "dBuV/m");
    EXPECT_FALSE(h.ctx.form.enabled(UnitList));
}

// All Setting in E/F recomputes the antenna's reference for the new screen.
TEST(SettingUnits, AllSettingInEfShowsTheAntennaReference) {
    UnitsView h;
    AnalyzerSettings& s = h.ctx.settings;
    s.measurementMode = MeasEf;
    s.efAntenna = 0;
    h.view.showSettingUnits();
    const std::string before = h.text(ReferenceEdit);

    s.centerFrequency = 950e6;  // another part of the table
    h.view.sendAllSettings();
    EXPECT_EQ(h.text(ReferenceEdit), std::to_string(h.fieldStrength(true, 0)));
    // Guards the check above: if both centers gave the same reference, a view that never
    // recomputed it would pass.
    EXPECT_NE(h.text(ReferenceEdit), before);
    EXPECT_EQ(h.selectedItem(UnitList), "dBuV/m");
}

// The preset leaves the user tables unusable: E/F with the USER antenna keeps
// the last reference.
TEST(SettingUnits, PresetUserAntennaKeepsTheLastReference) {
    UnitsView h;
    AnalyzerSettings& s = h.ctx.settings;
    // A value the preset must overwrite, so the -200 below proves that it filled the tables again.
    h.ctx.userTables.antenna.frequency.fill(9000);
    h.view.presetSettings();
    EXPECT_EQ(h.ctx.userTables.antenna.frequency[0], -200);
    EXPECT_EQ(h.ctx.userTables.probe.value[9], -200);
    s.centerFrequency = 900e6;
    s.span = kSpan10M;
    s.measurementMode = MeasEf;
    s.efAntenna = 0;
    // Shows a built-in antenna first, so that there is a known last reference to keep.
    h.view.showSettingUnits();
    const std::string ea11 = h.text(ReferenceEdit);
    s.efAntenna = kUserAntennaRow;
    h.view.showSettingUnits();
    EXPECT_EQ(h.text(ReferenceEdit), ea11);
}

// --- Marker Conversion ---

TEST(MarkerConversionMenu, PresentSettingOrCancelSendsNothing) {
    UnitsView h;
    h.view.showSettingUnits();
    EXPECT_TRUE(h.view.menuEnabled(Conversion));
    h.dialogs.conversionAnswers = {false, std::nullopt};  // OK on dBm, then Cancel
    h.view.onMenu(Conversion);
    h.view.onMenu(Conversion);
    ASSERT_EQ(h.dialogs.conversionsShown.size(), 2u);
    // The last field tells whether the linear choice was checked when the dialog opened.
    EXPECT_EQ(h.dialogs.conversionsShown[0], (ShownConversion{"dBm", "W", false}));
    EXPECT_TRUE(h.sender.sent.empty());
    EXPECT_EQ(h.ctx.settings.conversion, 0);
    EXPECT_EQ(h.capturePausesAndResumes(), 0);
    EXPECT_EQ(h.text(GraphUnitLabel), "dBm");
}

TEST(MarkerConversionMenu, ChangeSendsConvAndShowsTheLinearTexts) {
    UnitsView h;
    AnalyzerSettings& s = h.ctx.settings;
    s.referenceUnit = UnitDbuv;
    s.referenceLevel = -20;
    h.view.showSettingUnits();
    // Starting at -1 makes the checks below fail if the command is never sent.
    int conversionAtSend = -1, pausesAtSend = -1, resumesAtSend = -1;
    // Runs while the command is being sent and records the state at that moment: the new choice is
    // already stored, and capture is paused but not yet resumed.
    h.sender.script[cmd::SetConversion] = [&](ViewContext& c) {
        conversionAtSend = c.settings.conversion;
        pausesAtSend = h.view.capturePauses;
        resumesAtSend = h.view.captureResumes;
        return 0;  // refused: the PC keeps the choice anyway
    };
    // Counted here because showing the units may already have refreshed the markers.
    const int refreshes = h.view.markerRefreshes;

    h.dialogs.conversionAnswers = {true};
    h.view.onMenu(Conversion);
    ASSERT_EQ(h.dialogs.conversionsShown.size(), 1u);
    EXPECT_EQ(h.dialogs.conversionsShown[0], (ShownConversion{"dBuV", "uV", false}));
    EXPECT_EQ(h.sender.sent, std::vector<int>{cmd::SetConversion});
    EXPECT_EQ(conversionAtSend, 1);
    EXPECT_EQ(pausesAtSend, 1);
    EXPECT_EQ(resumesAtSend, 0);
    EXPECT_EQ(h.view.captureResumes, 1);
    EXPECT_EQ(s.conversion, 1);
    // The graph and marker texts turn linear, while the reference caption and its value stay in
    // dBuV.
    EXPECT_EQ(h.captions(),
              (std::vector<std::string>{"uV", "Level(uV)", "Level(uV)", "Reference(dBuV)"}));
    EXPECT_EQ(h.text(ReferenceEdit), "87");
    EXPECT_EQ(h.view.markerRefreshes, refreshes + 1);

    // And back to the logarithmic texts.
    h.dialogs.conversionAnswers = {false};
    h.view.onMenu(Conversion);
    // The dialog opens on the choice now in force, which is linear after the first change.
    EXPECT_EQ(h.dialogs.conversionsShown[1].linearChecked, true);
    EXPECT_EQ(s.conversion, 0);
    EXPECT_EQ(h.text(GraphUnitLabel), "dBuV");
    EXPECT_EQ(h.sender.sent.size(), 2u);
}

TEST(MarkerConversionMenu, FieldStrengthUnitOffersItsOwnTexts) {
    UnitsView h;
    h.ctx.settings.measurementMode = MeasMf;
    h.view.showSettingUnits();
    // Kept to show that the conversion changes the texts but leaves the probe's reference alone.
    const std::string reference = h.text(ReferenceEdit);
    h.dialogs.conversionAnswers = {true};
    h.view.onMenu(Conversion);
    ASSERT_EQ(h.dialogs.conversionsShown.size(), 1u);
    EXPECT_EQ(h.dialogs.conversionsShown[0], (ShownConversion{"dBuA/m", "A/m", false}));
    EXPECT_EQ(h.captions(),
              (std::vector<std::string>{"A/m", "Level(A/m)", "Level(A/m)", "Reference(dBuA/m)"}));
    EXPECT_EQ(h.text(ReferenceEdit), reference);
    // The next refresh keeps the linear texts.
    h.view.showSettingUnits();
    EXPECT_EQ(h.text(GraphUnitLabel), "A/m");
}
