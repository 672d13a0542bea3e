// The shared gauge art. A second panel naming the same 300 pictures (in another letter case)
// against the first panel loading them: "ratio" is the second over the first, at most 0.1
// when each picture is read once. A lookup among 1,000 loaded names against one among 100:
// "ratio" is the per-lookup time at 1,000 over that at 100, flat (at most 2) when a lookup
// does not walk the list.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bitmapmanager.h"
#include "engine/testing/pbm_files.h"
#include "fixed_iterations.h"
#include "seconds_per_call.h"

namespace gaugeart_bench {

// Names "Gaugeart0000.pbm" ..., written once into the art folder; removed at the end.
struct ArtFiles {
    explicit ArtFiles(int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Gaugeart%04d.pbm", i);
            names.emplace_back(name);
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lowerNames.push_back(lower);
            // Small faces with a few runs each, as gauge art has.
            pbmfiles::Rows rows = pbmfiles::solid(24, 24, 1 + i % 200);
            for (int y = 0; y < 24; y += 3) rows[y][y] = -1;
            pbmfiles::writePbm("art/" + lower, rows);
        }
    }
    ~ArtFiles() {
        std::error_code ignored;
        for (const std::string& name : lowerNames) std::filesystem::remove("art/" + name, ignored);
    }
    ArtFiles(const ArtFiles&) = delete;
    ArtFiles& operator=(const ArtFiles&) = delete;

    std::vector<std::string> names, lowerNames;
};

void loadAll(CPackedBitmapManager& manager, const std::vector<std::string>& names) {
    for (const std::string& name : names) benchmark::DoNotOptimize(manager.getBitmap(name.c_str()));
}

void BM_SecondPanelNamingTheSameArt(benchmark::State& state) {
    const ArtFiles files(static_cast<int>(state.range(0)));
    CPackedBitmapManager shared;
    loadAll(shared, files.names);
    for (auto _ : state) loadAll(shared, files.lowerNames);
    const double first = secondsPerCall(
        [&files] {
            CPackedBitmapManager fresh;
            loadAll(fresh, files.names);
        },
        3);
    const double second = secondsPerCall([&] { loadAll(shared, files.lowerNames); }, 20);
    state.counters["ratio"] = first > 0 ? second / first : 0;
    state.counters["pictures"] = static_cast<double>(shared.bitmaps.count());
}
BENCHMARK(BM_SecondPanelNamingTheSameArt)->Arg(300)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_ArtLookupAmongManyNames(benchmark::State& state) {
    const ArtFiles many(1000);
    CPackedBitmapManager manager;
    loadAll(manager, many.names);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.getBitmap(many.lowerNames[next].c_str()));
        next = (next + 1) % many.lowerNames.size();
    }
    // The first 100 of the same files, in a manager of their own.
    std::vector<std::string> fewNames(many.names.begin(), many.names.begin() + 100);
    std::vector<std::string> fewLower(many.lowerNames.begin(), many.lowerNames.begin() + 100);
    CPackedBitmapManager small;
    loadAll(small, fewNames);
    const double atHundred = secondsPerCall([&] { loadAll(small, fewLower); }, 200) / 100.0;
    const double atThousand = secondsPerCall([&] { loadAll(manager, many.lowerNames); }, 20) / 1000.0;
    state.counters["ratio"] = atHundred > 0 ? atThousand / atHundred : 0;
    state.counters["ns_per_lookup"] = atThousand * 1e9;
}
BENCHMARK(BM_ArtLookupAmongManyNames)->Unit(benchmark::kNanosecond)->Apply(fixedIterations);

}  // namespace gaugeart_bench
