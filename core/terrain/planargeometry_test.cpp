/*
 * Checks the planar geometry against hand-worked points, mostly from tables of named cases that
 * one loop runs through. Out parameters start at values no case would produce, such as 99, so that
 * the tables also pin down which coordinates a function leaves untouched. Many cases sit just on
 * either side of a limit: the 1 % slack beyond a segment's ends, the parallel margin, or a box
 * corner narrowly missed. The upright segment has a test of its own because it ends in a fatal
 * error instead of an answer.
 */
#include "core/terrain/planargeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/testing/fatal_testing.h"

namespace {

// Absolute tolerance for results worked out in doubles; the distance tests use a wider one because
// that result is a float.
constexpr double kPlanarTolerance = 1e-9;

// Compares y as well, so a height that is wrongly written or wrongly kept fails the test too.
void expectPlanarPoint(const SVector& got, const SVector& want) {
    EXPECT_NEAR(got.x, want.x, kPlanarTolerance);
    EXPECT_NEAR(got.y, want.y, kPlanarTolerance);
    EXPECT_NEAR(got.z, want.z, kPlanarTolerance);
}

// Any record with x and z will do, as polygon vertices are not vectors.
struct PlainVertex {
    double x, y, z;
    int mark;
};

// The height of 9 in b must not matter. For c = (1, 3) the sum is 4 * 3 - 1 * 0 = 12, twice the
// area of a triangle with base 4 and height 3.
TEST(Orientation, PositiveToTheLeftTwiceTheArea) {
    const PlainVertex a{0, 0, 0, 0}, b{4, 9, 0, 0};
    EXPECT_DOUBLE_EQ(orientation(a, b, PlainVertex{1, 0, 3, 0}), 12.0);
    EXPECT_DOUBLE_EQ(orientation(a, b, PlainVertex{1, 0, -3, 0}), -12.0);
    EXPECT_DOUBLE_EQ(orientation(a, b, PlainVertex{8, 5, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(orientation(SVector{0, 0, 0}, SVector{0, 0, 4}, SVector{-3, 0, 1}), 12.0);
}

// Row of the segment table. The expected parameter and point are compared even when meets is
// false, since a miss may or may not have written them.
struct SegmentCase {
    const char* name;
    SVector a, b, c, d;
    bool meets;
    double parameter;
    SVector point;  // the out point starts at (99, 99, 99): coordinates a case does not set stay so
};

// The false rows come in two kinds. Those refused by the range or side tests leave the parameter
// at -1 and the point untouched. The one 4 % beyond the end is refused last, with its parameter of
// 12.5 / 12 and its point already written.
TEST(IntersectSegments, FollowsTheEdgeRules) {
    const SegmentCase cases[] = {
        {"vertical cd crosses the middle", {0, 1, 0}, {10, 1, 0}, {5, 0, -5}, {5, 0, 5}, true, 0.5, {5, 99, 0}},
        {"slopes cross the middle", {0, 0, 0}, {10, 0, 4}, {0, 0, 4}, {10, 0, 0}, true, 0.5, {5, 99, 2}},
        // As long in x as in z: the parameter is 0 whatever the point.
        {"45 degree segments", {0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, true, 0.0, {5, 99, 5}},
        {"vertical ab", {2, 0, 0}, {2, 0, 10}, {0, 0, 4}, {4, 0, 6}, true, 0.5, {2, 99, 5}},
        {"within 1 % beyond the end",
         {0, 0, 0},
         {10, 0, 2},
         {9.1, 0, 3},
         {11.1, 0, 1},
         true,
         12.1 / 12.0,
         {12.1 / 1.2, 99, 12.1 / 6.0}},
        {"4 % beyond the end",
         {0, 0, 0},
         {10, 0, 2},
         {9.5, 0, 3},
         {11.5, 0, 1},
         false,
         12.5 / 12.0,
         {12.5 / 1.2, 99, 12.5 / 6.0}},
        {"horizontal cd just past the end",
         {0, 0, 0},
         {10, 0, 0},
         {10.1, 0, -1},
         {10, 0, 1},
         true,
         1.005,
         {10.05, 99, 0}},
        // Meeting at an end or touching a vertex counts as meeting: the point is the shared vertex.
        {"shared end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {15, 0, 5}, true, 1.0, {10, 99, 0}},
        {"cd ends on ab", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 0, 5}, true, 0.5, {5, 99, 0}},
        {"shared start", {0, 0, 0}, {10, 0, 3}, {0, 0, 0}, {-4, 0, 5}, true, 0.0, {0, 99, 0}},
        // Collinear overlap: the end of c-d that comes first along a-b, copied whole.
        {"collinear overlap", {0, 0, 0}, {10, 0, 0}, {8, 3, 0}, {3, 7, 0}, true, 0.3, {3, 7, 0}},
        {"cd on one side", {0, 0, 0}, {10, 0, 10}, {1, 0, 5}, {4, 0, 9}, false, -1.0, {99, 99, 99}},
        {"parallel beside", {0, 0, 0}, {10, 0, 1}, {0, 0, 0.5}, {10, 0, 1.5}, false, -1.0, {99, 99, 99}},
        {"x ranges apart", {0, 0, 0}, {10, 0, 0}, {10.05, 0, -1}, {10.05, 0, 1}, false, -1.0, {99, 99, 99}},
        {"z ranges apart", {0, 0, 0}, {10, 0, 0}, {2, 0, 1}, {8, 0, 3}, false, -1.0, {99, 99, 99}},
    };
    for (const SegmentCase& t : cases) {
        // Adds the case name to a failure message, as the loop shares its assertions between the
        // rows.
        SCOPED_TRACE(t.name);
        // Neither -1 nor an expected result, so a row wanting -1 proves that the function wrote
        // it.
        double parameter = 42.0;
        SVector point{99, 99, 99};
        EXPECT_EQ(intersectSegments(t.a, t.b, t.c, t.d, parameter, point), t.meets);
        EXPECT_NEAR(parameter, t.parameter, kPlanarTolerance);
        expectPlanarPoint(point, t.point);
    }
}

// With both segments at x = 2 the function supplies x and y but takes z from the point passed in.
// A z of 4 on a leg from 0 to 10 gives the parameter 0.4, and a z of 20 gives 2.0, which lies
// outside the slack.
TEST(IntersectSegments, BothAlongZTakeTheirZFromTheOutPoint) {
    const SVector a{2, 5, 0}, b{2, 5, 10}, c{2, 0, 3}, d{2, 0, 8};
    double parameter;
    SVector point{0, 0, 4};
    EXPECT_TRUE(intersectSegments(a, b, c, d, parameter, point));
    EXPECT_NEAR(parameter, 0.4, kPlanarTolerance);
    expectPlanarPoint(point, {2, 5, 4});
    point = {0, 0, 20};
    EXPECT_FALSE(intersectSegments(a, b, c, d, parameter, point));
    EXPECT_NEAR(parameter, 2.0, kPlanarTolerance);
}

struct LineCase {
    const char* name;
    SVector p0, p1, q0, q1;
    bool meets;
    SVector point;
};

// Lines, unlike segments, may meet outside the given points: (0, 0)-(1, 1) and (10, 0)-(9, 1) meet
// at (5, 5). In the margin case the slope is 1 in 100, whose cosine of about 0.99995 exceeds the
// limit of 0.9999. Refused rows must leave the point at 99.
TEST(IntersectLines, MeetsUnlessNearlyParallel) {
    const LineCase cases[] = {
        {"vertical q", {0, 3, 0}, {10, 3, 0}, {5, 3, -5}, {5, 3, 5}, true, {5, 0, 0}},
        {"vertical p", {-2, 0, 0}, {-2, 0, 10}, {10, 0, 13}, {0, 0, 13}, true, {-2, 0, 13}},
        {"sloped", {0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, true, {5, 0, 5}},
        {"beyond the given points", {0, 0, 0}, {1, 0, 1}, {10, 0, 0}, {9, 0, 1}, true, {5, 0, 5}},
        {"parallel", {0, 0, 0}, {10, 0, 1}, {0, 0, 5}, {10, 0, 6}, false, {99, 99, 99}},
        {"opposite directions", {0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}, false, {99, 99, 99}},
        {"within the parallel margin", {0, 0, 0}, {100, 0, 0}, {0, 0, 1}, {100, 0, 2}, false, {99, 99, 99}},
        {"both along z", {0, 0, 0}, {0, 0, 10}, {5, 0, 0}, {5, 0, -10}, false, {99, 99, 99}},
    };
    for (const LineCase& t : cases) {
        SCOPED_TRACE(t.name);
        SVector point{99, 99, 99};
        EXPECT_EQ(intersectLines(t.p0, t.p1, t.q0, t.q1, point), t.meets);
        expectPlanarPoint(point, t.point);
    }
}

// On a leg 10 long the slack is 0.1, so feet at x = 10.05 and -0.05 are accepted, while those at
// 10.2 and -0.2 are refused.
TEST(DistanceToSegment, MeasuresTheHorizontalPerpendicular) {
    struct Case {
        const char* name;
        SVector p;
        bool found;
        float distance;
    };
    const SVector a{0, 0, 0}, b{10, 0, 0};
    const Case cases[] = {
        {"beside the middle", {5, 0, 3}, true, 3.0f},
        {"height is ignored", {5, 7, -4}, true, 4.0f},
        {"within 1 % beyond the end", {10.05, 0, 3}, true, 3.0f},
        {"within 1 % before the start", {-0.05, 0, -2}, true, 2.0f},
        {"beyond the end", {10.2, 0, 3}, false, -1.0f},
        {"before the start", {-0.2, 0, 3}, false, -1.0f},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // A refused case must leave this value as it is, which is why those rows expect -1.
        float distance = -1.0f;
        EXPECT_EQ(distanceToSegment(a, b, t.p, distance), t.found);
        EXPECT_NEAR(distance, t.distance, 1e-5);
    }
    // A segment along z makes the foot's place be measured on z instead of x.
    float distance = -1.0f;
    EXPECT_TRUE(distanceToSegment({0, 0, 0}, {0, 0, 10}, {-2, 0, 5}, distance));
    EXPECT_NEAR(distance, 2.0f, 1e-5);
    EXPECT_FALSE(distanceToSegment({1, 2, 3}, {1, 2, 3}, {0, 0, 0}, distance));
}

// The ends differ in y alone, so the segment passes the check for equal ends, yet it has no
// horizontal direction to build a perpendicular from. The line intersection then fails and the
// function stops with its message.
TEST(DistanceToSegment, UprightSegmentIsFatal) {
    float distance;
    EXPECT_FATAL(distanceToSegment({1, 0, 1}, {1, 10, 1}, {4, 0, 5}, distance), "Intersection expected");
}

// North then west gives a cross product of 100 over lengths of 10 and 10, so atan2(1, 0), a
// quarter turn to the left.
TEST(TurnAngle, SignedLeftPositive) {
    struct Case {
        const char* name;
        SVector p0, p1, p2;
        double angle;
    };
    const double pi = std::numbers::pi;
    // The empty first leg expects the float constant, which differs from pi by about 9e-8, more
    // than the tolerance allows.
    const Case cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 10}, {0, 0, 25}, 0.0},
        {"left, north to west", {0, 0, 0}, {0, 0, 10}, {-10, 0, 10}, pi / 2},
        {"right, north to east", {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, -pi / 2},
        {"left, east to north", {0, 0, 0}, {5, 0, 0}, {5, 0, 3}, pi / 2},
        {"half left", {0, 0, 0}, {0, 0, 10}, {-5, 0, 15}, pi / 4},
        {"empty first leg", {3, 0, 3}, {3, 0, 3}, {10, 0, 0}, static_cast<double>(3.1415927f)},
        {"empty second leg", {0, 0, 0}, {4, 0, 4}, {4, 0, 4}, 0.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_NEAR(turnAngle(t.p0, t.p1, t.p2), t.angle, kPlanarTolerance);
    }
    // Turning back is a half turn either way round.
    EXPECT_NEAR(std::fabs(turnAngle({0, 0, 0}, {0, 0, 10}, {0, 0, 2})), pi, kPlanarTolerance);
}

// The climb of 4 in the first leg must neither tilt nor shorten the result. The last leg is
// upright, so its perpendicular is zero and stays zero whatever length is asked for.
TEST(HorizontalPerpendicular, PointsLeftWithTheLength) {
    SVector out{9, 9, 9};
    // The returned reference must be the out argument itself, so that calls can be nested in
    // expressions.
    EXPECT_EQ(&horizontalPerpendicular(out, {1, 0, 1}, {1, 4, 6}, 2.0f), &out);
    expectPlanarPoint(out, {-2, 0, 0});
    horizontalPerpendicular(out, {0, 0, 0}, {3, 0, 0}, 0.5f);
    expectPlanarPoint(out, {0, 0, 0.5});
    horizontalPerpendicular(out, {2, 0, 2}, {2, 5, 2}, 3.0f);
    expectPlanarPoint(out, {0, 0, 0});
}

// At the right-hand corner the first leg moves to x = -2 and the second to z = 13, so they meet at
// (-2, 13). The straight row gives a second width of 5 to show that it is ignored.
TEST(OffsetCorner, ShiftsBothLegsLeft) {
    struct Case {
        const char* name;
        SVector p1, p2, p3;
        float width1, width2;
        SVector corner;
    };
    const Case cases[] = {
        {"straight", {0, 0, 0}, {0, 0, 10}, {0, 0, 20}, 2.0f, 5.0f, {-2, 0, 10}},
        {"right angle to the right", {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, 2.0f, 3.0f, {-2, 0, 13}},
        {"right angle to the left", {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, 1.0f, 2.0f, {8, 0, 1}},
        // Not straight by the orientation, yet too close to parallel to intersect.
        {"nearly straight", {0, 0, 0}, {0, 0, 10}, {0.005, 0, 20}, 2.0f, 2.0f, {-2, 0, 10}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        SVector out{99, 99, 99};
        EXPECT_EQ(&offsetCorner(out, t.p1, t.p2, t.p3, t.width1, t.width2), &out);
        expectPlanarPoint(out, t.corner);
    }
}

// In the top and bottom case the first cut moves a to z = 3, and the second cut then starts from
// that moved end: 3 + (6 - 3) * 10 / 15 = 5.
TEST(ClipSegmentToBox, CutsToTheFaces) {
    struct Case {
        const char* name;
        SVector a, b;
        bool inside;
        SVector clippedA, clippedB;
    };
    // In the last row a is cut at x = 0 and lands at z of about 10.7, above the box like b, so the
    // answer is false with a already moved.
    const Case cases[] = {
        {"diagonal through", {-5, 5, -5}, {15, 5, 15}, true, {0, 5, 0}, {10, 5, 10}},
        {"through top and bottom", {5, -5, 2}, {5, 15, 6}, true, {5, 0, 3}, {5, 10, 5}},
        {"one end inside", {5, 5, 5}, {25, 5, 5}, true, {5, 5, 5}, {10, 5, 5}},
        {"wholly inside", {1, 2, 3}, {4, 5, 6}, true, {1, 2, 3}, {4, 5, 6}},
        {"corner to corner", {0, 0, 0}, {10, 10, 10}, true, {0, 0, 0}, {10, 10, 10}},
        {"beside", {20, 5, 0}, {30, 5, 10}, false, {20, 5, 0}, {30, 5, 10}},
        {"above", {2, 11, 2}, {8, 12, 8}, false, {2, 11, 2}, {8, 12, 8}},
        // Passes the corner outside: found only after the first cut.
        {"past the corner", {-5, 5, 8}, {8, 5, 15}, false, {0, 5, 15 - 7.0 * 8 / 13}, {8, 5, 15}},
    };
    const SVector lo{0, 0, 0}, hi{10, 10, 10};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Copies, because the function moves the ends in place and the table is const.
        SVector a = t.a, b = t.b;
        EXPECT_EQ(clipSegmentToBox(a, b, lo, hi), t.inside);
        expectPlanarPoint(a, t.clippedA);
        expectPlanarPoint(b, t.clippedB);
    }
}

}  // namespace
