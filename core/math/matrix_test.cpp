/*
 * Checks the rotation matrices in double and single precision against references: the identity, a
 * written-out table of sines and cosines, a quaternion, or the angles that went in. The double
 * cases build their matrices through fromAngles, while the float cases fill theirs and read the
 * angles back. Tolerances are 0 where elements must be equal, 1e-15 where two routes in doubles
 * may round differently, and 1e-6 or 1e-5 once floats are involved.
 */
#include "core/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/quaternion.h"

namespace {

// A tolerance of 0 demands equal elements, though +0 and -0 still match; a NaN element fails at
// any tolerance.
void expectMatrixNear(const SMatrix3x3& a, const SMatrix3x3& b, double tol) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
}

SMatrix3x3 fromAngles(double p, double h, double b) {
    SMatrix3x3 m;
    m.setFromAngles(SVector(p, h, b));
    return m;
}

TEST(Matrix, ZeroAnglesGiveTheIdentity) {
    SMatrix3x3 id;
    id.setIdentity();
    expectMatrixNear(fromAngles(0, 0, 0), id, 0);
}

TEST(Matrix, ColumnTwoIsTheForwardDirection) {
    // A quarter turn of heading swings forward from z to x. The cosine of M_PI / 2 is about 6e-17
    // rather than 0, hence the tolerance.
    const SVector east = fromAngles(0, M_PI / 2, 0).zAxis();
    EXPECT_NEAR(east.x, 1, 1e-15);
    EXPECT_NEAR(east.y, 0, 1e-15);
    EXPECT_NEAR(east.z, 0, 1e-15);
    const SVector down = fromAngles(M_PI / 2, 0, 0).zAxis();
    EXPECT_NEAR(down.x, 0, 1e-15);
    EXPECT_NEAR(down.y, -1, 1e-15);
    EXPECT_NEAR(down.z, 0, 1e-15);
    // Positive bank turns the right wing up.
    const SVector right = fromAngles(0, 0, 0.5).transform(SVector(1, 0, 0));
    EXPECT_GT(right.y, 0);
}

TEST(Matrix, MatchesTheTableOfSinesAndCosines) {
    const double p = 0.3, h = -2.0, b = 1.0;
    const double sp = std::sin(p), cp = std::cos(p), sh = std::sin(h), ch = std::cos(h), sb = std::sin(b),
                 cb = std::cos(b);
    SMatrix3x3 t;
    // Elements go in row by row, so the third of each row forms the forward column: sh * cp, -sp,
    // ch * cp.
    t.set(ch * cb + sh * sp * sb, sh * sp * cb - ch * sb, sh * cp, cp * sb, cp * cb, -sp, ch * sp * sb - sh * cb,
          ch * sp * cb + sh * sb, ch * cp);
    expectMatrixNear(fromAngles(p, h, b), t, 1e-15);
}

TEST(Matrix, TransformSkipsZeroComponents) {
    SMatrix3x3 m = fromAngles(0.3, -2.0, 1.0);
    const double expected[3] = {m.m[0][2], m.m[1][2], m.m[2][2]};
    // NaN and infinity times 0 are both NaN, so a plain sum of products would spoil x and y here.
    // Exact equality also shows that the third column comes through unrounded.
    m.m[0][0] = std::numeric_limits<double>::quiet_NaN();
    m.m[1][0] = std::numeric_limits<double>::infinity();
    const SVector v = m.transform(SVector(0, 0, 1));
    EXPECT_EQ(v.x, expected[0]);
    EXPECT_EQ(v.y, expected[1]);
    EXPECT_EQ(v.z, expected[2]);
    // The transposed product skips rows likewise.
    m.m[0][1] = std::numeric_limits<double>::quiet_NaN();
    const SVector w = m.transformTransposed(SVector(0, 0, 1));
    EXPECT_EQ(w.x, m.m[2][0]);
}

