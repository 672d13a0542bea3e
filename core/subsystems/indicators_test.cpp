/*
 * Exercises the engine monitor, the contactor and the digital clock through description text,
 * polls and addressed messages, reaching into their fields where a test needs an exact starting
 * value. The contactor and monitor fixtures register their sources with a test vehicle first, then
 * read, prepare and connect the watcher, because connecting looks the sources up by unit id.
 * Delays, timers and blinking advance by the steps a test passes to poll or updateForcePass, so
 * the expected values can be worked out by hand. A reply comes back in the same message that
 * carried the request, which is why the fixture helpers return the message's value after sending
 * it.
 */
#include "core/subsystems/indicators.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "core/math/position.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/fuelselect.h"
#include "core/sim/testing/situation_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

// Lights count from 1 while the arrays behind them count from 0, so alarm[9] turns on red light
// 10. Lights 0 and 11 lie just outside the range and must read 0.
TEST(EngineMonitorDisplay, LightsFollowTheWatchesAndPagesTheirTags) {
    CEngineMonitor monitor;
    monitor.alarm[9] = 1;
    const struct {
        int k;
        std::int32_t green, red;
    } lights[] = {{1, 1, 0}, {4, 1, 0}, {5, 0, 0}, {10, 0, 1}, {0, 0, 0}, {11, 0, 0}};
    for (const auto& l : lights) {
        EXPECT_EQ(monitor.firstLight(l.k), l.green) << l.k;
        EXPECT_EQ(monitor.secondLight(l.k), l.red) << l.k;
    }
    // The page becomes the array index of the chosen gauge, 4 for oil temperature. The tag with
    // the leading m names a source message, not a page, so it must leave the page alone.
    monitor.selectGauge(makeTag("gOT_"), 1);
    EXPECT_EQ(monitor.page, 4);
    monitor.selectGauge(makeTag("mOT_"), 1);
    EXPECT_EQ(monitor.page, 4) << "not a page tag";
    StringSB value("x"), label("y");
    monitor.getField(2, 2, value, label);
    EXPECT_STREQ(value.text(), "0.0") << "nothing bound";
    EXPECT_STREQ(label.text(), "");
}

TEST(DigitalClockOAT, TemperatureInCelsiusForUnitEightElseFahrenheit) {
    CDigitalClockOATSystem clock;
    // (31.1 - 32) * 5 / 9 = -0.5, a value below zero that also shows the sign survives the
    // conversion.
    clock.outsideAirF = 31.1f;
    EXPECT_NEAR(clock.temperature(8), -0.5f, 1e-5f);
    EXPECT_EQ(clock.temperature(7), 31.1f);
    EXPECT_EQ(clock.temperature(0), 31.1f);
}

namespace {

// A contactor watching three switches of the same vehicle: closer, opener and reset.
class ContactorTest : public ::testing::Test {
protected:
    // The switches join the vehicle's receivers here, before bind() connects the contactor, so
    // that its watch messages can find them by unit id.
    ContactorTest() {
        for (CDependent* watched : {&closerNode, &openerNode, &resetNode}) {
            watched->setOwner(&vehicle);
            watched->setState(0);
            watched->prepareMessages();
            vehicle.addReceiver(watched);
        }
    }
    // The vehicle is declared first and so destroyed last. Taking the switches off it here keeps
    // it from holding pointers to switches that are already gone.
    ~ContactorTest() override {
        for (CDependent* watched : {&closerNode, &openerNode, &resetNode}) vehicle.removeReceiver(watched);
    }
    static std::string watch(const char* tag, const char* id) {
        return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + id + "'\n<endo>\n";
    }
    // Reading must come first, since the watch messages prepared and connected afterwards are made
    // from this text. The extra tags in own go inside the contactor's block, ahead of its closing
    // tag.
    void bind(const std::string& own) {
        contactor.setOwner(&vehicle);
        readText(contactor, watch("clos", "clsr") + watch("open", "opnr") + watch("rset", "rstr") + own + "<endo>\n");
        contactor.prepareMessages();
        contactor.connect();
    }
    // Takes the step by value because the contactor's poll wants a reference to a variable, which
    // a literal could not give.
    void poll(float step = 0.5f) { contactor.poll(step); }

