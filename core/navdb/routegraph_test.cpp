/*
 * Writes small navigation databases, splits the airway segments into cell files and checks the
 * files and the graph loaded from them. The route tests work without databases: they build a
 * graph, write it to text and read it back, so that the path under test is the one derived at the
 * end of reading. The last group resolves plan nodes against the sample databases in the program
 * folder. List positions count from 1 throughout, and the start key that routes share outlives any
 * single route, which is why the chain fixture holds a guard for it.
 */
#include "core/navdb/routegraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/navdb/database.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/navdb/testing/route_registry.h"
#include "support/testing/fatal_testing.h"

namespace {

// Takes degrees and stores arc-seconds, the unit of the position fields: latitude 47 becomes
// 169,200.
DBRecord fixRecord(const std::string& key, double latitudeDeg, double longitudeDeg) {
    const SDBSchema& s = waypointSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "wkey", key);
    setRecordText(s, r, "wnam", key + " FIX");
    setRecordDouble(s, r, "wlat", latitudeDeg * 3600);
    setRecordDouble(s, r, "wlon", longitudeDeg * 3600);
    return r;
}

// The two fix keys are plain text here, so a segment may name a fix that has no waypoint record;
// V1-03 below depends on that.
DBRecord segmentRecord(const std::string& key, const std::string& first, const std::string& second, double course,
                       int lowest, int highest) {
    const SDBSchema& s = atsRouteSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "ykey", key);
    setRecordText(s, r, "yfx1", first);
    setRecordText(s, r, "yfx2", second);
    setRecordDouble(s, r, "ycrs", course);
    setRecordInt(s, r, "ymin", lowest);
    setRecordInt(s, r, "ymax", highest);
    return r;
}

// Returns -1 when the file does not open, which keeps a cell without a file apart from one holding
// zero records.
std::int32_t recordsIn(const char* file) {
    CDatabase db(CDatabase::FromTemplate{}, file, "atsroute.dbt", 0, makeTag("atsr"), nullptr);
    return db.isOpen() ? db.recordCount() : -1;
}

// Flattens the path to its keys, so that a single comparison covers both its length and its order.
std::vector<std::string> pathKeys(const CFlightRoute& r) {
    std::vector<std::string> keys;
    for (std::uint32_t i = 1; i <= r.pathNodes.count(); ++i) keys.emplace_back(r.pathNodes.at(i)->key.text());
    return keys;
}

TEST(AtsCells, APositionFallsInTheCellOfItsColumnAndRow) {
    struct Case {
        double latitude, longitude;
        int x, y;
        const char* file;
    };
    // The column is longitude / 81,000 and the row is (latitude + 324,000) / 81,000, both cut to
    // whole numbers. Longitude 81,000 is the first value of column 1 and 80,999 the last whole one
    // of column 0. The north pole gives 648,000 / 81,000 = 8, a row of its own above the eight
    // regular ones.
    const Case cases[] = {{-324000, 1295999, 15, 0, "ats1500.dbd"},
                          {323999, 0, 0, 7, "ats0007.dbd"},
                          {324000, 80999, 0, 8, "ats0008.dbd"},
                          {0, 81000, 1, 4, "ats0104.dbd"},
                          {47.1 * 3600, 8.4 * 3600, 0, 6, "ats0006.dbd"}};
    for (const Case& c : cases) {
        const SPosition p = makePosition(c.latitude, c.longitude, 0);
        EXPECT_EQ(atsCellColumn(p), c.x) << c.file;
        EXPECT_EQ(atsCellRow(p), c.y) << c.file;
        EXPECT_STREQ(atsCellFileName(c.x, c.y).text(), c.file);
    }
}

