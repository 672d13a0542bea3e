// The helicopter: its controls found by mixer axis, held keys with shared repeat groups, the
// joystick axes, the saved preferences, the fuselage's aero model and the hand-over of state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/aeromanager.h"
#include "core/flight/helicopter.h"
#include "core/input/testing/input_testing.h"
#include "core/input/joycontrol.h"
#include "core/input/mixer.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/recorder.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/aerocontrol.h"
#include "support/tag.h"

namespace {

using C = CHelicopter::Control;

// The empty updateModel leaves a throttle as the last command set it, so a test reads back exactly
// what the helicopter's code gave the engine.
class ShaftStub : public CEngine {
public:
    ShaftStub() : CEngine("engP") { purpose = POWER; }
    CEngine* clone() const override {
        auto* copy = new ShaftStub;
        copy->copyFrom(*this);
        return copy;
    }
    void updateModel() override {}
};

// A helicopter whose mixer points straight at control subsystems the test owns.
class TestHelicopter : public CHelicopter {
public:
    // No simulation loop runs in these tests, so the sub-step is set by hand.
    TestHelicopter() { subStep_ = 0.01; }
    // Reads one empty mixer for each axis name from text, then points axes 8 to 15 straight at the
    // control members below. Axes below 8 keep the controller the text gave them. Until this has
    // run, control() answers null for all eight.
    void addMixers() {
        std::string text = "<bgno>\n";
        for (int i = 0; i < kMixerAxisCount; ++i) text += std::string("<mixr>\n") + mixerAxisName(i) + "\n<bgno>\n<endo>\n";
        text += "<endo>\n";
        controlMixer_ = new CControlMixerManager;
        readFromText(*controlMixer_, text);
        for (const auto& mixer : controlMixer_->mixers()) {
            // The mixer's axis order is not the order of the Control enum: here the collective
            // comes before the tail rotor, in the trims (10, 11) as well as in the primaries (14,
            // 15), while the enum puts the tail rotor first. Mixing up the two orders would swap
            // these controls.
            switch (mixer->axis) {
                case 8: mixer->controller = &latTrim; break;
                case 9: mixer->controller = &lonTrim; break;
                case 10: mixer->controller = &collectiveTrim; break;
                case 11: mixer->controller = &tailTrim; break;
                case 12: mixer->controller = &lat; break;
                case 13: mixer->controller = &lon; break;
                case 14: mixer->controller = &collective; break;
                case 15: mixer->controller = &tail; break;
                default: break;
            }
        }
        // This must follow the loop, because binding looks the controllers up at the moment of the
        // call and keeps the pointers it finds.
        bindControls();
    }
    // Puts a new manager with one engine in the helicopter, so call it once for each helicopter. A
    // test that needs a second engine adds it through engineManager(), as the recorder test does.
    ShaftStub* addEngine() {
        auto* engines = new CEngineManager;
        auto* engine = new ShaftStub;
        engines->addEngine(engine);
        engineManager_ = engines;
        return engine;
    }
    const SVector& forces() const { return forceTotal_; }
    // The aero model adds its force and moment to these sums, so a loop over several cases has to
    // zero them first or a later case would still see an earlier one's force.
    void clearTotals() {
        forceTotal_ = SVector{};
        momentTotal_ = SVector{};
    }

    // The mixers and the helicopter's control table only point at these eight members, so a test
    // can set or read a control here and see the same object through control().
    CLatCyclicControl lat;
    CLonCyclicControl lon;
    CTailRotorControl tail;
    CCollectiveControl collective;
    CLatCyclicTrimControl latTrim;
    CLonCyclicTrimControl lonTrim;
    CTailRotorTrimControl tailTrim;
    CCollectiveTrimControl collectiveTrim;
};

// Every test starts its held keys from empty groups and puts the frame time back.
class HelicopterTest : public ::testing::Test {
protected:
    // The accumulators are static and outlive a test. A group left with 0.1 s in it would make the
    // next test's first 0.1 s hold step at once.
    HelicopterTest() { CHelicopter::resetRepeatAccumulators(); }
    ~HelicopterTest() override {
        CHelicopter::resetRepeatAccumulators();
        frameStep = savedFrameStep_;
    }
    // Plays one frame with the key down. frameStep counts 1/65536 s and the 0.5 rounds to the
    // nearest unit, so 0.1 s becomes 6554 units and the 1/8 s threshold is 8192.
    static void hold(CHelicopter& h, const char* tag, double seconds) {
        frameStep = static_cast<std::int32_t>(seconds * 65536.0 + 0.5);
        h.helicopterKey(makeTag(tag));
    }

