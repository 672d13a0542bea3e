/*
 * Tests the NAV receiver in two settings. The knob and stream tests build a bare radio without an
 * owner and check how frequencies wrap, snap, print and survive a save. The fixture tests put a
 * radio in a vehicle among made-up navaids and ILS records, move the vehicle, and check which
 * station is held and how often `tune` is published. Distances there are written as nautical miles
 * times 6076, and the fixture's counter must be subscribed before a test tunes anything.
 */
#include "core/radio/navradio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/senderreceiver.h"
#include "core/radio/audiopanel.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// Counts the `tune` notices a radio publishes.
class CTuneCounter : public CReceiver {
public:
    // Adds one for a `tune` event and nothing for other events, so unrelated notices from the
    // radio do not disturb the counts.
    void notify(std::uint32_t event, std::uint32_t, void*) override { tunes += event == makeTag("tune") ? 1 : 0; }
    int tunes = 0;
};

// Whole kilohertz let the tests compare frequencies exactly, without rounding errors of values in
// MHz.
std::int32_t navKHz(const CFreq& f) { return f.toKHz(); }

TEST(NavKnobs, WholeFractionAndStandbySeekFollowTheirOwnBounds) {
    struct {
        HeadKnob knob;
        int which;
        double from;
        double step;
        std::int32_t expected;
    } cases[] = {
        {HeadKnob::kWholeUp, 0, 117.50, 0, 108500},  // the whole MHz wraps from 117 to 108, the fraction stays
        {HeadKnob::kWholeDown, 0, 108.50, 0, 117500},         {HeadKnob::kWholeUp, 0, 112.30, 0, 113300},
        {HeadKnob::kWholeUp, 1, 117.50, 0, 108500},            // the standby's knob
        {HeadKnob::kFractionUp, 0, 108.95, 0, 108000},         // 50 kHz: the fraction wraps, the whole part stays
        {HeadKnob::kStandbySeekUp, 1, 117.90, 0.1, 108050},    // 0.05 past 117.95 carries past 108.00
        {HeadKnob::kStandbySeekDown, 1, 108.00, 0.1, 117850},  // and the other way
        {HeadKnob::kStandbySeekUp, 1, 110.00, 0, 110050},      // no step: the increment
    };
    // A fresh radio for each row, so that no frequency or step flag carries over from the row
    // before.
    for (const auto& c : cases) {
        CNavRadio nav;
        EXPECT_EQ(turnHeadKnob(nav, c.knob, c.which, c.from, c.step), c.expected)
            << "case from " << c.from << " knob " << static_cast<int>(c.knob);
    }
}

TEST(NavKnobs, StandbyDigitKnobsTurnOneDigitWithinTheRange) {
    struct {
        double from;
        void (CNavRadio::*knob)();
        std::int32_t expected;
    } cases[] = {
        {117.50, &CNavRadio::standbyDigit0Up, 108500},    // 118 passes the range: its low whole part
        {108.50, &CNavRadio::standbyDigit0Down, 117500},  // 107 below it: the high whole part
        {116.50, &CNavRadio::standbyDigit0Up, 117500},
        {112.30, &CNavRadio::standbyDigit1Down, 117300},  // 102 below the range
        {110.30, &CNavRadio::standbyDigit2Up, 108300},    // 210 past the range
    };
    // The active frequency is set as well, only to prove that turning a standby digit leaves it
    // alone. When the new whole part leaves the range, it becomes the whole part at the other end
    // and the fraction stays: 112.30 with the tens digit down would be 102.30 and becomes 117.30.
    for (const auto& c : cases) {
        CNavRadio nav;
        nav.setActiveFrequency(CFreq(113.9));
        nav.setStandby(CFreq(c.from));
        (nav.*c.knob)();
        EXPECT_EQ(navKHz(nav.standbyCopy()), c.expected) << c.from;
        EXPECT_EQ(navKHz(nav.activeCopy()), 113900) << "the active frequency stays";
    }
}

