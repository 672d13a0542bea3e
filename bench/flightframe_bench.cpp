// A frame of the default flight as the program runs it in its window under Xvfb through
// qeldx8tl and Mesa's software GL (the simulation step, the 3D scene, the menu bar over it and
// the present), against a plain clear-and-swap of the same window in the same iteration.
// "ratio" is the frame's time over the clear-and-swap's. Runs where a GL display is offered
// (xvfb-run -a -s "-screen 0 1024x768x24"); else it skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/loadingscreen.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/sim/frameservices.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/component.h"
#include "ui/windows/quickflight.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace flightframe_bench {

// The terrain's and the airport's textures are made in the first frames.
constexpr int kFlightSettlingFrames = 120;

// The shell's frame services as far as a frame draws: the desktop (the menu bar) over the scene.
class CFlightBenchDesktop : public CFrameServices {
public:
    void present() override {
        drawOverFrame([] {
            if (desktop) desktop->drawAll();
        });
        CFrameServices::present();
    }
};

void runFlightFrame() {
    frameStep = program_window::kFixedStep;
    situation->runFrame();
    pumpMessages();
}

// The program started on a copy of its folders with their settings (qeldx8tl), the default
// flight begun and settled; false where there is no GL display or no renderer. It ends with
// the benchmark's run (the benchmarks after it run in the same process), so the run is made
// once, with a fixed count of frames.
bool startFlightInWindow(CFlightBenchDesktop& services) {
    if (!std::getenv("DISPLAY")) return false;
    if (program_window::openProgramWindow() != 0) return false;
    startUp(0, nullptr);
    if (!rendererActive) return false;
    setFrameServices(&services);
    // As the shell begins a flight: the settings' video mode (1024 x 768), the menu bar.
    freeLoadingScreen();
    applyGraphicsChoice();
    auto* menuBar = new CUIMenu;
    startQuickFlight(false);
    menuBar->show(1);
    if (!situation) return false;
    for (int i = 0; i < kFlightSettlingFrames; ++i) runFlightFrame();
    return true;
}

// The environment the window's start changes, put back with the program's end.
class ScopedVideoEnvironment {
public:
    ScopedVideoEnvironment() {
        for (int i = 0; i < 2; ++i)
            if (const char* value = std::getenv(kNames[i])) kept_[i] = value, set_[i] = true;
    }
    ~ScopedVideoEnvironment() {
        for (int i = 0; i < 2; ++i) {
            if (set_[i])
                setenv(kNames[i], kept_[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    ScopedVideoEnvironment(const ScopedVideoEnvironment&) = delete;
    ScopedVideoEnvironment& operator=(const ScopedVideoEnvironment&) = delete;

private:
    static constexpr const char* kNames[2] = {"SDL_VIDEODRIVER", "LIBGL_ALWAYS_SOFTWARE"};
    std::string kept_[2];
    bool set_[2] = {};
};

double flightBenchSeconds(void (*work)()) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void clearAndSwapWindow() {
    rendererClear();
    rendererPresent(1);
}

void BM_DefaultFlightFrame(benchmark::State& state) {
    static bool ran = false;
    if (ran) return state.SkipWithError("the program starts once a process: one repetition only");
    ran = true;
    const ScopedVideoEnvironment environment;
    const ScopedDrawState drawing;  // the program's frame is unmapped with its end
    const program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    CFlightBenchDesktop services;
    const bool flying = startFlightInWindow(services);
    double frames = 0, swaps = 0;
    const int width = flying ? xSize : 0;
    if (flying) {
        for (auto _ : state) {
            swaps += flightBenchSeconds(clearAndSwapWindow);
            frames += flightBenchSeconds(runFlightFrame);
        }
    }
    if (mainWindow) {
        setFrameServices(nullptr);
        shutDown();
    }
    if (!flying) return state.SkipWithError("no GL display or no renderer");
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = swaps > 0 ? frames / swaps : 0;
    state.counters["frame_ms"] = frames / n * 1000;
    state.counters["clear_swap_ms"] = swaps / n * 1000;
    state.counters["width"] = width;
}
BENCHMARK(BM_DefaultFlightFrame)->Iterations(60)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace flightframe_bench
