#include "ui/toolkit/ramps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/math/position.h"
#include "core/math/units.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "engine/fixmatrix.h"

namespace {

TEST(LengthRamp, TheEstimatedLengthBetweenNearAndFar) {
    struct Case {
        float x, y, near, far, expected;
    } const cases[] = {
        {3, 4, 0, 10, 0.5125f},    // the estimate of 5 is 5.125
        {3, 4, 6, 10, 0.0f},       // nearer than near
        {30, 40, 0, 10, 1.0f},     // beyond far
        {3, 4, 5.125f, 5.125f, 0.0f},  // near equal to far: 0 up to far
        {30, 40, 20, 20, 1.0f},    // and 1 beyond
        {0, 0, 1e-6f, 10, 0.0f},    // no length at all
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lengthRamp(c.x, c.y, c.near, c.far), c.expected, 1e-6f) << c.x << "," << c.y;
    // Within 6 % of the root over a range of magnitudes.
    for (float v = 0.01f; v < 1e7f; v *= 3.7f) EXPECT_NEAR(fastSquareRoot(v) / std::sqrt(v), 1.0f, 0.065f) << v;
}

}  // namespace

namespace {

// A globe whose visibility and medium-detail fade the test sets, with the view unrotated.
class VertexFade : public ::testing::Test {
protected:
    VertexFade() {
        std::memcpy(savedMatrix_, viewMatrix16, sizeof savedMatrix_);
        globe = &globe_;
        for (int i = 0; i < 9; ++i) viewMatrix16[i] = (i % 4 == 0) ? 0x10000 : 0;
    }
    ~VertexFade() override {
        globe = nullptr;
        std::memcpy(viewMatrix16, savedMatrix_, sizeof savedMatrix_);
        vertexList3D[0] = savedVertex_;
    }
    // A vertex at x, z feet in 16.16 with the 1/256 scale undone.
    static void place(float x, float z) {
        vertexList3D[0].x = static_cast<std::int32_t>(x * 256.0f);
        vertexList3D[0].y = 1 << 20;  // height plays no part
        vertexList3D[0].z = static_cast<std::int32_t>(z * 256.0f);
    }
    CGlobe globe_;
    std::int32_t savedMatrix_[9] = {};
    SPolygonVertex savedVertex_ = vertexList3D[0];
};

TEST_F(VertexFade, RampsTheHorizontalViewDistanceOverTheMediumFade) {
    globe_.drawDistance = 100000;
    globe_.mediumDetailFadeStart = 0;
    globe_.mediumDetailFadeEnd = 10;
    struct Case {
        float x, z;
        float near, far;
        int fade;
    } const cases[] = {
        {3, 4, 0, 10, 33587},   // 0.5125 of 65535, rounded
        {3, 4, 6, 10, 0},       // nearer than near: 0 without rounding
        {30, 40, 0, 10, 65535}, // beyond far
        {3, 4, 20, 20, 0},      // near equal to far
        {30, 40, 20, 20, 65535},
    };
    for (const Case& c : cases) {
        globe_.mediumDetailFadeStart = c.near;
        globe_.mediumDetailFadeEnd = c.far;
        place(c.x, c.z);
        EXPECT_EQ(vertexFade(0), c.fade) << c.x << "," << c.z;
    }
    globe_.drawDistance = 0;
    place(3, 4);
    EXPECT_EQ(vertexFade(0), 65535) << "nothing far is shown";
}

TEST(EyeDistanceRamp, TheHorizontalDistanceFromTheEye) {
    SPosition saved;
    SViewPoint::getEye(saved);
    SPosition eye = makePosition(0, 0, 1000);
    SViewPoint::setEye(eye);
    // 4000 ft north and 3000 ft higher: only the horizontal 4000 ft count.
    SPosition north = eye;
    north.latitude += 4000.0 * 3600.0 / FEET_PER_LATITUDE_DEGREE;
    north.altitude += 3000;
    const float ramp = eyeDistanceRamp(north, 0, 8000);
    EXPECT_NEAR(ramp, lengthRamp(0, 4000, 0, 8000), 1e-4f);
    EXPECT_EQ(eyeDistanceRamp(north, 5000, 8000), 0.0f);
    EXPECT_EQ(eyeDistanceRamp(north, 100, 200), 1.0f);
    SViewPoint::setEye(saved);
}

}  // namespace
