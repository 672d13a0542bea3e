/*
 * Checks the landing gear from single legs up to the vehicle, airplane and handle that command it.
 * Most tests read a short text description, attach a rig with a fixed half-second step, call
 * start, order a move and then call update a known number of times, so that the timer's value is
 * known at each check. The file tests write a gear as text, read it into a second one and compare
 * the two. States are set by hand only where a test needs a combination that a normal run would
 * not hold still.
 */
#include "core/flight/gear.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/flight/aeropart.h"
#include "core/flight/airplane.h"
#include "core/models/modelmanager.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A vehicle whose height, speed and step the tests set.
class GearRig : public CVehicle {
public:
    // Half a second is exact in binary, so the timer takes the values 3.5, 3.0, 2.5 and so on
    // without rounding, and eight updates cover the whole 4 s deploy.
    GearRig() { subStep_ = 0.5; }
    double height = 0.0;
    double heightAboveGround() override { return height; }
    // Takes feet per second; callers with knots multiply by 1.689 first.
    void setSpeed(double fps) { airspeed_ = fps; }
};

// Stands in for the model by keeping in maps whatever the parts set, by part name. It derives from
// both classes because legs are given a CModelManager while parts pose through
// CArticulatedPartAccess.
class PoseModel : public CModelManager, public CArticulatedPartAccess {
public:
    bool partPosition(const char* n, SVector& out) const override {
        auto it = positions.find(n);
        // A name that was never posed reads as a default vector and still counts as found.
        out = it == positions.end() ? SVector() : it->second;
        return true;
    }
    bool partOrientation(const char* n, SVector& out) const override {
        auto it = angles.find(n);
        out = it == angles.end() ? SVector() : it->second;
        return true;
    }
    void setPartPosition(const char* n, const SVector& p) override { positions[n] = p; }
    void setPartOrientation(const char* n, const SVector& a) override { angles[n] = a; }
    void setPartHidden(const char* n, bool h) override { hidden[n] = h; }
    std::map<std::string, SVector> positions, angles;
    std::map<std::string, bool> hidden;
};

// Two legs over a 4 s deploy: the nose moves in 0-2 s, the main in 1-4 s.
const char* kGear =
    "<bgno>\n<time>\n4\n<gSpd>\n120\n110\n100\n"
    "<gear>\ngear\n<bgno>\n<tim0>\n0\n<tim1>\n2\n"
    "<part>\n<bgno>\n<name>\nnose door\n<axis>\nLATERAL\n<tim0>\n0\n<tim1>\n2\n<ang0>\n0,0,0\n<ang1>\n90,0,0\n<hide>\n"
    "<endo>\n<endo>\n"
    "<gear>\ngear\n<bgno>\n<tim0>\n1\n<tim1>\n4\n"
    "<part>\n<bgno>\n<name>\nmain\n<tim0>\n1\n<tim1>\n1\n<pos0>\n0,0,0\n<pos1>\n0,-2,0\n<endo>\n<endo>\n"
    "<endo>\n";

// The two "all" queries hold for an empty list, while allChangedAndRetracted is expected to be 0.
// getPosition has to answer 0 without touching the first leg, since there is none.
TEST(Gear, WithoutLegsTheGearIsDownAndUpAndStill) {
    CGearManager none;
    EXPECT_EQ(none.allExtended(), 1);
    EXPECT_EQ(none.allRetracted(), 1);
    EXPECT_EQ(none.anyMoving(), 0);
    EXPECT_EQ(none.getPosition(), 0.0f);
    EXPECT_EQ(none.allChangedAndRetracted(), 0);
}

TEST(Gear, StartMapsRetractedToRetractingAndExtendedToExtendingAndSettles) {
    struct Case {
        int state, begun;
    };
    // begin turns a settled state into the move that leads to it, 1 to 3 and 2 to 4, and leaves a
    // leg that is already moving as it is.
    for (const Case c : {Case{1, 3}, Case{2, 4}, Case{3, 3}, Case{4, 4}}) {
        CGear leg;
        leg.state = c.state;
        leg.begin();
        EXPECT_EQ(leg.state, c.begun);
    }
    CGear bad;
    // 7 lies outside the four states, so begin has to end in the fatal report instead of picking
    // one.
    bad.state = 7;
    EXPECT_FATAL(bad.begin(), "Illegal gear starting state");

    CGearManager gear;
    readFromText(gear, kGear);
    ASSERT_EQ(gear.gears.size(), 2u);
    gear.start();
    // No update is called here, so start itself must leave the legs settled, at position 1 for
    // fully extended.
    EXPECT_EQ(gear.allExtended(), 1);
    EXPECT_FLOAT_EQ(gear.getPosition(), 1.0f);
}

