// The number readers on any text, and the engineering formatter on what they read.
#include <cmath>
#include <cstdint>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"
#include "model/number_text.h"

using namespace rfv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int decimals = in.choose(8);
    const int prefix = in.choose(17) - 5;  // -5..11: the fixed ones, automatic and beyond
    std::string_view text = in.rest();
    ParsedNumber n = parseNumber(text);
    if (n.ok && std::isfinite(n.value)) {
        FormattedNumber f = formatEngineering(n.value, decimals, prefix);
        // A chosen prefix shows every digit; the automatic one keeps three
        // integer places, a carry, sign, point and letter.
        const bool automatic = prefix < -4 || prefix > 4;
        const std::size_t longest = static_cast<std::size_t>(decimals == 0 ? 1 : decimals) + 7;
        if (f.text.empty() || (automatic && f.text.size() > longest)) fuzz::propertyFailed();
    }
    ParsedHex h = parseHex(text);
    (void)formatInteger(static_cast<std::int32_t>(h.value), decimals);
    return 0;
}
