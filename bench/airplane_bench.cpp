// One frame of the sample airplane as the program flies it (controls, mixers, engine and
// propeller, wings, wheels, every subsystem, the integration), on the ground roll and in the
// climb, against the same frame of a bare simulated object of the same mass. The frames
// allocate nothing; allocs_per_frame shows it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/sample_flight.h"
#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "ui/windows/quickflight.h"

namespace airplane_bench {

constexpr double kFrame = 1.0 / 60.0;

using SampleFlight = bench_flight::SampleFlight;

double bareFrameNanoseconds(double mass, const SVector& inertia, double maxStep) {
    CSimulatedObject bare;
    bare.setMaxStep(maxStep);
    bare.setMass(mass);
    bare.setInertia(inertia);
    bare.setPhysicsMode();
    bare.setForwardSpeed(125.0);
    constexpr int kFrames = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        bare.simulateFrameFor(kFrame);
        bare.setForwardSpeed(125.0);
    }
    benchmark::DoNotOptimize(bare.position());
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void airplaneFrame(benchmark::State& state, bool climbing, int collisions = objectCollisions) {
    const int savedCollisions = objectCollisions;
    objectCollisions = collisions;
    struct Restore {
        int value;
        ~Restore() { objectCollisions = value; }
    } restore{savedCollisions};
    SampleFlight flight;
    if (!flight.plane) {
        state.SkipWithError("the default flight has no airplane");
        return;
    }
    flight.place(climbing);
    for (int i = 0; i < 30; ++i) flight.frame();  // the first frames build their lists
    const long long before = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        if (frames++ % 60 == 0) flight.place(climbing);
        flight.frame();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    state.counters["sub_steps"] = flight.plane->lastSubStepCount();
    state.counters["ratio"] =
        ns / static_cast<double>(state.iterations()) /
        bareFrameNanoseconds(flight.plane->totalMass(), flight.plane->inertia(), flight.plane->maxStep());
}

void BM_AirplaneGroundRoll(benchmark::State& state) { airplaneFrame(state, false); }
void BM_AirplaneClimb(benchmark::State& state) { airplaneFrame(state, true); }
// Without object collisions the wheels take the ground the vehicle knows, as a flight
// without objects near it would.
void BM_AirplaneGroundRollNoObjects(benchmark::State& state) { airplaneFrame(state, false, 1); }
void BM_AirplaneClimbNoObjects(benchmark::State& state) { airplaneFrame(state, true, 1); }
BENCHMARK(BM_AirplaneGroundRoll)->Apply(fixedIterations);
BENCHMARK(BM_AirplaneClimb)->Apply(fixedIterations);
BENCHMARK(BM_AirplaneGroundRollNoObjects)->Apply(fixedIterations);
BENCHMARK(BM_AirplaneClimbNoObjects)->Apply(fixedIterations);

}  // namespace airplane_bench