TEST(Gear, LegsMoveThroughTheirWindowsAndPartsInterpolate) {
    GearRig rig;
    PoseModel model;
    CGearManager gear;
    readFromText(gear, kGear);
    gear.setVehicle(&rig);
    // The legs exist only once the description has been read, so the model can be handed over only
    // after that.
    for (CGear* leg : gear.gears) leg->setModelManager(&model);
    gear.start();
    gear.retractAll();
    EXPECT_FLOAT_EQ(gear.timer, 4.0f);
    EXPECT_EQ(gear.anyMoving(), 1);
    gear.update();  // 3.5 s
    EXPECT_EQ(gear.gearState(1), CGear::kRetracting);
    gear.update();  // 3.0
    gear.update();  // 2.5
    gear.update();  // 2.0
    // At 2.0 the timer has only just reached the end of the door's window, so the door still has
    // its full extended angle. The description gives degrees and the model receives radians, hence
    // the factor of pi / 180.
    EXPECT_NEAR(model.angles["nose door"].x, 90.0 * 3.1415926535898 / 180.0, 1e-9);
    gear.update();  // 1.5
    // Three quarters of the 0 to 2 s window remain: 1.5 / 2 * 90 = 67.5 degrees.
    EXPECT_NEAR(model.angles["nose door"].x, 67.5 * 3.1415926535898 / 180.0, 1e-6);
    EXPECT_EQ(gear.gearState(2), CGear::kRetracting);
    gear.update();  // 1.0: the main leg's window begins here
    EXPECT_EQ(gear.gearState(2), CGear::kRetracted);
    EXPECT_NEAR(model.positions["main"].y, 0.0, 1e-12) << "a window of no length moves at once";
    gear.update();  // 0.5
    gear.update();  // 0.0
    // At timer 0 the nose leg's window has been left too, so both legs are up, and the `<hide>`
    // flag makes its door disappear.
    EXPECT_EQ(gear.allRetracted(), 1);
    EXPECT_TRUE(model.hidden["nose door"]);
}

TEST(Gear, ToggleWhileMovingReversesTheTimerAndLeavesTheLegsMoving) {
    GearRig rig;
    CGearManager gear;
    readFromText(gear, kGear);
    gear.setVehicle(&rig);
    gear.start();
    gear.retractAll();
    gear.update();  // 3.5
    gear.toggleAll();
    // retractAll had set direction to -1. The toggle flips it, and an extension always starts from
    // 0, not from the 3.5 s reached so far.
    EXPECT_EQ(gear.direction, 1);
    EXPECT_FLOAT_EQ(gear.timer, 0.0f) << "the timer restarts for the new direction";
    EXPECT_EQ(gear.gearState(1), CGear::kRetracting);
    EXPECT_EQ(gear.gearState(2), CGear::kRetracting);
}

// The vehicle's gear queries are its gear manager's answers; without one the gear is both.
TEST(Gear, TheVehicleAsksItsGearManagerWhetherTheGearIsDownOrUp) {
    // Derives from the rig to reach gearManager_, which is how a vehicle comes by its gear
    // manager.
    struct Geared : GearRig {
        CGearManager* adoptGear() {
            auto* gear = new CGearManager;  // the vehicle deletes it
            readFromText(*gear, kGear);
            gear->setVehicle(this);
            gearManager_ = gear;
            return gear;
        }
    } rig;
    EXPECT_TRUE(rig.isGearDown());
    EXPECT_TRUE(rig.isGearUp());
    CGearManager* gear = rig.adoptGear();
    gear->start();
    EXPECT_TRUE(rig.isGearDown());
    EXPECT_FALSE(rig.isGearUp());
    gear->retractAll();
    EXPECT_FALSE(rig.isGearDown()) << "travelling";
    EXPECT_FALSE(rig.isGearUp());
    // Eight half-second steps run the 4 s timer down to 0; with fewer the nose leg, whose window
    // begins at 0, would still be travelling.
    for (int i = 0; i < 8; ++i) gear->update();
    EXPECT_FALSE(rig.isGearDown());
    EXPECT_TRUE(rig.isGearUp());
}

// Animated, a preset moves the gear manager's legs: up clean and in slow flight, else down.
TEST(Gear, AnAnimatedAirplanesPresetsMoveTheGear) {
    struct Case {
        int phase, direction;
    };
    // Phases 0 and 5 raise the gear (-1) and phases 1 to 4 lower it (1). Each case builds a new
    // airplane, so no direction carries over.
    for (const Case c : {Case{0, -1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, -1}}) {
        struct Preset : CAirplane {
            CGearManager* adoptGear() {
                auto* gear = new CGearManager;  // the vehicle deletes it
                readFromText(*gear, kGear);
                gear->setVehicle(this);
                gearManager_ = gear;
                return gear;
            }
        } plane;
        CGearManager* gear = plane.adoptGear();
        // Starts from the opposite direction, so that a preset that does nothing can be told from
        // one that moves the gear. The same phase is then configured twice, first in physics mode,
        // where nothing may change, and then animated.
        gear->direction = -c.direction;
        plane.setPhysicsMode();
        plane.configure(c.phase);
        EXPECT_EQ(gear->direction, -c.direction) << "physics mode leaves it to the systems";
        plane.setAnimatedMode();
        plane.configure(c.phase);
        EXPECT_EQ(gear->direction, c.direction) << c.phase;
    }
}

