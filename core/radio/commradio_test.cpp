/*
 * Exercises the transceiver in two ways: the knob tests use a bare radio without an owner, and the
 * ComRadio tests place one in a world with facilities and a test ATC link. The latter count
 * subscriptions in the link and look up listeners in listenerList, so they see whether a
 * connection was really made or dropped. Power changes there take effect through an explicit poll.
 */
#include "core/radio/commradio.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/radio/audiopanel.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

std::int32_t comKHz(const CFreq& f) { return f.toKHz(); }

TEST(ComKnobs, WholeFractionSwapAndStandbySeek) {
    // Each row gives a knob, the frequency it turns, the start and seek step in MHz, and the
    // expected result in kHz. Comparing whole kHz avoids comparing fractions in floating point.
    struct {
        HeadKnob knob;
        int which;
        double from;
        double step;
        std::int32_t expected;
    } cases[] = {
        {HeadKnob::kWholeUp, 0, 136.5, 0, 118500},
        {HeadKnob::kWholeDown, 0, 118.5, 0, 136500},
        {HeadKnob::kWholeUp, 1, 136.5, 0, 118500},
        {HeadKnob::kFractionUp, 0, 118.975, 0, 118000},      // 25 kHz by default: the fraction wraps
        {HeadKnob::kStandbySeekUp, 1, 136.95, 0.1, 118000},  // past the top: exactly the bottom, no carry
        {HeadKnob::kStandbySeekDown, 1, 118.0, 0.1, 136975},
        {HeadKnob::kStandbySeekUp, 1, 121.5, 0, 121600},
    };
    for (const auto& c : cases) {
        // A fresh radio for each row, so no frequency or step size carries over from the row
        // before.
        CCommRadio com;
        EXPECT_EQ(turnHeadKnob(com, c.knob, c.which, c.from, c.step), c.expected)
            << "from " << c.from << " knob " << static_cast<int>(c.knob);
    }
    CCommRadio com;
    com.toggleStepSize();  // 50 kHz
    // 118.95 plus 0.05 reaches the next megahertz, and the fraction returns to 0 with the whole
    // part still 118. From the same start a 25 kHz step would stop at 118.975.
    EXPECT_EQ(turnHeadKnob(com, HeadKnob::kFractionUp, 0, 118.95), 118000);
}

TEST(ComKnobs, RefusesOutsideTheRangeSwapsAndTexts) {
    CCommRadio com;
    EXPECT_EQ(com.setActiveFrequency(CFreq(121.5)), 1);
    EXPECT_EQ(comKHz(com.activeCopy()), 121500);
    // 137.0 lies above the upper limit of 136.975, so the 121.5 set before must remain.
    EXPECT_EQ(com.setActiveFrequency(CFreq(137.0)), 0);
    EXPECT_EQ(comKHz(com.activeCopy()), 121500);
    com.setStandby(CFreq(119.1));
    com.swap();
    EXPECT_EQ(comKHz(com.activeCopy()), 119100);
    EXPECT_EQ(comKHz(com.standbyCopy()), 121500);
    StringSB text;
    com.comFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "121.50");
    com.setTestMode(1);
    com.comFrequencyText(0, text);
    EXPECT_STREQ(text.text(), "888.80");
    // The returned flags are those before the toggle, 1 | 2 = 3; afterwards only kPoweredBefore is
    // left.
    EXPECT_EQ(com.toggleStepSize(), CCommRadio::kSteps25kHz | CCommRadio::kPoweredBefore);
    EXPECT_EQ(com.commFlags() & CCommRadio::kSteps25kHz, 0u);
}

TEST(ComKnobs, AClonesStandbyIsTheDefault) {
    CCommRadio com;
    com.setActiveFrequency(CFreq(127.35));
    com.setStandby(CFreq(124.3));
    // The clone is allocated with new and belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CCommRadio> copy(com.clone());
    EXPECT_EQ(comKHz(copy->activeCopy()), 127350);
    EXPECT_EQ(comKHz(copy->standbyCopy()), 118000);
}

class ComRadio : public ReceiverWorld {
protected:
    // The radios leave the spectrum through the link: they go before it.
    ~ComRadio() override { dropRadios(); }
    // Declared before the radio is added, so the link exists by the time the radio can tune.
    CTestATCLink atc;
    CCommRadio& com = addRadio<CCommRadio>(1);
};

