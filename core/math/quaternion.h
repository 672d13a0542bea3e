// The double-precision attitude quaternion of integrated rigid bodies. The vector part is
// stored in z, y, x order: q1 along the forward (bank) axis, q2 along up (heading), q3 along
// right (pitch). It describes the same body-to-world rotation as SMatrix3x3 for the same angles.
#pragma once

#include "core/math/vector.h"

struct SMatrix3x3;

struct SQuaternion {
    double w = 1.0;
    double q1 = 0.0;     // z
    double q2 = 0.0;     // y
    double q3 = 0.0;     // x
    double gain = 10.0;  // weight of the term that pulls the length back toward 1

    void setFromMatrix(const SMatrix3x3& m);
    void setFromAngles(const SVector& angles);
    // This becomes the time derivative of q for the body rate omega, with this record's gain.
    void derivative(const SQuaternion& q, const SVector& omega);
};
