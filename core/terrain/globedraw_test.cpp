/*
 * Checks the terrain drawing through a recording renderer: the tests set globeFrame and the detail
 * settings, draw, and then inspect the recorded lists, calls and vertices. GlobeDrawTest holds a
 * globe without tiles for the water timer, the skirt, the ground plane and the display list.
 * LoadedTerrainDrawTest adds generated terrain and makes it the global globe. Both put the globals
 * they change back in TearDown, because tests in one process share them.
 */
#include "core/terrain/globedraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/testing/globe_settings.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/tiling.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "support/testing/scoped_seam.h"

namespace {

// The lit lists drawn, copied while the pipeline hands them over.
std::vector<std::vector<SLitVertex>> litLists;
// The skirt and the ground plane pass an array on their own stack, so the vertices must be copied
// before this call returns. Recording the call as well keeps litLists in step with the fake's
// lists.
int copyLitList(const SLitVertex* v, int n, const std::uint16_t* i, int t, int f) {
    FakeRenderer::record("polyListD3DL", v, n, i, t, f);
    litLists.emplace_back(v, v + n);
    return 0;
}

// A globe without tiles, the eye at 5,000 ft, drawn through the recording renderer.
class GlobeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        rastertesting::clearDataFolder();
        CMini3D::resetState();
        savedFrame = globeFrame;
        savedWater = waterFrame;
        savedTimer = waterTimer;
        waterFrame = 0;
        waterTimer = 0;
        g.setViewPosition(makePosition(160000.0, 300000.0, 5000.0));
        rendererEntries.APIDLLpolyListD3DL = copyLitList;
        litLists.clear();
        rendererActive = 1;
    }
    void TearDown() override {
        globeFrame = savedFrame;
        waterFrame = savedWater;
        waterTimer = savedTimer;
        CMini3D::resetState();
    }
    ScopedDrawState state;
    FakeRenderer fake;
    ScopedGlobeSettings savedSettings;
    SGlobeFrame savedFrame;
    int savedWater = 0;
    float savedTimer = 0;
    // Declared last and so destroyed first, while the fake renderer and the saved settings are
    // still in place.
    CGlobe g;
};

TEST_F(GlobeDrawTest, WaterAdvancesEveryEighthSecondOnlyWhenAnimated) {
    // At 0.1 s the timer passes 0.125 s on the second and fourth draw, giving 2; at 0.2 s each of
    // the three draws advances; two draws of 0.05 s reach only 0.1 s and give 0.
    const struct {
        int animate;
        float step;
        int frames;
        int wanted;
    } cases[] = {{1, 0.1f, 4, 2}, {1, 0.2f, 3, 3}, {0, 0.2f, 5, 0}, {1, 0.05f, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animate * 100 + c.frames);
        waterFrame = 0;
        waterTimer = 0;
        animateWater = c.animate;
        globeFrame.frameSeconds = c.step;
        for (int i = 0; i < c.frames; ++i) g.draw();
        EXPECT_EQ(waterFrame, c.wanted);
    }
    // Frame 31 wraps to 0.
    animateWater = 1;
    globeFrame.frameSeconds = 0.2f;
    waterFrame = 31;
    g.draw();
    EXPECT_EQ(waterFrame, 0);
}

int editorPasses = 0;
class CEditorPassCounter : public CTerrainWorld {
public:
    void drawSceneryEditor() override { ++editorPasses; }
};

TEST_F(GlobeDrawTest, TheSceneryEditorsPassFollowsTheDisplayListOnlyWhileTheEditorRuns) {
    {
        CEditorPassCounter world;
        // Destroyed before the world it refers to, so the counter is no longer installed when it
        // goes away.
        const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &world);
        const struct {
            bool active;
            int passes;
        } cases[] = {{false, 0}, {true, 1}};
        for (const auto& c : cases) {
            editorPasses = 0;
            globeFrame.sceneryEditorActive = c.active;
            g.draw();
            EXPECT_EQ(editorPasses, c.passes) << c.active;
        }
    }
    // The editor flag is still set from the last case; the count stays 0 because the counting
    // world is out of use again.
    editorPasses = 0;
    g.draw();
    EXPECT_EQ(editorPasses, 0);
}