TEST(Matrix, TransformYIsTheTransformsYBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    SMatrix3x3 odd = fromAngles(0.3, -2.0, 1.0);
    odd.m[1][0] = inf;  // skipped where its component is zero
    struct Case {
        SMatrix3x3 m;
        SVector v;
    };
    const Case cases[] = {
        {fromAngles(0.3, -2.0, 1.0), SVector(-4.25, -1.5e-7, 12.125)},
        {fromAngles(-1.1, 0.7, 3.0), SVector(1e-300, 5.0, -0.0)},
        {fromAngles(0.0, 0.0, 0.0), SVector(0.0, -0.0, 0.0)},  // a zero sum keeps transform's sign
        {odd, SVector(0.0, 2.0, -3.0)},
        {odd, SVector(1.0, 2.0, -3.0)},
    };
    for (const Case& c : cases) {
        const double full = c.m.transform(c.v).y, alone = c.m.transformY(c.v);
        // A NaN equals nothing, itself included, so a pair of them needs its own test.
        EXPECT_TRUE(full == alone || (std::isnan(full) && std::isnan(alone))) << full << " " << alone;
        // The comparison above takes +0 and -0 as equal; only the sign bit tells them apart.
        EXPECT_EQ(std::signbit(full), std::signbit(alone));
    }
}

TEST(Matrix, AssignCopies) {
    SMatrix3x3 a = fromAngles(0.1, 0.2, 0.3);
    SMatrix3x3 b;
    b.assign(a);
    expectMatrixNear(b, a, 0);
}

TEST(Matrix, FromQuaternion) {
    SQuaternion q;
    SMatrix3x3 m;
    // Neither q nor id is filled in: the rotation of a default quaternion must equal a default
    // matrix exactly.
    m.setFromQuaternion(q);
    SMatrix3x3 id;
    expectMatrixNear(m, id, 0);
    q.w = std::cos(0.5);
    q.q2 = std::sin(0.5);  // half of a heading of 1 about the up axis
    m.setFromQuaternion(q);
    expectMatrixNear(m, fromAngles(0, 1.0, 0), 1e-15);
}

TEST(FloatMatrix, AnglesComeBackInSinglePrecision) {
    SFloatMatrix3x3 f;
    f.setFromAngles(SVector(0.3, -2.0, 1.0));
    const SVector a = f.toAngles();
    EXPECT_NEAR(a.x, 0.3, 1e-6);
    EXPECT_NEAR(a.y, -2.0, 1e-6);
    EXPECT_NEAR(a.z, 1.0, 1e-6);
    // The double matrix narrowed gives the same angles.
    const SVector b = fromAngles(0.3, -2.0, 1.0).toFloat().toAngles();
    EXPECT_NEAR(b.y, -2.0, 1e-6);
}

TEST(FloatMatrix, StraightDownFoldsTheBankIntoTheHeading) {
    SFloatMatrix3x3 f;
    f.setFromAngles(SVector(M_PI / 2, 0.5, 0.2));
    // With the pitch at a quarter turn, heading and bank turn about the same line and only their
    // difference survives: 0.5 - 0.2 = 0.3 comes back as heading, with bank 0.
    const SVector a = f.toAngles();
    EXPECT_EQ(a.x, static_cast<double>(1.57079632679f));
    EXPECT_EQ(a.z, 0.0);
    EXPECT_NEAR(a.y, 0.3, 1e-6);
}

TEST(FloatMatrix, AnglesNearAHalfTurnStayInRange) {
    SFloatMatrix3x3 f;
    f.setFromAngles(SVector(0.0, 3.1, -3.0));
    const SVector a = f.toAngles();
    // Each angle must keep its sign this close to pi: 3.1 must not return as 3.1 - 2 pi = -3.18,
    // nor -3.0 as 3.28.
    EXPECT_NEAR(a.y, 3.1, 1e-5);
    EXPECT_NEAR(a.z, -3.0, 1e-5);
}

}  // namespace
