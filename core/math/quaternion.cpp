/*
 * Turns a rotation matrix, or angles by way of one, into a quaternion, and forms the rate at which
 * a quaternion changes under a body rate.
 */
#include "core/math/quaternion.h"

#include "core/math/matrix.h"

void SQuaternion::setFromMatrix(const SMatrix3x3& mat) {
    // No branch on the largest diagonal element: the safe square root keeps every term
    // defined near a half turn.
    const auto& m = mat.m;
    w = safeSqrt(m[0][0] + m[1][1] + m[2][2] + 1.0) * 0.5;
    const double ww = w * w;
    // For a rotation matrix this difference is the component's square. A half turn in heading has
    // the diagonal -1, 1, -1, so w is 0 and q2 is sqrt(0 + 1) = 1.
    q1 = safeSqrt(ww - (m[1][1] + m[0][0]) * 0.5);
    if (m[1][0] - m[0][1] < 0.0) q1 = -q1;
    q2 = safeSqrt(ww - (m[0][0] + m[2][2]) * 0.5);
    if (m[0][2] - m[2][0] < 0.0) q2 = -q2;
    q3 = safeSqrt(ww - (m[1][1] + m[2][2]) * 0.5);
    if (m[2][1] - m[1][2] < 0.0) q3 = -q3;
}

void SQuaternion::setFromAngles(const SVector& angles) {
    SMatrix3x3 m;
    m.setFromAngles(angles);
    setFromMatrix(m);
}

void SQuaternion::derivative(const SQuaternion& q, const SVector& omega) {
    const double e = (1.0 - q.w * q.w - q.q1 * q.q1 - q.q2 * q.q2 - q.q3 * q.q3) * gain;
    const double dw = q.w * e - (q.q2 * omega.y + q.q3 * omega.x + q.q1 * omega.z);
    const double d1 = q.q3 * omega.y - q.q2 * omega.x + q.w * omega.z + e * q.q1;
    const double d2 = q.q1 * omega.x + q.w * omega.y - q.q3 * omega.z + e * q.q2;
    const double d3 = q.w * omega.x - q.q1 * omega.y + q.q2 * omega.z + e * q.q3;
    // Stored only after all four are computed, so q may be this same record.
    w = dw * 0.5;
    q1 = d1 * 0.5;
    q2 = d2 * 0.5;
    q3 = d3 * 0.5;
}
