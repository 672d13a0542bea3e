// The sample airplane's first flight, headless: the default flight at fixed 1/60 s frames on a
// flat concrete runway at 0 ft, standard day, no wind, flown through the program's controls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "app/testing/program_data_testing.h"
#include "app/testing/takeoff_script.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/airspeed.h"
#include "cockpit/gauges/altimeter.h"
#include "cockpit/gauges/compass.h"
#include "cockpit/gauges/digitalclocks.h"
#include "cockpit/gauges/directionalgyro.h"
#include "cockpit/gauges/eltswitches.h"
#include "cockpit/gauges/enginegauges.h"
#include "cockpit/gauges/horizon.h"
#include "cockpit/gauges/kingautopilots.h"
#include "cockpit/gauges/suction.h"
#include "core/base/framestep.h"
#include "core/flight/airplane.h"
#include "core/flight/helicopter.h"
#include "core/flight/variableload.h"
#include "core/flight/wheel.h"
#include "core/input/joycontrol.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/models/camera.h"
#include "core/navdb/ils.h"
#include "core/navdb/segment.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navindication.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/turncompass.h"
#include "core/systems/fueltanks.h"
#include "core/systems/ports.h"
#include "core/terrain/globe.h"
#include "core/weather/air.h"
#include "core/weather/testing/star_testing.h"
#include "platform/random.h"
#include "support/testing/format_text.h"
#include "wincore/joystick.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class HeadlessFlight : public ::testing::Test {
protected:
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_{true};
    ScopedControlState controlState_;
    CControlEventManager controlEvents_;
    ScopedFlightEvents events_;
    std::int32_t previousFrameStep_ = 0;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "world", "world", fs::copy_options::recursive);
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "models", "models", fs::copy_options::recursive);
        // The trainer's cockpit panels load their divider art as they are made.
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "art", "art", fs::copy_options::recursive);
        placeStarCatalogue();
        platform::seedRandom(1);
        script.plugInJoystick();
        installVehicleParts();
        installRegistrations();
        previousFrameStep_ = frameStep;
        startSituation();
        ASSERT_NE(situation, nullptr);
        flyDefaultSituation();
        // The systems' step: the fixed 1/60 s frame. Set after the flight starts, which resets
        // the world and with it the step to its longest.
        frameStep = 65536 / 60;
        plane = dynamic_cast<CAirplane*>(userVehicle());
        ASSERT_NE(plane, nullptr);
        wheels = dynamic_cast<CWheelManager*>(plane->wheelManager());
        engines = dynamic_cast<CEngineManager*>(plane->engineManager());
        script.attach(plane, 0.0);
        ASSERT_NE(wheels, nullptr);
        ASSERT_NE(engines, nullptr);
        // The runway: flat concrete at 0 ft, the wheels just clear of it.
        SPosition p = plane->position();
        p.altitude = 3.7;
        plane->setPosition(p);
        plane->setForwardSpeed(0.0);
        plane->setVelocityWorld(SVector());
        plane->setAngularVelocity(SVector());
    }
    void TearDown() override {
        stopSituation();
        removeVehicleParts();
        frameStep = previousFrameStep_;
        aircraftAxes.clearElements();
        helicopterAxes.clearElements();
        groundAxes.clearElements();
    }

    int pressKey(const char* id) { return CTakeoffScript::pressKey(controlEvents_, id); }
    void setSwitch(const char* unit, const char* dataTag, std::int32_t value) {
        script.setSwitch(unit, dataTag, value);
    }
    void fly(double pitch, double rudder) { script.fly(pitch, rudder); }
    // One frame as the program runs it: controls, then the step with its before and after
    // work (the systems' update, the key's spring, the wheels' and engines' post-step).
    void frame() {
        plane->readControls();
        plane->beforeSimulate();
        plane->simulateFrameFor(kFrame);
        plane->afterSimulate();
    }
    // Frames flown with the stick and the pedals centred.
    void handsOff(int frames) {
        for (int i = 0; i < frames; ++i) {
            fly(0.0, 0.0);
            frame();
        }
    }
    // What a subsystem answers to a getd for the data tag, as a gauge asks it.
    double readData(const char* unit, const char* dataTag, std::int32_t number = 0) {
        EventMessage m(plane);
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        m.setAddressPart(kAddressUnit, number);
        m.setRealValue(0.0);
        m.send(kMessageGetData, makeTag(unit), 0);
        EXPECT_NE(m.responder, nullptr) << unit << ' ' << number << ' ' << dataTag;
        return m.realValue();
    }
    // The trainer's front panel from the program's panel file, active and updated once.
    void openPanel(CCockpit& cockpit) {
        std::filesystem::create_directories("data");
        std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "data" / "zylhawk.pnl", "data/zylhawk.pnl");
        cockpit.vehicle = plane;
        cockpit.setIdentity("zylhawk.pnl", "frnt");
        cockpit.activate();
        cockpit.update();
    }
    double pitchDegrees() const { return script.pitchDegrees(); }
    double bankDegrees() const { return script.bankDegrees(); }
    int touching() const { return script.touching(); }
    bool finite() const {
        const SVector& v = plane->velocityWorld();
        const SVector& w = plane->angularVelocity();
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(w.x) &&
               std::isfinite(w.y) && std::isfinite(w.z) && std::isfinite(plane->position().altitude) &&
               std::isfinite(plane->totalLift()) && std::isfinite(engines->getEngineRpm(1)) &&
               std::isfinite(wheels->force.y);
    }

    // The trainer at 3,000 ft, at 100 KIAS with the engine at full power, hands off.
    void cruiseAt3000() {
        setSwitch("mstr", "st8t", 1);
        for (int i = 0; i < 180; ++i) {
            setSwitch("ignS", "igns", 4);
            fly(0.0, 0.0);
            frame();
        }
        setSwitch("ignS", "igns", 3);
        for (int i = 0; i < 600 && engines->getEngineStatus(1) != CEngine::RUNNING; ++i) {
            fly(0.0, 0.0);
            frame();
        }
        ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING);
        EXPECT_EQ(pressKey("amat"), 1);  // full power
        SPosition p = plane->position();
        p.altitude = 3000.0;
        plane->setPosition(p);
        plane->setForwardSpeed(100.0 * 1.689);
        plane->setAngularVelocity(SVector());
    }

    CAirplane* plane = nullptr;
    CWheelManager* wheels = nullptr;
    CEngineManager* engines = nullptr;
    CTakeoffScript script;
};

