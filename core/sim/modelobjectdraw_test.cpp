// Drawing model objects: sun-coloured light, draw-list flags, shadows, pop-in and the segment
// test against the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/modelobject.h"
#include "core/sim/modelshadow.h"
#include "core/sim/situation.h"
#include "core/sim/testing/flat_globe.h"
#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"
#include "core/weather/domesky.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/testing/window_state.h"

namespace {

// Tests the drawing code against a box model that records what it is given. The fixture puts the
// eye at the origin looking north with a known projection and starts a situation with the sun up,
// so sizes, distances and shadows can be worked out by hand. Most tests walk a table of cases,
// building a fresh object for each and setting the global settings before calling the method under
// test. Scoped members put those globals back afterwards, and the object classes replace just the
// parts a test needs to watch or control.
constexpr double kDrawDegree = std::numbers::pi / 180.0;

// A box model that records the light colour it was drawn in, its shadow passes and answers
// segment tests with a hit of its own.
class RecordingModel : public TestModel {
public:
    void draw() override {
        TestModel::draw();
        // Copied during the draw because CModelObject::draw sets the shared light colour back to
        // white before it returns.
        std::memcpy(drawnColour, CMini3D::lightColor, sizeof drawnColour);
    }
    void drawShadow(const SVector& direction, const SVector& point) override {
        shadows.push_back({direction, point});
    }
    // Notes the segment and the limit before it answers, so they can be checked after a miss too.
    // The limit has to be read first, as a hit overwrites hit.best.
    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) override {
        seenStart = start;
        seenEnd = end;
        seenLimit = hit.best;
        if (!answerHit) return false;
        hit.hit = 1;
        // A point 5 feet ahead on the model's z axis with a normal facing back along it: both
        // change direction when turned into the world, which shows whether the object's
        // orientation was applied.
        hit.point = SVector(0.0, 0.0, 5.0);
        hit.normal = SVector(0.0, 0.0, -1.0);
        hit.best = 0.25;
        return true;
    }
    float drawnColour[3] = {};
    std::vector<std::pair<SVector, SVector>> shadows;
    SVector seenStart, seenEnd;
    double seenLimit = 0.0;
    // Set to false to make the model report a miss.
    bool answerHit = true;
};

// A model object holding one 100-ft box model (radius 100) as its day model.
class BoxObject : public CModelObject {
public:
    // Takes the manager as a parameter so that a test can pass one that records its calls; it
    // becomes the day manager, which draw() needs before it does anything.
    explicit BoxObject(CModelManager* manager = new CKeyframeModelManager) {
        model = new RecordingModel;
        model->setSize(SVector(-50, -50, -50), SVector(50, 50, 50));
        dayManager_ = manager;
        dayManager_->insertEntry("box.bin", model, makeTag("comp"), 0);
        gestalt_ |= gestalt::hasModel;
        setModelManager(dayManager_);
    }
    RecordingModel* model;
};

class ModelDrawTest : public ::testing::Test {
protected:
    // The viewport is 480 lines high, so with a scale of 1 a radius r at z feet covers r / z * 240
    // pixels. Eye and rotation are set for both SViewPoint and CMini3D, since the drawing code
    // uses both.
    void SetUp() override {
        savedEye_ = SViewPoint::eye;
        SViewPoint::setEye(makePosition(0.0, 0.0, 0.0));
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
        CMini3D::setEyePosition(0, 0, 0);
        CMini3D::translateTo(0, 0, 0);
        startSituation();
        ASSERT_NE(situation, nullptr);
        // castsShadow() refuses every object while this is zero, so the shadow tests start with
        // the sun up.
        situation->sunUp = 1;
    }
    // The scoped members are destroyed after this runs, so the situation is stopped while the
    // state they hold is still in place.
    void TearDown() override {
        stopSituation();
        SViewPoint::setEye(savedEye_);
        // The sky is a global that the lighting test changes, so the sun is set to a fixed place
        // for whatever test comes next.
        gDomeSky->setSun(45.0 * kDrawDegree, 180.0 * kDrawDegree);
        CMini3D::setLightColor(1, 1, 1);
    }
    // Feet north of the eye.
    static SPosition north(double feet) { return addVector(makePosition(0.0, 0.0, 0.0), SVector(0.0, 0.0, feet)); }

