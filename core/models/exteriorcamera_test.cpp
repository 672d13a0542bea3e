/*
 * Checks the exterior camera families, the chase spring and the intro camera against a made-up
 * world whose values are set by hand. The fixture installs service callbacks that answer from the
 * static fields of World, so a test writes those fields, calls update on a camera, then reads its
 * eye position and the static view angles of CCamera. Vectors are in feet with x east, y up and z
 * north, while the tables give angles in degrees. Callbacks, zooms and the frame step are global
 * state, so the fixture saves them before a test and restores them afterwards.
 */
#include "core/models/exteriorcamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/models/testing/model_testing.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/tag.h"
#include "core/models/testing/camera_services.h"

namespace {

constexpr double kPi = 3.1415926535898;
constexpr double kDeg = kPi / 180.0;
// Bit put into a target's gestalt to mark it as simulated. The fly-by takes no place for a target
// without it, so a test that expects a fly-by eye has to set it.
constexpr std::uint32_t kSimulated = 0x40000000u;

// The world the cameras see: targets described by the test, a flat terrain at a chosen
// elevation, an airport with its towers, and a simulation that runs or not.
struct World {
    // The fields are static because the service callbacks capture nothing and still have to read
    // what the running test wrote.
    static inline SCameraTarget targets[2];  // objects 0 and 1
    static inline double ground = 0.0;
    static inline bool running = false;
    static inline bool hasAirport = false;
    static inline SPosition reference;
    static inline std::vector<STowerObject> towers;
    static inline std::vector<bool> inside;  // by tower
    // Goes up when nearestAirport hands out the airport and down on releaseAirport, so zero after
    // an update means that whatever the camera took was given back.
    static inline int airportsHeld = 0;
    static inline int refreshes = 0;
};

// Three distinct addresses stand for the world objects; the cameras never look inside them.
char objects[3];
// The pointers are compared and never followed, as no object of that type lives at these
// addresses. Objects 0 and 1 have a description in World::targets; 2 has none, and its address
// also serves as the airport.
CWorldObject* object(int n) { return reinterpret_cast<CWorldObject*>(&objects[n]); }
CAirport* const kAirport = reinterpret_cast<CAirport*>(&objects[2]);

// Starts from a fixed point at 40 degrees north, 75 degrees west, held in seconds of arc, and
// moves it by feet. The arguments come north first while the vector wants east first, hence the
// swap. Altitude is set directly, so the vector's y stays 0.
SPosition at(double northFeet, double eastFeet, double altitude) {
    SPosition p;
    p.latitude = 40.0 * 3600.0;
    p.longitude = -75.0 * 3600.0;
    p.altitude = altitude;
    return addVector(p, SVector(eastFeet, 0.0, northFeet));
}

// Google Test builds a fresh fixture for every test, so the constructor's reset of World and the
// destructor's restoring of the globals keep one test's settings from reaching the next.
class ExteriorCameras : public ::testing::Test {
protected:
    ExteriorCameras() {
        SExteriorCameraServices s;
        // Answers false for null and for any object other than 0 and 1, and leaves the output
        // untouched then. This is how a test gets a target that exists but cannot be described.
        s.describe = [](CWorldObject* target, SCameraTarget& out) {
            for (int n = 0; n < 2; ++n)
                if (target == object(n)) {
                    out = World::targets[n];
                    return true;
                }
            return false;
        };
        s.simulationRunning = [] { return World::running; };
        s.groundElevation = [](const SPosition&) { return World::ground; };
        s.nearestAirport = [](const SPosition&, SPosition& reference) -> CAirport* {
            if (!World::hasAirport) return nullptr;
            ++World::airportsHeld;
            reference = World::reference;
            return kAirport;
        };
        // Finds the tower by its exact position, so towers in one case need distinct positions. A
        // tower with no entry in the inside list counts as outside.
        s.insideAirport = [](CAirport* airport, const SPosition& p) {
            EXPECT_EQ(airport, kAirport);
            for (std::size_t i = 0; i < World::towers.size(); ++i)
                if (World::towers[i].position.equals(p)) return i < World::inside.size() && World::inside[i];
            return false;
        };
        s.releaseAirport = [](CAirport*) { --World::airportsHeld; };
        s.towerObjects = [](std::vector<STowerObject>& out) { out = World::towers; };
        s.refreshViews = [] { ++World::refreshes; };
        // The call returns the services that were in use, which the destructor puts back.
        previous_ = useExteriorCameraServices(s);
        for (SCameraTarget& t : World::targets) t = SCameraTarget();
        World::targets[0].position = at(0, 0, 1000);
        World::targets[0].radius = 20.0;
        World::ground = 0.0;
        World::running = false;
        World::hasAirport = false;
        World::towers.clear();
        World::inside.clear();
        World::airportsHeld = 0;
        World::refreshes = 0;
        // The frame step is 16.16 fixed point in seconds: 0x10000 is one second, 0x4000 a quarter.
        // With one second as the default, a rate per second can be read straight from the change
        // that one call makes.
        frameStep = 0x10000;
    }
    ~ExteriorCameras() override {
        useExteriorCameraServices(previous_);
        frameStep = step_;
        CCamera::exteriorCamZoom = exteriorZoom_;
        CCamera::towerCamZoom = towerZoom_;
        CCamera::currentZoom = currentZoom_;
        CMini3D::viewportHalfWidth = halfWidth_;
        CMini3D::projectionScale = projection_;
    }

    // The eye's offset from target 0 in feet: east, up, north.
    static SVector eyeOffset(const CCamera& camera) {
        // Measured from where target 0 is now, not where it was at the last update. Moving the
        // target without an update changes this offset although the eye has stayed put.
        SPosition eye;
        camera.getEyePosition(eye);
        return subtractPosition(eye, World::targets[0].position);
    }
    // The view angles of the last update, degrees: pitch and heading in [0, 360).
    static double viewPitch() { return units16ToRadians(CCamera::viewRotation16[0]) / kDeg; }
    // A full turn is 65536 units. The cast to unsigned folds negative values upwards: -16384
    // becomes 49152, which is 270 degrees.
    static double viewHeading() { return static_cast<std::uint16_t>(CCamera::viewRotation16[2]) * (360.0 / 65536.0); }

