/*
 * Checks the route search and the conversion of its result into a flight plan. The search tests
 * build a cell graph in memory with chosen segment lengths and altitude limits, append it to a
 * finder's cells and compare the keys along the path found. The database tests write small airport
 * and navaid tables first, so that airports are looked up by their records and fixes are replaced
 * by navaids. The last test runs both stages on the sample data of the program folder. Positions
 * are built from degrees but held in arc seconds, and the graph's lists count from 1.
 */
#include "core/navdb/routefinder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/navdb/database.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/navdb/testing/route_registry.h"
#include "core/terrain/tiling.h"

namespace {

// The airport record of the current folder's database under its master key.
std::vector<unsigned char> sampleAirportRecord(const char* key) {
    // The size has to match CRouteFinder::kAirportRecordSize, because findRoute receives only a
    // pointer to these bytes and no length.
    std::vector<unsigned char> r(260);
    CDatabase db("airport", 0, makeTag("aprt"), nullptr, 0);
    char buffer[16] = {};
    std::strncpy(buffer, key, 15);
    // A function that returns a value cannot use gtest's ASSERT macros, so a missing airport is
    // reported here and the test carries on with whatever the buffer holds.
    EXPECT_TRUE(db.findByMasterKey(buffer, r.data(), 260)) << key;
    return r;
}

SPosition degrees(double latitudeDeg, double longitudeDeg) {
    // One degree is 3600 arc seconds, so 47 north, 8 east becomes 169200 and 28800, the unit in
    // which the cell column and row are computed.
    return makePosition(latitudeDeg * 3600, longitudeDeg * 3600, 0);
}

std::vector<std::string> foundPath(const CFlightRoute& r) {
    // An empty path gives an empty vector, so a comparison after a failed search prints a readable
    // difference instead of reading a missing node.
    std::vector<std::string> keys;
    for (std::uint32_t i = 1; i <= r.pathNodes.count(); ++i) keys.emplace_back(r.pathNodes.at(i)->key.text());
    return keys;
}

// A cell graph built in memory and handed to the finder as if loaded.
struct Link {
    const char* a;
    const char* b;
    float length;
    // The default band of 0 to 20000 feet fits the default search options, so a test that names
    // only a length leaves altitude out of the decision.
    int lowest = 0;
    int highest = 20000;
};

// Gives each test a finder of its own and a helper that turns plain lists of places and links into
// a graph held by that finder. The search then works on these segments, with lengths that need not
// agree with the distances between the positions.
class FinderCells : public ::testing::Test {
protected:
    // Nodes by key and place; airports get the airport class.
    CFlightRoute& cell(const std::vector<std::pair<const char*, SPosition>>& places, const std::vector<Link>& links) {
        auto* g = new CFlightRoute;
        for (const auto& [key, where] : places) {
            // Searching backwards from position 0 can match only at the start of the key, so "AP1"
            // becomes an airport and "F100" a fix. A new fix key in these tests must therefore not
            // begin with AP.
            CLatLonGraphNode* n = g->addNodeByKey(key, std::string(key).rfind("AP", 0) == 0 ? "plar" : "plfx");
            n->position = where;
        }
        for (const Link& l : links) {
            // Both ends are looked up by key, so a link may name only keys listed in `places`, and
            // the nodes have to be added before the links.
            auto* e = static_cast<CPlanEdge*>(g->connect(g->findNode(l.a), g->findNode(l.b), "plne"));
            e->length = l.length;
            e->minimumAltitude = l.lowest;
            e->maximumAltitude = l.highest;
        }
        // A cell is a network and not a chain, so it carries no start. CFlightRoute::addNodeCopy
        // fills an empty start with the first waypoint it adds.
        g->startNode = nullptr;
        // The cell numbers come from the first place alone, so all places of one call should fall
        // into the same cell of 22.5 degrees. Longitudes 8 and 20 both do: 28800 / 81000 and 72000
        // / 81000 each give column 0.
        g->cellX = atsCellColumn(places.front().second);
        g->cellY = atsCellRow(places.front().second);
        target->cells.append(g);
        return *g;
    }
    static void airport(CPlanAirport& a, const char* key, const SPosition& where) {
        // Only the key and the position are set; no database record stands behind such an airport.
        a.key = key;
        a.position = where;
    }

