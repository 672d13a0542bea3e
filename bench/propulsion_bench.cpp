// The lookup table against one two-point interpolation, and one step of the sample piston
// engine with its propeller. Ratios are taken against baselines run in the same process; the
// engine step counts its allocationCount with a counting operator new (none are allowed).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/propeller.h"
#include "core/weather/air.h"
#include "platform/random.h"

namespace propulsion_bench {

using Clock = std::chrono::steady_clock;

// Twenty entries over 0..19 of a bent curve.
std::unique_ptr<CTable> twentyEntries() {
    auto t = std::make_unique<CTable>();
    for (int i = 0; i < 20; ++i) t->addEntry(i, i * i * 0.5 + 3.0);
    t->prepare();
    return t;
}

// The argument of a running simulation: a little further each step, back and forth.
struct SlowArgument {
    double x = 0.0;
    double dx = 0.013;
    double next() {
        x += dx;
        if (x > 19.5 || x < -0.5) dx = -dx;
        return x;
    }
};

// One interpolation between two known points: the least a lookup can cost.
double twoPoint(double x) {
    constexpr double x0 = 3.0, y0 = 7.5, x1 = 4.0, y1 = 11.0;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

double baselineNanoseconds(std::int64_t passes) {
    SlowArgument a;
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) {
        double x = a.next();
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(twoPoint(x));
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

template <typename Body>
void runAgainstBaseline(benchmark::State& state, Body body) {
    const auto begin = Clock::now();
    for (auto _ : state) body();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    const double baseline = baselineNanoseconds(state.iterations());
    if (baseline > 0) state.counters["ratio"] = ns / baseline;
}

void BM_TwoPointInterpolation(benchmark::State& state) {
    SlowArgument a;
    runAgainstBaseline(state, [&] {
        double x = a.next();
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(twoPoint(x));
    });
}
BENCHMARK(BM_TwoPointInterpolation)->Apply(fixedIterations);

void BM_TableLookupSlowArgument(benchmark::State& state) {
    auto table = twentyEntries();
    SlowArgument a;
    runAgainstBaseline(state, [&] {
        double x = a.next();
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(table->lookup(x));
    });
}
BENCHMARK(BM_TableLookupSlowArgument)->Apply(fixedIterations);

void BM_TableLookupRandomArgument(benchmark::State& state) {
    auto table = twentyEntries();
    std::vector<double> xs(4096);
    platform::seedRandom(7);
    for (double& x : xs) x = platform::nextRandom() / 32767.0 * 21.0 - 1.0;
    std::size_t i = 0;
    runAgainstBaseline(state, [&] {
        double x = xs[i++ & 4095];
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(table->lookup(x));
    });
}
BENCHMARK(BM_TableLookupRandomArgument)->Apply(fixedIterations);

// The sample engine and propeller at full throttle, read from the program's data folder.
std::unique_ptr<CPlaneEngine> sampleEngine() {
    const std::string world = std::string(ZYL_SOURCE_DATA) + "/world";
    auto engine = std::make_unique<CPlaneEngine>();
    std::string text = "<bgno>\n<ngnf>\nzylhawk.ngn\n<endo>\n";
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(ZYL_SOURCE_DATA);
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    engine->readFrom(stream, 1);
    std::filesystem::current_path(here);
    engine->prepare();
    engine->igniters = 3;
    engine->ignitionOn = 1;
    engine->rpm = 2300.0f;
    engine->throttle = 1.0f;
    return engine;
}

void BM_PistonEngineStep(benchmark::State& state) {
    auto engine = sampleEngine();
    for (int i = 0; i < 500; ++i) {  // settle at its static rpm
        engine->setTimeStep(0.02f);
        engine->updateModel();
        engine->updateDamage();
        engine->postUpdate();
    }
    const long long before = allocationCount.load();
    for (auto _ : state) {
        engine->setTimeStep(0.02f);
        engine->updateModel();
        engine->updateDamage();
        engine->postUpdate();
        benchmark::DoNotOptimize(engine->rpm);
    }
    state.counters["allocationCount"] = static_cast<double>(allocationCount.load() - before);
    state.counters["rpm"] = engine->rpm;
}
BENCHMARK(BM_PistonEngineStep)->Apply(fixedIterations);

}  // namespace propulsion_bench
