// A frame of the default flight as the program runs it in its window under Xvfb through
// qeldx8tl and Mesa's software GL (the simulation step, the 3D scene, the panel, the menu bar
// over it and the present), in the cockpit view and in the chase view, against a bare clear
// and swap of a plain SDL2 window of the same size with a GL context of its own, as many
// frames of it timed after each block of the program's. "ratio_cockpit" and "ratio_chase" are each view's frame time over the bare
// loop's; "ratio" is the larger. Beside them per view: the main thread's and the whole
// process's processor time a frame (the renderer's own thread and the rasteriser's are the
// rest, and load on the machine shows in the times, not in these), and the renderer's counters a frame (draws,
// binds, read-backs, uploads). Runs where a GL display is offered
// (xvfb-run -a -s "-screen 0 1024x768x24"); else it skips.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "app/loadingscreen.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/sim/frameservices.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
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
    applyGraphics();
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

template <class Work>
double flightBenchSeconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A plain SDL2 window with a GL context of its own: a frame of it is a clear and a swap. The
// program's context is current again after each.
class CBareWindow {
public:
    CBareWindow(int width, int height) : width_(width), height_(height) {
        window_ = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_Window* program = SDL_GL_GetCurrentWindow();
        SDL_GLContext programContext = SDL_GL_GetCurrentContext();
        const int interval = SDL_GL_GetSwapInterval();
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            SDL_ShowWindow(window_);
            SDL_GL_SetSwapInterval(interval);
            clearColor_ = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
            clear_ = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        }
        SDL_GL_MakeCurrent(program, programContext);
    }
    ~CBareWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    CBareWindow(const CBareWindow&) = delete;
    CBareWindow& operator=(const CBareWindow&) = delete;

    bool usable() const { return context_ && clearColor_ && clear_; }
    // The clear and swap alone are timed.
    double frameSeconds() {
        SDL_Window* program = SDL_GL_GetCurrentWindow();
        SDL_GLContext programContext = SDL_GL_GetCurrentContext();
        SDL_GL_MakeCurrent(window_, context_);
        const double seconds = flightBenchSeconds([this] {
            clearColor_(0.0f, 0.0f, 0.0f, 1.0f);
            // Colour, depth and stencil: the window has the program's depth and stencil, which
            // share a word a pixel, and a clear of depth alone keeps the stencil byte, reading
            // and writing every word, where a plain window without stencil fills its depth.
            clear_(0x00004000 | 0x00000100 | 0x00000400);
            SDL_GL_SwapWindow(window_);
        });
        SDL_GL_MakeCurrent(program, programContext);
        return seconds;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ClearColor clearColor_ = nullptr;
    Clear clear_ = nullptr;
};

// The user's camera of the tag made current and the view's textures made in some frames.
bool lookFrom(std::uint32_t camera) {
    CVehicle* user = userVehicle();
    CCameraManager* cameras = user ? user->getCameraManager() : nullptr;
    if (!cameras || (cameras->currentCameraTag() != camera && !cameras->selectCameraByTag(camera))) return false;
    for (int i = 0; i < kFlightSettlingFrames / 4; ++i) runFlightFrame();
    return cameras->currentCameraTag() == camera;
}

// The processor time of the calling thread: the program's own work and the GL driver's part
// of it that runs there, without the rasteriser's threads.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the whole process, the rasteriser's threads included: the frame's
// work however busy the machine is.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kRendererCounters = 7;
constexpr int kFramesPerBlock = 16;

struct SViewTimes {
    double frames = 0, bare = 0, frameThread = 0, frameProcess = 0;
    int count = 0;
    // The renderer's counters over the view's frames: read-backs, texels of 2D uploaded,
    // whole-frame uploads, texture binds, composites of the 2D layer, draws, triangles left out.
    std::uint32_t counters[kRendererCounters] = {};
};

// The renderer's counters now (zero without a library that keeps them).
void readRendererCounters(std::uint32_t (&counters)[kRendererCounters]) {
    std::fill(std::begin(counters), std::end(counters), 0u);
    if (rendererEntries.APIDLLframeStatistics) rendererEntries.APIDLLframeStatistics(counters, kRendererCounters);
}

