// Costs of the containers and strings: list churn under iterators, sorting strings and
// filling placeholders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "support/dslist.h"
#include "support/stringsb.h"

namespace containers_bench {

void* word(intptr_t n) { return reinterpret_cast<void*>(n); }

// Pushes n items with three iterators attached, then removes every item under a forward loop.
std::uint32_t pushRemoveWithIterators(intptr_t n) {
    DSList list;
    list.array()->setGrowStep(1000);
    DSListIterator a(&list), b(&list), walker(&list);
    for (intptr_t i = 1; i <= n; ++i) {
        uint32_t index = list.array()->push(word(i));
        list.notifyInsert(index);
    }
    walker.toStart();
    while (!walker.isDone()) list.remove(walker.getItem(true));
    return list.count();
}

void BM_PushRemoveWithIterators(benchmark::State& state) {
    const auto n = static_cast<intptr_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(pushRemoveWithIterators(n));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PushRemoveWithIterators)->Arg(1000)->Arg(10000);

// The floor: the same words pushed into a vector and walked once.
void BM_PushWalkVectorBaseline(benchmark::State& state) {
    const auto n = static_cast<intptr_t>(state.range(0));
    for (auto _ : state) {
        std::vector<void*> items;
        for (intptr_t i = 1; i <= n; ++i) items.push_back(word(i));
        for (void*& item : items) benchmark::DoNotOptimize(item);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PushWalkVectorBaseline)->Arg(1000)->Arg(10000);

// The same churn at n and at 10 n, timed side by side: "ratio" is how many times longer ten
// times the items take (10 when linear, 100 when quadratic).
void BM_PushRemoveTenfold(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto n = static_cast<intptr_t>(state.range(0));
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(pushRemoveWithIterators(n));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(pushRemoveWithIterators(10 * n));
        const auto t2 = Clock::now();
        small += std::chrono::duration<double>(t1 - t0).count() / 10;
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        large += mine;
        state.SetIterationTime(mine);
    }
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_PushRemoveTenfold)->Arg(1000)->UseManualTime();

void BM_SortStrings(benchmark::State& state) {
    platform::seedRandom(1);
    StringList source;
    source.array()->setGrowStep(10000);
    for (int i = 0; i < 10000; ++i) {
        auto* s = new StringSB("name-");
        s->appendInt(platform::nextRandom());
        source.append(s);
    }
    for (auto _ : state) {
        state.PauseTiming();
        StringList list(source, true);
        state.ResumeTiming();
        list.sort();
        benchmark::DoNotOptimize(list.first());
    }
}
BENCHMARK(BM_SortStrings)->Unit(benchmark::kMillisecond);

void BM_FillPlaceholders(benchmark::State& state) {
    for (auto _ : state) {
        StringSB s("Cleared to land runway <<1>>, wind <<2>> at <<3>> knots, QNH <<4>>");
        s.fillText("27L").fillInt(270).fillInt(12).fillFloat(29.92f);
        benchmark::DoNotOptimize(s.text());
    }
}
BENCHMARK(BM_FillPlaceholders);

}  // namespace containers_bench
