#pragma once
// Engineering notation with SI prefix letters (1.0000G, 950.0000k) and the
// number parsers used for typed text, instrument replies and the settings file.
// Every text here has a '.' for its decimal point, whatever the user's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rfv {

inline constexpr int kAutoPrefix = 10;
// Fixed prefixes: no letter, and G.
inline constexpr int kPrefixNone = 0;
inline constexpr int kPrefixGiga = 3;

struct FormattedNumber {
    std::string text;
    int ok = 1;  // 0 when x was out of range; the text then shows the limit
};
struct ParsedNumber {
    double value = 0;
    int ok = 0;
};
struct ParsedHex {
    std::uint32_t value = 0;
    int ok = 0;
};

// prefix: kAutoPrefix, or -4..4 for p n u m (none) k M G T; anything else is automatic.
FormattedNumber formatEngineering(double x, int decimals, int prefix);
// Texts are read up to their end or their first NUL. The value is always
// finite: ok is 0 for the empty text and for a number beyond the double range
// (1e999), neither of which is a value to take. The digits, the exponent and
// the multiplier letter are converted together, so the value is the double
// nearest to the number written.
ParsedNumber parseNumber(std::string_view text);
// The power of ten a multiplier letter stands for in a typed number (k 3,
// M 6, m -3...); nothing for any other character.
std::optional<int> prefixLetterExponent(char c);
ParsedHex parseHex(std::string_view text);
std::string formatInteger(std::int32_t value, int minDigits);
// printf's "%.<decimals>f" as in the C locale: "-12.3", never "-12,3".
std::string formatFixed(double value, int decimals);

}  // namespace rfv
