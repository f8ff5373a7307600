/*
 * Carries the user's choices in the panel's lists, edits, up-down buttons and auto boxes into the
 * shared settings and on to the instrument. A typical handler drops an unusable or unchanged
 * choice, pauses the capture, stores the value, sends the command, refreshes what depends on it
 * and resumes the capture. sendCommand gets just a command code, so a new value has to be in the
 * settings before the call, and a query's answer is read from there afterwards. The step handlers
 * are different: they change the form alone, and the value is sent when the entry is committed.
 */
#include "app/control_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/level_units.h"
#include "link/command_id.h"
#include "measure/entry_edit.h"
#include "measure/panel_lists.h"
#include "measure/reference_entry.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr int kPeakZone = 1;
constexpr int kSpanZero = 0;
constexpr int kLastCommonSpan = 13;  // 2G
constexpr int kFastSweeps = 2;       // 10 ms and 30 ms
constexpr int kImpedance75 = 1;
constexpr double kOffset75Db = 5.7;
constexpr int kOffsetPositionZero = 500;  // position of the offset button at 0 dB
constexpr int kOffsetPositionMax = 1000;

// The button counts tenths of a dB around 500: an offset of 5.7 gives 57 + 500 = 557, and -60
// gives -100, which is held at 0. The span of 0 to 1000 therefore covers -50.0 to +50.0 dB.
int offsetPosition(double offset) {
    return std::clamp(static_cast<int>(std::lround(offset * 10)) + kOffsetPositionZero, 0,
                      kOffsetPositionMax);
}

// End brings no new position, so the step handlers ignore it and leave the form as the last step
// set it.
bool isStep(ScrollAction a) {
    return a != ScrollAction::End;
}

}  // namespace

// The rfv:: is needed: inside the class the member's own name hides the free function that does
// the sum.
int ControlPanel::shownReference() const {
    const AnalyzerSettings& s = ctx_.settings;
    return rfv::shownReference(s.referenceLevel, s.referenceOffset, ctx_.referenceForSettings);
}

// Edit and button are set from the same number, so the next step starts from the value on show.
void ControlPanel::showReference() {
    const int shown = shownReference();
    ctx_.form.setText(ReferenceEdit, std::to_string(shown));
    ctx_.form.setPosition(ReferenceUpDown, shown);
}

void ControlPanel::showOffset() {
    ctx_.form.setText(OffsetEdit, oneDecimalText(ctx_.settings.referenceOffset));
    ctx_.form.setPosition(OffsetUpDown, offsetPosition(ctx_.settings.referenceOffset));
}

void ControlPanel::selectRbw() {
    ctx_.form.select(RbwList, ctx_.settings.rbw);
}
void ControlPanel::selectVbw() {
    ctx_.form.select(VbwList, ctx_.settings.vbw);
}
// Leading sweep times may be missing from the list, so the stored index is not the list position
// as it is for RBW and VBW. sweepTimeAt does the reverse when the user selects an item.
void ControlPanel::showSweepTime() {
    ctx_.form.select(SweepTimeList, sweepTimePosition(ctx_.form, ctx_.settings.sweepTime));
}

