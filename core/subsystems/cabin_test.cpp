#include "core/subsystems/cabin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// A vehicle in air of a temperature the test sets.
class CCabinTestVehicle : public CTestVehicle {
public:
    double outsideTemperature() const override { return outside; }
    double totalTemperature() const override { return total; }
    double outside = 20.0;
    double total = 25.0;
};

class TempControlTest : public ::testing::Test {
protected:
    // The heater asks its owner for the outside air, so the owner is set before any test runs.
    TempControlTest() { heater.setOwner(&vehicle); }
    void pollHeater(float dt) { heater.poll(dt); }
    CCabinTestVehicle vehicle;
    CTempControl heater;
};

TEST_F(TempControlTest, DefaultsAndTheRateIsGivenPerMinute) {
    EXPECT_EQ(heater.getHardware(), hardware::OTHER);
    EXPECT_FLOAT_EQ(heater.target(), 70.0f);
    EXPECT_FLOAT_EQ(heater.ductGoal(), 70.0f);
    EXPECT_FLOAT_EQ(heater.rate(), 0.066f);
    readText(heater, "<rate>\n6\n<endo>\n");
    // 6 per minute divided by 60 is 0.1 per second.
    EXPECT_FLOAT_EQ(heater.rate(), 0.1f);
    heater.prepareMessages();
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 20.0f);
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 20.0f);
}

TEST_F(TempControlTest, TheDuctIsDrivenPastTheTargetTenTimesAsFastAsTheCabin) {
    readText(heater, "<rate>\n60\n<endo>\n");  // 1 °F/s
    heater.prepareMessages();
    // Placing both at 60 leaves a gap of 10 to the default target of 70, from which the numbers
    // below follow.
    sendReal(heater, kMessageSetData, "temp", "temp", 60.0);
    sendReal(heater, kMessageSetData, "temp", "duct", 60.0);
    pollHeater(1.0f);
    // The goal is 70 + 2 × (70 − 60) = 90. In one second the cabin gains 1 and the duct gains 10.
    EXPECT_FLOAT_EQ(heater.ductGoal(), 90.0f);
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 61.0f);
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 70.0f);
    // Unchecked, the duct would rise by 30 to 100. Its goal uses the cabin's 61 from before this
    // poll, although the cabin ends it at 64.
    pollHeater(3.0f);  // the duct stops at its goal, 70 + 2 × (70 − 61)
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 88.0f);
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 64.0f);
    // Falling, the duct moves at twice the cabin's rate.
    sendReal(heater, kMessageSetData, "temp", "targ", 50.0);
    // The cabin falls from 64 to 63. The duct goal is now 50 + 2 × (50 − 64) = 22, so the duct
    // falls by 2, from 88 to 86.
    pollHeater(1.0f);
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 63.0f);
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 86.0f);
}

TEST_F(TempControlTest, SwitchedOffCabinAndDuctDriftToTheOutsideAir) {
    readText(heater, "<rate>\n60\n<endo>\n");
    heater.prepareMessages();
    sendReal(heater, kMessageSetData, "temp", "temp", 70.0);
    sendReal(heater, kMessageSetData, "temp", "duct", 100.0);
    heater.setState(0);
    // Remembered to show that polling while switched off leaves the stored duct goal alone.
    const float goal = heater.ductGoal();
    pollHeater(5.0f);
    // Five seconds at 1 °F/s take the cabin from 70 to 65, and the duct, at double speed, from 100
    // to 90.
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 65.0f);
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 90.0f);
    EXPECT_FLOAT_EQ(heater.ductGoal(), goal);
    // A step far larger than the remaining distance must end on the outside 20, not below it.
    pollHeater(100.0f);
    EXPECT_FLOAT_EQ(heater.cabinTemperature(), 20.0f);
    EXPECT_FLOAT_EQ(heater.ductTemperature(), 20.0f);
}

