/*
 * Drives a taxiway graph through its public calls: saving and loading, the set-up done by
 * finishLoad, path finding and the lookup of nearest nodes. Tests build graphs in memory with
 * addNode and connect, or feed tagged text through loadText, and compare node pointers rather than
 * copies. Positions are in feet, x to the east and z to the north. Lists count from 1 but node
 * numbers in a file count from 0, so file index 2 is nodes.at(3).
 */
#include "core/airport/taxiway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// The order of calls matters: the first node added is nodes.at(1), and number 0 in a file.
CTaxiwayNode* addNode(CTaxiwayGraph& graph, double x, double z, int flow = 0, double y = 0.0) {
    auto* node = new CTaxiwayNode;
    node->location = {x, y, z};
    node->flow = flow;
    graph.nodes.append(node);
    return node;
}

// Takes the text by value because the stream is built on a writable buffer. The size is passed
// along, so binary bytes holding zeros go through whole.
void loadText(CTaxiwayGraph& graph, std::string text, int mode = CStream::kTextMode) {
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "grph", 1, mode);
    graph.loadFrom(stream);
}

std::string nodeText(double x, double z) {
    return "<node>\n<bgno>\n<vloc>\n" + std::to_string(x) + ",0," + std::to_string(z) + "\n<endo>\n";
}

std::string edgeText(int a, int b, float width) {
    return "<edge>\n" + std::to_string(a) + "\n" + std::to_string(b) + "\n<bgno>\n<thck>\n" + std::to_string(width) +
           "\n<type>\n1\n<endo>\n";
}

// A point that stands on no node, such as the vehicle's own place, comes out as null and keeps its
// position.
std::vector<CTaxiwayNode*> pointNodes(const CTaxiwayWaypointList& points) {
    std::vector<CTaxiwayNode*> out;
    for (std::uint32_t i = 1; i <= points.count(); ++i) out.push_back(points.at(i)->node);
    return out;
}

TEST(TaxiwayGraph, SavesAndLoadsBothFormsWithEdgeIndicesFromZero) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directory("data");
    for (const char* name : {"XZVA.gph", "XZVA.bgr"}) {
        SCOPED_TRACE(name);
        CTaxiwayGraph graph;
        graph.origin = makePosition(47.0 * 3600, 8.5 * 3600, 1480);
        CTaxiwayNode* a = addNode(graph, 0, 0, CTaxiwayNode::kSource, 12.0);
        CTaxiwayNode* b = addNode(graph, 500, 0);
        CTaxiwayNode* c = addNode(graph, 500, 300, CTaxiwayNode::kSink);
        // Joining nodes 2 and 3 first puts the indices 1 and 2 in the file; an index one off would
        // lead to other nodes on loading.
        graph.connect(b, c, 60.0f, 2)->noPolygon = true;
        graph.connect(a, b, 75.0f, 1);
        graph.save(name);

        CTaxiwayGraph back;
        back.load(name);
        ASSERT_EQ(back.nodes.count(), 3u);
        ASSERT_EQ(back.edges.count(), 2u);
        EXPECT_DOUBLE_EQ(back.origin.latitude, graph.origin.latitude);
        EXPECT_DOUBLE_EQ(back.origin.longitude.value, graph.origin.longitude.value);
        EXPECT_EQ(back.nodes.at(1)->location.y, 0.0);  // heights are dropped on loading
        EXPECT_EQ(back.nodes.at(1)->flow, CTaxiwayNode::kSource);
        EXPECT_EQ(back.nodes.at(3)->flow, CTaxiwayNode::kSink);
        const CTaxiwayEdge* first = back.edges.at(1);
        EXPECT_EQ(first->nodeA, back.nodes.at(2));
        EXPECT_EQ(first->nodeB, back.nodes.at(3));
        EXPECT_EQ(first->width, 60.0f);
        EXPECT_EQ(first->type, 2);
        EXPECT_TRUE(first->noPolygon);
        EXPECT_FLOAT_EQ(first->length, 300.0f);
        EXPECT_FALSE(back.edges.at(2)->noPolygon);
        EXPECT_EQ(back.nodes.at(2)->edges.count(), 2u);
    }
    const std::string text = folder.read("data/XZVA.gph");
    EXPECT_NE(text.find("<edge> ---- edge ----\r\n\t1\r\n\t2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<orgn> ---- lat/lon origin ----"), std::string::npos);
}

