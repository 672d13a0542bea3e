// Particles drawn through the pipeline into the GL renderer (Mesa under Xvfb in the test run),
// read back: a flat square and a point, each where it projects, in its palette colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/sim/airportdraw.h"
#include "core/sim/particles.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "plugins/renderer/testing/bound_renderer.h"

namespace {

constexpr int kParticleFrameWidth = 160, kParticleFrameHeight = 120;

class ParticlePixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!renderer_testing::sharedGLWindow()) GTEST_SKIP() << "no GL display";
        std::memcpy(savedQuickMap_, quickMap, sizeof quickMap);
        savedOrigin_ = runwayViewOrigin;
        ASSERT_TRUE(renderer_.bind(kParticleFrameWidth, kParticleFrameHeight));
    }
    void TearDown() override {
        std::memcpy(quickMap, savedQuickMap_, sizeof quickMap);
        runwayViewOrigin = savedOrigin_;
        resetParticles();
    }
    std::uint32_t pixel(int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, rowTable[y] + x * 4, 4);
        return p & 0xFFFFFFu;
    }
    // Where a point that many feet east, up and north of the eye lands on the screen.
    static void project(float east, float up, float north, int& x, int& y) {
        CMini3D::translateTo(0, 0, 0);
        const float p[3] = {east, up, north};
        SClipVertex v;
        CMini3D::transformToEye(p, v);
        x = static_cast<int>(v.sx);
        y = static_cast<int>(v.sy);
    }
    // A particle of the palette entry at a point relative to the eye.
    CParticle* particle(int entry, SVector at, bool facet) {
        vgaPalette[entry * 3] = entry == 40 ? 0xFF : 0;
        vgaPalette[entry * 3 + 1] = entry == 41 ? 0xFF : 0;
        vgaPalette[entry * 3 + 2] = 0;
        // Full red and full green find their entries.
        quickMap[entry == 40 ? 31 * 1024 : 31 * 32] = static_cast<std::uint8_t>(entry);
        CParticle* p = new (std::nothrow) CParticle;
        p->setPosition(addVector(runwayViewOrigin, at));
        p->setColour(entry == 40 ? 255 : 0, entry == 41 ? 255 : 0, 0);
        if (facet) p->setFacet(0);
        return p;
    }

    ScopedDrawState draw_;
    std::uint8_t savedQuickMap_[32768];
    SPosition savedOrigin_{};
    renderer_testing::BoundRenderer renderer_;
};

TEST_F(ParticlePixels, ASquareAndAPointShowInTheirColoursWhereTheyProject) {
    runwayViewOrigin = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    CMini3D::setDepthRange(1, 60000);
    renderer_testing::lookAlongDepth(kParticleFrameWidth, kParticleFrameHeight);
    CMini3D::setEyePosition(0, 0, 0);
    CMini3D::fogStart = 1e6f;
    CMini3D::fogEnd = 2e6f;
    // A one-foot green square 10 ft ahead, left of centre (eight rows tall); a red point
    // 400 ft ahead, right of centre.
    CParticle* square = particle(41, SVector{-3, 0, 10}, true);
    CParticle* point = particle(40, SVector{120, 0, 400}, false);
    rendererClear();
    rendererClearZBuffer();
    ASSERT_EQ(rendererBeginScene(), 1);
    square->drawDetail();
    point->drawDetail();
    rendererEndScene();
    ASSERT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    int sx, sy, px, py;
    project(-3, 0, 10, sx, sy);
    project(120, 0, 400, px, py);
    EXPECT_EQ(pixel(sx, sy), 0x00FF00u) << sx << "," << sy;
    // The square's rows: about eight around its centre, none far from it.
    EXPECT_EQ(pixel(sx, sy - 3), 0x00FF00u);
    EXPECT_EQ(pixel(sx, sy + 3), 0x00FF00u);
    EXPECT_EQ(pixel(sx, sy - 8), 0u);
    EXPECT_EQ(pixel(sx + 8, sy), 0u);
    // The point covers a pixel next to where it projects, and nothing around that.
    int red = 0, elsewhere = 0;
    for (int y = 0; y < kParticleFrameHeight; ++y)
        for (int x = 0; x < kParticleFrameWidth; ++x) {
            if (pixel(x, y) != 0xFF0000u) continue;
            if (std::abs(x - px) <= 1 && std::abs(y - py) <= 1)
                ++red;
            else
                ++elsewhere;
        }
    EXPECT_GE(red, 1);
    EXPECT_EQ(elsewhere, 0);
    rendererEntries.APIDLLunlockFrame(0);
    delete square;
    delete point;
}

}  // namespace
