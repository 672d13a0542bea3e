// The route finder: a route across one airway cell of 1,000 fixes against the same route
// across a cell of 100, each request with a finder of its own (the cell is read from its
// file every time, as the planner does). The fixes form a square grid between the two
// airports, each joined to its east and north neighbours; "ratio" is the large cell's time
// over the small one's, measured alternately in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/navdb/database.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/routefinder.h"
#include "core/navdb/testing/route_registry.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace routefinder_bench {

constexpr double kSouth = 46.5, kWest = 7.5, kSpan = 1.0;  // degrees

DBRecord airportAt(const char* key, double latitude, double longitude) {
    const SDBSchema& s = airportSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "akey", key);
    setRecordText(s, r, "aica", key);
    setRecordDouble(s, r, "alat", latitude * 3600);
    setRecordDouble(s, r, "alon", longitude * 3600);
    return r;
}

// A program folder with the two airports and a side x side grid of fixes in cell (0, 6).
struct GridFolder {
    TempFolder root;
    std::vector<unsigned char> departure, arrival;

    explicit GridFolder(int side) {
        const std::string db = root / "database";
        std::filesystem::create_directories(db);
        std::vector<DBRecord> airports = {airportAt("BDEP", kSouth, kWest),
                                          airportAt("BARR", kSouth + kSpan, kWest + kSpan)};
        departure = airports[0];
        arrival = airports[1];
        writeDatabase(db, airportSchema(), airports, 1);
        std::vector<DBRecord> fixes, segments;
        auto name = [](int row, int column) {
            char key[32];
            std::snprintf(key, sizeof key, "F%02d%02d", row, column);
            return std::string(key);
        };
        const double step = kSpan / (side + 1);
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                const SDBSchema& w = waypointSchema();
                DBRecord f = newRecord(w);
                setRecordText(w, f, "wkey", name(row, column));
                setRecordDouble(w, f, "wlat", (kSouth + step * (row + 1)) * 3600);
                setRecordDouble(w, f, "wlon", (kWest + step * (column + 1)) * 3600);
                fixes.push_back(std::move(f));
                const SDBSchema& a = atsRouteSchema();
                for (int dir = 0; dir < 2; ++dir) {
                    const int r2 = row + dir, c2 = column + 1 - dir;
                    if (r2 >= side || c2 >= side) continue;
                    DBRecord seg = newRecord(a);
                    setRecordText(a, seg, "ykey", name(row, column) + (dir ? "N" : "E"));
                    setRecordText(a, seg, "yfx1", name(row, column));
                    setRecordText(a, seg, "yfx2", name(r2, c2));
                    setRecordDouble(a, seg, "ycrs", dir ? 0.0 : 90.0);
                    setRecordInt(a, seg, "ymax", 20000);
                    segments.push_back(std::move(seg));
                }
            }
        writeDatabase(db, waypointSchema(), fixes, 1);
        sortByMasterKey(atsRouteSchema(), segments);
        writeTemplateFile(db + "/ATSROUTE.DBT", atsRouteSchema());
        writeDataFile(db + "/ATS0006.DBD", atsRouteSchema(), segments, 1);
    }
};

GridFolder& grid(int side) {
    static GridFolder small(10), large(32);  // 100 and 1,024 fixes
    return side == 10 ? small : large;
}

double routeSeconds(GridFolder& folder, int& found) {
    ScopedCurrentFolder here(folder.root.path());
    const auto start = std::chrono::steady_clock::now();
    CRouteFinder finder;
    CFlightRoute route;
    const SRouteSearchOptions options{35000, 100, 0, 30000};
    found += finder.findRoute(folder.departure.data(), folder.arrival.data(), options, route, nullptr);
    benchmark::DoNotOptimize(route.pathNodes.count());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindRouteThousandFixes(benchmark::State& state) {
    ScopedRouteRegistry registry;
    double small = 0, large = 0;
    int found = 0;
    for (auto _ : state) {
        small += routeSeconds(grid(10), found);
        large += routeSeconds(grid(32), found);
    }
    if (found != 2 * static_cast<int>(state.iterations())) state.SkipWithError("no route found");
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_FindRouteThousandFixes)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace routefinder_bench
