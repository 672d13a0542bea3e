/*
 * Checks the two segment predicates and CComplexPolygon against small rings in the x-z plane whose
 * answers can be worked out by hand. Table-driven tests run the same check over named cases, and
 * the name goes into the failure message. A ring holds pointers to vertices in a
 * CComplexPolygonSet pool, so each test declares the set before its polygons, and a polygon read
 * back is built on the same set for its indices to mean the same vertices. The model tests leave
 * files under the working folder.
 */
#include "core/terrain/complexpolygon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/base/stream.h"
#include "core/terrain/shapefile.h"
#include "core/terrain/testing/polygon_rings.h"
#include "support/ownedfile.h"
#include "support/testing/fatal_testing.h"

namespace {

using Coordinates = std::vector<std::pair<double, double>>;

struct CrossCase {
    const char* name;
    SVector a, b, c, d;
    bool crosses;
};

// A crossing counts when the interiors of both segments meet in one point, as the X does at (5,
// 5). A shared end, a touch at (5, 0) and an overlap from x = 5 to 10 don't count. The outline
// tests below rest on this: a rectangle lying along an edge must not register as crossing it.
TEST(SegmentsCross, OnlyProperCrossingsCount) {
    const CrossCase cases[] = {
        {"an X", {0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, true},
        {"sharing an end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, false},
        {"touching at the other's end", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 0, 10}, false},
        {"through the other's vertex", {0, 0, -5}, {0, 0, 5}, {-5, 0, 0}, {0, 0, 0}, false},
        {"collinear overlap", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false},
        {"apart", {0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {10, 0, 6}, false},
        {"lines cross beyond the segments", {0, 0, 0}, {1, 0, 1}, {10, 0, 0}, {0, 0, 10}, false},
        {"end within the collinear tolerance", {0, 0, 0}, {10, 0, 0}, {5, 0, 0.00005}, {5, 0, 10}, false},
        {"end just beyond it", {0, 0, 0}, {10, 0, 0}, {5, 0, -0.001}, {5, 0, 10}, true},
    };
    for (const CrossCase& c : cases) {
        EXPECT_EQ(segmentsCross(c.a, c.b, c.c, c.d), c.crosses) << c.name;
        // The answer mustn't depend on which segment is given first, so each case is asked both
        // ways round.
        EXPECT_EQ(segmentsCross(c.c, c.d, c.a, c.b), c.crosses) << c.name << ", swapped";
    }
}

struct OnSegmentCase {
    const char* name;
    SVector a, b, p;
    bool on;
};

// The sloping cases lie on z = x / 2: (4, 2) is on it, (4, 2.1) is 0.1 beside it, and (12, 6) is
// on the line but past the end at x = 10. On a segment of constant x, the x range can't tell
// inside from beyond, so z has to.
TEST(PointOnSegment, CollinearAndWithinTheEnds) {
    const OnSegmentCase cases[] = {
        {"middle", {0, 0, 0}, {10, 0, 5}, {4, 0, 2}, true},
        {"an end", {0, 0, 0}, {10, 0, 5}, {10, 0, 5}, true},
        {"beyond an end", {0, 0, 0}, {10, 0, 5}, {12, 0, 6}, false},
        {"beside the line", {0, 0, 0}, {10, 0, 5}, {4, 0, 2.1}, false},
        {"vertical: z decides", {3, 0, 0}, {3, 0, 10}, {3, 0, 7}, true},
        {"vertical: beyond in z", {3, 0, 0}, {3, 0, 10}, {3, 0, 11}, false},
        {"height is ignored", {0, 0, 0}, {10, 0, 0}, {5, 99, 0}, true},
    };
    for (const OnSegmentCase& c : cases) EXPECT_EQ(pointOnSegment(c.a, c.b, c.p), c.on) << c.name;
}

struct ContainsCase {
    const char* name;
    double x, z;
    bool inside;
};

// Counting the edges to the east that have just one end strictly north of the point gives the
// expected answers. From (5, 5) these are the right side at x = 20 and both notch edges at x = 15,
// three in all, so inside. From (15, 8) they are x = 20 and x = 18, two, so outside. On the top
// edge no end is strictly north, which makes the top exclusive while the bottom is inclusive.
TEST(ComplexPolygon, PointsLevelWithVerticesFollowTheStrictRule) {
    CComplexPolygonSet set;
    // A notch in the top edge: its bottom (15, 5) is level with the points on z = 5.
    auto notched = makeRing(set, {{0, 0}, {20, 0}, {20, 10}, {15, 5}, {10, 10}, {0, 10}});
    const ContainsCase cases[] = {
        {"left of the notch, the ray through its vertex", 5, 5, true},
        {"under the notch", 17, 5, true},
        {"the notch vertex itself: its two edges meet the ray at no distance", 15, 5, true},
        {"on the bottom edge (ends not north of it)", 5, 0, true},
        {"on the top edge", 5, 10, false},
        {"inside the notch", 15, 8, false},
        {"beyond the right side", 25, 5, false},
        {"level with the bottom corner, west", -3, 0, false},
    };
    for (const ContainsCase& c : cases) EXPECT_EQ(notched->containsPoint({c.x, 0, c.z}), c.inside) << c.name;
}

// The sign is positive when the ring turns from +x towards +z, and reversing the same square flips
// 100 to -100. area() drops the sign.
TEST(ComplexPolygon, AreaIsSignedByOrientation) {
    CComplexPolygonSet set;
    EXPECT_DOUBLE_EQ(makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}})->signedArea(), 100.0);
    auto clockwise = makeRing(set, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_DOUBLE_EQ(clockwise->signedArea(), -100.0);
    EXPECT_DOUBLE_EQ(clockwise->area(), 100.0);
    // With fewer than three vertices there is no interior: the area is exactly zero and no point
    // is contained, not even the ring's own single vertex.
    auto twoVertices = makeRing(set, {{0, 0}, {10, 10}});
    EXPECT_EQ(twoVertices->area(), 0.0);
    EXPECT_FALSE(twoVertices->containsPoint({5, 0, 4}));
    EXPECT_FALSE(makeRing(set, {{0, 0}})->containsPoint({0, 0, 0}));
}

// c0 and c1 are opposite corners in either order; the second case runs from z = 5 down to z = 0.
struct RectCase {
    const char* name;
    SVector c0, c1;
    bool contained, crosses;
};

// Containment and crossing are separate answers, and both can be false: the rectangle around the
// whole square has its corners outside yet meets no edge. A caller can't take "doesn't cross" to
// mean "is inside". Lying along the bottom edge is only a touch, so that rectangle still counts as
// contained.
TEST(ComplexPolygon, RectanglesAgainstTheOutline) {
    CComplexPolygonSet set;
    auto square = makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const RectCase cases[] = {
        {"well inside", {2, 0, 2}, {4, 0, 4}, true, false},
        {"along the bottom edge, first corner inside", {2, 0, 5}, {4, 0, 0}, true, false},
        {"sticking out east", {2, 0, 2}, {12, 0, 4}, false, true},
        {"first corner outside, crossing", {-2, 0, 2}, {4, 0, 4}, false, true},
        {"around the whole square", {-1, 0, -1}, {11, 0, 11}, false, false},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(square->containsRect(c.c0, c.c1), c.contained) << c.name;
        EXPECT_EQ(square->rectCrossesOutline(c.c0, c.c1), c.crosses) << c.name;
    }
    EXPECT_TRUE(square->segmentCrossesOutline({5, 0, 5}, {5, 0, 15}));
    // Ending on the top edge at z = 10 is a touch; the segment before it runs on to z = 15 and
    // does cross.
    EXPECT_FALSE(square->segmentCrossesOutline({5, 0, 5}, {5, 0, 10}));
}

struct CloseCase {
    const char* name;
    std::vector<SRingPoint> ring;
    Coordinates kept;
};

// Each vertex is measured against the one before it in the original ring, even if that one is
// removed too. The ring is treated as closed, and when its last vertex is near the first, the last
// one goes: (0.1, 0.1) is about 0.14 from the origin and is dropped. A gap of 0.15 is close, one
// of 0.21 is not.
TEST(ComplexPolygon, RemoveCloseVerticesComparesWithTheFormerPredecessor) {
    const CloseCase cases[] = {
        {"closing repeat of the first vertex", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        // 0.3 lies 0.3 from the kept vertex but 0.15 from the removed one before it.
        {"a creeping run", {{0, 0}, {0.15, 0}, {0.3, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"just beyond the tolerance", {{0, 0}, {0.21, 0}, {10, 10}}, {{0, 0}, {0.21, 0}, {10, 10}}},
        {"last vertex near the first", {{0, 0}, {10, 0}, {10, 10}, {0.1, 0.1}}, {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const CloseCase& c : cases) {
        // A fresh set for each case lets the pool size below be compared with the length of that
        // case's ring alone.
        CComplexPolygonSet set;
        // Forced, so near twins are separate pool vertices.
        CComplexPolygon polygon(&set);
        for (const SRingPoint& p : c.ring) polygon.appendVertex(set.addVertex({p.x, 0, p.z}, true));
        polygon.removeCloseVertices();
        EXPECT_EQ(ringCoordinates(polygon), c.kept) << c.name;
        EXPECT_EQ(set.vertexCount(), static_cast<int>(c.ring.size())) << c.name << ": the pool keeps them";
    }
}

// The first ring is a bow tie: its edges (0,0)-(10,10) and (10,0)-(0,10) cross at (5, 5).
// Neighbouring edges of the plain square share an end, which must not count.
TEST(ComplexPolygon, SelfIntersectionNeedsAProperCrossing) {
    CComplexPolygonSet set;
    EXPECT_TRUE(makeRing(set, {{0, 0}, {10, 10}, {10, 0}, {0, 10}})->isSelfIntersecting());
    EXPECT_FALSE(makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}})->isSelfIntersecting());
    // Two triangles meeting at one vertex only touch.
    EXPECT_FALSE(makeRing(set, {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}})->isSelfIntersecting());
    // The crossing lies on the closing edge.
    EXPECT_TRUE(makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {5, -5}})->isSelfIntersecting());
}

