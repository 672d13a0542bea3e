// The renderer library under Mesa: triangles through the 3D pipeline and the binding against
// the library's own entry called directly; a stored mesh in the bump blend types against the
// same mesh plainly lit; one changed render-flag bit against a constant flag word; and the
// frame lock used for 2D drawing at 1024 x 768 against a plain copy of the same bytes. Runs where a GL display is offered (xvfb-run); else every case skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "platform/system.h"
#include "platform/window.h"

namespace renderer_bench {

platform::LResult quiet(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

std::vector<std::uint32_t> software;
int modeWidth = 0, modeHeight = 0;

using PolyList = int (*)(const SVertex*, int, const std::uint16_t*, int, int);
PolyList directPolyList = nullptr;

// Binds qeldx8tl to a window at this size once per size; false when there is no GL display.
bool bindRenderer(int width, int height) {
    static bool ready = [] {
        if (!std::getenv("DISPLAY") || !platform::initVideo()) return false;
        static std::string folder = std::filesystem::temp_directory_path() / "zylrendererbenchXXXXXX";
        if (!mkdtemp(folder.data())) return false;
        std::filesystem::current_path(folder);
        std::filesystem::create_directories("system");
        std::ofstream("system/render.ini")
            << "[Graphics]\nwindowMode=1\ncubeMapCount=1\nrenderTextureSize=64\n[Textures]\nmaxTextures64=4\n";
        platform::WindowHandle w = platform::createWindow("bench", quiet);
        if (!w || !platform::glWindow(w)) return false;
        useDirect3D = 1;
        rendererVideoCard = ditherFlag = useAGPFlag = 0;
        filterFlag = 1;
        setRendererDllName("qeldx8tl.dll");
        if (!initRenderer(platform::glWindow(w))) return false;
        directPolyList = reinterpret_cast<PolyList>(platform::getProcAddress(rendererLibrary, "APIDLLpolyList"));
        return directPolyList != nullptr;
    }();
    if (!ready) return false;
    if (modeWidth != width || modeHeight != height) {
        software.assign(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y) rowTable[y] = reinterpret_cast<std::uint8_t*>(&software[y * width]);
        xSize = width;
        ySize = height;
        bitsPerPixel = 32;
        if (!setRendererVideoMode(width, height, 32)) return false;
        modeWidth = width;
        modeHeight = height;
    }
    return true;
}

// A textured, lit grid of triangles filling the view at depth 10.
struct SMesh {
    std::vector<SVertex> vertices;
    std::vector<std::uint16_t> indices;
};

SMesh makeMesh(int vertexCount) {
    SMesh m;
    for (int i = 0; i < vertexCount / 3; ++i) {
        const float x = static_cast<float>(i % 40) * 0.5f - 10, y = static_cast<float>(i / 40 % 40) * 0.5f - 10;
        const SVertex a{x, y, 10, 0, 0, -1, 0, 0}, b{x + 0.5f, y, 10, 0, 0, -1, 1, 0},
            c{x, y + 0.5f, 10, 0, 0, -1, 0, 1};
        m.vertices.push_back(a);
        m.vertices.push_back(c);
        m.vertices.push_back(b);
        for (int k = 0; k < 3; ++k) m.indices.push_back(static_cast<std::uint16_t>(i * 3 + k));
    }
    return m;
}

void setUpView() {
    std::vector<std::uint8_t> pixels(64 * 64, 1);
    std::uint8_t palette[768] = {};
    palette[3] = 200;
    std::uint8_t record[80] = {};
    std::memcpy(record + 8, "bench.raw", 10);
    textureEdge = 64;
    rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, nullptr, 0);
    rendererEntries.APIDLLenableLighting(1);
    CMini3D::setViewport(0, 0, static_cast<float>(modeWidth - 1), static_cast<float>(modeHeight - 1));
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
    const float down[3] = {0, 0, 1};
    setMini3DLightVector(down, 0.6f);
    CMini3D::setAmbientLight(0.3f);
}

// Waits for the rasteriser: a lock reads the frame back.
void finishFrame() {
    rendererEntries.APIDLLlockFrame();
    rendererEntries.APIDLLunlockFrame(0);
}

void BM_TrianglesThroughPipeline(benchmark::State& state) {
    if (!bindRenderer(256, 256)) return state.SkipWithError("no GL display");
    setUpView();
    SMesh mesh = makeMesh(5000);
    const int triangles = static_cast<int>(mesh.indices.size() / 3);
    for (auto _ : state) {
        rendererBeginScene();
        CMini3D::drawPolyList(mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                              triangles);
        rendererEndScene();
        finishFrame();
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_TrianglesThroughPipeline)->Unit(benchmark::kMillisecond);

// Baseline: the library's entry called directly with the same transform already sent.
void BM_TrianglesDirect(benchmark::State& state) {
    if (!bindRenderer(256, 256)) return state.SkipWithError("no GL display");
    setUpView();
    SMesh mesh = makeMesh(5000);
    const int triangles = static_cast<int>(mesh.indices.size() / 3);
    rendererBeginScene();
    CMini3D::drawPolyList(mesh.vertices.data(), 3, mesh.indices.data(), 1);  // sends the transform
    rendererEndScene();
    const int flags = renderFlagWord;
    for (auto _ : state) {
        rendererBeginScene();
        directPolyList(mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data(), triangles,
                       flags);
        rendererEndScene();
        finishFrame();
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_TrianglesDirect)->Unit(benchmark::kMillisecond);

// A stored mesh of 5,000 vertices with its basis, drawn in the blend type of the argument
// (1 bump, 2 bump specular, 4 bump cube map) and, in the same iteration, in blend type 0 as
// the plainly lit baseline. "ratio" is bump time over plain time; the rates are triangles per
// second of each.
void BM_BumpMeshTriangles(benchmark::State& state) {
    if (!bindRenderer(256, 256)) return state.SkipWithError("no GL display");
    setUpView();
    std::vector<std::uint8_t> pixels(64 * 64, 1);
    std::uint8_t palette[768] = {};
    palette[3] = 160, palette[4] = 128, palette[5] = 230;
    std::uint8_t record[80] = {};
    std::memcpy(record + 8, "benchbump.raw", 14);
    textureEdge = 64;
    rendererEntries.APIDLLselectTexture(record, 0, pixels.data(), palette, nullptr, 1);
    rendererEntries.APIDLLselectCubeTexture(0, 2);
    SMesh mesh = makeMesh(5000);
    const int count = static_cast<int>(mesh.vertices.size());
    const int triangles = static_cast<int>(mesh.indices.size() / 3);
    std::vector<SUVBasisVectors> basis(mesh.vertices.size());
    computeTangentBasis(mesh.vertices.data(), count, mesh.indices.data(), triangles, basis.data());
    const int handle = rendererEntries.APIDLLallocOptimizedMesh(count, 1, 0, 1);
    if (!handle) return state.SkipWithError("no stored mesh");
    void* meshHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
    std::uint32_t upload = 0;
    auto drawIn = [&](int blendType) {
        CMini3D::setMultiTextureBlend(blendType);
        const auto start = std::chrono::steady_clock::now();
        rendererBeginScene();
        CMini3D::drawOptimizedMesh(meshHandle, upload, mesh.vertices.data(), count, mesh.indices.data(), triangles,
                                   basis.data());
        rendererEndScene();
        finishFrame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const int blendType = static_cast<int>(state.range(0));
    double bump = 0, plain = 0;
    for (auto _ : state) {
        plain += drawIn(0);
        bump += drawIn(blendType);
    }
    CMini3D::setMultiTextureBlend(0);
    rendererEntries.APIDLLfreeOptimizedMesh(handle);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = plain > 0 ? bump / plain : 0;
    state.counters["bump_tris_per_s"] = bump > 0 ? frames * triangles / bump : 0;
    state.counters["plain_tris_per_s"] = plain > 0 ? frames * triangles / plain : 0;
}
BENCHMARK(BM_BumpMeshTriangles)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One triangle per draw; Arg 1 flips the blending bit between draws, 0 keeps the word.
void BM_OneTriangleDraws(benchmark::State& state) {
    if (!bindRenderer(256, 256)) return state.SkipWithError("no GL display");
    setUpView();
    SMesh mesh = makeMesh(300);
    const bool alternate = state.range(0) != 0;
    int n = 0;
    rendererBeginScene();
    for (auto _ : state) {
        const int flags = 0xC1 | (alternate && (n & 1) ? 0x02 : 0);
        ++n;
        directPolyList(mesh.vertices.data(), 3, mesh.indices.data(), 1, flags);
        if ((n & 255) == 0) finishFrame(), rendererBeginScene();
    }
    rendererEndScene();
    finishFrame();
}
BENCHMARK(BM_OneTriangleDraws)->Arg(0)->Arg(1);

// Baseline of the state benchmark: one draw of 100 triangles.
void BM_HundredTriangleDraw(benchmark::State& state) {
    if (!bindRenderer(256, 256)) return state.SkipWithError("no GL display");
    setUpView();
    SMesh mesh = makeMesh(300);
    int n = 0;
    rendererBeginScene();
    for (auto _ : state) {
        directPolyList(mesh.vertices.data(), 300, mesh.indices.data(), 100, 0xC1);
        if ((++n & 255) == 0) finishFrame(), rendererBeginScene();
    }
    rendererEndScene();
    finishFrame();
}
BENCHMARK(BM_HundredTriangleDraw);

void BM_FrameLockUnlock1024(benchmark::State& state) {
    if (!bindRenderer(1024, 768)) return state.SkipWithError("no GL display");
    for (auto _ : state) {
        lockScreenFrame();
        benchmark::DoNotOptimize(rowTable[767][4095]);
        unlockScreenFrame(0);
    }
    rendererFrameLocked = 0;
}
BENCHMARK(BM_FrameLockUnlock1024)->Unit(benchmark::kMillisecond);

// Baseline: copying the frame's bytes out and back.
void BM_FrameCopy1024(benchmark::State& state) {
    std::vector<std::uint32_t> a(1024 * 768, 1), b(1024 * 768);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        std::memcpy(a.data(), b.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy1024)->Unit(benchmark::kMillisecond);

}  // namespace renderer_bench
