// The sample helicopter's flight on the program's own data: its situation makes it the user
// vehicle beside the sling load, with its controls, rotors, turboshaft, skids and cargo hook
// bound; started and governed, the collective lifts it off.
#include <gtest/gtest.h>

#include <cmath>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"
#include "app/testing/takeoff_script.h"
#include "core/base/framestep.h"
#include "core/flight/helicopter.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/models/keyedparts.h"
#include "core/models/modelmanager.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/controller.h"
#include "core/subsystems/rotorlink.h"
#include "core/subsystems/rotorsubsystem.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotor.h"
#include "core/propulsion/rotormanager.h"
#include "core/sim/hooks.h"
#include "core/sim/objectcache.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehiclesoundset.h"
#include "core/vehsfx/unifiedsfx.h"
#include "core/vehsfx/vehiclelink.h"
#include "platform/random.h"
#include "support/tag.h"

namespace {

constexpr double kRotorFrame = 1.0 / 60.0;

class SampleHelicopterFlight : public ProgramDataFlight {
protected:
    SampleHelicopterFlight() : ProgramDataFlight({"world", "models", "art"}) {}
    void SetUp() override {
        platform::seedRandom(1);
        registerTurbineSoundSets();
        installVehicleParts();
        keyManager->buildDefaultSets();
        ProgramDataFlight::SetUp();
        previousFrameStep_ = frameStep;
        situation->resetWorld(true);
        situation->loadSituationFile("zylrotor", nullptr);
        frameStep = 65536 / 60;
        heli = dynamic_cast<CHelicopter*>(userVehicle());
        ASSERT_NE(heli, nullptr);
        engines = dynamic_cast<CEngineManager*>(heli->engineManager());
        ASSERT_NE(engines, nullptr);
        // The pad: flat ground at 0 ft, the skids just clear of it.
        SPosition p = heli->position();
        p.altitude = 3.6;
        heli->setPosition(p);
        heli->setForwardSpeed(0.0);
        heli->setVelocityWorld(SVector());
        heli->setAngularVelocity(SVector());
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
        frameStep = previousFrameStep_;
    }
    void frame() {
        heli->readControls();
        heli->beforeSimulate();
        heli->simulateFrameFor(kRotorFrame);
        heli->afterSimulate();
    }
    void fly(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kRotorFrame + 0.5); ++i) frame();
    }

    ScopedControlState controlState_;
    CControlEventManager controlEvents_;
    CHelicopter* heli = nullptr;
    CEngineManager* engines = nullptr;
    std::int32_t previousFrameStep_ = 0;
};

TEST_F(SampleHelicopterFlight, TheSituationReadiesTheHelicopterBesideItsLoad) {
    for (int c = 0; c < CHelicopter::kControlCount; ++c)
        EXPECT_NE(heli->control(static_cast<CHelicopter::Control>(c)), nullptr) << c;
    ASSERT_NE(heli->getRotors(), nullptr);
    EXPECT_EQ(heli->getRotors()->getCount(), 2);
    EXPECT_EQ(engines->getEngineCount(), 1);
    EXPECT_NEAR(heli->getCruiseSpeed(), 110 * CAirVehicle::kKnotsToFps, 1e-9);
    auto* sounds = dynamic_cast<CVehicleSfxLink*>(heli->soundSet());
    ASSERT_NE(sounds, nullptr);
    EXPECT_NE(dynamic_cast<CUnifiedVehicleSfx*>(sounds->set()), nullptr);
    ASSERT_NE(heli->hookHolder(), nullptr);
    CHook* hook = heli->hookHolder()->hookByIndex(1);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->type(), makeTag("carg"));
    // The load stands beside it, its sling's end within the hook's reach straight above.
    CSimulatedObject* load = nullptr;
    for (std::uint32_t i = 1; i <= situation->simulatedObjects->count(); ++i) {
        auto* o = dynamic_cast<CSimulatedObject*>(situation->simulatedObjects->at(i));
        if (o && o != heli && o->hookHolder()) load = o;
    }
    ASSERT_NE(load, nullptr);
    SVector apart = subtractPosition(load->hookHolder()->hookByIndex(1)->worldPosition(), hook->worldPosition());
    apart.y = 0.0;
    EXPECT_LT(apart.length(), hook->tolerance());
    SVector body = subtractPosition(load->position(), heli->position());
    body.y = 0.0;
    EXPECT_GT(body.length(), 6.0) << "clear of the skids";
}

