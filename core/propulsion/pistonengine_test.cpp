/*
 * Builds piston engines from short tagged texts, steps them against a fake vehicle and checks the
 * resulting flows, torque, speed, wear and debug text. A test using engineFrom gets a prepared
 * engine and then writes fields such as rpm and throttle directly before the first step. Bench
 * repeats the model, damage and post updates at 50 Hz, while tests of a single quantity call one
 * update alone. SampleEngine runs a complete engine with its propeller from files in a temporary
 * folder.
 */
#include "core/propulsion/pistonengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"
#include "core/propulsion/propeller.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "platform/testing/temp_folder.h"

namespace {

// Puts the shared rough-running counter back.
class ScopedRoughCounter {
public:
    ScopedRoughCounter() : saved_(CPlaneEngine::roughCounter) { CPlaneEngine::roughCounter = 0; }
    ~ScopedRoughCounter() { CPlaneEngine::roughCounter = saved_; }

private:
    int saved_;
};

// One engine stepped at 50 Hz against a vehicle at rest at sea level on a standard day.
struct Bench {
    FakeEngineVehicle vehicle;
    std::unique_ptr<CPlaneEngine> engine;
    void run(double seconds) {
        // The step count is truncated: 0.02 s gives exactly one step, which tests use to look at
        // the first step, and 1 s gives 50.
        for (int i = 0; i < static_cast<int>(seconds * 50.0); ++i) {
            engine->setTimeStep(0.02f);
            engine->updateModel();
            engine->updateDamage();
            engine->postUpdate();
        }
    }
};

std::unique_ptr<CPlaneEngine> engineFrom(const std::string& body, FakeEngineVehicle* vehicle) {
    auto e = std::make_unique<CPlaneEngine>();
    readFromText(*e, "<bgno>\n" + body + "<endo>\n");
    // The vehicle is attached before prepare runs, and the caller keeps ownership of it.
    e->setVehicle(vehicle);
    e->prepare();
    return e;
}

TEST(PistonEngine, BuiltInCombustionCurve) {
    ScopedRoughCounter counter;
    FakeEngineVehicle v;
    // air flow 0.125 lb/s at full throttle; fuel flow set through the mixture
    struct Case {
        double ratio;
        double combustion;
    } cases[] = {{1.0 / 12.0, 0.9826}, {1.0 / 25.0, 0.6489}, {1.0 / 11.0, 0.96504}, {1.0 / 40.0, 0.0}};
    for (const Case& c : cases) {
        auto e = engineFrom("<ffsc>\n30\n<irpm>\n600\n<mrpm>\n2700\n<ignr>\n3\n", &v);
        e->throttle = 1.0f;
        e->rpm = 2001.0f;  // off the rough-running misfire beat
        // The fuel to air ratio comes out as mixture / 11, so 1/25 needs a mixture of 0.44 and
        // 1/11 is full rich at 1.0.
        e->mixture = static_cast<float>(c.ratio * 11.0);
        e->setTimeStep(0.02f);
        e->updateModel();
        EXPECT_NEAR(e->fuelAirRatio, c.ratio, 1e-6);
        EXPECT_NEAR(std::fabs(e->combustion), c.combustion, 2e-4) << 1.0 / c.ratio;
    }
}

TEST(PistonEngine, FuelScheduleIsPerHourAndAirIsFifteenTimesFuel) {
    FakeEngineVehicle v;
    // 30 an hour / 3600 = 0.008333 a second, and 15 times that is 0.125 of air; idle 3.6 gives
    // 0.001 of fuel and 0.015 of air.
    auto e = engineFrom("<ffsc>\n30\n<idle>\n3.6\n", &v);
    EXPECT_NEAR(e->fullFuelFlow, 0.008333, 1e-6);
    EXPECT_NEAR(e->maxAirFlow, 0.125, 1e-6);
    EXPECT_NEAR(e->idleAirFlow, 0.015, 1e-6);
}

TEST(PistonEngine, OneMagnetoGivesNineTenthsOfTheTorque) {
    ScopedRoughCounter counter;
    FakeEngineVehicle v;
    float torque[2];
    for (int magnetos : {1, 3}) {
        auto e = engineFrom("<ffsc>\n30\n<irpm>\n600\n<hpaf>\n<bgno>\n<fmt1>\n0 0\n1 1000\n<endf>\n<endo>\n", &v);
        e->igniters = magnetos;
        e->throttle = 1.0f;
        e->rpm = 2000.0f;
        e->setTimeStep(0.02f);
        e->updateModel();
        // The comparison is the index: one magneto fills slot 0, both fill slot 1.
        torque[magnetos == 3] = e->indicatedTorque;
    }
    EXPECT_GT(torque[1], 0.0f);
    EXPECT_NEAR(torque[0] / torque[1], 0.9, 1e-6);
}

TEST(PistonEngine, MagnetosOffTheEngineBrakesAndStops) {
    ScopedRoughCounter counter;
    Bench b;
    b.engine = engineFrom("<ffsc>\n30\n<irpm>\n600\n", &b.vehicle);
    b.engine->rpm = 1000.0f;
    b.engine->igniters = 0;
    b.run(0.02);
    EXPECT_EQ(b.engine->combustion, 0.0f);
    EXPECT_EQ(b.engine->ignitionOn, 0);
    EXPECT_FLOAT_EQ(b.engine->indicatedTorque, -150.0f);
    EXPECT_EQ(b.engine->getStatus(), CEngine::STOPPING);
    b.run(5);
    EXPECT_EQ(b.engine->getStatus(), CEngine::OFF);
}

TEST(PistonEngine, StarterCranksTowardStarterRpm) {
    Bench b;
    b.engine = engineFrom("<ffsc>\n30\n<irpm>\n600\n<srpm>\n300\n", &b.vehicle);
    b.engine->starterOn = 1;
    b.run(1.0);
    EXPECT_EQ(b.engine->getStatus(), CEngine::STARTING);
    // Each 0.02 s step closes 2% of the gap to 300 rpm, so 0.98^50 = 0.364 of it remains after 50
    // steps and the speed is about 190.8 rpm.
    EXPECT_NEAR(b.engine->rpm, 300.0 * (1.0 - std::pow(0.98, 50)), 0.5);
}

TEST(PistonEngine, ClosedThrottleWithoutIdleFlowHasNoMixtureRatherThanNaN) {
    Bench b;
    b.engine = engineFrom("<ffsc>\n30\n<irpm>\n600\n<ignr>\n3\n", &b.vehicle);
    b.engine->rpm = 800.0f;
    // With no idle entry the air flow is zero here, and fuel over air would be 0/0. A NaN would
    // stay in the integrated rpm for good.
    b.engine->throttle = 0.0f;
    b.run(0.1);
    EXPECT_EQ(b.engine->fuelAirRatio, 0.0f);
    EXPECT_FALSE(std::isnan(b.engine->rpm));
    EXPECT_FALSE(std::isnan(b.engine->egt));
}

TEST(PistonEngine, QuickStartGivesRunningConditions) {
    FakeEngineVehicle v;
    auto e = engineFrom("<mrpm>\n2700\n", &v);
    e->quickStart();
    EXPECT_EQ(e->ignitionOn, 1);
    EXPECT_EQ(e->igniters, 3);
    EXPECT_FLOAT_EQ(e->rpm, 2700.0f);
    EXPECT_FLOAT_EQ(e->oilTemperature, 101.0f);
}

TEST(PistonEngine, TurboNormalisedEngineBreathesItsCriticalAltitudeAir) {
    FakeEngineVehicle v;
    auto e = engineFrom("<ffsc>\n30\n<irpm>\n600\n<bost>\n12000\n29.92\n", &v);
    EXPECT_NEAR(e->boostFactor, 29.92 * 70.7214 / 2116.2, 1e-6);
    // Below the critical altitude the engine's own air is held at 12000, whether the vehicle is at
    // 0 or 5000; above it the vehicle's altitude passes through, as 15000 does.
    for (double altitude : {0.0, 5000.0}) {
        v.air.setAltitude(altitude);
        e->setTimeStep(0.02f);
        e->updateModel();
        EXPECT_DOUBLE_EQ(e->air.getAltitude(), 12000.0);
    }
    v.air.setAltitude(15000.0);
    e->updateModel();
    EXPECT_DOUBLE_EQ(e->air.getAltitude(), 15000.0);
}

class SampleEngine : public ::testing::Test {
protected:
    void SetUp() override {
        copySampleEngineFiles();
        b.engine = makePistonEngineThroughRegistry();
        ASSERT_NE(b.engine, nullptr);
        readFromText(*b.engine, "<bgno>\n<ngnf>\nzylhawk.ngn\n<endo>\n");
        b.engine->setVehicle(&b.vehicle);
        b.engine->prepare();
    }
    // Cranks for 150 steps at a tenth of throttle, then releases the starter for 250 more, so the
    // engine has to keep turning by its own combustion.
    void start() {
        b.engine->igniters = 3;
        b.engine->throttle = 0.1f;
        b.engine->starterOn = 1;
        b.run(3.0);
        b.engine->starterOn = 0;
        b.run(5.0);
    }
    // The order matters: the folder exists before it is made current, and members are destroyed in
    // reverse, so the engine goes first and the folder last.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedRoughCounter counter;
    Bench b;
};

TEST_F(SampleEngine, StartsOnTheStarterWithBothMagnetos) {
    ASSERT_NE(b.engine->getPropeller(), nullptr);
    EXPECT_EQ(b.engine->getPropeller()->blades, 2);
    EXPECT_FLOAT_EQ(b.engine->ratedPower, 160.0f);
    start();
    EXPECT_EQ(b.engine->getStatus(), CEngine::RUNNING);
    EXPECT_GT(b.engine->rpm, 600.0f);
    EXPECT_LT(b.engine->rpm, 1400.0f);
    b.engine->throttle = 0.0f;
    b.run(10.0);
    EXPECT_EQ(b.engine->getStatus(), CEngine::RUNNING);  // idles at closed throttle
}

TEST_F(SampleEngine, FullThrottleStaticRpmAndRatedPower) {
    start();
    b.engine->throttle = 1.0f;
    b.run(20.0);
    EXPECT_GE(b.engine->rpm, 2300.0f);
    EXPECT_LE(b.engine->rpm, 2420.0f);
    EXPECT_GT(b.engine->getThrust(), 300.0f);
    // The static run settles well short of 2700, so that speed is forced and a single model step
    // recomputes the power there, before the propeller's load can pull it down.
    b.engine->rpm = 2700.0f;
    b.engine->setTimeStep(0.02f);
    b.engine->updateModel();
    EXPECT_NEAR(b.engine->getBrakePower(), 160.0, 5.0);
    // about 10 gal/h at full power
    EXPECT_NEAR(b.engine->fuelFlow * 3600.0 / 6.0, 10.0, 0.5);
}

TEST_F(SampleEngine, ClimbsAtAboutTwentyFiveHundredRpmAtSeventyFourKnots) {
    start();
    b.engine->throttle = 1.0f;
    // 74 x 1.689 = 125 ft/s along z. The forward speed unloads the propeller, so the engine
    // settles faster than in the static run.
    b.vehicle.velocity = SVector{0, 0, 74 * 1.689};
    b.run(20.0);
    EXPECT_NEAR(b.engine->rpm, 2500.0f, 60.0f);
}

TEST_F(SampleEngine, SavedStateRoundTrips) {
    start();
    b.engine->throttle = 0.6f;
    b.run(2.0);
    const std::string saved = writeToText(*b.engine, "levl");
    auto back = makePistonEngineThroughRegistry();
    // The configuration is read first and the saved state second, so the saved values land on top
    // of the configured ones.
    readFromText(*back, "<bgno>\n<ngnf>\nzylhawk.ngn\n<endo>\n");
    readFromText(*back, saved, "levl");
    EXPECT_FLOAT_EQ(back->rpm, b.engine->rpm);
    EXPECT_FLOAT_EQ(back->throttle, 0.6f);
    EXPECT_EQ(back->status, CEngine::RUNNING);
    EXPECT_EQ(back->igniters, 3);
    EXPECT_EQ(back->ignitionOn, 1);
}

}  // namespace