// Center and span must already hold their new values here, since this reads the settings and
// changes none of them itself. The peak zone test stands apart from the measurement mode, so one
// call can place channel cursors and zone cursors.
void ControlPanel::followFrequencyChange() {
    const AnalyzerSettings& s = ctx_.settings;
    view_.refreshEdgeLabels();
    view_.refreshMarkerReadouts();
    view_.rederiveBandSettings();
    if (s.measurementMode == MeasCp) view_.placeChannelPowerCursors();
    if (s.measurementMode == MeasAcp) view_.placeAdjacentChannelCursors();
    if (s.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
    if (s.measurementMode == MeasEf || s.measurementMode == MeasMf) {
        view_.updateFieldStrengthCorrection();
        view_.showSettingUnits();
    }
}

void ControlPanel::onSpanSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int span = f.selected(SpanList);
    const ModelRow* row = findModel(ctx_.options.model);
    // Nothing selected, the same span again, an unknown model or a span past the model's full one
    // ends here, before the capture is disturbed.
    if (span < 0 || span == s.span || !row || span > row->fullSpanIndex()) return;
    view_.pauseCapture();
    const int full = row->fullSpanIndex();
    // Taken before s.span is overwritten, because leaving FULL needs a step of its own below.
    const bool wasFull = s.span == full;
    s.span = span;
    ctx_.sendCommand(cmd::SetSpan);
    if (span == full) {
        // The instrument centers its FULL span by itself; nothing is sent.
        s.centerFrequency = row->fullWidthHz / 2;
        f.setText(CenterEdit, formatEngineering(s.centerFrequency, 4, kPrefixGiga).text);
    } else if (wasFull) {
        // On FULL the center was worked out on the PC, so on leaving it the instrument is asked
        // which center it has now.
        ctx_.sendCommand(cmd::QueryCenterFrequency);
        f.setText(CenterEdit, engineeringText(s.centerFrequency));
    }
    applyPanelListRules(f, s, ctx_.options);
    view_.followFrequencyChange();
    // A checked auto box means that the instrument chooses the value, which the new span may have
    // moved. The list follows only if the query succeeds; with the box unchecked the user's own
    // choice stands and nothing is asked.
    if (f.checked(RbwAutoCheck) && ctx_.sendCommand(cmd::QueryRbw)) selectRbw();
    if (f.checked(VbwAutoCheck) && ctx_.sendCommand(cmd::QueryVbw)) selectVbw();
    if (f.checked(SweepAutoCheck) && ctx_.sendCommand(cmd::QuerySweepTime)) showSweepTime();
    view_.resumeCapture();
}

void ControlPanel::onCenterCommitted() {
    AnalyzerSettings& s = ctx_.settings;
    const ModelRow* row = findModel(ctx_.options.model);
    view_.pauseCapture();
    const double typed = takeEntryNumber(ctx_.form, CenterEdit, s.centerFrequency,
                                         engineeringText(s.centerFrequency));
    // An unknown model takes the limit of the first table row, so the entry is bounded in that
    // case too.
    const double limit = (row ? *row : kModelTable[0]).upperLimitHz;
    // NaN is tested first because its comparisons are all false and clamp would hand it back
    // unchanged. Unreadable text thus gives 0, and so does a typed -5; a value above the limit
    // becomes the limit.
    s.centerFrequency = std::isnan(typed) ? 0 : std::clamp(typed, 0.0, limit);
    // The text is written again from the stored value, so a clamped entry shows what is really
    // sent.
    ctx_.form.setText(CenterEdit, engineeringText(s.centerFrequency));
    ctx_.sendCommand(cmd::SetCenterFrequency);
    view_.followFrequencyChange();
    view_.resumeCapture();
}

void ControlPanel::onRbwSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int pos = f.selected(RbwList);
    if (pos < 0 || pos == s.rbw) return;
    view_.pauseCapture();
    s.rbw = pos;
    ctx_.sendCommand(cmd::SetRbw);
    // A bandwidth picked by hand ends its own auto mode; the other two values are asked for again
    // if they are still on auto.
    f.setChecked(RbwAutoCheck, 0);
    if (f.checked(VbwAutoCheck) && ctx_.sendCommand(cmd::QueryVbw)) selectVbw();
    if (f.checked(SweepAutoCheck) && ctx_.sendCommand(cmd::QuerySweepTime)) showSweepTime();
    view_.resumeCapture();
}

void ControlPanel::onVbwSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int pos = f.selected(VbwList);
    if (pos < 0 || pos == s.vbw) return;
    view_.pauseCapture();
    s.vbw = pos;
    ctx_.sendCommand(cmd::SetVbw);
    // As with RBW, the hand-picked value leaves auto mode, while RBW and sweep time may follow it.
    f.setChecked(VbwAutoCheck, 0);
    if (f.checked(RbwAutoCheck) && ctx_.sendCommand(cmd::QueryRbw)) selectRbw();
    if (f.checked(SweepAutoCheck) && ctx_.sendCommand(cmd::QuerySweepTime)) showSweepTime();
    view_.resumeCapture();
}

void ControlPanel::onScaleSelected() {
    AnalyzerSettings& s = ctx_.settings;
    const int pos = ctx_.form.selected(ScaleList);
    if (pos < 0 || pos == s.scale) return;
    view_.pauseCapture();
    s.scale = pos;
    ctx_.sendCommand(cmd::SetScale);
    // The scale alters how the trace is drawn, so a replot is enough and no new sweep is fetched
    // here.
    view_.plotAcquiredTrace();
    view_.resumeCapture();
}

