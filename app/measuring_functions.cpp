/*
 * Lets the user choose a measuring function, switches the instrument to it and sets up the panel
 * to match. The choice is written into the shared settings first, because the commands carry only
 * a command number and the panel code reads the same settings. The panel is then refreshed, which
 * decides what is enabled and visible, and only after that are the function's commands sent, its
 * edits filled and its cursors placed. The field functions take a separate path that retries the
 * antenna or probe command and replots the trace. Capture is paused for the whole exchange.
 */
#include "app/measuring_functions.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "link/command_id.h"
#include "measure/entry_edit.h"
#include "app/measurement_bands.h"
#include "measure/measuring_function_choice.h"
#include "measure/panel_lists.h"
#include "model/control_ids.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr const char* kSmallWindowText = "When a window is small it is not able to use it.";
// The value of peakSearchMode that selects the zone search.
constexpr int kPeakZone = 1;

// Both lists are disabled at the start of every panel refresh, so a control that depends on the
// function must be listed here or it keeps its state from the previous function.
constexpr int kBandControls[] = {BandCenterEdit,     BandWidthEdit, ReferenceCenterEdit,
                                 ReferenceWidthEdit, RatioEdit,     XdbDownEdit,
                                 ResultEdit};
constexpr int kMarkerControls[] = {
    MarkerModeList,       Marker1Radio,         Marker2Radio, Marker1LevelEdit, Marker2LevelEdit,
    Marker1FrequencyEdit, Marker2FrequencyEdit, PeakButton,   NextPeakButton,   ZoneCenterEdit,
    ZoneWidthEdit,        PeakNormalRadio,      PeakZoneRadio};

// The range of an antenna that keeps the center frequency, and the window
// the instrument moves to when the center lies outside it.
struct AntennaPreset {
    double low, high;
    double center;
    // Shown as it stands in CenterEdit, so it has to be kept in step with center.
    const char* centerText;
    int span;
};
// Indexed by efAntenna, so the order of the entries matters. For entry 1 a center of 1.5 GHz is
// kept, while 1.8 GHz lies above 1.65 GHz and moves the window to 1.45 GHz.
constexpr std::array<std::optional<AntennaPreset>, 7> kAntennaPresets{{
    AntennaPreset{800e6, 1e9, 900e6, "900.0000M", 10},
    AntennaPreset{1.25e9, 1.65e9, 1.45e9, "1.4500G", 11},
    AntennaPreset{1.7e9, 2.2e9, 1.95e9, "1.9500G", 11},
    AntennaPreset{2.25e9, 2.65e9, 2.45e9, "2.4500G", 11},
    std::nullopt,  // USER: any frequency
    AntennaPreset{300e6, 500e6, 400e6, "0.4000G", 10},
    AntennaPreset{4.7e9, 6.2e9, 5.45e9, "5.4500G", 13},
}};

}  // namespace

void MeasuringFunctions::showResult() {
    ctx_.readMeasurementResult(ViewContext::StaleResult::Clear);
}

void MeasuringFunctions::openMeasuringFunction() {
    // Returns before the run state, the settings or the link are touched.
    if (ctx_.display.smallLayout) {
        ctx_.dialogs.messageBox(kSmallWindowText, "", MessageIcon::Warning);
        return;
    }
    // Happens before the dialog opens, so cancelling the dialog does not undo the switch to hold.
    if (ctx_.linkState.running == 1) view_.switchToHold();

    AnalyzerSettings& s = ctx_.settings;
    const MeasuringFunctionValues current{s.measurementMode, s.cpMode,    s.acpMode,
                                          s.obwMode,         s.efAntenna, s.mfProbe};
    MeasuringFunctionChoice dialog(current, s.span, ctx_.options.model);
    const auto chosen = dialog.close(ctx_.dialogs.measuringFunction(dialog));
    // Nothing was chosen: the settings are unchanged and capture was not paused, so there is
    // nothing to restore.
    if (!chosen) return;

    view_.pauseCapture();
    // A change of function passes through MeasOff, and the instrument is told so before the new
    // function is set. Choosing the current function again skips this and just sends its settings
    // anew.
    if (chosen->function != s.measurementMode) {
        const bool leavingCounter = s.measurementMode == MeasFc;
        s.measurementMode = MeasOff;
        // The counter applies its own list rules on entry, so they are worked out again on
        // leaving, while the mode already reads MeasOff.
        if (leavingCounter) applyPanelListRules(ctx_.form, s, ctx_.options);
        ctx_.sendCommand(cmd::SetMeasurementMode);
    }
    s.measurementMode = chosen->function;
    // The submodes of all functions are taken over, not just those of the chosen one, so the next
    // dialog starts from them.
    s.cpMode = chosen->cpMode;
    s.acpMode = chosen->acpMode;
    s.obwMode = chosen->obwMode;
    s.efAntenna = chosen->efAntenna;
    s.mfProbe = chosen->mfProbe;
    // Comes before sendAndShow because it hides every cursor first; run afterwards, it would undo
    // visibility set by the placements.
    view_.refreshMeasurementPanel();
    sendAndShow();
    view_.showSettingUnits();
    view_.resumeCapture();
}

