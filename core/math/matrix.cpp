/*
 * Builds rotation matrices from angles in radians or from a quaternion, and recovers the angles
 * again. Each builder fills columns 1 and 2 and then derives column 0 from them, so that step has
 * to come last. The float version repeats the angle construction in single precision and adds the
 * way back to pitch, heading and bank.
 */
#include "core/math/matrix.h"

#include <cmath>

#include "core/math/quaternion.h"

namespace {

// Column 0 as the cross product of columns 1 and 2; both constructions finish this way.
template <typename T>
void crossColumnZero(T (&m)[3][3]) {
    m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    m[1][0] = m[2][1] * m[0][2] - m[2][2] * m[0][1];
    m[2][0] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
}

constexpr float kPi = 3.14159265359f;
constexpr float kTwoPi = 6.28318530718f;

// The angle of a sine and a cosine, taken from whichever is better conditioned.
float angleOf(float s, float c) {
    float a;
    // Near a sine of 1 the arcsine is steep and magnifies rounding, so the arccosine gives the
    // size and the sine only the sign.
    if (std::fabs(s) >= 0.707f) {
        // Rounding can push c just past 1 in size, where acos would return NaN.
        if (c <= -1.0f) {
            a = 3.1415927f;
        } else if (c >= 1.0f) {
            a = 0.0f;
        } else {
            a = std::acos(c);
        }
        if (s < 0.0f) a = -a;
    } else {
        a = std::asin(s);
        if (c < 0.0f) a = kPi - a;
    }
    if (a > kPi) {
        a -= kTwoPi;
    } else if (a < -kPi) {
        a += kTwoPi;
    }
    return a;
}

}  // namespace

void SMatrix3x3::setIdentity() { set(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0); }

void SMatrix3x3::set(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                     double m22) {
    m[0][0] = m00;
    m[0][1] = m01;
    m[0][2] = m02;
    m[1][0] = m10;
    m[1][1] = m11;
    m[1][2] = m12;
    m[2][0] = m20;
    m[2][1] = m21;
    m[2][2] = m22;
}

void SMatrix3x3::setFromAngles(const SVector& angles) {
    const double sp = std::sin(angles.x), cp = std::cos(angles.x);
    const double sh = std::sin(angles.y), ch = std::cos(angles.y);
    const double sb = std::sin(angles.z), cb = std::cos(angles.z);
    m[0][1] = sh * sp * cb - ch * sb;
    m[0][2] = sh * cp;
    m[1][1] = cp * cb;
    // A positive pitch gives the forward column a negative y.
    m[1][2] = -sp;
    m[2][1] = ch * sp * cb + sh * sb;
    m[2][2] = ch * cp;
    crossColumnZero(m);
}

// Expects a unit quaternion, as nothing here normalizes it. Length k would scale columns 1 and 2
// by k squared and column 0 by its fourth power.
void SMatrix3x3::setFromQuaternion(const SQuaternion& q) {
    // q1, q2, q3 belong to the z, y and x axes.
    const double w = q.w, q1 = q.q1, q2 = q.q2, q3 = q.q3;
    m[0][1] = 2.0 * (q3 * q2 - q1 * w);
    m[0][2] = 2.0 * (q3 * q1 + q2 * w);
    m[1][1] = q2 * q2 + w * w - q1 * q1 - q3 * q3;
    m[1][2] = 2.0 * (q2 * q1 - q3 * w);
    m[2][1] = 2.0 * (q3 * w + q2 * q1);
    m[2][2] = w * w + q1 * q1 - q2 * q2 - q3 * q3;
    crossColumnZero(m);
}

void SMatrix3x3::assign(const SMatrix3x3& other) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != other.m[i][j]) {
                *this = other;
                return;
            }
}

SFloatMatrix3x3 SMatrix3x3::toFloat() const {
    SFloatMatrix3x3 f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f.m[i][j] = static_cast<float>(m[i][j]);
    return f;
}

void SFloatMatrix3x3::setFromAngles(const SVector& angles) {
    // Narrowing comes before the sines and cosines, so the result can differ in the last bits from
    // a double matrix passed through toFloat.
    const float p = static_cast<float>(angles.x);
    const float h = static_cast<float>(angles.y);
    const float b = static_cast<float>(angles.z);
    const float sp = std::sin(p), cp = std::cos(p);
    const float sh = std::sin(h), ch = std::cos(h);
    const float sb = std::sin(b), cb = std::cos(b);
    m[0][1] = sh * sp * cb - ch * sb;
    m[0][2] = sh * cp;
    m[1][1] = cp * cb;
    m[1][2] = -sp;
    m[2][1] = ch * sp * cb + sh * sb;
    m[2][2] = ch * cp;
    crossColumnZero(m);
}

SVector SFloatMatrix3x3::transform(const SVector& v) const { return matrixparts::transformSkippingZeros(m, v); }

SVector SFloatMatrix3x3::transformTransposed(const SVector& v) const {
    return matrixparts::transformTransposedSkippingZeros(m, v);
}

SVector SFloatMatrix3x3::toAngles() const {
    float pitch = 0.0f, heading = 0.0f, bank = 0.0f;
    const float s = -m[1][2];
    bool vertical = false;  // nose straight up or down: heading and bank cannot be told apart
    // Rounding may carry s slightly past 1 in size, which asin could not take.
    if (s <= -1.0f) {
        pitch = -1.57079632679f;
        vertical = true;
    } else if (s >= 1.0f) {
        pitch = 1.57079632679f;
        vertical = true;
    } else {
        pitch = std::asin(s);
        const float cp = std::sqrt(1.0f - s * s);
        if (cp > 0.0f) {
            // Row 0 and row 2 of column 2 hold the sine and cosine of heading times cos(pitch);
            // row 1 of columns 0 and 1 holds the same for bank.
            heading = angleOf(m[0][2] / cp, m[2][2] / cp);
            bank = angleOf(m[1][0] / cp, m[1][1] / cp);
        } else {
            vertical = true;
        }
    }
    if (vertical) {
        // At pitch +90 degrees these elements hold the sine and cosine of heading minus bank, at
        // -90 of their sum. Heading takes the whole turn: pitch 90, heading 30 and bank 10 come
        // back as heading 20, bank 0.
        heading = angleOf(-m[2][0], m[0][0]);
        bank = 0.0f;
    }
    return {pitch, heading, bank};
}
