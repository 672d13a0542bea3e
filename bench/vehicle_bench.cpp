// One physics frame of the sample trainer (the vehicle's share of the step: forces, mass,
// hooks, the altitude limit, flight progress) against the same frame of a bare simulated
// object of the same mass. The vehicle's frame allocates nothing; allocs_per_frame shows it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"

namespace vehicle_bench {

constexpr double kFrame = 1.0 / 60.0;

// The sample's main file, read as its description reads it.
void readSample(CVehicle& vehicle) {
    std::ifstream in(ZYL_SOURCE_DIR "/data/world/zylhawk.svh", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    vehicle.readFrom(stream, 1);
}

template <class Object>
void fly(Object& object) {
    object.setPosition(makePosition(139800.0, 943200.0, 3000.0));
    object.setPhysicsMode();
    object.setMaxStep(0.04);
    object.setForwardSpeed(100.0);
}

template <class Object>
void frame(Object& object) {
    object.preSimulatePhysics();
    object.simulateFrameFor(kFrame);
    object.postSimulatePhysics();
}

double bareFrameNanoseconds(double mass, const SVector& inertia) {
    CSimulatedObject bare;
    bare.setMass(mass);
    bare.setInertia(inertia);
    fly(bare);
    constexpr int kFrames = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        frame(bare);
        bare.setPosition(makePosition(139800.0, 943200.0, 3000.0));
    }
    benchmark::DoNotOptimize(bare.position());
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_VehicleStep(benchmark::State& state) {
    CVehicle vehicle("plan");
    readSample(vehicle);
    fly(vehicle);
    const long before = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame(vehicle);
        vehicle.updateFlightProgress();
        vehicle.setPosition(makePosition(139800.0, 943200.0, 3000.0));
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    state.counters["ratio"] =
        ns / static_cast<double>(state.iterations()) / bareFrameNanoseconds(vehicle.emptyMass(), vehicle.inertia());
}
BENCHMARK(BM_VehicleStep)->Apply(fixedIterations);

// The baseline on its own, for counting its instructions beside the vehicle's.
void BM_BareFrame(benchmark::State& state) {
    CSimulatedObject bare;
    bare.setMass(45.4);
    bare.setInertia(SVector(1346.0, 1967.0, 948.0));
    fly(bare);
    for (auto _ : state) {
        frame(bare);
        bare.setPosition(makePosition(139800.0, 943200.0, 3000.0));
    }
}
BENCHMARK(BM_BareFrame)->Apply(fixedIterations);

}  // namespace vehicle_bench
