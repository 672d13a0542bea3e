/*
 * Drives an autopilot panel on a test vehicle, mostly through the same `getd`/`setd` messages
 * gauges use, and checks what its mode words, annunciators, manager modules and surface controls
 * show afterwards. A fixture owns the vehicle and the panel; a derived fixture adds flight
 * controls so that channel outputs can be read where they land. A test usually adds the stub
 * modules it needs, enables an axis group, switches on the flight director and then the autopilot,
 * and presses a mode last. Frames are run by hand: `poll` advances the timers and `applyOutputs`
 * runs the manager. Tests that need several independent starts build a fresh panel for each case.
 */
#include "core/radio/autopilotpanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/aerocontrol.h"
#include "support/testing/fatal_testing.h"

namespace {

// Records the `chan` messages the panel sends out: data tag and value.
class CChangeRecorder : public CEventHandler {
public:
    // Copies the tag and value out, because the message belongs to the sender. Returning 0, which
    // is also what the panel returns for a message it does not answer, makes the recorder a pure
    // listener.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == makeTag("chan"))
            changes.push_back({static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), message.intValue()});
        return 0;
    }
    struct SChange {
        std::uint32_t tag;
        std::int32_t value;
    };
    std::vector<SChange> changes;
};

// Holds a powered panel on a vehicle in level flight at 3000 feet, with no modules in the manager:
// a test adds the ones its modes need before it engages them.
class AutopilotPanelTest : public ::testing::Test {
protected:
    // The manager has an owner of its own, so the vehicle is set on both. Without `setActive(1)`
    // the mode buttons would store 0, since they are gated by the panel being active.
    void SetUp() override {
        panel.setOwner(&vehicle);
        panel.manager().setOwner(&vehicle);
        panel.setActive(1);
        at(3000.0, 0.0);
    }
    // Modules are created with `new` and handed to the manager; the tests keep no pointer to them
    // and delete none.
    void modules(std::initializer_list<const char*> tags) {
        for (const char* tag : tags) panel.manager().addModule(new CTestApModule(tag));
    }
    // Altitude (feet) and vertical speed (feet per second).
    void at(double altitude, double verticalSpeed) {
        // The vertical speed is the second component of the world velocity. It is in feet per
        // second, so tests that think in feet per minute divide by 60 before calling.
        SPosition p;
        p.altitude = altitude;
        vehicle.setPosition(p);
        vehicle.setVelocityWorld(SVector(0.0, verticalSpeed, 0.0));
    }
    EventMessage message(std::uint32_t id, const char* tag, std::uint32_t group = makeTag("appl")) {
        EventMessage m;
        m.id = id;
        m.group = group;
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        return m;
    }
    // A setd of an int; the message as answered.
    EventMessage setd(const char* tag, std::int32_t value) {
        // The message is passed by reference and the answer is written into the same object, so
        // the returned copy holds the value the panel really stored, which may differ from the one
        // sent. Going through `receiveMessage` also matters for broadcasting: a panel that has
        // received no message has nothing to send its changes with.
        EventMessage m = message(kMessageSetData, tag);
        m.setIntValue(value);
        panel.receiveMessage(kMessageSetData, m.group, m);
        return m;
    }
    EventMessage setReal(const char* tag, double value) {
        EventMessage m = message(kMessageSetData, tag);
        m.setRealValue(value);
        panel.receiveMessage(kMessageSetData, m.group, m);
        return m;
    }
    // The type is filled in before sending because the panel converts its answer to the type asked
    // for; a double target can be read as a real or as an int.
    EventMessage getd(const char* tag, std::uint32_t type = msgtype::intType) {
        EventMessage m = message(kMessageGetData, tag);
        m.dataType = type;
        panel.receiveMessage(kMessageGetData, m.group, m);
        return m;
    }
    // The order matters. `canEngage` is false until the flight director is on, so that comes
    // before the autopilot. With the default configuration 1, switching the flight director on
    // clears heading and altitude hold, so a mode has to be pressed after this call.
    void engageWith(std::initializer_list<const char*> enables) {
        for (const char* tag : enables) setd(tag, 1);
        panel.setFlightDirector(1);
        panel.setAutopilotEngaged(1);
    }

    // Members are destroyed in reverse order, so with the vehicle declared first the panel goes
    // away while its owner still exists.
    CTestApVehicle vehicle;
    CAutopilotPanel panel;
};

// The second press finds the word already at 1, and `setModeFlag` sends a message only for a
// change. The tag sent is that of the mode word, which can differ from the tag of the button:
// `fdOn` reports as `__FD`, `__lt` as `left` and `AltS` as `altA`.
TEST_F(AutopilotPanelTest, AButtonPressedTwiceSendsOneChangeCarryingTheButtonsOwnTag) {
    CChangeRecorder recorder;
    panel.addReceiver(&recorder);
    readFromText(panel, "<bgno>\n<bcst>\n<endo>\n");
    struct Case {
        std::function<void()> press;
        const char* tag;
    };
    const Case cases[] = {
        {[&] { setd("_Hdg", 1); }, "_Hdg"},          {[&] { setd("fdOn", 1); }, "__FD"},
        {[&] { setd("ydOn", 1); }, "__YD"},          {[&] { setd("__lt", 1); }, "left"},
        {[&] { setd("__rt", 1); }, "rght"},          {[&] { setd("Turb", 1); }, "turb"},
        {[&] { setd("AltS", 1); }, "altA"},          {[&] { setd("gTrm", 1); }, "gTrm"},
        {[&] { setd("_Alt", 1); }, "_Alt"},          {[&] { setd("VS_S", 1); }, "VS_S"},
        {[&] { setd("gHdg", 1); }, "gHdg"},
    };
    for (const Case& c : cases) {
        // Starts the count again, so that changes caused by earlier buttons are not charged to
        // this one.
        recorder.changes.clear();
        c.press();
        c.press();
        int sent = 0;
        // Selecting a mode can also change other mode words, and those send messages of their own.
        // Counting just the expected tag keeps them out of the result.
        for (const auto& change : recorder.changes)
            if (change.tag == makeTag(c.tag)) {
                ++sent;
                EXPECT_EQ(change.value, 1) << c.tag;
            }
        EXPECT_EQ(sent, 1) << c.tag;
    }
    // The recorder is a local and dies at the end of this body, while the panel lives on in the
    // fixture, so the link has to be removed first.
    panel.removeReceiver(&recorder);
}