// The parking brake answers the brake control whoever set it, and the nose wheel follows the
// rudder through the steering control slaved to it.
TEST_F(HeadlessFlight, TheBrakeControlParksTheTrainerAndItsNoseWheelFollowsTheRudder) {
    handsOff(60);
    ASSERT_TRUE(plane->isOnGround());
    setSwitch("brak", "park", 1);
    EXPECT_TRUE(wheels->isParkingBrakeSet());
    EXPECT_EQ(pressKey("abrk"), 1);  // braking lets it off
    EXPECT_FALSE(wheels->isParkingBrakeSet());
    EXPECT_EQ(pressKey("pbrk"), 1);  // and the parking key sets it again
    ASSERT_TRUE(wheels->isParkingBrakeSet());
    setSwitch("brak", "park", 0);
    EXPECT_FALSE(wheels->isParkingBrakeSet());

    auto* rudder = plane->controller(CAeroControlAccess::kRudder);
    ASSERT_NE(rudder, nullptr);
    ASSERT_NE(plane->control(CAeroControlAccess::kSteering), nullptr);
    for (int i = 0; i < 30; ++i) {
        fly(0.0, 0.5);
        frame();
    }
    const CWheel* nose = wheels->getWheel(1);
    ASSERT_NE(rudder->getPosition(), 0.0);
    EXPECT_NEAR(nose->steering, rudder->getPosition(), 1e-6);
    // the nose wheel turns the way it turned when the airplane steered it from the rudder
    EXPECT_EQ(nose->steerMode, -1);
}

// The systems' engine start runs the trainer's "EngineStart" checklist: the engine runs within
// 20 s of asking, the parked trainer stays put meanwhile, and once the brake is let off by message
// it takes off as it does when started by hand.
TEST_F(HeadlessFlight, TheEngineStartChecklistStartsTheEngineAndTheTrainerTakesOff) {
    for (int i = 0; i < 60; ++i) {  // settle onto the runway: the brake parks only on the ground
        fly(0.0, 0.0);
        frame();
    }
    setSwitch("brak", "park", 1);
    ASSERT_TRUE(wheels->isParkingBrakeSet());
    const SPosition parked = plane->position();
    setSwitch("elec", "bEng", 1);
    int frames = 0;
    for (; frames < 60 * 20 && engines->getEngineStatus(1) != CEngine::RUNNING; ++frames) {
        fly(0.0, 0.0);
        frame();
    }
    SCOPED_TRACE(formatText("the checklist had the engine running after %.1f s", frames / 60.0));
    ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING);
    handsOff(60 * 10);
    EXPECT_EQ(engines->getEngineStatus(1), CEngine::RUNNING) << "it keeps running after the list ends";
    EXPECT_LT(greatCircleDistance(parked, plane->position()), 20.0);

    setSwitch("brak", "park", 0);
    ASSERT_FALSE(wheels->isParkingBrakeSet());
    EXPECT_EQ(pressKey("amat"), 1);
    script.attach(plane, 0.0);
    double climbFrom = -1.0;
    for (int i = 0; i < 60 * 120; ++i) {
        script.climbControls();
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        script.afterFrame();
        if (climbFrom < 0.0 && script.liftOff > 0.0 && plane->position().altitude > 200.0) climbFrom = i;
        if (climbFrom >= 0.0 && i - climbFrom >= 60 * 30) break;
    }
    SCOPED_TRACE(formatText("lift-off after %.0f ft", script.liftOff));
    EXPECT_GE(script.liftOff, 800.0);
    EXPECT_LE(script.liftOff, 1200.0);
    ASSERT_GE(climbFrom, 0.0) << "climbing past 200 ft";
    EXPECT_GT(plane->position().altitude, 400.0);
}

TEST_F(HeadlessFlight, TakesOffAndClimbs) {
    // The stick's pitch and the pedals reach the airplane's axes through the joystick control.
    ASSERT_EQ(aircraftAxes.element(1), script.pitchAxis);
    ASSERT_EQ(aircraftAxes.element(2), script.rudderAxis);
    // The parking brake key sets the brake once the wheels are down.
    handsOff(60);
    ASSERT_FALSE(wheels->isParkingBrakeSet());
    EXPECT_EQ(pressKey("pbrk"), 1);
    ASSERT_TRUE(wheels->isParkingBrakeSet());
    for (int i = 0; i < 600; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
    }
    // On the parking brake, all three wheels down, level and still.
    SPosition parked = plane->position();
    handsOff(120);
    SCOPED_TRACE(formatText("parked: touching %d pitch %.2f bank %.2f vs %.4f moved %.4f", touching(), pitchDegrees(),
                            bankDegrees(), plane->velocityWorld().y, greatCircleDistance(parked, plane->position())));
    EXPECT_LT(std::fabs(bankDegrees()), 0.5);
    EXPECT_LT(std::fabs(pitchDegrees()), 2.0);
    EXPECT_LT(std::fabs(plane->velocityWorld().y), 0.1);
    EXPECT_LT(greatCircleDistance(parked, plane->position()), 0.01);
    EXPECT_EQ(touching(), 3);

    // Master on, the key held at START while the starter turns the engine, then let go to
    // BOTH: the engine only takes over from the starter once the starter is off.
    setSwitch("mstr", "st8t", 1);
    for (int i = 0; i < 180; ++i) {
        setSwitch("ignS", "igns", 4);
        fly(0.0, 0.0);
        frame();
    }
    EXPECT_EQ(engines->getEngine(1)->getStarter(), 1);
    EXPECT_EQ(engines->getEngineStatus(1), CEngine::STARTING);
    setSwitch("ignS", "igns", 3);
    for (int i = 0; i < 600 && engines->getEngineStatus(1) != CEngine::RUNNING; ++i) {
        fly(0.0, 0.0);
        frame();
    }
    ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING);
    EXPECT_EQ(engines->getEngine(1)->getStarter(), 0);
    EXPECT_EQ(pressKey("amat"), 1);
    EXPECT_DOUBLE_EQ(engines->getEngine(1)->getThrottle(), 1.0);
    EXPECT_EQ(pressKey("pbrk"), 1);  // and the same key lets it off
    ASSERT_FALSE(wheels->isParkingBrakeSet());
    // The script: rotate at 55 KIAS towards 8 degrees, then trade pitch for speed to hold 74.
    script.attach(plane, 0.0);
    int climbStart = -1;
    double climbAltitude = 0.0;
    double worstSpeedError = 0.0;
    for (int i = 0; i < 60 * 150; ++i) {
        const double kias = script.knots();
        script.climbControls();
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        script.afterFrame();
        if (climbStart < 0 && script.liftOff > 0.0 && plane->position().altitude > 200.0) {
            climbStart = i;
            climbAltitude = plane->position().altitude;
        }
        if (climbStart >= 0 && i - climbStart <= 3600)
            worstSpeedError = std::fmax(worstSpeedError, std::fabs(kias - 74.0));
        if (climbStart >= 0 && i - climbStart == 3600) break;
    }
    const double liftOff = script.liftOff;
    SCOPED_TRACE(formatText("lift-off after %.0f ft; climb %.0f ft/min; worst speed error %.1f kt", liftOff,
                            plane->position().altitude - climbAltitude, worstSpeedError));
    EXPECT_GE(liftOff, 800.0);
    EXPECT_LE(liftOff, 1200.0);
    ASSERT_GE(climbStart, 0);
    const double climb = plane->position().altitude - climbAltitude;
    EXPECT_GE(climb, 600.0);
    EXPECT_LE(climb, 800.0);
    EXPECT_LE(worstSpeedError, 3.0);
    EXPECT_EQ(events_.count("_nan"), 0);
}

