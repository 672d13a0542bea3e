// Two rotors' sub-step (the light helicopter's main and tail rotor: inputs, force model, shaft
// integration, sums) against a twenty-section wing step in the same process, as a ratio; the
// rotor step counts its allocations with the program's counting operator new (none are allowed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/propulsion/rotormanager.h"

namespace wing_bench {
// The wing benchmark's sample wing and its step.
std::unique_ptr<CWingSectionManager> sampleWing(int sections);
void step(CAeroBaseManager& m);
}  // namespace wing_bench

namespace rotor_bench {

using Clock = std::chrono::steady_clock;

std::unique_ptr<CRotorManager> sampleRotors() {
    auto manager = std::make_unique<CRotorManager>();
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(ZYL_SOURCE_DATA);
    CPodFileStream file("world", "zylwasp.rtr", "rb", "sveh", CStream::kTextMode);
    manager->readFrom(file, 1);
    std::filesystem::current_path(here);
    manager->prepare();  // its engineering files land in the benchmark's folder
    manager->systemSpeed = 41.9f;
    return manager;
}

void step(CRotorManager& m) {
    m.setTimeStep(0.02f);
    m.addTorque(150.0f);
    m.setAirDensity(0.0022f);
    m.setMotion(SVector(1.0, -2.0, 60.0), SVector(0.5, -2.0, 60.0), SVector(0.02, 0.01, -0.03));
    m.setPosition(SPosition{});
    m.setOrientation(SVector(0.05, 1.0, 0.02));
    m.setHeightAboveGround(20.0f);
    m.setClimbRate(-2.0f);
    m.update();
    SVector f = m.sumForces();
    SVector t = m.sumMoments();
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(t);
}

double wingNanoseconds(std::int64_t passes) {
    auto wing = wing_bench::sampleWing(20);
    for (int i = 0; i < 10; ++i) wing_bench::step(*wing);
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) wing_bench::step(*wing);
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

void BM_RotorStep(benchmark::State& state) {
    auto manager = sampleRotors();
    for (int i = 0; i < 10; ++i) step(*manager);
    const long long before = allocationCount.load();
    const auto begin = Clock::now();
    for (auto _ : state) step(*manager);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    state.counters["allocationCount"] = static_cast<double>(allocationCount.load() - before);
    const double wing = wingNanoseconds(state.iterations());
    if (wing > 0) state.counters["ratio"] = ns / wing;
    state.counters["rotors"] = manager->getCount();
}
BENCHMARK(BM_RotorStep)->Apply(fixedIterations);

}  // namespace rotor_bench
