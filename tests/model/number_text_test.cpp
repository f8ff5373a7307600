#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rfv;

namespace {

struct FormatCase {
    double x;
    int decimals;
    int prefix;
    const char* text;
    int ok;
};

TEST(FormatEngineering, Table) {
    const FormatCase cases[] = {
        {1e9, 4, kAutoPrefix, "1.0000G", 1},
        {20e6, 4, kAutoPrefix, "20.0000M", 1},
        {950e3, 4, kAutoPrefix, "950.0000k", 1},
        {0.5, 4, kAutoPrefix, "500.0000m", 1},
        {1.65e9, 4, 3, "1.6500G", 1},
        {5.7, 1, 0, "5.7", 1},
        {-5, 1, 0, "-5.0", 1},
        {0, 4, kAutoPrefix, "0.0000", 1},
        {-1e6, 4, kAutoPrefix, "-1.0000M", 1},
        // The prefix is chosen before rounding, so the carry makes a fourth digit.
        {999.99996, 4, kAutoPrefix, "1000.0000", 1},
        {5e-13, 4, kAutoPrefix, "0.0001p", 0},
        {2e15, 4, kAutoPrefix, "999.9999T", 0},
        {1.5, 0, 0, "1.5", 1},                   // 0 decimals counts as 1
        {12.34, 4, 77, "12.3400", 1},             // unknown prefix is automatic
        {0.25, 1, 0, "0.3", 1},                   // half up on the last decimal
        {1e9, 4, 1, "1000000.0000k", 1},  // fixed prefix below the value
        {3.3e9, 4, 3, "3.3000G", 1},
        {INFINITY, 4, kAutoPrefix, "999.9999T", 0},
    };
    for (const auto& c : cases) {
        auto r = formatEngineering(c.x, c.decimals, c.prefix);
        EXPECT_EQ(r.text, c.text) << c.x;
        EXPECT_EQ(r.ok, c.ok) << c.x;
    }
}

TEST(FormatEngineering, NanIsRefusedNotCrashed) {
    auto r = formatEngineering(NAN, 4, kAutoPrefix);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.text, "0.0000");
}

struct ParseCase {
    const char* text;
    double value;
    int ok;
};

TEST(ParseNumber, Table) {
    const ParseCase cases[] = {
        {"1.5G", 1.5e9, 1},
        {"2.5m", 2.5e-3, 1},
        {"2.5M", 2.5e6, 1},
        {"10,000", 10000, 1},
        {"1e3", 1000, 1},
        {"1E-3", 0.001, 1},
        {"abc", 0, 1},
        {"", 0, 0},
        {"-3dBm", -3, 1},
        {"CF -12.5", -12.5, 1},
        {"1 000 000", 1e6, 1},
        {"120K", 120e3, 1},
        {"1.2.5", 1.205, 1},  // a second point skips one more place
        {"5e2k", 500, 1},     // a multiplier in exponent mode ends without applying
        {"3k5", 3000, 1},
        {".5", 0.5, 1},
        {"1e-99999999", 0, 1},
        // Beyond the double range: no value, as the empty text.
        {"1e99999999", 0, 0},
        {"1e999", 0, 0},
        {"-1e999", 0, 0},
        {"999e306", 0, 0},
        {"inf", 0, 1},
        {"nan", 0, 1},
    };
    for (const auto& c : cases) {
        auto r = parseNumber(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_TRUE(std::isfinite(r.value)) << c.text;
        EXPECT_NEAR(r.value, c.value, std::fabs(c.value) * 1e-12) << c.text;
    }
}

// A typed number is the double nearest to what is written, however it is
// written: the bounds of every antenna range and probe table compare equal.
TEST(ParseNumber, IsTheDoubleNearestToTheTextWritten) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // The antennas' ranges: EA11, EA12, EA13, EA14, EA15, EA16.
        {"800M", 800e6},
        {"0.8G", 800e6},
        {"1G", 1e9},
        {"1.25G", 1.25e9},
        {"1.65G", 1.65e9},
        {"1650M", 1.65e9},
        {"1650000k", 1.65e9},
        {"1.65e9", 1.65e9},
        {"1.7G", 1.7e9},
        {"2.2G", 2.2e9},
        {"2.25G", 2.25e9},
        {"2.65G", 2.65e9},
        {"0.3G", 300e6},
        {"0.5G", 500e6},
        {"4.7G", 4.7e9},
        {"6.2G", 6.2e9},
        {"0.0062T", 6.2e9},
        // The LP7T probe's table, 10 MHz to 3 GHz.
        {"10M", 10e6},
        {"0.01G", 10e6},
        {"3G", 3e9},
        {"0.003T", 3e9},
        // Decimals of the other settings.
        {"99.9", 99.9},
        {"95.55", 95.55},
        {"0.1", 0.1},
        {"5.7", 5.7},
        {"-12.3", -12.3},
        {"1.2.5", 1.205},
        {"2.5m", 2.5e-3},
        {"1E-3", 1e-3},
        {"12.34e-1", 1.234},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        // More digits than a double holds: rounded once.
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288},
    };
    for (const auto& c : cases) {
        const ParsedNumber r = parseNumber(c.text);
        EXPECT_EQ(r.ok, 1) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

TEST(FormatFixed, AsPrintfInTheCLocale) {
    EXPECT_EQ(formatFixed(-12.3, 1), "-12.3");
    EXPECT_EQ(formatFixed(1e9, 0), "1000000000");
    EXPECT_EQ(formatFixed(2.5, 0), "2") << "halves to even, as printf";
    EXPECT_EQ(formatFixed(99, 1), "99.0");
    EXPECT_EQ(formatFixed(1650000000, 4), "1650000000.0000");
    EXPECT_EQ(formatFixed(-14.8, 2), "-14.80");
}

TEST(ParseNumber, StopsAtNul) {
    std::string text("12\0" "34", 5);
    EXPECT_EQ(parseNumber(text).value, 12);
}

TEST(ParseHex, Table) {
    struct {
        const char* text;
        std::uint32_t value;
        int ok;
    } cases[] = {
        {"00ff00", 0x00FF00, 1}, {"1AH", 0x1A, 1}, {"zz", 0, 0},       {"", 0, 0},
        {"ff 00", 0xFF00, 1},    {"7F,", 0x7F, 1}, {"\t1\t2", 0x12, 1}, {"h", 0, 0},
        {"123456789", 0x23456789, 1},  // 32-bit wrap
    };
    for (const auto& c : cases) {
        auto r = parseHex(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.ok, c.ok) << c.text;
    }
}

TEST(FormatInteger, Table) {
    EXPECT_EQ(formatInteger(-7, 1), "-7");
    EXPECT_EQ(formatInteger(25, 1), "25");
    EXPECT_EQ(formatInteger(5, 3), "005");
    EXPECT_EQ(formatInteger(INT32_MIN, 1), "-2147483648");
}

}  // namespace