// The trainer's pitot and static ports follow the flight: the pressure difference they sense
// is the indicated airspeed, the static pressure the altitude.
TEST_F(HeadlessFlight, TheTrainersPortsSenseAirspeedAndAltitude) {
    auto* ports = dynamic_cast<CPortManager*>(plane->portManager());
    ASSERT_NE(ports, nullptr);
    ASSERT_EQ(ports->ports().count(), 3u);
    ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    handsOff(60);
    const double dynamic = ports->getPitotPressure(1) - ports->getStaticPressure(1);
    const double knots = std::sqrt(2.0 * dynamic / 0.002377) * 0.5920663;
    SCOPED_TRACE(formatText("ports: %.1f KIAS (script %.1f), static %.2f psf at %.0f ft", knots, script.knots(),
                            ports->getStaticPressure(1), plane->position().altitude));
    EXPECT_NEAR(knots, script.knots(), 3.0);
    EXPECT_NEAR(pressureAltitude(ports->getStaticPressure(1)), plane->position().altitude, 100.0);
}

// The trainer's airspeed indicator, altimeter, tachometer and compass follow the flight, and
// the panel's dials read them.
TEST_F(HeadlessFlight, ThePanelsAirDataTachometerAndCompassReadTheirSubsystems) {
    ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    // Long enough for the speed to settle: the compass shows the acceleration error meanwhile.
    handsOff(60 * 20);
    const double kias = readData("SPED", "kias");
    const double altitude = readData("ALTI", "alti");
    const double rpm = readData("TACH", "Indn");
    const double card = readData("mcmp", "card");
    SCOPED_TRACE(
        formatText("instruments: %.1f KIAS (script %.1f), %.0f ft (%.0f), %.0f rpm (%.0f), compass %.1f (%.1f)", kias,
                   script.knots(), altitude, plane->position().altitude, rpm, engines->getEngineRpm(1), card,
                   plane->magneticHeading()));
    EXPECT_NEAR(kias, script.knots(), 3.0);
    EXPECT_NEAR(altitude, plane->position().altitude, 100.0);
    EXPECT_NEAR(rpm, engines->getEngineRpm(1), 0.02 * engines->getEngineRpm(1));
    EXPECT_GT(rpm, 1000.0);
    EXPECT_LE(std::fabs(std::remainder(card - plane->magneticHeading(), 360.0)), 5.0);

    CCockpit cockpit;
    openPanel(cockpit);
    int found = 0;
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i) {
        CGauge* gauge = cockpit.gauges.at(i);
        gauge->fetchValue();
        const CEventHandler* source = gauge->message.responder;
        if (dynamic_cast<CAirspeedGauge*>(gauge)) {
            ++found;
            EXPECT_NE(dynamic_cast<const CAirspeedIndicator*>(source), nullptr);
            EXPECT_NEAR(gauge->message.realValue(), kias, 0.5);
        } else if (dynamic_cast<CAltimeterGauge*>(gauge)) {
            ++found;
            EXPECT_NE(dynamic_cast<const CAltimeter*>(source), nullptr);
            EXPECT_NEAR(gauge->message.realValue(), altitude, 5.0);
        } else if (dynamic_cast<CTachometerGauge*>(gauge)) {
            ++found;
            EXPECT_NE(dynamic_cast<const CTachometer*>(source), nullptr);
            EXPECT_NEAR(gauge->message.realValue(), rpm, 1.0);
        } else if (dynamic_cast<CBasicCompassGauge*>(gauge)) {
            ++found;
            EXPECT_NE(dynamic_cast<const CMagneticCompass*>(source), nullptr);
            EXPECT_NEAR(gauge->message.realValue(), card, 0.5);
        }
    }
    EXPECT_EQ(found, 4);
}

// The trainer's clock and ELT switch stand on its panel: the clock bound to the clock
// subsystem, each of its four buttons and both halves of the switch taking their presses.
TEST_F(HeadlessFlight, TheTrainersClockAndEltSwitchTakeTheirPresses) {
    setSwitch("mstr", "st8t", 1);
    frame();
    CCockpit cockpit;
    openPanel(cockpit);
    auto* clock = dynamic_cast<CZylhawkDigitalClockGauge*>(cockpit.findGauge("dclk"));
    auto* elt = dynamic_cast<CZylhawkELTSwitch*>(cockpit.findGauge("elts"));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(elt, nullptr);
    EXPECT_NE(dynamic_cast<const CDigitalClockOATSystem*>(clock->message.responder), nullptr);
    for (CClickArea* area : {&clock->upperArea, &clock->selectArea, &clock->controlArea, &clock->bothArea}) {
        const int px = area->offsetX + (area->left + area->right) / 2, py = area->offsetY + (area->top + area->bottom) / 2;
        CEventHandler* target = nullptr;
        EXPECT_EQ(clock->mouseDown(px, py, 1, &target), 1) << area->name;
        EXPECT_EQ(clock->heldArea, area);
        clock->mouseUp(px, py, 1);
    }
    for (int py : {elt->y + 4, elt->y + elt->height - 4}) {
        CEventHandler* target = nullptr;
        EXPECT_EQ(elt->mouseDown(elt->x + elt->width / 2, py, 1, &target), 1);
        EXPECT_EQ(target, elt);
        elt->mouseUp(elt->x + elt->width / 2, py, 1);
    }
}

