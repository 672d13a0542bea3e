// The model-object cache's pass: 64 entries over 1,000 world objects. A pass re-tests the
// share of each list that the frame time is of a second, so its cost follows the frame time.
// The ratio compares the cost of one re-tested object with a plain loop of the same sphere
// test over an array of vectors.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/alloc_counter.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectcache.h"
#include "platform/random.h"

namespace objectcache_bench {

constexpr int kObjects = 1000;
constexpr int kOwners = 64;

struct World {
    World() {
        platform::seedRandom(12345);
        for (int i = 0; i < kObjects; ++i) {
            auto o = std::make_unique<CModelObject>();
            SPosition p;
            p.latitude = platform::nextRandom() % 600;  // up to 60,000 ft apart
            p.longitude = platform::nextRandom() % 600;
            o->setPosition(p);
            positions.push_back(subtractPosition(p, SPosition()));
            visibleObjects().append(o.get());
            objects.push_back(std::move(o));
        }
    }
    ~World() { visibleObjects().removeAll(); }
    std::vector<std::unique_ptr<CModelObject>> objects;
    std::vector<SVector> positions;
};

// Nanoseconds per sphere test of a plain loop over vectors.
double baselinePerTest(const std::vector<SVector>& positions, int tests) {
    const auto start = std::chrono::steady_clock::now();
    int near = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        const SVector& owner = positions[static_cast<std::size_t>(round) % positions.size()];
        for (int i = 0; i < tests; ++i) {
            const SVector d = positions[static_cast<std::size_t>(i) % positions.size()] - owner;
            near += 1000.0 * 1000.0 > d.lengthSquared();
        }
        benchmark::DoNotOptimize(near);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / (static_cast<double>(kRounds) * tests);
}

void BM_CacheUpdate(benchmark::State& state) {
    const float f = 1.0f / static_cast<float>(state.range(0));
    World world;
    SModelObjectCache cache;
    for (int i = 0; i < kOwners; ++i) cache.entryFor(world.objects[static_cast<std::size_t>(i) * 7].get());
    // objects re-tested in one pass: each owner's near and far lists together hold the others
    int tests = 0;
    for (int i = 0; i < kOwners; ++i) {
        const auto& e = cache.entry(i);
        for (std::uint32_t n : {e.nearList.count(), e.farList.count()}) {
            const auto share = static_cast<std::uint32_t>(static_cast<double>(n) * f);
            tests += static_cast<int>(share ? share : n);
        }
    }
    // A few objects cross the 1,000 ft line every pass, so lists change as they do in flight.
    std::size_t mover = 0;
    const long allocationsBefore = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            CModelObject* o = world.objects[mover].get();
            SPosition p = o->position();
            p.altitude = p.altitude == 0.0 ? 50000.0 : 0.0;
            o->setPosition(p);
            mover = (mover + 1) % world.objects.size();
        }
        cache.setClock(0);  // every entry stays fresh, as if asked for every frame
        cache.update(f);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
    const double perTest = ns / (static_cast<double>(state.iterations()) * tests);
    state.counters["tests_per_pass"] = tests;
    state.counters["ratio"] = perTest / baselinePerTest(world.positions, tests);
    state.SetItemsProcessed(state.iterations() * tests);
}
BENCHMARK(BM_CacheUpdate)->Arg(60)->Arg(4)->ArgName("frames_per_s");

void BM_NearTestLoopBaseline(benchmark::State& state) {
    World world;
    const int tests = kOwners * kObjects / static_cast<int>(state.range(0));
    int near = 0;
    for (auto _ : state) {
        const SVector& owner = world.positions[0];
        for (int i = 0; i < tests; ++i) {
            const SVector d = world.positions[static_cast<std::size_t>(i) % world.positions.size()] - owner;
            near += 1000.0 * 1000.0 > d.lengthSquared();
        }
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(state.iterations() * tests);
}
BENCHMARK(BM_NearTestLoopBaseline)->Arg(60)->Arg(4)->ArgName("frames_per_s");

}  // namespace objectcache_bench
