/*
 * Builds the marker texts beside the graph. Positions come from the graph geometry, levels are
 * converted first when linear readouts are on, and in delta mode marker 1 shows its difference
 * from marker 2.
 */
#include "display/marker_readouts.h"

#include "display/level_units.h"
#include "model/number_text.h"

namespace rfv {

namespace {
constexpr int kNoPrefix = 0;
}

MarkerReadouts markerReadouts(const MarkerReadoutInput& in) {
    const GraphGeometry& g = in.geometry;
    const bool delta = in.markerMode == kMarkerDelta;
    const double v1 = g.valueAt(in.x1);
    const double v2 = g.valueAt(in.x2);
    MarkerReadouts out;
    out.marker1 = positionText(g, delta ? v1 - v2 : v1);
    out.marker2 = positionText(g, v2);
    if (g.zeroSpan) return out;

    double l1 = in.level1, l2 = in.level2;
    const bool linear = in.conversion == 1;
    if (linear) {
        l1 = linearLevel(in.unitPosition, l1);
        l2 = linearLevel(in.unitPosition, l2);
    }
    auto text = [linear](double level) {
        return linear ? formatEngineering(level, 4, kAutoPrefix).text
                      : formatEngineering(level, 1, kNoPrefix).text;
    };
    // Subtracted after the conversion, so a linear delta is a difference of linear values, not a
    // ratio.
    out.level1 = text(delta ? l1 - l2 : l1);
    out.level2 = text(l2);
    return out;
}

}  // namespace rfv