// Two things are needed before a change goes out: broadcasting switched on, and a message received
// earlier. The fixture's panel has the second but not the first, as the word set by `<bcst>`
// starts at 0; the fresh panel below has the first but not the second.
TEST_F(AutopilotPanelTest, ChangesStayInsideWithoutBroadcastingOrBeforeAnyMessageCame) {
    CChangeRecorder recorder;
    panel.addReceiver(&recorder);
    panel.setHeadingHold(1);
    setd("_Hdg", 0);
    EXPECT_TRUE(recorder.changes.empty());
    CAutopilotPanel fresh;
    fresh.setActive(1);
    fresh.addReceiver(&recorder);
    readFromText(fresh, "<bgno>\n<bcst>\n<endo>\n");
    fresh.setHeadingHold(1);
    EXPECT_TRUE(recorder.changes.empty()) << "no kept message yet";
    fresh.removeReceiver(&recorder);
    panel.removeReceiver(&recorder);
}

// The NAV word has three values: 0 off, 1 armed, 2 coupled at once. Pressing NAV while heading
// hold is on gives 1 and takes heading hold away; without heading hold it gives 2. The autopilot
// is not engaged here, so the absence of a path to fly does not matter yet.
TEST_F(AutopilotPanelTest, NavArmsWhileHeadingHoldIsOnAndCouplesAtOnceWithoutIt) {
    for (const bool headingOn : {true, false}) {
        CAutopilotPanel fresh;
        fresh.setActive(1);
        fresh.setHeadingHold(headingOn ? 1 : 0);
        fresh.setNavHold(1);
        EXPECT_EQ(fresh.navHold(), headingOn ? 1 : 2);
        EXPECT_EQ(fresh.headingHold(), 0);
    }
    CAutopilotPanel off;
    off.setNavHold(1);
    EXPECT_EQ(off.navHold(), 0) << "an inactive panel ignores NAV";
}

// Here the autopilot is engaged and the heading group enabled, so selecting NAV is acted on at
// once. With no lateral path the word falls back to 0 and `headingSelectArmed` comes up, unlike on
// the unengaged panel of the previous test, where the word stays set.
TEST_F(AutopilotPanelTest, NavWithoutAPathSwitchesItselfOffOnceTheAutopilotFliesIt) {
    modules({"ahdg", "ayaw"});
    engageWith({"hMod"});
    panel.setNavHold(1);
    EXPECT_EQ(panel.navHold(), 0);
    EXPECT_EQ(panel.headingSelectArmed(), 1) << "back to the roll axis";
}

// The expected values fit truncation toward zero to a hundred, followed by a step of 100. Up from
// 5050: 5000, then 5100. Down from 5050: 5000, then 4900. Up from -150: -100, then 0. A start
// already on a hundred still moves, so 5000 goes to 5100.
TEST_F(AutopilotPanelTest, TheRockerMovesTheHeldAltitudeToTheNextHundred) {
    struct Case {
        double altitude;
        bool up;
        double held;
    };
    for (const Case& c : {Case{5050.0, true, 5100.0}, Case{5000.0, true, 5100.0}, Case{5050.0, false, 4900.0},
                          Case{-150.0, true, 0.0}}) {
        CAutopilotPanel fresh;
        fresh.setOwner(&vehicle);
        fresh.setActive(1);
        fresh.manager().addModule(new CTestApModule("aalt"));
        at(c.altitude, 0.0);
        fresh.setFlightDirector(1);
        fresh.setAutopilotEngaged(1);
        // The fixture's helpers talk to its own panel, so the message that enables the vertical
        // modes is built by hand for the fresh one. It has to arrive before altitude hold is
        // pressed, or the hold would not reach the manager.
        EventMessage enable;
        enable.group = makeTag("appl");
        enable.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("vMod")));
        enable.setIntValue(1);
        fresh.receiveMessage(kMessageSetData, enable.group, enable);
        fresh.setAltitudeHold(1);
        // Pressing altitude hold takes the present altitude as the target. The test stops here if
        // that fails, because the rocker steps from this value.
        ASSERT_EQ(fresh.manager().altitudeTarget(), c.altitude);
        if (c.up)
            fresh.setRockerUp(1);
        else
            fresh.setRockerDown(1);
        EXPECT_EQ(fresh.heldAltitude(), c.held) << c.altitude;
        EXPECT_EQ(fresh.manager().altitudeTarget(), c.held) << c.altitude;
    }
}

// The same rule as for altitude, in feet per minute and bounded by the default limits of 2000 and
// -2000. From 1950 up: 1900, then 2000. From -1950 down: truncation toward zero gives -1900, then
// -2000.
TEST_F(AutopilotPanelTest, TheRockerStepsTheVerticalSpeedWithinItsLimits) {
    modules({"avrh"});
    engageWith({"vMod"});
    panel.setVerticalSpeedHold(1);
    struct Case {
        double from;
        bool up;
        double to;
    };
    for (const Case& c : {Case{450.0, true, 500.0}, Case{1950.0, true, 2000.0}, Case{-1950.0, false, -2000.0},
                          Case{-450.0, false, -500.0}}) {
        panel.setVerticalSpeedCommand(c.from);
        // A rocker word keeps its 1 after a press, so both are put back to 0 to make the next one
        // a new press.
        panel.setRockerUp(0);
        panel.setRockerDown(0);
        if (c.up)
            panel.setRockerUp(1);
        else
            panel.setRockerDown(1);
        EXPECT_EQ(panel.verticalSpeedCommand(), c.to) << c.from;
        // The command is kept in feet per minute but the manager's target is in feet per second,
        // so 500 arrives as 8.33.
        EXPECT_DOUBLE_EQ(panel.manager().verticalRateTarget(), c.to / 60.0) << c.from;
    }
}

