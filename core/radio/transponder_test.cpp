/*
 * Drives a transponder through power-up, its texts and lights, the knobs, messages and streaming,
 * and checks what its public operations then report. Time advances through update, which polls
 * with one second, so a loop of polls counts seconds. Tests on a bare transponder call setActive
 * before they read texts or lights, because without power the code text is empty. The altitude
 * test needs an owner with a position and so runs on the ReceiverWorld fixture.
 */
#include "core/radio/transponder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

std::string codeText(const CTransponder& x) {
    StringSB text;
    x.codeText(text);
    return text.text();
}
// Takes a non-const reference because the transponder's own altitudeText is not const, unlike
// codeText.
std::string altitudeText(CTransponder& x) {
    StringSB text;
    x.altitudeText(text);
    return text.text();
}
void update(CTransponder& x) {
    // poll takes the elapsed time by non-const reference, so it needs a variable; a fresh one each
    // time keeps every step at one second, 65536 timer units.
    float second = 1.0f;
    x.poll(second);
}

TEST(Transponder, PowerUpShowsTheAddressInTwoHalvesThenFollowsTheSwitch) {
    struct {
        bool byTag;
        // The last three fields are the number of the last update after which the state still
        // shows. The checks run before update n, when n - 1 updates are done, hence the + 1 below:
        // 4 means "1234" is still seen at n = 5 and "5678" first at n = 6.
        int lastAddressFirst, lastAddressSecond, lastReply;
    } cases[] = {
        {true, 4, 9, 22},   // made by tag: the reply light starts with 22 s
        {false, 4, 9, 16},  // a clone or a head: 16 s
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTransponder> x(c.byTag ? new CTransponder : new CTransponder(nullptr, makeTag("xpdr")));
        x->setActive(1);
        // 25 rounds reach past the longest case, the light that goes out after update 23.
        for (int n = 1; n <= 25; ++n) {
            const std::string expectedCode = n <= c.lastAddressFirst + 1    ? "1234"
                                             : n <= c.lastAddressSecond + 1 ? "5678"
                                                                            : "1200";
            const std::string expectedAltitude = n <= c.lastAddressFirst + 1    ? "AA1"
                                                 : n <= c.lastAddressSecond + 1 ? "AA2"
                                                                                : "";
            EXPECT_EQ(codeText(*x), expectedCode) << "before update " << n << (c.byTag ? " by tag" : "");
            EXPECT_EQ(altitudeText(*x), expectedAltitude) << "before update " << n;
            EXPECT_EQ(x->replyLight(), n <= c.lastReply + 1) << "before update " << n;
            update(*x);
        }
        // The mode switch was left at its initial standby position, so that is where the sequence
        // ends.
        EXPECT_EQ(x->operatingMode(), CTransponder::kStandby);
        EXPECT_TRUE(x->standbyLight());
    }
}

TEST(Transponder, WithoutPowerTheSequenceWaitsAndTheSwitchOffEndsIt) {
    CTransponder x;
    x.setActive(0);
    for (int n = 0; n < 8; ++n) update(x);
    // Eight unpowered seconds would have outlasted the four-second phase, yet neither the mode nor
    // the phase timer has moved.
    EXPECT_EQ(x.operatingMode(), CTransponder::kAddressFirst);
    EXPECT_EQ(x.phaseTimer(), CTransponder::kPhaseTime);
    // This one was made by tag and began with 22 s; polling without power has set the reply timer
    // to the 16 s power-up time.
    EXPECT_EQ(x.replyTimer(), CTransponder::kPowerUpReplyTime);
    EXPECT_EQ(codeText(x), "") << "nothing shows without power";
    x.setActive(1);
    // Power is on here, so it is the switch alone that ends the sequence: one poll goes from the
    // first address half straight to off and clears the reply timer.
    x.setModeSwitch(CTransponder::kOff);
    update(x);
    EXPECT_EQ(x.operatingMode(), CTransponder::kOff);
    EXPECT_EQ(x.replyTimer(), 0);
    EXPECT_FALSE(x.isPowered());
}

TEST(Transponder, TestAndAltitudeModesShowTheirTexts) {
    CTransponder x;
    x.setActive(1);
    // Sets the operating mode directly, without a poll, so the power-up sequence does not have to
    // run first.
    x.setOperatingMode(CTransponder::kTest);
    EXPECT_EQ(codeText(x), "8888");
    EXPECT_EQ(altitudeText(x), "-888");
    EXPECT_TRUE(x.onLight() && x.standbyLight() && x.replyLight() && x.altitudeLight() && x.flightLevelLight());
}

class TransponderOnAVehicle : public ReceiverWorld {
protected:
    // The base fixture is constructed before this member, so addRadio can already be used in its
    // initializer.
    CTransponder& x = addRadio<CTransponder>(1);
};

TEST_F(TransponderOnAVehicle, ReportsTheFlightLevelOfTheOwnersAltitude) {
    moveTo(receiverOrigin(12345.0));
    x.setOperatingMode(CTransponder::kAltitude);
    // The text is in hundreds of feet: 12345 ft gives "123", while the message below answers with
    // the full 12345.0.
    EXPECT_EQ(altitudeText(x), "123");
    EventMessage get = addressed("xpdr", "alti");
    get.dataType = msgtype::real;
    x.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.realValue(), 12345.0);
    EXPECT_TRUE(x.altitudeLight());
    EXPECT_FALSE(x.onLight());
}

