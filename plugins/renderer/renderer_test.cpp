// The renderer libraries through the host's binding, on whatever GL the display offers
// (Mesa's software rasteriser under Xvfb in the test run), in window mode, read back
// through the locked frame's rows.
#include "engine/renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/renderer_settings.h"
#include "engine/texturecache.h"
#include "platform/glcontext.h"
#include "platform/system.h"
#include "platform/window.h"
#include "plugins/renderer/testing/bound_renderer.h"
#include "plugins/renderer/testing/window_image.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/menubar.h"
#include "wincore/video.h"

namespace {

constexpr int kSize = 64;

using renderer_testing::sharedGLWindow;

// The shared window's size, put back at the end.
class CWindowSizeKept {
public:
    explicit CWindowSizeKept(void* window) : window_(window) { platform::glDrawableSize(window, width_, height_); }
    ~CWindowSizeKept() { platform::setGLWindowSize(window_, width_, height_); }
    CWindowSizeKept(const CWindowSizeKept&) = delete;
    CWindowSizeKept& operator=(const CWindowSizeKept&) = delete;

private:
    void* window_;
    int width_ = 0, height_ = 0;
};

// What GL holds, asked on the renderer's own thread, which alone has the context.
template <class Query>
auto askGL(Query query) {
    using Run = void (*)(void (*)(void*), void*);
    const auto run = reinterpret_cast<Run>(platform::getProcAddress(rendererLibrary, "zylRunOnRenderThread"));
    EXPECT_NE(run, nullptr);
    using Answer = decltype(query());
    Answer answer{};
    struct SCall {
        Query* query;
        Answer* answer;
    } call{&query, &answer};
    if (run) run([](void* data) { *static_cast<SCall*>(data)->answer = (*static_cast<SCall*>(data)->query)(); }, &call);
    return answer;
}

// The library keeps the values it read as the defaults of its next reading, so every key a
// test may change is written each time.
void writeRenderIni(const std::string& extra, const std::string& extraTextures = "") {
    std::filesystem::create_directories("system");
    const auto withDefaults = [](std::string lines, const std::string& given,
                                 std::initializer_list<const char*> defaults) {
        for (const char* d : defaults) {
            const std::string key(d, std::strchr(d, '=') + 1);
            if (given.find(key) == std::string::npos) lines += std::string(d) + "\n";
        }
        return lines;
    };
    const std::string graphics =
        withDefaults("windowMode=1\n" + extra, extra,
                     {"useFixedFunctionPipe=0", "kMaxVertexD3DTL=10000", "kMaxIndex=10000", "kMaxVertexDX8L=10000",
                      "opaqueBlack=0", "cubeMapCount=0", "renderTextureSize=256"});
    const std::string textures =
        withDefaults(extraTextures, extraTextures,
                     {"maxTextures32=4", "maxTextures32_565=4", "maxTextures64=2", "maxTextures256=2",
                      "maxTextures256_565=2"});
    std::ofstream("system/render.ini", std::ios::binary) << "[Graphics]\n" << graphics << "[Textures]\n" << textures;
}

// A 32-pixel texture of one colour: art\<stem>.raw, every pixel index 255, and its palette.
void writeSolidArt(const char* stem, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::filesystem::create_directories("art");
    std::string palette(768, '\0');
    palette[255 * 3] = static_cast<char>(red);
    palette[255 * 3 + 1] = static_cast<char>(green);
    palette[255 * 3 + 2] = static_cast<char>(blue);
    std::ofstream(std::string("art/") + stem + ".raw", std::ios::binary) << std::string(32 * 32, '\xFF');
    std::ofstream(std::string("art/") + stem + ".act", std::ios::binary) << palette;
}

// The host's record of a texture reference: the name from its third word on.
struct STextureRecord {
    explicit STextureRecord(const char* name) { std::snprintf(reinterpret_cast<char*>(bytes + 8), 64, "%s", name); }
    std::uint8_t bytes[80] = {};
};

// An indexed texture of that edge, every pixel palette entry 1, handed to the renderer under the
// name on stage 0: a select, or an update.
int sendIndexedTexture(const char* name, int edge, const std::uint8_t* palette, bool update = false) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(edge) * edge, 1);
    const STextureRecord record(name);
    textureEdge = edge;
    auto entry = update ? rendererEntries.APIDLLupdateTexture : rendererEntries.APIDLLselectTexture;
    return entry(record.bytes, 0, pixels.data(), palette, nullptr, 0);
}

struct SRect {
    float left, top, right, bottom;
};

class Renderer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!sharedGLWindow()) GTEST_SKIP() << "no GL display";
        savedName_ = rendererDllName();
        settings_.emplace(1, 0, filter_, 0, 0);
        setRendererDllName(GetParam());
        writeRenderIni(extraIni_, extraTexturesIni_);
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
        settings_.reset();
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
    int drawRect(SRect rc, float red, float green, float blue, float alpha, int flags, SRect uv = {}) {
        SClipVertex v[4] = {};
        const float xs[4] = {rc.left, rc.right, rc.right, rc.left};
        const float ys[4] = {rc.top, rc.top, rc.bottom, rc.bottom};
        const float us[4] = {uv.left, uv.right, uv.right, uv.left};
        const float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
        for (int i = 0; i < 4; ++i) {
            v[i].sx = xs[i];
            v[i].sy = ys[i];
            v[i].u = us[i];
            v[i].v = vs[i];
            v[i].rhw = 1;
            v[i].red = red;
            v[i].green = green;
            v[i].blue = blue;
            v[i].alpha = alpha;
        }
        const std::uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        using TL = int (*)(const SClipVertex*, int, const std::uint16_t*, int, int);
        // The host's table ignores this entry's result; the library's own symbol gives it.
        auto entry = reinterpret_cast<TL>(platform::getProcAddress(rendererLibrary, "APIDLLpolyListTL"));
        return entry(v, 4, idx, 2, flags);
    }

    ScopedDrawState draw_;
    std::optional<ScopedRendererSettings> settings_;
    std::string savedName_;
    std::string extraIni_, extraTexturesIni_;
    int bits_ = 32;
    int filter_ = 0;  // the settings' filter flag
    bool bound_ = false;
    std::vector<std::uint32_t> software_;
};

INSTANTIATE_TEST_SUITE_P(Both, Renderer, ::testing::Values("qeldx8tl.dll", "qeldx8.dll"));

TEST_P(Renderer, ExportsTheirShareOfTheInterface) {
    int exported = platform::getProcAddress(rendererLibrary, "APIDLLInformation") ? 1 : 0;
    for (const SRendererEntryName& e : rendererEntryNames)
        exported += platform::getProcAddress(rendererLibrary, e.name) != nullptr;
    EXPECT_EQ(exported, tl() ? 97 : 72);
    EXPECT_EQ(rendererEntries.APIDLLisInWindowMode, nullptr);
    EXPECT_EQ(rendererEntries.APIDLLpolyListD3DTL, nullptr);
    EXPECT_EQ(rendererEntries.APIDLLpolyList != nullptr, tl());
}

// An unlock puts back what the locked rows hold, whether or not anything wrote into them, and
// even over a clear of the target made under the lock.
TEST_P(Renderer, AnUnlockLeavesTheFrameAsTheLockedRowsHoldIt) {
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, kSize, kSize}, 1, 0, 0, 1, 0);
    rendererEndScene();
    const std::uint32_t red = pixel(3, 3);
    ASSERT_NE(red, 0u);
    EXPECT_EQ(pixel(3, 3), red) << "a lock and unlock with nothing written";
    ASSERT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    std::memset(rowTable[2], 0x40, bits_ / 8 * 4);
    rendererEntries.APIDLLunlockFrame(0);
    EXPECT_NE(pixel(1, 2), red) << "a written row";
    EXPECT_EQ(pixel(3, 3), red);
    ASSERT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    rendererEntries.APIDLLclear();
    rendererEntries.APIDLLunlockFrame(0);
    EXPECT_EQ(pixel(3, 3), red) << "the clear under the lock is drawn over";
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

// The renderer's counters: read-backs, texels of 2D uploaded, whole-frame uploads, binds,
// composites of the 2D layer, draws, triangles left out.
enum { kReadBacks, kUploadedTexels, kFullUploads, kBinds, kComposites, kDraws, kTrianglesLeftOut, kCounters };
std::uint32_t rendererCounter(int which) {
    std::uint32_t counters[kCounters] = {};
    if (rendererEntries.APIDLLframeStatistics) rendererEntries.APIDLLframeStatistics(counters, kCounters);
    return counters[which];
}

// The 2D drawn under the frame lock lies over the scene where it wrote and leaves the scene
// showing elsewhere, with no read-back of the frame for the drawing; a screenshot's lock reads
// the frame with the 2D in it.
TEST_P(Renderer, The2DLayerLiesOverTheSceneWithoutReadingTheFrame) {
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, kSize, kSize}, 1, 0, 0, 1, 0);
    rendererEndScene();
    const std::uint32_t readBacks = rendererCounter(kReadBacks);
    setClipWindow(0, 0, kSize - 1, kSize - 1);
    colorTable32[0] = 0;
    ASSERT_EQ(lockScreenFrame(), 1);
    reinterpret_cast<std::uint32_t*>(rowTable[9])[3] = 0x00204060u;
    fillRect(10, 40, 19, 49, 0);  // black, as opaque as any colour
    unlockScreenFrame(0);
    rendererPresent(0);
    EXPECT_EQ(rendererCounter(kReadBacks), readBacks);
    ASSERT_EQ(lockScreenFrameForCapture(), 1);
    EXPECT_EQ(rendererCounter(kReadBacks), readBacks + 1);
    const auto at = [](int x, int y) { return reinterpret_cast<const std::uint32_t*>(rowTable[y])[x] & 0xFFFFFFu; };
    EXPECT_EQ(at(3, 9), 0x204060u);
    EXPECT_EQ(at(15, 45), 0u);
    EXPECT_EQ(at(4, 9), 0xFF0000u) << "the scene beside the 2D";
    unlockScreenFrame(0);
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, kSize, kSize}, 1, 0, 0, 1, 0);
    rendererEndScene();
    rendererPresent(0);
    EXPECT_EQ(pixel(3, 9), 0xFF0000u) << "a frame's 2D is not drawn again over the next frame's scene";
}

