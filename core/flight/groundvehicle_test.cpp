// The driven vehicles: key steps, the two-axle forces, the terrain hold and the description.
#include "core/flight/groundvehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/base/testing/framestep_testing.h"
#include "core/input/axisaccess.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/models/model.h"
#include "core/models/testing/model_testing.h"
#include "core/object/registry.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Opens the state the force pass reads and writes.
class TestWheeled : public CWheeledVehicle {
public:
    // Mass and weight agree at 32.174 ft/s², so an expected force in these tests is an
    // acceleration in ft/s² times 100. A yaw moment is the wanted change of yaw rate divided by
    // the 0.02-s step, times the inertia of 800 about y.
    TestWheeled() {
        frontAxle = 6.0f;
        rearAxle = -4.0f;  // wheelbase 10 ft
        maxSpeed = 30.0f;
        maxSteeringAngle = 30.0f;
        totalMass_ = 100.0;
        totalWeight_ = 100.0 * 32.174;
        inertia_ = SVector(500.0, 800.0, 500.0);
        subStep_ = 0.02;
    }
    // Runs one force pass for a given body air velocity and yaw rate. Both totals are cleared
    // first, so the checks see only what this pass adds, even when a vehicle is used twice.
    void forcesFrom(const SVector& airBody, double yawRate) {
        airVelocityBody_ = airBody;
        angularVelocity_ = SVector(0.0, yawRate, 0.0);
        forceTotal_ = SVector();
        momentTotal_ = SVector();
        computeForces();
    }
    using CSimulatedObject::emptyMass_;
    using CSimulatedObject::emptyWeight_;
    using CSimulatedObject::inertia_;
    using CSimulatedObject::subStep_;
};

// The two repeat sums are globals that outlive a vehicle. Clearing them on entry and exit keeps a
// partly filled sum in one test from making a key step early in the next.
class ScopedGroundAccumulators {
public:
    ScopedGroundAccumulators() { groundSteeringAccumulator = groundThrottleAccumulator = 0; }
    ~ScopedGroundAccumulators() { groundSteeringAccumulator = groundThrottleAccumulator = 0; }
};

// The lag times the step is the share of the speed gap closed: 2 * 0.02 = 0.04, and 0.04 * 44 =
// 1.76 ft/s. A lag of zero takes the whole gap at once.
TEST(WheeledVehicle, SpeedFollowsThrottleThroughItsLag) {
    struct Case {
        float lag;
        float expected;  // ft/s after one 0.02-s step from rest
    };
    // Full throttle asks for 30 mph = 44 ft/s; a lag of 2 moves 4 % of the gap.
    for (const Case& c : {Case{0.0f, 44.0f}, Case{2.0f, 1.76f}}) {
        // Each case needs a new vehicle, because speed carries over from one force pass to the
        // next.
        TestWheeled vehicle;
        vehicle.throttle = 1.0f;
        vehicle.speedLag = c.lag;
        vehicle.forcesFrom(SVector(), 0.0);
        EXPECT_NEAR(vehicle.speed, c.expected, 1e-4) << c.lag;
    }
}

// Half of 30 mph is 22 ft/s, the speed the air already has, so no forward force is due. With the
// wheels straight the wanted yaw rate is zero, and the moment must remove 0.3 rad/s within one
// step: -0.3 / 0.02 * 800 = -12,000.
TEST(WheeledVehicle, StraightAheadAddsNoSideForceAndStopsTheYaw) {
    TestWheeled vehicle;
    vehicle.throttle = 0.5f;
    vehicle.lateralDamping = 0.0f;
    vehicle.forcesFrom(SVector(0.0, 0.0, 22.0), 0.3);
    EXPECT_NEAR(vehicle.forceTotal().x, 0.0, 1e-9);
    EXPECT_NEAR(vehicle.forceTotal().z, 0.0, 1e-3);                   // already at 22 ft/s
    EXPECT_NEAR(vehicle.momentTotal().y, -0.3 / 0.02 * 800.0, 1e-3);  // dt in single precision
    // The weight is cancelled: the level vehicle is pushed up by it.
    EXPECT_NEAR(vehicle.forceTotal().y, 100.0 * 32.174, 1e-6);
}

