// Single-precision 3 x 4 transforms (rotation and translation) for the camera and drawing
// side, and the single-precision quaternion with spherical interpolation.
#pragma once

#include "core/math/vector.h"

struct SXform {
    // Row-major, three rows of four: r00 r01 r02 t0 / r10 r11 r12 t1 / r20 r21 r22 t2.
    float m[3][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};

    SVector transformPoint(const SVector& p) const;  // R x p + t
    void transformInPlace(SVector& p) const { p = transformPoint(p); }
    // result = the transform that applies this one first and the other second.
    void multiply(SXform& result, const SXform& other) const;
    void clearTranslation() { m[0][3] = m[1][3] = m[2][3] = 0.0f; }
    void setFromAnglesAndPosition(const SVector& position, const SVector& angles);
    void setViewFromAnglesAndPosition(const SVector& position, const SVector& angles);
    SVector toAngles() const;  // of a world-to-object transform
    SVector inversePosition() const;
};

// The general inverse; a singular transform is fatal.
void inverse(SXform& result, const SXform& source);

SXform rotationX(float angle);
SXform rotationY(float angle);
SXform rotationZ(float angle);

struct SFloatQuaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

void slerp(SFloatQuaternion& result, const SFloatQuaternion& from, const SFloatQuaternion& to, float t);
void quaternionToEuler(SVector& angles, const SFloatQuaternion& q);
void quaternionFromEuler(SFloatQuaternion& q, const SVector& angles);
