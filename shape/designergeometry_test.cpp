/*
 * Checks the geometry cores by calling them directly on small hand-made models, and the prompt
 * commands by feeding them typed answers. Both kinds act on one global model, so a test builds
 * vertices and polygons, runs a command, then reads the tables back. Vertices are numbered in the
 * order they are added, and the expected corner lists depend on that order. Loops over cases empty
 * the model first, because counts and indices would otherwise carry over from the case before.
 */
#include "shape/designergeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shape/designer.h"
#include "shape/testing/designer_model.h"

namespace {

using designertesting::corners;
using designertesting::addPolygon;
using designertesting::vertex;

SDesignerModel& geometryModel() { return designerModel; }

// The default tolerance absorbs rounding from rotations and divisions; the index in the message
// tells apart several calls in one test.
void expectVertex(int index, float x, float y, float z, float tolerance = 1e-4f) {
    const DesignerVertex& v = geometryModel().vertices[index];
    EXPECT_NEAR(v.x, x, tolerance) << "vertex " << index;
    EXPECT_NEAR(v.y, y, tolerance) << "vertex " << index;
    EXPECT_NEAR(v.z, z, tolerance) << "vertex " << index;
}

// Tests of the cores use the first fixture; those that need typed answers use the second, which
// supplies typed().
struct GeometryTest : designertesting::DesignerModelTest {};
struct GeometryPromptTest : designertesting::DesignerScreenTest {};

TEST_F(GeometryTest, BoxSidesAddTheirQuadsInTheirCornerOrders) {
    struct Case {
        char sides;
        int polygons;
        std::vector<int> first;
    } const cases[] = {{'B', 12, {0, 1, 5, 4}}, {'I', 6, {0, 1, 5, 4}}, {'O', 6, {1, 0, 4, 5}}, {'X', 0, {}}};
    // Every case expects eight vertices, even 'X', which adds no faces. The checks after the loop
    // therefore read the corners left by that last case: half of 2, 4, 6 gives offsets of 1, 2 and
    // 3 from the centre.
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        const float size[3] = {2, 4, 6}, centre[3] = {0, 0, 0};
        ASSERT_TRUE(addBox(size, centre, c.sides));
        EXPECT_EQ(geometryModel().vertexCount, 8) << c.sides;
        EXPECT_EQ(geometryModel().polygonCount, c.polygons) << c.sides;
        if (c.polygons) {
            EXPECT_EQ(corners(0), c.first) << c.sides;
        }
    }
    expectVertex(0, 1, -2, 3);
    expectVertex(2, -1, -2, -3);
    expectVertex(6, -1, 2, -3);
}

TEST_F(GeometryTest, OutsideBoxFacesPointAwayFromTheCentre) {
    const float size[3] = {2, 2, 2}, centre[3] = {5, 0, 0};
    ASSERT_TRUE(addBox(size, centre, 'O'));
    for (int i = 0; i < geometryModel().polygonCount; ++i) {
        const DesignerPolygon& p = geometryModel().polygons[i];
        const DesignerVertex& v = geometryModel().vertices[p.vertexIndex[0]];
        // The dot product of the normal with the offset from the centre (5, 0, 0) is positive only
        // when the face looks outwards. One corner is enough, since every point of a flat face
        // gives the same product.
        EXPECT_GT(p.normalX * (v.x - 5) + p.normalY * v.y + p.normalZ * v.z, 0) << "face " << i;
        EXPECT_EQ(p.kind, 1);
    }
}

