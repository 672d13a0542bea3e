/*
 * Runs the simple jet, the car engine and the two table-driven turbines from fixture descriptions
 * and checks thrust, light-off, limits, cutoff, saved state and cloning. A typical test loads a
 * fixture with loadTurbine, which reads the text, attaches the vehicle and prepares the engine,
 * then sets levers or raw fields and lets stepEngine run model, damage and post-update in that
 * order. Two pieces of global state need care: the static surge counter, which a scoped guard puts
 * back, and gZylInstance, which the manager test replaces while reading. The description file test
 * also writes files into the current folder.
 */
#include "core/propulsion/tablejets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/simplejets.h"
#include "core/propulsion/turbineapu.h"
#include "core/propulsion/turboprop.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "core/propulsion/testing/turbinefixtures.h"
#include "core/propulsion/turbofan.h"
#include "support/testing/fatal_testing.h"

namespace {

// Puts the surge counter the model-B engines share back.
class ScopedSurgeCounter {
public:
    // The old value is saved in the initializer list, before the body overwrites the same static.
    explicit ScopedSurgeCounter(int value) : saved_(CJet_B_Engine::surgeCounter) { CJet_B_Engine::surgeCounter = value; }
    // Runs on an early return from a failed assertion too, so later tests find the counter as it
    // was.
    ~ScopedSurgeCounter() { CJet_B_Engine::surgeCounter = saved_; }

private:
    int saved_;
};

// Joins everything printed into one string with no separators, so has finds a piece of text
// anywhere and does not prove that it fills a line.
struct TableJetDebugText : CDebugTextTarget {
    void appendText(const char* text) override { all += text; }
    bool has(const std::string& line) const { return all.find(line) != std::string::npos; }
    std::string all;
};

// ---- simple jet and car ----

TEST(SimpleJet, MachAndAltitudeLossOfTheRatedThrust) {
    // The fractions apply to thrust already scaled by density. Mach 2 takes all of it, and Mach 3
    // is there to show that the loss stops at 0 instead of turning the thrust negative.
    struct Case {
        double altitude, mach, fractionOfDensityScaled;
    } cases[] = {{0.0, 0.0, 1.0}, {0.0, 2.0, 0.0}, {20000.0, 0.5, 0.6}, {0.0, 3.0, 0.0}};
    for (const Case& c : cases) {
        FakeEngineVehicle v;
        v.air.setAltitude(c.altitude);
        CEzJetEngine e;
        loadTurbine(e, "ezjet.ngn", &v);
        // The speed is set after loading because the engine works out the speed of sound from the
        // vehicle's air, here already moved to the case's altitude.
        v.velocity = SVector{0.0, 0.0, c.mach * e.getSpeedOfSound()};
        e.throttle = 0.5f;
        stepEngine(e, 0.02);
        // 3000 is the fixture's maximum thrust and 0.5 the throttle, so at sea level and at rest
        // the engine gives about 1500.
        const double densityScaled = 3000.0 * 0.5 * e.getDensityRatio();
        EXPECT_EQ(e.status, CEngine::RUNNING);
        EXPECT_NEAR(e.thrust, c.fractionOfDensityScaled * densityScaled, 0.05) << c.altitude << " " << c.mach;
        // Along the nose whatever the thrust axis says; the moment about the reference.
        EXPECT_NEAR(e.getForce().z, e.thrust, 1e-3);
        EXPECT_EQ(e.getForce().y, 0.0);
        // The moment has to be the arm from the reference point crossed with the force.
        EXPECT_NEAR(e.getMoment().y, crossProduct(e.bodyPosition, e.getForce()).y, 1e-6);
        EXPECT_EQ(e.fuelFlow, 0.0f);
    }
}

TEST(SimpleJet, StopsWithoutFuel) {
    FakeEngineVehicle v;
    RecordingFuelTap tap;
    CEzJetEngine e;
    loadTurbine(e, "ezjet.ngn", &v);
    e.attachFuelTap(&tap);
    e.throttle = 1.0f;
    stepEngine(e, 0.02);
    ASSERT_GT(e.thrust, 0.0f);
    // Fuel is checked on each step: one step without it takes the engine from thrust straight to
    // OFF, with no run-down.
    tap.fuel = false;
    stepEngine(e, 0.02);
    EXPECT_EQ(e.status, CEngine::OFF);
    EXPECT_EQ(e.thrust, 0.0f);
    EXPECT_EQ(e.getForce().z, 0.0);
    std::unique_ptr<CEngine> copy(e.clone());
    EXPECT_EQ(dynamic_cast<CEzJetEngine&>(*copy).maxThrust, 3000.0f);
}

// Fifty steps at part throttle must leave the rpm, thrust and status exactly as the setters put
// them; this class has no model of its own to move them.
TEST(CarEngine, NeverChangesWhatIsSetOnIt) {
    FakeEngineVehicle v;
    CCarEngine e;
    loadTurbine(e, "car.ngn", &v);
    e.setRpm(2500.0);
    e.setThrust(120.0);
    e.status = CEngine::RUNNING;
    e.throttle = 0.4f;
    stepEngine(e, 1.0);
    EXPECT_EQ(e.getRpm(), 2500.0);
    EXPECT_EQ(e.getThrust(), 120.0);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    std::unique_ptr<CEngine> copy(e.clone());
    ASSERT_NE(dynamic_cast<CCarEngine*>(copy.get()), nullptr);
    EXPECT_EQ(copy->maxRpm, 4000.0f);
}

// ---- model A ----

// A model-A engine lit and given time to spool up.
void startJetA(CJet_A_Engine& e, float throttle) {
    // The starter runs for 10 s at the throttle the engine already had, and the new throttle
    // applies only to the 20 s after it is released. Nothing here checks that the engine lit, so a
    // test that depends on it must look at the status.
    e.starterOn = 1;
    stepEngine(e, 10.0);
    e.starterOn = 0;
    e.throttle = throttle;
    stepEngine(e, 20.0);
}

TEST(TableJetA, LightsAfterItsDelayAndRuns) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    EXPECT_EQ(e.status, CEngine::OFF);
    e.starterOn = 1;
    // From the first step with fuel, igniter and enough air power, 0.5 s to light.
    int ready = -1, lit = -1;
    // At most 500 steps, or 10 s, and it ends with the step that lights the engine. Step numbers
    // are kept instead of times so that the delay can be counted in whole steps.
    for (int i = 0; i < 500 && lit < 0; ++i) {
        stepEngine(e, 0.02);
        // Both conditions are read after the step, so ready is the first step that ended with them
        // met.
        if (ready < 0 && e.combustion && e.coldAirPower > e.ignitionPower) ready = i;
        if (e.ignitionOn) lit = i;
        // The lighting step itself is left out, because lit has just been set and the status may
        // already have moved on from STARTING.
        if (ready >= 0 && lit < 0) {
            EXPECT_EQ(e.status, CEngine::STARTING);
        }
    }
    ASSERT_GE(ready, 0);
    // 0.5 s is 25 steps of 0.02 s. The tolerance lets the count be one step off either way, 24 to
    // 26.
    EXPECT_NEAR((lit - ready) * 0.02, 0.5, 0.021);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    startJetA(e, 1.0f);
    const float full = e.thrust;
    EXPECT_GT(full, 0.0f);
    e.throttle = 0.0f;
    stepEngine(e, 20.0);
    EXPECT_LT(e.thrust, full);
}

