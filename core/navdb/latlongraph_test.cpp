/*
 * Checks the route graph by its public methods: joining, finding, marking, removing and copying
 * nodes and edges, streaming them, and importing shapefile lines. The tests pass `Fix` objects to
 * `connect`, which works on the graph's own nodes, so later checks look nodes up by key. The
 * fixture's registry must exist first, because the graph creates its objects through it from tags
 * such as `plne`. The stream tests write a graph as text, alter the text and read it back.
 * Positions in the node and edge lists count from 1.
 */
#include "core/navdb/latlongraph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/routegraph.h"
#include "core/navdb/testing/route_registry.h"
#include "core/terrain/shapefile.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// A fix at a place in degrees.
struct Fix : CPlanFix {
    // Positions are held in seconds of arc, so latitude 47 becomes 169200.
    Fix(const char* name, double latitudeDeg, double longitudeDeg) {
        key = name;
        position = makePosition(latitudeDeg * 3600, longitudeDeg * 3600, 0);
    }
};

std::vector<std::string> keysOf(const CLatLonGraph& g) {
    std::vector<std::string> keys;
    for (std::uint32_t i = 1; i <= g.nodes.count(); ++i) keys.emplace_back(g.nodes.at(i)->key.text());
    return keys;
}

class LatLonGraphTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so it outlives the graphs declared
    // there.
    ScopedRouteRegistry registry;
};

// Nodes passed to `connect` are matched by key, so `a` and `twin` name one node in spite of their
// different places.
TEST_F(LatLonGraphTest, ConnectAddsAnEdgeEveryCallButNoneFromANodeToItself) {
    CLatLonGraph g;
    Fix a{"ALPHA", 47, 8}, b{"BRAVO", 48, 8}, twin{"ALPHA", 10, 10};
    EXPECT_EQ(g.connect(&a, &twin, "plne"), nullptr);  // one key, one node
    CLatLonGraphEdge* first = g.connect(&a, &b, "plne");
    CLatLonGraphEdge* second = g.connect(&b, &a, "plne");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(g.nodes.count(), 2u);
    EXPECT_EQ(g.edges.count(), 2u);
    EXPECT_NEAR(first->length, 60.0, 0.2);  // one degree of latitude
    CLatLonGraphNode* alpha = g.findNode("ALPHA");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->edges.count(), 2u);
    EXPECT_EQ(alpha->position.latitude, 47 * 3600.0);  // the first copy stays
    EXPECT_STREQ(first->classTag, "plne");
    // A copy of an edge between nodes already joined is the existing edge; by keys as well.
    EXPECT_EQ(g.addEdgeCopy(second), first);
    // The keys come in the reverse of the first edge's order; the lookup ignores direction.
    EXPECT_EQ(g.connectByKeys("BRAVO", "ALPHA", "plne"), first);
    EXPECT_EQ(g.connectByKeys("ALPHA", "NOWHERE", "plne"), nullptr);
}

