// The engine manager's per-step work around the sample engine: updateEngines plus
// updateControls with one throttle axis, against the engine model stepped directly (the
// baseline in the same process). The ratio shows the manager's overhead per engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/input/axisaccess.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"

namespace enginemanager_bench {

using Clock = std::chrono::steady_clock;

// Stands in for the input devices: the axis values come from a plain array, so each step sees the
// same input.
class AxisManager : public CEngineManager {
public:
    AxisManager() {
        // Every axis is marked absent first, which leaves index 6, at full travel, as the one axis
        // with a value.
        for (float& a : axes) a = kAxisAbsent;
        axes[6] = 1.0f;
    }
    const float* axisValues() const override { return axes; }
    float axes[18];
};

// Keeps the last value it was handed and does no other work, so the control link adds little to
// the measured step.
class Lever : public CEngineControlLink {
public:
    Kind controlKind() const override { return kThrottle; }
    void setValue(float v) override { value = v; }
    float value = 0.0f;
};

// The lever is passed by address to the engine, so callers declare it before the manager and it is
// destroyed after it.
std::unique_ptr<AxisManager> sampleManager(Lever& lever) {
    CZylInstance registry;
    registry.registerClass(category::engn, makeTag("engP"), &newObject<CPlaneEngine>);
    CZylInstance* previous = gZylInstance;
    // The registry is a local, so the global pointer must be put back before this function returns
    // or it would dangle.
    gZylInstance = &registry;
    auto manager = std::make_unique<AxisManager>();
    const auto here = std::filesystem::current_path();
    // The engine file is opened through the relative folder "world", so the working directory
    // moves for the read and is then restored.
    std::filesystem::current_path(ZYL_SOURCE_DATA);
    CPodFileStream file("world", "zylhawk.eng", "rb", "sveh", CStream::kTextMode);
    manager->readFrom(file, 1);
    std::filesystem::current_path(here);
    gZylInstance = previous;
    manager->prepare();
    // The cast is unchecked and relies on CPlaneEngine being the class registered above.
    CPlaneEngine* engine = static_cast<CPlaneEngine*>(manager->getEngine(1));
    engine->attachControl(&lever);
    engine->igniters = 3;
    engine->ignitionOn = 1;
    engine->rpm = 2300.0f;
    engine->throttle = 1.0f;
    return manager;
}

void BM_EngineManagerStep(benchmark::State& state) {
    Lever lever;
    auto manager = sampleManager(lever);
    // 500 steps of 0.02 s run the engine for 10 simulated seconds before timing begins.
    for (int i = 0; i < 500; ++i) manager->updateEngines(0.02f);
    CEngine* engine = manager->getEngine(1);
    // The model alone, as often.
    auto direct = [&] {
        engine->setTimeStep(0.02f);
        engine->updateModel();
        engine->updateDamage();
    };
    const auto begin = Clock::now();
    for (auto _ : state) {
        manager->updateControls();
        manager->updateEngines(0.02f);
        benchmark::DoNotOptimize(engine->rpm);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    const auto baseBegin = Clock::now();
    // Runs after the timed loop, as many times, on the same engine in the state that loop left;
    // equal counts let the two totals be divided directly.
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        direct();
        benchmark::DoNotOptimize(engine->rpm);
    }
    const double baseline = std::chrono::duration<double, std::nano>(Clock::now() - baseBegin).count();
    // 1200 ns against 1000 ns gives 1.2, a fifth more than the model alone.
    if (baseline > 0) state.counters["ratio"] = ns / baseline;
}
BENCHMARK(BM_EngineManagerStep)->Apply(fixedIterations);

// The model alone, for the instruction count of the difference.
void BM_EngineModelStep(benchmark::State& state) {
    Lever lever;
    auto manager = sampleManager(lever);
    // The same 10 simulated seconds as in BM_EngineManagerStep, so both count from a like engine
    // state.
    for (int i = 0; i < 500; ++i) manager->updateEngines(0.02f);
    CEngine* engine = manager->getEngine(1);
    for (auto _ : state) {
        engine->setTimeStep(0.02f);
        engine->updateModel();
        engine->updateDamage();
        benchmark::DoNotOptimize(engine->rpm);
    }
}
BENCHMARK(BM_EngineModelStep)->Apply(fixedIterations);

}  // namespace enginemanager_bench
