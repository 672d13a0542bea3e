// Slicing one globe tile of a shoreline extract into its cell summary and tile coastline
// file: a square island 50 cells a side with a triangular lake. "ratio" is its time over that
// of writing, reading back and removing as many small files as it has coast cells with
// stdio in the same folder, the least its temporary cell files cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/seconds_per_call.h"
#include "core/terrain/coastslicing.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/testing/coast_files.h"
#include "platform/testing/temp_folder.h"

namespace coastslicing_bench {

using Clock = std::chrono::steady_clock;
constexpr int kTileX = 40, kTileZ = 200;

std::pair<std::int64_t, std::int64_t> at(double localColumn, double localRow) {
    return coasttesting::tilePoint(kTileX, kTileZ, localColumn, localRow);
}

int coastCells() {
    std::vector<SCoastDirectoryEntry> directory;
    const std::string path = coasttesting::coastPath(kTileX, kTileZ);
    std::FILE* tile = std::fopen(path.c_str(), "rb");
    if (!tile) return 0;
    readCoastDirectory(tile, 0, static_cast<long>(std::filesystem::file_size(path)), directory);
    std::fclose(tile);
    return static_cast<int>(directory.size());
}

void BM_SliceOneTile(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directory("coast");
    const std::vector<coasttesting::Shore> shores = {
        {1, 0, {at(6.5, 6.5), at(56.5, 6.5), at(56.5, 56.5), at(6.5, 56.5)}},
        {2, 0, {at(15.3, 15.3), at(45.7, 15.3), at(30.5, 48.2)}},
    };
    CGroundTypePolygonSet set;
    rastertesting::writeBytes("coast/shore.b", coasttesting::gshhsFile(shores));
    set.readGSHHS("shore.b");
    const auto start = Clock::now();
    for (auto _ : state) writeCellSummary(set, kTileX, kTileZ);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    const int cells = coastCells();
    if (cells == 0) state.SkipWithError("the tile has no coast cells");
    const std::vector<std::uint8_t> record(64, 7);
    std::vector<std::uint8_t> back(record.size());
    const double base = secondsPerCall(
        [&] {
            for (int i = 0; i < cells; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "coast/v%07X.gtp", static_cast<unsigned>(i));
                std::FILE* file = std::fopen(name, "wb");
                if (!file) continue;
                std::fwrite(record.data(), 1, record.size(), file);
                std::fclose(file);
                file = std::fopen(name, "rb");
                if (file) {
                    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), file));
                    std::fclose(file);
                }
                std::remove(name);
            }
        },
        1);
    state.counters["coast_cells"] = cells;
    state.counters["ratio"] = base > 0 ? spent / base : 0;
}
BENCHMARK(BM_SliceOneTile)->Unit(benchmark::kMillisecond);

}  // namespace coastslicing_bench
