// The renderer libraries through the host's binding, on whatever GL the display offers
// (Mesa's software rasteriser under Xvfb in the test run), in window mode, read back
// through the locked frame's rows.
#include "engine/renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/texturecache.h"
#include "platform/system.h"
#include "platform/window.h"
#include "wincore/video.h"

namespace {

constexpr int kSize = 64;

platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

// One window for the whole program: a GL context on it comes and goes with each mode.
void* sharedGLWindow() {
    static void* window = [] {
        if (!std::getenv("DISPLAY") || !platform::initVideo()) return static_cast<void*>(nullptr);
        platform::WindowHandle handle = platform::createWindow("renderer test", quietProc);
        return handle ? platform::glWindow(handle) : nullptr;
    }();
    return window;
}

// The library keeps the values it read as the defaults of its next reading, so every key a
// test may change is written each time.
void writeRenderIni(const std::string& extra) {
    std::filesystem::create_directories("system");
    std::string graphics = "windowMode=1\n" + extra;
    const char* defaults[] = {"useFixedFunctionPipe=0", "kMaxVertexD3DTL=10000", "kMaxIndex=10000",
                              "kMaxVertexDX8L=10000", "opaqueBlack=0"};
    for (const char* d : defaults) {
        const std::string key(d, std::strchr(d, '=') + 1);
        if (extra.find(key) == std::string::npos) graphics += std::string(d) + "\n";
    }
    std::ofstream("system/render.ini", std::ios::binary)
        << "[Graphics]\n"
        << graphics << "[Textures]\nmaxTextures32=4\nmaxTextures32_565=4\nmaxTextures64=2\n"
        << "maxTextures256=2\nmaxTextures256_565=2\n";
}

struct SRect {
    float left, top, right, bottom;
};

class Renderer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!sharedGLWindow()) GTEST_SKIP() << "no GL display";
        saved_ = rendererSettings();
        savedName_ = rendererDllName();
        setRendererSettings({&useDirect3D_, &card_, &filter_, &dither_, &agp_, ""});
        setRendererDllName(GetParam());
        writeRenderIni(extraIni_);
        ASSERT_EQ(initRenderer(sharedGLWindow()), 1);
        mapSoftware();
        ASSERT_EQ(setRendererVideoMode(kSize, kSize, bits_), 1);
        bound_ = true;
    }
    void TearDown() override {
        if (!bound_) return;
        rendererFrameLocked = 0;
        rendererRestoreVideoMode();
        unloadRendererDll();
        setRendererSettings(saved_);
        setRendererDllName(savedName_.c_str());
    }
    void mapSoftware() {
        software_.assign(kSize * kSize, 0);
        for (int y = 0; y < kSize; ++y) rowTable[y] = reinterpret_cast<std::uint8_t*>(&software_[y * kSize]);
        xSize = ySize = kSize;
        bitsPerPixel = 32;
    }
    bool tl() const { return std::strcmp(GetParam(), "qeldx8tl.dll") == 0; }

    // The frame's pixel as X8R8G8B8 (a 16-bit frame widened by bit replication).
    std::uint32_t pixel(int x, int y) {
        EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
        std::uint32_t p;
        if (bits_ == 16) {
            std::uint16_t v;
            std::memcpy(&v, rowTable[y] + x * 2, 2);
            p = v;
        } else {
            std::memcpy(&p, rowTable[y] + x * 4, 4);
            p &= 0xFFFFFFu;
        }
        rendererEntries.APIDLLunlockFrame(0);
        return p;
    }

    // A screen-space rectangle of one colour through the pre-transformed list.
    int drawRect(SRect rc, float red, float green, float blue, float alpha, int flags) {
        SClipVertex v[4] = {};
        const float xs[4] = {rc.left, rc.right, rc.right, rc.left};
        const float ys[4] = {rc.top, rc.top, rc.bottom, rc.bottom};
        for (int i = 0; i < 4; ++i) {
            v[i].sx = xs[i];
            v[i].sy = ys[i];
            v[i].rhw = 1;
            v[i].red = red;
            v[i].green = green;
            v[i].blue = blue;
            v[i].alpha = alpha;
        }
        const std::uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        using TL = int (*)(SClipVertex*, int, const std::uint16_t*, int, int);
        // The host's table ignores this entry's result; the library's own symbol gives it.
        auto entry = reinterpret_cast<TL>(platform::getProcAddress(rendererLibrary, "APIDLLpolyListTL"));
        return entry(v, 4, idx, 2, flags);
    }

    ScopedDrawState draw_;
    SRendererSettings saved_{};
    std::string savedName_;
    std::string extraIni_;
    int useDirect3D_ = 1, card_ = 0, filter_ = 0, dither_ = 0, agp_ = 0;
    int bits_ = 32;
    bool bound_ = false;
    std::vector<std::uint32_t> software_;
};