// What the trainer's suction gauge, horizon and direction gyro read: its vacuum indicator,
// attitude indicator and direction gyro, all driven by the engine's pump.
TEST_F(HeadlessFlight, AMinuteAfterTheEngineRunsTheVacuumInstrumentsReadTheFlight) {
    EXPECT_LT(readData("suct", "suct"), 0.5) << "no suction before the engine runs";
    EXPECT_DOUBLE_EQ(readData("ATTI", "pich"), 45.0) << "run down";
    cruiseAt3000();
    double lowest = 0.0;
    for (int i = 0; i < 60 * 60; ++i) {
        fly(0.0, 0.0);
        frame();
        if (i == 60 * 30) lowest = readData("suct", "suct");
    }
    const SVector angles = plane->getAngularPosition();
    const double suction = readData("suct", "suct");
    SCOPED_TRACE(formatText("rpm %.0f suction %.2f (%.2f at 30 s); pitch %.2f/%.2f bank %.2f/%.2f heading %.2f/%.2f",
                            engines->getEngineRpm(1), suction, lowest, readData("ATTI", "pich"),
                            angles.x * DEGREES_PER_RADIAN, readData("ATTI", "roll"), angles.z * DEGREES_PER_RADIAN,
                            readData("GYRO", "yaw_"), plane->magneticHeading()));
    EXPECT_GE(suction, 4.5);
    EXPECT_LE(suction, 5.5);
    EXPECT_NEAR(readData("ATTI", "pich"), angles.x * DEGREES_PER_RADIAN, 1.0);
    EXPECT_NEAR(readData("ATTI", "roll"), angles.z * DEGREES_PER_RADIAN, 1.0);
    const double headingError = std::remainder(readData("GYRO", "yaw_") - plane->magneticHeading(), 360.0);
    EXPECT_LE(std::fabs(headingError), 2.0);

    // The panel's suction gauge, horizon and direction gyro show the same.
    CCockpit cockpit;
    openPanel(cockpit);
    int found = 0;
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i) {
        CGauge* gauge = cockpit.gauges.at(i);
        gauge->fetchValue();
        if (auto* horizon = dynamic_cast<CHorizonGauge*>(gauge)) {
            ++found;
            EXPECT_NEAR(horizon->getPitch(), angles.x * DEGREES_PER_RADIAN, 1.0);
            EXPECT_NEAR(horizon->getBank(), angles.z * DEGREES_PER_RADIAN, 1.0);
        } else if (dynamic_cast<CDirectionalGyroGauge*>(gauge)) {
            ++found;
            EXPECT_NEAR(gauge->message.realValue(), readData("GYRO", "yaw_"), 1e-4);
        } else if (dynamic_cast<CSuctionGauge*>(gauge)) {
            ++found;
            EXPECT_NEAR(gauge->message.realValue(), suction, 1e-4);
        }
    }
    EXPECT_EQ(found, 3);

    // The failure set's vacuum pump failure: the pump gives its least pressure, too little to
    // drive the gyros.
    setSwitch("pnup", "fail", 1);
    handsOff(60 * 10);
    EXPECT_NEAR(readData("suct", "suct"), 2.0, 0.01);
    EXPECT_EQ(readData("suct", "inop"), 1.0) << "its only pump is inoperative";
}

TEST_F(HeadlessFlight, TheAutopilotHoldsTheAttitudeThenFliesTheBugAndCapturesTheAltitude) {
    ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    auto* panel = dynamic_cast<CAutopilotPanel*>(plane->control(CAeroControlAccess::kAutopilotPanel));
    ASSERT_NE(panel, nullptr);
    fly(0.0, 0.0);
    frame();
    EXPECT_EQ(pressKey("apen"), 1);
    frame();
    ASSERT_EQ(panel->autopilotEngaged(), 1);
    const double heldPitch = pitchDegrees();
    double worstBank = 0.0, worstPitch = 0.0;
    for (int i = 0; i < 60 * 60; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        worstBank = std::fmax(worstBank, std::fabs(bankDegrees()));
        worstPitch = std::fmax(worstPitch, std::fabs(pitchDegrees() - heldPitch));
    }
    SCOPED_TRACE(formatText("attitude hold: worst bank %.2f, worst pitch error %.2f", worstBank, worstPitch));
    EXPECT_LE(worstBank, 3.0);
    EXPECT_LE(worstPitch, 1.0);

    // Pressed again: the autopilot lets go of every control.
    EXPECT_EQ(pressKey("apen"), 1);
    fly(0.0, 0.0);
    frame();
    EXPECT_EQ(panel->autopilotEngaged(), 0);
    for (int role : {CAeroControlAccess::kAileron, CAeroControlAccess::kElevator, CAeroControlAccess::kRudder}) {
        auto* control = dynamic_cast<CAeroControl*>(plane->control(role));
        ASSERT_NE(control, nullptr) << role;
        EXPECT_EQ(control->getAutopilotInput(), 0.0) << role;
    }

    // Engaged again, then set up in the order a head sends it: climb at 500 ft/min to 4,500 ft on a
    // heading of 300.
    EXPECT_EQ(pressKey("apen"), 1);
    ASSERT_EQ(panel->autopilotEngaged(), 1);
    for (const auto& [tag, value] :
         {std::pair{"AltC", 4500}, {"AltS", 1}, {"VS_S", 1}, {"VS_C", 500}, {"_Bug", 300}, {"_Hdg", 1}})
        setSwitch("appl", tag, value);
    const auto trackError = [&] {
        const SVector& v = plane->velocityWorld();
        const double track = std::atan2(v.x, v.z) * DEGREES_PER_RADIAN - plane->getMagneticVariation();
        return std::fabs(std::remainder(track - 300.0, 360.0));
    };
    int onTrack = -1, captured = -1;
    double worstTrack = 0.0, worstAltitude = 0.0;
    for (int i = 0; i < 60 * 60 * 8; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        const double altitude = plane->position().altitude;
        if (onTrack < 0 && trackError() <= 5.0) onTrack = i;
        if (onTrack >= 0) worstTrack = std::fmax(worstTrack, trackError());
        if (captured < 0 && panel->altitudeHold() && std::fabs(altitude - 4500.0) <= 50.0) captured = i;
        if (captured >= 0) worstAltitude = std::fmax(worstAltitude, std::fabs(altitude - 4500.0));
        if (captured >= 0 && i - captured >= 60 * 120) break;
    }
    SCOPED_TRACE(
        formatText("on track after %.1f s (worst %.1f deg later); 4,500 ft captured after %.1f s, held within %.0f ft",
                   onTrack / 60.0, worstTrack, captured / 60.0, worstAltitude));
    ASSERT_GE(onTrack, 0);
    EXPECT_LE(onTrack, 60 * 90);
    EXPECT_LE(worstTrack, 5.0);
    ASSERT_GE(captured, 0);
    EXPECT_LE(worstAltitude, 50.0);
    EXPECT_EQ(events_.count("_nan"), 0);
}

// The trainer's panel file puts a KAP 140 head on its autopilot entry: its buttons work the
// panel that the head finds through its message.
TEST_F(HeadlessFlight, TheTrainerPanelsKap140HeadWorksItsAutopilot) {
    ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    auto* panel = dynamic_cast<CAutopilotPanel*>(plane->control(CAeroControlAccess::kAutopilotPanel));
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 60 * 9 && panel->testStep() != 0; ++i) {
        fly(0.0, 0.0);
        frame();
    }
    ASSERT_EQ(panel->testStep(), 0);
    CCockpit cockpit;
    openPanel(cockpit);
    CBKKAP140Gauge* head = nullptr;
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i)
        if (auto* found = dynamic_cast<CBKKAP140Gauge*>(cockpit.gauges.at(i))) head = found;
    ASSERT_NE(head, nullptr) << "the panel's autopilot head is a KAP 140";
    EXPECT_EQ(head->autopilot, panel);
    // A press and release inside button n of the head's face.
    const auto press = [&](int n) {
        for (int py = head->y; py < head->y + 30; ++py)
            for (int px = head->x; px < head->x + 190; ++px)
                if (head->area(n)->contains(px, py)) {
                    CEventHandler* target = nullptr;
                    EXPECT_EQ(head->mouseDown(px, py, 1, &target), 1) << n;
                    head->mouseUp(px, py, 1);
                    return;
                }
        ADD_FAILURE() << "no place for button " << n;
    };
    press(1);
    EXPECT_EQ(panel->autopilotEngaged(), 1) << "AP";
    press(2);
    EXPECT_NE(panel->headingHold(), 0) << "HDG";
    press(2);
    EXPECT_EQ(panel->headingHold(), 0) << "HDG again";
    press(1);
    EXPECT_EQ(panel->autopilotEngaged(), 0) << "AP again";
    cockpit.deactivate();
}