TEST(TableJetA, SpoolsStayWithinTheirRangeAndIttUnderItsCap) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    // Enormous air power and heating: the spools and ITT run into their limits.
    e.airToN1 = e.airToN2 = 100.0f;
    e.ittPerFuel = 1e6f;
    startJetA(e, 1.0f);
    EXPECT_LE(e.n1Speed, 1000.0f);
    EXPECT_LE(e.n2Speed, 1000.0f);
    // Exact equality is meant: the heating is so large that itt must sit on the cap, not merely
    // near it.
    EXPECT_EQ(e.itt, CJet_A_Engine::kMaxItt);
    EXPECT_NEAR(e.getItt(), 1832.33, 0.01);
    // And drags beyond any power: never below 0.
    e.n1Response = e.n2Response = 1000.0f;
    // With no air power only the drags are left, and the huge response would carry the speeds
    // below 0 in a single step if there were no lower limit.
    e.airToN1 = e.airToN2 = 0.0f;
    stepEngine(e, 1.0);
    EXPECT_GE(e.n1Speed, 0.0f);
    EXPECT_GE(e.n2Speed, 0.0f);
    EXPECT_GE(e.itt, e.getAirTemperature());
}

TEST(TableJetA, IdleLeverBelowCutoffCutsTheFuel) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    startJetA(e, 0.5f);
    ASSERT_EQ(e.status, CEngine::RUNNING);
    e.setIdle(0.05);  // threshold 0.1
    // Checked before any step, so the flag has to change in setIdle itself.
    EXPECT_EQ(e.cutoff, 1);
    // The lever is stored as a float, so the comparison needs 0.05f; the double 0.05 would not be
    // equal.
    EXPECT_EQ(e.getIdle(), 0.05f);
    // A minute for the spools to run down. OFF is expected only once they have almost stopped.
    stepEngine(e, 60.0);
    EXPECT_EQ(e.ignitionOn, 0);
    EXPECT_EQ(e.fuelOn, 0);
    EXPECT_LT(e.n1Speed + e.n2Speed, 1.0f);
    EXPECT_EQ(e.status, CEngine::OFF);
}

