// The planner's display caches: building the airport cache of 5,000 records against building
// one of 500 in the same run. The build should grow with the records and no faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/displaycache.h"
#include "platform/testing/temp_folder.h"

namespace displaycache_bench {

// A program folder for each size, airports spread over the globe.
struct Folders {
    TempFolder root;
    Folders() {
        const SDBSchema& s = airportSchema();
        for (int count : {500, 5000}) {
            const std::string dir = root / std::to_string(count);
            std::filesystem::create_directories(dir + "/database");
            std::filesystem::create_directories(dir + "/system");
            std::vector<DBRecord> records;
            for (int i = 0; i < count; ++i) {
                DBRecord r = newRecord(s);
                char key[16];
                std::snprintf(key, sizeof key, "K%06d", i);
                setRecordText(s, r, "akey", key);
                setRecordDouble(s, r, "alat", (i % 160 - 80) * 3600.0);
                setRecordDouble(s, r, "alon", (i * 37 % 360 - 180) * 3600.0);
                records.push_back(std::move(r));
            }
            writeDatabase(dir + "/database", s, records, 1);
        }
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

// Seconds to build the cache from nothing, as the planner's idle steps do.
double buildSeconds(int count) {
    ScopedCurrentFolder here(folders().root / std::to_string(count));
    std::filesystem::remove("system/airports.dat");
    const auto start = std::chrono::steady_clock::now();
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", "system\\airports.dat");
    while (cache.database) cache.idleStep();
    cache.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "ratio" is the large build's time over the small one's, measured alternately.
void BM_BuildAirportDisplayCache(benchmark::State& state) {
    double small = 0, large = 0;
    for (auto _ : state) {
        small += buildSeconds(500);
        large += buildSeconds(5000);
    }
    state.counters["ratio"] = small > 0 ? large / small : 0;
    state.SetItemsProcessed(state.iterations() * 5500);
}
BENCHMARK(BM_BuildAirportDisplayCache)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace displaycache_bench