// A description may set the rate limits anywhere in the int's range: a step at the limit stays
// inside the range.
TEST_F(AutopilotPanelTest, TheRockerStepsAtLimitsAtTheIntRange) {
    readFromText(panel, "<bgno>\n<upLm>\n2147483647\n<dnLm>\n-2147483648\n<endo>\n");
    modules({"avrh"});
    engageWith({"vMod"});
    panel.setVerticalSpeedHold(1);
    for (const bool up : {false, true}) {
        const double far = up ? 2147483647.0 : -2147483648.0;
        panel.setVerticalSpeedCommand(far);
        panel.setRockerUp(0);
        panel.setRockerDown(0);
        if (up)
            panel.setRockerUp(1);
        else
            panel.setRockerDown(1);
        // 2147483647 truncates to 2147483600, and another 100 would give 2147483700, beyond what
        // the int can hold. The command therefore ends on the last whole hundred inside the range;
        // the lower end mirrors this with -2147483600.
        EXPECT_EQ(panel.verticalSpeedCommand(), up ? 2147483600.0 : -2147483600.0);
    }
}

// With altitude select armed, the sign of the command is made to point from the present altitude
// to the preselect, and its size is kept. At 3000 with 5000 selected, -500 becomes 500. When both
// are 5000 the direction counts as up, so -500 becomes 500 as well. Unarmed, a command pointing
// away is flown as given.
TEST_F(AutopilotPanelTest, VerticalSpeedHoldWithAltitudeSelectArmedTurnsACommandPointingAway) {
    struct Case {
        double altitude, preselect, command;
        bool armed;
        double flown;
    };
    for (const Case& c : {Case{3000.0, 5000.0, -500.0, true, 500.0}, Case{5000.0, 3000.0, 500.0, true, -500.0},
                          Case{3000.0, 5000.0, 500.0, true, 500.0}, Case{5000.0, 5000.0, -500.0, true, 500.0},
                          Case{3000.0, 5000.0, -500.0, false, -500.0}}) {
        CAutopilotPanel fresh;
        fresh.setOwner(&vehicle);
        fresh.setActive(1);
        fresh.manager().addModule(new CTestApModule("avrh"));
        readFromText(fresh, "<bgno>\n<vMod>\n<endo>\n");
        at(c.altitude, 0.0);
        fresh.setFlightDirector(1);
        fresh.setAutopilotEngaged(1);
        fresh.setAltitudePreselect(c.preselect);
        fresh.setAltitudeSelect(c.armed ? 1 : 0);
        fresh.setVerticalSpeedHold(1);
        fresh.setVerticalSpeedCommand(c.command);
        fresh.reevaluateModes();
        EXPECT_EQ(fresh.verticalSpeedCommand(), c.flown) << c.altitude << " to " << c.preselect;
        EXPECT_DOUBLE_EQ(fresh.manager().verticalRateTarget(), c.flown / 60.0);
    }
}

// The limits hold for a command that comes by message, not just for rocker steps: 5000 is stored
// as 2000. A real read back gives feet per minute, the unit it was set in.
TEST_F(AutopilotPanelTest, TheVerticalSpeedCommandStaysWithinItsLimits) {
    for (const double asked : {5000.0, -5000.0}) {
        setReal("VS_C", asked);
        EXPECT_EQ(panel.verticalSpeedCommand(), asked > 0 ? 2000.0 : -2000.0);
    }
    panel.setVerticalSpeedCommand(-1500.0);
    EXPECT_EQ(getd("VS_C", msgtype::real).realValue(), -1500.0);
}

// The configuration decides which selections survive when the flight director comes on. 0 clears
// all four, 1 keeps the vertical rate aide, 2 keeps the wing leveler aide, and 3 keeps everything.
// It is read at the moment of switching on, so it has to be set before that.
TEST_F(AutopilotPanelTest, TurningTheFlightDirectorOnClearsWhatItsConfigurationSays) {
    struct Case {
        std::int32_t config;
        std::int32_t heading, altitude, wingLeveler, verticalRate;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{1, 0, 0, 0, 1}, Case{2, 0, 0, 1, 0}, Case{3, 1, 1, 1, 1}}) {
        CAutopilotPanel fresh;
        fresh.setActive(1);
        readFromText(fresh, "<bgno>\n<_Hdg>\n<_Alt>\n<gHdg>\n<gAlt>\n<endo>\n");
        fresh.setFdConfig(c.config);
        fresh.setFlightDirector(1);
        EXPECT_EQ(fresh.flightDirector(), 1);
        EXPECT_EQ(fresh.headingHold(), c.heading) << c.config;
        EXPECT_EQ(fresh.altitudeHold(), c.altitude) << c.config;
        EXPECT_EQ(fresh.wingLevelerAide(), c.wingLeveler) << c.config;
        EXPECT_EQ(fresh.verticalRateAide(), c.verticalRate) << c.config;
    }
}

// The answer to a `setd` is the word after the press, so a refused mode shows as 0. The aides, the
// rocker and `swAB` are stored whether or not the panel is active, and the heading bug is a plain
// assignment.
TEST_F(AutopilotPanelTest, ModeButtonsStoreNothingWhileThePanelIsOffButTheAidesAndBugDo) {
    panel.setActive(0);
    for (const char* tag : {"_Hdg", "_Alt", "fdOn", "ydOn", "_Dsc", "__AT", "VS_S"})
        EXPECT_EQ(setd(tag, 1).intValue(), 0) << tag;
    for (const char* tag : {"gTrm", "gCrd", "__up", "swAB"}) EXPECT_EQ(setd(tag, 1).intValue(), 1) << tag;
    EXPECT_EQ(setd("_Bug", 270).intValue(), 270);
}

// Engaging an unpowered panel is refused, and the pilot is told; switching off, or engaging a
// powered panel, says nothing.
TEST_F(AutopilotPanelTest, EngagingWithoutPowerIsRefusedAndSaysSo) {
    struct Case {
        std::int32_t active, engage;
        std::vector<std::string> said;
    };
    for (const Case& c : {Case{0, 1, {"The Autopilot is not active"}}, Case{0, 0, {}}, Case{1, 1, {}}}) {
        // A new collector for each case, so texts from one case cannot be counted in the next.
        // Each text is expected to come as one `term` event.
        ScopedFlightEvents events;
        panel.setActive(c.active);
        panel.setFlightDirector(1);
        setd("apOn", c.engage);
        EXPECT_EQ(panel.autopilotEngaged(), c.active && c.engage) << c.active << c.engage;
        EXPECT_EQ(events.texts(), c.said) << c.active << c.engage;
        EXPECT_EQ(events.count("term"), static_cast<int>(c.said.size()));
        setd("apOn", 0);
    }
}

