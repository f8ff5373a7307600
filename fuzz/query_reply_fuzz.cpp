// Query replies decoded into their fields: whatever the instrument answers,
// the fields stay inside their lists and every command built from them
// afterwards is a single line with a finite number.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "link/command_id.h"
#include "link/command_text.h"
#include "link/query_decoder.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    AnalyzerSettings s;
    AppOptions o;
    LinkState l;
    presetAnalyzerSettings(s);
    presetAppOptions(o);
    presetLinkState(l);
    o.model = in.choose(3);
    while (in.remaining() > 0) {
        // 200..238 and a few ids on either side.
        int id = kFirstQueryId - 2 + in.choose(kLastQueryId - kFirstQueryId + 5);
        std::size_t len = in.takeByte();
        decodeQueryReply(id, in.takeText(len), s, o);
    }
    fuzz::checkEveryCommandLine(s, o, l);
    return 0;
}