// A retractable gear moved by its handle: the handle raises and lowers every leg, and is
// refused while the legs travel.
TEST(Gear, TheGearHandleMovesTheLegsAndWaitsWhileTheyTravel) {
    // The rig reports that it is airborne and stands at 1000 ft, well above the 200 ft rule, so a
    // retraction is not held back by the ground.
    struct Flying : GearRig {
        bool isOnGround() const override { return false; }
    } rig;
    rig.height = 1000.0;
    CGearManager gear;
    readFromText(gear, kGear);
    gear.setVehicle(&rig);
    gear.start();
    CTestEngineManager engines{1};
    ScopedTestVehicleLink link;
    // The link is filled in before connect, after which the handle already shows the gear's state:
    // 1 for down, 0 for up.
    link.engines = &engines;
    link.gear = &gear;
    CGearControl handle;
    handle.setOwner(&rig);
    readText(handle, "<endo>\n");
    handle.prepareMessages();
    handle.connect();
    EXPECT_EQ(handle.handle(), 1) << "the handle starts where the gear is";

    handle.gearUp();
    EXPECT_EQ(gear.direction, -1);
    EXPECT_EQ(gear.gearState(1), CGear::kRetracting);
    EXPECT_TRUE(handle.isGearMoving());
    // The legs are in transit after gearUp, so this order changes neither the handle nor the
    // direction. The same call is accepted further down, once eight updates have settled the legs.
    handle.gearDown();
    EXPECT_EQ(handle.handle(), 0) << "refused while the legs travel";
    EXPECT_EQ(gear.direction, -1);

    for (int i = 0; i < 8; ++i) gear.update();
    EXPECT_EQ(gear.allRetracted(), 1);
    EXPECT_FALSE(handle.isGearMoving());
    handle.gearDown();
    EXPECT_EQ(handle.handle(), 1);
    EXPECT_EQ(gear.gearState(1), CGear::kExtending);
    EXPECT_EQ(gear.gearState(2), CGear::kExtending);
    for (int i = 0; i < 8; ++i) gear.update();
    EXPECT_EQ(gear.allExtended(), 1);
}

// Above 200 ft the rule retracts, which ends at once at timer 0; below it the rule extends
// again, and a leg whose window the timer never reaches stays extending.
TEST(Gear, WithNoDeployTimeTheTwoHundredFootRuleEndsTheMove) {
    struct Case {
        double height;
        int settled;
    };
    for (const Case c : {Case{250.0, CGear::kRetracted}, Case{150.0, CGear::kExtending}}) {
        GearRig rig;
        rig.height = c.height;
        CGearManager gear;
        // There is no `<time>` here, so totalTime stays 0 and the timer cannot leave 0. The leg's
        // window is 1 to 3 s: timer 0 is already below its beginning, which completes a
        // retraction, but never reaches 3, which an extension needs.
        readFromText(gear, "<bgno>\n<gear>\ngear\n<bgno>\n<tim0>\n1\n<tim1>\n3\n<endo>\n<endo>\n");
        gear.setVehicle(&rig);
        gear.gears.front()->state = CGear::kRetracted;
        gear.extendAll();
        gear.update();  // the timer stays at 0: the run has ended with the leg still moving
        gear.update();
        gear.update();
        SCOPED_TRACE(c.height);
        EXPECT_EQ(gear.gearState(1), c.settled);
    }
}

