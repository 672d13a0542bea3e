/*
 * Drives the spectrum through its public functions with radios that record their calls and
 * messages whose length comes from wave files written for the test. Time passes only through
 * `advanceTransmissions`, so each test chooses exactly when a message ends. The lists and the id
 * counter are shared by the whole program, so the fixture empties and restarts them around each
 * test, and the first listener of a test has id 0.
 */
#include "core/radio/airwaves.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound/testing/flight_sound_testing.h"
#include "core/sound/testing/wave_files.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"

namespace {

const SPosition kSpectrumHere = makePosition(47.0 * 3600, 8.0 * 3600, 3000.0);

// Course 0 with a given distance lets the tests state ranges directly in feet from the common
// place.
SPosition feetNorthOfSpectrumHere(double feet) {
    SPosition p;
    p.setFromCourseDistance(kSpectrumHere, feet, 0.0);
    return p;
}

// A radio that notes what the spectrum asks of it.
class CNotingSpectrumRadio : public CSpectrumRadio {
public:
    // `tune` recognises a radio by this number, so radios used together in a test need different
    // ones.
    explicit CNotingSpectrumRadio(std::int32_t number) : number_(number) {}
    std::int32_t spectrumRadioNumber() const override { return number_; }
    void playTransmission(CRadioTransmission& m) override { calls.push_back(std::string("play ") + m.text.text()); }
    void showTransmissionText(CRadioTransmission& m) override {
        calls.push_back(std::string("show ") + m.text.text());
    }
    void stopTransmission() override { calls.push_back("stop"); }

    // One list for the three kinds of call, so that a test can check their order as well.
    std::vector<std::string> calls;
    CRadioTransmissionQueue incoming;

private:
    std::int32_t number_;
};

// While this is null no radio counts as the user's, and `transmit` plays to nobody. Unit 2 is
// never found.
CNotingSpectrumRadio* spectrumUserCom1 = nullptr;
CSpectrumRadio* findSpectrumUserCom(int unit) { return unit == 1 ? spectrumUserCom1 : nullptr; }

// Every test starts with an empty spectrum and its own folder (the log and the waves), and
// leaves the seams as it found them.
class Spectrum : public testing::Test {
protected:
    Spectrum() : here_(folder_.path()) {
        clearFrequencySpectrum();
        resetListenerIds();
        previousFinder_ = setUserCommRadioFinder(&findSpectrumUserCom);
    }
    ~Spectrum() override {
        // The radios are locals of the test body and gone by now, while listeners may still point
        // to them. Clearing deletes the records without calling a radio; `untune` would call an
        // audible one.
        clearFrequencySpectrum();
        resetListenerIds();
        setUserCommRadioFinder(previousFinder_);
        spectrumUserCom1 = nullptr;
    }

    // A message on the frequency from the place, `seconds` long through its one wave.
    static CRadioTransmission said(const char* text, double mhz, const SPosition& from, int seconds = 1,
                                   std::int32_t addressee = -1) {
        const std::string wave = "said" + std::to_string(seconds) + ".wav";
        // The length is the number of samples over the rate: for 2 seconds, 16000 samples at 8000
        // a second. The file must exist before `transmit`, which works out the duration.
        wavetesting::writeFile("sound/" + wave, wavetesting::monoWave(8000, 8, 8000 * seconds));
        CRadioTransmission m;
        m.text = text;
        m.senderName = "tower";
        m.waves = wave.c_str();
        m.frequency = CFreq(mhz, 1);
        m.position = from;
        m.addressee = addressee;
        return m;
    }

    // Members are made in this order: the folder has to exist before it becomes the current one,
    // and the waves are written and measured under it.
    TempFolder folder_;
    ScopedCurrentFolder here_;
    CScopedFlightSoundEngine sounds_;  // measures the messages' waves
    UserCommRadioFinder previousFinder_;
};

}  // namespace

