// The dome's colour update once its colours are valid (the blend step and the horizon ring)
// against the full refresh it saves: the sky colour of the 1,056 vertices above the horizon.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "core/base/testing/framestep_testing.h"
#include "core/weather/domesky.h"
#include "core/weather/testing/sky_testing.h"

namespace domesky_bench {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// One full refresh's sky colours, nanoseconds.
double fullRefreshNanoseconds(const CDomeSky& sky) {
    constexpr int kRefreshes = 20;
    std::uint32_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kRefreshes; ++n)
        for (int j = 1; j < kDomeRows; ++j)
            for (int i = 0; i < kDomeColumns; ++i)
                sum += sky.skyColour(j * kDegree * 180.0 / 64.0, i * kDegree * 180.0 / 16.0);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRefreshes;
}

void BM_DomeColoursWhenValid(benchmark::State& state) {
    const ScopedSkyModels models;
    const ScopedFrameStep step(1092);  // a 60 Hz frame: the blend step runs as in flight
    CDomeSky sky;
    sky.buildDome();
    sky.setSun(30.0 * kDegree, 200.0 * kDegree);
    sky.updateDomeColours();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sky.updateDomeColours();
        benchmark::DoNotOptimize(sky.dome().vertices[0].diffuse);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (!sky.coloursValid()) state.SkipWithError("the colours were refreshed");
    state.counters["ratio"] = ns / static_cast<double>(state.iterations()) / fullRefreshNanoseconds(sky);
}
BENCHMARK(BM_DomeColoursWhenValid);

void BM_DomeFullRefreshBaseline(benchmark::State& state) {
    const ScopedSkyModels models;
    CDomeSky sky;
    sky.setSun(30.0 * kDegree, 200.0 * kDegree);
    for (auto _ : state) benchmark::DoNotOptimize(fullRefreshNanoseconds(sky));
}
BENCHMARK(BM_DomeFullRefreshBaseline);

}  // namespace domesky_bench
