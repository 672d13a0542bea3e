/*
 * Checks how an air vehicle limits its speed, takes wing damage and gathers ice, how an airplane
 * turns axis values, keys and subsystems into control calls, and how a list of aero parts poses a
 * model. A vehicle mostly gets its figures from a short tagged text read through readFromText, has
 * its state set through TestPlane, and is then driven by one call whose result is compared with a
 * table of cases. Subsystem calls are watched through a control access installed for the test's
 * scope, and global settings are held the same way. Aero models, wheels, cameras and mixers are
 * created with new and handed to the vehicle, while subsystems and message receivers stay with the
 * test.
 */
#include "core/flight/airplane.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/aeromanager.h"
#include "core/flight/aeropart.h"
#include "core/flight/controlaccess.h"
#include "core/flight/wing.h"
#include "core/input/mixer.h"
#include "core/math/simutil.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/ports.h"
#include "support/tag.h"
#include "support/testing/scoped_seam.h"
#include "support/testing/scoped_value.h"

namespace {

// Turns degrees into radians: a swing of 30 degrees in a description is about 0.5236 once read.
constexpr double kDeg = 3.1415926535898 / 180.0;

// An airplane whose height above the ground the test sets, with its force step open.
class TestPlane : public CAirplane {
public:
    // Takes the place of the height the vehicle would work out itself, so a case can choose the
    // exact decimal that decides which wing fails.
    double height = 0.0;
    double heightAboveGround() override { return height; }
    // Body axes have x to the side, y up and z forward, so a negative y with a positive z is air
    // met from below, a positive angle of attack.
    void setAirBody(const SVector& v) { airVelocityBody_ = v; }
    // Runs the air vehicle's step by itself, without the airplane's computeForces around it, so
    // the speed and load limits can be checked without aerodynamic or engine forces.
    void airStep() { airVehicleForces(); }
    // The sub-step in seconds; with 1.0 a rate per second, such as the ice rate, shows up whole
    // after one step.
    void setStep(double dt) { subStep_ = dt; }
    // Sets a load factor of n through the body's upward acceleration alone: gravity is zeroed, so
    // n = 5 gives 5 * kGravity and nothing else enters. Weight is kept equal to mass times
    // kGravity so that the chosen mass does not change the ratio.
    void setLoad(double n) {
        totalMass_ = 70.0;
        totalWeight_ = totalMass_ * kGravity;
        gravityForce_ = SVector();
        accelerationBody_ = SVector(0.0, n * kGravity, 0.0);
        cgPosition_.altitude = 5000.0;  // in the air
    }
    // Sets altitude, airspeed and world velocity together but leaves the body velocity as it was;
    // a test that reads airVelocityBody must also call setAirBody.
    void setHeightForTest(double altitude, double speed, double climb) {
        cgPosition_.altitude = altitude;
        airspeed_ = speed;
        airVelocityWorld_ = SVector(0.0, climb, speed);
    }
    // Empties the force and moment sums between two direct computeForces calls, so what they hold
    // afterwards came from the second call.
    void clearSums() {
        forceTotal_ = SVector();
        momentTotal_ = SVector();
    }
    bool icing = false;
    // With icing set, the answer is 1 and a non-null report; the plane's own address serves as the
    // report because it only has to be present. Without it the answer is 0 and the pointer is
    // cleared.
    int getIcingReport(void** out) override {
        if (out) *out = icing ? this : nullptr;
        return icing ? 1 : 0;
    }
};

// One wing section whose damage is tracked.
const char* kOneSection =
    "<bgno>\n<foil>\n<bgno>\n<name>\nflat\n<lift>\n<bgno>\n<cof1>\n5\n<endo>\n"
    "<drag>\n<bgno>\n<cof1>\n0.1\n<endo>\n<mome>\n<bgno>\n<cof1>\n0\n<endo>\n"
    "<samx>\n0.3\n<samn>\n-0.3\n<endo>\n"
    "<wing>\nwing main\n<bgno>\n<foil>\nflat\n<area>\n170\n<span>\n36\n<endo>\n"
    "<endo>\n";

class ScopedWingDamage {
public:
    ScopedWingDamage() = default;
    ScopedWingDamage(const ScopedWingDamage&) = delete;
    ScopedWingDamage& operator=(const ScopedWingDamage&) = delete;

private:
    // Wing damage is switched on while ice and turbulence are ignored, so any life a section loses
    // comes from the load factor under test.
    ScopedValue<int> ice_{ignoreWingIce, 1}, damage_{ignoreWingDamage, 0}, turbulence_{ignoreTurbulence, 1};
};

TEST(AirVehicle, OnlyASpeedAboveTheLimitIsCutAndFailsAWingByTheHeightsFirstDecimal) {
    struct Case {
        double speedOverLimit;  // multiple of 1.1 x Vne
        double height;
        const char* failed;  // none when no wing fails
    };
    const Case cases[] = {
        {1.0, 123.4, nullptr},   // exactly the limit does nothing
        {1.001, 123.4, "fRit"},  // 4 is even: the right wing
        {1.001, 123.5, "fLft"},  // 5 is odd: the left wing
        {1.5, 7.0, "fRit"},      // decimal 0
        {1.5, 7.96, "fLft"},     // the first decimal, not a rounding
    };
    for (const Case& c : cases) {
        ScopedFlightEvents events;
        TestPlane plane;
        readFromText(plane, "<bgno>\n<Vne >\n100\n<endo>\n");
        ASSERT_NEAR(plane.neverExceedSpeed(), 168.9, 1e-4);
        // A wing manager without sections is enough here: a wing can fail as soon as an aero model
        // exists. The plane takes the model over.
        plane.setAeroModel(new CWingSectionManager);
        plane.height = c.height;
        const double limit = 1.1 * plane.neverExceedSpeed();
        plane.setAirBody(SVector(0.0, 0.0, limit * c.speedOverLimit));
        plane.airStep();
        SCOPED_TRACE(c.height);
        // At exactly the limit the speed must come back unchanged and no event may be posted,
        // which is what tells a strict comparison from one that includes the limit.
        if (!c.failed) {
            EXPECT_EQ(plane.failedWing(), 0u);
            EXPECT_DOUBLE_EQ(plane.airVelocityBody().z, limit);
            EXPECT_TRUE(events.kept().empty());
            continue;
        }
        EXPECT_EQ(plane.failedWing(), makeTag(c.failed));
        EXPECT_NEAR(plane.airVelocityBody().length(), limit, 1e-9) << "cut to the limit";
        EXPECT_TRUE(events.count(c.failed) > 0);
        // A second overspeed keeps the wing that failed.
        plane.height = c.height + 0.1;
        // The raised height turns the decimal's parity round, 123.4 to 123.5 or 7.96 to 8.06, so a
        // fresh choice would name the other wing. The failed wing therefore has to be kept until
        // repair clears it.
        plane.setAirBody(SVector(0.0, 0.0, limit * 2.0));
        plane.airStep();
        EXPECT_EQ(plane.failedWing(), makeTag(c.failed));
        plane.repair();
        EXPECT_EQ(plane.failedWing(), 0u);
    }
}

// 500 ft/s is far above 1.1 times 100 knots, so the speed event must come, but with no aero model
// there is no wing to fail. A plane whose description gives no limit keeps its 500 ft/s, so an
// unset limit means none and not a limit of zero.
TEST(AirVehicle, WithoutAnAeroModelOverspeedOnlyPostsTheEventAndWithoutVneNothingLimits) {
    ScopedFlightEvents events;
    TestPlane plane;
    readFromText(plane, "<bgno>\n<048a>\n100\n<endo>\n");
    plane.setAirBody(SVector(0.0, 0.0, 500.0));
    plane.airStep();
    EXPECT_TRUE(events.count("mSpd") > 0);
    EXPECT_EQ(plane.failedWing(), 0u);

    TestPlane noLimit;
    noLimit.setAirBody(SVector(0.0, 0.0, 500.0));
    noLimit.airStep();
    EXPECT_DOUBLE_EQ(noLimit.airVelocityBody().z, 500.0);
}

// The hood hides the outside only from the cockpit camera; its key reports itself.
TEST(AirVehicle, TheIfrHoodHidesTheOutsideOnlyFromTheCockpit) {
    // Opens the protected camera manager and catches the key reports, so the hood can be tried
    // with a chosen camera and without one.
    struct Hooded : CAirVehicle {
        void useCamera(const char* tag) {
            // Made on first use, so the camera cases have a manager while the case without a
            // camera leaves the pointer null.
            if (!cameraManager_) cameraManager_ = new CCameraManager;  // the object deletes it
            cameraManager_->addCamera(makeTag(tag), 0, tag);
            cameraManager_->selectCamera(true);  // the only camera becomes the current one
        }
        void reportKeyCommand(std::uint32_t tag) override { reported.push_back(tag); }
        std::vector<std::uint32_t> reported;
    };
    struct Case {
        const char* camera;  // none: no camera manager
        bool hood, visible;
    };
    // Hiding needs both the hood and the cockpit camera: the hood without a camera manager, or
    // with the 'tpsn' camera, leaves the outside visible, and so does the cockpit camera without
    // the hood.
    const Case cases[] = {{nullptr, true, true}, {"cock", false, true}, {"cock", true, false}, {"tpsn", true, true}};
    for (const Case& c : cases) {
        Hooded plane;
        if (c.camera) plane.useCamera(c.camera);
        if (c.hood) {
            // The toggle returns the state before the change, so the first call on a new vehicle
            // gives 0.
            EXPECT_EQ(plane.toggleIfrHood(), 0);
        }
        EXPECT_EQ(plane.outsideVisible(), c.visible) << (c.camera ? c.camera : "none") << c.hood;
        EXPECT_EQ(plane.reported.size(), c.hood ? 1u : 0u);
    }
    Hooded plane;
    plane.toggleIfrHood();
    EXPECT_EQ(plane.toggleIfrHood(), 1) << "answers the old state";
    EXPECT_FALSE(plane.ifrHood());
    EXPECT_EQ(plane.reported, (std::vector<std::uint32_t>{makeTag("aifr"), makeTag("aifr")}));
}

// A limit of 0 switches its side off: 5 g against 3.8 posts posG, but 5 g against 0 posts nothing,
// and -2 g behaves the same way with the negative limit. Reaching a limit exactly is still
// allowed.
TEST(AirVehicle, LoadFactorDamagesOnlyBeyondANonZeroLimit) {
    struct Case {
        float positive, negative;
        double n;
        const char* event;  // none when nothing happens
    };
    const Case cases[] = {
        // exactly at the limit (a power of two keeps the load factor exact) does nothing
        {3.8f, -1.52f, 5.0, "posG"},  {0.0f, -1.52f, 5.0, nullptr}, {4.0f, -1.52f, 4.0, nullptr},
        {3.8f, -1.52f, -2.0, "negG"}, {3.8f, 0.0f, -2.0, nullptr},
    };
    ScopedWingDamage damage;
    for (const Case& c : cases) {
        ScopedFlightEvents events;
        TestPlane plane;
        char text[96];
        // The limits go through the description reader, as they would for a real airplane. With %g
        // the float 3.8f is written as 3.8, and the longest text here is about 40 characters, well
        // within the buffer.
        std::snprintf(text, sizeof text, "<bgno>\n<posG>\n%g\n<negG>\n%g\n<endo>\n", c.positive, c.negative);
        readFromText(plane, text);
        auto* wings = new CWingSectionManager;
        readFromText(*wings, kOneSection);
        // Sections are counted from 1. Rated life and life left start equal, so the section begins
        // undamaged, and a load damage factor of 1 lets an overload of one second show in
        // totalDamage.
        wings->item(1)->damage.ratedLife.setHours(1.0);
        wings->item(1)->damage.lifeLeft.setHours(1.0);
        wings->item(1)->loadDamageFactor = 1.0f;
        plane.setAeroModel(wings);
        plane.setStep(1.0);
        plane.setLoad(c.n);
        plane.airStep();
        SCOPED_TRACE(c.n);
        if (c.event) {
            EXPECT_TRUE(events.count(c.event) > 0);
            EXPECT_GT(wings->totalDamage(), 0.0);
        } else {
            // Within the limits neither half of the effect may appear: no event and no life used.
            EXPECT_TRUE(events.kept().empty());
            EXPECT_EQ(wings->totalDamage(), 0.0);
        }
    }
}

// Ice is stored as it grows, but the wing sees it through a curve. Below one half it sees at most
// 0.1, so 0.3 growing to 0.4 still reads 0.1. From there the curve climbs: 0.45 grows to 0.55 and
// reads (1.1 - 1) * 0.9 + 0.1 = 0.19, and full ice reads 1.0. Both branches meet at 0.1 when the
// ice is 0.5, so there is no jump.
TEST(AirVehicle, IceGrowsAtItsRateAndTheModelSeesItsCurve) {
    struct Case {
        float before, seen;
    };
    // One second at 0.1 per second: the model sees min(ice, 0.1) below half, then the curve.
    const Case cases[] = {{0.0f, 0.1f}, {0.3f, 0.1f}, {0.45f, (2.0f * 0.55f - 1.0f) * 0.9f + 0.1f}, {0.95f, 1.0f}};
    for (const Case& c : cases) {
        TestPlane plane;
        readFromText(plane, "<bgno>\n<iceR>\n0.1\n<endo>\n");
        auto* wings = new CWingSectionManager;
        readFromText(*wings, kOneSection);
        plane.setAeroModel(wings);
        // Growth depends on the icing report; with the flag left false the same call would melt
        // the ice.
        plane.icing = true;
        plane.setStep(1.0);
        plane.setIceAccumulation(c.before);
        plane.updateIcing();
        SCOPED_TRACE(c.before);
        // The stored value is capped at 1: 0.95 plus 0.1 stays at 1.0.
        EXPECT_NEAR(plane.iceAccumulation(), std::fmin(c.before + 0.1f, 1.0f), 1e-6);
        EXPECT_NEAR(wings->item(1)->ice, c.seen, 1e-6);
    }
}

TEST(AirVehicle, IcingFeedsTheModelItsCurveAndWarnsByTenths) {
    // Ice only grows with an icing report; without one it melts, ten times faster de-iced.
    ScopedFlightEvents events;
    TestPlane plane;
    readFromText(plane, "<bgno>\n<iceR>\n0.1\n<endo>\n");
    auto* wings = new CWingSectionManager;
    plane.setAeroModel(wings);
    plane.setStep(1.0);
    plane.setIceAccumulation(0.55f);
    // The icing flag is still false, so this step melts at the growth rate: 0.55 minus 0.1 leaves
    // 0.45.
    plane.updateIcing();
    EXPECT_NEAR(plane.iceAccumulation(), 0.45f, 1e-6);
    // The warning value counts whole tenths as percent, so 0.45 gives 40 and not 45.
    EXPECT_EQ(plane.iceWarningValue(), 40);
    EXPECT_TRUE(events.count("iceW") > 0);
    plane.setDeiceOn(1);
    // De-iced, the rate is 0.1 * 10 = 1.0 per second. That is more than the 0.45 left, so the ice
    // has to stop at 0 and not go negative.
    plane.updateIcing();
    EXPECT_NEAR(plane.iceAccumulation(), 0.0f, 1e-6) << "de-icing melts at ten times the rate";
}

// Records what the airplane asks of its controls.
class RecordingAccess : public CAeroControlAccess {
public:
    // One recorded call. For the brakes the side is part of the name, "brake1" for the right and
    // "brake-1" for the left, so a lookup tells the two apart.
    struct Call {
        std::string what;
        CSubsystem* control;
        double value;
    };
    std::vector<Call> calls;
    void setFromAxis(CSubsystem* c, float v) override { calls.push_back({"set", c, v}); }
    void releaseAxis(CSubsystem* c) override { calls.push_back({"release", c, 0.0}); }
    void setBrakeAxis(CSubsystem* c, int side, float v) override {
        calls.push_back({"brake" + std::to_string(side), c, v});
    }
    void releaseBrakeAxis(CSubsystem* c, int side) override {
        calls.push_back({"releasebrake" + std::to_string(side), c, 0.0});
    }
    // Undoes fakeControl: the pointer's number less one is the role, so null gives -1, which is
    // kNone. The pointer is never followed, and only pointers from fakeControl may be offered
    // while this access is installed, since a real address would decode to a meaningless role.
    int role(CSubsystem* s) override { return static_cast<int>(reinterpret_cast<std::intptr_t>(s)) - 1; }
    // Finds the first matching call; a later one with another value goes unseen. The result points
    // into the vector, so it must be used before another call is recorded.
    const Call* find(const std::string& what, CSubsystem* control) const {
        for (const Call& c : calls)
            if (c.what == what && c.control == control) return &c;
        return nullptr;
    }
};

using ScopedAccess = ScopedSeam<CAeroControlAccess>;

// A stand-in subsystem pointer whose role the recording access reads from its value.
CSubsystem* fakeControl(int role) { return reinterpret_cast<CSubsystem*>(static_cast<std::intptr_t>(role + 1)); }

// The debug text a vehicle writes, line by line.
class LineCollector : public CDebugTextTarget {
public:
    void appendText(const char* text) override { text_ += text; }
    std::string text_;
};

// The airplane's own block starts at the R2A heading and comes after whatever the part wrote, even
// when the part wrote nothing, as for 'rotm' or for an engine that is not there. A plain air
// vehicle must not write the block at all.
TEST(AirVehicle, PartCommandsAskTheWingsAndRotorsAndAnAirplaneAddsItsCoordinationLast) {
    struct Case {
        const char* tag;
        int index;
        bool airplane;
        const char* firstLine;  // "" for whatever the part writes, null for nothing at all
    } cases[] = {
        {"arbm", 0, true, "L: "},  {"arbm", 1, false, ""},  {"rotm", 0, true, nullptr},
        {"engm", 1, true, nullptr}, {"", 1, true, "KAS: "}, {"", 1, false, "KAS: "},
    };
    for (const Case& c : cases) {
        TestPlane plane;
        CAirVehicle air;
        // Both vehicles are built, and the reference picks the one under test so that the
        // remaining steps are the same for either class.
        CAirVehicle& vehicle = c.airplane ? static_cast<CAirVehicle&>(plane) : air;
        auto* wings = new CWingSectionManager;
        readFromText(*wings, kOneSection);
        vehicle.setAeroModel(wings);
        LineCollector lines;
        vehicle.partCommand(lines, c.tag, c.index);
        const std::string& text = lines.text_;
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.index));
        const std::size_t r2a = text.find("-- R2A (0) --\nRoll: ");
        EXPECT_EQ(r2a != std::string::npos, c.airplane) << text;
        if (c.airplane) {
            EXPECT_NE(text.find("\nRudder: ", r2a), std::string::npos) << text;
        }
        // Cuts the text at the airplane's heading, which leaves just the lines of the part that
        // was asked for.
        const std::string own = c.airplane ? text.substr(0, r2a) : text;
        if (!c.firstLine) {
            EXPECT_EQ(own, "") << "no lines of the part's own";
        } else {
            EXPECT_FALSE(own.empty());
            // Searching backwards from position 0 can only match at the start, so this tests a
            // prefix. An empty prefix matches any text, which is why the line above asks for
            // non-empty text separately.
            EXPECT_EQ(own.rfind(c.firstLine, 0), 0u) << own;
        }
    }
}

