#include "app/settings_transfer.h"

#include <cmath>
#include <string>

#include "app/menu_ids.h"
#include "measure/entry_edit.h"
#include "measure/panel_lists.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr int kPortSettleMs = 200;
constexpr int kQueryPauseMs = 20;

constexpr int kPeakZone = 1;

std::string engineering(double v) {
    return formatEngineering(v, 4, kAutoPrefix).text;
}

}  // namespace

void SettingsTransfer::showCenterFrequency() {
    ctx_.form.setText(CenterEdit,
                      formatEngineering(ctx_.settings.centerFrequency, 4, kPrefixGiga).text);
}

void SettingsTransfer::showReferenceEdits() {
    const AnalyzerSettings& s = ctx_.settings;
    ctx_.form.setText(ReferenceEdit, formatInteger(roundedReference(s), 0));
    ctx_.form.setText(OffsetEdit, oneDecimalText(s.referenceOffset));
    ctx_.form.setText(AttenuatorEdit, attenuatorText(s.referenceLevel));
}

void SettingsTransfer::showBandEdits() {
    const AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    if (s.measurementMode == MeasAcp) {
        f.setText(BandCenterEdit, engineering(s.acpAdjOffset));
        f.setText(BandWidthEdit, engineering(s.acpAdjBandwidth));
    } else {
        f.setText(BandCenterEdit, engineering(s.cpCenterFrequency));
        f.setText(BandWidthEdit, engineering(s.cpZoneWidth));
    }
    f.setText(RatioEdit, oneDecimalText(s.obwRatio));
    f.setText(XdbDownEdit, oneDecimalText(s.obwDown));
    f.setText(ReferenceCenterEdit, engineering(s.acpReferenceCenter));
    f.setText(ReferenceWidthEdit, engineering(s.acpReferenceBandwidth));
}

void SettingsTransfer::showPeakSearchMode() {
    const bool zone = ctx_.settings.peakSearchMode == kPeakZone;
    FormModel& f = ctx_.form;
    f.setChecked(PeakNormalRadio, zone ? 0 : 1);
    f.setChecked(PeakZoneRadio, zone ? 1 : 0);
    ctx_.graph.setCursorVisible(3, zone);
    ctx_.graph.setCursorVisible(4, zone);
    f.setEnabled(PeakButton, !zone);
    f.setEnabled(NextPeakButton, !zone);
    f.setEnabled(ZoneCenterEdit, zone);
    f.setEnabled(ZoneWidthEdit, zone);
}

void SettingsTransfer::showUpDowns() {
    const AnalyzerSettings& s = ctx_.settings;
    // The reference edit is the up-down button's buddy and shows its position.
    ctx_.form.setPosition(ReferenceUpDown, roundedReference(s));
    ctx_.form.setText(ReferenceEdit, formatInteger(roundedReference(s), 0));
    ctx_.form.setPosition(OffsetUpDown, static_cast<int>(s.referenceOffset * 10 + 500));
    ctx_.form.setText(OffsetEdit, formatEngineering(s.referenceOffset, 1, kPrefixNone).text);
}

