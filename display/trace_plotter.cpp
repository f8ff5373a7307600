/*
 * Turns trace counts into levels by measuring down from the top edge, then hands axis ranges and
 * plot data to the graph. A plotted capture goes through storeAcquiredTrace() first, which copies
 * the live points into the active stored trace; plotTrace() then draws a slot, and plotDataOf()
 * cuts the zoomed window out of its levels. The live trace has the kind of the active stored
 * trace. Settings, zoom and traces are held by reference, so each call sees their present values
 * and they must outlive the plotter.
 */
#include "display/trace_plotter.h"

#include <algorithm>
#include <iterator>

#include "model/model_table.h"

namespace rfv {

namespace {
constexpr int kDisplayPoints = 1000;

// Steps of a 251-point trace and a 1001-point copy both stay inside the record.
static_assert(sizeof(LiveRecord::recordPoints) >= kTracePointCapacity);

// Keeps the divisors 1 << zoom at 1, 2, 4 or 8, so the X window is never narrower than 125 display
// points.
int clampZoom(int z) {
    return std::clamp(z, 0, 3);
}

// height is in tenths of a dB for 200 counts, hence the 2000. With a height of 800, count 100 lies
// 800 * 100 / 2000 = 40 dB below the top.
double levelBelowTop(double top, int height, int count) {
    return top - height * static_cast<double>(kTopCount - count) / 2000.0;
}
}  // namespace

TracePlotter::TracePlotter(TraceSet& traces, LiveRecord& live, GraphControl& graph,
                           const AnalyzerSettings& settings, const ZoomState& zoom,
                           const Reference& referenceForSettings)
    : traces_(traces),
      live_(live),
      graph_(graph),
      settings_(settings),
      zoom_(zoom),
      reference_(referenceForSettings) {}

double TracePlotter::topLevel() const {
    // reference_ refers to the caller's function object, so it is tested on each call; while it is
    // empty the setting is used unconverted.
    double ref = reference_ ? reference_(settings_.referenceLevel)
                            : static_cast<double>(settings_.referenceLevel);
    return ref + settings_.referenceOffset;
}

int TracePlotter::screenHeight() const {
    return settings_.scale == 0 ? kScreenHeightTenthDb[0] : kScreenHeightTenthDb[1];
}

double TracePlotter::levelOfCount(int count) const {
    return levelBelowTop(topLevel(), screenHeight(), count);
}

void TracePlotter::storeAcquiredTrace() {
    int a = traces_.activeTrace;
    if (a < 1 || a > kStoredTraces) return;
    int kind = traces_.traceKind[static_cast<std::size_t>(a)];
    auto& live = live_.recordPoints;
    // An empty kind clears the live points and leaves the stored ones as they are.
    if (kind == kEmptyTraceKind) {
        std::fill(std::begin(live), std::end(live), std::uint8_t{0});
        return;
    }
    int n = pointsForKind(kind);
    if (n == 0) return;
    auto& stored = traces_.tracePoints[static_cast<std::size_t>(a)];
    // Points past n keep older values; readers stop at the count for the kind, so they are not
    // drawn.
    std::copy(std::begin(live), std::begin(live) + n, stored.begin());
}

void TracePlotter::plotTrace(int k) {
    if (k < 0 || k > kStoredTraces) return;
    const std::uint8_t* source = nullptr;
    int kind = kEmptyTraceKind;
    if (k == 0) {
        int a = traces_.activeTrace;
        if (a >= 1 && a <= kStoredTraces) kind = traces_.traceKind[static_cast<std::size_t>(a)];
        // Slot 0 is refreshed on each live plot; an active trace out of range makes it empty.
        traces_.traceKind[0] = kind;
        source = std::data(live_.recordPoints);
    } else {
        auto idx = static_cast<std::size_t>(k);
        // A trace that is not viewed returns before the axes or its plot data are touched.
        if (!traces_.traceViewed[idx]) return;
        kind = traces_.traceKind[idx];
        source = traces_.tracePoints[idx].data();
    }

    const double top = topLevel();
    const int height = screenHeight();
    const bool fine = settings_.scale == 0;

    const int yZoom = clampZoom(zoom_.yZoom);
    const double yInterval = (fine ? 2.0 : 10.0) / (1 << yZoom);
    graph_.setMajorInterval(GraphControl::AxisY, yInterval);
    if (yZoom == 0) {
        graph_.setRange(GraphControl::AxisY, top - height / 10.0, top);
    } else {
        // The division is whole: on the fine scale a yScroll of 7 lowers the top edge by 1, on the
        // other scale by 7.
        int d = fine ? zoom_.yScroll / 5 : zoom_.yScroll;
        double maximum = top - d;
        graph_.setRange(GraphControl::AxisY, maximum - (height / 10.0) / (1 << yZoom), maximum);
    }

    const int xZoom = clampZoom(zoom_.xZoom);
    const int n = kDisplayPoints / (1 << xZoom);
    graph_.setMajorInterval(GraphControl::AxisX, 100.0 / (1 << xZoom));
    graph_.setRange(GraphControl::AxisX, 0, n);

    int points = pointsForKind(kind);
    // An empty kind has 0 points and would leave the plot blank below, so the live trace is given
    // 1001 zero counts instead.
    if (k == 0 && kind == kEmptyTraceKind) {
        // No trace yet: a flat line at the bottom edge.
        std::fill(std::begin(live_.recordPoints), std::end(live_.recordPoints), std::uint8_t{0});
        points = 1001;
    }
    if (points == 0) {
        // An empty stored trace and the kinds without points draw nothing.
        graph_.setPlotData(k + 1, {});
        return;
    }

    // The top edge once per trace: in the field-strength units the reference
    // conversion samples the correction table across the whole screen.
    std::vector<double> levels(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
        levels[static_cast<std::size_t>(i)] = levelBelowTop(top, height, source[i]);
    graph_.setPlotData(k + 1, plotDataOf(levels, zoom_));
}

std::vector<double> plotDataOf(std::span<const double> levels, const ZoomState& zoom) {
    // A trace needs two points to span the display; this also keeps last from becoming negative.
    if (levels.size() < 2) return {};
    const int n = kDisplayPoints / (1 << clampZoom(zoom.xZoom));
    // The scroll keeps the window inside the trace.
    const int s = std::clamp(zoom.xScroll, 0, kDisplayPoints - n);
    const auto last = static_cast<long>(levels.size()) - 1;
    std::vector<double> out(static_cast<std::size_t>(n) + 1);
    // Both window edges are included, giving n + 1 values. For 251 points last is 250, so display
    // points 400 to 403 all read point 100 and 1000 reads point 250. As s + n is at most 1000, the
    // index stays inside levels.
    for (int x = 0; x <= n; ++x)
        out[static_cast<std::size_t>(x)] =
            levels[static_cast<std::size_t>(long{s + x} * last / kDisplayPoints)];
    return out;
}

// Unlike plotTrace, this ignores the view flag, changes no state and returns nothing for an empty
// live trace instead of a flat line.
std::vector<double> TracePlotter::pointLevels(int k) const {
    if (k < 0 || k > kStoredTraces) return {};
    // Trace 0, the live trace, is of the active trace's kind.
    const int owner = k == 0 ? traces_.activeTrace : k;
    const int kind = owner >= 1 && owner <= kStoredTraces
                         ? traces_.traceKind[static_cast<std::size_t>(owner)]
                         : kEmptyTraceKind;
    const int points = pointsForKind(kind);
    const std::uint8_t* source = k == 0 ? std::data(live_.recordPoints)
                                        : traces_.tracePoints[static_cast<std::size_t>(k)].data();
    const double top = topLevel();
    const int height = screenHeight();
    std::vector<double> levels(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
        levels[static_cast<std::size_t>(i)] = levelBelowTop(top, height, source[i]);
    return levels;
}

void applyDisplayColours(GraphControl& graph, const AppOptions& options) {
    // Plot numbers are one above trace numbers: trace 1 colours plot 2. Plot 1, the live trace,
    // gets no colour here.
    for (int k = 1; k <= kStoredTraces; ++k)
        graph.setPlotColour(k + 1, options.traceColor[static_cast<std::size_t>(k)]);
    graph.setCursorColour(1, options.markerColor[1]);
    graph.setCursorColour(2, options.markerColor[2]);
    graph.setCursorColour(3, options.cursorColor[4]);
    graph.setCursorColour(4, options.cursorColor[4]);
    graph.setCursorColour(5, options.cursorColor[1]);
    graph.setCursorColour(6, options.cursorColor[2]);
    graph.setCursorColour(7, options.cursorColor[2]);
    for (int c = 8; c <= 11; ++c) graph.setCursorColour(c, options.cursorColor[3]);
    graph.setBackgroundColour(options.backgroundColor);
    graph.setGridColour(GraphControl::AxisX, options.scaleLineColor);
    graph.setGridColour(GraphControl::AxisY, options.scaleLineColor);
}

}  // namespace rfv
