// The present of each frame through the host window (headless here, where the window keeps
// the picture), timed side by side with a plain copy of the frame's bytes in the same
// iteration. "ratio" is our time over the copy's; at 32 bits the target is below 2, headless.
// After a benchmark that keeps video up on a display (the renderer's), the present goes
// through SDL's renderer on that display instead; the label says which was timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/fixed_iterations.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace video_bench {

using Clock = std::chrono::steady_clock;

platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

// One headless window for the whole program, active so every present shows.
void openWindow() {
    static const bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        platform::initVideo();
        mainWindow = platform::createWindow("video bench", quietProc);
        platform::Message m;
        while (platform::peekMessage(m)) {
        }
        appActive = 1;
        appInactive = 0;
        waitWhileInactive = 0;
        initVideoMemory();
        return true;
    }();
    (void)opened;
}

void BM_ShowScreen(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int bits = static_cast<int>(state.range(2));
    openWindow();
    state.SetLabel(platform::isHeadless() ? "headless" : "through the display");
    if (setScreenResolution(width, height, bits) != 1) {
        state.SkipWithError("mode refused");
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * bits / 8;
    std::memset(frameBuffer(), 0x5A, bytes);
    std::vector<std::uint8_t> copy(bytes);
    double base = 0, mine = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(copy.data(), frameBuffer(), bytes);
        benchmark::DoNotOptimize(copy.data());
        const auto t1 = Clock::now();
        showScreen();
        const auto t2 = Clock::now();
        base += std::chrono::duration<double>(t1 - t0).count();
        mine += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = base > 0 ? mine / base : 0;
}
BENCHMARK(BM_ShowScreen)
    ->ArgsProduct({{640}, {480}, {8, 16, 32}})
    ->ArgsProduct({{1920}, {1080}, {8, 16, 32}})
    ->Apply(fixedIterations);

}  // namespace video_bench
