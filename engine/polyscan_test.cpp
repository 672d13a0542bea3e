#include "engine/polyscan.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer.h"
#include "engine/testing/draw_state.h"

namespace {

struct SSpan {
    int row;
    std::int32_t leftX, rightX;
};
std::vector<SSpan> spans;
// Copies the x values at once, because the scan steps the same edge records after each call.
void recordSpan(int row, const SPolygonEdge* l, const SPolygonEdge* r) {
    spans.push_back({row, l->value[kEdgeX], r->value[kEdgeX]});
}

int rendererPolygons = 0;
// Counts the call, then yields 1 through the comma operator.
int rendererPolygon(SPolygonVertex*, int, int) { return ++rendererPolygons, 1; }
int rendererPolygon2(SPolygonVertex**, int, int) { return ++rendererPolygons, 1; }

class PolygonScan : public ::testing::Test {
protected:
    // The globals are copied in the initialiser list, before the body resets them, so the
    // destructor can put them back. The reset leaves cullMode 0 and drawMode 4: nothing is culled
    // and no prepare routine alters the vertices.
    PolygonScan() : saved_(polygonLayer), counter_(polygonCounter), depth_(situationCreatedWord) {
        polygonLayer = {};
        polygonLayer.span = recordSpan;
        polygonLayer.projectOnDraw = 0;
        spans.clear();
        rendererPolygons = 0;
        clipBottom = 1000;
    }
    ~PolygonScan() override {
        polygonLayer = saved_;
        polygonCounter = counter_;
        situationCreatedWord = depth_;
    }
    // A screen-space vertex at pixel (x, y).
    static SPolygonVertex at(int x, int y, int z = 256) {
        SPolygonVertex v{};
        v.z = z;
        v.rest[kPolySx] = x << 16;
        v.rest[kPolySy] = y << 16;
        return v;
    }
    ScopedDrawState draw_;
    SPolygonLayerState saved_;
    std::int32_t counter_, depth_;
};

TEST_F(PolygonScan, ATriangleGivesOneSpanPerRow) {
    SPolygonVertex tri[3] = {at(10, 0), at(20, 10), at(0, 10)};
    EXPECT_EQ(drawPolygonVerts(tri, 3), 1);
    // Rows 0 to 9: the bottom row, 10, is excluded.
    ASSERT_EQ(spans.size(), 10u);
    EXPECT_EQ(spans.front().row, 0);
    EXPECT_EQ(spans.back().row, 9);
    // Half-way down the spans are about 10 pixels wide, centred on x = 10.
    const SSpan& mid = spans[5];
    const double a = mid.leftX / 65536.0, b = mid.rightX / 65536.0;
    // The absolute value is needed because the edge to (20, 10) comes first in the table and is
    // passed as left. By row 5 the sides have moved about six steps, to x near 16 and 4.
    EXPECT_NEAR(std::abs(a - b), 11.0, 1.5);
    EXPECT_NEAR((a + b) / 2, 10.0, 0.6);
}

TEST_F(PolygonScan, AllOnOneRowDrawsNothing) {
    SPolygonVertex flat[3] = {at(0, 5), at(10, 5), at(20, 5)};
    // Each edge stays within row 5 and is skipped, so there is no starting pair.
    drawPolygonVerts(flat, 3);
    EXPECT_TRUE(spans.empty());
}

// In pixel units the cross product is 100 for cw and -100 for ccw, so modes 1 and 2 each keep one
// of them. isFrontFacing must agree with the draw call.
TEST_F(PolygonScan, CullModesKeepOppositeWindings) {
    struct Case {
        int mode;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        polygonLayer.cullMode = c.mode;
        SPolygonVertex cw[3] = {at(0, 0), at(10, 0), at(0, 10)};
        SPolygonVertex ccw[3] = {at(0, 0), at(0, 10), at(10, 0)};
        EXPECT_EQ(drawPolygonVerts(cw, 3) == 1, c.clockwiseDrawn) << c.mode;
        EXPECT_EQ(drawPolygonVerts(ccw, 3) == 1, c.counterDrawn) << c.mode;
        EXPECT_EQ(isFrontFacing(&cw[0], &cw[1], &cw[2]), c.clockwiseDrawn) << c.mode;
    }
}

TEST_F(PolygonScan, CounterRisesByTrianglesWithRendererAndByOneWithout) {
    // Five corners make a fan of three triangles, hence the rises of 3 with the renderer on.
    SPolygonVertex quad[5] = {at(0, 0), at(10, 0), at(12, 6), at(10, 10), at(0, 10)};
    polygonCounter = 0;
    drawPolygonVerts(quad, 5);
    EXPECT_EQ(polygonCounter, 1);
    rendererEntries.APIDLLdrawPolygon = rendererPolygon;
    rendererEntries.APIDLLdrawPolygon2 = rendererPolygon2;
    rendererActive = 1;
    drawPolygonVerts(quad, 5);
    EXPECT_EQ(polygonCounter, 1 + 3);
    std::vector<SPolygonVertex> list(quad, quad + 5);
    polygonLayer.vertexList = list.data();
    const std::int32_t idx[5] = {0, 1, 2, 3, 4};
    drawPolygonIndexed2(idx, 5);
    EXPECT_EQ(polygonCounter, 1 + 3 + 3);
    EXPECT_EQ(rendererPolygons, 2);
    // Sends the next polygon to the scan although the renderer is still active: the counter goes
    // from 7 to 8 and the renderer count stays at 2.
    polygonLayer.forceSoftware = 1;
    drawPolygonIndexed(idx, 5);
    EXPECT_EQ(polygonCounter, 8);
    EXPECT_EQ(rendererPolygons, 2);
}

// The edge values wrap in 32 bits as the layer's registers do; stepping past the largest
// word is no fault.
TEST_F(PolygonScan, EdgeValuesWrapPastTheLargestWord) {
    SPolygonVertex tri[3] = {at(10, 0), at(20, 3), at(0, 3)};
    // Over three rows u rises by 10, which gives a step of 3 and a first value of 0x7FFFFFFF - 8.
    // The step after the last row goes one past the largest word.
    tri[0].rest[kPolyU] = 0x7FFFFFFF - 10;
    tri[1].rest[kPolyU] = tri[2].rest[kPolyU] = 0x7FFFFFFF;
    EXPECT_EQ(drawPolygonVerts(tri, 3), 1);
    EXPECT_EQ(spans.size(), 3u);
    // Rows further apart than the largest word holds in 16.16.
    SPolygonVertex tall[3] = {at(10, -20000), at(20, 20000), at(0, 20000)};
    spans.clear();
    EXPECT_EQ(drawPolygonVerts(tall, 3), 1);
    // Rows -20000 to 1000 inclusive.
    EXPECT_EQ(spans.size(), 21001u);  // down to the clip window's bottom row, 1000
}

TEST_F(PolygonScan, ProjectionFillsOnlyUnprojectedVertices) {
    polygonLayer.projectOnDraw = 1;
    projScaleX = projScaleY = 100 << 16;
    projCenterX = 160 << 16;
    projCenterY = 100 << 16;
    SPolygonVertex v[3] = {};
    v[0].x = 10;
    v[0].y = -5;
    v[0].z = 50;
    // Negative marks this vertex as unprojected; the other two have x of 1 and 2 pixels and must
    // stay as they are.
    v[0].rest[kPolySx] = -1;
    v[1] = at(1, 1);
    v[2] = at(2, 5);
    drawPolygonVerts(v, 3);
    EXPECT_EQ(v[0].rest[kPolySx], (20 << 16) + (160 << 16));
    EXPECT_EQ(v[0].rest[kPolySy], (-10 << 16) + (100 << 16));
    // The reciprocal survives the draw because drawMode 4 prepares nothing.
    EXPECT_EQ(v[0].rest[kPolyRhw], 0x7FFFFFFF / 50);
    EXPECT_EQ(v[1].rest[kPolySx], 1 << 16);
}

TEST_F(PolygonScan, DepthPreparation) {
    SPolygonVertex v[2] = {at(0, 0, 8), at(0, 0, 400)};
    v[1].rest[kPolyRhw] = 1234;
    situationCreatedWord = 0;
    prepareDepthBuffer(v, 2);
    EXPECT_EQ(v[0].rest[kPolyRhw], 0x7FFFFFFF) << "too near: far depth";
    // z = 400 is not below 16, so the word set above is untouched until situationCreatedWord
    // changes the rule.
    EXPECT_EQ(v[1].rest[kPolyRhw], 1234);
    situationCreatedWord = 1;
    prepareDepthBuffer(v, 2);
    EXPECT_EQ(v[1].rest[kPolyRhw], 0x7FFFFFFF - 400);

    SPolygonVertex p[2] = {at(0, 0, 100), at(0, 0, 200)};
    p[1].rest[kPolyU] = 1000;
    p[1].rest[kPolyV] = 2000;
    prepareRelativePerspective(p, 2);
    EXPECT_EQ(p[1].rest[kPolyU], 500);
    EXPECT_EQ(p[1].rest[kPolyV], 1000);
    EXPECT_EQ(p[1].rest[kPolyRhw], (100 << 24) / 200);
    // The nearest vertex has ratio 1, which is 1 << 24.
    EXPECT_EQ(p[0].rest[kPolyRhw], 1 << 24);

    SPolygonVertex q[2] = {at(0, 0, 100), at(0, 0, 4096)};
    q[1].rest[kPolyU] = 256 << 8;
    preparePerspective(q, 2);
    // z = 100 is under the 257 bound and takes the largest value; 4096 >> 4 gives the divisor 256
    // for the other.
    EXPECT_EQ(q[0].rest[kPolyRhw], 0x7FFFFFFF);
    EXPECT_EQ(q[1].rest[kPolyRhw], 0x7FFFFFFF / 256);
    EXPECT_EQ(q[1].rest[kPolyU], static_cast<std::int32_t>((256LL * (0x7FFFFFFF / 256)) >> 16));
}

}  // namespace
