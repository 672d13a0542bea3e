/*
 * Exercises a combined navigation and communication radio through its public calls, in kHz so that
 * results compare exactly. The two setters split a kHz number into the radio's whole and fraction
 * parts, and run advances time by polling. Index 0 is the active frequency, 1 the standby, and 2
 * with channel -1 the selected memory channel. The first tests need nothing but a radio built on
 * its own and cover knobs, timers, streams and messages. The fixture tests put the radio in a
 * world with navaids, an audio panel and an ATC link, where tuning finds stations.
 */
#include "core/radio/kx155radio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/radio/audiopanel.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// Feet in a nautical mile; the positions and offsets below are given in feet.
constexpr double kMile = 6076.0;

// 118975 splits into whole 118 and fraction 975, so the fraction counts kHz and not hundredths.
// The -1 names no particular memory channel: with which = 2 the value goes to the channel selected
// at that moment.
void setComKHz(CBKNavCommKX155Radio& radio, int which, std::int32_t kHz) {
    CFreq f;
    f.whole = static_cast<std::uint32_t>(kHz / 1000);
    f.fraction = static_cast<std::uint32_t>(kHz % 1000);
    radio.setComFrequency(f, which, -1);
}

void setNavKHz(CBKNavCommKX155Radio& radio, int which, std::int32_t kHz) {
    CFreq f;
    f.whole = static_cast<std::uint32_t>(kHz / 1000);
    f.fraction = static_cast<std::uint32_t>(kHz % 1000);
    radio.setNavFrequency(f, which);
}

// Polls in equal steps until the given time has passed: 3.0 seconds at 0.5 makes six polls. The
// small margin keeps rounding in the sum from adding one more poll, and the default step is exact
// in binary, so tests can sit right on a limit.
void run(CBKNavCommKX155Radio& radio, double seconds, float step = 0.5f) {
    for (double t = 0.0; t < seconds - 1e-6; t += step) {
        // Each poll gets a fresh copy of the step, so nothing poll does to its argument can alter
        // the loop.
        float elapsed = step;
        radio.poll(elapsed);
    }
}

// A digit knob turns only its own digit, and the result must stay within 0 to 359. From 260 the
// hundreds cannot reach 360, so they wrap to 60, while 259 may go on to 359. The tens wrap at 5 in
// the three hundreds (350 gives 300) but at 9 below them (290 gives 200). Only obsUp and obsDown
// carry across digits, between 359 and 0.
TEST(KX155Obs, EachDigitKnobKeepsTheCourseACourse) {
    struct {
        int from;
        void (CBKNavCommKX155Radio::*knob)();
        int expected;
    } cases[] = {
        {259, &CBKNavCommKX155Radio::obsHundredsUp, 359},   {260, &CBKNavCommKX155Radio::obsHundredsUp, 60},
        {199, &CBKNavCommKX155Radio::obsHundredsUp, 299},   {300, &CBKNavCommKX155Radio::obsTensUp, 310},
        {350, &CBKNavCommKX155Radio::obsTensUp, 300},       {290, &CBKNavCommKX155Radio::obsTensUp, 200},
        {59, &CBKNavCommKX155Radio::obsHundredsDown, 359},  {69, &CBKNavCommKX155Radio::obsHundredsDown, 269},
        {305, &CBKNavCommKX155Radio::obsTensDown, 355},     {205, &CBKNavCommKX155Radio::obsTensDown, 295},
        {129, &CBKNavCommKX155Radio::obsUnitsUp, 120},      {120, &CBKNavCommKX155Radio::obsUnitsDown, 129},
        {359, &CBKNavCommKX155Radio::obsUp, 0},             {0, &CBKNavCommKX155Radio::obsDown, 359},
    };
    for (const auto& c : cases) {
        // A new radio for each row keeps one knob's result from becoming the next row's start.
        CBKNavCommKX155Radio radio;
        radio.setObsSetting(c.from);
        (radio.*c.knob)();
        EXPECT_EQ(radio.obsSetting(), c.expected) << "from " << c.from;
    }
}

