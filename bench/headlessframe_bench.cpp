// A frame of the default flight as the program runs it without a display (the simulation, the
// scene's transforms, the 2D layer and the present into a 1024 x 768 software frame), against
// a plain loop of the simulation step alone (the situation's step, the globe and the
// simulation) in the same iterations, both in processor time, with the texture cache start-up
// makes. Argument 0 leaves the scene's
// pixels out as the headless shell does; 1 rasterises them as a run asking for them does.
// Counters: "ratio" the frame over the step; "frame_cpu_ms" and "step_cpu_ms" a frame's and a
// step's processor time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/sample_flight.h"
#include "core/base/framestep.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/imagefile.h"
#include "engine/framebuffer.h"
#include "engine/pipeline_seams.h"
#include "engine/softraster.h"
#include "engine/texturecache.h"
#include "core/terrain/testing/image_readers.h"

namespace headlessframe_bench {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSettlingFrames = 30;

// The texture cache as start-up makes it: the terrain's composed textures are kept, not made
// again every frame.
class ScopedTextureCache {
public:
    ScopedTextureCache() {
        initTexture(512);
        setTextureCache(&textureCacheEntries());
    }
    ~ScopedTextureCache() {
        setTextureCache(nullptr);
        shutdownTexture();
    }
    ScopedTextureCache(const ScopedTextureCache&) = delete;
    ScopedTextureCache& operator=(const ScopedTextureCache&) = delete;

private:
    ScopedImageReaders readers_;
};

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void simulationStep() {
    frameStep = 65536 / 60;
    situation->step();
    if (globe) globe->update();
    situation->simulate();
}

void programFrame() {
    frameStep = 65536 / 60;
    situation->runFrame();
}

void BM_HeadlessFlightFrame(benchmark::State& state) {
    const bool pixels = state.range(0) != 0;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kWidth) * kHeight);
    mapFrameBuffer(screen.data(), kWidth, kHeight, 32, 0);
    const SSoftwareRasterizer* previous = setSoftwareRasterizer(pixels ? nullptr : &unseenRasterizerEntries());
    {
        const ScopedTextureCache textures;
        bench_flight::SampleFlight flight;
        if (!flight.plane || !situation) {
            state.SkipWithError("the default flight has no airplane");
        } else {
            for (int i = 0; i < kSettlingFrames; ++i) programFrame();
            double frames = 0, steps = 0;
            for (auto _ : state) {
                const double t0 = processSeconds();
                simulationStep();
                const double t1 = processSeconds();
                programFrame();
                const double t2 = processSeconds();
                steps += t1 - t0;
                frames += t2 - t1;
                state.SetIterationTime(t2 - t1);
            }
            const double n = static_cast<double>(state.iterations());
            state.counters["ratio"] = steps > 0 ? frames / steps : 0;
            state.counters["frame_cpu_ms"] = frames / n * 1000;
            state.counters["step_cpu_ms"] = steps / n * 1000;
        }
    }
    setSoftwareRasterizer(previous);
    unmapFrameBuffer();
}
BENCHMARK(BM_HeadlessFlightFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(fixedIterations);

}  // namespace headlessframe_bench
