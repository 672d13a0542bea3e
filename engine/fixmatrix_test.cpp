/*
 * Exercises the fixed-point view layer through its global state, on a 640 x 480 frame set up anew
 * for each test. Tests set angles, zoom, window bounds or a matrix directly, call the layer, and
 * compare the resulting globals with values worked out by hand or with an equivalent route. Exact
 * equality is used where the integer steps lose nothing or truncate predictably, and a small
 * tolerance where rounding enters.
 */
#include "engine/fixmatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fixed_view.h"
#include "support/testing/fatal_testing.h"

namespace {

using FixedMatrix9 = std::array<std::int32_t, 9>;

FixedMatrix9 currentView() {
    FixedMatrix9 m;
    std::memcpy(m.data(), viewMatrix16, sizeof viewMatrix16);
    return m;
}
FixedMatrix9 currentInverse() {
    FixedMatrix9 m;
    std::memcpy(m.data(), inverseViewMatrix16, sizeof inverseViewMatrix16);
    return m;
}
// Writes the matrix as it is: no window or zoom scaling is folded in and the inverse is not
// recomputed.
void setView(const FixedMatrix9& m) { std::memcpy(viewMatrix16, m.data(), sizeof viewMatrix16); }

constexpr FixedMatrix9 kIdentity = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};

// A 640 x 480 frame with the whole of it as the 3D window.
class FixedMatrix : public ::testing::Test {
protected:
    FixedMatrix() {
        xSize = 640;
        ySize = 480;
        setClipWindow(0, 0, 639, 479);
    }
    // Members are constructed before the constructor body runs, so both scopes are in place before
    // the frame and window are set, and they are destroyed after the test body.
    ScopedDrawState draw_;
    ScopedFixedView view_;
};

TEST_F(FixedMatrix, SineAndCosineOfEightEightAngles) {
    EXPECT_EQ(sineTable[64], 65536);
    EXPECT_EQ(cosineTable[0], 65536);
    EXPECT_EQ(cosineTable[256], 65536);
    // sin(45 degrees) * 65536 is 46340.95.
    EXPECT_EQ(sineTable[32], 46340);  // truncated toward zero, not rounded
    struct Case {
        std::int32_t angle, sine, cosine;
    };
    for (const Case& c : {Case{0, 0, 65536}, Case{0x4000, sineTable[64], 0}, Case{0xC000, -65536, 0},
                          Case{0x10000, 0, 65536},        // a whole turn wraps
                          Case{-0x4000, -65536, 0},       // as does a negative quarter
                          Case{0x2080, 46902, 45765}}) {  // half-way between entries 32 and 33
        EXPECT_EQ(fixedSine(c.angle), c.sine) << std::hex << c.angle;
        EXPECT_EQ(fixedCosine(c.angle), c.cosine) << std::hex << c.angle;
    }
}

TEST_F(FixedMatrix, AspectFactorFollowsTheFrameHeight) {
    // Only 200 and 400 rows have factors of their own; 480 and 768 both fall to 1.0.
    for (auto [rows, factor] : {std::pair{200, 0x15555}, {400, 0xAAAA}, {480, 0x10000}, {768, 0x10000}}) {
        ySize = rows;
        setRotation3D(0, 0, 0);
        EXPECT_EQ(aspectFactor, factor) << rows;
    }
}

TEST_F(FixedMatrix, ZoomAndWindowShapeScaleOnlyTheScreenAxes) {
    setRotation3D(0, 0, 0);
    const FixedMatrix9 plain = currentView();
    EXPECT_EQ(plain[8], 0x10000);  // depth is never scaled
    EXPECT_EQ(plain[4], 0x10022);  // a 640 x 480 window is 4:3 within a row
    EXPECT_EQ(plain[1], 0);
    EXPECT_LT(plain[0], plain[4]);  // the projection's narrower y scale folds into x

    viewZoom = 0x8000;  // twice the magnification
    setRotation3D(0, 0, 0);
    const FixedMatrix9 zoomed = currentView();
    // Column x has already been truncated once, so doubling it may differ by one unit; the y entry
    // divides evenly and doubles exactly.
    EXPECT_NEAR(zoomed[0], plain[0] * 2, 1);
    EXPECT_EQ(zoomed[4], plain[4] * 2);
    EXPECT_EQ(zoomed[8], plain[8]);
}

