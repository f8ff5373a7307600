#pragma once
// The live trace is the first 1024 points of the trace record of the last
// received or loaded trace.
#include "link/trace_record.h"

namespace rfv {

inline constexpr int kTracePointCapacity = 1024;
using LiveRecord = TraceRecord;

}  // namespace rfv
