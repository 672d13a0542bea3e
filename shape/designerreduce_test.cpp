/*
 * Checks the reducers, cleaning steps and welders by building tiny models, running one operation
 * and comparing corner lists and counts. All of it works on the one global model, so cases that
 * loop empty it first, and later steps of a test often build on what an earlier step left behind.
 * Removing a vertex renumbers the ones above it, which is why many expected corner lists differ
 * from the numbers a polygon was added with. The first fixture calls the operations directly,
 * while the screen fixture feeds keys to the ones that ask questions or show messages.
 */
#include "shape/designerreduce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shape/designer.h"
#include "shape/testing/designer_model.h"

namespace {

using designertesting::corners;
using designertesting::addPolygon;
using designertesting::vertex;

// Hands out the global model itself and not a copy, so what a test writes here is what the next
// reducer call works on.
SDesignerModel& reducerModel() { return designerModel; }

struct ReducerTest : designertesting::DesignerModelTest {
    // A flat unit square of two triangles sharing the edge 1-2.
    void square(const char* firstSource = "", const char* secondSource = "") {
        // The shared edge runs 1 to 2 in the first triangle and 2 to 1 in the second, so both wind
        // the same way and face +z.
        vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0);
        addPolygon({0, 1, 2}, firstSource);
        addPolygon({2, 1, 3}, secondSource);
    }
};
struct ReducerScreenTest : designertesting::DesignerScreenTest {};

TEST_F(ReducerTest, NeighboursMergeInTheSinglePassAndSeparatedOnesOnlyInTheFullPass) {
    square();
    reducePolygonsOnce(8.5f, false, -1);
    ASSERT_EQ(reducerModel().polygonCount, 1);
    // Vertex 3, the second triangle's own corner, goes in between 1 and 2, the ends of the shared
    // edge that disappears.
    EXPECT_EQ(corners(0), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_NEAR(polygonAngleSum(reducerModel().polygons[0]), 360, 1e-6);

    designertesting::emptyDesigner();
    square();
    vertex(5, 5, 5), vertex(6, 5, 5), vertex(5, 6, 5);
    // The second triangle is copied to slot 2 before slot 1 is overwritten. With a distant
    // triangle in between, the mergeable pair is no longer next to each other in the list.
    reducerModel().polygons[2] = reducerModel().polygons[1];
    reducerModel().polygonCount = 3;
    reducerModel().polygons[1] = DesignerPolygon{};
    reducerModel().polygons[1].vertexCount = 3;
    reducerModel().polygons[1].vertexIndex[0] = 4, reducerModel().polygons[1].vertexIndex[1] = 5;
    reducerModel().polygons[1].vertexIndex[2] = 6;
    // Writing the corners by hand does not set the plane, so it is computed here.
    computePolygonPlane(reducerModel().polygons[1]);
    reducePolygonsOnce(8.5f, false, -1);
    EXPECT_EQ(reducerModel().polygonCount, 3);
    reducePolygons(8.5f, false, -1);
    EXPECT_EQ(reducerModel().polygonCount, 2);
    EXPECT_EQ(reducerModel().polygonReducerPasses, 2);
}

// Each row varies one condition: differing source textures block a merge even when parts are
// ignored, while differing parts block it only when they are kept apart.
TEST_F(ReducerTest, TrianglesMergeOnlyWithEqualSourceTexturesAndPartsWhenKeptApart) {
    struct Case {
        const char *first, *second;
        int secondPart;
        bool keepPartsApart;
        int polygons;
    } const cases[] = {
        {"", "", 0, false, 1},
        {"a.raw", "a.raw", 0, false, 1},
        {"a.raw", "b.raw", 0, false, 2},
        {"", "", 1, false, 1},
        {"", "", 1, true, 2},
    };
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        square(c.first, c.second);
        // Set after the square is built, because its helper takes no part number.
        reducerModel().polygons[1].part = c.secondPart;
        reducePolygonsOnce(8.5f, c.keepPartsApart, -1);
        EXPECT_EQ(reducerModel().polygonCount, c.polygons) << c.first << "/" << c.second << " part " << c.secondPart;
    }
}

TEST_F(ReducerTest, VerticesMergeStrictlyWithinTheToleranceAndCountTheirPasses) {
    struct Case {
        float offset;
        int vertices;
    } const cases[] = {{0.05f, 3}, {0.1f, 4}, {0.0999f, 3}};
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(c.offset, c.offset, c.offset);
        addPolygon({0, 1, 2});
        addPolygon({3, 2, 1});
        reduceVertices(0.1f, -1, -1);
        EXPECT_EQ(reducerModel().vertexCount, c.vertices) << c.offset;
        // The count is 1 in each round because emptying the model also resets it. The call after
        // the loop runs without emptying, and so reaches 2.
        EXPECT_EQ(reducerModel().vertexReducerPasses, 1);
    }
    reduceVertices(0.1f, -1, -1);
    EXPECT_EQ(reducerModel().vertexReducerPasses, 2);
}