TEST(NavKnobs, TwentyFiveKilohertzStepsAndTheSnapToTheFiftyKilohertzGrid) {
    CNavRadio nav;
    nav.setActiveFrequency(CFreq(109.33, 0));  // a raw value: 109.329 snaps up
    EXPECT_EQ(navKHz(nav.activeCopy()), 109350);
    // The step flag is set by message, as a panel would do it, because the header offers no plain
    // setter. One step up from 109.350 gives 109.375, which then snaps back to 109.350.
    EventMessage set = addressed("navi", "25Kz");
    set.setIntValue(1);
    EXPECT_EQ(nav.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_TRUE(nav.stepsOf25kHz());
    // 109.375 is no NAV channel: the tie goes to the lower one.
    nav.fractionKnobUp(0);
    EXPECT_EQ(navKHz(nav.activeCopy()), 109350);
}

TEST(NavKnobs, FrequencyTextsSetFrequencyAndTheRangeCheck) {
    CNavRadio nav;
    nav.setActiveFrequency(CFreq(108.5));
    nav.setStandby(CFreq(113.9));
    StringSB text;
    nav.navFrequencyText(0, text);
    EXPECT_STREQ(text.text(), "108.50");
    nav.navFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "113.90");
    nav.navFrequencyText(2, text);
    EXPECT_STREQ(text.text(), "000.00");
    // Test mode replaces the text of either frequency; the stored frequencies are not changed by
    // it, as the checks further down rely on.
    nav.setTestMode(1);
    nav.navFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "888.80");

    EXPECT_EQ(nav.setFrequency(CFreq(110.0), 2), 1) << "which 2 changes nothing and answers which - 1";
    EXPECT_EQ(navKHz(nav.activeCopy()), 108500);
    // 118.0 lies above the range, so the checked setter answers 0 and the active frequency must
    // still be 108.5. The swap below then starts from 108.5 active and 110.3 standby.
    EXPECT_EQ(nav.setFrequencyChecked(CFreq(118.0), 0), 0);
    EXPECT_EQ(navKHz(nav.activeCopy()), 108500);
    EXPECT_EQ(nav.setFrequencyChecked(CFreq(110.3), 1), 1);
    EXPECT_EQ(navKHz(nav.standbyCopy()), 110300);

    nav.swap();
    EXPECT_EQ(navKHz(nav.activeCopy()), 110300);
    EXPECT_EQ(navKHz(nav.standbyCopy()), 108500);
}

TEST(NavStream, TheStandbyIsSavedInSituationFilesAndADamagedValueReadsAsNoFrequency) {
    CNavRadio nav;
    nav.setStandby(CFreq(114.85));
    // The second argument names the caller the stream reports. `levl` must include the standby
    // frequency, while `sveh` must leave it out.
    const std::string situationText = bodyText(nav, "levl");
    EXPECT_NE(situationText.find("---- standby frequency ----"), std::string::npos);
    EXPECT_EQ(bodyText(nav, "sveh").find("stby"), std::string::npos);

    CNavRadio back;
    // The body text is wrapped in begin and end tags here, so the reader gets a complete object
    // and stops at its end.
    readFromText(back, "<bgno>\n" + situationText + "<endo>\n", "levl");
    EXPECT_EQ(navKHz(back.standbyCopy()), 114850);
    // Text that reads as no number, a negative value and one far too large must each give 0 kHz
    // instead of a wild frequency. The radio held 114.85 before, so a value left unchanged would
    // fail the check.
    for (const char* bad : {"nan", "-1", "1e30"}) {
        readFromText(back, std::string("<bgno>\n<stby>\n") + bad + "\n<endo>\n", "levl");
        EXPECT_EQ(navKHz(back.standbyCopy()), 0) << bad;
    }
}

class NavReceiver : public ReceiverWorld {
protected:
    // Both members exist by the time the constructor body runs, so the radio can be given the
    // counter's address here. The destructor takes it back before the counter is destroyed, so the
    // radio is not left with a dangling receiver.
    NavReceiver() { static_cast<CSender&>(nav).subscribe(&counter); }
    ~NavReceiver() override { static_cast<CSender&>(nav).unsubscribe(&counter); }

