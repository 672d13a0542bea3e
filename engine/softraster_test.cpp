/*
 * Checks the rasteriser by the pixels it leaves, first in a mapped 64 by 64 frame and then in a
 * plain memory block. The first fixture also supplies a depth buffer and can swap in a fake
 * renderer entry that records what it receives. The second goes through the pipeline's begin and
 * end calls for drawing to memory. Expected counts and colours follow from the edge rules: rows
 * are sampled at their lower side and the bottom row is excluded.
 */
#include "engine/softraster.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fatal_testing.h"

namespace {

// File-wide because the renderer entry is a plain function that cannot carry a reference to the
// fixture. The fixture clears it before each case.
std::vector<SPolygonVertex> handed;
int takeRecords(SPolygonVertex* v, int n, int) {
    handed.assign(v, v + n);
    return 1;
}

// The depth of 4 matches rhw = 1 / 4, and blue stays 0, so a filled pixel shows red at full and
// green at half.
SClipVertex onScreen(float sx, float sy) {
    SClipVertex v{};
    v.sx = sx;
    v.sy = sy;
    v.z = 4;
    v.rhw = 0.25f;
    v.red = 1;
    v.green = 0.5f;
    v.alpha = 1;
    return v;
}

class SoftRaster : public ::testing::Test {
protected:
    SoftRaster() : frame_(64, 64, 32), depth_(64 * 64, 0) {
        for (int y = 0; y < 64; ++y) zRowTable[y] = depth_.data() + y * 64;
        buildReciprocalTable();
        // Mode 2 culls neither winding, so cases may list their vertices in any order.
        setMini3DCulling(2);
        handed.clear();
        renderFlagWord = 0x200;  // white, lit by the vertex colours
    }
    // Declared first, so it is built before the frame and destroyed after it.
    ScopedDrawState draw_;
    MappedFrame frame_;
    std::vector<std::uint32_t> depth_;
};

TEST_F(SoftRaster, TrianglesFillTheirRowsWithTheVertexLight) {
    rasterizeTriangle(onScreen(10, 10), onScreen(30, 10), onScreen(10, 30));
    // Row 10 reaches x = 29 at its lower side and fills columns 10 to 28, 19 pixels. Each row
    // below loses one, down to a single pixel in row 28: 19 + 18 + ... + 1 = 190.
    const auto lit = frame_.lit();
    // Rows 10 to 29, each from column 10 up to where the slanted edge crosses its lower side.
    EXPECT_EQ(lit.size(), 190u);
    EXPECT_EQ(lit.front(), std::make_pair(10, 10));
    EXPECT_EQ(lit.back(), std::make_pair(10, 28));
    EXPECT_EQ(frame_.pixel(28, 10), 0x00FE7F00u);
    EXPECT_EQ(frame_.pixel(29, 10), 0u);
    // The same as a convex polygon.
    std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
    const SClipVertex quad[4] = {onScreen(10, 10), onScreen(30, 10), onScreen(30, 20), onScreen(10, 20)};
    rasterizePolygon(quad, 4);
    // The two level sides add no edges; the upright ones give ten rows of twenty pixels.
    EXPECT_EQ(frame_.lit().size(), 200u);
}

TEST_F(SoftRaster, ATriangleWithinOnePixelRowDrawsNothing) {
    // All three heights cut to row 10, so every edge is dropped and the table stays empty.
    rasterizeTriangle(onScreen(5, 10.1f), onScreen(40, 10.5f), onScreen(20, 10.9f));
    EXPECT_TRUE(frame_.lit().empty());
}

TEST_F(SoftRaster, TrianglesFarOffTheFrameDrawOnlyTheirVisibleRows) {
    // Rows above the frame are passed over in one stride; huge positions saturate.
    rasterizeTriangle(onScreen(10, -1e9f), onScreen(12, 20), onScreen(1e12f, 20));
    const auto lit = frame_.lit();
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front().second, 0);
    EXPECT_EQ(lit.back().second, 19);
}

TEST_F(SoftRaster, WithARendererTrianglesGoOneByOneAsFixedPointRecords) {
    rendererEntries.APIDLLdrawPolygon = takeRecords;
    rendererActive = 1;
    SClipVertex a = onScreen(10.5f, 20.25f), b = onScreen(30, 10), c = onScreen(10, 30);
    a.u = 0.25f;
    a.fog = 0.5f;
    setMini3DCulling(0);
    // With a, c, b the products are 9.75 * 20 = 195 and -0.5 * -20 = 10; mode 0 culls since 195 >=
    // 10. The order a, b, c gives 205 against 390 and passes.
    rasterizeTriangle(a, c, b);  // culled: not handed over either
    EXPECT_TRUE(handed.empty());
    rasterizeTriangle(a, b, c);
    ASSERT_EQ(handed.size(), 3u);
    const SPolygonVertex& r = handed[0];
    EXPECT_EQ(r.z, 1024);
    EXPECT_EQ(r.rest[0], 2097152);  // rhw x 8388607, rounded
    // 10.5 * 65536; the next line is 20.25 * 65536, so screen positions are 16.16 numbers.
    EXPECT_EQ(r.rest[1], 688128);
    EXPECT_EQ(r.rest[2], 1327104);
    EXPECT_EQ(r.rest[3], 4194304);
    EXPECT_EQ(r.rest[5], 65535);
    EXPECT_EQ(r.rest[6], 32768);
    EXPECT_EQ(r.rest[8], 65535);  // alpha unless the depth flags ask for fog
    CMini3D::depthFlags |= 0x08;
    rasterizeTriangle(a, b, c);
    EXPECT_EQ(handed[0].rest[8], 32768);
    EXPECT_TRUE(frame_.lit().empty());
}

