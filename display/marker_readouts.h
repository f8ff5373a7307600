#pragma once
// The texts beside the graph for markers 1 and 2 (cursors 1 and 2): their
// frequency or time, and their level, absolute or marker 1 relative to 2.
#include <optional>
#include <string>

#include "display/graph_geometry.h"

namespace rfv {

inline constexpr int kMarkerDelta = 1;  // markerMode DELTA

struct MarkerReadoutInput {
    GraphGeometry geometry;
    int markerMode = 0;  // NORM, DELTA
    int conversion = 0;  // 1: linear levels
    int unitPosition = 0;
    double x1 = 0, x2 = 0;          // cursor X
    double level1 = 0, level2 = 0;  // the live trace's level there
};

struct MarkerReadouts {
    std::string marker1;  // edit 1107
    std::string marker2;  // edit 1108
    // Edits 1016 and 1018; at span ZERO they keep their texts.
    std::optional<std::string> level1;
    std::optional<std::string> level2;
};

MarkerReadouts markerReadouts(const MarkerReadoutInput& in);

}  // namespace rfv
