/*
 * Checks the command set against a test airplane, with modules that write their target straight
 * into the channels they claim, so a value can be followed from key or description to control. The
 * key tests look at a module's target and engaged flag. The channel tests bind recording controls,
 * step the set and compare the last value and the number of writes. Others cover the mixer,
 * animated motion, reading a description, reset and copying. A mode change takes effect only in an
 * update, so tests that switch modes step once before they engage a hold.
 */
#include "core/radio/airplanecontrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/input/mixer.h"
#include "core/math/units.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/controller.h"
#include "support/tag.h"

namespace {

using R = CAeroControlAccess;

// A control that keeps what the command set last wrote into it.
class CRecordingControl : public CController {
public:
    CRecordingControl() : CController(makeTag("tctl")) {}
    void setAutopilotInput(double v) override {
        input = v;
        ++writes;
    }
    // A value no test here uses as a target, so a control that was never written is not mistaken
    // for one set to 0.
    double input = -99.0;
    // Tells a single closing 0 from a 0 that is repeated at each step, which the value alone
    // cannot show.
    int writes = 0;
};

// The test airplane, with the key re-posts it saw and a mixer it can be given.
class CCommandTestAirplane : public CApTestAirplane {
public:
    // Only records the tag, so a test can count the reports one press makes.
    void reportKeyCommand(std::uint32_t tag) override { reposted.push_back(tag); }
    // Deletes the mixer it replaces, so what is passed in must come from new.
    void takeMixer(CControlMixerManager* mixer) {
        delete controlMixer_;
        controlMixer_ = mixer;
    }
    void autopilotReset() override { ++resets; }
    void setBestClimb(double fps) { bestClimbRate_ = fps; }
    std::vector<std::uint32_t> reposted;
    int resets = 0;
};

// Writes fixed attitude and velocity steps, as the simplified modules do.
class CStepTestModule : public CAirplaneAp {
public:
    CStepTestModule() : CAirplaneAp("zhdg") {
        channels = airplaneApChannels(classTag);
        // Marks it as a module for the simplified mode, the one the set selects when the airplane
        // is not integrated.
        simplified = 1;
    }
    // Writes the same steps at each update until the test changes the two fields below.
    void update() override {
        *attitudeStepOut = attitude;
        *velocityStepOut = velocity;
    }
    SVector attitude;
    SVector velocity;
};

// The airplane is declared before the command set, so it is destroyed after it and the set's
// pointer to it stays valid throughout. The tests start in integrated mode with no modules and no
// channels bound.
class AirplaneControlTest : public ::testing::Test {
protected:
    AirplaneControlTest() {
        plane.setPhysicsMode();
        control.setAirplane(&plane);
    }
    // A test module per tag, each writing its target into every channel it claims.
    void addModules(std::initializer_list<const char*> tags) {
        for (const char* tag : tags) control.manager.addModule(new CTestApModule(tag, tag[0] == 'z' ? 1 : 0));
    }
    CAirplaneAp& module(const char* tag) {
        CAirplaneAp* found = control.manager.findModule(makeTag(tag));
        EXPECT_NE(found, nullptr) << tag;
        return *found;
    }
    // Every role gets a control; the channels bound from the airplane's controls.
    void bindOwnControls() {
        // The controls have to be in place before bindChannels runs, because it fetches the
        // pointers once and does not follow later changes.
        for (int role :
             {R::kAileron, R::kElevator, R::kRudder, R::kAileronTrim, R::kElevatorTrim, R::kRudderTrim, R::kBrake})
            plane.setControl(role, &controls[role]);
        control.bindChannels();
    }