TEST_F(SoftRaster, ThePipelineDrawsThroughItByDefault) {
    CMini3D::setViewport(0, 0, 63, 63);
    CMini3D::renderFlags = 0x200;
    CMini3D::depthFlags = 0xC0;
    SD3DTLVertex v[3] = {{10, 10, 4, 0.25f, 0xFFFFFFFF, 0, 0, 0},
                         {30, 10, 4, 0.25f, 0xFFFFFFFF, 0, 0, 0},
                         {10, 30, 4, 0.25f, 0xFFFFFFFF, 0, 0, 0}};
    const std::uint16_t indices[3] = {0, 1, 2};
    CMini3D::drawPolyListD3DTL(v, 3, indices, 1);
    // The same triangle as in the direct case, so the same count shows that the pipeline passed it
    // on unchanged.
    EXPECT_EQ(frame_.lit().size(), 190u);
    EXPECT_EQ(depth_[10 * 64 + 10], 0x20000000u);  // 1 / 4 in 1.31
}

class MemoryTarget : public ::testing::Test {
protected:
    static constexpr int kWidth = 41, kHeight = 33;
    MemoryTarget() : block_(kWidth * kHeight, 0xFFFFFFFFu) {}
    ~MemoryTarget() override {
        // A case that stops between begin and end would leave the pipeline pointing at block_.
        // This body runs before block_ is destroyed.
        if (CMini3D::drawingToMemory) CMini3D::endRenderToMemory();
    }
    std::uint32_t at(int x, int y) const { return block_[y * kWidth + x]; }
    bool untouched() const {
        for (std::uint32_t p : block_)
            if (p != 0xFFFFFFFFu) return false;
        return true;
    }
    ScopedDrawState draw_;
    std::vector<std::uint32_t> block_;
};

TEST_F(MemoryTarget, SpansFillBlackAndShadeTheirBorderPixelsByCoverage) {
    // Orthographic, centre (20, 16): screen (10, 0), (10, 16), (29.5, 0). On row 7 the left
    // edge is at 10.5 and the slanted one at 20.25 (both with the edge's half pixel).
    const SVertex a{-10, 16, 5, 0, 0, 0, 0, 0}, b{-10, 0, 5, 0, 0, 0, 0, 0}, c{9.5f, 16, 5, 0, 0, 0, 0, 0};
    // Both windings and another starting vertex must give the same pixels, as edges are turned top
    // first and span ends are sorted.
    const std::vector<std::vector<SVertex>> orders = {{a, b, c}, {c, b, a}, {b, c, a}};
    for (const auto& order : orders) {
        std::fill(block_.begin(), block_.end(), 0xFFFFFFFFu);
        CMini3D::beginRenderToMemory(kWidth, kHeight, block_.data(), 1);
        setMini3DCulling(2);
        std::vector<SVertex> list = order;
        const std::uint16_t indices[3] = {0, 1, 2};
        CMini3D::drawPolyList(list.data(), 3, indices, 1);
        CMini3D::endRenderToMemory();
        EXPECT_EQ(at(8, 7), 0xFFFFFFFFu);
        EXPECT_EQ(at(9, 7), 0xFE7F7F7Fu);  // shaded by 0x80
        for (int x = 10; x < 20; ++x) EXPECT_EQ(at(x, 7), 0xFF000000u) << x;
        // The right end of 20.25 has the fraction 0x40, so f is 255 - 64 = 191 and 255 * 191 / 256
        // cuts to 190, or 0xBE.
        EXPECT_EQ(at(20, 7), 0xFEBEBEBEu);  // shaded by 0xBF
        EXPECT_EQ(at(21, 7), 0xFFFFFFFFu);
        EXPECT_EQ(at(12, 16), 0xFFFFFFFFu);  // the bottom row is not the triangle's
    }
}

TEST_F(MemoryTarget, APerspectiveListWithAVertexAtDepthOneIsNotDrawn) {
    const std::uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    // The first triangle lies at depth 2 and could be drawn alone. At a nearest depth of exactly 1
    // the second one stops the whole list, while 1.5 lets both through.
    for (const float nearest : {1.0f, 1.5f}) {
        std::fill(block_.begin(), block_.end(), 0xFFFFFFFFu);
        std::vector<SVertex> list = {{-1, 1, 2, 0, 0, 0, 0, 0},         {1, 1, 2, 0, 0, 0, 0, 0},
                                     {-1, -1, 2, 0, 0, 0, 0, 0},        {0, 0, nearest, 0, 0, 0, 0, 0},
                                     {0.1f, 0, nearest, 0, 0, 0, 0, 0}, {0, 0.1f, nearest, 0, 0, 0, 0, 0}};
        CMini3D::beginRenderToMemory(kWidth, kHeight, block_.data(), 0);
        setMini3DCulling(2);
        CMini3D::drawPolyList(list.data(), 6, indices, 2);
        CMini3D::endRenderToMemory();
        EXPECT_EQ(untouched(), nearest <= 1.0f) << nearest;
    }
}

TEST_F(MemoryTarget, MoreVerticesThanTheListHoldsAreFatal) {
    std::vector<SVertex> list(10001);
    const std::uint16_t indices[3] = {0, 1, 2};
    // The count is checked before any vertex is read, so no memory target has to be set up here.
    EXPECT_FATAL(drawPolyListToMemory(EMemoryList::vertex, list.data(), 10001, indices, 1),
                 "CMini3D::polyList - Too many verticies : 10001");
}

}  // namespace
