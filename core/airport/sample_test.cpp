// The sample database the build generates into the program folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/airport/runwaysurface.h"
#include "core/airport/taxiway.h"
#include "core/airport/taxiwaymodelset.h"
#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace {

// The databases are opened by bare name, so the program folder has to be current before a test
// body creates one.
class SampleDatabase : public ::testing::Test {
protected:
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
};

TEST_F(SampleDatabase, TheTileCellHoldsBothAirports) {
    CDatabase db("airport", "aprtglob", 0, makeTag("aprt"), nullptr, 0);
    SAirportRecordArray airports(db, db.search("005165", 6, 0));
    std::vector<std::string> keys;
    for (int i = 0; i < airports.count(); ++i) {
        // Room for the ten characters asked for and a NUL.
        char key[11];
        recordText(airports.at(i), 4, 10, key);
        keys.push_back(key);
    }
    // Compares the order as well as the content: XZKR has to come before XZVA.
    EXPECT_EQ(keys, (std::vector<std::string>{"XZKR", "XZVA"}));
}

TEST_F(SampleDatabase, ZylvaneValleysRunwaysAndILSLoad) {
    CDatabase db("runway", 0, makeTag("rnwy"), nullptr, 0);
    // Only the four letters of the airport are given, and both of its runways must come back,
    // 06/24 ahead of 15/33. The test relies on that order when it names records 0 and 1.
    SRunwayRecordArray records(db, db.search("XZVA", 4, 0));
    ASSERT_EQ(records.count(), 2);
    CRunway main(nullptr, records.at(0));
    CRunway crossing(nullptr, records.at(1));
    EXPECT_STREQ(main.recip.id.text(), "24");
    EXPECT_FLOAT_EQ(main.length, 7200.0f);
    EXPECT_NEAR(main.base.trueHeading, 62.0, 0.05);
    EXPECT_STREQ(crossing.base.id.text(), "15");
    // Asserted because the pointers are followed below. Only the 24 end carries the ILS, yet
    // hasILS is true for the whole runway.
    ASSERT_NE(main.recip.localizer, nullptr);
    ASSERT_NE(main.recip.glideslope, nullptr);
    EXPECT_EQ(main.base.localizer, nullptr);
    // The localizer course is that of the 24 end, 62 + 180 = 242, and the frequency of 110.30 MHz
    // reads as 110300 kHz.
    EXPECT_NEAR(main.recip.localizer->localizerCourse, 242.0, 0.1);
    EXPECT_EQ(main.recip.localizer->frequency.toKHz(), 110300);
    EXPECT_TRUE(main.hasILS());
    EXPECT_FALSE(crossing.hasILS());
}

TEST_F(SampleDatabase, NavaidsAndFrequencies) {
    CDatabase navaids("navaid", "navvorid", 0, makeTag("navd"), nullptr, 0);
    SNavaidRecordArray vor(navaids, navaids.search("ZLV", 3, 0));
    ASSERT_EQ(vor.count(), 1);
    CNavaid zlv(vor.at(0));
    EXPECT_EQ(zlv.range, 70.0f);
    EXPECT_TRUE(zlv.hasDME());
    CDatabase comms("comm", 0, makeTag("comm"), nullptr, 0);
    SCommRecordArray xzkr(comms, comms.search("XZKR", 4, 0));
    // the common traffic frequency and the multicom
    ASSERT_EQ(xzkr.count(), 2);
    // The two records are separate frequencies that share one name, so the name alone does not
    // tell them apart.
    for (int i = 0; i < 2; ++i) EXPECT_STREQ(CComm(xzkr.at(i)).name.text(), "MULTICOM");
}

}  // namespace

namespace {

TEST(SampleSurfaces, TheProgramFolderTableNamesConcreteAsphaltAndTurf) {
    ScopedCurrentFolder here(ZYL_PROGRAM_DIR);
    CRunwaySurfaceList table;
    table.load();
    ASSERT_EQ(table.surfaceCount, 3);
    EXPECT_STREQ(table.findSurface(2).textureForStretch(0), "asph1.raw");
    EXPECT_STREQ(table.findSurface(4).distantTexture(), "turf.raw");
    // No entry has code 256, so this goes through the fallback to code 1.
    EXPECT_STREQ(table.findSurface(256).repeatTexture, "conc.raw");
}

}  // namespace