INSTANTIATE_TEST_SUITE_P(Both, Renderer, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(Renderer, ExportsTheirShareOfTheInterface) {
    int exported = platform::getProcAddress(rendererLibrary, "APIDLLInformation") ? 1 : 0;
    for (const SRendererEntryName& e : rendererEntryNames)
        exported += platform::getProcAddress(rendererLibrary, e.name) != nullptr;
    EXPECT_EQ(exported, tl() ? 92 : 67);
    EXPECT_EQ(rendererEntries.APIDLLisInWindowMode, nullptr);
    EXPECT_EQ(rendererEntries.APIDLLpolyListD3DTL, nullptr);
    EXPECT_EQ(rendererEntries.APIDLLpolyList != nullptr, tl());
}

TEST_P(Renderer, SceneOpensOnceAndTheLockEndsIt) {
    EXPECT_EQ(rendererBeginScene(), 1);
    EXPECT_EQ(rendererBeginScene(), 0);
    ASSERT_EQ(lockScreenFrame(), 1);
    EXPECT_EQ(unlockScreenFrame(0), 1);
    EXPECT_EQ(rendererBeginScene(), 1) << "the lock closed the scene";
    EXPECT_EQ(rendererEndScene(), 1);
    EXPECT_EQ(rendererEndScene(), 0);
}

TEST_P(Renderer, PixelsWrittenIntoTheLockedFrameStay) {
    rendererClear();
    ASSERT_EQ(lockScreenFrame(), 1);
    auto* row = reinterpret_cast<std::uint32_t*>(rowTable[5]);
    row[7] = 0x00123456u;
    reinterpret_cast<std::uint32_t*>(rowTable[0])[0] = 0x00ABCDEFu;
    EXPECT_EQ(unlockScreenFrame(0), 1);
    EXPECT_EQ(rowTable[5], reinterpret_cast<std::uint8_t*>(&software_[5 * kSize])) << "host rows restored";
    rendererPresent(0);
    EXPECT_EQ(pixel(7, 5), 0x123456u);
    EXPECT_EQ(pixel(0, 0), 0xABCDEFu) << "row 0 is the top row";
    EXPECT_EQ(pixel(8, 5), 0u);
}

TEST_P(Renderer, ScreenVerticesLandOnTheirPixels) {
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    ASSERT_EQ(drawRect({10, 20, 30, 40}, 1, 0, 0, 1, 0), 1);
    rendererEndScene();
    EXPECT_EQ(pixel(10, 20), 0xFF0000u);
    EXPECT_EQ(pixel(29, 39), 0xFF0000u);
    EXPECT_EQ(pixel(9, 20), 0u);
    EXPECT_EQ(pixel(30, 39), 0u);
    EXPECT_EQ(pixel(29, 40), 0u);
}

TEST_P(Renderer, SourceAlphaFlagAloneChangesNothing) {
    ASSERT_EQ(rendererBeginScene(), 1);
    std::uint32_t seen[2];
    for (int i = 0; i < 2; ++i) {
        rendererEntries.APIDLLsetSrcBlend ? rendererEntries.APIDLLsetSrcBlend(0) : 0;
        drawRect({0, 0, 16, 16}, 0, 0, 1, 1, 0);
        drawRect({0, 0, 16, 16}, 1, 0, 0, 0.5f, i ? 0x22 : 0x02);
        rendererEndScene();
        seen[i] = pixel(4, 4);
        rendererBeginScene();
    }
    rendererEndScene();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NEAR(static_cast<int>(seen[0] >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(seen[0] & 0xFF), 127, 2);
}

TEST_P(Renderer, TextureQueriesAndHalfSizeUpload) {
    EXPECT_EQ(rendererGetTextureInfo(300), 0);
    EXPECT_EQ(rendererGetTextureInfo(256), 4);
    EXPECT_EQ(rendererGetTextureInfo(64), 2);
    EXPECT_EQ(rendererGetTextureInfo(128), 0);
    std::vector<std::uint8_t> pixels(256 * 256, 1);
    std::uint8_t palette[768] = {};
    palette[3] = 200;
    std::uint8_t record[80] = {};
    std::memcpy(record + 8, "sky.raw", 8);
    textureEdge = 256;
    ASSERT_EQ(rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, nullptr, 0), 1);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 128) << "without the AGP flag a texture is kept at half size";
    textureEdge = 0;
}

