/*
 * Drives both clipping routes with small polygons written straight into a private vertex list, in
 * the form the 3D layer would leave them. What comes out is observed in three places: clipOutput,
 * a fake renderer entry that notes the polygons handed over, and a span callback that records the
 * rasterised rows. The fixture points the global layer state at these and puts it back afterwards,
 * so each test sets only its vertices and the switches it needs.
 */
#include "engine/polyclip.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

// One entry per polygon handed over, holding its vertex count.
std::vector<int> handedOver;
int takePolygon(SPolygonVertex**, int n, int) { return handedOver.push_back(n), 1; }

// The x values are 16.16, so the tests shift them right by 16 to get pixels.
struct SRow {
    int row;
    std::int32_t left, right;
};
std::vector<SRow> rows;
void recordRow(int row, const SPolygonEdge* a, const SPolygonEdge* b) {
    // Minimum and maximum make the record independent of the order in which the two edges arrive.
    rows.push_back({row, std::min(a->value[kEdgeX], b->value[kEdgeX]), std::max(a->value[kEdgeX], b->value[kEdgeX])});
}

class PolygonClip : public ::testing::Test {
protected:
    // The initialisers save the globals before the body overwrites them. The list has the full
    // kClipVertexListSize entries because the clipper accepts any index below that.
    PolygonClip()
        : layer_(polygonLayer), needs_(needsClipping), triangles_(CMini3D::trianglesDrawn), list_(kClipVertexListSize) {
        polygonLayer = {};
        polygonLayer.vertexList = list_.data();
        polygonLayer.span = recordRow;
        needsClipping = 1;
        setClipWindow(0, 0, 99, 99);
        handedOver.clear();
        rows.clear();
        rendererEntries.APIDLLdrawPolygon2 = takePolygon;
    }
    ~PolygonClip() override {
        // Runs before list_ is destroyed, so polygonLayer does not keep a pointer to freed
        // vertices.
        polygonLayer = layer_;
        needsClipping = needs_;
        CMini3D::trianglesDrawn = triangles_;
    }
    // A view-space vertex at list entry i, with its outcode word or its projection as the 3D
    // layer leaves them.
    void put(int i, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t u = 0) {
        SPolygonVertex& v = list_[i];
        v = {};
        v.x = x;
        v.y = y;
        v.z = z;
        v.rest[kPolyU] = u;
        // The comparisons are strict, so a vertex on a side plane gets no code and counts as
        // visible. For example (300, 0, 100) gives 1, while (100, 0, 100) gives 0.
        int code = 0;
        if (x > z) code |= 1;
        if (x < -z) code |= 2;
        if (y > z) code |= 4;
        if (y < -z) code |= 8;
        if (z <= 0) code |= 16;
        if (code) {
            // The top bit makes the word negative, which is how the clipper tells an outcode from
            // a screen x.
            v.rest[kPolySx] = static_cast<std::int32_t>(0x80000000u | code);
            return;
        }
        // Only z above 0 gets here, since z <= 0 sets a code and returns, so these divisions never
        // meet zero.
        v.rest[kPolyRhw] = 0x7FFFFFFF / z;
        v.rest[kPolySx] = static_cast<std::int32_t>(static_cast<std::int64_t>(x) * projScaleX / z + projCenterX);
        v.rest[kPolySy] = static_cast<std::int32_t>(static_cast<std::int64_t>(y) * projScaleY / z + projCenterY);
    }
    const std::vector<SPolygonVertex> output() const { return {clipOutput, clipOutput + clipOutputCount}; }

    ScopedDrawState draw_;
    SPolygonLayerState layer_;
    std::int32_t needs_;
    int triangles_;
    std::vector<SPolygonVertex> list_;
};

const std::int32_t kTriangle[] = {0, 1, 2};

