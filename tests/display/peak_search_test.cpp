/*
 * Exercises findPeak, which ranks the peaks of a trace and returns the graph X of the one asked
 * for. Each case pairs a synthetic trace with search settings from norm or zone; the points are
 * put into the input just before the call. The first test pins exact answers for plateaus, ties,
 * thresholds, zoom, scroll and zones. The second sweeps combinations of these settings and checks
 * only that the answer stays within the graph's range.
 */
#include "display/peak_search.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

using namespace rfv;

namespace {

constexpr int kDetailed = 1;  // 1001 points
constexpr int kNormal = 0;    // 251 points

// A flat trace at count 10 with the given points set.
struct Trace {
    // The indexes are not checked, so they must lie within 0 to 1023, and values must fit 0 to 255
    // because the cast would wrap them. A pair given later wins over an earlier one with the same
    // index.
    explicit Trace(std::initializer_list<std::pair<int, int>> set) {
        points.fill(10);
        for (auto [i, v] : set) points[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    std::array<std::uint8_t, 1024> points{};
};

struct Case {
    const char* what;
    Trace trace;
    PeakSearchInput in;  // points filled from trace
    // Rank counted from 0, so 1 asks for the second highest peak.
    int r;
    // Expected X, counted from the left edge of the zoomed view. A 251-point trace is spread by
    // four first: point 150 lies at 600, and with a scroll of 500 it is expected at X 100. When no
    // such peak exists the expected value is 0.
    int x;
};

PeakSearchInput norm(int kind, int xZoom = 0, int xScroll = 0) {
    PeakSearchInput in;
    in.traceKind = kind;
    in.xZoom = xZoom;
    in.xScroll = xScroll;
    return in;
}

// The position is in graph X, not in trace points: position 100 with a scroll of 250 is centred on
// trace point 350.
PeakSearchInput zone(int position, int width, int xZoom = 0, int xScroll = 0) {
    PeakSearchInput in = norm(kDetailed, xZoom, xScroll);
    in.zone = true;
    in.zonePosition = position;
    in.zoneWidth = width;
    return in;
}

}  // namespace

TEST(FindPeak, WindowsCandidatesAndOrder) {
    const Case cases[] = {
        {"flat top of 4: its third point", Trace{{40, 90}, {41, 90}, {42, 90}, {43, 90}},
         norm(kDetailed), 0, 42},
        // Exchanges, not a stable sort: 120, then the later 100, then the earlier.
        {"100/100/120 highest", Trace{{5, 100}, {10, 100}, {20, 120}}, norm(kDetailed), 0, 20},
        {"100/100/120 second", Trace{{5, 100}, {10, 100}, {20, 120}}, norm(kDetailed), 1, 10},
        {"100/100/120 third", Trace{{5, 100}, {10, 100}, {20, 120}}, norm(kDetailed), 2, 5},
        {"fewer peaks than asked", Trace{{5, 100}, {10, 100}, {20, 120}}, norm(kDetailed), 3, 0},
        {"21 counts above both neighbours beside a higher point",
         Trace{{49, 100}, {50, 121}, {51, 100}, {52, 200}}, norm(kDetailed), 1, 50},
        {"20 counts are not enough", Trace{{49, 100}, {50, 120}, {51, 100}, {52, 200}},
         norm(kDetailed), 1, 0},
        {"255 is no candidate", Trace{{100, 255}, {600, 150}}, norm(kDetailed), 0, 600},
        {"x2 scrolled to 250: trace point 300 at X 50", Trace{{300, 150}, {800, 200}},
         norm(kDetailed, 1, 250), 0, 50},
        {"251 points: point 100 at X 400", Trace{{100, 150}}, norm(kNormal), 0, 400},
        {"251 points at x4 scrolled to 500: point 150 at X 100", Trace{{150, 150}, {20, 200}},
         norm(kNormal, 2, 500), 0, 100},
        {"zone keeps out a stronger peak", Trace{{310, 120}, {700, 200}}, zone(300, 50), 0, 310},
        {"zone at x2 counts from the scroll position", Trace{{350, 120}, {700, 200}},
         zone(100, 20, 1, 250), 0, 100},
        {"empty trace", Trace{{100, 150}}, norm(2), 0, 0},
        {"kind without a curve", Trace{{100, 150}}, norm(5), 0, 0},
        // Mends of the literal steps.
        {"zone width 0: an empty window has no peak", Trace{{500, 150}}, zone(500, 0), 0, 0},
        {"window at the trace start: no neighbours before point 0", Trace{{0, 30}, {1, 80}},
         zone(1, 1), 0, 1},
        {"no second peak at x8 scrolled to 875 is X 0, not -875", Trace{{900, 150}},
         norm(kDetailed, 3, 875), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const and its inputs carry no points yet, so each case works on its own
        // copy of the settings.
        PeakSearchInput in = c.in;
        in.points = c.trace.points;
        EXPECT_EQ(findPeak(in, c.r), c.x);
    }
}

// Every answer lies on the graph, whatever the zone, zoom and ranking asked.
TEST(FindPeak, ResultsStayOnTheGraph) {
    // Peaks sit on both ends of the trace and in its middle, so the windows below meet them at
    // their borders. Ranks 10 and 20 ask for more peaks than the three set here.
    Trace t{{0, 200}, {1000, 200}, {500, 180}};
    for (int z = 0; z <= 3; ++z) {
        // Each zoom step halves the width: 1000, 500, 250, 125. The scrolls then put the window at
        // the start, in the middle and at the end of the trace.
        const int n = 1000 >> z;
        for (int s : {0, (1000 - n) / 2, 1000 - n})
            for (int r : {0, 1, 2, 10, 20})
                for (PeakSearchInput in : {norm(kDetailed, z, s), norm(kNormal, z, s),
                                           zone(0, 2002, z, s), zone(n, 3, z, s)}) {
                    in.points = t.points;
                    const int x = findPeak(in, r);
                    EXPECT_GE(x, 0);
                    EXPECT_LE(x, n + 1);
                }
    }
}
