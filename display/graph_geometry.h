#pragma once
// Where a frequency (or, at span ZERO, a time) lies on the graph: trace points
// 0 to 1000 across the span, point 500 at the center frequency, and the
// visible window of the horizontal zoom and scroll.
#include <optional>
#include <string>

#include "display/zoom_state.h"
#include "model/settings.h"

namespace rfv {

inline constexpr int kTraceDisplayPoints = 1000;

// Hz per trace point for a model's span index: 0 at span ZERO and for an
// unknown model or span.
double hzPerPoint(int model, int span);
// Sweep time in seconds; an index outside the table takes its nearest entry.
double sweepSeconds(int sweepTime);
// Trace points the graph shows at a zoom step (1000, 500, 250, 125).
int visiblePoints(int xZoom);

struct GraphGeometry {
    double centerFrequency = 0;
    double hzPerPoint = 0;
    bool zeroSpan = false;
    double sweepSeconds = 0.01;
    int xZoom = 0;
    int xScroll = 0;

    int visiblePoints() const { return rfv::visiblePoints(xZoom); }
    // f(X) and t(X) of a graph position X.
    double frequencyAt(double x) const;
    double timeAt(double x) const;
    // The frequency, or the time at span ZERO, at X.
    double valueAt(double x) const { return zeroSpan ? timeAt(x) : frequencyAt(x); }
    // X of a frequency; nothing while there is no Hz per point.
    std::optional<double> positionOfFrequency(double f) const;
    double positionOfTime(double t) const;
    // X of a frequency, or of a time at span ZERO.
    std::optional<double> positionOf(double value) const;
    // 0 below the window, n + 1 beyond it.
    double clampX(double x) const;
};

GraphGeometry graphGeometry(const AnalyzerSettings& s, int model, const ZoomState& zoom);

// Readout texts: four decimals with an automatic prefix; a frequency between
// -1 and 1 Hz reads 0, a time ends in "s".
std::string frequencyText(double hz);
std::string timeText(double seconds);
std::string positionText(const GraphGeometry& g, double value);

}  // namespace rfv
