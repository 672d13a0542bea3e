/*
 * Checks the angle wraps inside their ranges, on the edges, below zero and several turns out, in
 * degrees and radians.
 */
#include "core/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/units.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(Wrap, DegreeWraps) {
    struct Case {
        double in, w360, w180;
    } cases[] = {
        {720, 0, 0}, {-30, 330, -30}, {360, 0, 0}, {190, 190, -170}, {-720.5, 359.5, -0.5}, {0, 0, 0}, {45, 45, 45},
    };
    // For -720.5, two whole turns drop out to leave -0.5 and one is added, giving 359.5. For 190,
    // wrap180 shifts to 370, wraps to 10 and shifts back to -170.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(wrap360(c.in), c.w360) << c.in;
        EXPECT_FLOAT_EQ(wrap360f(static_cast<float>(c.in)), static_cast<float>(c.w360)) << c.in;
        EXPECT_DOUBLE_EQ(wrap180(c.in), c.w180) << c.in;
        EXPECT_FLOAT_EQ(wrap180f(static_cast<float>(c.in)), static_cast<float>(c.w180)) << c.in;
    }
    EXPECT_EQ(wrap360i(-360), 0);
    EXPECT_EQ(wrap360i(360), 0);
    EXPECT_EQ(wrap360i(-30), 330);
    EXPECT_EQ(wrap360i(725), 5);
}

TEST(Wrap, RadianWraps) {
    EXPECT_DOUBLE_EQ(wrapPi(7.0), 7.0 - TWO_PI);
    EXPECT_DOUBLE_EQ(wrapPi(-4.0), -4.0 + TWO_PI);
    EXPECT_DOUBLE_EQ(wrapTwoPi(-1.0), TWO_PI - 1.0);
    EXPECT_DOUBLE_EQ(wrapTwoPi(13.0), 13.0 - 2 * TWO_PI);
    // The message shows the angle after wrapPi has added pi. Ten turns are about 62.83, so -63 is
    // just past the limit.
    EXPECT_FATAL(wrapPi(100.0), "Angle 103.141593 is too big!");
    EXPECT_FATAL(wrapTwoPi(-63.0), "Angle -63.000000 is too big!");
    EXPECT_TRUE(std::isnan(wrapPi(std::nan(""))));  // ends, and stays not a number
}

}  // namespace