TEST_F(GlobeDrawTest, TheSkirtRingsTheVisibleSquareInTheFogColour) {
    globeFrame.fogColor[0] = 10;
    globeFrame.fogColor[1] = 20;
    globeFrame.fogColor[2] = 30;
    g.drawHorizonSkirt();
    ASSERT_EQ(FakeRenderer::lists.size(), 1u);
    const SRecordedList& list = FakeRenderer::lists[0];
    ASSERT_EQ(list.n, 8);
    ASSERT_EQ(list.triangles, 8);
    const SLitVertex* v = litLists[0].data();
    for (int k = 0; k < 4; ++k) {
        const SLitVertex& corner = v[2 * k];
        const SLitVertex& outer = v[2 * k + 1];
        EXPECT_EQ(corner.diffuse, 0xFF0A141Eu);
        EXPECT_EQ(outer.y, 0.0f);
        EXPECT_NEAR(std::fabs(outer.x - corner.x), 1056000.0, 1.0);
        EXPECT_NEAR(std::fabs(outer.z - corner.z), 1056000.0, 1.0);
        // Each corner lies below the eye at sea level, the outer vertex farther out the same way.
        EXPECT_NEAR(corner.y, -5000.0f, 1.0f);
        EXPECT_GT(std::fabs(outer.x), std::fabs(corner.x));
    }
    // South-west outer is west and south; north-east outer east and north.
    EXPECT_LT(v[1].x, 0.0f);
    EXPECT_LT(v[1].z, 0.0f);
    EXPECT_GT(v[5].x, 0.0f);
    EXPECT_GT(v[5].z, 0.0f);
    EXPECT_EQ(CMini3D::depthFlags, 192);
}

TEST_F(GlobeDrawTest, TheGroundPlaneIsDrawnTwiceBelowTheEye) {
    const struct {
        float lowest;
        float wanted;
    } cases[] = {{-100.0f, -100.0f}, {-100000.0f, -100000.0f}};
    for (const auto& c : cases) {
        FakeRenderer::lists.clear();
        litLists.clear();
        g.setAltitudeRange(c.lowest, g.maxAltitude());
        g.drawDistance = 100000.0f;
        // -(5,000 x 475,200 / 100,000) = -23,760 ft; the lower of it and the lowest terrain.
        const float wanted = std::min(c.wanted, -23760.0f);
        g.drawGroundPlane();
        ASSERT_EQ(FakeRenderer::lists.size(), 2u);
        for (const std::vector<SLitVertex>& list : litLists) {
            ASSERT_EQ(list.size(), 8u);
            const SLitVertex* v = list.data();
            for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(v[k].y, wanted);
            EXPECT_FLOAT_EQ(std::fabs(v[0].x), 475200.0f);
            // Twice the draw distance is 200,000 ft, below the 528,000 ft minimum, so the rim
            // takes the minimum.
            EXPECT_FLOAT_EQ(std::fabs(v[4].x), 528000.0f);
        }
        EXPECT_EQ(CMini3D::matrixDepth, 0);
    }
}

TEST_F(GlobeDrawTest, DrawingEndsWithTheDisplayList) {
    // Static so that the lambdas can count without a capture; the assignment below resets it when
    // the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    displayModelPosition = addVector(g.eyePosition, SVector{0, 0, 1000});
    g.addPositioned([](void*) { return ++calls; }, nullptr, kDisplayFirst);
    g.addPositioned([](void*) { return ++calls; }, nullptr, kDisplayLate);
    g.draw();
    // The late item is held back by draw() and runs only in drawLateItems().
    EXPECT_EQ(calls, 1);
    g.drawLateItems();
    EXPECT_EQ(calls, 2);
}

