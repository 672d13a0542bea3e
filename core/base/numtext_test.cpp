#include "core/base/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/tag.h"

namespace {

std::string format31(double value) {
    char text[64];
    formatDouble31(value, text, sizeof text);
    return text;
}

TEST(DoubleText, ThirtyOneSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1000000000000000055511151231258"},
        {1.0, "1."},
        {-2.5, "-2.5"},
        {0.0, "0."},
        {123.456, "123.4560000000000030695446184836"},
        {0.3, "0.2999999999999999888977697537484"},
        // fixed notation ends at a decimal exponent of 30
        {1e30, "1000000000000000019884624838656."},
        {1e31, "9999999999999999635896294965248."},
        {1e32, "1.000000000000000053661622043935e+032"},
        // and below -1
        {0.01, "1.000000000000000020816681711722e-002"},
        {1e-5, "1.000000000000000081803053914031e-005"},
        {4.9406564584124654e-324, "4.940656458412465441765687928682e-324"},
        {std::numeric_limits<double>::max(), "1.797693134862315708145274237317e+308"},
        // rounding carries through a run of nines
        {0.99999999999999999999, "1."},
    };
    for (const auto& c : cases) EXPECT_EQ(format31(c.value), c.text) << c.value;
}

TEST(DoubleText, EveryWrittenValueReadsBackExactly) {
    const double values[] = {0.1, 1.0 / 3.0, -7.25e-300, 6.02214076e23, 2.2250738585072014e-308, 1e300};
    for (double v : values) EXPECT_EQ(textToDouble(format31(v).c_str()), v) << v;
}

TEST(DoubleText, ShortBufferIsCutAndTerminated) {
    char text[5];
    EXPECT_EQ(formatDouble31(0.1, text, sizeof text), 4u);
    EXPECT_STREQ(text, "0.10");
}

TEST(DoubleText, FixedSixDecimals) {
    char text[400];
    formatFixed6(1.0, text, sizeof text);
    EXPECT_STREQ(text, "1.000000");
    formatFixed6(-0.0000004, text, sizeof text);
    EXPECT_STREQ(text, "-0.000000");
    formatFixed6(1e300, text, sizeof text);
    EXPECT_EQ(std::string(text).size(), 301u + 7u);
}

TEST(DecimalText, IntegersReadLikeAtoi) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"\t+8", 8},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
        {"2147483647", INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << c.text;
}

TEST(DecimalText, DoublesReadLikeAtofInTheCLocale) {
    EXPECT_EQ(textToDouble(" 2.5e3 trailing"), 2500.0);
    EXPECT_EQ(textToDouble("-.5"), -0.5);
    EXPECT_EQ(textToDouble("1."), 1.0);
    EXPECT_EQ(textToDouble("x1"), 0.0);
    EXPECT_EQ(textToDouble("1,5"), 1.0);  // a comma is not a decimal point
    for (const char* twoSigns : {"--5", "+-5", "-+5", "++5"}) EXPECT_EQ(textToDouble(twoSigns), 0.0) << twoSigns;
    EXPECT_EQ(textToDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(textToDouble("-1e999"), -HUGE_VAL);
    EXPECT_EQ(textToDouble("1e-999"), 0.0);
    EXPECT_EQ(textToDouble("0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000001"),
              0.0);
    const char* text = "3.5,4";
    const char* end = nullptr;
    EXPECT_EQ(textToDouble(text, &end), 3.5);
    EXPECT_EQ(end, text + 3);
}

// The reading the readers must give: the C library's conversion of the same text.
double libraryReading(const char* text, const char** end) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    double value = 0;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    if (result.ec == std::errc::result_out_of_range) {
        // beyond the largest double, or below half the smallest: the readers' own rule
        const char* e = std::find_if(p, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
        value = e < result.ptr && e[1] == '-' ? 0.0 : HUGE_VAL;
    }
    *end = result.ptr == p ? text : result.ptr;
    return result.ptr != p && negative ? -value : value;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectLibraryReading(const std::string& text) {
    const char* expectedEnd = nullptr;
    const double expected = libraryReading(text.c_str(), &expectedEnd);
    // a buffer with room after the text, as the stream's line buffer has
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 64, 0);
    const char* end = nullptr;
    EXPECT_TRUE(sameBits(textToDouble(text.c_str(), &end), expected)) << text;
    EXPECT_EQ(end - text.c_str(), expectedEnd - text.c_str()) << text;
    EXPECT_TRUE(sameBits(textToDouble(buffer.data(), buffer.data() + buffer.size(), &end), expected)) << text;
    EXPECT_EQ(end - buffer.data(), expectedEnd - text.c_str()) << text;
    // digits after the NUL, as the line buffer holds the rest of what it was given
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(text.size()) + 1, buffer.end(), '7');
    EXPECT_TRUE(sameBits(textToDouble(buffer.data(), buffer.data() + buffer.size(), &end), expected)) << text;
    EXPECT_EQ(end - buffer.data(), expectedEnd - text.c_str()) << text;
}