    TestHelicopter heli;

private:
    // Initialised before the constructor body and before any hold, so it keeps the frame time from
    // outside the test.
    std::int32_t savedFrameStep_ = frameStep;
};

TEST_F(HelicopterTest, ConstructionMarksAHelicopterAmongAirVehicles) {
    EXPECT_EQ(heli.typeTag(), makeTag("heli"));
    EXPECT_TRUE(heli.testFlags(CAirVehicle::kAirVehicleFlag | CHelicopter::kHelicopterFlag));
    // The helicopter's own bit is 4; bit 2 has to stay clear.
    EXPECT_FALSE(heli.testFlags(2));
}

TEST_F(HelicopterTest, ControlsAreFoundByTheirMixerAxis) {
    heli.addMixers();
    EXPECT_EQ(heli.control(C::kLatCyclic), &heli.lat);
    EXPECT_EQ(heli.control(C::kLonCyclic), &heli.lon);
    EXPECT_EQ(heli.control(C::kTailRotor), &heli.tail);
    EXPECT_EQ(heli.control(C::kCollective), &heli.collective);
    EXPECT_EQ(heli.control(C::kLatCyclicTrim), &heli.latTrim);
    EXPECT_EQ(heli.control(C::kLonCyclicTrim), &heli.lonTrim);
    EXPECT_EQ(heli.control(C::kTailRotorTrim), &heli.tailTrim);
    EXPECT_EQ(heli.control(C::kCollectiveTrim), &heli.collectiveTrim);
    // Reducing to an animated object must also drop the bound controls, or the helicopter would
    // keep pointers to controls it no longer drives.
    heli.reduceToAnimated();
    EXPECT_EQ(heli.control(C::kLonCyclic), nullptr);
}

TEST_F(HelicopterTest, AHeldKeyStepsOnlyAfterAnEighthOfASecond) {
    heli.addMixers();
    // 6554 units stay under 8192: nothing moves, but the time is kept in group 0.
    hold(heli, "fcyc", 0.1);
    EXPECT_EQ(heli.lon.getPilotInput(), 0.0);
    EXPECT_GT(CHelicopter::repeatAccumulator(0), 0);
    // 3277 more units make 9831, which is over 8192. The control moves one step of 0.05 and the
    // group goes back to 0; the 1639 units above the threshold are not carried over.
    hold(heli, "fcyc", 0.05);
    EXPECT_NEAR(heli.lon.getPilotInput(), 0.05, 1e-6);
    EXPECT_EQ(CHelicopter::repeatAccumulator(0), 0);
}

struct SStepCase {
    const char* tag;
    C control;
    double expected;  // after one step from rest
};

// Takes the fixture's reset as well as the parameter, so each key in the table starts from empty
// repeat groups and a new helicopter.
class HelicopterStepKeys : public HelicopterTest, public ::testing::WithParamInterface<SStepCase> {};

TEST_P(HelicopterStepKeys, EachKeyMovesItsControlItsWay) {
    heli.addMixers();
    // Starting the tail rotor and the collective at 0.5 lets both directions show: one step gives
    // 0.55 or 0.45. The cyclics and the trims start at 0.
    heli.tail.setPosition(0.5);
    heli.collective.setPosition(0.5);
    // 0.2 s is 13107 units, well past the threshold, yet it gives a single step: the step has a
    // fixed size and does not grow with the time held.
    hold(heli, GetParam().tag, 0.2);
    auto* c = heli.control(GetParam().control);
    // A trim is read through its position and a primary through its pilot input; the cast tells
    // which kind the case names.
    const double value = dynamic_cast<CAeroTrimControl*>(c) ? dynamic_cast<CAeroTrimControl*>(c)->position()
                                                             : c->getPilotInput();
    EXPECT_NEAR(value, GetParam().expected, 1e-6);
}

// Each primary key and its trim key, such as fcyc and fcyT, move their controls by the same signed
// 0.05. The tail rotor and collective primaries are listed with their starting 0.5 added.
INSTANTIATE_TEST_SUITE_P(
    Keys, HelicopterStepKeys,
    ::testing::Values(SStepCase{"fcyc", C::kLonCyclic, 0.05}, SStepCase{"acyc", C::kLonCyclic, -0.05},
                      SStepCase{"rcyc", C::kLatCyclic, -0.05}, SStepCase{"lcyc", C::kLatCyclic, 0.05},
                      SStepCase{"ltrt", C::kTailRotor, 0.55}, SStepCase{"rtrt", C::kTailRotor, 0.45},
                      SStepCase{"upcl", C::kCollective, 0.55}, SStepCase{"dncl", C::kCollective, 0.45},
                      SStepCase{"fcyT", C::kLonCyclicTrim, 0.05}, SStepCase{"acyT", C::kLonCyclicTrim, -0.05},
                      SStepCase{"rcyT", C::kLatCyclicTrim, -0.05}, SStepCase{"lcyT", C::kLatCyclicTrim, 0.05},
                      SStepCase{"ltrT", C::kTailRotorTrim, 0.05}, SStepCase{"rtrT", C::kTailRotorTrim, -0.05},
                      SStepCase{"upcT", C::kCollectiveTrim, 0.05}, SStepCase{"dncT", C::kCollectiveTrim, -0.05}));

// Two holds of 0.1 s tell separate groups from a shared one: apart, each group has 6554 units and
// stays under 8192; together they make 13108 and cross it.
TEST_F(HelicopterTest, PrimariesRepeatApartWhileTheEightTrimsShareOneGroup) {
    heli.addMixers();
    // Two cyclic axes: each group has only 0.1 s, so neither steps.
    hold(heli, "fcyc", 0.1);
    hold(heli, "rcyc", 0.1);
    EXPECT_EQ(heli.lon.getPilotInput(), 0.0);
    EXPECT_EQ(heli.lat.getPilotInput(), 0.0);
    // Two trims: the second crosses the shared group's threshold and takes the step.
    hold(heli, "fcyT", 0.1);
    // Only the key held at the crossing moves its trim. The time the first key put in is used up
    // by this step, so the longitudinal trim stays at 0.
    hold(heli, "rcyT", 0.1);
    EXPECT_EQ(heli.lonTrim.position(), 0.0f);
    EXPECT_NEAR(heli.latTrim.position(), -0.05, 1e-6);
}

TEST_F(HelicopterTest, CentringAndThrottleCommands) {
    heli.addMixers();
    // The casts give the list one element type, which the braces need to be deduced.
    for (auto* c : {static_cast<CController*>(&heli.lat), static_cast<CController*>(&heli.lon)}) c->setPosition(0.4);
    heli.tail.setPosition(0.9);
    heli.collective.setPosition(0.7);
    // Partial centring moves the lateral cyclic to 0 and the tail rotor to its centre, 0.5, but
    // leaves the longitudinal cyclic at 0.4 and the collective at 0.7.
    heli.onCenterControlsPartial();
    EXPECT_EQ(heli.lat.getPilotInput(), 0.0);
    EXPECT_NEAR(heli.lon.getPilotInput(), 0.4, 1e-6);
    EXPECT_NEAR(heli.tail.getPilotInput(), 0.5, 1e-6);
    EXPECT_NEAR(heli.collective.getPilotInput(), 0.7, 1e-6);

    // Without engines the throttle keys change nothing, the collective included.
    heli.onThrottleOff();
    EXPECT_NEAR(heli.collective.getPilotInput(), 0.7, 1e-6);

    heli.addEngine();
    auto* engines = dynamic_cast<CEngineManager*>(heli.engineManager());
    heli.onThrottleFull();
    // Engines are numbered from 1.
    EXPECT_EQ(engines->getEngineThrottle(1), 1.0);
    heli.onThrottleOff();
    EXPECT_EQ(engines->getEngineThrottle(1), 0.0);
    // Once there are engines, throttle off also puts the collective at 0, where the same key left
    // it at 0.7 before.
    EXPECT_EQ(heli.collective.getPilotInput(), 0.0);

    // Both controls that partial centring left alone are moved off their rest values again, so the
    // zeros below must come from the full centring.
    heli.collective.setPosition(0.7);
    heli.lon.setPosition(0.4);
    heli.onCenterControlsAll();
    EXPECT_EQ(heli.lon.getPilotInput(), 0.0);
    EXPECT_EQ(heli.collective.getPilotInput(), 0.0) << "the collective rests down, not at its centre";
}

TEST_F(HelicopterTest, TheComputerPilotTakesEveryControlAndGivesThemBackUntrimmed) {
    heli.addMixers();
    // A value other than 0 goes in first, so the 0 checked at the end shows that the hand-over
    // cleared the autopilot's input.
    heli.collective.setAutopilotInput(0.3);
    heli.aiTakeEngines();
    // The loop runs over the whole enum, so the trims must be locked as well as the primaries.
    for (int c = 0; c < CHelicopter::kControlCount; ++c)
        EXPECT_TRUE(heli.control(static_cast<C>(c))->isUserLockedOut()) << c;
    heli.aiReleaseEngines();
    for (int c = 0; c < CHelicopter::kControlCount; ++c)
        EXPECT_FALSE(heli.control(static_cast<C>(c))->isUserLockedOut()) << c;
    EXPECT_EQ(heli.collective.getAutopilotInput(), 0.0);
}

TEST_F(HelicopterTest, APlugInLocksTheUserOutOfEveryControlOfTheHandOver) {
    heli.addMixers();
    // The lock must work by itself, without the computer pilot having taken the engines.
    heli.lockoutUserControl();
    for (int c = 0; c < CHelicopter::kControlCount; ++c)
        EXPECT_TRUE(heli.control(static_cast<C>(c))->isUserLockedOut()) << c;
}

TEST_F(HelicopterTest, ACloneKeepsTheSpeedsButBindsItsOwnControls) {
    readFromText(heli, "<bgno>\n<cspd>\n100\n<aspd>\n60\n<bstc>\n600\n<endo>\n");
    // The source has all eight controls bound when it is cloned, so the nulls found in the copy
    // are not just inherited.
    heli.addMixers();
    std::unique_ptr<CWorldObject> copy(heli.clone());
    auto* h = dynamic_cast<CHelicopter*>(copy.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->typeTag(), makeTag("heli"));
    EXPECT_EQ(h->getCruiseSpeed(), heli.getCruiseSpeed());
    EXPECT_EQ(h->getApproachSpeed(), heli.getApproachSpeed());
    EXPECT_EQ(h->getBestClimbRate(), heli.getBestClimbRate());
    // A copied pointer would let the clone move the original's controls and would dangle once the
    // original is gone. The clone stays unbound until it looks controls up in a mixer of its own.
    for (int c = 0; c < CHelicopter::kControlCount; ++c) EXPECT_EQ(h->control(static_cast<C>(c)), nullptr) << c;
}

TEST_F(HelicopterTest, WithoutAMixerEveryControlOperationIsHarmless) {
    heli.bindControls();
    // 0.2 s is past the repeat threshold, so the step itself is tried on a control that is null,
    // not just the counting of time.
    hold(heli, "fcyc", 0.2);
    heli.onCenterControlsAll();
    heli.setControlValue(C::kCollective, 1.0);
    EXPECT_EQ(heli.controlValue(C::kCollective), 0.0);
    EXPECT_EQ(heli.trimStep(3), 0.0);
    heli.setExponential(0, 0.5);
    EXPECT_EQ(heli.exponential(0), 0.0);
}

// An input device that offers the axes the test sets; absent ones it does not have.
class AxisStub : public CControl {
public:
    AxisStub() : CControl(makeTag("tstk")) {}
    int isKeyDown(const CZylKey*) override { return 0; }
    int isCommandDown(std::uint32_t) override { return 0; }
    // Offers its axes only to a set of six, the helicopter's; a request with a set of another size
    // is refused. The index counts from 0, so values[0] is the axis the test names call one.
    bool hasAxis(int index, SAxisAccess& set) override {
        return set.count() == 6 && index >= 0 && index < 6 && values[index] != kAxisAbsent;
    }
    // The index is not checked here, so hasAxis has to be asked first.
    float getAxis(int index, SAxisAccess&) override { return values[index]; }
    float values[6] = {kAxisAbsent, kAxisAbsent, kAxisAbsent, kAxisAbsent, kAxisAbsent, kAxisAbsent};
};

// An engine's throttle lever that keeps what it is given.
class ThrottleLever : public CEngineControlLink {
public:
    Kind controlKind() const override { return kThrottle; }
    void setValue(float v) override { value = v; }
    // Starts at -1, so that even a throttle of 0 written by mistake would show as a change.
    float value = -1.0f;
};

TEST_F(HelicopterTest, JoystickAxesOneToThreeAreNegatedAndSixIsNot) {
    ScopedControlState state;
    controlEventManager = new CControlEventManager;
    // Declared after state, so the manager is destroyed before state's destructor runs.
    std::unique_ptr<CControlEventManager> owner(controlEventManager);
    auto* stick = new AxisStub;
    controlEventManager->addControl(stick);
    // Indices 3 and 4 stay absent for now. Index 4 is the throttle, which is why the lever must
    // keep its -1 after the first read.
    stick->values[0] = 0.5f;
    stick->values[1] = 0.25f;
    stick->values[2] = 0.75f;
    stick->values[5] = 0.6f;
    heli.addMixers();
    heli.addEngine();
    ThrottleLever lever;
    dynamic_cast<CEngineManager*>(heli.engineManager())->attachEngineControl(1, &lever);
    heli.readControls();
    EXPECT_EQ(lever.value, -1.0f) << "no throttle axis, no throttle input";
    stick->values[4] = 0.8f;
    heli.readControls();
    // The throttle axis reaches the engine as it is, without the change of sign the cyclics get.
    EXPECT_FLOAT_EQ(lever.value, 0.8f);
    EXPECT_NEAR(heli.lat.getJoystickInput(), -0.5, 1e-6);
    EXPECT_NEAR(heli.lon.getJoystickInput(), -0.25, 1e-6);

    // The tail rotor reshapes its joystick input, so the expected value comes from a second
    // control of the same type given the negated axis, 0.75 to -0.75, and not from a fixed number.
    CTailRotorControl pedals;
    pedals.setJoystickInput(-0.75);
    EXPECT_NEAR(heli.tail.getJoystickInput(), pedals.getJoystickInput(), 1e-6) << "the pedals' own one-way shaping";
    EXPECT_NEAR(heli.collective.getJoystickInput(), 0.6, 1e-6);

    // An axis going away clears only that control's axis input, so keys alone drive it.
    stick->values[0] = kAxisAbsent;
    heli.readControls();
    EXPECT_EQ(heli.lat.getJoystickInput(), 0.0);
    EXPECT_NEAR(heli.lon.getJoystickInput(), -0.25, 1e-6);
    // With no axis for the lateral cyclic, the next read must leave a position set in another way
    // alone; writing to it each frame would undo the keys.
    heli.lat.setPosition(0.3);
    heli.readControls();
    EXPECT_NEAR(heli.lat.getPilotInput(), 0.3, 1e-6);
}

TEST_F(HelicopterTest, DescriptionSpeedsAreInKnotsAndFeetPerMinute) {
    // Named tags and numbered tags are two spellings of the same three speeds and must give the
    // same result.
    for (const char* tags : {"<cspd>\n100\n<aspd>\n60\n<bstc>\n600\n", "<043a>\n100\n<044a>\n60\n<045a>\n600\n"}) {
        CHelicopter h;
        readFromText(h, std::string("<bgno>\n") + tags + "<endo>\n");
        // Speeds are kept in feet per second: a knot is 1.689 ft/s, so 100 knots give 168.9 and 60
        // give 101.34. The climb rate is divided by 60, so 600 ft/min give 10 ft/s.
        EXPECT_NEAR(h.getCruiseSpeed(), 168.9, 1e-9);
        EXPECT_NEAR(h.getApproachSpeed(), 101.34, 1e-9);
        EXPECT_NEAR(h.getBestClimbRate(), 10.0, 1e-9);
        EXPECT_EQ(writeToText(h).find("cspd"), std::string::npos) << "the description is never written back";
    }
}

TEST_F(HelicopterTest, HistoryPreferencesAreRoundedAndClampedByTheControls) {
    // The mixers have to come before the text, because the values are stored in the controls and a
    // helicopter without them drops what it reads.
    heli.addMixers();
    readFromText(heli, "<bgno>\n<aExp>\n0.123456\n<cStp>\n0.5\n<eStp>\n0\n<rExp>\n2\n<endo>\n", "hist");
    // 0.123456 is rounded to four decimals. The other three meet the controls' limits: a step of
    // 0.5 falls to 0.25, a step of 0 rises to 0.001 and an exponential of 2 falls to 1.
    EXPECT_NEAR(heli.exponential(0), 0.1235, 1e-6);
    EXPECT_NEAR(heli.trimStep(3), 0.25, 1e-6);
    EXPECT_NEAR(heli.trimStep(1), 0.001, 1e-6);
    EXPECT_NEAR(heli.exponential(2), 1.0, 1e-6);

    CMemoryStream out(1 << 16, "hist", 1, CStream::kTextMode);
    heli.writeHistoryBody(out);
    // The history body comes without its enclosing tags, so they are added here to make text that
    // can be read back. tell() gives the length written, not the size of the buffer.
    const std::string saved = "<bgno>\n" + std::string(out.getData(), out.tell()) + "\n<endo>\n";
    std::size_t at = 0;
    for (const char* tag : {"<aStp> -- LatCyclic Keyboard Trim Step --", "<eStp>", "<rStp>", "<cStp>",
                            "<aExp> -- LatCyclic Control Exponential --", "<eExp>", "<rExp>",
                            "<cExp> -- Collective Control Exponential --"}) {
        // Each search starts where the last tag was found, so a tag written out of order is not
        // found.
        const std::size_t found = saved.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << " in order in\n" << saved;
        at = found;
    }
    TestHelicopter back;
    back.addMixers();
    // A second helicopter with controls of its own reads the text, so equal values can only have
    // come through it.
    readFromText(back, saved, "hist");
    for (int pair = 0; pair < 4; ++pair) {
        EXPECT_NEAR(back.trimStep(pair), heli.trimStep(pair), 1e-9);
        EXPECT_NEAR(back.exponential(pair), heli.exponential(pair), 1e-9);
    }
}

// The options dialog reaches the helicopter as a vehicle: its roll, pitch and yaw steps and
// bends are the lateral cyclic's, the longitudinal cyclic's and the tail rotor's; the controls
// clamp what is set.
TEST_F(HelicopterTest, TheVehiclesRollPitchAndYawStepsAndBendsAreTheCyclicsAndTailRotors) {
    heli.addMixers();
    // Kept to show at the end that none of the six vehicle setters reached the collective.
    const double collectiveStep = heli.trimStep(3), collectiveBend = heli.exponential(3);
    CVehicle& vehicle = heli;
    // The member pointers name CVehicle's functions, so each call goes through virtual dispatch,
    // as it does for a caller that knows only the vehicle.
    struct SVehicleTuning {
        float (CVehicle::*get)() const;
        void (CVehicle::*set)(float);
        bool step;
        int pair;
    };
    const SVehicleTuning cases[] = {
        {&CVehicle::getAileronTrimStep, &CVehicle::setAileronTrimStep, true, 0},
        {&CVehicle::getElevatorTrimStep, &CVehicle::setElevatorTrimStep, true, 1},
        {&CVehicle::getRudderTrimStep, &CVehicle::setRudderTrimStep, true, 2},
        {&CVehicle::getAileronBend, &CVehicle::setAileronBend, false, 0},
        {&CVehicle::getElevatorBend, &CVehicle::setElevatorBend, false, 1},
        {&CVehicle::getRudderBend, &CVehicle::setRudderBend, false, 2},
    };
    for (const SVehicleTuning& c : cases) {
        // The index comes from the element's address, so the loop variable must stay a reference.
        // It gives each case its own value, from 0.10 to 0.15, all under the step limit of 0.25,
        // so a setter wired to the wrong control shows.
        const int index = static_cast<int>(&c - cases);
        (vehicle.*c.set)(0.1f + 0.01f * static_cast<float>(index));
        const double own = c.step ? heli.trimStep(c.pair) : heli.exponential(c.pair);
        EXPECT_NEAR(own, 0.1 + 0.01 * index, 1e-6) << index;
        EXPECT_FLOAT_EQ((vehicle.*c.get)(), static_cast<float>(own)) << index;
        (vehicle.*c.set)(5.0f);
        EXPECT_FLOAT_EQ((vehicle.*c.get)(), c.step ? 0.25f : 1.0f) << index << ": the control clamps";
    }
    // The collective's pair is not among the vehicle's three.
    EXPECT_EQ(heli.trimStep(3), collectiveStep);
    EXPECT_EQ(heli.exponential(3), collectiveBend);

    CVehicle plain;
    // A plain vehicle has no such control: the setter does nothing and the getter answers 0.
    plain.setAileronTrimStep(0.2f);
    EXPECT_EQ(plain.getAileronTrimStep(), 0.0f);
}

// The recorder keeps a helicopter's "acft" packet: its pose, centre of gravity, body and
// angular velocities and engine 1's throttle; a replay poses another helicopter with it and
// hands the throttle to every engine. A basic packet is not its kind and changes nothing.
TEST_F(HelicopterTest, TheRecorderKeepsItsAircraftPacketAndAReplayPosesAnotherWithIt) {
    heli.addEngine();
    auto* engines = dynamic_cast<CEngineManager*>(heli.engineManager());
    engines->setEngineThrottle(1, 0.6f);
    heli.setPosition(makePosition(170000.0, 29000.0, 1520.0));
    heli.setOrientation(SVector(0.05, 1.2, -0.1));
    heli.setAirVelocityBody(SVector(1.0, -2.0, 30.0));
    heli.setAngularVelocity(SVector(0.01, 0.02, 0.03));

    const CBlackBoxEntry& packet = heli.recorderPacket();
    ASSERT_TRUE(packet.hasTag("acft"));
    CBlackBoxRecorder recorder(nullptr, 100000);
    recorder.addPacket(packet, 0);
    // The checks read the packet back from the recorder, so they cover what it stored and not just
    // what the helicopter filled in.
    const std::unique_ptr<CBlackBoxEntry> kept = recorder.packetByIndex(0);
    ASSERT_NE(kept, nullptr);
    const auto* aircraft = dynamic_cast<const CBlackBoxAircraftEntry*>(kept.get());
    ASSERT_NE(aircraft, nullptr);
    EXPECT_NEAR(aircraft->secondPosition.altitude, heli.cgPosition().altitude, 1e-6);
    EXPECT_NEAR(aircraft->throttle, 0.6f, 1e-6);

    TestHelicopter other;
    ShaftStub* second = new ShaftStub;
    // The manager has to exist before the second engine can be added to it.
    other.addEngine();
    dynamic_cast<CEngineManager*>(other.engineManager())->addEngine(second);
    other.applyHelicopterPacket(*kept);
    EXPECT_NEAR(other.position().latitude, 170000.0, 1e-6);
    EXPECT_NEAR(other.position().altitude, 1520.0, 1e-6);
    auto expectSame = [](const SVector& a, const SVector& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-5) << what;
        EXPECT_NEAR(a.y, b.y, 1e-5) << what;
        EXPECT_NEAR(a.z, b.z, 1e-5) << what;
    };
    expectSame(other.getAngularPosition(), heli.getAngularPosition(), "orientation");
    expectSame(other.airVelocityBody(), heli.airVelocityBody(), "body velocity");
    expectSame(other.angularVelocity(), heli.angularVelocity(), "angular velocity");
    EXPECT_NEAR(second->getThrottle(), 0.6, 1e-6) << "every engine takes the throttle";