TEST(ComplexPolygon, CloneSharesTheOwnersVertices) {
    CComplexPolygonSet set;
    auto square = makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square->setRecordIndex(7);
    square->setSpare(3);
    // The clone belongs to the caller. It takes the record index and spare value along and points
    // at the same vertices, so the pool stays at four.
    std::unique_ptr<CComplexPolygon> copy(square->clone());
    EXPECT_EQ(copy->owner(), &set);
    EXPECT_EQ(copy->recordIndex(), 7);
    EXPECT_EQ(copy->spare(), 3);
    ASSERT_EQ(copy->vertexCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy->vertexAt(i), square->vertexAt(i));
    EXPECT_EQ(set.vertexCount(), 4);

    // Copying into a polygon of another set changes its owner as well, because the copied pointers
    // lead into the first set's pool.
    CComplexPolygonSet other;
    CComplexPolygon moved(&other);
    moved.copyFrom(*square);
    EXPECT_EQ(moved.owner(), &set);
    EXPECT_EQ(moved.vertexAt(2), square->vertexAt(2));
    // Copying onto itself must keep the ring; clearing the target before reading the source would
    // leave it empty.
    moved.copyFrom(moved);
    EXPECT_EQ(moved.vertexCount(), 4);
}

// The stream passed in must be a CMemoryStream. The length comes from tell() because the buffer is
// larger than what was written and binary output may hold zero bytes.
std::string streamText(CStream& out) { return std::string(static_cast<CMemoryStream&>(out).getData(), out.tell()); }

