// The graphics core's hot paths, each timed side by side with a plain baseline over the
// same data in the same iteration. "ratio" is our time over the baseline's (below 2 is the
// target for the fills; the palette expansions read a table entry for every pixel, which
// costs about what memcpy takes to move 8 bytes, so their targets are at most 2.5 at 32 bits
// and 5 at 16 bits, where memcpy moves only 2 bytes a pixel); the vertex path also reports
// ns per vertex (target < 50).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/random_view_list.h"
#include "bench/side_by_side.h"
#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "engine/renderer.h"
#include "platform/random.h"

namespace graphics_bench {

constexpr int kPanelWidth = 1024, kPanelHeight = 768;
constexpr int kPixels = kPanelWidth * kPanelHeight;

const std::vector<std::uint8_t>& panel() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(kPixels);
        platform::seedRandom(3);
        for (auto& c : b) c = static_cast<std::uint8_t>(platform::nextRandom());
        std::vector<std::uint8_t> palette(768);
        for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 37);
        setBitmapPalette(palette.data());
        return b;
    }();
    return bytes;
}

void BM_Expand8to16(benchmark::State& state) {
    const auto& source = panel();
    std::vector<std::uint16_t> out(kPixels), copy(kPixels);
    std::vector<std::uint16_t> plain(kPixels, 0x1234);
    sideBySide(
        state,
        [&] {
            std::memcpy(copy.data(), plain.data(), kPixels * 2);
            benchmark::DoNotOptimize(copy.data());
        },
        [&] {
            for (int y = 0; y < kPanelHeight; ++y)
                expand8to16(out.data() + y * kPanelWidth, source.data() + y * kPanelWidth, kPanelWidth);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_Expand8to16)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_Expand8to32(benchmark::State& state) {
    const auto& source = panel();
    std::vector<std::uint32_t> out(kPixels), copy(kPixels);
    std::vector<std::uint32_t> plain(kPixels, 0x123456);
    sideBySide(
        state,
        [&] {
            std::memcpy(copy.data(), plain.data(), kPixels * 4);
            benchmark::DoNotOptimize(copy.data());
        },
        [&] {
            for (int y = 0; y < kPanelHeight; ++y)
                expand8to32(out.data() + y * kPanelWidth, source.data() + y * kPanelWidth, kPanelWidth);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_Expand8to32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_FillRect32(benchmark::State& state) {
    std::vector<std::uint32_t> screen(kPixels), plain(kPixels);
    mapFrameBuffer(screen.data(), kPanelWidth, kPanelHeight, 32, 0);
    colorTable32[7] = 0x00A0B0C0;
    sideBySide(
        state,
        [&] {
            std::fill(plain.begin(), plain.end(), 0x00A0B0C0u);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            fillRect(0, 0, kPanelWidth - 1, kPanelHeight - 1, 7);
            benchmark::DoNotOptimize(screen.data());
        });
    unmapFrameBuffer();
}
BENCHMARK(BM_FillRect32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// The rasteriser seam drawing nothing: the route's transforms and clipping are timed, not
// the fillers (and no frame need be mapped).
void dropTriangle(const SClipVertex&, const SClipVertex&, const SClipVertex&) {}
void dropPolygon(const SClipVertex*, int) {}
void dropMemoryList(EMemoryList, const void*, int, const std::uint16_t*, int) {}
const SSoftwareRasterizer droppingRasterizer = {dropTriangle, dropPolygon, dropMemoryList};

// 10,000 vertices on the software route (no renderer; the rasteriser seam draws nothing),
// against a plain loop applying the same 3 x 3 view transform to the same vertices.
void polyListBench(benchmark::State& state, bool halfOutside) {
    const SSoftwareRasterizer* previousRasterizer = setSoftwareRasterizer(&droppingRasterizer);
    lookDownZ();
    CMini3D::setViewport(0, 0, 639, 479);
    setMini3DCulling(2);
    rendererActive = 0;
    constexpr int n = kMini3DVertexCount;
    std::vector<SVertex> vertices;
    std::vector<std::uint16_t> indices;
    randomViewTriangles(halfOutside, vertices, indices);
    const int triangles = static_cast<int>(indices.size() / 3);
    std::vector<float> plain(n * 3);
    const float* r = CMini3D::currentMatrix->rotation;
    const double seconds = sideBySide(
        state,
        [&] {
            for (int i = 0; i < n; ++i) {
                const SVertex& v = vertices[i];
                plain[i * 3] = v.x * r[0] + v.y * r[3] + v.z * r[6];
                plain[i * 3 + 1] = v.x * r[1] + v.y * r[4] + v.z * r[7];
                plain[i * 3 + 2] = v.x * r[2] + v.y * r[5] + v.z * r[8];
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] { CMini3D::drawPolyList(vertices.data(), n, indices.data(), triangles); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_vertex"] = iterations > 0 ? seconds * 1e9 / (iterations * n) : 0;
    CMini3D::resetState();
    setSoftwareRasterizer(previousRasterizer);
}

void BM_DrawPolyListInside(benchmark::State& state) { polyListBench(state, false); }
BENCHMARK(BM_DrawPolyListInside)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_DrawPolyListHalfOutside(benchmark::State& state) { polyListBench(state, true); }
BENCHMARK(BM_DrawPolyListHalfOutside)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// The inverse palette, built once a first start: about 7 million distances. The baseline is
// a plain loop of the same count of multiply-adds.
void BM_BuildQuickMap(benchmark::State& state) {
    for (int i = 0; i < 768; ++i) vgaPalette[i] = static_cast<std::uint8_t>(i * 53);
    volatile float sink = 0;
    sideBySide(
        state,
        [&] {
            float acc = 0;
            for (int i = 0; i < 32768 * 220; ++i) acc += static_cast<float>(i & 255) * 0.11f;
            sink = acc;
        },
        [&] {
            buildQuickMap();
            benchmark::DoNotOptimize(quickMap);
        });
}
BENCHMARK(BM_BuildQuickMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace graphics_bench