TEST(TableJetA, ReserveAndAccessoryLoadOperations) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    e.setApr(1);
    EXPECT_EQ(e.getApr(), 1);
    EXPECT_EQ(e.governor(CEngine::FUELFLOW)->reserve, 1);
    // The load need not start at 0, so the test measures the change from here.
    const float before = e.getGovernorSetValue();
    e.setGovernorSetValue(20.0f);
    e.setGovernorSetValue(20.0f);
    EXPECT_EQ(e.getGovernorSetValue(), before + 40.0f);
}

TEST(TableJetA, WithoutFuelPowerTableLightOffStillNeedsAirPower) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    // The engine holds this table by a raw pointer, so it is cleared after the delete; otherwise
    // the next step would read freed memory.
    delete e.fuelPowerFactor;
    e.fuelPowerFactor = nullptr;
    e.ignitionPower = 1e6f;  // more than the inlet ever gives
    e.starterOn = 1;
    stepEngine(e, 5.0);
    EXPECT_EQ(e.ignitionOn, 0);
    // Fuel and igniter are both present, so the air power alone is what holds the light-off back.
    EXPECT_EQ(e.combustion, 1);
    // The starter is still on, so lowering the threshold is the only change that can light the
    // engine.
    e.ignitionPower = 10.0f;
    stepEngine(e, 2.0);
    EXPECT_EQ(e.ignitionOn, 1);
}

TEST(TableJetA, SavedStateKeepsTheGovernorSoTheThrottleStillCounts) {
    FakeEngineVehicle v;
    CJet_A_Engine e;
    loadTurbine(e, "jeta.ngn", &v);
    startJetA(e, 0.3f);
    const std::string saved = writeToText(e, "levl");
    EXPECT_NE(saved.find("<i_n2>"), std::string::npos);
    CJet_A_Engine loaded;
    loadTurbine(loaded, "jeta.ngn", &v);
    // The fixture is read first for the design and its tables, and the saved state goes on top.
    // Reading the state must not drop the governor or its throttle table.
    readFromText(loaded, saved, "levl");
    EXPECT_FLOAT_EQ(loaded.n1Speed, e.n1Speed);
    ASSERT_NE(loaded.governor(CEngine::FUELFLOW), nullptr);
    ASSERT_NE(loaded.governor(CEngine::FUELFLOW)->throttleTable, nullptr);
    // The state was saved at 0.3, so a flow near 0.8 shows that the loaded engine follows the new
    // throttle and is not stuck at the saved one.
    loaded.throttle = 1.0f;
    stepEngine(loaded, 5.0);
    EXPECT_NEAR(loaded.fuelFlow, 0.8, 0.05);  // the throttle table's full-throttle command
}

