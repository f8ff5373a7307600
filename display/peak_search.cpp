#include "display/peak_search.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "display/graph_geometry.h"
#include "display/trace_set.h"

namespace rfv {

namespace {

// A count of 255 marks an entry without a candidate.
constexpr int kNoCandidate = 255;
// A point this many counts above each listed neighbour is a peak on its own.
constexpr int kSteepRise = 20;

struct Window {
    int lo = 0;
    int hi = 0;
    int base = 0;  // subtracted when zoomed
};

// The window in trace points; for a 251-point trace every term is divided by
// four first.
Window searchWindow(const PeakSearchInput& in, int points) {
    const bool zoomed = in.xZoom > 0;
    const int n = visiblePoints(in.xZoom);
    const int s = std::clamp(in.xScroll, 0, kTraceDisplayPoints - n);
    const int q = points == 1001 ? 1 : 4;
    Window w;
    if (in.zone) {
        w.lo = std::max(in.zonePosition / q - in.zoneWidth / q + s / q, 0);
        w.hi = std::min(in.zonePosition / q + in.zoneWidth / q + s / q, points);
        if (zoomed) {
            w.lo = std::max(w.lo, s / q);
            w.hi = std::min(w.hi, (s + n) / q + 1);
        }
        w.base = s / q;
    } else if (!zoomed) {
        w.lo = 0;
        w.hi = points;
    } else {
        w.lo = s / q;
        w.hi = (s + n) / q;
        const int last = points - 1;
        if (w.lo < 0) {
            w.hi -= w.lo;
            w.lo = 0;
        }
        if (w.hi > last) {
            w.lo -= w.hi - last;
            w.hi = last;
        }
        w.hi += 1;
        w.base = w.lo;
    }
    return w;
}

class LocalPeaks {
public:
    LocalPeaks(std::span<const std::uint8_t> p, int points) : p_(p), points_(points) {}

    // Whether k is a peak against `left` points on its left and `right` on
    // its right. Points outside the trace are not there to compare with.
    bool isPeak(int k, int left, int right) const {
        const int c = p_[static_cast<std::size_t>(k)];
        bool flanked = true;
        for (int d = 1; d <= left && flanked; ++d)
            if (auto v = at(k - d)) flanked = d == 1 ? c >= *v : c > *v;
        for (int d = 1; d <= right && flanked; ++d)
            if (auto v = at(k + d)) flanked = d == 1 ? c >= *v : c > *v;
        if (flanked) return true;
        bool steep = true;
        if (left > 0)
            if (auto v = at(k - 1)) steep = c > *v + kSteepRise;
        if (right > 0 && steep)
            if (auto v = at(k + 1)) steep = c > *v + kSteepRise;
        return steep;
    }

private:
    std::optional<int> at(int i) const {
        if (i < 0 || i >= points_) return std::nullopt;
        return p_[static_cast<std::size_t>(i)];
    }
    std::span<const std::uint8_t> p_;
    int points_;
};

// Points on the left and the right that position k is compared with; the
// first row that names k applies.
std::pair<int, int> flanks(int k, int lo, int hi) {
    if (k == lo) return {0, 4};
    if (k == hi - 1) return {4, 0};
    if (k == lo + 1) return {1, 4};
    if (k == lo + 2) return {2, 4};
    if (k == lo + 3) return {3, 4};
    if (k == hi - 2) return {4, 1};
    if (k == hi - 3) return {4, 2};
    if (k == hi - 4) return {4, 3};
    return {4, 4};
}

struct Entry {
    int count = kNoCandidate;
    int position = 0;
    bool candidate() const { return count != kNoCandidate; }
};

}  // namespace

int findPeak(const PeakSearchInput& in, int r) {
    const int points = pointsForKind(in.traceKind);
    if (points == 0 || static_cast<int>(in.points.size()) < points) return 0;
    const Window w = searchWindow(in, points);
    // An empty window has no highest point: no peak.
    if (w.lo >= w.hi) return 0;
    r = std::max(r, 0);
    if (w.lo + r > points - 1) r = points - 1 - w.lo;

    const auto P = [&in](int i) {
        return static_cast<int>(in.points[static_cast<std::size_t>(i)]);
    };
    std::vector<Entry> e(static_cast<std::size_t>(w.hi - w.lo));
    auto entry = [&](int k) -> Entry& { return e[static_cast<std::size_t>(k - w.lo)]; };

    int highest = w.lo;
    for (int k = w.lo + 1; k < w.hi; ++k)
        if (P(k) > P(highest)) highest = k;
    entry(highest) = {P(highest), highest};

    const LocalPeaks local(in.points, points);
    for (int k = w.lo; k < w.hi; ++k) {
        const auto [left, right] = flanks(k, w.lo, w.hi);
        if (!local.isPeak(k, left, right)) continue;
        entry(k) = {P(k), k};
        ++k;  // the point after a peak is not looked at
    }

    // Exchanges, not a stable sort: equal counts do not keep their order.
    for (int i = w.lo; i < w.hi - 1; ++i)
        for (int j = i + 1; j < w.hi; ++j)
            if (entry(j).candidate() && (!entry(i).candidate() || entry(i).count < entry(j).count))
                std::swap(entry(i), entry(j));

    const int pick = w.lo + r;
    int peak = 0;
    if (pick < w.hi && entry(pick).candidate()) {
        const int p = entry(pick).position;
        int q = p + 1;
        while (q < w.hi && P(q) == P(p)) ++q;
        peak = p + (q - p) / 2;  // the middle of a flat top
        if (in.xZoom > 0) peak -= w.base;
        if (points == 251) peak *= 4;
    }
    return std::clamp(peak, 0, visiblePoints(in.xZoom) + 1);
}

}  // namespace rfv