// The trainer's autopilot command set, asked as an AI pilot asks: hold 3,000 ft and turn 20
// degrees to a heading, at full power. Within a minute both holds settle, then keep the
// altitude within 50 ft and the track within 3 degrees for two minutes.
TEST_F(HeadlessFlight, TheCommandSetHoldsTheAltitudeAndTheHeadingItIsGiven) {
    ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    CAirplaneControl* control = airplaneControlOf(plane);
    ASSERT_NE(control, nullptr);
    const auto track = [this] {
        const SVector& v = plane->velocityWorld();
        return std::atan2(v.x, v.z);
    };
    fly(0.0, 0.0);
    frame();
    const double heading = wrapPi(track() + 20.0 * RADIANS_PER_DEGREE);
    control->holdAltitude(3000.0);
    control->holdHeading(heading);
    for (int i = 0; i < 60 * 60; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
    }
    double worstAltitude = 0.0, worstHeading = 0.0;
    for (int i = 0; i < 60 * 120; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        worstAltitude = std::fmax(worstAltitude, std::fabs(plane->position().altitude - 3000.0));
        worstHeading = std::fmax(worstHeading, std::fabs(wrapPi(track() - heading)) * DEGREES_PER_RADIAN);
    }
    SCOPED_TRACE(formatText("command set: worst altitude error %.1f ft, worst heading error %.2f deg", worstAltitude,
                            worstHeading));
    EXPECT_LE(worstAltitude, 50.0);
    EXPECT_LE(worstHeading, 3.0);
    // Its keys are the airplane's (this one has no key of its own by default): the altitude hold
    // lets go, then holds where the airplane is.
    EXPECT_EQ(controlEvents_.sendKeyId("ahld"), 1);
    EXPECT_EQ(control->manager.isEngagedByTag(makeTag("aalt")), 0);
    EXPECT_EQ(controlEvents_.sendKeyId("ahld"), 1);
    EXPECT_EQ(control->manager.isEngagedByTag(makeTag("aalt")), 1);
    EXPECT_DOUBLE_EQ(control->manager.altitudeTarget(), plane->position().altitude);
}

// The trainer on the program's navigation data, so its radios receive the valley's stations
// and its flight plan names them: the same flight, started on the runway at the field's height.
class CoupledFlight : public HeadlessFlight {
protected:
    void SetUp() override {
        copyProgramDatabase();
        {
            CEyeNavigationArea area;
            const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &area);
            HeadlessFlight::SetUp();
        }
        if (HasFatalFailure()) return;
        SPosition p = plane->position();
        p.altitude = globeGroundAltitude(p) + 3.7;
        plane->setPosition(p);
        panel = dynamic_cast<CAutopilotPanel*>(plane->control(CAeroControlAccess::kAutopilotPanel));
        ASSERT_NE(panel, nullptr);
        ASSERT_NO_FATAL_FAILURE(cruiseAt3000());
    }
    static void copyProgramDatabase() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "database", "database", fs::copy_options::recursive);
    }
    // Moves the airplane, keeping its heading and speed, and lets the radios look again.
    void placeAt(const SPosition& at) {
        plane->setPosition(at);
        plane->setForwardSpeed(100.0 * 1.689);
        plane->setAngularVelocity(SVector());
        fly(0.0, 0.0);
        frame();
    }
    // The powered-up KAP 140 counts its test down before it lets the autopilot engage.
    void engageOnce(std::initializer_list<std::pair<const char*, std::int32_t>> settings) {
        for (int i = 0; i < 60 * 9 && panel->testStep() != 0; ++i) {
            fly(0.0, 0.0);
            frame();
        }
        ASSERT_EQ(panel->testStep(), 0);
        setSwitch("appl", "apOn", 1);
        ASSERT_EQ(panel->autopilotEngaged(), 1);
        for (const auto& [tag, value] : settings) setSwitch("appl", tag, value);
    }
    double trackDegrees() const {
        const SVector& v = plane->velocityWorld();
        return std::atan2(v.x, v.z) * DEGREES_PER_RADIAN;
    }

    CAutopilotPanel* panel = nullptr;
};

// 10 nm out on the IZVA 24 localizer at 3,000 ft, below the glide slope: APR arms, captures the
// localizer, then the glide slope from below, and flies both down to 1,000 ft above the field.
TEST_F(CoupledFlight, TheKap140ApproachCapturesTheLocalizerThenTheGlideSlopeAndTracksBoth) {
    CRadio* nav1 = findRadioByKind(plane, radiokind::kNav, 1);
    ASSERT_NE(nav1, nullptr);
    CILS* localizer = nav1->ilsLocalizer();
    ASSERT_NE(localizer, nullptr) << "NAV 1 receives IZVA";
    const double inbound = localizer->localizerCourse * M_PI / 180.0;
    const double fieldElevation = localizer->position.altitude;
    SPosition start;
    start.setFromCourseDistance(localizer->position, 10.0 * 6076.0 + 7200.0, inbound + M_PI);
    start.altitude = 3000.0;
    placeAt(start);
    const std::int32_t bug = static_cast<std::int32_t>(std::lround(plane->trueToMagnetic(localizer->localizerCourse)));
    ASSERT_NO_FATAL_FAILURE(engageOnce({{"_Bug", bug}, {"_Hdg", 1}, {"_Alt", 1}, {"_Apr", 1}}));
    ASSERT_EQ(panel->approach(), 1) << "APR arms";
    ASSERT_TRUE(panel->hasVerticalPath()) << "the approach wants the glide slope";

    int lateral = -1, vertical = -1;
    SNavIndication at1000;
    bool reached = false;
    for (int i = 0; i < 60 * 60 * 8 && !reached; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        if (lateral < 0 && panel->lateralCoupled()) lateral = i;
        if (vertical < 0 && panel->verticalCoupled()) vertical = i;
        if (vertical >= 0 && plane->position().altitude <= fieldElevation + 1000.0) {
            computeNavIndication(*plane, nav1->tunedStation(), nav1->ilsLocalizer(), nav1->glideSlopeSource(), bug,
                                 at1000);
            reached = true;
        }
    }
    SCOPED_TRACE(formatText(
        "localizer captured after %.1f s, glide slope after %.1f s; at 1,000 ft: localizer %.2f, glide slope "
        "%.2f of full scale",
        lateral / 60.0, vertical / 60.0, at1000.lateralDeviation, at1000.glideSlopeDeviation));
    ASSERT_GE(lateral, 0);
    ASSERT_GE(vertical, 0);
    EXPECT_LT(lateral, vertical) << "the localizer first";
    EXPECT_GE(lateral, 60 * 5 - 1) << "not before the KAP 140's 5-s arm blink has run";
    ASSERT_TRUE(reached);
    EXPECT_EQ(at1000.lateralFlag, 0);
    EXPECT_EQ(at1000.glideSlopeHidden, 0);
    EXPECT_LE(std::fabs(at1000.lateralDeviation), 0.5);
    EXPECT_LE(std::fabs(at1000.glideSlopeDeviation), 0.5);
    EXPECT_EQ(events_.count("_nan"), 0);
}