// Over the scene an anti-aliased pixel blends with it; over the layer's own colour the caller
// mixes; and drawing that reads what lies under it reads the scene, read back once however
// often it asks.
TEST_P(Renderer, The2DLayerMixesWithTheSceneAndReadsItOnceWhenAsked) {
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, kSize, kSize}, 0, 0, 1, 1, 0);
    rendererEndScene();
    const std::uint32_t blue = pixel(1, 1), readBacks = rendererCounter(kReadBacks);
    ASSERT_EQ(lockScreenFrame(), 1);
    EXPECT_TRUE(mixFramePixel(5, 5, 0xFFFFFFu, 0.25f));
    reinterpret_cast<std::uint32_t*>(rowTable[6])[5] = 0x00102030u;
    EXPECT_FALSE(mixFramePixel(5, 6, 0xFFFFFFu, 0.25f)) << "the layer's own colour";
    exposeFramePixels(20, 20, 23, 23);
    exposeFramePixels(24, 20, 27, 23);
    EXPECT_EQ(rendererCounter(kReadBacks), readBacks + 1);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(rowTable[21])[26] & 0xFFFFFFu, blue);
    unlockScreenFrame(0);
    const std::uint32_t mixed = pixel(5, 5);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 191, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 255, 1);
    EXPECT_EQ(pixel(5, 6), 0x102030u);
    EXPECT_EQ(pixel(21, 21), blue);
}

// Only the tiles whose 2D changed go up to the texture, the whole frame only when all of it
// changed; 2D not drawn again is gone from the next frame, and a clear takes away 2D drawn
// before it.
TEST_P(Renderer, The2DLayerUploadsOnlyWhatChanged) {
    setClipWindow(0, 0, kSize - 1, kSize - 1);
    colorTable32[7] = 0x00336699u;
    const auto frame2D = [](int rows) {
        rendererClear();
        lockScreenFrame();
        if (rows > 0) fillRect(0, 0, kSize - 1, rows - 1, 7);
        unlockScreenFrame(0);
        rendererPresent(0);
    };
    const std::uint32_t texels = rendererCounter(kUploadedTexels), full = rendererCounter(kFullUploads);
    frame2D(2);
    EXPECT_EQ(rendererCounter(kUploadedTexels) - texels, 64u * 16u) << "one tile";
    frame2D(2);
    EXPECT_EQ(rendererCounter(kUploadedTexels) - texels, 64u * 16u) << "the same 2D again";
    frame2D(kSize);
    EXPECT_EQ(rendererCounter(kFullUploads) - full, 1u);
    EXPECT_EQ(pixel(5, 60), 0x336699u);
    frame2D(kSize);  // the same again: the texture holds all of it
    frame2D(0);
    EXPECT_EQ(pixel(5, 60), 0u) << "2D drawn before and not again is gone";
    lockScreenFrame();
    fillRect(0, 0, 9, 9, 7);
    unlockScreenFrame(0);
    rendererClear();
    EXPECT_EQ(pixel(5, 5), 0u) << "cleared after it was drawn";
}

// Each frame shows its own 2D over many frames, in a tile that changes every other frame and in
// one that stays as it was sent at the start.
TEST_P(Renderer, The2DLayerShowsEachFramesOwn2D) {
    setClipWindow(0, 0, kSize - 1, kSize - 1);
    colorTable32[7] = 0x00336699u;
    colorTable32[8] = 0x00996633u;
    for (int frame = 0; frame < 16; ++frame) {
        const bool second = frame / 2 % 2 != 0;
        rendererClear();
        lockScreenFrame();
        fillRect(0, 0, kSize - 1, 1, 7);
        fillRect(0, 20, kSize - 1, 21, second ? 8 : 7);
        unlockScreenFrame(0);
        rendererPresent(0);
        EXPECT_EQ(pixel(5, 0), 0x336699u) << "frame " << frame;
        EXPECT_EQ(pixel(5, 20), second ? 0x996633u : 0x336699u) << "frame " << frame;
    }
}

// Solid red and green art and their references, the texture cache started for them (the test
// shuts it down).
struct SRedAndGreen {
    SRedAndGreen() {
        writeSolidArt("red", 255, 0, 0);
        writeSolidArt("green", 0, 255, 0);
        initTexture(8);
        std::strcpy(red.name, "red.raw");
        std::strcpy(green.name, "green.raw");
    }
    STextureRef red, green;
};

// A texture drawn again binds nothing; another on stage 0 binds that stage alone.
TEST_P(Renderer, DrawsBindOnlyTheStagesWhoseTextureChanges) {
    SRedAndGreen art;
    STextureRef &red = art.red, &green = art.green;
    ASSERT_EQ(rendererBeginScene(), 1);
    useTextureRef(red, 0);
    drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 1);
    const std::uint32_t binds = rendererCounter(kBinds);
    drawRect({16, 0, 32, 16}, 1, 1, 1, 1, 1);
    EXPECT_EQ(rendererCounter(kBinds), binds);
    useTextureRef(green, 0);
    drawRect({32, 0, 48, 16}, 1, 1, 1, 1, 1);
    EXPECT_EQ(rendererCounter(kBinds), binds + 1);
    rendererEndScene();
    EXPECT_EQ(pixel(24, 8), 0xFF0000u);
    EXPECT_EQ(pixel(40, 8), 0x00FF00u);
    shutdownTexture();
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
    std::uint8_t palette[768] = {};
    palette[3] = 200;
    ASSERT_EQ(sendIndexedTexture("sky.raw", 256, palette), 1);
    const GLint width = askGL([] {
        GLint w = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        return w;
    });
    EXPECT_EQ(width, 128) << "without the AGP flag a texture is kept at half size";
    textureEdge = 0;
}

TEST_P(Renderer, TexturesBoundThroughTheCacheColourTheQuad) {
    // The program's own white texture, and a blue one made here.
    std::filesystem::create_directories("art");
    for (const char* file : {"white.raw", "white.act"})
        std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "art" / file, std::string("art/") + file,
                                   std::filesystem::copy_options::overwrite_existing);
    writeSolidArt("blue", 0, 0, 255);
    const struct {
        const char* stem;
        std::uint32_t seen;
    } cases[] = {{"white", 0xFFFFFFu}, {"blue", 0x0000FFu}};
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

// A texture drawn, another one loaded (its pixels go up to the device) but not drawn, and the
// first bound again: the draw shows the first texture, whichever stage the other was bound on.
// By day the runway binds its light textures this way between two draws of its markings.
TEST_P(Renderer, ATextureBoundAgainAfterAnotherWasLoadedDrawsItsOwnPixels) {
    SRedAndGreen art;
    STextureRef &drawn = art.red, &loaded = art.green;
    for (const int stage : {0, 1}) {
        SCOPED_TRACE(stage);
        flushTextureCache();
        rendererClear();
        ASSERT_EQ(rendererBeginScene(), 1);
        useTextureRef(drawn, 0);
        drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 1);
        useTextureRef(loaded, stage);
        useTextureRef(drawn, 0);
        drawRect({16, 0, 32, 16}, 1, 1, 1, 1, 1);
        rendererEndScene();
        EXPECT_EQ(pixel(8, 8), 0xFF0000u);
        EXPECT_EQ(pixel(24, 8), 0xFF0000u) << "red drawn again after green was loaded";
    }
    shutdownTexture();
}

// A select that finds its texture in the pool reads none of the pixels handed with it: only an
// upload needs them (expanding every select's palette texture took a fifth of a frame).
TEST_P(Renderer, ASelectThatFindsItsTextureReadsNoneOfItsPixels) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::uint8_t palette[768] = {};
    palette[3] = 200;
    ASSERT_EQ(sendIndexedTexture("kept.raw", 32, palette), 1);
    // A page no one may read: reading it ends the process.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    const auto* unreadable = static_cast<const std::uint8_t*>(page);
    const STextureRecord record("kept.raw");
    EXPECT_EXIT(
        {
            rendererEntries.APIDLLselectTexture(record.bytes, 0, unreadable, unreadable, nullptr, 0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    munmap(page, 4096);
    textureEdge = 0;
}

// The texture in the pool is drawn after a select of new pixels under its name, replaced by
// an update.
TEST_P(Renderer, AnUpdateReplacesThePooledPixelsASelectKeepsThem) {
    const struct {
        bool update;
        std::uint32_t seen;
    } cases[] = {{false, 0xFF0000u}, {true, 0x00FF00u}};
    std::uint8_t red[768] = {}, green[768] = {};
    red[3] = 255;
    green[4] = 255;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update ? "update" : "select");
        rendererEntries.APIDLLresetTextureCache();
        sendIndexedTexture("swapped.raw", 32, red);
        sendIndexedTexture("swapped.raw", 32, green, c.update);
        rendererClear();
        ASSERT_EQ(rendererBeginScene(), 1);
        drawRect({0, 0, 16, 16}, 1, 1, 1, 1, 1);
        rendererEndScene();
        EXPECT_EQ(pixel(8, 8), c.seen);
    }
    textureEdge = 0;
}

// Under the linear filter a picture of one colour draws its colour, and a picture of two put in
// its place is filtered again: their border blends.
TEST_P(Renderer, APictureOfMoreColoursInPlaceOfOneIsFilteredAgain) {
    const ScopedValue<int> filtering{filterFlag, 1};
    std::uint8_t palette[768] = {};
    palette[3] = 255;      // 1: red
    palette[2 * 3 + 2] = 255;  // 2: blue
    const auto draw = [this] {
        rendererClear();
        EXPECT_EQ(rendererBeginScene(), 1);
        drawRect({0, 0, kSize, kSize}, 1, 1, 1, 1, 1, {0, 0, 1, 1});
        rendererEndScene();
        int red = 0, blue = 0, blended = 0;
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t p = pixel(x, kSize / 2);
            (p == 0xFF0000u ? red : p == 0x0000FFu ? blue : blended) += 1;
        }
        return std::array<int, 3>{red, blue, blended};
    };
    rendererEntries.APIDLLresetTextureCache();
    sendIndexedTexture("picture.raw", 32, palette);
    EXPECT_EQ(draw(), (std::array<int, 3>{kSize, 0, 0}));
    std::vector<std::uint8_t> halves(32 * 32, 1);
    for (int y = 0; y < 32; ++y) std::fill_n(halves.begin() + y * 32 + 16, 16, 2);
    const STextureRecord record("picture.raw");
    textureEdge = 32;
    ASSERT_EQ(rendererEntries.APIDLLupdateTexture(record.bytes, 0, halves.data(), palette, nullptr, 0), 1);
    const std::array<int, 3> seen = draw();
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0) << "the border is filtered";
    textureEdge = 0;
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