// Nodes 0 and 1 share a place, 7 is past the three nodes and -1 is below them, so three of the
// four edges go. The distinct widths tell which one was kept: 33 belongs to the edge from 0 to 2.
TEST(TaxiwayGraph, EdgesNamingMissingOrCoincidentNodesAreSkippedInStep) {
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        SCOPED_TRACE(mode);
        // Write the stream in the mode under test from a text source.
        const std::string source = "<bgno>\n" + nodeText(0, 0) + nodeText(0, 0) + nodeText(100, 0) +
                                   edgeText(0, 1, 11) + edgeText(0, 7, 12) + edgeText(-1, 2, 13) + edgeText(0, 2, 33) +
                                   "<endo>\n";
        std::string bytes = source;
        if (mode == CStream::kBinaryMode) {
            CTaxiwayGraph text;
            loadText(text, source);
            // The first pass only counts bytes, which sizes the memory stream for the second.
            CCountingStream counting("grph", 1, mode);
            text.writeTo(counting, nullptr, nullptr);
            CMemoryStream out(counting.getCount() + 1, "grph", 1, mode);
            text.writeTo(out, nullptr, nullptr);
            bytes.assign(out.getData(), out.tell());
        }
        CTaxiwayGraph graph;
        loadText(graph, bytes, mode);
        ASSERT_EQ(graph.nodes.count(), 3u);
        ASSERT_EQ(graph.edges.count(), 1u);
        EXPECT_EQ(graph.edges.at(1)->width, 33.0f);
        EXPECT_EQ(graph.edges.at(1)->nodeB, graph.nodes.at(3));
    }
}

// The strips are joined west, east, north, south. finishLoad puts them in clockwise order as seen
// from above, with the first one joined still in front.
TEST(TaxiwayGraph, EdgesAboutANodeFollowTheirTurnFromTheFirst) {
    CTaxiwayGraph graph;
    CTaxiwayNode* centre = addNode(graph, 0, 0);
    CTaxiwayNode* west = addNode(graph, -1000, 0);
    CTaxiwayNode* east = addNode(graph, 1000, 0);
    CTaxiwayNode* north = addNode(graph, 0, 1000);
    CTaxiwayNode* south = addNode(graph, 0, -1000);
    for (CTaxiwayNode* far : {west, east, north, south}) graph.connect(centre, far, 10.0f, 1);
    graph.finishLoad();
    std::vector<CTaxiwayNode*> order;
    for (std::uint32_t i = 1; i <= centre->edges.count(); ++i) order.push_back(centre->edges.at(i)->otherEnd(centre));
    EXPECT_EQ(order, (std::vector<CTaxiwayNode*>{west, north, east, south}));
}

TEST(TaxiwayGraph, StatesMarkUnconnectedPartsAndCornersPastTheMiddle) {
    struct Case {
        double length;
        int state;
    };
    // Two 30 ft strips at a right angle have their inner sides meet 15 ft from the node. That is
    // past the middle of a 20 ft strip (10 ft), which gives state 1, but well short of the middle
    // of a 1,000 ft strip (500 ft), which gives state 2.
    for (const Case& c : {Case{20, 1}, Case{1000, 2}}) {
        SCOPED_TRACE(c.length);
        CTaxiwayGraph graph;
        CTaxiwayNode* corner = addNode(graph, 0, 0);
        CTaxiwayNode* east = addNode(graph, c.length, 0);
        CTaxiwayNode* north = addNode(graph, 0, c.length);
        CTaxiwayNode* loneA = addNode(graph, 5000, 5000);
        CTaxiwayNode* loneB = addNode(graph, 6000, 5000);
        graph.connect(corner, east, 30.0f, 1);
        graph.connect(corner, north, 30.0f, 1);
        graph.connect(loneA, loneB, 30.0f, 1);
        graph.finishLoad();
        EXPECT_EQ(graph.edges.at(1)->state, c.state);
        EXPECT_EQ(graph.edges.at(2)->state, c.state);
        // This strip is long enough, yet stays at 1 because nothing ties its nodes to the other
        // three.
        EXPECT_EQ(graph.edges.at(3)->state, 1);
        EXPECT_EQ(corner->state, 2);
        EXPECT_EQ(loneA->state, 1);
    }
}

// A walk that called itself for each next node would nest about 200,000 calls here and could
// overflow the stack. State 2 on the last node shows that the walk reached the far end.
TEST(TaxiwayGraph, AChainOfManyNodesIsMarkedWithoutDeepCalls) {
    CTaxiwayGraph graph;
    CTaxiwayNode* previous = addNode(graph, 0, 0);
    for (int i = 1; i < 200000; ++i) {
        CTaxiwayNode* next = addNode(graph, i * 10.0, 0);
        graph.connect(previous, next, 1.0f, 1);
        previous = next;
    }
    graph.finishLoad();
    EXPECT_EQ(previous->state, 2);
}