TEST_F(FixedMatrix, TheInverseUndoesTheView) {
    setRotation3D(0x1234, 0x2345, 0x3456);
    const FixedMatrix9 m = currentView(), inv = currentInverse();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            std::int64_t sum = 0;
            for (int k = 0; k < 3; ++k) sum += static_cast<std::int64_t>(m[r * 3 + k]) * inv[k * 3 + c] >> 16;
            // Each product is cut to 16.16 and the inverse comes from float, so the identity is
            // met within 8 parts in 65536.
            EXPECT_NEAR(static_cast<double>(sum), r == c ? 0x10000 : 0, 8) << r << "," << c;
        }
}

// A zero divisor counts as 1.0: the view comes out as with the divisor at 1.0.
TEST_F(FixedMatrix, ZeroDivisorsCountAsOne) {
    struct Case {
        const char* what;
        void (*zero)();
        void (*one)();
    };
    // Each pair sets the same divisor to zero and then to the value that zero stands for; both
    // must give identical matrices.
    const Case cases[] = {
        {"projScaleX", [] { projScaleX = 0; }, [] { projScaleX = 0x10000; }},
        {"viewZoom", [] { viewZoom = 0; }, [] { viewZoom = 0x10000; }},
        // One row is 0 rows of 480 (2 is 1), and then so is no row at all.
        {"window height", [] { clipBottom = clipTop; }, [] { clipBottom = clipTop + 1; }},
    };
    for (const Case& c : cases) {
        // The previous case left its zero in the globals, so window and zoom are put back before
        // the next one.
        setClipWindow(0, 0, 639, 479);
        viewZoom = 0x10000;
        c.one();
        setRotation3D(0x100, 0x200, 0x300);
        const FixedMatrix9 expected = currentView();
        c.zero();
        setRotation3D(0x100, 0x200, 0x300);
        EXPECT_EQ(currentView(), expected) << c.what;
    }
    // The point is that no division by zero happens: the divisors made from the frame size become
    // 1, and the height of 0 takes the default factor.
    xSize = ySize = 0;  // no frame at all
    setRotation3D(0x100, 0x200, 0x300);
    EXPECT_EQ(aspectFactor, 0x10000);
}

TEST_F(FixedMatrix, ASingularViewKeepsTheLastInverse) {
    setRotation3D(0x1000, 0, 0);
    const FixedMatrix9 good = currentInverse();
    // A window two rows high has a zero vertical projection scale: the view's x column is 0.
    setClipWindow(0, 0, 639, 1);
    setRotation3D(0x1000, 0, 0);
    EXPECT_EQ(currentView()[0], 0);
    EXPECT_EQ(currentInverse(), good);
    // The determinant is 1 * 4 - 2 * 2 = 0, so computeInverse3D returns before writing.
    setView({0x10000, 0x20000, 0, 0x20000, 0x40000, 0, 0, 0, 0x10000});  // two rows alike
    computeInverse3D();
    EXPECT_EQ(currentInverse(), good);
}

TEST_F(FixedMatrix, PushingAnOffsetMovesOnlyTheEye) {
    setRotation3D(0x0800, 0x1800, 0x2800);
    lightVector16[0] = 0x4000;
    lightVector16[1] = -0x8000;
    lightVector16[2] = 0x2000;
    eyeOffset[0] = 100;
    eyeOffset[1] = 200;
    eyeOffset[2] = 300;
    const FixedMatrix9 view = currentView();
    // With all angles 0 the offset is simply subtracted: 100 - 10, 200 + 20, 300 - 30.
    pushMatrix(0, 0, 0, 10, -20, 30);
    EXPECT_EQ(eyeOffset[0], 90);
    EXPECT_EQ(eyeOffset[1], 220);
    EXPECT_EQ(eyeOffset[2], 270);
    EXPECT_EQ(currentView(), view);
    EXPECT_EQ(lightVector16[0], 0x4000);
    EXPECT_EQ(lightVector16[1], -0x8000);
    EXPECT_EQ(lightVector16[2], 0x2000);
    popMatrix();
    EXPECT_EQ(eyeOffset[0], 100);
}

