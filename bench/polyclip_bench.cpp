// A comb of 40 teeth (80 crossings, the most one clip takes) cut along a line into its 40 tooth
// tops, against storing those 40 finished tops in a set, which any clip must at least do.
// "ratio" is the clip's time over the storing's; "alloc_ratio" its allocations over the
// storing's (the pieces and the temporary set, a small multiple); "transition_allocs" what
// finding and pairing the crossings allocated (0: fixed tables).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/terrain/complexpolygon.h"

namespace polyclip_bench {

constexpr int kTeeth = 40;

void addComb(CComplexPolygonSet& set) {
    CComplexPolygon* comb = set.NewPolygon(&set);
    const auto add = [&](double x, double z) { comb->appendVertex(set.addVertex(SVector(x, 0.0, z), false)); };
    add(0, 0);
    add(20.0 * kTeeth - 10, 0);
    for (int i = kTeeth - 1; i >= 0; --i) {
        add(20.0 * i + 10, 200);
        add(20.0 * i, 200);
        if (i > 0) {
            add(20.0 * i, 50);
            add(20.0 * i - 10, 50);
        }
    }
    set.appendPolygon(comb);
}

void BM_ClipCombToLine(benchmark::State& state) {
    CComplexPolygonSet source, tops;
    addComb(source);
    source.clipToCoordinate(1, 100, &tops);
    if (tops.polygonCount() != kTeeth) state.SkipWithError("the comb did not fall into its teeth");

    long long baseAllocations = 0, clipAllocations = 0, transitionAllocations = 0;
    int partners[kMaxClipTransitions];
    int count = 0;
    sideBySide(
        state,
        [&] {
            const long long before = allocationCount.load();
            CComplexPolygonSet stored;
            for (int i = 0; i < tops.polygonCount(); ++i) stored.addPolygonChecked(tops.polygonAt(i), kSelfIntersectionLimit);
            benchmark::DoNotOptimize(stored.polygonCount());
            baseAllocations += allocationCount.load() - before;
        },
        [&] {
            long long before = allocationCount.load();
            benchmark::DoNotOptimize(source.polygonAt(0)->findClipTransitions(1, {}, {}, 100, partners, count));
            transitionAllocations += allocationCount.load() - before;
            before = allocationCount.load();
            CComplexPolygonSet clipped;
            source.clipToCoordinate(1, 100, &clipped);
            benchmark::DoNotOptimize(clipped.polygonCount());
            clipAllocations += allocationCount.load() - before;
        });
    state.counters["alloc_ratio"] =
        baseAllocations > 0 ? static_cast<double>(clipAllocations) / static_cast<double>(baseAllocations) : 0;
    state.counters["transition_allocs"] = static_cast<double>(transitionAllocations);
}
BENCHMARK(BM_ClipCombToLine)->Unit(benchmark::kMicrosecond)->UseManualTime()->Apply(fixedIterations);

}  // namespace polyclip_bench