TEST(TableJetA, ZeroTimeStepLeavesTheGovernedFlowAlone) {
    FakeEngineVehicle v;
    CJet_A_Engine a;
    loadTurbine(a, "jeta.ngn", &v);
    CJet_B_Engine b;
    loadTurbine(b, "jetb.ngn", &v);
    for (CEngine* e : {static_cast<CEngine*>(&a), static_cast<CEngine*>(&b)}) {
        e->throttle = 0.5f;
        stepEngine(*e, 1.0);
        const double flow = e->governor(CEngine::FUELFLOW)->flow;
        e->setTimeStep(0.0f);
        // Called directly because stepEngine divides the seconds by the step length and could not
        // run with 0. Any rate the model divides by the step would show up as a changed flow or a
        // value that is not finite.
        e->updateModel();
        EXPECT_EQ(e->governor(CEngine::FUELFLOW)->flow, flow) << e->getTypeTag();
        EXPECT_TRUE(std::isfinite(e->getFuelFlow()));
    }
}

TEST(TableJetA, IttUnitIsReadByName) {
    const struct {
        const char* word;
        int unit;
    } cases[] = {{"RANKINE", 0}, {"KELVIN", 1}, {"FAHRENHEIT", 2}, {"CELSIUS", 3}};
    for (const auto& c : cases) {
        // No vehicle and no prepare: reading the tag is enough to set the unit.
        CJet_A_Engine e;
        readFromText(e, std::string("<bgno>\n<ittU>\n") + c.word + "\n<endo>\n");
        EXPECT_EQ(e.ittUnit, c.unit) << c.word;
        std::unique_ptr<CEngine> copy(e.clone());
        EXPECT_EQ(dynamic_cast<CJet_A_Engine&>(*copy).ittUnit, c.unit);
    }
}

TEST(TableJetA, MissingVehicleIsFatalAtPrepare) {
    // An engine can be built without a vehicle, but prepare needs one and must stop with the
    // class's own message.
    CJet_A_Engine a;
    EXPECT_FATAL(a.prepare(), "CJet_A_Engine: Unknown Parent");
    CJet_B_Engine b;
    EXPECT_FATAL(b.prepare(), "CJet_B_Engine: Unknown Parent");
}

// ---- model B ----

TEST(TableJetB, FuelFlowIsStoredPerHour) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    loadTurbine(e, "jetb.ngn", &v);
    e.setFuelFlow(0.5);
    EXPECT_DOUBLE_EQ(e.getFuelFlow(), 0.5);
    TableJetDebugText lines;
    e.printDebugInfo(lines);
    // The debug text shows the stored hourly value, 0.5 * 3600, not what getFuelFlow returns.
    EXPECT_TRUE(lines.has("Fuelflow: 1800.000000"));
}

TEST(TableJetB, StartsOnItsStarterAirAndLightsAboveIgnitionN2) {
    FakeEngineVehicle v;
    RecordingFuelTap tap;
    CJet_B_Engine e;
    loadTurbine(e, "jetb.ngn", &v);
    e.attachFuelTap(&tap);
    e.starterOn = 1;
    // Five steps, too few for the starter air to bring N2 up to the ignition speed.
    stepEngine(e, 0.1);
    EXPECT_EQ(e.ignitionOn, 0);  // N2 still below 15 %
    stepEngine(e, 5.0);
    EXPECT_EQ(e.ignitionOn, 1);
    e.starterOn = 0;
    e.throttle = 1.0f;
    stepEngine(e, 20.0);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    EXPECT_GT(e.thrust, 0.0f);
    EXPECT_NEAR(e.epr, e.thrust * 0.0005, 1e-4);
    // The field is hourly, so this would be off by a factor of 3600 if the raw value were handed
    // to the tap.
    EXPECT_NEAR(tap.lastFlow, e.getFuelFlow(), 1e-9);  // the tap is given lbm/s
    EXPECT_GE(e.itt, e.getAirTemperature());
}