TEST_F(ComRadio, JoinsTheFacilityOnItsFrequencyAndKeepsItWhenAFrequencyIsRefused) {
    addComm("XZVA", CComm::kTower, 119.45, receiverOrigin(1480));
    ASSERT_EQ(com.setActiveFrequency(CFreq(119.45)), 1);
    ASSERT_NE(com.atcStation(), nullptr);
    EXPECT_EQ(atc.subscribed, 1);
    EXPECT_NE(com.subscription(), nullptr);
    // The range test comes before any tuning, so the refusal neither ends the subscription nor
    // starts another.
    EXPECT_EQ(com.setActiveFrequency(CFreq(137.0)), 0);
    EXPECT_EQ(atc.subscribed, 1);
    EXPECT_EQ(atc.ended, 0);
    EXPECT_NE(com.subscription(), nullptr);
}

TEST_F(ComRadio, PowerLossAndDeselectionLeaveTheSpectrumAndPowerReturnJoinsAgain) {
    addComm("XZVA", CComm::kTower, 119.45, receiverOrigin(1480));
    com.setActiveFrequency(CFreq(119.45));
    ASSERT_NE(com.subscription(), nullptr);
    // The listener number is saved because the link's value is read again after the second join;
    // the old number must be gone from the list by then.
    const std::int32_t first = atc.listener;
    ASSERT_NE(listenerList.find(first), nullptr);
    float step = 0.1f;
    // Switching off alone does not leave the spectrum here; the following poll notices the lost
    // power, unsubscribes and clears kPoweredBefore.
    com.setActive(0);
    com.poll(step);
    EXPECT_EQ(listenerList.find(first), nullptr);
    EXPECT_EQ(com.commFlags() & CCommRadio::kPoweredBefore, 0u);
    com.setActive(1);
    com.poll(step);
    EXPECT_EQ(atc.subscribed, 2) << "power return joins again";
    EXPECT_NE(listenerList.find(atc.listener), nullptr);
    // Deselection needs no poll: it unsubscribes within the call.
    com.audioSelectionChanged(0, 0.0f);
    EXPECT_EQ(listenerList.find(atc.listener), nullptr);
}

TEST_F(ComRadio, ARadioTunedBeforeItsFacilityWasKnownJoinsItWhenThePowerComes) {
    float step = 0.1f;
    com.setActive(0);
    // This poll clears kPoweredBefore. Without it the later poll with power would see no change
    // and would not look for the facility.
    com.poll(step);
    com.setActiveFrequency(CFreq(119.45));
    EXPECT_EQ(com.atcStation(), nullptr) << "no navigation data here yet";
    addComm("XZVA", CComm::kTower, 119.45, receiverOrigin(1480));
    com.setActive(1);
    // The frequency has not changed since the facility was added, so the join can only come from
    // poll tuning again without a known station.
    com.poll(step);
    EXPECT_NE(com.atcStation(), nullptr);
    EXPECT_EQ(atc.subscribed, 1);
    EXPECT_NE(com.subscription(), nullptr);
}

TEST_F(ComRadio, TheUsersRadioListensAsThePanelSaysAnotherAircraftsAlways) {
    CAudioPanelRadio& panel = addRadio<CAudioPanelRadio>(1);
    com.setActiveFrequency(CFreq(122.8));
    panel.selectCom1(0);
    float volume = -1.0f;
    // True with volume 0: the radio is tuned and powered, but its COM 1 is not selected on the
    // panel.
    EXPECT_TRUE(com.isListening(CFreq(122.8), volume));
    EXPECT_EQ(volume, 0.0f);
    com.setActive(0);
    EXPECT_FALSE(com.isListening(CFreq(122.8), volume)) << "the user's radio answers its power";
    // The power is still off here, which shows that a radio outside the user's current object
    // ignores both its power and the panel.
    gCurrentObject = nullptr;  // now another aircraft's radio
    EXPECT_TRUE(com.isListening(CFreq(122.8), volume));
    EXPECT_EQ(volume, 1.0f);
    EXPECT_FALSE(com.isListening(CFreq(122.85), volume));
}

}  // namespace