namespace {

TEST(PistonEngine, SustainedNegativeGStarvesTheEngineAndItsOil) {
    ScopedRoughCounter counter;
    Bench b;
    b.engine = engineFrom(
        "<ffsc>\n44\n<idle>\n6\n<irpm>\n600\n<nGt_>\n2\n<ignr>\n3\n"
        "<hpaf>\n<bgno>\n<fmt1>\n0 0\n0.2 200\n<endf>\n<endo>\n"
        "<oilp>\n<bgno>\n<fmt1>\n0 0\n3000 80\n<endf>\n<endo>\n",
        &b.vehicle);
    b.engine->rpm = 2000.0f;
    b.engine->throttle = 1.0f;
    b.engine->oilPressure = 60.0f;
    b.engine->oilTemperature = 150.0f;
    b.vehicle.loadFactor = -1.5;
    b.run(0.02);
    EXPECT_LT(b.engine->negativeGFilter, 0.0f);
    EXPECT_NEAR(b.engine->oilPressure, 60.0f * (1.0f - 0.02f), 1e-3);  // target 0 at rate 1
    // The first step only has to turn the filter negative; 50 more bring it to -1, where
    // combustion is gone although throttle and magnetos are still on.
    b.run(1.0);
    EXPECT_FLOAT_EQ(b.engine->negativeGFilter, -1.0f);
    EXPECT_EQ(b.engine->combustion, 0.0f);  // level 1: no combustion at all
}

TEST(PistonEngine, WearTablesTakeLifeWhateverTheStatus) {
    FakeEngineVehicle v;
    auto e = engineFrom("<dmge>\n<bgno>\n<perd>\n2\n<endo>\n<dRpm>\n<bgno>\n<fmt1>\n0 2\n3000 2\n<endf>\n<endo>\n", &v);
    e->setTimeStep(10.0f);
    e->updateDamage();
    // The period of 2 is in hours, 7200 s. The table is flat at 2, so 10 s costs 20 s of life with
    // the engine off; the second 10 s costs 20 plus 10 for running, 50 in total.
    EXPECT_NEAR(e->wear.lifeLeft.seconds(), 7200.0 - 20.0, 1e-3);
    e->status = CEngine::RUNNING;
    e->updateDamage();
    EXPECT_NEAR(e->wear.lifeLeft.seconds(), 7200.0 - 50.0, 1e-3);  // plus the running wear
}

TEST(PistonEngine, DebugTextListsTheEngineThenItsPropeller) {
    struct Lines : CDebugTextTarget {
        std::string text;
        void appendText(const char* line) override { text += line; }
    } lines;
    FakeEngineVehicle v;
    auto e = engineFrom("<ffsc>\n30\n<prop>\n<bgno>\n<endo>\n", &v);
    e->printDebugInfo(lines);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(lines.text.rfind("PlaneEngine", 0), 0u) << lines.text;
    EXPECT_NE(lines.text.find("State: OFF"), std::string::npos);
    EXPECT_NE(lines.text.find("Air Temp: 59.0F 518.7R"), std::string::npos);
    EXPECT_NE(lines.text.find("Throttle: 0.00"), std::string::npos);
    EXPECT_LT(lines.text.find("Igniter: 0"), lines.text.find("-- Propeller --"));
    EXPECT_NE(lines.text.find("Qff: 0.000"), std::string::npos);
}

}  // namespace
