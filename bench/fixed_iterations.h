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

inline void fixedIterations(benchmark::internal::Benchmark* benchmark) {
    const char* text = std::getenv("ZYL_BENCH_ITERATIONS");
    if (!text || !*text) return;
    const long long n = std::strtoll(text, nullptr, 10);
    if (n > 0) benchmark->Iterations(static_cast<benchmark::IterationCount>(n));
}
