// One frame of the situation over 100 and 1,000 animated objects. A frame's cost per object
// stays flat: the flatness benchmark measures an empty world beside the two, in the same
// process, and reports the ratio of the per-object costs (1,000 against 100), which should
// stay at or below 1.2. Every frame after the first allocates nothing: a counting operator
// new counts the allocationCount of the timed frames.
//
// scripts/callgrind.sh build/rel/bench/zyl_bench 'BM_RunFrame/1000/' gives the
// instructions of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/thread_time.h"
#include "core/sim/frameservices.h"
#include "core/sim/simobject.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "engine/pipeline_seams.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"


namespace situation_bench {

// Nothing above the simulation: no screen to present, no messages to pump.
struct QuietServices : CFrameServices {
    void present() override {}
    void pumpMessages() override {}
};

// A clock that moves 1/60 s a frame.
constexpr std::uint32_t kTicksPerSixtieth = 1179648 / 60;
std::uint32_t ticks = 0;
std::uint32_t sixtiethClock() {
    ticks += kTicksPerSixtieth;
    return ticks;
}

// The frame's cost is the situation's, not the span fillers': whatever frame an earlier
// benchmark left mapped, the scene's triangles reach a rasteriser that draws nothing.
void skipTriangle(const SClipVertex&, const SClipVertex&, const SClipVertex&) {}
void skipPolygon(const SClipVertex*, int) {}
void skipMemoryList(EMemoryList, const void*, int, const std::uint16_t*, int) {}
const SSoftwareRasterizer skippingRasterizer = {skipTriangle, skipPolygon, skipMemoryList};

// A situation in a fresh folder holding n animated objects spread over a few miles.
class World {
public:
    explicit World(int n) : current_(folder_.path()), rasterizer_(setSoftwareRasterizer(&skippingRasterizer)) {
        const long long start = allocationCount.load();
        setFrameServices(&services_);
        setFrameClock(sixtiethClock);
        startSituation();
        platform::seedRandom(12345);
        for (int i = 0; i < n; ++i) {
            auto* object = new CSimulatedObject;
            SPosition p;
            p.latitude = platform::nextRandom() % 600;
            p.longitude = platform::nextRandom() % 600;
            p.altitude = 1000.0;
            object->setPosition(p);
            object->setAnimatedMode();
            situation->addObject(object);
        }
        const long long before = allocationCount.load();
        setUpAllocations = before - start;  // shows the counter counts
        situation->runFrame();              // the first frame may set things up
        firstFrameAllocations = allocationCount.load() - before;
    }
    ~World() {
        stopSituation();
        setFrameClock(nullptr);
        setFrameServices(nullptr);
        setSoftwareRasterizer(rasterizer_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Nanoseconds of the thread's processor time per frame over the given number of frames:
    // the worlds are timed one after another, and a wait for a core would fall on one alone.
    double timeFrames(int frames) {
        const double start = threadNanoseconds();
        for (int i = 0; i < frames; ++i) situation->runFrame();
        return (threadNanoseconds() - start) / frames;
    }

    long long setUpAllocations = 0;
    long long firstFrameAllocations = 0;

private:
    TempFolder folder_;
    ScopedCurrentFolder current_;
    const SSoftwareRasterizer* rasterizer_;
    QuietServices services_;
};

void BM_RunFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    const long long before = allocationCount.load();
    for (auto _ : state) situation->runFrame();
    const long long made = allocationCount.load() - before;
    state.counters["allocs_set_up"] = static_cast<double>(world.setUpAllocations);
    state.counters["allocs_first_frame"] = static_cast<double>(world.firstFrameAllocations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunFrame)->Arg(100)->Arg(1000)->Apply(fixedIterations);

// The cost a frame adds per object at 1,000 objects over the cost at 100, each less the
// frame of an empty world; the median of the iterations' ratios, which one disturbed
// iteration does not move.
void BM_RunFrameFlatness(benchmark::State& state) {
    constexpr int kFrames = 200;
    struct SSample {
        double ratio, perObject100, perObject1000;
    };
    std::vector<SSample> samples;
    for (auto _ : state) {
        double empty = 0.0, hundred = 0.0, thousand = 0.0;
        {
            World world(0);
            empty = world.timeFrames(kFrames);
        }
        {
            World world(100);
            hundred = world.timeFrames(kFrames);
        }
        {
            World world(1000);
            thousand = world.timeFrames(kFrames);
        }
        const double per100 = (hundred - empty) / 100.0, per1000 = (thousand - empty) / 1000.0;
        samples.push_back({per1000 / per100, per100, per1000});
    }
    std::sort(samples.begin(), samples.end(), [](const SSample& a, const SSample& b) { return a.ratio < b.ratio; });
    const SSample& median = samples[samples.size() / 2];
    state.counters["ns_per_object_100"] = median.perObject100;
    state.counters["ns_per_object_1000"] = median.perObject1000;
    state.counters["ratio"] = median.ratio;
}
BENCHMARK(BM_RunFrameFlatness)->Iterations(5)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace situation_bench