// A point p of the pushed frame is the point R p + d of the frame before the push, so it must
// land where that point did. Quarter turns make R exact.
TEST_F(FixedMatrix, APushedFrameTurnsAboutItsOffset) {
    struct Case {
        std::int32_t a, b, c;
        std::int32_t p[3];
        std::int32_t rp[3];  // R p worked out by hand
    };
    const Case cases[] = {
        {0x4000, 0, 0, {0, 256, 0}, {0, 0, 256}},  {0x4000, 0, 0, {0, 0, 256}, {0, -256, 0}},
        {0, 0x4000, 0, {256, 0, 0}, {0, 256, 0}},  {0, 0x4000, 0, {0, 256, 0}, {-256, 0, 0}},
        {0, 0, 0x4000, {256, 0, 0}, {0, 0, -256}}, {0, 0, 0x4000, {0, 0, 256}, {256, 0, 0}},
    };
    const std::int32_t d[3] = {512, -768, 1024};
    for (const Case& c : cases) {
        setRotation3D(0x0700, 0x1300, 0x2900);
        eyeOffset[0] = 5000;
        eyeOffset[1] = 600;
        eyeOffset[2] = -7000;
        // The same point expressed in the outer frame, R p + d.
        const std::int32_t before[3] = {c.rp[0] + d[0], c.rp[1] + d[1], c.rp[2] + d[2]};
        SPolygonVertex expected{}, got{};
        // This must come before the push, while the outer view and eye are still in force.
        transformPoint(expected, before);
        pushMatrix(c.a, c.b, c.c, d[0], d[1], d[2]);
        transformPoint(got, c.p);
        popMatrix();
        // Quarter-turn sines and cosines are 0 or 1.0 in size, so the products lose no bits and
        // the results can be compared exactly.
        EXPECT_EQ(got.x, expected.x) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(got.y, expected.y) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(got.z, expected.z) << c.a << " " << c.b << " " << c.c;
    }
}

TEST_F(FixedMatrix, TheLightTurnsWithThePushedFrame) {
    setView(kIdentity);
    lightVector16[0] = 0x10000;
    // For this turn the first row of R is (0, -1, 0). The light goes through R transposed, so an x
    // light picks out exactly that row.
    pushMatrix(0, 0x4000, 0, 0, 0, 0);
    // The light along the old x axis is along the new frame's -y.
    EXPECT_EQ(lightVector16[0], 0);
    EXPECT_EQ(lightVector16[1], -0x10000);
    EXPECT_EQ(lightVector16[2], 0);
    popMatrix();
    EXPECT_EQ(lightVector16[0], 0x10000);
}

TEST_F(FixedMatrix, PushMatrixDoubleTakesRadiansAndFeet) {
    setRotation3D(0x0700, 0x1300, 0x2900);
    // A quarter turn is 16383.99... units, truncated.
    pushMatrix(0, 0x3FFF, 0, 256, -512, 128);
    const FixedMatrix9 viaFixed = currentView();
    const std::int32_t eye[3] = {eyeOffset[0], eyeOffset[1], eyeOffset[2]};
    popMatrix();
    pushMatrixDouble(0, 3.14159265358979323846 / 2, 0, 1.0, -2.0, 0.5);
    EXPECT_EQ(currentView(), viaFixed);
    EXPECT_EQ(eyeOffset[0], eye[0]);
    EXPECT_EQ(eyeOffset[1], eye[1]);
    EXPECT_EQ(eyeOffset[2], eye[2]);
    popMatrix();
}

// pi feet is 804.25 units and pi radians 32767.999. The negative cases tell truncation from
// rounding down, which would give -805 and -2 feet units.
TEST_F(FixedMatrix, FeetAndRadiansTruncateTowardZero) {
    struct Case {
        double value;
        std::int32_t feet, angle;
    };
    const Case cases[] = {
        {3.14159265358979323846, 804, 32767},
        {-3.14159265358979323846, -804, -32767},
        {1.0 / 256 * 0.99, 0, 40},
        {-1.999 / 256, -1, -81},
        {2.5, 640, 26075},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feetToFixed(c.value), c.feet) << c.value;
        EXPECT_EQ(radiansToFixedAngle(c.value), c.angle) << c.value;
    }
}