    // This packet's position is the origin, so if it were applied the altitude would fall from
    // 1520 to 0.
    CBlackBoxBasicEntry basic;
    basic.position = makePosition(0.0, 0.0, 0.0);
    other.applyHelicopterPacket(basic);
    EXPECT_NEAR(other.position().altitude, 1520.0, 1e-6);
}

TEST_F(HelicopterTest, FlowAnglesNeedMoreThanTenFeetPerSecondForward) {
    // Exactly 10 ft/s forward is not enough, as the limit itself is excluded. Both angles are then
    // 0 although the air also moves sideways and vertically.
    heli.setAirVelocityBody(SVector(3.0, -4.0, 10.0));
    EXPECT_EQ(heli.angleOfAttack(), 0.0);
    EXPECT_EQ(heli.sideslipAngle(), 0.0);
    heli.setAirVelocityBody(SVector(3.0, -4.0, 20.0));
    // A negative vertical part gives a positive angle of attack: -4 with 20 forward is about 0.197
    // rad. The sideslip keeps its sign: 3 with 20 is about 0.149 rad.
    EXPECT_NEAR(heli.angleOfAttack(), std::atan2(4.0, 20.0), 1e-12);
    EXPECT_NEAR(heli.sideslipAngle(), std::atan2(3.0, 20.0), 1e-12);
}

