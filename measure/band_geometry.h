#pragma once
// The band positions kept in graph points (display/graph_geometry.h places
// a frequency on the graph).

namespace rfv {

// A real band position as the integer kept for it: truncated toward zero,
// first limited to a range any later sum of points stays within (a
// frequency from outside may lie anywhere), and 0 when it is not a number.
int storedPoints(double points);

}  // namespace rfv
