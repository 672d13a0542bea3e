/*
 * Drives the concrete levers against a one-engine test manager and checks what reaches the engine.
 * Every test binds a lever through the fixture, then moves it by setter, message or poll. Tests
 * that alter the global autoMixture put it back at the end, since it outlives the fixture.
 */
#include "core/subsystems/enginecontrol.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

class EngineControlTest : public ::testing::Test {
protected:
    // The link must point at the manager before a lever connects, because the engine is reached
    // through it.
    EngineControlTest() { link.engines = &single; }
    // Follows the order owner, description, messages, connection. The description must be read
    // before the later steps use its values, and prepareMessages is where a mixture lever takes
    // the automatic setting.
    void bind(CEngineControl& lever, const std::string& text = "<endo>\n") {
        lever.setOwner(&vehicle);
        readText(lever, text);
        lever.prepareMessages();
        lever.connect();
    }
    // The lever writes its reply into the same message, so the returned copy carries the answer.
    EventMessage set(CEngineControl& lever, const char* unit, const char* dataTag, double value) {
        EventMessage m = addressed(unit, dataTag);
        m.setRealValue(value);
        lever.receiveMessage(kMessageSetData, m.group, m);
        return m;
    }
    CTestEngine& engine() { return single.engines[0]; }

    ScopedTestVehicleLink link;
    CTestEngineManager single{1};
    CTestVehicle vehicle;
};

TEST_F(EngineControlTest, LockoutStopsThrottleKeysButNotItsMessage) {
    CThrottleControl throttle;
    bind(throttle, "<lock>\n<endo>\n");
    ASSERT_EQ(engine().attached.size(), 1u);
    throttle.increment();
    throttle.setFull();
    throttle.setValue(0.7f);
    // All three calls go through setValue, which the lockout stops.
    EXPECT_EQ(engine().throttle, 0.0);
    EXPECT_DOUBLE_EQ(set(throttle, "THRO", "thro", 0.6).realValue(), 0.6);
    throttle.setThrottleDirect(0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(engine().throttle), 0.4f);
    EXPECT_NE(bodyText(throttle, "levl").find("<lock>"), std::string::npos);
    throttle.releaseUserLockout();
    // The default step of 0.05 takes the throttle from 0.4 to 0.45.
    throttle.increment();
    EXPECT_FLOAT_EQ(static_cast<float>(engine().throttle), 0.45f);
}

TEST_F(EngineControlTest, OtherLeversIgnoreTheLockout) {
    CMixtureControl mixture;
    const int saved = autoMixture;
    autoMixture = 0;
    bind(mixture, "<lock>\n<endo>\n");
    // Thirty steps of 0.05 add up to 1.5, more than the whole range.
    for (int i = 0; i < 30; ++i) mixture.increment();
    EXPECT_EQ(engine().mixture, 1.0);  // stops at full
    CEngineAntiIce heat;
    bind(heat, "<lock>\n<endo>\n");
    for (int i = 0; i < 30; ++i) heat.increment();
    EXPECT_GT(engine().antiIce, 1.0);  // no clamp here
    autoMixture = saved;
}

TEST_F(EngineControlTest, TheCarbHeatKeyTogglesOffAndOn) {
    CEngineAntiIce heat;
    bind(heat);
    heat.toggleAntiIce();
    EXPECT_EQ(engine().antiIce, 1.0);
    heat.toggleAntiIce();
    EXPECT_EQ(engine().antiIce, 0.0);
    EXPECT_DOUBLE_EQ(set(heat, "CARB", "carb", 0.5).realValue(), 0.5);
}

TEST_F(EngineControlTest, PrimerQueuesAtMostFiveStrokesOfHalfAShotEach) {
    CPrimeControl primer;
    bind(primer);
    primer.addPrimeStrokes(9);
    EXPECT_EQ(primer.strokesPending(), 5);
    float step = 1.0f / 60.0f;
    int frames = 0;
    // The frame cap ends the loop if a stroke never finishes. Both conditions are needed, as the
    // last stroke is still running when the count reaches zero.
    while ((primer.strokesPending() > 0 || primer.strokePhase() != 0) && frames < 10000) {
        primer.poll(step);
        ++frames;
    }
    // Five shots of 0.5 are added up by the test engine.
    EXPECT_DOUBLE_EQ(engine().primer, 2.5);
    // About a second a stroke: 0.67 s out, 0.33 s in.
    EXPECT_NEAR(frames / 60.0, 5.0, 0.3);
    primer.addPrimeStrokes(-3);
    EXPECT_EQ(primer.strokesPending(), 0);
}

TEST_F(EngineControlTest, TheGovernorHoldsTheLeversRpm) {
    CPropellerControl prop;
    bind(prop, "<minr>\n1800\n<maxr>\n2700\n<endo>\n");
    prop.setLever(0.5);
    // Half of the 900 RPM span on top of 1800.
    EXPECT_EQ(prop.governedRpm(), 2250.0);
    engine().state = CEngineLink::kRunning;
    engine().rpm = 2000.0;
    const double blade = engine().blade;
    float step = 1.0f;
    prop.poll(step);
    EXPECT_LT(engine().blade, blade);  // below the target the blade fines off
    engine().rpm = 2600.0;
    const double fine = engine().blade;
    prop.poll(step);
    EXPECT_GT(engine().blade, fine);

    engine().state = CEngineLink::kOff;
    // Below the 0.05 feather threshold; auto feather is not set, so the lever alone causes it.
    prop.setLever(0.01);
    prop.poll(step);
    EXPECT_EQ(engine().feather, 1);
}

TEST_F(EngineControlTest, AutoMixtureSettingIsNormalised) {
    struct Case {
        int setting;
        int stored;
    };
    const int saved = autoMixture;
    for (const Case& c : {Case{1, 15}, Case{5, 11}, Case{25, 19}, Case{14, 14}, Case{0, 0}}) {
        // Must be set before bind, which normalises it without any poll.
        autoMixture = c.setting;
        CMixtureControl mixture;
        bind(mixture);
        EXPECT_EQ(autoMixture, c.stored) << c.setting;
        EXPECT_EQ(mixture.autoMode(), c.setting > 0 ? 1 : 0);
    }
    autoMixture = saved;
}

TEST_F(EngineControlTest, AMessageForAnotherEngineIsNotTaken) {
    CThrottleControl throttle;
    bind(throttle);
    EventMessage m = addressed("THRO", "thro");
    // Only the engine number is changed, so the refusal comes from that part of the address.
    m.setAddressPart(kAddressEngine, 2);
    m.setRealValue(0.9);
    throttle.receiveMessage(kMessageSetData, m.group, m);
    EXPECT_EQ(engine().throttle, 0.0);
}

}  // namespace
