/*
 * Makes text fit to display by copying printable characters and writing control characters and
 * broken UTF-8 as \x escapes, one per byte. printableText walks the input from the front, and each
 * round removes at least one byte, so the loop ends on any input.
 */
#include "model/printable_text.h"

#include <cstdint>

namespace rfv {

namespace {

// The length of the valid UTF-8 character at the start of s, or 0; overlong
// forms, surrogates and values beyond U+10FFFF are not valid.
std::size_t utf8CharacterLength(std::string_view s, char32_t& value) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    // C0 and C1 could only start overlong forms, and lead bytes above F4 only values beyond
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The lead byte alone cannot rule these out: ED A0 80 is well formed but decodes to the
    // surrogate U+D800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

void appendEscaped(std::string& out, std::uint8_t b) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto b = static_cast<std::uint8_t>(text.front());
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                appendEscaped(out, b);
            else
                out += static_cast<char>(b);
            text.remove_prefix(1);
            continue;
        }
        char32_t value = 0;
        const std::size_t length = utf8CharacterLength(text, value);
        // U+0080 to U+009F are the C1 controls, which some terminals obey.
        if (length == 0 || value < 0xA0) {
            // An invalid sequence loses only its first byte, and reading resumes at the next, so a
            // stray byte does not swallow the text after it. A C1 control is escaped whole: C2 85
            // becomes \xc2\x85.
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                appendEscaped(out, static_cast<std::uint8_t>(text[i]));
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace rfv
