// Smoke and dust puffs per frame: the pool advanced by 1/60 s and drawn through the 3D
// pipeline into a renderer that only counts its lists, with 20 and with 200 recycling puffs
// alive (their sizes spread over the whole range, as a long-running smoke source has them).
// The cost per puff must stay flat: "ratio" is the time per puff at 200 over that at 20 (at
// most 1.3), "batches" the most lists one drawing sent (at most 16, one per texture) and
// "allocations" what the frames allocated (0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "core/math/viewpoint.h"
#include "core/sim/puffs.h"
#include "platform/random.h"

namespace puffs_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

SPosition eyeAt() { return makePosition(47.0 * 3600, 8.0 * 3600, 1000.0); }

// A 640 x 480 view looking north from the eye, a renderer that counts, and `count` recycling
// puffs 300 ft ahead; all put back when it goes.
class PuffField {
public:
    explicit PuffField(int count) : eye_(SViewPoint::eye) {
        SViewPoint::setEye(eyeAt());
        platform::seedRandom(3);
        puffPool.clear();
        for (int i = 0; i < count; ++i)
            spawnRecyclingSurfacePuff(addVector(eyeAt(), SVector((i % 20 - 10) * 8.0, 0.0, 300.0 + i)), 3, -1.0f, 1);
        // A few seconds on: every size present.
        for (int i = 0; i < 300; ++i) puffPool.updatePuffs(1.0f / 60.0f);
    }
    ~PuffField() {
        puffPool.clear();
        SViewPoint::setEye(eye_);
    }
    PuffField(const PuffField&) = delete;
    PuffField& operator=(const PuffField&) = delete;

    int frame() {
        puffPool.updatePuffs(1.0f / 60.0f);
        puffPool.drawPuffs();
        return puffPool.batchesDrawn();
    }

private:
    CCountingNorthView view_;
    SPosition eye_;
};

void BM_PuffsFrame(benchmark::State& state) {
    double small = 0, large = 0;
    long long allocations = 0;
    int batches = 0;
    {
        PuffField few(20);
        if (puffPool.activeCount() != 20) state.SkipWithError("the small field is not full");
        for (auto _ : state) {
            const long long before = allocationCount.load();
            const auto start = Clock::now();
            batches = std::max(batches, few.frame());
            small += nsSince(start);
            allocations += allocationCount.load() - before;
        }
    }
    {
        PuffField many(kPuffCount);
        if (puffPool.activeCount() != kPuffCount) state.SkipWithError("the large field is not full");
        for (int i = 0; i < state.iterations(); ++i) {
            const long long before = allocationCount.load();
            const auto start = Clock::now();
            batches = std::max(batches, many.frame());
            large += nsSince(start);
            allocations += allocationCount.load() - before;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_puff_20"] = small / n / 20.0;
    state.counters["ns_per_puff_200"] = large / n / kPuffCount;
    state.counters["ratio"] = (large / kPuffCount) / (small / 20.0);
    state.counters["batches"] = batches;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PuffsFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace puffs_bench