    CTestVehicle vehicle;
    CDependent closerNode{makeTag("clsr")};
    CDependent openerNode{makeTag("opnr")};
    CDependent resetNode{makeTag("rstr")};
    CContactor contactor;
};

// The rows are one continuous sequence, not separate cases: each expected state depends on the
// switch values of the row before. In the sixth and seventh rows reset, opener and closer fall in
// turn, and a falling switch leaves the state at 1.
TEST_F(ContactorTest, ReactsToEdgesOfItsWatchedValuesAndToLevelsWhileReset) {
    bind("");
    const struct {
        int closer, opener, reset;
        int state;
    } steps[] = {
        {0, 0, 0, 0}, {1, 0, 0, 1},
        {1, 1, 0, 0},
        {1, 1, 0, 0},  // a steady closer does not close again
        {1, 1, 1, 1},  // reset re-applies both: the closer comes later and wins
        {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 0},
        {1, 1, 0, 1},  // a new closer edge beside a steady opener closes
    };
    int step = 0;
    for (const auto& s : steps) {
        closerNode.setState(s.closer);
        openerNode.setState(s.opener);
        resetNode.setState(s.reset);
        // All three switches are set before the single poll, so the contactor sees their changes
        // as simultaneous.
        poll();
        EXPECT_EQ(contactor.getState(), s.state) << "step " << step;
        ++step;
    }
}

TEST_F(ContactorTest, ClosesAfterItsDelay) {
    bind("<dlyC>\n2\n");
    closerNode.setState(1);
    std::string states;
    // Four polls of 0.5 s add up to exactly 2.0 s and still read 0; the fifth is the first to read
    // 1.
    for (int i = 0; i < 6; ++i) {
        poll(0.5f);
        states += contactor.getState() ? '1' : '0';
    }
    EXPECT_EQ(states, "000011") << "closed at the poll after the 2 s ran out";
}

TEST_F(ContactorTest, ASetStartsTheSwitchingAndTheSameStateIsIgnored) {
    // Only opening has a delay here, so the close asked for next completes in the first poll,
    // while opening still reads 1 after two polls of 0.5 s and reads 0 after the third.
    bind("<dlyO>\n1\n");
    contactor.setState(1);
    EXPECT_EQ(contactor.getState(), 0) << "the state changes only in the poll";
    poll();
    EXPECT_EQ(contactor.getState(), 1);
    contactor.setState(0);
    poll();
    poll();
    EXPECT_EQ(contactor.getState(), 1) << "opening takes its second";
    poll();
    EXPECT_EQ(contactor.getState(), 0);
    // The contactor is already open, so asking for 0 again must not start another delay;
    // pendingAction would show it if it did.
    contactor.setState(0);
    EXPECT_EQ(contactor.pendingAction, CContactor::kNone);
}

TEST_F(ContactorTest, AWatchWithoutDataAsksForTheActivity) {
    bind("");
    // Stops the test when no closer message exists, since the lines below dereference it.
    ASSERT_NE(contactor.closer, nullptr);
    // The text from watch() gives a group but no data tag, and the message must then carry 'actv'
    // as its data tag.
    EXPECT_EQ(contactor.closer->addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("actv")));
    EXPECT_EQ(contactor.closer->responder, static_cast<CEventHandler*>(&closerNode));
}

}  // namespace

