#include "core/base/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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

TEST(Tags, BigEndianValues) {
    static_assert(makeTag("bgno") == 0x62676E6F);
    static_assert(makeTag('f', 'r', 'e', 'q') == 0x66726571);
    char text[5];
    tagToString(0x736E6472, text);
    EXPECT_STREQ(text, "sndr");
}

}  // namespace