    // Runs the frame update once.
    void update() {
        // `poll` takes the elapsed time by non-const reference, so it needs a variable and not a
        // literal.
        float step = 0.1f;
        nav.poll(step);
    }

    CNavRadio& nav = addRadio<CNavRadio>(1);
    CTuneCounter counter;
};

TEST_F(NavReceiver, TunesTheNearestReceivableStationAndPublishesOnlyThen) {
    // Two stations share identifier length, type and frequency and differ in distance, 20 against
    // 60 nautical miles, so only the nearest-first rule can decide between them.
    CNavaid& near = addNavaid("ZLV", 114.85, 17, offsetFrom(receiverOrigin(), 0, 20 * 6076.0, 1500));
    addNavaid("ZLX", 114.85, 17, offsetFrom(receiverOrigin(), 0, 60 * 6076.0, 1500));
    EXPECT_EQ(nav.setActiveFrequency(CFreq(114.85)), 114);
    EXPECT_EQ(nav.tunedStation(), &near);
    EXPECT_EQ(counter.tunes, 1);

    // 109.33 snaps to 109.350, where no station exists. The call answers 0, drops the old station
    // and publishes nothing, so the count stays at 1.
    EXPECT_EQ(nav.setActiveFrequency(CFreq(109.33, 0)), 0);
    EXPECT_EQ(navKHz(nav.activeCopy()), 109350) << "the frequency stays set without a station";
    EXPECT_EQ(nav.tunedStation(), nullptr);
    EXPECT_EQ(counter.tunes, 1);

    // The `navd` message answers with the tuned station's own record, so the test compares
    // addresses and not contents.
    EventMessage get = addressed("navi", "navd");
    nav.setActiveFrequency(CFreq(114.85));
    nav.receiveMessage(kMessageGetData, get.group, get);
    void* answered = nullptr;
    ASSERT_TRUE(get.getVoidPointer(answered));
    EXPECT_EQ(answered, &near);
}

TEST_F(NavReceiver, AnILSBringsItsLocalizerGlideSlopeAndMarkers) {
    // The localizer stands 30,380 feet north of the origin, the glide slope 22,380 and the marker
    // 10,380. The marker is on 75.0 MHz, so a lookup by the tuned frequency alone would not bring
    // it.
    const SPosition site = offsetFrom(receiverOrigin(), 0, 5 * 6076.0, 1480);
    CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, site);
    localizer.localizerCourse = 180.0;  // the receiver is on its back course
    // The glide slope stands nearer than the localizer, as on an approach.
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, offsetFrom(site, 0, -8000, 1480));
    addILS("IZVA-OM", ilscomponent::kOuterMarker, 75.0, offsetFrom(site, 0, -20000, 1480));
    moveTo(offsetFrom(receiverOrigin(), 0, 0, 3000));
    ASSERT_EQ(nav.setActiveFrequency(CFreq(110.30)), 110);
    ASSERT_NE(nav.tunedILS(), nullptr);
    EXPECT_STREQ(nav.tunedILS()->kindTag, "nils");
    ASSERT_NE(nav.ilsLocalizer(), nullptr);
    EXPECT_EQ(nav.ilsLocalizer()->type, ilscomponent::kLocalizer);
    ASSERT_NE(nav.glideSlope(), nullptr);
    // The array is only lent pointers: `ilsComponents` does not retain them, so the test must not
    // release them.
    CILS* markers[4] = {};
    nav.ilsComponents(markers);
    ASSERT_NE(markers[0], nullptr);
    EXPECT_EQ(markers[0]->type, ilscomponent::kOuterMarker);
}

