// A baseline's time, measured in the benchmark's own process: seconds per call of the work,
// the fastest of five batches of `calls`, so that a stray delay counts less.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

inline double secondsPerCall(const std::function<void()>& work, int calls) {
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
    }
    return best;
}
