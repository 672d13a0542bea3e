// A runway drawn through the pipeline into the GL renderer (Mesa under Xvfb in the test run),
// read back: at night from a 3-nm final, 1,000 ft above the field.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/sim/airportdraw.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/texturecache.h"
#include "plugins/renderer/testing/bound_renderer.h"

namespace {

// The frame is 160 by 120, so the viewports below end at 159 and 119: their corners are the last
// pixel, not the size.
constexpr int kWidth = 160, kHeight = 120;

// Round glows of the light colours for the texture cache; the light batch binds all five.
void writeGlows() {
    // The paths are relative, so the files land under the current directory, and they must exist
    // before the scene is drawn.
    std::filesystem::create_directories("art");
    for (const char* name : {"redlite.raw", "ylwlite.raw", "grnlite.raw", "whtlite.raw", "blulite.raw"}) {
        std::string pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The disc centres between pixels 15 and 16. In row 15, column 2 is 13.5 off
                // centre and inside, column 1 is 14.5 off and stays transparent, so columns 2 to
                // 29 are white.
                const bool in = std::hypot(x - 15.5, y - 15.5) < 14;
                pixels += in ? std::string("\xFF\xFF\xFF\xFF", 4) : std::string(4, '\0');
            }
        // The temporary stream closes at the end of the statement, so each 4,096-byte file is
        // complete before a texture is loaded from it.
        std::ofstream(std::string("art/") + name, std::ios::binary) << pixels;
    }
}

// Binds the renderer for each test and builds the shared light lists and runway meshes only if
// they do not exist yet. The two flags record what was built here, so TearDown frees that and
// nothing else.
class RunwayPixels : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp, but TearDown still runs; both flags are then still false
        // and it frees nothing.
        if (!renderer_testing::sharedGLWindow()) GTEST_SKIP() << "no GL display";
        ASSERT_TRUE(renderer_.bind(kWidth, kHeight));
        ownLists_ = lightLists[0] == nullptr;
        if (ownLists_) createLightLists();
        ownDrawing_ = runwayMeshList == nullptr;
        if (ownDrawing_) createRunwayDrawing();
    }
    void TearDown() override {
        if (ownDrawing_) freeRunwayDrawing();
        if (ownLists_) freeLightLists();
    }
    // Returns the (x, y) of every pixel whose colour is not black. It reads rowTable between lock
    // and unlock, and relies on bind() having pointed those rows at a 32-bit buffer, hence 4 bytes
    // a pixel.
    std::vector<std::pair<int, int>> litPixels() {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a vector.
        EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t p;
                std::memcpy(&p, rowTable[y] + x * 4, 4);
                // The mask drops the top byte, so a black pixel counts as unlit whatever that byte
                // holds.
                if (p & 0xFFFFFFu) lit.emplace_back(x, y);
            }
        rendererEntries.APIDLLunlockFrame(0);
        return lit;
    }

    ScopedDrawState draw_;
    bool ownLists_ = false, ownDrawing_ = false;
    // Declared last, so it is destroyed first: the renderer is unbound before draw_ ends, and
    // after TearDown has freed the lists.
    renderer_testing::BoundRenderer renderer_;
};

TEST_F(RunwayPixels, NightLightsShowWhereTheRunwayProjects) {
    CRunway runway(nullptr);
    runway.length = 8000;
    runway.width = 150;
    runway.extentLeft = -75;
    runway.extentRight = 75;
    runway.extentBack = -2400;
    runway.extentAhead = 8000;
    runway.lightsOn = 1;
    runway.base.markings = 7;
    runway.base.lights = CRunwayEndData::kEdgeLights | CRunwayEndData::kEndLights | CRunwayEndData::kCenterlineLights |
                         CRunwayEndData::kTouchdownLights;
    runway.base.numLightSystems = 1;
    runway.base.lightSystems[0] = 10;
    // 3 nm out on the centreline, 1,000 ft up, looking down the approach at the threshold.
    const float distance = 18228, height = 1000;
    // atan(1000 / 18228) is about 3.1 degrees of downward look, which puts the threshold, at the
    // origin, on the view axis.
    const float pitch = std::atan(height / distance);
    CMini3D::setDepthRange(1, 60000);
    CMini3D::setViewport(0, 0, kWidth - 1, kHeight - 1);
    CMini3D::setProjectionScale(2);
    const float m[9] = {1, 0, 0, 0, std::cos(pitch), -std::sin(pitch), 0, std::sin(pitch), std::cos(pitch)};
    const float angles[3] = {pitch, 0, 0};
    CMini3D::setViewRotation(m, angles);
    CMini3D::setEyePosition(0, height, -distance);
    CMini3D::translateTo(0, 0, 0);
    // Fog begins far beyond the 60,000 depth limit, so it cannot dim the distant lights.
    CMini3D::fogStart = 1e6f;
    CMini3D::fogEnd = 2e6f;
    writeGlows();
    initTexture(16);
    setTextureCache(&textureCacheEntries());
    rendererClear();
    rendererClearZBuffer();
    ASSERT_EQ(rendererBeginScene(), 1);
    runway.drawInFrame(1);
    rendererEndScene();
    const auto lit = litPixels();
    // The cache pointer is cleared before the textures are shut down, so nothing keeps pointing at
    // them.
    setTextureCache(nullptr);
    shutdownTexture();
    // With no lit pixels the bounds loop below would pass without checking anything.
    ASSERT_GT(lit.size(), 20u);
    // Where the runway and its approach lights project, with a margin of a few pixels.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (float x : {-75.0f - 20, 75.0f + 20})
        for (float z : {-3100.0f, 8000.0f}) {
            const float p[3] = {x, 0, z};
            SClipVertex v;
            CMini3D::transformToEye(p, v);
            // The projection divides by depth, so a corner at or behind the eye would give a
            // meaningless position.
            ASSERT_GT(v.z, 0);
            const float sx = v.x / v.z * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX;
            const float sy = v.y / v.z * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY;
            left = std::min(left, sx);
            right = std::max(right, sx);
            top = std::min(top, sy);
            bottom = std::max(bottom, sy);
        }
    const float margin = 4;
    for (const auto& [x, y] : lit) {
        EXPECT_GE(x, left - margin);
        EXPECT_LE(x, right + margin);
        EXPECT_GE(y, top - margin);
        EXPECT_LE(y, bottom + margin);
    }
    // And they reach from the approach to the far end.
    int nearest = 0, farthest = kHeight;
    // Screen y grows downward, so the nearest ground has the largest y and the farthest the
    // smallest.
    for (const auto& [x, y] : lit) {
        nearest = std::max(nearest, y);
        farthest = std::min(farthest, y);
    }
    // The lit rows must span over half the projected height: for a box from y 50 to 62, more than
    // 6 rows. A single bright cluster would not pass.
    EXPECT_GT(nearest - farthest, (bottom - top) / 2);
}