// `rckr` folds both rocker words into one number: 0 is up, 1 is neither and 2 is down. Zero
// therefore does not mean released: setting 0 presses up, and setting 1 lets both go. While both
// words are held the read gives 0.
TEST_F(AutopilotPanelTest, TheRockerWordMovesOneWayOrClearsBoth) {
    setd("__up", 1);
    setd("__dn", 1);
    EXPECT_EQ(getd("rckr").intValue(), 0) << "up wins while both are held";
    EXPECT_EQ(setd("rckr", 1).intValue(), 1);
    EXPECT_EQ(panel.rockerUp(), 0);
    EXPECT_EQ(panel.rockerDown(), 0);
    EXPECT_EQ(getd("rckr").intValue(), 1);
    setd("rckr", 2);
    EXPECT_EQ(panel.rockerDown(), 1);
    EXPECT_EQ(getd("rckr").intValue(), 2);
    setd("rckr", 0);
    EXPECT_EQ(panel.rockerDown(), 0);
    EXPECT_EQ(panel.rockerUp(), 1);
}

TEST_F(AutopilotPanelTest, AnnunciatorsAreOnlyReadAndTheAlerterIsOnlyCleared) {
    // The bank comes first and the pitch second, while `fd_P` reads the pitch. Both values are
    // exact as floats, so they survive the float parameters and can be compared for equality.
    panel.setCommands(-4.0, 2.5);
    EXPECT_EQ(getd("fd_P", msgtype::real).realValue(), 2.5);
    EXPECT_EQ(getd("fd_R", msgtype::real).realValue(), -4.0);
    // A set of a read-only tag reaches the base, which takes it as the panel's state.
    for (const char* tag : {"alrt", "_ARM", "CPLD", "__GS", "__GA", "trim"}) {
        setd(tag, 1);
        EXPECT_EQ(getd(tag).intValue(), 0) << tag;
    }
    setReal("fd_P", 9.0);
    EXPECT_EQ(panel.fdPitchCommand(), 2.5);
    // calt: a set clears the alerter and answers it; a get is the base's state answer.
    EXPECT_EQ(setd("calt", 7).intValue(), 0);
    EXPECT_EQ(getd("calt").intValue(), panel.getState());
    EXPECT_EQ(setd("sync", 1).intValue(), 1);
}

// The group decides whether the message is for this kind of panel, and the unit which one. `appl`
// is answered at unit 1 but not at unit 2, `AXIS` at unit 0, and `navg` is left alone. The return
// value, 1 or 0, tells the sender whether anyone answered.
TEST_F(AutopilotPanelTest, MessagesAreAnsweredOnTheAxisGroupOrTheUnitIdAtTheRightUnit) {
    struct Case {
        const char* group;
        std::int32_t unit;
        bool answered;
    };
    for (const Case& c : {Case{"AXIS", 0, true}, Case{"appl", 1, true}, Case{"appl", 2, false},
                          Case{"navg", 0, false}}) {
        EventMessage m = message(kMessageGetData, "apOn", makeTag(c.group));
        m.setAddressPart(kAddressUnit, c.unit);
        m.dataType = msgtype::intType;
        EXPECT_EQ(panel.receiveMessage(kMessageGetData, m.group, m), c.answered ? 1 : 0) << c.group << c.unit;
    }
}

// The speed target travels in knots but is kept in feet per second, at 1.689 per knot: 120 knots
// is stored as 202.68 and converted back on a read. That round trip is why those checks allow a
// small error, while the altitude and the deceleration are compared exactly.
TEST_F(AutopilotPanelTest, DoubleTagsConvertToTheTypeAsked) {
    panel.setAltitudePreselect(4500.0);
    EXPECT_EQ(getd("AltC", msgtype::real).realValue(), 4500.0);
    EXPECT_EQ(getd("AltC", msgtype::intType).intValue(), 4500);
    setReal("PASC", 120.0);
    EXPECT_NEAR(panel.iasTargetFps(), 120.0 * 1.689, 1e-9);
    EXPECT_NEAR(getd("PASC", msgtype::real).realValue(), 120.0, 1e-9);
    setReal("AB_C", 0.3);
    EXPECT_EQ(panel.autobrakeDecel(), 0.3);
}