TEST_F(ReducerTest, TheVertexFirstInTheOrderOfXThenOfNumberIsTheOneKept) {
    // 0 and -0 are equal, so the lower number is kept; of the others the lesser x, either sign.
    vertex(0.0f, 0, 0), vertex(-0.0f, 0, 0);
    // The higher number survives in both of these pairs, as -3.05 lies below -3 and 1.95 below 2.
    vertex(-3, 5, 5), vertex(-3.05f, 5, 5);
    vertex(2, 1, 1), vertex(1.95f, 1, 1);
    addPolygon({0, 2, 4});
    addPolygon({1, 3, 5});
    reduceVertices(0.1f, -1, -1);
    ASSERT_EQ(reducerModel().vertexCount, 3);
    // An equality test could not tell 0 from -0, so the sign bit shows which of the two was kept.
    EXPECT_FALSE(std::signbit(reducerModel().vertices[0].x));
    // The survivors 0, 3 and 5 close up to 0, 1 and 2 in order of number. In order of x, -3.05
    // would have come first.
    EXPECT_EQ(reducerModel().vertices[1].x, -3.05f);
    EXPECT_EQ(reducerModel().vertices[2].x, 1.95f);
}

TEST_F(ReducerTest, TheNormalTestKeepsVerticesOfFacingPolygonsApart) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    vertex(0, 0, 0.01f), vertex(0, 1, 0.01f), vertex(1, 0, 0.01f);
    addPolygon({0, 1, 2});
    addPolygon({3, 4, 5});  // the other way round
    // The two normals point 180 degrees apart, beyond the 90 allowed, so the pairs stay separate
    // although only 0.01 lies between them.
    reduceVertices(0.1f, 90, -1);
    EXPECT_EQ(reducerModel().vertexCount, 6);
    reduceVertices(0.1f, -1, -1);
    EXPECT_EQ(reducerModel().vertexCount, 3);
}

TEST_F(ReducerTest, CleaningStepsRemoveDegenerateRepeatedDuplicateAndUnused) {
    // Points on a parabola: no three of them lie on a line, so only a repeated corner can make a
    // triangle here degenerate.
    for (int i = 0; i < 9; ++i) vertex(static_cast<float>(i), static_cast<float>(i * i), 0);
    addPolygon({4, 4, 7});
    addPolygon({1, 2, 2, 3});
    addPolygon({1, 2, 3});
    addPolygon({5, 6, 8});
    removeDegenerateTriangles();
    ASSERT_EQ(reducerModel().polygonCount, 3);
    // Has to run before the duplicate step: 1, 2, 2, 3 matches the next polygon only once it has
    // shrunk to 1, 2, 3.
    removeRepeatedCorners();
    EXPECT_EQ(corners(0), (std::vector<int>{1, 2, 3}));
    removeDuplicatePolygons(false);
    ASSERT_EQ(reducerModel().polygonCount, 2);
    removeUnusedVertices();
    // Vertices 0, 4 and 7 are used by no remaining polygon. The other six close up, so 5, 6, 8
    // become 3, 4, 5.
    EXPECT_EQ(reducerModel().vertexCount, 6);
    EXPECT_EQ(corners(1), (std::vector<int>{3, 4, 5}));
    EXPECT_FLOAT_EQ(reducerModel().vertices[5].x, 8);
}

TEST_F(ReducerTest, WheelOfFourTrianglesBecomesOneQuadOfTheRim) {
    vertex(1, 1, 0), vertex(-1, 1, 0), vertex(-1, -1, 0), vertex(1, -1, 0);  // rim
    vertex(0, 0, 0);                                                         // centre
    // Triangle k covers the rim edge from k + 1 back to k, with the centre as its middle corner;
    // the modulo closes the wheel at the last one.
    for (int k = 0; k < 4; ++k) addPolygon({(k + 1) % 4, 4, k});
    ASSERT_EQ(wheelReducePolygon(0), 0);
    ASSERT_EQ(reducerModel().polygonCount, 1);
    EXPECT_EQ(corners(0), (std::vector<int>{0, 1, 2, 3}));
    // The centre has no polygon left and is removed with the merge.
    EXPECT_EQ(reducerModel().vertexCount, 4);
    // The corners carry their texture coordinates: rim vertex k came from position 2 of triangle k.
    EXPECT_FLOAT_EQ(reducerModel().polygons[0].u[1], 20);
}