// Full steering over a 10-ft wheelbase gives a curvature of tan(30°) / 10 = 0.0577 per ft. At 44
// ft/s that would take about 112 ft/s² sideways, but 0.5 g allows 16.087, so the side force stops
// at 1,608.7.
TEST(WheeledVehicle, TheLateralLimitHoldsTheTurn) {
    TestWheeled vehicle;
    vehicle.maxLateralG = 0.5f;
    vehicle.lateralDamping = 0.0f;
    vehicle.throttle = 1.0f;
    vehicle.steering = 1.0f;
    vehicle.forcesFrom(SVector(0.0, 0.0, 44.0), 0.0);
    const double kappa = std::tan(30.0 * 3.14159265358979323846 / 180.0) / 10.0;
    // Makes sure the limit really is exceeded; otherwise the checks below would describe an
    // unlimited turn.
    ASSERT_GT(kappa * 44.0 * 44.0, 16.087);
    EXPECT_NEAR(vehicle.forceTotal().x, 16.087 * 100.0, 1e-2);
    // The yaw rate belongs to the speed at which this curve just needs the allowed acceleration:
    // sqrt(16.087 * 0.0577) is about 0.964 rad/s, not the rate for 44 ft/s.
    const double yawRate = std::sqrt(16.087 * kappa);
    EXPECT_NEAR(vehicle.momentTotal().y, yawRate / 0.02 * 800.0, 1e-1);
}

// Uses the default damping. Air velocity of 2 ft/s along x brings a force of 200 the other way, so
// the force works against the slip.
TEST(WheeledVehicle, SidewaysAirIsDamped) {
    TestWheeled vehicle;
    vehicle.forcesFrom(SVector(2.0, 0.0, 0.0), 0.0);
    EXPECT_NEAR(vehicle.forceTotal().x, -200.0, 1e-9);
}

// The rear axle is at -4, so the two cases give a wheelbase of 0 and of -1. The turn's curvature
// divides by the wheelbase, and both must be refused, not just the zero.
TEST(WheeledVehicle, AxlesThatDoNotMakeAWheelbaseAreFatal) {
    for (float front : {-4.0f, -5.0f}) {
        TestWheeled vehicle;
        vehicle.frontAxle = front;
        EXPECT_FATAL(vehicle.forcesFrom(SVector(), 0.0), "WheelVehicle: Invalid Axle Locations");
    }
}

// Seven frames add up to 7,644, still within 8,192; the eighth makes 8,736 and steps. The sum then
// restarts from zero: were the excess of 544 carried over, the third step would come on frame 23
// and fail the check for multiples of 8.
TEST(GroundVehicle, AHeldKeyStepsOncePerEighthSecond) {
    ScopedGroundAccumulators accumulators;
    ScopedFrameStep step(1092);  // 60 frames a second
    TestWheeled vehicle;
    vehicle.steeringStep = 0.3f;
    int changes = 0;
    float last = vehicle.steering;
    for (int frame = 1; frame <= 64; ++frame) {
        vehicle.steerRight();
        if (vehicle.steering != last) {
            EXPECT_EQ(frame % 8, 0) << frame;
            ++changes;
            last = vehicle.steering;
        }
    }
    // The fourth step would reach 1.2 and is held at 1. The remaining frames of the 64 therefore
    // change nothing, although the key is still due four more times.
    EXPECT_EQ(changes, 4);  // 0.3, 0.6, 0.9, 1
    EXPECT_FLOAT_EQ(vehicle.steering, 1.0f);
    vehicle.throttleStep = 0.5f;
    // The eighth call is due and asks for 0.5 less than zero, so this checks the lower end of the
    // throttle.
    for (int frame = 0; frame < 8; ++frame) vehicle.throttleDown();
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.0f);
}

