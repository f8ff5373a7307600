#pragma once
// Markers 1 and 2 on the graph, their readouts, the PC's peak search (Peak,
// Next, the zone), the marker edits, Marker to CF and the Marker Display menu.
#include <optional>

#include "display/graph_geometry.h"
#include "model/field_limits.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

class MarkersPart {
public:
    MarkersPart(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    GraphGeometry geometry() const;
    // Graph X of peak r on the live trace.
    int findPeak(int r) const;
    void refreshMarkerReadouts();
    void placePeakZoneCursors();

    void onPeak();
    void onNext();
    void onPeakSearchMode(int mode);  // radio 1024 NORM, 1025 ZONE
    void onSelectMarker(int marker);  // radio 1122, 1123
    void onZoneCenterCommitted();
    void onZoneWidthCommitted();
    void onMarker1Committed();
    void onMarker2Committed();
    void onMarkerToCf();
    void onMarkerDisplay(int menuId);

private:
    // The cursor Peak, Next and Marker to CF move.
    int movedMarker() const;
    void moveMarker(int cursor, double x);
    void commitZoneEdit(int edit, double& field, int setCommand, int queryCommand,
                        NumberField range);

    ViewContext& ctx_;
    CRFV520View& view_;
};

}  // namespace rfv