TEST_F(ReducerTest, ClickedQuadsMergeIntoOneWithoutTheirStraightCorners) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(2, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0), vertex(2, 1, 0);
    addPolygon({0, 1, 4, 3});
    addPolygon({1, 2, 5, 4});
    addPolygon({3, 4, 5});  // shares one vertex pair with neither in the merge
    ASSERT_TRUE(mergeClickedPolygons(0, 1, 0.2f, false));
    ASSERT_EQ(reducerModel().polygonCount, 2);
    // The joint outline has six corners, but 1 and 4 lie in the middle of straight sides and are
    // dropped, leaving 0, 2, 5 and 3.
    EXPECT_EQ(reducerModel().polygons[0].vertexCount, 4);
    EXPECT_NEAR(polygonAngleSum(reducerModel().polygons[0]), 360, 1e-4);
    // Two triangles make a quad here only through the reducers, not the merger.
    designertesting::emptyDesigner();
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0);
    addPolygon({0, 1, 2});
    addPolygon({2, 1, 3});
    EXPECT_FALSE(mergeClickedPolygons(0, 1, 0.2f, false));
    EXPECT_EQ(reducerModel().polygonCount, 2);
}

TEST_F(ReducerTest, AttachAndDetachMoveCornersBetweenSharedAndOwnVertices) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0);
    addPolygon({0, 1, 2});
    addPolygon({2, 1, 3});
    detachPolygon(1);
    // Corners 2 and 1 were shared with the first polygon, so they get the new vertices 4 and 5.
    EXPECT_EQ(corners(1), (std::vector<int>{4, 5, 3}));  // vertex 3 was its own
    EXPECT_EQ(reducerModel().vertexCount, 6);
    // Corners go to the highest-numbered vertex in reach, which may be their own.
    attachPolygon(1, 0.01f);
    EXPECT_EQ(corners(1), (std::vector<int>{4, 5, 3}));
    attachPolygon(0, 0.01f);
    // Corners 1 and 2 move to the copies 5 and 4 at the same places. The old 1 and 2 are then
    // unused and removed, so 3, 4, 5 become 1, 2, 3 and both corner lists change.
    EXPECT_EQ(corners(0), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(corners(1), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(reducerModel().vertexCount, 4);
}

TEST_F(ReducerScreenTest, WeldersAskForTheirPointsAndStayWithinTheTolerance) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(0.005f, 0, 0), vertex(1, 1, 0);
    addPolygon({0, 1, 2});
    addPolygon({3, 1, 4});
    // The keys give the corner to move and then its target: 3 moves to 0, which lies 0.005 away.
    // Old vertex 3 is removed, so corner 4 becomes 3.
    ASSERT_TRUE(typed("3,0\r", [] { weldPolygonCorner(1, 0.01f); }));
    EXPECT_EQ(corners(1), (std::vector<int>{0, 1, 3}));  // the spare vertex went
    // The space after the return dismisses the message.
    ASSERT_TRUE(typed("2,0\r ", [] { weldPolygonCorner(1, 0.01f); }));  // "Point not on polygon."
    ASSERT_TRUE(typed("7\r ", [] { weldVertices(0.01f); }));            // "Invalid point."
    // Becomes vertex 4, only 0.001 from vertex 3, so welding to 3 takes it over and the count
    // falls back to 4.
    vertex(1.001f, 1, 0);
    addPolygon({4, 2, 1});
    ASSERT_TRUE(typed("3\r", [] { weldVertices(0.01f); }));
    EXPECT_EQ(corners(2), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(reducerModel().vertexCount, 4);
}

TEST_F(ReducerScreenTest, WheelRefusalsLeaveTheModelAsItWas) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0), vertex(2, 2, 0);
    addPolygon({0, 1, 4, 3, 2});
    addPolygon({0, 1, 2});
    // The space dismisses the refusal's message.
    ASSERT_TRUE(typed(" ", [] { EXPECT_EQ(wheelReducePolygon(0), -1); }));
    ASSERT_TRUE(typed(" ", [] { EXPECT_EQ(wheelReducePolygon(1), -1); }));  // alone on its plane
    EXPECT_EQ(reducerModel().polygonCount, 2);
}

TEST_F(ReducerScreenTest, MenuEntriesAskForThePassToleranceAndParts) {
    auto square = [](int secondPart) {
        designertesting::emptyDesigner();
        vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0);
        addPolygon({0, 1, 2});
        addPolygon({2, 1, 3}, "", secondPart);
    };
    square(1);
    ASSERT_TRUE(typed("1\r\rn\r ", runPolygonReducerMenu));  // parts kept apart
    EXPECT_EQ(reducerModel().polygonCount, 2);
    EXPECT_TRUE(shown("Original polygons: 2    New total: 2\n\nTotal passes: 1\n\nHit a key..."));
    square(1);
    // Blank answers take the defaults.
    ASSERT_TRUE(typed("2\r\r\r\r", runPolygonReducerMenu));  // single pass, parts ignored
    EXPECT_EQ(reducerModel().polygonCount, 1);
    ASSERT_TRUE(typed("\x1b", runPolygonReducerMenu));
    // Becomes vertex 4 beside the merged square. It lies 0.05 from vertex 0 on each axis, within
    // the typed .1, so the two merge and four vertices remain.
    vertex(0.05f, 0.05f, 0.05f);
    addPolygon({4, 1, 2});
    ASSERT_TRUE(typed(".1\rn\r\r", runVertexReducerMenu));
    EXPECT_EQ(reducerModel().vertexCount, 4);
}

}  // namespace