// What follows a transfer on the graph and the measurement panel.
void SettingsTransfer::displaySteps() {
    AnalyzerSettings& s = ctx_.settings;
    view_.refreshMeasurementPanel();
    switch (s.measurementMode) {
        case MeasCp:
            view_.placeChannelPowerCursors();
            break;
        case MeasAcp:
            view_.placeAdjacentChannelCursors();
            break;
        case MeasObw:
            ctx_.sendCommand(cmd::ReadMeasurementResult);
            view_.placeOccupiedBandwidthCursors();
            break;
        case MeasEf:
        case MeasMf:
            view_.updateFieldStrengthCorrection();
            view_.showSettingUnits();
            break;
        default:
            break;
    }
    if (s.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
}

// One exchange of All Reading or All Setting. Two in a row that get no reply
// at all (nothing, or a reply that never ends) end it with the connection
// message: the instrument has gone, and waiting out every further command's
// time-out would hold the window for minutes. The program's end stops it
// after the command in progress, without a word.
bool SettingsTransfer::ask(int id) {
    const bool unanswered = ctx_.sendCommand(id) == 0 && isNoReply(ctx_.link.replyText());
    unansweredInARow_ = unanswered ? unansweredInARow_ + 1 : 0;
    if (ctx_.link.stopRequested()) {
        transferEnded_ = true;
        return false;
    }
    if (unansweredInARow_ < 2) return true;
    transferEnded_ = true;
    // The start-up exchange ends here: the window no longer says it connects.
    if (ctx_.display.startPhase) ctx_.status.clear(StatusField::Link);
    ctx_.showConnectionError();
    return false;
}

void SettingsTransfer::readAllSettings() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    unansweredInARow_ = 0;
    transferEnded_ = false;
    ctx_.linkState.connected = ctx_.link.probeInstrument();

    if (!ctx_.linkState.connected) {
        // Nothing answers: the form shows the PC's own values.
        showCenterFrequency();
        f.select(SpanList, s.span);
        view_.refreshEdgeLabels();
        showReferenceEdits();
        s.measurementMode = MeasOff;
        showBandEdits();
        f.select(CalculationList, s.calculation);
        f.select(ScaleList, s.scale);
        applyPanelListRules(f, s, ctx_.options);
        f.select(DetectionList, s.detection);
        f.select(MarkerModeList, s.markerMode);
        f.setText(ZoneCenterEdit, engineering(s.peakZoneCenter));
        f.setText(ZoneWidthEdit, engineering(s.peakZoneWidth));
        f.setText(Marker2FrequencyEdit, "0");
        f.setText(Marker1FrequencyEdit, "0");
        applyNumberListRule(f, s);
        return;
    }

    if (!ask(cmd::ReadModel)) return;
    if (!ask(cmd::QueryCenterFrequency)) return;
    showCenterFrequency();
    if (!ask(cmd::QuerySpan)) return;
    f.select(SpanList, s.span);
    view_.refreshEdgeLabels();
    if (!ask(cmd::QueryReferenceLevel)) return;
    if (!ask(cmd::QueryReferenceOffset)) return;
    showReferenceEdits();
    if (!ask(cmd::QueryReferenceUnit)) return;
    f.select(UnitList, s.referenceUnit);
    if (!ask(cmd::QueryConversion)) return;
    if (!ask(cmd::QueryRbw)) return;
    f.select(RbwList, s.rbw);
    if (!ask(cmd::QueryVbw)) return;
    f.select(VbwList, s.vbw);
    if (!ask(cmd::QueryMeasurementMode)) return;
    view_.showSettingUnits();
    for (int q = cmd::QueryCpMode; q <= cmd::QueryMfProbe; ++q)
        if (!ask(q)) return;
    showBandEdits();
    if (!ask(cmd::QueryCalculation)) return;
    f.select(CalculationList, s.calculation);
    if (!ask(cmd::QueryScale)) return;
    f.select(ScaleList, s.scale);
    if (!ask(cmd::QuerySweepTime)) return;
    applyPanelListRules(f, s, ctx_.options);
    if (!ask(cmd::QueryDetection)) return;
    f.select(DetectionList, s.detection);
    if (!ask(cmd::QueryMarkerMode)) return;
    f.select(MarkerModeList, s.markerMode);
    ctx_.clock.sleepMs(kQueryPauseMs);
    if (!ask(cmd::QueryPeakSearchMode)) return;
    showPeakSearchMode();
    if (!ask(cmd::QueryPeakZoneCenter)) return;
    f.setText(ZoneCenterEdit, engineering(s.peakZoneCenter));
    ctx_.clock.sleepMs(kQueryPauseMs);
    if (!ask(cmd::QueryPeakZoneWidth)) return;
    f.setText(ZoneWidthEdit, engineering(s.peakZoneWidth));
    ctx_.clock.sleepMs(kQueryPauseMs);
    if (!ask(cmd::ReadVersion)) return;
    f.setText(Marker2FrequencyEdit, "0");
    f.setText(Marker1FrequencyEdit, "0");
    if (!ask(cmd::QueryImpedance)) return;
    f.select(ImpedanceList, s.impedance);
    if (!ask(cmd::QueryRemote)) return;
    ctx_.menu.setChecked(Remote, ctx_.options.remote == 1);
    int countQuery = 0;
    if (s.calculation == CalcMax) countQuery = cmd::QueryMaxHoldCount;
    if (s.calculation == CalcMin) countQuery = cmd::QueryMinHoldCount;
    if (s.calculation == CalcAve) countQuery = cmd::QueryAverageCount;
    if (countQuery != 0 && !ask(countQuery)) return;
    applyNumberListRule(f, s);
    if (!ask(cmd::QuerySpurious)) return;
    ctx_.menu.setChecked(SpuriousFree, s.spurious == 1);
    // The PC's bandwidths and sweep time go back as fixed values.
    if (!ask(cmd::SetRbw)) return;
    f.setChecked(RbwAutoCheck, 0);
    if (!ask(cmd::SetVbw)) return;
    f.setChecked(VbwAutoCheck, 0);
    if (!ask(cmd::SetSweepTime)) return;
    f.setChecked(SweepAutoCheck, 0);
    displaySteps();
}

