/*
 * Turns analyzer settings and the zoom state into a GraphGeometry, a plain value whose methods map
 * graph positions to frequencies or times and back. graphGeometry clamps zoom and scroll as it
 * builds one, and the methods then use those fields as they stand. At span index 0 the horizontal
 * axis carries time instead of frequency, which positionOf and positionText take into account.
 */
#include "display/graph_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/model_table.h"
#include "model/number_text.h"

namespace rfv {

namespace {
constexpr int kCenterPoint = 500;
constexpr double kPointsPerSweep = 1000;
}  // namespace

double hzPerPoint(int model, int span) {
    const ModelRow* row = findModel(model);
    return row ? 100.0 * row->spanStep(span) : 0;
}

double sweepSeconds(int sweepTime) {
    const int last = static_cast<int>(kSweepSeconds.size()) - 1;
    return kSweepSeconds[static_cast<std::size_t>(std::clamp(sweepTime, 0, last))];
}

int visiblePoints(int xZoom) {
    return kTraceDisplayPoints >> std::clamp(xZoom, 0, 3);
}

double GraphGeometry::frequencyAt(double x) const {
    return centerFrequency + (x + xScroll - kCenterPoint) * hzPerPoint;
}

double GraphGeometry::timeAt(double x) const {
    // The center point carries half the sweep, so the sum comes to (x + xScroll) * T / 1000: point
    // 0 is time 0.
    return (x + xScroll - kCenterPoint) * sweepSeconds / kPointsPerSweep + sweepSeconds / 2;
}

std::optional<double> GraphGeometry::positionOfFrequency(double f) const {
    // Negated so that a NaN is refused along with zero, before the division.
    if (!(hzPerPoint > 0)) return std::nullopt;
    return (f - centerFrequency) / hzPerPoint + kCenterPoint - xScroll;
}

double GraphGeometry::positionOfTime(double t) const {
    // t / (T / 1000), in the order that keeps whole milliseconds whole.
    return t * kPointsPerSweep / sweepSeconds - xScroll;
}

std::optional<double> GraphGeometry::positionOf(double value) const {
    if (zeroSpan) return positionOfTime(value);
    return positionOfFrequency(value);
}

double GraphGeometry::clampX(double x) const {
    // One past the window, so a position beyond it stays distinct from the last visible point.
    const double last = visiblePoints() + 1;
    if (std::isnan(x) || x < 0) return 0;
    return x > last ? last : x;
}

GraphGeometry graphGeometry(const AnalyzerSettings& s, int model, const ZoomState& zoom) {
    GraphGeometry g;
    g.centerFrequency = s.centerFrequency;
    g.hzPerPoint = hzPerPoint(model, s.span);
    g.zeroSpan = s.span == 0;
    g.sweepSeconds = sweepSeconds(s.sweepTime);
    g.xZoom = std::clamp(zoom.xZoom, 0, 3);
    // Needs xZoom set first, since visiblePoints reads it: at zoom 2 the scroll ends at 1000 - 250
    // = 750.
    g.xScroll = std::clamp(zoom.xScroll, 0, kTraceDisplayPoints - g.visiblePoints());
    return g;
}

std::string frequencyText(double hz) {
    if (hz > -1 && hz < 1) hz = 0;
    return formatEngineering(hz, 4, kAutoPrefix).text;
}

std::string timeText(double seconds) {
    return formatEngineering(seconds, 4, kAutoPrefix).text + "s";
}

std::string positionText(const GraphGeometry& g, double value) {
    return g.zeroSpan ? timeText(value) : frequencyText(value);
}

}  // namespace rfv