class AtsRoutes : public NavDBTest {
protected:
    void SetUp() override {
        // The waypoints must be on disk before the split, which looks up the place of each
        // segment's fixes. CHARL at 23 degrees is 82,800 arc-seconds and so falls in column 1; the
        // other three are in column 0, and all four latitudes lie in row 6 (45 to 67.5 degrees).
        writeDb(waypointSchema(), {fixRecord("ALFA", 47, 8), fixRecord("BRAVO", 47.5, 8.5),
                                   fixRecord("CHARL", 47.5, 23), fixRecord("DELTA", 46.5, 8)});
        // Each segment covers a case: both fixes in one cell, fixes in two cells, an unknown
        // second fix, the reverse of an earlier pair, and a fix joined to itself.
        writeDb(atsRouteSchema(), {segmentRecord("V1-01", "ALFA", "BRAVO", 30, 2000, 18000),
                                   segmentRecord("V1-02", "BRAVO", "CHARL", 350, 5000, 45000),
                                   segmentRecord("V1-03", "ALFA", "NOFIX", 90, 0, 10000),
                                   segmentRecord("V2-01", "BRAVO", "ALFA", 210, 3000, 9000),
                                   segmentRecord("V3-01", "DELTA", "DELTA", 0, 0, 9000)});
        splitAtsRoutes("atsroute");
    }
    ScopedRouteRegistry registry;
};

TEST_F(AtsRoutes, SegmentsGoToTheCellsOfBothFixesAndThoseWithAnUnknownFixNowhere) {
    // V1-01 has both fixes in this cell and still counts once; a copy per fix would give more than
    // 4.
    EXPECT_EQ(recordsIn("ats0006.dbd"), 4);  // V1-01, V1-02, V2-01, V3-01
    EXPECT_EQ(recordsIn("ats0106.dbd"), 1);  // V1-02 only
    // No segment touches row 5, so no file is made for it.
    EXPECT_EQ(recordsIn("ats0005.dbd"), -1);
}

TEST_F(AtsRoutes, ACellGraphJoinsTheFixesAtTheirPlacesWithTheSegmentsLimits) {
    CFlightRoute cell;
    // Column first, then row: this loads ats0006.dbd.
    cell.loadCell(0, 6);
    EXPECT_EQ(cell.cellX, 0);
    EXPECT_EQ(cell.cellY, 6);
    ASSERT_EQ(cell.nodes.count(), 4u);  // DELTA joins none but itself: a node, no edge
    EXPECT_EQ(cell.edges.count(), 3u);  // ALFA-BRAVO twice, in parallel
    CLatLonGraphNode* alfa = cell.findNode("ALFA");
    CLatLonGraphNode* charl = cell.findNode("CHARL");
    ASSERT_NE(alfa, nullptr);
    ASSERT_NE(charl, nullptr);
    EXPECT_STREQ(alfa->classTag, "plfx");
    EXPECT_EQ(alfa->position.latitude, 47 * 3600.0);
    EXPECT_EQ(charl->position.longitude.value, 23 * 3600.0);  // from the waypoints, in another cell
    EXPECT_EQ(cell.findNode("DELTA")->edges.count(), 0u);
    struct Case {
        const char* a;
        const char* b;
        int lowest, highest;
        float course, reverse;
    };
    // In record order, which the loop below relies on. The reverse course is the stored one turned
    // by 180 degrees and kept within a full circle: 350 gives 170. CHARL lies east of BRAVO, so
    // 350 can come only from the record and not from the positions.
    const Case cases[] = {{"ALFA", "BRAVO", 2000, 18000, 30, 210},
                          {"BRAVO", "CHARL", 5000, 45000, 350, 170},
                          {"BRAVO", "ALFA", 3000, 9000, 210, 30}};
    for (std::uint32_t i = 1; i <= cell.edges.count(); ++i) {
        auto* e = dynamic_cast<CPlanEdge*>(cell.edges.at(i));
        ASSERT_NE(e, nullptr);
        const Case& c = cases[i - 1];
        EXPECT_STREQ(e->nodeA->key.text(), c.a);
        EXPECT_STREQ(e->nodeB->key.text(), c.b);
        EXPECT_EQ(e->minimumAltitude, c.lowest);
        EXPECT_EQ(e->maximumAltitude, c.highest);
        EXPECT_FLOAT_EQ(e->course, c.course);
        EXPECT_FLOAT_EQ(e->reverseCourse, c.reverse);
        // The great circle distance is in feet and the edge length in nautical miles of 6,076
        // feet.
        EXPECT_NEAR(e->length, greatCircleDistance(e->nodeA->position, e->nodeB->position) / 6076.0, 1e-3);
    }
    CFlightRoute empty;
    // A cell without a file leaves the graph empty and is no fatal error, unlike load() with a
    // missing file.
    empty.loadCell(7, 7);  // no file: no airways
    EXPECT_EQ(empty.nodes.count(), 0u);
}