TEST_F(TempControlTest, MessagesAnswerInBothScalesAndSetTheTargetByShare) {
    using Case = SRealMessageCase;
    // The cases run in order on one heater, so each get reads what an earlier set left. A share of
    // 0.5 in the default range 0 to 100 puts the target at 50; setting 212 then reads as 100 °C
    // and as an unclamped share of 2.12.
    const Case cases[] = {
        {kMessageSetData, "tpct", 0.5, 0.5},    {kMessageGetData, "targ", 0.0, 50.0},
        {kMessageSetData, "targ", 212.0, 212.0}, {kMessageGetData, "trgC", 0.0, 100.0},
        {kMessageGetData, "trgF", 0.0, 212.0},  {kMessageGetData, "tpct", 0.0, 2.12},
        {kMessageSetData, "temp", 50.0, 50.0},  {kMessageGetData, "tmpC", 0.0, 10.0},
        {kMessageGetData, "tmpF", 0.0, 50.0},   {kMessageSetData, "duct", 32.0, 32.0},
        {kMessageGetData, "dctC", 0.0, 0.0},    {kMessageGetData, "dctF", 0.0, 32.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sendReal(heater, c.id, "temp", c.dataTag, c.value), c.answer, 1e-4) << c.dataTag << " " << c.value;
    readText(heater, "<min_>\n40\n<max_>\n90\n<endo>\n");
    EXPECT_NEAR(sendReal(heater, kMessageSetData, "temp", "tpct", 0.2), 0.2, 1e-6);
    // 40 + (90 − 40) × 0.2 = 50, so new limits apply to the next set by share.
    EXPECT_FLOAT_EQ(heater.target(), 50.0f);
}

TEST_F(TempControlTest, TheVehicleKeepsTheTarget) {
    readText(heater, "<targ>\n65\n<endo>\n");
    const std::string text = bodyText(heater, "sveh");
    EXPECT_NE(text.find("-- Target temperature --"), std::string::npos);
    // The target belongs to the "sveh" text; for "levl" it must be absent.
    EXPECT_EQ(bodyText(heater, "levl").find("targ"), std::string::npos);
    const std::unique_ptr<CTempControl> copy(heater.clone());
    EXPECT_FLOAT_EQ(copy->target(), 65.0f);
}

TEST(WiperControl, HoldsItsSwitchForGaugesAndKeys) {
    CWiperControl wipers;
    EXPECT_EQ(wipers.getHardware(), hardware::SWITCH);
    EXPECT_EQ(wipers.silentState(), 0);
    readText(wipers, "<stat>\n2\n<endo>\n");
    // The switch is an integer, but the helper reads the answer as a real number.
    EXPECT_EQ(sendReal(wipers, kMessageGetData, "wipe", "stat", 0.0), 2.0);
    EXPECT_EQ(sendReal(wipers, kMessageSetData, "wipe", "stat", 1.0), 1.0);
    EXPECT_EQ(wipers.position(), 1);
    EXPECT_NE(bodyText(wipers, "sveh").find("-- State --"), std::string::npos);
    const std::unique_ptr<CWiperControl> copy(wipers.clone());
    EXPECT_EQ(copy->position(), 1);
}

// ---- temperature and airspeed display ----

class CTestAirspeed : public CAirspeedIndicatorBase {
public:
    CTestAirspeed() : CAirspeedIndicatorBase(makeTag("aspd")) {}
    // A fixed figure, so the display's reading can be traced to this indicator.
    float getTrueAirspeed() override { return 142.0f; }
};

TEST(TemperatureAirSpeedDisplay, ShowsTheOwnersAirAndTheIndicatorsTrueAirspeed) {
    CCabinTestVehicle vehicle;
    CTestAirspeed indicator;
    vehicle.addReceiver(&indicator);
    CTemperatureAirSpeedDisplay display;
    // With no owner and no connection, both readings must be 0 instead of failing.
    EXPECT_FLOAT_EQ(display.outsideAirTemperature(), 0.0f);
    EXPECT_FLOAT_EQ(display.trueAirspeed(), 0.0f);
    display.setOwner(&vehicle);
    readText(display, "<mSPD>\n<bgno>\n<grou>\n'aspd'\n<endo>\n<endo>\n");
    display.connect();
    EXPECT_FLOAT_EQ(display.trueAirspeed(), 142.0f);
    EXPECT_FLOAT_EQ(display.outsideAirTemperature(), 20.0f);
    EXPECT_FLOAT_EQ(display.totalAirTemperature(), 25.0f);
    EXPECT_EQ(sendReal(display, kMessageSetData, "tasd", "mode", 2.0), 2.0);
    EXPECT_EQ(sendReal(display, kMessageGetData, "tasd", "mode", 0.0), 2.0);
    EXPECT_EQ(display.getMode(), 2);
    // The indicator is destroyed before the vehicle, being declared after it, so it must be taken
    // off the receiver list first.
    vehicle.removeReceiver(&indicator);
}

TEST(TemperatureAirSpeedDisplay, WithoutAnAirspeedIndicatorItSaysSoInTheLog) {
    CCabinTestVehicle vehicle;
    CTestSystems systems;
    CTemperatureAirSpeedDisplay display;
    display.setOwner(&vehicle);
    // Gives the display a log to write the failed connection to.
    display.setContainer(&systems);
    readText(display, "<mSPD>\n<bgno>\n<grou>\n'aspd'\n<endo>\n<endo>\n");
    display.connect();
    const std::string log = systems.logText();
    EXPECT_NE(log.find("\nUnable to contact AirspeedIndicator Subsystem\n"), std::string::npos) << log;
    EXPECT_NE(log.find("AirspeedIndicator Subsystem Info\n"), std::string::npos);
    // The missing indicator is not fatal; the airspeed stays at 0.
    EXPECT_FLOAT_EQ(display.trueAirspeed(), 0.0f);
}

}  // namespace
