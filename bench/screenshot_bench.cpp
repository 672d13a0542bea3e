// A screenshot of a 1024 x 768 x 32 frame (saveScreenBMP: the headers, the rows converted to
// blue, green, red from the bottom up, the file written) against write() of the same bytes to
// a file (target: at most 3); and one captured movie frame of that screen (the grab scaled to
// 256 x 192, its Animation encoding and its append) against fillRect of the whole screen
// (target: at most 4). "ratio" is ours over the baseline's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "engine/framebuffer.h"
#include "engine/screenshot.h"
#include "engine/testing/draw_state.h"
#include "ui/windows/movies.h"

namespace screenshot_bench {

constexpr int kWidth = 1024, kHeight = 768;

// A sky graded by row over a ground of small tiles.
std::vector<std::uint32_t> scene() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + x] =
                y < kHeight / 2 ? 0x002050C0u + static_cast<std::uint32_t>(y / 8) * 0x00010100u
                                : 0x00306020u + static_cast<std::uint32_t>(((x / 6) * 7 + (y / 5) * 3) % 16) * 0x00020301u;
    return pixels;
}

void BM_SaveScreenBMP(benchmark::State& state) {
    ScopedDrawState saved;
    std::vector<std::uint32_t> screen = scene();
    mapFrameBuffer(screen.data(), kWidth, kHeight, 32, kWidth * 4);
    // The same bytes as the BMP file holds.
    const std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(kWidth) * 3 * kHeight, 0x5A);
    sideBySide(
        state,
        [&bytes] {
            const int fd = ::open("bench_plain.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return;
            benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
            ::close(fd);
        },
        [] { benchmark::DoNotOptimize(saveScreenBMP("bench_shot.bmp")); });
    std::remove("bench_plain.bin");
    std::remove("bench_shot.bmp");
}
BENCHMARK(BM_SaveScreenBMP)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_MovieFrameAgainstFill(benchmark::State& state) {
    ScopedDrawState saved;
    std::vector<std::uint32_t> screen = scene();
    std::vector<std::uint32_t> filled(screen.size());
    startMovieCapture("bench_capture.mov", 256, 192, 10);
    int frames = 0;
    sideBySide(
        state,
        [&filled] {
            mapFrameBuffer(filled.data(), kWidth, kHeight, 32, kWidth * 4);
            fillRect(0, 0, kWidth - 1, kHeight - 1, 7);
            benchmark::DoNotOptimize(filled.data());
            unmapFrameBuffer();
        },
        [&screen, &frames] {
            mapFrameBuffer(screen.data(), kWidth, kHeight, 32, kWidth * 4);
            captureMovieFrame();
            unmapFrameBuffer();
            // A fresh recording now and then keeps the file small.
            if (++frames % 256 == 0) {
                stopMovieCapture();
                startMovieCapture("bench_capture.mov", 256, 192, 10);
            }
        });
    stopMovieCapture();
    std::remove("bench_capture.mov");
}
BENCHMARK(BM_MovieFrameAgainstFill)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace screenshot_bench
