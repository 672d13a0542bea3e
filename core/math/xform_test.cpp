/*
 * Tests the transforms and the float quaternion mostly by round trips: angles to matrix or
 * quaternion and back, and a transform followed by its inverse. Composition order is pinned down
 * by hand-worked points and by comparison with SFloatMatrix3x3. The special paths, such as a
 * singular matrix, vertical pitch and slerp's ends, have their own cases.
 */
#include "core/math/xform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/testing/fatal_testing.h"
#include "core/math/matrix.h"

namespace {

// Compares the angles directly without wrapping, so cases must keep pitch inside a quarter turn
// and heading and bank inside half a turn.
void expectAngles(const SVector& a, double p, double h, double b, double tol = 2e-6) {
    EXPECT_NEAR(a.x, p, tol);
    EXPECT_NEAR(a.y, h, tol);
    EXPECT_NEAR(a.z, b, tol);
}

TEST(Xform, ViewTransformGivesBackItsAngles) {
    // A pitch of 1.5 has a sine of 0.9975, still below the 0.99999 cutoff, so its heading and bank
    // survive.
    const SVector cases[] = {{0.3, -2.0, 1.0}, {-1.2, 0.7, -2.9}, {0.0, 0.0, 0.0}, {1.5, 3.0, 0.1}};
    for (const SVector& a : cases) {
        SXform x;
        x.setViewFromAnglesAndPosition(SVector(100, -20, 5), a);
        expectAngles(x.toAngles(), a.x, a.y, a.z);
    }
}

TEST(Xform, ViewAndObjectTransformsAreInverses) {
    const SVector pos(100, -20, 5), angles(0.3, -2.0, 1.0);
    SXform object, view;
    object.setFromAnglesAndPosition(pos, angles);
    view.setViewFromAnglesAndPosition(pos, angles);
    const SVector p(1, 2, 3);
    const SVector back = view.transformPoint(object.transformPoint(p));
    // Floats near 100 are about 8e-6 apart, so this tolerance is wider than the one for angles.
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
    EXPECT_NEAR(back.z, 3, 1e-4);
    const SVector eye = view.inversePosition();
    EXPECT_NEAR(eye.x, 100, 1e-4);
    EXPECT_NEAR(eye.y, -20, 1e-4);
    EXPECT_NEAR(eye.z, 5, 1e-4);
}

TEST(Xform, MultiplyAppliesThisFirst) {
    SXform turn = rotationY(static_cast<float>(M_PI / 2));
    SXform shift;
    shift.m[0][3] = 10.0f;
    SXform both;
    turn.multiply(both, shift);  // turn, then shift
    // The quarter turn takes (0, 0, 1) to (1, 0, 0), and the shift then makes x 11. In the other
    // order (10, 0, 1) is turned to (1, 0, -10).
    SVector p = both.transformPoint(SVector(0, 0, 1));
    EXPECT_NEAR(p.x, 11, 1e-6);
    EXPECT_NEAR(p.z, 0, 1e-6);
    shift.multiply(both, turn);  // shift, then turn
    p = SVector(0, 0, 1);
    both.transformInPlace(p);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, -10, 1e-5);
    both.clearTranslation();
    EXPECT_EQ(both.m[2][3], 0.0f);
}

TEST(Xform, AxisRotationsComposeToTheAngleMatrix) {
    const float p = 0.3f, h = -2.0f, b = 1.0f;
    SXform zx, yzx;
    rotationZ(b).multiply(zx, rotationX(p));  // bank first, then pitch
    zx.multiply(yzx, rotationY(h));           // then heading
    SFloatMatrix3x3 m;
    m.setFromAngles(SVector(p, h, b));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(yzx.m[i][j], m.m[i][j], 1e-6) << i << "," << j;
}

TEST(Xform, GeneralInverseUndoesAScaledTransform) {
    SXform a = rotationX(0.4f);
    // The scale makes the transpose differ from the inverse, so only a general inversion passes.
    a.m[0][0] = 2.0f;
    a.m[1][3] = 5.0f;
    SXform inv, id;
    inverse(inv, a);
    a.multiply(id, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-6) << i << "," << j;
}

TEST(Xform, SingularInverseIsFatal) {
    SXform a;
    // A zero row makes the determinant exactly 0.
    a.m[1][0] = a.m[1][1] = a.m[1][2] = 0.0f;
    SXform out;
    EXPECT_FATAL(inverse(out, a), "inverse() - Singular matrix");
}

TEST(FloatQuaternion, EulerRoundTrip) {
    const SVector cases[] = {{0.3, -2.0, 1.0}, {1.5, 0.2, -0.4}, {-0.7, 2.5, 3.0}};
    for (const SVector& a : cases) {
        SFloatQuaternion q;
        quaternionFromEuler(q, a);
        SVector back;
        quaternionToEuler(back, q);
        expectAngles(back, a.x, a.y, a.z, 2e-5);
    }
}

TEST(FloatQuaternion, SameRotationAsTheDoubleQuaternionWithXYZOrder) {
    SFloatQuaternion q;
    quaternionFromEuler(q, SVector(0.3, -2.0, 1.0));
    // Traced from the half angles 0.15, -1.0 and 0.5: w = 0.4688 - 0.0603 = 0.4085.
    EXPECT_NEAR(q.w, 0.4085, 5e-5);
    EXPECT_NEAR(q.x, -0.3280, 5e-5);
    EXPECT_NEAR(q.y, -0.7689, 5e-5);
    EXPECT_NEAR(q.z, 0.3665, 5e-5);
}

TEST(FloatQuaternion, StraightUpPinsThePitch) {
    SFloatQuaternion q;
    quaternionFromEuler(q, SVector(-M_PI / 2, 0.0, 0.0));
    SVector a;
    quaternionToEuler(a, q);
    // Here w = 0.7071 and x = -0.7071, so e is about -1 and the pinned branch is taken. The
    // expected value is the float constant widened to double, which allows an exact comparison.
    EXPECT_EQ(a.x, -1.5707963705062866);
    EXPECT_EQ(a.z, 0.0);
}

TEST(FloatQuaternion, SlerpEndsAndShortArc) {
    SFloatQuaternion a, b, r;
    quaternionFromEuler(a, SVector(0.1, 0.2, 0.3));
    quaternionFromEuler(b, SVector(0.1, 1.2, 0.3));
    // Outside 0..1 the end is copied, not computed, so exact equality holds.
    slerp(r, a, b, -1.0f);
    EXPECT_EQ(r.w, a.w);
    EXPECT_EQ(r.z, a.z);
    slerp(r, a, b, 2.0f);
    EXPECT_EQ(r.y, b.y);

    const SFloatQuaternion negA{-a.w, -a.x, -a.y, -a.z};
    slerp(r, a, negA, 0.5f);  // the same rotation: the negation makes them equal
    EXPECT_NEAR(r.w, a.w, 1e-6);
    EXPECT_NEAR(r.x, a.x, 1e-6);

    slerp(r, a, b, 0.5f);
    SVector mid;
    quaternionToEuler(mid, r);
    // Only heading differs and it is applied last, so the path is a steady turn about y: halfway
    // from 0.2 to 1.2 is 0.7.
    EXPECT_NEAR(mid.y, 0.7, 1e-4);
}

}  // namespace