TEST_F(RunwayPixels, DayPavementAndMarkingsShowWhereTheRunwayProjects) {
    CRunway runway(nullptr);
    runway.length = 8000;
    runway.width = 150;
    runway.extentLeft = -75;
    runway.extentRight = 75;
    runway.extentAhead = 8000;
    runway.surfaceType = 1;
    runway.base.markings = 7;
    runway.base.id = "24";
    runway.recip.id = "06";
    runway.ownTextureCount = 1;
    std::strcpy(runway.ownTextures[0], "pavement.raw");
    std::filesystem::create_directories("art");
    std::string grey;
    for (int i = 0; i < 32 * 32; ++i) grey += std::string("\x5A\x5A\x5A\xFF", 4);
    std::ofstream("art/pavement.raw", std::ios::binary) << grey;
    // One byte per pixel here, each an index of 255 into the palette written next; its 768 bytes
    // are 256 three-byte entries, all white.
    std::ofstream("art/white.raw", std::ios::binary) << std::string(32 * 32, '\xFF');
    std::ofstream("art/white.act", std::ios::binary) << std::string(768, '\xFF');
    writeGlows();
    initTexture(16);
    setTextureCache(&textureCacheEntries());
    // 1,000 ft out, 300 ft up, looking at the threshold; the sun overhead.
    const float distance = 1000, height = 300;
    const float pitch = std::atan(height / distance);
    CMini3D::setDepthRange(1, 60000);
    CMini3D::setViewport(0, 0, kWidth - 1, kHeight - 1);
    CMini3D::setProjectionScale(1);
    const float m[9] = {1, 0, 0, 0, std::cos(pitch), -std::sin(pitch), 0, std::sin(pitch), std::cos(pitch)};
    const float angles[3] = {pitch, 0, 0};
    CMini3D::setViewRotation(m, angles);
    CMini3D::setEyePosition(0, height, -distance);
    CMini3D::translateTo(0, 0, 0);
    CMini3D::setFog(0, 0, 0, 1e6f, 2e6f);
    // The entry point is optional, so it is tested before the call.
    if (rendererEntries.APIDLLenableLighting) rendererEntries.APIDLLenableLighting(1);
    CMini3D::setLightColor(1, 1, 1);
    const float down[3] = {0, -1, 0};
    setMini3DLightVector(down, 1);
    CMini3D::setAmbientLight(1);
    CMini3D::setLightConstants(1, 0, 0);
    rendererClear();
    rendererClearZBuffer();
    ASSERT_EQ(rendererBeginScene(), 1);
    runway.drawInFrame(0);
    rendererEndScene();
    EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    // Projects a ground point and returns its colour without the top byte. Off-screen points
    // return 0, the same as background, so the sample beside the runway must stay on screen to
    // prove anything. Depth is not checked: the sampled points lie ahead of the eye at z -1000.
    auto at = [&](float x, float z) {
        const float p[3] = {x, 0, z};
        SClipVertex v;
        CMini3D::transformToEye(p, v);
        const int sx = static_cast<int>(v.x / v.z * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX);
        const int sy = static_cast<int>(v.y / v.z * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY);
        std::uint32_t c = 0;
        if (sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight) std::memcpy(&c, rowTable[sy] + sx * 4, 4);
        return c & 0xFFFFFFu;
    };
    // Bare pavement on the centreline short of the designator, nothing beside the runway, and
    // the middle of the left threshold stripe block painted white.
    const std::uint32_t pavement = at(0, 270);
    const std::uint32_t beside = at(-300, 270);
    const std::uint32_t stripe = at(-36, 95);
    rendererEntries.APIDLLunlockFrame(0);
    setTextureCache(nullptr);
    shutdownTexture();
    EXPECT_NE(pavement, 0u);
    EXPECT_EQ(beside, 0u);
    // The texture is 0x5A in each colour channel, so the low byte alone can tell grey from paint.
    EXPECT_LT(pavement & 0xFF, 0xC0u);  // grey, not paint
    // Compared with the pavement rather than a fixed value, so the exact lighting level does not
    // matter.
    EXPECT_GT(stripe & 0xFF, pavement & 0xFF);
}

}  // namespace
