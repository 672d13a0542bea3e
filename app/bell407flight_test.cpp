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
    auto* engines = dynamic_cast<CEngineManager*>(heli->engineManager());
    ASSERT_NE(engines, nullptr);
    engines->startAllAtOnce();
    heli->onThrottleFull();
    for (int frame = 0; frame < 120; ++frame) {
        heli->readControls();
        heli->beforeSimulate();
        heli->simulateFrameFor(1.0 / 60.0);
        heli->afterSimulate();
    }
    const EventMessage shown = ask("x407", "sNG_");
    auto* unit = dynamic_cast<C407DigitalIndicators*>(shown.responder);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(unit->engine1, nullptr);
    for (int i = 0; i < C407DigitalIndicators::kIndicatorCount; ++i) {
        if (unit->indicators[i].source) {
            EXPECT_NE(unit->indicators[i].source->responder, nullptr) << i;
        }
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
