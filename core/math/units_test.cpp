/*
 * Pins the conversion constants and the guarded math functions to definite results. The constants
 * are compared bit for bit, because a chain of operations that is equal on paper can round
 * differently. The functions are fed arguments outside their domain, NaN and signed zeros, where
 * the plain library calls would give NaN, another sign or undefined behaviour. Expected angles use
 * the full-precision kPi, not the header's shorter literal.
 */
#include "core/math/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kUnitsNaN = std::numeric_limits<double>::quiet_NaN();
// Built as 4 * atan(1), the same expression fullAtan2 uses for its half turn, so exact comparison
// with it holds.
const double kPi = 4.0 * std::atan(1.0);

struct ConstantCase {
    const char* name;
    double value;
    double expected;
};

// Every constant must carry the rounding of its own chain of operations, bit for bit.
TEST(Units, ConstantsMatchTheirDefiningChainsExactly) {
    // The order of operations shows in the last digits. EARTH_CIRCUMFERENCE_FEET goes through
    // miles and back, so it is 131241599.99999999 and not 6076 * 21600 = 131241600. Simplifying a
    // chain in the header makes its row fail.
    const ConstantCase cases[] = {
        {"NM_PER_FOOT", NM_PER_FOOT, 0.00016458196181698485},
        {"MILES_PER_FOOT", MILES_PER_FOOT, 0.0001893939393939394},
        {"EARTH_CIRCUMFERENCE_MILES", EARTH_CIRCUMFERENCE_MILES, 24856.363636363632},
        {"QUARTER_MERIDIAN_MILES", QUARTER_MERIDIAN_MILES, 6214.090909090908},
        {"QUARTER_MERIDIAN_FEET", QUARTER_MERIDIAN_FEET, 32810399.999999996},
        {"EARTH_CIRCUMFERENCE_FEET", EARTH_CIRCUMFERENCE_FEET, 131241599.99999999},
        {"LATITUDE_DEGREES_PER_FOOT", LATITUDE_DEGREES_PER_FOOT, 2.743032696949748e-6},
        {"LONGITUDE_DEGREES_PER_FOOT", LONGITUDE_DEGREES_PER_FOOT, 2.743032696949748e-6},
        {"FEET_PER_LATITUDE_DEGREE", FEET_PER_LATITUDE_DEGREE, 364560},
        {"FEET_PER_LONGITUDE_DEGREE", FEET_PER_LONGITUDE_DEGREE, 364560},
        {"TWO_PI", TWO_PI, 6.2831853071796},
        {"RADIANS_PER_DEGREE", RADIANS_PER_DEGREE, 0.017453292519943334},
        {"DEGREES_PER_RADIAN", DEGREES_PER_RADIAN, 57.295779513082195},
        {"DEGREES_PER_ARCSEC", DEGREES_PER_ARCSEC, 0.0002777777777777778},
        {"RADIANS_PER_ARCSEC", RADIANS_PER_ARCSEC, 4.848136811095371e-6},
        {"ARCSEC_PER_RADIAN", ARCSEC_PER_RADIAN, 206264.8062470959},
        {"FEET_PER_METER", FEET_PER_METER, 3.280839895013123},
        {"KM_PER_FOOT", KM_PER_FOOT, 0.00030480000000000004},
        {"FEET_PER_KM", FEET_PER_KM, 3280.839895013123},
        {"KNOTS_PER_FPS", KNOTS_PER_FPS, 0.5920663114268798},
        {"MINUTES_PER_SECOND", MINUTES_PER_SECOND, 0.016666666666666666},
        {"SIX_TENTHS", SIX_TENTHS, 0.6},
        {"ONE_OVER_TWO_PI", ONE_OVER_TWO_PI, 0.15915494309189498},
        {"MPH_PER_FPS", MPH_PER_FPS, 0.6818181818181819},
        {"RADIANS_PER_FOOT", RADIANS_PER_FOOT, 4.787495205163302e-8},
        {"EARTH_RADIUS_FEET", EARTH_RADIUS_FEET, 20887749.379289243},
        {"PSF_PER_INHG", PSF_PER_INHG, 70.72135785007072},
        {"ONE_144TH", ONE_144TH, 0.006944444444444444},
        {"PSI_PER_INHG", PSI_PER_INHG, 0.49112054062549104},
        {"INHG_PER_PSI", INHG_PER_PSI, 2.0361599999999997},
        {"BTU_PER_FOOT_POUND", BTU_PER_FOOT_POUND, 0.0012848515996402416},
        {"KMH_PER_FPS", KMH_PER_FPS, 1.09728},
        {"FPS_PER_KMH", FPS_PER_KMH, 0.9113444152814232},
        {"INHG_PER_HPA", INHG_PER_HPA, 0.029515938606847696},
        {"HPA_PER_INHG", HPA_PER_INHG, 33.88},
        {"NM_PER_MILE", NM_PER_MILE, 0.8689927583936801},
        {"MILES_PER_NM", MILES_PER_NM, 1.1507575757575756},
        {"RADIANS_PER_ANGLE16", RADIANS_PER_ANGLE16, 9.587379924285279e-5},
    };
    // EXPECT_EQ on doubles is a plain ==; EXPECT_DOUBLE_EQ would accept neighbouring values and
    // hide a changed chain.
    for (const ConstantCase& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(Units, HeaderPiIsTheShortLiteral) {
    // The two constants are not exact inverses: their product ends just below 1, so a round trip
    // need not return the same bits.
    EXPECT_EQ(EARTH_RADIUS_FEET * RADIANS_PER_FOOT, 0.9999999999999999);
    EXPECT_NE(TWO_PI, 2.0 * kPi);
    // The literal lies about 7e-15 above pi, so twice the literal is about 1.4e-14 too large.
    EXPECT_GT(TWO_PI - 2.0 * kPi, 0.0);
    EXPECT_LT(TWO_PI - 2.0 * kPi, 4e-14);
    static_assert(ANGLE16_PER_RADIAN == 10430);  // the exact quotient is 10430.378
}

TEST(Units, SafeSqrtIsZeroOutsideItsDomain) {
    EXPECT_EQ(safeSqrt(-1.0), 0.0);
    EXPECT_EQ(safeSqrt(0.0), 0.0);
    // The guard is written !(x > 0), which also catches NaN; a test for x <= 0 would let NaN
    // through to sqrt.
    EXPECT_EQ(safeSqrt(kUnitsNaN), 0.0);
    EXPECT_EQ(safeSqrt(9.0), 3.0);
}

TEST(Units, ArcFunctionsClampAndSendNaNToTheLowEnd) {
    // An argument a hair over 1, as rounding can leave in a sine, gives the quarter turn instead
    // of NaN.
    EXPECT_EQ(safeAsin(1.0000001), kPi / 2);
    EXPECT_EQ(safeAsin(-3.0), -kPi / 2);
    EXPECT_EQ(safeAsin(kUnitsNaN), -kPi / 2);
    EXPECT_EQ(safeAcos(-2.0), kPi);
    EXPECT_EQ(safeAcos(2.0), 0.0);
    // NaN is treated like an argument below -1. For the arc cosine that is the largest angle, pi,
    // while the arc sine gives its smallest, -pi/2.
    EXPECT_EQ(safeAcos(kUnitsNaN), kPi);
    EXPECT_DOUBLE_EQ(safeAcos(0.5), std::acos(0.5));
}

TEST(Units, FullAtan2PinsTheAxisCases) {
    // With y = 0, a NaN in x counts as negative and gives pi, while a zero vector gives 0.
    struct Case {
        double y, x, expected;
    } cases[] = {
        {0.0, -1.0, kPi},    {0.0, kUnitsNaN, kPi}, {0.0, 0.0, 0.0},     {0.0, 2.0, 0.0},
        {5.0, 0.0, kPi / 2}, {-3.0, 0.0, -kPi / 2}, {1.0, 1.0, kPi / 4}, {-1.0, -1.0, -3 * kPi / 4},
    };
    // The diagonal cases reach the library's atan2, and the expected -3 * kPi / 4 is rounded on
    // its own, so a few units in the last place are allowed.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(fullAtan2(c.y, c.x), c.expected) << c.y << ", " << c.x;
    // -0 in y is still "y = 0": the answer is +pi, not the library's -pi.
    EXPECT_EQ(fullAtan2(-0.0, -1.0), kPi);
}

TEST(Units, TruncationSaturatesInsteadOfOverflowing) {
    // Toward zero, so -1.9 gives -1 where floor would give -2.
    EXPECT_EQ(truncToInt32(-1.9), -1);
    EXPECT_EQ(truncToInt32(1e12), 2147483647);
    // The smallest int is written as a difference because 2147483648 does not fit in an int, so
    // negating that literal would have a wider type.
    EXPECT_EQ(truncToInt32(-1e12), -2147483647 - 1);
    EXPECT_EQ(truncToInt32(kUnitsNaN), 0);
}

}  // namespace