TEST_P(Renderer, TexturesBoundThroughTheCacheColourTheQuad) {
    std::filesystem::create_directories("art");
    std::string bluePalette(768, '\0');
    bluePalette[255 * 3 + 2] = static_cast<char>(255);
    const struct {
        const char* stem;
        std::string palette;
        std::uint32_t seen;
    } cases[] = {{"white", std::string(768, '\xFF'), 0xFFFFFFu}, {"blue", bluePalette, 0x0000FFu}};
    for (const auto& c : cases) {
        std::ofstream(std::string("art/") + c.stem + ".raw", std::ios::binary) << std::string(32 * 32, '\xFF');
        std::ofstream(std::string("art/") + c.stem + ".act", std::ios::binary) << c.palette;
    }
    initTexture(8);
    for (const auto& c : cases) {
        STextureRef ref;
        std::snprintf(ref.name, sizeof ref.name, "%s.raw", c.stem);
        rendererClear();
        ASSERT_EQ(rendererBeginScene(), 1);
        useTextureRef(ref, 0);
        drawRect({8, 8, 24, 24}, 1, 1, 1, 1, 1);  // textured
        rendererEndScene();
        EXPECT_EQ(pixel(16, 16), c.seen) << c.stem;
        EXPECT_EQ(pixel(30, 30), 0u) << c.stem;
    }
    shutdownTexture();
}

TEST_P(Renderer, PreTransformedListInBumpBlendIsRefused) {
    ASSERT_EQ(rendererBeginScene(), 1);
    rendererEntries.APIDLLsetMultiTextureBlend(1);
    EXPECT_EQ(drawRect({0, 0, 8, 8}, 1, 1, 1, 1, 0), 0);
    rendererEntries.APIDLLsetMultiTextureBlend(0);
    EXPECT_EQ(drawRect({0, 0, 8, 8}, 1, 1, 1, 1, 0), 1);
    rendererEndScene();
    EXPECT_EQ(drawRect({0, 0, 8, 8}, 1, 1, 1, 1, 0), 0) << "outside a scene";
}

TEST_P(Renderer, ListsPastTheRingsEndStartItOver) {
    // Each list is four vertices; the rings hold ten vertices and three triangles.
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(drawRect({static_cast<float>(i * 8), 0, static_cast<float>(i * 8 + 8), 8}, 0, 1, 0, 1, 0), 1);
    rendererEndScene();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(i * 8 + 4, 4), 0x00FF00u) << i;
}

class SmallRings : public Renderer {
protected:
    void SetUp() override {
        extraIni_ = "kMaxVertexD3DTL=10\nkMaxIndex=3\nkMaxVertexDX8L=6\n";
        Renderer::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, SmallRings, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(SmallRings, ListsStillDrawWhenTheRingWraps) {
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(drawRect({static_cast<float>(i * 8), 0, static_cast<float>(i * 8 + 8), 8}, 0, 1, 0, 1, 0), 1);
    rendererEndScene();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(i * 8 + 4, 4), 0x00FF00u) << i;
}

TEST_P(SmallRings, LitListNeedsASpareSlot) {
    if (!tl()) GTEST_SKIP() << "no lit lists in the reduced library";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<SLitVertex> v(6);
    const std::uint16_t idx[3] = {0, 1, 2};
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            rendererBeginScene();
            rendererEntries.APIDLLpolyListD3DL(v.data(), 6, idx, 1, 0);
        },
        ::testing::ExitedWithCode(1), "Too many vertices!");
    std::ifstream report("videoerr.txt");
    (void)report;
}

