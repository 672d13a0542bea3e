// The span fillers and the pipeline's software rasteriser. Each filler kind is timed over a
// 640 x 480 frame of full-width spans and reported as "ratio" to the flat depth-tested span
// at the same depth, measured in the same process; the 16-bit textured lit span is reported
// against the 32-bit one (target 1.5 at most). The 10,000-vertex list of the pipeline's
// benchmark is drawn at 1280 x 1024 and its time per covered pixel reported against the same
// list at 640 x 480 (target 1.3 at most).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/random_view_list.h"
#include "bench/seconds_per_call.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/spanfill.h"
#include "engine/testing/filler_state.h"
#include "engine/texturecache.h"
#include "platform/random.h"

namespace spanfill_bench {

constexpr int kWidth = 640, kHeight = 480;

// A mapped frame with its depth rows and a bound 256-texel texture, all put back at the end.
class FillerScene {
public:
    explicit FillerScene(int bits)
        : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 4),
          depth_(static_cast<std::size_t>(kWidth) * kHeight),
          texels_(256 * 256) {
        std::memcpy(savedDepthRows_, zRowTable, sizeof savedDepthRows_);
        mapFrameBuffer(pixels_.data(), kWidth, kHeight, bits, 0);
        for (int y = 0; y < kHeight; ++y) zRowTable[y] = depth_.data() + static_cast<std::size_t>(y) * kWidth;
        platform::seedRandom(9);
        for (auto& t : texels_) t = static_cast<std::uint8_t>(platform::nextRandom());
        for (int i = 0; i < 256; ++i) {
            textureColorTable32[i] = static_cast<std::uint32_t>(i * 0x010203 + 0x10);
            textureColorTable16[i] = static_cast<std::uint16_t>(i * 0x0841);
        }
        currentTexturePixels = texels_.data();
        currentTextureOpacity = nullptr;
        currentTexturePixels32 = nullptr;
        const std::int32_t words[6] = {256, 8, 16, 8, 255, 255 * 256};
        std::memcpy(textureSizeWords, words, sizeof words);
        alphaLevel = 160;
        destBlendWord = 0;
        shadeKind = 1;
    }
    ~FillerScene() {
        unmapFrameBuffer();
        std::memcpy(zRowTable, savedDepthRows_, sizeof savedDepthRows_);
    }
    FillerScene(const FillerScene&) = delete;
    FillerScene& operator=(const FillerScene&) = delete;

    // Every row once, each span across the frame with its values ramping.
    void draw(SpanRoutine filler, std::int32_t flags) {
        renderFlagWord = flags;
        std::memset(depth_.data(), 0, depth_.size() * 4);
        SPolygonEdge left, right;
        right.value[kEdgeX] = kWidth << 16;
        left.value[kEdgeA] = 256 + 500;
        right.value[kEdgeA] = 256 + 4000;
        left.value[kEdgeB] = left.value[kEdgeC] = 0x2000;
        right.value[kEdgeB] = right.value[kEdgeC] = 0xF000;
        right.value[kEdgeU] = 600 << 16;
        left.value[kEdgeDepth] = 1000;
        right.value[kEdgeDepth] = 900000;
        right.value[kEdgeD] = 0xFFFF;
        for (int y = 0; y < kHeight; ++y) {
            left.value[kEdgeV] = y << 16;
            right.value[kEdgeV] = (y + 40) << 16;
            filler(y, &left, &right);
        }
        benchmark::DoNotOptimize(pixels_.data());
    }

private:
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint32_t> depth_;
    std::vector<std::uint8_t> texels_;
    std::uint32_t* savedDepthRows_[kMaxRows];
    ScopedFillerState saved_;
};

constexpr std::int32_t kFlatDepthTested = 0x40 | 0x80;
constexpr std::int32_t kTexturedLit = 0x01 | 0x04 | 0x40 | 0x80;
constexpr std::int32_t kFogged = kTexturedLit | 0x08;
constexpr std::int32_t kTranslucent = 0x01 | 0x02 | 0x04 | 0x20 | 0x40 | 0x80;

template <class Work>
void timeAgainst(benchmark::State& state, double baselineSeconds, Work work) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double perCall = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["ratio"] = baselineSeconds > 0 ? perCall / baselineSeconds : 0;
}

