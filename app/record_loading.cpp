#include "app/record_loading.h"

#include <algorithm>
#include <string>

#include "app/limit_lines_part.h"
#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/level_units.h"
#include "link/command_id.h"
#include "measure/panel_lists.h"
#include "model/control_ids.h"
#include "model/field_limits.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr int kPeakZone = 1;

bool fromMemory(int command) {
    return command == LoadKva || command == LoadKvaTraceOnly || command == LoadKvaParamOnly;
}
bool traceOnly(int command) {
    return command == LoadKvaTraceOnly || command == LoadPcTraceOnly;
}

// Kinds measured in a field-strength unit: their reference is not a level in dBm.
bool fieldStrengthKind(int k) {
    return (k >= 10 && k <= 17) || (k >= 20 && k <= 29) || k == 38 || k == 39;
}
// Kinds whose memory reference is a level, in dBm or in dBuV, dBmV or dBV.
bool levelKind(int k) {
    return (k >= 0 && k <= 2) || (k >= 30 && k <= 37);
}

// The unit and the position of list 1074 that a record kind stands for;
// nothing for kinds that leave the unit as it is.
struct KindUnit {
    int unit;
    int position;
};
std::optional<KindUnit> unitOfKind(int k) {
    if (k == 0 || k == 1 || k == 2 || k == 30 || k == 31) return KindUnit{UnitDbm, UnitDbm};
    if ((k >= 10 && k <= 15) || (k >= 20 && k <= 25) || k == 28 || k == 38 || k == 39)
        return KindUnit{UnitDbm, UnitDbuvPerM};
    if (k == 16 || k == 17 || k == 26 || k == 27 || k == 29) return KindUnit{UnitDbm, UnitDbuaPerM};
    if (k == 32 || k == 33) return KindUnit{UnitDbuv, UnitDbuv};
    if (k == 34 || k == 35) return KindUnit{UnitDbmv, UnitDbmv};
    if (k == 36 || k == 37) return KindUnit{UnitDbv, UnitDbv};
    return std::nullopt;
}

}  // namespace

bool RecordLoading::refuseOrHold() {
    if (ctx_.refusedInSmallLayout()) return false;
    view_.switchToHold();
    return true;
}

RecordFallback RecordLoading::fallback() const {
    const TraceSet& t = ctx_.traces;
    const int kind = t.activeTrace >= 1 && t.activeTrace <= kStoredTraces
                         ? t.traceKind[static_cast<std::size_t>(t.activeTrace)]
                         : kEmptyTraceKind;
    return {ctx_.settings, ctx_.options.model, kind};
}

