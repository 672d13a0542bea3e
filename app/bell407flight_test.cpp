// The sample helicopter with its engine and drive-train indicator unit: the situation loads
// and connects the unit to the turboshaft without a fatal stop, and the unit shows what the
// engine's gauges indicate.
#include <gtest/gtest.h>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"
#include "cockpit/gauges/bell407indicators.h"
#include "core/base/framestep.h"
#include "core/flight/helicopter.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/systems/fueltanks.h"
#include "core/vehsfx/unifiedsfx.h"
#include "platform/random.h"
#include "support/tag.h"

namespace {

class IndicatorUnitFlight : public ProgramDataFlight {
protected:
    IndicatorUnitFlight() : ProgramDataFlight({"world", "models", "art"}) {}
    void SetUp() override {
        platform::seedRandom(1);
        registerTurbineSoundSets();
        installVehicleParts();
        ProgramDataFlight::SetUp();
        previousFrameStep_ = frameStep;
        situation->resetWorld(true);
        situation->loadSituationFile("zylrotor", nullptr);
        frameStep = 65536 / 60;
        heli = dynamic_cast<CHelicopter*>(userVehicle());
    }
    // Starts the turboshaft at full throttle and flies the given number of 1/60 s frames.
    void startAndRun(int frames) {
        auto* engines = dynamic_cast<CEngineManager*>(heli->engineManager());
        ASSERT_NE(engines, nullptr);
        engines->startAllAtOnce();
        heli->onThrottleFull();
        run(frames);
    }
    void run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            heli->readControls();
            heli->beforeSimulate();
            heli->simulateFrameFor(1.0 / 60.0);
            heli->afterSimulate();
        }
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
        frameStep = previousFrameStep_;
    }
    // A value the vehicle's subsystems answer under a unit id and data tag (none: the plain value).
    EventMessage ask(const char* unitId, const char* dataTag) {
        EventMessage message;
        message.setRealValue(0.0);
        if (dataTag) message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        message.group = makeTag(unitId);
        heli->receiveMessage(kMessageGetData, message.group, message);
        return message;
    }

    CHelicopter* heli = nullptr;
    std::int32_t previousFrameStep_ = 0;
};

}  // namespace

TEST_F(IndicatorUnitFlight, TheUnitFollowsTheTurboshaftsGauges) {
    ASSERT_NE(heli, nullptr);
    startAndRun(120);
    const EventMessage shown = ask("x407", "sNG_");
    auto* unit = dynamic_cast<C407DigitalIndicators*>(shown.responder);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(unit->engine1, nullptr);
    for (int i = 0; i < C407DigitalIndicators::kIndicatorCount; ++i) {
        ASSERT_NE(unit->indicators[i].source, nullptr) << i;
        EXPECT_NE(unit->indicators[i].source->responder, nullptr) << i;
    }
    const EventMessage gasProducer = ask("_N1_", nullptr);
    ASSERT_NE(gasProducer.responder, nullptr);
    EXPECT_GT(gasProducer.realValue(), 10.0) << "the started turboshaft's gas producer turns";
    EXPECT_NEAR(shown.realValue(), gasProducer.realValue(), 0.02 * gasProducer.realValue());
    // Rotor speed comes from the main rotor's subsystem, in percent of its rated speed.
    const EventMessage rotor = ask("x407", "sNR_");
    const EventMessage mainRotor = ask("rtrs", "%RPM");
    ASSERT_NE(mainRotor.responder, nullptr);
    EXPECT_GT(mainRotor.realValue(), 10.0) << "the rotor turns";
    EXPECT_NEAR(rotor.realValue(), mainRotor.realValue(), 0.02 * mainRotor.realValue());
}

// The fuel, electrical and transmission readouts show the cell, the generator and the rotor's
// drive as the running helicopter has them, inside the unit's own limits.
TEST_F(IndicatorUnitFlight, TheFuelElectricalAndTransmissionReadoutsFollowTheirSubsystems) {
    ASSERT_NE(heli, nullptr);
    auto* fuel = dynamic_cast<CFuelManager*>(heli->fuelManager());
    ASSERT_NE(fuel, nullptr);
    const double loaded = fuel->getQuantityPounds();
    EXPECT_NEAR(loaded, 240.0, 1e-6) << "40 of the cell's 127 gallons";
    startAndRun(600);
    EXPECT_GT(ask("_N1_", nullptr).realValue(), 50.0) << "the turboshaft runs with the cell feeding";
    for (const char* readout : {"sFQT", "dFQT"}) {
        const float pounds = ask("x407", readout).realValue();
        EXPECT_NEAR(pounds, fuel->getQuantityPounds(), 5.0) << readout;
    }
    EXPECT_NEAR(ask("x407", "sFPS").realValue(), 12.0, 0.5) << "the boost pump's pressure";
    const float generatorLoad = ask("x407", "sAMP").realValue();
    EXPECT_NEAR(generatorLoad, ask("amps", nullptr).realValue(), 0.5);
    EXPECT_GT(generatorLoad, 1.0) << "the generator carries the bus";
    EXPECT_LT(generatorLoad, 200.0);
    const float rotorPercent = ask("rtrs", "%RPM").realValue();
    EXPECT_NEAR(ask("x407", "sXOP").realValue(), 0.5 * rotorPercent, 0.05 * rotorPercent);
    const float oilTemperature = ask("x407", "sXOT").realValue();
    EXPECT_GT(oilTemperature, 15.5f) << "warming from the day's 15 C with the rotor's power";
    EXPECT_LT(oilTemperature, 150.0f);
    for (const char* tag : {"sFQT", "sFPS", "sAMP", "sXOP", "sXOT"}) {
        const int index = C407DigitalIndicators::indicatorOf(makeTag(tag));
        ASSERT_GE(index, 0) << tag;
        auto* unit = dynamic_cast<C407DigitalIndicators*>(ask("x407", tag).responder);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->indicators[index].state, S407Indicator::kNormal) << tag;
    }
}
