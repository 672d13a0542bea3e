/*
 * Draws markers and lines into a small test frame from a fixed eye, then checks the lit pixels or
 * the polygons handed to a recorder. The first two tests cover the path without a renderer; the
 * last sets rendererActive and calls the thick line directly.
 */
#include "core/math/debugmarkers.h"

#include <gtest/gtest.h>

#include <set>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/math/viewpoint.h"
#include "engine/layer3d.h"
#include "engine/polyscan.h"
#include "engine/testing/layer3d_state.h"

namespace {

// The eye, put back after the test.
class DebugMarkersTest : public ::testing::Test {
protected:
    // The old eye is saved in the initialiser, before the body moves it; the destructor puts that
    // copy back.
    DebugMarkersTest() : saved_(SViewPoint::eye) { SViewPoint::setEye(eye); }
    ~DebugMarkersTest() override { SViewPoint::setEye(saved_); }
    const SPosition eye = makePosition(3600, 3600, 100);

private:
    SPosition saved_;
};

TEST_F(DebugMarkersTest, ALineBetweenTwoPlacesTakesTheNearestPaletteEntryOfItsColour) {
    ScopedLayerFrame f(32, 128, 128);
    // Both ends lie level with the eye and 10 ft ahead, 2 ft to either side, so the line must stay
    // on one row.
    drawLine3D(addVector(eye, SVector{-2, 0, 10}), addVector(eye, SVector{2, 0, 10}), 0xFFFFFFu);
    const auto lit = f.frame.lit();
    ASSERT_GT(lit.size(), 10u);
    std::set<int> rows;
    for (const auto& [x, y] : lit) {
        rows.insert(y);
        EXPECT_EQ(f.frame.pixel(x, y), 0xFFFFFFu);
    }
    EXPECT_EQ(rows.size(), 1u);  // level, one pixel wide without a renderer
}

TEST_F(DebugMarkersTest, AMarkerIsACrossAboutItsPlace) {
    ScopedLayerFrame f(32, 128, 128);
    // The marker sits 3 ft off the eye's level; at the same level its north-south arm would be
    // seen end on and add no rows.
    drawMarker3D(addVector(eye, SVector{0, -3, 20}), 2.0f, 77, false);
    const auto lit = f.frame.lit();
    ASSERT_FALSE(lit.empty());
    std::set<int> rows, columns;
    for (const auto& [x, y] : lit) {
        rows.insert(y);
        columns.insert(x);
        EXPECT_EQ(f.frame.pixel(x, y), 77u * 0x010101u);
    }
    // The east-west arm spans columns on one row; the north-south arm runs toward the eye.
    EXPECT_GT(columns.size(), 5u);
    EXPECT_GT(rows.size(), 1u);
}

TEST_F(DebugMarkersTest, AThickLineIsAQuadOfItsEndsAndTheirCopiesOnePixelAside) {
    struct Case {
        std::int32_t flags;
        int alpha;
    };
    // The flags must reach the polygon unchanged, and they also decide the alpha level: 255 for
    // 0x90 and 128 for 0xB0.
    for (const Case c : {Case{0x90, 255}, Case{0xB0, 128}}) {
        ScopedLayerFrame f(32, 128, 128);
        PolygonRecorder recorder;
        rendererActive = 1;
        const double a[3] = {-2, 0, 10}, b[3] = {2, 0, 10};
        transformVertexDouble(0, a);
        transformVertexDouble(1, b);
        drawThickLine3D(vertexList3D[0], vertexList3D[1], c.flags);
        // The count relies on each new recorder starting from an empty list, as the loop makes one
        // per case.
        ASSERT_EQ(PolygonRecorder::polygons.size(), 1u);
        const auto& quad = PolygonRecorder::polygons[0];
        EXPECT_EQ(quad.flags, c.flags);
        EXPECT_EQ(alphaLevel, c.alpha);
        ASSERT_EQ(quad.vertices.size(), 4u);
        // A level line: the copies lie one pixel below their ends.
        EXPECT_NEAR(quad.vertices[1].rest[kPolySy] - quad.vertices[0].rest[kPolySy], 65535, 256);
        // The order runs round the quad: first end, its copy, the second end's copy, second end.
        // So 1 pairs with 0 and 2 with 3. One pixel is about 65535 units here, and the tolerance
        // of 256 is 1/256 of that.
        EXPECT_NEAR(quad.vertices[2].rest[kPolySy] - quad.vertices[3].rest[kPolySy], 65535, 256);
        EXPECT_NEAR(quad.vertices[1].rest[kPolySx], quad.vertices[0].rest[kPolySx], 256);
        EXPECT_LT(quad.vertices[0].rest[kPolySx], quad.vertices[3].rest[kPolySx]);
    }
    // A line behind the eye is dropped.
    ScopedLayerFrame f(32, 128, 128);
    // A fresh recorder is needed here, since the check below is that nothing at all was drawn.
    PolygonRecorder recorder;
    rendererActive = 1;
    const double a[3] = {-2, 0, -10}, b[3] = {2, 0, -10};
    transformVertexDouble(0, a);
    transformVertexDouble(1, b);
    drawThickLine3D(vertexList3D[0], vertexList3D[1], 0xB0);
    EXPECT_TRUE(PolygonRecorder::polygons.empty());
}

}  // namespace