    // Members are built before SetUp and in this order, so the situation starts with all of them
    // in place.
    ScopedDrawState drawState_;
    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    ScopedAttentionObjects attention_;
    TempFolder folder;
    // Declared after folder because it needs its path, and therefore destroyed first, leaving the
    // folder before the folder object goes.
    ScopedCurrentFolder current{folder.path()};
    CControlEventManager events;
    // The drawing settings at their defaults.
    const ScopedValue<int> popIn_{popBuildingsIntoView, 0}, popTolerance_{popBuildingsTolerance, 20},
        shadows_{airShadowFlag, 0}, environmentLighting_{useEnvLighting, 0};

private:
    SPosition savedEye_;
};

TEST(EnvironmentLight, TheSunsElevationColoursTheLight) {
    // The colours are listed as r1, g1, b1, g2, b2, and an empty list is plain white. 16.5 and
    // -1.5 share a row of values because both give f = 0.5: green 255 - 20 = 235 and blue 255 -
    // 127.5 = 127.5.
    struct Case {
        double elevation;
        SEnvironmentLight light;
    } const cases[] = {
        {10.0, {1.0, 215.0 / 255, 0.0, 254.6 / 255, 252.45 / 255}},
        {30.0, {}},
        {-90.0, {}},
        {16.5, {1.0, 235.0 / 255, 127.5 / 255, 254.8 / 255, 253.725 / 255}},  // f = 0.5
        {-1.5, {1.0, 235.0 / 255, 127.5 / 255, 254.8 / 255, 253.725 / 255}},
        {-3.0, {}},                                       // the day colours have faded out...
        {-4.5, {235.0 / 255, 235.0 / 255, 1.0, 1.0, 1.0}},  // ...and the night tint fades in
        {-6.0, {215.0 / 255, 215.0 / 255, 1.0, 1.0, 1.0}},
        {-40.0, {215.0 / 255, 215.0 / 255, 1.0, 1.0, 1.0}},
        {-60.0, {215.0 / 255, 215.0 / 255, 1.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        const SEnvironmentLight got = environmentLightColours(c.elevation);
        EXPECT_NEAR(got.r1, c.light.r1, 1e-12) << c.elevation;
        EXPECT_NEAR(got.g1, c.light.g1, 1e-12) << c.elevation;
        EXPECT_NEAR(got.b1, c.light.b1, 1e-12) << c.elevation;
        EXPECT_NEAR(got.g2, c.light.g2, 1e-12) << c.elevation;
        EXPECT_NEAR(got.b2, c.light.b2, 1e-12) << c.elevation;
    }
}

// Walks through the joins at -6, -3 and 0 degrees. Green changes by 40/255 over three degrees,
// about 0.0005 for each step of 0.01, so a limit of 0.002 passes the fade and catches a jump.
TEST(EnvironmentLight, NoStepThroughTwilight) {
    double previous = environmentLightColours(-7.0).g1;
    for (double e = -7.0; e <= 1.0; e += 0.01) {
        const double g1 = environmentLightColours(e).g1;
        EXPECT_NEAR(g1, previous, 0.002) << e;
        previous = g1;
    }
}

TEST(EnvironmentLight, TheShadowRangeIsTheRadiusAndThreeThousandFeet) {
    EXPECT_EQ(shadowRangeExtent(10.0), 10 * 256 + 768000);
    // Half a foot is 128 units, which shows that the fraction is scaled before rounding and not
    // lost.
    EXPECT_EQ(shadowRangeExtent(0.5), 128 + 768000);
}

// noZ gives 0x200 whoever the object is. For the user's object the other two bits both give 0x40,
// while for other objects they give flags of their own.
TEST_F(ModelDrawTest, TheDrawListFlagPutsNoDepthFirstEvenForTheUser) {
    struct Case {
        std::uint32_t gestalt;
        bool user;
        int flag;
    } const cases[] = {
        {gestalt::noZ, true, 0x200},          {gestalt::noZ, false, 0x200},
        {gestalt::zSorted, true, 0x40},       {gestalt::noZUnderlay, true, 0x40},
        {gestalt::noZUnderlay, false, 0x800}, {gestalt::zSorted, false, 0x400},
        {0, false, 0},
    };
    for (const Case& c : cases) {
        BoxObject o;
        o.setGestalt(c.gestalt);
        // The last case has no user, so this ends up null and does not keep pointing at an object
        // that is gone.
        gCurrentObject = c.user ? &o : nullptr;
        EXPECT_EQ(o.drawListKind(), c.flag) << std::hex << c.gestalt << " " << c.user;
    }
}

// The cases lie one foot either side of the 10,560-foot limit, and the last one shows that the
// user bit lifts it.
TEST_F(ModelDrawTest, WhoCastsAShadow) {
    struct Case {
        int airShadowFlag;
        bool sunUp;
        bool user;
        double feet;
        bool casts;
    } const cases[] = {
        {0, true, false, 100.0, false},    // shadows off
        {1, true, false, 100.0, true},     //
        {1, false, false, 100.0, false},   // no sun
        {1, true, false, 10561.0, false},  // two miles out
        {1, true, false, 10559.0, true},   //
        {1, true, true, 10561.0, true},    // the user vehicle at any distance
    };
    for (const Case& c : cases) {
        airShadowFlag = c.airShadowFlag;
        situation->sunUp = c.sunUp ? 1 : 0;
        BoxObject o;
        if (c.user) o.setGestalt(gestalt::user);
        o.setPosition(north(c.feet));
        // Without a camera object the distance limit is not applied at all, and the case at 10,561
        // feet would cast.
        gCameraObject = &o;
        EXPECT_EQ(o.castsShadow(), c.casts) << c.airShadowFlag << " " << c.sunUp << " " << c.feet;
    }
    CModelObject bare;  // no model
    // Set again after the loop so that neither the shadow setting nor the sun can be what refuses
    // the object without a model.
    airShadowFlag = 1;
    situation->sunUp = 1;
    EXPECT_FALSE(bare.castsShadow());
}

TEST_F(ModelDrawTest, TheProjectedShadowFollowsTheShadowSetting) {
    struct Case {
        int airShadowFlag;
        bool scenery;
        std::size_t drawn;
    } const cases[] = {{0, false, 0}, {1, true, 0}, {1, false, 1}, {2, true, 1}};
    for (const Case& c : cases) {
        // With the setting at 0 submitShadow() makes no shadow, and drawProjectedShadow() would
        // return for that reason. A 1 is used here so that the shadow exists and the case's own
        // setting decides the count.
        airShadowFlag = c.airShadowFlag == 0 ? 1 : c.airShadowFlag;
        BoxObject o;
        if (c.scenery) o.setGestalt(gestalt::scenery);
        o.setPosition(north(200.0));
        o.submitShadow();  // makes the shadow
        ASSERT_NE(o.shadow(), nullptr);
        airShadowFlag = c.airShadowFlag;
        o.drawProjectedShadow();
        ASSERT_EQ(o.model->shadows.size(), c.drawn) << c.airShadowFlag << " " << c.scenery;
    }
}

// The object is 120 feet above flat ground. Light falling at 0.8 down and 0.6 east travels 120 /
// 0.8 = 150 feet and lands 150 * 0.6 = 90 feet east; light straight down travels 120.
TEST_F(ModelDrawTest, TheShadowIsProjectedAlongTheLightToTheGround) {
    airShadowFlag = 2;
    struct Case {
        SVector light;
        double length;  // feet from the object to the shadow
        double east;    // world offset of the shadow
    } const cases[] = {{{0.0, -1.0, 0.0}, 120.0, 0.0}, {{0.6, -0.8, 0.0}, 150.0, 90.0}};
    ScopedFlatGlobe ground;
    for (const Case& c : cases) {
        situation->lightDirection = c.light;
        BoxObject o;
        SPosition above = north(300.0);
        above.altitude = 120.0;
        o.setPosition(above);
        // Heading east makes the model's frame differ from the world's. A turn about the vertical
        // keeps lengths and heights, so the checks on d and n below hold all the same.
        o.setAngularPosition(SVector(0.0, 90.0 * kDrawDegree, 0.0));
        o.submitShadow();  // makes the shadow
        ASSERT_NE(o.shadow(), nullptr);
        // submitShadow() can return at its visibility test with the shadow made but not placed, so
        // the placing is asked for directly.
        ASSERT_TRUE(o.shadow()->placeAlongLight(o.position()));
        EXPECT_NEAR(o.shadow()->distance(), c.length, 0.01);
        EXPECT_NEAR(subtractPosition(o.shadow()->position(), above).x, c.east, 0.01);
        o.drawProjectedShadow();
        ASSERT_EQ(o.model->shadows.size(), 1u);
        const SVector& d = o.model->shadows[0].first;
        const SVector& n = o.model->shadows[0].second;
        EXPECT_NEAR(d.length(), c.length, 0.01);  // in the model's frame, whatever the heading
        EXPECT_NEAR(d.y, -120.0, 0.01);
        EXPECT_NEAR(n.y, 1.0, 1e-9);
    }
}

// Counts its ground shadows; the view and the height above the ground are the test's.
class GroundShadowObject : public BoxObject {
public:
    // draw() tests cameraManager_ before it asks whether the view is outside, so without one the
    // ground shadow would never be reached.
    GroundShadowObject() { cameraManager_ = new CCameraManager; }
    void drawGroundShadow(CModelManager* manager, const SPosition&, const SVector&) override {
        ++groundShadows;
        drawnWith = manager;
    }
    bool isCameraOutside() override { return outside; }
    double heightAboveGround() override { return height; }
    int groundShadows = 0;
    CModelManager* drawnWith = nullptr;
    bool outside = true;
    double height = 100.0;
};

// Apart from the two that draw, each case fails one condition: the setting below 2, not the user
// vehicle, a view from inside, or a height of exactly 2,000 feet.
TEST_F(ModelDrawTest, TheUserVehicleShowsItsGroundShadowFromOutsideBelow2000Feet) {
    struct Case {
        int airShadowFlag;
        bool user, outside;
        double height;
        int drawn;
    } const cases[] = {{2, true, true, 1999.0, 1}, {3, true, true, 10.0, 1},  {1, true, true, 10.0, 0},
                       {2, false, true, 10.0, 0},  {2, true, false, 10.0, 0}, {2, true, true, 2000.0, 0}};
    for (const Case& c : cases) {
        airShadowFlag = c.airShadowFlag;
        GroundShadowObject o;
        o.outside = c.outside;
        o.height = c.height;
        // Makes the object the user vehicle that draw() compares itself with.
        gCurrentObject = c.user ? &o : nullptr;
        o.draw();
        EXPECT_EQ(o.groundShadows, c.drawn) << c.airShadowFlag << " " << c.user << " " << c.outside << " " << c.height;
        if (c.drawn) {
            // The ground shadow has to use the manager that is active for the object.
            EXPECT_EQ(o.drawnWith, o.activeModelManager());
        }
        // Cleared before o is destroyed at the end of the pass.
        gCurrentObject = nullptr;
    }
}

// Only scenery is held to the tolerance, so the same 19 pixels hide a building and leave another
// object visible.
TEST_F(ModelDrawTest, PopInHidesSceneryThatLooksSmallerThanTheTolerance) {
    popBuildingsIntoView = 1;
    popBuildingsTolerance = 20;
    // Radius 100 at z feet: 100 / z * 240 pixels.
    struct Case {
        double pixels;
        bool scenery;
        bool visible;
    } const cases[] = {{19.0, true, false}, {20.5, true, true}, {19.0, false, true}};
    for (const Case& c : cases) {
        BoxObject o;
        if (c.scenery) o.setGestalt(gestalt::scenery);
        // The size formula solved for distance: 19 pixels is 24,000 / 19, about 1,263 feet, and
        // 20.5 pixels about 1,171.
        o.setPosition(north(100.0 * 240.0 / c.pixels));
        EXPECT_EQ(o.isVisible(), c.visible) << c.pixels << " " << c.scenery;
    }
    // With pop-in off, scenery of 5 pixels (4,800 feet away) is still visible, so the tolerance
    // alone hides nothing.
    popBuildingsIntoView = 0;
    BoxObject far;
    far.setGestalt(gestalt::scenery);
    far.setPosition(north(100.0 * 240.0 / 5.0));
    EXPECT_TRUE(far.isVisible());
}

// At 10 degrees f is 1, and the model should see the second colour, as the first is replaced
// before it draws.
TEST_F(ModelDrawTest, WithEnvironmentLightingTheModelIsDrawnInTheSunsColour) {
    useEnvLighting = 1;
    gDomeSky->setSun(10.0 * kDrawDegree, 180.0 * kDrawDegree);
    BoxObject o;
    o.setPosition(north(500.0));
    // A level chosen by the test, so that the last check can tell a restored value from one left
    // by the light vector.
    CMini3D::setAmbientLight(0.3f);
    o.draw();
    EXPECT_EQ(o.model->draws, 1);
    EXPECT_FLOAT_EQ(o.model->drawnColour[0], 1.0f);
    EXPECT_FLOAT_EQ(o.model->drawnColour[1], static_cast<float>(254.6 / 255));
    EXPECT_FLOAT_EQ(o.model->drawnColour[2], static_cast<float>(252.45 / 255));
    // Afterwards the light is white again and the ambient level as it was.
    EXPECT_EQ(CMini3D::lightColor[0], 1.0f);
    EXPECT_EQ(CMini3D::lightColor[1], 1.0f);
    EXPECT_EQ(CMini3D::lightColor[2], 1.0f);
    EXPECT_FLOAT_EQ(CMini3D::ambientLight, 0.3f);

    useEnvLighting = 0;
    // A grey that the lighting code would never leave behind: if it is still there during the
    // draw, the colour was not touched.
    CMini3D::setLightColor(0.5f, 0.5f, 0.5f);
    o.draw();
    EXPECT_EQ(o.model->draws, 2);
    EXPECT_EQ(o.model->drawnColour[1], 0.5f) << "left alone";
}

// Records the level-of-detail choices the object asks of it.
class DetailManager : public CKeyframeModelManager {
public:
    // One answer serves both ways of choosing: selectByPixels returns it as it is and
    // selectByDistance as true for anything but zero.
    DetailManager(int mode, int answer) : mode_(mode), answer_(answer) {}
    int getSwapMode() const override { return mode_; }
    int selectByPixels(std::int32_t pixels) override {
        asked.push_back(pixels);
        return answer_;
    }
    bool selectByDistance(float distance) override {
        asked.push_back(std::lround(distance));
        return answer_ != 0;
    }
    // Counts the call and still passes it on, so the manager goes on to select a model as usual.
    void selectDefault() override {
        ++defaults;
        CKeyframeModelManager::selectDefault();
    }
    std::vector<long> asked;
    int defaults = 0;

private:
    int mode_, answer_;
};

// asked shows which question was put and with what number: 100 / 1,000 * 240 = 24 pixels in mode
// 1, 1,000 feet in mode 2. defaults shows whether the fallback was used.
TEST_F(ModelDrawTest, TheLevelOfDetailGoesBySizeOrByDistance) {
    struct Case {
        int mode;
        int answer;
        std::vector<long> asked;
        int defaults;
    } const cases[] = {
        {0, 0, {}, 0},       // no choosing
        {1, 1, {24}, 0},     // radius 100 at 1,000 ft: 24 pixels
        {1, 0, {24}, 1},     // nothing chosen: the default
        {2, 1, {1000}, 0},   // by the distance from the eye
        {2, 0, {1000}, 1},   //
        {7, 1, {}, 1},       // an unknown way: the default
    };
    for (const Case& c : cases) {
        auto* manager = new DetailManager(c.mode, c.answer);
        BoxObject o(manager);
        o.setPosition(north(1000.0));
        // Counting starts here, leaving out any default chosen while the object was being set up.
        manager->defaults = 0;
        o.setModelTransform();
        // setModelTransform() leaves its matrix on the stack for the caller to take off.
        o.popMatrix();
        EXPECT_EQ(manager->asked, c.asked) << c.mode << " " << c.answer;
        EXPECT_EQ(manager->defaults, c.defaults) << c.mode << " " << c.answer;
    }
}

TEST_F(ModelDrawTest, TheSegmentTestWorksInTheModelsFrame) {
    BoxObject o;
    o.setPosition(north(1000.0));
    o.setAngularPosition(SVector(0.0, 90.0 * kDrawDegree, 0.0));  // facing east
    SSegmentHit hit;
    clearSegmentHit(hit);
    // A limit that falls between two steps: 0.5 * 65,535 = 32,767.5 is cut to 32,767, so the model
    // is given slightly less than 0.5.
    hit.nearest = 0.5;
    ASSERT_EQ(o.intersectSegment(north(0.0), north(2000.0), hit), 1);
    // The segment runs north through the object; turned into the object's frame it runs
    // along the object's own x axis.
    EXPECT_NEAR(o.model->seenStart.length(), 1000.0, 1e-3);
    // With the object facing east, a segment running north has no part along the model's z axis;
    // an unturned one would show 1,000 here.
    EXPECT_NEAR(std::fabs(o.model->seenStart.z), 0.0, 1e-3);
    EXPECT_DOUBLE_EQ(o.model->seenLimit, std::trunc(0.5 * 65535.0) / 65535.0);
    EXPECT_EQ(hit.hasHit, 1);
    // The model's fraction replaces the limit of 0.5.
    EXPECT_EQ(hit.nearest, 0.25);
    EXPECT_EQ(hit.objectWords[0], 2);
    EXPECT_EQ(hit.object, &o);
    // The model's hit 5 ft along its nose is 5 ft east of the object in the world.
    const SVector offset = subtractPosition(hit.position, o.position());
    EXPECT_NEAR(offset.x, 5.0, 1e-6);
    EXPECT_NEAR(offset.z, 0.0, 1e-6);
    // The model's normal points back along its nose, which for an object facing east is west in
    // the world.
    EXPECT_NEAR(hit.normal.x, -1.0, 1e-9);

    o.model->answerHit = false;
    SSegmentHit miss;
    // Starts from a cleared record, so hasHit still being 0 shows that a miss writes nothing
    // there.
    clearSegmentHit(miss);
    EXPECT_EQ(o.intersectSegment(north(0.0), north(2000.0), miss), 0);
    EXPECT_EQ(miss.hasHit, 0);
    // An object without a model manager answers 0 before any model is asked.
    CModelObject bare;
    EXPECT_EQ(bare.intersectSegment(north(0.0), north(2000.0), miss), 0);
}

}  // namespace
