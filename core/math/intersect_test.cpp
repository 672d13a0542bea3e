#include "core/math/intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/math/cellrecord.h"
#include "core/math/testing/vector_testing.h"

namespace {

TEST(SegmentPlane, ToleranceAtTheEnds) {
    const SVector n(0, 1, 0);
    double t = -1;
    SVector hit;
    // Nearly parallel: d . n = 0.005.
    EXPECT_FALSE(intersectSegmentPlane(SVector(0, 1, 0), SVector(10, 1.005, 0), SVector(), n, t, hit));
    // Ending 0.0005 short of the plane (t = 1.0005) still hits.
    EXPECT_TRUE(intersectSegmentPlane(SVector(0, 1, 0), SVector(0, 1 - 1 / 1.0005, 0), SVector(), n, t, hit));
    EXPECT_NEAR(t, 1.0005, 1e-12);
    EXPECT_FALSE(intersectSegmentPlane(SVector(0, 1, 0), SVector(0, 0.5, 0), SVector(), n, t, hit));  // t = 2
    EXPECT_TRUE(intersectSegmentPlane(SVector(2, 4, 0), SVector(2, -4, 0), SVector(), n, t, hit));
    EXPECT_EQ(t, 0.5);
    expectVector(hit, 2, 0, 0);
}

TEST(SegmentPlane, GeographicSegment) {
    const SPosition start = makePosition(162000, 300000, 1000);
    const SPosition end = makePosition(162000, 300000, -1000);
    double t;
    SPosition hit;
    EXPECT_TRUE(segmentPlaneIntersect(start, end, makePosition(162000, 300000, 0), SVector(0, 1, 0), t, hit));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(hit.altitude, 0);
    EXPECT_EQ(hit.reserved, 0);
    // Stops short of the plane: no tolerance here.
    EXPECT_FALSE(segmentPlaneIntersect(start, makePosition(162000, 300000, 1), makePosition(162000, 300000, 0),
                                       SVector(0, 1, 0), t, hit));
    // Level segment over a level plane.
    EXPECT_FALSE(segmentPlaneIntersect(start, makePosition(162010, 300000, 1000), makePosition(162000, 300000, 0),
                                       SVector(0, 1, 0), t, hit));
}

TEST(SegmentBox, EntersThroughTheNearFace) {
    const SVector lo(0, 0, 0), hi(1, 1, 1);
    struct Case {
        SVector start, end;
        bool hits;
        SVector point, normal;
    } cases[] = {
        {{-1, 0.5, 0.5}, {2, 0.5, 0.5}, true, {0, 0.5, 0.5}, {-1, 0, 0}},
        {{0.5, 3, 0.5}, {0.5, -3, 0.5}, true, {0.5, 1, 0.5}, {0, 1, 0}},
        {{0.5, 0.5, -2}, {0.5, 0.5, 0.0}, false, {}, {}},  // ends exactly on the face: t = 1
        {{0.5, 0.5, -2}, {0.5, 0.5, 0.1}, true, {0.5, 0.5, 0}, {0, 0, -1}},
        {{-1, 2, 0.5}, {2, 2, 0.5}, false, {}, {}},       // passes above
        {{0.5, 0.5, 0.5}, {3, 0.5, 0.5}, false, {}, {}},  // starts inside
        {{2, 0.5, 0.5}, {3, 0.5, 0.5}, false, {}, {}},    // moves away
    };
    for (const Case& c : cases) {
        SVector point(9, 9, 9), normal(9, 9, 9);
        EXPECT_EQ(segmentBoxIntersect(c.start, c.end, lo, hi, point, normal), c.hits)
            << c.start.x << " " << c.start.y << " " << c.start.z;
        if (c.hits) {
            expectVector(point, c.point.x, c.point.y, c.point.z);
            expectVector(normal, c.normal.x, c.normal.y, c.normal.z, 0);
        }
    }
}

TEST(SegmentBox, OverlapCountsAStartInsideAndHonoursTheLimit) {
    const SVector lo(0, 0, 0), hi(1, 1, 1);
    EXPECT_TRUE(segmentBoxOverlap(SVector(0.5, 0.5, 0.5), SVector(3, 0.5, 0.5), lo, hi, 1.0));
    EXPECT_TRUE(segmentBoxOverlap(SVector(-1, 0.5, 0.5), SVector(2, 0.5, 0.5), lo, hi, 0.5));  // t = 1/3
    EXPECT_FALSE(segmentBoxOverlap(SVector(-1, 0.5, 0.5), SVector(2, 0.5, 0.5), lo, hi, 0.3));
}

TEST(SegmentTriangle, KeepsTheNearestHit) {
    const SVector a(0, 0, 0), b(1, 0, 0), c(0, 0, 1);
    STriangleHit hit;
    EXPECT_TRUE(segmentTriangleIntersect(a, b, c, SVector(0.2, 1, 0.2), SVector(0.2, -1, 0.2), hit));
    EXPECT_EQ(hit.hasHit, 1);
    EXPECT_DOUBLE_EQ(hit.nearest, 0.5);
    expectVector(hit.point, 0.2, 0, 0.2);
    // (C - B) x (B - A) points up for this winding; the hit stores its negation.
    expectVector(hit.normal, 0, -1, 0);
    // A second triangle farther along does not replace it; a nearer one does.
    const SVector lower(0, -0.5, 0);
    EXPECT_FALSE(
        segmentTriangleIntersect(a + lower, b + lower, c + lower, SVector(0.2, 1, 0.2), SVector(0.2, -1, 0.2), hit));
    EXPECT_DOUBLE_EQ(hit.nearest, 0.5);
    const SVector upper(0, 0.5, 0);
    EXPECT_TRUE(
        segmentTriangleIntersect(a + upper, b + upper, c + upper, SVector(0.2, 1, 0.2), SVector(0.2, -1, 0.2), hit));
    EXPECT_DOUBLE_EQ(hit.nearest, 0.25);
}

TEST(SegmentTriangle, InsideTestOnEveryProjection) {
    struct Case {
        SVector a, b, c, start, end;
        bool hits;
    } cases[] = {
        // drops y
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.6, 1, 0.6}, {0.6, -1, 0.6}, false},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.5, 1, 0.5}, {0.5, -1, 0.5}, true},  // on the edge
        // drops x (a.first is 0 here)
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0.2, 0.2}, {-1, 0.2, 0.2}, true},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -0.2, 0.2}, {-1, -0.2, 0.2}, false},
        // drops z
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 1}, {0.3, 0.3, -1}, true},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.8, 0.3, 1}, {0.8, 0.3, -1}, false},
        // two largest components alike: |x| = |y| (a 45 degree slope running north-south),
        // |x| = |z| and |y| = |z|; a hit at (0.2, 0.2) of the triangle's own axes and a miss
        {{0, 0, 0}, {1, -1, 0}, {0, 0, 1}, {0.7, 0.3, 0.2}, {-0.3, -0.7, 0.2}, true},
        {{0, 0, 0}, {1, -1, 0}, {0, 0, 1}, {0.7, 0.3, 0.9}, {-0.3, -0.7, 0.9}, false},
        {{0, 0, 0}, {1, 0, -1}, {0, 1, 0}, {0.7, 0.2, 0.3}, {-0.3, 0.2, -0.7}, true},
        {{0, 0, 0}, {1, 0, -1}, {0, 1, 0}, {0.7, 0.9, 0.3}, {-0.3, 0.9, -0.7}, false},
        {{0, 0, 0}, {0, 1, -1}, {1, 0, 0}, {0.2, 0.7, 0.3}, {0.2, -0.3, -0.7}, true},
        {{0, 0, 0}, {0, 1, -1}, {1, 0, 0}, {0.9, 0.7, 0.3}, {0.9, -0.3, -0.7}, false},
    };
    for (const Case& c : cases) {
        STriangleHit hit;
        EXPECT_EQ(segmentTriangleIntersect(c.a, c.b, c.c, c.start, c.end, hit), c.hits)
            << c.start.x << " " << c.start.y << " " << c.start.z;
    }
}

