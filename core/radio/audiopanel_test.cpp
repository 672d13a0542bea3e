/*
 * Runs a real audio panel inside a small simulated radio world and checks what it lights, sends
 * and asks of other radios. The first test builds its radios by hand; the others use a fixture
 * whose world supplies the panel, with a listener linked to it that writes each change down as
 * text. A test places the aircraft, presses a key or sends a message, then steps the panel with
 * update() and compares lights, sounds or heard text. Panel state carries over between the rows of
 * a case table, so the order of rows matters.
 */
#include "core/radio/audiopanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/sim/airport.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// The change and tone messages a panel sends to the handlers linked to it.
class CPanelListener : public CEventHandler {
public:
    // Notes a `chan` message as group, tag and value, such as "adio:cm1i=0". A tag shorter than
    // four letters keeps its padding, so `st` is heard as "st  ". Returning 0 leaves the message
    // unclaimed: the listener only overhears.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        char tag[5];
        tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), tag);
        char groupText[5];
        tagToString(group, groupText);
        if (id == makeTag("chan"))
            heard.push_back(std::string(groupText) + ":" + tag + "=" + std::to_string(message.intValue()));
        return 0;
    }
    std::vector<std::string> heard;
};

// The key `mike` is held while `held` is set.
class CMikeControls : public CControlEventManager {
public:
    // Stands in for the keyboard: the panel sees the key go up or down only when a test changes
    // `held` and then runs an update.
    int isCommandDown(std::uint32_t id) override { return id == makeTag("mike") && held ? 1 : 0; }
    bool held = false;
};

// Answers a switch's state to a `getd` for its unit id.
class CSwitchAnswer : public CEventHandler {
public:
    // Claims only a get for the group `ofsw` and replies 0, the opposite of the state 1 the radios
    // start with, so a poll that runs shows in getState().
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != kMessageGetData || group != makeTag("ofsw")) return 0;
        message.replyInt(this, 0);
        return 1;
    }
};

// A radio with a persistent poll takes its state from the polled switch at every update;
// the audio panel's update is its own and polls nothing.
TEST(AudioPanelUpdate, SkipsTheDependentsPoll) {
    const std::string polled =
        "<bgno>\n<tPol>\nPersistent\n<mPol>\n<bgno>\n<conn>\n'ofsw'\n<type>\nINT,1\n<dtag>\n'st8t'\n<endo>\n<endo>\n";
    CSwitchAnswer offSwitch;
    CNavRadio nav;
    CAudioPanelRadio panel;
    // Both radios get the same description, the same answering switch and one update. The
    // navigation radio is the control: it proves that the poll works, so an unchanged panel means
    // that its own update left the poll out.
    for (CRadio* radio : {static_cast<CRadio*>(&nav), static_cast<CRadio*>(&panel)}) {
        readFromText(*radio, polled, "sveh");
        radio->addReceiver(&offSwitch);
        ASSERT_EQ(radio->getState(), 1);
        float step = 0.2f;
        radio->poll(step);
    }
    EXPECT_EQ(nav.getState(), 0) << "the dependent's poll ran";
    EXPECT_EQ(panel.getState(), 1);
}

// The world shared by the tests below: a panel as unit 1, the listener linked to it, a recorder
// for sounds and a marker position.
class AudioPanel : public ReceiverWorld {
protected:
    AudioPanel() { panel.addReceiver(&listener); }
    // The radios go here, while the listener and the sound recorder still exist. Those members are
    // destroyed right after this body, before the base class is, and the panel is linked to the
    // listener.
    ~AudioPanel() override { dropRadios(); }

    void update() {
        // Each update is 0.2 seconds, so 25 of them fill the panel's five-second click window.
        float step = 0.2f;
        panel.poll(step);
    }
    // The outer marker 20 nm north of the origin; the aircraft placed relative to it.
    void placeNearMarker(double east, double north, double heightAboveGround) {
        moveTo(offsetFrom(marker, east, north, heightAboveGround));
    }

    CSetSoundRecorder sounds;
    CAudioPanelRadio& panel = addRadio<CAudioPanelRadio>(1);
    CPanelListener listener;
    SPosition marker = offsetFrom(receiverOrigin(), 0, 20 * 6076.0, 0.0);
};

