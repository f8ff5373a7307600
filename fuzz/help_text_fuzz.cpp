// README.txt on any bytes: the Help text is valid UTF-8 without a NUL, with
// the file's lines and no CR of a CR LF, whether the bytes were UTF-8 or 8-bit
// text, cut at the read's limit or not.
#include <cstdint>
#include <string_view>

#include "app/small_dialogs.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_input.h"

using namespace rfv;

namespace {

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;  // cut short
        for (int k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::size_t count(std::string_view s, std::string_view what) {
    std::size_t n = 0;
    for (auto at = s.find(what); at != std::string_view::npos; at = s.find(what, at + what.size()))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const bool cutAtLimit = in.choose(2);
    const std::string_view bytes = in.rest();
    const std::string text = helpTextFromBytes(bytes, cutAtLimit);
    if (!validUtf8(text) || text.find('\0') != std::string::npos) fuzz::propertyFailed();
    // Every line stays, and only the CR of each CR LF goes: a lone CR (even
    // one just before a CR LF) is the file's own. What a cut at the limit
    // drops are the bytes of one multi-byte character, never a CR or LF.
    const std::string_view kept = bytes.substr(0, bytes.find('\0'));
    if (count(text, "\n") != count(kept, "\n") ||
        count(text, "\r") != count(kept, "\r") - count(kept, "\r\n"))
        fuzz::propertyFailed();
    return 0;
}
