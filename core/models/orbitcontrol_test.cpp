/*
 * Checks the orbit control by writing key codes straight into the key table, setting the frame
 * step by hand and comparing the components after one call. The table and the step are shared by
 * the whole process, so the fixture saves both before a test and restores them after it. The
 * limits and the derived view are tested without keys, the latter up to what the pipeline reports
 * back.
 */
#include "core/models/orbitcontrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/base/framestep.h"
#include "core/math/vector.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "wincore/winmain.h"

namespace {

constexpr float kOrbitPi = std::numbers::pi_v<float>;

// Holds the keys down for the test and puts the table and the frame step back.
class OrbitControlTest : public ::testing::Test {
protected:
    OrbitControlTest() : savedStep_(frameStep) { std::memcpy(savedKeys_, keyDown, sizeof savedKeys_); }
    ~OrbitControlTest() override {
        std::memcpy(keyDown, savedKeys_, sizeof savedKeys_);
        frameStep = savedStep_;
    }
    // Clears the whole table first, so keys held by an earlier call, or by the real keyboard, do
    // not count.
    void hold(std::initializer_list<int> codes) {
        std::memset(keyDown, 0, sizeof keyDown);
        for (int code : codes) keyDown[code] = 1;
    }
    // A separate instance, so the tests leave the shared orbitControl alone.
    COrbitControl control;

private:
    std::uint8_t savedKeys_[kKeyCodeCount];
    std::int32_t savedStep_;
};

// The step is 0.5 here. From distance 12 the pan moves by 0.5 * 12 = 6 and the distance by 0.5 *
// 18 = 9, down to 3; with Shift it is four times that, 36, up to 48. Keys 83 and 53 turn the
// heading opposite ways and cancel out.
TEST_F(OrbitControlTest, KeysMoveTheMaskedComponentsAtTheFramesSpeed) {
    struct Case {
        std::initializer_list<int> keys;
        int mask;
        float pitch, heading, distance, panX, panY, zoom;
    };
    // Half a second a frame: an angle step of pi/2 at speed 1.
    const Case cases[] = {
        {{82}, kOrbitAll, 0, kOrbitPi / 2, 12, 0, 0, 1},
        {{83, 53}, kOrbitAll, 0, 0, 12, 0, 0, 1},
        {{74}, kOrbitAll, kOrbitPi / 2, 0, 12, 0, 0, 1},
        {{74}, kOrbitHeading, 0, 0, 12, 0, 0, 1},
        {{77, 16}, kOrbitAll, 0, 0, 12, 6, 6, 1},
        {{72}, kOrbitAll, 0, 0, 3, 0, 0, 1},
        {{80, 42}, kOrbitAll, 0, 0, 48, 0, 0, 1},
        {{56, 13}, kOrbitAll, 0, 0, 12, 0, 0, 1 / 0.055f},
        {{12}, kOrbitAll, 0, 0, 12, 0, 0, 1.1f},
        {{72, 42}, kOrbitAll, 0, 0, 0.1f, 0, 0, 1},  // never below 0.1
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, so the expected values don't add up from case to
        // case.
        control = COrbitControl();
        frameStep = 32768;
        hold(c.keys);
        control.handleKeys(c.mask);
        EXPECT_NEAR(control.pitch, c.pitch, 1e-5f) << *c.keys.begin();
        EXPECT_NEAR(control.heading, c.heading, 1e-5f) << *c.keys.begin();
        EXPECT_NEAR(control.distance, c.distance, 1e-4f) << *c.keys.begin();
        EXPECT_NEAR(control.panX, c.panX, 1e-4f) << *c.keys.begin();
        EXPECT_NEAR(control.panY, c.panY, 1e-4f) << *c.keys.begin();
        EXPECT_NEAR(control.zoom, c.zoom, 1e-3f) << *c.keys.begin();
    }
}

TEST_F(OrbitControlTest, AStillFrameChangesOnlyThePressedZoomAndTheReset) {
    // A step of zero makes the angle, pan and distance steps zero, but zoom works by a factor per
    // press and still changes.
    frameStep = 0;
    control.heading = 1.0f;
    control.distance = 20.0f;
    hold({82, 74, 72, 77, 13});
    control.handleKeys(kOrbitAll);
    EXPECT_FLOAT_EQ(control.heading, 1.0f);
    EXPECT_FLOAT_EQ(control.distance, 20.0f);
    EXPECT_FLOAT_EQ(control.panX, 0.0f);
    EXPECT_NEAR(control.zoom, 1 / 1.1f, 1e-6f);
    EXPECT_EQ(keyDown[13], 0);  // the press is taken
    // The keys held before are released here, so only the reset acts. Its mask leaves out the
    // distance, which therefore stays at 20 and does not return to 12.
    hold({76});
    control.handleKeys(kOrbitHeading | kOrbitZoom);
    EXPECT_FLOAT_EQ(control.heading, 0.0f);
    EXPECT_FLOAT_EQ(control.zoom, 1.0f);
    EXPECT_FLOAT_EQ(control.distance, 20.0f);
}

TEST_F(OrbitControlTest, LimitsWrapTheHeadingOnceAndHoldTheRest) {
    struct Case {
        float heading, pitch, zoom;
        float heading2, pitch2, zoom2;
    };
    const Case cases[] = {
        {3.5f, 2.0f, 500.0f, 3.5f - 2 * kOrbitPi, kOrbitPi / 2, 100.0f},
        {-3.5f, -2.0f, 0.0f, -3.5f + 2 * kOrbitPi, -kOrbitPi / 2, 0.01f},
        {1.0f, 0.5f, 2.0f, 1.0f, 0.5f, 2.0f},
    };
    // A heading of 3.5 is just past pi and wraps to about -2.78, while pitch and zoom stop at
    // their limits; a zoom of 0 is raised to 0.01. The last case lies inside the limits and must
    // stay unchanged.
    for (const Case& c : cases) {
        control.heading = c.heading;
        control.pitch = c.pitch;
        control.zoom = c.zoom;
        control.clampLimits();
        EXPECT_NEAR(control.heading, c.heading2, 1e-6f) << c.heading;
        EXPECT_FLOAT_EQ(control.pitch, c.pitch2);
        EXPECT_FLOAT_EQ(control.zoom, c.zoom2);
    }
}

TEST_F(OrbitControlTest, TheViewLooksAtTheTargetFromTheDistanceAndGoesToThePipeline) {
    ScopedDrawState state;
    control.target[0] = 100;
    control.target[1] = 50;
    control.target[2] = -10;
    control.distance = 5;
    double position[3], angles[3];
    float zoom = 0;
    control.computeView(position, angles, &zoom);
    // With no turn and no pan the eye differs from the target only in z: -10 - 5 = -15.
    EXPECT_NEAR(position[0], 100, 1e-6);
    EXPECT_NEAR(position[1], 50, 1e-6);
    EXPECT_NEAR(position[2], -15, 1e-6);
    EXPECT_FLOAT_EQ(zoom, 18.0f);
    // Leaving out all three outputs is allowed and must not crash.
    control.computeView(nullptr, nullptr, nullptr);
    control.zoom = 2;
    control.pitch = 0.25f;
    control.apply();
    // The control's zoom of 2 times 18.
    EXPECT_FLOAT_EQ(CMini3D::getZoom(), 36.0f);
    double a0 = 0, a1 = 0, a2 = 0;
    CMini3D::getViewAngles(a0, a1, a2);
    EXPECT_NEAR(a0, 0.25, 1e-6);
    SVector eye;
    CMini3D::getEyePosition(eye);
    // The earlier position was computed before the pitch changed, so it is worked out again for
    // the comparison with the pipeline's eye.
    control.computeView(position, nullptr, nullptr);
    EXPECT_NEAR(eye.x, position[0], 1e-3);
    EXPECT_NEAR(eye.z, position[2], 1e-3);
}

}  // namespace