namespace {

// A clock on a vehicle of the situation, its buttons pressed and its texts asked by message as
// its gauge does; universal time set by the test.
class DigitalClockTest : public ::testing::Test {
protected:
    // The unit id read here is the one the helpers address. Without it the clock would not
    // recognise their messages as its own.
    DigitalClockTest() {
        readText(clock, "<bgno>\n<unId>\nclck\n<endo>\n");
        clock.setOwner(&vehicle);
        setUniversal(12, 34);
    }
    void setUniversal(int hour, int minute) { world.world().situationTime.setTime(hour, minute, 0, 0); }
    // Sends a set and returns the value the clock left in the message, which is the resulting mode
    // for the select and upper buttons, not the 1 that was sent.
    std::int32_t set(const char* tag, std::int32_t value = 1) {
        EventMessage m = addressed("clck", tag);
        m.setIntValue(value);
        EXPECT_EQ(clock.receiveMessage(kMessageSetData, m.group, m), 1) << tag;
        return m.intValue();
    }
    std::int32_t askInt(const char* tag) {
        EventMessage m = addressed("clck", tag);
        EXPECT_EQ(clock.receiveMessage(kMessageGetData, m.group, m), 1) << tag;
        return m.intValue();
    }
    std::string askText(const char* tag) {
        EventMessage m = addressed("clck", tag);
        EXPECT_EQ(clock.receiveMessage(kMessageGetData, m.group, m), 1) << tag;
        // A reply of another type yields "?", so a wrong answer fails the text comparison instead
        // of being cast to a string.
        if (m.dataType != msgtype::string || !m.value.pointer()) return "?";
        return static_cast<StringSB*>(m.value.pointer())->text();
    }
    void run(float seconds) {
        // Splits the time into quarter-second steps with a shorter last one, so blinking and
        // holding are seen at a fine grain. The 0.001 bound keeps a rounding remainder from adding
        // a stray step.
        for (; seconds > 0.001f; seconds -= 0.25f) clock.updateForcePass(seconds < 0.25f ? seconds : 0.25f);
    }

    ScopedSituation world;
    CTestVehicle vehicle;
    CDigitalClockOATSystem clock;
};

// Below one hour the text is minutes and seconds, from 3600 s on it is hours and minutes: 7260 s
// is 2 h 1 min, "02:01". Fractions are cut, so 59.9 s shows 59, and from 100 hours (360000 s) the
// text stays at "99:59".
TEST_F(DigitalClockTest, TimersShowMinutesThenHoursAndStopAtNinetyNine) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "00:00"}, {59.9f, "00:59"},     {3599.0f, "59:59"},  {3600.0f, "01:00"},
                 {7260.0f, "02:01"}, {359999.0f, "99:59"}, {360000.0f, "99:59"}, {500000.0f, "99:59"}};
    for (const auto& c : cases) {
        clock.lowerMode = CDigitalClockOATSystem::kFlight;
        clock.flightTimer = c.seconds;
        EXPECT_EQ(askText("lowr"), c.text) << c.seconds;
        clock.lowerMode = CDigitalClockOATSystem::kElapsed;
        clock.elapsedTimer = c.seconds;
        EXPECT_EQ(askText("lowr"), c.text) << c.seconds << " elapsed";
    }
}

TEST_F(DigitalClockTest, AlarmFlashesOncePassedUntilSelectClearsIt) {
    // Timer and alarm start equal at 600 s, which must not flash yet. The 0.1 s pass below takes
    // the timer to 600.1 s and sets the alarm off.
    readText(clock, "<bgno>\n<ftim>\n600\n<falm>\n600\n<endo>\n");
    EXPECT_EQ(set("sele"), 2);
    EXPECT_EQ(set("sele"), 3);
    EXPECT_EQ(askText("lowr"), "10:00");
    EXPECT_EQ(askInt("flsh"), 0) << "not yet past it";
    clock.updateForcePass(0.1f);
    EXPECT_EQ(askInt("flsh"), 1);
    const std::string first = askText("lowr");
    clock.updateForcePass(0.25f);
    const std::string second = askText("lowr");
    // Which text comes first depends on the blink phase, so the expectation is built from it:
    // phase 1 after the second reading means that reading was the visible one.
    EXPECT_EQ(first + "|" + second, clock.blinkPhase ? "|10:00" : "10:00|");
    EXPECT_EQ(set("sele"), 3) << "clears the alarm, stays on the flight timer";
    EXPECT_EQ(askInt("flsh"), 0);
    EXPECT_EQ(clock.flightAlarm, 0.0f);
    // By now the timer stands near 600.6 s, past the old limit, yet the text stays visible because
    // select set the alarm to 0.
    clock.updateForcePass(0.25f);
    EXPECT_EQ(askText("lowr"), "10:00");
    // With no alarm left to clear, select goes back to stepping the mode, from 3 to 4.
    EXPECT_EQ(set("sele"), 4);
}