// What a present shows is the frame, in the window, row 0 at its top and each colour where it
// was drawn; a frame drawn without a clear keeps what the frames before it drew, however many
// buffers the frames go through on their way to the screen.
TEST_P(Renderer, WhatIsShownIsTheFrameAndTheFramesBeforeItStay) {
    void* window = sharedGLWindow();
    const renderer_testing::CShownWindow onScreen(window);
    if (!onScreen.on()) GTEST_SKIP() << "no X display";
    // The window at the frame's size, where frames are shown straight.
    const CWindowSizeKept restore(window);
    platform::setGLWindowSize(window, kSize, kSize);
    ASSERT_EQ(setRendererVideoMode(kSize, kSize, 32), 1);
    mapSoftware();
    std::vector<std::uint32_t> shown;
    const struct {
        SRect rect;
        float red, green, blue;
        std::uint32_t seen;
    } parts[] = {{{0, 0, 16, 16}, 1, 0, 0, 0xFF0000u},
                 {{48, 0, 64, 16}, 0, 1, 0, 0x00FF00u},
                 {{0, 48, 16, 64}, 0, 0, 1, 0x0000FFu},
                 {{48, 48, 64, 64}, 1, 1, 0, 0xFFFF00u},
                 {{24, 24, 40, 40}, 0, 1, 1, 0x00FFFFu}};
    rendererClear();
    for (const auto& part : parts) {
        // One part a frame, none of them cleared away.
        ASSERT_EQ(rendererBeginScene(), 1);
        ASSERT_EQ(drawRect(part.rect, part.red, part.green, part.blue, 1, 0), 1);
        rendererEndScene();
        rendererPresent(1);
    }
    rendererFrameReadBacks();  // waits until the frames are shown
    ASSERT_TRUE(renderer_testing::readWindowImage(sharedGLWindow(), kSize, kSize, shown));
    for (const auto& part : parts) {
        const int x = static_cast<int>(part.rect.left + part.rect.right) / 2;
        const int y = static_cast<int>(part.rect.top + part.rect.bottom) / 2;
        EXPECT_EQ(shown[static_cast<std::size_t>(y) * kSize + x], part.seen) << "shown at " << x << ", " << y;
        EXPECT_EQ(pixel(x, y), part.seen) << "kept in the frame at " << x << ", " << y;
    }
    EXPECT_EQ(shown[static_cast<std::size_t>(32) * kSize + 8], 0u) << "the clear between the parts";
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

// The 3D pipeline's eye at the origin looking along depth over the whole frame.
void lookAlongDepth() {
    renderer_testing::lookAlongDepth(kSize, kSize);
    CMini3D::translateTo(0, 0, 0);
}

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
        lookAlongDepth();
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

// The processor-lit list keeps the decal program in the bump types: its colours are light,
// not a vector. Slot 1 (stage 0 of type 1) holds the same texture as slot 0.
TEST_P(LitTriangle, ProcessorLitListInBumpTypeDrawsAsDecal) {
    if (!tl()) GTEST_SKIP() << "device lighting only";
    drawTriangle(false, 2, [] {
        addRedLights<6>();
        rendererEntries.APIDLLselectTextureByHandle(rendererEntries.APIDLLgetTextureHandle(), 1);
        rendererEntries.APIDLLsetMultiTextureBlend(1);
    });
    rendererEntries.APIDLLsetMultiTextureBlend(0);
    rendererEntries.APIDLLresetDynamicLight();
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 3);
}

// Pre-lit quads through the 3D pipeline, as the terrain draws its tiles: textured from the
// red and green art, at depth 10 facing the eye (x and y -8..8 cover pixels 8..56).
class LitLists : public Renderer {
protected:
    void SetUp() override {
        Renderer::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        art_.emplace();
        lookAlongDepth();
        CMini3D::disableBlending();
    }
    void TearDown() override {
        if (art_) shutdownTexture();
        art_.reset();
        Renderer::TearDown();
    }
    // A quad from x0 to x1 (y -8..8) of that colour (ARGB), its corners clockwise on the screen.
    static void drawQuad(float x0, float x1, std::uint32_t colour) {
        SLitVertex v[4] = {{x0, -8, 10, 0, colour, 0, 0, 0},
                           {x1, -8, 10, 0, colour, 0, 1, 0},
                           {x1, 8, 10, 0, colour, 0, 1, 1},
                           {x0, 8, 10, 0, colour, 0, 0, 1}};
        const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyListD3DL(v, 4, idx, 2);
    }
    std::uint32_t draws() { return rendererCounter(kDraws); }
    // Every third pixel of the middle row after a frame of three lists, which went to GL as one
    // draw or, apart, as a draw each.
    std::vector<std::uint32_t> threeListsRow(std::uint32_t drawsBefore, bool apart) {
        EXPECT_EQ(draws() - drawsBefore, apart ? 3u : 1u);
        std::vector<std::uint32_t> pixels;
        for (int x = 0; x < kSize; x += 3) pixels.push_back(pixel(x, 32));
        return pixels;
    }

    // A picture of 8 x 8 squares of two colours (ARGB) selected on stage 0 under the name, kept
    // without alpha: 32 texels on an edge, or 256 for another pool. The squares are still squares
    // in the smaller mipmap levels.
    static void selectChecker(const char* name, std::uint32_t a, std::uint32_t b, int edge = 32) {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(edge) * edge);
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x) texels[y * edge + x] = ((x / 8 + y / 8) & 1) ? a : b;
        const STextureRecord record(name);
        textureEdge = edge;
        EXPECT_EQ(rendererEntries.APIDLLselectTextureBGRA(record.bytes, 0, texels.data(), 0, 0), 1);
        textureEdge = 0;
    }

    // Every third pixel of every fourth row.
    std::vector<std::uint32_t> sampledPixels() {
        std::vector<std::uint32_t> pixels;
        for (int y = 2; y < kSize; y += 4)
            for (int x = 1; x < kSize; x += 3) pixels.push_back(pixel(x, y));
        return pixels;
    }

    // The opaque lists' draws go without blending and the alpha test, and keep their pixels.
    void expectSurelyOpaqueListsDrawWithoutBlending();
    // Lists on textures of one pool go as one draw to the frame their draws one at a time make.
    void expectListsOnTexturesOfOnePoolToDrawAsOne();

public:
    std::optional<SRedAndGreen> art_;
};
INSTANTIATE_TEST_SUITE_P(Transforming, LitLists, ::testing::Values("qeldx8tl.dll"));