class EmptyPools : public Renderer {
protected:
    void SetUp() override {
        extraIni_ = "";
        Renderer::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, EmptyPools, ::testing::Values("qeldx8tl.dll"));

TEST_P(EmptyPools, OpaqueTextureWithoutAnyPoolNamesTheAlphaFormat) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::uint8_t> pixels(512 * 512, 0);
    std::uint8_t palette[768] = {};
    std::uint8_t record[80] = {};
    std::memcpy(record + 8, "ground.raw", 11);
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            textureEdge = 512;
            rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, nullptr, 0);
        },
        ::testing::ExitedWithCode(1),
        "Can't select texture ground.raw, because you did not allocate any 512x512 8888 textures in render.ini");
}

TEST_P(Renderer, StoredMeshesAndLightsHaveFixedTables) {
    if (!tl()) GTEST_SKIP() << "device transform only";
    EXPECT_EQ(rendererEntries.APIDLLallocOptimizedMesh(3, 2, 0, 0), 0);
    std::vector<int> handles;
    for (int i = 0; i < 1023; ++i) {
        const int h = rendererEntries.APIDLLallocOptimizedMesh(3, 1, 0, 0);
        ASSERT_NE(h, 0) << i;
        handles.push_back(h);
    }
    EXPECT_EQ(rendererEntries.APIDLLallocOptimizedMesh(3, 1, 0, 0), 0);
    for (int h : handles) rendererEntries.APIDLLfreeOptimizedMesh(h);
    EXPECT_EQ(rendererEntries.APIDLLfreeOptimizedMesh(0), 0);

    const float m[16] = {};
    rendererEntries.APIDLLresetDynamicLight();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(rendererEntries.APIDLLaddDynamicLight(m, 1, 0, 0, 0), 1);
    EXPECT_EQ(rendererEntries.APIDLLaddDynamicLight(m, 1, 0, 0, 0), 0);
    rendererEntries.APIDLLresetDynamicLight();
}

class SixteenBit : public Renderer {
protected:
    void SetUp() override {
        bits_ = 16;
        Renderer::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, SixteenBit, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(SixteenBit, ChannelWordsAndFrameAre565) {
    const std::int32_t words[9] = {11, 8, 3, 5, 4, 2, 0, 8, 3};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(channelWords[i], words[i]) << i;
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, 8, 8}, 1, 0, 0, 1, 0);
    drawRect({8, 0, 16, 8}, 0, 1, 0, 1, 0);
    rendererEndScene();
    EXPECT_EQ(pixel(2, 2), 0xF800u);
    EXPECT_EQ(pixel(10, 2), 0x07E0u);
    ASSERT_EQ(lockScreenFrame(), 1);
    std::uint16_t blue = 0x001F;
    std::memcpy(rowTable[3] + 40 * 2, &blue, 2);
    unlockScreenFrame(0);
    EXPECT_EQ(pixel(40, 3), 0x001Fu);
}

}  // namespace