void ControlPanel::onDetectionSelected() {
    AnalyzerSettings& s = ctx_.settings;
    const int pos = ctx_.form.selected(DetectionList);
    if (pos < 0 || pos == s.detection) return;
    view_.pauseCapture();
    s.detection = pos;
    ctx_.sendCommand(cmd::SetDetection);
    view_.resumeCapture();
}

void ControlPanel::onMarkerModeSelected() {
    AnalyzerSettings& s = ctx_.settings;
    const int pos = ctx_.form.selected(MarkerModeList);
    if (pos < 0 || pos == s.markerMode) return;
    view_.pauseCapture();
    s.markerMode = pos;
    ctx_.sendCommand(cmd::SetMarkerMode);
    view_.refreshMarkerReadouts();
    view_.resumeCapture();
}

void ControlPanel::onSweepTimeSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int sweep = sweepTimeAt(f, f.selected(SweepTimeList));
    if (sweep < 0 || sweep == s.sweepTime) return;
    view_.pauseCapture();
    // The old index is kept because the detection is asked for again when either side of the
    // change is a fast sweep: going from 1 to 5 asks, going from 4 to 5 does not.
    const int old = s.sweepTime;
    s.sweepTime = sweep;
    // At zero span the horizontal axis is time, so its edge labels depend on the sweep time.
    if (s.span == kSpanZero) view_.refreshEdgeLabels();
    ctx_.sendCommand(cmd::SetSweepTime);
    // The fastest sweeps couple the detection.
    if ((old < kFastSweeps || sweep < kFastSweeps) && ctx_.sendCommand(cmd::QueryDetection))
        f.select(DetectionList, s.detection);
    // The accumulating modes derive their fetch period from the stored sweep time, so the timer
    // must start anew after the change: from index 4 to 5 the base period grows from 3000 to 5000
    // ms.
    view_.restartAcquisitionTimer();
    f.setChecked(SweepAutoCheck, 0);
    if (f.checked(RbwAutoCheck) && ctx_.sendCommand(cmd::QueryRbw)) selectRbw();
    if (f.checked(VbwAutoCheck) && ctx_.sendCommand(cmd::QueryVbw)) selectVbw();
    view_.resumeCapture();
}

void ControlPanel::onUnitSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int unit = f.selected(UnitList);
    // The field-strength items are shown, never chosen.
    if (unit < UnitDbm || unit > UnitDbv || unit == s.referenceUnit) return;
    view_.pauseCapture();
    s.referenceUnit = unit;
    ctx_.sendCommand(cmd::SetReferenceUnit);
    // A unit without texts leaves the captions as they are.
    if (auto texts = unitTexts(unit, s.conversion)) {
        f.setText(GraphUnitLabel, texts->axis);
        f.setText(Marker1LevelCaption, texts->markerLevel);
        f.setText(Marker2LevelCaption, texts->markerLevel);
        f.setText(ReferenceCaption, texts->referenceCaption);
    }
    showReference();
    view_.plotAcquiredTrace();
    view_.refreshMarkerReadouts();
    view_.resumeCapture();
}

void ControlPanel::onReferenceCommitted() {
    AnalyzerSettings& s = ctx_.settings;
    view_.pauseCapture();
    view_.updateFieldStrengthCorrection();
    const double typed =
        parseNumber(takeEntry(ctx_.form, ReferenceEdit, std::to_string(shownReference()))).value;
    // The typed number is the shown one, which includes the offset and ctx_.referenceForSettings.
    // It is turned back into the level that is stored and sent, and entry.shown is what the edit
    // and the button then display.
    const ReferenceEntry entry =
        referenceFromShown(typed, s.referenceOffset, ctx_.referenceForSettings);
    s.referenceLevel = entry.level;
    view_.updateFieldStrengthCorrection();
    ctx_.form.setText(ReferenceEdit, std::to_string(entry.shown));
    ctx_.form.setPosition(ReferenceUpDown, entry.shown);
    ctx_.sendCommand(cmd::SetReferenceLevel);
    // The attenuator text is derived from the new level here, without asking the instrument.
    ctx_.form.setText(AttenuatorEdit, attenuatorText(s.referenceLevel));
    view_.resumeCapture();
}