// Lists of one state go to GL as one draw, and the frame is the one their draws one at a time
// make: a blended list over an opaque one keeps its order.
TEST_P(LitLists, ListsOfOneStateDrawAsOneAndAsEachAlone) {
    const auto frame = [this](bool apart) {
        const float objectA[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float objectB[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        CMini3D::enableBlending();
        useTextureRef(art_->red, 0);
        const std::uint32_t before = draws();
        for (int i = 0; i < 3; ++i) {
            // The object's frame is read by none of these lists: a change of it only ends the batch.
            if (apart) rendererEntries.APIDLLsetTransformO2W(i % 2 ? objectB : objectA);
            const std::uint32_t colours[3] = {0xFFFFFFFFu, 0x80000000u, 0x80FFFFFFu};
            drawQuad(-8.0f + 4 * i, 0.0f + 4 * i, colours[i]);
        }
        rendererEndScene();
        CMini3D::disableBlending();
        return threeListsRow(before, apart);
    };
    const std::vector<std::uint32_t> together = frame(false);
    EXPECT_EQ(together, frame(true));
    EXPECT_EQ(together[16 / 3], 0xFF0000u) << "the opaque list alone";
}

// Object lists of one state go to GL as one draw as well, in their order: lit quads at one
// depth, each shaded by its own normal and lying over the one before where they overlap. A
// move of the object between two lists draws the second where it was moved to.
TEST_P(LitLists, ObjectListsOfOneStateDrawAsOneAndAsEachAlone) {
    const auto quad = [](float x0, float x1, float nx, float ny) {
        const float nz = -std::sqrt(1 - nx * nx - ny * ny);
        SVertex v[4] = {{x0, -8, 10, nx, ny, nz, 0, 0},
                        {x1, -8, 10, nx, ny, nz, 1, 0},
                        {x1, 8, 10, nx, ny, nz, 1, 1},
                        {x0, 8, 10, nx, ny, nz, 0, 1}};
        const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyList(v, 4, idx, 2);
    };
    rendererEntries.APIDLLenableLighting(1);
    CMini3D::setLightColor(1, 1, 1);
    const float towardsScene[3] = {0, 0, 1};
    setMini3DLightVector(towardsScene, 0.5f);
    CMini3D::setAmbientLight(0.25f);
    CMini3D::setLightConstants(1, 0, 0);
    const auto frame = [&](bool apart) {
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        useTextureRef(art_->red, 0);
        const std::uint32_t before = draws();
        const float normals[3][2] = {{0, 0}, {0.6f, 0}, {0, 0.8f}};
        for (int i = 0; i < 3; ++i) {
            // No dynamic light is on: a reset changes nothing but ends the batch.
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            quad(-8.0f + 4 * i, 0.0f + 4 * i, normals[i][0], normals[i][1]);
        }
        rendererEndScene();
        return threeListsRow(before, apart);
    };
    const std::vector<std::uint32_t> together = frame(false);
    EXPECT_EQ(together, frame(true));
    EXPECT_NE(pixel(14, 32), pixel(26, 32)) << "the second quad lies over the first";
    EXPECT_NE(pixel(26, 32), pixel(38, 32)) << "the third over the second";

    rendererClear();
    rendererClearZBuffer();
    ASSERT_EQ(rendererBeginScene(), 1);
    const std::uint32_t before = draws();
    quad(-8, 0, 0, 0);
    CMini3D::translateTo(0, 20, 0);
    quad(0, 8, 0, 0);
    rendererEndScene();
    CMini3D::translateTo(0, 0, 0);
    rendererEntries.APIDLLenableLighting(0);
    EXPECT_EQ(draws() - before, 2u);
    EXPECT_NE(pixel(20, 32), 0u);
    EXPECT_EQ(pixel(44, 32), 0u) << "the second quad left the row";
}

// What changes between two lists ends the batch, so the second is drawn with its own state.
TEST_P(LitLists, AChangeBetweenListsDrawsTheSecondWithItsOwnState) {
    struct SCase {
        const char* what;
        void (*between)(LitLists& t);
        std::uint32_t left, right;  // pixels of the first list (left) and the second (right)
        std::uint32_t draws;
    };
    const SCase cases[] = {
        {"nothing", [](LitLists&) {}, 0xFF0000u, 0xFF0000u, 1},
        // Both textures are layers of one pool's array: the lists still go as one draw.
        {"the texture", [](LitLists& t) { useTextureRef(t.art_->green, 0); }, 0xFF0000u, 0x00FF00u, 1},
        {"a texture of another pool", [](LitLists&) { selectChecker("other", 0xFF0000FFu, 0xFF0000FFu, 256); },
         0xFF0000u, 0x0000FFu, 2},
        {"a clear", [](LitLists&) { rendererClear(); }, 0u, 0xFF0000u, 2},
        {"the culling", [](LitLists&) { rendererEntries.APIDLLenableCulling(1); }, 0xFF0000u, 0u, 2},
        // The second list leaves the row looked at.
        {"the view", [](LitLists&) { CMini3D::translateTo(0, 20, 0); }, 0xFF0000u, 0u, 2},
    };
    for (const SCase& c : cases) {
        rendererEntries.APIDLLenableCulling(2);
        CMini3D::translateTo(0, 0, 0);
        rendererClear();
        rendererClearZBuffer();
        ASSERT_EQ(rendererBeginScene(), 1);
        useTextureRef(art_->green, 0);  // both textures held by the library, found again on select
        useTextureRef(art_->red, 0);
        const std::uint32_t before = draws();
        drawQuad(-8, 0, 0xFFFFFFFFu);
        c.between(*this);
        drawQuad(0, 8, 0xFFFFFFFFu);
        rendererEndScene();
        EXPECT_EQ(draws() - before, c.draws) << c.what;
        EXPECT_EQ(pixel(20, 32), c.left) << c.what;
        EXPECT_EQ(pixel(44, 32), c.right) << c.what;
    }
    rendererEntries.APIDLLenableCulling(2);
    CMini3D::translateTo(0, 0, 0);
}

// A list drawn again over the same triangles with another texture, opaque, leaves nothing of
// the first: that one is not drawn, and the frame is the one both draws make. Where the second
// lets the first show, or lies elsewhere, both are drawn.
TEST_P(LitLists, AnOpaqueListOverTheSameTrianglesDrawsInPlaceOfTheOneBelow) {
    struct SCase {
        const char* what;
        bool blending;
        std::uint32_t colour;  // of the second list's vertices
        float shift;           // of the second list's right edge
        std::uint32_t draws;
    };
    const SCase cases[] = {
        {"opaque", false, 0xFFFFFFFFu, 0, 1},
        {"opaque through blending", true, 0xFFFFFFFFu, 0, 1},
        {"translucent", true, 0x80FFFFFFu, 0, 2},
        {"translucent, blending off", false, 0x80FFFFFFu, 0, 1},
        {"elsewhere", false, 0xFFFFFFFFu, -2, 2},
    };
    for (const SCase& c : cases) {
        // apart: a change of nothing the lists read between the select and the second list
        // draws the first before it.
        const auto frame = [&](bool apart) {
            rendererClear();
            rendererClearZBuffer();
            EXPECT_EQ(rendererBeginScene(), 1);
            if (c.blending) CMini3D::enableBlending();
            // Both held by the library, found again on select; the green one in another pool.
            selectChecker("green", 0xFF00FF00u, 0xFF00FF00u, 256);
            useTextureRef(art_->red, 0);
            const std::uint32_t before = draws();
            drawQuad(-8, 8, 0xFFFFFFFFu);
            selectChecker("green", 0xFF00FF00u, 0xFF00FF00u, 256);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            SLitVertex v[4] = {{-8, -8, 10, 0, c.colour, 0, 0, 0},
                               {8 + c.shift, -8, 10, 0, c.colour, 0, 1, 0},
                               {8 + c.shift, 8, 10, 0, c.colour, 0, 1, 1},
                               {-8, 8, 10, 0, c.colour, 0, 0, 1}};
            const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
            CMini3D::drawPolyListD3DL(v, 4, idx, 2);
            rendererEndScene();
            CMini3D::disableBlending();
            EXPECT_EQ(draws() - before, apart ? 2u : c.draws) << c.what;
            return sampledPixels();
        };
        const std::vector<std::uint32_t> pixels = frame(false);
        EXPECT_EQ(pixels, frame(true)) << c.what;
        EXPECT_EQ(pixel(20, 32), c.colour == 0xFFFFFFFFu || !c.blending ? 0x00FF00u : 0x7F8000u) << c.what;
    }
}

// Lists on different textures of one pool go to GL as one draw through the pool's array, and
// the frame is the one their draws one at a time make: magnified, repeated and shrunk checkers,
// under blending with translucent vertices and under fog. Textures sampled through other filters
// (one colour) or kept in another pool are drawn apart.
TEST_P(LitLists, ListsOnTexturesOfOnePoolDrawAsOneAndAsEachAlone) { expectListsOnTexturesOfOnePoolToDrawAsOne(); }

// The same through bilinear filters between mipmap levels, as the program's settings draw the
// terrain.
class FilteredLitLists : public LitLists {
protected:
    void SetUp() override {
        filter_ = 1;
        extraTexturesIni_ = "mipMapFlag=32\n";
        LitLists::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Transforming, FilteredLitLists, ::testing::Values("qeldx8tl.dll"));

TEST_P(FilteredLitLists, ListsOnTexturesOfOnePoolDrawAsOneAndAsEachAlone) {
    expectListsOnTexturesOfOnePoolToDrawAsOne();
}

void LitLists::expectListsOnTexturesOfOnePoolToDrawAsOne() {
    struct SCase {
        const char* what;
        bool blending, fog;
        std::uint32_t colour;  // of the vertices
        const char* second;    // the second list's texture: a checker, "red" (one colour), "other"
        std::uint32_t draws;
    };
    const SCase cases[] = {
        {"opaque", false, false, 0xFFFFFFFFu, "checker b", 1},
        {"translucent, blended", true, false, 0x80C0FFFFu, "checker b", 1},
        {"fogged", false, true, 0xFFFFFFFFu, "checker b", 1},
        {"one colour between", false, false, 0xFFFFFFFFu, "red", 3},
        {"another pool between", false, false, 0xFFFFFFFFu, "other", 3},
    };
    // Quads side by side: u and v run 0..2.5 over the first (repeated), 0..0.7 over the second
    // (magnified), 0..8 over the third (shrunk).
    const auto quad = [](float x0, float x1, float uv, std::uint32_t colour) {
        SLitVertex v[4] = {{x0, -8, 10, 0, colour, 0, 0, 0},
                           {x1, -8, 10, 0, colour, 0, uv, 0},
                           {x1, 8, 10, 0, colour, 0, uv, uv},
                           {x0, 8, 10, 0, colour, 0, 0, uv}};
        const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyListD3DL(v, 4, idx, 2);
    };
    for (const SCase& c : cases) {
        const auto frame = [&](bool apart) {
            rendererClear();
            rendererClearZBuffer();
            EXPECT_EQ(rendererBeginScene(), 1);
            if (c.blending) CMini3D::enableBlending();
            if (c.fog) {
                CMini3D::setFog(0x40, 0x60, 0x80, 5, 30);
                CMini3D::enableFog();
            }
            // All held by the library, found again on select.
            selectChecker("other", 0xFF0000FFu, 0xFFFFFF00u, 256);
            useTextureRef(art_->red, 0);
            selectChecker("checker b", 0xFF2040E0u, 0xFFE0C010u);
            selectChecker("checker a", 0xFFFF0000u, 0xFF00FF00u);
            const std::uint32_t before = draws();
            quad(-8, -3, 2.5f, c.colour);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            if (std::strcmp(c.second, "red") == 0)
                useTextureRef(art_->red, 0);
            else if (std::strcmp(c.second, "other") == 0)
                selectChecker("other", 0xFF0000FFu, 0xFFFFFF00u, 256);
            else
                selectChecker(c.second, 0xFF2040E0u, 0xFFE0C010u);
            quad(-3, 2, 0.7f, c.colour);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            selectChecker("checker a", 0xFFFF0000u, 0xFF00FF00u);
            quad(2, 8, 8, c.colour);
            rendererEndScene();
            CMini3D::disableBlending();
            CMini3D::disableFog();
            EXPECT_EQ(draws() - before, apart ? 3u : c.draws) << c.what;
            return sampledPixels();
        };
        const std::vector<std::uint32_t> together = frame(false);
        EXPECT_EQ(together, frame(true)) << c.what;
        EXPECT_NE(pixel(32, 32), 0u) << c.what << ": the second list is drawn";
    }
}

// Where a list covers the last list of a batch on layers, opaque over the same triangles, that
// one alone is left out and the lists before it are drawn: the frame is the one the three lists'
// draws one at a time make. A translucent list over it lets it show.
TEST_P(LitLists, AListOverTheLastOfABatchOfLayersDrawsInPlaceOfIt) {
    struct SCase {
        const char* what;
        std::uint32_t colour;  // of the covering list's vertices
        std::uint32_t right;   // its pixel
    };
    const SCase cases[] = {{"opaque", 0xFFFFFFFFu, 0x0000FFu}, {"translucent", 0x80FFFFFFu, 0x007F80u}};
    for (const SCase& c : cases) {
        const auto frame = [&](bool apart) {
            rendererClear();
            rendererClearZBuffer();
            EXPECT_EQ(rendererBeginScene(), 1);
            CMini3D::enableBlending();
            selectChecker("cover", 0xFF0000FFu, 0xFF0000FFu, 256);  // held, in another pool
            useTextureRef(art_->green, 0);
            useTextureRef(art_->red, 0);
            const std::uint32_t before = draws();
            drawQuad(-8, 0, 0xFFFFFFFFu);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            useTextureRef(art_->green, 0);
            drawQuad(0, 8, 0xFFFFFFFFu);
            selectChecker("cover", 0xFF0000FFu, 0xFF0000FFu, 256);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            SLitVertex v[4] = {{0, -8, 10, 0, c.colour, 0, 0, 0},
                               {8, -8, 10, 0, c.colour, 0, 1, 0},
                               {8, 8, 10, 0, c.colour, 0, 1, 1},
                               {0, 8, 10, 0, c.colour, 0, 0, 1}};
            const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
            CMini3D::drawPolyListD3DL(v, 4, idx, 2);
            rendererEndScene();
            CMini3D::disableBlending();
            EXPECT_EQ(draws() - before, apart ? 3u : 2u) << c.what;
            return sampledPixels();
        };
        const std::vector<std::uint32_t> together = frame(false);
        EXPECT_EQ(together, frame(true)) << c.what;
        EXPECT_EQ(pixel(20, 32), 0xFF0000u) << c.what << ": the first list";
        EXPECT_EQ(pixel(44, 32), c.right) << c.what << ": the cover over the second";
    }
}

// A box round the eye in one colour, drawn without depth, blending or fog, fills the viewport
// as a clear to its colour does: it is not drawn, and the pixels are the ones the draw gives.
// The reference frame adds a vertex of another colour that no triangle uses, so the box is
// drawn. Where the box is not round the eye, or its faces are culled, it is drawn.
TEST_P(LitLists, ABoxRoundTheEyeInOneColourClearsTheViewportToIt) {
    writeSolidArt("grey", 201, 150, 99);
    STextureRef grey;
    std::strcpy(grey.name, "grey.raw");
    struct SCase {
        const char* what;
        std::uint32_t colour;
        const STextureRef* texture;
        int cull;
        float shift;  // of the box along the view
        bool clears;
    };
    const SCase cases[] = {
        {"grey times grey art", 0xFF8C9DB2u, &grey, 2, 0, true},
        {"odd channels", 0xFE01FF7Fu, &grey, 2, 0, true},
        {"times the green art", 0xFF8C9DB2u, &art_->green, 2, 0, true},
        {"faces kept by culling", 0xFF336699u, &art_->red, 0, 0, true},
        {"faces culled", 0xFF336699u, &art_->red, 1, 0, false},
        {"the eye outside", 0xFF336699u, &art_->red, 2, 30, false},
    };
    for (const SCase& c : cases) {
        const auto frame = [&](bool reference) {
            rendererClear();
            rendererClearZBuffer();
            EXPECT_EQ(rendererBeginScene(), 1);
            rendererEntries.APIDLLenableCulling(c.cull);
            useTextureRef(*const_cast<STextureRef*>(c.texture), 0);
            CMini3D::disableFog();
            CMini3D::setZBufferMode(0);
            constexpr float d = 20;
            SLitVertex v[9];
            for (int k = 0; k < 8; ++k)
                v[k] = SLitVertex{k & 1 ? d : -d, k & 2 ? d : -d, (k & 4 ? d : -d) + c.shift, 0, c.colour, 0, 0.5f, 0.5f};
            v[8] = SLitVertex{0, 0, 10, 0, c.colour ^ 0x00FFFFFFu, 0, 0.5f, 0.5f};
            static const std::uint16_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
            const std::uint32_t before = draws();
            CMini3D::drawPolyListD3DL(v, reference ? 9 : 8, faces, 12);
            rendererEndScene();
            CMini3D::setZBufferMode(192);
            rendererEntries.APIDLLenableCulling(2);
            EXPECT_EQ(draws() - before, reference || !c.clears ? 1u : 0u) << c.what;
            return sampledPixels();
        };
        const std::vector<std::uint32_t> pixels = frame(false);
        EXPECT_EQ(pixels, frame(true)) << c.what;
        if (c.clears) {
            EXPECT_NE(pixel(kSize / 2, kSize / 2), 0u) << c.what << ": the box fills the view";
        }
    }
}

// A texture of the open batch's array selected with no list of the batch's state after it
// leaves the batch on its one texture: the box round the eye in one colour still clears the
// viewport to it.
TEST_P(LitLists, ASelectFollowedByNoListOfTheBatchLeavesItOnItsOneTexture) {
    writeSolidArt("grey", 201, 150, 99);
    writeSolidArt("snow", 255, 255, 255);
    STextureRef grey, snow;
    std::strcpy(grey.name, "grey.raw");
    std::strcpy(snow.name, "snow.raw");
    const auto frame = [&](bool apart) {
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        useTextureRef(grey, 0);
        CMini3D::disableFog();
        CMini3D::setZBufferMode(0);
        constexpr float d = 20;
        SLitVertex v[8];
        for (int k = 0; k < 8; ++k)
            v[k] = SLitVertex{k & 1 ? d : -d, k & 2 ? d : -d, k & 4 ? d : -d, 0, 0xFF8C9DB2u, 0, 0.5f, 0.5f};
        static const std::uint16_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        const std::uint32_t before = draws();
        CMini3D::drawPolyListD3DL(v, 8, faces, 12);
        if (apart) rendererEntries.APIDLLresetDynamicLight();
        useTextureRef(snow, 0);
        CMini3D::setZBufferMode(192);
        CMini3D::enableBlending();
        drawQuad(-8, -4, 0x80FFFFFFu);
        rendererEndScene();
        CMini3D::disableBlending();
        EXPECT_EQ(draws() - before, 1u) << "the box a clear, the blended quad a draw; apart " << apart;
        return sampledPixels();
    };
    // Apart first, which loads the white texture: the second frame's select finds it.
    const std::vector<std::uint32_t> apart = frame(true);
    EXPECT_EQ(frame(false), apart);
    EXPECT_NE(pixel(kSize - 2, 2), 0u) << "the box fills the view";
}

// A list whose fragments are surely opaque is drawn without blending and the alpha test, to the
// pixels it gives with them; where its alpha is in doubt both stay on. The reference frame adds
// to each pre-lit list a vertex of alpha 0 that no triangle uses: the list's pixels are the
// same, but its alpha is no longer known to be 1.
void LitLists::expectSurelyOpaqueListsDrawWithoutBlending() {
    std::uint8_t palette[768] = {};
    palette[3] = 255;  // 1: red
    const std::vector<std::uint8_t> red(32 * 32, 1);
    // Pictures with an opacity map, stored with their alpha: one wholly opaque, one with a
    // texel of none. Both are halved into the texture, the opaque one to alpha 254.
    std::vector<std::uint8_t> opaque(32 * 32, 255), holed(32 * 32, 255);
    holed[32 * 16 + 16] = 0;
    const STextureRecord opaqueRecord("opaque.raw"), holedRecord("holed.raw");
    struct SCase {
        const char* what;
        const STextureRecord* picture;  // else the solid red art, stored without alpha
        const std::vector<std::uint8_t>* opacity;
        std::uint32_t colour;  // of the pre-lit vertices
        int reference;         // of the alpha test
        bool blend, alphaTest;  // left on
        bool drawn;             // the quad shows
    };
    const SCase cases[] = {
        {"opaque texture, opaque vertices", nullptr, nullptr, 0xFFFFFFFFu, 0, false, false, true},
        {"vertex alpha below 1", nullptr, nullptr, 0xFEFFFFFFu, 0, true, false, true},
        {"translucent vertices", nullptr, nullptr, 0x80FFFFFFu, 0, true, false, true},
        {"translucent vertices under the reference", nullptr, nullptr, 0x80FFFFFFu, 128, true, true, false},
        {"vertices of no alpha", nullptr, nullptr, 0x00FFFFFFu, 0, true, true, false},
        {"a reference no alpha passes", nullptr, nullptr, 0xFFFFFFFFu, 255, false, true, false},
        {"texels of alpha 254", &opaqueRecord, &opaque, 0xFFFFFFFFu, 0, true, false, true},
        {"a texel below the reference", &holedRecord, &holed, 0xFFFFFFFFu, 200, true, true, true},
    };
    const auto frame = [&](const SCase& c, bool spare) {
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        rendererEntries.APIDLLsetAlphaRef(c.reference);
        CMini3D::enableBlending();
        if (c.picture) {
            textureEdge = 32;
            const int selected =
                rendererEntries.APIDLLselectTexture(c.picture->bytes, 0, red.data(), palette, c.opacity->data(), 0);
            EXPECT_EQ(selected, 1);
            textureEdge = 0;
        } else {
            useTextureRef(art_->red, 0);
        }
        const std::uint32_t k = c.colour;
        SLitVertex v[5] = {{-8, -8, 10, 0, k, 0, 0, 0},
                           {8, -8, 10, 0, k, 0, 1, 0},
                           {8, 8, 10, 0, k, 0, 1, 1},
                           {-8, 8, 10, 0, k, 0, 0, 1},
                           {0, 0, 10, 0, k & 0xFFFFFFu, 0, 0, 0}};
        const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyListD3DL(v, spare ? 5 : 4, idx, 2);
        rendererEndScene();
        const bool blend = askGL([] { return glIsEnabled(GL_BLEND) != 0; });
        const bool alphaTest = askGL([] { return glIsEnabled(GL_ALPHA_TEST) != 0; });
        CMini3D::disableBlending();
        rendererEntries.APIDLLsetAlphaRef(0);
        return std::make_tuple(sampledPixels(), blend, alphaTest);
    };
    // Object lists: the vertex alpha is the material's.
    const auto objectFrame = [this](float alpha) {
        rendererEntries.APIDLLenableLighting(0);
        rendererEntries.APIDLLsetLightConstants(1, 0, 0, alpha);
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        CMini3D::enableBlending();
        useTextureRef(art_->red, 0);
        SVertex v[4] = {{-8, -8, 10, 0, 0, -1, 0, 0},
                        {8, -8, 10, 0, 0, -1, 1, 0},
                        {8, 8, 10, 0, 0, -1, 1, 1},
                        {-8, 8, 10, 0, 0, -1, 0, 1}};
        const std::uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
        CMini3D::drawPolyList(v, 4, idx, 2);
        rendererEndScene();
        const bool blend = askGL([] { return glIsEnabled(GL_BLEND) != 0; });
        CMini3D::disableBlending();
        rendererEntries.APIDLLsetLightConstants(1, 0, 0, 1);
        return std::make_pair(pixel(kSize / 2, kSize / 2), blend);
    };
    EXPECT_EQ(objectFrame(1), std::make_pair(0xFF0000u, false));
    EXPECT_TRUE(objectFrame(0.5f).second) << "a translucent material";

    for (const SCase& c : cases) {
        const auto [pixels, blend, alphaTest] = frame(c, false);
        const auto [reference, referenceBlend, referenceTest] = frame(c, true);
        EXPECT_EQ(pixels, reference) << c.what;
        EXPECT_EQ(blend, c.blend) << c.what;
        EXPECT_EQ(alphaTest, c.alphaTest) << c.what;
        EXPECT_TRUE(referenceBlend && referenceTest) << c.what << ": the spare vertex keeps both on";
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u) < static_cast<std::ptrdiff_t>(pixels.size()), c.drawn)
            << c.what;
    }
}

TEST_P(LitLists, SurelyOpaqueListsDrawWithoutBlendingToTheSamePixels) { expectSurelyOpaqueListsDrawWithoutBlending(); }

// A pool of more textures than an array holds lies in several arrays: lists on two layers of one
// array go as one draw, lists on layers of two arrays apart, and each frame is the one the lists'
// draws one at a time make.
class ManyLayers : public LitLists {
protected:
    void SetUp() override {
        extraTexturesIni_ = "maxTextures32_565=40\n";
        LitLists::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Transforming, ManyLayers, ::testing::Values("qeldx8tl.dll"));

TEST_P(ManyLayers, ListsOnLayersOfTwoArraysDrawApart) {
    // 34 textures of their own colours, in the pool's entries in the order they are first selected.
    const auto texture = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "layer%d", i);
        const std::uint32_t k = static_cast<std::uint32_t>(i) * 7u;
        selectChecker(name, 0xFF000000u | k << 16 | (255 - k) << 8, 0xFF0000FFu | k << 8);
    };
    for (int i = 0; i < 34; ++i) texture(i);
    struct SCase {
        int left, right;  // the textures of the two lists
        std::uint32_t draws;
    };
    const SCase cases[] = {{30, 31, 1}, {31, 32, 2}, {5, 33, 2}, {32, 33, 1}};
    for (const SCase& c : cases) {
        const auto frame = [&](bool apart) {
            rendererClear();
            rendererClearZBuffer();
            EXPECT_EQ(rendererBeginScene(), 1);
            texture(c.left);
            const std::uint32_t before = draws();
            drawQuad(-8, 0, 0xFFFFFFFFu);
            if (apart) rendererEntries.APIDLLresetDynamicLight();
            texture(c.right);
            drawQuad(0, 8, 0xFFFFFFFFu);
            rendererEndScene();
            EXPECT_EQ(draws() - before, apart ? 2u : c.draws) << c.left << " and " << c.right;
            return sampledPixels();
        };
        const std::vector<std::uint32_t> together = frame(false);
        EXPECT_EQ(together, frame(true)) << c.left << " and " << c.right;
        EXPECT_NE(pixel(20, 32), pixel(44, 32)) << c.left << " and " << c.right;
    }
}

