/*
 * Limits a position before casting it, since converting a double beyond int's range is undefined.
 */
#include "measure/band_geometry.h"

#include <algorithm>
#include <cmath>

namespace rfv {

namespace {
constexpr double kStoredPointsLimit = 1e8;
}  // namespace

int storedPoints(double points) {
    // Infinities give 0 here too, not the limit.
    if (!std::isfinite(points)) return 0;
    return static_cast<int>(std::clamp(points, -kStoredPointsLimit, kStoredPointsLimit));
}

}  // namespace rfv
