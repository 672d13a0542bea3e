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
#include "platform/system.h"
#include "platform/window.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

void* glWindow() {
    static void* window = [] {
        if (!std::getenv("DISPLAY") || !platform::initVideo()) return static_cast<void*>(nullptr);
        platform::WindowHandle handle = platform::createWindow("particle pixels", quietProc);
        return handle ? platform::glWindow(handle) : nullptr;
    }();
    return window;
}

class ParticlePixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!glWindow()) GTEST_SKIP() << "no GL display";
        saved_ = rendererSettings();
        savedName_ = rendererDllName();
        std::memcpy(savedQuickMap_, quickMap, sizeof quickMap);
        savedOrigin_ = runwayViewOrigin;
        setRendererSettings({&useDirect3D_, &card_, &filter_, &dither_, &agp_, ""});
        setRendererDllName("qeldx8tl.dll");
        std::filesystem::create_directories("system");
        std::ofstream("system/render.ini", std::ios::binary)
            << "[Graphics]\nwindowMode=1\nuseFixedFunctionPipe=0\nkMaxVertexD3DTL=10000\nkMaxIndex=10000\n"
               "kMaxVertexDX8L=10000\nopaqueBlack=0\ncubeMapCount=0\nrenderTextureSize=256\n"
               "[Textures]\nmaxTextures32=4\nmaxTextures32_565=4\nmaxTextures64=2\nmaxTextures256=2\n"
               "maxTextures256_565=2\n";
        ASSERT_EQ(initRenderer(glWindow()), 1);
        software_.assign(kWidth * kHeight, 0);
        for (int y = 0; y < kHeight; ++y) rowTable[y] = reinterpret_cast<std::uint8_t*>(&software_[y * kWidth]);
        xSize = kWidth;
        ySize = kHeight;
        bitsPerPixel = 32;
        ASSERT_EQ(setRendererVideoMode(kWidth, kHeight, 32), 1);
        bound_ = true;
    }
    void TearDown() override {
        std::memcpy(quickMap, savedQuickMap_, sizeof quickMap);
        runwayViewOrigin = savedOrigin_;
        resetParticles();
        if (!bound_) return;
        rendererFrameLocked = 0;
        rendererRestoreVideoMode();
        unloadRendererDll();
        setRendererSettings(saved_);
        setRendererDllName(savedName_.c_str());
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
    SRendererSettings saved_{};
    std::string savedName_;
    std::uint8_t savedQuickMap_[32768];
    SPosition savedOrigin_{};
    int useDirect3D_ = 1, card_ = 0, filter_ = 0, dither_ = 0, agp_ = 0;
    bool bound_ = false;
    std::vector<std::uint32_t> software_;
};

TEST_F(ParticlePixels, ASquareAndAPointShowInTheirColoursWhereTheyProject) {
    runwayViewOrigin = makePosition(47.0 * 3600, 8.0 * 3600, 1000.0);
    CMini3D::setDepthRange(1, 60000);
    CMini3D::setViewport(0, 0, kWidth - 1, kHeight - 1);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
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
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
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