// A list draws with its texture read and its fog applied as its state asks: a texture of
// opaque white, which only multiplies by 1, gives the untextured pixels, any other texture
// changes them, and fog changes both.
TEST_P(LitLists, TextureAndFogShowAsTheStateAsksAndOpaqueWhiteChangesNothing) {
    writeSolidArt("snow", 255, 255, 255);
    writeSolidArt("grey", 201, 150, 99);
    STextureRef snow, grey;
    std::strcpy(snow.name, "snow.raw");
    std::strcpy(grey.name, "grey.raw");
    enum Texture { kNone, kWhite, kGrey, kChecker };
    const auto frame = [&](Texture texture, bool fog) {
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        if (texture == kWhite) useTextureRef(snow, 0);
        if (texture == kGrey) useTextureRef(grey, 0);
        if (texture == kChecker) selectChecker("forms", 0xFF20C040u, 0xFFE0A000u);
        const int flags = CMini3D::renderFlags;
        if (texture == kNone) CMini3D::renderFlags &= ~0x01;
        if (fog) {
            CMini3D::setFog(0x40, 0x60, 0x80, 5, 30);
            CMini3D::enableFog();
        }
        drawQuad(-8, 8, 0xFFC08040u);
        rendererEndScene();
        CMini3D::disableFog();
        CMini3D::renderFlags = flags;
        return sampledPixels();
    };
    for (const bool fog : {false, true}) {
        const std::vector<std::uint32_t> plain = frame(kNone, fog);
        EXPECT_EQ(frame(kWhite, fog), plain) << "fog " << fog;
        EXPECT_NE(frame(kGrey, fog), plain) << "fog " << fog;
        EXPECT_NE(frame(kChecker, fog), plain) << "fog " << fog;
        EXPECT_NE(frame(kChecker, fog), frame(kGrey, fog)) << "fog " << fog;
    }
    EXPECT_NE(frame(kNone, true), frame(kNone, false));
    EXPECT_NE(frame(kWhite, true), frame(kWhite, false));
    EXPECT_NE(frame(kChecker, true), frame(kChecker, false));
}