// One section called body with lift and drag, and one wing that uses it. The wing finds its
// section by name, so the two names must match.
constexpr const char* kFuselage =
    "<bgno>\n<foil>\n<bgno>\n<name>\nbody\n<lift>\n<bgno>\n<cof1>\n1\n<endo>\n<drag>\n<bgno>\n<cof1>\n0.5\n<endo>\n"
    "<samx>\n0.3\n<endo>\n<wing>\n<bgno>\n<foil>\nbody\n<area>\n40\n<span>\n5\n<endo>\n<endo>\n";

TEST_F(HelicopterTest, TheFuselageHasNoAerodynamicForceBelowTwoKnots) {
    auto* model = new CAeroCenterManager;
    readFromText(*model, kFuselage);
    model->prepare();
    heli.setAeroModel(model);
    // Two knots are 3.378 ft/s, so 3.3 and 3.4 lie just below and just above the limit.
    struct {
        double speed;
        bool force;
    } const cases[] = {{0.0, false}, {3.3, false}, {3.4, true}, {50.0, true}};
    for (const auto& c : cases) {
        heli.clearTotals();
        // The downward part gives the wing an angle of attack. It also makes the squared speed 1 +
        // 0.04 = 1.04 times the forward speed squared, which is the 1.04 expected below.
        heli.setAirVelocityBody(SVector(0.0, -0.2 * c.speed, c.speed));
        heli.addAeroModelForces();
        EXPECT_EQ(heli.forces().length() > 0.0, c.force) << c.speed << " ft/s";
        // Checked in each case: the dynamic pressure is worked out even where the force is held at
        // 0.
        EXPECT_NEAR(heli.getDynamicPressure(), 0.5 * CAirVehicle::kSeaLevelDensity * 1.04 * c.speed * c.speed, 1e-9);
    }
}

