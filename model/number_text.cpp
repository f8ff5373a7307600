/*
 * Converts between numbers and text in both directions, without using the locale.
 * formatEngineering brings the value to a prefix, scales it so that the shown decimals become
 * whole digits, and then peels the digits off from the left. parseNumber goes the other way: it
 * gathers digits and a combined power of ten, and leaves the one rounding step to std::from_chars.
 * Failure is reported through an ok field in the result, not by an exception.
 */
#include "model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace rfv {

namespace {
constexpr char kPrefixLetters[] = "pnum kMGT";  // index k + 4
constexpr int kMaxDecimals = 15;               // more would only show noise
constexpr int kMaxExponent = 1000;             // beyond this every double is 0 or inf

std::string_view untilNul(std::string_view text) {
    auto nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}
}  // namespace

FormattedNumber formatEngineering(double x, int decimals, int prefix) {
    if (decimals <= 0) decimals = 1;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    FormattedNumber out;
    // Tested first because NaN fails the comparisons below and would end up as the overflow text.
    if (std::isnan(x)) {
        out.text = "0." + std::string(static_cast<std::size_t>(decimals), '0');
        out.ok = 0;
        return out;
    }
    if (x < 0) {
        out.text += '-';
        x = -x;
    }
    if (x == 0) {
        out.text += "0." + std::string(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    if (prefix < -4 || prefix > 4) prefix = kAutoPrefix;

    auto overflow = [&] {
        out.text += "999." + std::string(static_cast<std::size_t>(decimals), '9') + "T";
        out.ok = 0;
        return out;
    };
    int k = 0;
    if (prefix == kAutoPrefix) {
        // Each step moves three places: 0.00095 becomes 0.95 and then 950, with k = -2, the letter
        // u. Reaching -5 means the value is too small even for p, so the smallest showable number
        // is returned with ok 0.
        while (x < 1 && k > -5) {
            x *= 1000;
            --k;
        }
        while (x >= 1000 && k < 5) {
            x /= 1000;
            ++k;
        }
        if (k == -5) {
            out.text += "0." + std::string(static_cast<std::size_t>(decimals - 1), '0') + "1p";
            out.ok = 0;
            return out;
        }
        if (k == 5) return overflow();
    } else {
        k = prefix;
        x /= std::pow(10.0, 3 * k);
    }

    // Makes the last shown decimal the units digit: 1.65 with 4 decimals becomes 16500.
    x *= std::pow(10.0, decimals);
    if (!std::isfinite(x)) return overflow();
    // Round half up on the last shown decimal; the digit loop truncates the rest.
    if (std::fmod(x * 10, 10) >= 5) x += 1;

    // q is the weight of the next digit and n the number of digits left. Three places stand before
    // the point at first; the loop adds more when a fixed prefix or the rounding leaves 1000 or
    // more.
    double q = std::pow(10.0, decimals + 2);
    int n = decimals + 3;
    while (x / q >= 10) {
        q *= 10;
        ++n;
    }
    char marker = ' ';
    while (n > 0) {
        if (n == decimals) {
            out.text += '.';
            marker = '.';
        }
        int d = static_cast<int>(std::trunc(x / q));
        if (d < 0) d = 0;
        if (d > 9) d = 9;
        x = std::fmod(x, q);
        // Zeros are dropped while marker is still blank, except in the units place (n == decimals
        // + 1), so 0.5 keeps its leading 0. For 16500 with 4 decimals the two leading zeros vanish
        // and "1.6500" remains.
        if (!(d == 0 && marker == ' ' && n != decimals + 1)) {
            marker = static_cast<char>('0' + d);
            out.text += marker;
        }
        --n;
        q /= 10;
    }
    if (k != 0) out.text += kPrefixLetters[k + 4];
    return out;
}

std::optional<int> prefixLetterExponent(char c) {
    switch (c) {
        case 'T': case 't': return 12;
        case 'G': case 'g': return 9;
        // M and m are the one pair where letter case changes the meaning.
        case 'M': return 6;
        case 'm': return -3;
        case 'K': case 'k': return 3;
        case 'U': case 'u': return -6;
        case 'N': case 'n': return -9;
        case 'P': case 'p': return -12;
        default: return std::nullopt;
    }
}

ParsedNumber parseNumber(std::string_view text) {
    text = untilNul(text);
    if (text.empty()) return {0, 0};

    std::size_t i = 0;
    bool negative = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // Whatever stands before the first digit or point is skipped, but a minus anywhere in it
        // makes the number negative.
        if ((c >= '0' && c <= '9') || c == '.') break;
        if (c == '-') negative = true;
    }

    // The digits as written and the power of ten they stand at, read first
    // and converted once: 1.65G is exactly 1650000000, not 1.65 times 1e9.
    std::string digits;
    int places = 0;  // digits after the point; a second point skips one more place
    bool decimals = false;
    bool exponentMode = false;
    int e = 0;
    bool exponentNegative = false;
    int prefixExponent = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == ',') continue;
        if (c == '.') {
            if (exponentMode) continue;
            // So "1.2.3" is read as 1.203.
            if (decimals) {
                digits += '0';
                ++places;
            }
            decimals = true;
            continue;
        }
        if (exponentMode) {
            if (c == '+') continue;
            if (c == '-') {
                exponentNegative = true;
                continue;
            }
            if (c >= '0' && c <= '9') {
                // The test keeps e at 9999 at most, so a long exponent cannot overflow the int;
                // the cut to kMaxExponent follows after the loop.
                if (e < kMaxExponent) e = e * 10 + (c - '0');
                continue;
            }
            break;
        }
        if (c >= '0' && c <= '9') {
            digits += c;
            if (decimals) ++places;
            continue;
        }
        if (c == 'E' || c == 'e') {
            exponentMode = true;
            continue;
        }
        if (const std::optional<int> p = prefixLetterExponent(c)) prefixExponent = *p;
        break;
    }
    if (e > kMaxExponent) e = kMaxExponent;
    // For 1.65G the digits are 165, places is 2 and the prefix gives 9, so the text converted is
    // 165e7.
    const int exponent = (exponentNegative ? -e : e) + prefixExponent - places;

    const std::size_t first = digits.find_first_not_of('0');
    double value = 0;
    // Leading zeros go so that the digit count gives the true magnitude. A text with no digit but
    // zeros, or none at all, skips the conversion and yields 0 with ok 1.
    if (first != std::string::npos) {
        digits.erase(0, first);
        // Where the leading digit stands: beyond the double range either way
        // the conversion gives up, and the value is too large or 0.
        const long magnitude = static_cast<long>(digits.size()) + exponent;
        digits += 'e';
        digits += std::to_string(exponent);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (r.ec == std::errc::result_out_of_range) {
            // A number too large for a double (1e999) is no value at all, as
            // the empty text is: readers keep what they had.
            if (magnitude > 0) return {0, 0};
            value = 0;
        }
    }
    if (negative) value = -value;
    return {value, 1};
}

ParsedHex parseHex(std::string_view text) {
    text = untilNul(text);
    if (text.empty()) return {0, 0};
    std::uint32_t value = 0;
    bool digits = false;
    for (char c : text) {
        if (c == 'H' || c == 'h') break;
        if (c == ' ' || c == '\t') continue;
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) {
            if (!digits) return {0, 0};
            break;
        }
        // Unsigned arithmetic wraps, so of more than eight digits the last eight count.
        value = value * 16u + static_cast<std::uint32_t>(d);
        digits = true;
    }
    return {value, digits ? 1 : 0};
}

std::string formatFixed(double value, int decimals) {
    // The limit also bounds the length: 309 digits, a sign, a point and 15 decimals fit the
    // buffer.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Wide enough for the largest double in fixed notation.
    std::array<char, 400> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals);
    if (r.ec != std::errc{}) return "0";
    return std::string(buf.data(), r.ptr);
}

std::string formatInteger(std::int32_t value, int minDigits) {
    // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
    std::int64_t v = value;
    std::string digits;
    bool negative = v < 0;
    if (negative) v = -v;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v > 0);
    // The sign is not counted: -5 with minDigits 3 gives "-005".
    if (minDigits > 10) minDigits = 10;
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace rfv