// The whole knob steps 1 MHz and wraps at the band's ends with the fraction kept: 136.975 goes up
// to 118.975, and 108.500 goes down to 117.500. The fraction knob never carries into the MHz, so
// 121.000 goes down to 121.975.
TEST(KX155Knobs, WholeMegahertzWrapsInItsBandAndTheFractionInItsMegahertz) {
    struct {
        bool com;
        int which;
        std::int32_t from;
        void (CBKNavCommKX155Radio::*knob)(int);
        std::int32_t expected;
    } cases[] = {
        {true, 0, 136975, &CBKNavCommKX155Radio::comWholeUp, 118975},
        {true, 1, 118500, &CBKNavCommKX155Radio::comWholeDown, 136500},
        {true, 0, 118975, &CBKNavCommKX155Radio::comFractionUp, 118000},  // 25 kHz: the MHz stay
        {true, 1, 121000, &CBKNavCommKX155Radio::comFractionDown, 121975},
        {false, 0, 108500, &CBKNavCommKX155Radio::navWholeDown, 117500},
        {false, 1, 117500, &CBKNavCommKX155Radio::navWholeUp, 108500},
        {false, 0, 108950, &CBKNavCommKX155Radio::navFractionUp, 108000},
    };
    for (const auto& c : cases) {
        CBKNavCommKX155Radio radio;
        c.com ? setComKHz(radio, c.which, c.from) : setNavKHz(radio, c.which, c.from);
        (radio.*c.knob)(c.which);
        // Only the side that was turned is read back; which selects active or standby on both
        // sides.
        const CFreq f = c.com ? radio.comFrequency(c.which, -1) : radio.navFrequency(c.which);
        EXPECT_EQ(f.toKHz(), c.expected) << "from " << c.from;
    }
    CBKNavCommKX155Radio radio;
    // The switch starts on, so the first toggle returns 0 for off. The step is then 50 kHz:
    // 118.950 reaches the end of its megahertz and wraps to 118.000, where a 25 kHz step would
    // have given 118.975.
    EXPECT_EQ(radio.toggleSpacing25(), 0);
    setComKHz(radio, 0, 118950);
    radio.comFractionUp(0);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 118000) << "50 kHz with the switch off";
}

TEST(KX155Frequencies, ResetBandsAndRefusals) {
    CBKNavCommKX155Radio radio;
    // The copy of the active frequency starts at zero although the active COM frequency itself
    // already reads 118.000.
    EXPECT_EQ(radio.activeCopy().toKHz(), 0);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 118000);
    // Channel 31 is the last memory channel, so this checks that the reset reaches the end of the
    // memory.
    EXPECT_EQ(radio.comFrequency(2, 31).toKHz(), 118000);
    EXPECT_EQ(radio.navFrequency(1).toKHz(), 108000);
    EXPECT_EQ(radio.lowRangeCopy().toKHz(), 108000);
    EXPECT_EQ(radio.highRangeCopy().toKHz(), 136975);
    // A refusal returns 0. The accepted span has a gap: 137.000 lies above the 136.975 top, and
    // 117.975 lies above NAV but below the 118.000 start of COM.
    EXPECT_EQ(radio.setFrequencyChecked(CFreq(137.0), 0), 0);
    EXPECT_EQ(radio.setFrequencyChecked(CFreq(117.975, 0), 1), 0) << "between the bands";
    // The frequency's band chooses the side and the index chooses the field, so 110.3 with index 1
    // lands in the NAV standby.
    EXPECT_EQ(radio.setFrequencyChecked(CFreq(110.3), 1), 1);
    EXPECT_EQ(radio.navFrequency(1).toKHz(), 110300);
    // The same choice by band applies here: 124.3 is a COM frequency and replaces the active COM
    // one.
    EXPECT_EQ(radio.setActiveFrequency(CFreq(124.3)), 1);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 124300);
    EXPECT_EQ(radio.frequencyOfKind(radiokind::kNav, 1).toKHz(), 110300);
    EXPECT_EQ(radio.frequencyOfKind(radiokind::kCom, 0).toKHz(), 124300);
    // A kind this radio does not have answers with a zero frequency.
    EXPECT_EQ(radio.frequencyOfKind(radiokind::kADF, 0).toKHz(), 0);
    StringSB text;
    radio.navFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "110.30");
    // In test mode the text no longer depends on the tuned frequency, which is still 124.300 here.
    radio.setTestMode(1);
    radio.comFrequencyText(0, -1, text);
    EXPECT_STREQ(text.text(), "888.80");
}