void MeasuringFunctions::sendAndShow() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    // The field is taken by reference so that the text is made from the setting as it stands after
    // the query. Taken by value, it would show the number from before.
    auto queryInto = [&](int query, int edit, const double& field) {
        ctx_.sendCommand(query);
        f.setText(edit, engineeringText(field));
    };
    switch (s.measurementMode) {
        // No mode command is needed here: if another function was active, openMeasuringFunction
        // has already sent MeasOff.
        case MeasOff:
            showResult();
            break;
        case MeasCp:
            ctx_.sendCommand(cmd::SetMeasurementMode);
            ctx_.sendCommand(cmd::SetCpMode);
            queryInto(cmd::QueryCpCenterFrequency, BandCenterEdit, s.cpCenterFrequency);
            queryInto(cmd::QueryCpZoneWidth, BandWidthEdit, s.cpZoneWidth);
            showResult();
            // Follows the queries because the placement works from the center and width in the
            // settings.
            view_.placeChannelPowerCursors();
            break;
        case MeasAcp:
            ctx_.sendCommand(cmd::SetMeasurementMode);
            ctx_.sendCommand(cmd::SetAcpMode);
            queryInto(cmd::QueryAcpAdjOffset, BandCenterEdit, s.acpAdjOffset);
            queryInto(cmd::QueryAcpAdjBandwidth, BandWidthEdit, s.acpAdjBandwidth);
            queryInto(cmd::QueryAcpReferenceCenter, ReferenceCenterEdit, s.acpReferenceCenter);
            queryInto(cmd::QueryAcpReferenceBandwidth, ReferenceWidthEdit, s.acpReferenceBandwidth);
            showResult();
            view_.placeAdjacentChannelCursors();
            break;
        case MeasObw:
            ctx_.sendCommand(cmd::SetMeasurementMode);
            ctx_.sendCommand(cmd::SetObwMode);
            ctx_.sendCommand(cmd::QueryObwRatio);
            f.setText(RatioEdit, oneDecimalText(s.obwRatio));
            ctx_.sendCommand(cmd::QueryObwDown);
            f.setText(XdbDownEdit, oneDecimalText(s.obwDown));
            // The cursor placement below parses the link's last reply, so no other command should
            // be sent between these two calls.
            showResult();
            view_.placeOccupiedBandwidthCursors();
            break;
        case MeasEf:
            sendAntenna();
            break;
        case MeasMf:
            sendProbe();
            break;
        case MeasFc:
            applyPanelListRules(f, s, ctx_.options);
            ctx_.sendCommand(cmd::SetMeasurementMode);
            showResult();
            break;
        default:
            break;
    }
}

void MeasuringFunctions::sendAntenna() {
    // A wait of 300 ms, then up to five tries that end at the first answer of 1. The correction,
    // trace and marker readouts below are refreshed even when every try fails.
    ctx_.link.busyWait(kAntennaWaitMs);
    bool accepted = false;
    for (int t = 0; t < kAntennaTries && !accepted; ++t)
        accepted = ctx_.sendCommand(cmd::SetEfAntenna) == 1;
    // The instrument moves to the antenna's window only when it took the antenna.
    if (accepted) applyAntennaPreset();
    view_.updateFieldStrengthCorrection();
    view_.plotAcquiredTrace();
    view_.refreshMarkerReadouts();
}

void MeasuringFunctions::sendProbe() {
    // Same scheme as sendAntenna with a longer wait and up to ten tries, but a probe has no preset
    // window, so the outcome of the tries is not kept.
    ctx_.link.busyWait(kProbeWaitMs);
    for (int t = 0; t < kProbeTries; ++t)
        if (ctx_.sendCommand(cmd::SetMfProbe) == 1) break;
    view_.updateFieldStrengthCorrection();
    view_.plotAcquiredTrace();
    view_.refreshMarkerReadouts();
}

