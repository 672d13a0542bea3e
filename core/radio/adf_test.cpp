/*
 * Checks the ADF receiver through its public surface: buttons, mode knob, window texts, saved text
 * and tuning. Most tests drive a free-standing receiver, calling setters and then one-second
 * polls, and read results back as window strings or flag bits. The last two tests need a vehicle
 * and navaids, so they take the receiver from a fixture built on ReceiverWorld. Frequencies are
 * compared through toKHz(), which gives 386000 for CFreq(386.0).
 */
#include "core/radio/adf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// Returns whatever the lower window shows, which is not just a timer: after FRQ it is the standby
// frequency, and with the power off it is empty.
std::string timer(const CAutoDirectionFinder& adf) {
    StringSB text;
    adf.timerText(text);
    return text.text();
}
// One call is one second of simulated time, so a timer's expected value equals the number of
// powered updates since its start or reset.
void update(CAutoDirectionFinder& adf) {
    float second = 1.0f;
    adf.poll(second);
}

TEST(AdfTimers, HoursAndMinutesFromAnHourOnAndTheTopAtSixtyHours) {
    // Below an hour the text is minutes and seconds (125 s is 02:05), from an hour on it is hours
    // and minutes (3725 s is 1 h 2 min 5 s, shown 01:02). Fractions are cut, not rounded, so
    // 3599.9 stays 59:59, and 216000 s, exactly 60 hours, is held at the top.
    struct {
        double seconds;
        const char* shown;
    } cases[] = {{3725.0, "01:02"},   {125.0, "02:05"}, {216000.0, "59:59"},
                 {215999.0, "59:59"}, {0.0, "00:00"},   {3599.9, "59:59"}};
    for (const auto& c : cases) {
        char text[8];
        formatAdfTimer(c.seconds, text);
        EXPECT_STREQ(text, c.shown) << c.seconds;
    }
    CAutoDirectionFinder adf;
    adf.setActive(1);
    adf.setTimers(3725.0, 10.0);
    EXPECT_EQ(timer(adf), "01:02");
    adf.fltEtButton();
    EXPECT_EQ(timer(adf), "00:10") << "FLT and ET alternate";
}

TEST(Adf, APowerCycleResetsFrequenciesAndTimers) {
    CAutoDirectionFinder adf;
    adf.setActive(1);
    update(adf);
    adf.setActiveFrequency(CFreq(386.0));
    adf.setStandby(CFreq(350.0));
    update(adf);
    ASSERT_EQ(adf.activeCopy().toKHz(), 386000);
    ASSERT_GT(adf.flightTimer(), 0.0);
    adf.setActive(0);
    // The update between the two power changes lets the receiver run a step while off.
    update(adf);
    adf.setActive(1);
    update(adf);
    EXPECT_EQ(adf.activeCopy().toKHz(), 200000);
    EXPECT_EQ(adf.standbyCopy().toKHz(), 200000);
    EXPECT_EQ(adf.flightTimer(), 1.0) << "counting again from the reset";
    EXPECT_EQ(adf.elapsedTimer(), 1.0);
    // The mode knob's OFF only clears the power flag and keeps the rest.
    adf.setActiveFrequency(CFreq(386.0));
    adf.modeDown();
    adf.modeDown();
    // Two steps down from the created position 2 reach 0, where the window goes blank but the
    // tuned 386 stays.
    EXPECT_EQ(adf.adfMode(), 0);
    update(adf);
    EXPECT_EQ(adf.activeCopy().toKHz(), 386000);
    EXPECT_EQ(timer(adf), "");
}

TEST(Adf, ModeKnobPositionsSetTheirFlags) {
    using A = CAutoDirectionFinder;
    // The -3 and +3 rows run past the ends of the knob, which stops at 0 and 3 instead of wrapping
    // round.
    struct {
        int steps;  // + up, - down, from the created position 2
        int mode;
        std::uint32_t set, clear;
    } cases[] = {
        {-2, 0, 0, A::kPower | A::kAdfMode | A::kTone}, {-3, 0, 0, A::kPower | A::kAdfMode | A::kTone},
        {-1, 1, A::kPower, A::kAdfMode | A::kTone},     {1, 3, A::kPower | A::kTone, A::kAdfMode},
        {3, 3, A::kPower | A::kTone, A::kAdfMode},
    };
    for (const auto& c : cases) {
        CAutoDirectionFinder adf;
        for (int i = 0; i < (c.steps < 0 ? -c.steps : c.steps); ++i) c.steps < 0 ? adf.modeDown() : adf.modeUp();
        EXPECT_EQ(adf.adfMode(), c.mode) << c.steps;
        EXPECT_EQ(adf.adfFlags() & c.set, c.set) << c.steps;
        EXPECT_EQ(adf.adfFlags() & c.clear, 0u) << c.steps;
    }
}

