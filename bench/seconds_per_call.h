// A baseline's time, measured in the benchmark's own process: seconds per call of the work,
// the fastest of five batches of `calls`, so that a stray delay counts less.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench/thread_time.h"

inline double secondsPerCall(const std::function<void()>& work, int calls) {
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
    }
    return best;
}

// Several works' seconds per call, their batches taken in turns and timed in the thread's
// processor time: a spell of the machine's other work then falls on every side alike instead
// of on the one timed during it. `rounds[r][i]` is work i's time a call in round r.
struct SBatchWork {
    std::function<void()> work;
    int calls;
};

struct STurnTimes {
    std::vector<std::vector<double>> rounds;
    // The fastest round's time a call of work i.
    double best(std::size_t i) const {
        double fastest = 1e30;
        for (const auto& round : rounds) fastest = std::min(fastest, round[i]);
        return fastest;
    }
    // Work i's time over work j's within each round, the median of the rounds: the two
    // sides of one round ran in the same spell.
    double ratio(std::size_t i, std::size_t j) const {
        std::vector<double> ratios;
        for (const auto& round : rounds) ratios.push_back(round[i] / round[j]);
        if (ratios.empty()) return 0;
        auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        return *middle;
    }
};

inline STurnTimes secondsPerCallInTurns(const std::vector<SBatchWork>& works, int rounds = 9) {
    STurnTimes times;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double>& seconds = times.rounds.emplace_back();
        for (const SBatchWork& batch : works) {
            const double start = threadNanoseconds();
            for (int call = 0; call < batch.calls; ++call) batch.work();
            seconds.push_back((threadNanoseconds() - start) * 1e-9 / batch.calls);
        }
    }
    return times;
}