// A mode in the description is a bare tag, and its presence sets the word to 1. The writer leaves
// out words that are off and values of 0, and puts a remark beside some of the tags it does write,
// which the reader has to skip.
TEST_F(AutopilotPanelTest, TheDescriptionWritesOnlyWhatDiffersAndReadsBackArmedModes) {
    readFromText(panel,
                 "<bgno>\n<_Nav>\n<__BC>\n<_FCS>\n0\n<__FD>\n0\n<upLm>\n0\n<dnLm>\n-1500\n<kCap>\n4.5\n<_Bug>\n"
                 "123\n<gTrm>\n<test>\n<endo>\n");
    const std::string text = writeToText(panel);
    for (const char* present : {"<_Nav>", "<__BC>", "<dnLm>", "<kCap>", "<gTrm>", "<test>", "<_Bug>", "<atop>",
                                "-- Auto Trim Aide Enabled --", "-- Built-in-test complete --"})
        EXPECT_NE(text.find(present), std::string::npos) << present;
    for (const char* absent : {"<_FCS>", "<__FD>", "<upLm>", "<_Apr>", "<apOn>"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // This panel is never made active, yet its NAV and back course words come back as 1: reading a
    // description stores the words directly and does not go through the gated buttons.
    CAutopilotPanel back;
    readFromText(back, text);
    EXPECT_EQ(back.navHold(), 1);
    EXPECT_EQ(back.backCourse(), 1);
    // Position 0 and a climb limit of 0 are not written: they come back as the defaults.
    EXPECT_EQ(back.fcsSwitchPosition(), 1);
    EXPECT_EQ(back.climbRateLimit(), 2000);
    EXPECT_EQ(back.descentRateLimit(), -1500);
    EXPECT_EQ(back.captureConstant(), 4.5);
    EXPECT_EQ(back.headingBug(), 123);
    EXPECT_EQ(back.autoTrimAide(), 1);
}

// The gauge messages go out as the objects they are read from, so a saved panel reads back.
TEST_F(AutopilotPanelTest, TheGaugeMessagesWriteAsObjectsThatReadBack) {
    readFromText(panel,
                 "<bgno>\n<mDG_>\n<bgno>\n<id__>\n'getd'\n<grou>\n'dgyr'\n<endo>\n<nav2>\n<bgno>\n<grou>\n'nav2'\n"
                 "<user>\nUNIT,1\n<endo>\n<_Bug>\n90\n<endo>\n");
    const std::string text = writeToText(panel);
    CAutopilotPanel back;
    {
        // The catcher is in place just for the read, so that a fatal stream error shows up as a
        // failed assertion printing the text instead of ending the run.
        ScopedFatalCatcher fatal;
        ASSERT_NO_THROW(readFromText(back, text)) << text;
    }
    EXPECT_EQ(back.headingBug(), 90);
    ASSERT_NE(back.describedMessage(makeTag("mDG_")), nullptr);
    EXPECT_EQ(back.describedMessage(makeTag("mDG_"))->group, makeTag("dgyr"));
    ASSERT_NE(back.describedMessage(makeTag("nav2")), nullptr);
    EXPECT_EQ(back.describedMessage(makeTag("nav2"))->addressPart(kAddressUnit), 1);
    // Writing the restored panel must give the same text again, which also covers message fields
    // that the checks above do not name.
    EXPECT_EQ(writeToText(back), text);
}

// These tags configure a panel from its vehicle's description, and the text written out does not
// carry them. `clbM` fills entry 1 of the climb schedules with its two numbers, and `isDG` clears
// a word that starts at 1.
TEST_F(AutopilotPanelTest, TheSettingsOnlyTagsAreReadButNeverWritten) {
    readFromText(panel,
                 "<bgno>\n<bcst>\n<__AT>\n<tAlt>\n18000\n<clbM>\n250\n0.7\n<AB_C>\n0.25\n<vMod>\n<hMod>\n<tMod>\n"
                 "<isDG>\n<endo>\n");
    EXPECT_EQ(panel.broadcastChanges(), 1);
    EXPECT_EQ(panel.autothrottle(), 1);
    EXPECT_EQ(panel.transitionAltitude(), 18000);
    EXPECT_EQ(panel.climbSchedule(1)[0], 250.0);
    EXPECT_EQ(panel.climbSchedule(1)[1], 0.7);
    EXPECT_EQ(panel.autobrakeDecel(), 0.25);
    EXPECT_EQ(panel.verticalModeEnabled() + panel.headingModeEnabled() + panel.throttleModeEnabled(), 3);
    EXPECT_EQ(panel.bugIsInterceptHeading(), 0);
    const std::string text = writeToText(panel);
    for (const char* absent : {"<bcst>", "<__AT>", "<tAlt>", "<clbM>", "<AB_C>", "<vMod>", "<isDG>"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// ---- the altitude capture ----

TEST_F(AutopilotPanelTest, TheCaptureWaitsForRateAndForTheTargetToSettle) {
    // Three conditions have to meet: enough vertical speed, a short enough distance for that
    // speed, and two seconds since the target was set. At 1000 feet per minute, 50 feet away
    // captures while 300 and 1000 do not. At 90 feet per minute nothing is captured even one foot
    // away, whereas 100 at five feet is. The 1.5 second case fails on time alone.
    struct Case {
        double altitude, fpm;
        float sinceTarget;
        bool captured;
    };
    for (const Case& c : {Case{4995.0, 100.0, 2.5f, true}, Case{4999.0, 90.0, 2.5f, false},
                          Case{4000.0, 1000.0, 2.5f, false}, Case{5050.0, -1000.0, 2.5f, true},
                          Case{4995.0, 100.0, 1.5f, false}, Case{5300.0, -1000.0, 2.5f, false}}) {
        CAutopilotPanel fresh;
        fresh.setOwner(&vehicle);
        fresh.setActive(1);
        fresh.manager().addModule(new CTestApModule("aalt"));
        fresh.manager().addModule(new CTestApModule("avrh"));
        readFromText(fresh, "<bgno>\n<vMod>\n<endo>\n");
        at(c.altitude, c.fpm / 60.0);
        fresh.setFlightDirector(1);
        fresh.setAutopilotEngaged(1);
        fresh.setAltitudePreselect(5000.0);
        fresh.setAltitudeSelect(1);
        // `poll` takes the frame time by reference, so it needs a variable. It has to run before
        // `applyOutputs`, because it advances the timer that the capture check then looks at.
        float elapsed = c.sinceTarget;
        fresh.poll(elapsed);
        fresh.applyOutputs();
        EXPECT_EQ(fresh.altitudeHold(), c.captured ? 1 : 0) << c.altitude << " at " << c.fpm;
        // What follows describes a finished capture: altitude select disarms itself, the preselect
        // becomes the held altitude and the manager's target, and the vertical speed command drops
        // to 0.
        if (!c.captured) continue;
        EXPECT_EQ(fresh.altitudeSelectArmed(), 0);
        EXPECT_EQ(fresh.altitudeCaptureActive(), 1);
        EXPECT_EQ(fresh.heldAltitude(), 5000.0);
        EXPECT_EQ(fresh.verticalSpeedCommand(), 0.0);
        EXPECT_EQ(fresh.manager().altitudeTarget(), 5000.0);
    }
}

TEST_F(AutopilotPanelTest, ANewVerticalSpeedCommandHoldsTheCaptureOffTwoSeconds) {
    modules({"aalt", "avrh"});
    engageWith({"vMod"});
    panel.setAltitudePreselect(5000.0);
    panel.setAltitudeSelect(1);
    // Three seconds use up the wait that began with the preselect. The new vertical speed command
    // below starts the two seconds again, so the first pass at 4990 captures nothing, and 2.1
    // seconds later the second one does.
    float elapsed = 3.0f;
    panel.poll(elapsed);
    panel.setVerticalSpeedCommand(500.0);
    at(4990.0, 500.0 / 60.0);
    panel.applyOutputs();
    EXPECT_EQ(panel.altitudeHold(), 0);
    elapsed = 2.1f;
    panel.poll(elapsed);
    panel.applyOutputs();
    EXPECT_EQ(panel.altitudeHold(), 1);
}

// VNAV is used here as a short way to make the capture active with its two second timer running.
// After one second at 4995 the timer still holds it; after two it has run out but the aircraft is
// 20 feet off; at 4991, nine feet off, the capture ends.
TEST_F(AutopilotPanelTest, TheCaptureEndsWithinTenFeetOfThePreselectOnceTheHoldTimerRanOut) {
    panel.setAltitudePreselect(5000.0);
    panel.setVnav(1);
    ASSERT_EQ(panel.altitudeCaptureActive(), 1);
    double dt = 1.0;
    at(4995.0, 0.0);
    panel.updateCaptureHold(&dt);
    EXPECT_EQ(panel.altitudeCaptureActive(), 1) << "timer still running";
    at(4980.0, 0.0);
    panel.updateCaptureHold(&dt);
    EXPECT_EQ(panel.altitudeCaptureActive(), 1) << "20 feet off";
    at(4991.0, 0.0);
    panel.updateCaptureHold(&dt);
    EXPECT_EQ(panel.altitudeCaptureActive(), 0);
}

// ---- the outputs ----

class AutopilotPanelOutputTest : public AutopilotPanelTest {
protected:
    // Makes a control that the panel can find by its tag and links it as a receiver. Create
    // controls before calling `prepareMessages`, as the tests do, so that they are there when the
    // panel links itself. The fixture keeps ownership; the returned pointer is for looking at the
    // control.
    template <class T>
    T* control(const char* tag) {
        auto* c = new T;
        c->setUnitId(makeTag(tag));
        c->setTypeTag(makeTag(tag));
        owned.emplace_back(c);
        panel.addReceiver(c);
        return c;
    }
    // The controls are members of the derived fixture and are destroyed before the panel in the
    // base, so they have to be unlinked while they still exist.
    void TearDown() override {
        for (auto& c : owned) panel.removeReceiver(c.get());
    }
    std::vector<std::unique_ptr<CAeroControlBase>> owned;
};

// The heading module feeds aileron and rudder, the pitch module elevator and elevator trim. The
// bars show the same outputs in degrees with the sign turned: 0.3 radians gives about -17.19 for
// roll, and 0.2 about -11.46 for pitch.
TEST_F(AutopilotPanelOutputTest, EngagedChannelsDriveTheirControlsAndTheBarsShowTheCommands) {
    auto* aileron = control<CAileronControl>("ailr");
    auto* elevator = control<CElevatorControl>("elvr");
    auto* rudder = control<CRudderControl>("rudr");
    auto* aileronTrim = control<CAileronTrimControl>("atrm");
    auto* elevatorTrim = control<CElevatorTrimControl>("etrm");
    auto* rudderTrim = control<CRudderTrimControl>("rtrm");
    panel.prepareMessages();
    modules({"ahdg", "apit"});
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    panel.manager().engageHeadingHold(0.3);
    // A marker value: surfaces without an engaged channel are set to 0, but a trim without one
    // must keep what it had, and 0.7 shows the difference.
    aileronTrim->setAutopilotInput(0.7);
    panel.applyOutputs();
    EXPECT_FLOAT_EQ(static_cast<float>(aileron->getAutopilotInput()), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(rudder->getAutopilotInput()), 0.3f);
    EXPECT_EQ(elevator->getAutopilotInput(), 0.0) << "not engaged: 0";
    EXPECT_FLOAT_EQ(static_cast<float>(aileronTrim->getAutopilotInput()), 0.7f) << "a trim not engaged is left alone";
    EXPECT_NEAR(panel.fdRollCommand(), -0.3 * DEGREES_PER_RADIAN, 1e-9);

    panel.manager().engagePitchHold(0.2);
    panel.applyOutputs();
    EXPECT_FLOAT_EQ(static_cast<float>(elevator->getAutopilotInput()), 0.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(elevatorTrim->getAutopilotInput()), 0.2f);
    EXPECT_EQ(rudderTrim->getAutopilotInput(), 0.0);
    EXPECT_NEAR(panel.fdPitchCommand(), -0.2 * DEGREES_PER_RADIAN, 1e-9);

    // The flight director alone flies nothing: engaged surfaces get 0.
    panel.setAutopilotEngaged(0);
    // The hold is engaged again directly in the manager, so that there is a channel output to
    // suppress. Zero on the surfaces then comes from the autopilot being off, not from an empty
    // channel.
    panel.manager().engageHeadingHold(0.3);
    panel.applyOutputs();
    EXPECT_EQ(aileron->getAutopilotInput(), 0.0);
    EXPECT_EQ(rudder->getAutopilotInput(), 0.0);
}

// The container calls the sub-step of the subsystems that ask for it: for the panel that is
// its output hook.
TEST_F(AutopilotPanelOutputTest, TheContainersSubStepRunsTheOutputHook) {
    auto* aileron = control<CAileronControl>("ailr");
    panel.prepareMessages();
    modules({"ahdg"});
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    panel.manager().engageHeadingHold(0.3);
    // Called through the base class, as the container does, so the test also covers that the panel
    // overrides the hook and asks for it with its flag.
    CSubsystem& subsystem = panel;
    EXPECT_TRUE(subsystem.subStepFlag());
    subsystem.subStep();
    EXPECT_FLOAT_EQ(static_cast<float>(aileron->getAutopilotInput()), 0.3f);
}

// Only the aileron is linked, while the modules also produce outputs for other controls. The
// missing ones must be passed over without stopping the aileron from getting its command, both
// when channels are applied and when an aide switches augmentation.
TEST_F(AutopilotPanelOutputTest, MissingSurfaceAndTrimControlsAreSkipped) {
    auto* aileron = control<CAileronControl>("ailr");
    panel.prepareMessages();
    modules({"ahdg", "apit", "etrm", "ydmp"});
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    panel.manager().engageHeadingHold(0.25);
    panel.manager().engagePitchHold(0.1);
    panel.applyOutputs();
    EXPECT_FLOAT_EQ(static_cast<float>(aileron->getAutopilotInput()), 0.25f);
    // Aides switch augmentation on controls that are not there.
    panel.setAutopilotEngaged(0);
    panel.setFlightDirector(0);
    panel.setAutoCoordinationAide(1);
    panel.setWingLevelerAide(1);
    panel.setVerticalRateAide(1);
    panel.applyOutputs();
    EXPECT_EQ(panel.wingLevelerAide(), 1);
}

// The aide works with neither autopilot nor flight director engaged. It augments aileron and
// rudder as a pair, and switching it off has to undo both as well as the bank hold in the manager.
TEST_F(AutopilotPanelOutputTest, TheWingLevelerAideAugmentsAileronAndRudderAndFliesTheBankHold) {
    auto* aileron = control<CAileronControl>("ailr");
    auto* rudder = control<CRudderControl>("rudr");
    panel.prepareMessages();
    modules({"ayaw"});
    panel.setWingLevelerAide(1);
    EXPECT_TRUE(aileron->isAutopilotFlightEngaged());
    EXPECT_TRUE(rudder->isAutopilotFlightEngaged());
    EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("ayaw")), 1);
    panel.setWingLevelerAide(0);
    EXPECT_FALSE(aileron->isAutopilotFlightEngaged());
    EXPECT_FALSE(rudder->isAutopilotFlightEngaged());
    EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("ayaw")), 0);
}

// The holds are engaged straight in the manager, with no mode selected on the panel. The
// re-evaluation then releases the channels of mask 1, 2 and 4, while bit 32 stays engaged because
// the brakes work independently of the flight axes.
TEST_F(AutopilotPanelTest, WithBothAutopilotAndFlightDirectorOffThePrimaryChannelsAreReleased) {
    modules({"ahdg", "apit", "abrk"});
    panel.manager().engageHeadingHold(0.1);
    panel.manager().engagePitchHold(0.1);
    panel.manager().engageBrakeHold(0.1);
    panel.reevaluateModes();
    EXPECT_FALSE(panel.manager().isChannelEngaged(1 | 2 | 4));
    EXPECT_TRUE(panel.manager().isChannelEngaged(32)) << "the brakes are no primary channel";
}

// The magnetic variation is added to the bug and the sum is wrapped into 0 to 360: 300 with -10
// gives 290, and 300 with 70 gives 370, that is 10. The target is worked out again every frame, so
// a change of variation shows without a new press.
TEST_F(AutopilotPanelTest, HeadingHoldFliesTheBugAgainstMagneticNorth) {
    modules({"ahdg"});
    engageWith({"hMod"});
    vehicle.setMagneticVariation(-10.0);
    panel.setHeadingBug(300);
    panel.setHeadingHold(1);
    EXPECT_NEAR(panel.manager().headingTarget(), 290.0 * RADIANS_PER_DEGREE, 1e-12);
    vehicle.setMagneticVariation(70.0);
    panel.applyOutputs();
    EXPECT_NEAR(panel.manager().headingTarget(), 10.0 * RADIANS_PER_DEGREE, 1e-12) << "steered again each frame";
    // Whatever drops the hold between frames, the next frame engages it again.
    panel.applyOutputs();
    // The panel skips engaging a frame hold again at an unchanged target, so the target alone
    // would not reveal this loss. The record kept for the hold also includes the manager's change
    // count, and that is what brings it back.
    panel.manager().disengageByTag(makeTag("ahdg"));
    panel.applyOutputs();
    EXPECT_TRUE(panel.manager().isEngagedByTag(makeTag("ahdg")));
    EXPECT_NEAR(panel.manager().headingTarget(), 10.0 * RADIANS_PER_DEGREE, 1e-12);
}

// The capture constant and the manager's module come along, but the bug of 90 and the pressed roll
// button start at 0 in the copy. `clone` returns a new object that the caller has to delete.
TEST_F(AutopilotPanelTest, ACloneCarriesTheModesAndTheManagerButNotTheKnobsOrTheBug) {
    modules({"ahdg"});
    readFromText(panel, "<bgno>\n<_Hdg>\n<kCap>\n3.5\n<_Bug>\n90\n<endo>\n");
    panel.setRollLeft(1);
    std::unique_ptr<CAutopilotPanel> copy(panel.clone());
    EXPECT_EQ(copy->captureConstant(), 3.5);
    EXPECT_EQ(copy->headingBug(), 0);
    EXPECT_EQ(copy->rollLeft(), 0);
    EXPECT_EQ(copy->manager().moduleCount(), 1u);
}

// Synchronizing is done in two steps: the elevator channel is let go and the command taken from
// the present speed, then a timer run by `poll` engages the hold again. After 0.2 seconds it is
// still open; after 0.35 it is back, with the new target.
TEST_F(AutopilotPanelTest, SyncTakesThePresentVerticalSpeedAndReengagesThePitchAxisAfterAMoment) {
    modules({"avrh"});
    engageWith({"vMod"});
    panel.setVerticalSpeedHold(1);
    at(3000.0, 8.4);
    setd("sync", 1);
    EXPECT_EQ(panel.verticalSpeedCommand(), 500.0) << "(8.4 x 6 + 0.5, truncated) x 10";
    EXPECT_FALSE(panel.manager().isChannelEngaged(4)) << "the elevator is let go first";
    float elapsed = 0.2f;
    panel.poll(elapsed);
    EXPECT_FALSE(panel.manager().isChannelEngaged(4));
    elapsed = 0.15f;
    panel.poll(elapsed);
    EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("avrh")), 1);
    EXPECT_DOUBLE_EQ(panel.manager().verticalRateTarget(), 500.0 / 60.0);
}

