// The UI surface's bulk drawing against the C library doing the same bytes in the same
// iteration: fillRect of a 1024 x 768 picture against memset, a fan of lines against a plain
// loop storing the same number of pixels, and a half-scale copyBits against memcpy of the
// bytes it writes. "ratio" is the surface's time over the baseline's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "ui/toolkit/uisurface.h"

namespace uisurface_bench {

constexpr int kWidth = 1024, kHeight = 768;

bool makeSurface(CUISurface& s, int bits, int w, int h) {
    return bits == 32 ? s.createPixelsARGB(w, h, true) : s.createPixels1555(w, h, true);
}

void BM_UISurfaceFillRect(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface surface;
    if (!makeSurface(surface, bits, kWidth, kHeight)) return state.SkipWithError("no buffer");
    const std::size_t bytes = static_cast<std::size_t>(surface.rowBytes) * kHeight;
    std::vector<std::uint8_t> plain(bytes);
    sideBySide(
        state,
        [&] {
            std::memset(plain.data(), 0x5A, bytes);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            surface.fillRect({0, 0, kHeight, kWidth}, kUIColorGrey, true);
            benchmark::DoNotOptimize(surface.pixels);
        });
}
BENCHMARK(BM_UISurfaceFillRect)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_UISurfaceDrawLine(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface surface;
    if (!makeSurface(surface, bits, kWidth, kHeight)) return state.SkipWithError("no buffer");
    // A fan of lines from the centre to every 8th pixel of the top edge.
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(kWidth) * kHeight);
    const std::size_t plotted = static_cast<std::size_t>(kWidth / 8) * (kHeight / 2);
    sideBySide(
        state,
        [&] {
            std::uint32_t* p = plain.data();
            for (std::size_t i = 0; i < plotted; ++i) p[(i * 7919) % plain.size()] = 0x808080u;
            benchmark::DoNotOptimize(p);
        },
        [&] {
            for (int x = 0; x < kWidth; x += 8) surface.drawLine({kWidth / 2, kHeight / 2}, {x, 0}, kUIColorGrey, true, 1);
            benchmark::DoNotOptimize(surface.pixels);
        });
}
BENCHMARK(BM_UISurfaceDrawLine)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_UISurfaceHalfScaleCopy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface source, target;
    if (!makeSurface(source, bits, kWidth, kHeight) || !makeSurface(target, bits, kWidth / 2, kHeight / 2))
        return state.SkipWithError("no buffer");
    const std::size_t bytes = static_cast<std::size_t>(target.rowBytes) * (kHeight / 2);
    std::vector<std::uint8_t> plain(bytes);
    sideBySide(
        state,
        [&] {
            std::memcpy(plain.data(), source.pixels, bytes);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            source.copyBits(target, {0, 0, kHeight / 2, kWidth / 2});
            benchmark::DoNotOptimize(target.pixels);
        });
}
BENCHMARK(BM_UISurfaceHalfScaleCopy)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace uisurface_bench
