// The trace record parser on any reply: it never reads past the reply nor
// writes past the record or the live trace, and keeps its counter in range.
// The reply's end is judged alike whether the reply came whole or in two.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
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
    const int before = in.choose(12);
    int unchanged = before;
    const std::string_view reply = in.rest();
    parseTraceRecord(reply, points, model, record, live, unchanged);
    if (unchanged != before && unchanged != std::min(before + 1, 10)) fuzz::propertyFailed();
    // Each point goes to the record and the live trace alike.
    for (std::size_t i = 0; i < live.size() && i < record.recordPoints.size(); ++i)
        if (live[i] != record.recordPoints[i]) fuzz::propertyFailed();

    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(reply.data()),
                                              reply.size());
    TraceRecordEnd whole(points), pieces(points);
    const std::size_t cut = reply.size() * static_cast<std::size_t>(before + 1) / 13;
    (void)pieces.complete(bytes.first(cut));
    if (whole.complete(bytes) != pieces.complete(bytes)) fuzz::propertyFailed();
    if (whole.pointsCut() != pieces.pointsCut()) fuzz::propertyFailed();
    return 0;
}