TEST(KX155Channels, SelectionEndsAfterThreeIdleSecondsUnlessTheKnobTurned) {
    CBKNavCommKX155Radio radio;
    radio.setActive(1);
    setComKHz(radio, 2, 121500);  // channel 0
    radio.channelButton();
    ASSERT_EQ(radio.channelMode(), CBKNavCommKX155Radio::kCommChannel);
    // Six polls bring the idle time to exactly 3.0 seconds. The limit must be passed and not just
    // met, so one more half second ends the selection.
    run(radio, 3.0);
    EXPECT_EQ(radio.channelMode(), CBKNavCommKX155Radio::kCommChannel) << "3.0 s is not above 3 s";
    run(radio, 0.5);
    EXPECT_EQ(radio.channelMode(), CBKNavCommKX155Radio::kCommFrequencies);

    radio.channelButton();
    // Turning the channel knob lifts the time limit: ten seconds later the selection still stands,
    // and it takes the flip-flop to end it.
    radio.channelUp();
    setComKHz(radio, 2, 127350);  // channel 1
    run(radio, 10.0);
    EXPECT_EQ(radio.channelMode(), CBKNavCommKX155Radio::kCommChannel);
    // In channel mode the flip-flop takes the selected memory channel as the new active frequency.
    // The old active, 118.000, moves to the standby, and the memory keeps its contents.
    radio.comFlipFlop();
    EXPECT_EQ(radio.channelMode(), CBKNavCommKX155Radio::kCommFrequencies);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 127350);
    EXPECT_EQ(radio.comFrequency(1, -1).toKHz(), 118000) << "the standby takes the old active";
    EXPECT_EQ(radio.comFrequency(2, 0).toKHz(), 121500);

    // The channel is still 1 here, so two steps down pass 0 and wrap to 31, and one step up wraps
    // back to 0.
    radio.channelDown();
    radio.channelDown();
    EXPECT_EQ(radio.memoryChannel(), 31);
    radio.channelUp();
    EXPECT_EQ(radio.memoryChannel(), 0);
}

TEST(KX155FlipFlops, HoldsAreClearedFirstAndTheProgrammingFieldsAlternate) {
    CBKNavCommKX155Radio radio;
    setComKHz(radio, 1, 121500);
    // A hold hides the standby. The next flip-flop only brings it back, and the one after that
    // swaps the two, so the first press must leave 118.000 active.
    radio.holdCom();
    radio.comFlipFlop();
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 118000);
    EXPECT_EQ(radio.kxFlags() & CBKNavCommKX155Radio::kCommStandbyHidden, 0u);
    radio.comFlipFlop();
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 121500);
    EXPECT_EQ(radio.comFrequency(1, -1).toKHz(), 118000);

    setNavKHz(radio, 1, 110300);
    // The NAV side follows the same rule of two presses, provided its mode is not the timer, where
    // holdNav acts on the timer instead.
    radio.holdNav();
    radio.navFlipFlop();
    EXPECT_EQ(radio.navFrequency(0).toKHz(), 108000);
    radio.navFlipFlop();
    EXPECT_EQ(radio.navFrequency(0).toKHz(), 110300);
    EXPECT_EQ(radio.navFrequency(1).toKHz(), 108000);

    // In programming mode the flip-flop swaps no frequencies. It moves between the channel field
    // and the frequency field, one press each way.
    radio.setCommMode(CBKNavCommKX155Radio::kCommProgramming);
    radio.setProgrammingFlags(CBKNavCommKX155Radio::kChannelField);
    radio.comFlipFlop();
    EXPECT_EQ(radio.channelFlags(), CBKNavCommKX155Radio::kFrequencyField);
    radio.comFlipFlop();
    EXPECT_EQ(radio.channelFlags(), CBKNavCommKX155Radio::kChannelField);

    // The mode button starts from 0 and cycles through five modes, returning to 0 on the fifth
    // press.
    for (int mode : {1, 2, 3, 4, 0}) {
        radio.navModeButton();
        EXPECT_EQ(radio.navMode(), mode);
    }
}