// A triangle lights the pixels whose centres it covers. Many triangles smaller than a pixel, in
// one list, light those pixels and no others: the list's triangles whose screen box holds no
// centre are left out, and the frame is the one drawing them all would make.
TEST_P(LitLists, TrianglesBetweenPixelCentresAreLeftOutAndTheFrameIsTheSame) {
    // Each case is a triangle clockwise on the screen, in pixels from a pixel's centre (y down),
    // and whether its box (widened by an eighth of a pixel) holds no centre.
    struct SCase {
        const char* what;
        float x[3], y[3];
        bool leftOut;
    };
    const SCase cases[] = {
        {"round the centre", {-0.2f, 0.2f, 0.0f}, {-0.15f, -0.15f, 0.2f}, false},
        {"beside it", {0.2f, 0.6f, 0.4f}, {-0.15f, -0.15f, 0.2f}, true},
        {"half a pixel off both ways", {0.3f, 0.7f, 0.5f}, {0.35f, 0.35f, 0.7f}, true},
        {"a sliver along a row, between centres", {-1.6f, 1.6f, 0.0f}, {0.3f, 0.3f, 0.4f}, true},
        {"a sliver down a column, over three centres", {-0.1f, 0.1f, 0.0f}, {-1.6f, -1.6f, 1.9f}, false},
        {"within the margin of a centre, beside it", {0.05f, 0.45f, 0.25f}, {-0.15f, -0.15f, 0.2f}, false},
        {"a wide one over several centres", {-1.4f, 1.4f, 0.0f}, {-0.6f, -0.6f, 1.3f}, false},
    };
    constexpr int kCases = static_cast<int>(std::size(cases));
    // Cells 4 pixels apart over the 63-pixel viewport, their triangles 10 units in front of the eye.
    const float half = (kSize - 1) / 2.0f, depth = 10;
    std::vector<SLitVertex> v;
    std::vector<std::uint16_t> idx;
    struct SPlaced {
        float x[3], y[3];
        std::uint32_t colour;
    };
    std::vector<SPlaced> placed;
    int leftOut = 0;
    for (int cy = 4; cy <= 56; cy += 4)
        for (int cx = 4; cx <= 56; cx += 4) {
            const SCase& c = cases[placed.size() % kCases];
            SPlaced p{};
            p.colour = 0xFF000000u | static_cast<std::uint32_t>(placed.size() + 1) * 0x010203u;
            for (int k = 0; k < 3; ++k) {
                p.x[k] = static_cast<float>(cx) + c.x[k];
                p.y[k] = static_cast<float>(cy) + c.y[k];
                idx.push_back(static_cast<std::uint16_t>(v.size()));
                v.push_back({(p.x[k] - half) / half * depth, -(p.y[k] - half) / half * depth, depth, 0, p.colour, 0, 0, 0});
            }
            placed.push_back(p);
            leftOut += c.leftOut;
        }
    // The frame expected: each pixel the colour of the triangle over its centre, kept clear of
    // every edge by more than the rasteriser's snap so no tie decides it.
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(kSize) * kSize, 0);
    for (const SPlaced& p : placed)
        for (int y = 0; y < kSize - 1; ++y)
            for (int x = 0; x < kSize - 1; ++x) {
                float side[3];
                for (int k = 0; k < 3; ++k) {
                    const int j = (k + 1) % 3;
                    const float ex = p.x[j] - p.x[k], ey = p.y[j] - p.y[k];
                    side[k] = (ex * (static_cast<float>(y) - p.y[k]) - ey * (static_cast<float>(x) - p.x[k])) /
                              std::hypot(ex, ey);
                }
                const float least = std::min({side[0], side[1], side[2]});
                const bool inBox = x >= std::min({p.x[0], p.x[1], p.x[2]}) && x <= std::max({p.x[0], p.x[1], p.x[2]}) &&
                                   y >= std::min({p.y[0], p.y[1], p.y[2]}) && y <= std::max({p.y[0], p.y[1], p.y[2]});
                if (inBox && std::fabs(least) < 0.02f) ADD_FAILURE() << "a centre on an edge at " << x << ", " << y;
                if (least > 0) expected[static_cast<std::size_t>(y) * kSize + x] = p.colour & 0xFFFFFFu;
            }
    rendererClear();
    rendererClearZBuffer();
    ASSERT_EQ(rendererBeginScene(), 1);
    const int flags = CMini3D::renderFlags;
    CMini3D::renderFlags &= ~0x01;
    const std::uint32_t before = rendererCounter(kTrianglesLeftOut);
    CMini3D::drawPolyListD3DL(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(placed.size()));
    rendererEndScene();
    CMini3D::renderFlags = flags;
    EXPECT_EQ(rendererCounter(kTrianglesLeftOut) - before, static_cast<std::uint32_t>(leftOut));
    ASSERT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    std::vector<std::uint32_t> frame(expected.size());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::memcpy(&frame[static_cast<std::size_t>(y) * kSize + x], rowTable[y] + x * 4, 4);
            frame[static_cast<std::size_t>(y) * kSize + x] &= 0xFFFFFFu;
        }
    rendererEntries.APIDLLunlockFrame(0);
    // A pixel that differs names its cell's case.
    int differing = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] == expected[i] || differing++ > 0) continue;
        const int x = static_cast<int>(i % kSize), y = static_cast<int>(i / kSize);
        const int cell = (std::clamp((y + 2) / 4, 1, 14) - 1) * 14 + std::clamp((x + 2) / 4, 1, 14) - 1;
        ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << frame[i] << " for " << expected[i]
                      << ": " << cases[cell % kCases].what;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint32_t p) { return p != 0; }), 40);
}

// Where the window is the frame's size the frame is shown straight (drawn into the window, or
// into buffers of the library's that a thread of its own puts into the window), else drawn into
// a frame buffer of the library's and scaled: a frame of lists in a viewport off the middle, one
// that clears its viewport, pre-transformed rectangles, 2D over the scene and pixels written
// into the locked frame comes out the same pixel for pixel either way, and stays after the
// present.
TEST_P(LitLists, AFrameDrawnStraightIntoTheWindowIsTheFrameOfItsOwnBuffer) {
    void* window = sharedGLWindow();
    const CWindowSizeKept restore(window);
    const auto frame = [this, window](int windowSize) {
        platform::setGLWindowSize(window, windowSize, windowSize);
        EXPECT_EQ(setRendererVideoMode(kSize, kSize, 32), 1);
        mapSoftware();
        const GLint target = askGL([] {
            GLint t = -1;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &t);
            return t;
        });
        if (windowSize != kSize) {
            EXPECT_NE(target, 0) << "the window is the target only at the frame's size";
        }
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        // Lists in a viewport in the upper left, the second blended over the first.
        CMini3D::setViewport(6, 3, 41, 28);
        CMini3D::setProjectionScale(1);
        CMini3D::enableBlending();
        selectChecker("window1", 0xFF20C040u, 0xFFE0A000u);
        drawQuad(-8, 4, 0xFFFFFFFFu);
        selectChecker("window2", 0x80FF00FFu, 0xFF0000FFu);
        drawQuad(-2, 8, 0xC0FFFFFFu);
        CMini3D::disableBlending();
        // A box round the eye in one colour in a viewport lower down: it clears that viewport.
        CMini3D::setViewport(30, 40, 57, 61);
        CMini3D::setProjectionScale(1);
        useTextureRef(art_->red, 0);
        CMini3D::disableFog();
        CMini3D::setZBufferMode(0);
        SLitVertex box[8];
        for (int k = 0; k < 8; ++k)
            box[k] = SLitVertex{k & 1 ? 20.0f : -20.0f, k & 2 ? 20.0f : -20.0f, k & 4 ? 20.0f : -20.0f,
                                0, 0xFF336699u, 0, 0.5f, 0.5f};
        static const std::uint16_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        CMini3D::drawPolyListD3DL(box, 8, faces, 12);
        CMini3D::setZBufferMode(192);
        lookAlongDepth();
        drawRect({2, 33, 13, 60}, 0, 1, 0.5f, 1, 0);
        drawRect({50.5f, 2.25f, 62, 9.75f}, 1, 1, 0, 1, 0);
        rendererEndScene();
        // 2D over the scene, and pixels written into the locked frame.
        setClipWindow(0, 0, kSize - 1, kSize - 1);
        colorTable32[3] = 0x00FF8000u;
        EXPECT_EQ(lockScreenFrame(), 1);
        fillRect(44, 12, 53, 17, 3);
        reinterpret_cast<std::uint32_t*>(rowTable[0])[63] = 0x00A0B0C0u;
        unlockScreenFrame(0);
        rendererPresent(0);
        EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
        reinterpret_cast<std::uint32_t*>(rowTable[63])[0] = 0x00010203u;
        rendererEntries.APIDLLunlockFrame(0);
        EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(rowTable[y])[x] & 0xFFFFFFu);
        rendererEntries.APIDLLunlockFrame(0);
        return pixels;
    };
    const std::vector<std::uint32_t> own = frame(kSize + 16), straight = frame(kSize);
    for (std::size_t i = 0; i < own.size(); ++i)
        ASSERT_EQ(straight[i], own[i]) << "pixel " << i % kSize << ", " << i / kSize;
    const auto at = [&straight](int x, int y) { return straight[static_cast<std::size_t>(y) * kSize + x]; };
    EXPECT_EQ(at(63, 0), 0xA0B0C0u) << "row 0 is the top";
    EXPECT_EQ(at(0, 63), 0x010203u);
    EXPECT_EQ(at(48, 14), 0xFF8000u) << "the 2D";
    EXPECT_EQ(at(5, 40), 0x00FF80u) << "a rectangle of the scene";
    EXPECT_EQ(at(40, 50), 0x330000u) << "the cleared viewport, times the red art";
    EXPECT_EQ(at(28, 50), 0u) << "beside it";
    EXPECT_NE(at(20, 15), 0u) << "the lists in their viewport";
    EXPECT_EQ(at(3, 15), 0u) << "left of it";
}

