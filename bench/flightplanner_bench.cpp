// The flight planner's airports: the hit test under the pointer, from the symbol to its cache
// record, and the full repaint of the map, each with 20,000 airports against 2,000 in the same
// run. "ratio" is the large map's time over the small one's, measured alternately; the record
// of a hit is found through the position index, and "cacheReads" counts the cache's file reads
// per hit (none: no scan of the cache).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/displaycache.h"
#include "platform/testing/temp_folder.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/testing/bmp_files.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/plannerlayers.h"

namespace flightplanner_bench {

constexpr int kSmall = 2000;
constexpr int kLarge = 20000;
constexpr int kHitsPerRound = 50;

// Airport i of n on a grid over the globe, away from the poles.
SPosition airportPlace(int i, int n) {
    const int columns = n / 100;
    return makePosition((i / columns - 50) * 4000.0 + 1000.0, (i % columns) * (1296000.0 / columns), 0);
}

// A program folder with a database of n airports and its finished display cache, and a map of
// them in one symbol repeater on a canvas of the whole world.
struct Map {
    TempFolder root;
    SDisplayCache cache{EDisplayCacheKind::kAirport};
    CDisplayPositionIndex index;
    CUILatLonCanvas canvas{nullptr};
    CUIPlannerLayers layers{&canvas};
    int count;

    explicit Map(int n) : count(n) {
        ScopedCurrentFolder here(root.path());
        std::filesystem::create_directories("database");
        std::filesystem::create_directories("system");
        const SDBSchema& s = airportSchema();
        std::vector<DBRecord> records;
        for (int i = 0; i < n; ++i) {
            DBRecord r = newRecord(s);
            char key[16];
            std::snprintf(key, sizeof key, "K%06d", i);
            const SPosition place = airportPlace(i, n);
            setRecordText(s, r, "akey", key);
            setRecordDouble(s, r, "alat", place.latitude);
            setRecordDouble(s, r, "alon", place.longitude.value);
            records.push_back(std::move(r));
        }
        writeDatabase("database", s, records, 1);
        cache.open("airport", "system\\airports.dat");
        while (cache.database) cache.idleStep();
        index.update(cache);
        bmpfiles::writeFile("symbol.bmp", bmpfiles::bmp24(std::vector<std::vector<std::uint32_t>>(
                                              9, std::vector<std::uint32_t>(9, 0xFFFFFF))));
        canvas.setBounds(0, 0, 1296, 648);
        canvas.sizeImageToComponent();
        canvas.setViewBox(makePosition(324000, 0, 0), makePosition(-324000, 1296000, 0));
        CUILatLonRepeater& repeater = layers.airportSymbols[0];
        repeater.setPrototype(makeSymbol("symbol.bmp"));
        DisplayAirportData record;
        for (std::uint32_t j = 0; j < cache.count(); ++j) {
            cache.getRecord(j, record);
            repeater.addPoint(record.position);
        }
        layers.layer(kLayerAirport).add(&repeater);
        layers.layer(kLayerAirport).visible = true;
        canvas.addObject(&layers.layer(kLayerAirport));
        canvas.setOwnsObjects(false);
    }
    ~Map() {
        canvas.objects().removeAll();
        cache.close();
    }

    // Hits at airports spread over the list; the records found, for the optimiser.
    std::int64_t hits(std::uint64_t& reads) {
        std::int64_t found = 0;
        const std::uint64_t before = cache.fileReads();
        for (int h = 0; h < kHitsPerRound; ++h) {
            std::int32_t x = 0, y = 0;
            canvas.positionToPixel(airportPlace(h * (count / kHitsPerRound), count), x, y);
            CUIGraphicObject* hit = layers.layer(kLayerAirport).hitTestMembers(canvas, x, y);
            auto* repeater = dynamic_cast<CUILatLonRepeater*>(hit);
            if (repeater) found += index.recordAt(cache, repeater->pointAt(repeater->currentPoint));
        }
        reads += cache.fileReads() - before;
        return found;
    }
};

Map& small() {
    static Map map(kSmall);
    return map;
}
Map& large() {
    static Map map(kLarge);
    return map;
}

template <class F>
double seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlannerHitTestUnderThePointer(benchmark::State& state) {
    Map& a = small();
    Map& b = large();
    double smallTime = 0, largeTime = 0;
    std::uint64_t reads = 0;
    for (auto _ : state) {
        smallTime += seconds([&] { benchmark::DoNotOptimize(a.hits(reads)); });
        largeTime += seconds([&] { benchmark::DoNotOptimize(b.hits(reads)); });
    }
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
    state.counters["cacheReads"] =
        static_cast<double>(reads) / static_cast<double>(state.iterations() * 2 * kHitsPerRound);
}
BENCHMARK(BM_PlannerHitTestUnderThePointer)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_PlannerFullRepaint(benchmark::State& state) {
    Map& a = small();
    Map& b = large();
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime += seconds([&] { a.canvas.repaint(true); });
        largeTime += seconds([&] { b.canvas.repaint(true); });
    }
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
}
BENCHMARK(BM_PlannerFullRepaint)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace flightplanner_bench