    // Members are built in this order and destroyed in reverse, so the registry exists before the
    // finder and outlives it.
    ScopedRouteRegistry registry;
    CRouteFinder finder;
    CRouteFinder* target = &finder;  // the finder cell() hands its graph to
    SRouteSearchOptions options;
};

// Pins the tie-break between equal costs. Both ways add up to 20 nm, so a search that kept the
// node it reached first would return AP1, BBB, AP2.
TEST_F(FinderCells, OfEqualCostsTheOpenNodeWithTheSmallerKeyWins) {
    // BBB is reached first (the departure's first edge), AAA second at the same cost; both
    // reach the arrival at 20 nm.
    cell({{"AP1", degrees(47, 8)}, {"AP2", degrees(47, 8.5)}, {"AAA", degrees(47.05, 8.25)}, {"BBB", degrees(46.95, 8.25)}},
         {{"AP1", "BBB", 10}, {"AP1", "AAA", 10}, {"BBB", "AP2", 10}, {"AAA", "AP2", 10}});
    CPlanAirport d, a;
    airport(d, "AP1", degrees(47, 8));
    airport(a, "AP2", degrees(47, 8.5));
    CFlightRoute route;
    ASSERT_EQ(finder.search(d, a, options, route, nullptr), 1);
    EXPECT_EQ(foundPath(route), (std::vector<std::string>{"AP1", "AAA", "AP2"}));
    ASSERT_NE(route.endNode, nullptr);
    EXPECT_STREQ(route.endNode->key.text(), "AP2");
}

// Runs the same small network under different limits. The way over FIX is the shorter one in each
// case, so the path over MID can be expected only where a limit rules the shortcut out.
TEST_F(FinderCells, TheShortestUsableWayIsTakenAndUnusableSegmentsNever) {
    struct Case {
        const char* what;
        Link shortcut;  // AP1 - MID - AP2 is the long way round
        float lowest, highest, maximumLeg;
        std::vector<std::string> path;
    };
    const std::vector<std::string> shortWay{"AP1", "FIX", "AP2"}, longWay{"AP1", "MID", "AP2"};
    const Case cases[] = {
        {"usable", {"FIX", "AP2", 10, 5000, 20000}, 0, 30000, 100, shortWay},
        {"floor above the flight", {"FIX", "AP2", 10, 31000, 40000}, 0, 30000, 100, longWay},
        {"ceiling below it", {"FIX", "AP2", 10, 0, 4000}, 5000, 30000, 100, longWay},
        {"too long a leg", {"FIX", "AP2", 101, 0, 20000}, 0, 30000, 100, longWay},
        {"at the limits", {"FIX", "AP2", 100, 30000, 5000}, 5000, 30000, 100, shortWay},
    };
    for (const Case& c : cases) {
        CRouteFinder own;
        // cell() appends to whatever `target` points at, so it has to be redirected before the
        // call. With one shared finder the graphs of earlier cases would pile up under the same
        // cell numbers.
        target = &own;
        cell({{"AP1", degrees(47, 8)}, {"AP2", degrees(47, 8.5)}, {"FIX", degrees(47, 8.25)}, {"MID", degrees(47.05, 8.25)}},
             {{"AP1", "FIX", 10, 5000, 20000}, c.shortcut, {"AP1", "MID", 60, 5000, 20000},
              {"MID", "AP2", 60, 5000, 20000}});
        CPlanAirport d, a;
        airport(d, "AP1", degrees(47, 8));
        airport(a, "AP2", degrees(47, 8.5));
        SRouteSearchOptions limits;
        limits.lowestAltitude = c.lowest;
        limits.highestAltitude = c.highest;
        limits.maximumLeg = c.maximumLeg;
        CFlightRoute route;
        EXPECT_EQ(own.search(d, a, limits, route, nullptr), 1) << c.what;
        EXPECT_EQ(foundPath(route), c.path) << c.what;
    }
}

TEST_F(FinderCells, AirportsAreJoinedToTheFourNearestFixesAndTakenOutAfterwards) {
    CFlightRoute& g = cell({{"F1", degrees(47, 8.1)},
                            {"F2", degrees(47, 8.2)},
                            {"F3", degrees(47, 8.3)},
                            {"F4", degrees(47, 8.4)},
                            {"F5", degrees(47, 8.45)},
                            {"F6", degrees(47, 9.5)}},
                           {{"F1", "F2", 4}, {"F2", "F3", 4}, {"F3", "F4", 4}, {"F4", "F5", 4}, {"F5", "F6", 40}});
    CPlanAirport d, a;
    airport(d, "APD", degrees(47, 8));
    airport(a, "APA", degrees(47, 8.5));
    CPlanAirport probe;
    airport(probe, "APX", degrees(47, 8));
    // Joins a third airport directly, at the departure's place, so that the joining edges can be
    // examined; search takes its own out again before it returns.
    finder.connectAirport(g, probe);
    CLatLonGraphNode* joined = g.findNode("APX");
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->edges.count(), 4u);
    for (std::uint32_t i = 1; i <= 4; ++i) {
        auto* e = static_cast<CPlanEdge*>(joined->edges.at(i));
        // With so high a ceiling, the lowest altitude of a flight does not rule out the way from
        // an airport into the network.
        EXPECT_EQ(e->maximumAltitude, 100000);
        EXPECT_NEAR(e->length, graphDistanceNm(joined->position, joined->otherEnd(e)->position), 1e-3);
        // From 8.0 degrees the fixes F1 to F4 lie 0.1 to 0.4 degrees away and F5 lies 0.45, so F5
        // is the first one left out.
        EXPECT_NE(joined->otherEnd(e)->key, "F5");
        EXPECT_NE(joined->otherEnd(e)->key, "F6");
    }
    g.removeNode(joined);
    // The counts are taken once the probe is gone, so they describe the bare chain that the search
    // has to leave behind.
    const std::uint32_t nodes = g.nodes.count(), edges = g.edges.count();
    CFlightRoute route;
    // Along the chain's 4-nm segments from the nearest fix to the one nearest the arrival.
    ASSERT_EQ(finder.search(d, a, options, route, nullptr), 1);
    // Neighbouring fixes among F1 to F4 are about 4.1 nm apart by position, but their segments are
    // given as 4. Following them costs about 4.1 + 12 + 4.1 = 20.2 nm, a little less than joining
    // a farther fix directly, such as 8.2 + 8 + 4.1 = 20.3 by way of F2.
    EXPECT_EQ(foundPath(route), (std::vector<std::string>{"APD", "F1", "F2", "F3", "F4", "APA"}));
    EXPECT_EQ(g.nodes.count(), nodes);
    EXPECT_EQ(g.edges.count(), edges);
    EXPECT_EQ(g.findNode("APD"), nullptr);
    EXPECT_EQ(g.findNode("APA"), nullptr);
    // Both airports lie in the cell supplied here, so the search had no reason to load a second
    // one.
    EXPECT_EQ(finder.cells.count(), 1u);
}

