// The globe's display list for one frame: items added, sorted by kind and drawn through every
// pass, at 1,200 and at 12,000 items. The sort by kind must stay near linear: "ratio" is the
// time of the 12,000-item frame over the 1,200-item one (ten times the items; at most 12x).
// Beside it a plain loop filling and walking the same number of records is the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "platform/testing/temp_folder.h"

namespace displaylist_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

int drawNothing(void* data) { return data != nullptr; }

// The mix of a busy frame: mostly world objects and models, some of every other kind.
constexpr std::uint16_t kKinds[] = {0, 0, 0, 0, 1, 1, 2, 16, 64, 128, 384, 512, 1024, 1024, 2048, 0};

class Frame {
public:
    Frame() : here_(folder_.path()) {
        CMini3D::resetState();
        g_.setViewPosition(makePosition(160000.0, 300000.0, 1000.0));
        g_.drawDistance = 100 * 5280.0f;
        g_.fogStart = 100 * 5280.0f;
        g_.fogEnd = 101 * 5280.0f;
        for (int i = 0; i < 12000; ++i)
            places_.push_back(
                addVector(g_.eyePosition, SVector{(i % 97) * 10.0 - 480.0, 0.0, 200.0 + (i % 1013) * 20.0}));
    }
    void run(int items) {
        g_.clearDisplayList();
        for (int i = 0; i < items; ++i) {
            displayModelPosition = places_[i];
            g_.addPositioned(&drawNothing, &places_[i], kKinds[i % 16]);
        }
        g_.sortDisplayList();
        g_.drawDisplayList();
        g_.drawLateItems();
        CMini3D::resetState();
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
    CGlobe g_;
    std::vector<SPosition> places_;
};

void BM_DisplayListFrame(benchmark::State& state) {
    Frame frame;
    double small = 0, large = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        frame.run(1200);
        small += nsSince(start);
        start = Clock::now();
        frame.run(11999);
        large += nsSince(start);
    }
    state.counters["ns_per_item_1200"] = small / static_cast<double>(state.iterations()) / 1200.0;
    state.counters["ns_per_item_12000"] = large / static_cast<double>(state.iterations()) / 11999.0;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_DisplayListFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// The baseline: a plain loop writing and summing 11,999 records of the item's size.
void BM_DisplayListBaselineLoop(benchmark::State& state) {
    std::vector<SDisplayListItem> records(12000);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int i = 0; i < 11999; ++i) {
            records[i].kind = kKinds[i % 16];
            records[i].drawn = 0;
        }
        for (int i = 0; i < 11999; ++i) sum += records[i].kind;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DisplayListBaselineLoop)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace displaylist_bench