TEST(Adf, FrequencyButtonShowsThenSwapsAndTenthsAreShownWithTheirFlag) {
    CAutoDirectionFinder adf;
    adf.setActive(1);
    adf.setActiveFrequency(CFreq(350.7));
    EXPECT_EQ(adf.activeCopy().toKHz(), 350000) << "whole kilohertz";
    // Built field by field so that the standby carries seven tenths; the window hides them until
    // the frct tag has been read.
    CFreq standby;
    standby.whole = 350;
    standby.fraction = 700;
    adf.setStandby(standby);
    adf.frqButton();
    EXPECT_TRUE(adf.frqLight());
    EXPECT_FALSE(adf.fltLight());
    EXPECT_EQ(timer(adf), "0350");
    readFromText(adf, "<bgno>\n<frct>\n<endo>\n", "levl");
    EXPECT_EQ(timer(adf), "0350.7");
    adf.frqButton();
    EXPECT_EQ(adf.activeCopy().toKHz(), 350000);
    EXPECT_EQ(adf.standbyCopy().toKHz(), 350000);
    EXPECT_TRUE(adf.frqLight()) << "FRQ stays shown";
    adf.fltEtButton();
    EXPECT_FALSE(adf.frqLight());
    EXPECT_TRUE(adf.fltLight());
    adf.setTestMode(1);
    StringSB text;
    adf.frequencyText(text);
    EXPECT_STREQ(text.text(), "8888.8");
    adf.frqButton();
    EXPECT_EQ(timer(adf), "8888.8") << "the standby window tests itself too";
    adf.navFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "8888.8");
}

TEST(Adf, LeftWindowShowsABlankBeforeFrequenciesBelowAThousand) {
    const struct {
        double kHz;
        const char* text;
    } cases[] = {{350.0, " 350"}, {1020.0, "1020"}, {200.0, " 200"}};
    for (const auto& c : cases) {
        CAutoDirectionFinder adf;
        adf.setActive(1);
        adf.setActiveFrequency(CFreq(c.kHz));
        StringSB text;
        adf.frequencyText(text);
        EXPECT_STREQ(text.text(), c.text) << c.kHz;
    }
}

TEST(Adf, ASituationKeepsItsFlagsTimersAndStandby) {
    CAutoDirectionFinder adf;
    adf.setTimers(12.0, 34.0);
    adf.setStandby(CFreq(386.0));
    // Were this press to count, the one after power-on would be the second and could switch the
    // BFO off again.
    adf.bfoButton();  // unpowered: ignored
    adf.setActive(1);
    adf.bfoButton();
    const std::string text = bodyText(adf, "levl");
    for (const char* comment : {"---- BFO flag ----", "---- power flag ----", "---- Elapsed timer is running ----"})
        EXPECT_NE(text.find(comment), std::string::npos) << comment;
    EXPECT_EQ(text.find("tone"), std::string::npos);
    CAutoDirectionFinder back;
    // A new receiver already stands at mode 2, so it is first moved to 0; the mode 2 expected
    // below can then come only from the saved text.
    readFromText(back, "<bgno>\n<mode>\n0\n<endo>\n", "levl");
    readFromText(back, "<bgno>\n" + text + "<endo>\n", "levl");
    EXPECT_EQ(back.flightTimer(), 12.0);
    EXPECT_EQ(back.elapsedTimer(), 34.0);
    EXPECT_EQ(back.standbyCopy().toKHz(), 386000);
    EXPECT_EQ(back.adfMode(), 2);
    EXPECT_NE(back.adfFlags() & CAutoDirectionFinder::kBfo, 0u);
}

class AdfOnAVehicle : public ReceiverWorld {
protected:
    CAutoDirectionFinder& adf = addRadio<CAutoDirectionFinder>(1);
};

TEST_F(AdfOnAVehicle, TunesTheNearestBeaconHoweverFar) {
    // The nearer station shares the frequency but has another type, 1 instead of 8, so choosing by
    // distance alone would pick the wrong one. At 6076 feet to the nautical mile they lie 5 and
    // 400 miles away.
    addNavaid("VOR", 386.0, 1, offsetFrom(receiverOrigin(), 0, 5 * 6076.0, 1500));
    CNavaid& far = addNavaid("ZV", 386.0, 8, offsetFrom(receiverOrigin(), 0, 400 * 6076.0, 1500), 25.0f);
    EXPECT_EQ(adf.setActiveFrequency(CFreq(386.0)), 386);
    EXPECT_EQ(adf.tunedStation(), &far) << "beacons only, no distance limit";
    EXPECT_EQ(adf.setActiveFrequency(CFreq(1800.0)), 0);
    EXPECT_EQ(adf.activeCopy().toKHz(), 1799000) << "clamped into the range";
}

TEST_F(AdfOnAVehicle, TheFlightTimerRunsFromTheFirstPoweredUpdateWithFixedGear) {
    // Sets the running flag before any poll; the two one-second updates then add up to exactly
    // 2.0.
    adf.prepareMessages();
    EXPECT_NE(adf.adfFlags() & CAutoDirectionFinder::kFlightTimerRuns, 0u);
    update(adf);
    update(adf);
    EXPECT_EQ(adf.flightTimer(), 2.0);
}

}  // namespace