TEST_F(PolygonClip, PolygonsOutsideOneCommonPlaneAreDroppedWhole) {
    // All three have x > z and so share code 1, although their depths differ.
    put(0, 300, 0, 100);
    put(1, 400, 50, 100);
    put(2, 500, -50, 200);
    EXPECT_NE(clipPolygon(3, kTriangle), 0);
    EXPECT_EQ(clipOutputCount, 0);
    // One left and one right of the pyramid share no plane: clipped, not dropped.
    put(0, -300, 0, 100);
    put(1, 300, 0, 100);
    put(2, 0, 50, 100);
    EXPECT_EQ(clipPolygon(3, kTriangle), 0);
    ASSERT_GE(clipOutputCount, 3);
    for (const SPolygonVertex& v : output()) EXPECT_LE(std::abs(v.x), v.z);
}

TEST_F(PolygonClip, TooManyVerticesAndTooManyCutsAreFatal) {
    std::vector<std::int32_t> indices(17);
    for (int i = 0; i < 17; ++i) indices[i] = i;
    EXPECT_FATAL(clipPolygon(17, indices.data()), "Too many poly verticies : 17");
    EXPECT_FATAL(drawColoredPolygon(17, indices.data()), "Too many poly verticies : 17");
    // A zigzag of 16 across the right plane cuts 16 edges in its first pass.
    for (int i = 0; i < 16; ++i) put(i, i % 2 ? 200 : 0, i * 4 - 32, 100);
    // The y values run from -32 to 28 at z = 100, so the right plane alone does the cutting, and
    // the thirteenth cut finds the pool spent.
    EXPECT_FATAL(clipPolygon(16, indices.data()), "Ran out of clipped verts!");
}

int clipReportsReturned = 0;
// Returns instead of ending the program, and resets the report state first because the second
// route has to report as well.
void returnFromClipReport(const char*, const char*, int) {
    ++clipReportsReturned;
    resetGtfoForTests();
}