TEST_F(Spectrum, ARadioKeepsItsListenerOnItsFrequencyAndLosesItElsewhere) {
    CNotingSpectrumRadio radio(40);
    CRadioTransmissionQueue incoming;
    const std::int32_t first = listenerList.tune("N1", &radio, CFreq(121.5, 1), 1, kSpectrumHere, &incoming);
    // The same radio on the same frequency keeps its record, so the id is again 0.
    EXPECT_EQ(listenerList.tune("N1", &radio, CFreq(121.5, 1), 1, kSpectrumHere, &incoming), first);
    transmit(said("for the old id", 121.5, feetNorthOfSpectrumHere(1000.0), 1, first));
    radio.calls.clear();

    // Another frequency deletes listener 0 and makes listener 1. Nothing is on the air at 122.8,
    // so the radio is stopped and plays nothing.
    const std::int32_t second = listenerList.tune("N1", &radio, CFreq(122.8, 1), 1, kSpectrumHere, &incoming);
    EXPECT_GT(second, first);
    EXPECT_EQ(listenerList.count(), 1u);
    EXPECT_EQ(radio.calls, std::vector<std::string>{"stop"});  // the old listener was audible
    EXPECT_EQ(transmissionsInProgress.first()->addressee, -1);
    // The message lasts 1 second and has ended by now. The queue stays empty although the new
    // listener uses the same one, because the message was addressed to the old id.
    advanceTransmissions(2.0f);
    EXPECT_TRUE(incoming.isEmpty());
}

TEST_F(Spectrum, TheNearestMessageOnTheFrequencyWithinRangeIsFound) {
    transmit(said("far", 121.5, feetNorthOfSpectrumHere(100000.0)));
    transmit(said("near", 121.5, feetNorthOfSpectrumHere(50000.0)));
    // This has the same distance as the one before it, so the earlier message must win.
    transmit(said("tied", 121.5, feetNorthOfSpectrumHere(50000.0)));
    // At no distance at all it would be the nearest, were its frequency not different.
    transmit(said("other frequency", 121.55, kSpectrumHere));
    CRadioTransmission* nearest = findNearestTransmission(CFreq(121.5, 1), kSpectrumHere);
    ASSERT_NE(nearest, nullptr);
    EXPECT_STREQ(nearest->text.text(), "near");
    EXPECT_NEAR(nearest->transmitterDistance, 50000.0f, 0.01f);
}

TEST_F(Spectrum, TheRangeEndsJustShortOf792000Feet) {
    // Near 792000 single precision moves in steps of 0.0625 feet, so a tiny error from placing the
    // position is rounded away and the distance doesn't count as less than the range.
    transmit(said("edge", 118.3, feetNorthOfSpectrumHere(792000.0)));
    EXPECT_EQ(findNearestTransmission(CFreq(118.3, 1), kSpectrumHere), nullptr);
    EXPECT_TRUE(isFrequencyClear(CFreq(118.3, 1), kSpectrumHere));
    // Ten feet closer is well clear of rounding. The message at the edge is still on the air but
    // isn't found.
    transmit(said("inside", 118.3, feetNorthOfSpectrumHere(791990.0)));
    EXPECT_FALSE(isFrequencyClear(CFreq(118.3, 1), kSpectrumHere));
    EXPECT_TRUE(isFrequencyClear(CFreq(118.325, 1), kSpectrumHere));
    EXPECT_STREQ(findNearestTransmission(CFreq(118.3, 1), kSpectrumHere)->text.text(), "inside");
}

TEST_F(Spectrum, AMessageArrivesOnceItsTimerPassesItsDuration) {
    CNotingSpectrumRadio radio(1);
    const std::int32_t id = listenerList.tune("N1", &radio, CFreq(121.5, 1), 1, kSpectrumHere, &radio.incoming);
    transmit(said("two seconds", 121.5, feetNorthOfSpectrumHere(1000.0), 2, id));
    EXPECT_FLOAT_EQ(transmissionsInProgress.first()->duration, 2.0f);
    advanceTransmissions(1.0f);
    // Two steps of 1.0 add up to exactly 2.0, which equals the duration, and a message ends only
    // beyond it.
    advanceTransmissions(1.0f);  // 2.0: not past it
    EXPECT_TRUE(radio.incoming.isEmpty());
    EXPECT_EQ(transmissionsInProgress.count(), 1u);
    advanceTransmissions(0.01f);
    ASSERT_EQ(radio.incoming.count(), 1);
    EXPECT_STREQ(radio.incoming.front().text.text(), "two seconds");
    EXPECT_EQ(transmissionsInProgress.count(), 0u);
}

