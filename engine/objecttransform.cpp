/*
 * Builds the matrix that places the current object in the world and the texture matrix derived
 * from it, and keeps both in globals that outlive the call. computeObjectToWorld works from the
 * current matrix-stack entry, the inverse view and the eye position; setTextureProjection forces
 * that step and then multiplies in the projector. computeProjectedTexCoords reads
 * textureProjection as the last setTextureProjection left it, so the projector has to be set
 * before the vertices are worked on.
 */
#include "engine/objecttransform.h"

#include <cstring>

#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/vertex.h"

float objectToWorld[16] = {};
float textureProjection[16] = {};

void multiplyMatrix4(float* out, const float* a, const float* b) {
    // The product is built in a local array because out may be an operand; writing straight into
    // it would change entries still to be read.
    float product[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += b[i * 4 + k] * a[k * 4 + j];
            product[i * 4 + j] = sum;
        }
    std::memcpy(out, product, sizeof product);
}

namespace {

// The 3 x 3 determinant of `m` without row `row` and column `column`.
float cofactorMinor(const float* m, int row, int column) {
    float minor[9];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != row && j != column) minor[n++] = m[i * 4 + j];
    return minor[0] * (minor[4] * minor[8] - minor[5] * minor[7]) -
           minor[1] * (minor[3] * minor[8] - minor[5] * minor[6]) +
           minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
}

}  // namespace

void invertMatrix4(float* out, const float* a) {
    float cofactors[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) cofactors[i * 4 + j] = ((i + j) % 2 ? -1.0f : 1.0f) * cofactorMinor(a, i, j);
    float determinant = 0.0f;
    // Expansion along the first row. A determinant of 0 would turn the divisions below into
    // infinities or NaNs. out is first written after a was last read, so the two may be the same
    // array.
    for (int j = 0; j < 4; ++j) determinant += a[j] * cofactors[j];
    // The inverse is the adjugate (the transposed cofactors) over the determinant.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = cofactors[j * 4 + i] / determinant;
}

void computeObjectToWorld(int force) {
    // On this return objectToWorld keeps the matrix of an earlier call.
    if (!force && CMini3D::multiTextureBlend != 3 && CMini3D::multiTextureBlend != 4) return;
    const SMini3DMatrix& m = *CMini3D::currentMatrix;
    const float* r = m.rotation;
    const float* e = m.eye;
    const float* inv = CMini3D::inverseView;
    float* o = objectToWorld;
    if (CMini3D::matrixDepth > 0) {
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j)
                o[k * 4 + j] = r[k * 3] * inv[j] + r[k * 3 + 1] * inv[3 + j] + r[k * 3 + 2] * inv[6 + j];
            o[k * 4 + 3] = 0.0f;
        }
        float t[3];
        // A local point p lies at (p - e) R in view space. The constant part, -(e R), is t, which
        // then goes through the inverse view like the rotation rows.
        for (int c = 0; c < 3; ++c) t[c] = -(e[0] * r[c] + e[1] * r[3 + c] + e[2] * r[6 + c]);
        for (int j = 0; j < 3; ++j)
            o[12 + j] = t[0] * inv[j] + t[1] * inv[3 + j] + t[2] * inv[6 + j] + CMini3D::eyePosition[j];
    } else {
        // At the stack base the axes are the world's own, so the rotation part is the identity:
        // indices 0, 5 and 10 are 1. With the eye at 100 and e[0] at 90, the model origin lies at
        // 10.
        for (int i = 0; i < 12; ++i) o[i] = i % 5 == 0 ? 1.0f : 0.0f;
        for (int j = 0; j < 3; ++j) o[12 + j] = CMini3D::eyePosition[j] - e[j];
    }
    o[15] = 1.0f;
    if (rendererEntries.APIDLLsetTransformO2W) rendererEntries.APIDLLsetTransformO2W(objectToWorld);
}

void computeProjectedTexCoords(SClipVertex* vertices, int n) {
    const SMini3DMatrix& m = *CMini3D::currentMatrix;
    const float* r = m.rotation;
    const float* e = m.eye;
    const float view[16] = {r[0], r[1], r[2], 0.0f, r[3], r[4], r[5], 0.0f, r[6], r[7], r[8], 0.0f,
                            -(r[0] * e[0] + r[3] * e[1] + r[6] * e[2]),
                            -(r[1] * e[0] + r[4] * e[1] + r[7] * e[2]),
                            -(r[2] * e[0] + r[5] * e[1] + r[8] * e[2]), 1.0f};
    float inverse[16], p[16];
    invertMatrix4(inverse, view);
    // textureProjection x inverse(view).
    multiplyMatrix4(p, inverse, textureProjection);
    for (int i = 0; i < n; ++i) {
        SClipVertex& v = vertices[i];
        const float x = v.x, y = v.y, z = v.z;
        v.u = x * p[0] + y * p[4] + z * p[8] + p[12];
        v.v = x * p[1] + y * p[5] + z * p[9] + p[13];
        v.w = x * p[2] + y * p[6] + z * p[10] + p[14];
    }
}

int CMini3D::setTextureProjection(const float* projector, int value) {
    if (rendererActive && rendererEntries.APIDLLsetTransform) {
        SMini3DMatrix& m = *currentMatrix;
        rendererEntries.APIDLLsetTransform(m.transform, scaleX, scaleY, orthographic, m.light, m.eye);
    }
    // Forced, because the product below needs this object's matrix in every blend mode.
    // textureProjection is updated even when the renderer has no entry to take it.
    computeObjectToWorld(1);
    multiplyMatrix4(textureProjection, objectToWorld, projector);
    return rendererEntries.APIDLLsetTransformW2L ? rendererEntries.APIDLLsetTransformW2L(textureProjection, value) : 0;
}