// Arguments: bits per pixel, then the flag word.
void BM_SpanFiller(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const auto flags = static_cast<std::int32_t>(state.range(1));
    FillerScene scene(bits);
    const SpanRoutine filler = bits == 32 ? spanMMX32 : spanMMX16;
    const double flat = secondsPerCall([&] { scene.draw(filler, kFlatDepthTested); }, 5);
    timeAgainst(state, flat, [&] { scene.draw(filler, flags); });
}
BENCHMARK(BM_SpanFiller)
    ->ArgsProduct({{32, 16}, {kTexturedLit, kFogged, kTranslucent}})
    ->ArgNames({"bpp", "flags"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);

// The 16-bit textured lit span against the 32-bit one.
void BM_SpanFiller16Against32(benchmark::State& state) {
    double wide = 0;
    {
        FillerScene scene(32);
        wide = secondsPerCall([&] { scene.draw(spanMMX32, kTexturedLit); }, 5);
    }
    FillerScene scene(16);
    timeAgainst(state, wide, [&] { scene.draw(spanMMX16, kTexturedLit); });
}
BENCHMARK(BM_SpanFiller16Against32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// ---- the 10,000-vertex list ----

struct SListFrame {
    int width, height;
    std::vector<std::uint32_t> pixels, depth;
    SListFrame(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h), depth(static_cast<std::size_t>(w) * h) {}
};

// Draws the list into the frame; returns the pixels it covered.
std::size_t drawList(SListFrame& frame, std::vector<SVertex>& vertices, const std::vector<std::uint16_t>& indices) {
    mapFrameBuffer(frame.pixels.data(), frame.width, frame.height, 32, 0);
    for (int y = 0; y < frame.height; ++y)
        zRowTable[y] = frame.depth.data() + static_cast<std::size_t>(y) * frame.width;
    std::memset(frame.pixels.data(), 0, frame.pixels.size() * 4);
    std::memset(frame.depth.data(), 0, frame.depth.size() * 4);
    CMini3D::setViewport(0, 0, static_cast<float>(frame.width - 1), static_cast<float>(frame.height - 1));
    CMini3D::drawPolyList(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size() / 3));
    unmapFrameBuffer();
    std::size_t covered = 0;
    for (std::uint32_t p : frame.pixels) covered += p != 0;
    return covered;
}

void BM_SoftwareListPerCoveredPixel(benchmark::State& state) {
    std::uint32_t* savedDepthRows[kMaxRows];
    std::memcpy(savedDepthRows, zRowTable, sizeof savedDepthRows);
    const int savedActive = rendererActive;
    rendererActive = 0;
    lookDownZ();
    CMini3D::renderFlags = 0x200;  // lit by the vertex colours, depth tested and written
    setMini3DCulling(2);
    buildReciprocalTable();
    std::vector<SVertex> vertices;
    std::vector<std::uint16_t> indices;
    randomViewTriangles(false, vertices, indices);
    SListFrame small(640, 480), large(1280, 1024);
    std::size_t smallCovered = 0, largeCovered = 0;
    // Random triangles across the view overlap a great deal: one call is long enough.
    const double smallSeconds = secondsPerCall([&] { smallCovered = drawList(small, vertices, indices); }, 1);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        largeCovered = drawList(large, vertices, indices);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double perCall = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    const double smallPerPixel = smallCovered ? smallSeconds / static_cast<double>(smallCovered) : 0;
    const double largePerPixel = largeCovered ? perCall / static_cast<double>(largeCovered) : 0;
    state.counters["ns_per_pixel_640"] = smallPerPixel * 1e9;
    state.counters["ns_per_pixel_1280"] = largePerPixel * 1e9;
    state.counters["ratio"] = smallPerPixel > 0 ? largePerPixel / smallPerPixel : 0;
    CMini3D::resetState();
    rendererActive = savedActive;
    std::memcpy(zRowTable, savedDepthRows, sizeof savedDepthRows);
}
BENCHMARK(BM_SoftwareListPerCoveredPixel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(fixedIterations);

}  // namespace spanfill_bench
