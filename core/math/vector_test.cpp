/*
 * Checks the vector operations on values small enough to follow by hand, together with the polar
 * and matrix conversions. expectVector allows 1e-12 per component unless told otherwise; a last
 * argument of 0 demands equality, used where no rounding may creep in. Angles follow the sign rule
 * that a positive pitch is nose down.
 */
#include "core/math/vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/matrix.h"
#include "core/math/polar.h"
#include "core/math/testing/vector_testing.h"

namespace {

TEST(Vector, LayoutIsThreePackedDoubles) {
    // Three doubles without padding; another data member or a virtual function would stop the
    // build here.
    static_assert(sizeof(SVector) == 24);
    SVector v;
    expectVector(v, 0, 0, 0, 0);
    expectVector(ZERO_VECTOR, 0, 0, 0, 0);
}

TEST(Vector, NormalizeAndSetLengthLeaveZeroVectorsZero) {
    SVector v;
    v.normalize();
    expectVector(v, 0, 0, 0, 0);
    SVector w(3, 0, 4);
    w.normalize();
    // The length of (3, 0, 4) is 5, which gives 0.6 and 0.8.
    expectVector(w, 0.6, 0, 0.8);
    expectVector(SVector(0, 0, 0).normalized(), 0, 0, 0, 0);

    SVector z;
    z.setLength(10);
    expectVector(z, 0, 0, 0, 0);
    SVector up(0, 2, 0);
    up.setLength(10);
    expectVector(up, 0, 10, 0, 0);
}

TEST(Vector, ComponentOperations) {
    expectVector(SVector(1, 2, 3).divideComponents(SVector(2, 0, 4)), 0.5, 0, 0.75, 0);
    expectVector(SVector(1, 2, 3).multiplyComponents(SVector(2, -1, 4)), 2, -2, 12, 0);
    SVector s(0.1, -0.2, -0.05);
    // The threshold itself counts as small, so 0.1 is cleared, and so is -0.05 by its magnitude;
    // -0.2 stays.
    s.clearSmall(0.1);
    expectVector(s, 0, -0.2, 0, 0);
    SVector n(std::nan(""), 1, 2);  // NaN is not small: it stays
    n.clearSmall(5);
    EXPECT_TRUE(std::isnan(n.x));
}

TEST(Vector, ProjectionSplitsIntoAlongAndAcross) {
    const SVector v(3, 4, 5);
    const SVector u(0, 1, 0);
    expectVector(v.projectOnto(u), 0, 4, 0);
    expectVector(v.removeComponent(u), 3, 0, 5);
    SVector along, across;
    v.splitAlong(u, along, across);
    expectVector(along + across, 3, 4, 5);
    // The two parts are perpendicular only because u has length 1.
    EXPECT_NEAR(along.dot(across), 0.0, 1e-12);
}

TEST(Vector, FromPolarWithZeroAnglesIsExact) {
    SVector v;
    v.setFromPolar(SPolar(100, 0, 0));
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);
    // -0.0 == 0.0 holds, so the comparison above cannot tell a negative zero; the sign bit can.
    EXPECT_FALSE(std::signbit(v.y));
    EXPECT_EQ(v.z, 100.0);
    v.setFromPolar(SPolar(100, 0, M_PI / 2));
    EXPECT_NEAR(v.x, 100.0, 1e-12);
    EXPECT_EQ(v.y, 0.0);
    // M_PI / 2 is not exactly a quarter turn: its cosine is about 6.1e-17, which a radius of 100
    // makes 6.1e-15.
    EXPECT_NEAR(v.z, 6e-15, 1e-15);
    // Positive pitch is below the horizon.
    v.setFromPolar(SPolar(10, M_PI / 6, 0));
    expectVector(v, 0, -5, 10 * std::cos(M_PI / 6));
}

TEST(Vector, AnglesFromDirection) {
    SVector a;
    anglesFromDirection(a, SVector(0, 1, 0));
    EXPECT_EQ(a.x, -1.5707963705062866);  // the single-precision half turn
    EXPECT_EQ(a.y, 0.0);
    anglesFromDirection(a, SVector(0, 0, 0));
    EXPECT_EQ(a.x, 1.5707963705062866);
    anglesFromDirection(a, SVector(1, 0, 0));
    EXPECT_DOUBLE_EQ(a.y, M_PI / 2);
    // Negating a zero pitch leaves -0.0, which EXPECT_EQ accepts as 0.
    EXPECT_EQ(a.x, 0.0);
    anglesFromDirection(a, SVector(0, -1, 1));  // nose down 45 degrees
    EXPECT_DOUBLE_EQ(a.x, M_PI / 4);
    EXPECT_EQ(a.z, 0.0);
}

TEST(Vector, FixedPointTruncatesTowardZero) {
    const std::int32_t in[3] = {256, -256, 511};
    SVector v;
    v.setFromFixed(in);
    // 511 / 256 is 1 in integer division, although 511 stands for almost 2 ft.
    expectVector(v, 1, -1, 1, 0);
    const std::int32_t frac[3] = {-300, 0, 300};
    v.setFromFixed(frac);
    expectVector(v, -1, 0, 1, 0);  // the fraction of a foot is dropped

    std::int32_t out[3];
    // 1.999 * 256 is 511.744, cut to 511; the negative value is cut toward zero as well, to -511.
    SVector(1.999, -1.999, 0).toFixed(out);
    EXPECT_EQ(out[0], 511);
    EXPECT_EQ(out[1], -511);
    EXPECT_EQ(out[2], 0);
    SVector(-0.5 / 256, 0, 0).toFixed(out);
    EXPECT_EQ(out[0], 0);
}

TEST(Vector, AnglesSurviveTheMatrixRoundTrip) {
    SMatrix3x3 m;
    // The pitch is within a quarter turn and the other angles within a half turn; beyond that the
    // matrix gives back a different triple for the same attitude. A heading of -2.0 also needs
    // atan2 to find the right quadrant.
    m.setFromAngles(SVector(0.3, -2.0, 1.0));
    SVector a;
    a.setAnglesFromMatrix(m);
    expectVector(a, 0.3, -2.0, 1.0);
    // Body forward through the matrix and back through its transpose.
    const SVector f = SVector(0, 0, 1).transformedBy(m);
    // The transpose of a rotation matrix is its inverse, so the forward axis returns.
    expectVector(f.transformedByTranspose(m), 0, 0, 1);
}

}  // namespace
