// The hard copy's screen dump decoder on any stream: the received bytes are
// copied into a buffer of exactly their size, so a read past them shows. What
// a part of the stream decodes to stands unchanged once more of it has come.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "output/screen_dump.h"

using namespace rfv;

namespace {
// Columns 16b to 16b + 15 of every row: strip b.
bool sameStrip(const ScreenRows& a, const ScreenRows& b, int strip) {
    for (int row = 0; row < kScreenRows; ++row)
        for (int k = 0; k < 2; ++k) {
            const auto at = static_cast<std::size_t>(row * kScreenRowBytes + strip * 2 + k);
            if (a[at] != b[at]) return false;
        }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> received(data, data + size);
    const DecodedDump d = decodeScreenDump(received);
    if (d.strips < 0 || d.strips > kDumpStrips) fuzz::propertyFailed();
    if (d.complete && d.strips != kDumpStrips) fuzz::propertyFailed();
    (void)thinScreenRows(d.screen);

    // The same stream while it was still arriving, cut where its first byte says.
    const std::size_t cut = size == 0 ? 0 : size * data[0] / 256;
    std::vector<std::uint8_t> part(data, data + cut);
    const DecodedDump p = decodeScreenDump(part);
    if (p.strips > d.strips || (p.complete && !d.complete)) fuzz::propertyFailed();
    // Every strip the part holds whole; its last one may still be arriving.
    const int whole = p.complete ? p.strips : std::max(p.strips - 1, 0);
    for (int b = 0; b < whole; ++b)
        if (!sameStrip(p.screen, d.screen, b)) fuzz::propertyFailed();
    return 0;
}
