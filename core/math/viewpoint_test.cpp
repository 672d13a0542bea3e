/*
 * Checks that an eye and a model origin set through SViewPoint give the same offset to two
 * pipelines: the fixed-point eyeOffset, in 1/256 foot, and the float eye in CMini3D's current
 * matrix entry. The tests set the eye first and the origin second, because the offset is eye minus
 * origin. Both are global, so the fixture saves them and puts them back after each test.
 */
#include "core/math/viewpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "engine/testing/fixed_view.h"

namespace {

class ViewPoint : public ::testing::Test {
protected:
    // The nonzero eye position gives the subtraction in pipelineOffset something to remove; with
    // zeros, an offset that ignored it would still pass.
    ViewPoint() : eye_(SViewPoint::eye), origin_(SViewPoint::modelOrigin) {
        CMini3D::resetState();
        CMini3D::setEyePosition(12.0, 34.0, 56.0);
    }
    ~ViewPoint() override {
        SViewPoint::eye = eye_;
        SViewPoint::modelOrigin = origin_;
        CMini3D::resetState();
    }
    // The eye in CMini3D's current entry, less the pipeline's eye position.
    static SVector pipelineOffset() {
        const float* e = CMini3D::currentMatrix->eye;
        return {e[0] - CMini3D::eyePosition[0], e[1] - CMini3D::eyePosition[1], e[2] - CMini3D::eyePosition[2]};
    }
    ScopedFixedView view_;
    SPosition eye_, origin_;
};

TEST_F(ViewPoint, AnOriginHandsItsOffsetToBothPipelines) {
    const SPosition eye = makePosition(162000.0, 300000.0, 5000.0);
    SViewPoint::setEye(eye);
    SPosition back;
    SViewPoint::getEye(back);
    EXPECT_TRUE(back.equals(eye));
    struct Case {
        const char* what;
        SPosition origin;
        std::int32_t offset[3];
    };
    // Altitude lands in y with the sign of eye minus origin: 5000 - 5010 = -10 ft, times 256 is
    // -2560, and 5000 - 4979.5 = 20.5 ft gives 5248.
    const Case cases[] = {
        {"at the eye", eye, {0, 0, 0}},
        {"10 ft above", makePosition(162000.0, 300000.0, 5010.0), {0, -2560, 0}},
        {"20.5 ft below", makePosition(162000.0, 300000.0, 4979.5), {0, 5248, 0}},
    };
    for (const Case& c : cases) {
        SMini3DMatrix* entry = SViewPoint::setModelOrigin(c.origin);
        EXPECT_EQ(entry, CMini3D::currentMatrix) << c.what;
        EXPECT_TRUE(SViewPoint::modelOrigin.equals(c.origin)) << c.what;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(eyeOffset[k], c.offset[k]) << c.what << " " << k;
        // The float pipeline's local eye is the same offset in feet.
        const SVector p = pipelineOffset();
        EXPECT_NEAR(p.x * 256, c.offset[0], 0.01) << c.what;
        EXPECT_NEAR(p.y * 256, c.offset[1], 0.01) << c.what;
        EXPECT_NEAR(p.z * 256, c.offset[2], 0.01) << c.what;
    }
}

TEST_F(ViewPoint, TheOffsetGoesTheShortWayRoundTheDateLine) {
    // Longitude is in arc-seconds, so 648000 is 180 degrees and the points lie half a second
    // either side of it. Plain subtraction would give 1295999 seconds, almost a full turn.
    SViewPoint::setEye(makePosition(0.0, 648000.0 - 0.5, 100.0));
    SViewPoint::setModelOrigin(makePosition(0.0, -648000.0 + 0.5, 100.0));
    // One arc-second east at the equator, about 101 ft: the eye is that far west of the origin.
    EXPECT_LT(eyeOffset[0], -256 * 90);
    EXPECT_GT(eyeOffset[0], -256 * 110);
    EXPECT_EQ(eyeOffset[1], 0);
    EXPECT_EQ(eyeOffset[2], 0);
}

TEST_F(ViewPoint, AnOriginAboveOrBelowTheEye) {
    SViewPoint::setEye(makePosition(162000.0, 300000.0, 5000.0));
    // The argument is the origin's own altitude, not a height relative to the eye: 3000 is 2000 ft
    // below it.
    SViewPoint::setOriginAboveEye(3000.0f);
    EXPECT_DOUBLE_EQ(SViewPoint::modelOrigin.altitude, 3000.0);
    EXPECT_DOUBLE_EQ(SViewPoint::modelOrigin.latitude, 162000.0);
    EXPECT_EQ(eyeOffset[0], 0);
    EXPECT_EQ(eyeOffset[1], 2000 * 256);
    EXPECT_EQ(eyeOffset[2], 0);
    EXPECT_FLOAT_EQ(static_cast<float>(pipelineOffset().y), 2000.0f);
    SViewPoint::setOriginAboveEye(5010.0f);
    EXPECT_EQ(eyeOffset[1], -2560);
    EXPECT_FLOAT_EQ(static_cast<float>(pipelineOffset().y), -10.0f);
}

TEST_F(ViewPoint, TheOriginItselfAsAVertex) {
    const std::int32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
    // 0x10000 is 1.0 in 16.16 fixed point, so this view leaves the vertex unrotated. The vertex is
    // origin minus eye, the opposite sign to eyeOffset.
    std::memcpy(viewMatrix16, identity, sizeof identity);
    SViewPoint::setEye(makePosition(162000.0, 300000.0, 5000.0));
    SViewPoint::setOriginAndTransform(5, makePosition(162000.0, 300000.0, 5010.0));
    EXPECT_EQ(vertexList3D[5].x, 0);
    EXPECT_EQ(vertexList3D[5].y, 2560);
    EXPECT_EQ(vertexList3D[5].z, 0);
}

}  // namespace
