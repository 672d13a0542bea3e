// The flight planner's map with 20,000 airport symbols against one with 2,000, measured
// alternately in the same run: the hit test under the pointer, which finds the airport's
// record through the planner's index rather than a walk through the cache, and a full repaint
// of the layers. Both should grow with the symbols and no faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/displaycache.h"
#include "core/navdb/fpwaypoint.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/testing/bmp_files.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/plannerlayers.h"
#include "ui/windows/planningmap.h"
#include "ui/windows/testing/planner_settings.h"

namespace planner_bench {

constexpr int kSmall = 2000;
constexpr int kLarge = 20000;
using Clock = std::chrono::steady_clock;

SPosition arcsec(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// The airport under the pointer is the middle record, alone in the far north; the others lie
// between 60 N and 60 S, so that none of their symbols covers it.
SPosition airportPosition(int i, int count) {
    if (i == count / 2) return arcsec(80 * 3600.0, 3600.0);
    return arcsec((i * 7919 % 1201 - 600) * 360.0, (i * 104729 % 3600) * 360.0);
}

void airportKey(int i, char (&key)[10]) { std::snprintf(key, sizeof key, "K%06d", i % 1000000); }

// The working folder both maps read: the airport database of one record and a symbol.
struct Folder {
    TempFolder dir;
    ScopedCurrentFolder here{dir.path()};
    Folder() {
        std::filesystem::create_directories("database");
        std::filesystem::create_directories("system");
        const SDBSchema& s = airportSchema();
        DBRecord only = newRecord(s);
        setRecordText(s, only, "akey", "K999999");
        std::vector<DBRecord> records;
        records.push_back(std::move(only));
        writeDatabase("database", s, records, 1);
        bmpfiles::writeFile("symbol.bmp", bmpfiles::bmp24({{0xF800F8, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF800F8},
                                                            {0xFFFFFF, 0xFFFFFF, 0x00FF00, 0xFFFFFF, 0xFFFFFF},
                                                            {0xFFFFFF, 0x00FF00, 0x00FF00, 0x00FF00, 0xFFFFFF},
                                                            {0xFFFFFF, 0xFFFFFF, 0x00FF00, 0xFFFFFF, 0xFFFFFF},
                                                            {0xF800F8, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xF800F8}}));
    }
};

// A planner window showing the world with a complete airport cache of `count` records, all
// of them on its airport layer.
struct Map {
    std::unique_ptr<CUIFlightPlanner> planner;
    CUILatLonCanvas* canvas = nullptr;
    int count;
    std::int32_t pointerX = 0, pointerY = 0;

    explicit Map(int count) : count(count) {
        planner = std::make_unique<CUIFlightPlanner>();
        auto* own = new CUILatLonCanvas(planner.get());
        own->setId(makeTag("canv"));
        own->setBounds(0, 0, 1296, 648);
        planner->initialiseMap();
        canvas = planner->latLonCanvas();

        SDisplayCache& cache = planner->airportCache;
        const std::string file = "system\\airports" + std::to_string(count) + ".dat";
        cache.open("airport", file.c_str());
        while (cache.database) cache.idleStep();
        DisplayAirportData record;
        for (int i = static_cast<int>(cache.count()); i < count; ++i) {
            airportKey(i, record.key);
            record.position = airportPosition(i, count);
            cache.append(record);
        }

        CUIPlannerLayers& layers = planner->plannerLayers();
        layers.buildAirportLayer();
        for (CUILatLonRepeater& repeater : layers.airportSymbols) repeater.setPrototype(makeSymbol("symbol.bmp"), true);
        layers.layer(kLayerAirport).visible = true;
        while (layers.airportsPending) layers.addNewAirports();
        canvas->positionToPixel(airportPosition(count / 2, count), pointerX, pointerY);
        canvas->repaint(true);
    }

    // True when the hit finds the airport under the pointer.
    bool hit() {
        SPosition position;
        bool own = false;
        CFPWaypoint* found = planner->hitTest(pointerX, pointerY, position, true, &own);
        char key[10];
        airportKey(count / 2, key);
        const bool right = found && std::strcmp(found->databaseKey.text(), key) == 0;
        if (!own) delete found;
        return right;
    }
};

// Puts back what building the planners changes: the overlay settings and the map remembered.
struct Scene {
    ScopedPlannerOverlaySettings overlays;
    StringSB mapName{rememberedMapName()};
    Folder folder;
    Map small{kSmall};
    Map large{kLarge};
    ~Scene() {
        large.planner.reset();
        small.planner.reset();
        rememberMapName(mapName.text());
    }
};

// "ratio" is the large map's hit time over the small one's; "pageReadsPerHit" the cache pages
// the large map read per hit once its index was made (a walk from record 0 to the middle one
// would read 39), and "found" the share of hits that found the airport.
void BM_PlannerHitUnderPointer(benchmark::State& state) {
    Scene scene;
    scene.small.hit();  // the index takes the records once
    scene.large.hit();
    const std::uint64_t readsBefore = scene.large.planner->airportCache.fileReads();
    double smallSeconds = 0, largeSeconds = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        found += scene.small.hit();
        const auto t1 = Clock::now();
        found += scene.large.hit();
        const auto t2 = Clock::now();
        smallSeconds += std::chrono::duration<double>(t1 - t0).count();
        largeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double hits = static_cast<double>(state.iterations());
    state.counters["ratio"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
    state.counters["pageReadsPerHit"] =
        hits > 0 ? static_cast<double>(scene.large.planner->airportCache.fileReads() - readsBefore) / hits : 0;
    state.counters["found"] = hits > 0 ? static_cast<double>(found) / (2 * hits) : 0;
}
BENCHMARK(BM_PlannerHitUnderPointer)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// "ratio" is the large map's full repaint time over the small one's.
void BM_RepaintPlannerLayers(benchmark::State& state) {
    Scene scene;
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.small.canvas->repaint(true);
        const auto t1 = Clock::now();
        scene.large.canvas->repaint(true);
        const auto t2 = Clock::now();
        smallSeconds += std::chrono::duration<double>(t1 - t0).count();
        largeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
    state.counters["symbols"] = static_cast<double>(scene.large.planner->plannerLayers().airportsShown);
    state.SetItemsProcessed(state.iterations() * (kSmall + kLarge));
}
BENCHMARK(BM_RepaintPlannerLayers)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace planner_bench