// A control that records being locked out; the access reads its role from it.
class LockableControl : public CController {
public:
    // Carries its role as data, so one class can stand for any control and the access need not
    // know real subsystem classes.
    explicit LockableControl(int controlRole) : CController(makeTag("ctrl")), role(controlRole) {}
    void lockUserOut() override { locked = true; }
    int role;
    bool locked = false;
};

class LockableAccess : public CAeroControlAccess {
public:
    // Anything that is not a LockableControl has no role, and the airplane then keeps it in no
    // slot.
    int role(CSubsystem* s) override {
        auto* control = dynamic_cast<LockableControl*>(s);
        return control ? control->role : kNone;
    }
};

// The role enumeration starts with the six flight controls, kRudder to kElevatorTrim, so a single
// comparison with kElevatorTrim separates them from the air brake and the flap offered here. A
// role inserted among those six would change what this check covers.
TEST(Airplane, LockingTheUserOutTakesTheSixFlightControlsAndNothingElse) {
    LockableAccess access;
    // The access must be in place before associateSubsystem is called, because that is when a
    // subsystem's role is asked for.
    ScopedAccess scoped(setAeroControlAccess, &access);
    CAirplane plane;
    using R = CAeroControlAccess;
    std::vector<std::unique_ptr<LockableControl>> controls;
    for (int role : {R::kRudder, R::kAileron, R::kElevator, R::kRudderTrim, R::kAileronTrim, R::kElevatorTrim,
                     R::kFlap, R::kAirBrake}) {
        controls.push_back(std::make_unique<LockableControl>(role));
        plane.associateSubsystem(controls.back().get());
    }
    plane.lockoutUserControl();
    for (const auto& control : controls)
        EXPECT_EQ(control->locked, control->role <= R::kElevatorTrim) << control->role;
    CVehicle ground;
    ground.lockoutUserControl();  // no flight controls: nothing to take
}