TEST_F(DigitalClockTest, HoldingControlInFlightTimeResetsOnRelease) {
    clock.lowerMode = CDigitalClockOATSystem::kFlight;
    // 125 s plus 3 s held makes 128 s, "02:08". The next quarter second takes the hold past three
    // seconds, and the display changes to "99:59" until the button is let go.
    clock.flightTimer = 125.0f;
    set("cont", 1);
    run(3.0f);
    EXPECT_EQ(askText("lowr"), "02:08") << "three seconds are not more than three";
    run(0.25f);
    EXPECT_EQ(askText("lowr"), "99:59");
    EXPECT_EQ(set("cont", 0), 0);
    EXPECT_EQ(askText("lowr"), "00:00");
    EXPECT_EQ(clock.controlHoldTime, 0.0f);
}

TEST_F(DigitalClockTest, CountDownPassesZeroThenCountsUpFlashing) {
    clock.lowerMode = CDigitalClockOATSystem::kElapsed;
    set("both");
    EXPECT_EQ(askInt("lmod"), 8);
    set("sele");  // to the units of the minutes
    set("cont", 1);
    set("cont", 0);
    // Setting starts at the tens of the minutes. One select moved to the units, and one press and
    // release of control added a minute, hence 60 s.
    EXPECT_EQ(clock.elapsedTimer, 60.0f);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(set("sele"), 8);  // to the tens, then the units of the seconds
    EXPECT_EQ(set("sele"), 4);
    // Leaving the setting mode with a time entered makes the timer count down; 2 stands for down
    // and 1 for up.
    EXPECT_EQ(clock.elapsedDirection, 2);
    // 60 s less 59.75 s leaves 0.25 s, so the countdown must not have ended. The 0.5 s that follow
    // carry it through zero to 0.25 s on the way up.
    run(59.75f);
    EXPECT_EQ(clock.countDownEnded, 0);
    run(0.5f);
    EXPECT_EQ(clock.countDownEnded, 1);
    EXPECT_EQ(clock.elapsedDirection, 1);
    EXPECT_NEAR(clock.elapsedTimer, 0.25f, 1e-3f);
    std::string seen;
    for (int i = 0; i < 2; ++i) {
        seen += askText("lowr") + "|";
        run(0.25f);
    }
    // The blink phase at the end of the countdown is not fixed, so either order passes, provided
    // one of the two readings is blank.
    EXPECT_TRUE(seen == "|00:00|" || seen == "00:00||") << seen;
    set("cont", 1);
    EXPECT_EQ(clock.countDownEnded, 0) << "CONTROL clears the flag and the timer runs on";
    EXPECT_EQ(clock.elapsedDirection, 1);
}

// Tens step within a valid hour: 9 becomes 19, 13 becomes 23, while 19 and 23 go back to 09 and
// 03. Units wrap without a carry, 19 to 10 and 9 to 00, and 23 goes to 20 because there is no hour
// 24. The minutes read 00 although the time is 15 past.
TEST_F(DigitalClockTest, SettingLocalHoursStepsTensAndUnits) {
    const struct {
        int localHour;
        int digit;
        const char* after;
    } cases[] = {{9, 0, "19:00"}, {19, 0, "09:00"}, {13, 0, "23:00"}, {23, 0, "03:00"},
                 {23, 1, "20:00"}, {9, 1, "00:00"}, {19, 1, "10:00"}, {4, 1, "05:00"}};
    for (const auto& c : cases) {
        setUniversal(c.localHour, 15);
        // A zero offset makes local time equal universal time, so each case starts from its own
        // hour whatever the case before it set.
        clock.localOffset = 0.0;
        set("LTST");
        if (c.digit == 1) set("sele");
        set("cont", 1);
        set("cont", 0);
        // Phase 1 shows every digit, which the full comparison needs; phase 0 blanks just the
        // digit being set.
        clock.blinkPhase = 1;
        EXPECT_EQ(askText("lowr"), c.after) << c.localHour << " digit " << c.digit;
        clock.blinkPhase = 0;
        EXPECT_EQ(askText("lowr")[static_cast<std::size_t>(c.digit)], ' ') << "the digit being set blinks";
        set("sele");
        // From the units one select ends the setting. From the tens the first select merely moves
        // on to the units, so a second is needed.
        if (c.digit == 0) set("sele");
        EXPECT_EQ(askInt("lmod"), 2) << "done";
    }
}

