// A plug-in's 1024 × 768 surface copied onto a frame of the same size at 32 and 16 bits
// (5-6-5), against memcpy of the surface's rows into a plain buffer in the same iteration.
// "ratio" is the copy's time over memcpy's (targets: at most 1.5 at 32 bits, 4 at 16 bits).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "sdk/hostapi_surfaces.h"
#include "sdk/wrappers.h"

namespace blitsurface_bench {

constexpr int kWidth = 1024, kHeight = 768;

void BM_BlitSurface(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ScopedDrawState saved;
    const SChannelLayout savedChannels = displayChannels16;
    displayChannels16 = SChannelLayout{11, 5, 0, 3, 2, 3};
    SSurface surface{};
    sizePluginSurface(surface, kWidth, kHeight);
    for (std::size_t i = 0; i < static_cast<std::size_t>(surface.pitch) * kHeight; ++i)
        surface.buffer[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kWidth) * kHeight * (bits / 8));
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(kWidth) * kHeight);
    mapFrameBuffer(screen.data(), kWidth, kHeight, bits, kWidth * (bits / 8));
    sideBySide(
        state,
        [&] {
            for (int row = 0; row < kHeight; ++row)
                std::memcpy(plain.data() + static_cast<std::size_t>(row) * kWidth,
                            surface.buffer + static_cast<std::size_t>(row) * surface.pitch, kWidth * 4);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            blitPluginSurface(surface, 0, 0, surface.width, surface.height, nullptr);
            benchmark::DoNotOptimize(screen.data());
        });
    unmapFrameBuffer();
    freePluginSurface(surface);
    displayChannels16 = savedChannels;
}
BENCHMARK(BM_BlitSurface)
    ->ArgName("bits")
    ->Arg(32)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);

}  // namespace blitsurface_bench