// Vertices as the model layer keeps them: x, y, z floats at the start of each record.
struct Vertex {
    float x, y, z;
    float pad[5];
};
static_assert(sizeof(Vertex) == 32);

TEST(SegmentTriangles, ListKeepsTheNearestOrStopsAtTheFirst) {
    std::vector<Vertex> v;
    for (float y : {-0.5f, 0.5f, 0.0f}) {  // three stacked copies of one triangle
        v.push_back({0, y, 0, {}});
        v.push_back({1, y, 0, {}});
        v.push_back({0, y, 1, {}});
    }
    const std::uint16_t tris[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    STriangleHit hit;
    EXPECT_TRUE(segmentTrianglesIntersect(v.data(), tris, 3, SVector(0.2, 1, 0.2), SVector(0.2, -1, 0.2), hit));
    EXPECT_DOUBLE_EQ(hit.nearest, 0.25);  // the top one, though it comes second
    STriangleHit first;
    first.firstHitEnough = 1;
    EXPECT_TRUE(segmentTrianglesIntersect(v.data(), tris, 3, SVector(0.2, 1, 0.2), SVector(0.2, -1, 0.2), first));
    EXPECT_DOUBLE_EQ(first.nearest, 0.75);
    // A call that stores nothing reports false even with an earlier hit in the record.
    EXPECT_FALSE(segmentTrianglesIntersect(v.data(), tris, 3, SVector(5, 1, 5), SVector(5, -1, 5), hit));
    EXPECT_EQ(hit.hasHit, 1);
}

TEST(SegmentTriangles, OutcodesSkipTrianglesBeyondTheSegmentsBox) {
    // Degenerate NaN vertices would poison any test made; they sit above the box, so none is.
    const float nan = std::nanf("");
    struct Packed {
        float x, y, z;
    };
    const Packed above[] = {{0, 5, 0}, {1, 6, 0}, {nan, 7, nan}};
    const std::uint16_t tris[] = {0, 1, 2};
    STriangleHit hit;
    EXPECT_FALSE(segmentTrianglesIntersectStride(above, sizeof(Packed), tris, 1, SVector(0.2, 1, 0.2),
                                                 SVector(0.2, -1, 0.2), hit));
    EXPECT_EQ(hit.hasHit, 0);
}

SCellRecord flatCell(double altitude, int column, int row) {
    SCellRecord cell;
    cell.column = column;
    cell.row = row;
    cell.southWest = makePosition(0, 0, altitude);
    cell.southEast = makePosition(0, 100, altitude);
    cell.northWest = makePosition(100, 0, altitude);
    cell.northEast = makePosition(100, 100, altitude);
    cell.firstNormal = SVector(0, 1, 0);
    cell.secondNormal = SVector(0, 1, 0);
    return cell;
}

TEST(TerrainCell, TrianglesSplitAlongTheDiagonal) {
    const SCellRecord even = flatCell(0, 0, 0);
    // Even: u = v (south-west to north-east) splits the cell.
    EXPECT_TRUE(isInCellTriangle(0, 0, 0, makePosition(80, 20, 0), even));
    EXPECT_FALSE(isInCellTriangle(0, 0, 1, makePosition(80, 20, 0), even));
    EXPECT_TRUE(isInCellTriangle(0, 0, 1, makePosition(20, 80, 0), even));
    EXPECT_TRUE(isInCellTriangle(0, 0, 0, makePosition(50, 50, 0), even));  // the diagonal is shared
    EXPECT_TRUE(isInCellTriangle(0, 0, 1, makePosition(50, 50, 0), even));
    EXPECT_FALSE(isInCellTriangle(0, 0, 0, makePosition(150, 20, 0), even));
    // Odd: the other diagonal.
    EXPECT_TRUE(isInCellTriangle(1, 0, 0, makePosition(80, 80, 0), even));
    EXPECT_FALSE(isInCellTriangle(1, 0, 0, makePosition(20, 20, 0), even));
}

TEST(TerrainCell, GroundCellHits) {
    const SCellRecord cell = flatCell(100, 3, 4);
    SSegmentHit hit;
    hit.hasHit = 1;
    hit.object = &hit;
    clearSegmentHit(hit);
    EXPECT_EQ(hit.hasHit, 0);
    EXPECT_EQ(hit.nearest, 1.1);
    EXPECT_EQ(hit.object, nullptr);

    // Entirely above the highest corner: no test at all.
    EXPECT_FALSE(segmentGroundCellIntersect(makePosition(50, 20, 300), makePosition(60, 30, 101), cell, hit));
    // Beside the cell: tested, nothing found.
    EXPECT_TRUE(segmentGroundCellIntersect(makePosition(500, 20, 300), makePosition(500, 20, 0), cell, hit));
    EXPECT_EQ(hit.hasHit, 0);
    // Straight down through it.
    EXPECT_TRUE(segmentGroundCellIntersect(makePosition(70, 20, 300), makePosition(70, 20, 0), cell, hit));
    EXPECT_EQ(hit.hasHit, 1);
    EXPECT_NEAR(hit.nearest, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(hit.position.altitude, 100, 1e-9);
    expectVector(hit.normal, 0, 1, 0, 0);
    // A farther hit does not replace it.
    EXPECT_FALSE(segmentCellTriangleIntersect(makePosition(70, 20, 300), makePosition(70, 20, 200), 0, cell, hit));
}

}  // namespace
