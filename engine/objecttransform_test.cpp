/*
 * Tests the matrix helpers, the object-to-world matrix at the stack base and above it, its
 * hand-over to the renderer, and the projected texture coordinates. ScopedDrawState stands at the
 * head of the tests that change the engine's global draw state, and viewAt then gives them a known
 * view. The renderer is played by plain static functions whose records outlive a test.
 */
#include "engine/objecttransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "engine/vertex.h"

namespace {

struct STransformCalls {
    static inline int objectToWorldCalls = 0;
    static inline float lastObjectToWorld[16] = {};
    static inline int projectionValue = 0;
    static int o2w(const float* m) {
        ++objectToWorldCalls;
        std::memcpy(lastObjectToWorld, m, sizeof lastObjectToWorld);
        return 0;
    }
    static int w2l(const float*, int value) {
        projectionValue = value;
        // A value unlike 0, so that a test can tell the renderer's answer from the 0 given when
        // the entry is absent.
        return 42;
    }
};

void viewAt(float x, float y, float z) {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    // A quarter turn, not the identity: a result that wrongly took in or left out the view's
    // rotation would show.
    const float turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(turn, angles);
    CMini3D::setEyePosition(x, y, z);
}

TEST(ObjectTransformTest, MultiplyTakesTheSecondOperandFirstAndInverseUndoesAMatrix) {
    const float a[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};  // a translation
    const float b[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};  // a scale
    float out[16];
    multiplyMatrix4(out, a, b);
    // B x A: scale, then translate; the translation row stays unscaled.
    EXPECT_FLOAT_EQ(out[0], 2);
    // In the other order, A x B, the scale would reach the translation row, giving 5 * 2 = 10 here
    // and 7 * 4 = 28 for the last entry.
    EXPECT_FLOAT_EQ(out[12], 5);
    EXPECT_FLOAT_EQ(out[14], 7);
    // Its determinant is 2 * 12 - 1 * (0 - 1) = 25, so an inverse exists; the matrix is not
    // symmetric, so a missing transpose would fail the check.
    const float m[16] = {2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -6, 7, 1};
    float inverse[16], product[16];
    invertMatrix4(inverse, m);
    multiplyMatrix4(product, m, inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(ObjectTransformTest, ListsHandTheObjectToWorldOnlyInTheBlendModesThatUseIt) {
    ScopedDrawState state;
    FakeRenderer fake;
    viewAt(0, 0, 0);
    rendererEntries.APIDLLpolyList = FakeRenderer::polyList;
    rendererEntries.APIDLLsetTransformO2W = STransformCalls::o2w;
    rendererActive = 1;
    SVertex vertices[3] = {{0, 0, 10, 0, 0, -1, 0, 0}, {1, 0, 10, 0, 0, -1, 1, 0}, {0, 1, 10, 0, 0, -1, 0, 1}};
    const std::uint16_t indices[3] = {0, 1, 2};
    struct Case {
        int blend, calls;
    };
    // Two lists are drawn per case. Two calls in modes 3 and 4 show that the matrix is handed over
    // again for each list.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{4, 2}}) {
        STransformCalls::objectToWorldCalls = 0;
        CMini3D::multiTextureBlend = c.blend;
        CMini3D::drawPolyList(vertices, 3, indices, 1);
        CMini3D::drawPolyList(vertices, 3, indices, 1);
        EXPECT_EQ(STransformCalls::objectToWorldCalls, c.calls) << c.blend;
    }
}

TEST(ObjectTransformTest, AtTheStackBaseTheTranslationRowIsTheModelOrigin) {
    ScopedDrawState state;
    viewAt(100, 200, 300);
    CMini3D::translateTo(10, -20, 30);
    computeObjectToWorld(1);
    // The rotation part is the identity although the view is turned, and the last row is the point
    // given to translateTo, not its distance from the eye.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, -20, 30, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(objectToWorld[i], expected[i], 1e-3f) << i;
}

TEST(ObjectTransformTest, AStackedEntryPlacesItsPointsInTheWorld) {
    ScopedDrawState state;
    viewAt(100, 200, 300);
    // An entry whose local frame is the view's rotated, its eye 5 units off its origin.
    CMini3D::matrixDepth = 1;
    SMini3DMatrix& entry = CMini3D::matrixStack[1];
    // Copying the base entry fills the fields this test does not set itself. The matrix is read
    // through currentMatrix, and the depth above 0 selects the stacked branch.
    entry = CMini3D::matrixStack[0];
    const float r[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    std::memcpy(entry.rotation, r, sizeof r);
    entry.eye[0] = 5, entry.eye[1] = 0, entry.eye[2] = 0;
    CMini3D::currentMatrix = &entry;
    computeObjectToWorld(1);
    // A local point p lies at (p - eye) R in view space, and back in the world through the
    // inverse view and the eye's place.
    const double p[3] = {1, 2, 3};
    const float* inv = CMini3D::inverseView;
    for (int j = 0; j < 3; ++j) {
        // The expected place is worked out step by step in double. Here p - eye is (-4, 2, 3),
        // which the rotation takes to (2, 3, -4) in view space.
        double view[3], world = CMini3D::eyePosition[j];
        for (int c = 0; c < 3; ++c)
            view[c] = (p[0] - entry.eye[0]) * r[c] + (p[1] - entry.eye[1]) * r[3 + c] + (p[2] - entry.eye[2]) * r[6 + c];
        for (int c = 0; c < 3; ++c) world += view[c] * inv[c * 3 + j];
        const double mapped = p[0] * objectToWorld[j] + p[1] * objectToWorld[4 + j] + p[2] * objectToWorld[8 + j] +
                              objectToWorld[12 + j];
        EXPECT_NEAR(mapped, world, 1e-3) << j;
    }
    EXPECT_FLOAT_EQ(objectToWorld[3], 0);
    EXPECT_FLOAT_EQ(objectToWorld[15], 1);
}

TEST(ObjectTransformTest, TheTextureProjectionIsTheProjectorTimesTheObjectsPlace) {
    ScopedDrawState state;
    viewAt(0, 0, 0);
    CMini3D::translateTo(3, 4, 5);
    rendererEntries.APIDLLsetTransformW2L = STransformCalls::w2l;
    rendererEntries.APIDLLsetTransformO2W = STransformCalls::o2w;
    const float projector[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    // Mode 0 does not use the object-to-world matrix, so the result below depends on
    // setTextureProjection forcing it.
    CMini3D::multiTextureBlend = 0;
    EXPECT_EQ(CMini3D::setTextureProjection(projector, 9), 42);
    EXPECT_EQ(STransformCalls::projectionValue, 9);
    // The object's translation comes after the projector's.
    EXPECT_NEAR(textureProjection[12], 4, 1e-4f);
    // The projector's last row times the object's matrix: 1 * 1 + 1 * 4 = 5, as in the entry
    // before, where 1 * 1 + 1 * 3 = 4.
    EXPECT_NEAR(textureProjection[13], 5, 1e-4f);
    EXPECT_NEAR(textureProjection[0], 2, 1e-4f);
    rendererEntries.APIDLLsetTransformW2L = nullptr;
    EXPECT_EQ(CMini3D::setTextureProjection(projector, 9), 0);
}

TEST(ObjectTransformTest, ProjectedCoordinatesOfAnIdentityProjectorAreTheLocalPoint) {
    ScopedDrawState state;
    viewAt(0, 0, 0);
    SMini3DMatrix& entry = *CMini3D::currentMatrix;
    // The rows are scaled by 2, 1 and 3, so the transpose is not the inverse, and a shortcut that
    // took it for one would fail here.
    const float r[9] = {0, 2, 0, -1, 0, 0, 0, 0, 3};
    std::memcpy(entry.rotation, r, sizeof r);
    entry.eye[0] = 1, entry.eye[1] = -2, entry.eye[2] = 4;
    for (int i = 0; i < 16; ++i) textureProjection[i] = i % 5 == 0 ? 1.0f : 0.0f;
    const float local[3] = {7, 8, 9};
    SClipVertex vertex{};
    // The offset from the eye is (6, 10, 5), which gives the view position (-10, 12, 15). With an
    // identity projector the call has to lead back to (7, 8, 9).
    const float d[3] = {local[0] - entry.eye[0], local[1] - entry.eye[1], local[2] - entry.eye[2]};
    vertex.x = d[0] * r[0] + d[1] * r[3] + d[2] * r[6];
    vertex.y = d[0] * r[1] + d[1] * r[4] + d[2] * r[7];
    vertex.z = d[0] * r[2] + d[1] * r[5] + d[2] * r[8];
    computeProjectedTexCoords(&vertex, 1);
    EXPECT_NEAR(vertex.u, 7, 1e-4f);
    EXPECT_NEAR(vertex.v, 8, 1e-4f);
    EXPECT_NEAR(vertex.w, 9, 1e-4f);
}

}  // namespace
