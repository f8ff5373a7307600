/*
 * Moves the two markers and the peak zone on the graph and keeps settings, readouts and instrument
 * in step with them. Handlers that talk to the instrument pause capture, update settings and
 * cursors, send their commands and resume. Peaks are searched here in the live trace's points,
 * while the instrument gets its own search command. Before a zone search, placePeakZoneCursors()
 * must have turned the zone's center and width into the points that findPeak() reads.
 */
#include "app/markers_part.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/menu_ids.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/marker_readouts.h"
#include "display/peak_search.h"
#include "link/command_id.h"
#include "model/control_ids.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

constexpr int kPeakNormal = 0;
constexpr int kPeakZone = 1;
// Counted from zero: 0 is the first peak and 10 the eleventh.
constexpr int kLastNext = 10;  // PKSEARCH11
constexpr int kMarkerToCfPauseMs = 20;
// The widest zone that still reaches across the whole trace from anywhere on
// it, and the farthest zone center worth telling apart: the settings' ranges.
const double kZoneWidthMaxPoints = numberRange(NumberField::ZoneWidth, 0).high;
const double kZoneCenterFarPoints = numberRange(NumberField::ZonePosition, 0).high;
constexpr int kZoneCursorHigh = 3;
constexpr int kZoneCursorLow = 4;

// A typed number; nothing for an empty entry or one without a digit, which
// keeps the field's value.
std::optional<double> entryValue(std::string_view text) {
    if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    const ParsedNumber p = parseNumber(text);
    // Infinity and NaN are refused here, before they can reach the settings or a cursor position.
    if (!p.ok || !std::isfinite(p.value)) return std::nullopt;
    return p.value;
}

std::string engineering(double v) {
    return formatEngineering(v, 4, kAutoPrefix).text;
}

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. The clamp comes before the cast because
// converting a double outside the int range is undefined; NaN would pass the clamp and is caught
// first.
int truncated(double v, double limit) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -limit, limit)));
}

}  // namespace

GraphGeometry MarkersPart::geometry() const {
    return graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
}

// Searches for peak number r, counted as in peakSearchNumber. The zone is taken in points from
// zonePosition and zoneWidth, not from the frequencies in the settings.
int MarkersPart::findPeak(int r) const {
    const AnalyzerSettings& s = ctx_.settings;
    const int active = ctx_.traces.activeTrace;
    PeakSearchInput in;
    in.points = ctx_.liveTrace.recordPoints;
    // Only active traces 1 to kStoredTraces look up a kind; 0 or an index outside that range is
    // searched as an empty kind.
    in.traceKind = active >= 1 && active <= kStoredTraces
                       ? ctx_.traces.traceKind[static_cast<std::size_t>(active)]
                       : kEmptyTraceKind;
    in.zone = s.peakSearchMode == kPeakZone;
    in.zonePosition = s.zonePosition;
    in.zoneWidth = s.zoneWidth;
    in.xZoom = ctx_.display.zoom.xZoom;
    in.xScroll = ctx_.display.zoom.xScroll;
    // The qualifier is needed: inside the class the plain name would find this method and not the
    // free function.
    return rfv::findPeak(in, r);
}

void MarkersPart::refreshMarkerReadouts() {
    const AnalyzerSettings& s = ctx_.settings;
    GraphControl& graph = ctx_.graph;
    MarkerReadoutInput in;
    in.geometry = geometry();
    in.markerMode = s.markerMode;
    in.conversion = s.conversion;
    in.unitPosition = ctx_.form.selected(UnitList);
    in.x1 = graph.cursorX(1);
    in.x2 = graph.cursorX(2);
    in.level1 = graph.cursorY(1);
    in.level2 = graph.cursorY(2);
    const MarkerReadouts out = markerReadouts(in);
    FormModel& f = ctx_.form;
    f.setText(Marker1FrequencyEdit, out.marker1);
    // Without a level the edit keeps the text it had.
    if (out.level1) f.setText(Marker1LevelEdit, *out.level1);
    f.setText(Marker2FrequencyEdit, out.marker2);
    if (out.level2) f.setText(Marker2LevelEdit, *out.level2);
}

