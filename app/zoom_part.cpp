/*
 * Keeps the zoom window over the traces and the choice of stored traces in step with the form and
 * the graph. The list and bar handlers first store the new value in ctx_.display.zoom or
 * ctx_.traces and only then ask view_ to redraw, because the edge labels and the trace selection
 * are worked out afresh from that shared state. A list choice that is out of range or equal to the
 * present one changes nothing.
 */
#include "app/zoom_part.h"

#include <algorithm>
#include <iterator>

#include "app/rfv520_view.h"
#include "app/view_context.h"
#include "display/graph_geometry.h"
#include "display/trace_selection.h"
#include "model/control_ids.h"
#include "model/word_list.h"

namespace rfv {

namespace {
constexpr int kPeakZone = 1;
constexpr int kZoomSteps = 4;
constexpr int kScrollBarEnd = 999;  // bar 1200 runs 0..999, a page per window
constexpr int kLevelSteps = 80;     // bar 1201: 80ths of the screen height
constexpr int kTracePointsCopied = 1001;

// Gives the wanted position without limits, so LineUp at 0 yields -1. The callers clamp it, as the
// last valid position depends on their bar and zoom.
int scrolled(ScrollAction action, int at, int position, int page) {
    switch (action) {
        case ScrollAction::LineUp:
            return at - 1;
        case ScrollAction::LineDown:
            return at + 1;
        case ScrollAction::PageUp:
            return at - page;
        case ScrollAction::PageDown:
            return at + page;
        case ScrollAction::Track:
        case ScrollAction::Position:
            return position;
        // End carries no move of its own, so the present position stands.
        case ScrollAction::End:
            break;
    }
    return at;
}
}  // namespace

void ZoomPart::plotAll() {
    // Index 0 is the live trace and 1 to kStoredTraces are the stored ones, hence the inclusive
    // bound.
    for (int k = 0; k <= kStoredTraces; ++k) view_.plotTrace(k);
}

void ZoomPart::refreshEdgeLabels() {
    const GraphGeometry g = graphGeometry(ctx_.settings, ctx_.options.model, ctx_.display.zoom);
    const double right = g.visiblePoints();
    ctx_.form.setText(LeftEdgeLabel, positionText(g, g.valueAt(0)));
    ctx_.form.setText(RightEdgeLabel, positionText(g, g.valueAt(right)));
    // The axis reads f(X) (or t(X)) at every division, as the markers do.
    GraphControl::XLabels labels;
    labels.set = true;
    labels.time = g.zeroSpan;
    labels.origin = g.valueAt(0);
    // In zero span the step is a time, the sweep divided into 1000 intervals: a 0.1 s sweep gives
    // 0.0001 s per point.
    labels.perPoint = g.zeroSpan ? g.sweepSeconds / 1000 : g.hzPerPoint;
    ctx_.graph.setXLabels(labels);
}

void ZoomPart::applyTraceSelection() {
    TraceSet& t = ctx_.traces;
    GraphControl& graph = ctx_.graph;
    // Stored trace k is drawn on plot k + 1. The stored plots all go off first, so that just the
    // active one is enabled again below; plot 1 is left alone.
    for (int p = 2; p <= GraphControl::kTracePlots; ++p) graph.setPlotEnabled(p, false);
    const int k = t.activeTrace;
    // Without a valid active trace the stored plots stay disabled and the live record is not
    // touched.
    if (k < 1 || k > kStoredTraces) return;
    t.traceViewed[static_cast<std::size_t>(k)] = true;
    graph.setPlotEnabled(k + 1, true);
    for (int j = 1; j <= kStoredTraces; ++j)
        graph.setPlotVisible(j + 1, t.traceViewed[static_cast<std::size_t>(j)]);
    const auto& stored = t.tracePoints[static_cast<std::size_t>(k)];
    // The live trace takes over the active trace's points and is plotted again from them.
    std::copy_n(stored.begin(), kTracePointsCopied, std::begin(ctx_.liveTrace.recordPoints));
    view_.plotTrace(0);
}

void ZoomPart::onXZoom() {
    ZoomState& zoom = ctx_.display.zoom;
    const int z = ctx_.form.selected(XZoomList);
    if (z < 0 || z >= kZoomSteps || z == zoom.xZoom) return;
    // The position outlives zoom 0: returning to 0 saves it, and the next zoom resumes there.
    // Scrolled to 300, then zoom 0, then zoom 1, xScroll goes 300, 0 and 300 again if that window
    // still fits. Between two nonzero zooms xScroll is already current, so the saved value must
    // not replace it.
    if (zoom.xZoom == 0) zoom.xScroll = zoom.savedXScroll;
    zoom.xZoom = z;
    const int w = visiblePoints(z);
    FormModel& f = ctx_.form;
    if (z > 0) {
        // A wider window has fewer valid starting points, so a position kept from a finer zoom is
        // pulled back before the bar gets it.
        zoom.xScroll = std::clamp(zoom.xScroll, 0, kTraceDisplayPoints - w);
        f.setVisible(HorizontalScroll, true);
        f.setRange(HorizontalScroll, 0, kScrollBarEnd);
        f.setPage(HorizontalScroll, w);
        f.setPosition(HorizontalScroll, zoom.xScroll);
    } else {
        f.setVisible(HorizontalScroll, false);
        zoom.savedXScroll = zoom.xScroll;
        zoom.xScroll = 0;
    }
    view_.refreshEdgeLabels();
    plotAll();
    // The window moved under the markers.
    view_.refreshMarkerReadouts();
    view_.redrawBandCursors();
    if (ctx_.settings.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
}

void ZoomPart::onYZoom() {
    ZoomState& zoom = ctx_.display.zoom;
    const int z = ctx_.form.selected(YZoomList);
    if (z < 0 || z >= kZoomSteps || z == zoom.yZoom) return;
    zoom.yZoom = z;
    FormModel& f = ctx_.form;
    if (z > 0) {
        // Each zoom step halves the part of the 80 levels in view: 40, 20 and 10 for zooms 1 to 3.
        const int page = kLevelSteps >> z;
        // A deeper position of a finer zoom would show levels below the screen.
        zoom.yScroll = std::clamp(zoom.yScroll, 0, kLevelSteps - page);
        f.setVisible(VerticalScroll, true);
        f.setRange(VerticalScroll, 0, kLevelSteps - 1);
        f.setPage(VerticalScroll, page);
        f.setPosition(VerticalScroll, zoom.yScroll);
    } else {
        f.setVisible(VerticalScroll, false);
    }
    plotAll();
    view_.redrawBandCursors();
}

void ZoomPart::onHorizontalScroll(ScrollAction action, int position) {
    ZoomState& zoom = ctx_.display.zoom;
    const int w = visiblePoints(zoom.xZoom);
    const int a = scrolled(action, zoom.xScroll, position, w);
    zoom.xScroll = std::clamp(a, 0, kTraceDisplayPoints - w);
    ctx_.form.setPosition(HorizontalScroll, zoom.xScroll);
    plotAll();
    view_.refreshMarkerReadouts();
    view_.refreshEdgeLabels();
    view_.redrawBandCursors();
    if (ctx_.settings.peakSearchMode == kPeakZone) view_.placePeakZoneCursors();
}

void ZoomPart::onVerticalScroll(ScrollAction action, int position) {
    ZoomState& zoom = ctx_.display.zoom;
    // The clamp keeps the shift count within 0 to 3. At zoom 0 the page is all 80 levels, which
    // leaves 0 as the only position.
    const int page = kLevelSteps >> std::clamp(zoom.yZoom, 0, kZoomSteps - 1);
    const int a = scrolled(action, zoom.yScroll, position, page);
    zoom.yScroll = std::clamp(a, 0, kLevelSteps - page);
    ctx_.form.setPosition(VerticalScroll, zoom.yScroll);
    plotAll();
}

void ZoomPart::onActiveTrace() {
    TraceSet& t = ctx_.traces;
    // List rows count from 0 and traces from 1, so a negative selection ends up below 1 and is
    // refused.
    const int trace = ctx_.form.selected(ActiveTraceList) + 1;
    if (trace < 1 || trace > kStoredTraces || trace == t.activeTrace) return;
    t.activeTrace = trace;
    t.traceViewed[static_cast<std::size_t>(trace)] = true;
    view_.applyTraceSelection();
    if (t.traceKind[static_cast<std::size_t>(trace)] == kEmptyTraceKind) return;
    plotAll();
    view_.refreshMarkerReadouts();
}

void ZoomPart::onTraceSelect() {
    if (ctx_.refusedInSmallLayout()) return;
    TraceSet& t = ctx_.traces;
    TraceSelection dialog(t.activeTrace, t.traceViewed);
    if (!ctx_.dialogs.traceSelect(dialog)) return;
    dialog.accept();
    const int before = t.activeTrace;
    // A copy taken before traceViewed is overwritten, since the loop below compares old with new.
    const TraceSelection::Flags shownBefore = t.traceViewed;
    t.activeTrace = dialog.activeTrace();
    t.traceViewed = dialog.viewed();
    ctx_.form.select(ActiveTraceList, t.activeTrace - 1);
    view_.applyTraceSelection();
    // A trace that was hidden has not been drawn at the present zoom, scale
    // and unit.
    for (int k = 1; k <= kStoredTraces; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (t.traceViewed[i] && !shownBefore[i]) view_.plotTrace(k);
    }
    const int active = t.activeTrace;
    // Changing only which traces are viewed leaves the readouts alone; they are refreshed when
    // another trace became active and it is not empty.
    if (active != before && active >= 1 && active <= kStoredTraces &&
        t.traceKind[static_cast<std::size_t>(active)] != kEmptyTraceKind)
        view_.refreshMarkerReadouts();
}

}  // namespace rfv