// A search that fails returns 0 and leaves the caller's route without nodes, whatever the cause.
TEST_F(FinderCells, NoRouteWithoutAWayOrWithoutAirways) {
    struct Case {
        const char* what;
        SPosition arrival;
        const char* arrivalKey;
    };
    cell({{"AP1", degrees(47, 8)}, {"AP2", degrees(47, 8.5)}, {"FIX", degrees(47, 8.25)}, {"FAR", degrees(47, 20)}},
         {{"AP1", "FIX", 10}, {"FIX", "AP2", 10}});
    const Case cases[] = {
        {"same airport", degrees(47, 8), "AP1"},
        {"unreachable", degrees(47, 20), "FAR"},
        {"an empty cell", degrees(-60, 100), "APZ"},
    };
    for (const Case& c : cases) {
        CPlanAirport d, a;
        airport(d, "AP1", degrees(47, 8));
        airport(a, c.arrivalKey, c.arrival);
        CFlightRoute route;
        EXPECT_EQ(finder.search(d, a, options, route, nullptr), 0) << c.what;
        EXPECT_EQ(route.nodes.count(), 0u) << c.what;
    }
    CRouteFinder bare;  // the departure's own cell has no airways: nothing to start from
    CPlanAirport d, a;
    airport(d, "APD", degrees(-60, 100));
    airport(a, "APA", degrees(-60, 100.5));
    CFlightRoute route;
    EXPECT_EQ(bare.search(d, a, options, route, nullptr), 0);
}