TEST(KX155Timer, ACountDownPassesZeroAndCountsUp) {
    CBKNavCommKX155Radio radio;
    radio.setActive(1);
    // Setting the timer by its knobs also makes it count down, as the flag check after this shows.
    for (int i = 0; i < 30; ++i) radio.timerSecondsUp();
    ASSERT_EQ(radio.timerSeconds(), 30);
    ASSERT_NE(radio.kxFlags() & CBKNavCommKX155Radio::kTimerCountsDown, 0u);
    run(radio, 30.0);
    EXPECT_EQ(radio.timerSeconds(), 0);
    // Half a second past zero the direction has turned, but the reading still shows 0 because the
    // fraction is dropped. Five more seconds make 5.5, which reads as 5.
    run(radio, 0.5);
    EXPECT_EQ(radio.timerSeconds(), 0);
    EXPECT_EQ(radio.kxFlags() & CBKNavCommKX155Radio::kTimerCountsDown, 0u);
    run(radio, 5.0);
    EXPECT_EQ(radio.timerSeconds(), 5);

    // Seventy presses exceed what the minutes can hold; they stop at the top and do not wrap or
    // carry.
    for (int i = 0; i < 70; ++i) radio.timerMinutesUp();
    EXPECT_EQ(radio.navTimerCopy().minute, 59) << "the minutes stop at 59";
    radio.setActive(0);
    run(radio, 2.0);
    EXPECT_EQ(radio.timerSeconds(), 0) << "power-off zeroes the timer";
    run(radio, 2.0);
    EXPECT_EQ(radio.timerSeconds(), 0) << "and it stands without power";

    radio.setActive(1);
    run(radio, 0.5);
    while (radio.navMode() != CBKNavCommKX155Radio::kNavTimer) radio.navModeButton();
    // The timer runs freely in its own mode until holdNav zeroes and stops it. The same call in
    // the frequency mode hides the standby instead.
    run(radio, 4.0);
    ASSERT_EQ(radio.timerSeconds(), 4);
    radio.holdNav();
    EXPECT_EQ(radio.timerSeconds(), 0);
    run(radio, 4.0);
    EXPECT_EQ(radio.timerSeconds(), 0) << "held in the timer mode";
}

// Each value is set away from its reset state, so a field lost in the stream would show as a
// default after reading.
TEST(KX155Stream, ASituationKeepsFrequenciesMemoryObsModesAndTimer) {
    CBKNavCommKX155Radio radio;
    setComKHz(radio, 0, 121500);
    setComKHz(radio, 1, 118975);
    setNavKHz(radio, 0, 110300);
    setNavKHz(radio, 1, 114850);
    // Channel 1 is selected before the memory is written, which leaves channel 0 at 118.000 and
    // proves that the channels are restored to their own places.
    radio.channelUp();
    setComKHz(radio, 2, 127350);
    radio.setObsSetting(274);
    radio.navModeButton();
    radio.navModeButton();
    radio.channelButton();
    for (int i = 0; i < 3; ++i) radio.timerMinutesUp();
    for (int i = 0; i < 7; ++i) radio.timerSecondsUp();
    const std::string text = bodyText(radio, "levl");
    // The frequencies belong to the "levl" form alone; the "sveh" form must not carry them.
    EXPECT_EQ(bodyText(radio, "sveh").find("coma"), std::string::npos);

    CBKNavCommKX155Radio back;
    readFromText(back, "<bgno>\n" + text + "<endo>\n", "levl");
    EXPECT_EQ(back.comFrequency(0, -1).toKHz(), 121500);
    EXPECT_EQ(back.comFrequency(1, -1).toKHz(), 118975);
    EXPECT_EQ(back.navFrequency(0).toKHz(), 110300);
    EXPECT_EQ(back.navFrequency(1).toKHz(), 114850);
    EXPECT_EQ(back.comFrequency(2, 1).toKHz(), 127350);
    EXPECT_EQ(back.comFrequency(2, 0).toKHz(), 118000);
    EXPECT_EQ(back.obsSetting(), 274);
    EXPECT_EQ(back.navMode(), 2);
    EXPECT_EQ(back.channelMode(), CBKNavCommKX155Radio::kCommChannel);
    EXPECT_EQ(back.timerSeconds(), 3 * 60 + 7);
    // Writing the restored radio again must give the same text, which also covers streamed fields
    // that have no check of their own.
    EXPECT_EQ(bodyText(back, "levl"), text);
}

