/*
 * Drives the two DME panels, CDMEPanel and CDME2Panel, against a simulated vehicle with two NAV
 * radios and two stations. Most tests share one path: a panel is read from a short text, given its
 * owner and connected, then the vehicle is moved or a radio retuned and the panel polled. Results
 * are checked both in the raw readings, where -1 means no reading, and in the text a pilot would
 * see. A sample is taken only when the poll clock passes two seconds, so the step lengths matter
 * as much as the positions.
 */
#include "core/radio/dmepanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/navdb/navaid.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// The panel's readings are in feet, while the cases below are written in nautical miles.
constexpr float kFeetPerNm = 6076.0f;

// The buffer starts as "unchanged", so a readout that writes nothing can be told from one that
// writes an empty string. Tests below rely on both outcomes.
template <class Panel>
std::string textOf(const Panel& panel, void (Panel::*text)(StringSB&) const) {
    StringSB out("unchanged");
    (panel.*text)(out);
    return out.text();
}

// A vehicle with NAV 1 and NAV 2, and a VOR/DME 20 nm north of it on each radio's frequency.
class DMEPanelWorld : public ReceiverWorld {
protected:
    // The members' initializers run before this body, so both stations and both radios exist by
    // the time the frequencies are set.
    DMEPanelWorld() {
        nav1.setActiveFrequency(CFreq(114.85));
        nav2.setActiveFrequency(CFreq(113.10));
    }

    // Wraps the body in the begin and end tags the reader expects. The owner is set before
    // connect(), which ends in a fatal error when the panel finds no radio manager.
    template <class Panel>
    std::unique_ptr<Panel> connectedPanel(const std::string& body = "") {
        auto panel = std::make_unique<Panel>();
        readFromText(*panel, "<bgno>\n" + body + "<endo>\n");
        panel->setOwner(&vehicle);
        panel->setActive(1);
        panel->connect();
        return panel;
    }
    template <class Panel>
    static void pollFor(Panel& panel, float step) {
        // One poll with the whole step, not a run of small ones, so a test controls exactly when
        // the two seconds are passed.
        panel.poll(step);
    }
    // The vehicle `nm` south of the first station.
    void placeSouthOfFirst(double nm) { moveTo(offsetFrom(first.position, 0, -nm * 6076.0, 3000)); }

    CNavaid& first = addNavaid("ZLV", 114.85, 17, offsetFrom(receiverOrigin(), 0, 20 * 6076.0, 3000));
    // South of the origin, where the first station is north of it. A vehicle 10 nm south of the
    // first is 40 nm from this one, so a distance tells which station was measured.
    CNavaid& second = addNavaid("ZLX", 113.10, 17, offsetFrom(receiverOrigin(), 0, -30 * 6076.0, 3000));
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
};

}  // namespace

TEST(DMEReadouts, FormatDistanceSpeedAndTimeAtTheirLimits) {
    // Distance has one decimal below 100 nm and none above: 99.99 rounds to "100.0", but 150.9 is
    // cut to "150". Speed turns feet per second into knots, 169 * 3600 / 6076 = 100.1, shown as
    // "100". Time shows whole minutes, so 5999 s gives "99" and 59 s gives "00". Values from 1000
    // nm, 1000 ft/s or 6000 s up, and negative ones, give dashes.
    const struct {
        float distanceNm, speedFeetPerSecond, timeSeconds;
        const char *distance, *speed, *time;
    } cases[] = {
        {12.34f, 169.0f, 5999.0f, "12.3", "100", "99"},         {150.9f, 0.0f, 59.0f, "150", "000", "00"},
        {99.99f, 999.9f, 0.0f, "100.0", "592", "00"},           {1000.0f, 1000.0f, 6000.0f, "---", "---", "--"},
        {-1.0f / kFeetPerNm, -1.0f, -1.0f, "---", "---", "--"},
    };
    // No owner and no connection: the texts depend only on the readings and on the panel being
    // active.
    CDMEPanel panel;
    panel.setActive(1);
    for (const auto& c : cases) {
        panel.readings.distance = c.distanceNm * kFeetPerNm;
        panel.readings.groundSpeed = c.speedFeetPerSecond;
        panel.readings.timeToStation = c.timeSeconds;
        EXPECT_EQ(textOf(panel, &CDMEPanel::distanceText), c.distance) << c.distanceNm;
        EXPECT_EQ(textOf(panel, &CDMEPanel::speedText), c.speed) << c.speedFeetPerSecond;
        EXPECT_EQ(textOf(panel, &CDMEPanel::timeText), c.time) << c.timeSeconds;
    }
    panel.setActive(0);
    // An inactive panel writes an empty string, neither dashes nor the old buffer text.
    for (auto text : {&CDMEPanel::distanceText, &CDMEPanel::speedText, &CDMEPanel::timeText})
        EXPECT_EQ(textOf(panel, text), "");
}