// A rotor subsystem on the helicopter reaches its main rotor through the program's vehicle link.
TEST_F(SampleHelicopterFlight, ARotorSubsystemReadsAndMovesTheMainRotor) {
    CRotorSubsystem gauge;
    gauge.setOwner(heli);
    gauge.connect();
    ASSERT_EQ(gauge.rotorManager(), static_cast<CRotorManagerLink*>(heli->getRotors()));
    CRotor* main = heli->getRotors()->getRotor(1);
    ASSERT_NE(main, nullptr);
    EventMessage percent;
    percent.group = makeTag("rtrs");
    percent.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("%RPM")));
    percent.setRealValue(50.0);
    ASSERT_EQ(gauge.receiveMessage(kMessageSetData, percent.group, percent), 1);
    EXPECT_NEAR(main->getPercentRpm(), 50.0, 1e-3);
    EXPECT_NEAR(percent.realValue(), 50.0, 1e-3);
}

// The built-in keys reach the helicopter: a held Page Up raises the collective a step once an
// eighth of a second has built up, and Shift+Page Up opens the throttle.
TEST_F(SampleHelicopterFlight, TheCollectiveAndThrottleKeysReachIt) {
    CHelicopter::resetRepeatAccumulators();
    auto press = [this](const char* id) { return CTakeoffScript::pressKey(controlEvents_, id); };
    const double before = heli->control(CHelicopter::kCollective)->getPilotInput();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(press("upcl"), 1);
    EXPECT_EQ(heli->control(CHelicopter::kCollective)->getPilotInput(), before) << "7 frames: under 1/8 s";
    EXPECT_EQ(press("upcl"), 1);
    EXPECT_NEAR(heli->control(CHelicopter::kCollective)->getPilotInput(), before + 0.05, 1e-6);
    EXPECT_EQ(press("hmat"), 1);
    EXPECT_EQ(engines->getEngineThrottle(1), 1.0);
    CHelicopter::resetRepeatAccumulators();
}

// The pilot holds the pedals: left while the blades are flat, about centred once they lift.
TEST_F(SampleHelicopterFlight, StartedAndGovernedTheCollectiveLiftsItOff) {
    const double ground = heli->position().altitude;
    engines->startAllAtOnce();
    heli->onThrottleFull();
    heli->setControlValue(CHelicopter::kTailRotor, 0.12);
    fly(20.0);
    const double rpm = heli->getRotors()->systemSpeed * 30.0 / 3.14159265358979;
    EXPECT_NEAR(rpm, heli->getRotors()->dRPM, 0.03 * heli->getRotors()->dRPM);
    EXPECT_LT(std::fabs(heli->position().altitude - ground), 1.0) << "flat blades keep it on its skids";

    heli->setControlValue(CHelicopter::kCollective, 0.4);
    heli->setControlValue(CHelicopter::kTailRotor, 0.55);
    fly(1.0);
    EXPECT_GT(heli->position().altitude - ground, 5.0);
    const SVector attitude = heli->getAngularPosition();
    EXPECT_LT(std::fabs(attitude.x), 0.5);
    EXPECT_LT(std::fabs(attitude.z), 0.5);
}

