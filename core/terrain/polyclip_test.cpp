#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "core/terrain/complexpolygon.h"
#include "support/testing/fatal_testing.h"

namespace {

using ClipPoints = std::vector<std::pair<double, double>>;  // (x, z)

CComplexPolygon* addClipRing(CComplexPolygonSet& set, const ClipPoints& points, int record = -1) {
    CComplexPolygon* polygon = set.NewPolygon(&set);
    for (const auto& [x, z] : points) polygon->appendVertex(set.addVertex(SVector(x, 0.0, z), false));
    polygon->setRecordIndex(record);
    set.appendPolygon(polygon);
    return polygon;
}

// The ring's points, sorted, so rings compare whatever their start and direction.
ClipPoints clipCorners(const CComplexPolygon& polygon) {
    ClipPoints out;
    for (int i = 0; i < polygon.vertexCount(); ++i) out.emplace_back(polygon.vertexAt(i)->x, polygon.vertexAt(i)->z);
    std::sort(out.begin(), out.end());
    return out;
}

void expectClipCorners(const CComplexPolygon& polygon, ClipPoints want) {
    std::sort(want.begin(), want.end());
    const ClipPoints got = clipCorners(polygon);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << "corner " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << "corner " << i;
    }
}

double totalClipArea(const CComplexPolygonSet& set) {
    double sum = 0.0;
    for (int i = 0; i < set.polygonCount(); ++i) sum += set.polygonAt(i)->signedArea();
    return sum;
}

bool clipSetContains(const CComplexPolygonSet& set, double x, double z) { return set.containsPoint(SVector(x, 0.0, z)); }

const ClipPoints kClipSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A U standing on its base: arms x 0..10 and 20..30 reach up to z 30, the base below z 10.
const ClipPoints kClipU = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};

struct HalfPlaneCase {
    int kind;
    SVector p0, p1;
    double value;
    double area;
    double probeX, probeZ;  // a point whose side tells the kinds apart
    bool probeKept;
};

TEST(ClipToHalfPlane, EachKindKeepsItsSide) {
    const SVector a(0, 0, 2), b(10, 0, 6), none;
    const HalfPlaneCase cases[] = {
        {0, none, none, 4, 40, 5, 3, true},    {1, none, none, 4, 60, 5, 3, false},
        {2, none, none, 3, 70, 2, 5, false},   {3, none, none, 3, 30, 2, 5, true},
        // Through (0, 2) and (10, 6); kept below it, or above it for kind 5.
        {6, a, b, 0, 40, 1, 3, false},         {5, a, b, 0, 60, 1, 3, true},
        // The other diagonal, through (0, 6) and (10, 2).
        {4, a, b, 0, 40, 1, 3, true},          {7, a, b, 0, 60, 1, 3, false},
    };
    for (const HalfPlaneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        CComplexPolygonSet source, target;
        addClipRing(source, kClipSquare)->clipToHalfPlane(c.kind, c.p0, c.p1, c.value, &target);
        ASSERT_EQ(target.polygonCount(), 1);
        EXPECT_NEAR(totalClipArea(target), c.area, 1e-9);
        EXPECT_EQ(clipSetContains(target, c.probeX, c.probeZ), c.probeKept);
    }
}

TEST(ClipToHalfPlane, BoundaryPointsAreKeptOnlyWhereTheKindSaysSo) {
    // The square's corners (0, 0) and (10, 10) lie on the line z = x.
    const SVector a(0, 0, 0), b(10, 0, 10), none;
    struct Case {
        int kind;
        SVector p0, p1;
        double value;
        int pieces;
        double area;
    } cases[] = {
        {0, none, none, 10, 1, 100},  // on the line: kept, so the square is whole
        {1, none, none, 0, 1, 100},   {2, none, none, 0, 1, 100}, {3, none, none, 10, 1, 100},
        {6, a, b, 0, 1, 50},          // the two corners on the line belong to the lower half
        {5, a, b, 0, 1, 50},          // and not to the strict upper one: (0, 10) with two crossings
        {1, none, none, 10, 0, 0},    // only an edge on the line is left: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.value);
        CComplexPolygonSet source, target;
        addClipRing(source, kClipSquare)->clipToHalfPlane(c.kind, c.p0, c.p1, c.value, &target);
        EXPECT_EQ(target.polygonCount(), c.pieces);
        EXPECT_NEAR(totalClipArea(target), c.area, 1e-9);
    }
}