// The mark for an unassigned axis is compared exactly: 10000 releases the control, while 9999.9 is
// passed on as a value. The aileron takes its value as it is; the elevator takes it with the sign
// turned.
TEST(Airplane, AnAxisOfExactly10000ReleasesAndElevatorAndRudderTakeMinusTheValue) {
    RecordingAccess access;
    ScopedAccess scoped(setAeroControlAccess, &access);
    CAirplane plane;
    using R = CAeroControlAccess;
    for (int role : {R::kAileron, R::kElevator, R::kRudder, R::kElevatorTrim, R::kBrake, R::kSteering})
        plane.associateSubsystem(fakeControl(role));
    // In the record's order: aileron 0.25, elevator 9999.9, rudder and elevator trim unassigned,
    // right toe brake 0.5, left toe brake unassigned.
    const float axes[6] = {0.25f, 9999.9f, 10000.0f, 10000.0f, 0.5f, 10000.0f};
    plane.applyAxes(axes);
    ASSERT_NE(access.find("set", fakeControl(R::kAileron)), nullptr);
    EXPECT_FLOAT_EQ(access.find("set", fakeControl(R::kAileron))->value, 0.25f);
    ASSERT_NE(access.find("set", fakeControl(R::kElevator)), nullptr) << "9999.9 is applied";
    EXPECT_FLOAT_EQ(access.find("set", fakeControl(R::kElevator))->value, -9999.9f);
    EXPECT_NE(access.find("release", fakeControl(R::kRudder)), nullptr);
    // A released axis must not be set as well; otherwise 10000 would reach the rudder as a
    // deflection.
    EXPECT_EQ(access.find("set", fakeControl(R::kRudder)), nullptr);
    EXPECT_NE(access.find("release", fakeControl(R::kElevatorTrim)), nullptr);
    ASSERT_NE(access.find("brake1", fakeControl(R::kBrake)), nullptr);
    EXPECT_FLOAT_EQ(access.find("brake1", fakeControl(R::kBrake))->value, 0.5f);
    EXPECT_NE(access.find("releasebrake-1", fakeControl(R::kBrake)), nullptr);
    // The default steer setting (rudderSteer 1, aileronSteer 0): the rudder axis, released
    // here, would steer; the aileron does not.
    EXPECT_EQ(access.find("set", fakeControl(R::kSteering)), nullptr);
}

