// A raster map's tile window: the first fill around a centre decodes every tile of the window,
// then scrolling the centre by one tile decodes only the tiles that enter it. The first fill
// is the baseline: "decoded_ratio" (tiles decoded by the scroll over those of the first fill,
// target at most 0.35) and "time_ratio" compare the scroll with it; "entered" is the tiles
// that enter per scroll. A 2048-pixel map of 64-pixel raw tiles, 17 x 17 tiles to a window,
// so a scroll by one tile brings in a column of 17.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "bench/fixed_iterations.h"
#include "platform/testing/temp_folder.h"
#include "ui/windows/mapfile.h"

namespace maptiles_bench {

constexpr int kEdge = 64, kSize = 2048;

class ChartFolder {
public:
    ChartFolder() : here_(folder_.path()) {
        folder_.write("maps/bench.map", "<bgno>\n<name>\nBench\n<prfx>\nbench\n<tile>\n64\n<size>\n2048\n2048\n<endo>\n");
        const int columns = kSize / kEdge;
        std::string tile(kEdge * kEdge, '\0');
        for (int n = 1; n <= columns * columns; ++n) {
            tile[0] = static_cast<char>(n);
            folder_.write("maps/bench" + std::to_string(n) + ".raw", tile);
        }
        folder_.write("maps/bench.act", std::string(768, '\x40'));
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// A tile by its object and its place: the tiles that leave are freed before the entering ones
// are made, so an entering tile often reuses a leaver's address and only its place tells it
// apart.
using TileKey = std::tuple<const CMapTile*, int, int>;

std::set<TileKey> tilesOf(const CMapFile& map) {
    std::set<TileKey> tiles;
    for (std::uint32_t i = 1; i <= map.tiles.count(); ++i) {
        const CMapTile* tile = map.tiles.at(i);
        tiles.emplace(tile, tile->column, tile->row);
    }
    return tiles;
}

void BM_MapTileScroll(benchmark::State& state) {
    ChartFolder folder;
    double firstNs = 0, scrollNs = 0, firstTiles = 0, scrollTiles = 0;
    for (auto _ : state) {
        CMapFile map;
        map.load("bench.map");
        const auto t0 = std::chrono::steady_clock::now();
        map.updateTiles(kSize / 2, kSize / 2);
        const auto t1 = std::chrono::steady_clock::now();
        const std::set<TileKey> before = tilesOf(map);
        if (before.size() != 17 * 17) {
            state.SkipWithError("the first fill is not a 17 x 17 window");
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        map.updateTiles(kSize / 2 + kEdge, kSize / 2);
        const auto t3 = std::chrono::steady_clock::now();
        int entered = 0;
        for (const TileKey& tile : tilesOf(map)) entered += before.count(tile) ? 0 : 1;
        firstNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        scrollNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
        firstTiles += static_cast<double>(before.size());
        scrollTiles += entered;
        benchmark::DoNotOptimize(map.tiles.count());
    }
    state.counters["decoded_ratio"] = firstTiles > 0 ? scrollTiles / firstTiles : 0;
    state.counters["entered"] = scrollTiles / static_cast<double>(state.iterations());
    state.counters["time_ratio"] = firstNs > 0 ? scrollNs / firstNs : 0;
}
BENCHMARK(BM_MapTileScroll)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace maptiles_bench