// Rough generated terrain around an eye at 6,000 ft looking north; every cell is land with a
// night texture, so only the day phase and the detail radius decide the layers drawn.
class LoadedTerrainDrawTest : public GlobeDrawTest {
protected:
    void SetUp() override {
        GlobeDrawTest::SetUp();
        // The heights follow a fixed formula, so the terrain is rough yet the same on each run:
        // index 1 gives 200 + 919 = 1,119.
        rastertesting::writeQuadZeroOfLeaves([](int i) { return 200 + (i * 7919) % 1000; });
        previousGlobe = globe;
        world = std::make_unique<CGlobe>();
        // The free drawing functions go through the global globe; without this, positions and the
        // high detail check would not refer to this world.
        globe = world.get();
        world->setFlags(32);
        const int column = 3, row = 500;
        // Halfway between two detail rows and half a column in, the eye stands in the middle of a
        // cell, here in the last column and row of half tile (3, 500).
        const double lat = 0.5 * (detailRowLatitude(row * 32 + 31) + detailRowLatitude(row * 32 + 32));
        world->setViewPosition(makePosition(lat, (column * 32 + 31.5) * 1296000.0 / 16384, 6000.0));
        world->setVisibleRange(20 * 5280.0f);
        for (int k = 0; k < 16; ++k) {
            auto* tile = static_cast<CHalfGlobeTile*>(world->child(k / 4, k % 4));
            ASSERT_NE(tile, nullptr);
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j)
                    for (int c = 0; c < 4; ++c)
                        for (int r = 0; r < 4; ++r) {
                            CSuperTile* st = tile->superTile(i, j);
                            // Kind 1 makes the water pass skip the cell and lets the near pass
                            // draw it; texture slot 1 is the one the night layer asks for.
                            st->tileTextureKind(c, r) = 1;
                            st->setTextureName("night.raw", c, r, 1);
                        }
        }
        rendererEntries.APIDLLsetDestBlend = FakeRenderer::setDestBlend;
    }
    void TearDown() override {
        // The global pointer is moved away before the globe is destroyed, so it does not point at
        // a dead object.
        globe = previousGlobe;
        world.reset();
        rastertesting::clearDataFolder();
        GlobeDrawTest::TearDown();
    }
    // Lists drawn and blend changes of one frame.
    std::pair<int, int> drawFrame() {
        FakeRenderer::lists.clear();
        FakeRenderer::calls.clear();
        world->draw();
        int blends = 0;
        for (const std::string& call : FakeRenderer::calls) blends += call == "setDestBlend";
        return {static_cast<int>(FakeRenderer::lists.size()), blends};
    }
    CGlobe* previousGlobe = nullptr;
    std::unique_ptr<CGlobe> world;
};

TEST_F(LoadedTerrainDrawTest, NightLightsOnlyAfterDayAndHighDetailOnlyWithItsRadius) {
    highDetailRadius = 3;
    enableNightLights = 1;
    globeFrame.dayPhase = 1;
    const auto day = drawFrame();
    // The skirt alone makes one list, so more than one proves that terrain was drawn.
    EXPECT_GT(day.first, 1);
    EXPECT_EQ(day.second, 0);
    globeFrame.dayPhase = 3;
    const auto night = drawFrame();
    EXPECT_GT(night.second, 0);
    EXPECT_GT(night.first, day.first);
    enableNightLights = 0;
    // The day phase is still 3 here, so the setting alone switches the lights off.
    EXPECT_EQ(drawFrame().second, 0);
    globeFrame.dayPhase = 1;
    highDetailRadius = 0;
    const auto plain = drawFrame();
    // Same phase as the first frame, so the missing lists are those of the high detail layer.
    EXPECT_LT(plain.first, day.first);
    EXPECT_EQ(world->highDetailFadeStart, 0.0f);
}

}  // namespace