// With the source selector on the auxiliary position the panel flies the plan's leg toward ZLV
// from over the field: NAV captures the leg and then holds its track.
TEST_F(CoupledFlight, WithTheSelectorOnThePlanTheLegTowardZlvIsFlown) {
    ASSERT_NO_FATAL_FAILURE(engageOnce({{"_Hdg", 1}, {"_Alt", 1}, {"_FCS", 0}, {"_Nav", 1}}));
    fly(0.0, 0.0);
    frame();
    const CSegment* path = panel->lateralPath();
    ASSERT_NE(path, nullptr) << "the plan hands its leg over";
    const double legCourse = path->polar.heading * 57.29577951308232;
    SPosition zlv = path->farEnd;
    int intercepted = -1;
    double worstTrack = 0.0;
    for (int i = 0; i < 60 * 60 * 4; ++i) {
        fly(0.0, 0.0);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        const double trackError = std::fabs(std::remainder(trackDegrees() - legCourse, 360.0));
        if (intercepted < 0 && panel->lateralCoupled() && trackError <= 5.0) intercepted = i;
        if (intercepted >= 0) worstTrack = std::fmax(worstTrack, trackError);
        if (greatCircleDistance(plane->position(), zlv) < 6076.0) break;  // the leg ends there
    }
    SCOPED_TRACE(
        formatText("the leg toward ZLV (%.1f true) intercepted after %.1f s, track within %.1f deg after, %.0f ft off",
                   legCourse, intercepted / 60.0, worstTrack, panel->lateralDeviation()));
    ASSERT_GE(intercepted, 0);
    EXPECT_LE(intercepted, 60 * 60);
    EXPECT_LE(worstTrack, 5.0);
    EXPECT_EQ(panel->lateralCoupled(), 1);
    EXPECT_LT(std::fabs(panel->lateralDeviation()), 300.0) << "on the leg, not beside it";
    EXPECT_EQ(events_.count("_nan"), 0);
}

// The engine draws on the wing tanks through its fuel source: the tank gauges fall by what the
// flow gauge shows, and with both tank valves shut the engine starves.
TEST_F(HeadlessFlight, TheEngineBurnsTheWingTanksAndStarvesWithBothValvesShut) {
    auto* fuel = dynamic_cast<CFuelManager*>(plane->fuelManager());
    ASSERT_NE(fuel, nullptr);
    cruiseAt3000();
    handsOff(60);
    EXPECT_GT(readData("amps", "Indn", 1), 0.0);  // the alternator charges what the start took
    EXPECT_GT(readData("volt", "Indn", 1), 27.0);
    const double before = readData("fgag", "gals", 1) + readData("fgag", "gals", 2);
    EXPECT_NEAR(before, fuel->getQuantityGallons(), 0.01);
    double burned = 0.0;  // gallons, from the flow gauge's gallons per hour
    for (int i = 0; i < 10 * 60 * 60; ++i) {  // ten minutes at full throttle
        fly(0.0, 0.0);
        frame();
        burned += readData("fflw", "Indn", 1) * kFrame / 3600.0;
    }
    ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING);
    EXPECT_GT(burned, 1.0);
    const double after = readData("fgag", "gals", 1) + readData("fgag", "gals", 2);
    EXPECT_NEAR(before - after, burned, 0.2);
    EXPECT_NEAR(readData("fgag", "gals", 1), readData("fgag", "gals", 2), 0.01);  // both tanks feed

    CEngineFuel* group = fuel->group(1);
    ASSERT_NE(group, nullptr);
    group->setTankValve(1, 0);
    group->setTankValve(2, 0);
    const double shut = fuel->getQuantityGallons();
    for (int i = 0; i < 60 * 60 && engines->getEngineStatus(1) == CEngine::RUNNING; ++i) {
        fly(0.0, 0.0);
        frame();
    }
    EXPECT_NE(engines->getEngineStatus(1), CEngine::RUNNING);
    EXPECT_EQ(fuel->getQuantityGallons(), shut);
}

// The trainer flown by keys alone, handed over as the window procedure hands them: the scan
// code with the modifier bits, once per frame while a key is held.
TEST_F(HeadlessFlight, FliesFromTheKeyboardAlone) {
    constexpr std::uint32_t kE = 0x12, kPgUp = 0x49, kB = 0x30, kInsert = 0x52;
    const auto press = [this](std::uint32_t code) { return controlEvents_.dispatchKey(code, 0); };
    aircraftAxes.clearElements();  // no stick or pedals: a centred axis would hold the controls
    for (int role : {CAeroControlAccess::kRudder, CAeroControlAccess::kElevator, CAeroControlAccess::kAileron})
        ASSERT_NE(plane->controller(role), nullptr);

    for (int i = 0; i < 60; ++i) frame();  // down on the wheels
    EXPECT_EQ(press(kKeyShift | kB), 1);  // parked
    ASSERT_TRUE(wheels->isParkingBrakeSet());
    const SPosition parked = plane->position();
    EXPECT_EQ(press(kE), 1);
    for (int i = 0; i < 60 * 60 && engines->getEngineStatus(1) != CEngine::RUNNING; ++i) frame();
    ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING) << "E starts the engine";
    for (int i = 0; i < 60 * 10; ++i) frame();
    const double creptFeet = greatCircleDistance(parked, plane->position());
    EXPECT_LT(creptFeet, 20.0) << "the parking brake holds the running engine";

    EXPECT_EQ(press(kKeyShift | kB), 1);  // let go
    ASSERT_FALSE(wheels->isParkingBrakeSet());
    EXPECT_EQ(press(kKeyShift | kPgUp), 1);
    EXPECT_DOUBLE_EQ(engines->getEngine(1)->getThrottle(), 1.0);
    script.attach(plane, 0.0);
    double worstBeside = 0.0;
    double liftOffAltitude = -1.0;
    int liftOffFrame = -1;
    for (int i = 0; i < 60 * 120; ++i) {
        if (script.liftOff < 0.0) worstBeside = std::fmax(worstBeside, std::fabs(script.besideCentreLine()));
        CTakeoffScript::SFlyingKeys keys = script.keyboardControls(kFrame);
        // A gust of left pedal half way up to rotation speed, which the keys then take out.
        if (script.knots() > 30.0 && script.knots() < 35.0) keys.rudder = kInsert;
        for (std::uint32_t key : {keys.rudder, keys.aileron, keys.elevator})
            if (key) press(key);
        frame();
        ASSERT_TRUE(finite()) << "frame " << i;
        script.afterFrame();
        if (liftOffFrame < 0 && script.liftOff > 0.0) {
            liftOffFrame = i;
            liftOffAltitude = plane->position().altitude;
        }
        if (liftOffFrame >= 0 && i - liftOffFrame == 60 * 60) break;
    }
    SCOPED_TRACE(formatText(
        "keys: crept %.1f ft, worst %.1f ft beside the line, lift-off after %.0f ft, %.0f ft up a minute later",
        creptFeet, worstBeside, script.liftOff, plane->position().altitude - liftOffAltitude));
    EXPECT_LT(worstBeside, 25.0) << "the rudder keys keep the centre line";
    ASSERT_GT(script.liftOff, 0.0);
    EXPECT_LE(script.liftOff, 1200.0);
    ASSERT_GE(liftOffFrame, 0);
    EXPECT_GT(plane->position().altitude - liftOffAltitude, 200.0);
    EXPECT_GT(plane->velocityWorld().y, 0.0) << "still climbing";
}

