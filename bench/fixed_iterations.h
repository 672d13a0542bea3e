// A fixed iteration count from the environment, for counting instructions: Google Benchmark
// 1.7 has no flag for it. With ZYL_BENCH_ITERATIONS=n a benchmark that applies this runs
// exactly n iterations once; without it the library chooses as usual.
//
//     BENCHMARK(BM_Something)->Arg(100)->Apply(fixedIterations);
//
// scripts/callgrind.sh runs a benchmark at two counts and divides the difference.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline long long fixedIterationCount() {
    const char* text = std::getenv("ZYL_BENCH_ITERATIONS");
    if (!text || !*text) return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    return n > 0 ? n : 0;
}

inline void fixedIterations(benchmark::internal::Benchmark* benchmark) {
    if (const long long n = fixedIterationCount()) benchmark->Iterations(static_cast<benchmark::IterationCount>(n));
}

// A second's warm-up before the timed iterations, then fixedIterations. A fixed count has no
// warm-up: its iterations, as many as fit its time, would be counted too.
inline void warmUpThenFixedIterations(benchmark::internal::Benchmark* benchmark) {
    if (fixedIterationCount() == 0) benchmark->MinWarmUpTime(1);
    fixedIterations(benchmark);
}