class FixedLitLists : public LitLists {
protected:
    void SetUp() override {
        extraIni_ = "useFixedFunctionPipe=1\n";
        LitLists::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Transforming, FixedLitLists, ::testing::Values("qeldx8tl.dll"));

TEST_P(FixedLitLists, SurelyOpaqueListsDrawWithoutBlendingToTheSamePixels) {
    expectSurelyOpaqueListsDrawWithoutBlending();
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
    using List = int (*)(const SVertex*, int, const std::uint16_t*, int, int);
    reinterpret_cast<List>(platform::getProcAddress(rendererLibrary, "APIDLLpolyList"))(v, 3, cw, 1, 0x01);
    rendererEndScene();
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 150, 3) << "a normal against +x is fully lit";
}

// Type 1 on the fixed stages: the dot product of the normal map (slot 1) with the lit colour,
// the ambient texture factor added, times the base texel (slot 0).
TEST_P(FixedPipeline, DotProductTypeAddsTheAmbientFactor) {
    drawTriangle(false, 2, [] {
        static std::vector<std::uint8_t> pixels(32 * 32, 1), opacity(32 * 32, 255);
        std::uint8_t palette[768] = {};
        palette[3] = 204, palette[4] = 128, palette[5] = 230;
        std::uint8_t record[80] = {};
        std::memcpy(record + 8, "dot3map.raw", 12);
        rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, opacity.data(), 1);
        rendererEntries.APIDLLsetMultiTextureBlend(1);
    });
    rendererEntries.APIDLLsetMultiTextureBlend(0);
    auto decoded = [](int b) { return static_cast<float>(b) / 255.0f * 2 - 1; };
    const float lit = decoded(191);  // sun 0.5 and ambient 0.25 on the vertices, as a byte
    const float d = lit * (decoded(204) + decoded(128) + decoded(230));
    const float scale = d + 63.0f / 255.0f;
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), scale * 200, 4);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), scale * 100, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), scale * 40, 4);
}

class FixedPipelineCube : public LitTriangle {
protected:
    void SetUp() override {
        extraIni_ = "useFixedFunctionPipe=1\ncubeMapCount=1\nrenderTextureSize=32\n";
        LitTriangle::SetUp();
    }
    void TearDown() override {
        if (bound_) rendererEntries.APIDLLsetMultiTextureBlend(0);
        LitTriangle::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Transforming, FixedPipelineCube, ::testing::Values("qeldx8tl.dll"));

// Without programs the bump cube type modulates stage 0 (slot 1's texture) by the lit colour
// and leaves the cube map on stage 3 out.
TEST_P(FixedPipelineCube, BumpCubeTypeUsesStageZeroOnly) {
    for (int face = 0; face < 6; ++face) {
        ASSERT_EQ(rendererEntries.APIDLLbeginCubeMapRender(0, face), 1);
        rendererEntries.APIDLLsetViewport(0, 0, 32, 32, 1, 1000);
        ASSERT_EQ(rendererBeginScene(), 1);
        drawRect({0, 0, 32, 32}, 0, 1, 0, 1, 0);
        rendererEndScene();
        rendererEntries.APIDLLendCubeMapRender();
    }
    rendererEntries.APIDLLselectCubeTexture(0, 2);
    drawTriangle(false, 2, [] {
        rendererEntries.APIDLLselectTextureByHandle(rendererEntries.APIDLLgetTextureHandle(), 1);
        rendererEntries.APIDLLsetMultiTextureBlend(4);
    });
    const std::uint32_t p = pixel(32, 36);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 150, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 75, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 3);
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
    const GLint texture = askGL([] {
        GLint t = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
        return t;
    });
    ASSERT_NE(texture, 0);
    const auto isTexture = [texture] { return askGL([texture] { return glIsTexture(static_cast<GLuint>(texture)) != 0; }); };
    ASSERT_TRUE(isTexture());
    ASSERT_TRUE(libraryVideoRenderer().saveVideo());
    EXPECT_FALSE(isTexture()) << "textures go with the device";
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

namespace {

// A quad facing the eye, u growing along +x and v along +y, drawn as a stored mesh with its
// tangent basis: a normal map of one texel value on slot 1 and a base colour on slot 0.
class BumpQuad : public Renderer {
protected:
    // The map's normal in the tangent space (along S, T and the vertex normal).
    static constexpr float kNormal[3] = {0.6f, 0.0f, 0.8f};
    static constexpr std::uint8_t kBase[3] = {200, 100, 40};
    static constexpr float kAmbient = 0.1f;
    static constexpr float kSun = 0.5f;

    void SetUp() override {
        extraIni_ = "cubeMapCount=1\nrenderTextureSize=32\n";
        Renderer::SetUp();
    }
    void TearDown() override {
        if (bound_) {
            CMini3D::setMultiTextureBlend(0);
            for (int h : handles_) rendererEntries.APIDLLfreeOptimizedMesh(h);
        }
        Renderer::TearDown();
    }

    static std::uint8_t encoded(float c) { return static_cast<std::uint8_t>(std::lround((c + 1) * 0.5f * 255)); }
    static float decoded(std::uint8_t b) { return static_cast<float>(b) / 255.0f * 2 - 1; }

    void selectTextures() {
        std::vector<std::uint8_t> pixels(32 * 32, 1), opacity(32 * 32, 255);
        std::uint8_t palette[768] = {};
        std::uint8_t record[80] = {};
        textureEdge = 32;
        for (int k = 0; k < 3; ++k) palette[3 + k] = encoded(kNormal[k]);
        std::memcpy(record + 8, "bumpmap.raw", 12);
        rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, opacity.data(), 1);
        for (int k = 0; k < 3; ++k) palette[3 + k] = kBase[k];
        std::memcpy(record + 8, "bumpbase.raw", 13);
        rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, opacity.data(), 0);
    }

    // Every face of cube texture 0 one colour, bound to slot 2.
    void fillCube(float red, float green, float blue) {
        const float same[6][3] = {{red, green, blue}, {red, green, blue}, {red, green, blue},
                                  {red, green, blue}, {red, green, blue}, {red, green, blue}};
        fillCube(same);
    }
    // Face by face (+x, -x, +y, -y, +z, -z).
    void fillCube(const float (&colours)[6][3]) {
        for (int face = 0; face < 6; ++face) {
            ASSERT_EQ(rendererEntries.APIDLLbeginCubeMapRender(0, face), 1);
            rendererEntries.APIDLLsetViewport(0, 0, 32, 32, 1, 1000);
            ASSERT_EQ(rendererBeginScene(), 1);
            drawRect({0, 0, 32, 32}, colours[face][0], colours[face][1], colours[face][2], 1, 0);
            rendererEndScene();
            rendererEntries.APIDLLendCubeMapRender();
        }
        rendererEntries.APIDLLselectCubeTexture(0, 2);
    }

    int allocMesh(bool withBasis) {
        const int h = rendererEntries.APIDLLallocOptimizedMesh(4, 1, 0, withBasis ? 1 : 0);
        EXPECT_NE(h, 0);
        handles_.push_back(h);
        return h;
    }

    // Draws the quad in the blend type through the pipeline, lit along `travel` (the
    // direction the light travels, in the quad's frame); the centre pixel.
    std::uint32_t draw(int handle, std::uint32_t& state, int blendType, const float travel[3], bool withBasis = true) {
        selectTextures();
        rendererEntries.APIDLLenableLighting(1);
        rendererEntries.APIDLLenableCulling(2);
        CMini3D::setViewport(0, 0, kSize - 1, kSize - 1);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
        CMini3D::translateTo(origin_[0], 0, origin_[1]);
        // The object-to-world matrix the pipeline's object transforms would send: no turn,
        // the origin as the translation.
        const float objectToWorld[16] = {
            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(origin_[0]), 0, static_cast<float>(origin_[1]), 1};
        rendererEntries.APIDLLsetTransformO2W(objectToWorld);
        CMini3D::setLightColor(1, 1, 1);
        setMini3DLightVector(travel, kSun);
        CMini3D::setAmbientLight(kAmbient);
        CMini3D::setLightConstants(1, 0, 0);
        CMini3D::setMultiTextureBlend(blendType);
        SVertex v[4] = {{-5, -5, 10, 0, 0, -1, 0, 0},
                        {5, -5, 10, 0, 0, -1, 1, 0},
                        {5, 5, 10, 0, 0, -1, 1, 1},
                        {-5, 5, 10, 0, 0, -1, 0, 1}};
        for (SVertex& corner : v) {
            corner.x -= static_cast<float>(origin_[0]);
            corner.z -= static_cast<float>(origin_[1]);
        }
        const std::uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        SUVBasisVectors basis[4];
        computeTangentBasis(v, 4, idx, 2, basis);
        void* mesh = reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
        rendererClear();
        rendererClearZBuffer();
        EXPECT_EQ(rendererBeginScene(), 1);
        CMini3D::drawOptimizedMesh(mesh, state, v, 4, idx, 2, withBasis ? basis : nullptr);
        rendererEndScene();
        return pixel(kSize / 2, kSize / 2);
    }

    // The dot product of the map's normal with the sun in the quad's tangent frame
    // (S = +x, T = +y, N = the vertex normal, -z), then the ambient colour added, times
    // the base texel.
    static void bumpFormula(const float travel[3], float out[3]) {
        const float length = std::sqrt(travel[0] * travel[0] + travel[1] * travel[1] + travel[2] * travel[2]);
        const float sun[3] = {-travel[0] / length, -travel[1] / length, -travel[2] / length};
        const float tangentSun[3] = {sun[0], sun[1], -sun[2]};
        float d = 0;
        for (int k = 0; k < 3; ++k) d += decoded(encoded(kNormal[k])) * tangentSun[k];
        d = std::clamp(d, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k) out[k] = std::min(1.0f, d + kAmbient) * kBase[k];
    }