// The program's access names a subsystem's role by its class or by its light designation;
// a subsystem of no role is not kept.
TEST(Airplane, EverySubsystemOfferedIsKeptInTheSlotOfItsRole) {
    // No access is installed here, so the program's own one sorts real subsystems: six by their
    // class, and the CDependent objects by the designation they read from text.
    CAirplane plane;
    CElevatorControl elevator;
    CStallWarning stall;
    CGearWarning gearWarning;
    CBrakeControl brakes;
    CSteeringControl steering;
    CAirBrakeControl airBrake;
    // Three objects of one class that differ only in their text: LAND and NAVI give a role, the
    // third has none.
    CDependent landing, nav, plain;
    readFromText(landing, "<LAND>\n<endo>\n");
    readFromText(nav, "<NAVI>\n<endo>\n");
    readFromText(plain, "<endo>\n");
    using R = CAeroControlAccess;
    const struct {
        CSubsystem* subsystem;
        int role;
    } cases[] = {{&elevator, R::kElevator},
                 {&stall, R::kStallWarning},
                 {&gearWarning, R::kGearWarning},
                 {&brakes, R::kBrake},
                 {&steering, R::kSteering},
                 {&airBrake, R::kAirBrake},
                 {&landing, R::kLandingLight},
                 {&nav, R::kNavLight}};
    // Offered first, while all slots are still empty, so it could not be hidden by a slot that was
    // already taken.
    plane.associateSubsystem(&plain);
    for (const auto& c : cases) {
        plane.associateSubsystem(c.subsystem);
        plane.associateSubsystem(c.subsystem);  // connecting and the container both offer it
    }
    // The slots are read once everything has been offered, so a subsystem that displaced another
    // would be noticed.
    for (const auto& c : cases) EXPECT_EQ(plane.control(c.role), c.subsystem) << c.role;
    for (int role = 0; role < R::kRoleCount; ++role)
        EXPECT_NE(plane.control(role), static_cast<CSubsystem*>(&plain)) << role;
}