// Follows one panel through its sampling cycle: no sample, first sample, derived speed, zero speed
// and loss of the station. The steps build on each other, since the clock and the previous
// distance carry over from poll to poll.
TEST_F(DMEPanelWorld, SamplesOnlyPastTwoSecondsAndDerivesSpeedFromTwoReadings) {
    auto panel = connectedPanel<CDMEPanel>();
    placeSouthOfFirst(10.0);
    pollFor(*panel, 1.0f);
    pollFor(*panel, 1.0f);
    EXPECT_EQ(panel->readings.distance, -1.0f) << "exactly 2.0 s takes no sample";
    // The clock now stands at 2.5 s, past the limit, and the first sample is taken.
    pollFor(*panel, 0.5f);
    EXPECT_NEAR(panel->readings.distance, 10.0f * kFeetPerNm, 50.0f);
    // The first reading after none has nothing to compare with.
    EXPECT_EQ(panel->readings.groundSpeed, -1.0f);
    EXPECT_EQ(textOf(*panel, &CDMEPanel::speedText), "---");
    EXPECT_EQ(textOf(*panel, &CDMEPanel::timeText), "--");

    const float before = panel->readings.distance;
    placeSouthOfFirst(10.0 - 340.0 / 6076.0);  // 170 ft/s over the 2 s period
    // Exactly 2.0 s is enough this time, though it was not from a fresh start: the half second
    // left over from the last sample still counts.
    pollFor(*panel, 2.0f);
    // Speed is the change in distance divided by the 2 s period, hence the factor 0.5, whatever
    // the length of the poll step.
    EXPECT_NEAR(panel->readings.groundSpeed, (before - panel->readings.distance) * 0.5f, 0.01f);
    EXPECT_EQ(textOf(*panel, &CDMEPanel::speedText), "100");
    // About 60,420 ft at 170 ft/s is 355 s, which the readout cuts to five whole minutes.
    EXPECT_NEAR(panel->readings.timeToStation, panel->readings.distance / panel->readings.groundSpeed, 0.01f);
    EXPECT_EQ(textOf(*panel, &CDMEPanel::timeText), "05");

    pollFor(*panel, 2.0f);  // standing still
    // Zero is a valid speed, distinct from the -1 of no reading, but it gives no time to the
    // station, so only the time shows dashes.
    EXPECT_EQ(panel->readings.groundSpeed, 0.0f);
    EXPECT_EQ(textOf(*panel, &CDMEPanel::timeText), "--");

    nav1.setActiveFrequency(CFreq(117.0));  // nothing there
    pollFor(*panel, 2.0f);
    // Losing the station clears all three readings together, so no speed is later derived from a
    // distance measured before the gap.
    EXPECT_EQ(panel->readings.distance, -1.0f);
    EXPECT_EQ(panel->readings.groundSpeed, -1.0f);
    EXPECT_EQ(panel->readings.timeToStation, -1.0f);
}

TEST_F(DMEPanelWorld, StationsWithoutDMEOrOutOfRangeGiveNoReading) {
    auto panel = connectedPanel<CDMEPanel>();
    placeSouthOfFirst(10.0);
    // The type is changed before the frequency is set again, so that the tuning sees the new type.
    first.type = 1;  // a VOR alone
    nav1.setActiveFrequency(CFreq(114.85));
    pollFor(*panel, 2.5f);
    EXPECT_EQ(panel->readings.distance, -1.0f);

    first.type = 17;
    nav1.setActiveFrequency(CFreq(114.85));
    pollFor(*panel, 2.5f);
    // A real reading must exist first, or the -1 below could be just the starting value.
    ASSERT_GT(panel->readings.distance, 0.0f);
    placeSouthOfFirst(150.0);  // past its 100 nm
    pollFor(*panel, 2.5f);
    EXPECT_EQ(panel->readings.distance, -1.0f);
}

TEST_F(DMEPanelWorld, TheSelectorReachesHoldOnlyFromANeighbourWithHoldAllowed) {
    using M = CDMEPanel::EMode;
    // Hold lies between the two radios on this selector. It is skipped if the description lacks
    // the hold tag or the caller passes 0, and the knob stops at its end: right from NAV 2 stays
    // on NAV 2.
    const struct {
        const char* body;
        M from;
        bool right;
        int holdable;
        M to;
    } cases[] = {
        {"", M::kNav1, true, 1, M::kNav2},          {"", M::kNav2, false, 1, M::kNav1},
        {"<hold>\n", M::kNav1, true, 0, M::kNav2},  {"<hold>\n", M::kNav1, true, 1, M::kHold},
        {"<hold>\n", M::kHold, true, 1, M::kNav2},  {"<hold>\n", M::kNav2, false, 1, M::kHold},
        {"<hold>\n", M::kHold, false, 1, M::kNav1}, {"<hold>\n", M::kNav2, true, 1, M::kNav2},
    };
    for (const auto& c : cases) {
        // A fresh panel for each case, since the mode and any held station would carry over.
        auto panel = connectedPanel<CDMEPanel>(c.body);
        panel->setMode(c.from);
        if (c.right)
            panel->knobRight(c.holdable);
        else
            panel->knobLeft(c.holdable);
        EXPECT_EQ(panel->getMode(), c.to) << c.body << c.from << (c.right ? " right" : " left");
    }
}

