#include "engine/trianglelist.h"

#include <gtest/gtest.h>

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
