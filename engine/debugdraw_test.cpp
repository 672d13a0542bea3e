/*
 * Draws boxes, strips, axes and a billboard, then checks the pixels or vertices that come out. The
 * software-layer tests each open a 128 by 128 frame, draw into it, and read the corners' screen
 * points back from the shared vertex list to learn which pixels to look at, so the points have to
 * be read before another draw replaces them. The billboard goes through the float pipeline
 * instead, and its test inspects the list recorded by the fake renderer.
 */
#include "engine/debugdraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "engine/testing/layer3d_state.h"

namespace {

struct SScreenPoint {
    int x, y;
};
// Screen coordinates are 16.16 fixed point. The division drops the fraction towards zero, so a
// point half a pixel left of the screen also gives 0.
SScreenPoint onScreen(int vertex) {
    return {vertexList3D[vertex].rest[1] / 65536, vertexList3D[vertex].rest[2] / 65536};
}

// Lit pixels within the rectangle that are not of the edge colour: label text.
int labelPixels(const MappedFrame& frame, int x0, int y0, int x1, int y1, std::uint32_t edge) {
    int n = 0;
    // Both ends are included, so offsets of 20 and 12 cover 21 by 13 pixels. The bounds test lets
    // a caller pass a rectangle that runs off the frame.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x >= 0 && y >= 0 && x < 128 && y < 128 && frame.pixel(x, y) && frame.pixel(x, y) != edge) ++n;
    return n;
}

// A box 2 ft across, 4 to 6 ft ahead of the eye, in a grey palette (index i is grey i).
constexpr double kLow[3] = {-1.0, -1.0, 4.0}, kHigh[3] = {1.0, 1.0, 6.0};

TEST(DebugBox, DrawsTheEdgesInTheColourGivenOrTheCurrentOneAndLeavesTheInsideClear) {
    const struct {
        const char* what;
        std::int32_t before, given;
        std::uint32_t edge;
    } cases[] = {{"a colour given", -90, -200, 0xC8C8C8u}, {"-1 keeps the current colour", -90, -1, 0x5A5A5Au}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32, 128, 128);
        // Set in both cases: -200 has to replace it (200 is 0xC8 in each channel), while -1 has to
        // leave 90, which is 0x5A.
        setDrawColor(c.before);
        drawDebugBox(kLow, kHigh, c.given);
        // A near and a far corner and the middle of an edge, away from the labels at 0 and 6.
        const SScreenPoint p0 = onScreen(0), p2 = onScreen(2), p3 = onScreen(3), p4 = onScreen(4);
        EXPECT_EQ(f.frame.pixel(p2.x, p2.y), c.edge);
        EXPECT_EQ(f.frame.pixel(p4.x, p4.y), c.edge);
        EXPECT_EQ(f.frame.pixel(p3.x, (p3.y + p0.y) / 2), c.edge);
        // The middle of the view lies inside both faces: a wireframe leaves it clear.
        const SScreenPoint middle{(p0.x + p2.x) / 2, (p0.y + p2.y) / 2};
        EXPECT_EQ(f.frame.pixel(middle.x, middle.y), 0u);
    }
}

TEST(DebugBox, LabelsOnlyTheCornersInTheView) {
    {
        ScopedLayerFrame f(32, 128, 128);
        drawDebugBox(kLow, kHigh, -200);
        const SScreenPoint low = onScreen(0), high = onScreen(6);
        EXPECT_GT(labelPixels(f.frame, low.x, low.y, low.x + 20, low.y + 12, 0xC8C8C8u), 0) << "min";
        EXPECT_GT(labelPixels(f.frame, high.x, high.y, high.x + 20, high.y + 12, 0xC8C8C8u), 0) << "max";
    }

    // The low corner behind the eye: the edges still reach into the view, only "max" is written.
    ScopedLayerFrame g(32, 128, 128);
    const double behind[3] = {-1.0, -1.0, -2.0};
    drawDebugBox(behind, kHigh, -200);
    // Compared in fixed point, since onScreen would turn -0.5 into 0.
    EXPECT_LT(vertexList3D[0].rest[1], 0) << "off screen";
    const SScreenPoint h = onScreen(6);
    const int nearMax = labelPixels(g.frame, h.x, h.y, h.x + 20, h.y + 12, 0xC8C8C8u);
    EXPECT_GT(nearMax, 0);
    // Equal counts beside the high corner and over the whole frame mean that no label pixel lies
    // anywhere else.
    EXPECT_EQ(labelPixels(g.frame, 0, 0, 127, 127, 0xC8C8C8u), nearMax);
    EXPECT_GT(static_cast<int>(g.frame.lit().size()), nearMax) << "the edges";
}