TEST(TableJetB, EprIsZeroWithoutThrust) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    loadTurbine(e, "jetb.ngn", &v);
    stepEngine(e, 1.0);
    EXPECT_EQ(e.thrust, 0.0f);
    EXPECT_EQ(e.epr, 0.0f);
}

TEST(TableJetB, TestModeThreeSurgesBetweenThreeQuartersAndHalf) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    loadTurbine(e, "jetb.ngn", &v);
    e.testMode = 3;
    e.throttle = 1.0f;
    e.n2Speed = 0.0f;
    for (int counter = 1; counter <= 20; ++counter) {
        ScopedSurgeCounter surge(counter);  // steps down to counter - 1 before use
        // 100 leaves 4 when divided by 8 and 200 leaves 0, so the result alternates: counter 1
        // gives k = 0 and 0.75, counter 2 gives 100 and 0.5, counter 3 gives 200 and 0.75.
        const long long k = static_cast<long long>((counter - 1) * 100.0);
        EXPECT_EQ(e.governingThrottle(), k % 8 == 0 ? 0.75f : 0.5f) << counter;
    }
    ScopedSurgeCounter wraps(0);
    e.governingThrottle();
    // Stepping down from 0 goes round to 100 and never to -1.
    EXPECT_EQ(CJet_B_Engine::surgeCounter, 100);
}

TEST(TableJetB, SurgeWithoutASecondValueEndsAtOnce) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    loadTurbine(e, "jetb.ngn", &v);
    ScopedSurgeCounter surge(9);  // 8 x 100 is a multiple of 8: no surge on top
    e.testMode = 86;
    // With no second value there is nothing left of the surge: the governor sees a closed throttle
    // and the flame goes out in the same call.
    e.testValue2 = 0.0f;
    e.ignitionOn = 1;
    e.timeStep = 0.02f;
    EXPECT_EQ(e.governingThrottle(), 0.0f);  // mode 1
    EXPECT_EQ(e.ignitionOn, 0);
}

TEST(TableJetB, CutoffGateHoldsTheThrottleUntilOpened) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    readFromText(e, turbineFixture("jetb.ngn"));
    // Read on top of the fixture and before prepare, which is why loadTurbine, with its prepare
    // built in, is not used here.
    readFromText(e, "<bgno>\n<%tco>\n0.1\n<%tmx>\n0.9\n<endo>\n");
    e.setVehicle(&v);
    e.prepare();
    e.throttle = 0.0f;
    stepEngine(e, 0.02);
    // The engine's own throttle field is rewritten, so the lever itself is held at the lower stop
    // and not just the value the governor sees.
    EXPECT_FLOAT_EQ(e.throttle, 0.1f);
    e.throttle = 1.0f;
    stepEngine(e, 0.02);
    EXPECT_FLOAT_EQ(e.throttle, 0.9f);
    // Opening the gate removes the lower stop, and a throttle of 0 then counts as fuel cutoff.
    e.cutoffGateOpen = 1;
    e.throttle = 0.0f;
    stepEngine(e, 0.02);
    EXPECT_EQ(e.throttle, 0.0f);
    EXPECT_EQ(e.cutoff, 1);
}

TEST(TableJetB, PropellerShaftWithoutOverspeedTagStaysStill) {
    FakeEngineVehicle v;
    CJet_B_Engine e;
    std::string text = turbineFixture("jetb.ngn");
    const std::string prop = turbineFixture("turboprop.ngn");
    const auto from = prop.find("\t<prop>");
    const auto to = prop.rfind("<endo>");
    // The propeller block has to go inside the outer block, so it is placed before the last endo.
    // Searching from the end matters because nested blocks close with the same tag.
    text.insert(text.rfind("<endo>"), prop.substr(from, to - from));
    readFromText(e, text);
    e.setVehicle(&v);
    e.prepare();
    ASSERT_NE(e.getPropeller(), nullptr);
    EXPECT_EQ(e.gateLock, 1);
    e.quickStart();
    e.throttle = 1.0f;
    stepEngine(e, 5.0);
    EXPECT_GT(e.power, 0.0f);
    // Power above 0 shows that the engine is running, so the still shaft is not just the result of
    // a failed start.
    EXPECT_EQ(e.rpm, 0.0f);
}

