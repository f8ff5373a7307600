#pragma once
// Where a frequency stands on the graph: trace points 0 to 1000 across the
// span, point 500 at the center frequency, shifted by the horizontal scroll.
#include "display/zoom_state.h"

namespace rfv {

// Hz between two trace points for a span of the model; 0 at span ZERO and for
// a span or model outside the tables.
double spanHzPerPoint(int model, int span);

struct BandGeometry {
    double centerFrequency = 0;
    double hzPerPoint = 0;  // 0: no band can be placed
    int xScroll = 0;
    int xZoom = 0;

    // Graph x of a frequency (a real number); needs hzPerPoint above 0.
    double point(double frequency) const;
    // Frequency of a graph x.
    double frequency(double x) const;
    // 0 left of the window, just beyond its right edge right of it.
    double clampX(double x) const;
};

// A real band position as the integer kept for it: truncated toward zero,
// first limited to a range any later sum of points stays within (a
// frequency from outside may lie anywhere), and 0 when it is not a number.
int storedPoints(double points);

}  // namespace rfv
