#include "measure/band_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/model_table.h"

namespace rfv {

namespace {
constexpr double kPointsPerStep = 100;  // a span step is in 100 kHz per 1000 points
constexpr int kTracePoints = 1000;
constexpr double kStoredPointsLimit = 1e8;
}  // namespace

double spanHzPerPoint(int model, int span) {
    const ModelRow* row = findModel(model);
    if (!row || span < 0 || span > row->fullSpanIndex()) return 0;
    return kPointsPerStep * row->spanStep(span);
}

double BandGeometry::point(double f) const {
    return (f - centerFrequency) / hzPerPoint + kTracePoints / 2 - xScroll;
}

double BandGeometry::frequency(double x) const {
    return centerFrequency + (x + xScroll - kTracePoints / 2) * hzPerPoint;
}

double BandGeometry::clampX(double x) const {
    const int zoom = std::clamp(xZoom, 0, 3);
    const double last = kTracePoints / (1 << zoom) + 1;
    if (std::isnan(x) || x < 0) return 0;
    if (x > last) return last;
    return x;
}

int storedPoints(double points) {
    if (!std::isfinite(points)) return 0;
    return static_cast<int>(std::clamp(points, -kStoredPointsLimit, kStoredPointsLimit));
}

}  // namespace rfv
