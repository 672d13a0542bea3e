/*
 * Checks how ring polygons are cut into triangles and into small convex pieces. The predicates
 * come first: whether a diagonal lies inside the corner it leaves, whether it is clear of the
 * edges, and where a reflex corner sits. The cutting tests then write pieces into a separate
 * target set and compare them corner by corner, or by count, summed area and shared vertices.
 * Rings that are refused or fail part-way follow, and a whole set comes last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/terrain/complexpolygon.h"
#include "core/terrain/testing/polygon_rings.h"
#include "support/testing/fatal_testing.h"

namespace {

using PieceCoordinates = std::vector<std::pair<double, double>>;

// Pieces keep the order they were stored in, so a different cutting order or starting corner fails
// a comparison even when the shapes agree.
std::vector<PieceCoordinates> piecesOf(const CComplexPolygonSet& set) {
    std::vector<PieceCoordinates> out;
    for (int i = 0; i < set.polygonCount(); ++i) out.push_back(ringCoordinates(*set.polygonAt(i)));
    return out;
}

// The area is signed: a piece wound clockwise subtracts, and the sum then falls short of the
// source ring's area.
double totalArea(const CComplexPolygonSet& set) {
    double sum = 0;
    for (int i = 0; i < set.polygonCount(); ++i) sum += set.polygonAt(i)->signedArea();
    return sum;
}

// An L whose reflex corner is vertex 3.
const std::vector<SRingPoint> kEll = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

// A usable diagonal needs both answers. From (20, 10) to (10, 20) no edge is crossed, yet the line
// runs outside the L; from (20, 0) to (10, 20) it starts inside but leaves through the edge y = 10
// at (15, 10).
TEST(Triangulation, DiagonalTests) {
    CComplexPolygonSet set;
    auto ell = makeRing(set, kEll);
    struct DiagonalCase {
        const char* name;
        int a, b;
        bool inCone, clear;
    };
    const DiagonalCase cases[] = {
        {"across the lower arm", 0, 2, true, true},
        {"from the reflex corner", 3, 1, true, true},
        {"from the reflex corner to the far corner", 3, 0, true, true},
        {"outside at a convex corner", 2, 4, false, true},
        {"in the cone, through an edge", 1, 4, true, false},
    };
    for (const DiagonalCase& c : cases) {
        EXPECT_EQ(ell->isDiagonalInCone(c.a, c.b), c.inCone) << c.name;
        EXPECT_EQ(ell->isDiagonalClear(c.a, c.b), c.clear) << c.name;
    }
    // A notch whose tip (10, 0) lies on the diagonal from vertex 0 to vertex 2.
    auto notch = makeRing(set, {{0, 0}, {10, -10}, {20, 0}, {20, 10}, {10, 0}, {0, 10}});
    // Touching a vertex blocks a diagonal as crossing an edge does. The next one ends at the same
    // tip and is clear, since the edges meeting at its own ends do not count.
    EXPECT_FALSE(notch->isDiagonalClear(0, 2));
    EXPECT_TRUE(notch->isDiagonalClear(1, 4));
}

TEST(Triangulation, ConvexityLooksAtEveryCorner) {
    CComplexPolygonSet set;
    struct ConvexCase {
        const char* name;
        std::vector<SRingPoint> ring;
        bool convex;
        int reflex;
    };
    // The L appears with two starting corners because a search that skipped vertex 0 would still
    // pass the first. The triangle shows that isConvex cannot stand in for a winding check.
    const ConvexCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, -1},
        {"L", kEll, false, 3},
        {"L whose reflex corner is vertex 0", {{10, 10}, {10, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 10}}, false, 0},
        {"a clockwise triangle counts as convex", {{0, 0}, {0, 10}, {10, 0}}, true, -1},
    };
    for (const ConvexCase& c : cases) {
        int reflex = -1;
        EXPECT_EQ(makeRing(set, c.ring)->isConvex(reflex), c.convex) << c.name;
        EXPECT_EQ(reflex, c.reflex) << c.name;
    }
}

// With ears found all the way, n corners give n - 2 triangles: the first L's six give four, with
// areas 100, 50, 50 and 100, together 300. A ring with no ear leaves the target empty and raises
// no fatal error.
TEST(Triangulation, EarsAreCutFromTheFirstCornerThatHasOne) {
    struct EarCase {
        const char* name;
        std::vector<SRingPoint> ring;
        std::vector<PieceCoordinates> triangles;
    };
    const EarCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 10}, {0, 10}}}},
        {"L from its outer corner",
         kEll,
         {{{0, 0}, {20, 0}, {20, 10}},
          {{0, 0}, {20, 10}, {10, 10}},
          {{0, 0}, {10, 10}, {10, 20}},
          {{0, 0}, {10, 20}, {0, 20}}}},
        // The corner at vertex 0 gives no ear; the reflex vertex 1 does.
        {"L from the end of its lower arm",
         {{20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {20, 0}},
         {{{10, 10}, {10, 20}, {0, 20}},
          {{10, 10}, {0, 20}, {0, 0}},
          {{20, 10}, {10, 10}, {0, 0}},
          {{20, 10}, {0, 0}, {20, 0}}}},
        {"a triangle is stored as it is", {{0, 0}, {10, 0}, {0, 10}}, {{{0, 0}, {10, 0}, {0, 10}}}},
        {"straight corners only: no ear", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {}},
    };
    for (const EarCase& c : cases) {
        CComplexPolygonSet set;
        CComplexPolygonSet target;
        auto ring = makeRing(set, c.ring);
        ring->setRecordIndex(9);
        ring->triangulateInto(&target);
        EXPECT_EQ(piecesOf(target), c.triangles) << c.name;
        for (int i = 0; i < target.polygonCount(); ++i) EXPECT_EQ(target.polygonAt(i)->recordIndex(), 9) << c.name;
        EXPECT_EQ(ring->vertexCount(), static_cast<int>(c.ring.size())) << c.name << ": the source is left alone";
    }
}

TEST(Triangulation, ALargeRingInOneLoop) {
    CComplexPolygonSet set;
    CComplexPolygonSet target;
    auto ring = makeRing(set, regularRing(2000, 10000.0));
    ring->triangulateInto(&target);
    // 2000 corners give 2000 - 2 triangles. They share their corners in the target; three separate
    // vertices for each would make 5994.
    EXPECT_EQ(target.polygonCount(), 1998);
    EXPECT_NEAR(totalArea(target), ring->signedArea(), 1e-3);
    EXPECT_EQ(target.vertexCount(), 2000);
}

TEST(ConvexSplit, SmallConvexPolygonsStayWhole) {
    CComplexPolygonSet set;
    CComplexPolygonSet target;
    auto square = makeRing(set, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    SplitIntoSmallConvex(square.get(), &target);
    EXPECT_EQ(piecesOf(target), (std::vector<PieceCoordinates>{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    EXPECT_EQ(target.polygonAt(0)->owner(), &target);
}

// A piece may keep at most eight corners, so nine force a cut although the ring is convex. The
// diagonal joins vertices 0 and 4, giving 6 and 5 corners: 11 in all, as both its ends belong to
// both pieces.
TEST(ConvexSplit, NineVerticesSplitAtTheMiddleDiagonal) {
    CComplexPolygonSet set;
    CComplexPolygonSet target;
    auto nine = makeRing(set, regularRing(9, 100.0));
    SplitIntoSmallConvex(nine.get(), &target);
    ASSERT_EQ(target.polygonCount(), 2);
    const PieceCoordinates all = ringCoordinates(*nine);
    auto pick = [&](std::initializer_list<int> positions) {
        PieceCoordinates out;
        for (int i : positions) out.push_back(all[i]);
        return out;
    };
    EXPECT_EQ(ringCoordinates(*target.polygonAt(0)), pick({0, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ringCoordinates(*target.polygonAt(1)), pick({0, 1, 2, 3, 4}));
}

TEST(ConvexSplit, ConcavePolygonsEndAsConvexPieces) {
    const std::vector<SRingPoint> rings[] = {
        kEll,
        {{20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {20, 0}},
        // A comb of twelve teeth: deep, in a loop.
        [] {
            // Three corners of the base, then four per tooth from right to left, less the one
            // popped: 3 + 48 - 1 = 50, counter-clockwise, with reflex corners at the feet of the
            // teeth.
            std::vector<SRingPoint> comb = {{0, 0}, {240, 0}, {240, 10}};
            for (int t = 11; t >= 0; --t) {
                comb.push_back({t * 20.0 + 10, 10});
                comb.push_back({t * 20.0 + 10, 50});
                comb.push_back({t * 20.0, 50});
                comb.push_back({t * 20.0, 10});
            }
            comb.pop_back();  // the last tooth's side runs straight down to (0, 0)
            return comb;
        }(),
    };
    for (const auto& ring : rings) {
        CComplexPolygonSet set;
        CComplexPolygonSet target;
        auto polygon = makeRing(set, ring);
        SplitIntoSmallConvex(polygon.get(), &target);
        ASSERT_GT(target.polygonCount(), 1);
        for (int i = 0; i < target.polygonCount(); ++i) {
            int reflex = 0;
            EXPECT_TRUE(target.polygonAt(i)->isConvex(reflex)) << i;
            EXPECT_LE(target.polygonAt(i)->vertexCount(), 8) << i;
        }
        EXPECT_NEAR(totalArea(target), polygon->signedArea(), 1e-6);
    }
    // The L's first cut is the first qualifying diagonal, (0, 2): its triangle comes last.
    CComplexPolygonSet set;
    CComplexPolygonSet target;
    // What remains after that cut still has its reflex corner at (10, 10), so it is cut again from
    // (0, 0). The three areas are 150, 50 and 100.
    SplitIntoSmallConvex(makeRing(set, kEll).get(), &target);
    EXPECT_EQ(piecesOf(target),
              (std::vector<PieceCoordinates>{
                  {{0, 0}, {10, 10}, {10, 20}, {0, 20}}, {{0, 0}, {20, 10}, {10, 10}}, {{0, 0}, {20, 0}, {20, 10}}}));
}

// Two corners enclose no area either, yet they get the degenerate message, so the corner count is
// tested before the winding. Three corners on a line pass the count, and their zero area is
// refused like a negative one.
TEST(ConvexSplit, RefusesClockwiseAndDegenerateRings) {
    CComplexPolygonSet set;
    CComplexPolygonSet target;
    auto clockwise = makeRing(set, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_FATAL(SplitIntoSmallConvex(clockwise.get(), &target), "Polygon does not go counter clockwise");
    auto line = makeRing(set, {{0, 0}, {10, 0}});
    EXPECT_FATAL(SplitIntoSmallConvex(line.get(), &target), "Can't split degenerate polygon");
    auto flat = makeRing(set, {{0, 0}, {10, 0}, {20, 0}});
    EXPECT_FATAL(SplitIntoSmallConvex(flat.get(), &target), "Polygon does not go counter clockwise");
    EXPECT_EQ(target.polygonCount(), 0);
}

// These rings touch or cross themselves, but their signed areas are 50, 50 and 150. They therefore
// pass the counter-clockwise check and fail only once a cut is looked for or made.
TEST(ConvexSplit, RingsThatCannotBeSplitAreWrittenOutAndStop) {
    struct BadCase {
        const char* name;
        std::vector<SRingPoint> ring;
        std::string message;
        std::vector<const char*> files;
    };
    const BadCase cases[] = {
        {"no diagonal inside",
         {{20, 10}, {10, 0}, {40, 30}, {30, 20}, {20, 20}},
         "Wrote broke.mdl as bad case",
         {"models/broke.mdl"}},
        {"first piece turned clockwise",
         {{20, 20}, {30, 20}, {30, 30}, {0, 0}},
         "bad vertex order1.  wrote order.mdl order1.mdl order2.mdl",
         {"models/order.mdl", "models/order1.mdl", "models/order2.mdl"}},
        {"second piece turned clockwise",
         {{10, 10}, {30, 20}, {0, 30}, {40, 0}, {10, 20}},
         "bad vertex order2.  wrote order.mdl order1.mdl order2.mdl",
         {"models/order.mdl", "models/order1.mdl", "models/order2.mdl"}},
    };
    for (const BadCase& c : cases) {
        ScopedFatalCatcher catcher;
        CComplexPolygonSet set;
        CComplexPolygonSet target;
        auto ring = makeRing(set, c.ring);
        // Stays empty when nothing is thrown, so a split that goes through fails the comparison
        // below.
        std::string message;
        try {
            SplitIntoSmallConvex(ring.get(), &target);
        } catch (const FatalError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.name;
        for (const char* file : c.files) EXPECT_TRUE(std::filesystem::exists(file)) << c.name << ": " << file;
    }
}

TEST(ConvexSplit, SetsDecomposeEveryPolygonOverSharedVertices) {
    CComplexPolygonSet set;
    // Twenty-five unit squares in a row, then the L: the periodic clean-ups run on the way.
    for (int k = 0; k < 25; ++k) {
        // Each square starts where the one before ends, so 25 squares need 26 * 2 = 52 vertices
        // instead of 100. The L lies apart from them and adds its own 6.
        auto square = makeRing(set, {{k * 10.0, 100}, {k * 10.0 + 10, 100}, {k * 10.0 + 10, 110}, {k * 10.0, 110}});
        set.addPolygon(square.get());
    }
    set.addPolygon(makeRing(set, kEll).get());
    CComplexPolygonSet triangles;
    set.triangulateInto(&triangles);
    // Two triangles per square and four for the L make 54; the convex split below keeps the
    // squares whole and gives 28. Both end with 58 vertices, because cuts join existing corners
    // and add none.
    EXPECT_EQ(triangles.polygonCount(), 25 * 2 + 4);
    EXPECT_EQ(triangles.vertexCount(), 26 * 2 + 6);
    EXPECT_NEAR(totalArea(triangles), 25 * 100 + 300, 1e-9);
    CComplexPolygonSet pieces;
    set.splitAllIntoSmallConvex(&pieces);
    EXPECT_EQ(pieces.polygonCount(), 25 + 3);
    EXPECT_EQ(pieces.vertexCount(), 26 * 2 + 6);
    EXPECT_NEAR(totalArea(pieces), 25 * 100 + 300, 1e-9);
}

}  // namespace
