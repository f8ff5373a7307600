// The hard copy's screen dump decoder on any stream: the received bytes are
// copied into a buffer of exactly their size, so a read past them shows.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "output/screen_dump.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> received(data, data + size);
    DecodedDump d = decodeScreenDump(received);
    if (d.strips < 0 || d.strips > kDumpStrips) fuzz::propertyFailed();
    if (d.complete && d.strips != kDumpStrips) fuzz::propertyFailed();
    (void)thinScreenRows(d.screen);
    return 0;
}