void RecordLoading::apply(int command, TraceRecord record, bool send) {
    keepRecordInRange(record, fallback());
    ctx_.liveTrace = record;
    copyTrace();
    showReference(command);
    ctx_.form.setText(AttenuatorEdit, attenuatorText(ctx_.settings.referenceLevel));
    if (!traceOnly(command)) takeSettings();
    // Before sending: the FULL span's sweep time is never 10 ms.
    applyPanelListRules(ctx_.form, ctx_.settings, ctx_.options);
    if (send) sendSettings();
    view_.refreshEdgeLabels();
    redraw(command);
    // A loaded trace is judged as the live one; a recorded sweep shown was
    // judged as it came.
    if (send && (command == LoadKva || command == LoadPc || traceOnly(command)))
        view_.limitLines().traceLoaded();
    view_.rederiveBandSettings();
    if (ctx_.settings.measurementMode == MeasCp) view_.placeChannelPowerCursors();
    if (ctx_.settings.measurementMode == MeasAcp) view_.placeAdjacentChannelCursors();
    if (ctx_.settings.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
}

// Every load copies the record's points into the active trace and gives it
// the record's kind; a settings-only load too.
void RecordLoading::copyTrace() {
    TraceSet& t = ctx_.traces;
    if (t.activeTrace < 1 || t.activeTrace > kStoredTraces) return;
    const auto active = static_cast<std::size_t>(t.activeTrace);
    const TraceRecord& r = ctx_.liveTrace;
    const auto n = static_cast<std::size_t>(pointsForKind(r.recordKind));
    std::copy_n(r.recordPoints.begin(), std::min(n, t.tracePoints[active].size()),
                t.tracePoints[active].begin());
    t.traceKind[active] = r.recordKind;
}

void RecordLoading::showReference(int command) {
    if (traceOnly(command)) return;
    TraceRecord& r = ctx_.liveTrace;
    AnalyzerSettings& s = ctx_.settings;
    const int model = ctx_.options.model;
    if (fromMemory(command)) {
        // A memory brings its reference in its own unit. A level beyond the
        // instrument's range is brought into it first, and shown so.
        if (levelKind(r.recordKind)) s.referenceLevel = limitMemoryReference(r, model);
        ctx_.form.setText(ReferenceEdit, std::to_string(r.recordReference));
        return;
    }
    // A PC file holds it in dBm; it is shown in the unit the record stands
    // for, so that unit is set first.
    selectUnitOfKind(r.recordKind);
    if (!fieldStrengthKind(r.recordKind)) {
        r.recordReference = limitInteger(NumberField::ReferenceLevel, r.recordReference, model);
        s.referenceLevel = r.recordReference;
    }
    if (const std::optional<int> v = view_.referenceForTrace(r.recordReference)) {
        ctx_.form.setText(ReferenceEdit, std::to_string(*v));
        r.recordReference = *v;
    }
}

// The reference edit shows the record's reference in this unit, so its
// caption names it too, also where nothing is redrawn (a settings-only load):
// the marker captions name the unit of their readouts, which follow at the
// next redraw.
void RecordLoading::selectUnitOfKind(int kind) {
    if (const std::optional<KindUnit> u = unitOfKind(kind)) {
        ctx_.settings.referenceUnit = u->unit;
        ctx_.form.select(UnitList, u->position);
        if (const std::optional<UnitTexts> t = unitTexts(u->position, ctx_.settings.conversion))
            ctx_.form.setText(ReferenceCaption, t->referenceCaption);
    }
}

void RecordLoading::takeSettings() {
    const TraceRecord& r = ctx_.liveTrace;
    AnalyzerSettings& s = ctx_.settings;
    FormModel& f = ctx_.form;
    s.centerFrequency = r.recordCenter;
    s.span = r.recordSpan;
    s.rbw = r.recordRbw;
    s.vbw = r.recordVbw;
    s.scale = r.recordScale;
    s.sweepTime = r.recordSweepTime;
    s.detection = r.recordDetection;
    f.setText(CenterEdit, formatEngineering(r.recordCenter, 4, kPrefixGiga).text);
    f.select(RbwList, s.rbw);
    f.select(VbwList, s.vbw);
    f.select(DetectionList, s.detection);
    f.select(ScaleList, s.scale);
    // The span and sweep-time lists are selected by their rules below: they
    // may lack items.
    selectUnitOfKind(r.recordKind);
    f.setChecked(RbwAutoCheck, 0);
    f.setChecked(VbwAutoCheck, 0);
    f.setChecked(SweepAutoCheck, 0);
}

// A trace-only load sends the unchanged settings again. Without the center
// frequency the rest is not sent, and the user is told.
void RecordLoading::sendSettings() {
    if (!ctx_.sendCommand(cmd::SetCenterFrequency)) {
        ctx_.showConnectionError();
        return;
    }
    for (int c : {cmd::SetSpan, cmd::SetReferenceLevel, cmd::SetReferenceUnit, cmd::SetRbw,
                  cmd::SetVbw, cmd::SetScale, cmd::SetSweepTime, cmd::SetDetection})
        ctx_.sendCommand(c);
}

void RecordLoading::redraw(int command) {
    if (command == LoadKva || command == LoadPc) {
        view_.applyTraceSelection();
        view_.plotAcquiredTrace();
        view_.showTraceUnits();
        view_.refreshMarkerReadouts();
    } else if (traceOnly(command)) {
        for (int k = 0; k <= kStoredTraces; ++k) view_.plotTrace(k);
        view_.refreshMarkerReadouts();
    }
}

}  // namespace rfv