TEST(TurbineFiles, DescriptionFileNamesStayInTheProgramFolder) {
    // A turbofan whose whole design comes from its description file.
    std::filesystem::create_directories("world");
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before an engine reads them.
        std::ofstream("world/fan.ngn") << turbineFixture("turbofan.ngn");
        std::ofstream("outside.ngn") << turbineFixture("turbofan.ngn");
    }
    CTurbofanEngine inside;
    readFromText(inside, "<bgno>\n<ngnf>\nfan.ngn\n<endo>\n");
    EXPECT_EQ(inside.designTt4, 3000.0f);
    CEzJetEngine outside;
    readFromText(outside, "<bgno>\n<ngnf>\n..\\outside.ngn\n<maxt>\n5\n<endo>\n");
    EXPECT_TRUE(outside.name.isEmpty());  // the file was there, but outside the program folder
    // Refusing the file does not stop the reading: the maxt tag after it still counts.
    EXPECT_EQ(outside.maxThrust, 5.0f);
}

TEST(TurbineManager, EveryTurbineTagMakesItsClassThroughTheManager) {
    CZylInstance registry;
    registry.registerClass(category::engn, makeTag("engC"), &newObject<CCarEngine>);
    registry.registerClass(category::engn, makeTag("Tprp"), &newObject<CTurbopropEngine>);
    registry.registerClass(category::engn, makeTag("Tfan"), &newObject<CTurbofanEngine>);
    registry.registerClass(category::engn, makeTag("eZnJ"), &newObject<CEzJetEngine>);
    registry.registerClass(category::engn, makeTag("Tapu"), &newObject<CTurbineAPU>);
    registry.registerClass(category::engn, makeTag("JetA"), &newObject<CJet_A_Engine>);
    registry.registerClass(category::engn, makeTag("JetB"), &newObject<CJet_B_Engine>);
    // The manager finds engine classes through this global, so the test's registry takes its place
    // for the read.
    CZylInstance* previous = gZylInstance;
    gZylInstance = &registry;
    struct Case {
        const char* tag;
        const char* fixture;
    } cases[] = {{"Tfan", "turbofan.ngn"}, {"Tprp", "turboprop.ngn"}, {"Tapu", "apu.ngn"}, {"eZnJ", "ezjet.ngn"},
                 {"engC", "car.ngn"},      {"JetA", "jeta.ngn"},      {"JetB", "jetb.ngn"}};
    std::string text = "<bgno>\n";
    for (const Case& c : cases) text += std::string("<engn>\n") + c.tag + " Engine\n" + turbineFixture(c.fixture);
    text += "<endo>\n";
    FakeEngineVehicle v;
    CEngineManager manager;
    readFromText(manager, text);
    // Put back before the first assertion, since a failed ASSERT returns at once and would leave
    // the global pointing at a destroyed local.
    gZylInstance = previous;
    ASSERT_EQ(manager.getEngineCount(), 7);
    manager.setEngineVehicle(&v);
    manager.prepare();
    for (int i = 0; i < 50; ++i) manager.updateEngines(0.02f);
    for (int i = 0; i < 7; ++i) {
        // The manager counts engines from 1 while cases counts from 0.
        const auto* e = dynamic_cast<const CEngine*>(manager.getEngine(i + 1));
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->getTypeTag(), cases[i].tag);
    }
    std::unique_ptr<CVehiclePart> copy(manager.clone());
    ASSERT_NE(copy, nullptr);
}

}  // namespace
