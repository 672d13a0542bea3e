/*
 * Drives CProjectedTextures through its callback places, its gathering of projections on update
 * and its drawing, and checks the fade helpers by themselves. The gathering test gives the manager
 * a callback and a void pointer. Its update runs that callback, which calls addProjection on the
 * same manager. The drawing test points the renderer's polygon entry at a fake, so the triangles
 * and vertex alpha that were submitted can be read back.
 */
#include "core/terrain/projectedtextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/math/viewpoint.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"

namespace {

// Places count from 1. Once 2 is freed it is handed out again before the list grows to 4.
TEST(ProjectedTextures, CallbacksReuseTheFirstFreePlace) {
    CProjectedTextures textures;
    const auto none = [](void*) {};
    EXPECT_EQ(textures.addCallback(none, nullptr), 1);
    EXPECT_EQ(textures.addCallback(none, nullptr), 2);
    EXPECT_EQ(textures.addCallback(none, nullptr), 3);
    textures.removeCallback(2);
    textures.removeCallback(9);  // outside the list: nothing
    EXPECT_EQ(textures.addCallback(none, nullptr), 2);
    EXPECT_EQ(textures.addCallback(none, nullptr), 4);
}

// Passed to the callback as its void pointer, so it must outlive the updates that run it.
struct SSubmitter {
    CProjectedTextures* textures;
    int runs = 0;
    double direction[3] = {0, 0, 1};
};

// Makes three calls of which two count, which is why the test expects an active count of 2.
void submitTwo(void* argument) {
    auto& s = *static_cast<SSubmitter*>(argument);
    ++s.runs;
    const SPosition place = makePosition(10, 20, 30);
    s.textures->addProjection(place, s.direction, 2.0f, 1.0f, nullptr);
    const double none[3] = {0, 0, 0};
    s.textures->addProjection(place, none, 2.0f, 1.0f, nullptr);  // no direction: ignored
    s.textures->addProjection(place, s.direction, 3.0f, 1.0f, nullptr);
}

TEST(ProjectedTextures, EachUpdateClearsTheProjectionsAndRunsTheCallbacksThatSubmitThem) {
    CProjectedTextures textures;
    SSubmitter submitter{&textures};
    // A length of 4 makes the normalising visible: the stored record must read 1.0.
    submitter.direction[2] = 4;
    textures.addCallback(submitTwo, &submitter);
    // The second round would find 4 active projections if update did not clear those of the first.
    for (int frame = 1; frame <= 2; ++frame) {
        textures.update();
        EXPECT_EQ(submitter.runs, frame);
        EXPECT_EQ(textures.getActiveCount(), 2);
    }
    // Records are reused: the ten made at the start hold both.
    EXPECT_EQ(textures.projections->size(), 10u);
    SProjectedTexIter walk(textures.projections.get());
    const SProjectedTexture* first = walk.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->active, 1);
    EXPECT_DOUBLE_EQ(first->direction[2], 1.0);
    EXPECT_STREQ(first->texture.name, "light22.raw");
    // The clone is taken while two projections are active, before reset empties the source.
    const std::unique_ptr<CProjectedTextures> copy = textures.clone();
    EXPECT_EQ(copy->getActiveCount(), 2);
    // Reset drops the callbacks along with the projections, so the next update leaves runs at 2.
    textures.reset();
    EXPECT_EQ(textures.getActiveCount(), 0);
    textures.update();  // no callbacks left
    EXPECT_EQ(submitter.runs, 2);
}

TEST(ProjectedTextures, OpacityRisesFromTheCentreAndEndsAtTheSize) {
    struct Case {
        float squaredDistance;
        std::uint32_t colour;
    };
    // With size 2, squared distance 1 lies halfway out and gives alpha 0x40; the centre, the edge
    // at 4 and a point beyond at 16 give 0.
    const Case cases[] = {{0.0f, 0x00FFFFFFu}, {1.0f, 0x40FFFFFFu}, {16.0f, 0x00FFFFFFu}, {4.0f, 0x00FFFFFFu}};
    for (const Case& c : cases)
        EXPECT_EQ(projectionVertexColour(0xFFFFFFFFu, c.squaredDistance, 2.0f), c.colour) << c.squaredDistance;
    // Past the size the colour turns white as well as clear, while at the centre only the alpha is
    // lost.
    EXPECT_EQ(projectionVertexColour(0xFF123456u, 9.0f, 2.0f), 0x00FFFFFFu);
    EXPECT_EQ(projectionVertexColour(0xFF123456u, 0.0f, 2.0f), 0x00123456u);
    for (float q : {1.0f, 4.0f, 16.0f, 64.0f}) EXPECT_FLOAT_EQ(approximateSquareRoot(q), std::sqrt(q));
}

TEST(ProjectedTextures, AProjectionOutOfViewDrawsNothingAndOneInViewDrawsItsFadedMesh) {
    ScopedDrawState state;
    FakeRenderer fake;
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    CMini3D::setDepthRange(0.5f, 100000.0f);
    CMini3D::fogEnd = 100000.0f;
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    rendererEntries.APIDLLpolyListD3DL = FakeRenderer::polyListD3DL;
    rendererActive = 1;
    // The eye is static state shared with other tests, so it is put back at the end.
    const SPosition savedEye = SViewPoint::eye;
    const SPosition eye = makePosition(0, 0, 10);
    SViewPoint::setEye(eye);
    struct Case {
        double northFeet;
        bool drawn;
    };
    // With no view rotation, -100 lies behind the eye and 100 in front of it.
    for (const Case c : {Case{-100.0, false}, Case{100.0, true}}) {
        FakeRenderer::lists.clear();
        CProjectedTextures textures;
        const double direction[3] = {0, -1, 1};
        textures.addProjection(addVector(eye, SVector{0, -10, c.northFeet}), direction, 20.0f, 1.0f, nullptr);
        textures.draw();
        EXPECT_EQ(FakeRenderer::lists.size(), c.drawn ? 1u : 0u) << c.northFeet;
        // Leaves before lists[0] is read when nothing was recorded.
        if (!c.drawn || FakeRenderer::lists.empty()) continue;
        // The square subdivided three times: 4 x 64 triangles, every vertex faded by its distance.
        EXPECT_EQ(FakeRenderer::lists[0].triangles, 256);
        const auto* v = static_cast<const SLitVertex*>(FakeRenderer::lists[0].vertices);
        int faded = 0;
        // The top byte of diffuse is the alpha; below 128 means less than half opaque.
        for (int i = 0; i < FakeRenderer::lists[0].n; ++i) faded += (v[i].diffuse >> 24) < 128;
        EXPECT_EQ(faded, FakeRenderer::lists[0].n);
    }
    SViewPoint::setEye(savedEye);
}

}  // namespace
