#pragma once
// The PC's own peak search on the live trace: the highest peak and the next
// lower ones, over the visible window or inside the peak-search zone.
#include <cstdint>
#include <span>

namespace rfv {

struct PeakSearchInput {
    std::span<const std::uint8_t> points;  // the live trace's counts
    int traceKind = 2;                     // 251 or 1001 points by kind
    bool zone = false;                     // ZONE: search around the zone only
    int zonePosition = 0;                  // zone center, graph X
    int zoneWidth = 0;                     // zone half width, graph points
    int xZoom = 0;
    int xScroll = 0;
};

// The graph X of peak number r (0 the highest, 1 the next lower, ...), or 0
// when there are fewer peaks or no trace. Always within 0 to n + 1.
int findPeak(const PeakSearchInput& in, int r);

}  // namespace rfv