TEST(DebugBox, ABoxBehindTheEyeDrawsNothing) {
    ScopedLayerFrame f(32, 128, 128);
    const double low[3] = {-1.0, -1.0, -6.0}, high[3] = {1.0, 1.0, -4.0};
    drawDebugBox(low, high, -200);
    EXPECT_TRUE(f.frame.lit().empty());
}

TEST(IndexedLineStrip, DrawsCountMinusOneSegmentsAndReturnsPastItsIndices) {
    struct Case {
        std::int32_t count;
        bool draws;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, true}}) {
        ScopedLayerFrame f(32, 128, 128);
        const double points[3][3] = {{-1.0, -1.0, 5.0}, {1.0, -1.0, 5.0}, {1.0, 1.0, 5.0}};
        // The strip reads vertices already in the list, so they are filled before it is drawn.
        for (int i = 0; i < 3; ++i) transformVertexDouble(i, points[i]);
        setDrawColor(-200);
        // All three indices are present even when the count is 0 or 1, so a strip that ignored its
        // count would light pixels and fail.
        const std::int32_t element[5] = {7, c.count, 0, 1, 2};
        // Two leading words and then the indices: a count of 3 ends 5 words on, a count of 0 ends
        // 2 words on.
        EXPECT_EQ(drawIndexedLineStrip(element), element + 2 + c.count) << c.count;
        EXPECT_EQ(!f.frame.lit().empty(), c.draws) << c.count;
        if (c.draws) {
            // Vertex 1 is shared by both segments, 0 to 1 and 1 to 2.
            const SScreenPoint corner = onScreen(1);
            EXPECT_EQ(f.frame.pixel(corner.x, corner.y), 0xC8C8C8u);
        }
    }
}

TEST(DebugAxes, DrawsThreeLabelledAxesFromTheOrigin) {
    ScopedLayerFrame f(32, 128, 128);
    pushMatrixDouble(0, 0, 0, 0, 0, 5.0);  // the origin 5 ft ahead
    drawDebugAxes();
    popMatrix();
    EXPECT_GT(f.frame.lit().size(), 20u);
}

TEST(MRGLList, TheClosingWordAloneIsFourBytesAndCopiesWhole) {
    const std::int32_t empty[1] = {0};
    EXPECT_EQ(sizeOfMRGLList(empty), 4);
    std::int32_t* copy = copyMRGLList(empty);
    // Stops the test on a null copy before it is read.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], 0);
    std::free(copy);
}

TEST(Billboard, FacesTheCameraWithItsOpacityAndInsetTexture) {
    ScopedDrawState state;
    FakeRenderer fake;
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
    rendererEntries.APIDLLpolyListD3DL = FakeRenderer::polyListD3DL;
    rendererActive = 1;
    struct Case {
        float opacity;
        std::uint32_t diffuse;
    };
    const double centre[3] = {10, 20, 30};
    // Opacity shows in the top byte alone: 0.5 of 255 is 127.5, cut to 127 or 0x7F, and 1.0 gives
    // 0xFF.
    for (const Case c : {Case{0.5f, 0x7F7F7F7Fu}, Case{1.0f, 0xFF7F7F7Fu}}) {
        // The recorded lists outlive a case, so they are emptied for the count of one below to
        // hold.
        FakeRenderer::lists.clear();
        drawBillboard(centre, 2.0f, 64.0f, c.opacity);
        ASSERT_EQ(FakeRenderer::lists.size(), 1u);
        const SRecordedList& list = FakeRenderer::lists[0];
        EXPECT_EQ(list.n, 4);
        EXPECT_EQ(list.triangles, 2);
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        EXPECT_EQ(list.indices, (std::vector<std::uint16_t>{0, 3, 2, 0, 2, 1}));
        const auto* v = static_cast<const SLitVertex*>(list.vertices);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].diffuse, c.diffuse);
            EXPECT_EQ(v[i].specular, 0u);
            // Each corner lies 2 ft from the centre along x and along y, so the two distances add
            // up to 4 whichever corner it is.
            EXPECT_NEAR(std::abs(v[i].x - 10.0f) + std::abs(v[i].y - 20.0f), 4.0f, 1e-3f) << i;
            EXPECT_FLOAT_EQ(v[i].z, 30.0f);
        }
        // Lower left first, with the texture inset by two texels of 64.
        EXPECT_FLOAT_EQ(v[0].u, 0.03125f);
        // Two texels of 64 are 2 / 64 = 0.03125, and the opposite side is 1 - 0.03125 = 0.96875.
        EXPECT_FLOAT_EQ(v[0].v, 0.96875f);
        EXPECT_FLOAT_EQ(v[2].u, 0.96875f);
        EXPECT_FLOAT_EQ(v[2].v, 0.03125f);
        EXPECT_LT(v[0].x, v[1].x);
        EXPECT_LT(v[1].y, v[2].y);
    }
}

}  // namespace
