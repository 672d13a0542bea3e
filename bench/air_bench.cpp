// The air model's altitude step below and above the tropopause, against a plain loop of the
// pow() the troposphere needs. Altitudes alternate so that every call recomputes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "core/weather/air.h"

namespace air_bench {

// Mean nanoseconds of one pow() call, measured afresh on each use so that the ratio below compares
// two timings from the same machine and run.
double powLoopPerCall() {
    constexpr int kCalls = 200000;
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        // Alternates 0.9 and 0.899999; hiding the value from the optimizer keeps pow() from being
        // folded to a constant.
        double theta = 0.9 - (i & 1) * 1e-6;
        benchmark::DoNotOptimize(theta);
        sum += std::pow(theta, 5.2561);
    }
    // Without a use of the sum the whole loop could be dropped.
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

void BM_AirSetAltitude(benchmark::State& state) {
    const double base = static_cast<double>(state.range(0));
    CAir air;
    double h = base;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The exact comparison holds because h is only ever assigned base or base + 1.0.
        h = h == base ? base + 1.0 : base;
        air.setAltitude(h);
        benchmark::DoNotOptimize(air.getDensity());
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // 60 ns a step against 20 ns a pow() gives 3; the baseline loop runs after ns is taken, so it
    // adds nothing to it.
    state.counters["ratio"] = ns / static_cast<double>(state.iterations()) / powLoopPerCall();
}
BENCHMARK(BM_AirSetAltitude)->Arg(10000)->Arg(45000)->ArgName("feet");

void BM_PowLoopBaseline(benchmark::State& state) {
    double theta = 0.9;
    for (auto _ : state) {
        theta = theta == 0.9 ? 0.9 - 1e-6 : 0.9;
        benchmark::DoNotOptimize(theta);
        benchmark::DoNotOptimize(std::pow(theta, 5.2561));
    }
}
BENCHMARK(BM_PowLoopBaseline);

}  // namespace air_bench