TEST_F(AutopilotPanelTest, TheRockerMovesThePitchHoldADegreeUpToTenDegrees) {
    modules({"apit"});
    engageWith({"vMod"});
    ASSERT_EQ(panel.pitchHold(), 1);
    struct Case {
        double from;
        bool up;
        double to;
    };
    for (const Case& c : {Case{0.0, true, -1.0}, Case{-9.5, true, -10.0}, Case{9.5, false, 10.0}, Case{2.0, false, 3.0}}) {
        panel.manager().engagePitchHold(c.from * RADIANS_PER_DEGREE);
        panel.setRockerUp(0);
        panel.setRockerDown(0);
        if (c.up)
            panel.setRockerUp(1);
        else
            panel.setRockerDown(1);
        EXPECT_NEAR(panel.manager().pitchTarget(), c.to * RADIANS_PER_DEGREE, 1e-12) << c.from;
    }
}

}  // namespace

// ---- the frame update ----

TEST_F(AutopilotPanelTest, AnAiPilotKeepsTheAutopilotAndTheAidesOffEveryFrame) {
    modules({"ahdg", "ayaw", "avrh"});
    engageWith({"hMod"});
    panel.setWingLevelerAide(1);
    panel.setVerticalRateAide(1);
    ASSERT_EQ(panel.autopilotEngaged(), 1);
    float elapsed = 0.1f;
    panel.poll(elapsed);
    EXPECT_EQ(panel.autopilotEngaged(), 1) << "the pilot is no AI";

    // The vehicle's AI pilot is switched on through its description. The poll before this shows
    // that a human pilot's selections are left alone.
    readFromText(vehicle, "<bgno>\n<aion>\n<endo>\n");
    ASSERT_EQ(vehicle.aiPilotOn(), 1);
    // The autopilot is engaged anew before each poll, to show that it is switched off every frame
    // and not just when the AI pilot takes over.
    for (int frame = 0; frame < 3; ++frame) {
        panel.setAutopilotEngaged(1);
        panel.poll(elapsed);
        EXPECT_EQ(panel.autopilotEngaged(), 0) << frame;
        EXPECT_EQ(panel.wingLevelerAide(), 0);
        EXPECT_EQ(panel.verticalRateAide(), 0);
        EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("ayaw")), 0);
        EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("avrh")), 0);
    }
}