// A route over type-1 strips of height h beside a direct strip of another type, 1,000 ft.
TEST(TaxiwayGraph, TypeOneWinsUnlessOverTwiceAsLong) {
    struct Case {
        double height;
        bool detour;
    };
    // The detour is 1,000 ft plus twice the height. At 450 that is 1,900, under twice the direct
    // 1,000, so type 1 wins; at 550 it is 2,100 and the direct strip wins. The detour's
    // right-angle turns stay below the 100 degrees past which a turn costs more.
    for (const Case& c : {Case{450, true}, Case{550, false}}) {
        SCOPED_TRACE(c.height);
        CTaxiwayGraph graph;
        CTaxiwayNode* s = addNode(graph, 0, 0);
        CTaxiwayNode* e = addNode(graph, 1000, 0);
        CTaxiwayNode* a = addNode(graph, 0, c.height);
        CTaxiwayNode* b = addNode(graph, 1000, c.height);
        graph.connect(s, e, 50.0f, 3);
        graph.connect(s, a, 50.0f, 1);
        graph.connect(a, b, 50.0f, 1);
        graph.connect(b, e, 50.0f, 1);
        CTaxiwayNodeList path;
        float length = 0.0f;
        ASSERT_EQ(graph.shortestPath(s, e, path, length), 1);
        const std::uint32_t expected = c.detour ? 4u : 2u;
        ASSERT_EQ(path.count(), expected);
        // The path is listed backwards, from the end node to the start.
        EXPECT_EQ(path.at(1), e);
        EXPECT_EQ(path.at(expected), s);
        // The length is the plain sum, never the weighted cost.
        EXPECT_FLOAT_EQ(length, c.detour ? static_cast<float>(1000 + 2 * c.height) : 1000.0f);
    }
}

TEST(TaxiwayGraph, ATurnOverOneHundredDegreesCostsMore) {
    // From P through N, two ways on to E: A (100 ft, a turn of `turn` degrees at N) and B (120 ft
    // straight on); each then 100 ft to E. The lengths are set, the places only give the turns.
    struct Case {
        double turn;
        bool viaA;
    };
    // By A the way is 1,000 + 100 + 100 = 1,200 ft, by B 1,220. At 120 degrees the turn at N costs
    // more than the 20 ft saved, so B wins; at 60 degrees A wins. The turns at A and B themselves
    // stay below 100 degrees in both cases, so N alone decides.
    for (const Case& c : {Case{120, false}, Case{60, true}}) {
        SCOPED_TRACE(c.turn);
        CTaxiwayGraph graph;
        const double t = c.turn * M_PI / 180.0;
        CTaxiwayNode* p = addNode(graph, 0, 0);
        CTaxiwayNode* n = addNode(graph, 1000, 0);
        CTaxiwayNode* a = addNode(graph, 1000 + 100 * std::cos(t), 100 * std::sin(t));
        CTaxiwayNode* b = addNode(graph, 1120, 0);
        CTaxiwayNode* e = addNode(graph, 1150, 300);
        graph.connect(p, n, 1, 1)->length = 1000;
        graph.connect(n, a, 1, 1)->length = 100;
        graph.connect(n, b, 1, 1)->length = 120;
        graph.connect(a, e, 1, 1)->length = 100;
        graph.connect(b, e, 1, 1)->length = 100;
        CTaxiwayNodeList path;
        float length = 0.0f;
        ASSERT_EQ(graph.shortestPath(p, e, path, length), 1);
        ASSERT_EQ(path.count(), 4u);
        EXPECT_EQ(path.at(2), c.viaA ? a : b);
        EXPECT_FLOAT_EQ(length, c.viaA ? 1200.0f : 1220.0f);
    }
}

// With no strip to the goal the answer is 0 and the path list stays empty.
TEST(TaxiwayGraph, NoPathAnswersZero) {
    CTaxiwayGraph graph;
    CTaxiwayNode* a = addNode(graph, 0, 0);
    CTaxiwayNode* b = addNode(graph, 100, 0);
    CTaxiwayNode* lone = addNode(graph, 900, 900);
    graph.connect(a, b, 10, 1);
    CTaxiwayNodeList path;
    float length = 0.0f;
    EXPECT_EQ(graph.shortestPath(a, lone, path, length), 0);
    EXPECT_EQ(path.count(), 0u);
}