// The held station is counted by reference, so each step checks the count as well as the pointer:
// entering hold adds one, a clone adds its own, and leaving hold gives one back.
TEST_F(DMEPanelWorld, HoldKeepsTheStationOfTheMomentWithOneReference) {
    auto panel = connectedPanel<CDMEPanel>("<hold>\n");
    ASSERT_EQ(panel->selectedRadio, &nav1);
    const std::int32_t references = first.refCount;
    panel->knobRight(1);
    ASSERT_EQ(panel->getMode(), CDMEPanel::kHold);
    EXPECT_EQ(panel->heldStation, &first);
    EXPECT_EQ(first.refCount, references + 1);
    // In hold no radio is selected; the distance comes from the held station itself.
    EXPECT_EQ(panel->selectedRadio, nullptr);

    nav1.setActiveFrequency(CFreq(113.10));  // retuned to the second station: the radio lets go
    placeSouthOfFirst(10.0);
    pollFor(*panel, 2.5f);
    EXPECT_NEAR(panel->readings.distance, 10.0f * kFeetPerNm, 50.0f) << "measures the held station";

    // Counted anew, because the retuned radio has dropped its own reference since the first count.
    const std::int32_t held = first.refCount;
    {
        // The copy takes a reference of its own and gives it back when it is destroyed at the end
        // of this block. Its sample clock starts from zero.
        std::unique_ptr<CDMEPanel> copy(panel->clone());
        EXPECT_EQ(copy->heldStation, &first);
        EXPECT_EQ(first.refCount, held + 1);
        EXPECT_EQ(copy->readings.sampleClock, 0.0f);
    }
    EXPECT_EQ(first.refCount, held);
    panel->knobRight(1);
    EXPECT_EQ(panel->heldStation, nullptr);
    EXPECT_EQ(first.refCount, held - 1);
}

