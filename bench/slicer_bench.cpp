// The slicer's sampling of one subtile: the 256 x 256 bilinear day pass from a 1024 x 1024
// source image held in its row window. Reports "ratio": its time over that of a memcpy of
// the source rows the subtile covers, measured in this process a moment apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/seconds_per_call.h"
#include "core/terrain/globe.h"
#include "editor/slicer.h"
#include "editor/testing/slice_sources.h"
#include "platform/testing/temp_folder.h"

namespace slicer_bench {

using Clock = std::chrono::steady_clock;

void BM_SampleOneSubtile(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    constexpr int kEdge = 1024;
    slicetesting::writeTarga("day.tga", kEdge, kEdge,
                             [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFF; });
    const slicetesting::SSubtile cell{100, 150, 10, 20};
    SPosition sw, ne;
    cell.widened(0.1, sw, ne);
    CSliceImage image;
    if (!image.open("day.tga")) {
        state.SkipWithError("the source image did not open");
        return;
    }
    std::vector<std::uint32_t> pixels(256 * 256);
    sampleSubtilePixels(image, sw, ne, cell.sw(), cell.ne(), 256, true, pixels.data());  // fills the window
    const auto start = Clock::now();
    for (auto _ : state) {
        sampleSubtilePixels(image, sw, ne, cell.sw(), cell.ne(), 256, true, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kEdge) * kEdge * 3, 7), copy(rows.size());
    const double base = secondsPerCall(
        [&] {
            std::memcpy(copy.data(), rows.data(), rows.size());
            benchmark::DoNotOptimize(copy.data());
        },
        50);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
}
BENCHMARK(BM_SampleOneSubtile);

}  // namespace slicer_bench