TEST_F(GeometryTest, SweepMakesRingsOfTheProfileAndQuadsBetweenThem) {
    vertex(0, 0, 0);  // centre
    vertex(2, 1, 0);
    vertex(3, 2, 0);
    const int onePoint[2] = {0, 1};
    ASSERT_TRUE(addSweep('Y', onePoint, 2, 4, 'B'));
    // Four sections make five rings, the extra one closing the sweep. A profile of one point gives
    // one vertex a ring and nothing to join, hence no polygons.
    EXPECT_EQ(geometryModel().vertexCount, 3 + 5);
    EXPECT_EQ(geometryModel().polygonCount, 0);
    expectVertex(3, 0, 1, 2);  // the first ring lies a step round
    expectVertex(7, 0, 1, 2);  // the last ring closes over the first

    designertesting::emptyDesigner();
    vertex(0, 0, 0), vertex(2, 1, 0), vertex(3, 2, 0);
    const int twoPoints[3] = {0, 1, 2};
    ASSERT_TRUE(addSweep('Y', twoPoints, 3, 4, 'B'));
    // Two points on each of five rings add ten vertices, and four gaps with one quad on each side
    // make eight polygons. V(ring, point) is vertex 3 + 2 * ring + point, so V(1,1) is 6.
    EXPECT_EQ(geometryModel().vertexCount, 3 + 10);
    EXPECT_EQ(geometryModel().polygonCount, 8);
    // Inside V(1,0) V(1,1) V(0,1) V(0,0), then outside V(0,0) V(0,1) V(1,1) V(1,0).
    EXPECT_EQ(corners(0), (std::vector<int>{5, 6, 4, 3}));
    EXPECT_EQ(corners(1), (std::vector<int>{3, 4, 6, 5}));
    const int badPoint[2] = {0, 99};
    EXPECT_FALSE(addSweep('X', badPoint, 2, 4, 'B'));
}

TEST_F(GeometryTest, CentreGroundAndRealignMoveEveryVertex) {
    vertex(2, 1, -1);
    vertex(6, 3, 5);
    // Axis -1 centres all three axes: the midpoint (4, 2, 2) is subtracted from both vertices.
    centreVertices(-1, -1, -1);
    expectVertex(0, -2, -1, -3);
    expectVertex(1, 2, 1, 3);
    // With two points the chosen axis measures between them.
    vertex(0, 0, 0);
    // Vertices 2 and 1 have x 0 and 2, so everything moves by -1. The whole model spans -2 to 2 in
    // x, and centring on that would have moved nothing.
    centreVertices(0, 2, 1);
    EXPECT_NEAR(geometryModel().vertices[2].x, -1, 1e-5);
    groundVertices();
    EXPECT_NEAR(geometryModel().vertices[0].y, 0, 1e-5);
    EXPECT_NEAR(geometryModel().vertices[1].y, 2, 1e-5);

    designertesting::emptyDesigner();
    vertex(1, 0, 0);
    vertex(0, 1, 0);
    realignVertices(0, 0, 16000);  // snapped to a quarter turn
    expectVertex(0, 0, 0, -1);
    expectVertex(1, 0, 1, 0);
    // This turns the model as the heading left it. 16384 is exactly a quarter of the 65536 units
    // in a full turn.
    realignVertices(16384, 0, 0);
    expectVertex(1, 0, 0, 1);
}

TEST_F(GeometryTest, SizingMultipliesByTheDistanceOverTheExtent) {
    struct Case {
        int scaled, measured;
        float distance;
        int minPoint, maxPoint;
        bool done;
        float x1, y1;
    } const cases[] = {
        {7, 0, 20, -1, -1, true, 10, 4},   // -5..5 to 20 doubles everything
        {1, 0, 20, -1, -1, true, 10, 2},   // one axis only
        {7, 0, 5, 0, 2, true, 5, 2},       // measured between vertices 0 and 2 (-5..0)
        {7, 1, 5, -1, -1, false, 5, 2},    // no extent in y: refused
        {7, 0, 5, 0, 7, false, 5, 2},      // a point that is not a vertex
    };
    // The third case has a factor of 5 / 5 = 1, so it succeeds yet leaves the same coordinates as
    // the two refusals; only the returned value separates them.
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        vertex(-5, 2, 0);
        vertex(5, 2, 0);
        vertex(0, 2, 1);
        EXPECT_EQ(sizeToDistance(c.scaled, c.measured, c.distance, c.minPoint, c.maxPoint), c.done);
        expectVertex(1, c.x1, c.y1, 0);
    }
}

TEST_F(GeometryTest, StadiumScalesXAndZAndYByTheirMean) {
    vertex(2, 4, 0);
    vertex(0, 4, 5);
    // The factors are 4 / 2 and 15 / 5; y takes their mean, 2.5, so 4 becomes 10.
    ASSERT_TRUE(stadiumScale(0, 1, 4, 15));  // fx 2, fz 3
    expectVertex(0, 4, 10, 0);
    expectVertex(1, 0, 10, 15);
    EXPECT_FALSE(stadiumScale(1, 1, 4, 15));  // x of the X point is 0
}