TEST_F(FixedMatrix, PerspectiveAndProjectedSizeFollowTheZoomAndScales) {
    const std::int32_t savedZoom = viewZoom, savedScales[2] = {projScaleX, projScaleY};
    viewZoom = 0x20000;
    projScaleX = 0x1400000;  // 320
    projScaleY = 0xF00000;   // 240
    // The wrapped product is 2 * 0x20000 = 262144, giving -3932160.
    EXPECT_EQ(perspectiveY(2, 0x10000), -(static_cast<std::int64_t>(0x10000) * 0xF00000) / (2 * 0x20000));
    // The negative a cancels the minus sign: 7 * 0xF00000 / 393216 = 280.
    EXPECT_EQ(perspectiveY(-3, 7), 7LL * 0xF00000 / (3 * 0x20000));
    EXPECT_EQ(perspectiveY(0, 5), 0);
    setEyePosition3D(0, 0, 0);
    // 2 ft across at 10 ft, zoom 2: 2 x 2 x 320 / 10 = 128 screen units.
    EXPECT_EQ(projectedSize(512, 0, 0, 2560), 128);
    EXPECT_EQ(projectedSize(512, 0, 0, 0), 0);
    viewZoom = savedZoom;
    projScaleX = savedScales[0];
    projScaleY = savedScales[1];
}

TEST_F(FixedMatrix, NinePushesAreOpenAtOnceAndTheTenthStops) {
    for (int i = 0; i < 9; ++i) pushMatrix(0, 0, 0, 1, 0, 0);
    // Each push takes 1 off the eye offset, so -9 shows that all nine took effect.
    EXPECT_EQ(eyeOffset[0], -9);
    EXPECT_FATAL(pushMatrix(0, 0, 0, 1, 0, 0), "Matrix unbalance");
    // Nine pops empty the stack, which shows that the refused push took no slot.
    for (int i = 0; i < 9; ++i) popMatrix();
    EXPECT_EQ(eyeOffset[0], 0);
    EXPECT_FATAL(popMatrix(), "Matrix unbalance2");
}

TEST_F(FixedMatrix, AWindowPushRestoresEverythingItSaved) {
    setEyePosition3D(1, 2, 3);
    setViewAngles3D(0x100, 0x200, 0x300);
    lightVector16[1] = -0x10000;
    viewZoom = 0x6000;
    const std::int32_t projection[4] = {projScaleX, projScaleY, projCenterX, projCenterY};

    // The bounds are inclusive: 100 + 64 - 1 = 163 and 50 + 32 - 1 = 81.
    push3DWindow(100, 50, 64, 32);
    EXPECT_EQ(clipLeft, 100);
    EXPECT_EQ(clipTop, 50);
    EXPECT_EQ(clipRight, 163);
    EXPECT_EQ(clipBottom, 81);
    EXPECT_EQ(viewZoom, 0x10000);
    // The projection is centred on the new window, column 132 in 16.16.
    EXPECT_EQ(projCenterX, (100 + 32) << 16);
    // The state is changed inside the window so that the checks after the pop can tell restored
    // values from untouched ones.
    setEyePosition3D(7, 8, 9);
    setViewAngles3D(0x900, 0x800, 0x700);
    lightVector16[1] = 0;

    pop3DWindow();
    EXPECT_EQ(clipLeft, 0);
    EXPECT_EQ(clipTop, 0);
    EXPECT_EQ(clipRight, 639);
    EXPECT_EQ(clipBottom, 479);
    // pop3DWindow derives the sizes again from the restored bounds, 639 - 0 + 1.
    EXPECT_EQ(clipWidth, 640);
    EXPECT_EQ(clipHeight, 480);
    EXPECT_EQ(viewZoom, 0x6000);
    const std::int32_t restored[4] = {projScaleX, projScaleY, projCenterX, projCenterY};
    EXPECT_EQ(std::memcmp(restored, projection, sizeof projection), 0);
    EXPECT_EQ(eyePosition3D[0], 1);
    EXPECT_EQ(eyePosition3D[2], 3);
    EXPECT_EQ(viewAngles3D[0], 0x100);
    EXPECT_EQ(viewAngles3D[2], 0x300);
    EXPECT_EQ(lightVector16[1], -0x10000);
}

TEST_F(FixedMatrix, WindowStackLimits) {
    EXPECT_FATAL(pop3DWindow(), "3D Window unbalance");
    for (int i = 0; i < 9; ++i) push3DWindow(i, i, 100, 100);
    EXPECT_FATAL(push3DWindow(0, 0, 10, 10), "Too many 3D windows");
    // The ninth window was opened at 8, so the refused push left the clip bounds alone.
    EXPECT_EQ(clipLeft, 8);
    for (int i = 0; i < 9; ++i) pop3DWindow();
    EXPECT_EQ(clipRight, 639);
}

