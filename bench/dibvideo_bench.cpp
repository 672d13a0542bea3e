// The developer build's present of its memory bitmap into the window (headless here, where the
// window keeps the picture), timed side by side with a plain copy of the frame's bytes in the
// same iteration. "ratio" is our time over the copy's; at 1024 x 768 and 8 bits the target is at
// most 4.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "devbuild/dibvideo.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace dibvideo_bench {

using Clock = std::chrono::steady_clock;

platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

// A headless window of the benchmark's own, kept for the whole program.
platform::WindowHandle benchWindow() {
    static const platform::WindowHandle window = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        platform::initVideo();
        platform::WindowHandle w = platform::createWindow("dib video bench", quietProc);
        platform::Message m;
        while (platform::peekMessage(m)) {
        }
        return w;
    }();
    return window;
}

// Every index in use, in no order a cache line could guess.
const std::uint8_t* scatteredPalette() {
    static std::uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return palette;
}

void BM_DibShowScreen(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int bits = static_cast<int>(state.range(2));
    platform::WindowHandle window = benchWindow();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    CDibVideo video(scatteredPalette());
    video.setWindow(window);
    if (!video.setScreenResolution(width, height, bits)) {
        state.SkipWithError("mode refused");
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * (bits / 8);
    for (std::size_t i = 0; i < bytes; ++i) video.pixels()[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    std::vector<std::uint8_t> copy(bytes);
    video.showScreen();  // the window's frame is made once, as in the program's first frame
    double base = 0, mine = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(copy.data(), video.pixels(), bytes);
        benchmark::DoNotOptimize(copy.data());
        const auto t1 = Clock::now();
        video.showScreen();
        const auto t2 = Clock::now();
        base += std::chrono::duration<double>(t1 - t0).count();
        mine += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = base > 0 ? mine / base : 0;
}
BENCHMARK(BM_DibShowScreen)->ArgsProduct({{1024}, {768}, {8, 16, 32}})->Apply(fixedIterations);

}  // namespace dibvideo_bench