// Wheels that count the steering the airplane gives them.
class SteeredPart : public CVehiclePart {
public:
    // The counter belongs to the test and is held by reference: the plane takes the part over, so
    // the count is read without touching the part again.
    explicit SteeredPart(int& count) : count_(count) {}
    // Only the number of calls matters; the angle is ignored.
    void setSteering(double) override { ++count_; }

private:
    int& count_;
};

class WheeledAirplane : public CAirplane {
public:
    void giveWheels(CVehiclePart* wheels) { wheelManager_ = wheels; }  // the vehicle owns them
};

TEST(Airplane, AToeBrakeBrakesItsSideAndASteeringControlTakesTheNoseWheelFromTheRudder) {
    ScopedTestVehicleLink link;
    CTestBrakes wheelBrakes;
    // The real brake control runs here with the program's access, so a toe brake value travels
    // from the axis record through CBrakeControl to this object, where the test can read the
    // amount and the side.
    link.wheelBrakeMover = &wheelBrakes;
    WheeledAirplane plane;
    int steered = 0;
    plane.giveWheels(new SteeredPart(steered));
    CRudderControl rudder;
    CBrakeControl brakes;
    brakes.setOwner(&plane);
    brakes.connect();
    plane.associateSubsystem(&rudder);
    plane.associateSubsystem(&brakes);
    // Only the sixth value, the left toe brake, is assigned, so the brake must arrive as 0.7 on
    // side -1.
    const float left[6] = {10000.0f, 10000.0f, 10000.0f, 10000.0f, 10000.0f, 0.7f};
    plane.applyAxes(left);
    EXPECT_FLOAT_EQ(static_cast<float>(wheelBrakes.brake), 0.7f);
    EXPECT_EQ(wheelBrakes.brakeChannel, -1);

    plane.subStepHook();
    EXPECT_EQ(steered, 1);  // from the rudder
    CSteeringControl steering;
    // Once the steering slot is filled, the airplane stops passing the rudder to the wheels, so
    // the count has to stay at 1 after another sub-step.
    plane.associateSubsystem(&steering);
    plane.subStepHook();
    EXPECT_EQ(steered, 1);  // left to the steering control
}

// The setting that changed last wins and the other is cleared. The first update only takes note of
// both settings; then aileronSteer going from 0 to 1 clears rudderSteer, and rudderSteer going
// back to 1 clears aileronSteer. Without that first call there would be no earlier state to
// compare with.
TEST(Airplane, TheSteerSettingsExcludeEachOtherByWhichChanged) {
    const ScopedValue<int> limit(limitAirspeed, 1), icing(enableIcingMessage, 2), slave(slaveRudderToAileron, -1),
        rudder(rudderSteer, 1), aileron(aileronSteer, 0);
    CAirplane plane;
    plane.updateAutoRudder();
    aileronSteer = 1;
    plane.updateAutoRudder();
    EXPECT_EQ(rudderSteer, 0);
    rudderSteer = 1;
    plane.updateAutoRudder();
    EXPECT_EQ(aileronSteer, 0);
}

// The mixer's rudder-to-aileron coupling: set by preparing only when the setting is 1; with
// -1 it follows a change of aileronSteer.
TEST(Airplane, TheMixerCouplesTheRudderByTheSlaveSettingAndTheAileronSteer) {
    struct Mixed : TestPlane {
        CControlMixerManager* mixer() {
            // Created once and then returned again, so the pointer the test keeps is the mixer the
            // plane works with.
            if (!controlMixer_) controlMixer_ = new CControlMixerManager;  // the vehicle deletes it
            return controlMixer_;
        }
    };
    // With 1 Prepare couples the rudder and it stays coupled; with 0 it stays uncoupled
    // throughout; with -1 it starts uncoupled and couples when aileronSteer becomes 1.
    for (int slave : {1, 0, -1}) {
        // Held inside the loop because updating changes the steer settings: each pass has to start
        // again from rudderSteer 1 and aileronSteer 0.
        const ScopedValue<int> limit(limitAirspeed, 1), icing(enableIcingMessage, 2), coupling(slaveRudderToAileron, slave),
            rudder(rudderSteer, 1), aileron(aileronSteer, 0);
        Mixed plane;
        CControlMixerManager* mixer = plane.mixer();
        plane.Prepare();
        EXPECT_EQ(mixer->rudderToAileron(), slave == 1 ? 1 : 0) << slave;
        // Lets the plane note the steer settings before one of them changes; the next call then
        // sees aileronSteer go from 0 to 1.
        plane.updateAutoRudder();
        aileronSteer = 1;
        plane.updateAutoRudder();
        EXPECT_EQ(mixer->rudderToAileron(), slave == 0 ? 0 : 1) << slave;
    }
}

