// The ground type of 10^6 points in one loaded half globe tile, 64 of whose cells are coastline
// cells, against the globe's altitude of the same points. Reports the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/raster_world.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/testing/coast_files.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"

namespace groundtype_bench {

using Clock = std::chrono::steady_clock;
double groundTypeNsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Half tile (3, 500): detail columns 96..127, rows 16000..16031, in globe tile (1, 250).
constexpr int kHalfColumn = 3, kHalfRow = 500, kGlobeColumn = 1, kGlobeRow = 250;

// An 8 x 8 block of coastline cells, each with a land square and an island-shaped hole of water.
void writeCoastBlock() {
    std::vector<std::pair<int, int>> entries;
    std::vector<std::vector<std::uint8_t>> records;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // The cells sit 36 to 43 columns and 4 to 11 rows into the globe tile. With globe tile
            // (1, 250) that is detail columns 64 + 36 = 100 to 107 and rows 16000 + 4 = 16004 to
            // 16011, all within the half tile that is timed. A change of the half tile must move
            // these offsets too, or the points would meet no coastline cells.
            const int lc = 36 + c, lr = 4 + r;
            const SPosition sw = CGlobe::detailCorner(64 * kGlobeColumn + lc, 64 * kGlobeRow + lr);
            CGroundTypePolygonSet set;
            coasttesting::addPolygon(set, coasttesting::square(sw.longitude.value + 30, sw.latitude + 8, 8));
            coasttesting::addPolygon(set, {{sw.longitude.value + 50, sw.latitude + 1},
                                           {sw.longitude.value + 70, sw.latitude + 3},
                                           {sw.longitude.value + 75, sw.latitude + 12},
                                           {sw.longitude.value + 60, sw.latitude + 15},
                                           {sw.longitude.value + 48, sw.latitude + 9}});
            // A cell's number counts along the rows of 64 in the globe tile: the first is 36 + 64
            // * 4 = 292, the last 43 + 64 * 11 = 747. The entry takes records.size() before its
            // record is added, so it holds the index that record is about to get.
            entries.push_back({lc + 64 * lr, static_cast<int>(records.size())});
            records.push_back(coasttesting::cellRecord(&set, kGlobeColumn, kGlobeRow));
        }
    rastertesting::writeBytes(coasttesting::coastPath(kGlobeColumn, kGlobeRow),
                              coasttesting::coastTileFile(entries, records));
}

std::vector<SPosition> pointsInTheTile(int count) {
    const SPosition sw = CGlobe::detailCorner(32 * kHalfColumn, 32 * kHalfRow);
    const SPosition ne = CGlobe::detailCorner(32 * kHalfColumn + 32, 32 * kHalfRow + 32);
    std::vector<SPosition> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both fractions stay below 1 (at most 32767 / 32768), which keeps the points off the
        // north and east edges, where the next half tile begins.
        const double fx = (platform::nextRandom() % 32768) / 32768.0, fz = (platform::nextRandom() % 32768) / 32768.0;
        points.push_back(makePosition(sw.latitude + fz * (ne.latitude - sw.latitude),
                                      sw.longitude.value + fx * (ne.longitude.value - sw.longitude.value), 0));
    }
    return points;
}

void BM_GroundTypeAgainstAltitude(benchmark::State& state) {
    RasterWorld world;
    // The coast file has to be on disk before the view is placed and the ground types are asked
    // for, since they can only find what is already written.
    writeCoastBlock();
    CGlobe globe;
    globe.setFlags(32);
    const std::vector<SPosition> points = pointsInTheTile(1000000);
    // The view is put on one of the points themselves, so the half tile under test is the one
    // around it; the check that follows makes a failed load an error instead of a timing of an
    // empty globe.
    globe.setViewPosition(points.front());
    if (!globe.isLoadedHalfTile(kHalfColumn, kHalfRow)) state.SkipWithError("the tile did not load");
    CGroundTypeDatabase database;
    double typeNs = 0, altitudeNs = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        auto start = Clock::now();
        // Both passes take the same points in the same order, and their sums are handed to
        // DoNotOptimize so that the calls cannot be dropped as unused.
        for (const SPosition& p : points) sum += database.groundTypeAt(p);
        typeNs = groundTypeNsSince(start);
        double feet = 0;
        start = Clock::now();
        for (const SPosition& p : points) feet += globe.groundAltitudeAt(p, true);
        altitudeNs = groundTypeNsSince(start);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(feet);
    }
    // The times are overwritten, not added up, at each iteration, so the counters describe the
    // last one. The divisor 1e6 is the number of points and must follow the count given to
    // pointsInTheTile.
    state.counters["type_ns_per_point"] = typeNs / 1e6;
    state.counters["altitude_ns_per_point"] = altitudeNs / 1e6;
    state.counters["ratio"] = typeNs / altitudeNs;
}
BENCHMARK(BM_GroundTypeAgainstAltitude)->Iterations(3)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

}  // namespace groundtype_bench
