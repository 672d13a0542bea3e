// The globe's loading costs: a half globe tile generated from the world rasters and read
// back from its ".trn" file (each against reading the ".trn" bytes with read()); a refresh
// for a one-tile crossing against the first block's sixteen loads; an elevation window from
// a resident quad against a cold read of the quad file; an elevation cache hit against a
// miss. Each reports its ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/raster_world.h"
#include "core/terrain/demdb.h"
#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/halftile.h"
#include "core/terrain/tiling.h"

namespace globe_bench {

using Clock = std::chrono::steady_clock;
double globeNsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The half tile of quad 0 (detail rows 15872 and up, columns 0..511).
constexpr int kHalfColumn = 3, kHalfRow = 500;

double readTrnBytes(const char* path, int rounds) {
    std::vector<char> buffer(1 << 16);
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        const int fd = ::open(path, O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    return globeNsSince(start) / rounds;
}

void BM_HalfTileLoad(benchmark::State& state) {
    RasterWorld world;
    CGlobe g;
    g.clearStateFlags(32);
    const bool fromTrn = state.range(0) == 1;
    int kind = 0;
    if (fromTrn) {
        g.setChild(0, 0, CHalfGlobeTile::Load(0, 0, kHalfColumn, kHalfRow, kind));
        g.writeTrnFiles();
    }
    for (auto _ : state) {
        CHalfGlobeTile* tile = CHalfGlobeTile::Load(0, 0, kHalfColumn, kHalfRow, kind);
        benchmark::DoNotOptimize(tile);
        delete tile;
        if (!fromTrn) altitudeImageCache.openDatabase();  // every generation reads its quad
    }
    char folder[32];
    globeTileFolder(kHalfColumn / 2, kHalfRow / 2, folder);
    const double perTile = [&] {
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) delete CHalfGlobeTile::Load(0, 0, kHalfColumn, kHalfRow, kind);
        return globeNsSince(start) / 20;
    }();
    state.counters["ms_per_tile"] = perTile / 1e6;
    if (fromTrn) {
        const double read = readTrnBytes("DATA/d001250/g10.trn", 200);
        state.counters["ratio"] = perTile / read;
    }
    state.SetLabel(fromTrn ? "from .trn" : "generated");
}
BENCHMARK(BM_HalfTileLoad)->Arg(0)->Arg(1)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// A one-tile crossing against the first block's 16 loads.
void BM_RefreshCrossing(benchmark::State& state) {
    RasterWorld world;
    double ratio = 0;
    for (auto _ : state) {
        CGlobe g;
        g.setFlags(32);
        auto eye = [](int column, int row) {
            const double lat = 0.5 * (detailRowLatitude(row * 32 + 31) + detailRowLatitude(row * 32 + 32));
            return makePosition(lat, (column * 32 + 31.5) * 1296000.0 / 16384, 1000.0);
        };
        auto start = Clock::now();
        g.setViewPosition(eye(kHalfColumn, kHalfRow));
        const double first = globeNsSince(start);
        start = Clock::now();
        g.setViewPosition(eye(kHalfColumn + 1, kHalfRow));
        const double crossing = globeNsSince(start);
        ratio = crossing / first;
        state.counters["first_block_ms"] = first / 1e6;
        state.counters["crossing_ms"] = crossing / 1e6;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_RefreshCrossing)->Iterations(5)->Unit(benchmark::kMillisecond);

// A 35 x 35 elevation window from a resident quad against one that reads the quad file.
void BM_ElevationWindow(benchmark::State& state) {
    RasterWorld world;
    CPackedDEMDatabase resident(4);
    SRawImage image;
    resident.loadRegion(96, 100, 130, 134, image);
    for (auto _ : state) {
        resident.loadRegion(96, 100, 130, 134, image);
        benchmark::DoNotOptimize(image.pixels);
    }
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i) {
        CPackedDEMDatabase cold(4);
        cold.loadRegion(96, 100, 130, 134, image);
    }
    const double coldNs = globeNsSince(start) / 20;
    const auto warmStart = Clock::now();
    for (int i = 0; i < 2000; ++i) resident.loadRegion(96, 100, 130, 134, image);
    state.counters["ratio"] = (globeNsSince(warmStart) / 2000) / coldNs;
}
BENCHMARK(BM_ElevationWindow)->Apply(fixedIterations);

// An elevation cache hit against a miss (a window loaded from the resident quad).
void BM_AltitudeCacheHit(benchmark::State& state) {
    RasterWorld world;
    CAltitudeImageCache cache;
    cache.openDatabase();
    cache.get(kHalfColumn, kHalfRow);
    for (auto _ : state) benchmark::DoNotOptimize(&cache.get(kHalfColumn, kHalfRow));
    const int rounds = 2000;
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) cache.get(kHalfColumn, kHalfRow);
    const double hit = globeNsSince(start) / rounds;
    start = Clock::now();
    for (int i = 0; i < rounds; ++i) cache.get(i % 16, kHalfRow - (i / 16) % 8);  // 128 tiles: always a miss
    const double miss = globeNsSince(start) / rounds;
    state.counters["ratio"] = hit / miss;
}
BENCHMARK(BM_AltitudeCacheHit)->Apply(fixedIterations);

}  // namespace globe_bench
