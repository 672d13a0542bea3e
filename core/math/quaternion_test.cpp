/*
 * Checks the quaternion against the rotation matrix and against values worked by hand. Conversions
 * are judged by their components or by turning the quaternion back into a matrix, the derivative
 * by one effect at a time: rest, length correction, a single rate. The gain belongs to the record
 * that receives the derivative, and setting from angles leaves it alone.
 */
#include "core/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/matrix.h"

namespace {

TEST(Quaternion, StartsAsTheIdentityWithGainTen) {
    SQuaternion q;
    EXPECT_EQ(q.w, 1.0);
    EXPECT_EQ(q.q1, 0.0);
    EXPECT_EQ(q.q2, 0.0);
    EXPECT_EQ(q.q3, 0.0);
    EXPECT_EQ(q.gain, 10.0);
}

TEST(Quaternion, FromAnglesStoresTheVectorPartInZYXOrder) {
    SQuaternion q;
    q.gain = 3.0;
    q.setFromAngles(SVector(0.3, -2.0, 1.0));
    EXPECT_NEAR(q.w, 0.4085, 5e-5);
    EXPECT_NEAR(q.q1, 0.3665, 5e-5);
    EXPECT_NEAR(q.q2, -0.7689, 5e-5);
    EXPECT_NEAR(q.q3, -0.3280, 5e-5);
    EXPECT_EQ(q.gain, 3.0);  // untouched
}

TEST(Quaternion, MatrixRoundTrip) {
    const SVector angles[] = {{0.3, -2.0, 1.0}, {-1.2, 0.7, -2.9}, {0.0, 3.0, 0.0}, {1.4, 0.1, 0.2}};
    for (const SVector& a : angles) {
        SMatrix3x3 m;
        m.setFromAngles(a);
        SQuaternion q;
        q.setFromMatrix(m);
        SMatrix3x3 back;
        back.setFromQuaternion(q);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(back.m[i][j], m.m[i][j], 1e-12) << a.x << " " << a.y;
    }
}

TEST(Quaternion, HalfTurnStaysDefined) {
    SMatrix3x3 m;
    m.setFromAngles(SVector(0, M_PI, 0));
    SQuaternion q;
    q.setFromMatrix(m);
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.q1) || std::isnan(q.q2) || std::isnan(q.q3));
    // At a half turn the sign hangs on rounding, and both signs describe the same rotation, so
    // only the size is compared.
    EXPECT_NEAR(std::fabs(q.q2), 1.0, 1e-8);
}

TEST(Quaternion, DerivativeOfTheIdentityAtRestIsZero) {
    SQuaternion d;
    d.derivative(SQuaternion(), SVector());
    EXPECT_EQ(d.w, 0.0);
    EXPECT_EQ(d.q1, 0.0);
    EXPECT_EQ(d.q2, 0.0);
    EXPECT_EQ(d.q3, 0.0);
}

TEST(Quaternion, DerivativeUsesTheReceiversGain) {
    SQuaternion q;
    q.w = 2.0;
    q.gain = 99.0;  // must not be used
    SQuaternion d;
    d.derivative(q, SVector());
    // (1 - 4) * 10 = -30, times w = 2, halved, is -30; a gain of 99 would give -297.
    EXPECT_EQ(d.w, -30.0);
    EXPECT_EQ(d.gain, 10.0);
}

TEST(Quaternion, DerivativeIsHalfTheRateProduct) {
    // A pure yaw rate about up turns the heading: q2 grows at half the rate.
    SQuaternion d;
    d.derivative(SQuaternion(), SVector(0.0, 0.4, 0.0));
    EXPECT_DOUBLE_EQ(d.q2, 0.2);
    EXPECT_EQ(d.w, 0.0);
    // Integrating a small step moves the quaternion toward the rotated attitude.
    SQuaternion q;
    q.q2 = d.q2 * 0.01;
    q.w += d.w * 0.01;
    SMatrix3x3 m;
    m.setFromQuaternion(q);
    // q2 is 0.2 * 0.01 = 0.002, half the angle, so the z axis has turned by 0.004 toward x.
    EXPECT_NEAR(m.zAxis().x, std::sin(0.004), 1e-6);
}

}  // namespace