TEST_F(DigitalClockTest, LocalTimeLiesTheLongitudesHoursBehind) {
    // Positions are in arc seconds: 285 degrees east is 75 degrees west, and at 15 degrees an hour
    // that puts local time five hours behind, 12:34 to 07:34.
    vehicle.setPosition(makePosition(40.0 * 3600.0, 285.0 * 3600.0, 0.0));
    // Has to follow setPosition, as the clock is to work from the new longitude.
    clock.onVehicleReady();
    setUniversal(12, 34);
    set("LT__");
    EXPECT_EQ(askText("lowr"), "07:34");
    set("UT__");
    EXPECT_EQ(askText("lowr"), "12:34");
    vehicle.setPosition(makePosition(40.0 * 3600.0, 30.0 * 3600.0, 0.0));  // 30 E
    clock.onVehicleReady();
    // Two hours ahead of 23:10 crosses midnight, so the hour must wrap to 01 instead of showing
    // 25.
    setUniversal(23, 10);
    set("LT__");
    EXPECT_EQ(askText("lowr"), "01:10");
}

TEST_F(DigitalClockTest, DisplayTestLightsAllAndAnyButtonOnlyEndsIt) {
    EXPECT_EQ(set("test", 1), 1);
    EXPECT_EQ(askText("uppr"), "88.8E");
    EXPECT_EQ(askText("lowr"), "88:88");
    // The test is started afresh for each button. Both modes must still be 1 afterwards, which
    // shows the press was used up by ending the test and did not do its normal work too.
    for (const char* button : {"uppr", "sele", "cont", "both"}) {
        set("test", 1);
        set(button);
        EXPECT_EQ(askInt("test"), 0) << button;
        EXPECT_EQ(askInt("umod"), 1) << button;
        EXPECT_EQ(askInt("lmod"), 1) << button;
    }
    // 59 F is (59 - 32) * 5 / 9 = 15 C, so both temperature pages give whole numbers. The upper
    // button goes from volts to F to C and back to volts.
    clock.outsideAirF = 59.0f;
    EXPECT_EQ(askText("uppr"), " 0.0E") << "no supply: 0 volts";
    EXPECT_EQ(set("uppr"), 2);
    EXPECT_EQ(askText("uppr"), "59F");
    EXPECT_EQ(set("uppr"), 3);
    EXPECT_EQ(askText("uppr"), "15C");
    EXPECT_EQ(set("uppr"), 1);
}

TEST_F(DigitalClockTest, SavesItsTimersInASituationAndCopiesItsState) {
    readText(clock, "<bgno>\n<ftim>\n90.5\n<falm>\n600\n<etim>\n30\n<edir>\n2\n<endo>\n");
    // The timers belong to the situation text ("levl") and must stay out of the vehicle text
    // ("sveh").
    EXPECT_EQ(bodyText(clock, "sveh").find("ftim"), std::string::npos);
    CDigitalClockOATSystem back;
    readText(back, "<bgno>\n" + bodyText(clock, "levl") + "<endo>\n", "levl");
    EXPECT_EQ(back.flightTimer, 90.5f);
    EXPECT_EQ(back.flightAlarm, 600.0f);
    EXPECT_EQ(back.elapsedTimer, 30.0f);
    EXPECT_EQ(back.elapsedDirection, 2);
    clock.lowerMode = 4;
    clock.test = 1;
    clock.localOffset = 7200.0;
    // The copy takes over the mode and the timers, but a running display test and the local offset
    // start again from zero.
    const std::unique_ptr<CDigitalClockOATSystem> copy(clock.clone());
    EXPECT_EQ(copy->lowerMode, 4);
    EXPECT_EQ(copy->flightTimer, 90.5f);
    EXPECT_EQ(copy->test, 0);
    EXPECT_EQ(copy->localOffset, 0.0);
}

}  // namespace

