/*
 * Builds, combines and inverts 3 x 4 transforms, and converts between Euler angles, matrices and
 * quaternions. Angles are radians held in an SVector as x pitch, y heading, z bank, and the
 * rotation they describe applies bank first, then pitch, then heading. Object and view transforms
 * made from the same position and angles undo each other, and toAngles reads the view kind.
 */
#include "core/math/xform.h"

#include <cmath>

#include "support/gtfo.h"
#include "core/math/matrix.h"

namespace {
constexpr float kHalfPi = 1.5707963705062866f;
}

SVector SXform::transformPoint(const SVector& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Computes other x this, taking the fourth row of both as 0 0 0 1. In column 3 this transform's
// translation is turned by the other's rotation before the other's translation is added.
void SXform::multiply(SXform& result, const SXform& other) const {
    // Built in a local so that result may be the same object as this one or other.
    SXform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = other.m[i][0] * m[0][j] + other.m[i][1] * m[1][j] + other.m[i][2] * m[2][j];
            if (j == 3) v += other.m[i][3];
            r.m[i][j] = v;
        }
    }
    result = r;
}

void SXform::setFromAnglesAndPosition(const SVector& position, const SVector& angles) {
    SFloatMatrix3x3 r;
    r.setFromAngles(angles);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r.m[i][j];
    m[0][3] = static_cast<float>(position.x);
    m[1][3] = static_cast<float>(position.y);
    m[2][3] = static_cast<float>(position.z);
}

// The inverse of setFromAnglesAndPosition without a general inversion: a pure rotation is undone
// by its transpose, and the translation -R x position sends the given position to the origin.
void SXform::setViewFromAnglesAndPosition(const SVector& position, const SVector& angles) {
    SFloatMatrix3x3 r;
    r.setFromAngles(angles);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r.m[j][i];
    const float px = static_cast<float>(position.x);
    const float py = static_cast<float>(position.y);
    const float pz = static_cast<float>(position.z);
    for (int i = 0; i < 3; ++i) m[i][3] = -(m[i][0] * px + m[i][1] * py + m[i][2] * pz);
}

// Row lengths are divided out, so a transform with scaled rows still gives its angles. Heading
// needs no division because both its terms come from row 2 and the scale cancels.
SVector SXform::toAngles() const {
    float len[3];
    for (int i = 0; i < 3; ++i) {
        len[i] = std::sqrt(m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]);
        if (len[i] == 0.0f) len[i] = 1.0f;  // a zero row is left unscaled
    }
    const float s = -m[2][1] / len[2];
    float pitch, heading, bank = 0.0f;
    // Within about 0.26 degrees of vertical, heading and bank turn about the same axis and can't
    // be told apart. Pitch is pinned to a quarter turn, heading takes the whole turn and bank
    // stays 0.
    if (s < -0.99999f || s > 0.99999f) {
        pitch = s < 0.0f ? -kHalfPi : kHalfPi;
        heading = std::atan2(-m[0][2], m[0][0]);
    } else {
        pitch = std::asin(s);
        if (std::sqrt(1.0f - s * s) >= 1e-7f) {
            heading = std::atan2(m[2][0], m[2][2]);
            bank = std::atan2(m[0][1] / len[0], m[1][1] / len[1]);
        } else {
            heading = std::atan2(-m[0][2], m[0][0]);
        }
    }
    return {pitch, heading, bank};
}

// For a view transform this is the camera's position in the world. If the fatal report on a
// singular matrix returns, inv is still the identity and the result is zero.
SVector SXform::inversePosition() const {
    SXform inv;
    inverse(inv, *this);
    return {inv.m[0][3], inv.m[1][3], inv.m[2][3]};
}