TEST_F(LatLonGraphTest, KeysSortByteWiseAndTheSearchGivesTheInsertionPoint) {
    CLatLonGraph g;
    // Upper-case letters have smaller byte values than lower-case ones, so B comes before abc.
    for (const char* key : {"abc", "ABC", "AB", "B", "ABCD"}) g.addNodeByKey(key, "plfx");
    EXPECT_EQ(keysOf(g), (std::vector<std::string>{"AB", "ABC", "ABCD", "B", "abc"}));
    EXPECT_NE(g.findNode("abc"), g.findNode("ABC"));
    struct Case {
        const char* key;
        bool found;
        std::int32_t index;
    };
    // The sorted positions are AB 1, ABC 2, ABCD 3, B 4, abc 5. ABCD is found at 3 and reports 2;
    // ABD is missing, belongs after 3 and reports 2 as well. A belongs before position 1, so it
    // reports -1. Only the returned pointer tells a hit from a miss.
    const Case cases[] = {{"AB", true, 0},  {"ABCD", true, 2}, {"abc", true, 4}, {"A", false, -1},
                          {"ABD", false, 2}, {"C", false, 3},   {"z", false, 4}, {"Abc", false, 2}};
    for (const Case& c : cases) {
        // None of the cases expects 99, so a search that left `index` unset would fail.
        std::int32_t index = 99;
        CLatLonGraphNode* n = g.findNodeIndex(c.key, index);
        EXPECT_EQ(n != nullptr, c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    EXPECT_EQ(g.addNodeByKey("ABC", "plwy"), g.findNode("ABC"));  // found, not made again
    EXPECT_STREQ(g.findNode("ABC")->classTag, "plfx");
}

TEST_F(LatLonGraphTest, FinishLoadMarksTheFirstNodesGroupTwoAndTheRestOne) {
    CLatLonGraph g;
    Fix a{"A", 1, 1}, b{"B", 2, 1}, c{"C", 3, 1};
    Fix x{"X", 5, 5}, y{"Y", 5, 5};
    g.connect(&a, &b, "plne");
    // C is `nodeA` here, so reaching it from A means crossing the edge backwards: marking ignores
    // direction.
    g.connect(&c, &b, "plne");
    g.connect(&x, &y, "plne");
    // A false length, which `finishLoad` must replace with the one computed from the end
    // positions.
    g.edges.at(3)->length = 99;
    g.finishLoad();
    for (const char* key : {"A", "B", "C"}) EXPECT_EQ(g.findNode(key)->reach, 2) << key;
    for (const char* key : {"X", "Y"}) EXPECT_EQ(g.findNode(key)->reach, 1) << key;
    EXPECT_EQ(g.edges.at(1)->reach, 2);
    EXPECT_EQ(g.edges.at(2)->reach, 2);
    EXPECT_EQ(g.edges.at(3)->reach, 1);
    EXPECT_EQ(g.edges.at(3)->length, 0.0f);  // both ends at one place
}

TEST_F(LatLonGraphTest, MarkingWalksAChainFarLongerThanAnyCallStackWouldHold) {
    CLatLonGraph g;
    constexpr int kNodes = 100000;
    std::vector<CLatLonGraphNode*> made;
    for (int i = 0; i < kNodes; ++i) {
        char key[16];
        // Zero-padded numbers sort byte-wise in numeric order, so N0099999 is both the last node
        // in the list and the far end of the chain.
        std::snprintf(key, sizeof key, "N%07d", i);
        made.push_back(g.addNodeByKey(key, "plfx"));
    }
    for (int i = 0; i + 1 < kNodes; ++i) g.connect(made[i], made[i + 1], "plne");
    g.finishLoad();
    EXPECT_EQ(g.nodes.last()->reach, 2);
    EXPECT_EQ(g.edges.last()->reach, 2);
}

TEST_F(LatLonGraphTest, RemovingANodeTakesEveryEdgeOfItOutOfBothEnds) {
    CLatLonGraph g;
    Fix a{"A", 1, 1}, b{"B", 2, 1}, c{"C", 3, 1};
    g.connect(&a, &b, "plne");
    g.connect(&b, &a, "plne");
    g.connect(&b, &c, "plne");
    g.connect(&c, &a, "plne");
    // A has three of the four edges, two of them parallel; only the one between B and C remains.
    g.removeNode(g.findNode("A"));
    EXPECT_EQ(keysOf(g), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(g.edges.count(), 1u);
    EXPECT_EQ(g.findNode("B")->edges.count(), 1u);
    EXPECT_EQ(g.findNode("C")->edges.count(), 1u);
    // Removal goes by object, not by key: this node has the key of one in the graph, yet nothing
    // may go.
    Fix stranger{"B", 0, 0};
    g.removeNode(&stranger);  // not the graph's own node
    g.removeNode(nullptr);
    EXPECT_EQ(g.nodes.count(), 2u);
}

TEST_F(LatLonGraphTest, AssignCopiesNodesAndEdgesIntoNewObjects) {
    CLatLonGraph g, copy;
    Fix a{"A", 1, 1}, b{"B", 2, 1};
    // The cast relies on `plne` creating a `CPlanEdge`. The base edge has no `minimumAltitude`, so
    // finding 4000 in the copy shows that the derived fields were copied too.
    static_cast<CPlanEdge*>(g.connect(&a, &b, "plne"))->minimumAltitude = 4000;
    copy.assign(g);
    // Assigning a graph to itself must keep its contents, which clearing the target first would
    // lose.
    copy.assign(copy);
    ASSERT_EQ(copy.edges.count(), 1u);
    auto* e = dynamic_cast<CPlanEdge*>(copy.edges.at(1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->minimumAltitude, 4000);
    EXPECT_EQ(e->nodeA, copy.findNode("A"));
    EXPECT_NE(copy.findNode("A"), g.findNode("A"));
    EXPECT_EQ(copy.findNode("B")->edges.at(1), e);
}

// A graph of three fixes and two segments, written as text.
std::string threeFixText() {
    // The altitudes differ so that a test can tell which edge it has read.
    CLatLonGraph g;
    Fix a{"AAA", 1, 1}, b{"BBB", 2, 1}, c{"CCC", 3, 1};
    static_cast<CPlanEdge*>(g.connect(&a, &b, "plne"))->altitude = 5000;
    static_cast<CPlanEdge*>(g.connect(&b, &c, "plne"))->altitude = 7000;
    return writeToText(g, "grph");
}

// Replaces the n-th appearance of `from` after the first edge tag.
std::string replaceInEdges(std::string text, const std::string& from, const std::string& to, int n = 1) {
    // Starting at the first edge keeps the keys in the node blocks intact. Without an n-th match
    // the text comes back unchanged, so the caller has to check that it differs.
    std::size_t at = text.find("<edge>");
    for (int i = 0; i < n && at != std::string::npos; ++i) at = text.find(from, at + 1);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(LatLonGraphTest, AnEdgeNamingAMissingOrOneNodeIsReadPastInStep) {
    const std::string good = threeFixText();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"missing end", replaceInEdges(good, "BBB", "ZZZ")},
        {"one node", replaceInEdges(good, "BBB", "AAA")},
        {"missing start", replaceInEdges(good, "AAA", "QQQ")},
    };
    // Only the first edge is altered. It is dropped, but its fields must still be consumed, or
    // they would be taken for what follows and the second edge would not come out with its own
    // 7000.
    for (const Case& c : cases) {
        ASSERT_NE(c.text, good) << c.what;
        CLatLonGraph g;
        readFromText(g, c.text, "grph");
        EXPECT_EQ(g.nodes.count(), 3u) << c.what;
        ASSERT_EQ(g.edges.count(), 1u) << c.what;
        auto* e = dynamic_cast<CPlanEdge*>(g.edges.at(1));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->altitude, 7000) << c.what;  // the second edge's own body
        EXPECT_STREQ(e->nodeA->key.text(), "BBB");
        EXPECT_NEAR(e->length, 60.0, 0.2) << c.what;
    }
}

// Edges look their ends up by binary search as they are read, so the nodes must be in order before
// the first edge arrives.
TEST_F(LatLonGraphTest, NodesOutOfOrderAreFoundAfterASortTag) {
    std::string text = threeFixText();
    // Swap the first two node blocks' keys: AAA's block now names BBB and the other way round.
    const std::size_t firstEdge = text.find("<edge>");
    std::string nodesPart = text.substr(0, firstEdge);
    const std::size_t a = nodesPart.find("AAA"), b = nodesPart.find("BBB");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // Both offsets were taken before this replacement and stay valid because the keys are equally
    // long. Searching for BBB again now would find the wrong block.
    nodesPart.replace(a, 3, "BBB");
    nodesPart.replace(b, 3, "AAA");
    const std::string unsorted = nodesPart + text.substr(firstEdge);
    const std::string sorted = nodesPart + "<sort>\n" + text.substr(firstEdge);
    CLatLonGraph withoutSort, withSort;
    readFromText(withoutSort, unsorted, "grph");
    readFromText(withSort, sorted, "grph");
    EXPECT_EQ(keysOf(withSort), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(withSort.edges.count(), 2u);
    // In the order BBB, AAA, CCC the search can turn away from the half that holds a key, and an
    // edge whose end is not found is dropped.
    EXPECT_LT(withoutSort.edges.count(), 2u);
}

TEST_F(LatLonGraphTest, SavesAsAttOrAtbAndLoadsLlgOrBlg) {
    TempFolder dir;
    ScopedCurrentFolder here(dir.path());
    // `save` and `load` work in this folder below the current one, so it has to exist first.
    std::filesystem::create_directories(std::filesystem::path(dir.path()) / "data");
    CLatLonGraph g;
    Fix a{"AAA", 1, 1}, b{"BBB", 2, 1}, x{"XXX", 9, 9}, y{"YYY", 9, 10};
    static_cast<CPlanEdge*>(g.connect(&a, &b, "plne"))->altitude = 5000;
    g.connect(&x, &y, "plne");
    struct Case {
        const char* saved;
        const char* loaded;
    };
    for (const Case& c : {Case{"route.att", "route.llg"}, Case{"route.atb", "route.blg"}}) {
        g.save(c.saved);
        // The extensions written and read differ, so the file is renamed, with its contents
        // unchanged, before loading.
        std::filesystem::rename(std::filesystem::path(dir.path()) / "data" / c.saved, std::filesystem::path(dir.path()) / "data" / c.loaded);
        CLatLonGraph back;
        back.load(c.loaded);
        EXPECT_EQ(keysOf(back), keysOf(g)) << c.saved;
        ASSERT_EQ(back.edges.count(), 2u) << c.saved;
        auto* e = dynamic_cast<CPlanEdge*>(back.findNode("AAA")->edges.at(1));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->altitude, 5000) << c.saved;
        EXPECT_NEAR(back.findNode("AAA")->position.latitude, 3600.0, 1e-9) << c.saved;
        // `load` runs `finishLoad` itself, so the marks are set without a separate call.
        EXPECT_EQ(back.findNode("BBB")->reach, 2) << c.saved;
        EXPECT_EQ(back.findNode("YYY")->reach, 1) << c.saved;
    }
}

TEST_F(LatLonGraphTest, NamesThatAreNoGraphFileStopTheProgram) {
    CLatLonGraph g;
    struct Case {
        bool save;
        const char* name;
        const char* message;
    };
    // The extension runs from the first dot, so `route.b.att` has `.b.att` and is refused. The
    // last two names have accepted extensions and fail only when the file is opened.
    const Case cases[] = {{true, "route.llg", "unrecognized extension"},
                          {false, "route.att", "unrecognized extension"},
                          {true, "route.b.att", "unrecognized extension"},
                          {false, "route.b.llg", "unrecognized extension"},
                          {true, "route", "file name needs extension"},
                          {false, "route", "file name needs extension"},
                          {false, "missing.llg", "Could not open file .\\data\\missing.llg"},
                          {true, "nofolder.att", "Could not save file .\\data\\nofolder.att"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.save)
            EXPECT_FATAL(g.save(c.name), c.message);
        else
            EXPECT_FATAL(g.load(c.name), c.message);
    }
}

// A shapefile of two polylines meeting at one point, with a point record between them.
void writePolylines(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    // A failed `ASSERT_NE` returns from this helper only; the calling test goes on.
    ASSERT_NE(f, nullptr);
    SShapeRecord first, second;
    first.numParts = second.numParts = 1;
    // `parts` has one entry more than `numParts`: the last one closes the final part and equals
    // the point count.
    first.parts = {0, 3};
    second.parts = {0, 2};
    first.points = {{8.0, 47.0}, {8.5, 47.0}, {9.0, 47.5}};
    second.points = {{9.0, 47.5}, {-1.0, 46.0}};  // west longitudes wrap to the east
    first.numPoints = 3;
    second.numPoints = 2;
    // Shapefile lengths count 16-bit words, so the byte total is halved: the file header, two
    // polyline records with 8-byte headers and 4-byte types, and 8 + 20 bytes for the point
    // record.
    const std::int64_t words = (100 + 2 * 8 + 4 + polygonContentSize(first) + 4 + polygonContentSize(second) +
                                8 + 20) / 2;
    SShapeHeader header;
    initShapeHeader(header);
    header.shapeType = kShapePolyLine;
    header.fileLength = static_cast<std::int32_t>(words);
    writeShapeHeader(header, f);
    writeRecordHeader({1, static_cast<std::int32_t>((4 + polygonContentSize(first)) / 2)}, f);
    writeInt32(f, kShapePolyLine);
    writePolygonContent(first, f);
    // Type and coordinates take 4 + 16 = 20 bytes, hence 10 words. The importer must step over
    // this record to reach the second polyline.
    writeRecordHeader({2, 10}, f);  // a point: type and two doubles
    writeInt32(f, 1);
    const double xy[2] = {5.0, 5.0};
    std::fwrite(xy, sizeof xy, 1, f);
    writeRecordHeader({3, static_cast<std::int32_t>((4 + polygonContentSize(second)) / 2)}, f);
    writeInt32(f, kShapePolyLine);
    writePolygonContent(second, f);
    std::fclose(f);
}

TEST_F(LatLonGraphTest, ImportedPolylinesShareTheNodesOfTheirCommonPoints) {
    TempFolder dir;
    ScopedCurrentFolder here(dir.path());
    const std::string path = "lines.shp";
    writePolylines(path.c_str());
    CLatLonGraph g;
    g.importShapefile(path.c_str());
    // Five polyline points less the shared one make four nodes; a node for the point record would
    // make five.
    EXPECT_EQ(g.nodes.count(), 4u);
    EXPECT_EQ(g.edges.count(), 3u);
    g.finishLoad();
    // If the common point were not shared, the second line would be a group of its own, marked 1.
    for (std::uint32_t i = 1; i <= g.nodes.count(); ++i) EXPECT_EQ(g.nodes.at(i)->reach, 2);
    bool wrapped = false;
    for (std::uint32_t i = 1; i <= g.nodes.count(); ++i)
        wrapped = wrapped || g.nodes.at(i)->position.longitude.value == 359 * 3600.0;
    EXPECT_TRUE(wrapped);
    EXPECT_FATAL(g.importShapefile((path + ".none").c_str()), "Can't open file " + path + ".none");
}

}  // namespace