namespace {

TEST(SampleTaxiways, ZylvaneValleysGraphJoinsTheApronToEveryHoldingPoint) {
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
    // The same expectations run on both files, so the binary graph and its readable twin must load
    // alike. SCOPED_TRACE puts the file name into any failure message.
    for (const char* name : {"ZVA.bgr", "ZVA.gph"}) {
        SCOPED_TRACE(name);
        CTaxiwayGraph graph;
        graph.load(name);
        // One apron, six nodes on the parallel (five stations and the crossing with 15/33) and
        // four holding points make 11. Five edges along the parallel, four connectors and the
        // apron's link make 10. With one edge fewer than nodes and everything joined, there is a
        // single route between any two nodes.
        ASSERT_EQ(graph.nodes.count(), 11u);
        ASSERT_EQ(graph.edges.count(), 10u);
        int sinks = 0;
        // Nodes and edges are numbered from 1, so the loops run up to and including count().
        for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i) {
            EXPECT_EQ(graph.nodes.at(i)->state, 2);
            if (graph.nodes.at(i)->flow == CTaxiwayNode::kSink) ++sinks;
        }
        EXPECT_EQ(sinks, 4);
        for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) EXPECT_EQ(graph.edges.at(i)->state, 2) << i;
        CTaxiwayNode* apron = graph.nearestSourceToVector({0, 0, 0});
        ASSERT_NE(apron, nullptr);
        // From the apron to the holding point by runway 24's threshold (north-east).
        SPosition threshold24;
        // The graph's origin is the middle of the 7200 ft runway, so its threshold lies 3600 ft
        // out along 62 degrees. The nearest sink is the hold 3400 ft along and 250 ft to the side.
        threshold24.setFromCourseDistance(graph.origin, 3600, 62.0 * M_PI / 180.0);
        CTaxiwayNode* hold = graph.nearestSink(threshold24);
        ASSERT_NE(hold, nullptr);
        CTaxiwayNodeList path;
        float length = 0.0f;
        ASSERT_EQ(graph.shortestPath(apron, hold, path, length), 1);
        EXPECT_EQ(path.count(), 5u);  // apron, its junction, two more parallel nodes, the hold
        // By the layout the route is 500 ft from the apron to the parallel, 900 and 1700 ft along
        // it and 350 ft down to the hold, 3450 ft in all. The limits leave room around that
        // figure.
        EXPECT_GT(length, 2500.0f);
        EXPECT_LT(length, 4000.0f);
    }
}

}  // namespace

namespace {

TEST(SampleTaxiways, ZylvaneValleysModelsPaveEveryStripAndLightItsEdges) {
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
    CTaxiwayGraph graph;
    // The graph supplies the points to test. Its nodes and the models are measured from the same
    // origin, so a node's location can be passed to the set unchanged.
    graph.load("ZVA.bgr");
    CTaxiwayModelSet set;
    ASSERT_TRUE(set.exists("ZVA"));
    set.load("ZVA");
    ASSERT_GT(set.tilesX, 0);
    ASSERT_GT(set.tilesZ, 0);
    int lit = 0, marked = 0;
    for (const CTaxiwayTile* tile : set.tiles) {
        // Grid cells without pavement have no tile and stay null.
        if (!tile) continue;
        lit += tile->lightBlock ? 1 : 0;
        marked += tile->centrelineList.triangleCount > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(marked, 0);
    // Every node and every strip's middle lies on pavement; the runway's centre, 600 ft from
    // the parallel, does not.
    for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i)
        EXPECT_TRUE(set.isOnPavement(graph.nodes.at(i)->location)) << i;
    for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) {
        const CTaxiwayEdge* edge = graph.edges.at(i);
        // The average of the two ends, which catches a strip that is paved only around its nodes.
        const SVector middle = (edge->nodeA->location + edge->nodeB->location) * 0.5;
        EXPECT_TRUE(set.isOnPavement(middle)) << i;
    }
    EXPECT_FALSE(set.isOnPavement({0, 0, 0}));
    SVector low, high;
    set.getExtents(low, high);
    for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i) {
        const SVector& p = graph.nodes.at(i)->location;
        // Strict comparisons hold because each strip runs half its width past its nodes: a 60 ft
        // connector reaches 30 ft beyond its holding point.
        EXPECT_TRUE(p.x > low.x && p.x < high.x && p.z > low.z && p.z < high.z) << i;
    }
}

}  // namespace