TEST_F(NavReceiver, LooksAgainAfterOneNauticalMileOfStraightLineDistance) {
    nav.setActiveFrequency(CFreq(114.85));
    update();  // the first update looks from where the aircraft is
    const SPosition start = vehicle.position();
    ASSERT_TRUE(nav.lastCheckPosition().equals(start));
    struct {
        double east, north, climb;
        bool rechecked;
    } cases[] = {
        {0, 0.9 * 6076.0, 0, false},
        {0, 1.1 * 6076.0, 0, true},
        {0.7 * 6076.0, 0.7 * 6076.0, 0, false},  // 0.99 nm
        {0, 0, 6100.0, true},                    // straight up counts too
        {0, 0.8 * 6076.0, 0.7 * 6076.0, true},
    };
    // The recheck made after moving back to the start stores the start as the last check position.
    // Without it the distance would be measured from where the previous row ended.
    for (const auto& c : cases) {
        nav.recheckStation();
        moveTo(start);
        nav.recheckStation();
        const SPosition there = offsetFrom(start, c.east, c.north, start.altitude + c.climb);
        moveTo(there);
        update();
        // `recheckStation` remembers where it looked, so the stored position equals the new one
        // just when the update looked again. For the last row, 0.8 and 0.7 miles combine to 1.06,
        // past the limit although neither part is.
        EXPECT_EQ(nav.lastCheckPosition().equals(there), c.rechecked) << c.east << " " << c.north << " " << c.climb;
    }
}

TEST_F(NavReceiver, ARecheckKeepsTheStationOrTakesTheNewNearestOne) {
    // Distances to the north and south station in miles: 10 and 30 at the start, 12 and 28 after
    // the first move, 25 and 15 after the second, 130 and 90 after the last.
    const SPosition a = offsetFrom(receiverOrigin(), 0, 10 * 6076.0, 1500);
    const SPosition b = offsetFrom(receiverOrigin(), 0, -30 * 6076.0, 1500);
    CNavaid& north = addNavaid("AAA", 113.1, 1, a, 40.0f);
    CNavaid& south = addNavaid("BBB", 113.1, 1, b, 40.0f);
    nav.setActiveFrequency(CFreq(113.1));
    ASSERT_EQ(nav.tunedStation(), &north);
    // Still receivable and still the nearest: kept without tuning again.
    moveTo(offsetFrom(receiverOrigin(), 0, -2 * 6076.0, 3000));
    EXPECT_TRUE(nav.recheckStation());
    EXPECT_EQ(nav.tunedStation(), &north);
    EXPECT_EQ(counter.tunes, 1);
    // Now the southern one is nearer, the northern one still receivable: the nearest wins.
    moveTo(offsetFrom(receiverOrigin(), 0, -15 * 6076.0, 3000));
    EXPECT_TRUE(nav.recheckStation());
    EXPECT_EQ(nav.tunedStation(), &south);
    EXPECT_EQ(counter.tunes, 2);
    // Out of reach of both: no station.
    moveTo(offsetFrom(receiverOrigin(), 0, -120 * 6076.0, 3000));
    EXPECT_FALSE(nav.recheckStation());
    EXPECT_EQ(nav.tunedStation(), nullptr);
}

TEST_F(NavReceiver, ListensOnItsActiveFrequencyAtTheVolumeTheAudioPanelGives) {
    CAudioPanelRadio& panel = addRadio<CAudioPanelRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
    nav.setActiveFrequency(CFreq(110.3));
    nav2.setActiveFrequency(CFreq(110.3));
    panel.selectNav1(1);
    // Starts at a value no volume has, so the checks show that the call really stored one.
    float volume = -1.0f;
    EXPECT_TRUE(nav.isListening(CFreq(110.3), volume));
    EXPECT_EQ(volume, 1.0f);
    // A receiver the panel has not selected still answers true and reports volume 0. Only a
    // different frequency or a radio switched off gives false.
    EXPECT_TRUE(nav2.isListening(CFreq(110.3), volume));
    EXPECT_EQ(volume, 0.0f) << "NAV 2 is not selected";
    EXPECT_FALSE(nav.isListening(CFreq(110.35), volume));
    nav.setActive(0);
    EXPECT_FALSE(nav.isListening(CFreq(110.3), volume)) << "the answer is the power";
}

}  // namespace