TEST_F(HelicopterTest, TakingOverKeepsASpeedTheHelicopterCanFly) {
    // The cruise speed is in knots and the other vehicle's speed in ft/s: 100 knots are 168.9
    // ft/s, so 250 is too fast and 80 is not.
    struct {
        double cruiseKnots;
        double otherSpeed;
        bool otherOnGround;
        double expectedForward;
    } const cases[] = {
        {100.0, 250.0, false, 168.9},  // faster than cruise: straight ahead at cruise
        {100.0, 80.0, false, 80.0},    // slower, in the air: the take-over's forward speed
    };
    for (const auto& c : cases) {
        CHelicopter other;
        other.setAirVelocityBody(SVector(0.0, 0.0, c.otherSpeed));
        CHelicopter h;
        readFromText(h, "<bgno>\n<cspd>\n" + std::to_string(c.cruiseKnots) + "\n<endo>\n");
        h.copyStateFrom(other);
        EXPECT_NEAR(h.airVelocityBody().z, c.expectedForward, 1e-6);
    }
    // From a vehicle on the ground it takes the whole body velocity, sideways part included.
    struct Grounded : CVehicle {
        // Reporting the ground directly saves the test from needing terrain under the vehicle.
        bool isOnGround() const override { return true; }
    } taxiing;
    taxiing.setAirVelocityBody(SVector(1.5, 0.0, 8.0));
    CHelicopter h;
    readFromText(h, "<bgno>\n<cspd>\n100\n<endo>\n");
    h.copyStateFrom(taxiing);
    // In the air only the forward speed is checked; here the sideways 1.5 must come across
    // unchanged too.
    EXPECT_NEAR(h.airVelocityBody().x, 1.5, 1e-9);
    EXPECT_NEAR(h.airVelocityBody().z, 8.0, 1e-9);
}

}  // namespace