// The expected targets fit a full stick of 30 degrees and 1000 feet per minute, truncated toward
// zero to steps of 5 and 50, with the sign turned. Aileron 0.55 is 16.5, so -15; elevator 0.37 is
// 370, so -350. Small inputs vanish: 0.16 is 4.8 and gives 0.
TEST_F(AutopilotPanelOutputTest, OnAugmentedAxesTheStickSetsTheHoldsInSteps) {
    auto* aileron = control<CAileronControl>("ailr");
    auto* elevator = control<CElevatorControl>("elvr");
    control<CRudderControl>("rudr");
    panel.prepareMessages();
    modules({"ayaw", "avrh", "ydmp"});
    panel.setWingLevelerAide(1);
    panel.setVerticalRateAide(1);
    panel.setAutoCoordinationAide(1);
    struct Case {
        double aileron, elevator;
        double bankDegrees, feetPerMinute;
    };
    for (const Case& c : {Case{0.55, 0.37, -15.0, -350.0}, Case{-0.55, -0.37, 15.0, 350.0},
                          Case{0.16, 0.049, 0.0, 0.0}, Case{1.0, 1.0, -30.0, -1000.0}}) {
        aileron->setJoystickInput(c.aileron);
        elevator->setJoystickInput(c.elevator);
        float elapsed = 0.05f;
        panel.poll(elapsed);
        EXPECT_NEAR(panel.manager().findModule(makeTag("ayaw"))->target, c.bankDegrees * RADIANS_PER_DEGREE, 1e-9)
            << c.aileron;
        EXPECT_NEAR(panel.manager().findModule(makeTag("ydmp"))->target, c.bankDegrees * RADIANS_PER_DEGREE, 1e-9)
            << "the coordination aide follows the bank";
        EXPECT_NEAR(panel.manager().findModule(makeTag("avrh"))->target, c.feetPerMinute / 60.0, 1e-9) << c.elevator;
    }
    EXPECT_EQ(panel.verticalSpeedCommand(), 500.0) << "the stick leaves the command alone";
}