TEST_F(GeometryTest, SphereGeneratorsBuildBandsOfTexturedQuads) {
    ASSERT_TRUE(buildGlobe(4, 2, 1));
    // Quads share no vertices here: 12 quads of four corners make 48, from 4 headings times 3
    // bands for a pitch count of 2.
    EXPECT_EQ(geometryModel().vertexCount, 48);
    EXPECT_EQ(geometryModel().polygonCount, 12);
    const DesignerPolygon& first = geometryModel().polygons[0];
    EXPECT_EQ(corners(0), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(first.kind, 2);
    EXPECT_STREQ(first.textureName, "rustplat.raw");
    expectVertex(0, 0, 1, 0);   // A: heading 0, pitch 90
    expectVertex(3, -1, 0, 0);  // D: pitch 180, beyond the pole
    EXPECT_NEAR(first.u[3], 0, 1e-4);
    EXPECT_NEAR(first.v[3], 256, 1e-3);  // A: t = (90 + 90) / 180
    EXPECT_NEAR(first.v[0], 384, 1e-3);  // D's t = 270 / 180, unclamped on the globe

    ASSERT_TRUE(buildShell(4, 2, 1));
    EXPECT_EQ(geometryModel().vertexCount, 48);
    // Unlike the globe, whose v reaches 384, the shell keeps v within 4 to 251.
    for (int i = 0; i < geometryModel().polygonCount; ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(geometryModel().polygons[i].v[k], 4);
            EXPECT_LE(geometryModel().polygons[i].v[k], 251);
        }
    ASSERT_TRUE(buildOctants(2, 1, 1));
    EXPECT_EQ(geometryModel().polygonCount, 8 * 2 * 2);
    EXPECT_FALSE(buildGlobe(100, 100, 1));  // past the vertex table
    // The generator empties the model before it finds that the result won't fit, so a failure
    // loses the earlier geometry.
    EXPECT_EQ(geometryModel().vertexCount, 0);
}

TEST_F(GeometryTest, BisectSplitsTheLongestEdgeOfEveryTriangle) {
    struct Case {
        float c1x, c1y, c2x, c2y;
        std::vector<int> kept, copy;
    } const cases[] = {
        {1, 0, 0.5f, std::sqrt(3.0f) / 2, {3, 1, 2}, {0, 1, 3}},  // equilateral: c2-c0
        {4, 0, 2, 1, {0, 3, 2}, {3, 1, 2}},                     // c0-c1 longest
        {1, 0, -1, 1, {0, 1, 3}, {0, 3, 2}},                    // c1-c2 longest
    };
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        vertex(0, 0, 0), vertex(c.c1x, c.c1y, 0), vertex(c.c2x, c.c2y, 0);
        addPolygon({0, 1, 2});
        // The midpoint becomes vertex 3. The polygon and its appended copy each replace a
        // different end of the split edge with it, which keeps the corner order. With equal edges,
        // c2-c0 is the one split.
        ASSERT_TRUE(bisectTriangles());
        EXPECT_EQ(corners(0), c.kept);
        EXPECT_EQ(corners(1), c.copy);
    }
    // The midpoint's texture coordinates are the mean of the edge ends'.
    EXPECT_NEAR(geometryModel().polygons[0].u[2], 15, 1e-5);
    EXPECT_NEAR(geometryModel().polygons[0].v[2], 30, 1e-5);
    vertex(9, 9, 9);
    // A single quad among the triangles is enough to refuse the whole model, leaving the two
    // triangles and the quad as they were.
    addPolygon({0, 1, 2, 4});
    EXPECT_FALSE(bisectTriangles());
    EXPECT_EQ(geometryModel().polygonCount, 3);
}

TEST_F(GeometryTest, DetachingGivesEveryCornerItsOwnVertexUnlessTooMany) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0);
    addPolygon({0, 1, 2});
    addPolygon({2, 1, 3});
    // Two triangles have six corners, so four shared vertices become six, renumbered in polygon
    // order. Vertex 3 is now a copy of the old vertex 2.
    EXPECT_EQ(detachAllFaces(), 6);
    EXPECT_EQ(corners(1), (std::vector<int>{3, 4, 5}));
    expectVertex(3, 0, 1, 0);
    // The added quads reuse vertices 0 to 3, so the table still holds six while detaching would
    // need 4 * 7500 more.
    for (int i = 0; i < 7500; ++i) addPolygon({0, 1, 2, 3});
    EXPECT_EQ(detachAllFaces(), -(6 + 30000));
    EXPECT_EQ(geometryModel().vertexCount, 6);
}