namespace {

// A textured triangle facing the eye, lit along the view axis, through the 3D pipeline.
class LitTriangle : public Renderer {
protected:
    void drawTriangle(bool counterClockwiseOnScreen, int cull, void (*beforeDraw)() = nullptr) {
        std::vector<std::uint8_t> pixels(32 * 32, 1);
        std::vector<std::uint8_t> opacity(32 * 32, 255);
        std::uint8_t palette[768] = {};
        palette[3] = 200;
        palette[4] = 100;
        palette[5] = 40;
        std::uint8_t record[80] = {};
        std::memcpy(record + 8, "lit.raw", 8);
        textureEdge = 32;
        ASSERT_EQ(rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, opacity.data(), 0), 1);
        if (rendererEntries.APIDLLenableLighting) rendererEntries.APIDLLenableLighting(1);
        if (rendererEntries.APIDLLenableCulling) rendererEntries.APIDLLenableCulling(cull);
        CMini3D::setViewport(0, 0, kSize - 1, kSize - 1);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
        CMini3D::translateTo(0, 0, 0);
        CMini3D::setLightColor(1, 1, 1);
        const float towardsScene[3] = {0, 0, 1};
        setMini3DLightVector(towardsScene, 0.5f);
        CMini3D::setAmbientLight(0.25f);
        CMini3D::setLightConstants(1, 0, 0);
        SVertex v[3] = {{-5, -5, 10, 0, 0, -1, 0, 0}, {5, -5, 10, 0, 0, -1, 1, 0}, {0, 5, 10, 0, 0, -1, 0.5f, 1}};
        const std::uint16_t ccw[3] = {0, 1, 2}, cw[3] = {0, 2, 1};
        rendererClear();
        rendererClearZBuffer();
        ASSERT_EQ(rendererBeginScene(), 1);
        if (beforeDraw) beforeDraw();
        CMini3D::drawPolyList(v, 3, counterClockwiseOnScreen ? ccw : cw, 1);
        rendererEndScene();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, LitTriangle, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(LitTriangle, TexelsScaledBySunAndAmbient) {
    drawTriangle(false, 2);
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 150, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 75, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 3);
    EXPECT_EQ(pixel(2, 2), 0u);
    EXPECT_EQ(pixel(32, 10), 0u) << "above the apex";
}

TEST_P(LitTriangle, CullModeZeroDropsCounterClockwiseOnScreen) {
    if (!tl()) GTEST_SKIP() << "the host culls for the reduced library";
    drawTriangle(true, 0);
    EXPECT_EQ(pixel(32, 36), 0u);
    drawTriangle(false, 0);
    EXPECT_NE(pixel(32, 36), 0u);
    drawTriangle(false, 1);
    EXPECT_EQ(pixel(32, 36), 0u);
}

// Lights whose own frame is the world's, range unlimited, dark red: one through the spot
// program, six through the processor.
template <int N>
void addRedLights() {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    rendererEntries.APIDLLsetTransformO2W(identity);
    rendererEntries.APIDLLresetDynamicLight();
    for (int i = 0; i < N; ++i) rendererEntries.APIDLLaddDynamicLight(identity, 0, 0, 0, 0x00100000u);
}

TEST_P(LitTriangle, DynamicLightsAddTheirColour) {
    if (!tl()) GTEST_SKIP() << "device lighting only";
    drawTriangle(false, 2, addRedLights<1>);
    const std::uint32_t one = pixel(32, 36);
    drawTriangle(false, 2, addRedLights<6>);
    const std::uint32_t six = pixel(32, 36);
    rendererEntries.APIDLLresetDynamicLight();
    EXPECT_NEAR(static_cast<int>((one >> 16) & 0xFF), 150 + 200 * 16 / 255, 4);
    EXPECT_NEAR(static_cast<int>((six >> 16) & 0xFF), 200, 3) << "the lit colour saturates";
    EXPECT_NEAR(static_cast<int>(six & 0xFF), 30, 3);
}

class FixedPipeline : public LitTriangle {
protected:
    void SetUp() override {
        extraIni_ = "useFixedFunctionPipe=1\n";
        LitTriangle::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Transforming, FixedPipeline, ::testing::Values("qeldx8tl.dll"));

TEST_P(FixedPipeline, TexelsScaledBySunAndAmbient) {
    drawTriangle(false, 2);
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 150, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 3);
}

TEST_P(FixedPipeline, ZeroLightDirectionLightsAlongX) {
    drawTriangle(false, 2);
    // Re-send the sun with no direction: the device light then travels along +x, which a
    // face towards the eye does not catch, leaving the ambient share.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float none[3] = {0, 0, 0};
    rendererEntries.APIDLLsetTransform(view, 1, 1, 0, none, none);
    SVertex v[3] = {{-5, -5, 10, -1, 0, 0, 0, 0}, {5, -5, 10, -1, 0, 0, 1, 0}, {0, 5, 10, -1, 0, 0, 0.5f, 1}};
    const std::uint16_t cw[3] = {0, 2, 1};
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    using List = int (*)(SVertex*, int, const std::uint16_t*, int, int);
    reinterpret_cast<List>(platform::getProcAddress(rendererLibrary, "APIDLLpolyList"))(v, 3, cw, 1, 0x01);
    rendererEndScene();
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 150, 3) << "a normal against +x is fully lit";
}

}  // namespace