TEST_F(AutopilotPanelTest, TheAlerterWarnsApproachingReachingAndLeavingThePreselect) {
    struct Step {
        double altitude;
        double seconds;
        std::int32_t alert;
    };
    // Resetting the alerter clears its armed word and timer, so the second flight does not inherit
    // the state the first one ended in.
    const auto fly = [this](double preselect, double from, std::initializer_list<Step> steps) {
        at(from, 0.0);
        panel.resetAlerter();
        panel.setAltitudePreselect(preselect);
        // The seconds add up over the steps. On arrival at 5000 the alert has run 1.0 and then 1.5
        // seconds and is still on; the next 0.6 takes it past two and it goes out. The descent
        // reaches 2.5 seconds in two steps.
        for (const Step& s : steps) {
            at(s.altitude, 0.0);
            double dt = s.seconds;
            panel.updateAlerter(&dt);
            EXPECT_EQ(panel.alerter(), s.alert) << preselect << " at " << s.altitude;
            EXPECT_EQ(getd("alrt").intValue(), s.alert);
        }
    };
    // Climbing to 5000: on from 1000 to 300 feet before, 2 s on arrival, again past 300 feet.
    fly(5000.0, 3000.0,
        {{3000.0, 0.1, 0}, {4200.0, 0.1, 1}, {4750.0, 0.1, 0}, {4995.0, 1.0, 1},
         {5000.0, 0.5, 1}, {5002.0, 0.6, 0}, {5200.0, 0.1, 0}, {5400.0, 0.1, 1},
         {6200.0, 0.1, 0}});
    EXPECT_EQ(panel.alerter(), 0);
    // Descending to 3000 the same steps end past the altitude too.
    fly(3000.0, 5000.0,
        {{3800.0, 0.1, 1}, {3200.0, 0.1, 0}, {3005.0, 1.0, 1}, {3000.0, 1.5, 0},
         {2650.0, 0.1, 1}});
}
