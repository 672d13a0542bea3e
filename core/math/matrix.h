// Direction-cosine matrices. An object's matrix turns body vectors into world vectors
// (world = M x body); it is rotationY(heading) x rotationX(pitch) x rotationZ(bank), so a
// body vector is banked first, then pitched, then turned to its heading. Column 2 is the
// forward direction in the world, column 1 up, column 0 right; the transpose maps back.
#pragma once

#include "core/math/vector.h"

struct SQuaternion;
struct SFloatMatrix3x3;

struct SMatrix3x3 {
    double m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};  // row-major

    void setIdentity();
    void set(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
             double m22);
    void setFromAngles(const SVector& angles);  // x pitch, y heading, z bank
    void setFromQuaternion(const SQuaternion& q);
    SVector zAxis() const { return {m[0][2], m[1][2], m[2][2]}; }
    void assign(const SMatrix3x3& other);
    SVector transform(const SVector& v) const;
    // transform(v).y alone, summed as transform sums it.
    double transformY(const SVector& v) const {
        double r1 = 0.0;
        if (v.x != 0.0) r1 += m[1][0] * v.x;
        if (v.y != 0.0) r1 += m[1][1] * v.y;
        if (v.z != 0.0) r1 += m[1][2] * v.z;
        return r1;
    }
    SVector transformTransposed(const SVector& v) const;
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