void BM_DefaultFlightFrame(benchmark::State& state) {
    static bool ran = false;
    if (ran) return state.SkipWithError("the program starts once a process: one repetition only");
    ran = true;
    const ScopedVideoEnvironment environment;
    const ScopedDrawState drawing;  // the program's frame is unmapped with its end
    const program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    CFlightBenchDesktop services;
    bool flying = startFlightInWindow(services);
    const std::uint32_t views[2] = {makeTag("cock"), makeTag("chas")};
    SViewTimes times[2];
    const int width = flying ? xSize : 0;
    if (flying) {
        CBareWindow bare(xSize, ySize);
        flying = bare.usable() && lookFrom(views[0]);
        // The first half of the iterations in the cockpit, the second from the chase camera.
        const auto half = (state.max_iterations + 1) / 2;
        benchmark::IterationCount done = 0;
        // The renderer draws and shows a frame while the program makes the next, so frames are
        // timed in blocks back to back: a block ends once the renderer has run out of work (the
        // wait is the block's), and as many bare frames follow it with the renderer idle.
        struct SBlock {
            int view = -1, frames = 0;
            std::uint32_t before[kRendererCounters] = {};
        } block;
        const auto closeBlock = [&] {
            if (block.frames == 0) return;
            SViewTimes& t = times[block.view];
            std::uint32_t after[kRendererCounters];
            const double thread = threadSeconds(), process = processSeconds();
            t.frames += flightBenchSeconds([&after] { readRendererCounters(after); });
            t.frameThread += threadSeconds() - thread;
            t.frameProcess += processSeconds() - process;
            for (int k = 0; k < kRendererCounters; ++k) t.counters[k] += after[k] - block.before[k];
            for (int i = 0; i < block.frames; ++i) t.bare += bare.frameSeconds();
            block.frames = 0;
        };
        for (auto _ : state) {
            if (!flying) continue;
            const int view = done++ < half ? 0 : 1;
            if (view != block.view) {
                closeBlock();
                if (view == 1 && !lookFrom(views[1])) {
                    flying = false;
                    continue;
                }
                block.view = view;
            }
            if (block.frames == 0) readRendererCounters(block.before);
            const double thread = threadSeconds(), process = processSeconds();
            times[view].frames += flightBenchSeconds(runFlightFrame);
            times[view].frameThread += threadSeconds() - thread;
            times[view].frameProcess += processSeconds() - process;
            ++times[view].count;
            if (++block.frames == kFramesPerBlock) closeBlock();
        }
        closeBlock();
    }
    if (mainWindow) {
        setFrameServices(nullptr);
        shutDown();
    }
    if (!flying) return state.SkipWithError("no GL display, no renderer or no such camera");
    const char* names[2] = {"cockpit", "chase"};
    double worst = 0;
    for (int v = 0; v < 2; ++v) {
        const SViewTimes& t = times[v];
        const double n = std::max(t.count, 1);
        const double ratio = t.bare > 0 ? t.frames / t.bare : 0;
        worst = std::max(worst, ratio);
        state.counters[std::string("ratio_") + names[v]] = ratio;
        state.counters[std::string("frame_ms_") + names[v]] = t.frames / n * 1000;
        state.counters[std::string("bare_ms_") + names[v]] = t.bare / n * 1000;
        state.counters[std::string("frame_thread_ms_") + names[v]] = t.frameThread / n * 1000;
        state.counters[std::string("frame_process_ms_") + names[v]] = t.frameProcess / n * 1000;
        const char* perFrame[kRendererCounters] = {"read_backs_", "upload_texels_", "full_uploads_",      "binds_",
                                                   "composites_", "draws_",         "left_out_triangles_"};
        for (int k = 0; k < kRendererCounters; ++k)
            state.counters[std::string(perFrame[k]) + names[v]] = t.counters[k] / n;
    }
    state.counters["ratio"] = worst;
    state.counters["width"] = width;
}
BENCHMARK(BM_DefaultFlightFrame)->Iterations(120)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace flightframe_bench