TEST(KX155Stream, ADamagedFrequencyKeepsTheResetOne) {
    // The list mixes values that are no finite number, a negative, a huge one, one above both
    // bands, and 112.0, which is valid for NAV but not for COM.
    for (const char* bad : {"nan", "inf", "-1", "1e30", "150.0", "112.0"}) {
        CBKNavCommKX155Radio radio;
        std::string body = std::string("<bgno>\n<coma>\n") + bad + "\n<comm>\n";
        // Every memory channel gets the bad value, so reading must stay in step through the whole
        // list to reach the NAV entry.
        for (int i = 0; i < CBKNavCommKX155Radio::kChannelCount; ++i) body += std::string(bad) + "\n";
        // Since 112.0 would be a good NAV frequency, the NAV entry uses 120.0 in that round, which
        // belongs to COM.
        body += std::string("<nava>\n") + (std::string(bad) == "112.0" ? "120.0" : bad) + "\n<endo>\n";
        readFromText(radio, body, "levl");
        EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 118000) << bad;
        EXPECT_EQ(radio.comFrequency(2, 5).toKHz(), 118000) << bad;
        EXPECT_EQ(radio.navFrequency(0).toKHz(), 108000) << bad;
    }
}

TEST(KX155Messages, SetDataChangesValuesWithoutTuning) {
    CBKNavCommKX155Radio radio;
    // The radio needs its identifier and unit number first, because a message is taken only when
    // both match.
    readFromText(radio, "<bgno>\n<unId>\nkx01\n<uNum>\n1\n<endo>\n", "sveh");
    // The rows share one radio and build on each other: 121.5 steps to 122.5 and then to 122.525.
    // On the NAV side 117.5 wraps to 108.5 and then gains 50 kHz.
    struct {
        const char* tag;
        double value;
        double answer;
    } cases[] = {
        {"comS", 121.5, 121.5}, {"csw+", 0.0, 122.5}, {"csf+", 0.0, 122.525},
        {"navS", 117.5, 117.5}, {"nsw+", 0.0, 108.5}, {"nsf+", 0.0, 108.55},
    };
    for (const auto& c : cases) {
        EventMessage m = addressed("kx01", c.tag, 0, 1);
        m.setRealValue(c.value);
        ASSERT_EQ(radio.receiveMessage(kMessageSetData, m.group, m), 1) << c.tag;
        // The answer comes back in the message itself, replacing the value that was sent.
        double answer = 0.0;
        ASSERT_TRUE(m.getDoubleValue(answer));
        EXPECT_NEAR(answer, c.answer, 1e-9) << c.tag;
        EXPECT_EQ(m.responder, &radio);
    }
    EventMessage obs = addressed("kx01", "obs_", 0, 1);
    // A course below zero wraps into the circle, so -1 becomes 359.
    obs.setIntValue(-1);
    radio.receiveMessage(kMessageSetData, obs.group, obs);
    EXPECT_EQ(radio.obsSetting(), 359);
    EventMessage other = addressed("kx01", "obs_", 0, 2);
    other.setIntValue(10);
    radio.receiveMessage(kMessageSetData, other.group, other);
    EXPECT_EQ(radio.obsSetting(), 359) << "another unit's message";
}

class KX155Radio : public ReceiverWorld {
protected:
    // The radios must go here, while the ATC link still exists. This body runs before the members
    // are destroyed and the base class only afterwards, so leaving it to the base would let the
    // radios outlive the link. The radio reference is not usable after this call.
    ~KX155Radio() override { dropRadios(); }
    CTestATCLink atc;
    CBKNavCommKX155Radio& radio = addRadio<CBKNavCommKX155Radio>(1);
};