// Every key of the README's table, pressed through the program's key sets, read back from what
// it moves. The frame-rate window (Ctrl+F) and the cockpit's display (Shift+C) live above the
// flight, so here the key only has to be taken; the menu bar (Space) and the cockpit camera
// (Ctrl+1) are bound by the shell and the view's cameras: the status-bar window test presses
// those in the program, as the main-window test does Ctrl+F.
TEST_F(HeadlessFlight, EveryReadmeKeyMovesWhatItNames) {
    using R = CAeroControlAccess;
    constexpr std::uint32_t kShift = kKeyShift, kCtrl = kKeyControl;
    aircraftAxes.clearElements();  // a centred stick would hold the controls
    const int previousAutoMixture = autoMixture;
    autoMixture = 0;               // else the mixture follows the altitude by itself
    setSwitch("mstr", "st8t", 1);  // the flap motor and the autopilot run on the bus
    for (int i = 0; i < 30; ++i) frame();
    CEngine* engine = engines->getEngine(1);
    ASSERT_NE(engine, nullptr);
    auto* autopilot = dynamic_cast<CAutopilotPanel*>(plane->control(R::kAutopilotPanel));
    ASSERT_NE(autopilot, nullptr);
    const auto input = [this](int role) {
        CController* c = plane->controller(role);
        return c ? c->getPilotInput() : std::nan("");
    };
    const auto position = [this](int role) {
        CController* c = plane->controller(role);
        return c ? c->getPosition() : std::nan("");
    };
    const auto state = [this](int role) {
        CSubsystem* s = plane->control(role);
        return s ? static_cast<double>(s->getState()) : std::nan("");
    };
    // Which wheels brake, as bits by their place in the strut list.
    const auto braked = [this] {
        double bits = 0.0;
        for (int i = 1; i <= wheels->wheelCount(); ++i)
            if (wheels->getWheel(i)->brake > 0.0f) bits += std::ldexp(1.0, i - 1);
        return bits;
    };
    const auto viewIsUser = [] { return situation->viewObject() == situation->getUserVehicle() ? 1.0 : 0.0; };
    const auto runPendingStep = [] {
        if (const CSituation::PendingCall call = situation->pendingCall) {
            situation->pendingCall = nullptr;
            (situation->*call)();
        }
    };
    enum Expect { kUp, kDown, kChanged, kZero, kOne, kTaken };
    struct SRow {
        const char* key;
        std::uint32_t code, modifier;
        std::function<double()> read;
        Expect expect;
        bool afterStep = false;  // read after the next step, not as the key goes down
        bool held = false;       // a control key steps once held 1/8 s
        int settleFrames = 10;   // past the repeat interval of the key's group
    };
    const std::vector<SRow> rows = {
        {"PgUp", 0x49, 0, [&] { return engine->getThrottle(); }, kUp, false, true},
        {"PgDn", 0x51, 0, [&] { return engine->getThrottle(); }, kDown, false, true},
        {"Shift+PgUp", 0x49, kShift, [&] { return engine->getThrottle(); }, kOne},
        {"Shift+PgDn", 0x51, kShift, [&] { return engine->getThrottle(); }, kZero},
        {"Ctrl+PgDn", 0x51, kCtrl, [&] { return engine->getMixture(); }, kDown, false, true},
        {"Ctrl+PgUp", 0x49, kCtrl, [&] { return engine->getMixture(); }, kUp, false, true},
        {"Up", 0x48, 0, [&] { return input(R::kElevator); }, kUp, false, true},
        {"Down", 0x50, 0, [&] { return input(R::kElevator); }, kDown, false, true},
        {"Right", 0x4D, 0, [&] { return input(R::kAileron); }, kUp, false, true},
        {"Left", 0x4B, 0, [&] { return input(R::kAileron); }, kDown, false, true},
        {"Insert", 0x52, 0, [&] { return input(R::kRudder); }, kUp, false, true},
        {"Delete", 0x53, 0, [&] { return input(R::kRudder); }, kDown, false, true},
        {"Insert", 0x52, 0, [&] { return input(R::kRudder); }, kUp, false, true},
        {"Right", 0x4D, 0, [&] { return input(R::kAileron); }, kUp, false, true},
        {"Keypad 5", 0x4C, 0, [&] { return std::fabs(input(R::kAileron)) + std::fabs(input(R::kRudder)); }, kZero},
        {"Up", 0x48, 0, [&] { return input(R::kElevator); }, kUp, false, true},
        {"Shift+Keypad 5", 0x4C, kShift, [&] { return std::fabs(input(R::kElevator)); }, kZero},
        {"Home", 0x47, 0, [&] { return position(R::kElevatorTrim); }, kChanged, false, true},
        {"End", 0x4F, 0, [&] { return position(R::kElevatorTrim); }, kChanged, false, true},
        {"F", 0x21, 0, [&] { return position(R::kFlap); }, kUp, true, true, 600},
        {"Shift+F", 0x21, kShift, [&] { return position(R::kFlap); }, kDown, true, true, 600},
        {"B", 0x30, 0, braked, kChanged},
        {"Comma", 0x33, 0, braked, kChanged},
        {"Period", 0x34, 0, braked, kChanged},
        {"Shift+B", 0x30, kShift, [&] { return wheels->isParkingBrakeSet() ? 1.0 : 0.0; }, kChanged},
        {"G", 0x22, 0, [&] { return plane->control(R::kGear) ? 1.0 : 0.0; }, kTaken},  // fixed gear
        {"Ctrl+L", 0x26, kCtrl, [&] { return state(R::kNavLight); }, kChanged},
        {"Shift+L", 0x26, kShift, [&] { return state(R::kLandingLight); }, kChanged},
        {"A", 0x1E, 0, [&] { return static_cast<double>(autopilot->autopilotEngaged()); }, kChanged, true},
        {"E", 0x12, 0, [&] { return static_cast<double>(engines->getEngineStatus(1)); }, kChanged, true, false, 900},
        {"C", 0x2E, 0,
         [&] { return static_cast<double>(plane->currentCamera() ? plane->currentCamera()->getType() : 0); }, kChanged},
        {"Tab", 0x0F, 0, [] { return static_cast<double>(statusOverlayMode); }, kChanged},
        {"P", 0x19, 0, [] { return situation->isPaused() ? 1.0 : 0.0; }, kChanged},
        {"P", 0x19, 0, [] { return situation->isPaused() ? 1.0 : 0.0; }, kChanged},
        {"S", 0x1F, 0, [] { return situation->isSlewing() ? 1.0 : 0.0; }, kChanged},
        {"S", 0x1F, 0, [] { return situation->isSlewing() ? 1.0 : 0.0; }, kChanged},
        {"V", 0x2F, 0, viewIsUser, kZero, true},
        {"Ctrl+V", 0x2F, kCtrl, viewIsUser, kOne, true},
        {"Shift+V", 0x2F, kShift, viewIsUser, kZero, true},
        {"Ctrl+V", 0x2F, kCtrl, viewIsUser, kOne, true},
        {"Shift+C", 0x2E, kShift, [] { return 0.0; }, kTaken},
        {"Ctrl+F", 0x21, kCtrl, [] { return 0.0; }, kTaken},
    };
    std::map<std::string, double> readAsPressed;
    for (const SRow& row : rows) {
        const double before = row.read();
        // Read as the key goes down: the brakes let go and the joystick's throttle takes over
        // again at the next step. A held key is pressed once a frame until its control moves.
        double pressed = before;
        for (int k = 0; k < (row.held ? 12 : 1) && pressed == before; ++k) {
            if (k > 0) frame();
            EXPECT_EQ(controlEvents_.dispatchKey(row.code | row.modifier, 0), 1) << row.key << " is taken";
            pressed = row.read();
        }
        runPendingStep();
        for (int i = 0; i < row.settleFrames; ++i) frame();
        const double after = row.afterStep ? row.read() : pressed;
        readAsPressed[row.key] = pressed;
        switch (row.expect) {
            case kUp:
                EXPECT_GT(after, before) << row.key;
                break;
            case kDown:
                EXPECT_LT(after, before) << row.key;
                break;
            case kChanged:
                EXPECT_NE(after, before) << row.key;
                break;
            case kZero:
                EXPECT_EQ(after, 0.0) << row.key;
                break;
            case kOne:
                EXPECT_EQ(after, 1.0) << row.key;
                break;
            case kTaken:
                EXPECT_EQ(after, before) << row.key << " moves nothing here";
                break;
        }
    }
    // Comma and Period brake the two sides apart, B both.
    EXPECT_NE(readAsPressed["Comma"], readAsPressed["Period"]);
    EXPECT_EQ(readAsPressed["Comma"] + readAsPressed["Period"], readAsPressed["B"]);
    autoMixture = previousAutoMixture;
}

