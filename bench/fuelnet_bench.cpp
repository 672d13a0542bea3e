// A fuel network stepped at 100 Hz. The network is made of five-node engine feeds (two cells,
// a pump over them, a heater and the engine's tap), each burning its engine's flow every step;
// 10 nodes are two feeds, 40 nodes eight. A step should cost the same per node at any size,
// and no step may allocate (the program's counting operator new shows it).
//
// The ratio benchmark times 10 and 40 nodes in the same process and reports the cost per
// node at 40 over the cost per node at 10 (target: at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/testing/fuel_testing.h"

namespace fuelnet_bench {

constexpr float kStep = 0.01f;  // 100 Hz
constexpr int kFeedNodes = 5;

// Feed n: cells Ln and Rn (big enough never to run dry), pump Pn, heater Hn, tap Tn.
std::string feeds(int count) {
    std::string text = "<bgno>\n";
    for (int n = 0; n < count; ++n) {
        const std::string id = std::to_string(n);
        const std::string cell = "<fcap>\n1000000\n<fqty>\n1000000\n<nUse>\n1\n";
        text += fuelEntry("fCel", ("L" + id).c_str(), cell);
        text += fuelEntry("fCel", ("R" + id).c_str(), cell);
        text += fuelEntry("fPmp", ("P" + id).c_str(), "<pipe>\nL" + id + "\n<pipe>\nR" + id + "\n<setP>\n20\n<nabl>\n");
        text += fuelEntry("fHtr", ("H" + id).c_str(), "<pipe>\nP" + id + "\n<setT>\n30\n<rate>\n0.5\n");
        text += fuelEntry("fTap", ("T" + id).c_str(), "<pipe>\nH" + id + "\n<eNum>\n" + std::to_string(n + 1) + "\n");
    }
    return text + "<endo>\n";
}

class Network {
public:
    explicit Network(int nodes) {
        rig.load(feeds(nodes / kFeedNodes));
        for (const auto& attached : rig.engines.taps) taps.push_back(attached.second);
    }
    // One engine step: every engine burns 0.02 lb/s, then the network steps.
    void step() {
        for (CEngineFuelTap* tap : taps) tap->setFuelFlow(0.02, kStep);
        rig.system.timeSlice(kStep);
    }

    FuelRig rig;
    std::vector<CEngineFuelTap*> taps;
};

// Arg: the nodes of the network.
void BM_FuelNetworkStep(benchmark::State& state) {
    ScopedFuelRegistry registry;
    Network network(static_cast<int>(state.range(0)));
    network.step();  // the first step may set things up
    const long long before = allocationCount.load();
    for (auto _ : state) network.step();
    const long long made = allocationCount.load() - before;
    state.counters["nodes"] = static_cast<double>(network.rig.system.getSubsystemCount());
    state.counters["allocs_per_step"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FuelNetworkStep)->Arg(10)->Arg(40)->Apply(fixedIterations);

// Nanoseconds per node of a step at 40 nodes over those at 10 nodes, in the same process.
void BM_FuelNetworkPerNodeRatio(benchmark::State& state) {
    ScopedFuelRegistry registry;
    constexpr int kSteps = 4000;
    auto nsPerNode = [](int nodes) {
        Network network(nodes);
        network.step();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) network.step();
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        return ns / kSteps / nodes;
    };
    double ratio = 0.0;
    for (auto _ : state) {
        const double small = nsPerNode(10);
        const double large = nsPerNode(40);
        ratio = large / small;
        state.counters["ns_per_node_10"] = small;
        state.counters["ns_per_node_40"] = large;
    }
    state.counters["per_node_40_over_10"] = ratio;
}
BENCHMARK(BM_FuelNetworkPerNodeRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace fuelnet_bench