TEST_F(PolygonClip, WhenTheRanOutReportReturnsThePolygonIsDroppedWithoutWritingPastThePool) {
    // As when a debugger lets the program go on: neither route may write a thirteenth cut.
    std::vector<std::int32_t> indices(16);
    for (int i = 0; i < 16; ++i) {
        indices[i] = i;
        put(i, i % 2 ? 200 : 0, i * 4 - 32, 100);
    }
    TempFolder reportFolder;  // the reports' gtfo.txt
    ScopedCurrentFolder inReportFolder(reportFolder.path());
    const FatalHandler previous = useFatalHandler(&returnFromClipReport);
    clipReportsReturned = 0;
    const int plain = clipPolygon(16, indices.data());
    // Saved now, because the coloured call clears the same counter.
    const int plainCount = clipOutputCount;
    drawColoredPolygon(16, indices.data());
    useFatalHandler(previous);
    resetGtfoForTests();
    EXPECT_EQ(clipReportsReturned, 2);
    EXPECT_NE(plain, 0);
    EXPECT_EQ(plainCount, 0);
    // The coloured entry returns nothing, so its drop shows only in the absence of rows and
    // handed-over polygons.
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(PolygonClip, AVertexOnAPlaneIsReplacedByItsOwnSaturatedIntersection) {
    put(0, 0, 0, 100, 0);
    put(1, 100, 0, 100, 0x10000);  // on x = z: inside by its outcode
    // Without a vertex that is really outside, the polygon would pass uncut and vertex 1 would
    // survive.
    put(2, 300, 50, 100, 0);       // outside
    ASSERT_EQ(clipPolygon(3, kTriangle), 0);
    bool replaced = false;
    for (const SPolygonVertex& v : output()) {
        EXPECT_NE(v.rest[kPolyU], 0x10000);  // the original never passes
        // On the edge from vertex 0, distances 100 and 0 saturate t, and 0x10000 times just under
        // one rounds down to 0xFFFF.
        if (v.rest[kPolyU] == 0xFFFF && v.x == 100) replaced = v.rest[kPolySx] == -1;
    }
    EXPECT_TRUE(replaced);  // t held just below 1.0
}

TEST_F(PolygonClip, AClippedVertexOnTheEyePlaneMovesOntoTheAxis) {
    put(0, -5, 0, 10);
    // From z = 10 the difference is -10, which rounds down to the full -10, so the cut gets z = 0
    // and has to be snapped.
    put(1, 0, 0, 0);  // the eye: cut at t of almost one, which lands on z = 0
    put(2, 5, 5, 10);
    ASSERT_EQ(clipPolygon(3, kTriangle), 0);
    int onAxis = 0;
    for (const SPolygonVertex& v : output()) {
        EXPECT_NE(v.z, 0);
        if (v.z == 1 && v.x == 0 && v.y == 0) ++onAxis;
    }
    EXPECT_GT(onAxis, 0);
}

TEST_F(PolygonClip, IntersectionsCarryTheLightsOfTheirRoute) {
    SPolygonVertex in{}, out{};
    in.z = 100;
    out.x = 300;
    out.z = 100;
    out.y = 80;
    for (const int w : {int(kPolyU), int(kPolyV), int(kPolyA), int(kPolyB), int(kPolyC), int(kPolyD)})
        out.rest[w] = 0x4000;
    for (const bool colored : {false, true}) {
        SPolygonVertex made{};
        intersectClipPlane(EClipPlane::right, in, out, made, colored);
        // s = 100 and -200: a third of the way.
        EXPECT_EQ(made.z, 100);
        EXPECT_EQ(made.x, 100);
        // A third of 80 is 26.67, rounded down to 26; likewise a third of 0x4000 is 0x1555.
        EXPECT_EQ(made.y, 26);
        EXPECT_EQ(made.rest[kPolySx], -1);
        for (const int w : {int(kPolyU), int(kPolyV), int(kPolyA), int(kPolyD)}) EXPECT_EQ(made.rest[w], 0x1555) << w;
        // On the plain route these two keep the inside vertex's 0.
        for (const int w : {int(kPolyB), int(kPolyC)}) EXPECT_EQ(made.rest[w], colored ? 0x1555 : 0) << w;
    }
}

TEST_F(PolygonClip, WhollyVisiblePolygonsGoToTheRendererUnlessTheirWindingCullsThem) {
    rendererActive = 1;
    put(0, 0, 50, 100);
    put(1, 50, -50, 100);
    put(2, -50, -50, 100);
    const std::int32_t reversed[] = {0, 2, 1};
    for (const int cull : {0, 1, 2}) {
        handedOver.clear();
        CMini3D::trianglesDrawn = 0;
        polygonLayer.cullMode = cull;
        EXPECT_NE(clipPolygon(3, kTriangle), 0);
        // A culled polygon also returns nonzero, so only handedOver tells the two outcomes apart.
        EXPECT_NE(clipPolygon(3, reversed), 0);
        // Culling off takes both; modes 1 and 2 keep one winding each.
        EXPECT_EQ(handedOver.size(), cull ? 1u : 2u) << cull;
        // A triangle adds 3 - 2 = 1, so the counter equals the number of polygons handed over.
        EXPECT_EQ(CMini3D::trianglesDrawn, static_cast<int>(handedOver.size()));
    }
    // In a locked frame the layer draws itself.
    polygonLayer.forceSoftware = 1;
    handedOver.clear();
    // The cull mode is still 2 from the loop, yet the polygon comes out: this path leaves winding
    // unchecked.
    EXPECT_EQ(clipPolygon(3, kTriangle), 0);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(clipOutputCount, 3);
}

TEST_F(PolygonClip, ClippedPolygonsRasteriseInsideTheWindowOnBothRoutes) {
    put(0, 0, 50, 100);
    put(1, 400, 0, 100);  // far right of the pyramid
    put(2, 0, -50, 100);
    // Both entries share one signature, so the same checks run on each.
    for (const auto draw : {drawPolygon, drawColoredPolygon}) {
        rows.clear();
        draw(3, kTriangle);
        ASSERT_FALSE(rows.empty());
        std::int32_t right = 0;
        for (const SRow& r : rows) right = std::max(right, r.right);
        EXPECT_LE(right >> 16, 99);
        EXPECT_GE(right >> 16, 97);  // reaches the window's right edge
    }
    // Without the flag the same polygon is drawn unclipped.
    needsClipping = 0;
    // put writes a projection only for vertices inside the pyramid, and the unclipped path gets no
    // cuts, so the far vertex moves in to x = 60.
    put(1, 60, 0, 100);
    rows.clear();
    drawPolygon(3, kTriangle);
    EXPECT_FALSE(rows.empty());
}

}  // namespace