// Records what the search's progress display asks of its view.
struct RecordingView : CRouteProgressView {
    bool inView = false;
    int recentred = 0, cleared = 0, presented = 0;
    std::vector<int> colours;
    bool isInView(const SPosition&) override { return inView; }
    void recentre(const SPosition&) override {
        ++recentred;
        // From here on the view reports positions as visible, so a second recentring would mean
        // that the search does not ask first.
        inView = true;
    }
    void clear() override { ++cleared; }
    bool clip(const SPosition& from, const SPosition& to, SPosition& a, SPosition& b) override {
        a = from;
        b = to;
        return true;
    }
    void drawSegment(const SPosition&, const SPosition&, int colour) override { colours.push_back(colour); }
    void present() override { ++presented; }
};

TEST_F(FinderCells, AGivenViewIsRedrawnEveryTwentyOneAdditionsWithCellsAndTree) {
    std::vector<std::pair<const char*, SPosition>> places = {{"AP1", degrees(47, 8)}, {"AP2", degrees(47, 8.5)}};
    std::vector<std::string> keys;
    for (int i = 0; i < 30; ++i) keys.push_back("F" + std::to_string(100 + i));
    // The places keep bare pointers into the strings of `keys`, so that vector must be complete
    // before the first pointer is taken. Growing it afterwards would move the strings and leave
    // the pointers dangling.
    for (int i = 0; i < 30; ++i) places.push_back({keys[i].c_str(), degrees(47, 8.01 + 0.016 * i)});
    std::vector<Link> links = {{"AP1", "F100", 1}, {"F129", "AP2", 1}};
    for (int i = 0; i + 1 < 30; ++i) links.push_back({keys[i].c_str(), keys[i + 1].c_str(), 1});
    cell(places, links);
    CPlanAirport d, a;
    airport(d, "AP1", degrees(47, 8));
    airport(a, "AP2", degrees(47, 8.5));
    RecordingView view;
    CFlightRoute route;
    ASSERT_EQ(finder.search(d, a, options, route, &view), 1);
    // The 30 fixes form a single chain between the two airports, so the path has 30 + 2 nodes.
    EXPECT_EQ(route.pathNodes.count(), 32u);
    EXPECT_GE(view.presented, 1);
    // A first redraw is due after 21 additions and a second only after 42, so 31 additions require
    // one; the upper bound leaves room for one more.
    EXPECT_LE(view.presented, 2);  // 31 additions
    EXPECT_EQ(view.recentred, 1);   // only while the best node is out of view
    EXPECT_EQ(view.cleared, view.presented);
    ASSERT_FALSE(view.colours.empty());
    // Only the first and last colours are checked, which fixes the drawing order without depending
    // on the number of segments between.
    EXPECT_EQ(view.colours.front(), 4);
    EXPECT_EQ(view.colours.back(), 255);
}