TEST_F(Spectrum, OnlyAudibleRadiosAreLimitedByRange) {
    // This is beyond the 792000 feet of the range, and the three listeners are all placed there.
    const SPosition far = feetNorthOfSpectrumHere(1000000.0);
    CRadioTransmissionQueue subscriberQueue, audibleQueue, quietQueue;
    CNotingSpectrumRadio audible(1), quiet(2);
    int subscription = 0;
    // The entries are evaluated in order, so the ids are 0, 1 and 2. The two radios differ in
    // their audible setting, which alone decides whether range counts for them.
    const struct {
        std::int32_t id;
        CRadioTransmissionQueue* queue;
        bool receives;
    } cases[] = {
        {listenerList.tuneSubscriber("ZV tower", &subscription, CFreq(121.5, 1), far, &subscriberQueue),
         &subscriberQueue, true},
        {listenerList.tune("user", &audible, CFreq(121.5, 1), 1, far, &audibleQueue), &audibleQueue, false},
        {listenerList.tune("AI", &quiet, CFreq(121.5, 1), 0, far, &quietQueue), &quietQueue, true},
    };
    // Each listener gets a message of its own, since a message is delivered only to its addressee.
    for (const auto& c : cases) transmit(said("hello", 121.5, kSpectrumHere, 1, c.id));
    advanceTransmissions(1.5f);
    for (const auto& c : cases) EXPECT_EQ(!c.queue->isEmpty(), c.receives) << c.id;
}

TEST_F(Spectrum, AMessageLostToAFullQueueIsReported) {
    CNotingSpectrumRadio radio(1);
    const std::int32_t id = listenerList.tune("N1", &radio, CFreq(121.5, 1), 0, kSpectrumHere, &radio.incoming);
    // Seven messages fill the queue, so the next one can't be taken.
    for (int i = 0; i < 7; ++i) radio.incoming.push(CRadioTransmission());
    transmit(said("the eighth", 121.5, kSpectrumHere, 1, id));
    // Capturing starts after the sending, so what is caught comes from the delivery.
    testing::internal::CaptureStderr();
    advanceTransmissions(1.5f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(radio.incoming.count(), 7);
    EXPECT_NE(log.find("the eighth"), std::string::npos) << log;
    EXPECT_NE(log.find("N1"), std::string::npos) << log;
}

TEST_F(Spectrum, TheUsersCommRadiosHearNewAndOngoingMessages) {
    CNotingSpectrumRadio com1(1), other(2);
    // Only this radio is the user's. The other is just as near and audible, but a new message
    // isn't played on it.
    spectrumUserCom1 = &com1;
    listenerList.tune("user", &com1, CFreq(121.5, 1), 1, kSpectrumHere, &com1.incoming);
    listenerList.tune("AI", &other, CFreq(121.5, 1), 1, kSpectrumHere, &other.incoming);
    transmit(said("near", 121.5, feetNorthOfSpectrumHere(1000.0)));
    EXPECT_EQ(com1.calls, (std::vector<std::string>{"stop", "play near", "show near"}));
    EXPECT_TRUE(other.calls.empty());
    com1.calls.clear();
    // The message from 1000 feet is still the nearest for this radio, so it is neither stopped nor
    // given the new one.
    transmit(said("farther", 121.5, feetNorthOfSpectrumHere(2000.0)));  // not the nearest: the radio plays on
    EXPECT_TRUE(com1.calls.empty());

    // A radio tuning in late joins the nearest message.
    CNotingSpectrumRadio late(3);
    // From here "farther" is at no distance and "near" 1000 feet away. Tuning in plays for any
    // audible radio, not just the user's, and with no earlier listener there is no stop.
    listenerList.tune("late", &late, CFreq(121.5, 1), 1, feetNorthOfSpectrumHere(2000.0), &late.incoming);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"play farther", "show farther"}));
}

