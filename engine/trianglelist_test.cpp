/*
 * Exercises STriangleList: how its vertex and index storage grows, how it is cut by a plane, where
 * the 16-bit index limit stops it, and what its copying calls carry over. Small helper lists, a
 * four-corner square and a single triangle, have positions, texture coordinates and colours simple
 * enough to work the clipped result out by hand. The clipping tests pass plane coefficients a, b,
 * c, d and expect the part where a*x + b*y + c*z + d is at most zero to remain. Limits are checked
 * with EXPECT_FATAL and the message text.
 */
#include "engine/trianglelist.h"

#include <gtest/gtest.h>

#include "support/testing/fatal_testing.h"

namespace {

TEST(TriangleList, TakesItsRoomOnFirstUseAndGrowsPastIt) {
    STriangleList list;
    list.init(5, 2);
    EXPECT_TRUE(list.vertices.empty());  // nothing until used
    // Forty vertices outrun the 5 asked for and their triangles outrun the 2, so both arrays have
    // to grow in mid-fill. From the third vertex on, each closes a triangle with the two before
    // it, which makes 40 - 2 = 38.
    for (int i = 0; i < 40; ++i) {
        SLitVertex v{};
        v.x = static_cast<float>(i);
        EXPECT_EQ(list.addVertex(v), i);
        if (i >= 2) list.addTriangle(i - 2, i - 1, i);
    }
    ASSERT_EQ(list.vertexCount, 40);
    EXPECT_EQ(list.triangleCount, 38);
    EXPECT_EQ(list.vertices[39].x, 39.0f);
    // The last triangle is number 37, so its third corner sits at index 113 and names the last
    // vertex.
    EXPECT_EQ(list.indices[3 * 37 + 2], 39);
    // The size of the array is the room taken, not the number in use: clear() must empty the list
    // but keep the room, and release() must give it back.
    const std::size_t kept = list.vertices.size();
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.vertices.size(), kept);
    list.release();
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_EQ(list.vertexRoom, 0);
}

TEST(TriangleList, FirstAdditionTakesTheRoomAskedFor) {
    STriangleList list;
    list.init(100, 50);
    list.addVertex(SLitVertex{});
    list.addTriangle(0, 0, 0);
    EXPECT_EQ(list.vertices.size(), 100u);
    // Room is asked for in triangles but held in indices: 50 * 3 = 150.
    EXPECT_EQ(list.indices.size(), 150u);
}

// A unit square in the x-y plane as two triangles, corners (0,0) (1,0) (1,1) (0,1), each with
// its own colour.
STriangleList square() {
    STriangleList list;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::uint32_t colours[4] = {0xFF000000u, 0x80FF0000u, 0x4000FF00u, 0x000000FFu};
    for (int i = 0; i < 4; ++i) {
        SLitVertex v{};
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.u = corners[i][0];
        v.v = 1.0f - corners[i][1];
        v.diffuse = colours[i];
        // The place and the nonzero tag are there to be lost: the clipping test expects zeros in
        // both afterwards, which it could not tell from untouched defaults otherwise.
        list.addVertexWithId(SListPlace{1, 2, 3}, 7 + i);
        // Only the vertex record is replaced, so the place and tag just stored stay. A new list
        // hands out indices from 0, which makes i the right slot.
        list.vertices[i] = v;
    }
    list.addTriangle(0, 1, 2);
    list.addTriangle(0, 2, 3);
    return list;
}