// Airports looked up by their records, and the route turned into a plan.
class FinderDatabase : public NavDBTest {
protected:
    static DBRecord airportRecord(const std::string& key, const std::string& faa, const std::string& icao,
                                  const SPosition& where) {
        DBRecord r = airport(key, "XZ", where.latitude, where.longitude.value);
        setRecordText(airportSchema(), r, "afaa", faa);
        setRecordText(airportSchema(), r, "aica", icao);
        return r;
    }
    void SetUp() override {
        writeDb(airportSchema(), {airportRecord("AP1", "ZA1", "XZA1", degrees(47, 8)),
                                  airportRecord("AP2", "ZA2", "KZ", degrees(47, 8.5)),
                                  airportRecord("AP3", "ZA3", "", degrees(47.1, 8.5)),
                                  airportRecord("AP4", "DUP", "", degrees(47.2, 8.5)),
                                  airportRecord("AP5", "DUP", "", degrees(47.3, 8.5))});
        finderCell = new CFlightRoute;
        const std::pair<const char*, SPosition> fixes[] = {
            {"FX1", degrees(47, 8.1)}, {"FX2", degrees(47, 8.4)}, {"FX3", degrees(47.1, 8.4)}};
        for (const auto& [key, where] : fixes) finderCell->addNodeByKey(key, "plfx")->position = where;
        finderCell->connect(finderCell->findNode("FX1"), finderCell->findNode("FX2"), "plne");
        finderCell->connect(finderCell->findNode("FX2"), finderCell->findNode("FX3"), "plne");
        for (std::uint32_t i = 1; i <= finderCell->edges.count(); ++i) {
            static_cast<CPlanEdge*>(finderCell->edges.at(i))->maximumAltitude = 20000;
        }
        finderCell->startNode = nullptr;
        // These are the numbers the airports' positions lead to: 28800 / 81000 gives column 0 and
        // (169200 + 324000) / 81000 = 6.09 gives row 6.
        finderCell->cellX = 0;
        finderCell->cellY = 6;
        finder.cells.append(finderCell);
    }
    std::vector<unsigned char> recordOf(const char* key) { return sampleAirportRecord(key); }
    ScopedRouteRegistry registry;
    CRouteFinder finder;
    CFlightRoute* finderCell = nullptr;
    SRouteSearchOptions options;
};

TEST_F(FinderDatabase, AirportsAreFoundByIcaoOrByFaaWhenTheIcaoIsKzOrEmpty) {
    struct Case {
        const char* from;
        const char* to;
        int found;
    };
    // AP4 fails because its FAA code matches two airports and exactly one is required; the last
    // case fails because both ends are the same airport.
    const Case cases[] = {{"AP1", "AP2", 1}, {"AP2", "AP1", 1}, {"AP3", "AP1", 1},
                          {"AP1", "AP4", 0}, {"AP1", "AP1", 0}};
    for (const Case& c : cases) {
        const auto from = recordOf(c.from), to = recordOf(c.to);
        CFlightRoute route;
        EXPECT_EQ(finder.findRoute(from.data(), to.data(), options, route, nullptr), c.found)
            << c.from << " to " << c.to;
        if (c.found) {
            ASSERT_GE(route.pathNodes.count(), 2u) << c.from;
            // The path names its ends by master key, although the lookup went by ICAO or FAA code.
            EXPECT_STREQ(route.pathNodes.first()->key.text(), c.from);
            EXPECT_STREQ(route.pathNodes.last()->key.text(), c.to);
            EXPECT_STREQ(route.pathNodes.first()->classTag, "plar");
        }
        // One finder serves all the cases, so a failed call too must release its airports and
        // leave just the three fixes in the cell; leftovers would distort the next search.
        EXPECT_EQ(finder.departure, nullptr);
        EXPECT_EQ(finder.arrival, nullptr);
        EXPECT_EQ(finderCell->nodes.count(), 3u);
    }
}

