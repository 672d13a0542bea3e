// Drawing a 1024 x 768 packed panel at 16 and 32 bits per pixel against the row routine
// alone putting the same pixels (one full row per call): the ratio is the cost of the runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "fixed_iterations.h"

namespace packedbitmap_bench {

constexpr int kWidth = 1024, kHeight = 768;

// A panel with transparent holes: a window every 64 pixels, as gauges leave.
struct Panel {
    std::vector<std::uint8_t> pixels;
    CPackedBitmap bitmap;
    Panel() : pixels(static_cast<std::size_t>(kWidth) * kHeight) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[static_cast<std::size_t>(y) * kWidth + x] =
                    ((x % 64) < 48 || (y % 64) < 48) ? static_cast<std::uint8_t>(1 + (x + y) % 250) : 0;
        bitmap.load(pixels.data(), kWidth, kHeight, 0, 0);
        std::vector<std::uint8_t> palette(768);
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i * 7);
        setBitmapPalette(palette.data());
    }
};
Panel& packedPanel() {
    static Panel p;
    return p;
}

void BM_PanelDraw(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Panel& p = packedPanel();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * bits / 8);
    mapFrameBuffer(frame.data(), kWidth, kHeight, bits, kWidth * bits / 8);
    for (auto _ : state) {
        p.bitmap.draw(0, 0);
        benchmark::DoNotOptimize(frame.data());
    }
    unmapFrameBuffer();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PanelDraw)->Arg(16)->Arg(32)->Apply(fixedIterations);

void BM_BaselineRowExpand(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Panel& p = packedPanel();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * bits / 8);
    const BlitRoutine expand = bits == 16 ? expand8to16 : expand8to32;
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            expand(frame.data() + static_cast<std::size_t>(y) * kWidth * bits / 8,
                   p.pixels.data() + static_cast<std::size_t>(y) * kWidth, kWidth);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BaselineRowExpand)->Arg(16)->Arg(32)->Apply(fixedIterations);

}  // namespace packedbitmap_bench
