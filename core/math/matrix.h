// Direction-cosine matrices. An object's matrix turns body vectors into world vectors
// (world = M x body); it is rotationY(heading) x rotationX(pitch) x rotationZ(bank), so a
// body vector is banked first, then pitched, then turned to its heading. Column 2 is the
// forward direction in the world, column 1 up, column 0 right; the transpose maps back.
#pragma once

#include "core/math/vector.h"

struct SQuaternion;
struct SFloatMatrix3x3;

// Inline: the flight model turns vectors between its axes dozens of times a sub-step.
namespace matrixparts {

// M x v, skipping every column whose component is exactly zero so a zero component never
// carries an infinite or undefined element into the result.
template <typename T>
SVector transformSkippingZeros(const T (&m)[3][3], const SVector& v) {
    double r0 = 0.0, r1 = 0.0, r2 = 0.0;
    const double c[3] = {v.x, v.y, v.z};
    for (int j = 0; j < 3; ++j) {
        if (c[j] == 0.0) continue;
        r0 += m[0][j] * c[j];
        r1 += m[1][j] * c[j];
        r2 += m[2][j] * c[j];
    }
    return {r0, r1, r2};
}

template <typename T>
SVector transformTransposedSkippingZeros(const T (&m)[3][3], const SVector& v) {
    double r0 = 0.0, r1 = 0.0, r2 = 0.0;
    const double c[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        if (c[i] == 0.0) continue;
        r0 += m[i][0] * c[i];
        r1 += m[i][1] * c[i];
        r2 += m[i][2] * c[i];
    }
    return {r0, r1, r2};
}

}  // namespace matrixparts

struct SMatrix3x3 {
    double m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};  // row-major

    void setIdentity();
    void set(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
             double m22);
    void setFromAngles(const SVector& angles);  // x pitch, y heading, z bank
    void setFromQuaternion(const SQuaternion& q);
    SVector zAxis() const { return {m[0][2], m[1][2], m[2][2]}; }
    void assign(const SMatrix3x3& other);
    SVector transform(const SVector& v) const { return matrixparts::transformSkippingZeros(m, v); }
    // transform(v).y alone, summed as transform sums it.
    double transformY(const SVector& v) const {
        double r1 = 0.0;
        if (v.x != 0.0) r1 += m[1][0] * v.x;
        if (v.y != 0.0) r1 += m[1][1] * v.y;
        if (v.z != 0.0) r1 += m[1][2] * v.z;
        return r1;
    }
    SVector transformTransposed(const SVector& v) const { return matrixparts::transformTransposedSkippingZeros(m, v); }
    SFloatMatrix3x3 toFloat() const;
};

// The single-precision twin used where the result feeds drawing.
struct SFloatMatrix3x3 {
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    void setFromAngles(const SVector& angles);
    SVector transform(const SVector& v) const;
    SVector transformTransposed(const SVector& v) const;
    SVector toAngles() const;  // (pitch, heading, bank)
};
