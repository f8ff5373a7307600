/*
 * Carries the unit decisions of units_ to the form. A refresh passes in the active trace's kind
 * and the live trace's recorded reference, and show() writes the answer to the unit list, the
 * captions and the edits. While it exists, the part also supplies the context's reference
 * conversion, which captures this object. The conversion command runs from dialog to settings,
 * form, instrument and marker readouts, with capture paused once the choice is accepted.
 */
#include "app/level_units_part.h"

#include <string>

#include "link/command_id.h"
#include "model/control_ids.h"
#include "measure/panel_lists.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/marker_conversion.h"
#include "model/word_list.h"

namespace rfv {

namespace {

// List positions 0 to 3 stay between refreshes; positions from 4 up are replaced each time.
constexpr int kPlainUnits = 4;

void showUnitTexts(FormModel& f, const UnitTexts& t) {
    f.setText(GraphUnitLabel, t.axis);
    f.setText(Marker1LevelCaption, t.markerLevel);
    f.setText(Marker2LevelCaption, t.markerLevel);
    f.setText(ReferenceCaption, t.referenceCaption);
}

// The field-strength items are only in the list while such a unit is shown:
// every refresh takes them out first and puts back what it shows.
void showUnitItems(FormModel& f, std::span<const std::string_view> items) {
    // The comparison stops at the first mismatch. It reads items[0] to items[3] once the list
    // holds four entries, so a caller must pass at least four.
    bool plainItemsAsShown = f.itemCount(UnitList) >= kPlainUnits;
    for (int k = 0; plainItemsAsShown && k < kPlainUnits; ++k)
        plainItemsAsShown = f.item(UnitList, k) == items[static_cast<std::size_t>(k)];
    if (!plainItemsAsShown) f.clearItems(UnitList);
    // Removal runs from the end so that the remaining indices stay valid: a list of six loses 5,
    // then 4. After a clear the loop does nothing and the fill below starts at 0.
    for (int k = f.itemCount(UnitList) - 1; k >= kPlainUnits; --k) f.removeItem(UnitList, k);
    for (auto k = static_cast<std::size_t>(f.itemCount(UnitList)); k < items.size(); ++k)
        f.addItem(UnitList, items[k]);
}

}  // namespace

LevelUnitsPart::LevelUnitsPart(ViewContext& ctx, CRFV520View& view)
    : ctx_(ctx), view_(view), units_(ctx.settings, ctx.options, ctx.userTables) {
    ctx_.referenceForSettings = [this](int level) {
        return static_cast<double>(units_.referenceForSettings(level));
    };
}

// Puts back a conversion that returns the level unchanged, because the installed one would call
// into a destroyed units_.
LevelUnitsPart::~LevelUnitsPart() {
    // The plotter may still hold the context's conversion.
    ctx_.referenceForSettings = [](int level) { return double(level); };
}

// An active index below zero or past the table counts as an empty trace, so callers need no range
// check.
int LevelUnitsPart::activeTraceKind() const {
    const int active = ctx_.traces.activeTrace;
    if (active < 0 || active >= static_cast<int>(ctx_.traces.traceKind.size()))
        return kEmptyTraceKind;
    return ctx_.traces.traceKind[static_cast<std::size_t>(active)];
}

void LevelUnitsPart::show(const UnitsShown& shown) {
    FormModel& f = ctx_.form;
    f.setEnabled(UnitList, true);
    showUnitItems(f, shown.unitItems);
    if (shown.texts) showUnitTexts(f, *shown.texts);
    // The selection is an index into the list as just rebuilt, so it has to follow
    // showUnitItems().
    f.select(UnitList, shown.selectedUnit);
    f.setEnabled(UnitList, shown.unitListEnabled);
    if (shown.referenceEdit) f.setText(ReferenceEdit, std::to_string(*shown.referenceEdit));
    f.setText(AttenuatorEdit, attenuatorText(ctx_.settings.referenceLevel));
}

void LevelUnitsPart::showSettingUnits() {
    show(units_.settingUnits(activeTraceKind(), ctx_.liveTrace.recordReference));
}

void LevelUnitsPart::showTraceUnits() {
    show(units_.traceUnits(activeTraceKind(), ctx_.liveTrace.recordReference));
}

std::optional<int> LevelUnitsPart::referenceForTrace(int level) {
    return units_.referenceForTrace(level, activeTraceKind(), ctx_.liveTrace.recordReference);
}

void LevelUnitsPart::updateFieldStrengthCorrection() {
    const AnalyzerSettings& s = ctx_.settings;
    if (s.measurementMode == MeasEf) units_.computeAntennaReference(s.efAntenna);
    if (s.measurementMode == MeasMf) units_.computeProbeReference(s.mfProbe);
}

void LevelUnitsPart::onConversion() {
    AnalyzerSettings& s = ctx_.settings;
    const int unitPosition = ctx_.form.selected(UnitList);
    MarkerConversion dialog(s.conversion, unitPosition, s.referenceUnit);
    const ConversionChoice choice = dialog.close(ctx_.dialogs.markerConversion(dialog));
    if (!choice.change) return;

    // Pausing only after an accepted choice means a cancelled dialog leaves capture alone; no
    // return follows, so the resume is reached.
    view_.pauseCapture();
    // Stored first, since unitsAfterConversion() and the marker readouts both read it from the
    // settings.
    s.conversion = choice.conversion;
    const ConversionShown shown = unitsAfterConversion(s, unitPosition);
    if (shown.texts) showUnitTexts(ctx_.form, *shown.texts);
    if (shown.referenceEdit) ctx_.form.setText(ReferenceEdit, std::to_string(*shown.referenceEdit));
    // The instrument's answer is not looked at: the PC keeps the new choice.
    ctx_.sendCommand(cmd::SetConversion);
    view_.refreshMarkerReadouts();
    view_.resumeCapture();
}

}  // namespace rfv
