// The motion of one bare physics object (mass and inertia, no parts) over a frame of 1/60 s
// (one sub-step) and of 0.25 s (seven sub-steps at the default 25 per second). The ratio
// benchmark times both in the same process: the weather and the mass pass run once a frame,
// the ground query and the integration once a sub-step, so the long frame costs about seven
// short ones. A counting operator new shows that no frame allocates.
//
// scripts/callgrind.sh build/rel/bench/zyl_bench 'BM_SimulateFrame/7/' gives the
// instructions of a 0.25 s frame; divide by 7 for a sub-step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/math/position.h"
#include "core/sim/simobject.h"


namespace simmotion_bench {

// A two-ton body in level flight east at 150 ft/s (round and round the earth), turning gently.
class Body : public CSimulatedObject {
public:
    Body() {
        setMass(62.0);
        setInertia(SVector(1400.0, 2600.0, 1200.0));
        setPosition(makePosition(136800.0, 443000.0, 3000.0));
        Prepare();
        setPhysicsMode();
        setVelocityWorld(SVector(150.0, 0.0, 0.0));
        setAngularVelocity(SVector(0.0, 0.05, 0.01));
    }
    // Lift holds the weight, so the body flies level for as long as the benchmark runs.
    void computeForces() override {
        forceTotal_ = forceTotal_ - gravityForce_;
        momentTotal_ = momentTotal_ + SVector(1.0, 0.0, -2.0);
        addExtraForces();
    }
    void frame(double seconds) {
        beforeSimulate();
        simulateFrameFor(seconds);
        afterSimulate();
    }
};

constexpr double kShortFrame = 1.0 / 60.0;
constexpr double kLongFrame = 0.25;

// Arg: the sub-steps of the frame (1 for 1/60 s, 7 for 0.25 s).
void BM_SimulateFrame(benchmark::State& state) {
    const double seconds = state.range(0) == 1 ? kShortFrame : kLongFrame;
    Body body;
    body.frame(seconds);  // the first frame may set things up
    const long long before = allocationCount.load();
    for (auto _ : state) body.frame(seconds);
    const long long made = allocationCount.load() - before;
    state.counters["sub_steps"] = body.lastSubStepCount();
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * body.lastSubStepCount());
}
BENCHMARK(BM_SimulateFrame)->Arg(1)->Arg(7)->Apply(fixedIterations);

// Nanoseconds of a 0.25 s frame over those of a 1/60 s frame, in the same process.
void BM_SimulateFrameRatio(benchmark::State& state) {
    constexpr int kFrames = 20000;
    auto timeFrames = [](double seconds) {
        Body body;
        body.frame(seconds);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) body.frame(seconds);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;
    };
    double ratio = 0.0;
    for (auto _ : state) {
        const double shortFrame = timeFrames(kShortFrame);
        const double longFrame = timeFrames(kLongFrame);
        ratio = longFrame / shortFrame;
        state.counters["ns_short_frame"] = shortFrame;
        state.counters["ns_long_frame"] = longFrame;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_SimulateFrameRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace simmotion_bench
