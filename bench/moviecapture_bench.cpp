// One captured movie frame of a 1920 x 1080 screen (the grab scaled to 256 x 192, its
// Animation encoding and its append to the movie file) against the scaling pass alone, each
// timed in every iteration over the same frame. "ratio" is the capture's time over the
// scaling pass's (target: at most 4). The recording starts afresh every 256 frames, untimed,
// so the file stays small.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "ui/windows/movies.h"

namespace moviecapture_bench {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// A flight's frame: a sky graded by row, textured ground, a flat panel along the bottom.
void drawScene(std::vector<std::uint32_t>& pixels) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            std::uint32_t c;
            if (y < kScreenHeight * 55 / 100)
                c = 0x002050C0u + static_cast<std::uint32_t>(y / 8) * 0x00010100u;
            else if (y < kScreenHeight * 80 / 100)
                c = 0x00306020u + static_cast<std::uint32_t>(((x / 6) * 7 + (y / 5) * 3) % 16) * 0x00020301u;
            else
                c = (x / 240) % 2 ? 0x00303030u : 0x00404040u;
            pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = c;
        }
}

void BM_MovieCaptureFrame(benchmark::State& state) {
    ScopedDrawState saved;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    drawScene(screen);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4);
    SMovieWorld world;
    world.width = 256;
    world.height = 192;
    world.rowBytes = 256 * 4;
    world.pixels.assign(static_cast<std::size_t>(world.rowBytes) * world.height, 0);
    startMovieCapture("capture.mov", 256, 192, 10);

    using Clock = std::chrono::steady_clock;
    double base = 0, mine = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grabScreen(world);
        benchmark::DoNotOptimize(world.pixels.data());
        const auto t1 = Clock::now();
        captureMovieFrame();
        const auto t2 = Clock::now();
        base += std::chrono::duration<double>(t1 - t0).count();
        const double m = std::chrono::duration<double>(t2 - t1).count();
        mine += m;
        state.SetIterationTime(m);
        if (++frames % 256 == 0) {
            stopMovieCapture();
            startMovieCapture("capture.mov", 256, 192, 10);
        }
    }
    stopMovieCapture();
    state.counters["ratio"] = base > 0 ? mine / base : 0;
}
BENCHMARK(BM_MovieCaptureFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace moviecapture_bench