namespace {

// Fuel management with the figures a test gives it.
class CGivenFuel : public CFuelManagement {
public:
    double getTotalFuelFlow() const override { return flow; }
    double getFuelOnboard() const override { return 312.5; }
    double getEndurance() const override { return 7200.0; }
    double getFuelUsed() const override { return 12.25; }
    // Left open to the tests, which set it to 0 to see the no-flow case. The figure 0.015 is
    // displayed as 9.0 GPH, 600 times as much.
    double flow = 0.015;
};

// An engine monitor on a vehicle with oil temperature and pressure, cylinder head temperature,
// tachometer and fuel-management sources; its messages name them by unit id.
class EngineMonitorTest : public ::testing::Test {
protected:
    // Sources are bound first so that monitor.connect() can find them on the vehicle.
    EngineMonitorTest() {
        bindSource(oilT, "oilt");
        bindSource(oilP, "oilp");
        bindSource(cht, "cht1");
        bindSource(tach, "tach");
        bindSource(fuel, "fuel");
        std::string text = "<bgno>\n<unId>\nmntr\n";
        // The TIT message names the oil pressure gauge on purpose: the source exists but is of the
        // wrong class, and the binding test expects it to be turned down.
        for (const auto& m : {std::pair{"mOT_", "oilt"}, std::pair{"mOP_", "oilp"}, std::pair{"mCHT", "cht1"},
                              std::pair{"mRPM", "tach"}, std::pair{"mFMS", "fuel"}, std::pair{"mTIT", "oilp"}})
            text += std::string("<") + m.first + ">\n<bgno>\n<grou>\n'" + m.second + "'\n<data>\n'indn'\n<endo>\n";
        readText(monitor, text + "<endo>\n");
        monitor.setOwner(&vehicle);
        monitor.prepareMessages();
        monitor.connect();
        // Joins after connecting, so the recorder starts with the changes the tests make.
        monitor.addReceiver(&listener);
    }
    // The recorder is destroyed before the monitor and the sources before the vehicle, so both are
    // unhooked while each side still exists.
    ~EngineMonitorTest() override {
        monitor.removeReceiver(&listener);
        for (CSubsystem* s : sources) vehicle.removeReceiver(s);
    }
    void bindSource(CDependent& source, const char* id) {
        readText(source, std::string("<bgno>\n<unId>\n") + id + "\n<endo>\n");
        source.setOwner(&vehicle);
        source.prepareMessages();
        vehicle.addReceiver(&source);
        sources.push_back(&source);
    }
    // Writes the gauge's indication directly, so a reading can be set without polling the source.
    static void show(CSubsystem& source, float value) { *source.indicationPointer() = value; }
    std::int32_t set(const char* tag, std::int32_t value) {
        EventMessage m = addressed("mntr", tag);
        m.setIntValue(value);
        EXPECT_EQ(monitor.receiveMessage(kMessageSetData, m.group, m), 1) << tag;
        return m.intValue();
    }
    std::int32_t ask(const char* tag) {
        EventMessage m = addressed("mntr", tag);
        // Starts from -1 so that a reply of 0 can be told from a value nobody wrote.
        m.setIntValue(-1);
        EXPECT_EQ(monitor.receiveMessage(kMessageGetData, m.group, m), 1) << tag;
        return m.intValue();
    }
    std::pair<std::string, std::string> field(int line, int column) {
        StringSB value, label;
        monitor.getField(line, column, value, label);
        return {value.text(), label.text()};
    }