TEST_F(Spectrum, ListenersMoveAndUnknownIdsChangeNothing) {
    CNotingSpectrumRadio radio(1);
    const std::int32_t id = listenerList.tune("N1", &radio, CFreq(121.5, 1), 1, kSpectrumHere, &radio.incoming);
    // At 900000 feet the listener is out of range of a message sent from the common place, so the
    // delivery below shows that the move took effect.
    listenerList.moveListener(id, feetNorthOfSpectrumHere(900000.0));
    listenerList.moveListener(id + 5, kSpectrumHere);
    // An unknown id must leave the one real listener in place, which the count confirms.
    listenerList.untune(id + 5);
    EXPECT_EQ(listenerList.count(), 1u);
    transmit(said("out of range now", 121.5, kSpectrumHere, 1, id));
    advanceTransmissions(1.5f);
    EXPECT_TRUE(radio.incoming.isEmpty());
    listenerList.untune(id);
    EXPECT_EQ(listenerList.count(), 0u);
}

TEST_F(Spectrum, TheLogIsWrittenOnlyWhileTheSettingIsOn) {
    // Puts the setting back when the test ends, even if a check fails midway.
    const ScopedValue<int> kept(useATCLog, 0);
    int& useLog = useATCLog;
    CNotingSpectrumRadio radio(1);
    // Tuned while the setting is off, this listener takes id 0 but leaves no line, not even the
    // file.
    const std::int32_t quietId = listenerList.tune("N1", &radio, CFreq(121.5, 1), 0, kSpectrumHere, &radio.incoming);
    EXPECT_FALSE(std::ifstream("atclog.txt").good());
    useLog = 1;
    CNotingSpectrumRadio second(2);
    const std::int32_t id = listenerList.tune("N2", &second, CFreq(122.8, 1), 0, kSpectrumHere, &second.incoming);
    CRadioTransmission m = said("hello", 122.8, kSpectrumHere, 1, id);
    // The sender's id is what the log shows in brackets after "tower" and "from".
    m.senderListener = quietId;
    transmit(m);
    // Delivering before the untuning leaves no message addressed to listener 1, so no "msg
    // removed" line is expected.
    advanceTransmissions(1.5f);
    listenerList.untune(99);
    listenerList.untune(id);
    std::stringstream log;
    log << std::ifstream("atclog.txt").rdbuf();
    // The log formats end in a plain newline, but the lines in the file are expected to end in a
    // carriage return and a newline.
    EXPECT_EQ(log.str(),
              "N2 (1) tuned to 122.80 and became listener 1\r\n"
              "tower (0) says 122.80 hello\r\n"
              "N2 (1) gets msg from (0) (hello) on 122.80\r\n"
              "untune: could not find listener 99\r\n"
              "N2 (1) untuned from 122.80\r\n");
}

TEST_F(Spectrum, TheSituationsSpectrumRestartsIdsAndClearsWhatItHeld) {
    CNotingSpectrumRadio radio(1);
    listenerList.tune("N1", &radio, CFreq(121.5, 1), 0, kSpectrumHere, &radio.incoming);
    transmit(said("hello", 121.5, kSpectrumHere));
    createFrequencySpectrum();
    ASSERT_NE(frequencySpectrum, nullptr);
    // The counter has restarted, so the new listener gets id 0 although the first one, still
    // listed, has it too. With no radio given it can't be taken for that one.
    EXPECT_EQ(listenerList.tune("N2", nullptr, CFreq(121.5, 1), 0, kSpectrumHere, nullptr), 0);
    // Deleting the object empties both lists, including what was tuned and sent before it was
    // made.
    deleteFrequencySpectrum();
    EXPECT_EQ(frequencySpectrum, nullptr);
    EXPECT_EQ(listenerList.count(), 0u);
    EXPECT_EQ(transmissionsInProgress.count(), 0u);
}
