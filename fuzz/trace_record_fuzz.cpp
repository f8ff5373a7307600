// The trace record parser on any reply: it never reads past the reply nor
// writes past the record or the live trace, and keeps its counter in range.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "link/trace_record.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int points = in.choose(2) ? 1000 : 250;
    const int model = in.choose(4);  // 3 is no model
    // The live trace is exactly as long as the program's, so a write past it shows.
    std::vector<std::uint8_t> live(kLiveTracePoints);
    TraceRecord record;
    int unchanged = in.choose(12);
    parseTraceRecord(in.rest(), points, model, record, live, unchanged);
    if (unchanged < 0 || unchanged > 11) fuzz::propertyFailed();
    return 0;
}