    CCommandTestAirplane plane;
    CAirplaneControl control;
    CRecordingControl controls[R::kRoleCount];
};

// Each key steps its hold's target from the one the module holds, in the key's own units.
TEST_F(AirplaneControlTest, KeysStepTheTargetsToTheNextMultipleAndWrapHeadingAndBank) {
    addModules({"aagl", "aalt", "ahdg", "apit", "ayaw", "aspd", "avrh"});
    // Each factor turns a key unit into the module's unit: feet per minute into ft/s, knots into
    // ft/s, and feet into feet.
    const double perMinute = 1.0 / 60.0, knots = 1.689, feet = 1.0;
    struct Row {
        const char* key;
        const char* module;
        double unit;  // the module's units per key unit
        double start;
        std::vector<double> after;  // the target after each press, in key units
    };
    // Starts lie on and between multiples, on both sides of zero and next to the wrap. Heading
    // -175 stepped down gives 17, plus 1, times -10, so -180; the next press gives -190, which
    // wraps to 170. For 'aabu' 250.5 is first cut to 250 and then goes to 300.
    const Row rows[] = {
        {"vrbu", "avrh", perMinute, 400.0, {500.0, 1000.0, 1500.0}},
        {"vrbd", "avrh", perMinute, -400.0, {-500.0, -1000.0}},
        {"vrbd", "avrh", perMinute, 500.0, {0.0, -100.0}},
        {"hdbu", "ahdg", RADIANS_PER_DEGREE, 175.0, {-180.0, -170.0}},
        {"hdbd", "ahdg", RADIANS_PER_DEGREE, 175.0, {160.0, 150.0}},
        {"hdbu", "ahdg", RADIANS_PER_DEGREE, -175.0, {-160.0}},
        {"hdbd", "ahdg", RADIANS_PER_DEGREE, -175.0, {-180.0, 170.0}},
        {"bnbu", "ayaw", RADIANS_PER_DEGREE, 175.0, {-180.0}},
        {"bbdn", "ayaw", RADIANS_PER_DEGREE, 5.0, {-10.0}},
        {"ptbu", "apit", RADIANS_PER_DEGREE, 3.0, {2.0, 1.0}},
        {"ptbd", "apit", RADIANS_PER_DEGREE, 3.0, {4.0}},
        {"albu", "aalt", feet, 1234.0, {1500.0, 2000.0}},
        {"albd", "aalt", feet, 1500.0, {1000.0}},
        {"aabd", "aagl", feet, 250.0, {100.0, 0.0}},
        {"aabd", "aagl", feet, 200.0, {100.0}},
        {"aabu", "aagl", feet, 250.5, {300.0}},
        {"spbu", "aspd", knots, 95.0, {100.0, 110.0}},
        {"spbd", "aspd", knots, 95.0, {80.0}},
    };
    for (const Row& row : rows) {
        // Sets the start through the manager, in module units, so that only the presses that
        // follow go through the key code.
        control.manager.engage(makeTag(row.module), row.start * row.unit);
        for (std::size_t i = 0; i < row.after.size(); ++i) {
            control.keyCommand(makeTag(row.key));
            const CAirplaneAp& held = module(row.module);
            EXPECT_EQ(held.engaged, 1) << row.key;
            // Dividing by the unit brings the target back to key units; the tolerance allows for
            // the rounding in that round trip.
            EXPECT_NEAR(held.target / row.unit, row.after[i], 1e-9)
                << row.key << " from " << row.start << " press " << i + 1;
        }
        // Leaves no hold engaged for the next row, which may use another module.
        control.disengageAll();
    }
}

// A target that went through radians comes back a hair off its whole degree; the key must still
// step past it (9 degrees reads 8.99999... and stepped to 9 again for ever).
TEST_F(AirplaneControlTest, PitchKeysStepOneDegreeAPressThroughEveryWholeDegree) {
    addModules({"apit"});
    // Starts from the module's initial target of 0, so press n must give n degrees. Twenty presses
    // pass the values at which the conversion falls just short of a whole degree.
    for (int press = 1; press <= 20; ++press) {
        control.keyCommand(makeTag("ptbd"));
        // Stops at the first wrong press, since later ones start from the target it left.
        ASSERT_NEAR(module("apit").target / RADIANS_PER_DEGREE, press, 1e-9) << press;
    }
    // From 20 degrees, forty presses cross zero and end at -20, so stepping is checked on both
    // sides and at 0 itself.
    for (int press = 1; press <= 40; ++press) control.keyCommand(makeTag("ptbu"));
    EXPECT_NEAR(module("apit").target / RADIANS_PER_DEGREE, -20.0, 1e-9);
}

TEST_F(AirplaneControlTest, EveryKeyIsRepostedAndTheHoldKeysToggleFromTheCurrentState) {
    addModules({"aagl", "aalt", "ahdg", "apit", "ayaw", "aspd", "avrh"});
    // Altitude less ground height is 3321, so the two height holds expect different targets.
    plane.setAltitudes(4321.0, 1000.0);
    // Three different angles, so a key that reads the wrong component gets a wrong target.
    plane.setAngles(0.05, 1.25, -0.2);
    plane.setBodyVelocity(SVector(0.0, 0.0, 150.0));
    struct Row {
        const char* key;
        const char* module;  // none for the keys that only re-post
        double target;
    };
    const Row rows[] = {
        {"hovr", nullptr, 0.0},
        {"pttr", nullptr, 0.0},
        {"mxvr", nullptr, 0.0},
        {"zvrt", nullptr, 0.0},
        {"mvrt", nullptr, 0.0},
        {"aagl", "aagl", 3321.0},
        {"ahld", "aalt", 4321.0},
        {"hhld", "ahdg", 1.25},
        {"phld", "apit", 0.05},
        {"bhld", "ayaw", -0.2},
        {"vrhl", "avrh", 0.0},
        // Without air data the indicated speed is the true one.
        {"shld", "aspd", 150.0},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so that a size of 1 means exactly one report for this press.
        plane.reposted.clear();
        control.keyCommand(makeTag(row.key));
        ASSERT_EQ(plane.reposted.size(), 1u) << row.key;
        EXPECT_EQ(plane.reposted[0], makeTag(row.key));
        if (!row.module) {
            // No channel claimed means the press engaged nothing.
            EXPECT_EQ(control.manager.engagedChannels, 0) << row.key;
            continue;
        }
        EXPECT_EQ(module(row.module).engaged, 1) << row.key;
        EXPECT_DOUBLE_EQ(module(row.module).target, row.target) << row.key;
        // The second press must undo the first. It also leaves the next row with nothing engaged.
        control.keyCommand(makeTag(row.key));
        EXPECT_EQ(module(row.module).engaged, 0) << row.key;
        EXPECT_EQ(control.manager.engagedChannels, 0) << row.key;
    }
}

// The second press lets go of the altitude hold's channels at once: the elevator is 0 from the
// next sub-step.
TEST_F(AirplaneControlTest, PressingTheAltitudeHoldTwiceEngagesThenFreesTheElevator) {
    addModules({"aalt"});
    bindOwnControls();
    plane.setAltitudes(3000.0, 0.0);
    control.keyCommand(makeTag("ahld"));
    control.update();
    // The test module writes its target as its output, so the elevator shows the altitude itself.
    EXPECT_EQ(controls[R::kElevator].input, 3000.0);
    control.keyCommand(makeTag("ahld"));
    // Checked before the next update: the claim ends with the key press, while the control still
    // has its old value.
    EXPECT_FALSE(control.manager.isChannelEngaged(apchannel::kElevator | apchannel::kElevatorTrim));
    // The set remembers that it drove the elevator in the last step, and so writes the closing 0
    // now.
    control.update();
    EXPECT_EQ(controls[R::kElevator].input, 0.0);
    // The trim keeps the value it was last given.
    EXPECT_EQ(controls[R::kElevatorTrim].input, 3000.0);
}

// Integrated, each engaged channel takes its output. A primary channel falls to 0 once when its
// module lets go and is left alone after that, as is a channel no module ever held: the
// autopilot panel drives the same controls.
TEST_F(AirplaneControlTest, EachChannelTakesItsOutputAndAPrimaryFallsToZeroOnceWhenLetGo) {
    // Between them these modules claim each of the seven channels once, so a value in the wrong
    // control can be traced to its row.
    addModules({"ayaw", "apit", "gnds", "atrm", "rtrm", "abrk"});
    bindOwnControls();
    struct Row {
        const char* module;
        double target;
        std::vector<int> roles;
    };
    const Row rows[] = {
        {"ayaw", 0.25, {R::kAileron}},      {"apit", 0.5, {R::kElevator, R::kElevatorTrim}},
        {"gnds", -0.125, {R::kRudder}},     {"atrm", 0.375, {R::kAileronTrim}},
        {"rtrm", -0.625, {R::kRudderTrim}}, {"abrk", 0.3, {R::kBrake}},
    };
    // With nothing engaged a step must not write at all, not even a 0.
    control.update();
    for (const CRecordingControl& each : controls) EXPECT_EQ(each.writes, 0);
    for (const Row& row : rows) control.manager.engage(makeTag(row.module), row.target);
    control.update();
    for (const Row& row : rows)
        for (int role : row.roles) {
            // The brake takes single precision.
            const double expected =
                role == R::kBrake ? static_cast<double>(static_cast<float>(row.target)) : row.target;
            EXPECT_EQ(controls[role].input, expected) << row.module << " role " << role;
        }

    control.disengageAll();
    // The first update after the release writes the 0 and the second must write nothing. A primary
    // therefore ends with two writes, its output and the 0, and a trim or the brake with one.
    control.update();
    control.update();
    for (int role : {R::kAileron, R::kElevator, R::kRudder}) {
        EXPECT_EQ(controls[role].input, 0.0) << role;
        EXPECT_EQ(controls[role].writes, 2) << role;
    }
    for (int role : {R::kAileronTrim, R::kElevatorTrim, R::kRudderTrim, R::kBrake})
        EXPECT_EQ(controls[role].writes, 1) << role;
}

TEST_F(AirplaneControlTest, WithAMixerThePrimaryAndTrimChannelsAreItsAxesAndTheBrakeStaysTheAirplanes) {
    // Binds the airplane's own controls first, so that the second binding has to replace six of
    // them and keep the brake.
    bindOwnControls();
    auto* mixer = new CControlMixerManager;
    readFromText(*mixer,
                 "<bgno>\n<mixr>\nAILERON\n<bgno>\n<endo>\n<mixr>\nELEVATOR\n<bgno>\n<endo>\n"
                 "<mixr>\nRUDDER\n<bgno>\n<endo>\n<mixr>\nAILERON_TRIM\n<bgno>\n<endo>\n"
                 "<mixr>\nELEVATOR_TRIM\n<bgno>\n<endo>\n<mixr>\nRUDDER_TRIM\n<bgno>\n<endo>\n<endo>\n");
    CRecordingControl axes[6];
    ASSERT_EQ(mixer->mixers().size(), 6u);
    // Indexed by the mixer's axis number, not by position in the text. The text lists the
    // primaries first while the trims have axes 0 to 2, so a lookup by position would fail the
    // checks below.
    for (const auto& each : mixer->mixers()) each->controller = &axes[each->axis];
    plane.takeMixer(mixer);
    control.bindChannels();
    EXPECT_EQ(control.aileronTrimChannel, &axes[0]);
    EXPECT_EQ(control.elevatorTrimChannel, &axes[1]);
    EXPECT_EQ(control.rudderTrimChannel, &axes[2]);
    EXPECT_EQ(control.aileronChannel, &axes[3]);
    EXPECT_EQ(control.elevatorChannel, &axes[4]);
    EXPECT_EQ(control.rudderChannel, &axes[5]);
    EXPECT_EQ(control.brakeChannel, &controls[R::kBrake]);
}

TEST_F(AirplaneControlTest, WithNothingBoundTheModulesStillRun) {
    addModules({"aalt"});
    // The airplane has no controls and no mixer here, so the channels stay null and the step has
    // to pass over them.
    control.bindChannels();
    control.holdAltitude(2000.0);
    control.update();
    EXPECT_EQ(dynamic_cast<CTestApModule&>(module("aalt")).updates, 1);
    // The output is worked out in the manager even though no control receives it.
    EXPECT_EQ(control.manager.outputs.elevator, 2000.0);
}

// Moved without integration, the airplane takes the modules' steps itself, and the forward step
// tells it whether to speed up, hold or slow down.
TEST_F(AirplaneControlTest, AnimatedTheStepsMoveTheAirplaneAndTheForwardStepSetsItsMotionFlag) {
    // The pointer is kept after the module is added, so that each row can change the steps it
    // writes.
    auto* steps = new CStepTestModule;
    control.manager.addModule(steps);
    // A full module for the same hold, present so that the test can see which of the two is
    // chosen.
    control.manager.addModule(new CTestApModule("ahdg"));
    plane.setAnimatedMode();
    // This step moves the manager to its simplified modules. Without it holdHeading would still
    // pick the full one.
    control.update();
    control.holdHeading(1.0);
    ASSERT_EQ(steps->engaged, 1);
    EXPECT_EQ(control.manager.isEngagedByTag(makeTag("ahdg")), 0);
    struct Row {
        double forward;
        int flag;
    };
    // Includes both limits themselves, 0.1 and -1.0, which must still count as holding speed.
    for (const Row& row : {Row{0.2, 1}, Row{0.1, 0}, Row{-0.5, 0}, Row{-1.0, 0}, Row{-1.5, -1}}) {
        // Put back for each row, since the update before has already moved the airplane.
        plane.setAngles(0.1, 0.5, -0.2);
        plane.setAirVelocityBody(SVector(1.0, 2.0, 100.0));
        // 7 is none of the three possible flags, so a step that fails to set the flag shows.
        plane.setControlState(7);
        steps->attitude = SVector(0.01, 0.02, 0.03);
        steps->velocity = SVector(0.5, -0.5, row.forward);
        control.update();
        const SVector angles = plane.getAngularPosition();
        // The start angle plus one step, 0.1 + 0.01, which also shows that the step was added
        // exactly once.
        EXPECT_DOUBLE_EQ(angles.x, 0.11);
        EXPECT_DOUBLE_EQ(angles.y, 0.52);
        EXPECT_DOUBLE_EQ(angles.z, -0.17);
        EXPECT_DOUBLE_EQ(plane.airVelocityBody().x, 1.5);
        EXPECT_DOUBLE_EQ(plane.airVelocityBody().z, 100.0 + row.forward);
        EXPECT_EQ(plane.controlState(), row.flag) << row.forward;
    }
    // Back to integration the full modules are engaged again.
    plane.setPhysicsMode();
    control.update();
    control.holdHeading(1.0);
    EXPECT_EQ(control.manager.isEngagedByTag(makeTag("ahdg")), 1);
}

TEST_F(AirplaneControlTest, TheDescriptionEngagesHoldsWithGivenOrCurrentTargets) {
    // Lets the manager make its modules by tag while it reads the 'atop' block.
    ScopedApRegistry registry{{"aagl", &newTestApModule<'a', 'a', 'g', 'l'>},
                              {"aalt", &newTestApModule<'a', 'a', 'l', 't'>},
                              {"ahdg", &newTestApModule<'a', 'h', 'd', 'g'>},
                              {"aspd", &newTestApModule<'a', 's', 'p', 'd'>},
                              {"avrh", &newTestApModule<'a', 'v', 'r', 'h'>}};
    // The current height above ground is 2500 - 400 = 2100, the target '<aglS>' must take.
    plane.setAltitudes(2500.0, 400.0);
    plane.setAirVelocityBody(SVector(0.0, 0.0, 140.0));
    // Only the direction of travel points west; '<hdgS>' must follow it and give minus a quarter
    // turn.
    plane.setWorldVelocity(SVector(-100.0, 0.0, 0.0));  // west
    // Placed ahead of the hold line in each row, because a hold is engaged as soon as its tag is
    // read.
    const std::string modules =
        "<atop>\n<bgno>\n<loop>\naagl\n<bgno>\n<endo>\n<loop>\naalt\n<bgno>\n<endo>\n<loop>\nahdg\n<bgno>\n<endo>\n"
        "<loop>\naspd\n<bgno>\n<endo>\n<loop>\navrh\n<bgno>\n<endo>\n<endo>\n";
    struct Row {
        const char* lines;
        const char* module;
        double target;
    };
    const Row rows[] = {
        {"<aglH>\n350.0\n", "aagl", 350.0}, {"<aglS>\n", "aagl", 2100.0},     {"<altH>\n3000.0\n", "aalt", 3000.0},
        {"<altS>\n", "aalt", 2500.0},       {"<hdgH>\n0.75\n", "ahdg", 0.75}, {"<hdgS>\n", "ahdg", -M_PI / 2.0},
        {"<spdH>\n120.5\n", "aspd", 120.5}, {"<spdS>\n", "aspd", 140.0},      {"<vrtH>\n-8.5\n", "avrh", -8.5},
    };
    for (const Row& row : rows) {
        CAirplaneControl read;
        // Has to come before the reading: the tags that take the current state ask the airplane
        // for it, and would use 0 without one.
        read.setAirplane(&plane);
        readFromText(read, "<bgno>\n" + modules + row.lines + "<endo>\n");
        ASSERT_EQ(read.manager.moduleCount(), 5u) << row.lines;
        const CAirplaneAp* held = read.manager.findModule(makeTag(row.module));
        EXPECT_EQ(held->engaged, 1) << row.lines;
        EXPECT_NEAR(held->target, row.target, 1e-12) << row.lines;
        // The set writes no body, so the modules it has read do not appear in the text.
        EXPECT_EQ(writeToText(read).find("atop"), std::string::npos);
    }
}

TEST_F(AirplaneControlTest, ResetDisengagesEverythingAndCallsTheAirplanesHook) {
    addModules({"aalt", "ahdg"});
    control.holdAltitude(1000.0);
    control.holdHeading(0.5);
    // Gives the outputs a value first, so that the zero found after the reset is a real change.
    control.update();
    control.reset();
    EXPECT_EQ(control.manager.engagedChannels, 0);
    // No update has run since the reset, so disengaging itself must clear the outputs.
    EXPECT_EQ(control.manager.outputs.elevator, 0.0);
    EXPECT_EQ(plane.resets, 1);
}

TEST_F(AirplaneControlTest, TheReferenceHoldsTakeTheAirplanesCruiseSpeedAndBestClimb) {
    addModules({"aspd", "avrh"});
    // The three speeds differ, so the check shows that the third is the one used as reference.
    plane.setSpeeds(80.0, 110.0, 200.0);
    control.holdReferenceSpeed();
    EXPECT_EQ(module("aspd").target, 200.0);
    plane.setBestClimb(12.0);
    control.holdReferenceVerticalRate();
    EXPECT_EQ(module("avrh").target, 12.0);
}

// Makes a part only for 'apAI' and returns null for other tags.
CVehiclePart* makeCommandSet(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("apAI") ? new CAirplaneControl : nullptr;
}

// The airplane makes its command set for 'apAI', runs it in its sub-step, and a copy of the
// airplane flies its own copy of the set.
TEST(AirplaneCommandSet, TheAirplaneReadsRunsAndCopiesItsCommandSet) {
    // The maker and the registry must be in place before the text is read, since the set and its
    // module are created during the reading.
    ScopedVehiclePartMaker maker(&makeCommandSet);
    ScopedApRegistry registry{{"aalt", &newTestApModule<'a', 'a', 'l', 't'>}};
    CCommandTestAirplane plane;
    readFromText(plane,
                 "<bgno>\n<apAI>\n<bgno>\n<atop>\n<bgno>\n<loop>\naalt\n<bgno>\n<endo>\n<endo>\n<altH>\n2500.0\n"
                 "<endo>\n<endo>\n");
    CAirplaneControl* control = airplaneControlOf(&plane);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->airplane, &plane);
    ASSERT_EQ(control->manager.isEngagedByTag(makeTag("aalt")), 1);

