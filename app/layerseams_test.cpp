#include "app/layerseams.h"

#include <gtest/gtest.h>

#include "core/math/viewpoint.h"
#include "core/navdb/segment.h"
#include "engine/mini3d.h"
#include "engine/testing/layer3d_state.h"

namespace {

// A leg's guidance arrows through the software 3D layer, seen from 10 ft above the leg's near
// end with the identity view (looking north): the course turns them, and they are drawn in
// palette white only where they lie ahead.
TEST(LayerSeams, GuidanceArrowsTurnToTheLegsCourseOnTheLayer) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    const SPosition savedEye = SViewPoint::eye, savedOrigin = SViewPoint::modelOrigin;
    installLayerSeams();
    const SPosition nearEnd = makePosition(47 * 3600.0, 8 * 3600.0, 1500.0);
    SPosition eye = nearEnd;
    eye.altitude += 10.0;
    SViewPoint::setEye(eye);
    struct Case {
        const char* course;
        double east, north;       // the far end from the near end, feet
        std::int32_t tipX, tipZ;  // the one arrow's tip (200 ft along), model units
        std::size_t polygons;
    } cases[] = {
        {"north", 0, 400, 0, 51200, 2},
        {"east", 400, 0, 51200, 0, 0},
        {"west", -400, 0, -51200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        PolygonRecorder::polygons.clear();
        const int depth = matrixStackDepth;
        const CSegment leg(nearEnd, addVector(nearEnd, SVector(c.east, 0.0, c.north)));
        leg.drawArrows();
        EXPECT_EQ(matrixStackDepth, depth);
        EXPECT_NEAR(vertexList3D[0].x, c.tipX, 64);
        EXPECT_NEAR(vertexList3D[0].y, -2560, 64);
        EXPECT_NEAR(vertexList3D[0].z, c.tipZ, 64);
        ASSERT_EQ(PolygonRecorder::polygons.size(), c.polygons);
        for (const auto& p : PolygonRecorder::polygons) {
            EXPECT_EQ(p.color, 255u);
            EXPECT_EQ(p.vertices.size(), 4u);
        }
    }
    removeLayerSeams();
    SViewPoint::eye = savedEye;
    SViewPoint::modelOrigin = savedOrigin;
    CMini3D::resetState();
}

}  // namespace