// Positions 1 and 2 belong to the power-up display, so up from 0 lands on 3 and down from 3 on 0.
// Both ends hold: 6 up stays 6 and 0 down stays 0.
TEST(Transponder, ModeSwitchSkipsTheAddressPositions) {
    struct {
        int from;
        bool up;
        int expected;
    } cases[] = {{0, true, 3}, {6, true, 6}, {3, false, 0}, {4, false, 3}, {0, false, 0}, {5, true, 6}};
    for (const auto& c : cases) {
        CTransponder x;
        x.setModeSwitch(c.from);
        if (c.up)
            x.modeSwitchUp();
        else
            x.modeSwitchDown();
        EXPECT_EQ(x.modeSwitchSetting(), c.expected) << c.from << (c.up ? " up" : " down");
    }
}

TEST(Transponder, DigitKnobsDoNotCarryTheUnitStepDoes) {
    enum Op { kDigitUp, kDigitDown, kUnitUp, kUnitDown };
    struct {
        int from;
        Op op;
        int digit;
        int expected;
    } cases[] = {
        {7000, kDigitUp, 1, 0},   {1277, kDigitUp, 4, 1270}, {1200, kDigitDown, 2, 1100}, {1200, kDigitDown, 4, 1207},
        {1277, kUnitUp, 0, 1300}, {7777, kUnitUp, 0, 0},     {1300, kUnitDown, 0, 1277},  {0, kUnitDown, 0, 7777},
    };
    for (const auto& c : cases) {
        CTransponder x;
        x.setCode(c.from);
        switch (c.op) {
            case kDigitUp:
                x.digitUp(c.digit, 0);
                break;
            case kDigitDown:
                x.digitDown(c.digit, 0);
                break;
            case kUnitUp:
                x.seekIncrementUp();
                break;
            case kUnitDown:
                x.seekIncrementDown();
                break;
        }
        EXPECT_EQ(x.code(), c.expected) << c.from << " op " << c.op << " digit " << c.digit;
        // The active code and stored code 0 must stay equal after each kind of step.
        EXPECT_EQ(static_cast<int>(x.storedCode(0).whole), c.expected);
    }
    // The standby code's knobs leave the active code alone.
    CTransponder x;
    x.digitUp(1, 1);
    EXPECT_EQ(x.code(), 1200);
    EXPECT_EQ(static_cast<int>(x.storedCode(1).whole), 2200);
}

TEST(Transponder, IdentLightsTheReplyOnlyWhenReplying) {
    for (int mode : {3, 5, 6}) {
        CTransponder x;
        x.setActive(1);
        x.setModeSwitch(mode);
        // 30 seconds outlast both the address display and the power-up reply light; otherwise the
        // light could still be on before ident is pressed.
        for (int n = 0; n < 30; ++n) update(x);
        ASSERT_FALSE(x.replyLight());
        EXPECT_EQ(x.ident(), mode);
        EXPECT_EQ(x.replyLight(), mode != 3) << mode;
    }
}

TEST(Transponder, SettingTheTuneTagChangesTheStoredCodeOnly) {
    CTransponder x;
    EventMessage set = addressed("xpdr", "tune");
    // 4567 differs from the initial 1200, so the reads below tell the stored code from the active
    // one.
    set.setRealValue(4567.0);
    x.receiveMessage(kMessageSetData, set.group, set);
    EventMessage get = addressed("xpdr", "tune");
    get.dataType = msgtype::real;
    x.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.realValue(), 4567.0);
    EXPECT_EQ(x.code(), 1200);
    // The code is held as whole megahertz, so 1200 reads as 1200000 kHz.
    EXPECT_EQ(x.activeCopy().toKHz(), 1200000);

    EventMessage digit = addressed("xpdr", "i21+");
    x.receiveMessage(kMessageSetData, digit.group, digit);
    // The digit went up from 1200, so the tune message above had left stored code 1 alone.
    EXPECT_EQ(static_cast<int>(x.storedCode(1).whole), 2200);
    EXPECT_EQ(digit.responder, &x);
}

TEST(Transponder, StreamsTheModesInSituationsAndTheAddressInDescriptions) {
    CTransponder x;
    // 5 and 6 differ from the initial modes and from each other, so a value not read back or a
    // swapped pair would show.
    x.setOperatingMode(5);
    x.setModeSwitch(6);
    const std::string situationText = bodyText(x, "levl");
    EXPECT_NE(situationText.find("---- operating mode status ----"), std::string::npos);
    EXPECT_EQ(situationText.find("airc"), std::string::npos);
    CTransponder back;
    readFromText(back, "<bgno>\n" + situationText + "<endo>\n", "levl");
    EXPECT_EQ(back.operatingMode(), 5);
    EXPECT_EQ(back.modeSwitchSetting(), 6);
    const std::string vehicleText = bodyText(x, "sveh");
    EXPECT_NE(vehicleText.find("---- upper airspeed limit ----"), std::string::npos);
    EXPECT_EQ(vehicleText.find("smod"), std::string::npos);
}

}  // namespace