// The corner rows tell a square from a circle: 4,100 ft east and north is about 5,800 ft away, yet
// inside the half side of 4,200. Exactly 1,000 ft still counts as high, 500 ft narrows the area
// even with sensitivity 2, and at height 0 nothing is received.
TEST_F(AudioPanel, TheMarkerAreaIsASquareThatNarrowsBelowAThousandFeet) {
    addILS("IZVA-OM", ilscomponent::kOuterMarker, 75.0, marker);
    struct {
        int sensitivity;
        double height, east, north;
        bool received;
    } cases[] = {
        {2, 3000, 4100, 4100, true},   {2, 3000, 4300, 0, false},   {2, 3000, 0, -4300, false},
        {2, 3000, -4199, -4199, true}, {1, 3000, 2000, 2000, true}, {1, 3000, 2200, 0, false},
        {2, 500, 2000, -2000, true},   {2, 500, 0, 2200, false},    {2, 1000, 4100, 0, true},
        {2, 0, 10, 10, false},
    };
    for (const auto& c : cases) {
        panel.setMarkerSensitivity(c.sensitivity);
        placeNearMarker(c.east, c.north, c.height);
        update();
        EXPECT_EQ(panel.light(CAudioPanelRadio::kOuterMarker), c.received)
            << c.sensitivity << " at " << c.height << " ft, " << c.east << " east, " << c.north << " north";
    }
}

TEST_F(AudioPanel, TheInnerMarkerWinsOverTheMiddleAndTheMiddleOverTheOuter) {
    addILS("IZVA-OM", ilscomponent::kOuterMarker, 75.0, marker);
    addILS("IZVA-MM", ilscomponent::kMiddleMarker, 75.0, offsetFrom(marker, 0, 1000, 0));
    addILS("IZVA-IM", ilscomponent::kInnerMarker, 75.0, offsetFrom(marker, 0, 2000, 0));
    const std::uint32_t markers =
        CAudioPanelRadio::kOuterMarker | CAudioPanelRadio::kMiddleMarker | CAudioPanelRadio::kInnerMarker;
    // All three markers are in range here, the outer at 1,500 ft and the others at 500. Comparing
    // the masked bits for equality also proves that the losing markers are dark.
    placeNearMarker(0, 1500, 3000);
    update();
    EXPECT_EQ(panel.switches() & markers, CAudioPanelRadio::kInnerMarker);
    placeNearMarker(0, -3000, 3000);  // 4,000 ft from the middle, 5,000 from the inner
    update();
    EXPECT_EQ(panel.switches() & markers, CAudioPanelRadio::kMiddleMarker);
    // Only the outer marker, 4,000 ft away, is still inside 4,200 ft; the middle is now at 5,000
    // and the inner at 6,000.
    placeNearMarker(0, -4000, 3000);
    update();
    EXPECT_EQ(panel.switches() & markers, CAudioPanelRadio::kOuterMarker);
}

TEST_F(AudioPanel, TonesPlayOnlyWhenReceptionChangesWithMarkerAudioOn) {
    addILS("IZVA-OM", ilscomponent::kOuterMarker, 75.0, marker);
    // Marker audio 1 is on in a new panel, so it must be switched off before the marker is first
    // received.
    panel.selectMarker1(0);
    placeNearMarker(0, 0, 3000);
    update();
    EXPECT_TRUE(sounds.events.empty()) << "marker audio off";
    panel.selectMarker1(1);
    // Switching the audio on over a received marker tells the linked handlers at once, without
    // waiting for an update.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"mrkr:outr=1"});
    update();
    EXPECT_TRUE(sounds.events.empty()) << "no change of reception yet";
    // Leaving the area and coming back gives the two changes of reception that sound: one stop,
    // one start. The second update over the marker adds nothing.
    placeNearMarker(0, 9000, 3000);
    update();
    placeNearMarker(0, 0, 3000);
    update();
    update();
    EXPECT_EQ(sounds.events, (std::vector<std::string>{"-outr", "+outr"}));
}