TEST(DecimalText, DoublesAreTheNearestAsTheCLibraryReadsThem) {
    const char* cases[] = {// halfway between two doubles: to the even one; a hair above: up
                           "9007199254740993", "9007199254740995", "9007199254740993.000000000000000000001",
                           "9007199254740992.999999999999999999999",
                           // nineteen and twenty digits, and many more
                           "1234567890123456789", "12345678901234567890", "0.1000000000000000055511151231258",
                           "1234.567800000000033833202905952", "2.057613168724279835390946502058e-002",
                           "0.00000000000000000000000000001234567890123456789",
                           // the limits of the direct ways: exact powers of ten and what lies past them
                           "1e22", "1e23", "1e27", "1e28", "1e-22", "1e-23", "1e-27", "1e-28", "123456789012345678e10",
                           "9999999999999999999e-27", "4503599627370497.5", "4503599627370496.5",
                           // the ends of the range
                           "1.7976931348623157e308", "1.7976931348623159e308", "2.2250738585072011e-308",
                           "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                           // forms
                           "-0.0", "5.e3", "+.5e", "  -17.25xyz", "0e999", "-x", "-", "1,5", "007.50",
                           "-15000.000000,60",
                           // around the word-at-a-time reading: seven and eight digits each side of
                           // the point, an exponent after a short number, no digit at all
                           "1234567.1234567", "12345678.5", "1234567.12345678", "9999999.9999999", "0.1234567e1",
                           "1.5E2", "-2.25e-1", "1.5e", ".5", "5.", ".", "-.", "-.0", "0000001.0000001", "0x1p3",
                           "0.000000", "-0.000000", "1.000000e+000", "3.1234567,2",
                           // more digits than nineteen after a short whole part or a lone zero, and
                           // the forms next to them that are read the longer way
                           "0.1234567890123456789012", "0.0123456789012345678901", "01.234567890123456789012",
                           "1234567.1234567890123456789", "12345678.123456789012345678", "1.0000000000000000000",
                           "1.000000000000000000000000001", "-7.250000000000000000000000000001e-300",
                           "9.999999999999999999999999999e+027", "1.5000000000000000000001e-027",
                           "1.5000000000000000000001e-028", "2.0000000000000000000000E-5", "1.23456789012345678901e",
                           "1.23456789012345678901e+", "6.0221407600000000000000e23x",
                           // one more than a double's digits: exactly halfway between two, and a hair off
                           "1.00000000000000011102230246251565404236316680908203125",
                           "1.00000000000000011102230246251565404236316680908203124",
                           "1.00000000000000011102230246251565404236316680908203126"};
    for (const char* text : cases) expectLibraryReading(text);
}

TEST(DecimalText, EveryDoubleWrittenInManyWaysReadsAsTheCLibraryReadsIt) {
    platform::seedRandom(20240601);
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = 0;
        for (int part = 0; part < 5; ++part) bits = bits << 15 | static_cast<std::uint64_t>(platform::nextRandom());
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        // around the magnitudes data files hold, and anywhere at all
        int exponent = 0;
        if (i % 2) value = std::ldexp(std::frexp(value, &exponent), static_cast<int>(bits % 120) - 60);
        formatDouble31(value, text, sizeof text);
        expectLibraryReading(text);
        std::snprintf(text, sizeof text, "%.17g", value);
        expectLibraryReading(text);
        std::snprintf(text, sizeof text, "%.21e", value);
        expectLibraryReading(text);
        std::snprintf(text, sizeof text, "%f", value);
        expectLibraryReading(text);
    }
}

TEST(DecimalText, ASignWithoutANumberReadsAsPlainZero) {
    for (const char* text : {"-", "-x", "- 1", "-.", "-e5"}) {
        const double value = textToDouble(text);
        EXPECT_TRUE(sameBits(value, 0.0)) << text;  // not -0
    }
}

TEST(Tags, BigEndianValues) {
    static_assert(makeTag("bgno") == 0x62676E6F);
    static_assert(makeTag('f', 'r', 'e', 'q') == 0x66726571);
    char text[5];
    tagToString(0x736E6472, text);
    EXPECT_STREQ(text, "sndr");
}

}  // namespace
