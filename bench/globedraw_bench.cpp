// The globe's frame at 60 miles' visibility over rough generated terrain, drawn through a
// renderer that only counts: draw calls and triangles per frame, and the time of the frame
// against a plain loop that reads as many 32-byte vertices as the frame hands over ("ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/raster_world.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "support/testing/scoped_value.h"

namespace globedraw_bench {

using Clock = std::chrono::steady_clock;
double globeDrawNsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

long long drawCalls = 0, trianglesSent = 0, verticesSent = 0;
int countList(const SLitVertex*, int n, const std::uint16_t*, int triangles, int) {
    ++drawCalls;
    trianglesSent += triangles;
    verticesSent += n;
    return 0;
}

void BM_GlobeDrawAt60Miles(benchmark::State& state) {
    RasterWorld world;
    const ScopedValue<float> visibility(maxUserVisibility, 60);
    CMini3D::resetState();
    CGlobe g;
    CGlobe* const previousGlobe = globe;
    globe = &g;  // the meshes read the eye from the program's globe
    g.setFlags(32);
    const int column = 3, row = 500;
    const double lat = 0.5 * (detailRowLatitude(row * 32 + 31) + detailRowLatitude(row * 32 + 32));
    g.setViewPosition(makePosition(lat, (column * 32 + 31.5) * 1296000.0 / 16384, 3000.0));
    g.setVisibleRange(60 * 5280.0f);
    CMini3D::setViewAngles(-0.2, 0.0, 0.0);
    const SRendererEntries savedEntries = rendererEntries;
    const int savedActive = rendererActive;
    rendererEntries.APIDLLpolyListD3DL = countList;
    rendererActive = 1;
    for (int i = 0; i < 3; ++i) g.draw();  // the meshes built once
    drawCalls = trianglesSent = verticesSent = 0;
    double frameNs = 0, loopNs = 0;
    std::vector<SLitVertex> plain;
    long long frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        g.draw();
        frameNs += globeDrawNsSince(start);
        ++frames;
        state.PauseTiming();
        if (plain.size() < static_cast<std::size_t>(verticesSent / frames + 1))
            plain.resize(static_cast<std::size_t>(verticesSent / frames + 1), SLitVertex{});
        state.ResumeTiming();
        start = Clock::now();
        float sum = 0;
        for (const SLitVertex& v : plain) sum += v.x + v.y + v.z;
        benchmark::DoNotOptimize(sum);
        loopNs += globeDrawNsSince(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["triangles"] = static_cast<double>(trianglesSent) / n;
    state.counters["frame_us"] = frameNs / n / 1000.0;
    state.counters["ratio"] = loopNs > 0 ? frameNs / loopNs : 0;
    rendererEntries = savedEntries;
    rendererActive = savedActive;
    globe = previousGlobe;
    CMini3D::resetState();
}
BENCHMARK(BM_GlobeDrawAt60Miles)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace globedraw_bench
