/*
 * Draws small hand-made triangle lists through CMini3D::drawPolyList and checks what arrives at
 * the far end, either the lists that FakeRenderer recorded or the calls that a counting rasteriser
 * received. The fixture first sets the view, the renderer entry and the cull mode, and a test then
 * changes only what it is about. The expected numbers follow from that view: a point is inside the
 * left and right planes while x lies between -z and z, so at z = 10 an x of 30 is outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"

namespace {

// A 640 x 480 view looking down +z, the eye at the origin, lists handed to a renderer that
// takes only the pre-transformed entry, so the software path's output can be read back.
class VertexPath : public ::testing::Test {
protected:
    void SetUp() override {
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {};
        CMini3D::setViewRotation(identity, angles);
        CMini3D::translateTo(0, 0, 0);
        rendererEntries.APIDLLpolyListTL = FakeRenderer::polyListTL;
        rendererActive = 1;
        // Mode 2 keeps both windings, so the tests need not care which way round their triangles
        // are listed.
        setMini3DCulling(2);
    }
    static SVertex at(float x, float y, float z) { return {x, y, z, 0, 0, -1, 0, 0}; }
    // Sums over the recorded lists because one draw may reach the renderer in several calls.
    static int trianglesSent() {
        int total = 0;
        for (const auto& list : FakeRenderer::lists) total += list.triangles;
        return total;
    }
    // Members are built before SetUp() touches the globals and destroyed in reverse order after
    // the test, so this one goes last.
    ScopedDrawState state;
    FakeRenderer fake;
};

TEST_F(VertexPath, ATriangleInsideGoesWholeInOneCall) {
    SVertex v[3] = {at(0, 0, 10), at(1, 0, 10), at(0, 1, 10)};
    const std::uint16_t indices[3] = {0, 1, 2};
    CMini3D::drawPolyList(v, 3, indices, 1);
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    const auto& list = FakeRenderer::lists[0];
    EXPECT_EQ(list.n, 3);
    EXPECT_FLOAT_EQ(list.clipVertices[0].sx, 319.5f);
    EXPECT_FLOAT_EQ(list.clipVertices[0].sy, 239.5f);
    // x / z is 1 / 10, scaled by half the width (319.5) and added to the centre: 351.45.
    EXPECT_FLOAT_EQ(list.clipVertices[1].sx, 319.5f + 0.1f * 319.5f);
    EXPECT_FLOAT_EQ(list.clipVertices[0].rhw, 0.1f);
}

TEST_F(VertexPath, ATriangleWhollyRightOfThePyramidIsDropped) {
    // The first three corners have x of 20 or 30 against z = 10. The fourth vertex is inside but
    // no index names it, so the vertices as a whole are not outside and the triangle itself has to
    // be rejected.
    SVertex v[4] = {at(20, 0, 10), at(30, 0, 10), at(20, 1, 10), at(0, 0, 10)};
    const std::uint16_t indices[3] = {0, 1, 2};
    CMini3D::drawPolyList(v, 4, indices, 1);
    EXPECT_EQ(trianglesSent(), 0);
}

TEST_F(VertexPath, ATriangleCrossingTheEyePlaneKeepsOnlyPointsInFront) {
    SVertex v[3] = {at(0, 0, 5), at(0.5f, 0, -5), at(-1, 1, 5)};
    const std::uint16_t indices[3] = {0, 1, 2};
    CMini3D::drawPolyList(v, 3, indices, 1);
    // Without this the loop below would pass on an empty result.
    ASSERT_GT(trianglesSent(), 0);
    for (const auto& list : FakeRenderer::lists)
        for (std::uint16_t i : list.indices) {
            // Looked up through the indices, so only vertices that a triangle uses are checked.
            const SClipVertex& p = list.clipVertices[i];
            EXPECT_GE(p.z, 0);
            EXPECT_LE(p.x, p.z);
            EXPECT_GE(p.x, -p.z);
        }
}

TEST_F(VertexPath, CullModesKeepOneOfAMirroredPairOrBoth) {
    // The extra vertex outside sends the list through the clipping path, where culling is.
    SVertex v[4] = {at(0, 0, 10), at(1, 0, 10), at(0, 1, 10), at(100, 0, 10)};
    // The same three corners in opposite orders, so one triangle of the pair faces the eye and the
    // other faces away.
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 1};
    const struct { int mode, expected; } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    std::vector<float> kept;
    for (const auto& c : cases) {
        FakeRenderer::lists.clear();
        setMini3DCulling(c.mode);
        CMini3D::drawPolyList(v, 4, indices, 2);
        EXPECT_EQ(trianglesSent(), c.expected) << c.mode;
        // In index order the second vertex is the one at x = 1 for the first triangle and the one
        // at x = 0 for its mirror, so its sx tells which was kept.
        if (c.mode < 2 && !FakeRenderer::lists.empty()) kept.push_back(FakeRenderer::lists[0].clipVertices[1].sx);
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);  // modes 0 and 1 keep different ones
}

TEST_F(VertexPath, TheBatchFlushesBeforeItOverflows) {
    // One triangle crossing the right plane becomes a quad: two triangles each.
    SVertex v[3] = {at(0, 0, 10), at(30, 0, 10), at(0, 1, 10)};
    std::vector<std::uint16_t> indices;
    for (int i = 0; i < 2000; ++i) indices.insert(indices.end(), {0, 1, 2});
    // 2000 triangles give 4000 after clipping, more than the 3333 that one list may hold, so at
    // least two lists must come out.
    CMini3D::drawPolyList(v, 3, indices.data(), 2000);
    EXPECT_EQ(trianglesSent(), 4000);
    EXPECT_GE(FakeRenderer::lists.size(), 2u);
    for (const auto& list : FakeRenderer::lists) {
        EXPECT_LE(list.triangles, 3333);
        const auto* first = static_cast<const SClipVertex*>(list.vertices);
        EXPECT_LE(first - CMini3D::workVertexList + list.n, kMini3DVertexCount);
    }
}

TEST_F(VertexPath, ABigListThatNeedsClippingStaysInsideTheWorkingVertices) {
    std::vector<SVertex> v(9999, at(0, 0, 10));
    v[9996] = at(0, 0, 10);
    v[9997] = at(30, 0, 10);
    v[9998] = at(0, 1, 10);
    // Only the last three of the 9999 vertices are used, once in each winding. Both triangles
    // cross the right plane and become quads, which makes the four triangles expected below.
    const std::uint16_t indices[6] = {9996, 9997, 9998, 9996, 9998, 9997};
    CMini3D::drawPolyList(v.data(), 9999, indices, 2);
    EXPECT_EQ(trianglesSent(), 4);
    for (const auto& list : FakeRenderer::lists) {
        const auto* first = static_cast<const SClipVertex*>(list.vertices);
        const bool inWork = first >= CMini3D::workVertexList && first < CMini3D::workVertexList + kMini3DVertexCount;
        if (inWork) {
            EXPECT_LE(first - CMini3D::workVertexList + list.n, kMini3DVertexCount);
        }
    }
}

TEST_F(VertexPath, TrianglesNamingMissingVerticesAreLeftOut) {
    SVertex v[3] = {at(0, 0, 10), at(1, 0, 10), at(0, 1, 10)};
    // Index 7 is far out of range and index 3 is the first one past the end. The valid triangle
    // sits between the two bad ones, so leaving one out must not stop or shift the rest.
    const std::uint16_t indices[9] = {0, 1, 7, 0, 1, 2, 3, 0, 1};
    CMini3D::drawPolyList(v, 3, indices, 3);
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    EXPECT_EQ(FakeRenderer::lists[0].triangles, 1);
    EXPECT_EQ(FakeRenderer::lists[0].indices, (std::vector<std::uint16_t>{0, 1, 2}));
}

TEST_F(VertexPath, WithoutARendererTrianglesGoToTheRasteriser) {
    rendererActive = 0;
    // Static because a lambda that converts to a plain function pointer cannot capture a local. It
    // is set to zero separately so that a repeated run starts afresh.
    static int count;
    count = 0;
    static const SSoftwareRasterizer counting = {
        [](const SClipVertex&, const SClipVertex&, const SClipVertex&) { ++count; }, [](const SClipVertex*, int) {},
        [](EMemoryList, const void*, int, const std::uint16_t*, int) {}};
    setSoftwareRasterizer(&counting);
    SVertex v[4] = {at(0, 0, 10), at(1, 0, 10), at(0, 1, 10), at(30, 0, 10)};
    const std::uint16_t indices[6] = {0, 1, 2, 0, 3, 2};
    CMini3D::drawPolyList(v, 4, indices, 2);
    EXPECT_EQ(count, 3);  // one whole, one clipped into two
    EXPECT_TRUE(FakeRenderer::lists.empty());
}

}  // namespace