void ControlPanel::onOffsetCommitted() {
    AnalyzerSettings& s = ctx_.settings;
    view_.pauseCapture();
    const double typed =
        parseNumber(takeEntry(ctx_.form, OffsetEdit, oneDecimalText(s.referenceOffset))).value;
    s.referenceOffset = offsetFromTyped(typed);
    showOffset();
    // The level itself stays, but the shown reference includes the offset, so it has to be
    // rewritten once the new offset is stored.
    showReference();
    ctx_.sendCommand(cmd::SetReferenceOffset);
    view_.resumeCapture();
}

void ControlPanel::onReferenceStep(ScrollAction action) {
    if (!isStep(action)) return;
    const AnalyzerSettings& s = ctx_.settings;
    const ShownRange range = shownReferenceRange(s.referenceOffset, ctx_.referenceForSettings);
    // std::clamp needs its lower bound first, so the two ends are put in order here instead of
    // relying on lowest being the smaller number.
    const int shown =
        std::clamp(ctx_.form.position(ReferenceUpDown), std::min(range.lowest, range.highest),
                   std::max(range.lowest, range.highest));
    ctx_.form.setPosition(ReferenceUpDown, shown);
    ctx_.form.setText(ReferenceEdit, std::to_string(shown));
    ctx_.form.holdAsEntry(ReferenceEdit);  // sent on Enter, kept till then
}

void ControlPanel::onOffsetStep(ScrollAction action) {
    if (!isStep(action)) return;
    // The position is written back after clamping so that the button cannot run on past its end.
    // The text undoes offsetPosition: 557 gives 5.7 and 443 gives -5.7.
    const int pos = std::clamp(ctx_.form.position(OffsetUpDown), 0, kOffsetPositionMax);
    ctx_.form.setPosition(OffsetUpDown, pos);
    ctx_.form.setText(OffsetEdit, oneDecimalText((pos - kOffsetPositionZero) / 10.0));
    ctx_.form.holdAsEntry(OffsetEdit);
}

// Moves the buttons to match the texts in the edits, committed or not, so that the next step goes
// on from what the user sees. A text that gives no finite number leaves its button where it was.
void ControlPanel::syncUpDowns() {
    FormModel& f = ctx_.form;
    const double shown = parseNumber(f.text(ReferenceEdit)).value;
    const ControlState* button = f.find(ReferenceUpDown);
    if (button && std::isfinite(shown))
        f.setPosition(ReferenceUpDown, static_cast<int>(std::clamp(shown, double(button->minimum),
                                                                   double(button->maximum))));
    const double offset = parseNumber(f.text(OffsetEdit)).value;
    if (std::isfinite(offset)) f.setPosition(OffsetUpDown, offsetPosition(offsetFromTyped(offset)));
}

void ControlPanel::onImpedanceSelected() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    const int pos = f.selected(ImpedanceList);
    if (pos < 0 || pos > kImpedance75 || pos == s.impedance) return;
    view_.pauseCapture();
    // Both old values are kept because the new ones must be in the settings before the command
    // goes out, and a refusal has to restore them together.
    const int oldImpedance = s.impedance;
    const double oldOffset = s.referenceOffset;
    s.impedance = pos;
    s.referenceOffset = pos == kImpedance75 ? kOffset75Db : 0.0;
    showOffset();
    // The offset is read back from the edit, so the settings hold the value as shown, with its one
    // decimal.
    s.referenceOffset = offsetFromTyped(parseNumber(f.text(OffsetEdit)).value);
    showReference();
    // The matching offset is sent only after the impedance was accepted; otherwise the instrument
    // would get an offset for an impedance it does not have.
    if (ctx_.sendCommand(cmd::SetImpedance)) {
        ctx_.sendCommand(cmd::SetReferenceOffset);
    } else {
        // The instrument kept its impedance: so does the PC, with its offset.
        s.impedance = oldImpedance;
        s.referenceOffset = oldOffset;
        f.select(ImpedanceList, s.impedance);
        showOffset();
        showReference();
    }
    view_.resumeCapture();
}