// The first `count` lines after the line holding the tag, trimmed.
std::vector<std::string> valueLinesAfter(const std::string& text, const char* tag, int count) {
    // If the tag is absent, find gives npos and substr throws std::out_of_range, so the test fails
    // here instead of comparing unrelated lines.
    std::istringstream in(text.substr(text.find(tag)));
    std::string line;
    std::getline(in, line);
    std::vector<std::string> out;
    // Fewer than `count` lines come back when the text ends early, which a comparison with the
    // full list then reports.
    while (static_cast<int>(out.size()) < count && std::getline(in, line)) {
        const auto b = line.find_first_not_of(" \t\r");
        const auto e = line.find_last_not_of(" \t\r");
        out.push_back(b == std::string::npos ? "" : line.substr(b, e - b + 1));
    }
    return out;
}

// A polygon stores its vertices as indices into the owner's pool, not as coordinates, so reading
// needs a set with the same pool order. Comparing pointers shows that the indices led back to the
// very same vertices.
TEST(ComplexPolygon, StreamRoundTripByPoolIndex) {
    CComplexPolygonSet set;
    auto ring = makeRing(set, {{5, 5}, {0, 0}, {10, 0}});
    ring->setRecordIndex(4);
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        CMemoryStream out(4096u, "none", 1, mode);
        ring->writeTo(out, nullptr, nullptr);
        std::string bytes = streamText(out);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, mode);
        CComplexPolygon back(&set);
        in.readTag(back);
        back.readFrom(in, 1);
        EXPECT_FALSE(back.hasBadReference());
        EXPECT_EQ(back.recordIndex(), 4);
        ASSERT_EQ(back.vertexCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(back.vertexAt(i), ring->vertexAt(i));
    }
    // Written in pool order (by x): (0,0) is 0, (5,5) is 1, (10,0) is 2.
    CMemoryStream text(4096u, "none", 1, CStream::kTextMode);
    ring->writeTo(text, nullptr, nullptr);
    const std::string written = streamText(text);
    EXPECT_NE(written.find("<rndx>"), std::string::npos);
    EXPECT_EQ(valueLinesAfter(written, "<pvrt>", 4), (std::vector<std::string>{"3", "1", "0", "2"}));
    // The name given to the stream decides whether the ring is written: under either of these two
    // no <pvrt> block appears.
    for (const char* caller : {"levl", "sveh"}) {
        CMemoryStream quiet(4096u, caller, 1, CStream::kTextMode);
        ring->writeTo(quiet, nullptr, nullptr);
        EXPECT_EQ(streamText(quiet).find("<pvrt>"), std::string::npos) << caller;
    }
}

