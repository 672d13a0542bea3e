// Feeds arbitrary bytes to the airway cell reader as the cell file "ATS0000.DBD", beside the
// ATS route template and a small waypoint database; the cell graph is built, and a route is
// searched between two airports in that cell and turned into a flight plan.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/routefinder.h"
#include "core/navdb/testing/route_registry.h"
#include "support/testing/fuzz_testing.h"

namespace {

DBRecord fuzzFix(const char* key, double latitude, double longitude) {
    const SDBSchema& s = waypointSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "wkey", key);
    setRecordDouble(s, r, "wlat", latitude * 3600);
    setRecordDouble(s, r, "wlon", longitude * 3600);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = [] {
        fuzztesting::enterWorkFolder("atscell");
        std::filesystem::create_directory("database");
        std::vector<DBRecord> fixes = {fuzzFix("AAA", -80, 10), fuzzFix("BBB", -80, 11), fuzzFix("CCC", -79, 12),
                                       fuzzFix("FAR", 40, 100)};
        std::vector<DBRecord> none;
        return writeDatabase("database", waypointSchema(), fixes, 1) &&
               writeDatabase("database", atsRouteSchema(), none, 1);
    }();
    if (!entered) __builtin_trap();
    static CZylInstance* registry = [] {
        auto* r = new CZylInstance;
        registerRouteGraphClasses(*r);
        return r;
    }();
    gZylInstance = registry;
    fuzztesting::writeWholeFile("database/ATS0000.DBD", data, size);
    CRouteFinder finder;
    CPlanAirport departure, arrival;
    departure.key = "APD";
    departure.position = makePosition(-80.1 * 3600, 10 * 3600, 0);
    arrival.key = "APA";
    arrival.position = makePosition(-79.1 * 3600, 12 * 3600, 0);
    CFlightRoute route;
    SRouteSearchOptions options;
    if (finder.search(departure, arrival, options, route, nullptr)) {
        if (!route.endNode || route.pathEdges.count() + 1 != route.pathNodes.count()) __builtin_trap();
        CFlightPlan plan;
        routeToFlightPlan(route, plan);
    }
    // The search leaves the cell graph as it was loaded.
    CFlightRoute* cell = finder.cellGraph(0, 0);
    CFlightRoute fresh;
    fresh.loadCell(0, 0);
    if (!cell || cell->nodes.count() != fresh.nodes.count() || cell->edges.count() != fresh.edges.count())
        __builtin_trap();
    return 0;
}