    static void expectColour(std::uint32_t p, const float expected[3], const char* what) {
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), expected[0], 3) << what;
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), expected[1], 3) << what;
        EXPECT_NEAR(static_cast<int>(p & 0xFF), expected[2], 3) << what;
    }

    std::vector<int> handles_;
    // The object's origin (x, z) in the world; the quad is placed so that it stays centred
    // 10 ahead of the eye.
    double origin_[2] = {0, 0};
};
INSTANTIATE_TEST_SUITE_P(Transforming, BumpQuad, ::testing::Values("qeldx8tl.dll"));

TEST_P(BumpQuad, LightFromEachDirectionFollowsTheDotProductFormula) {
    struct SCase {
        float travel[3];
        const char* what;
    };
    const SCase cases[] = {
        {{0, 0, 1}, "head-on: the map's z share"},
        {{0.6f, 0, 0.8f}, "from the side the map leans away from"},
        {{-0.6f, 0, 0.8f}, "along the map's normal: saturated, ambient on top stays at the texel"},
    };
    const int handle = allocMesh(true);
    std::uint32_t seen[3];
    for (int i = 0; i < 3; ++i) {
        std::uint32_t state = 0;
        seen[i] = draw(handle, state, 1, cases[i].travel);
        float expected[3];
        bumpFormula(cases[i].travel, expected);
        expectColour(seen[i], expected, cases[i].what);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
}

TEST_P(BumpQuad, BlendTypeSelectsThePrograms) {
    fillCube(0, 1, 0);
    const float headOn[3] = {0, 0, 1};
    float bump[3];
    bumpFormula(headOn, bump);
    // Plain: the base texel lit by sun and ambient from the vertex normal.
    const float plain[3] = {(kSun + kAmbient) * kBase[0], (kSun + kAmbient) * kBase[1], (kSun + kAmbient) * kBase[2]};
    // Specular: a grey highlight from the half vector of sun and eye, made at the corners
    // and met at the centre along the normal, shortened by the corners' slant.
    const float corner = std::sqrt(5.0f * 5 + 5 * 5 + 10 * 10);
    const float half[3] = {-5 / corner, -5 / corner, -10 / corner - 1};
    const float alongNormal = -half[2] / std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    const float s = std::pow(decoded(encoded(kNormal[2])) * alongNormal, 8.0f) * 255;
    const float specular[3] = {s, s, s};
    // Cube: the cube's green times the lit colour.
    const float cube[3] = {0, (kSun + kAmbient) * 255, 0};
    struct SCase {
        int blendType;
        const float* expected;
    };
    const SCase cases[] = {{0, plain}, {1, bump}, {2, specular}, {4, cube}};
    const int handle = allocMesh(true);
    for (const SCase& c : cases) {
        std::uint32_t state = 0;
        const std::uint32_t p = draw(handle, state, c.blendType, headOn);
        expectColour(p, c.expected, ("blend type " + std::to_string(c.blendType)).c_str());
    }
}

TEST_P(BumpQuad, CubeMapReflectsTheWorldViewRayAboutTheNormal) {
    // The quad stays 10 ahead of the eye, facing it, wherever the object's origin is: the
    // ray reflected at its centre goes back along -z. A ray taken from the eye's place in the
    // object's own frame would lean towards +x once the origin moves sideways.
    const float faces[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    fillCube(faces);
    const float headOn[3] = {0, 0, 1};
    struct SCase {
        double origin[2];
        const char* what;
    };
    const SCase cases[] = {{{0, 0}, "object frame is the world's"},
                           {{20, 0}, "object origin to the side"},
                           {{0, -5}, "object origin along the view"}};
    const int handle = allocMesh(false);
    for (const SCase& c : cases) {
        origin_[0] = c.origin[0];
        origin_[1] = c.origin[1];
        std::uint32_t state = 0;
        EXPECT_EQ(draw(handle, state, 3, headOn), 0xFF00FFu) << c.what << ": the -z face";
    }
}

TEST_P(BumpQuad, PreLitListCarriesTheVectorInItsColour) {
    // The host's colour holds the tangent-space light vector, biased: head-on here.
    selectTextures();
    rendererEntries.APIDLLsetMultiTextureBlend(1);
    rendererEntries.APIDLLenableLighting(1);
    rendererEntries.APIDLLsetLightColor(1, 1, 1);
    rendererEntries.APIDLLsetAmbientLight(kAmbient);
    rendererEntries.APIDLLenableCulling(2);
    rendererEntries.APIDLLsetViewport(0, 0, kSize, kSize, 1, 1000);
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float light[3] = {0, 0, 1}, eye[3] = {0, 0, 0};
    rendererEntries.APIDLLsetTransform(view, 1, 1, 0, light, eye);
    const std::uint32_t vector = 0xFF000000u | (128u << 16) | (128u << 8) | 255u;
    SLitVertex v[4] = {{-5, -5, 10, 0, vector, 0, 0, 0},
                       {5, -5, 10, 0, vector, 0, 1, 0},
                       {5, 5, 10, 0, vector, 0, 1, 1},
                       {-5, 5, 10, 0, vector, 0, 0, 1}};
    const std::uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    rendererEntries.APIDLLpolyListD3DL(v, 4, idx, 2, 0x01);
    rendererEndScene();
    const float lit[3] = {decoded(128), decoded(128), decoded(255)};
    float d = 0;
    for (int k = 0; k < 3; ++k) d += decoded(encoded(kNormal[k])) * lit[k];
    const float expected[3] = {(d + kAmbient) * kBase[0], (d + kAmbient) * kBase[1], (d + kAmbient) * kBase[2]};
    expectColour(pixel(kSize / 2, kSize / 2), expected, "bump program on the pre-lit list");
    rendererEntries.APIDLLsetMultiTextureBlend(0);
}

TEST_P(BumpQuad, StoredMeshUploadsItsBasisOnceAndAgainAfterReactivation) {
    const float headOn[3] = {0, 0, 1};
    float bump[3];
    bumpFormula(headOn, bump);
    const int handle = allocMesh(true);
    std::uint32_t state = 0;
    expectColour(draw(handle, state, 1, headOn), bump, "first draw");
    EXPECT_EQ(state, 1u | 4u) << "vertices and basis uploaded";
    expectColour(draw(handle, state, 1, headOn, false), bump, "the kept basis serves later draws");
    ASSERT_TRUE(libraryVideoRenderer().saveVideo());
    ASSERT_TRUE(libraryVideoRenderer().restoreVideo());
    expectColour(draw(handle, state, 1, headOn), bump, "remade after reactivation");
    EXPECT_EQ(state, 1u | 4u);
}

TEST_P(BumpQuad, MeshWithoutBasisDrawsAndStaysInBlendTypeZero) {
    const float headOn[3] = {0, 0, 1};
    const float plain[3] = {(kSun + kAmbient) * kBase[0], (kSun + kAmbient) * kBase[1], (kSun + kAmbient) * kBase[2]};
    const int handle = allocMesh(false);
    std::uint32_t state = 0;
    expectColour(draw(handle, state, 1, headOn), plain, "drawn as blend type 0, with the base texture");
    EXPECT_EQ(state, 1u) << "no basis buffer to fill";
    ASSERT_EQ(rendererBeginScene(), 1);
    EXPECT_EQ(drawRect({0, 0, 8, 8}, 1, 1, 1, 1, 0), 1) << "a pre-transformed list is no longer refused";
    rendererEndScene();
}

TEST_P(BumpQuad, MeshDrawnWithMoreVerticesThanItHoldsDrawsThePlainWay) {
    const float headOn[3] = {0, 0, 1};
    const float plain[3] = {(kSun + kAmbient) * kBase[0], (kSun + kAmbient) * kBase[1], (kSun + kAmbient) * kBase[2]};
    const int handle = rendererEntries.APIDLLallocOptimizedMesh(3, 1, 0, 0);
    ASSERT_NE(handle, 0);
    handles_.push_back(handle);
    std::uint32_t state = 0;
    expectColour(draw(handle, state, 0, headOn, false), plain, "the whole quad, lit");
    EXPECT_EQ(state, 0u) << "nothing copied into the three-vertex buffer";
}

}  // namespace

namespace {

// The frame's rows as X8R8G8B8, read through one lock.
std::vector<std::uint32_t> lockedFrame(int width, int height) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
    EXPECT_EQ(rendererEntries.APIDLLlockFrame(), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, rowTable[y] + x * 4, 4);
            frame[static_cast<std::size_t>(y) * width + x] = p & 0xFFFFFFu;
        }
    rendererEntries.APIDLLunlockFrame(0);
    return frame;
}

// The menu bar over a frame the renderer drew: the bar is read back from the locked frame,
// the scene stays beneath it, and the software frame (here without the bar) is not copied.
TEST_P(Renderer, MenuBarDrawsIntoTheLockedFrameOverTheScene) {
    for (int i = 0; i < 256; ++i) {
        vgaPalette[i * 3] = static_cast<std::uint8_t>(i);
        vgaPalette[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
        vgaPalette[i * 3 + 2] = static_cast<std::uint8_t>(i / 2);
    }
    setColorTable16();
    clipLeft = clipTop = 0;
    clipRight = clipBottom = kSize - 1;
    clipWidth = clipHeight = kSize;
    CMenuBar bar;
    bar.addMenu(1, "Fly");
    bar.setSize(kSize, bar.height);
    const int barRows = bar.height;

    // The bar as the software frame gets it, then a software frame without it.
    std::fill(software_.begin(), software_.end(), 0x00FF00u);
    bar.draw();
    std::vector<std::uint32_t> expected(software_.begin(), software_.begin() + kSize * barRows);
    for (std::uint32_t& p : expected) p &= 0xFFFFFFu;
    ASSERT_NE(std::count(expected.begin(), expected.end(), 0x00FF00u), kSize * barRows) << "the bar drew nothing";
    std::fill(software_.begin(), software_.end(), 0x00FF00u);

    rendererClear();
    ASSERT_EQ(rendererBeginScene(), 1);
    drawRect({0, 0, kSize, kSize}, 0, 0, 1, 1, 0);
    rendererEndScene();
    EXPECT_EQ(software_[2 * kSize + 2], 0x00FF00u);
    drawOverFrame([&] { bar.draw(); });
    EXPECT_EQ(rowTable[0], reinterpret_cast<std::uint8_t*>(&software_[0])) << "host rows restored";
    EXPECT_EQ(software_[2 * kSize + 2], 0x00FF00u) << "the bar went into the locked frame only";
    rendererPresent(0);

    const std::vector<std::uint32_t> frame = lockedFrame(kSize, kSize);
    // Without a theme the bar draws only its text; the scene shows between the letters.
    for (int y = 0; y < barRows; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t want = expected[y * kSize + x] == 0x00FF00u ? 0x0000FFu : expected[y * kSize + x];
            ASSERT_EQ(frame[y * kSize + x], want) << "bar pixel " << x << ", " << y;
        }
    EXPECT_EQ(frame[40 * kSize + 32], 0x0000FFu) << "the scene under the bar, not the software frame";
}

}  // namespace