void SettingsTransfer::sendAllSettings() {
    AnalyzerSettings& s = ctx_.settings;
    unansweredInARow_ = 0;
    transferEnded_ = false;
    // Single refusals go unreported; a line that has gone ends the transfer.
    auto sendRange = [this](int first, int last) {
        for (int c = first; c <= last; ++c)
            if (!ask(c)) return false;
        return true;
    };
    for (int c :
         {cmd::SetCenterFrequency, cmd::SetSpan, cmd::SetReferenceLevel, cmd::SetReferenceUnit,
          cmd::SetRbw, cmd::SetVbw, cmd::SetImpedance, cmd::SetReferenceOffset})
        if (!ask(c)) return;
    if (!sendRange(cmd::SetCalculation, cmd::SetDetection)) return;
    if (!sendRange(cmd::SetMarkerMode, cmd::SetConversion)) return;
    if (!ask(cmd::SetRemote) || !ask(cmd::SetSpurious)) return;

    if (s.measurementMode != MeasOff) {
        // The instrument takes a new function only from OFF.
        int mode = s.measurementMode;
        s.measurementMode = MeasOff;
        const bool sent = ask(cmd::SetMeasurementMode);
        s.measurementMode = mode;
        if (!sent) return;
    }
    if (!ask(cmd::SetMeasurementMode)) return;
    bool sent = true;
    switch (s.measurementMode) {
        case MeasCp:
            sent = sendRange(cmd::SetCpMode, cmd::SetCpZoneWidth);
            break;
        case MeasAcp:
            sent = sendRange(cmd::SetAcpMode, cmd::SetAcpReferenceBandwidth);
            break;
        case MeasObw:
            sent = sendRange(cmd::SetObwMode, cmd::SetObwDown);
            break;
        case MeasEf:
            sent = ask(cmd::SetEfAntenna);
            break;
        case MeasMf:
            sent = ask(cmd::SetMfProbe);
            break;
        default:
            break;
    }
    if (sent) displaySteps();
}

// The form on the PC's own values, as the start-up shows them when it sends
// them or nothing answers; the start shows them so before it asks anything.
void SettingsTransfer::showOwnSettings(bool measurementOff) {
    AnalyzerSettings& s = ctx_.settings;
    const AppOptions& o = ctx_.options;
    FormModel& f = ctx_.form;
    view_.refreshMeasurementPanel();
    showCenterFrequency();
    view_.refreshEdgeLabels();
    f.select(SpanList, s.span);
    f.setText(AttenuatorEdit, attenuatorText(s.referenceLevel));
    f.select(RbwList, s.rbw);
    f.select(VbwList, s.vbw);
    f.select(CalculationList, s.calculation);
    applyNumberListRule(f, s);

    f.select(ScaleList, s.scale);
    applyPanelListRules(f, s, o);
    f.select(DetectionList, s.detection);
    f.select(UnitList, s.referenceUnit);
    f.select(MarkerModeList, s.markerMode);

    if (measurementOff) s.measurementMode = MeasOff;
    showBandEdits();
    f.setEnabled(NumberList, false);

    f.setText(Marker2LevelEdit, "0");
    f.setText(Marker1LevelEdit, "0");
    f.setText(ZoneWidthEdit, "0");
    f.setText(ZoneCenterEdit, "0");
    f.setChecked(Marker1Radio, 1);
    showPeakSearchMode();
    f.select(XZoomList, 0);
    f.select(YZoomList, 0);
    ctx_.menu.setChecked(DetailedTrace, o.detailedTrace != 0);
    ctx_.menu.setChecked(Remote, o.remote == 1);
    f.select(ImpedanceList, s.impedance);

    showUpDowns();
}

// The graph, its colours and the markers, once the form holds its settings.
void SettingsTransfer::showGraph() {
    view_.applyDisplayColours();

    ctx_.menu.setChecked(MarkerDisplayBoth, true);
    // A flat line at the bottom edge until the first capture.
    auto active = static_cast<std::size_t>(ctx_.traces.activeTrace);
    if (active >= 1 && active <= static_cast<std::size_t>(kStoredTraces)) {
        ctx_.traces.traceKind[active] = 1;
        view_.plotAcquiredTrace();
        ctx_.traces.traceKind[active] = kEmptyTraceKind;
    }
    view_.refreshMarkerReadouts();
}

void SettingsTransfer::showStartForm() {
    // The form shows them only: the exchange starts from the settings as the
    // file gave them (the list rules would have adjusted some).
    const AnalyzerSettings kept = ctx_.settings;
    showOwnSettings(false);
    view_.showTraceUnits();
    showGraph();
    // The model's lists as applyModelLists fills them, without what it sends.
    applyModelListItems(ctx_.form, ctx_.settings, ctx_.options.model);
    applyPanelListRules(ctx_.form, ctx_.settings, ctx_.options);
    ctx_.settings = kept;
}