// Below 10 ft/s the aero model gives no force, with 9.99 just under the edge, but the Mach number
// is still worked out from the body speed.
TEST(Airplane, BelowTenFeetPerSecondNoAeroForceWhileMachUpdates) {
    struct Case {
        double speed;
        bool lifts;
    };
    for (const Case c : {Case{5.0, false}, Case{9.99, false}, Case{120.0, true}}) {
        TestPlane plane;
        auto* wings = new CWingSectionManager;
        readFromText(*wings, std::string("<bgno>\n<foil>\n<bgno>\n<name>\nflat\n<lift>\n<bgno>\n<cof1>\n5\n<endo>\n"
                                         "<drag>\n<bgno>\n<cof1>\n0.1\n<endo>\n<mome>\n<bgno>\n<cof1>\n0\n<endo>\n"
                                         "<samx>\n0.3\n<samn>\n-0.3\n<endo>\n"
                                         "<wing>\nwing main\n<bgno>\n<foil>\nflat\n<area>\n170\n<span>\n36\n<endo>\n"
                                         "<endo>\n"));
        plane.setAeroModel(wings);
        plane.Prepare();
        plane.setStep(1.0 / 60.0);
        // Flying first, so a slowed model would still hold its last forces.
        plane.setAirBody(SVector(0.0, -120.0 * std::sin(0.05), 120.0 * std::cos(0.05)));
        // Leaves real lift in the model. The slow cases then show that its totals are cleared, not
        // merely left out of the airplane's sums.
        plane.computeForces();
        // A few degrees nose up so the wing lifts.
        plane.setAirBody(SVector(0.0, -c.speed * std::sin(0.05), c.speed * std::cos(0.05)));
        // The flying step has already added to the sums, so they are emptied before the step being
        // checked. The angle of 0.05 radians is about 2.9 degrees, and the velocity's length stays
        // equal to the case's speed.
        plane.clearSums();
        plane.computeForces();
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(plane.machNumber(), plane.airVelocityBody().length() / plane.speedOfSound(), 1e-12);
        if (c.lifts) {
            EXPECT_GT(plane.totalLift(), 0.0);
            EXPECT_GT(plane.forceTotal().y, 0.0);
        } else {
            EXPECT_EQ(plane.totalLift(), 0.0);
            // The model's own totals are checked besides the airplane's, since anything reading
            // the model directly would otherwise get the lift of the flying step.
            EXPECT_EQ(plane.getAeroModel()->totalForce().length(), 0.0);
            EXPECT_EQ(plane.getAeroModel()->totalMoment().length(), 0.0);
            EXPECT_EQ(plane.forceTotal().length(), 0.0) << "no engine here, so nothing at all";
        }
    }
}

// State 1 asks for full throttle and state -1 for half. In state 0 the plane at rest gets 0.05 and
// moving on the ground 0.15. In flight the climb decides: 6 gives full, -4 gives 0.8, -20 still
// gives 0.5, and -20.5 falls to 0.1.
TEST(Airplane, AnAnimatedAirplanesThrottleFollowsItsStateAndClimb) {
    struct Case {
        int state;
        double altitude, speed, climb, target;
    };
    const Case cases[] = {
        {1, 0.0, 0.0, 0.0, 1.0},       {0, 0.0, 30.0, 0.0, 0.15},      {0, 0.0, 0.0, 0.0, 0.05},
        {-1, 3000.0, 150.0, 0.0, 0.5}, {0, 3000.0, 0.0, 0.0, 0.05},    {0, 3000.0, 150.0, 6.0, 1.0},
        {0, 3000.0, 150.0, -4.0, 0.8}, {0, 3000.0, 150.0, -20.0, 0.5}, {0, 3000.0, 150.0, -20.5, 0.1},
    };
    for (const Case& c : cases) {
        TestPlane plane;
        plane.setControlState(c.state);
        plane.setLoad(0.0);
        // Has to follow setLoad, which puts the plane at 5000 and would otherwise overwrite the
        // altitude of the case.
        plane.setHeightForTest(c.altitude, c.speed, c.climb);
        SCOPED_TRACE(c.target);
        EXPECT_DOUBLE_EQ(plane.animatedThrottleTarget(), c.target);
    }
}

TEST(Airplane, TakingOverAnotherVehicleKeepsTheSpeedWithinCruiseAndApproach) {
    struct Case {
        double otherAltitude, otherSpeed, want;
    };
    // Cruise 100 kt, approach 60 kt, no wheels.
    const double cruise = 100.0 * 1.689, approach = 60.0 * 1.689;
    // In ft/s the cruise speed is 168.9 and the approach speed 101.34. A vehicle in the air at
    // 91.34 is too slow to fly, and the airplane then takes the cruise speed, not the approach
    // speed. On the ground the same 91.34 is kept.
    const Case cases[] = {
        {3000.0, cruise + 10.0, cruise},             // too fast: cruise
        {3000.0, approach + 10.0, approach + 10.0},  // between: its own speed
        {3000.0, approach - 10.0, cruise},           // too slow in the air, without wheels: cruise
        {0.0, approach - 10.0, approach - 10.0},     // on the ground: its motion
    };
    for (const Case& c : cases) {
        TestPlane other;
        other.setHeightForTest(c.otherAltitude, c.otherSpeed, 0.0);
        // setHeightForTest leaves the body velocity alone, so the other vehicle's forward speed is
        // set here to agree with its airspeed.
        other.setAirBody(SVector(0.0, 0.0, c.otherSpeed));
        TestPlane plane;
        // The figures must be read before copyStateFrom, which measures the other vehicle's speed
        // against them.
        readFromText(plane, "<bgno>\n<cspd>\n100\n<aspd>\n60\n<endo>\n");
        plane.copyStateFrom(other);
        SCOPED_TRACE(c.otherSpeed);
        EXPECT_NEAR(plane.airVelocityBody().z, c.want, 1e-9);
    }
}

// The forward speed must be greater than 10, so 10.0 itself still reads 0. At 10.5 a y of -4 gives
// atan2(4, 10.5), about 0.364 radians: air met from below counts as a positive angle of attack,
// while sideslip keeps the sign of x.
TEST(Airplane, AnglesOfAttackAndSideslipReadZeroAtOrBelowTenFeetPerSecondForward) {
    TestPlane plane;
    plane.setAirBody(SVector(3.0, -4.0, 10.0));
    EXPECT_EQ(plane.angleOfAttack(), 0.0);
    EXPECT_EQ(plane.sideslipAngle(), 0.0);
    plane.setAirBody(SVector(3.0, -4.0, 10.5));
    EXPECT_DOUBLE_EQ(plane.angleOfAttack(), std::atan2(4.0, 10.5));
    EXPECT_DOUBLE_EQ(plane.sideslipAngle(), std::atan2(3.0, 10.5));
}

