// The 3D pipeline's operations that take the math library's vectors and matrices; the
// pipeline itself sits below the math library and works on plain floats.
#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "engine/mini3d.h"

namespace {
// Row by row: element [1][2] lands at index 5.
void flatten(const SFloatMatrix3x3& m, float (&out)[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = m.m[r][c];
}
}  // namespace

void CMini3D::setEyePosition(const SVector& eye) { setEyePosition(eye.x, eye.y, eye.z); }

void CMini3D::getEyePosition(SVector& out) { out = {eyePosition[0], eyePosition[1], eyePosition[2]}; }

void CMini3D::setViewMatrix(const SFloatMatrix3x3& m) {
    // The angles are derived from the matrix itself, so the two handed to setViewRotation describe
    // the same rotation. Callers of setViewAngles therefore get them after a pass through floats,
    // and looking straight down with heading 0.5 and bank 0.2 becomes heading 0.3 and bank 0.
    const SVector a = m.toAngles();
    const float angles[3] = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)};
    float flat[9];
    flatten(m, flat);
    setViewRotation(flat, angles);
}

void CMini3D::setViewAngles(double a0, double a1, double a2) {
    SFloatMatrix3x3 m;
    m.setFromAngles(SVector(a0, a1, a2));
    setViewMatrix(m);
}

void CMini3D::translateTo(const SVector& origin) { translateTo(origin.x, origin.y, origin.z); }

void CMini3D::getTranslation(SVector& out) {
    // This is the eye as the current matrix holds it, not the origin given to translateTo: eye x
    // 10 after translating to x 1 reads 9.
    out = {currentMatrix->eye[0], currentMatrix->eye[1], currentMatrix->eye[2]};
}

void pushMini3DMatrixRotation(const SFloatMatrix3x3& m, double ox, double oy, double oz) {
    float flat[9];
    flatten(m, flat);
    pushMini3DMatrixRotation(flat, ox, oy, oz);
}

void setMini3DLightVector(const SVector& direction, float intensity) {
    // Only narrowed here; the direction keeps its length.
    const float d[3] = {static_cast<float>(direction.x), static_cast<float>(direction.y),
                        static_cast<float>(direction.z)};
    setMini3DLightVector(d, intensity);
}
