#include "engine/trianglelist.h"

#include <gtest/gtest.h>

#include "support/testing/fatal_testing.h"

namespace {

TEST(TriangleList, TakesItsRoomOnFirstUseAndGrowsPastIt) {
    STriangleList list;
    list.init(5, 2);
    EXPECT_TRUE(list.vertices.empty());  // nothing until used
    for (int i = 0; i < 40; ++i) {
        SLitVertex v{};
        v.x = static_cast<float>(i);
        EXPECT_EQ(list.addVertex(v), i);
        if (i >= 2) list.addTriangle(i - 2, i - 1, i);
    }
    ASSERT_EQ(list.vertexCount, 40);
    EXPECT_EQ(list.triangleCount, 38);
    EXPECT_EQ(list.vertices[39].x, 39.0f);
    EXPECT_EQ(list.indices[3 * 37 + 2], 39);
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
    EXPECT_EQ(list.indices.size(), 150u);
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
        EXPECT_EQ(list.planeFlag, 1);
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
    list.init(70000, 10);
    SLitVertex v{};
    for (int i = 0; i < kTriangleListMaxVertices; ++i) ASSERT_EQ(list.addVertex(v), i);
    const char* message = "Triangle list vertex 65536 past the 16-bit index limit of 65535";
    EXPECT_FATAL(list.addVertex(v), message);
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
    for (int i = 0; i < 3 * source.triangleCount; ++i) EXPECT_EQ(empty.indices[i], source.indices[i]);
    STriangleList copy;
    copy.addVertex(SLitVertex{});
    copy.copyFrom(source);
    EXPECT_EQ(copy.vertexCount, source.vertexCount);
    EXPECT_EQ(copy.owner, 77u);
    EXPECT_EQ(copy.plane[0], 1.0f);
    EXPECT_EQ(copy.plane[3], -1.0f);
    copy.copyFrom(copy);
    EXPECT_EQ(copy.vertexCount, source.vertexCount);
    EXPECT_EQ(copy.triangleCount, source.triangleCount);
    SLitVertex out[8];
    std::uint16_t tris[12];
    int nv = 0, nt = 0;
    copy.copyOut(out, nv, tris, nt);
    EXPECT_EQ(nv, copy.vertexCount);
    EXPECT_EQ(nt, copy.triangleCount);
    EXPECT_EQ(tris[3 * nt - 1], copy.indices[3 * nt - 1]);
}