// Speeds are given in knots and kept in ft/s, so 122 becomes 206.058. The climb rate is given per
// minute and kept per second, so 720 becomes 12. Angles are given in degrees and kept in radians,
// while the wing area is kept as written.
TEST(Airplane, TheDescriptionFiguresReadInTheirUnitsAndWriteBack) {
    CAirplane plane;
    const std::string text =
        "<bgno>\n<000a>\n174\n<001a>\n36\n<002a>\n4.9\n<stal>\n48\n<cspd>\n122\n<aspd>\n65\n<bstc>\n720\n"
        "<aoaC>\n6\n<aoaL>\n8\n<posG>\n3.8\n<negG>\n-1.52\n<CEIL>\n14000\n<bias>\n2\n<endo>\n";
    readFromText(plane, text);
    EXPECT_DOUBLE_EQ(plane.wingArea(), 174.0);
    EXPECT_DOUBLE_EQ(plane.getCruiseSpeed(), 122.0 * 1.689);
    EXPECT_DOUBLE_EQ(plane.getApproachSpeed(), 65.0 * 1.689);
    EXPECT_DOUBLE_EQ(plane.getBestClimbRate(), 12.0);
    EXPECT_NEAR(plane.getClimbAoa(), 6.0 * kDeg, 1e-12);
    EXPECT_FLOAT_EQ(plane.negativeGLimit(), -1.52f);
    EXPECT_FLOAT_EQ(plane.serviceCeiling(), 14000.0f);
    CAirplane copy;
    // Writing has to undo each conversion: a speed written in ft/s would be multiplied by 1.689 a
    // second time when read back.
    readFromText(copy, writeToText(plane));
    EXPECT_DOUBLE_EQ(copy.wingArea(), 174.0);
    EXPECT_NEAR(copy.getCruiseSpeed(), plane.getCruiseSpeed(), 1e-3);
    EXPECT_NEAR(copy.getLandingAoa(), 8.0 * kDeg, 1e-9);
    EXPECT_DOUBLE_EQ(copy.rudderBias(), 2.0);
    // A history stream reads none of the description figures.
    CAirplane history;
    // The same text in a stream marked as history leaves the wing area at its default of 0, so
    // loading a saved state does not overwrite the airplane's description.
    readFromText(history, text, "hist");
    EXPECT_DOUBLE_EQ(history.wingArea(), 0.0);
}

// ---- aero parts ----

class FakeArticulatedModel : public CModelManager, public CArticulatedPartAccess {
public:
    // Reports one rest position for any part name, with a different value on each axis, so a
    // result taken from the wrong axis would show.
    bool partPosition(const char*, SVector& out) const override {
        out = SVector(1.0, 2.0, 3.0);
        return true;
    }
    // A rest angle of 0.5 on each axis makes it visible whether the rest pose was added to a
    // deflection.
    bool partOrientation(const char*, SVector& out) const override {
        out = SVector(0.5, 0.5, 0.5);
        return true;
    }
    // Keeps the last value written for each part by name, so a test can read what applyAll sent.
    void setPartPosition(const char* name, const SVector& p) override { positions[name] = p; }
    void setPartOrientation(const char* name, const SVector& a) override { angles[name] = a; }
    std::map<std::string, SVector> positions, angles;
};

// Four parts in the order the tests index them: two ailerons on one channel, the right one
// inverted by its nvrt tag, a flap with its own travel and swing, and a keyed slat part.
const char* kParts =
    "<bgno>\n"
    "<part>\n<bgno>\n<name>\nleft aileron\n<dflc>\nAILERON\n<endo>\n"
    "<part>\n<bgno>\n<name>\nright aileron\n<dflc>\nAILERON\n<nvrt>\n<endo>\n"
    "<part>\n<bgno>\n<name>\nflap\n<dflc>\nFLAP\n<axis>\nVERTICAL\n<rPos>\n0,-0.5,0\n<rAng>\n0,30,0\n<endo>\n"
    "<keyd>\n<bgno>\n<name>\nslats\n<dflc>\nLEADING\n<endo>\n"
    "<endo>\n";

TEST(AeroParts, InvertedPartsTurnTheOtherWayAndFlapGetsBothValues) {
    CAeroPartManager parts;
    readFromText(parts, kParts);
    ASSERT_EQ(parts.parts().size(), 4u);
    FakeArticulatedModel model;
    parts.bindModel(&model);
    // Needs the model bound first, since the rest poses come from it, and must run before
    // applyAll, which adds the flap's motion to them.
    parts.captureRestPoses();
    double aileron = 0.1, flap = 0.2, flapPosition = 0.5;
    EXPECT_EQ(parts.bindDeflection("aileron", &aileron), 4) << "names compare without case";
    parts.bindDeflection("FLAP", &flap);
    parts.bindPosition("FLAP", &flapPosition);
    parts.applyAll();
    // A deflection alone ignores the rest pose.
    EXPECT_DOUBLE_EQ(model.angles["left aileron"].x, 0.1);
    // The inverted part takes the same bound value with its sign turned, so one aileron figure
    // moves the two sides in opposite directions.
    EXPECT_DOUBLE_EQ(model.angles["right aileron"].x, -0.1);
    // The model's rest angle is 0.5 here, so a reading of 0 shows that it was not added.
    EXPECT_DOUBLE_EQ(model.angles["left aileron"].y, 0.0);
    // The flap: rest + swing x position on its axis, plus the deflection; moved by its travel.
    EXPECT_NEAR(model.angles["flap"].y, 0.5 + 30.0 * kDeg * 0.5 + 0.2, 1e-12);
    // Rest 2.0 plus half of the -0.5 travel gives 1.75. The angle above adds up the same way: 0.5
    // at rest, half of 0.5236 for the swing, and the deflection of 0.2, about 0.962.
    EXPECT_NEAR(model.positions["flap"].y, 2.0 - 0.25, 1e-12);
}

TEST(AeroParts, AWrittenListReadsBackWithItsFieldsAndKinds) {
    CAeroPartManager parts;
    readFromText(parts, kParts);
    const std::string written = writeToText(parts);
    EXPECT_NE(written.find("<keyd>"), std::string::npos) << written;
    CAeroPartManager again;
    readFromText(again, written);
    ASSERT_EQ(again.parts().size(), 4u);
    EXPECT_STREQ(again.parts()[1]->partName.text(), "right aileron");
    // The inversion is kept as a direction of -1, so it has to be written out again or the right
    // aileron would turn the same way as the left.
    EXPECT_EQ(again.parts()[1]->direction, -1);
    EXPECT_STREQ(again.parts()[2]->channelName.text(), "FLAP");
    // The cast relies on the third entry having been read from a part tag; an axis of 1 stands for
    // VERTICAL.
    EXPECT_EQ(static_cast<CArticAeroPart*>(again.parts()[2])->axis, 1);
    EXPECT_NEAR(again.parts()[2]->swing.y, 30.0 * kDeg, 1e-9);
    // The keyed part must come back as its own class, which depends on its tag being written and
    // not the common part tag.
    EXPECT_NE(dynamic_cast<CKeyedAeroPart*>(again.parts()[3]), nullptr);
    // Writing the second list has to give the same text, so a field lost or altered on the way
    // would show even where no line above looks at it.
    EXPECT_EQ(writeToText(again), written);
}