TEST_F(FixedMatrix, TransformedPointsProjectOrCarryTheirOutcode) {
    setView(kIdentity);
    struct Case {
        std::int32_t p[3];
        std::uint32_t outcode;  // 0: projected
    };
    // The side tests are strict, so a point with x = y = z is inside. Behind the eye at z = -5, x
    // = 0 is both above z and below -z, and so is y; all four side bits join the depth bit as
    // 0x1F. A point past a corner carries two bits.
    const Case cases[] = {
        {{100, -50, 1000}, 0},        {{2000, 0, 1000}, 1}, {{-2000, 0, 1000}, 2},   {{0, 2000, 1000}, 4},
        {{0, -2000, 1000}, 8},        {{0, 0, -5}, 0x1F},   {{1000, 1000, 1000}, 0},  // on the pyramid is in
        {{-2000, 2000, 1000}, 2 | 4},
    };
    for (const Case& c : cases) {
        const int index = transformVertex(7, c.p);
        EXPECT_EQ(index, 7);
        const SPolygonVertex& v = vertexList3D[7];
        EXPECT_EQ(v.x, c.p[0]);
        EXPECT_EQ(v.z, c.p[2]);
        if (c.outcode) {
            EXPECT_EQ(static_cast<std::uint32_t>(v.rest[1]), c.outcode | 0x80000000u) << c.p[0] << "," << c.p[1];
            continue;
        }
        EXPECT_EQ(v.rest[0], 0x7FFFFFFF / c.p[2]);
        EXPECT_EQ(v.rest[1], static_cast<std::int64_t>(c.p[0]) * projScaleX / c.p[2] + projCenterX);
        EXPECT_EQ(v.rest[2], static_cast<std::int64_t>(c.p[1]) * projScaleY / c.p[2] + projCenterY);
    }
    // The eye offset is taken off first; projectVertex redoes the projection alone.
    eyeOffset[2] = -1000;
    const std::int32_t origin[3] = {0, 0, 0};
    transformVertex(3, origin);
    EXPECT_EQ(vertexList3D[3].z, 1000);
    // x / z is now one half, so the projected x is the centre plus half the horizontal scale.
    vertexList3D[3].x = 500;
    projectVertex(3);
    EXPECT_EQ(vertexList3D[3].rest[1], projScaleX / 2 + projCenterX);
}

TEST_F(FixedMatrix, TheEyeOffsetWrapsAtTwentySixBits) {
    struct Case {
        std::int32_t eye, origin, offset;
    };
    // The last two cases step one past either end of the signed 26-bit range and come back at the
    // other end.
    for (const Case& c : {Case{1000, 400, 600}, Case{-1000, 400, -1400}, Case{0x01FFFFFF, -1, -0x02000000},
                          Case{-0x02000000, 1, 0x01FFFFFF}}) {
        setEyePosition3D(c.eye, 0, 0);
        // The offset is worked out here, so the eye has to be set first.
        setModelOrigin(c.origin, 0, 0);
        EXPECT_EQ(eyeOffset[0], c.offset) << c.eye << " " << c.origin;
        EXPECT_EQ(modelOrigin3D[0], c.origin);
    }
}

TEST_F(FixedMatrix, ScreenHeightOfAModelHeight) {
    setView(kIdentity);
    eyeOffset[2] = -25600;  // 100 ft behind the origin
    // 239 rows of half-height over a distance of 100 ft make one foot 2.39 rows.
    EXPECT_EQ(projectScreenY(256), 2);
    viewZoom = 0x8000;
    // Half the zoom value doubles the 2.39 rows to 4.78, truncated to 4.
    EXPECT_EQ(projectScreenY(256), 4);
    // A zoom of 0 counts as 1.0 and gives the first result again.
    viewZoom = 0;
    EXPECT_EQ(projectScreenY(256), 2);
    eyeOffset[2] = 25600;  // the origin is behind the eye
    EXPECT_EQ(projectScreenY(256), -1);
}

TEST_F(FixedMatrix, NormalizeToFixed) {
    std::int32_t out[3] = {9, 9, 9};
    // The length is 5, so the parts are 0.6 and -0.8 of 65535.
    normalizeToFixed(out, 3, 0, -4);
    EXPECT_EQ(out[0], 39321);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], -52428);
    // A zero vector has no direction; the old contents must be cleared, not kept.
    normalizeToFixed(out, 0, 0, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);
}

}  // namespace