TEST(TriangleListClip, KeepsTheSideAtOrBelowThePlaneAndCutsTheRest) {
    // Kept corners are shared, while each triangle makes its own cut vertices. For y <= 0.5,
    // corners 0 and 1 stay and both triangles cut two edges, the diagonal once each: 2 + 4 = 6.
    // For x + y <= 1, corners 0, 1 and 3 stay: 3 + 4 = 7.
    struct Case {
        float a, b, c, d;
        int vertices, triangles;
    } const cases[] = {
        {0, 1, 0, -2, 4, 2},     // the plane above everything: all kept
        {0, 1, 0, 2, 0, 0},      // below everything: nothing
        {0, 1, 0, -0.5f, 6, 3},  // y <= 0.5: two kept, a cut on each of three edges; a quad and a triangle
        {0, -1, 0, 0.5f, 6, 3},  // y >= 0.5: the other half
        {1, 1, 0, -1, 7, 4},     // x + y <= 1: corners 1 and 3 lie on it and stay, each triangle cut to two
    };
    for (const Case& c : cases) {
        STriangleList list = square();
        list.clipToPlane(c.a, c.b, c.c, c.d);
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.d);
        EXPECT_EQ(list.vertexCount, c.vertices);
        EXPECT_EQ(list.triangleCount, c.triangles);
        EXPECT_EQ(list.hasClipPlane, 1);
        EXPECT_EQ(list.clipPlane[3], c.d);
        for (int i = 0; i < list.vertexCount; ++i) {
            const SLitVertex& v = list.vertices[i];
            // The tolerance allows for float rounding in the interpolated positions of cut
            // vertices.
            EXPECT_LE(c.a * v.x + c.b * v.y + c.c * v.z + c.d, 1e-6f) << i;
            EXPECT_EQ(list.tags[i], 0);  // places and tags stay behind
            EXPECT_EQ(list.places[i].latitude, 0.0);
        }
        for (int k = 0; k < 3 * list.triangleCount; ++k) EXPECT_LT(list.indices[k], list.vertexCount);
    }
}

TEST(TriangleListClip, ACutVertexTakesItsEdgesShareOfPlaceTextureAndColour) {
    STriangleList list = square();
    list.clipToPlane(0, 1, 0, -0.25f);  // a quarter of the way up
    // Kept: 0 and 1; then triangle (0,1,2): 0, 1, cut 1-2, cut 2-0.
    ASSERT_GE(list.vertexCount, 4);
    const SLitVertex& up = list.vertices[2];  // from 1 (0x80FF0000) to 2 (0x4000FF00)
    EXPECT_FLOAT_EQ(up.x, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 0.25f);
    EXPECT_FLOAT_EQ(up.v, 0.75f);
    // Worked by channel at a quarter of the edge: alpha 128 - 16 = 112 (0x70), red 191.25 gives
    // 0xBF, green 63.75 gives 0x3F. Rounding to nearest would give 0x40 for green.
    EXPECT_EQ(up.diffuse, (0x70u << 24) | (0xBFu << 16) | (0x3Fu << 8));  // bytes truncated
    EXPECT_EQ(up.specular, 0u);
    const std::uint16_t first[3] = {list.indices[0], list.indices[1], list.indices[2]};
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 1);
    EXPECT_EQ(first[2], 2);
}

TEST(TriangleListClip, MoreThanTwoThousandVerticesIsFatal) {
    STriangleList list;
    // The vertices all lie on the plane y = 0, so they stay, even though no triangle names them.
    for (int i = 0; i < 2000; ++i) list.addVertex(SLitVertex{});
    list.clipToPlane(0, 1, 0, 0);  // 2,000 are clipped
    EXPECT_EQ(list.vertexCount, 2000);
    list.addVertex(SLitVertex{});
    EXPECT_FATAL(list.clipToPlane(0, 1, 0, 0), "Hard coded max of 2000 vertices for clipping triangleList to a plane");
}

}  // namespace

namespace {

// A triangle in the z = 0 plane with the given x positions and diffuse words.
STriangleList triangle(const float (&x)[3], const float (&y)[3], const std::uint32_t (&colour)[3]) {
    STriangleList list;
    for (int i = 0; i < 3; ++i) {
        SLitVertex v{};
        v.x = x[i];
        v.y = y[i];
        v.diffuse = colour[i];
        v.u = x[i];
        list.addVertex(v);
    }
    list.addTriangle(0, 1, 2);
    return list;
}

}  // namespace