// The file names itself before its one part, so each nested reading adds one part named x as it
// unwinds. The number of parts is therefore the number of levels read, and it must equal
// kMaxFileDepth.
TEST(AeroParts, AFileNamingItselfStopsAtTheDepthLimit) {
    std::filesystem::create_directory("world");
    {
        // The inner block closes the stream, which puts the text on disk before the reader opens
        // the file.
        std::ofstream out("world/self.srf", std::ios::binary);
        out << "<bgno>\n<file>\nself.srf\n<part>\n<bgno>\n<name>\nx\n<endo>\n<endo>\n";
    }
    CAeroPartManager parts;
    readFromText(parts, "<bgno>\n<file>\nself.srf\n<endo>\n");
    EXPECT_EQ(parts.parts().size(), static_cast<std::size_t>(CAeroPartManager::kMaxFileDepth));
    CAeroPartManager missing;
    // A named file that does not exist adds no parts, and the read still returns.
    readFromText(missing, "<bgno>\n<file>\nnone.srf\n<endo>\n");
    EXPECT_TRUE(missing.parts().empty());
}

}  // namespace

namespace {

// Answers the autopilot's axis group with the values it holds and records every get and set:
// "g fdOn" or "s apOn=1", with the hardware word and group checked on the way.
class CAxisRecorder : public CEventHandler {
public:
    // A tag missing from this map stands for a panel that does not answer.
    std::map<std::string, std::int32_t> values;
    std::vector<std::string> log;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        // Only messages to the axis group with hardware word 7 get through; others are neither
        // logged nor answered, so a key sent to the wrong address leaves the log short and fails
        // the comparison.
        if (group != makeTag("AXIS") || message.addressPart(kAddressHardware) != 7) return 0;
        char tag[5];
        tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), tag);
        auto it = values.find(tag);
        // Logged before the answer is decided, so requests for tags the panel does not know still
        // show up, such as the "s test=1" case.
        if (id == kMessageSetData) log.push_back(std::string("s ") + tag + "=" + std::to_string(message.intValue()));
        if (id == kMessageGetData) log.push_back(std::string("g ") + tag);
        // Returning 0 leaves the message unanswered, which the key commands must tell apart from
        // an answer of 0.
        if (it == values.end()) return 0;
        // A set changes the stored value, so a later get in the same command sees it; both kinds
        // of message are answered with the current value.
        if (id == kMessageSetData) it->second = message.intValue();
        message.replyInt(this, it->second);
        return 1;
    }
};

// Each entry ends in "; ", the last one included, so the expected texts end the same way.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "; ";
    return out;
}

}  // namespace

// A toggle reads the current value and sends back its opposite, and nothing is set when nobody
// answers: 'apen' with no values asks three times and sends nothing. A trim answer of 1 also sends
// test=1 before the flight director is asked. 'apSy' is no toggle and sends sync=1 without asking.
TEST(Airplane, TheAutopilotKeysAskThePanelAndSetWhatTheyToggle) {
    struct Case {
        const char* command;
        std::map<std::string, std::int32_t> values;
        const char* sent;
    };
    const Case cases[] = {
        // The flight director comes on first: the panel engages only with it.
        {"apen", {{"trim", 0}, {"fdOn", 0}, {"apOn", 0}}, "g trim; g fdOn; s fdOn=1; g apOn; s apOn=1; "},
        {"apen", {{"trim", 1}, {"fdOn", 1}, {"apOn", 1}}, "g trim; s test=1; g fdOn; g apOn; s apOn=0; "},
        {"apen", {}, "g trim; g fdOn; g apOn; "},
        {"aphg", {{"gHdg", 0}}, "g gHdg; s gHdg=1; "},
        {"apal", {{"gAlt", 1}}, "g gAlt; s gAlt=0; "},
        {"apal", {}, "g gAlt; "},
        {"apSy", {{"sync", 0}}, "s sync=1; "},
    };
    for (const Case& c : cases) {
        TestPlane plane;
        CAxisRecorder panel;
        panel.values = c.values;
        plane.addReceiver(&panel);
        plane.autopilotKey(makeTag(c.command));
        EXPECT_EQ(joined(panel.log), c.sent) << c.command;
        // The receiver is declared after the plane and so is destroyed first; it is taken off the
        // list before that happens.
        plane.removeReceiver(&panel);
    }
}

// What the sound set reads of the warnings: their level and state word through the access,
// 0 without the subsystems.
TEST(Airplane, WarningReadsComeFromTheirSubsystemsAndAreZeroWithout) {
    // Inherits the role decoding for fake pointers and adds fixed answers, with a switch to make
    // the stall warning report itself off.
    struct WarningAccess : RecordingAccess {
        double level(CSubsystem*) override { return 0.75; }
        bool isOff(CSubsystem*) override { return off; }
        std::int32_t stateWord(CSubsystem*) override { return 3; }
        bool off = false;
    };
    WarningAccess access;
    ScopedAccess scoped(setAeroControlAccess, &access);
    // Starting from -1 shows that the calls write 0 to the output even when they return false, so
    // a caller never keeps an old value.
    float level = -1.0f, gear = -1.0f;
    CAirplane bare;
    EXPECT_FALSE(bare.stallWarningLevel(level));
    EXPECT_EQ(level, 0.0f);
    EXPECT_FALSE(bare.gearPosition(gear));
    EXPECT_EQ(gear, 0.0f);
    EXPECT_EQ(bare.gearWarningState(), 0);

    CAirplane plane;
    plane.associateSubsystem(fakeControl(CAeroControlAccess::kStallWarning));
    plane.associateSubsystem(fakeControl(CAeroControlAccess::kGearWarning));
    EXPECT_TRUE(plane.stallWarningLevel(level));
    EXPECT_FLOAT_EQ(level, 0.75f);
    EXPECT_TRUE(plane.stallWarningActive(level));
    access.off = true;
    // The level is still 0.75 here; the warning reporting itself off is enough to make it
    // inactive.
    EXPECT_FALSE(plane.stallWarningActive(level));
    EXPECT_EQ(plane.gearWarningState(), 3);
}
