/*
 * Runs the rain, snow and windshield effects against a renderer that records instead of drawing.
 * The fixture replaces the two polygon list entries and the texture cache, so a draw ends up as a
 * list of vertices, indices and pipeline state that the test can inspect. The world the effects
 * see is one shared record; tests change it and turn it into a frame just before an update or
 * draw. Movement is checked through the particles themselves, drawing through the recorded lists.
 * The fixture resets the shared records before each test, which keeps the tests independent of
 * their order.
 */
#include "core/weather/precipitation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"
#include "support/stringsb.h"

namespace {

// What the effects see of the world: a frame time, the pause, the ground under the eye, the
// view's velocity and the cockpit camera's panel heading, all set by each test.
struct SPrecipWorld {
    // A frame of 0.1 s makes distances easy to follow: 10 ft/s is 1 ft a frame.
    float frameSeconds = 0.1f;
    bool paused = false;
    // Ground altitude in feet, not a depth: with the eye at 1000, a value of 950 puts the ground
    // 50 ft below it.
    double ground = 0.0;
    SVector viewVelocity;
    bool cockpit = false;
    float panelHeading = 0.0f;
};
SPrecipWorld& precipWorld() {
    static SPrecipWorld world;
    return world;
}

// The frame the scene hands the effects, from what the test set.
SCloudFrame precipFrame() {
    // The frame is a copy, so a test has to change the world first and then ask for a new frame.
    const SPrecipWorld& w = precipWorld();
    SCloudFrame frame;
    frame.seconds = w.frameSeconds;
    frame.paused = w.paused;
    frame.groundBelowEye = w.ground;
    frame.viewVelocity = w.viewVelocity;
    frame.cockpitPanelShown = w.cockpit;
    frame.cockpitPanelHeading = w.panelHeading;
    return frame;
}

// One list that reached the renderer, with the state it was drawn in.
struct SPrecipList {
    // One of the two vertex vectors is filled, depending on which entry was called: lit for rain
    // and snow, transformed for the windshield.
    std::vector<SLitVertex> lit;
    std::vector<SD3DTLVertex> transformed;
    std::vector<std::uint16_t> indices;
    int triangles = 0;
    std::string texture;
    int depthFlags = 0, blending = 0, destBlend = 0, fog = 0, textured = 0;
};
std::vector<SPrecipList>& precipLists() {
    static std::vector<SPrecipList> lists;
    return lists;
}
// The name last passed to the texture cache. It stays set through untextured draws, so it has to
// be read together with the textured flag.
std::string& precipBound() {
    static std::string name;
    return name;
}

// Must run inside the renderer entry: the effects put the state back before their draw returns,
// and by then blending and depth would show the restored values.
SPrecipList stateNow(const std::uint16_t* indices, int triangles) {
    SPrecipList l;
    // The vertices and indices are copied, because the effects reuse their arrays in the next
    // draw.
    l.indices.assign(indices, indices + triangles * 3);
    l.triangles = triangles;
    l.texture = precipBound();
    l.depthFlags = CMini3D::depthFlags;
    l.blending = CMini3D::blendingEnabled;
    l.destBlend = CMini3D::destBlend;
    l.fog = CMini3D::fogEnabled;
    l.textured = CMini3D::renderFlags & 1;
    return l;
}

class Precipitation : public ::testing::Test {
protected:
    void SetUp() override {
        savedEye_ = SViewPoint::eye;
        precipWorld() = SPrecipWorld{};
        precipLists().clear();
        precipBound().clear();
        rendererEntries.APIDLLpolyListD3DL = [](const SLitVertex* v, int n, const std::uint16_t* i, int t, int) {
            SPrecipList l = stateNow(i, t);
            l.lit.assign(v, v + n);
            precipLists().push_back(l);
            return 0;
        };
        rendererEntries.APIDLLpolyListD3DTL = [](SD3DTLVertex* v, int n, const std::uint16_t* i, int t, int) {
            SPrecipList l = stateNow(i, t);
            l.transformed.assign(v, v + n);
            precipLists().push_back(l);
        };
        // Lets the draws go through to the entries replaced above.
        rendererActive = 1;
        // Static, because the texture cache is installed by address and must still exist when an
        // effect binds a texture. The first function records the bound name and supplies no
        // texture.
        static const STextureCache cache = {[](STextureRef& ref, int) -> void* {
                                                precipBound() = ref.name;
                                                return nullptr;
                                            },
                                            [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        // With the identity view the camera's right is east and its up is up, so the expected
        // corners can be written directly in world axes.
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
        // The windshield places its drops by this size; the limits 640 and 480 and the middles 320
        // and 240 in the tests below come from it.
        xSize = 640;
        ySize = 480;
        SViewPoint::setEye(makePosition(150000.0, 300000.0, 1000.0));
        // A fixed seed for the platform generator. The windshield seeds it again from the clock,
        // which is why its tests check ranges and rules, not exact places.
        platform::seedRandom(5);
    }
    void TearDown() override {
        resetPrecipitationTextureNames();
        SViewPoint::setEye(savedEye_);
    }

    // The effects are large; each test makes its own.
    std::unique_ptr<SRainEffect> rain_ = std::make_unique<SRainEffect>();
    std::unique_ptr<SSnowEffect> snow_ = std::make_unique<SSnowEffect>();
    ScopedDrawState state_;
    SPosition savedEye_;
};

void expectNear(const SVector& got, const SVector& want, const char* what, double tolerance = 1e-5) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// ---- rain ----

TEST_F(Precipitation, RainCountsAreKeptWithinSevenHundred) {
    // The same effect goes through the rows in order, so the second row also covers a request for
    // the count already reached.
    const int cases[][2] = {{800, 700}, {700, 700}, {500, 500}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        rain_->setDropCount(c[0]);
        EXPECT_EQ(rain_->dropCount, c[1]) << c[0];
    }
}

TEST_F(Precipitation, NewRainDropsFillTheBoxAndFall) {
    rain_->setDropCount(700);
    // The range checks alone would pass if the drops sat in a small cluster. Over 2100 coordinates
    // the extremes must come within 10 ft of both sides of the box.
    double lowest = 0, highest = 0;
    for (int i = 0; i < 700; ++i) {
        const SRainDrop& d = rain_->drops[i];
        for (double c : {d.position.x, d.position.y, d.position.z}) {
            EXPECT_GE(c, -100);
            EXPECT_LE(c, 100);
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
        // The fall speed is -200 plus a random 0 to 1.
        EXPECT_GE(d.velocity.y, -200);
        EXPECT_LE(d.velocity.y, -199);
        EXPECT_LE(std::abs(d.velocity.x), 0.5);
        EXPECT_LE(std::abs(d.velocity.z), 0.5);
    }
    EXPECT_LT(lowest, -90);
    EXPECT_GT(highest, 90);
}

TEST_F(Precipitation, OnlyANewRainCountReseedsTheDrops) {
    rain_->setDropCount(200);
    // A recognisable position that random seeding wouldn't produce, so any re-seeding shows.
    rain_->drops[0].position = SVector(1, 2, 3);
    rain_->setDropCount(200);
    expectNear(rain_->drops[0].position, SVector(1, 2, 3), "same count");
    rain_->setDropCount(201);
    EXPECT_NE(rain_->drops[0].position.x, 1.0) << "new count";
    EXPECT_EQ(rain_->dropCount, 201);
}

TEST_F(Precipitation, RainMovesWithWindAndAgainstTheViewAndWrapsInItsBox) {
    // The eye stands 50 ft over the ground; a frame is 0.1 s.
    precipWorld().ground = 950;
    // The view's velocity takes 0.1 * 5 = 0.5 ft off x in each row, which explains the -0.5 in
    // rows that don't otherwise move along x.
    precipWorld().viewVelocity = SVector(5, 0, 0);
    struct Case {
        const char* what;
        SVector start, velocity, wind, expected;
    };
    // In the first row the wind gives 10 * 1.689 = 16.89 and -4 * 1.689 = -6.756 ft/s, and the
    // fall takes y from 20 to 0. In the second, 98 + 0.1 * (30 - 5) = 100.5 passes the side and
    // comes back at -99.5. In the last, -90 - 20 = -110 is raised by 200 to 90.
    const Case cases[] = {
        {"carried", {10, 20, 30}, {0.5, -200, -0.25}, {10, 0, -4}, {10 + 0.1 * (16.89 + 0.5 - 5), 0, 30 + 0.1 * (-6.756 - 0.25)}},
        {"out east, in west", {98, 0, 0}, {30, 0, 0}, {0, 0, 0}, {98 + 2.5 - 200, 0, 0}},
        {"out west, in east", {-98, 0, 0}, {-25, 0, 0}, {0, 0, 0}, {-101 + 200, 0, 0}},
        {"out north, in south", {0, 0, 99}, {0, 0, 20}, {0, 0, 0}, {-0.5, 0, -99}},
        {"up out of the top", {0, 95, 0}, {0, 100, 0}, {0, 0, 0}, {-0.5, 105 - 200, 0}},
        {"below the ground, 200 ft higher", {0, -90, 0}, {5, -200, 0}, {0, 0, 0}, {0, -110 + 200, 0}},
    };
    for (const Case& c : cases) {
        // Seeds in the first round and does nothing in later ones; the drop is overwritten either
        // way.
        rain_->setDropCount(1);
        rain_->drops[0] = {c.start, c.velocity};
        rain_->update(c.wind, precipFrame());
        expectNear(rain_->drops[0].position, c.expected, c.what);
    }
}

TEST_F(Precipitation, NothingMovesWhilePaused) {
    precipWorld().paused = true;
    rain_->setDropCount(300);
    snow_->setFlakeCount(300);
    // A known place near the middle: the 40 ft move below takes it to about -20, still in the box,
    // so it isn't placed at random and its path can be predicted.
    snow_->flakes[7].position = SVector(0, 0, 20);
    const SVector drop = rain_->drops[7].position, flake = snow_->flakes[7].position;
    // Moves the eye 40 ft north during the pause.
    SViewPoint::setEye(addVector(SViewPoint::eye, SVector(0, 0, 40)));
    rain_->update(SVector(20, 0, 20), precipFrame());
    snow_->update(SVector(20, 0, 20), precipFrame());
    expectNear(rain_->drops[7].position, drop, "rain");
    expectNear(snow_->flakes[7].position, flake, "snow");
    precipWorld().paused = false;
    // The first running frame applies the stored 40 ft together with 0.1 s of the flake's own fall
    // and drift.
    snow_->update(SVector(), precipFrame());
    EXPECT_NEAR(snow_->flakes[7].position.z, flake.z - 40 + 0.1 * snow_->flakes[7].velocity.z, 1e-4)
        << "the eye's move while paused still counts once it runs";
}

TEST_F(Precipitation, RainDrawsOneCameraFacingStreakPerDrop) {
    // Looking east: the camera's right is south, its up is up.
    const float east[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0}, angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(east, angles);
    const float* m = CMini3D::getInverseMatrix();
    const SVector right(m[0], m[4], m[8]), up(m[1], m[5], m[9]);
    // Guards the setup: if the matrix were read in the wrong order, right wouldn't lie along the
    // north-south axis and the corner checks would test the wrong thing.
    ASSERT_NEAR(std::abs(right.z), 1, 1e-6);
    // The count is set before drop 3 is placed, as seeding would overwrite the position.
    rain_->setDropCount(150);
    rain_->drops[3].position = SVector(10, 20, 30);
    rain_->draw();
    ASSERT_EQ(precipLists().size(), 1u);
    const SPrecipList& l = precipLists()[0];
    EXPECT_EQ(l.triangles, 150);
    ASSERT_EQ(l.lit.size(), 450u);
    // Three vertices a drop, so drop 3 starts at vertex 9.
    const SLitVertex* v = &l.lit[9];
    const SVector p(10, 20, 30);
    // The tip stands 1.5 ft above the right base corner, not above the middle.
    const SVector corners[3] = {p + right * 0.02 + up * 1.5, p - right * 0.02, p + right * 0.02};
    const float uv[3][2] = {{1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(v[k].x, corners[k].x, 1e-5) << k;
        EXPECT_NEAR(v[k].y, corners[k].y, 1e-5) << k;
        EXPECT_NEAR(v[k].z, corners[k].z, 1e-5) << k;
        EXPECT_EQ(v[k].diffuse, 0xA00E606Au);
        EXPECT_EQ(v[k].u, uv[k][0]);
        EXPECT_EQ(v[k].v, uv[k][1]);
    }
    // The streaks share no vertices, so the indices simply count on.
    EXPECT_EQ(l.indices[9], 9);
    EXPECT_EQ(l.indices[10], 10);
    EXPECT_EQ(l.indices[11], 11);
    EXPECT_EQ(l.depthFlags, 64);
    EXPECT_EQ(l.blending, 1);
    EXPECT_EQ(l.textured, 0);
    // The recorded list shows blending on during the draw; this checks that it is off afterwards.
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
}

// ---- snow ----

TEST_F(Precipitation, SnowCountsAreKeptAndOnlyANewCountReseeds) {
    snow_->setFlakeCount(1200);
    EXPECT_EQ(snow_->flakeCount, 1000);
    for (int i = 0; i < 1000; ++i) {
        // Reads the flakes straight after seeding, before any update has moved them.
        const SSnowFlake& f = snow_->flakes[i];
        EXPECT_GE(f.size, 0.01f);
        EXPECT_LE(f.size, 0.2f);
        EXPECT_LE(std::abs(f.position.x), 50);
        EXPECT_LE(std::abs(f.position.y), 50);
        EXPECT_GE(f.velocity.y, -10);
        EXPECT_LE(f.velocity.y, -9);
    }
    snow_->flakes[0].position = SVector(1, 2, 3);
    snow_->setFlakeCount(1000);
    expectNear(snow_->flakes[0].position, SVector(1, 2, 3), "same count");
    snow_->setFlakeCount(999);
    EXPECT_NE(snow_->flakes[0].position.x, 1.0);
}

TEST_F(Precipitation, AFlakeLeavingItsBoxReappearsOnThatAxisOnly) {
    // Puts the ground far out of reach, so the lift from the ground can't interfere with the flake
    // that leaves through the bottom.
    precipWorld().ground = -1e6;
    struct Case {
        const char* what;
        SVector start, velocity;
        int axis;  // the one that leaves
    };
    const Case cases[] = {
        {"east", {49, 10, 20}, {20, 0, 0}, 0},
        {"bottom", {10, -49, 20}, {0, -20, 0}, 1},
        {"south", {10, 20, -49}, {0, 0, -20}, 2},
    };
    for (const Case& c : cases) {
        std::vector<double> placed;
        // One round can't tell a random place from a wrapped one. A wrapped flake would land on
        // the same spot in all 20 rounds, whereas random places spread by more than 20 ft.
        for (int round = 0; round < 20; ++round) {
            snow_->setFlakeCount(1);
            snow_->flakes[0].position = c.start;
            snow_->flakes[0].velocity = c.velocity;
            // The start is 1 ft inside the box and the step is 2 ft, so one update takes the flake
            // to 51 or -51 on the tested axis.
            snow_->update(SVector(), precipFrame());
            const double got[3] = {snow_->flakes[0].position.x, snow_->flakes[0].position.y,
                                   snow_->flakes[0].position.z};
            const double start[3] = {c.start.x, c.start.y, c.start.z};
            for (int a = 0; a < 3; ++a) {
                if (a == c.axis) {
                    EXPECT_LE(std::abs(got[a]), 50) << c.what;
                    placed.push_back(got[a]);
                } else {
                    // Without wind, eye movement or velocity on the other axes, their coordinates
                    // must come through exactly.
                    EXPECT_DOUBLE_EQ(got[a], start[a]) << c.what << " axis " << a;
                }
            }
            // Makes the next round's count a new one, so that it seeds the flake again.
            snow_->setFlakeCount(0);
        }
        std::sort(placed.begin(), placed.end());
        EXPECT_GT(placed.back() - placed.front(), 20) << c.what << ": placed at random, not wrapped";
    }
}

TEST_F(Precipitation, FlakesStayInTheWorldAsTheEyeMovesAndRideTheWind) {
    precipWorld().ground = -1e6;
    precipWorld().viewVelocity = SVector(0, 0, 10);
    snow_->setFlakeCount(1);
    snow_->flakes[0].position = SVector(0, 0, 0);
    snow_->flakes[0].velocity = SVector(0, -10, 0);
    SViewPoint::setEye(addVector(SViewPoint::eye, SVector(3, 0, 4)));
    // Along x the wind gives 0.1 * 16.89 = 1.689 and the eye's move takes off 3; y falls by 0.1 *
    // 10 = 1; along z the eye's move takes off 4 and the view's velocity another 1.
    snow_->update(SVector(10, 0, 0), precipFrame());
    // The looser tolerance allows for the eye's move being worked out from latitudes and
    // longitudes.
    expectNear(snow_->flakes[0].position, SVector(-3 + 1.689, -1, -4 - 1), "moved", 1e-4);
}

TEST_F(Precipitation, AFlakeUnderTheGroundIsLiftedBackIntoTheBox) {
    precipWorld().ground = 990;  // 10 ft under the eye
    snow_->setFlakeCount(1);
    // Lifted to 0..100 ft over the eye; what then lies above the box is placed anywhere in it.
    int overTheEye = 0;
    for (int round = 0; round < 40; ++round) {
        // One frame takes the flake from -9.5 to -10.5, just under the ground at -10.
        snow_->flakes[0].position = SVector(0, -9.5, 0);
        snow_->flakes[0].velocity = SVector(0, -10, 0);
        snow_->update(SVector(), precipFrame());
        const double y = snow_->flakes[0].position.y;
        EXPECT_GT(std::abs(y + 10.5), 1e-3) << round << ": not left where it fell";
        EXPECT_LE(std::abs(y), 50) << round;
        overTheEye += y >= 0;
    }
    // About half of the new heights, 0 to 50, stay as they are, and about half of the rest land
    // above the eye when placed again. Roughly 30 of 40 are expected, so 20 leaves room for
    // chance.
    EXPECT_GT(overTheEye, 20);
}

TEST_F(Precipitation, SnowDrawsAdditiveTexturedSquaresFromTheAtlas) {
    // Fog is switched on first; otherwise neither turning it off for the draw nor putting it back
    // could be seen.
    CMini3D::fogEnabled = 1;
    snow_->setFlakeCount(6);
    snow_->flakes[5].position = SVector(1, 2, 3);
    snow_->flakes[5].size = 0.1f;
    snow_->draw();
    ASSERT_EQ(precipLists().size(), 1u);
    const SPrecipList& l = precipLists()[0];
    EXPECT_EQ(l.texture, "snoflaks.raw");
    EXPECT_EQ(l.destBlend, 1);
    EXPECT_EQ(l.fog, 0);
    EXPECT_EQ(l.depthFlags, 64);
    EXPECT_EQ(l.blending, 1);
    EXPECT_EQ(l.textured, 1);
    // Two triangles and four vertices a flake: 6 flakes give 12 and 24.
    EXPECT_EQ(l.triangles, 12);
    ASSERT_EQ(l.lit.size(), 24u);
    // Flake 5: cell 1 of row 1; the view is the identity (right east, up up).
    const float u0 = 0.25f + 1.0f / 32, u1 = 0.25f + 7.0f / 32, vLow = 0.75f + 7.0f / 32, vHigh = 0.75f + 1.0f / 32;
    // The size 0.1 reaches to both sides of the position (1, 2), so x runs from 0.9 to 1.1 and y
    // from 1.9 to 2.1.
    const float want[4][4] = {{1.1f, 2.1f, u0, vLow}, {0.9f, 2.1f, u1, vLow}, {0.9f, 1.9f, u1, vHigh}, {1.1f, 1.9f, u0, vHigh}};
    for (int k = 0; k < 4; ++k) {
        // Flake 5 starts at vertex 5 * 4 = 20.
        const SLitVertex& v = l.lit[20 + k];
        EXPECT_NEAR(v.x, want[k][0], 1e-5) << k;
        EXPECT_NEAR(v.y, want[k][1], 1e-5) << k;
        EXPECT_NEAR(v.z, 3, 1e-5) << k;
        EXPECT_NEAR(v.u, want[k][2], 1e-6) << k;
        EXPECT_NEAR(v.v, want[k][3], 1e-6) << k;
        EXPECT_EQ(v.diffuse, 0x4BFFFFFFu);
    }
    // Its six indices start at 5 * 6 = 30. The quad is split along the diagonal between corners 0
    // and 2, unlike the windshield's.
    const std::uint16_t order[6] = {20, 22, 21, 20, 23, 22};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.indices[30 + i], order[i]) << i;
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    EXPECT_EQ(CMini3D::fogEnabled, 1);
}

// ---- windshield ----

TEST_F(Precipitation, WindshieldDropsOnlyGrowUpToOneHundredFifty) {
    CWindshieldEffects shield;
    // The rows build on each other: asking for 20 after 50 leaves 50, and 400 stops at the limit.
    const int cases[][2] = {{-3, 0}, {50, 50}, {20, 50}, {149, 149}, {400, 150}};
    for (const auto& c : cases) {
        shield.addDrops(c[0]);
        EXPECT_EQ(shield.dropCount(), c[1]) << c[0];
    }
    for (int i = 0; i < 150; ++i) {
        const SWindshieldDrop& d = shield.drop(i);
        // Adding a drop doesn't age it, so before the first draw the 150 drops still have full
        // life, whichever row added them.
        EXPECT_EQ(d.life, 75);
        EXPECT_GE(d.fadeStep, 4);
        EXPECT_LE(d.fadeStep, 18);
        EXPECT_GE(d.x, 1);
        EXPECT_LE(d.x, 640);
        EXPECT_GE(d.y, 1);
        EXPECT_LE(d.y, 480);
    }
}

// The half-widths of the drawn drops, in drop order.
std::vector<float> drawnHalfWidths(const SPrecipList& l) {
    std::vector<float> out;
    // Corners 0 and 1 of each group of four are the left and right ends of one edge, so half their
    // distance is the half-width.
    for (std::size_t k = 0; k + 3 < l.transformed.size(); k += 4) out.push_back((l.transformed[k + 1].sx - l.transformed[k].sx) / 2);
    return out;
}

TEST_F(Precipitation, ANewWindshieldDropIsWiderThanAnAgeingOne) {
    CWindshieldEffects shield;
    shield.addDrops(1);
    bool sawNew = false, sawAgeing = false;
    // Even the slowest drop, losing 4 of 75 a frame, is renewed by the 19th frame, so 40 frames
    // are sure to show both widths.
    for (int frame = 0; frame < 40; ++frame) {
        precipLists().clear();
        shield.draw(precipFrame());
        ASSERT_EQ(precipLists().size(), 1u);
        const SPrecipList& l = precipLists()[0];
        // Draw updates the drop before building its vertices, so the state read afterwards is the
        // one that was drawn.
        const SWindshieldDrop& d = shield.drop(0);
        const std::vector<float> widths = drawnHalfWidths(l);
        ASSERT_EQ(widths.size(), 1u);
        if (d.life == 75) {
            EXPECT_NEAR(widths[0] * 2, 42, 1e-3) << frame;
            sawNew = true;
        } else {
            EXPECT_NEAR(widths[0] * 2, 35, 1e-3) << frame;
            sawAgeing = true;
        }
        const SD3DTLVertex* v = l.transformed.data();
        EXPECT_NEAR(v[3].sy - v[0].sy, 35, 1e-3);
        // The corners sit about 20 pixels either side: near the screen's edge their mean keeps
        // only the float's precision at 20, not at the centre's own size.
        EXPECT_NEAR((v[0].sx + v[1].sx) / 2, d.x, 1e-4);
        EXPECT_NEAR((v[0].sy + v[3].sy) / 2, d.y, 1e-4);
        EXPECT_EQ(v[0].diffuse, (static_cast<std::uint32_t>(d.life) << 24) + 0x67D3DCu);
        EXPECT_EQ(v[0].z, 2);
        EXPECT_EQ(v[0].rhw, 0.5f);
        // One cell of the atlas, the right way up.
        EXPECT_FLOAT_EQ(v[1].u - v[0].u, 0.25f);
        EXPECT_FLOAT_EQ(v[0].v - v[2].v, 0.25f);
        // Whichever cell was drawn at random, its corner must be a multiple of a quarter of the
        // texture.
        EXPECT_EQ(std::fmod(v[3].u, 0.25f), 0);
        EXPECT_EQ(std::fmod(v[3].v, 0.25f), 0);
        EXPECT_EQ(l.texture, "RainDrops2.raw");
        EXPECT_EQ(l.depthFlags, 0);
        EXPECT_EQ(l.blending, 1);
    }
    EXPECT_TRUE(sawNew);
    EXPECT_TRUE(sawAgeing);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
}

TEST_F(Precipitation, WindshieldDropsSpreadFromTheMiddleAndRunDown) {
    CWindshieldEffects shield;
    shield.addDrops(150);
    for (int frame = 0; frame < 10; ++frame) {
        // Draw moves the drops in place, so the old state has to be copied for comparison.
        SWindshieldDrop before[150];
        for (int i = 0; i < 150; ++i) before[i] = shield.drop(i);
        shield.draw(precipFrame());
        for (int i = 0; i < 150; ++i) {
            const SWindshieldDrop& b = before[i];
            const SWindshieldDrop& d = shield.drop(i);
            // This drop's life ran out, so it was placed at random; its new life can be checked
            // but not its movement.
            if (b.life - b.fadeStep <= 0) {
                EXPECT_EQ(d.life, 75);
                continue;
            }
            EXPECT_EQ(d.life, b.life - b.fadeStep);
            // Near an edge a drop may leave the screen and be placed anew at random; any other
            // drop must have moved by the rules.
            if (b.x < 2 || b.x > 638 || b.y < 1 || b.y > 474) continue;
            const double dx = d.x - b.x, dy = d.y - b.y;
            if (b.x > 320) {
                EXPECT_GE(dx, 0.2 - 1e-9);
                // The sideways step is 0.2 plus up to 1.2 pixels, away from the middle at 320.
                EXPECT_LE(dx, 1.4 + 1e-6);
            } else {
                EXPECT_LE(dx, -0.2 + 1e-9);
                EXPECT_GE(dx, -1.4 - 1e-6);
            }
            if (b.y > 240) {
                EXPECT_GE(dy, 1 - 1e-9);
                EXPECT_LE(dy, 5 + 1e-6);
            } else {
                // A drop in the upper half moves sideways only, so its height must stay exactly
                // the same.
                EXPECT_EQ(dy, 0);
            }
        }
    }
}

TEST_F(Precipitation, TheWindshieldShowsOnlyOnPanelsThatLookAhead) {
    struct Case {
        bool cockpit;
        float heading;
        bool drawn;
    };
    // The headings lie close to both limits, 0.7 and 5.5 radians, and outside a single turn: -1.57
    // counts as 4.71 and is hidden, 6.5 as about 0.22 and is drawn. Without the cockpit panel the
    // heading has no effect.
    const Case cases[] = {{false, 3.0f, true}, {true, 0.0f, true},    {true, 0.69f, true},  {true, 0.71f, false},
                          {true, 3.14f, false}, {true, 5.49f, false}, {true, 5.51f, true},  {true, -1.57f, false},
                          {true, -0.3f, true},  {true, 6.5f, true}};
    for (const Case& c : cases) {
        CWindshieldEffects shield;
        shield.addDrops(10);
        precipWorld().cockpit = c.cockpit;
        precipWorld().panelHeading = c.heading;
        precipLists().clear();
        shield.draw(precipFrame());
        EXPECT_EQ(precipLists().size(), c.drawn ? 1u : 0u) << c.cockpit << " " << c.heading;
    }
    precipLists().clear();
    // An effect without drops must not send an empty list to the renderer.
    CWindshieldEffects().draw(precipFrame());
    EXPECT_TRUE(precipLists().empty()) << "no drops";
}

// ---- names and files ----

TEST_F(Precipitation, PlugInNamesAreKeptBoundedAndNotDrawn) {
    EXPECT_STREQ(rainTextureName(0), "NDROP1.RAW");
    EXPECT_STREQ(rainTextureName(2), "NDROP3.RAW");
    EXPECT_STREQ(snowTextureName(), "SNOFLAKS.RAW");
    char names[3 * 64] = {};
    std::snprintf(names, 64, "wet.raw");
    // A reader that looked for a terminator would run on into the third name; the field's length
    // has to stop it.
    std::memset(names + 64, 'y', 64);  // no terminating zero in its field
    std::snprintf(names + 128, 64, "last.raw");
    setRainTextureNames(names);
    setSnowTextureName("a-long-name-for-snow.raw");
    // A null pointer leaves the names as they were, which the checks below show by finding the
    // earlier ones.
    setRainTextureNames(nullptr);
    setSnowTextureName(nullptr);
    EXPECT_STREQ(rainTextureName(0), "wet.raw");
    EXPECT_STREQ(rainTextureName(1), std::string(15, 'y').c_str());
    EXPECT_STREQ(rainTextureName(2), "last.raw");
    // The name given has 24 characters and is cut to 15.
    EXPECT_EQ(std::strlen(snowTextureName()), 15u);
    snow_->setFlakeCount(1);
    snow_->draw();
    ASSERT_EQ(precipLists().size(), 1u);
    // The plug-in's snow name is still in force here, yet the texture bound is the built-in one.
    EXPECT_EQ(precipLists()[0].texture, "snoflaks.raw");
}

TEST_F(Precipitation, TheSnowListsItsFlakeArt) {
    StringList files;
    listSnowFiles(files);
    ASSERT_EQ(files.count(), 1u);
    // The listed path carries the art folder and an upper-case name, although the draw asks for
    // the texture in lower case.
    EXPECT_STREQ(files.at(1)->text(), "art\\SNOFLAKS.RAW");
}

}  // namespace