    SExteriorCameraServices previous_;
    // These initializers run before the constructor's body, so they catch the globals as they were
    // before the body sets the frame step or a test changes a zoom. Moving the saves below those
    // writes would restore the wrong values.
    std::int32_t step_ = frameStep;
    std::int32_t exteriorZoom_ = CCamera::exteriorCamZoom;
    std::int32_t towerZoom_ = CCamera::towerCamZoom;
    std::int32_t currentZoom_ = CCamera::currentZoom;
    float halfWidth_ = CMini3D::viewportHalfWidth;
    float projection_ = CMini3D::projectionScale;
};

// Angles compared round the circle.
void expectAngle(double degrees, double expected, double within = 0.02) {
    // The remainder folds the difference into -180 to 180, so 359.99 against 0 counts as 0.01
    // apart. The default tolerance of 0.02 degrees is a little under four of the 16-bit angle
    // units.
    EXPECT_NEAR(std::remainder(degrees - expected, 360.0), 0.0, within) << degrees << " for " << expected;
}

// A tolerance of 0 is allowed and asks for exact equality, which the tests of values read from
// text rely on.
void expectNear(const SVector& v, double x, double y, double z, double within = 0.05) {
    EXPECT_NEAR(v.x, x, within);
    EXPECT_NEAR(v.y, y, within);
    EXPECT_NEAR(v.z, z, within);
}

// Builds cameras directly, without a registry. A type that has no branch here becomes a plain
// CExteriorCam carrying that tag, which the duplicate test uses with "xcam".
std::unique_ptr<CExteriorCam> make(const char* type) {
    const std::string t = type;
    if (t == "spot") return std::make_unique<CSpotCam>();
    if (t == "demo") return std::make_unique<CDemoCam>();
    if (t == "obsv") return std::make_unique<CObserverCam>();
    if (t == "flyb") return std::make_unique<CFlyByCam>();
    if (t == "towr") return std::make_unique<CTowerCam>();
    if (t == "chas") return std::make_unique<CChaseCam>();
    if (t == "edit") return std::make_unique<CEditorCam>();
    return std::make_unique<CExteriorCam>(makeTag(type));
}

TEST_F(ExteriorCameras, TheFittedRadiusLetsTheBoundingRadiusSpanElevenSixteenthsOfTheWidth) {
    // At a zoom of 0x8000 the focal length is the whole width: r / d = 11/16.
    for (const float halfWidth : {0.0f, 320.0f, 400.0f, 512.0f}) {
        for (const double radius : {1.0, 20.0, 250.0}) {
            SCOPED_TRACE(testing::Message() << halfWidth << " " << radius);
            // The expected radius does not depend on the half width, and a width of 0 has to give
            // the same answer as a real one.
            CMini3D::viewportHalfWidth = halfWidth;
            CSpotCam camera;
            World::targets[0].radius = radius;
            camera.fitToTarget(object(0));
            // A target radius of 20 ft gives 20 * 16 / 11, about 29.09 ft, the distance many of
            // the later tests build on.
            EXPECT_NEAR(camera.placement().radius, radius * 16.0 / 11.0, 0.01);
        }
    }
    // Magnified twice, twice as far.
    CCamera::exteriorCamZoom = 0x4000;
    // The loops left the target's radius at 250 ft, so the fit at this zoom is 250 * 32 / 11,
    // about 727.3 ft.
    CSpotCam camera;
    camera.fitToTarget(object(0));
    EXPECT_NEAR(camera.placement().radius, 250.0 * 32.0 / 11.0, 0.02);
    // A radius the target cannot have leaves the placement alone.
    World::targets[0].radius = std::nan("");
    // The same camera is fitted again, so the 727.3 ft from the call before must survive the NaN.
    camera.fitToTarget(object(0));
    EXPECT_NEAR(camera.placement().radius, 250.0 * 32.0 / 11.0, 0.02);
}

TEST_F(ExteriorCameras, FirstPlacementsOfEachFamily) {
    const double r = 20.0 * 16.0 / 11.0;
    // The heading is the way the camera looks, so the eye sits on the opposite side of the target.
    // For the first spot case r is 29.09 ft: looking east and 20 degrees down puts the eye 27.34
    // ft west and 9.95 ft up. A positive pitch looks down.
    const struct {
        const char* type;
        double targetHeading;  // degrees
        SVector eye;           // from the target: east, up, north
        double pitch, heading;
    } kCases[] = {
        // spot: 20 degrees down from 90 degrees right of the nose, turning with the target
        {"spot", 0.0, {-r * std::cos(20 * kDeg), r * std::sin(20 * kDeg), 0.0}, 20.0, 90.0},
        {"spot", 90.0, {0.0, r * std::sin(20 * kDeg), r * std::cos(20 * kDeg)}, 20.0, 180.0},
        // observer: 10 degrees down from 90 degrees right of the nose at that moment
        {"obsv",
         30.0,
         {-r * std::cos(10 * kDeg) * std::sin(120 * kDeg), r * std::sin(10 * kDeg),
          -r * std::cos(10 * kDeg) * std::cos(120 * kDeg)},
         10.0,
         120.0},
        // chase without a spring: 10 degrees down, straight behind
        {"chas", 0.0, {0.0, r * std::sin(10 * kDeg), -r * std::cos(10 * kDeg)}, 10.0, 0.0},
        {"chas", 270.0, {r * std::cos(10 * kDeg), r * std::sin(10 * kDeg), 0.0}, 10.0, 270.0},
        // editor: 2,500 ft out, 75 degrees down, looking north
        {"edit", 45.0, {0.0, 2500 * std::sin(75 * kDeg), -2500 * std::cos(75 * kDeg)}, 75.0, 0.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.targetHeading);
        World::targets[0].heading = c.targetHeading * kDeg;
        auto camera = make(c.type);
        // One update on a new camera both makes its first placement and moves the eye there, which
        // is why needsPlacement is already false after it.
        camera->update(object(0));
        EXPECT_FALSE(camera->needsPlacement());
        expectNear(eyeOffset(*camera), c.eye.x, c.eye.y, c.eye.z);
        EXPECT_NEAR(viewPitch(), c.pitch, 0.02);
        expectAngle(viewHeading(), c.heading);
    }
}

TEST_F(ExteriorCameras, TheSpotTurnsWithTheTargetTheObserverKeepsItsBearing) {
    CSpotCam spot;
    CObserverCam observer;
    // Both cameras need an update before the turn, since that is when the observer fixes its
    // bearing. Without it the observer would be placed relative to the new heading, and the
    // comparison below would show nothing.
    spot.update(object(0));
    observer.update(object(0));
    const SVector spotBefore = eyeOffset(spot), observerBefore = eyeOffset(observer);
    World::targets[0].heading = 90 * kDeg;  // a quarter turn right
    spot.update(object(0));
    observer.update(object(0));
    // Turned a quarter right with it: west of the target becomes north of it.
    expectNear(eyeOffset(spot), spotBefore.z, spotBefore.y, -spotBefore.x);
    // The observer took its bearing from the target's heading at its first placement, so the later
    // turn does not move it.
    expectNear(eyeOffset(observer), observerBefore.x, observerBefore.y, observerBefore.z);
}

TEST_F(ExteriorCameras, NoTargetOrNoDescriptionLeavesTheEyeAlone) {
    for (const char* type : {"spot", "demo", "obsv", "flyb", "towr", "chas", "edit"}) {
        SCOPED_TRACE(type);
        auto camera = make(type);
        // Null and an undescribed object are both tried on the same camera. In either case the eye
        // has to stay at a default-built position while the camera still becomes the current one.
        camera->update(nullptr);
        camera->update(object(2));  // an object the world does not describe
        SPosition eye;
        camera->getEyePosition(eye);
        EXPECT_TRUE(eye.equals(SPosition()));
        EXPECT_EQ(CCamera::currentCamera, camera.get());  // the base steps ran
    }
}

TEST_F(ExteriorCameras, TheEyeStaysAboveTheGround) {
    World::targets[0].position.altitude = 0.0;
    // The velocity and the simulated flag are there for the fly-by, which would otherwise have no
    // place to take. The other families share the setup.
    World::targets[0].velocity = SVector(0, 0, 100);
    World::targets[0].gestalt = kSimulated;
    World::ground = 100.0;
    // Terrain at 100 ft stands above the target at 0. The spot would sit 9.95 ft up and the chase
    // 5.05 ft up, so both are lifted to a foot above the ground. The editor, at about 2414.8 ft,
    // is already clear and keeps its height. The observer stays at 5.05 ft, below the terrain.
    const struct {
        const char* type;
        double altitude;
    } kCases[] = {
        {"spot", 101.0},
        {"demo", 101.0},
        {"chas", 101.0},
        {"edit", 2500 * std::sin(75 * kDeg)},
        {"flyb", 103.0},                                     // the fly-by keeps 3 ft
        {"towr", 200.0},                                     // the fallback is 100 ft above the terrain
        {"obsv", 20.0 * 16.0 / 11.0 * std::sin(10 * kDeg)},  // the observer is never lifted
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto camera = make(c.type);
        camera->update(object(0));
        SPosition eye;
        camera->getEyePosition(eye);
        EXPECT_NEAR(eye.altitude, c.altitude, 0.01);
    }
}

TEST_F(ExteriorCameras, TheFlyByWaitsAheadAndAsideThenPlacesItselfAgainAfterSixSeconds) {
    SCameraTarget& t = World::targets[0];
    t.gestalt = kSimulated;
    t.velocity = SVector(0, 0, 100);  // north at 100 ft/s
    // The same quarter second is given in both forms, here as seconds on the target and below as
    // the fixed-point frame step. Keep the two equal when changing either.
    t.frameSeconds = 0.25;
    World::running = true;
    frameStep = 0x4000;
    CFlyByCam camera;
    camera.update(object(0));
    expectNear(eyeOffset(camera), 40.0, 0.0, 300.0);  // 3 s ahead, twice the radius aside
    // The eye is 40 ft east and 300 ft north of the target, so it looks back south and slightly
    // west: the arctangent gives about -172.4 degrees, which expectAngle matches to 187.6.
    expectAngle(viewHeading(), std::atan2(-40.0, -300.0) / kDeg);
    SPosition first;
    camera.getEyePosition(first);

    // It passes by (never nearer than twice its radius); 25 frames of 0.25 s run the
    // countdown past -3 s, and the frame after places it again.
    const SPosition start = t.position;
    // The placing update already takes 0.25 s off the 3 s. With these 24 more, 25 updates run the
    // countdown to 3 - 6.25 = -3.25. One fewer would leave it at exactly -3, which is not yet past
    // the threshold.
    for (int n = 1; n <= 24; ++n) {
        // Steps of 23 ft bring the target to 299 ft at n = 13, one foot short of abreast of the
        // eye, so the gap there is about 40.01 ft. Steps of 25 ft would land on exactly 40 ft,
        // where rounding decides whether the eye counts as too near.
        t.position = addVector(start, SVector(0, 0, 23.0 * n));
        camera.update(object(0));
        SPosition eye;
        camera.getEyePosition(eye);
        ASSERT_TRUE(eye.equals(first)) << n;
    }
    EXPECT_TRUE(camera.needsPlacement());
    t.position = addVector(start, SVector(0, 0, 23.0 * 25));
    // This update places the eye ahead of the target's new position. The countdown has started
    // again from 3 and lost one frame, which gives 2.75.
    camera.update(object(0));
    expectNear(eyeOffset(camera), 40.0, 0.0, 300.0);
    EXPECT_FLOAT_EQ(camera.countdown(), 3.0f - 0.25f);

    // Paused, it waits for ever.
    World::running = false;
    // With the simulation stopped, updates go on but the countdown must not move, so a paused
    // program keeps its fly-by view.
    for (int n = 0; n < 100; ++n) camera.update(object(0));
    EXPECT_FLOAT_EQ(camera.countdown(), 3.0f - 0.25f);
}

TEST_F(ExteriorCameras, TheFlyByOnlyFollowsSimulatedObjectsAndIsPushedOutWhenTooNear) {
    CFlyByCam camera;
    camera.update(object(0));  // not simulated
    EXPECT_TRUE(camera.needsPlacement());

    // Standing still: nothing ahead, nothing aside; pushed out along the body's x axis.
    SCameraTarget& t = World::targets[0];
    t.gestalt = kSimulated;
    // With the body's x axis turned north, a push along the world's x axis would show up as 40 ft
    // east instead, so the expected offset tells the two apart.
    t.rotation.set(0, 0, -1, 0, 1, 0, 1, 0, 0);  // body x points north
    camera.update(object(0));
    // With no velocity the chosen place is the target's own position, at distance 0. The push
    // moves the eye out to twice the 20 ft radius.
    expectNear(eyeOffset(camera), 0.0, 0.0, 40.0);
    EXPECT_EQ(camera.isListenerStationary(), 1);

    // Activation asks for a new place and starts the eye's motion afresh.
    camera.setActive(true);
    EXPECT_TRUE(camera.needsPlacement());
    SPosition eye;
    camera.getEyePosition(eye);
    // With the previous and the present position equal, the eye shows no movement between frames
    // right after activation.
    EXPECT_TRUE(camera.previousEyePosition().equals(eye));
    camera.setActive(false);
}

TEST_F(ExteriorCameras, TheTowerFallsBackSouthOfTheTarget) {
    World::targets[0].position.altitude = 0.0;
    World::ground = 37.0;
    CTowerCam camera;
    camera.update(object(0));
    // The height is taken from the terrain, not from the target: 37 + 100 = 137 ft. Seen from
    // there the target lies atan(137 / 3038), about 2.6 degrees, below the horizontal.
    expectNear(eyeOffset(camera), 0.0, 137.0, -3038.0, 0.5);
    expectAngle(viewHeading(), 0.0);  // looking north at the target
    EXPECT_NEAR(viewPitch(), std::atan2(137.0, 3038.0) / kDeg, 0.01);

    // Far enough north, the place is made again behind the target.
    World::targets[0].position = at(40000, 0, 0);
    // The target is now about 43,000 ft from the old eye. The same camera must give up its place
    // and build the fallback again from the new position.
    camera.update(object(0));
    SPosition eye;
    camera.getEyePosition(eye);
    expectNear(subtractPosition(eye, World::targets[0].position), 0.0, 137.0, -3038.0, 0.5);
}

TEST_F(ExteriorCameras, TheTowerStandsOnTheNearestTowerOfTheNearestAirport) {
    World::hasAirport = true;
    World::reference = at(5000, 0, 0);
    const SPosition north = at(5000 + 3000, 10, 0), south = at(5000 - 2000, 20, 0);
    const SPosition farInside = at(5000 - 7000, 30, 0), farOutside = at(5000 + 6500, 40, 0);
    // Distances count from the airport's reference point, 5,000 ft north of the target. In the
    // first case the towers lie 3,000 ft north and 2,000 ft south of it, so the second wins. In
    // the next both are 2,000 ft away, and the one listed first is kept.
    const struct {
        std::vector<SPosition> towers;
        std::vector<bool> inside;
        int chosen;  // -1: the fallback
    } kCases[] = {
        {{north, south}, {false, false}, 1},                   // the nearer north-south
        {{south, at(5000 + 2000, 50, 0)}, {false, false}, 0},  // ties: the first
        {{farOutside, north}, {false, false}, 1},              // beyond a mile and outside: no
        {{farInside}, {true}, 0},                              // beyond a mile but inside
        {{farOutside}, {false}, -1},
        {{}, {}, -1},
    };
    for (std::size_t k = 0; k < std::size(kCases); ++k) {
        const auto& c = kCases[k];
        SCOPED_TRACE(k);
        World::towers.clear();
        for (const SPosition& p : c.towers) World::towers.push_back({p, 60.0});
        World::inside = c.inside;
        // A new camera for every case, so that each one has to look for its tower instead of
        // keeping the place found before.
        CTowerCam camera;
        camera.update(object(0));
        // Holds for the cases that end in the fallback as well: the airport is given back whether
        // or not one of its towers was usable.
        EXPECT_EQ(World::airportsHeld, 0);  // the airport was released
        SPosition eye;
        camera.getEyePosition(eye);
        if (c.chosen < 0) {
            // The fallback stands 100 ft above terrain at 0, while the target flies at 1,000 ft,
            // so the eye is 900 ft below it.
            expectNear(eyeOffset(camera), 0.0, 100.0 - 1000.0, -3038.0, 0.5);
        } else {
            SPosition top = c.towers[static_cast<std::size_t>(c.chosen)];
            top.altitude += 60.0;
            EXPECT_TRUE(eye.equals(top));
        }
    }
}

TEST_F(ExteriorCameras, KeysMoveTheOrbitAtTheirRates) {
    World::targets[0].radius = 100.0;
    // One key call covers a full second, so the difference between from and to is the rate per
    // second unless a limit cuts in. The pitch stops at 89.99 degrees upwards and -90 downwards.
    // Headings wrap: 350 + 60 = 410 becomes 50.
    const struct {
        const char* key;
        bool editor;
        SPolar from;  // radius ft, pitch and heading degrees
        SPolar to;
    } kCases[] = {
        {"cplf", false, {100, 0, 350}, {100, 0, 50}},  // +60, wrapped
        {"cprt", false, {100, 0, 30}, {100, 0, 330}},  // -60, wrapped
        {"cplf", true, {100, 0, 0}, {100, 0, 30}},
        {"cprt", true, {100, 0, 0}, {100, 0, 330}},
        {"cpup", false, {100, 89, 0}, {100, 89.99, 0}},
        {"cpup", true, {100, 0, 0}, {100, 45, 0}},
        {"cpdn", false, {100, -80, 0}, {100, -90, 0}},
        {"czin", false, {40, 0, 0}, {50, 0, 0}},  // half the target's radius at least
        {"czin", false, {200, 0, 0}, {170, 0, 0}},
        {"czin", true, {40, 0, 0}, {0, 0, 0}},
        {"czot", false, {100, 0, 0}, {130, 0, 0}},
        {"czot", true, {100, 0, 0}, {200, 0, 0}},
        {"czis", false, {100, 0, 0}, {95, 0, 0}},
        {"czis", true, {100, 0, 0}, {99, 0, 0}},
        {"czos", false, {100, 0, 0}, {110, 0, 0}},
        {"czos", true, {100, 0, 0}, {110, 0, 0}},
        {"czif", false, {1000, 0, 0}, {500, 0, 0}},
        {"czif", true, {1000, 0, 0}, {0, 0, 0}},
        {"czof", false, {100, 0, 0}, {600, 0, 0}},
        {"czof", true, {100, 0, 0}, {1100, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.editor ? " editor" : ""));
        auto camera = make(c.editor ? "edit" : "spot");
        camera->bindKeys();
        // The update comes before setPlacement for two reasons: it gives the camera its target,
        // without which the spot does not move in, and it uses up the first placement, which would
        // otherwise replace the values set next.
        camera->update(object(0));
        camera->setPlacement(SPolar(c.from.radius, c.from.pitch * kDeg, c.from.heading * kDeg));
        camera->onKey(makeTag(c.key));  // one second of frame step
        EXPECT_NEAR(camera->placement().radius, c.to.radius, 1e-9);
        EXPECT_NEAR(camera->placement().pitch / kDeg, c.to.pitch, 1e-9);
        EXPECT_NEAR(camera->placement().heading / kDeg, c.to.heading, 1e-9);
    }
    // Half a second of a held key moves half as far.
    frameStep = 0x8000;
    CSpotCam spot;
    spot.bindKeys();
    spot.update(object(0));
    spot.setPlacement(SPolar(100, 0, 0));
    spot.onKey(makeTag("czos"));
    EXPECT_NEAR(spot.placement().radius, 105.0, 1e-9);
}

// The spot moves in no nearer than half its target's radius, so without a target its three inward
// moves do nothing. Outward moves have no such bound. The editor's own bound is 0, so it moves in
// without a target.
TEST_F(ExteriorCameras, MovingInNeedsATargetMovingOutDoesNot) {
    CSpotCam camera;
    camera.setPlacement(SPolar(100, 0, 0));
    camera.moveIn();
    camera.moveInSlow();
    camera.moveInFast();
    EXPECT_EQ(camera.placement().radius, 100.0);
    camera.moveOut();
    EXPECT_EQ(camera.placement().radius, 130.0);
    CEditorCam editor;
    editor.setPlacement(SPolar(100, 0, 0));
    editor.moveIn();
    EXPECT_EQ(editor.placement().radius, 0.0);
}

TEST_F(ExteriorCameras, TheLensKeysStepTheFamilyZoomOncePerPress) {
    CSpotCam spot;
    spot.bindKeys();
    // Of the twelve bindings, just the two lens keys carry the acknowledge flag. The others are
    // held keys whose effect grows with the frame step.
    ASSERT_EQ(spot.keyBindings().size(), 12u);
    for (const CCamera::SKeyBinding& b : spot.keyBindings())
        EXPECT_EQ(b.acknowledge, b.tag == makeTag("czri") || b.tag == makeTag("czro"));

    CCamera::exteriorCamZoom = 0x8000;
    // Set before the spot's lens keys are pressed. The tower's first step below has to start from
    // this value, so it also shows that the spot's presses left the tower's zoom alone.
    CCamera::towerCamZoom = 0x1000;
    spot.onKey(makeTag("czri"));
    EXPECT_EQ(CCamera::exteriorCamZoom, 0x7000);
    spot.onKey(makeTag("czro"));
    spot.onKey(makeTag("czro"));
    EXPECT_EQ(CCamera::exteriorCamZoom, 0x9000);
    CCamera::exteriorCamZoom = CCamera::minCameraZoom;
    spot.onKey(makeTag("czri"));
    EXPECT_EQ(CCamera::exteriorCamZoom, CCamera::minCameraZoom);

    // The tower's own lens, down to 0x400, leaves the others alone.
    CTowerCam tower;
    tower.bindKeys();
    EXPECT_EQ(tower.getMinZoom(), 0x400);
    // The tower's lens moves by 0x400 a press, against 0x1000 for the spot. The repeated last
    // value is a press at the minimum, which has to leave the zoom where it is.
    const std::int32_t kSteps[] = {0xC00, 0x800, 0x400, 0x400};
    for (const std::int32_t expected : kSteps) {
        tower.onKey(makeTag("czri"));
        EXPECT_EQ(CCamera::towerCamZoom, expected);
        EXPECT_EQ(tower.getZoom(), expected);
    }
    EXPECT_EQ(CCamera::exteriorCamZoom, CCamera::minCameraZoom);
    // The static projection follows the tower's zoom at once: 65536 / 1024 = 64.
    EXPECT_FLOAT_EQ(CMini3D::projectionScale, 65536.0f / 0x400);
    tower.unbindKeys();
    EXPECT_TRUE(tower.keyBindings().empty());
}

TEST(ChaseSpring, ReadsItsSettingsAndCopiesWhole) {
    // The tag "what" is unknown to the record and is followed by a value line, so the reader has
    // to pass over both and still reach the end tag.
    std::string text =
        "<bgno>\n<gain>\n1,2,3\n<limt>\n4,5,6\n<wash>\n0.5,0.25,0.125\n<filt>\n2,3,4\n<what>\n9\n<endo>\n<next>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    CChaseCamData d;
    d.readFrom(in, 1);
    expectNear(d.gain, 1, 2, 3, 0);
    expectNear(d.limit, 4, 5, 6, 0);
    expectNear(d.washout, 0.5, 0.25, 0.125, 0);
    expectNear(d.filterRates, 2, 3, 4, 0);
    char line[16];
    // Reading stops at the record's end tag. Taking one line more would swallow the next record's
    // tag, which the enclosing reader still needs.
    ASSERT_TRUE(in.nextLine(line, sizeof line - 1));
    EXPECT_STREQ(line, "<next>");

    // These fields are running state and not part of the text, so the copy is checked for both
    // kinds. The clone belongs to the caller, hence the unique_ptr.
    d.offset = SVector(7, 8, 9);
    d.filtered = SVector(1, 1, 1);
    d.heading = 1.5f;
    d.minimumDistance = 12.0f;
    std::unique_ptr<CChaseCamData> copy(d.clone());
    expectNear(copy->offset, 7, 8, 9, 0);
    expectNear(copy->filtered, 1, 1, 1, 0);
    expectNear(copy->gain, 1, 2, 3, 0);
    EXPECT_EQ(copy->heading, 1.5f);
    EXPECT_EQ(copy->minimumDistance, 12.0f);

    CMemoryStream out(256, "none", 1, CStream::kTextMode);
    d.writeTo(out, nullptr, nullptr);
    const std::string written(out.getData(), out.getLength());
    EXPECT_EQ(written.find("gain"), std::string::npos);  // it writes nothing of its own
}

TEST(ChaseSpring, ASteadyPushSwingsTheOffsetsUpToTheirLimitsAndTheWashoutBringsThemBack) {
    constexpr double g = 32.174;
    CChaseCamData d;
    d.acceleration = SVector(0, 0, g);  // 1 g forward, looking north
    d.step(0.1);
    // Filtered 0.1 of the way, then 100 ft/s per g for 0.1 s, less 1% washout.
    EXPECT_NEAR(d.filtered.z, 0.1 * g, 1e-12);
    // The filtered push is 0.1 g. At 100 ft/s per g over 0.1 s it adds 1 ft, and a washout of 0.1
    // per second takes 1% of that, leaving 0.99 ft.
    EXPECT_NEAR(d.offset.x, 0.99, 1e-12);
    EXPECT_EQ(d.offset.y, 0.0);
    EXPECT_NEAR(d.offset.z, 0.0, 1e-9);

    // Each step adds up to 10 ft and then keeps 99%, so without a limit the offset would level off
    // near 990 ft. A limit of 300 is therefore reached during the push, and the offset must stop
    // on it exactly.
    d.limit.x = 300.0;
    double last = d.offset.x;
    for (int n = 0; n < 300; ++n) {
        d.step(0.1);
        ASSERT_GE(d.offset.x, last);
        ASSERT_LE(d.offset.x, 300.0);
        last = d.offset.x;
    }
    EXPECT_EQ(d.offset.x, 300.0);

    d.acceleration = SVector();
    d.minimumDistance = 10.0f;
    // A hundred seconds of washout alone would shrink 300 ft to almost nothing, so it is the
    // minimum distance that holds the offset near 10.
    for (int n = 0; n < 1000; ++n) d.step(0.1);
    EXPECT_NEAR(d.offset.x, 10.0, 0.5);  // back down to the minimum distance

    // Which way each push swings: climbing lowers the pitch offset; a push to the right
    // of the view turns the heading offset, whichever way the view looks.
    const struct {
        float heading;
        SVector a;
        int pitchSign, headingSign;
    } kCases[] = {
        {0.0f, {0, g, 0}, -1, 0},
        {0.0f, {g, 0, 0}, 0, 1},
        {static_cast<float>(kPi / 2), {0, 0, -g}, 0, 1},
        {static_cast<float>(kPi / 2), {0, 0, g}, 0, -1},
    };
    for (const auto& c : kCases) {
        CChaseCamData s;
        s.heading = c.heading;
        s.acceleration = c.a;
        for (int n = 0; n < 50; ++n) s.step(0.1);
        // Reduces the offset to -1, 0 or 1, counting anything within 1e-9 as zero so that rounding
        // cannot pass for a swing. In the third case the view looks east, where south is to the
        // right, so a push towards -z must give +1.
        EXPECT_EQ((s.offset.y > 1e-9) - (s.offset.y < -1e-9), c.pitchSign);
        EXPECT_EQ((s.offset.z > 1e-9) - (s.offset.z < -1e-9), c.headingSign);
        EXPECT_LE(std::fabs(s.offset.y), 60.0);
        EXPECT_LE(std::fabs(s.offset.z), 180.0);
    }
}

TEST_F(ExteriorCameras, TheChaseCameraTrailsOnTheVehiclesOwnSpring) {
    CChaseCamData spring;
    spring.offset = SVector(50, 5, 5);  // left over from before: cleared by the first placement
    SCameraTarget& t = World::targets[0];
    t.gestalt = kSimulated;
    t.chase = &spring;
    t.acceleration = SVector(0, 0, 32.174);
    frameStep = 0x1999;  // 0.1 s
    CChaseCam camera;
    // The first step's push yields less than a foot, so the offset is raised to the minimum of
    // exactly 10. Had the 50 ft not been cleared, it would still be far above that.
    camera.update(object(0));
    // The minimum distance is half the radius: the spring holds at least 10 ft back.
    EXPECT_EQ(spring.offset.x, 10.0);
    EXPECT_EQ(spring.minimumDistance, 10.0f);
    const double fitted = camera.placement().radius;
    // The spring's offset is added to the fitted radius when the eye is placed, about 29.09 + 10
    // ft here. The placement itself keeps the fitted value, so the offset does not pile up from
    // frame to frame.
    EXPECT_NEAR(eyeOffset(camera).length(), fitted + 10.0, 1e-6);
    for (int n = 0; n < 100; ++n) camera.update(object(0));
    EXPECT_GT(spring.offset.x, 10.0);
    EXPECT_NEAR(eyeOffset(camera).length(), fitted + spring.offset.x, 1e-6);
    expectAngle(viewHeading(), 0.0);

    // A second vehicle brings its own spring to the same camera.
    CChaseCamData other;
    World::targets[1] = t;
    // The assignment above copied the pointer to the first spring as well. Without this line both
    // vehicles would drive the same one.
    World::targets[1].chase = &other;
    World::targets[1].acceleration = SVector();
    const double before = spring.offset.x;
    camera.update(object(1));
    EXPECT_EQ(spring.offset.x, before);
    EXPECT_EQ(other.offset.x, 10.0);
}

TEST_F(ExteriorCameras, TheDemoJumpsToRandomPlacementsFromTheProgramsGenerator) {
    // Four numbers are drawn ahead, then the generator is seeded alike again so that the camera
    // receives the same four. It has to draw pitch before heading and nothing else in between, or
    // the second pair would not match.
    platform::seedRandom(77);
    const int r1 = platform::nextRandom(), r2 = platform::nextRandom();
    const int r3 = platform::nextRandom(), r4 = platform::nextRandom();
    platform::seedRandom(77);
    World::running = true;
    CDemoCam camera;
    camera.update(object(0));
    // Maps 0 to 32767 onto a pitch of -30 to 60 degrees. The heading below runs from 0 to 359. The
    // radius is fitted to the target, not drawn.
    EXPECT_NEAR(camera.placement().pitch / kDeg, r1 / 32767.0 * 90.0 - 30.0, 1e-9);
    EXPECT_NEAR(camera.placement().heading / kDeg, r2 / 32767.0 * 359.0, 1e-9);
    EXPECT_NEAR(camera.placement().radius, 20.0 * 16.0 / 11.0, 0.01);
    // The placing update leaves the timer at 0, and five one-second frames bring it to 0x50000.
    // Exactly five seconds is not enough; the sixth frame goes beyond and triggers the jump.
    for (int n = 0; n < 5; ++n) camera.update(object(0));  // 5 s: not yet beyond
    EXPECT_NEAR(camera.placement().pitch / kDeg, r1 / 32767.0 * 90.0 - 30.0, 1e-9);
    EXPECT_EQ(camera.placementTimer(), 0x50000);
    camera.update(object(0));
    EXPECT_NEAR(camera.placement().pitch / kDeg, r3 / 32767.0 * 90.0 - 30.0, 1e-9);
    EXPECT_NEAR(camera.placement().heading / kDeg, r4 / 32767.0 * 359.0, 1e-9);
    EXPECT_EQ(camera.placementTimer(), 0);
}

TEST_F(ExteriorCameras, DefaultsAndUserViews) {
    CSpotCam spot;
    spot.setDefaults();
    EXPECT_TRUE(spot.hasDefaults());
    const double headings[] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spot.preset(i).radius, 100.0);
        EXPECT_NEAR(spot.preset(i).pitch / kDeg, 20.0, 1e-12);
        EXPECT_NEAR(spot.preset(i).heading / kDeg, headings[i], 1e-12);
    }
    EXPECT_EQ(spot.placement().heading, spot.preset(0).heading);

    spot.setPlacement(SPolar(321, 0.25, 1.5));
    CCameraPos record;
    // The record carries the family's tag and a defined mark along with the placement. Restoring
    // checks both, and a restore that is accepted asks for one refresh of the views.
    spot.saveUserView(record);
    EXPECT_EQ(record.type, makeTag("spot"));
    EXPECT_EQ(record.defined, 1);
    spot.setPlacement(SPolar(1, 0, 0));
    spot.restoreUserView(record);
    EXPECT_EQ(spot.placement().radius, 321.0);
    EXPECT_EQ(spot.placement().heading, 1.5);
    EXPECT_EQ(World::refreshes, 1);

    CObserverCam observer;  // another family's record changes nothing
    observer.restoreUserView(record);
    // The observer keeps its initial radius of 0 because the tag in the record is the spot's. The
    // refresh count checked below is still 1, so the refused restore did not redraw either.
    EXPECT_EQ(observer.placement().radius, 0.0);
    record.defined = 0;
    spot.setPlacement(SPolar(1, 0, 0));
    spot.restoreUserView(record);
    EXPECT_EQ(spot.placement().radius, 1.0);
    EXPECT_EQ(World::refreshes, 1);

    // The fly-by asks for a fresh place soon after, matching or not.
    CFlyByCam flyBy;
    flyBy.restoreUserView(record);
    // The countdown is put right on its threshold of -3, so the running frame of 0.01 s that
    // follows takes it past and asks for a new place.
    EXPECT_FLOAT_EQ(flyBy.countdown(), -3.0f);
    World::targets[0].gestalt = kSimulated;
    World::targets[0].frameSeconds = 0.01;
    World::running = true;
    flyBy.update(object(0));
    EXPECT_TRUE(flyBy.needsPlacement());
}

