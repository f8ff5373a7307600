#pragma once
// The bands of channel power, adjacent channel power and occupied bandwidth
// on the graph: the band cursors, the band edits and their commit, and the
// band frequencies worked out again when the center or the span changes.
#include <optional>
#include <string_view>

#include "display/graph_geometry.h"
#include "model/form_model.h"
#include "model/settings.h"

namespace rfv {

struct ViewContext;
class CRFV520View;

// The band's center and width in an OBW result ("C:<center> W:<width>");
// nothing for a text that does not begin with "C:" or holds no "W".
struct ObwResult {
    double center = 0;
    double width = 0;
};
std::optional<ObwResult> parseObwResult(std::string_view reply);

// Text colours of the band edits 1068 to 1071: those of the cursors they move.
void showBandEditColours(FormModel& form, const AnalyzerSettings& s, const AppOptions& o);

// The band positions in graph points that the last placements stored.
struct BandPoints {
    int cpCenterPoint = 0;
    int cpHalfWidthPoints = 0;
    int acpReferenceCenterPoint = 0;
    int acpReferenceHalfWidthPoints = 0;
    int acpOffsetPoints = 0;
    int acpAdjHalfWidthPoints = 0;
};

class MeasurementBands {
public:
    MeasurementBands(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

    // Enter in one of the band edits 1068, 1069, 1070, 1071, 1078, 1079.
    void onBandEditCommitted(int id);

    void placeChannelPowerCursors();
    void placeAdjacentChannelCursors();
    // After a measurement result: from the reply, asking once more when it
    // holds no OBW result.
    void placeOccupiedBandwidthCursors();
    // After a zoom or scroll: the current function's band cursors again, the
    // OBW ones from the last result (nothing is sent).
    void redrawBandCursors();
    void rederiveBandSettings();

    const BandPoints& points() const { return points_; }

private:
    GraphGeometry geometry() const;
    void drawOccupiedBandwidth(const ObwResult& r);
    void placePeakReference(const GraphGeometry& g);
    void showBandEdits();

    ViewContext& ctx_;
    CRFV520View& view_;
    BandPoints points_;
    // Whether a placement has stored the points of CP and of ACP.
    bool cpPlaced_ = false;
    bool acpPlaced_ = false;
    std::optional<ObwResult> lastObw_;
};

}  // namespace rfv