TEST_F(GeometryTest, PolygonCommandsKeepTheTablesWithinTheirLimits) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    geometryModel().currentColour = 5;
    geometryModel().partNumber = 2;
    const int good[3] = {0, 1, 2}, bad[3] = {0, 1, 3};
    ASSERT_EQ(appendDesignerPolygon(good, 3), 0);
    EXPECT_EQ(geometryModel().polygons[0].colour, 5);
    EXPECT_EQ(geometryModel().polygons[0].colour2, 5);
    EXPECT_EQ(geometryModel().polygons[0].part, 2);
    EXPECT_EQ(appendDesignerPolygon(bad, 3), -1);
    // The last argument is the part number, which lets the check after the deletion tell which
    // polygon survived.
    for (int i = 1; i < 5; ++i) addPolygon({0, 1, 2}, "", i);
    EXPECT_FALSE(deletePolygons(3, 2));
    EXPECT_FALSE(deletePolygons(0, 5));
    // Both ends of the range are included: polygons 1 to 3 go and the one with part 4 moves down
    // to index 1.
    ASSERT_TRUE(deletePolygons(1, 3));
    ASSERT_EQ(geometryModel().polygonCount, 2);
    EXPECT_EQ(geometryModel().polygons[1].part, 4);
    turnAllInsideOut();
    EXPECT_EQ(corners(1), (std::vector<int>{2, 1, 0}));
    EXPECT_FLOAT_EQ(geometryModel().polygons[1].u[0], 20);
    EXPECT_FLOAT_EQ(geometryModel().polygons[1].v[2], 0);
    // Setting the count directly leaves seven free places, one short of a box's eight corners; the
    // refusal must add none of them.
    geometryModel().vertexCount = kDesignerMaxVertices - 7;
    const float size[3] = {1, 1, 1}, centre[3] = {};
    EXPECT_FALSE(addBox(size, centre, 'B'));
    EXPECT_EQ(geometryModel().vertexCount, kDesignerMaxVertices - 7);
}

TEST_F(GeometryPromptTest, BoxAndFacetTakeTheirAnswersFromTheLinePrompts) {
    ASSERT_TRUE(typed("2,4,6\r0,0,0\rB", createBox));
    EXPECT_EQ(geometryModel().vertexCount, 8);
    EXPECT_EQ(geometryModel().polygonCount, 12);
    expectVertex(2, -1, -2, -3);
    ASSERT_TRUE(typed("0,1,2,3\r", newFacet));
    EXPECT_EQ(corners(12), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(typed("0,4,-1\r", createBox));  // a zero dimension ends it
    ASSERT_TRUE(typed("20,19\rx", deletePolygonRange));  // "Bad range." waits for a key
    EXPECT_EQ(geometryModel().polygonCount, 13);
}

TEST_F(GeometryPromptTest, TranslateBiasAndCentreVertexFollowTheirAnswers) {
    vertex(0, 0, 0), vertex(2, 4, 6), vertex(1, 1, 1), vertex(5, 7, 9);
    // The answers are a target coordinate, a vertex and an axis: vertex 3 goes from y 7 to 10, so
    // the whole model moves by 3.
    ASSERT_TRUE(typed("10\r3\rY", translateModel));
    EXPECT_FLOAT_EQ(geometryModel().vertices[3].y, 10);
    EXPECT_FLOAT_EQ(geometryModel().vertices[0].y, 3);
    // With -1 in place of a vertex, the typed value itself is subtracted: 2 - 2.5 = -0.5.
    ASSERT_TRUE(typed("-1\r2.5\rx", biasModel));
    EXPECT_FLOAT_EQ(geometryModel().vertices[1].x, -0.5f);
    ASSERT_TRUE(typed("9\r ", biasModel));  // "Invalid point." and a key
    // The answers are a count of two, then vertices 0 and 1; their mean is appended as vertex 4.
    ASSERT_TRUE(typed("2\r0\r1\r ", createCentreVertex));
    ASSERT_EQ(geometryModel().vertexCount, 5);
    expectVertex(4, -1.5f, 5, 3);
    // A distance alone measures the whole model; with points, both are needed.
    ASSERT_TRUE(typed("20\r", sizeModelToX));
    ASSERT_TRUE(typed("20,1\r ", sizeModelToX));  // "Need distance and two points."
}

}  // namespace