TEST_F(KX155Radio, SetDataJoinsNoATCWhileTheActiveFrequencyDoes) {
    CAudioPanelRadio& panel = addRadio<CAudioPanelRadio>(1);
    panel.selectCom1(1);
    addComm("XZVA", CComm::kEmergency, 121.5, receiverOrigin(1480));
    EventMessage m = addressed("kx15", "comA");
    // The group is set to this radio's own unit identifier, so the message is addressed to it
    // whatever identifier it was built with.
    m.group = radio.unitId();
    m.setRealValue(121.5);
    radio.receiveMessage(kMessageSetData, m.group, m);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 121500);
    EXPECT_EQ(atc.subscribed, 0);
    EXPECT_EQ(radio.atcStation(), nullptr);

    // Moves away from 121.5 first, so that the next call is a real change of frequency and not a
    // repeat.
    setComKHz(radio, 0, 118000);
    EXPECT_EQ(radio.setActiveFrequency(CFreq(121.5)), 1);
    EXPECT_NE(radio.atcStation(), nullptr);
    EXPECT_EQ(atc.subscribed, 1);

    float volume = 0.0f;
    EXPECT_TRUE(radio.isListening(CFreq(121.5), volume));
    EXPECT_EQ(volume, 1.0f);
    // A frequency that is not heard also sets the volume to 0, clearing the 1 left by the call
    // before.
    EXPECT_FALSE(radio.isListening(CFreq(108.0), volume)) << "NAV 1 is not selected";
    EXPECT_EQ(volume, 0.0f);
    panel.selectCom1(0);
    EXPECT_FALSE(radio.isListening(CFreq(121.5), volume));
}

// The bearing to the site is 0, so the deviation is the course measured against north: 10 gives
// 10, and 350 wraps to -10. Beyond 90 degrees the flag becomes 2, and at 20 miles both outputs are
// 0.
TEST_F(KX155Radio, TheLocalizerFlagNeedsEighteenMilesAndShowsTheBackCourse) {
    const SPosition site = offsetFrom(receiverOrigin(), 0, 20 * kMile, 1480);
    CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, site);
    struct {
        double north;
        double course;
        int flag;
        double deviation;
    } cases[] = {
        {0.0, 0.0, 0, 0.0},            // 20 nm out
        {10 * kMile, 120.0, 2, 120.0},  // 10 nm, beyond 90 degrees
        {10 * kMile, 10.0, 1, 10.0},
        {10 * kMile, 350.0, 1, -10.0},
    };
    for (const auto& c : cases) {
        localizer.localizerCourse = c.course;
        moveTo(offsetFrom(receiverOrigin(), 0, c.north, 3000));
        // Going to 108.0 and back makes 110.30 a fresh tuning at the new position in each round.
        setNavKHz(radio, 0, 108000);
        setNavKHz(radio, 0, 110300);
        // The localizer is received even from 20 miles, so the first row's zero flag comes from
        // the distance limit and not from a missing station.
        ASSERT_TRUE(radio.hasILS());
        double deviation = 0.0;
        int flag = -1;
        EXPECT_EQ(radio.localizerDeviation(deviation, flag), c.flag != 0) << c.north << " " << c.course;
        EXPECT_EQ(flag, c.flag) << c.north << " " << c.course;
        EXPECT_NEAR(deviation, c.deviation, 0.5) << c.north << " " << c.course;
    }
    setNavKHz(radio, 0, 108000);
    // Starts from nonzero values to show that both outputs are written even when the call fails.
    double deviation = 5.0;
    int flag = -1;
    EXPECT_FALSE(radio.localizerDeviation(deviation, flag));
    EXPECT_EQ(deviation, 0.0);
    EXPECT_EQ(flag, 0);
}

