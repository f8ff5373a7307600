#pragma once
// Turns screen counts into levels and draws the live trace and the stored
// traces on the graph, against the current reference, unit, scale and zoom.
#include <functional>
#include <span>
#include <vector>

#include "display/graph_control.h"
#include "display/live_trace.h"
#include "display/trace_set.h"
#include "display/zoom_state.h"
#include "model/settings.h"

namespace rfv {

// Counts per screen: 0 is the bottom edge, 200 the top edge (the reference).
inline constexpr int kTopCount = 200;

class TracePlotter {
public:
    using Reference = std::function<double(int referenceLevel)>;

    // Every reference is kept; the reference conversion may be replaced later.
    TracePlotter(TraceSet& traces, LiveRecord& live, GraphControl& graph,
                 const AnalyzerSettings& settings, const ZoomState& zoom,
                 const Reference& referenceForSettings);

    // Level of the top edge: the converted reference plus the offset.
    double topLevel() const;
    // Screen height in tenths of a dB for the current scale.
    int screenHeight() const;
    double levelOfCount(int count) const;

    // First step of a plotted capture: the live points go into the active
    // stored trace (or, for an empty kind, the live points are cleared).
    void storeAcquiredTrace();
    // Draws trace k (0 live, 1..10 stored) into plot k+1.
    void plotTrace(int k);
    // The levels of trace k's own points (251 or 1001) as plotTrace draws
    // them; none for an empty trace or a kind without points.
    std::vector<double> pointLevels(int k) const;

private:
    TraceSet& traces_;
    LiveRecord& live_;
    GraphControl& graph_;
    const AnalyzerSettings& settings_;
    const ZoomState& zoom_;
    const Reference& reference_;
};

// A plot's data from the levels of a trace (251 or 1001 of them): the
// visible window of the 1001 display points, a point of a 251-point trace
// four display points wide.
std::vector<double> plotDataOf(std::span<const double> levels, const ZoomState& zoom);

// Line colours of the stored traces, cursor colours, background and grid.
void applyDisplayColours(GraphControl& graph, const AppOptions& options);

}  // namespace rfv