void SettingsTransfer::startExchange() {
    AnalyzerSettings& s = ctx_.settings;
    AppOptions& o = ctx_.options;
    FormModel& f = ctx_.form;
    LinkState& l = ctx_.linkState;

    ctx_.link.setReadTimeouts(TimeoutMode::Short);
    l.connected = ctx_.link.probeInstrument();
    if (!l.connected) l.connected = ctx_.link.probeInstrument();

    if (o.startSetup == 1 || !l.connected) {
        showOwnSettings(true);
        if (l.connected) {
            view_.sendAllSettings();
            if (!transferEnded_) ctx_.sendCommand(cmd::ReadVersion);
        }
        view_.showTraceUnits();
    } else {
        ctx_.link.setReadTimeouts(TimeoutMode::Normal);
        view_.readAllSettings();
        view_.refreshMeasurementPanel();
        f.setText(Marker1LevelEdit, "0");
        f.setText(Marker2LevelEdit, "0");
        f.setChecked(Marker1Radio, 1);
        f.select(XZoomList, 0);
        f.select(YZoomList, 0);
        ctx_.menu.setChecked(DetailedTrace, o.detailedTrace != 0);
        f.select(ImpedanceList, s.impedance);
        showUpDowns();
        view_.showSettingUnits();
    }

    showGraph();
    view_.applyModelLists();
    // The exchange is over: what follows says how it went.
    ctx_.status.clear(StatusField::Link);

    if (ctx_.display.settingsFileAvailable == 1) {
        if (!l.connected) ctx_.showConnectionError();
        ctx_.link.setReadTimeouts(TimeoutMode::Short);
        ctx_.timers.start(static_cast<int>(ViewTimer::Startup), 1);
    }
    ctx_.mainWindow.place(kStartPlacement);
}

void SettingsTransfer::reopenAndTransfer(bool reading) {
    view_.pauseCapture();
    ctx_.link.closePort();
    ctx_.link.busyWait(kPortSettleMs);
    ctx_.link.openPort();
    ctx_.link.busyWait(kPortSettleMs);
    ctx_.linkState.connected = ctx_.link.probeInstrument();
    if (ctx_.linkState.connected) {
        ctx_.link.setReadTimeouts(TimeoutMode::Normal);
        if (reading)
            view_.readAllSettings();
        else
            view_.sendAllSettings();
    }
    view_.resumeCapture();
}

void SettingsTransfer::onAllReading() {
    reopenAndTransfer(true);
}
void SettingsTransfer::onAllSetting() {
    reopenAndTransfer(false);
}

void SettingsTransfer::onPreset() {
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    // The PC's own options (port, time-outs, colours, user data, start-up
    // choices, model and remote) are no instrument setting: they stay, and so
    // do the user tables built from the user data.
    const AppOptions options = ctx_.options;
    const UserCorrectionTables userTables = ctx_.userTables;
    // Nor does the instrument's firmware change: About keeps its version.
    const std::string version = ctx_.linkState.instrumentVersion;
    view_.pauseCapture();
    ctx_.sendCommand(cmd::Preset);

    view_.presetSettings();
    ctx_.options = options;
    ctx_.userTables = userTables;
    ctx_.linkState.instrumentVersion = version;
    view_.showSettingUnits();
    // The graph follows the preset's x1 zoom and empty traces.
    view_.refreshEdgeLabels();
    for (int k = 0; k <= kStoredTraces; ++k) view_.plotTrace(k);

    f.setEnabled(CenterEdit, true);
    showCenterFrequency();
    f.select(SpanList, s.span);
    f.setText(ReferenceEdit, "10");
    f.setText(OffsetEdit, "0.0");
    f.setText(AttenuatorEdit, "25");

    f.select(RbwList, s.rbw);
    f.select(VbwList, s.vbw);
    f.select(CalculationList, s.calculation);
    f.select(ScaleList, s.scale);
    // The sweep-time list may lack "10ms" from a FULL span before the preset.
    applyPanelListRules(f, s, ctx_.options);
    f.select(DetectionList, s.detection);
    f.select(MarkerModeList, s.markerMode);
    applyNumberListRule(f, s);  // Normal after the preset: "**", disabled
    ctx_.menu.setChecked(SpuriousFree, false);
    f.setChecked(RbwAutoCheck, 1);
    f.setChecked(VbwAutoCheck, 1);
    f.setChecked(SweepAutoCheck, 1);
    f.setChecked(HoldRunCheck, 0);
    f.setText(HoldRunCheck, "Hold");
    f.select(ImpedanceList, s.impedance);

    view_.refreshMeasurementPanel();
    view_.resumeCapture();
}

}  // namespace rfv
