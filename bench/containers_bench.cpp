// Costs of the containers and strings: list churn under iterators, sorting strings and
// filling placeholders.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/random.h"
#include "support/dslist.h"
#include "support/stringsb.h"

namespace {

void* word(intptr_t n) { return reinterpret_cast<void*>(n); }

// Pushes n items with three iterators attached, then removes every item under a forward loop.
void BM_PushRemoveWithIterators(benchmark::State& state) {
    const auto n = static_cast<intptr_t>(state.range(0));
    for (auto _ : state) {
        DSList list;
        list.array()->setGrowStep(1000);
        DSListIterator a(&list), b(&list), walker(&list);
        for (intptr_t i = 1; i <= n; ++i) {
            uint32_t index = list.array()->push(word(i));
            list.notifyInsert(index);
        }
        walker.toStart();
        while (!walker.isDone()) list.remove(walker.getItem(true));
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PushRemoveWithIterators)->Arg(1000)->Arg(10000);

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

}  // namespace