    CRecordingControl elevator;
    plane.setControl(R::kElevator, &elevator);
    plane.setPhysicsMode();
    // The elevator was attached after the reading, so the channels are bound here by hand.
    control->afterPrepare();
    // Steps the set through the airplane and not directly, which checks that the airplane runs it
    // as a part.
    plane.subStepHook();
    EXPECT_EQ(elevator.input, 2500.0);

    CCommandTestAirplane copy;
    // The cast selects the airplane's own assignment, so the test class's counters are left out of
    // the copy.
    static_cast<CAirplane&>(copy) = plane;
    CAirplaneControl* copied = airplaneControlOf(&copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, control);
    EXPECT_EQ(copied->airplane, &copy);
    EXPECT_EQ(copied->manager.owner, &copy);
    EXPECT_EQ(copied->manager.findModule(makeTag("aalt"))->owner, &copy);
    // The copied pointer was dropped when the set was given a different airplane; otherwise the
    // copy would steer the first airplane's elevator.
    EXPECT_EQ(copied->elevatorChannel, nullptr);  // the copy binds its own controls
    EXPECT_EQ(copied->manager.isEngagedByTag(makeTag("aalt")), 1);

    // Read again, the set replaces the one before.
    readFromText(plane, "<bgno>\n<apAI>\n<bgno>\n<endo>\n<endo>\n");
    // Looked up afresh, because the earlier pointer belongs to the set that was replaced.
    ASSERT_NE(airplaneControlOf(&plane), nullptr);
    EXPECT_EQ(airplaneControlOf(&plane)->manager.moduleCount(), 0u);
}

}  // namespace