namespace {

// A texture of one palette colour without an opacity map; at 64 pixels only the alpha pool
// has slots, so black keeps its transparency there.
void selectFlatTexture(const char* name, std::uint8_t red, int edge = 32) {
    static std::vector<std::uint8_t> pixels(64 * 64, 1);
    std::uint8_t palette[768] = {};
    palette[3] = red;
    std::uint8_t record[80] = {};
    std::strncpy(reinterpret_cast<char*>(record + 8), name, 71);
    textureEdge = edge;
    rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, nullptr, 0);
}

TEST_P(Renderer, BlackTexelsAreTransparentUnlessSetOpaque) {
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, 16, 16}, 0, 0, 1, 1, 0);
    selectFlatTexture("black.raw", 0, 64);
    drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 0x03);
    rendererEndScene();
    EXPECT_EQ(pixel(8, 8), 0x0000FFu) << "a black texel is cut out";
}

class OpaqueBlack : public Renderer {
protected:
    void SetUp() override {
        extraIni_ = "opaqueBlack=1\n";
        Renderer::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, OpaqueBlack, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(OpaqueBlack, BlackTexelsDraw) {
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, 16, 16}, 0, 0, 1, 1, 0);
    selectFlatTexture("black.raw", 0, 64);
    drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 0x03);
    rendererEndScene();
    EXPECT_LE(pixel(8, 8), 2u) << "black over the blue, to the blend's rounding";
}

TEST_P(Renderer, DeactivationReleasesDeviceResourcesAndReactivationRemakesThem) {
    selectFlatTexture("deactivate", 200);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    ASSERT_NE(texture, 0);
    ASSERT_TRUE(glIsTexture(static_cast<GLuint>(texture)));
    ASSERT_TRUE(libraryVideoRenderer().saveVideo());
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(texture))) << "textures go with the device";
    ASSERT_TRUE(libraryVideoRenderer().restoreVideo());
    // The vertex rings are back: a plain rectangle draws.
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    EXPECT_EQ(drawRect({0, 0, 16, 16}, 0, 1, 0, 1, 0), 1);
    rendererEndScene();
    EXPECT_EQ((pixel(8, 8) >> 8) & 0xFF, 255u);
}

TEST_P(Renderer, LongNamesAreCutAndBadRenderTargetsBindNothing) {
    // Two names equal in their first 63 characters are one texture; the second would draw
    // red 8 only if it was uploaded, which a hit does not do.
    const std::string stem(63, 'n');
    selectFlatTexture((stem + "first-and-longer").c_str(), 255);
    const int first = rendererEntries.APIDLLgetTextureHandle ? rendererEntries.APIDLLgetTextureHandle() : -1;
    selectFlatTexture((stem + "second").c_str(), 8);
    if (rendererEntries.APIDLLgetTextureHandle) {
        EXPECT_EQ(rendererEntries.APIDLLgetTextureHandle(), first);
    }
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 0x01);
    rendererEndScene();
    EXPECT_EQ(pixel(8, 8) >> 16, 255u);

    EXPECT_EQ(rendererEntries.APIDLLbeginRenderToTexture(0), 0);
    EXPECT_EQ(rendererEntries.APIDLLbeginCubeMapRender(0, 0), 0);
    EXPECT_EQ(rendererEntries.APIDLLselectRenderTexture(3), 1);
    EXPECT_EQ(rendererEntries.APIDLLselectCubeTexture(-1, 0), 1);
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 0x01);
    rendererEndScene();
    EXPECT_EQ(pixel(8, 8) >> 16, 255u) << "slot 0 keeps its texture";
}

}  // namespace
