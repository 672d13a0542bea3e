// A surface's fill of the whole screen at 8, 16 and 32 bits against memset of the same bytes
// in the same iteration. "ratio" is the fill's time over memset's (target: at most 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace drawsurface_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

void BM_SurfaceFillScreen(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const std::size_t bytes = static_cast<std::size_t>(kScreenWidth) * kScreenHeight * (bits / 8);
    ScopedDrawState saved;
    std::vector<std::uint8_t> screen(bytes), plain(bytes);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, bits, kScreenWidth * (bits / 8));
    const CDrawSurface surface(0, 0, kScreenWidth, kScreenHeight, nullptr);
    CDrawSurface::setColor(0x5A, 0x5A, 0x5A);
    sideBySide(
        state,
        [&] {
            std::memset(plain.data(), 0x5A, bytes);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            surface.clear();
            benchmark::DoNotOptimize(screen.data());
        });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SurfaceFillScreen)->ArgName("bits")->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace drawsurface_bench