TEST_F(AudioPanel, SevenClicksOnACommonTrafficFrequencyGiveTheThreeLightLevels) {
    ScopedControlState state;
    CMikeControls controls;
    controlEventManager = &controls;
    // Entry n is the light level expected after click n + 1: three clicks give level 1, five give
    // 2 and seven give 3.
    const std::vector<int> threeLevels{0, 0, 1, 1, 2, 2, 3}, dark(7, 0);
    struct {
        std::uint32_t facility;
        int unit;  // the COM radio and the microphone selected
        const std::vector<int>& levels;
    } cases[] = {
        {CComm::kCTAF, 1, threeLevels}, {CComm::kMulticom, 2, threeLevels},
        {CComm::kCTAF, 3, threeLevels}, {CComm::kMulticom, 3, dark},  // COM 3 clicks only on a CTAF
        {CComm::kTower, 1, dark},
    };
    CCommRadio* coms[3] = {&addRadio<CCommRadio>(1), &addRadio<CCommRadio>(2), &addRadio<CCommRadio>(3)};
    int n = 0;
    for (const auto& c : cases) {
        auto* airport = new CAirport;
        // Each row has its own airport and frequency, from 122.725 MHz in steps of 0.025, so
        // lights lit by one row cannot count for the next.
        const std::string key = "XZK" + std::to_string(++n);
        airport->key = key.c_str();
        situation->addAirport(airport);
        const double mhz = 122.7 + 0.025 * n;
        addComm(key.c_str(), c.facility, mhz, receiverOrigin(2130));
        coms[c.unit - 1]->setActiveFrequency(CFreq(mhz));
        panel.setMic1(c.unit == 1);
        panel.setMic2(c.unit == 2);
        panel.setMic3(c.unit == 3);

        std::vector<int> levels;
        for (int click = 1; click <= 7; ++click) {
            // One click takes a press, an update that sees the key held and an update that sees it
            // released. That is 0.4 seconds, so all seven clicks take 2.8 and fit in one window.
            panel.micKeyDown();
            controls.held = true;
            update();
            EXPECT_TRUE(panel.isMicKeyHeld());
            controls.held = false;
            update();
            // The level counts only while the light timer runs; otherwise the airport is taken as
            // dark.
            levels.push_back(airport->pilotLightTimer > 0 ? airport->pilotLightLevel : 0);
        }
        EXPECT_EQ(levels, c.levels) << "facility " << c.facility << " on COM " << c.unit;
        if (c.levels.back()) {
            EXPECT_EQ(airport->pilotLightTimer, 15 * 60 * 65536);
        }
        // The window closes five seconds after the first press: the count starts again.
        for (int k = 0; k < 30; ++k) update();
        // Thirty updates are six seconds, enough to close the window wherever the clicks left it.
        // The next row depends on this, since clicks left over would bring its levels too early.
        EXPECT_EQ(panel.clickCount(), 0);
        EXPECT_EQ(panel.clickWindow(), 0.0);
    }
}

TEST_F(AudioPanel, SwitchMessagesSetTheirBitsAndTellTheLinkedHandlers) {
    struct {
        const char* tag;
        std::int32_t value;
        const char* heard;
        std::uint32_t bit;
        bool set;
    } cases[] = {
        {"auto", 1, "adio:auto=1", CAudioPanelRadio::kAuto, true},
        {"cm1i", 0, "adio:cm1i=0", CAudioPanelRadio::kCom1, false},
        {"st  ", 1, "adio:st  =1", CAudioPanelRadio::kSt, true},
        {"mic3", 1, "adio:mic3=1", CAudioPanelRadio::kMic3, true},
        {"mssw", 2, "adio:mssw=2", CAudioPanelRadio::kMic2, true},
        {"mssw", 5, "adio:mssw=5", CAudioPanelRadio::kMic2, true},  // out of range: nothing set
    };
    // Every set must be claimed, name the panel as responder and be heard once with the value
    // sent. The last row is heard as 5 though it selects nothing: microphone 2 is still set from
    // the row before.
    for (const auto& c : cases) {
        listener.heard.clear();
        EventMessage set = addressed("adio", c.tag);
        set.setIntValue(c.value);
        EXPECT_EQ(panel.receiveMessage(kMessageSetData, set.group, set), 1) << c.tag;
        EXPECT_EQ(set.responder, &panel);
        EXPECT_EQ((panel.switches() & c.bit) != 0, c.set) << c.tag;
        EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard}) << c.tag;
    }
    EventMessage get = addressed("adio", "atoi");
    panel.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 1);
    // Without power the same question gives 0, though no switch was moved.
    panel.setActive(0);
    panel.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 0) << "a light needs power";
    // Still without power, the selector answers 3: it reads the switch bits, not the lights.
    // Microphone 2 is also still set, so this shows which one wins.
    panel.setMic3(1);
    EventMessage selector = addressed("adio", "mssw");
    panel.receiveMessage(kMessageGetData, selector.group, selector);
    EXPECT_EQ(selector.intValue(), 3) << "the highest microphone wins";
}

TEST_F(AudioPanel, SelectorAndTheComSelectionReachTheRadio) {
    CTestATCLink atc;
    addComm("XZVA", CComm::kTower, 119.45, receiverOrigin(1480));
    CCommRadio& com = addRadio<CCommRadio>(1);
    com.setActiveFrequency(CFreq(119.45));
    // The radio must be listening first, or the check after the toggle would pass for a radio that
    // never tuned in.
    EXPECT_NE(listenerList.find(atc.listener), nullptr);
    panel.selectCom1(-1);  // toggles: deselected
    EXPECT_FALSE(panel.isComSelected(1));
    EXPECT_EQ(listenerList.find(atc.listener), nullptr) << "the radio no longer listens";

    // The setter stores its value as given; the limits, 1 and 16, are kept by the up and down
    // steps, which return the resulting position.
    panel.setSelectorPosition(16);
    EXPECT_EQ(panel.selectorUp(), 16);
    panel.setSelectorPosition(1);
    EXPECT_EQ(panel.selectorDown(), 1);
    EXPECT_EQ(panel.selectorUp(), 2);
    dropRadios();  // the radios leave the spectrum through the link: they go before it
}

}  // namespace
