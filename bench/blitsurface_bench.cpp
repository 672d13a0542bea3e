// A plug-in's 1024 × 768 surface copied onto a frame of the same size at 32 and 16 bits
// (5-6-5), against memcpy of the surface's rows into the frame's memory in the same iteration.
// "ratio" is the copy's time over memcpy's (targets: at most 1.5 at 32 bits, 4 at 16 bits).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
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
    // The baseline copies the rows into the frame's own memory (as 32-bit rows at both depths):
    // where a copy lands against its source changes memcpy's speed here by as much as 1.7.
    std::vector<std::uint32_t> screenWords(static_cast<std::size_t>(kWidth) * kHeight);
    auto* screen = reinterpret_cast<std::uint8_t*>(screenWords.data());
    std::uint32_t* plain = screenWords.data();
    mapFrameBuffer(screen, kWidth, kHeight, bits, kWidth * (bits / 8));
    const auto baseline = [&] {
        for (int row = 0; row < kHeight; ++row)
            std::memcpy(plain + static_cast<std::size_t>(row) * kWidth,
                        surface.buffer + static_cast<std::size_t>(row) * surface.pitch, kWidth * 4);
        benchmark::DoNotOptimize(plain);
    };
    const auto ours = [&] {
        blitPluginSurface(surface, 0, 0, surface.width, surface.height, nullptr);
        benchmark::DoNotOptimize(screen);
    };
    // Whichever runs second finds the rows warm: the two take turns at going first.
    using Clock = std::chrono::steady_clock;
    double base = 0, mine = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        double b = 0, m = 0;
        const auto t0 = Clock::now();
        oursFirst ? ours() : baseline();
        const auto t1 = Clock::now();
        oursFirst ? baseline() : ours();
        const auto t2 = Clock::now();
        (oursFirst ? m : b) = std::chrono::duration<double>(t1 - t0).count();
        (oursFirst ? b : m) = std::chrono::duration<double>(t2 - t1).count();
        base += b;
        mine += m;
        state.SetIterationTime(m);
        oursFirst = !oursFirst;
    }
    state.counters["ratio"] = base > 0 ? mine / base : 0;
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