TEST_F(KX155Radio, TheGlideSlopeFlagsOnlyNearThePath) {
    const SPosition site = offsetFrom(receiverOrigin(), 0, 5 * kMile, 0);
    CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, site);
    localizer.localizerCourse = 0.0;
    CILS& slope = addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, offsetFrom(site, 0, -8000, 0));
    slope.glideSlopeAngle = 3.0;
    // 4 nm before the glide slope antenna; 3 degrees over 4 nm is about 1,274 ft.
    const double distance = 5 * kMile - 8000;
    struct {
        double height;
        int flag;
    } cases[] = {{distance * 0.0524, 1}, {distance * 0.0524 + 800, 0}};
    for (const auto& c : cases) {
        moveTo(offsetFrom(receiverOrigin(), 0, 0, c.height));
        setNavKHz(radio, 0, 108000);
        setNavKHz(radio, 0, 110300);
        ASSERT_NE(radio.glideSlope(), nullptr);
        double deviation = 99.0;
        int flag = -1;
        // The call succeeds in both rows because a glide slope is received; only the flag tells
        // whether the aircraft is near the path.
        EXPECT_TRUE(radio.glideSlopeDeviation(deviation, flag));
        EXPECT_EQ(flag, c.flag) << c.height;
        if (c.flag) {
            EXPECT_NEAR(deviation, 0.0, 0.1);
        }
    }
}

TEST_F(KX155Radio, ALoadedSituationTunesBothActivesAnew) {
    CNavaid& vor = addNavaid("ZLV", 114.85, 17, offsetFrom(receiverOrigin(), 0, 10 * kMile, 1500));
    addComm("XZVA", CComm::kTower, 119.45, receiverOrigin(1480));
    CAudioPanelRadio& panel = addRadio<CAudioPanelRadio>(1);
    panel.selectCom1(1);
    // Reading only stores the frequencies. No station is found until prepareMessages, which then
    // tunes both sides and joins ATC once.
    readFromText(radio, "<bgno>\n<coma>\n119.45\n<nava>\n114.85\n<endo>\n", "levl");
    EXPECT_EQ(radio.tunedStation(), nullptr);
    radio.prepareMessages();
    EXPECT_EQ(radio.tunedStation(), &vor);
    EXPECT_NE(radio.atcStation(), nullptr);
    EXPECT_EQ(atc.subscribed, 1);
    EXPECT_EQ(radio.navFrequency(0).toKHz(), 114850);
    EXPECT_EQ(radio.comFrequency(0, -1).toKHz(), 119450);
}

TEST_F(KX155Radio, AStationOutOfReachIsDroppedAfterAMileFlown) {
    addNavaid("ZLV", 114.85, 17, offsetFrom(receiverOrigin(), 0, 10 * kMile, 1500), 20.0f);
    setNavKHz(radio, 0, 114850);
    ASSERT_NE(radio.tunedStation(), nullptr);
    run(radio, 0.5);
    // From 10 miles away the aircraft jumps to 50, well past the 20 given for the navaid. The
    // station is dropped, while the frequency stays as dialled.
    moveTo(offsetFrom(receiverOrigin(), 0, -40 * kMile, 3000));
    run(radio, 0.5);
    EXPECT_EQ(radio.tunedStation(), nullptr);
    EXPECT_EQ(radio.navFrequency(0).toKHz(), 114850);
}

TEST(KX155Clone, ACloneKeepsTheFrequenciesMemoryAndSwitches) {
    CBKNavCommKX155Radio radio;
    setComKHz(radio, 0, 121500);
    setNavKHz(radio, 1, 114850);
    radio.channelUp();
    setComKHz(radio, 2, 127350);
    radio.toggleSpacing25();
    radio.levelADown();
    // The clone is a separate object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CBKNavCommKX155Radio> copy(radio.clone());
    EXPECT_EQ(copy->comFrequency(0, -1).toKHz(), 121500);
    EXPECT_EQ(copy->navFrequency(1).toKHz(), 114850);
    EXPECT_EQ(copy->comFrequency(2, 1).toKHz(), 127350);
    // Both switches were moved off their starting state, so a clone holding only defaults would
    // fail here.
    EXPECT_EQ(copy->spacing25(), 0);
    EXPECT_EQ(copy->levelA(), 99);
}

}  // namespace