TEST(ClipToHalfPlane, WholeOrNothingWithoutCrossings) {
    const SVector none;
    // Clockwise; stored as it is or turned round, the same square.
    const ClipPoints clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (const auto& [kind, value, kept] : {std::tuple{0, 20.0, true}, std::tuple{0, -1.0, false},
                                            std::tuple{2, -1.0, true}, std::tuple{2, 11.0, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << value);
        CComplexPolygonSet source, target;
        addClipRing(source, clockwise, 9)->clipToHalfPlane(kind, none, none, value, &target);
        ASSERT_EQ(target.polygonCount(), kept ? 1 : 0);
        if (!kept) continue;
        EXPECT_DOUBLE_EQ(target.polygonAt(0)->area(), 100.0);
        expectClipCorners(*target.polygonAt(0), clockwise);
        EXPECT_EQ(target.polygonAt(0)->recordIndex(), 9);
    }
}

TEST(ClipToHalfPlane, AVertexOnTheLineIsNotRepeated) {
    // The house's eaves (10, 10) and (0, 10) lie on the line; the crossings found there are
    // the same points and drop out.
    CComplexPolygonSet source, target;
    addClipRing(source, {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}})->clipToHalfPlane(1, {}, {}, 10, &target);
    ASSERT_EQ(target.polygonCount(), 1);
    expectClipCorners(*target.polygonAt(0), {{10, 10}, {5, 15}, {0, 10}});
    EXPECT_DOUBLE_EQ(target.polygonAt(0)->signedArea(), 25.0);
}