TEST(Gear, SpeedWarningsReadTheFirstLegOnly) {
    struct Case {
        int first, second;
        double knots;
        const char* text;  // none when nothing is posted
    };
    // In the fourth row the second leg is extending at 200 knots, far over its limit of 110, yet
    // nothing is posted because the first leg is retracted.
    const Case cases[] = {
        {CGear::kExtended, CGear::kExtended, 121.0, "Exceeded Maximum Gear Extended Airspeed (120)"},
        {CGear::kExtended, CGear::kExtended, 120.5, nullptr},  // whole knots: 120 is not above
        {CGear::kRetracting, CGear::kExtended, 101.0, "Exceeded Maximum Gear Retracting Airspeed (100)"},
        {CGear::kRetracted, CGear::kExtending, 200.0, nullptr},
        {CGear::kExtending, CGear::kRetracted, 111.0, "Exceeded Maximum Gear Extending Airspeed (110)"},
    };
    for (const Case& c : cases) {
        ScopedFlightEvents events;
        GearRig rig;
        // Knots to feet per second: 121 * 1.689 is about 204.4.
        rig.setSpeed(c.knots * 1.689);
        CGearManager gear;
        readFromText(gear, kGear);
        gear.setVehicle(&rig);
        // The states are set directly and start is not called, because it would settle the legs
        // and lose the moving states.
        gear.gears[0]->state = c.first;
        gear.gears[1]->state = c.second;
        gear.checkSpeedLimits();
        SCOPED_TRACE(c.knots);
        if (!c.text) {
            EXPECT_TRUE(events.kept().empty());
            continue;
        }
        EXPECT_EQ(events.texts(), (std::vector<std::string>{c.text}));
        EXPECT_EQ(events.count("gSpd"), 1);
    }
}

TEST(GearFile, AWrittenDescriptionKeepsLimitsAndWindowsAndASavedStateSkipsUnknownLegs) {
    CGearManager gear;
    readFromText(gear, kGear);
    const std::string written = writeToText(gear);
    CGearManager again;
    readFromText(again, written);
    ASSERT_EQ(again.gears.size(), 2u);
    EXPECT_EQ(again.maxExtendingSpeed, 110);
    EXPECT_FLOAT_EQ(again.gears[1]->beginTime, 1.0f);
    EXPECT_FLOAT_EQ(again.gears[1]->endTime, 4.0f);
    EXPECT_EQ(again.gears[0]->parts[0]->hideWhenRetracted, 1);
    // Compares two written texts, not the hand-written description, whose layout the writer need
    // not reproduce. Equal texts mean that what is written survives being read.
    EXPECT_EQ(writeToText(again), written);

    // A saved flight's states, with an index naming no leg in between.
    readFromText(
        again,
        "<bgno>\n<gear>\ngear\n7\n<bgno>\n<stat>\n1\n<endo>\n<gear>\ngear\n2\n<bgno>\n<stat>\n1\n<endo>\n<endo>\n",
        "levl");
    // In a "levl" stream a leg number follows the name. The block for leg 7 has to be read past as
    // a whole, or the block for leg 2 behind it would be lost; leg 1 is not mentioned and keeps
    // its state.
    EXPECT_EQ(again.gearState(1), CGear::kExtended);
    EXPECT_EQ(again.gearState(2), CGear::kRetracted);
    const std::string saved = writeToText(again, "levl");
    EXPECT_NE(saved.find("<stat>"), std::string::npos) << saved;
}

// The seconds a retracted gear takes to come down, in the rig's half-second steps.
double deploySeconds(CGearManager& gear, GearRig& rig) {
    gear.setVehicle(&rig);
    gear.start();
    // Puts the legs up without a timed run, so that the count below covers only the extension.
    gear.retractAtOnce();
    gear.start();
    gear.extendAll();
    int steps = 0;
    // The cap lets a gear that never settles fail with 50 s instead of looping forever.
    while (!gear.allExtended() && steps < 100) {
        gear.update();
        ++steps;
    }
    return steps * rig.subStep();
}

TEST(GearFile, AWrittenDescriptionDeploysInTheSameTime) {
    GearRig rig;
    CGearManager gear;
    readFromText(gear, kGear);
    CGearManager copy;
    readFromText(copy, writeToText(gear));
    EXPECT_FLOAT_EQ(copy.totalTime, 4.0f);
    // The main leg's window ends at 4 s, so the count is eight steps of 0.5 s.
    EXPECT_DOUBLE_EQ(deploySeconds(gear, rig), 4.0);
    EXPECT_DOUBLE_EQ(deploySeconds(copy, rig), 4.0);
}

}  // namespace

namespace {

TEST(GearFile, AFileNamingItselfStopsAtTheDepthLimit) {
    std::filesystem::create_directories("world");
    {
        // The inner scope closes the stream, so the file is complete on disk before the manager
        // reads it.
        std::ofstream out("world/loop.rlg", std::ios::binary);
        out << "<bgno>\n<file>\nloop.rlg\n<gear>\ngear\n<bgno>\n<stat>\n2\n<endo>\n<endo>\n";
    }
    CGearManager gear;
    readFromText(gear, "<bgno>\n<file>\nloop.rlg\n<endo>\n");
    // The outer text has no leg of its own. Each pass through the file adds one, so the number of
    // legs equals the number of nested reads allowed.
    EXPECT_EQ(gear.gears.size(), static_cast<std::size_t>(CGearManager::kMaxFileDepth));
}

}  // namespace
