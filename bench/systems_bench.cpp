// The systems container's per-frame cost. `update` over n idle dependents against a plain
// loop that calls one virtual per item (BM_PlainLoop, the baseline); a getd to the last of n
// subsystems routed through the container on every send against the kept responder; and the
// sample trainer's network. A counting operator new reports the allocationCount of the timed
// calls (update, forcePass, subStep and message answers allocate nothing).
//
//   scripts/callgrind.sh build/rel/bench/zyl_bench 'BM_SystemsUpdate/300/'
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "app/registrations.h"
#include "bench/fixed_iterations.h"
#include "core/object/eventmsg.h"
#include "core/object/zylinstance.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"


namespace systems_bench {

// A vehicle with its systems read from a description, connected and given one update.
struct SystemsWorld {
    explicit SystemsWorld(const std::string& entries) {
        installRegistrations();
        registry = std::make_unique<CZylInstance>();
        previous = gZylInstance;
        gZylInstance = registry.get();
        link.engines = &engines;
        link.wheelBrakeMover = &wheels;
        link.step = 1.0 / 60.0;
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
        readText(systems, "<bgno>\n" + entries + "<endo>\n", "sveh");
        systems.connectAll();
        systems.update();
    }
    ~SystemsWorld() {
        vehicle.removeReceiver(&systems);
        gZylInstance = previous;
    }
    std::unique_ptr<CZylInstance> registry;
    CZylInstance* previous = nullptr;
    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestBrakes wheels;
    CTestVehicle vehicle;
    CSystems systems{makeTag("elec")};
};

std::string idleDependents(int n) {
    std::string entries;
    for (int i = 0; i < n; ++i) {
        char id[5];
        tagToString(makeTag("d000") + static_cast<std::uint32_t>(i % 10) +
                        (static_cast<std::uint32_t>(i / 10 % 10) << 8) + (static_cast<std::uint32_t>(i / 100) << 16),
                    id);
        entries += std::string("<subs>\ndpnd\n<bgno>\n<unId>\n") + id + "\n<endo>\n";
    }
    return entries;
}

void report(benchmark::State& state, long long before) {
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
}

void BM_PlainLoop(benchmark::State& state) {
    struct Item {
        virtual ~Item() = default;
        virtual void poll(float& step) { value += step; }
        float value = 0.0f;
    };
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Item>());
    float step = 1.0f / 60.0f;
    for (auto _ : state) {
        for (auto& item : items) item->poll(step);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Arg(300)->Apply(fixedIterations);

void BM_SystemsUpdate(benchmark::State& state) {
    SystemsWorld world(idleDependents(static_cast<int>(state.range(0))));
    const long long before = allocationCount.load();
    for (auto _ : state) {
        world.systems.update();
        world.systems.forcePass();
        world.systems.subStep();
    }
    report(state, before);
    state.counters["subsystems"] = static_cast<double>(world.systems.subsystems().size());
}
BENCHMARK(BM_SystemsUpdate)->Arg(300)->Apply(fixedIterations);

// A gauge asking the last of n subsystems for its state, through the container, which
// offers it to each in turn: routed anew on every send, or by request to the kept responder.
void getd(benchmark::State& state, bool kept) {
    const int n = static_cast<int>(state.range(0));
    SystemsWorld world(idleDependents(n));
    CEventHandler gauge;
    gauge.addReceiver(&world.systems);
    EventMessage message(&gauge);
    message.group = world.systems.subsystems().back()->unitId();
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    message.dataType = msgtype::intType;
    message.request(kMessageGetData);
    const long long before = allocationCount.load();
    for (auto _ : state) {
        if (kept)
            message.request(kMessageGetData);
        else
            message.send(kMessageGetData, message.group, 0);
        benchmark::DoNotOptimize(message.value.intValue());
    }
    report(state, before);
    if (message.responder == nullptr) state.SkipWithError("nobody answered");
    gauge.removeReceiver(&world.systems);
}
void BM_GetdRouted(benchmark::State& state) { getd(state, false); }
void BM_GetdKeptResponder(benchmark::State& state) { getd(state, true); }
BENCHMARK(BM_GetdRouted)->Arg(10)->Arg(300)->Apply(fixedIterations);
BENCHMARK(BM_GetdKeptResponder)->Arg(10)->Arg(300)->Apply(fixedIterations);

std::string sampleEntries() {
    std::ifstream file(ZYL_SOURCE_DATA "/world/zylhawk.amp", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The whole file is the container's object; its entries lie inside the outer frame.
    const std::size_t first = text.find('\n');
    const std::size_t last = text.rfind("<endo>");
    if (first == std::string::npos || last == std::string::npos) return std::string();
    std::string entries = text.substr(first + 1, last - first - 1);
    // The subsystems that need what this bare vehicle lacks (the DME panel its radio manager,
    // the others its lights, ports, fuel or wings) are left out, each entry up to the next one.
    for (const char* head : {"\tdmep ", "\tbulb ", "\tstal ", "\tALTI ", "\tSPED ", "\tVSI_ ", "\tphsw ", "\tfsrc ",
                             "\tfgag ", "\tfflw ", "\tftnk "}) {
        for (std::size_t at = entries.find(head); at != std::string::npos; at = entries.find(head)) {
            const std::size_t start = entries.rfind("<subs>", at);
            const std::size_t next = entries.find("<subs>", at);
            if (start == std::string::npos) break;
            entries.erase(start, next == std::string::npos ? std::string::npos : next - start);
        }
    }
    return entries;
}

void BM_SampleUpdate(benchmark::State& state) {
    const std::string entries = sampleEntries();
    if (entries.empty()) {
        state.SkipWithError("the sample world/zylhawk.amp is missing");
        return;
    }
    SystemsWorld world(entries);
    EventMessage master = addressed("mstr", "st8t");
    master.setIntValue(1);
    world.systems.receiveMessage(kMessageSetData, master.group, master);
    world.systems.update();
    const long long before = allocationCount.load();
    for (auto _ : state) {
        world.systems.update();
        world.systems.forcePass();
        world.systems.subStep();
    }
    report(state, before);
}
BENCHMARK(BM_SampleUpdate)->Apply(fixedIterations);

}  // namespace systems_bench
