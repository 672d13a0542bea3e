// A baseline and our code timed one after the other in every iteration over the same data;
// the iteration's time is ours, and the "ratio" counter our total over the baseline's.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class Baseline, class Ours>
double sideBySide(benchmark::State& state, Baseline baseline, Ours ours) {
    using Clock = std::chrono::steady_clock;
    double base = 0, mine = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        ours();
        const auto t2 = Clock::now();
        base += std::chrono::duration<double>(t1 - t0).count();
        const double m = std::chrono::duration<double>(t2 - t1).count();
        mine += m;
        state.SetIterationTime(m);
    }
    state.counters["ratio"] = base > 0 ? mine / base : 0;
    return mine;
}