// The pool has three vertices, so only indices 0 to 2 are valid; 7 and -1 must mark the polygon as
// bad. The last stream announces two billion references but holds two, so reading has to stop
// where the data does.
TEST(ComplexPolygon, StreamReferenceOutsideThePoolIsRefused) {
    CComplexPolygonSet set;
    makeRing(set, {{0, 0}, {10, 0}, {5, 5}});
    const char* streams[] = {
        "<pvrt>\n3\n0\n7\n2\n<endo>\n",
        "<pvrt>\n3\n0\n-1\n2\n<endo>\n",
        // A count far beyond what the stream holds.
        "<pvrt>\n2000000000\n0\n1\n",
    };
    for (const char* text : streams) {
        std::string bytes = text;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
        CComplexPolygon back(&set);
        in.readTag(back);
        EXPECT_TRUE(back.hasBadReference()) << text;
        // Each stream holds at most two valid references, and a refused one must not add an entry.
        EXPECT_LE(back.vertexCount(), 2) << text;
    }
}

// Opened in binary so the \r\n line ends can be compared exactly; a file that can't be opened
// gives an empty string.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ComplexPolygon, ModelFaceRoundTripAndRefusal) {
    CComplexPolygonSet set;
    auto ring = makeRing(set, {{5, 5}, {0, 0}, {10, 0}, {10, 10}});
    {
        // The inner block closes the file before its text is read through a second handle below,
        // which makes sure buffered output has reached it. Going from writing to reading on one
        // handle needs the rewind.
        OwnedFile f(std::fopen("face.txt", "w+"));
        ring->writeModelFace(f.get());
        std::rewind(f.get());
        CComplexPolygon back(&set);
        ASSERT_TRUE(back.readModelFace(f.get()));
        ASSERT_EQ(back.vertexCount(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(back.vertexAt(i), ring->vertexAt(i));
    }
    // Pool order: (0,0) 0, (5,5) 1, then the two at x = 10; faces run last vertex first.
    EXPECT_EQ(fileText("face.txt").substr(0, 6), "1,4,x\n");
    // In turn: index 9 in a pool of four, three vertices announced but two present, no face at
    // all, and a negative index. A refused face must leave the polygon empty, even if valid
    // vertices came before the bad one.
    const char* bad[] = {"1,3,x\n0,0.0,255.0\n9,0.0,255.0\n1,0.0,255.0\n", "1,3,x\n0,0.0,255.0\n", "junk\n",
                         "1,2,x\n-4,0.0,255.0\n0,0.0,255.0\n"};
    for (const char* text : bad) {
        OwnedFile f(std::fopen("face.txt", "w+"));
        std::fputs(text, f.get());
        std::rewind(f.get());
        CComplexPolygon back(&set);
        EXPECT_FALSE(back.readModelFace(f.get())) << text;
        EXPECT_EQ(back.vertexCount(), 0) << text;
    }
}

// Saving reorders the polygon itself, not just the output: this ring starts with area -50 and is
// reversed in place. The file lists the vertices in the new ring order, and the face names their
// positions in that list, last first (2, 1, 0).
TEST(ComplexPolygon, SaveModelWritesCounterClockwise) {
    CComplexPolygonSet set;
    auto clockwise = makeRing(set, {{0, 0}, {0, 10}, {10, 0}});
    // Taken before the save, since the reversal swaps which vertices these two positions hold.
    SComplexVertex* first = clockwise->vertexAt(0);
    SComplexVertex* last = clockwise->vertexAt(2);
    clockwise->saveModel("tri.mdl");
    EXPECT_GT(clockwise->signedArea(), 0.0);
    EXPECT_EQ(clockwise->vertexAt(0), last);
    EXPECT_EQ(clockwise->vertexAt(2), first);
    EXPECT_EQ(fileText("models/tri.mdl"),
              "3\r\n10.000000,0.000000,0.000000\r\n0.000000,0.000000,10.000000\r\n0.000000,0.000000,0.000000\r\n"
              "1\r\n1,3,x\r\n2,0.0,255.0\r\n1,0.0,255.0\r\n0,0.0,255.0\r\n0\r\n0\r\n");
    // A file that can't be opened for writing ends in a fatal error, not in a return value.
    EXPECT_FATAL(clockwise->saveModel("..\\..\\outside.mdl"), "Can't open file for saving");
}

// Three ring vertices become four points, because the record repeats the first one at the end. The
// box holds the smallest x and z, then the largest: 1, 2, 9, 8.
TEST(ComplexPolygon, ShapeRecordClosesTheRing) {
    CComplexPolygonSet set;
    auto ring = makeRing(set, {{1, 2}, {9, 3}, {4, 8}});
    SShapeRecord record;
    // Leftover points from an earlier use must not survive, so the record starts longer than the
    // result.
    record.points.resize(40);
    ring->toShapeRecord(record);
    EXPECT_EQ(record.numParts, 1);
    EXPECT_EQ(record.parts.front(), 0);
    ASSERT_EQ(record.numPoints, 4);
    ASSERT_EQ(record.points.size(), 4u);
    EXPECT_EQ(record.points[0], (SShapePoint{1, 2}));
    EXPECT_EQ(record.points[2], (SShapePoint{4, 8}));
    EXPECT_EQ(record.points[3], record.points[0]);
    EXPECT_EQ(record.box[0], 1.0);
    EXPECT_EQ(record.box[1], 2.0);
    EXPECT_EQ(record.box[2], 9.0);
    EXPECT_EQ(record.box[3], 8.0);
}

}  // namespace