TEST(FindClipTransitions, PairsCrossingsInOrderAlongTheLine) {
    CComplexPolygonSet set;
    const CComplexPolygon* u = addClipRing(set, kClipU);
    int partners[kMaxClipTransitions];
    int count = -1;
    // Met in the walk at x = 30, 20, 10, 0; neighbours along the line pair up.
    EXPECT_TRUE(u->findClipTransitions(1, {}, {}, 15, partners, count));
    ASSERT_EQ(count, 4);
    EXPECT_EQ(std::vector<int>(partners, partners + 4), (std::vector<int>{1, 0, 3, 2}));

    EXPECT_TRUE(u->findClipTransitions(1, {}, {}, -5, partners, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(u->findClipTransitions(1, {}, {}, 35, partners, count));
    EXPECT_EQ(count, 0);
}

TEST(ClipToWindow, AUGivesTwoPiecesSharingTheWindowCrossings) {
    // The window cuts the U's base off; a neighbour along the left arm is clipped with it.
    CComplexPolygonSet source, target;
    addClipRing(source, kClipU, 3);
    addClipRing(source, {{-10, 0}, {0, 0}, {0, 30}, {-10, 30}}, 4);
    const int sourceVertices = source.vertexCount();
    source.clipToWindow(SVector(-5, 0, 15), SVector(40, 0, 40), &target);

    ASSERT_EQ(target.polygonCount(), 3);
    std::vector<const CComplexPolygon*> arms, neighbours;
    for (int i = 0; i < target.polygonCount(); ++i) {
        const CComplexPolygon* p = target.polygonAt(i);
        (p->recordIndex() == 3 ? arms : neighbours).push_back(p);
        EXPECT_GT(p->signedArea(), 0.0);
    }
    ASSERT_EQ(arms.size(), 2u);
    ASSERT_EQ(neighbours.size(), 1u);
    std::sort(arms.begin(), arms.end(), [](auto* l, auto* r) { return l->vertexAt(0)->x < r->vertexAt(0)->x; });
    expectClipCorners(*arms[0], {{0, 15}, {10, 15}, {10, 30}, {0, 30}});
    expectClipCorners(*arms[1], {{20, 15}, {30, 15}, {30, 30}, {20, 30}});
    expectClipCorners(*neighbours[0], {{-5, 15}, {0, 15}, {0, 30}, {-5, 30}});

    // The crossing (0, 15) is one vertex of the target's pool, in both polygons.
    SComplexVertex* shared = target.findVertex(SVector(0, 0, 15));
    ASSERT_NE(shared, nullptr);
    auto holds = [](const CComplexPolygon* p, const SComplexVertex* v) {
        for (int i = 0; i < p->vertexCount(); ++i)
            if (p->vertexAt(i) == v) return true;
        return false;
    };
    EXPECT_TRUE(holds(arms[0], shared));
    EXPECT_TRUE(holds(neighbours[0], shared));
    // Only the pieces' corners stay in the pool: 4 + 4 + 4 less the two shared.
    EXPECT_EQ(target.vertexCount(), 10);
    EXPECT_EQ(source.polygonCount(), 2);
    EXPECT_EQ(source.vertexCount(), sourceVertices);
}

// A set of its own classes, to see that the target's factories make every piece.
class CClipMarkedPolygon : public CComplexPolygon {
public:
    using CComplexPolygon::CComplexPolygon;
    CComplexPolygon* clone() const override {
        auto* copy = new CClipMarkedPolygon(owner());
        copy->copyFrom(*this);
        return copy;
    }
};

class CClipMarkedSet : public CComplexPolygonSet {
public:
    CComplexPolygon* NewPolygon(CComplexPolygonSet* owner) override { return new CClipMarkedPolygon(owner); }
    CComplexPolygon* NewPolygon(CComplexPolygonSet* owner, const CComplexPolygon* templatePolygon) override {
        CComplexPolygon* polygon = NewPolygon(owner);
        polygon->setRecordIndex(templatePolygon->recordIndex());
        return polygon;
    }
    CComplexPolygonSet* NewPolygonSet() override {
        ++setsMade;
        return new CClipMarkedSet;
    }
    int setsMade = 0;
};

TEST(ClipToWindow, PiecesAreOfTheTargetsClass) {
    CComplexPolygonSet source;
    CClipMarkedSet target;
    addClipRing(source, kClipU, 5);
    source.clipToWindow(SVector(-5, 0, 15), SVector(40, 0, 40), &target);
    ASSERT_EQ(target.polygonCount(), 2);
    for (int i = 0; i < target.polygonCount(); ++i) {
        EXPECT_NE(dynamic_cast<CClipMarkedPolygon*>(target.polygonAt(i)), nullptr);
        EXPECT_EQ(target.polygonAt(i)->recordIndex(), 5);
    }
    EXPECT_GE(target.setsMade, 2);  // the window's two passes at least
}

TEST(ClipToWindow, TouchingTheEdgeFromInsideGivesSeparatePieces) {
    // Two squares joined above the window's top edge by a bar; the notch between them
    // reaches up exactly to the edge. Clipped, the outline would run back along the edge.
    const ClipPoints joined = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 0}, {30, 0}, {30, 20}, {0, 20}};
    for (const bool wholeWindow : {false, true}) {
        SCOPED_TRACE(wholeWindow ? "window" : "half plane");
        CComplexPolygonSet source, target;
        CComplexPolygon* polygon = addClipRing(source, joined);
        if (wholeWindow) {
            source.clipToWindow(SVector(-1, 0, -1), SVector(31, 0, 10), &target);
        } else {
            polygon->clipToHalfPlane(0, {}, {}, 10, &target);
        }
        ASSERT_EQ(target.polygonCount(), 2);
        std::vector<ClipPoints> rings = {clipCorners(*target.polygonAt(0)), clipCorners(*target.polygonAt(1))};
        std::sort(rings.begin(), rings.end());
        EXPECT_EQ(rings[0], (ClipPoints{{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
        EXPECT_EQ(rings[1], (ClipPoints{{20, 0}, {20, 10}, {30, 0}, {30, 10}}));
    }
}

TEST(ClipToBoundary, MeridianKindsKeepTheirSideOfZeroDegrees) {
    constexpr double d = 3600.0;
    // From 359 degrees east over the meridian to 3 degrees; the south edge climbs from 10 to
    // 14 degrees of latitude, so it meets the meridian a quarter of the way, at 11.
    const ClipPoints across = {{359 * d, 10 * d}, {3 * d, 14 * d}, {3 * d, 20 * d}, {359 * d, 20 * d}};
    const double east = 359.9999999 * d;
    struct Case {
        int kind;
        ClipPoints piece;
    } cases[] = {
        {8, {{359 * d, 10 * d}, {east, 11 * d}, {east, 20 * d}, {359 * d, 20 * d}}},
        {9, {{0, 11 * d}, {3 * d, 14 * d}, {3 * d, 20 * d}, {0, 20 * d}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        CComplexPolygonSet source, target;
        addClipRing(source, across);
        source.clipToBoundary(c.kind, &target);
        ASSERT_EQ(target.polygonCount(), 1);
        expectClipCorners(*target.polygonAt(0), c.piece);
        EXPECT_GT(target.polygonAt(0)->signedArea(), 0.0);
    }
    CComplexPolygonSet source, target;
    addClipRing(source, across);
    source.clipToBoundary(8, &target);
    double maxX = 0;
    for (int i = 0; i < target.vertexCount(); ++i) maxX = std::max(maxX, target.vertexAt(i)->x);
    EXPECT_DOUBLE_EQ(maxX, 1295999.99964);
}

// A comb of `teeth` teeth 10 wide rising from a base; each tooth crosses z = 100 twice.
ClipPoints clipComb(int teeth) {
    ClipPoints ring = {{0, 0}, {20.0 * teeth - 10, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        ring.emplace_back(20.0 * i + 10, 200);
        ring.emplace_back(20.0 * i, 200);
        if (i > 0) {
            ring.emplace_back(20.0 * i, 50);
            ring.emplace_back(20.0 * i - 10, 50);
        }
    }
    return ring;
}

TEST(ClipToHalfPlane, ACombOfEightyCrossingsIsTheLimit) {
    CComplexPolygonSet source, tops, base;
    addClipRing(source, clipComb(40));
    source.clipToCoordinate(1, 100, &tops);
    EXPECT_EQ(tops.polygonCount(), 40);
    EXPECT_NEAR(totalClipArea(tops), 40 * 10 * 100, 1e-6);
    source.clipToCoordinate(0, 100, &base);
    EXPECT_EQ(base.polygonCount(), 1);

    CComplexPolygonSet longer, out;
    addClipRing(longer, clipComb(41));
    EXPECT_FATAL(longer.clipToCoordinate(1, 100, &out), "Too many clipping transitions");
    EXPECT_EQ(out.polygonCount(), 0);
}

TEST(AxisSegmentsOverlap, OnlyOppositeRunsOverAPositiveLengthOfOneLine) {
    struct Case {
        SVector p, q, r, s;
        bool overlap;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {8, 0, 0}, {2, 0, 0}, true},     // along x, back again
        {{0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {8, 0, 0}, false},    // the same way
        {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {10, 0, 0}, false},  // touching at an end only
        {{0, 0, 0}, {10, 0, 0}, {8, 0, 1}, {2, 0, 1}, false},    // another line
        {{5, 0, 0}, {5, 0, 10}, {5, 0, 12}, {5, 0, 3}, true},    // along z, back again
        {{5, 0, 0}, {5, 0, 10}, {5, 0, 3}, {5, 0, 12}, false},
        {{0, 0, 0}, {10, 0, 10}, {10, 0, 10}, {0, 0, 0}, false},  // not axis-parallel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axisSegmentsOverlap(c.p, c.q, c.r, c.s), c.overlap)
            << c.p.x << "," << c.p.z << " " << c.q.x << "," << c.q.z << " / " << c.r.x << "," << c.r.z << " "
            << c.s.x << "," << c.s.z;
    }
}

}  // namespace
