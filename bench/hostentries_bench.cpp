// Two plug-in host entries over their plain forms, measured in this process a moment apart
// ("ratio"): CountObjectsInBox over 10,000 world objects against a loop over the same
// positions (at most 1.5: the entry walks the list once and compares two numbers per object),
// and ReadDataFile of 1 MB in 4 KB blocks against fread of the same blocks (at most 1.2: the
// check that the handle is one the entries opened costs little beside the read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/seconds_per_call.h"
#include "core/math/position.h"
#include "core/sim/objectcache.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "platform/testing/temp_folder.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace hostentries_bench {

using Clock = std::chrono::steady_clock;

void BM_CountObjectsInBox(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    startSituation();
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(table);
    if (!situation || !situation->allObjects) {
        state.SkipWithError("no situation");
        return;
    }
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* object = new CWorldObject;
        // The objects form a grid 36 apart, 100 to a row of latitudes: for 10,000 of them the
        // latitudes run from 3600 to 7164 and the longitudes from 7200 to 10764.
        object->setPosition(makePosition(3600.0 + (i % 100) * 36.0, 7200.0 + (i / 100) * 36.0, 0.0));
        situation->addObject(object);
    }
    // The baseline's positions are copied from the situation's list, whose indices start at 1, and
    // not from the grid, so it also covers any object the situation had already.
    std::vector<SPosition> positions;
    for (std::uint32_t i = 1; i <= situation->allObjects->count(); ++i)
        positions.push_back(situation->allObjects->at(i)->position());
    // With the latitude first, the box takes in 55 of the grid's latitudes (3600 + 12 * 36 to 3600
    // + 66 * 36) and 28 of its longitudes (7200 + 23 * 36 to 7200 + 50 * 36), so 1540 grid points.
    // The last longitude is exactly 9000 and counts, as the edges are inclusive.
    const SDLLPosition a{4000.0, 8000.0, 0.0}, b{6000.0, 9000.0, 0.0};
    // The table holds entries of one general type; the index and the function type in the cast
    // must belong together, as nothing checks the pair.
    const auto entry = reinterpret_cast<ZylCountObjectsInBoxFn>(table[kHostCountObjectsInBox]);
    std::int64_t found = 0;
    const auto start = Clock::now();
    for (auto _ : state) found += entry(&a, &b);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(found);
    const double base = secondsPerCall(
        [&] {
            int n = 0;
            for (const SPosition& p : positions) {
                // A longitude is inside when it lies east of a and west of b. The differences are
                // wrapped before their signs are tested, because a plain comparison of longitudes
                // fails for a box across the point where they start again.
                const double east = wrapLongitude(p.longitude.value - a.longitude);
                const double west = wrapLongitude(b.longitude - p.longitude.value);
                n += p.latitude >= a.latitude && p.latitude <= b.latitude && east >= 0.0 && west >= 0.0;
            }
            benchmark::DoNotOptimize(n);
        },
        200);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
    stopSituation();
}
BENCHMARK(BM_CountObjectsInBox)->Arg(10000);

void BM_ReadDataFileInBlocks(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    constexpr int kBlock = 4096;
    constexpr int kSize = 1 << 20;
    // The current folder is the temporary one, so the entry and the baseline's fopen reach this
    // same file by relative paths.
    folder.write("Data/big.bin", std::string(kSize, 'd'));
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(table);
    const auto open = reinterpret_cast<ZylOpenDataFileFn>(table[kHostOpenDataFile]);
    const auto read = reinterpret_cast<ZylReadDataFileFn>(table[kHostReadDataFile]);
    const auto close = reinterpret_cast<ZylCloseDataFileFn>(table[kHostCloseDataFile]);
    std::vector<char> buffer(kBlock);
    std::int64_t bytes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        void* handle = nullptr;
        // A failed open leaves the loop with the byte total short, and the check after the loop
        // turns that into an error.
        if (!open("Data", "big.bin", &handle)) break;
        // 1 MB is exactly 256 blocks of 4096 bytes. A size that is not a multiple of the block
        // would leave its tail unread and fail the byte check.
        for (int i = 0; i < kSize / kBlock; ++i) bytes += read(&handle, kBlock, buffer.data());
        close(&handle);
    }
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (bytes != static_cast<std::int64_t>(kSize) * state.iterations()) state.SkipWithError("the file was not read");
    const double base = secondsPerCall(
        [&] {
            // The baseline opens and closes the file at each call too, since the entry's time
            // includes both.
            std::FILE* file = std::fopen("Data/big.bin", "rb");
            if (!file) return;
            std::size_t n = 0;
            for (int i = 0; i < kSize / kBlock; ++i) n += std::fread(buffer.data(), 1, kBlock, file);
            benchmark::DoNotOptimize(n);
            std::fclose(file);
        },
        20);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
}
BENCHMARK(BM_ReadDataFileInBlocks)->Unit(benchmark::kMillisecond);

}  // namespace hostentries_bench