// The comparison is strict: a sum of exactly 8,192 does not step, and one more does so on the
// first call.
TEST(GroundVehicle, TheRepeatStepsOnlyPast8192) {
    struct Case {
        std::int32_t step;
        float throttle;
    };
    for (const Case& c : {Case{8192, 0.0f}, Case{8193, 0.25f}}) {
        ScopedGroundAccumulators accumulators;
        ScopedFrameStep step(c.step);
        TestWheeled vehicle;
        vehicle.throttleStep = 0.25f;
        vehicle.throttleUp();
        EXPECT_FLOAT_EQ(vehicle.throttle, c.throttle) << c.step;
    }
}

// Zero inertia and zero mass are replaced in Prepare. The weight becomes 1,000 and the mass
// follows from it, 1000 / 32.174 = 31.081.
TEST(GroundVehicle, WithoutInertiaOrMassItTakesAThousand) {
    TestWheeled vehicle;
    vehicle.inertia_ = SVector();
    vehicle.emptyMass_ = 0.0;
    vehicle.Prepare();
    EXPECT_EQ(vehicle.inertia().y, 1000.0);
    EXPECT_DOUBLE_EQ(vehicle.emptyWeight_, 1000.0);
    EXPECT_DOUBLE_EQ(vehicle.emptyMass_, 31.080997078386275);
}

// No two values in the text are alike, so a tag stored in the wrong field shows up. The axles are
// checked by their distance, 5 - (-3) = 8.
TEST(GroundVehicle, ReadsItsTagsAndCopiesThem) {
    std::string text =
        "<bgno>\n<sStp>\n0.1\n<tStp>\n0.2\n<spdX>\n25\n<strX>\n35\n<fAxl>\n5\n<rAxl>\n-3\n<fxHt>\n1.5\n"
        "<lvgn>\n-50\n<latG>\n0.4\n<sLag>\n3\n<vLag>\n2\n<endo>\n";
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    CWheeledVehicle vehicle;
    vehicle.readFrom(stream, 1);
    std::unique_ptr<CWorldObject> copy(vehicle.clone());
    // The clone comes back as a base pointer; the cast proves that it is still a wheeled vehicle.
    auto* wheeled = dynamic_cast<CWheeledVehicle*>(copy.get());
    ASSERT_NE(wheeled, nullptr);
    for (const CWheeledVehicle* v :
         {static_cast<const CWheeledVehicle*>(&vehicle), static_cast<const CWheeledVehicle*>(wheeled)}) {
        EXPECT_FLOAT_EQ(v->steeringStep, 0.1f);
        EXPECT_FLOAT_EQ(v->throttleStep, 0.2f);
        EXPECT_FLOAT_EQ(v->maxSpeed, 25.0f);
        EXPECT_FLOAT_EQ(v->maxSteeringAngle, 35.0f);
        EXPECT_FLOAT_EQ(v->frontAxle - v->rearAxle, 8.0f);
        EXPECT_FLOAT_EQ(v->heightAboveGround, 1.5f);
        EXPECT_FLOAT_EQ(v->lateralDamping, -50.0f);
        EXPECT_FLOAT_EQ(v->maxLateralG, 0.4f);
        EXPECT_FLOAT_EQ(v->steeringLag, 3.0f);
        EXPECT_FLOAT_EQ(v->speedLag, 2.0f);
    }
}

// Records the key commands it binds instead of handing them to a control manager, and
// stands on ground 1,500 ft high.
class KeyedWheeled : public TestWheeled {
public:
    using Handler = int (*)(CEventHandler*, SCallbackItem*, std::intptr_t);
    void bindKeyCommand(std::uint32_t tag, Handler handler) override { bound[tag] = handler; }
    void releaseKeyCommand(std::uint32_t tag) override { bound.erase(tag); }
    double groundElevation() override { return 1500.0; }
    // The assertion leaves only this function when a tag is not bound: the handler is not called,
    // the failure is recorded and the calling test goes on.
    void press(const char* tag) {
        ASSERT_TRUE(bound.count(makeTag(tag))) << tag;
        bound[makeTag(tag)](this, nullptr, 0);
    }
    std::map<std::uint32_t, Handler> bound;
};

