// The cost of finding a world object by the serial number in a plug-in's reference: the
// situation's list of all objects keeps them by serial, so a lookup among 10,000 objects must
// cost about what it costs among 100. "ratio" is the time per lookup at 10,000 objects over
// the time per lookup at 100, measured side by side in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/sim/objectcache.h"
#include "core/sim/serialindex.h"
#include "core/sim/worldobject.h"

namespace dllobjectref_bench {

// A list as the situation keeps it, of n objects.
struct SWorld {
    explicit SWorld(int n) : objects(static_cast<std::size_t>(n)) {
        delete list.setArray(index = new CSerialIndexedArray);
        for (CWorldObject& object : objects) list.append(&object);
    }
    CWorldObjectList list{true};
    CSerialIndexedArray* index = nullptr;
    std::vector<CWorldObject> objects;
};

// Looks up every object's serial once, in a scattered order; returns the time per lookup.
// A plug-in's reference holds the serial, not the object: the serials are taken beforehand,
// or the time would be that of reading ten thousand scattered objects, not of the lookup.
double secondsPerLookup(const SWorld& world, int rounds) {
    using Clock = std::chrono::steady_clock;
    const std::size_t n = world.objects.size();
    std::vector<std::uint32_t> serials(n);
    for (std::size_t i = 0; i < n; ++i) serials[i] = world.objects[(i * 7919u) % n].serial();
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const std::uint32_t serial : serials) benchmark::DoNotOptimize(world.index->findSerial(serial));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds / (static_cast<double>(n) * rounds);
}

void BM_LookupBySerialAt10000Over100(benchmark::State& state) {
    const SWorld small(100);
    const SWorld large(10000);
    double smallTotal = 0;
    double largeTotal = 0;
    for (auto _ : state) {
        smallTotal += secondsPerLookup(small, 100);
        const double per = secondsPerLookup(large, 1);
        largeTotal += per;
        state.SetIterationTime(per * 10000);
    }
    state.counters["ratio"] = smallTotal > 0 ? largeTotal / smallTotal : 0;
}
BENCHMARK(BM_LookupBySerialAt10000Over100)->UseManualTime();

// The baseline: the same lookups as a walk of the list, which grows with the world.
void BM_LookupByWalkAt10000Over100Baseline(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const SWorld small(100);
    const SWorld large(10000);
    const auto walk = [](const SWorld& world, int lookups) {
        const auto start = Clock::now();
        const std::size_t n = world.objects.size();
        for (int i = 0; i < lookups; ++i) {
            const std::uint32_t serial = world.objects[(static_cast<std::size_t>(i) * 7919u) % n].serial();
            for (std::uint32_t j = 1; j <= world.list.count(); ++j)
                if (world.list.at(j)->serial() == serial) {
                    benchmark::DoNotOptimize(world.list.at(j));
                    break;
                }
        }
        return std::chrono::duration<double>(Clock::now() - start).count() / lookups;
    };
    double smallTotal = 0;
    double largeTotal = 0;
    for (auto _ : state) {
        smallTotal += walk(small, 1000);
        const double per = walk(large, 100);
        largeTotal += per;
        state.SetIterationTime(per * 100);
    }
    state.counters["ratio"] = smallTotal > 0 ? largeTotal / smallTotal : 0;
}
BENCHMARK(BM_LookupByWalkAt10000Over100Baseline)->UseManualTime();

}  // namespace dllobjectref_bench