TEST_F(ExteriorCameras, DuplicatesAreCopiesOfTheirFamilyExceptTheSharedOnes) {
    const struct {
        const char* type;
        bool shared;
    } kCases[] = {{"spot", false}, {"demo", false}, {"obsv", false}, {"flyb", false},
                  {"towr", false}, {"chas", false}, {"edit", true},  {"xcam", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto camera = make(c.type);
        camera->setReferenceCount(1);
        camera->setPlacement(SPolar(77, 0.5, 2.0));
        camera->setEyePosition(at(1, 2, 3));
        CCamera* copy = camera->duplicate();
        if (c.shared) {
            EXPECT_EQ(copy, camera.get());
            // A shared camera returns itself with one more reference. The unique_ptr still owns
            // the object here and deletes it whatever the count says.
            EXPECT_EQ(camera->referenceCount(), 2);
            continue;
        }
        ASSERT_NE(copy, camera.get());
        const CExteriorCam& original = *camera;
        // typeid compares the run-time classes, so a duplicate that came back as a plain base
        // camera would fail here even if its tag were right.
        EXPECT_EQ(typeid(*copy), typeid(original));
        EXPECT_EQ(copy->getType(), makeTag(c.type));
        auto* exterior = dynamic_cast<CExteriorCam*>(copy);
        ASSERT_NE(exterior, nullptr);
        EXPECT_EQ(exterior->placement().radius, 77.0);
        SPosition eye;
        copy->getEyePosition(eye);
        EXPECT_TRUE(eye.equals(at(1, 2, 3)));
        copy->release();  // the copy's caller balances it
    }
}

struct Announced {
    static inline std::vector<std::string> seen;
};

TEST_F(ExteriorCameras, NamesAndSwitches) {
    SCameraServices cameras;
    cameras.announce = [](const char* text, std::int32_t flags) {
        EXPECT_EQ(flags, 2);
        Announced::seen.push_back(text);
    };
    const SCameraServices previous = useCameraServices(cameras);
    const struct {
        const char* type;
        const char* name;
        int cyclable;
    } kCases[] = {{"spot", "Spot Camera", 1},
                  {"demo", "Spot Camera", 1},
                  {"obsv", "Observer Camera", 1},
                  {"flyb", "Fly By Camera", 1},
                  {"towr", "Tower Camera", 1},
                  {"chas", "Chase Camera", 1},
                  {"edit", "", 1},
                  {"hwdy", "", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        Announced::seen.clear();
        std::unique_ptr<CExteriorCam> camera;
        // make has no branch for this tag and would return a plain exterior camera, so the intro
        // camera is built directly.
        if (std::string(c.type) == "hwdy")
            camera = std::make_unique<CIntroCam>();
        else
            camera = make(c.type);
        camera->setActive(true);
        // An empty name in the table means that activation announces nothing at all, not that it
        // announces an empty text.
        EXPECT_EQ(Announced::seen, *c.name ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        EXPECT_EQ(camera->isCyclable(), c.cyclable);
        EXPECT_EQ(camera->isInteriorView(), 0);
        EXPECT_EQ(camera->getType(), makeTag(c.type));
        camera->setActive(false);
    }
    // The switches turn a family out of the cycle.
    spotCamCyclable = 0;
    // The demo camera follows the spot's switch. The switch is global and not among the values the
    // fixture saves, so it is set back by hand on the next line.
    EXPECT_EQ(CDemoCam().isCyclable(), 0);
    spotCamCyclable = 1;
    useCameraServices(previous);
}

// The sample airplane's cameras read into these families, the spot first, and its data's
// chase record reads into a spring.
TEST_F(ExteriorCameras, TheSampleAirplanesCamerasAndChaseSpring) {
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    registry.add(category::came, makeTag("chas"), &newObject<CChaseCam>);
    registry.add(category::came, makeTag("obsv"), &newObject<CObserverCam>);
    registry.add(category::came, makeTag("flyb"), &newObject<CFlyByCam>);
    registry.add(category::came, makeTag("towr"), &newObject<CTowerCam>);
    // A file that cannot be opened gives an empty string and no error. The camera text is
    // therefore checked for being empty, and for the vehicle text a missing spring shows it.
    auto read = [](const char* name) {
        std::ifstream file(std::string(ZYL_SOURCE_DIR "/data/world/") + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    std::string cam = read("zylhawk.cam");
    ASSERT_FALSE(cam.empty());
    {
        CMemoryStream in(cam.data(), static_cast<std::uint32_t>(cam.size()), "sveh", 0, CStream::kTextMode);
        CCameraManager manager;
        manager.readFrom(in, 1);
        ASSERT_EQ(manager.getCameraCount(), 6u);
        EXPECT_NE(dynamic_cast<CSpotCam*>(manager.firstUsableCamera()), nullptr);
        EXPECT_NE(dynamic_cast<CChaseCam*>(manager.findCamera(makeTag("chas"))), nullptr);
        EXPECT_NE(dynamic_cast<CObserverCam*>(manager.findCamera(makeTag("obsv"))), nullptr);
        EXPECT_NE(dynamic_cast<CFlyByCam*>(manager.findCamera(makeTag("flyb"))), nullptr);
        EXPECT_NE(dynamic_cast<CTowerCam*>(manager.findCamera(makeTag("towr"))), nullptr);
        manager.prepareCameras();
        EXPECT_EQ(manager.getCurrentCamera(), manager.firstUsableCamera());

        // At start the spot looks slightly down at the airplane from above its left side.
        World::targets[0].position = at(0, 0, 5);
        manager.updateCurrentCamera(object(0));
        // The airplane faces north, so a negative x puts the eye on its left.
        const SVector eye = eyeOffset(*manager.getCurrentCamera());
        EXPECT_LT(eye.x, 0.0);
        EXPECT_GT(eye.y, 0.0);
        EXPECT_NEAR(viewPitch(), 20.0, 0.02);
    }

    // A reader that takes the vehicle data's chase record, as the simulated object does.
    struct Vehicle : CStreamableObject {
        // Takes over the chase tag and passes the others to the base class. The nested read
        // consumes the record up to its end tag, after which the outer reader carries on with the
        // vehicle's remaining tags.
        int handleTag(const char* tag, CStream& stream) override {
            if (makeTag(tag) != makeTag("chas")) return CStreamableObject::handleTag(tag, stream);
            spring = std::make_unique<CChaseCamData>();
            spring->readFrom(stream, 1);
            return kHandled;
        }
        std::unique_ptr<CChaseCamData> spring;
    };
    std::string svh = read("zylhawk.svh");
    CMemoryStream in(svh.data(), static_cast<std::uint32_t>(svh.size()), "sveh", 0, CStream::kTextMode);
    Vehicle vehicle;
    vehicle.readFrom(in, 1);
    ASSERT_NE(vehicle.spring, nullptr);
    expectNear(vehicle.spring->gain, 100, 10, 50, 0);
    expectNear(vehicle.spring->limit, 1000, 60, 180, 0);
    expectNear(vehicle.spring->washout, 0.1, 0.1, 0.1, 0);
    expectNear(vehicle.spring->filterRates, 1, 1, 1, 0);
}

// The welcome camera's first frame: orbiting at its fitted distance, 30 degrees up, from 90
// degrees round (plus the frame's turn); it holds the nearest airport until it goes.
TEST_F(ExteriorCameras, TheIntroCameraStartsOrbitingAndHoldsTheNearestAirport) {
    World::hasAirport = true;
    frameStep = 0x1000;  // 1/16 s
    {
        CIntroCam intro;
        intro.update(object(0));
        EXPECT_EQ(intro.phase, 1);
        EXPECT_EQ(World::airportsHeld, 1);
        EXPECT_NEAR(viewPitch(), 30.0, 0.05);
        // A new spot camera looks at the same target through the same lens, so its fitted radius
        // is the distance the intro camera is expected to orbit at.
        CSpotCam fitted;
        fitted.update(object(0));
        EXPECT_EQ(intro.orbitDistance, fitted.placement().radius);
        // The turn is 36 degrees a second, and a frame of 1/16 s adds 2.25, so the first frame
        // already ends at 92.25.
        EXPECT_DOUBLE_EQ(intro.heading, 90.0 + 36.0 / 16);
        const SVector eye = eyeOffset(intro);
        EXPECT_NEAR(eye.length(), intro.orbitDistance, 0.05);
        EXPECT_NEAR(std::asin(eye.y / eye.length()) / kDeg, 30.0, 0.01);
        intro.update(object(0));
        EXPECT_EQ(World::airportsHeld, 1) << "looked up once";
    }
    // The inner block has destroyed the camera, and its destructor has to have released the
    // airport.
    EXPECT_EQ(World::airportsHeld, 0);
}

// The speed ramps up by a tenth of what is missing, never by less than 1 ft/s, and stops at
// exactly 1215.2 ft/s; the heading wraps at 360; the eye stays a foot above high terrain.
TEST_F(ExteriorCameras, TheIntroCameraRampsItsSpeedAndStaysAboveTheGround) {
    World::ground = 5000.0;  // far above the target at 1,000 ft
    CIntroCam intro;
    double last = 0.0;
    bool wrapped = false;
    // Closing a tenth of the gap per frame brings the speed within 10 ft/s of its top after 46
    // frames. From there it climbs by 1 ft/s at a time and arrives at about frame 56, well inside
    // the 200.
    for (int frame = 0; frame < 200; ++frame) {
        const double headingBefore = intro.heading;
        intro.update(object(0));
        if (intro.heading < headingBefore) wrapped = true;
        EXPECT_GE(intro.heading, 0.0);
        EXPECT_LT(intro.heading, 360.0);
        EXPECT_LE(intro.speed, 1215.2);
        // The last step is cut to end exactly on the top speed and may be shorter than 1 ft/s, so
        // it is left out of this check.
        if (intro.speed < 1215.2) {
            EXPECT_GE(intro.speed - last, 1.0) << frame;
        }
        last = intro.speed;
        SPosition eye;
        intro.getEyePosition(eye);
        EXPECT_GE(eye.altitude, World::ground + 1.0) << frame;
    }
    EXPECT_EQ(intro.speed, 1215.2);
    EXPECT_EQ(intro.accelerating, 0);
    EXPECT_TRUE(wrapped);
}

// Put back to the approach, it closes in by one frame's travel and orbits again once it is
// within a frame's travel of its distance; orbiting, it returns to that distance.
TEST_F(ExteriorCameras, TheIntroCameraApproachesUntilItOrbitsAgain) {
    frameStep = 0x1000;
    CIntroCam intro;
    // The speed has to have stopped climbing before travel is worked out, since the expected
    // distances assume the same travel in all four frames below.
    for (int frame = 0; frame < 100; ++frame) intro.update(object(0));
    const double orbit = intro.orbitDistance, travel = intro.speed / 16;
    intro.phase = 0;
    // Three and a half frames' travel out leaves 2.5, 1.5 and then 0.5. The half keeps the
    // distances off whole multiples, where rounding would decide in which frame the phase changes.
    intro.setPlacement(SPolar(orbit + 3.5 * travel, intro.placement().pitch, intro.placement().heading));
    const double expected[] = {orbit + 2.5 * travel, orbit + 1.5 * travel, orbit + 0.5 * travel, orbit};
    // The third frame ends within one frame's travel of the orbit and switches the phase to 1,
    // still half a travel out. The fourth, already orbiting, covers that rest and stops on the
    // orbit distance without overshooting.
    const int phases[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        intro.update(object(0));
        EXPECT_NEAR(intro.placement().radius, expected[i], 1e-6) << i;
        EXPECT_EQ(intro.phase, phases[i]) << i;
    }
}

}  // namespace