// A chain C - B - A written with start A, its edges listed out of walking order.
class RouteChain : public ::testing::Test {
protected:
    ScopedRouteRegistry registry;
    ScopedStartKey startKey;
};

// Builds the graph link by link and returns its text. Nodes are matched by key, so MID named in
// two links is one node with two edges. The nodes x and y last for one pass of the loop, so the
// graph has to hold copies.
std::string routeText(const std::vector<std::pair<const char*, const char*>>& links, const char* start) {
    CFlightRoute r;
    for (const auto& [a, b] : links) {
        CPlanFix x, y;
        x.key = a;
        y.key = b;
        r.connect(&x, &y, "plne");
    }
    // Must come after the links: the first node added has already become the start node, which for
    // MID-END, BEG-MID would be MID.
    r.startNode = dynamic_cast<CPlanWaypoint*>(r.findNode(start));
    return writeToText(r, "grph");
}

TEST_F(RouteChain, AReadChainIsWalkedFromItsStartWithEachInnerNodesWayBackFirst) {
    CFlightRoute r;
    // Reading is enough to get the path; the test makes no call to buildPath() itself. MID-END is
    // listed first, so without reordering the first edge of MID would lead onward to END.
    readFromText(r, routeText({{"MID", "END"}, {"BEG", "MID"}}, "BEG"), "grph");
    ASSERT_NE(r.startNode, nullptr);
    EXPECT_STREQ(r.startNode->key.text(), "BEG");
    EXPECT_EQ(pathKeys(r), (std::vector<std::string>{"BEG", "MID", "END"}));
    ASSERT_EQ(r.pathEdges.count(), 2u);
    ASSERT_NE(r.endNode, nullptr);
    EXPECT_STREQ(r.endNode->key.text(), "END");
    CLatLonGraphNode* mid = r.findNode("MID");
    EXPECT_STREQ(mid->otherEnd(mid->edges.at(1))->key.text(), "BEG");
    EXPECT_STREQ(mid->otherEnd(mid->edges.at(2))->key.text(), "END");
    EXPECT_EQ(r.pathEdges.at(1), mid->edges.at(1));
    // The load fails after the old content is dropped. The path lists and both end pointers refer
    // to nodes of the graph, so they must be empty as well once the nodes are gone.
    EXPECT_FATAL(r.load("missing.llg"), "Could not open file .\\data\\missing.llg");
    EXPECT_EQ(r.nodes.count(), 0u);
    EXPECT_EQ(r.pathNodes.count(), 0u);
    EXPECT_EQ(r.pathEdges.count(), 0u);
    EXPECT_EQ(r.startNode, nullptr);
    EXPECT_EQ(r.endNode, nullptr);
}

TEST_F(RouteChain, ARouteThatIsNoChainGivesNoPath) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;
        const char* start;
    };
    // B in the middle has two edges and cannot start a chain. In the ring the start has two edges
    // as well. In the last case the walk from A ends at B and leaves C and D unvisited.
    const Case cases[] = {
        {"start inside", {{"A", "B"}, {"B", "C"}}, "B"},
        {"ring", {{"A", "B"}, {"B", "C"}, {"C", "A"}}, "A"},
        {"two pieces", {{"A", "B"}, {"C", "D"}}, "A"},
    };
    for (const Case& c : cases) {
        CFlightRoute r;
        readFromText(r, routeText(c.links, c.start), "grph");
        EXPECT_FALSE(r.buildPath()) << c.what;
        EXPECT_EQ(r.pathNodes.count(), 0u) << c.what;
        EXPECT_EQ(r.pathEdges.count(), 0u) << c.what;
        EXPECT_EQ(r.endNode, nullptr) << c.what;
    }
    // A route with no nodes has no start node, and buildPath() must refuse it too.
    CFlightRoute none;
    EXPECT_FALSE(none.buildPath());
    // The shared key names no node of the graph being copied, so the copy ends up with neither a
    // start node nor a path.
    flightRouteStartKey() = "NOWHERE";
    CFlightRoute other, copy;
    CPlanFix a, b;
    a.key = "A";
    b.key = "B";
    other.connect(&a, &b, "plne");
    copy.assign(other);
    EXPECT_EQ(copy.startNode, nullptr);
    EXPECT_EQ(copy.pathNodes.count(), 0u);
}