void MeasuringFunctions::applyAntennaPreset() {
    AnalyzerSettings& s = ctx_.settings;
    const int a = s.efAntenna;
    // An antenna number outside the table leaves the center and span as they are.
    if (a < 0 || a >= static_cast<int>(kAntennaPresets.size())) return;
    const auto& preset = kAntennaPresets[static_cast<std::size_t>(a)];
    // Both limits count as inside the range, so a center of exactly 800 MHz is kept with the first
    // antenna.
    if (!preset || (s.centerFrequency >= preset->low && s.centerFrequency <= preset->high)) return;
    // The instrument has moved by itself: nothing is sent.
    s.centerFrequency = preset->center;
    s.span = preset->span;
    ctx_.form.setText(CenterEdit, preset->centerText);
    // Runs after the new center and span are stored, since the rules are worked out from the
    // settings.
    applyPanelListRules(ctx_.form, s, ctx_.options);
    view_.refreshEdgeLabels();
    // The window has moved, so the zone cursors need new positions; in the normal search they are
    // hidden.
    if (s.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
}

void MeasuringFunctions::refreshMeasurementPanel() {
    const AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    GraphControl& g = ctx_.graph;
    for (int id : kBandControls) f.setEnabled(id, false);
    for (int id : kMarkerControls) f.setEnabled(id, false);
    // Cursor numbers start at 1, so the loop includes kCursors itself.
    for (int c = 1; c <= GraphControl::kCursors; ++c) g.setCursorVisible(c, false);

    const int mode = s.measurementMode;
    if (mode == MeasOff || mode == MeasEf || mode == MeasMf || mode == MeasFc) {
        g.setCursorVisible(1, true);
        g.setCursorVisible(2, true);
        for (int id : kMarkerControls) f.setEnabled(id, true);
        const bool zone = s.peakSearchMode == kPeakZone;
        f.setChecked(PeakNormalRadio, zone ? 0 : 1);
        f.setChecked(PeakZoneRadio, zone ? 1 : 0);
        g.setCursorVisible(3, zone);
        g.setCursorVisible(4, zone);
        // Overrides the loop above, which enabled all marker controls: Peak and Next work only in
        // the normal search, the two zone edits only in the zone search.
        f.setEnabled(PeakButton, !zone);
        f.setEnabled(NextPeakButton, !zone);
        f.setEnabled(ZoneCenterEdit, zone);
        f.setEnabled(ZoneWidthEdit, zone);
    }

    auto show = [&g](std::initializer_list<int> cursors) {
        for (int c : cursors) g.setCursorVisible(c, true);
    };
    switch (mode) {
        case MeasOff:
            f.setText(FunctionNameLabel, "Meas OFF");
            break;
        case MeasCp:
            f.setText(FunctionNameLabel, "Channel Power");
            f.setEnabled(ResultEdit, true);
            f.setText(BandCenterCaption, "Band Center");
            f.setText(BandWidthCaption, "Band Width");
            // In any other CP mode the band can be neither edited nor seen, and only the result is
            // enabled.
            if (s.cpMode == 1) {
                f.setEnabled(BandCenterEdit, true);
                f.setEnabled(BandWidthEdit, true);
                show({5, 6, 7});
            }
            break;
        case MeasAcp:
            f.setText(FunctionNameLabel, "Adj Ch Power");
            for (int id : {BandCenterEdit, BandWidthEdit, ReferenceCenterEdit, ResultEdit})
                f.setEnabled(id, true);
            if (s.acpMode == 1) f.setEnabled(ReferenceWidthEdit, true);
            // In mode 2 the placement writes the peak's frequency into this edit, so it is not
            // open for input.
            if (s.acpMode == 2) f.setEnabled(ReferenceCenterEdit, false);
            f.setText(BandCenterCaption, "Adj Ch Offset");
            f.setText(BandWidthCaption, "Adj Ch Width");
            show({8, 9, 10, 11});
            // Mode 0 marks the reference by its center and mode 1 by its two edges. Mode 2 shows
            // neither here; cursor 5 appears once a peak is found.
            if (s.acpMode == 0) show({5});
            if (s.acpMode == 1) show({6, 7});
            break;
        case MeasObw:
            f.setText(FunctionNameLabel, "Occ BW");
            f.setEnabled(ResultEdit, true);
            // Only the edit that belongs to the chosen method is enabled: the ratio for mode 0,
            // the X dB value otherwise.
            f.setEnabled(s.obwMode == 0 ? RatioEdit : XdbDownEdit, true);
            show({6, 7});
            break;
        case MeasEf:
            f.setText(FunctionNameLabel, "E / F");
            break;
        case MeasMf:
            f.setText(FunctionNameLabel, "M / F");
            break;
        case MeasFc:
            f.setText(FunctionNameLabel, "Frequency Counter");
            break;
        default:
            break;
    }
    showBandEditColours(f, s, ctx_.options);

    if (mode == MeasCp && s.cpMode == 1) view_.placeChannelPowerCursors();
    // Mode 2 is left to sendAndShow, because its placement searches the trace for a peak and may
    // show or hide cursor 5.
    if (mode == MeasAcp && s.acpMode != 2) view_.placeAdjacentChannelCursors();
}

void MeasuringFunctions::toggleSpuriousFree() {
    AnalyzerSettings& s = ctx_.settings;
    // Any value other than 1 counts as off and turns the option on. The setting is changed before
    // the command is sent.
    s.spurious = s.spurious == 1 ? 0 : 1;
    ctx_.menu.setChecked(SpuriousFree, s.spurious == 1);
    view_.pauseCapture();
    ctx_.sendCommand(cmd::SetSpurious);
    view_.resumeCapture();
}

}  // namespace rfv
