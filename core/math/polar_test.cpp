/*
 * Checks polar offsets built from vectors, turned back into vectors and reversed, including the
 * zero vector and a heading too large to wrap.
 */
#include "core/math/polar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/testing/fatal_testing.h"

namespace {

TEST(Polar, FromVector) {
    // Pitch is negative upwards, so straight up gives -pi / 2. Due south gives +pi, not -pi. The
    // last vector has length 13, from 9 + 16 + 144 = 169.
    struct Case {
        SVector v;
        double radius, pitch, heading;
    } cases[] = {
        {{0, 0, 0}, 0, 0, 0},
        {{0, 10, 0}, 10, -M_PI / 2, 0},
        {{-5, 0, 0}, 5, 0, -M_PI / 2},
        {{0, 0, -5}, 5, 0, M_PI},
        {{3, -4, 12}, 13, std::asin(4.0 / 13), std::atan2(3.0, 12.0)},
    };
    for (const Case& c : cases) {
        const SPolar p(c.v);
        EXPECT_DOUBLE_EQ(p.radius, c.radius);
        EXPECT_DOUBLE_EQ(p.pitch, c.pitch);
        EXPECT_DOUBLE_EQ(p.heading, c.heading);
    }
}

TEST(Polar, VectorRoundTrip) {
    SVector v;
    v.setFromPolar(SPolar(SVector(3, -4, 12)));
    EXPECT_NEAR(v.x, 3, 1e-12);
    EXPECT_NEAR(v.y, -4, 1e-12);
    EXPECT_NEAR(v.z, 12, 1e-12);
}

TEST(Polar, ReversedPointsBack) {
    const SPolar r = SPolar(100, 0.1, 0.5).reversed();
    EXPECT_EQ(r.radius, 100);
    EXPECT_EQ(r.pitch, -0.1);
    // 0.5 + pi = 3.64 lies beyond pi, so it wraps to -2.64.
    EXPECT_NEAR(r.heading, 0.5 - M_PI, 1e-12);
    SPolar copy;
    copy.assign(r);
    EXPECT_EQ(copy.heading, r.heading);
}

TEST(Polar, ReversingAWildHeadingIsFatal) { EXPECT_FATAL(SPolar(1, 0, 70).reversed(), "Angle 76.283185 is too big!"); }

}  // namespace
