// Costs of the key bindings: building the built-in sets, and dispatching a key press through
// many attached managers, as a frame with an open cockpit, its gauges and windows does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/input/controls.h"
#include "core/input/keys.h"

namespace keys_bench {

void BM_BuildDefaultSets(benchmark::State& state) {
    for (auto _ : state) {
        CZylKeyManager manager;
        manager.buildDefaultSets();
        benchmark::DoNotOptimize(manager.setCount());
    }
}
BENCHMARK(BM_BuildDefaultSets);

int ignore(CEventHandler*, SCallbackItem*, std::intptr_t) { return 1; }

// A key that only the last manager binds walks every binding of the others first.
void BM_DispatchThroughManagers(benchmark::State& state) {
    CZylKeyManager keys;
    CZylKeyManager* const programKeys = keyManager;
    keyManager = &keys;
    keyManager->buildDefaultSets();
    CControlEventManager events;
    CEventHandler target;
    const char* ids[] = {"paus", "mute", "adel", "auel", "arai", "alai", "ival", "dval"};
    std::vector<std::unique_ptr<CControlManager>> managers;
    for (int i = 0; i < state.range(0); ++i) {
        managers.push_back(std::make_unique<CControlManager>(1));
        managers.back()->setTarget(&target);
        for (const char* id : ids) managers.back()->bind(makeTag(id), ignore);
        managers.back()->setActive(managers.back().get());
    }
    auto last = std::make_unique<CControlManager>(0);
    last->setTarget(&target);
    last->bind(makeTag("clos"), ignore);
    last->setActive(last.get());
    for (auto _ : state) benchmark::DoNotOptimize(events.dispatchKey(0x10011, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 8);
    keyManager = programKeys;
}
BENCHMARK(BM_DispatchThroughManagers)->Arg(10)->Arg(100);

}  // namespace keys_bench