TEST_F(FinderDatabase, FixesNearANavaidBecomeItAndWaypointsTooCloseToTheLastAreDropped) {
    const SPosition navaidPlace = degrees(46.1, 8);
    const SPosition fixes[] = {degrees(46, 8), degrees(46.3, 8), degrees(47, 8)};
    // The navaid lookup covers only the fix's own globe tile, so the test holds only if F1 and
    // NAV1 share one.
    ASSERT_EQ(globeTileX(fixes[0]), globeTileX(navaidPlace));
    ASSERT_EQ(globeTileZ(fixes[0]), globeTileZ(navaidPlace));
    DBRecord nav = newRecord(navaidSchema());
    setRecordText(navaidSchema(), nav, "nkey", "NAV1");
    setRecordText(navaidSchema(), nav, "naid", "NV");
    setRecordDouble(navaidSchema(), nav, "nlat", navaidPlace.latitude);
    setRecordDouble(navaidSchema(), nav, "nlon", navaidPlace.longitude.value);
    setRecordInt(navaidSchema(), nav, "nelv", 1200);
    writeDb(navaidSchema(), {nav});

    // DEP, F1 (6 nm from NAV1, 60 from DEP), F2 (12 nm past NAV1), F3 (54 nm on, no navaid
    // near), ARR 6 nm after F3.
    CPlanAirport dep, arr;
    dep.key = "AP1";
    dep.position = degrees(45, 8);
    arr.key = "AP2";
    arr.position = degrees(47.1, 8);
    CPlanFix f1, f2, f3;
    CPlanFix* fixNodes[] = {&f1, &f2, &f3};
    const char* keys[] = {"F1", "F2", "F3"};
    for (int i = 0; i < 3; ++i) {
        fixNodes[i]->key = keys[i];
        fixNodes[i]->position = fixes[i];
    }
    CFlightRoute route;
    route.pathNodes.append(&dep);
    for (CPlanFix* f : fixNodes) route.pathNodes.append(f);
    route.pathNodes.append(&arr);
    CFlightPlan plan;
    routeToFlightPlan(route, plan);
    // The nodes are local variables and not the route's own, so the path lets go of them as soon
    // as the plan is built.
    route.pathNodes.removeAll();
    struct Expected {
        const char* type;
        const char* key;
    };
    // F1 turns into NAV1, 66 nm from the departure. F2 also resolves to NAV1, 0 nm from the last
    // waypoint, and is dropped. F3 is 54 nm from NAV1, beyond the 40 nm limit, and stays itself.
    // The arrival is kept although it is only 6 nm further on, since airports are not subject to
    // the spacing.
    const Expected expected[] = {{"sarw", "AP1"}, {"snav", "NAV1"}, {"wywy", "F3"}, {"sarw", "AP2"}};
    ASSERT_EQ(plan.waypoints.count(), 4u);
    for (std::uint32_t i = 1; i <= 4; ++i) {
        EXPECT_STREQ(plan.waypoints.at(i)->type, expected[i - 1].type) << i;
        EXPECT_STREQ(plan.waypoints.at(i)->databaseKey.text(), expected[i - 1].key) << i;
    }
    EXPECT_NEAR(plan.waypoints.at(2)->position.latitude, navaidPlace.latitude, 1e-6);
    // The altitude comes from the navaid's record, which shows that the waypoint took over the
    // navaid's data and not just its key.
    EXPECT_EQ(plan.waypoints.at(2)->position.altitude, 1200.0);
}

TEST(SampleRoute, ThePlannersRouteFromZylvaneValleyToKestrelRidge) {
    // The folder has to be set before the first record is read, because the databases are opened
    // by bare names.
    ScopedCurrentFolder here(ZYL_PROGRAM_DIR);
    ScopedRouteRegistry registry;
    auto record = sampleAirportRecord;
    const auto xzva = record("XZVA"), xzkr = record("XZKR");
    CRouteFinder finder;
    CFlightRoute route;
    // The values follow the order of the members: the unread cruise level, the longest leg, then
    // the lowest and highest altitude.
    const SRouteSearchOptions planner{35000, 100, 0, 30000};
    ASSERT_EQ(finder.findRoute(xzva.data(), xzkr.data(), planner, route, nullptr), 1);
    // Both airports join the one cell: the arrival may join the departure itself.
    ASSERT_GE(route.pathNodes.count(), 2u);
    EXPECT_STREQ(route.pathNodes.first()->key.text(), "XZVA");
    EXPECT_STREQ(route.pathNodes.last()->key.text(), "XZKR");
    EXPECT_STREQ(route.pathNodes.last()->name.text(), "KESTREL RIDGE");
    // The loop skips both ends, which are airports; a path of just two nodes has nothing between
    // them to check.
    for (std::uint32_t i = 2; i < route.pathNodes.count(); ++i)
        EXPECT_STREQ(route.pathNodes.at(i)->classTag, "plfx");
    CFlightPlan plan;
    routeToFlightPlan(route, plan);
    // Fixes close to one another may be dropped from the plan, so only the two airports at its
    // ends can be relied on.
    ASSERT_GE(plan.waypoints.count(), 2u);
    EXPECT_STREQ(plan.waypoints.first()->databaseKey.text(), "XZVA");
    EXPECT_STREQ(plan.waypoints.last()->databaseKey.text(), "XZKR");
    EXPECT_STREQ(plan.waypoints.last()->getName().text(), "KESTREL RIDGE");
}

}  // namespace
