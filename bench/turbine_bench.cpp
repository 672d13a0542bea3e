// One turbofan step (governor, the full off-design cycle solution, oil, ITT, fuel) against
// one step of the sample piston engine turning its propeller, run as often in the same
// process: the ratio shows what the cycle costs over the piston model. The turbofan's steps
// must not allocate; the count of allocations per step is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "core/propulsion/turbofan.h"

namespace turbine_bench {

using Clock = std::chrono::steady_clock;

// Builds the engine from its text definition, attaches the vehicle and prepares it before the
// quick start; the throttle is set last, on an engine already started.
std::unique_ptr<CTurbofanEngine> runningTurbofan(FakeEngineVehicle& vehicle) {
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/core/propulsion/testing/turbines/turbofan.ngn", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The stream is given a pointer into this string, so the string has to stay alive until
    // readFrom returns.
    std::string bytes = text.str();
    auto engine = std::make_unique<CTurbofanEngine>();
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
    engine->readFrom(stream, 1);
    engine->setVehicle(&vehicle);
    engine->prepare();
    engine->setIdle(1.0);
    engine->quickStart();
    engine->throttle = 0.8f;
    return engine;
}

std::unique_ptr<CPlaneEngine> runningPiston(FakeEngineVehicle& vehicle) {
    auto engine = std::make_unique<CPlaneEngine>();
    // The pod file is named relative to the working folder, so the folder is switched for the read
    // and put back after the inner block has closed the stream.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(ZYL_SOURCE_DATA);
    {
        CPodFileStream file("world", "zylhawk.ngn", "rb", "sveh", CStream::kTextMode);
        engine->readFrom(file, 1);
    }
    std::filesystem::current_path(here);
    engine->setVehicle(&vehicle);
    engine->prepare();
    // No quickStart here: ignition, rpm and throttle are written straight into the fields, after
    // prepare.
    engine->igniters = 3;
    engine->ignitionOn = 1;
    engine->rpm = 2300.0f;
    engine->throttle = 1.0f;
    return engine;
}

void step(CEngine& engine) {
    engine.setTimeStep(0.02f);
    engine.updateModel();
    engine.updateDamage();
}

void BM_TurbofanStep(benchmark::State& state) {
    FakeEngineVehicle vehicle;
    vehicle.velocity = SVector{0.0, 0.0, 250.0};
    auto fan = runningTurbofan(vehicle);
    auto piston = runningPiston(vehicle);
    // Both engines take 200 untimed steps first, so start-up work stays out of the times and the
    // allocation count.
    for (int i = 0; i < 200; ++i) {
        step(*fan);
        step(*piston);
    }
    const long long allocationsBefore = allocationCount.load();
    const auto begin = Clock::now();
    for (auto _ : state) {
        step(*fan);
        benchmark::DoNotOptimize(fan->thrust);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    // Read before the piston's loop, so only the turbofan's steps are counted.
    const long long allocations = allocationCount.load() - allocationsBefore;
    const auto baseBegin = Clock::now();
    // The loop above has ended, so iterations() is its full count and both totals cover equally
    // many steps. They divide directly: 6000 ns over 2000 ns gives a ratio of 3.
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        step(*piston);
        benchmark::DoNotOptimize(piston->rpm);
    }
    const double baseline = std::chrono::duration<double, std::nano>(Clock::now() - baseBegin).count();
    if (baseline > 0) state.counters["ratio"] = ns / baseline;
    // Divided as doubles, so a rare allocation still shows: 1 in 1000 steps reports 0.001, not 0.
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TurbofanStep)->Apply(fixedIterations);

}  // namespace turbine_bench
