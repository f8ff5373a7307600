// RFV520-limits.ini on any bytes: every table kept holds only points a line
// may hold, a Table side has a table, and the setup written reads back as the
// same setup, with nothing left out, and the same text once more.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "limits/limit_setup_file.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LimitSetupText read = readLimitSetupText(text);
    for (LimitSide s : {LimitSide::Upper, LimitSide::Lower}) {
        const LineSetup& line = read.setup.side(s);
        if (line.source == LineSource::Table && line.table.empty()) fuzz::propertyFailed();
        if (line.table.points().size() > kLimitPointsMax) fuzz::propertyFailed();
        for (const LimitPoint& p : line.table.points())
            if (limitPointProblem(p)) fuzz::propertyFailed();
    }
    const std::string written = writeLimitSetupText(read.setup);
    const LimitSetupText again = readLimitSetupText(written);
    if (!(again.setup == read.setup) || !again.ignored.empty()) fuzz::propertyFailed();
    if (writeLimitSetupText(again.setup) != written) fuzz::propertyFailed();
    return 0;
}