TEST_F(DMEPanelWorld, ModeAndSelectTravelByMessage) {
    auto panel = connectedPanel<CDME2Panel>();
    EventMessage set = addressed("dme2", "sel_");
    set.setIntValue(7);
    EXPECT_EQ(panel->receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_EQ(panel->getSelect(), 7);
    // A SEL value without a readout is stored as sent, and the text function then leaves the
    // buffer alone.
    EXPECT_EQ(textOf(*panel, &CDME2Panel::selectedText), "unchanged") << "no readout for SEL 7";

    EventMessage mode = addressed("dme2", "mode", 7, 1);
    mode.setIntValue(CDME2Panel::kNav2);
    panel->receiveMessage(kMessageSetData, mode.group, mode);
    // Setting the mode by message also switches the selected radio, just as the knob does.
    EXPECT_EQ(panel->selectedRadio, &nav2);
    EventMessage get = addressed("dme2", "mode");
    ASSERT_EQ(panel->receiveMessage(kMessageGetData, get.group, get), 1);
    EXPECT_EQ(get.intValue(), CDME2Panel::kNav2);
    // The panel that answers a get message enters itself as the responder.
    EXPECT_EQ(get.responder, panel.get());

    // This local panel hides the fixture's station of the same name for the rest of the test.
    auto first = connectedPanel<CDMEPanel>();
    EventMessage other = addressed("dmep", "mode", 9);  // another hardware kind
    EXPECT_NE(first->receiveMessage(kMessageGetData, other.group, other), 1);
    EventMessage dmep = addressed("dmep", "mode");
    dmep.setIntValue(CDMEPanel::kNav2);
    first->receiveMessage(kMessageSetData, dmep.group, dmep);
    EXPECT_EQ(first->selectedRadio, &nav2);
}

TEST_F(DMEPanelWorld, TheCHKnobSkipsHoldsUnlessAllowed) {
    const struct {
        int allowHold;
        std::int32_t from, to;
    } cases[] = {{1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 1}, {0, 1, 3}, {0, 3, 1}, {0, 2, 3}, {0, 4, 1}};
    for (const auto& c : cases) {
        auto panel = connectedPanel<CDME2Panel>();
        panel->setMode(c.from);
        panel->stepMode(c.allowHold);
        EXPECT_EQ(panel->getMode(), c.to) << c.allowHold << " from " << c.from;
    }
    // A CH mode a description put past the four positions steps to the first.
    auto described = connectedPanel<CDME2Panel>("<mode>\n2147483647\n");
    // The largest 32-bit value cannot be increased by one without overflow, so the step has to
    // test the range first.
    described->stepMode(1);
    EXPECT_EQ(described->getMode(), CDME2Panel::kNav1);

    auto panel = connectedPanel<CDME2Panel>();
    for (std::int32_t expected : {2, 3, 1, 2}) {
        panel->stepSelect();
        EXPECT_EQ(panel->getSelect(), expected);
    }
}

TEST_F(DMEPanelWorld, TheSecondPanelHoldsEachRadiosStationAndShowsItsIdentifier) {
    auto panel = connectedPanel<CDME2Panel>("<sel_>\n3\n");
    placeSouthOfFirst(10.0);
    // With holds skipped, one step goes from position 1 straight to 3.
    panel->stepMode(0);  // N2
    nav2.setActiveFrequency(CFreq(114.85));
    panel->setMode(CDME2Panel::kHold2);
    EXPECT_EQ(panel->heldStation, &first);
    // Holding a station is not enough for its identifier to appear; a sample must have been taken.
    EXPECT_EQ(textOf(*panel, &CDME2Panel::selectedText), "unchanged") << "no reading yet";
    pollFor(*panel, 2.5f);
    EXPECT_EQ(textOf(*panel, &CDME2Panel::selectedText), "ZLV");
    EXPECT_EQ(textOf(*panel, &CDME2Panel::distanceText), "10.0");
    panel->setMode(CDME2Panel::kHold1);
    EXPECT_EQ(panel->heldStation, &first);  // NAV 1 is on the same station
}

TEST_F(DMEPanelWorld, ASwitchedOffSecondPanelShowsNothingIgnoresItsKnobsAndFreezes) {
    auto panel = connectedPanel<CDME2Panel>();
    placeSouthOfFirst(10.0);
    pollFor(*panel, 2.5f);
    // Kept to show later that the stored distance survives while the panel is off, even though its
    // texts are empty.
    const float frozen = panel->readings.distance;
    ASSERT_GT(frozen, 0.0f);
    // The toggle returns the new state: 0 for off, 1 for on.
    EXPECT_EQ(panel->togglePower(), 0);
    EXPECT_EQ(panel->isActive(), 0);
    for (auto text : {&CDME2Panel::distanceText, &CDME2Panel::selectedText, &CDME2Panel::speedText,
                      &CDME2Panel::timeText, &CDME2Panel::identText})
        EXPECT_EQ(textOf(*panel, text), "");
    panel->stepMode(1);
    panel->stepSelect();
    EXPECT_EQ(panel->getMode(), CDME2Panel::kNav1);
    EXPECT_EQ(panel->getSelect(), CDME2Panel::kSpeed);
    placeSouthOfFirst(5.0);
    // Long enough for a sample if the panel were on; the vehicle is now at 5 nm, yet the reading
    // stays at 10.
    pollFor(*panel, 2.5f);
    EXPECT_EQ(panel->readings.distance, frozen);
    EXPECT_EQ(panel->togglePower(), 1);
}

TEST_F(DMEPanelWorld, DescriptionsReadAndWriteBack) {
    CDME2Panel panel;
    readFromText(panel, "<bgno>\n<hold>\n<mode>\n3\n<sel_>\n2\n<endo>\n");
    const std::string written = writeToText(panel);
    EXPECT_NE(written.find("-- Has Hold Mode --"), std::string::npos);
    EXPECT_NE(written.find("-- Default CH Mode --"), std::string::npos);
    EXPECT_LT(written.find("<hold>"), written.find("<mode>"));
    EXPECT_LT(written.find("<mode>"), written.find("<sel_>"));
    CDME2Panel back;
    // Reading the written text into a second panel proves that the labels do not disturb the
    // reader.
    readFromText(back, written);
    EXPECT_EQ(back.hasHold, 1);
    EXPECT_EQ(back.getMode(), 3);
    EXPECT_EQ(back.getSelect(), 2);

    CDMEPanel plain;
    const std::string plainText = writeToText(plain);
    // The hold tag is written only for a panel that has the mode; its absence is what says there
    // is none.
    EXPECT_EQ(plainText.find("<hold>"), std::string::npos);
    EXPECT_NE(plainText.find("-- Default Mode --"), std::string::npos);
    EXPECT_EQ(plain.getHardware(), 7);
}

TEST(DMEPanelConnection, StopsWithoutARadioManager) {
    // Neither panel has an owner, so there is no radio manager to find. The two classes word their
    // messages differently.
    CDMEPanel first;
    EXPECT_FATAL(first.connect(), "DME Panel: No Radio Manager");
    CDME2Panel second;
    EXPECT_FATAL(second.connect(), "DMEPanel: No Radio Manager");
}