void MarkersPart::placePeakZoneCursors() {
    AnalyzerSettings& s = ctx_.settings;
    const GraphGeometry g = geometry();
    const std::optional<double> center = g.positionOf(s.peakZoneCenter);
    if (!center) return;  // no frequency has a place on this span
    // At zero span the axis is time, so a point is a thousandth of the sweep: 2 s gives 0.002 s
    // per point.
    const double perPoint = g.zeroSpan ? g.sweepSeconds / 1000 : g.hzPerPoint;
    // Half the width in points, for one side of the center. At 10 kHz per point a 500 kHz zone
    // gives 25, so a center at 500 puts the cursors at 525 and 475.
    double w = s.peakZoneWidth / perPoint / 2;
    // A zero perPoint makes this infinite, or NaN when the width is zero too; the first becomes
    // the widest zone, the second zero.
    w = std::isnan(w) ? 0 : std::clamp(w, 0.0, kZoneWidthMaxPoints);
    // The zone is searched around its center as set, even off the window;
    // only the cursors stop at the window's edges.
    const double c =
        std::isnan(*center) ? 0 : std::clamp(*center, -kZoneCenterFarPoints, kZoneCenterFarPoints);
    s.zonePosition = truncated(c, kZoneCenterFarPoints);
    s.zoneWidth = truncated(w, kZoneWidthMaxPoints);
    ctx_.graph.setCursorX(kZoneCursorHigh, g.clampX(c + w));
    ctx_.graph.setCursorX(kZoneCursorLow, g.clampX(c - w));
    // The search starts again at the first peak of the new zone. The zone's points are stored
    // above because findPeak() reads them from the settings.
    s.peakSearchNumber = 0;
    moveMarker(1, findPeak(0));
    view_.refreshMarkerReadouts();
}

// In DELTA marker 1 moves whatever marker is selected; otherwise the selected one does.
int MarkersPart::movedMarker() const {
    const bool norm = ctx_.settings.markerMode != kMarkerDelta;
    return norm && ctx_.display.selectedMarker == 2 ? 2 : 1;
}

void MarkersPart::moveMarker(int cursor, double x) {
    ctx_.graph.setCursorX(cursor, x);
}

// Starts the peak sequence that onNext() continues, which is why the number goes back to 0 and the
// next button is enabled.
void MarkersPart::onPeak() {
    view_.pauseCapture();
    ctx_.settings.peakSearchNumber = 0;
    moveMarker(movedMarker(), findPeak(0));
    view_.refreshMarkerReadouts();
    ctx_.form.setEnabled(NextPeakButton, true);
    ctx_.sendCommand(cmd::SearchPeak);
    view_.resumeCapture();
}

void MarkersPart::onNext() {
    AnalyzerSettings& s = ctx_.settings;
    // The instrument knows eleven peaks; whatever enabled the button, there
    // is no twelfth.
    if (s.peakSearchNumber >= kLastNext || s.peakSearchNumber < 0) {
        ctx_.form.setEnabled(NextPeakButton, false);
        return;
    }
    view_.pauseCapture();
    // Raised before the search so that settings, marker and command refer to the same peak. A
    // press at 9 reaches 10 and disables the button below.
    s.peakSearchNumber += 1;
    moveMarker(movedMarker(), findPeak(s.peakSearchNumber));
    view_.refreshMarkerReadouts();
    if (s.peakSearchNumber >= kLastNext) ctx_.form.setEnabled(NextPeakButton, false);
    ctx_.sendCommand(cmd::SearchPeak);
    view_.resumeCapture();
}

void MarkersPart::onPeakSearchMode(int mode) {
    const bool zone = mode == kPeakZone;
    view_.pauseCapture();
    // Any mode other than the zone one counts as normal.
    ctx_.settings.peakSearchMode = zone ? kPeakZone : kPeakNormal;
    ctx_.graph.setCursorVisible(kZoneCursorHigh, zone);
    ctx_.graph.setCursorVisible(kZoneCursorLow, zone);
    FormModel& f = ctx_.form;
    f.setEnabled(PeakButton, !zone);
    f.setEnabled(NextPeakButton, !zone);
    f.setEnabled(ZoneCenterEdit, zone);
    f.setEnabled(ZoneWidthEdit, zone);
    ctx_.sendCommand(cmd::SetPeakSearchMode);
    // Has to follow the mode change, because the search it runs takes the mode from the settings.
    if (zone) view_.placePeakZoneCursors();
    view_.resumeCapture();
}

void MarkersPart::onSelectMarker(int marker) {
    ctx_.display.selectedMarker = marker == 2 ? 2 : 1;
}

// Shared by both zone edits; field refers to the setting itself, so assigning to it changes the
// settings at once.
void MarkersPart::commitZoneEdit(int edit, double& field, int setCommand, int queryCommand,
                                 NumberField range) {
    view_.pauseCapture();
    // An empty entry sends the field's value again, unchanged.
    if (const auto typed = entryValue(ctx_.form.text(edit))) field = *typed;
    // Applied to a kept value as well as to a typed one, so what is sent lies within the range for
    // the current model.
    field = limitNumber(range, field, ctx_.options.model);
    ctx_.sendCommand(setCommand);
    ctx_.sendCommand(queryCommand);
    // Written after both commands, from the field as it then stands, so the edit shows the limited
    // value and not the raw entry.
    ctx_.form.setText(edit, engineering(field));
    // Besides moving the cursors, this searches the changed zone and puts marker 1 on its peak.
    view_.placePeakZoneCursors();
    view_.resumeCapture();
}