TEST(TriangleList, ClippingKeepsThePartOnTheNegativeSide) {
    // Plane x - 1 <= 0 keeps the vertices with x up to 1.
    const struct {
        const char* label;
        float x[3];
        int vertices, triangles;
    } cases[] = {
        {"all inside", {0, 0.5f, 1}, 3, 1},
        {"one outside", {0, 2, 0}, 4, 2},
        {"two outside", {0, 2, 2}, 3, 1},
        {"all outside", {2, 3, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        STriangleList list = triangle(c.x, {0, 0, 1}, {0, 0, 0});
        list.clipToPlane(1, 0, 0, -1);
        EXPECT_EQ(list.vertexCount, c.vertices);
        EXPECT_EQ(list.triangleCount, c.triangles);
        EXPECT_EQ(list.hasClipPlane, 1);
        for (int i = 0; i < list.vertexCount; ++i) EXPECT_LE(list.vertices[i].x, 1.0f);
        for (int i = 0; i < 3 * list.triangleCount; ++i) EXPECT_LT(list.indices[i], list.vertexCount);
    }
}

TEST(TriangleList, ClippedEdgeInterpolatesPositionTextureAndEachColourByte) {
    // The edge 0 -> 1 is cut at its middle (x = 1): 200 -> 100 in every byte reads 150.
    STriangleList list = triangle({0, 2, 0}, {0, 0, 2}, {0xC8C8C8C8u, 0x64646464u, 0xC8C8C8C8u});
    list.clipToPlane(1, 0, 0, -1);
    bool found = false;
    for (int i = 0; i < list.vertexCount; ++i) {
        const SLitVertex& v = list.vertices[i];
        // The cut is looked up by position, so the test doesn't depend on vertex order. The y test
        // tells it from the other cut, on edge 1 -> 2 at (1, 1).
        if (v.x == 1.0f && v.y == 0.0f) {
            found = true;
            EXPECT_EQ(v.diffuse, 0x96969696u);
            EXPECT_FLOAT_EQ(v.u, 1.0f);
        }
    }
    EXPECT_TRUE(found);
}

TEST(TriangleList, TheVertexPastTheSixteenBitIndexStops) {
    STriangleList list;
    // Ample room is asked for up front, so that the index limit and not the storage is what stops
    // the addition.
    list.init(70000, 10);
    SLitVertex v{};
    // ASSERT ends the test at the first wrong index instead of reporting thousands of them.
    for (int i = 0; i < kTriangleListMaxVertices; ++i) ASSERT_EQ(list.addVertex(v), i);
    const char* message = "Triangle list vertex 65536 past the 16-bit index limit of 65535";
    EXPECT_FATAL(list.addVertex(v), message);
    // The refused vertex must not have been counted.
    EXPECT_EQ(list.vertexCount, kTriangleListMaxVertices);
    STriangleList other;
    other.addVertex(v);
    EXPECT_FATAL(list.append(other), message);
}

TEST(TriangleList, CopiesKeepTrianglesOwnerAndPlane) {
    STriangleList source = triangle({0, 2, 0}, {0, 0, 2}, {1, 2, 3});
    source.clipToPlane(1, 0, 0, -1);
    source.owner = 77;
    STriangleList empty;
    empty.append(source);
    ASSERT_EQ(empty.triangleCount, source.triangleCount);
    // Indices can be compared directly because the target was empty: there are no earlier vertices
    // to shift them by.
    for (int i = 0; i < 3 * source.triangleCount; ++i) EXPECT_EQ(empty.indices[i], source.indices[i]);
    STriangleList copy;
    // A vertex is put in first to show that copyFrom replaces the contents rather than adding to
    // them.
    copy.addVertex(SLitVertex{});
    copy.copyFrom(source);
    EXPECT_EQ(copy.vertexCount, source.vertexCount);
    EXPECT_EQ(copy.owner, 77u);
    EXPECT_EQ(copy.clipPlane[0], 1.0f);
    EXPECT_EQ(copy.clipPlane[3], -1.0f);
    // Copying a list onto itself must not empty it first and lose the data.
    copy.copyFrom(copy);
    EXPECT_EQ(copy.vertexCount, source.vertexCount);
    EXPECT_EQ(copy.triangleCount, source.triangleCount);
    // The clipped source has 4 vertices and 2 triangles, so it needs 4 of the 8 records and 6 of
    // the 12 indices.
    SLitVertex out[8];
    std::uint16_t tris[12];
    int nv = 0, nt = 0;
    copy.copyOut(out, nv, tris, nt);
    EXPECT_EQ(nv, copy.vertexCount);
    EXPECT_EQ(nt, copy.triangleCount);
    EXPECT_EQ(tris[3 * nt - 1], copy.indices[3 * nt - 1]);
}
