/*
 * Exercises polygon sets through their public calls: finding and sharing pool vertices, adding and
 * removing polygons, merging, reducing, streaming, shapefile import, picking and drawing. A ring
 * typically comes from makeRing, which leaves the set's polygon list alone, and goes to
 * addPolygon, which stores a copy; appendPolygon instead takes the very object handed over. Many
 * expectations compare vertex pointers rather than coordinates, because neighbours have to refer
 * to the same pool entry, not just to equal positions. The picking and drawing tests work on
 * shared view state, so each of them declares a scoped object first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/base/stream.h"
#include "core/terrain/complexpolygon.h"
#include "core/terrain/shapefile.h"
#include "core/terrain/testing/polygon_rings.h"
#include "core/weather/testing/sky_testing.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/layer3d_state.h"
#include "support/testing/fatal_testing.h"

namespace {

using SetCoordinates = std::vector<std::pair<double, double>>;

// Equal x values count as ordered, since only a strictly smaller successor fails. Pools of no or
// one vertex pass, as the loop starts at 1.
bool poolInXOrder(const CComplexPolygonSet& set) {
    for (int i = 1; i < set.vertexCount(); ++i)
        if (set.vertexAt(i)->x < set.vertexAt(i - 1)->x) return false;
    return true;
}

// On a hit both numbers are the same. On a miss the index still matters: it names the place after
// which a new vertex would go, with -1 for the very front.
struct FindCase {
    const char* name;
    SVector position;
    int found;  // pool index of the answer, -1 for none
    int index;  // the index reported
};

TEST(PolygonSet, FindVertexHalvesOverPoolPositions) {
    CComplexPolygonSet set;
    // Forced adds keep 0.0 and 0.1 apart although they lie within the default tolerance of 0.2, so
    // these five vertices take pool indices 0 to 4.
    for (double x : {0.0, 0.1, 5.0, 10.0, 20.0}) set.addVertex({x, 0, 0}, true);
    // Five equal-x vertices after them, to be scanned from the probe both ways.
    for (double z : {0.0, 10.0, 20.0, 30.0, 40.0}) set.addVertex({30, 0, z}, true);
    // The distances decide the outcome: (5, 0.15, 0.1) is about 0.18 from the vertex at x = 5 and
    // matches, while 5.21 is 0.21 away and only gets index 2 as its insertion place.
    const FindCase cases[] = {
        // The first probe is position 5 (x = 20), the second position 3 (x = 5), the third 2.
        {"first probe in range", {20.1, 0, 0}, 4, 4},
        {"twin within the tolerance of two: the probed one", {0.05, 0, 0}, 1, 1},
        {"within the tolerance in 3-D only", {5, 0.15, 0.1}, 2, 2},
        {"just beyond the tolerance", {5.21, 0, 0}, -1, 2},
        {"west of everything", {-3, 0, 0}, -1, -1},
        {"east of everything", {99, 0, 0}, -1, 9},
        {"equal x, scanned downward", {30, 0, 0.1}, 5, 5},
        {"equal x, scanned upward", {30, 0, 39.9}, 9, 9},
        {"equal x, none near: beside the probe", {30, 0, 25}, -1, 7},
    };
    for (const FindCase& c : cases) {
        // No case expects -99, so a search that left the index unwritten would be noticed, even
        // where -1 is the right answer.
        int index = -99;
        SComplexVertex* v = set.findVertex(c.position, index);
        EXPECT_EQ(v, c.found < 0 ? nullptr : set.vertexAt(c.found)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

// The index has to be found by address: among equal x values the search must tell the vertices
// apart, and it must also work where the pool is not ordered by x.
TEST(PolygonSet, VertexIndexByIdentity) {
    CComplexPolygonSet sorted;
    // The count is read before the vertex is added, so z runs 0, 10, 20, 30, 40 and the three
    // vertices at x = 5 differ in position.
    for (double x : {0.0, 5.0, 5.0, 5.0, 9.0}) sorted.addVertex({x, 0, sorted.vertexCount() * 10.0}, true);
    // Forced appends out of x order.
    CComplexPolygonSet unsorted;
    // With x running 9, 5, 0, 5, 1, halving by x alone would miss some of these vertices.
    for (double x : {9.0, 5.0, 0.0, 5.0, 1.0}) unsorted.addVertex({x, 0, unsorted.vertexCount() * 10.0}, true);
    for (const CComplexPolygonSet* set : {&sorted, &unsorted})
        for (int i = 0; i < set->vertexCount(); ++i) EXPECT_EQ(set->vertexIndex(set->vertexAt(i)), i);
    // The foreign vertex has the same coordinates, (5, 0, 10), as sorted's own vertex 1, so a
    // comparison by position would wrongly answer 1.
    EXPECT_EQ(sorted.vertexIndex(unsorted.vertexAt(1)), -1);
    EXPECT_EQ(sorted.vertexIndex(nullptr), -1);
}

TEST(PolygonSet, AddVertexSharesNearVerticesAndKeepsTheOrder) {
    CComplexPolygonSet set;
    SComplexVertex* a = set.addVertex({5, 0, 5}, false);
    // The offset of 0.1 in both x and z is a distance of about 0.14, inside the tolerance, so the
    // existing vertex is handed back. Forcing the same position makes a new one.
    EXPECT_EQ(set.addVertex({5.1, 0, 5.1}, false), a);
    EXPECT_NE(set.addVertex({5.1, 0, 5.1}, true), a);
    set.clear();
    // Pseudo-random positions with repeated x.
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // run and platform.
        seed = seed * 214013u + 2531011u;
        const double x = static_cast<double>((seed >> 16) % 40);
        const double z = static_cast<double>((seed >> 8) % 50);
        SComplexVertex* v = set.addVertex({x, 0, z}, false);
        // Exact equality holds for reused vertices too: the coordinates are whole numbers, so two
        // different positions are at least 1 apart, well beyond the tolerance.
        ASSERT_EQ(v->x, x);
        ASSERT_TRUE(poolInXOrder(set)) << "after " << i;
    }
    SComplexVertex copy;
    // x = 1.5 is at least 0.5 from every whole-numbered vertex in the pool, so no old vertex can
    // be returned and the mark must come from the copy.
    copy.x = 1.5;
    copy.mark = 42;
    EXPECT_EQ(set.addVertexCopy(copy, false)->mark, 42);
}

TEST(PolygonSet, CommonEdgeSharesItsVertices) {
    CComplexPolygonSet source;
    auto left = makeRing(source, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The right square's shared corners lie 0.15 off, within the tolerance.
    CComplexPolygonSet other;
    auto right = makeRing(other, {{10.15, 0}, {20, 0}, {20, 10}, {10, 10.1}});
    CComplexPolygonSet set;
    set.addPolygon(left.get());
    set.addPolygon(right.get());
    ASSERT_EQ(set.polygonCount(), 2);
    // Four corners of the left square and two of the right one: (10.15, 0) falls on (10, 0) and
    // (10, 10.1) on (10, 10), so only (20, 0) and (20, 10) are new.
    EXPECT_EQ(set.vertexCount(), 6);
    const CComplexPolygon* a = set.polygonAt(0);
    const CComplexPolygon* b = set.polygonAt(1);
    EXPECT_EQ(a->owner(), &set);
    EXPECT_EQ(b->vertexAt(0), a->vertexAt(1));
    EXPECT_EQ(b->vertexAt(3), a->vertexAt(2));
    EXPECT_EQ(left->owner(), &source) << "the caller's polygon stays as it was";
    // makeRing fills the pool of its set but does not enter the ring among the polygons. The
    // counts in the other tests rely on this.
    EXPECT_EQ(source.polygonCount(), 0);
}

// A bow tie with extra vertices along its closing edge, n in all.
std::vector<SRingPoint> figureEight(int n) {
    // The edges (0, 0)-(1000, 1000) and (1000, 0)-(0, 1000) cross at (500, 500).
    std::vector<SRingPoint> ring = {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}};
    const int extra = n - 4;
    // For n = 499 there are 495 extra points, about 2.02 apart along x = 0. That is beyond the
    // tolerance, so none of them merge and the ring keeps its n vertices.
    for (int k = 1; k <= extra; ++k) ring.push_back({0, 1000.0 - 1000.0 * k / (extra + 1)});
    return ring;
}

TEST(PolygonSet, AddPolygonCheckedKeepsCounterClockwiseSimplePolygons) {
    struct CheckedCase {
        const char* name;
        std::vector<SRingPoint> ring;
        bool added;
    };
    const CheckedCase cases[] = {
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        {"figure-eight of 499", figureEight(499), false},
        {"figure-eight of 500, above the test's limit", figureEight(500), true},
    };
    for (const CheckedCase& c : cases) {
        // The ring's vertices lie either in the receiving set's own pool or in another one, where
        // the stored copy has to refer to vertices of its new set.
        for (bool sameSet : {true, false}) {
            CComplexPolygonSet set;
            CComplexPolygonSet elsewhere;
            auto ring = makeRing(sameSet ? set : elsewhere, c.ring);
            // Guards the premise: had corners merged in makeRing, the ring would sit on the wrong
            // side of the limit and the case would prove nothing.
            ASSERT_EQ(ring->vertexCount(), static_cast<int>(c.ring.size())) << c.name;
            EXPECT_EQ(set.addPolygonChecked(ring.get(), kSelfIntersectionLimit), c.added) << c.name;
            ASSERT_EQ(set.polygonCount(), c.added ? 1 : 0) << c.name;
            if (!c.added) continue;
            const CComplexPolygon* stored = set.polygonAt(0);
            EXPECT_EQ(stored->owner(), &set);
            // Only the square has a direction to check. The two loops of the figure-eight cancel
            // out, so its signed area is zero.
            if (c.ring.size() == 4) {
                EXPECT_GT(stored->signedArea(), 0.0) << c.name << (sameSet ? "" : ", re-homed");
            }
        }
    }
}

TEST(PolygonSet, RemovingPolygonsAndVertices) {
    CComplexPolygonSet set;
    auto square = makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto triangle = makeRing(set, {{10, 0}, {20, 0}, {10, 10}});
    set.addPolygon(square.get());
    set.addPolygon(triangle.get());
    // The set holds a copy of the square, and removal goes by identity, so the caller's own object
    // is not found and nothing changes.
    EXPECT_FALSE(set.removePolygon(square.get()));
    EXPECT_EQ(set.polygonCount(), 2);

    // (20, 0) belongs to the triangle only: it goes, and the triangle with it.
    set.removeVertex(set.polygonAt(1)->vertexAt(1));
    ASSERT_EQ(set.polygonCount(), 1);
    EXPECT_EQ(set.vertexCount(), 4);
    // Losing one corner leaves the square with three vertices, which is still a polygon, so it
    // stays. The triangle above fell to two and went.
    set.removeVertex(set.polygonAt(0)->vertexAt(0));
    EXPECT_EQ(set.polygonAt(0)->vertexCount(), 3);
    EXPECT_TRUE(set.removePolygon(set.polygonAt(0)));
    EXPECT_EQ(set.polygonCount(), 0);
    // No polygon is left, so no vertex is referred to and the pool has to end up empty.
    set.removeUnusedVertices();
    EXPECT_EQ(set.vertexCount(), 0);
}

TEST(PolygonSet, ThreeEqualVerticesMergeIntoTheFirst) {
    CComplexPolygonSet set;
    // Forced adds append, so the pool order is the order of these calls: the equal vertices get
    // indices 0, 2 and 4, the others 1, 3 and 5.
    SComplexVertex* first = set.addVertex({5, 0, 5}, true);
    set.addVertex({0, 0, 0}, true);
    SComplexVertex* second = set.addVertex({5, 0, 5}, true);
    set.addVertex({10, 0, 0}, true);
    SComplexVertex* third = set.addVertex({5, 0, 5}, true);
    set.addVertex({10, 0, 10}, true);
    auto a = std::make_unique<CComplexPolygon>(&set);
    // The first polygon ends on the second twin and the other on the third, so both have to be
    // redirected to the vertex at index 0.
    for (int i : {1, 3, 2}) a->appendVertex(set.vertexAt(i));
    auto b = std::make_unique<CComplexPolygon>(&set);
    for (int i : {3, 5, 4}) b->appendVertex(set.vertexAt(i));
    // The set takes over the released object with its references as they are. addPolygon would
    // copy it and look the vertices up again, which could merge the twins too early.
    set.appendPolygon(a.release());
    set.appendPolygon(b.release());
    // Compared before the merge, which cuts the pool from six vertices to four and leaves only the
    // first of the three equal ones.
    EXPECT_NE(second, third);
    set.mergeDuplicateVertices();
    EXPECT_EQ(set.vertexCount(), 4);
    // The first vertex keeps index 0 although (0, 0, 0) has a smaller x, so merging does not
    // reorder the pool.
    EXPECT_EQ(set.vertexIndex(first), 0);
    ASSERT_EQ(set.polygonCount(), 2);
    EXPECT_EQ(set.polygonAt(0)->vertexAt(2), first);
    EXPECT_EQ(set.polygonAt(1)->vertexAt(2), first);
}

TEST(PolygonSet, MergeRefusesAnotherSetsPolygon) {
    CComplexPolygonSet set;
    CComplexPolygonSet other;
    // appendPolygon accepts the ring although its owner and its vertices belong to the other set.
    // The mismatch is reported only when the merge runs.
    set.appendPolygon(makeRing(other, {{0, 0}, {10, 0}, {5, 5}}).release());
    EXPECT_FATAL(set.mergeDuplicateVertices(), "Polygon is not a member of this set");
}

TEST(PolygonSet, ReduceVerticesSnapsTransitively) {
    CComplexPolygonSet set;
    // A small triangle collapses; a large one has its near corner snapped onto the small one.
    auto small = makeRing(set, {{0, 0}, {0.5, 0}, {0.25, 0.4}});
    auto large = makeRing(set, {{0.9, 0.1}, {100, 0}, {50, 50}});
    set.addPolygon(small.get());
    set.addPolygon(large.get());
    // All six corners are more than 0.2 apart, so adding them merged nothing. With a distance of 1
    // the small triangle shrinks to (0, 0), and (0.9, 0.1), about 0.91 away, goes there too.
    set.reduceVertices(1.0f);
    ASSERT_EQ(set.polygonCount(), 1);
    EXPECT_EQ(ringCoordinates(*set.polygonAt(0)), (SetCoordinates{{0, 0}, {100, 0}, {50, 50}}));
    EXPECT_EQ(set.vertexCount(), 3);
}

TEST(PolygonSet, ReduceVerticesStopsOnAnEndlessChain) {
    CComplexPolygonSet set;
    // Each vertex is snapped onto the one before it: the last one's chain is too long.
    for (int i = 0; i <= 50010; ++i) set.addVertex({i * 0.5, 0, 0}, true);
    auto ring = std::make_unique<CComplexPolygon>(&set);
    // This is the far end of the chain at x = 25005. Neighbours are 0.5 apart, within the 0.6
    // given below, so following it to the start takes 50010 steps.
    ring->appendVertex(set.vertexAt(set.vertexCount() - 1));
    ring->appendVertex(set.addVertex({0, 0, 900}, false));
    ring->appendVertex(set.addVertex({0, 0, 1900}, false));
    set.appendPolygon(ring.release());
    EXPECT_FATAL(set.reduceVertices(0.6f), "vertex reducing failed");
}

TEST(PolygonSet, QueriesOnEmptyAndFilledSets) {
    CComplexPolygonSet set;
    // Both corners start with values other than zero, so the zeros expected for an empty set must
    // have been written by the call.
    SVector min(1, 1, 1), max(2, 2, 2);
    set.getBoundingBox(min, max);
    EXPECT_EQ(min.x, 0.0);
    EXPECT_EQ(max.z, 0.0);
    int index = -5;
    EXPECT_FALSE(set.findPolygonContaining({0, 0, 0}, index));
    EXPECT_EQ(set.polygonContainingRect({0, 0, 0}, {1, 0, 1}), nullptr);

    auto big = makeRing(set, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    auto small = makeRing(set, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    // The small square goes in first and therefore answers for (15, 15), which both squares hold.
    // Point (50, 50) lies in the big one only, at index 1.
    set.addPolygon(small.get());
    set.addPolygon(big.get());
    EXPECT_TRUE(set.findPolygonContaining({50, 0, 50}, index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(set.findPolygonContaining({15, 0, 15}, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(set.containsPoint({150, 0, 50}));
    EXPECT_EQ(set.polygonContainingRect({30, 0, 30}, {40, 0, 40}), set.polygonAt(1));
    // The corner (20, 20) is about 1.41 from (19, 19), so a radius of 1.5 reaches it and 1.0 does
    // not.
    EXPECT_EQ(set.findVertexNear({19, 0, 19}, 1.5), set.findVertex({20, 0, 20}));
    EXPECT_EQ(set.findVertexNear({19, 0, 19}, 1.0), nullptr);
    set.getBoundingBox(min, max);
    EXPECT_EQ(max.x, 100.0);
    EXPECT_EQ(min.z, 0.0);
}

TEST(PolygonSet, TransformsMoveTheSharedVertices) {
    struct DegreeCase {
        double x, z, wantX, wantZ;
    };
    // Just past 180 degrees the longitude wraps: 648001 seconds become about -179.9997, while
    // exactly 648000 stay 180. A negative latitude is only divided.
    const DegreeCase toDegrees[] = {
        {648001, 7200, 648001 / 3600.0 - 360.0, 2},
        {648000, -3600, 180, -1},
        {36000, 0, 10, 0},
    };
    for (const DegreeCase& c : toDegrees) {
        CComplexPolygonSet set;
        // The pointer is kept across the conversion, as the vertices are changed in place and
        // polygons that refer to them move along.
        SComplexVertex* v = set.addVertex({c.x, 0, c.z}, false);
        set.toDegrees();
        EXPECT_DOUBLE_EQ(v->x, c.wantX) << c.x;
        EXPECT_DOUBLE_EQ(v->z, c.wantZ) << c.x;
    }
    EXPECT_GT(648001 / 3600.0 - 360.0, -180.0);
    CComplexPolygonSet set;
    SComplexVertex* west = set.addVertex({-90, 5, 45}, false);
    set.toArcSeconds();
    // -90 degrees are first brought to 270, and 270 * 3600 = 972000. The height is set to zero
    // rather than converted.
    EXPECT_DOUBLE_EQ(west->x, 972000.0);
    EXPECT_EQ(west->y, 0.0);
    EXPECT_DOUBLE_EQ(west->z, 162000.0);
    set.translate({10, 1, -2});
    set.scale(0.5f);
    // Translation comes before scaling: (972000 + 10) / 2 = 486005, (0 + 1) / 2 = 0.5 and (162000
    // - 2) / 2 = 80999.
    EXPECT_DOUBLE_EQ(west->x, 486005.0);
    EXPECT_DOUBLE_EQ(west->y, 0.5);
    EXPECT_DOUBLE_EQ(west->z, 80999.0);
}

// The length is passed explicitly because binary output may contain zero bytes, at which a plain C
// string would end.
std::string setStreamText(CMemoryStream& out) { return std::string(out.getData(), out.tell()); }

TEST(PolygonSet, StreamRoundTripAndRefusedReferences) {
    CComplexPolygonSet set;
    auto a = makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto b = makeRing(set, {{10, 0}, {20, 0}, {10, 10}});
    a->setRecordIndex(3);
    set.addPolygon(a.get());
    set.addPolygon(b.get());
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        CMemoryStream out(1u << 14, "none", 1, mode);
        set.writeTo(out, nullptr, nullptr);
        std::string bytes = setStreamText(out);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, mode);
        CComplexPolygonSet back;
        in.readTag(back);
        back.readFrom(in, 1);
        EXPECT_FALSE(back.readFailed());
        ASSERT_EQ(back.polygonCount(), 2);
        // The triangle shares two corners with the square, so 4 + 1 vertices are stored once each.
        EXPECT_EQ(back.vertexCount(), 5);
        EXPECT_EQ(back.polygonAt(0)->recordIndex(), 3);
        EXPECT_EQ(ringCoordinates(*back.polygonAt(1)), ringCoordinates(*set.polygonAt(1)));
        // Equal coordinates would not be enough here: after reading, both polygons must again
        // refer to one and the same vertex.
        EXPECT_EQ(back.polygonAt(1)->vertexAt(0), back.polygonAt(0)->vertexAt(1));
    }
    // A pool read out of order is sorted once the set is read; a reference past the pool drops its polygon.
    std::string text =
        "<bgno>\n<vert>\n3\n9,0,0\n1,0,0\n5,0,5\n<poly>\n<bgno>\n<pvrt>\n3\n0\n1\n2\n<endo>\n"
        "<poly>\n<bgno>\n<pvrt>\n3\n0\n1\n3\n<endo>\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CComplexPolygonSet back;
    in.readTag(back);
    back.readFrom(in, 1);
    EXPECT_TRUE(back.readFailed());
    ASSERT_EQ(back.polygonCount(), 1);
    // References count in the order of the stream, where 0 is (9, 0). Sorting the pool afterwards
    // must not change which vertices a polygon refers to.
    EXPECT_EQ(ringCoordinates(*back.polygonAt(0)), (SetCoordinates{{9, 0}, {1, 0}, {5, 5}}));
    EXPECT_TRUE(poolInXOrder(back));
}

TEST(PolygonSet, FactoriesAndCopies) {
    CComplexPolygonSet set;
    set.setTolerance(0.5);
    auto ring = makeRing(set, {{0, 0}, {10, 0}, {5, 5}});
    ring->setRecordIndex(12);
    std::unique_ptr<CComplexPolygon> plain(set.NewPolygon(&set));
    EXPECT_EQ(plain->recordIndex(), -1);
    EXPECT_EQ(plain->vertexCount(), 0);
    // A template ring hands its record number on to the new polygon. Without one the number stays
    // -1.
    std::unique_ptr<CComplexPolygon> templated(set.NewPolygon(&set, ring.get()));
    EXPECT_EQ(templated->recordIndex(), 12);
    std::unique_ptr<CComplexPolygonSet> fresh(set.NewPolygonSet());
    // A new set starts with the default tolerance, not with the 0.5 of the set that made it.
    EXPECT_EQ(fresh->getTolerance(), 0.2);
    set.addPolygon(ring.get());
    std::unique_ptr<CComplexPolygonSet> copy(set.clone());
    ASSERT_EQ(copy->polygonCount(), 1);
    EXPECT_EQ(copy->polygonAt(0)->owner(), copy.get());
    // The clone has a vertex pool of its own, so changing one set leaves the other alone.
    EXPECT_NE(copy->polygonAt(0)->vertexAt(0), set.polygonAt(0)->vertexAt(0));
    // Assigning a set to itself must not clear the source before it is copied.
    copy->assign(*copy);
    EXPECT_EQ(copy->polygonCount(), 1);
}

// A Polygon record of the rings as given; the part starts end with the point count.
SShapeRecord recordOfRings(const std::vector<std::vector<SShapePoint>>& rings) {
    SShapeRecord record;
    for (const auto& ring : rings) {
        // The start is noted before the points are added. Rings of 5 and 3 points give the parts
        // 0, 5, 8, where the 8 comes from the closing entry below.
        record.parts.push_back(static_cast<std::int32_t>(record.points.size()));
        record.points.insert(record.points.end(), ring.begin(), ring.end());
    }
    record.numParts = static_cast<std::int32_t>(rings.size());
    record.numPoints = static_cast<std::int32_t>(record.points.size());
    record.parts.push_back(record.numPoints);
    return record;
}

TEST(PolygonSet, EveryRingOfAShapeRecordBecomesACounterClockwisePolygonOfTheRecord) {
    struct ShapeRecordCase {
        const char* name;
        SShapeRecord record;
        std::vector<SetCoordinates> rings;
    };
    SShapeRecord pastTheEnd = recordOfRings({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
    // The record claims 40 points and an end at 99 but holds five, so the import has to limit the
    // ring by the points really there.
    pastTheEnd.parts = {0, 99};
    pastTheEnd.numPoints = 40;
    const ShapeRecordCase cases[] = {
        {"counter-clockwise, closed", recordOfRings({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}),
         {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
        {"clockwise, reversed", recordOfRings({{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}}}),
         {{{4, 0}, {4, 4}, {0, 4}, {0, 0}}}},
        {"a repeat and a point within the tolerance go",
         recordOfRings({{{0, 0}, {4, 0}, {4, 0}, {4.1, 0}, {4, 4}, {0, 4}, {0, 0}}}), {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
        {"a hole is a polygon of its own",
         recordOfRings({{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}, {{3, 3}, {3, 6}, {6, 6}, {6, 3}, {3, 3}}}),
         {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{6, 3}, {6, 6}, {3, 6}, {3, 3}}}},
        {"a bow tie and a two-point ring are dropped",
         recordOfRings({{{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}}, {{0, 0}, {5, 0}, {0, 0}}, {{9, 0}, {9, 2}, {7, 1}}}),
         {{{9, 0}, {9, 2}, {7, 1}}}},
        {"part starts and a count past the points end the ring at the last point", pastTheEnd,
         {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
        {"no points", SShapeRecord{}, {}},
    };
    for (const ShapeRecordCase& c : cases) {
        CComplexPolygonSet set;
        set.addShapeRecord(c.record, 7);
        ASSERT_EQ(set.polygonCount(), static_cast<int>(c.rings.size())) << c.name;
        for (int i = 0; i < set.polygonCount(); ++i) {
            // The comparison includes the starting vertex: a ring that is already
            // counter-clockwise keeps its first point, and a reversed one ends with it.
            EXPECT_EQ(ringCoordinates(*set.polygonAt(i)), c.rings[i]) << c.name << " " << i;
            EXPECT_EQ(set.polygonAt(i)->recordIndex(), 7) << c.name << " " << i;
            EXPECT_EQ(set.polygonAt(i)->owner(), &set) << c.name;
        }
    }
}

TEST(PolygonSet, NeighbouringShapeRecordsShareTheirBoundary) {
    CComplexPolygonSet set;
    set.addShapeRecord(recordOfRings({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}), 1);
    // Starts off the shared edge; its two points of x = 20 lie beyond the tolerance of each other.
    set.addShapeRecord(recordOfRings({{{20, 0}, {20, 10}, {10.1, 10}, {10, 0}, {20, 0}}}), 2);
    // Checked between the imports, as the third record looks up vertices of the first two by x and
    // needs the pool in order.
    EXPECT_TRUE(poolInXOrder(set));
    // Starts on the corner (10, 0) of the others.
    set.addShapeRecord(recordOfRings({{{10, 0}, {10, -10}, {20, -10}, {20, 0}, {10, 0}}}), 3);
    ASSERT_EQ(set.polygonCount(), 3);
    const CComplexPolygon& west = *set.polygonAt(0);
    const CComplexPolygon& east = *set.polygonAt(1);
    const CComplexPolygon& south = *set.polygonAt(2);
    EXPECT_EQ(east.vertexAt(2), west.vertexAt(2)) << "(10, 10)";
    EXPECT_EQ(east.vertexAt(3), west.vertexAt(1)) << "(10, 0)";
    EXPECT_EQ(south.vertexAt(3), east.vertexAt(0)) << "(20, 0)";
    // The first point was added as a vertex of its own; the stored copy takes the one the search meets.
    EXPECT_EQ(set.vertexCount(), 9);
    EXPECT_EQ(south.vertexAt(0), west.vertexAt(1));

    // A point on a shared edge belongs to the polygon to its north or east.
    struct ContainingCase {
        double x, z;
        int polygon;  // -1: none
    };
    // Lower and left edges count as inside, upper and right ones do not. (15, 0) lies between east
    // and south and goes to east; (5, 10) has no polygon north of it, so the answer is none.
    const ContainingCase cases[] = {{5, 5, 0},     {0, 5, 0},  {5, 0, 0},   {10, 5, 1},  {15, 0, 1}, {5, 10, -1},
                                    {20, 5, -1},   {15, -5, 2}, {10, -5, 2}, {15, -10, 2}, {-1, 5, -1}, {5, -0.5, -1}};
    for (const ContainingCase& c : cases) {
        int index = -1;
        const bool found = set.findPolygonContaining({c.x, 0, c.z}, index);
        // The index is read only after a hit, so the test does not depend on what a miss leaves in
        // it.
        EXPECT_EQ(found ? index : -1, c.polygon) << c.x << "," << c.z;
    }
}

// Where the fixed-point layer puts a point on the screen, in whole pixels.
std::pair<int, int> screenPixelOf(const SVector& v) {
    // The layer counts in 1/256 units, so 100 becomes 25600. The conversion cuts off anything
    // finer.
    const std::int32_t p[3] = {static_cast<std::int32_t>(v.x * 256), static_cast<std::int32_t>(v.y * 256),
                               static_cast<std::int32_t>(v.z * 256)};
    // The call overwrites entry 7 of the shared vertex list. The results there carry 16 fraction
    // bits, which the shift removes.
    transformVertex(7, p);
    return {vertexList3D[7].rest[1] >> 16, vertexList3D[7].rest[2] >> 16};
}

TEST(PolygonSet, PickVertexTakesTheNearestOnScreenInFrontOfTheEye) {
    ScopedLayerFrame f(32);
    CComplexPolygonSet set;
    SComplexVertex* ahead = set.addVertex({0, 0, 100}, false);
    SComplexVertex* right = set.addVertex({60, 0, 100}, false);
    const auto [ax, ay] = screenPixelOf(*ahead);
    const auto [rx, ry] = screenPixelOf(*right);
    // The probes below are up to about 3.6 pixels off their target. With more than 10 pixels
    // between the two vertices, the intended one is clearly the nearest.
    ASSERT_GT(rx, ax + 10);
    EXPECT_EQ(set.pickVertex(ax, ay), ahead);
    EXPECT_EQ(set.pickVertex(ax + 3, ay + 2), ahead);
    EXPECT_EQ(set.pickVertex(rx - 3, ry), right);
    // Behind the eye: never picked, however near its mirror image falls.
    CComplexPolygonSet behind;
    behind.addVertex({0, 0, -100}, false);
    EXPECT_EQ(behind.pickVertex(ax, ay), nullptr);
}

TEST(PolygonSet, PickPolygonTakesTheSmallestUnderTheGroundPoint) {
    ScopedDrawState state;
    // Level along +z from 100 ft above the ground; a quarter of the way down from the middle
    // of the screen the view ray meets the ground about 400 ft ahead.
    lookLevelAlongZ();
    CMini3D::setEyePosition(0, 100, 0);
    CMini3D::translateTo(0, 0, 0);
    SVector ground;
    float cx = 0, cy = 0, right = 0, bottom = 0;
    CMini3D::getViewport(&cx, &cy, &right, &bottom);
    // Despite its name cx is the left edge and cy the top edge, so (cx + right) / 2 is the middle.
    // An eighth of the height is a quarter of the lower half.
    const int sx = static_cast<int>((cx + right) / 2);
    const int sy = static_cast<int>((cy + bottom) / 2 + (bottom - cy) / 8);
    CComplexPolygonSet set;
    ASSERT_TRUE(set.pickGroundPoint(sx, sy, ground));
    EXPECT_NEAR(ground.y, 0.0, 1e-6);
    EXPECT_GT(ground.z, 100.0);

    // Makes a counter-clockwise square of side 2 * half around the ground point, moved east by
    // extraX. It reads ground by reference, so the squares must be made before ground is passed to
    // another pick.
    auto around = [&](double half, double extraX = 0) {
        return makeRing(set, {{ground.x - half + extraX, ground.z - half},
                              {ground.x + half + extraX, ground.z - half},
                              {ground.x + half + extraX, ground.z + half},
                              {ground.x - half + extraX, ground.z + half}});
    };
    set.addPolygon(around(6000).get());  // 1.44e8 square feet: too large to pick
    set.addPolygon(around(50).get());
    set.addPolygon(around(10).get());
    set.addPolygon(around(5, 30).get());  // small but beside the point
    // Both the 100 ft and the 20 ft square hold the point, and the smaller wins. The 10 ft one is
    // smaller still but spans 25 to 35 ft east of it.
    EXPECT_EQ(set.pickPolygon(sx, sy), set.polygonAt(2));
    set.removePolygonAt(2);
    EXPECT_EQ(set.pickPolygon(sx, sy), set.polygonAt(1));
    set.removePolygonAt(1);
    // What remains is the oversized square and the one beside the point, and neither may be
    // picked.
    EXPECT_EQ(set.pickPolygon(sx, sy), nullptr);
    // Above the horizon the ray never meets the ground.
    const int sky = static_cast<int>(cy + (bottom - cy) / 8);
    EXPECT_FALSE(set.pickGroundPoint(sx, sky, ground));
    EXPECT_EQ(set.pickPolygon(sx, sky), nullptr);
}

TEST(PolygonSet, OutlinesAreDrawnEdgeByEdgeClosingEachRing) {
    ScopedLayerFrame f(32);
    // The eye 40 ft above the plane, so the ring lies below the horizon.
    setEyePosition3D(0, 40 * 256, 0);
    setModelOrigin(0, 0, 0);
    setDrawColor(3);
    CComplexPolygonSet set;
    set.addPolygon(makeRing(set, {{-30, 100}, {30, 100}, {-30, 300}}).get());
    set.drawOutlines();
    // Between the near edge and the far corner each row holds the far edge and the closing edge.
    std::map<int, std::pair<int, int>> spans;
    for (const auto& [x, y] : f.frame.lit()) {
        // try_emplace starts a row with its first pixel as both ends and leaves an existing entry
        // alone, so the two lines below only ever widen the span.
        auto [at, added] = spans.try_emplace(y, x, x);
        at->second.first = std::min(at->second.first, x);
        at->second.second = std::max(at->second.second, x);
    }
    // A lone slanted edge lights just a few neighbouring pixels per row. Rows wider than 3 pixels
    // show that the edge back to the first vertex was drawn as well.
    int twoEdgeRows = 0;
    for (const auto& [y, span] : spans)
        if (span.second - span.first > 3) ++twoEdgeRows;
    EXPECT_GE(twoEdgeRows, 4);
}

TEST(PolygonSet, OutlinesOfRingsLongerThanTheVertexList) {
    // Drawn through the layer's vertex list a few entries at a time.
    ScopedLayerFrame g(32);
    setDrawColor(3);
    CComplexPolygonSet huge;
    // One vertex more than the list can hold, so drawing has to go through it in portions. The
    // frame is expected to stay dark.
    huge.addPolygon(makeRing(huge, regularRing(kVertexListSize + 1, 1000, 0, -5000)).get());
    huge.drawOutlines();
    EXPECT_TRUE(g.frame.lit().empty());
}

}  // namespace
