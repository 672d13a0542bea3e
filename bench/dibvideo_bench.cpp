// The developer build's present of its memory bitmap into the window (headless unless an earlier
// benchmark brought the display up), timed side by side with a plain copy of the frame's bytes in the
// same iteration. "ratio" is our time over the copy's; at 1024 x 768 and 8 bits the target is at
// most 4.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "devbuild/dibvideo.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace dibvideo_bench {

using Clock = std::chrono::steady_clock;

platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

// A window of the benchmark's own, headless when video is not up yet (the window then keeps the
// picture), gone with the run: video started here ends here, so the benchmarks after it meet the
// display as they would have.
class CBenchWindow {
public:
    CBenchWindow() {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            if (driver) keptDriver_ = driver, hadDriver_ = true;
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            ownsVideo_ = platform::initVideo();
        }
        window_ = platform::createWindow("dib video bench", quietProc);
        platform::Message m;
        while (platform::peekMessage(m)) {
        }
    }
    ~CBenchWindow() {
        if (window_) platform::destroyWindow(window_);
        if (!ownsVideo_) return;
        platform::shutdownVideo();
        if (hadDriver_)
            setenv("SDL_VIDEODRIVER", keptDriver_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    CBenchWindow(const CBenchWindow&) = delete;
    CBenchWindow& operator=(const CBenchWindow&) = delete;
    platform::WindowHandle get() const { return window_; }

private:
    platform::WindowHandle window_ = nullptr;
    bool ownsVideo_ = false;
    bool hadDriver_ = false;
    std::string keptDriver_;
};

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
    CBenchWindow benchWindow;
    platform::WindowHandle window = benchWindow.get();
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