void MarkersPart::onZoneCenterCommitted() {
    commitZoneEdit(ZoneCenterEdit, ctx_.settings.peakZoneCenter, cmd::SetPeakZoneCenter,
                   cmd::QueryPeakZoneCenter, NumberField::Frequency);
}

void MarkersPart::onZoneWidthCommitted() {
    commitZoneEdit(ZoneWidthEdit, ctx_.settings.peakZoneWidth, cmd::SetPeakZoneWidth,
                   cmd::QueryPeakZoneWidth, NumberField::BandWidth);
}

void MarkersPart::onMarker1Committed() {
    AnalyzerSettings& s = ctx_.settings;
    view_.pauseCapture();
    const GraphGeometry g = geometry();
    if (const auto typed = entryValue(ctx_.form.text(Marker1FrequencyEdit))) {
        // In DELTA the edit shows marker 1 less marker 2, and takes it so.
        const bool delta = s.markerMode == kMarkerDelta;
        // With marker 2 at 100 MHz, typing 5 MHz in DELTA asks for 105 MHz and -5 MHz for 95 MHz.
        s.markerFrequency = *typed + (delta ? g.valueAt(ctx_.graph.cursorX(2)) : 0);
    }
    ctx_.sendCommand(cmd::SetMarkerFrequency);
    ctx_.sendCommand(cmd::QueryMarkerFrequency);
    // Uses the stored frequency, so after an empty entry marker 1 goes back to the last one set. A
    // frequency off the window stops at its edge.
    if (const auto x = g.positionOf(s.markerFrequency)) moveMarker(1, g.clampX(*x));
    view_.refreshMarkerReadouts();
    view_.resumeCapture();
}

// Works on the graph alone: nothing is sent and capture is not paused. The entry is a position
// even in DELTA, unlike marker 1's.
void MarkersPart::onMarker2Committed() {
    const GraphGeometry g = geometry();
    const auto typed = entryValue(ctx_.form.text(Marker2FrequencyEdit));
    if (!typed) {
        // An unusable entry is replaced by the text for the cursor's present position.
        ctx_.form.setText(Marker2FrequencyEdit, positionText(g, g.valueAt(ctx_.graph.cursorX(2))));
        return;
    }
    if (const auto x = g.positionOf(*typed)) moveMarker(2, g.clampX(*x));
    view_.refreshMarkerReadouts();
}

void MarkersPart::onMarkerToCf() {
    AnalyzerSettings& s = ctx_.settings;
    if (ctx_.refusedInSmallLayout()) return;
    const ModelRow* row = findModel(ctx_.options.model);
    const GraphGeometry g = geometry();
    // No frequency to take at span ZERO, and FULL has no center to move.
    if (!row || g.zeroSpan || !(g.hzPerPoint > 0) || s.span == row->fullSpanIndex()) return;

    view_.pauseCapture();
    const int marker = movedMarker();
    const double f = g.frequencyAt(ctx_.graph.cursorX(marker));
    // Without a usable frequency the center stays as it is; otherwise the value is held between 0
    // and the model's upper limit.
    s.markerFrequency = std::isnan(f) ? s.centerFrequency : std::clamp(f, 0.0, row->upperLimitHz);
    // The marker frequency goes out before the command that makes it the center, with a pause
    // between the two.
    ctx_.sendCommand(cmd::SetMarkerFrequency);
    ctx_.clock.sleepMs(kMarkerToCfPauseMs);
    ctx_.sendCommand(cmd::MarkerToCenter);
    s.centerFrequency = s.markerFrequency;
    ctx_.form.setText(CenterEdit, engineering(s.centerFrequency));
    // The new center is point 500 of the trace, less the scroll: with xScroll at 200 the marker
    // goes to 300.
    moveMarker(marker, 500 - ctx_.display.zoom.xScroll);

    view_.followFrequencyChange();
    view_.resumeCapture();
}

// The four entries act as one choice: the one picked is checked and the others are cleared. Only
// cursors 1 and 2 are shown or hidden; the zone cursors follow the search mode.
void MarkersPart::onMarkerDisplay(int menuId) {
    for (int id : {MarkerDisplayBoth, MarkerDisplay1Only, MarkerDisplay2Only, MarkerDisplayNone})
        ctx_.menu.setChecked(id, id == menuId);
    ctx_.graph.setCursorVisible(1, menuId == MarkerDisplayBoth || menuId == MarkerDisplay1Only);
    ctx_.graph.setCursorVisible(2, menuId == MarkerDisplayBoth || menuId == MarkerDisplay2Only);
}

}  // namespace rfv