void ControlPanel::onCalculationSelected() {
    AnalyzerSettings& s = ctx_.settings;
    const int pos = ctx_.form.selected(CalculationList);
    if (pos < 0 || pos == s.calculation) return;
    // The pause has to come before the new mode is stored. Ending a capture depends on the mode:
    // with an accumulating one already set, the empty line that ends an outstanding capture would
    // not be sent.
    view_.pauseCapture();
    s.calculation = pos;
    // The count of the chosen mode is fetched before the number list is brought in line below, so
    // the list can follow the instrument's value.
    switch (pos) {
        case CalcMax:
            ctx_.sendCommand(cmd::QueryMaxHoldCount);
            break;
        case CalcMin:
            ctx_.sendCommand(cmd::QueryMinHoldCount);
            break;
        case CalcAve:
            ctx_.sendCommand(cmd::QueryAverageCount);
            break;
        default:
            break;
    }
    applyNumberListRule(ctx_.form, s);
    ctx_.sendCommand(cmd::SetCalculation);
    if (ctx_.linkState.running == 1) ctx_.sendCommand(cmd::SetRunHold);
    // Plain modes poll for the end of a capture and accumulating ones fetch on a timed period, so
    // a change of mode can need a different timer.
    view_.restartAcquisitionTimer();
    view_.resumeCapture();
}

void ControlPanel::onNumberSelected() {
    AnalyzerSettings& s = ctx_.settings;
    int* count = nullptr;
    int command = 0;
    // One list serves three counts; the current mode decides which is changed and by which
    // command. Other modes have no count, so the selection is ignored.
    switch (s.calculation) {
        case CalcMax:
            count = &s.maxHoldCount, command = cmd::SetMaxHoldCount;
            break;
        case CalcMin:
            count = &s.minHoldCount, command = cmd::SetMinHoldCount;
            break;
        case CalcAve:
            count = &s.averageCount, command = cmd::SetAverageCount;
            break;
        default:
            return;
    }
    const int pos = ctx_.form.selected(NumberList);
    if (pos < 0) return;
    const std::string item = ctx_.form.item(NumberList, pos);
    // The item "**" is stored as 0, and other items as the number they show.
    const int value = item == "**" ? 0 : static_cast<int>(parseNumber(item).value);
    if (value == *count) return;
    view_.pauseCapture();
    *count = value;
    ctx_.sendCommand(command);
    ctx_.sendCommand(cmd::SetCalculation);
    view_.resumeCapture();
}

void ControlPanel::onAutoClicked(int box) {
    FormModel& f = ctx_.form;
    if (!f.checked(box)) return;  // unchecking sends nothing
    const char* text = nullptr;
    int query = 0;
    switch (box) {
        case RbwAutoCheck:
            text = "RBWAUTO\r\n", query = cmd::QueryRbw;
            break;
        case VbwAutoCheck:
            text = "VBWAUTO\r\n", query = cmd::QueryVbw;
            break;
        case SweepAutoCheck:
            text = "SWEEPAUTO\r\n", query = cmd::QuerySweepTime;
            break;
        default:
            return;
    }
    view_.pauseCapture();
    ctx_.link.setTransmitText(text);
    ctx_.link.writeTransmitBuffer();
    ctx_.link.readReply(LineReplyEnd{});
    // The instrument picks the value itself, so the list moves only after an exact OK and a
    // successful query for what it picked.
    if (ctx_.link.replyText() == "OK" && ctx_.sendCommand(query)) {
        if (box == RbwAutoCheck) selectRbw();
        if (box == VbwAutoCheck) selectVbw();
        if (box == SweepAutoCheck) showSweepTime();
    }
    view_.resumeCapture();
}

void ControlPanel::applyModelLists() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    // Runs before the lists are rebuilt, so that they are filled for a span the models share:
    // index 14 becomes 13, is sent, and the center that goes with it is asked for.
    if (s.span > kLastCommonSpan) {
        // Leaving 5G or FULL: the instrument's center again, and the edit free.
        s.span = kLastCommonSpan;
        ctx_.sendCommand(cmd::SetSpan);
        ctx_.sendCommand(cmd::QueryCenterFrequency);
        f.setText(CenterEdit, engineeringText(s.centerFrequency));
        view_.refreshEdgeLabels();
    }
    applyModelListItems(f, s, ctx_.options.model);
    applyPanelListRules(f, s, ctx_.options);
}

}  // namespace rfv
