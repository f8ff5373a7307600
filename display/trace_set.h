#pragma once
// The live trace's kind and the ten stored traces.
#include <array>
#include <cstdint>

#include "display/live_trace.h"
#include "model/settings.h"

namespace rfv {

inline constexpr int kStoredTraces = 10;
inline constexpr int kEmptyTraceKind = 2;

struct TraceSet {
    int activeTrace = 1;                             // 1..10
    std::array<int, kStoredTraces + 1> traceKind{};  // [0]: live trace
    std::array<std::array<std::uint8_t, kTracePointCapacity>, kStoredTraces + 1>
        tracePoints{};                                  // [1..10]
    std::array<bool, kStoredTraces + 1> traceViewed{};  // [1..10]
};

// Defaults: active trace 1, every kind empty, all points 0, trace 1 viewed.
void presetTraceSet(TraceSet& t);

// Points a trace of this kind carries: 251, 1001, or 0 for kinds with no curve.
int pointsForKind(int kind);

// Kind of a trace taken with these settings: by the E/F antenna or M/F probe
// in use, detailed (1001 points) or not.
int acquiredTraceKind(const AnalyzerSettings& s, bool detailed);

}  // namespace rfv