TEST(TaxiwayGraph, TaxiPathAppendsTheEndPointOnlyBeyondTenFeet) {
    struct Case {
        double beyond;
        bool appended;
    };
    for (const Case& c : {Case{5, false}, Case{10, false}, Case{20, true}}) {
        SCOPED_TRACE(c.beyond);
        CTaxiwayGraph graph;
        CTaxiwayNode* a = addNode(graph, 0, 0);
        CTaxiwayNode* b = addNode(graph, 400, 0);
        CTaxiwayNode* d = addNode(graph, 400, 600);
        graph.connect(a, b, 20, 1);
        graph.connect(b, d, 20, 1);
        CTaxiwayWaypointList points;
        float length = 0.0f;
        // Starts 30 ft west of A, off the strips.
        ASSERT_EQ(graph.findTaxiPathLocal({-30, 0, 0}, {400, 0, 600 + c.beyond}, 0.0, points, length), 1);
        std::vector<CTaxiwayNode*> expected{nullptr, a, b, d};
        if (c.appended) expected.push_back(nullptr);
        EXPECT_EQ(pointNodes(points), expected);
        // 30 ft to A, 400 + 600 along the strips, then the last stretch only if its point was
        // added: 1,030 for 5 and for exactly 10, 1,050 for 20.
        EXPECT_FLOAT_EQ(length, static_cast<float>(30 + 1000 + (c.appended ? c.beyond : 0)));
    }
}

// Both points are nearest to A, so the path skips the nodes: 30 ft straight, where going by A
// would give 100 + 130 = 230. The length starts at -1 so that a value left unwritten would show.
TEST(TaxiwayGraph, TwoPointsNearestOneNodeGiveJustThemselves) {
    CTaxiwayGraph graph;
    CTaxiwayNode* a = addNode(graph, 0, 0);
    CTaxiwayNode* b = addNode(graph, 1000, 0);
    graph.connect(a, b, 20, 1);
    CTaxiwayWaypointList points;
    float length = -1.0f;
    ASSERT_EQ(graph.findTaxiPathLocal({0, 0, 100}, {0, 0, 130}, 0.0, points, length), 1);
    EXPECT_EQ(pointNodes(points), (std::vector<CTaxiwayNode*>{nullptr, nullptr}));
    EXPECT_FLOAT_EQ(length, 30.0f);
}

TEST(TaxiwayGraph, OnAStripThePathStartsAtTheEndAhead) {
    // A strip from A (west) to B (east); the vehicle stands on it, 300 ft from A.
    struct Case {
        double headingDegrees;
        bool startsAtB;
    };
    // Heading runs clockwise from north, so the sign of its sine tells which way along this
    // east-west strip the vehicle faces. For 90, 170 and 10 degrees it is positive and leads to B;
    // for 270 and 200 it is negative and leads to A, though 200 is mostly south.
    for (const Case& c : {Case{90, true}, Case{170, true}, Case{270, false}, Case{10, true}, Case{200, false}}) {
        SCOPED_TRACE(c.headingDegrees);
        CTaxiwayGraph graph;
        CTaxiwayNode* a = addNode(graph, 0, 0);
        CTaxiwayNode* b = addNode(graph, 1000, 0);
        CTaxiwayNode* north = addNode(graph, 1000, 800);
        graph.connect(a, b, 50, 1);
        graph.connect(b, north, 50, 1);
        CTaxiwayWaypointList points;
        float length = 0.0f;
        ASSERT_EQ(graph.findTaxiPathLocal({300, 0, 5}, {1000, 0, 800}, c.headingDegrees * M_PI / 180.0, points, length),
                  1);
        const std::vector<CTaxiwayNode*> nodes = pointNodes(points);
        ASSERT_GE(nodes.size(), 2u);
        EXPECT_EQ(nodes[1], c.startsAtB ? b : a);
    }
}

// Both sources are 100 ft from the origin and the one added first wins; the plain node at 10 ft is
// nearer but is no source. Without a sink the answer is null, and one 5,000 ft off is still found.
TEST(TaxiwayGraph, NearestSourceAndSinkByFlowFirstOfEquals) {
    CTaxiwayGraph graph;
    CTaxiwayNode* s1 = addNode(graph, -100, 0, CTaxiwayNode::kSource);
    addNode(graph, 100, 0, CTaxiwayNode::kSource);
    addNode(graph, 10, 0);
    EXPECT_EQ(graph.nearestSourceToVector({0, 0, 0}), s1);
    EXPECT_EQ(graph.nearestSink(graph.origin), nullptr);
    CTaxiwayNode* sink = addNode(graph, 5000, 0, CTaxiwayNode::kSink);
    EXPECT_EQ(graph.nearestSink(graph.origin), sink);
}

// No data folder is made here, so the last name is well formed yet cannot be opened; its message
// shows the bare name placed under data.
TEST(TaxiwayGraph, BadNamesAndMissingFilesAreFatal) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"XZVA", "file name needs extension"}, Case{"XZVA.txt", "unrecognized extension"},
                          Case{"none.gph", "Could not open file .\\data\\none.gph"}}) {
        CTaxiwayGraph graph;
        EXPECT_FATAL(graph.load(c.name), c.message);
    }
}

}  // namespace