// Left alone on the collective, cyclic and pedals centred, it climbs away level and keeps its
// heading: the rotors' damping steadies it and the centred pedals hold no turn.
TEST_F(SampleHelicopterFlight, LeftAloneOnTheCollectiveItClimbsLevelWithoutTurning) {
    engines->startAllAtOnce();
    heli->onThrottleFull();
    fly(20.0);
    const double ground = heli->position().altitude;
    heli->setControlValue(CHelicopter::kCollective, 0.35);
    for (int second = 1; second <= 20; ++second) {
        fly(1.0);
        const SVector attitude = heli->getAngularPosition();
        const SVector rates = heli->angularVelocity();
        ASSERT_LT(std::fabs(attitude.x), 0.05) << "pitch after " << second << " s";
        ASSERT_LT(std::fabs(attitude.z), 0.05) << "bank after " << second << " s";
        // The skids leave the pad's dirt turning a little more than they would leave turf.
        ASSERT_LT(std::fabs(rates.y), 0.25) << "turn rate after " << second << " s";
    }
    EXPECT_GT(heli->position().altitude - ground, 300.0);
}

// The four trims reach the rotors through their own channels: the cyclic trims tilt the main
// rotor by the cyclic range, the collective trim moves its pitch by its trim authority, the
// pedal trim the tail rotor's.
TEST_F(SampleHelicopterFlight, EachTrimMovesItsRotorByItsAuthority) {
    CRotorManager* rotors = heli->getRotors();
    CRotor* main = rotors->getRotor(1);
    CRotor* tail = rotors->getRotor(2);
    struct STrimCase {
        CHelicopter::Control trim;
        CRotor* rotor;
        double (CRotor::*reading)() const;
        double perUnit;  // degrees at full trim
    };
    const STrimCase cases[] = {
        {CHelicopter::kLatCyclicTrim, main, &CRotor::getLatCyclicTrimAngle, main->cycr},
        {CHelicopter::kLonCyclicTrim, main, &CRotor::getLonCyclicTrimAngle, main->cycr},
        {CHelicopter::kCollectiveTrim, main, &CRotor::getCollectivePitch, main->trmp},
        {CHelicopter::kTailRotorTrim, tail, &CRotor::getCollectivePitch, tail->trmp},
    };
    fly(0.5);  // the mixers' channels filled
    for (const STrimCase& c : cases) {
        const double before = (c.rotor->*c.reading)();
        heli->setControlValue(c.trim, 0.5);
        fly(0.5);
        EXPECT_NEAR((c.rotor->*c.reading)() - before, 0.5 * c.perUnit, 0.02 * c.perUnit) << c.trim;
        EXPECT_GT(c.perUnit, 0.0) << c.trim;
        heli->setControlValue(c.trim, 0.0);
        fly(0.5);
        EXPECT_NEAR((c.rotor->*c.reading)(), before, 0.02 * c.perUnit) << c.trim;
    }
}

// The rotors turn their heads in the model: with the rotors at speed each head's part takes a
// new key every frame, and the two keys the model's parts hold are the rotors' own.
TEST_F(SampleHelicopterFlight, TheModelsRotorHeadsTurnWithTheRotors) {
    engines->startAllAtOnce();
    heli->onThrottleFull();
    fly(5.0);
    auto* model = dynamic_cast<CKeyframeModelManager*>(heli->activeModelManager());
    ASSERT_NE(model, nullptr);
    for (int r = 1; r <= 2; ++r) {
        CRotor* rotor = heli->getRotors()->getRotor(r);
        ASSERT_NE(rotor->prtR, nullptr) << r;
        const char* head = rotor->prtR->getPart(1)->name.text();
        ASSERT_GT(model->findPartIndex(head, makeTag("comp")), 0) << head;
        float visibility = 0.0f, before = 0.0f, after = 0.0f;
        model->getPartState(head, visibility, before, makeTag("comp"));
        EXPECT_FLOAT_EQ(before, rotor->irot) << head;
        fly(kRotorFrame);
        model->getPartState(head, visibility, after, makeTag("comp"));
        EXPECT_NE(after, before) << head << " turns";
        EXPECT_FLOAT_EQ(after, rotor->irot) << head;
        EXPECT_EQ(visibility, 1.0f) << head;
    }
}

}  // namespace