    CTestVehicle vehicle;
    COilTemperatureGage oilT;
    COilPressureGage oilP;
    CCylinderHeadTemperatureGage cht;
    CTachometer tach;
    CGivenFuel fuel;
    std::vector<CSubsystem*> sources;
    CEngineMonitor monitor;
    CChangeNoticeRecorder listener;
};

// Each index is the gauge's fixed place in the arrays: 1 tachometer, 2 TIT, 3 fuel, 4 and 5 oil
// temperature and pressure, 6 cylinder head.
TEST_F(EngineMonitorTest, BindsOnlySourcesOfTheirClass) {
    EXPECT_EQ(monitor.gauges[4], &oilT);
    EXPECT_EQ(monitor.gauges[5], &oilP);
    EXPECT_EQ(monitor.gauges[6], &cht);
    EXPECT_EQ(monitor.gauges[1], &tach);
    EXPECT_EQ(monitor.gauges[3], &fuel);
    EXPECT_EQ(monitor.gauges[2], nullptr) << "an oil pressure gauge is no TIT source";
    EXPECT_EQ(monitor.gauges[0], nullptr) << "no message";
}

TEST_F(EngineMonitorTest, SelectingClearsItsGroupAnnouncingEachChange) {
    show(oilT, 180.0f);
    EXPECT_EQ(field(1, 1), (std::pair<std::string, std::string>{"0.0", ""})) << "TIT has no source";
    set("gOT_", 1);
    // The clearing is announced before the new selection, one notice for each gauge that really
    // changed.
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{0, 1})) << "TIT off, OT on";
    EXPECT_EQ(ask("gTIT"), 0);
    EXPECT_EQ(ask("gOT_"), 1);
    EXPECT_EQ(ask("gFMS"), 1) << "the other group keeps its selection";
    EXPECT_EQ(field(1, 1), (std::pair<std::string, std::string>{"180", "OIL T"}));
    set("gCHT", 1);
    EXPECT_EQ(ask("gOT_"), 0);
    set("gTIT", 0);
    EXPECT_EQ(ask("gCHT"), 0) << "a zero clears the whole group";
    EXPECT_EQ(field(1, 1), (std::pair<std::string, std::string>{"0.0", ""}));
    // From here on nothing may be announced: MAP and RPM ignore selection by message, and an
    // unknown tag is accepted without effect.
    const int before = listener.changes();
    set("gMAP", 0);
    set("gRPM", 1);
    set("gXYZ", 1);
    EXPECT_EQ(ask("gMAP"), 1);
    EXPECT_EQ(listener.changes(), before);
    CEngineMonitor plain;
    readText(plain, "<bgno>\n<unId>\nmntr\n<endo>\n");
    plain.enabled[1] = 0;
    plain.selectGauge(makeTag("gRPM"), 1);
    EXPECT_EQ(plain.firstLight(2), 0) << "RPM comes only from the description";
}

TEST_F(EngineMonitorTest, FormatsFuelByModeAndLargeValuesWhole) {
    show(tach, 2450.0f);
    EXPECT_EQ(field(2, 2), (std::pair<std::string, std::string>{"2450", "RPM"}));
    EXPECT_EQ(field(2, 1), (std::pair<std::string, std::string>{"0.0", ""})) << "no MAP source";
    // Values of a hundred and more lose their decimals, 312.5 showing as "312", while 12.25 keeps
    // one as "12.2".
    const struct {
        std::int32_t mode;
        const char* value;
        const char* label;
    } modes[] = {{1, "9.0", "FF GPH"}, {2, "312", "F REM"}, {3, "7200", "F DUR"}, {4, "12.2", "USED"}};
    for (const auto& m : modes) {
        EXPECT_EQ(set("fuel", m.mode), m.mode);
        EXPECT_EQ(field(1, 2), (std::pair<std::string, std::string>{m.value, m.label}));
    }
    EXPECT_EQ(set("fuel", 9), 4);
    // Modes are held within 1 to 4. This also returns the monitor to mode 1, which the no-flow
    // check below relies on.
    EXPECT_EQ(set("fuel", 0), 1);
    fuel.flow = 0.0;
    EXPECT_EQ(field(1, 2).first, "0.0") << "no flow";
    EventMessage upperRight = addressed("mntr", "upR_");
    monitor.receiveMessage(kMessageGetData, upperRight.group, upperRight);
    EXPECT_EQ(upperRight.realValue(), 0.0);
}