// An airport with just a key must write the key and leave out the empty fields; once filled in,
// all three must survive the way through text.
TEST(PlanNodes, EmptyNamesAndRunwayKeysAreNotWritten) {
    CPlanAirport airport;
    airport.key = "XZVA";
    std::string text = writeToText(airport, "grph");
    EXPECT_EQ(text.find("<name>"), std::string::npos);
    EXPECT_EQ(text.find("<rnky>"), std::string::npos);
    EXPECT_NE(text.find("<dbky>"), std::string::npos);
    airport.name = "ZYLVANE VALLEY";
    airport.runwayKey = "XZVA0624";
    text = writeToText(airport, "grph");
    CPlanAirport back;
    readFromText(back, text, "grph");
    EXPECT_STREQ(back.key.text(), "XZVA");
    EXPECT_STREQ(back.name.text(), "ZYLVANE VALLEY");
    EXPECT_STREQ(back.runwayKey.text(), "XZVA0624");
}

class SamplePlanNodes : public ::testing::Test {
protected:
    // The databases are found relative to the current folder, so it has to be set before a node is
    // resolved.
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
};

TEST_F(SamplePlanNodes, NodesReadTheirRecordsAndOnlyTheAirportsCloneReadsItsRunway) {
    CPlanAirport airport;
    airport.key = "XZVA";
    airport.runwayKey = "XZVA0624";
    airport.resolve();
    EXPECT_STREQ(airport.name.text(), "ZYLVANE VALLEY");
    // 47 degrees 3 minutes, in arc-seconds.
    EXPECT_NEAR(airport.position.latitude, 47 * 3600 + 180, 1e-6);
    EXPECT_EQ(airport.position.altitude, 1480.0);
    // Offset 4 holds the first letter of the key in the record, which makes it a quick sign that a
    // record was read; the buffers start out as zeros.
    EXPECT_EQ(airport.runwayRecord[4], 'X');
    std::unique_ptr<CLatLonGraphNode> copy(airport.clone());
    auto* airportCopy = dynamic_cast<CPlanAirport*>(copy.get());
    ASSERT_NE(airportCopy, nullptr);
    EXPECT_EQ(airportCopy->runwayRecord[4], 'X');
    // Still zero: the clone fetched its runway record but not its airport record, so code needing
    // the latter must resolve the copy first.
    EXPECT_EQ(airportCopy->airportRecord[4], 0);

    CPlanFix fix;
    fix.key = "ZYLEN";
    fix.resolve();
    EXPECT_STREQ(fix.name.text(), "ZYLEN");
    EXPECT_GT(fix.position.latitude, 47 * 3600.0);
    EXPECT_EQ(fix.waypointRecord[4], 'Z');
    std::unique_ptr<CLatLonGraphNode> fixCopy(fix.clone());
    EXPECT_EQ(dynamic_cast<CPlanFix*>(fixCopy.get())->waypointRecord[4], 0);
    EXPECT_STREQ(fixCopy->key.text(), "ZYLEN");

    // An unknown key is no error: resolve() returns and leaves name and position as they were.
    CPlanFix unknown;
    unknown.key = "NOSUCH";
    unknown.resolve();
    EXPECT_TRUE(unknown.name.isEmpty());
    EXPECT_FALSE(unknown.position.isSet());
}

}  // namespace
