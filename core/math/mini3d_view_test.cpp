/*
 * Drives the pipeline through its vector and angle calls, then reads back the global state they
 * leave. PipelineDefaults comes first in each test, so its constructor clears earlier settings and
 * its destructor restores the defaults on the way out. Expected values are worked out from the
 * inputs or from the current matrix.
 */
#include <gtest/gtest.h>

#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "engine/mini3d.h"

namespace {

// The pipeline's state is global: each test starts from and leaves the defaults.
struct PipelineDefaults {
    PipelineDefaults() { CMini3D::resetState(); }
    ~PipelineDefaults() { CMini3D::resetState(); }
};

TEST(Mini3DView, AnglesRoundTripAndTheFixedPointViewFollows) {
    PipelineDefaults defaults;
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(2);
    CMini3D::setViewAngles(0.1, 0.7, -0.2);
    double a0, a1, a2;
    CMini3D::getViewAngles(a0, a1, a2);
    EXPECT_NEAR(a0, 0.1, 1e-5);
    EXPECT_NEAR(a1, 0.7, 1e-5);
    EXPECT_NEAR(a2, -0.2, 1e-5);
    EXPECT_FLOAT_EQ(CMini3D::scaleX, 2);
    // The viewport corners are inclusive, so 0 to 639 is 640 wide: 2 * 640 / 480 = 2.667.
    EXPECT_FLOAT_EQ(CMini3D::scaleY, 2 * 640.0f / 480.0f);
    const float* r = CMini3D::currentMatrix->rotation;
    // The cast drops the fraction towards zero: -0.7 becomes -45875, not -45876.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(viewMatrix16[i], static_cast<std::int32_t>(static_cast<double>(r[i]) * 65536));
    // The inverse view undoes the scaled rotation.
    const float v[3] = {0.3f, -0.4f, 1.2f};
    float world[3];
    CMini3D::viewToWorldDirection(v, world);
    for (int j = 0; j < 3; ++j) {
        const float back = world[0] * r[j] + world[1] * r[3 + j] + world[2] * r[6 + j];
        EXPECT_NEAR(back, v[j], 1e-5);
    }
}

TEST(Mini3DView, EyeAndTranslationThroughVectors) {
    PipelineDefaults defaults;
    CMini3D::setEyePosition(SVector(10, 20, 30));
    SVector eye;
    CMini3D::getEyePosition(eye);
    EXPECT_EQ(eye.y, 20);
    CMini3D::translateTo(SVector(1, 2, 3));
    SVector local;
    CMini3D::getTranslation(local);
    // Eye minus origin: 10 - 1 = 9, and 30 - 3 = 27 below.
    EXPECT_EQ(local.x, 9);
    EXPECT_EQ(local.z, 27);
    setMini3DLightVector(SVector(0, 0, 2), 0.5f);
    // The direction's length of 2 must not count, or this would be 1.
    EXPECT_FLOAT_EQ(CMini3D::currentMatrix->light[2], 0.5f);
}

}  // namespace
