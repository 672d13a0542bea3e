/*
 * Turns world positions into offsets from the stored eye and passes them to both drawing
 * pipelines. Set the eye first: moving it later changes neither pipeline until an origin is placed
 * again.
 */
#include "core/math/viewpoint.h"

#include "core/math/vector.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"

SPosition SViewPoint::eye;
SPosition SViewPoint::modelOrigin;

namespace {
constexpr double kModelUnitsPerFoot = 256.0;

void setEyeOffsetFeet(const SVector& feet) {
    // 1.5 ft becomes 384.
    eyeOffset[0] = roundToFixedWord(feet.x * kModelUnitsPerFoot);
    eyeOffset[1] = roundToFixedWord(feet.y * kModelUnitsPerFoot);
    eyeOffset[2] = roundToFixedWord(feet.z * kModelUnitsPerFoot);
}
}  // namespace

void SViewPoint::setEye(const SPosition& position) { eye = position; }

void SViewPoint::getEye(SPosition& out) { out = eye; }

SMini3DMatrix* SViewPoint::setModelOrigin(const SPosition& position) {
    modelOrigin = position;
    const SVector d = subtractPosition(position, eye);
    // The fixed-point layer wants the eye relative to the origin.
    setEyeOffsetFeet(SVector(-d.x, -d.y, -d.z));
    CMini3D::translateTo(d);
    return CMini3D::currentMatrix;
}

void SViewPoint::setOriginAboveEye(float altitude) {
    modelOrigin = eye;
    modelOrigin.altitude = altitude;
    // Subtracted the other way round from setModelOrigin: this offset already runs from origin to
    // eye, so the float pipeline gets the negated one.
    const SVector d = subtractPosition(eye, modelOrigin);
    setEyeOffsetFeet(d);
    CMini3D::translateTo(-d.x, -d.y, -d.z);
}

void SViewPoint::setOriginAndTransform(int index, const SPosition& position) {
    // The origin must be placed before the vertex is transformed, or the entry would use the
    // previous frame.
    setModelOrigin(position);
    static const std::int32_t origin[3] = {0, 0, 0};
    transformVertex(index, origin);
}