void inverse(SXform& result, const SXform& source) {
    const auto& a = source.m;
    // These are the minors of row 0 without their alternating signs, which is why c01 is
    // subtracted in the determinant and negated in r.m[1][0].
    const float c00 = a[1][1] * a[2][2] - a[2][1] * a[1][2];
    const float c01 = a[2][2] * a[1][0] - a[1][2] * a[2][0];
    const float c02 = a[2][1] * a[1][0] - a[1][1] * a[2][0];
    const float det = c00 * a[0][0] - c01 * a[0][1] + c02 * a[0][2];
    // NaN compares unequal to zero, so it needs its own test.
    if (det == 0.0f || std::isnan(det)) {
        GTFO("inverse() - Singular matrix");
        return;  // only under a debugger: the result is left as it was
    }
    SXform r;
    r.m[0][0] = c00 / det;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    r.m[1][0] = -c01 / det;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    r.m[2][0] = c02 / det;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    // Undoes the translation after the rotation: t' = -(inverse R) x t.
    for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * a[0][3] + r.m[i][1] * a[1][3] + r.m[i][2] * a[2][3]);
    result = r;
}

// A positive angle turns y towards z; rotationY turns z towards x and rotationZ turns x towards y.
// Entries not set here keep the identity's values.
SXform rotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    SXform r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

SXform rotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    SXform r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

SXform rotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    SXform r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// Expects unit quaternions; the result is not normalised again. A t outside 0..1 gives the nearer
// end exactly.
void slerp(SFloatQuaternion& result, const SFloatQuaternion& from, const SFloatQuaternion& to, float t) {
    if (t <= 0.0f) {
        result = from;
        return;
    }
    if (t >= 1.0f) {
        result = to;
        return;
    }
    SFloatQuaternion q2 = to;
    float c = from.w * to.w + from.x * to.x + from.y * to.y + from.z * to.z;
    if (c < 0.0f) {  // the shorter arc
        q2 = {-to.w, -to.x, -to.y, -to.z};
        c = -c;
    }
    float w1, w2;
    // Nearly equal rotations make sn approach zero and the division below break down. The angle is
    // then under 0.0045 radians, where linear weights are close enough.
    if (c > 0.99999f) {
        w1 = 1.0f - t;
        w2 = t;
    } else {
        const float sn = std::sqrt(1.0f - c * c);
        const float omega = std::atan2(sn, c);
        // With c = 0.5 omega is 60 degrees, and t = 0.5 gives both weights sin 30 / sin 60 =
        // 0.577.
        w1 = std::sin((1.0f - t) * omega) / sn;
        w2 = std::sin(t * omega) / sn;
    }
    result = {w1 * from.w + w2 * q2.w, w1 * from.x + w2 * q2.x, w1 * from.y + w2 * q2.y, w1 * from.z + w2 * q2.z};
}

// The inverse of quaternionFromEuler for a unit quaternion. e is the sine of the pitch; both
// arguments of each atan2 are half the matrix entries, which leaves the angle unchanged.
void quaternionToEuler(SVector& angles, const SFloatQuaternion& q) {
    const float e = 2.0f * (q.w * q.x - q.y * q.z);
    // Used only near vertical pitch, where bank is taken as 0 and the usual heading terms both
    // approach zero.
    const float heading0 = std::atan2(q.w * q.y - q.x * q.z, 0.5f - q.y * q.y - q.z * q.z);
    if (e < -0.99999f) {
        angles = {-kHalfPi, heading0, 0.0};
    } else if (e > 0.99999f) {
        angles = {kHalfPi, heading0, 0.0};
    } else {
        angles.x = std::asin(e);
        angles.y = std::atan2(q.z * q.x + q.y * q.w, 0.5f - q.x * q.x - q.y * q.y);
        angles.z = std::atan2(q.x * q.y + q.z * q.w, 0.5f - q.x * q.x - q.z * q.z);
    }
}

// The expanded product heading x pitch x bank of three single-axis quaternions, hence the half
// angles.
void quaternionFromEuler(SFloatQuaternion& q, const SVector& angles) {
    const float p = static_cast<float>(angles.x) * 0.5f;
    const float h = static_cast<float>(angles.y) * 0.5f;
    const float b = static_cast<float>(angles.z) * 0.5f;
    const float sp = std::sin(p), cp = std::cos(p);
    const float sh = std::sin(h), ch = std::cos(h);
    const float sb = std::sin(b), cb = std::cos(b);
    q.w = cp * ch * cb + sp * sh * sb;
    q.x = sp * ch * cb + cp * sh * sb;
    q.y = cp * sh * cb - sp * ch * sb;
    q.z = cp * ch * sb - sp * sh * cb;
}
