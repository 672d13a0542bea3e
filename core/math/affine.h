// The double-precision rigid transform of models, parts, cameras and the fixed-point drawing
// layers. Points are row vectors: p maps to p x R + t, so "A then B" is A.R x B.R with
// translation A.t x B.R + B.t. Two flags mark a trivial rotation or translation and let
// composition take a shorter path.
#pragma once
#include <cstdint>

#include "core/math/vector.h"

struct SAffineTransform {
    double rotation[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double translation[3] = {0.0, 0.0, 0.0};
    std::int32_t hasRotation = 0;     // 0 only for the identity rotation
    std::int32_t hasTranslation = 0;  // 0 only for a zero translation

    void setIdentity();
    void setElements(const double r[9], const double t[3]);
    // The object transform (object to world) when object is true, else the view transform.
    void set(double pitch, double bank, double heading, double x, double y, double z, bool object);
    void setFromVectors(const SVector& angles, const SVector& position, bool object);
    void setViewFromVectors(const SVector& angles, const SVector& position) { setFromVectors(angles, position, false); }
    void assign(const SAffineTransform& other) { *this = other; }
    void multiply(SAffineTransform& result, const SAffineTransform& other) const;  // this, then other
    void multiplyInPlace(const SAffineTransform& other) { multiply(*this, other); }
    SVector transformPoint(const SVector& p) const;
    SVector rotatePoint(const SVector& p) const;
    // Integers in 1/256 ft, written back truncated toward zero.
    void transformFixed(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;
    void getInverse(SAffineTransform& result) const;  // the rotation is taken as orthonormal
    void inverse() { getInverse(*this); }
    void decompose(SVector& angles, SVector& position) const;
    void decomposeInverse(SVector& angles, SVector& position) const;
    void decomposeInverseValues(double& pitch, double& bank, double& heading, double& x, double& y, double& z) const;
    void getViewFixed(std::int32_t& pitch, std::int32_t& bank, std::int32_t& heading, std::int32_t& x, std::int32_t& y,
                      std::int32_t& z) const;
    void setTranslation(double x, double y, double z);
    void scaleTranslation(double s);
};