TEST_F(EngineMonitorTest, CylinderStepsAroundAndClamps) {
    // A 0 means step on by one: six steps from cylinder 1 run through 6 and arrive back at 1.
    // Other values are held within 1 to 6.
    for (int i = 0; i < 6; ++i) set("cylr", 0);
    EXPECT_EQ(ask("cylr"), 1);
    EXPECT_EQ(set("cylr", 9), 6);
    EXPECT_EQ(set("cylr", 0), 1);
    EXPECT_EQ(set("cylr", -3), 1);
}

// The limits themselves count as alarms: oil pressure at 25 and below or 115 and above, oil
// temperature from 245, RPM from 2500. Each has a neighbour just inside that must stay quiet.
TEST_F(EngineMonitorTest, AlarmsAtTheirLimits) {
    const struct {
        float oilPressure, oilTemperature, rpm;
        std::int32_t op, ot, rpmAlarm;
    } cases[] = {{25.0f, 100.0f, 2400.0f, 1, 0, 0}, {25.1f, 245.0f, 2500.0f, 0, 1, 1},
                 {114.9f, 244.9f, 2499.0f, 0, 0, 0}, {115.0f, 0.0f, 0.0f, 1, 0, 0}};
    for (const auto& c : cases) {
        show(oilP, c.oilPressure);
        show(oilT, c.oilTemperature);
        show(tach, c.rpm);
        float step = 0.1f;
        // The alarms are worked out in the poll, so it has to come after the readings are set and
        // before they are asked for.
        monitor.poll(step);
        EXPECT_EQ(ask("rOP_"), c.op) << c.oilPressure;
        EXPECT_EQ(ask("rOT_"), c.ot) << c.oilTemperature;
        EXPECT_EQ(ask("rRPM"), c.rpmAlarm) << c.rpm;
        EXPECT_EQ(ask("rVAC"), 1) << "no vacuum source reads 0";
        EXPECT_EQ(ask("rMAP"), 0) << "no MAP source";
        EXPECT_EQ(ask("rLQY"), 0) << "no quantity source";
        EXPECT_EQ(monitor.secondLight(6), c.op);
    }
}

TEST_F(EngineMonitorTest, SituationKeepsTheMessagesAndTheVehicleTheSelections) {
    const std::string saved = bodyText(monitor, "levl");
    EXPECT_NE(saved.find("<mOP_> -- OP System --"), std::string::npos);
    EXPECT_EQ(saved.find("<gMAP>"), std::string::npos);
    const std::string vehicleText = bodyText(monitor, "sveh");
    EXPECT_NE(vehicleText.find("<gMAP> -- MAP Monitor Enabled --"), std::string::npos);
    EXPECT_EQ(vehicleText.find("<mOP_>"), std::string::npos);
    CEngineMonitor back;
    // Reads the saved text back as a situation, which must restore the message with its group, not
    // just its tag.
    readText(back, "<bgno>\n" + saved + "<endo>\n", "levl");
    ASSERT_NE(back.systems[5], nullptr);
    EXPECT_EQ(back.systems[5]->group, makeTag("oilp"));
    set("cylr", 3);
    const std::unique_ptr<CEngineMonitor> copy(monitor.clone());
    EXPECT_EQ(copy->getCylinder(), 1) << "not copied";
    EXPECT_EQ(copy->gauges[5], &oilP);
    ASSERT_NE(copy->systems[5], nullptr);
    // The copy shares the source gauge but needs a message object of its own. The assertion before
    // this matters, as a null message would also differ from the original.
    EXPECT_NE(copy->systems[5], monitor.systems[5]);
}

}  // namespace