// V moves the view to the flight's next vehicle, the user flying on, and Ctrl+V brings it
// back: through the program's key table. The step's first work runs the deferred move (the
// whole step wants the scenery this flight has not got).
TEST_F(HeadlessFlight, VViewsTheHelicopterAndCtrlVReturns) {
    constexpr std::uint32_t kV = 0x2F;
    const auto stepStart = [] {
        const CSituation::PendingCall call = situation->pendingCall;
        ASSERT_NE(call, nullptr);
        situation->pendingCall = nullptr;
        (situation->*call)();
    };
    // The helicopter parked by the pad comes first, then the apron tug, which has no cameras.
    CWorldObject* other = situation->nextSelectable(plane);
    ASSERT_NE(dynamic_cast<CHelicopter*>(other), nullptr) << "V views the helicopter";
    EXPECT_EQ(controlEvents_.dispatchKey(kV, 0), 1);
    EXPECT_EQ(situation->viewObject(), plane) << "the view moves at the next step";
    stepStart();
    EXPECT_EQ(situation->viewObject(), other);
    EXPECT_EQ(situation->getUserVehicle(), plane);
    EXPECT_EQ(controlEvents_.dispatchKey(kKeyControl | kV, 0), 1);
    stepStart();
    EXPECT_EQ(situation->viewObject(), plane);
}

}  // namespace

namespace {

// The trainer's ground roll at frames of 1/15, 1/30 and 1/60 s: the object sub-steps a long
// frame, so the wheels answer a jolt the same way at every frame rate.
class HeadlessRoll : public HeadlessFlight, public ::testing::WithParamInterface<int> {};

// Hands off at full throttle, the roll takes a yaw jolt of 0.1 rad/s after 3 s: the wheels
// stop the turn within a few degrees and the trainer rolls on, wings level, on all three
// wheels on its new heading.
TEST_P(HeadlessRoll, AJoltOnTheHandsOffRollTurnsTheTrainerAsMuchAtEveryFrameRate) {
    aircraftAxes.clearElements();  // no stick or pedals
    setSwitch("mstr", "st8t", 1);
    for (int i = 0; i < 180; ++i) {
        setSwitch("ignS", "igns", 4);
        frame();
    }
    setSwitch("ignS", "igns", 3);
    for (int i = 0; i < 600 && engines->getEngineStatus(1) != CEngine::RUNNING; ++i) frame();
    ASSERT_EQ(engines->getEngineStatus(1), CEngine::RUNNING);
    EXPECT_EQ(controlEvents_.dispatchKey(kKeyShift | 0x49, 0), 1);  // Shift+PgUp: full throttle

    const int rate = GetParam();
    const double seconds = 1.0 / rate;
    frameStep = 65536 / rate;
    const auto heading = [this] {
        const SVector f = plane->orientation().transform(SVector(0.0, 0.0, 1.0));
        return std::atan2(f.x, f.z) * 57.29577951308232;
    };
    const double runway = heading();
    for (int i = 0; i < 10 * rate; ++i) {
        if (i == 3 * rate) plane->setAngularVelocity(plane->angularVelocity() + SVector(0.0, 0.1, 0.0));
        plane->readControls();
        plane->beforeSimulate();
        plane->simulateFrameFor(seconds);
        plane->afterSimulate();
    }
    const double turned = heading() - runway;
    SCOPED_TRACE(formatText("%d frames a second: turned %.2f degrees at %.0f KIAS", rate, turned, script.knots()));
    EXPECT_NEAR(turned, 3.5, 0.4);  // on runway 24's asphalt
    EXPECT_NEAR(plane->angularVelocity().y, 0.0, 0.002);
    EXPECT_LT(std::fabs(bankDegrees()), 0.5);
    EXPECT_EQ(touching(), 3);
    EXPECT_GT(script.knots(), 40.0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HeadlessRoll, ::testing::Values(15, 30, 60));

}  // namespace