TEST(GroundVehicle, TheKeyCommandsDriveTheControls) {
    ScopedGroundAccumulators accumulators;
    ScopedFrameStep step(8193);  // every press is due
    KeyedWheeled vehicle;
    vehicle.steeringStep = 0.25f;
    vehicle.throttleStep = 0.5f;
    vehicle.bindKeys();
    vehicle.press("strl");
    vehicle.press("trup");
    EXPECT_FLOAT_EQ(vehicle.steering, -0.25f);
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.5f);
    // These two commands are bound but must leave both controls as they are.
    vehicle.press("maxs");
    vehicle.press("mins");
    EXPECT_FLOAT_EQ(vehicle.steering, -0.25f);
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.5f);
    vehicle.press("gctr");
    EXPECT_FLOAT_EQ(vehicle.steering, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.5f);
    // Steering is moved off centre first, so that the next command has both controls to bring back
    // to zero.
    vehicle.press("strr");
    vehicle.press("gcta");
    EXPECT_FLOAT_EQ(vehicle.steering, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.0f);
    vehicle.releaseKeys();
    for (const char* tag : {"gctr", "gcta", "strl", "strr", "trup", "trdn", "maxs", "mins"})
        EXPECT_EQ(vehicle.bound.count(makeTag(tag)), 0u) << tag;
}

// A joystick with the ground set's steering axis only.
class SteeringStick : public CControl {
public:
    SteeringStick() : CControl(makeTag("stik")) {}
    int isKeyDown(const CZylKey*) override { return 0; }
    int isCommandDown(std::uint32_t) override { return 0; }
    // Recognises the ground axes by their count of three and offers only index 0; for a set of
    // another size it has no axis at all.
    bool hasAxis(int index, SAxisAccess& set) override { return set.count() == 3 && index == 0; }
    float getAxis(int, SAxisAccess&) override { return -0.4f; }
};

TEST(GroundVehicle, TheJoystickSetsOnlyTheAxesItHas) {
    ScopedControlState controls;
    CControlEventManager events;
    events.addControl(new SteeringStick);
    controlEventManager = &events;
    KeyedWheeled vehicle;
    // No axis supplies a throttle, so this value has to survive readControls instead of being
    // replaced by zero.
    vehicle.throttle = 0.7f;
    ASSERT_NE(vehicle.controlManager(), nullptr);
    vehicle.readControls();
    EXPECT_FLOAT_EQ(vehicle.steering, -0.4f);
    EXPECT_FLOAT_EQ(vehicle.throttle, 0.7f);
}

// The altitude is ground elevation plus height above ground, 1500 + 2.5. The force pass sets it,
// and followGround brings the vehicle back from 9,000 ft in one call.
TEST(WheeledVehicle, ItStandsOnTheTerrainAtItsHeight) {
    KeyedWheeled vehicle;
    vehicle.heightAboveGround = 2.5f;
    vehicle.forcesFrom(SVector(), 0.0);
    EXPECT_DOUBLE_EQ(vehicle.position().altitude, 1502.5);
    SPosition high = vehicle.position();
    high.altitude = 9000.0;
    vehicle.setPosition(high);
    vehicle.followGround();
    EXPECT_DOUBLE_EQ(vehicle.position().altitude, 1502.5);
}

TEST(WheeledVehicle, TheApronTugReadsItsDescriptionAndModel) {
    TempFolder folder;
    // Declared after the folder and so destroyed before it.
    ScopedCurrentFolder here(folder.path());
    ScopedModelRegistry registry;
    // The model's type has to be registered before readFrom, which loads the model the description
    // names.
    registry.add(category::modl, makeTag("keyf"), &newObject<CKeyframeModel>);
    for (const char* name : {"world/zyltug.svh", "models/zyltug.acm"}) {
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/" + name, folder / name);
    }
    std::string text = "<bgno>\n<stat>\nzyltug.svh\n<endo>\n";
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "levl", 1, CStream::kTextMode);
    CWheeledVehicle tug;
    tug.readFrom(stream, 1);
    EXPECT_GT(tug.frontAxle - tug.rearAxle, 0.0f);
    EXPECT_FLOAT_EQ(tug.maxSpeed, 15.0f);
    EXPECT_GT(tug.steeringStep, 0.0f);
    EXPECT_NE(tug.activeModelManager(), nullptr);
}

}  // namespace
