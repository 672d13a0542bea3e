/*
 * Checks the behaviour CRadio gives its derived radios, driving CTestRadio because CRadio itself
 * is abstract. The cases share the RadioBase fixture, which tunes a radio and then reads the
 * result back through its accessors. Two fixtures extend it: RadioMessages adds a recording sound
 * engine and recording text windows, and RadioATC adds a test link to air traffic control and a
 * reference-counted station. Reference counts and the global listener list are checked next to the
 * results, since a radio that keeps a station or stays in the list too long would affect whatever
 * outlives it.
 */
#include "core/radio/radio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/navdb/comm.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/navdata.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/transmission.h"
#include "core/sim/navdatamanager.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

namespace {

std::int32_t kHzOf(const CFreq& f) { return f.toKHz(); }
// Frequencies are compared in whole kilohertz, so floating-point noise in a sum such as 118.0 +
// 0.1 cannot fail a case. Rounding rather than truncating matters: 136.975 * 1000 may fall just
// below 136975.
std::int32_t kHzOf(double mhz) { return static_cast<std::int32_t>(std::llround(mhz * 1000.0)); }

// Members are destroyed in reverse order: the radio goes first and the folder last. The current
// folder is taken from `folder`, so `folder` must stay declared before `here`.
class RadioBase : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedFatalCatcher fatal;
    CTestRadio radio;

    // CRadio's own setActiveFrequency ignores its argument and returns 0, so this tuning rests on
    // the override in CTestRadio.
    void tuneTo(double mhz) { radio.setActiveFrequency(CFreq(mhz, 1)); }
};

// ---- knobs ----

TEST_F(RadioBase, SeekStepsByTheIncrementOrTheStepAndWrapsAtTheRange) {
    // A step of 0 stands for the radio's increment of 0.1, which is why 121.500 down gives
    // 121.400. A seek that leaves the range lands exactly on the opposite end and carries no
    // remainder: 118.000 - 0.025 is 117.975, and the result is 136.975.
    struct {
        double from;
        double step;
        bool up;
        double expected;
    } cases[] = {
        {118.000, 0.0, true, 118.100},     // the default increment, snapped to the 8.33-kHz grid
        {136.950, 0.1, true, 118.000},     // 137.050 is above the range: the low end
        {118.000, 0.025, false, 136.975},  // below the range: the high end
        {121.500, 0.0, false, 121.400},
    };
    for (const auto& c : cases) {
        tuneTo(c.from);
        const CFreq result = c.up ? radio.seekUp(c.step) : radio.seekDown(c.step);
        EXPECT_EQ(kHzOf(result), kHzOf(c.expected)) << c.from << (c.up ? " up " : " down ") << c.step;
        // A seek both returns the new frequency and leaves the radio tuned to it, so the two are
        // checked separately.
        EXPECT_EQ(kHzOf(radio.activeCopy()), kHzOf(c.expected));
    }
}

TEST_F(RadioBase, FractionStepsWrapWithinTheWholePart) {
    // The whole part never changes: 118.950 + 0.1 is 119.050, which comes back as 118.050. In the
    // last case the rounding decides which whole part that is. 117.9999 becomes 118.000 and then
    // 118.100; without rounding, it would wrap inside 117.
    struct {
        double value;
        double step;
        bool up;
        double expected;
    } cases[] = {
        {118.975, 0.025, true, 118.000},
        {118.000, 0.025, false, 118.975},
        {118.950, 0.1, true, 118.050},
        {117.9999, 0.1, true, 118.100},  // rounded to the nearest kilohertz first
    };
    for (const auto& c : cases) {
        const double result = c.up ? radio.fractionStepUp(c.value, c.step) : radio.fractionStepDown(c.value, c.step);
        EXPECT_EQ(kHzOf(result), kHzOf(c.expected)) << c.value << (c.up ? " up " : " down ") << c.step;
    }
    // The knob applies the radio's increment to the active frequency and snaps it.
    tuneTo(118.950);
    radio.fractionUp();
    EXPECT_EQ(kHzOf(radio.activeCopy()), 118050);
    // The first step down undoes the wrap, from 118.050 back to 118.950, and the second gives
    // 118.850.
    radio.fractionDown();
    radio.fractionDown();
    EXPECT_EQ(kHzOf(radio.activeCopy()), 118850);
}

TEST_F(RadioBase, DigitStepsInRangeCycleThroughTheValidDigits) {
    // A digit that would put the value outside the limits is skipped. From 128.5 the tens digit 3
    // would give 138.5, above 136.975, so the search goes on round to 1. For the units, 0 to 7
    // give 110.5 to 117.5, all below 118, which leaves only 8 and 9.
    const double low = 118.0, high = 136.975;
    // Tens: 1, 2, 1; units: 8, 9, 8.
    EXPECT_DOUBLE_EQ(radio.digitUpInRange(118.5, 10, low, high), 128.5);
    EXPECT_DOUBLE_EQ(radio.digitUpInRange(128.5, 10, low, high), 118.5);
    EXPECT_DOUBLE_EQ(radio.digitDownInRange(118.5, 10, low, high), 128.5);
    EXPECT_DOUBLE_EQ(radio.digitUpInRange(118.5, 1, low, high), 119.5);
    EXPECT_DOUBLE_EQ(radio.digitUpInRange(119.5, 1, low, high), 118.5);
    EXPECT_DOUBLE_EQ(radio.digitDownInRange(118.5, 1, low, high), 119.5);
    // No digit keeps the value in the range: unchanged.
    EXPECT_DOUBLE_EQ(radio.digitUpInRange(118.5, 1000, low, high), 118.5);
}

TEST_F(RadioBase, DigitKnobsTurnOneWholeDigitWithoutCarryWithinTheRange) {
    // Position 0 is the units digit of the whole megahertz and position 1 the tens. When the
    // turned value leaves the range, the whole part is replaced by that of the opposite end and
    // the fraction stays, so 136.975 up becomes 118.975 and not 118.000.
    struct {
        double from;
        void (CRadio::*knob)();
        double expected;
    } cases[] = {
        {136.975, &CRadio::digit0Up, 118.975},    // 137 passes the range: its low whole part
        {118.975, &CRadio::digit0Down, 136.975},  // 117 below it: the high whole part
        {118.500, &CRadio::digit1Up, 128.500},
        {129.500, &CRadio::digit0Up, 120.500},  // the units wrap without carrying into the tens
    };
    for (const auto& c : cases) {
        tuneTo(c.from);
        (radio.*c.knob)();
        EXPECT_EQ(kHzOf(radio.activeCopy()), kHzOf(c.expected)) << c.from;
    }
}

// ---- the description and messages ----

TEST_F(RadioBase, FileFrequenciesOutsideWhatTheValueHoldsReadAsZero) {
    // The list covers a value that is not a number, negative values and values too large.
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer can hold.
    // Converting such a double to an integer type that cannot hold it is undefined in C++, so it
    // has to be caught before the conversion.
    for (const char* text : {"nan", "-1", "1e30", "-1e30", "4294967296"}) {
        CTestRadio loaded;
        readFromText(loaded,
                     std::string("<bgno>\n<tune>\n") + text + "\n<lowf>\n" + text + "\n<high>\n" + text + "\n<endo>\n");
        EXPECT_EQ(kHzOf(loaded.activeCopy()), 0) << text;
        EXPECT_EQ(kHzOf(loaded.lowRangeCopy()), 0) << text;
        EXPECT_EQ(kHzOf(loaded.highRangeCopy()), 0) << text;
    }
    // An ordinary value still passes, so the zeros above come from the limits and not from tags
    // that were never read.
    CTestRadio loaded;
    readFromText(loaded, "<bgno>\n<tune>\n119.45\n<seek>\n0.05\n<endo>\n");
    EXPECT_EQ(kHzOf(loaded.activeCopy()), 119450);
    EXPECT_DOUBLE_EQ(loaded.seekIncrement(), 0.05);
}

TEST_F(RadioBase, ASituationKeepsTheTuningAndADescriptionTheRange) {
    // The two forms split the state: "levl" writes the tuned frequency without the range, and
    // "sveh" writes the range and the increment without the tuned frequency.
    tuneTo(127.35);
    const std::string situation = writeToText(radio, "levl");
    EXPECT_NE(situation.find("<tune> ---- tuned frequency ----"), std::string::npos) << situation;
    EXPECT_EQ(situation.find("<lowf>"), std::string::npos) << situation;
    const std::string description = writeToText(radio, "sveh");
    for (const char* line : {"<lowf> ---- low frequency range ----", "<high> ---- high frequency range ----",
                             "<seek> ---- seek increment ----"})
        EXPECT_NE(description.find(line), std::string::npos) << line << "\n" << description;
    EXPECT_EQ(description.find("<tune>"), std::string::npos) << description;

    CTestRadio copy;
    // A test radio starts with the range 118 to 136.975, the very values expected below. Clearing
    // it first proves that they came from the description. The description is read second, so the
    // check on 127350 also shows that it leaves the tuning alone.
    copy.setRange(0.0, 0.0);
    readFromText(copy, situation, "levl");
    readFromText(copy, description, "sveh");
    EXPECT_EQ(kHzOf(copy.activeCopy()), 127350);
    EXPECT_EQ(kHzOf(copy.lowRangeCopy()), 118000);
    EXPECT_EQ(kHzOf(copy.highRangeCopy()), 136975);
}

TEST_F(RadioBase, APreparedRadioAppliesAFrequencyReadFromAFileOnlyWhenNonzero) {
    CTestRadio zero, tuned;
    readFromText(zero, "<bgno>\n<tune>\n0\n<endo>\n", "levl");
    readFromText(tuned, "<bgno>\n<tune>\n110.3\n<endo>\n", "levl");
    // Preparing is the step that hands a frequency read from a file to the radio's own tuning.
    // 110.3 lies below the test radio's range and is still applied, so this path does not limit
    // the value to the range.
    zero.prepareMessages();
    tuned.prepareMessages();
    EXPECT_EQ(zero.applied, 0);
    EXPECT_EQ(tuned.applied, 1);
    EXPECT_EQ(kHzOf(tuned.activeCopy()), 110300);
}

TEST_F(RadioBase, GetAndSetMessagesReadAndChangeTheTuning) {
    tuneTo(119.45);
    // Sends one message and returns the value it carries afterwards. For a get, that is the
    // radio's answer written over the 0.0 passed in. Units 0 and 1 both reach this radio, as the
    // calls below show, while unit 2 is left unhandled with a return of 0.
    auto ask = [this](std::uint32_t id, const char* dataTag, double value, std::int32_t unit = 0) {
        EventMessage message;
        message.group = makeTag("trad");
        message.setAddressPart(kAddressUnit, unit);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        message.setRealValue(value);
        const int handled = radio.receiveMessage(id, message.group, message);
        EXPECT_EQ(handled, 1) << dataTag;
        return message.realValue();
    };
    EXPECT_DOUBLE_EQ(ask(kMessageGetData, "tune", 0.0), CFreq(119.45, 1).toMHz());
    EXPECT_DOUBLE_EQ(ask(kMessageGetData, "lfrq", 0.0), 118.0);
    EXPECT_DOUBLE_EQ(ask(kMessageGetData, "hfrq", 0.0), CFreq(136.975, 1).toMHz());
    EXPECT_DOUBLE_EQ(ask(kMessageGetData, "sinc", 0.0), 0.1);
    ask(kMessageSetData, "tune", 121.5, 1);
    EXPECT_EQ(kHzOf(radio.activeCopy()), 121500);
    ask(kMessageSetData, "sinc", 0.025);
    EXPECT_DOUBLE_EQ(radio.seekIncrement(), 0.025);
    ask(kMessageSetData, "hfrq", 135.0);
    EXPECT_EQ(kHzOf(radio.highRangeCopy()), 135000);

    // Another unit number is not this radio's.
    EventMessage other;
    other.group = makeTag("trad");
    other.setAddressPart(kAddressUnit, 2);
    other.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("tune")));
    EXPECT_EQ(radio.receiveMessage(kMessageGetData, other.group, other), 0);
}

TEST_F(RadioBase, KindFrequenciesAndTextsAnswerOnlyForTheirKind) {
    tuneTo(119.45);
    StringSB text;
    // The test radio is a COM radio with one frequency, so only index 0 has a COM text. Index 1
    // gives the placeholder "000.0", and a NAV text gives "0.0".
    radio.comFrequencyText(0, text);
    EXPECT_STREQ(text.text(), "119.45");
    radio.navFrequencyText(0, text);
    EXPECT_STREQ(text.text(), "0.0");
    radio.comFrequencyText(1, text);
    EXPECT_STREQ(text.text(), "000.0");
    EXPECT_EQ(kHzOf(radio.frequencyOfKind(radiokind::kNav)), 0);
    // One matching bit in the mask is enough: COM and NAV together still answer on a radio that is
    // only COM.
    EXPECT_EQ(kHzOf(radio.frequencyOfKind(radiokind::kCom | radiokind::kNav)), 119450);
}

// ---- ILS components ----

CILS* ilsRecord(const char* airport, const char* end, std::int32_t type) {
    const SDBSchema& schema = ilsSchema();
    DBRecord record = newRecord(schema);
    setRecordText(schema, record, "iapt", airport);
    setRecordText(schema, record, "irwy", end);
    setRecordInt(schema, record, "ityp", type);
    // Markers get 75.0 and the localizer and glide slope 110.3, so a shared frequency cannot be
    // what ties a marker to its ILS. The airport and the runway end have to match instead.
    setRecordDouble(schema, record, "ifrq", type >= 256 ? 75.0 : 110.3);
    return new CILS(record.data());
}

// The database's codes: localizer 64, glide slope 128, markers 2048, 1024, 512, 256.
TEST_F(RadioBase, TheComponentsOfATunedILSAreFoundByTheDatabasesCodes) {
    CNavDataManager manager;
    CNavDataManager* previous = gDBCache;
    // The radio finds the records through this global. It is put back before the local manager is
    // destroyed, and the checks in between are EXPECTs, which do not return early and skip that
    // step.
    gDBCache = &manager;
    CILS* localizer = ilsRecord("XZVA", "24", 64);
    CILS* glide = ilsRecord("XZVA", "24", 128);
    CILS* outer = ilsRecord("XZVA", "24", 2048);
    CILS* middle = ilsRecord("XZVA", "24", 1024);
    CILS* otherEnd = ilsRecord("XZVA", "06", 512);
    for (CILS* ils : {localizer, glide, outer, middle, otherEnd}) manager.ilsList.append(ils);

    CTestRadio nav(radiokind::kNav);
    EXPECT_EQ(nav.findILSComponents(*localizer), localizer);
    EXPECT_EQ(nav.glideSlope(), glide);
    // The flag is set on the localizer's record itself, not on the radio, so it is visible to
    // whoever else uses that record.
    EXPECT_NE(localizer->ilsFlags & ilscomponent::kHasGlideSlope, 0u);
    CILS* components[4];
    nav.ilsComponents(components);
    EXPECT_EQ(components[0], outer);
    EXPECT_EQ(components[1], middle);
    EXPECT_EQ(components[2], nullptr) << "the inner marker of the other end is not this runway's";
    EXPECT_EQ(components[3], nullptr);
    localizer->release();  // the reference the search handed back
    nav.releaseStations();
    // One reference each is what the records started with. A higher count would mean that the
    // search or the radio had kept one.
    for (CILS* ils : {localizer, glide, outer, middle, otherEnd}) EXPECT_EQ(ils->refCount, 1);
    gDBCache = previous;
}

// ---- messages heard ----

class RadioMessages : public RadioBase {
protected:
    // Members of a derived fixture are destroyed before those of its base, so the engine and the
    // windows are already gone when the radio's destructor runs.
    CRecordingSoundEngine engine;
    CRecordingTextWindows windows;
};

TEST_F(RadioMessages, FragmentsAreJoinedIntoOneSoundStartedAtTheTimer) {
    // One second at 8000 samples a second is 8000 samples, and half a second is 4000, which gives
    // the 12000 expected below. The different fill bytes show where one fragment ends and the next
    // begins.
    const auto first = radioWave(1.0, 8000, 8, 0x11);
    const auto second = radioWave(0.5, 8000, 8, 0x22);
    writeSoundFile("first.wav", first);
    writeSoundFile("Second.WAV", second);
    // Fragment names may be separated by spaces, tabs or line ends, and "second.wav" finds the
    // file written as "Second.WAV". The last two numbers are the duration and the timer in
    // seconds, so the offset is 0.25 * 8000 = 2000 samples.
    CRadioTransmission message = radioMessage(" first.wav\tsecond.wav\n", "Zylhawk one", 1.5f, 0.25f);
    radio.playTransmission(message);

    ASSERT_EQ(engine.registered.size(), 1u);
    const auto& sound = engine.registered[0];
    EXPECT_EQ(sound.name, "radio" + std::to_string(radio.number()) + ".wav");
    EXPECT_EQ(sound.samples, 12000);
    EXPECT_EQ(sound.bits, 8);
    EXPECT_EQ(sound.rate, 8000);
    ASSERT_EQ(sound.data.size(), 12000u);
    EXPECT_EQ(sound.data[7999], 0x11);
    // The second fragment starts right after the last sample of the first, with no file header or
    // gap left between them.
    EXPECT_EQ(sound.data[8000], 0x22);
    ASSERT_EQ(engine.played, std::vector<std::string>{sound.name});
    EXPECT_EQ(engine.offset, 2000) << "0.25 s into the joined sound";
    EXPECT_EQ(engine.flags, 7u);
    EXPECT_TRUE(radio.isTransmissionPlaying());
    radio.stopTransmission();
    EXPECT_EQ(engine.stopped.back(), engine.lastVoice);
}

TEST_F(RadioMessages, AMessageAlreadyOverOrUnheardIsNotPlayed) {
    writeSoundFile("three.wav", radioWave(3.0, 8000, 8));
    // The timer, 3.5 s, is past the duration of 3.0 s, so the message ends before any sound is
    // registered.
    CRadioTransmission late = radioMessage("three.wav", "late", 3.0f, 3.5f);
    radio.playTransmission(late);
    EXPECT_TRUE(engine.registered.empty());
    EXPECT_TRUE(engine.played.empty());

    engine.voicesOn = false;
    CRadioTransmission early = radioMessage("three.wav", "early", 3.0f, 0.0f);
    radio.playTransmission(early);
    EXPECT_TRUE(engine.played.empty());
}

// A fragment the radio cannot use leaves the message silent, its text shown, the program
// running, and the fragment reported once.
TEST_F(RadioMessages, AnUnusableFragmentSilencesTheMessageWithoutEndingTheProgram) {
    // Each name is reported once for the whole program: a repeated run takes new names.
    static int run = 0;
    const std::string n = std::to_string(++run);
    // This name needs no run number because the fragment is usable and is never reported.
    writeSoundFile("good.wav", radioWave(1.0, 8000, 8));
    // The joined sound is registered with a single rate and sample width, so a fragment that
    // differs from the first in either one cannot be appended.
    writeSoundFile("other" + n + ".wav", radioWave(1.0, 11025, 8));
    writeSoundFile("wide" + n + ".wav", radioWave(1.0, 8000, 16));
    writeSoundFile("junk" + n + ".wav", std::string(64, 'x'));
    // The file really exists, so the expected "Can't open" report comes from refusing a name that
    // leads out of the sound folder, not from a missing file.
    writeSoundFile("../outside/escape" + n + ".wav", radioWave(1.0, 8000, 8));
    // A drive-like name, refused though the file lookup would find it.
    writeSoundFile("c:drive" + n + ".wav", radioWave(1.0, 8000, 8));
    const std::string open = "Can't open radio transmission wav file ";
    const std::string format = "All radio transmission wavs don't have same format! ";
    const struct {
        std::string waves;
        std::string report;
    } cases[] = {
        {"good.wav missing" + n + ".wav", open + "missing" + n + ".wav"},
        {"good.wav junk" + n + ".wav", "Invalid radio transmission wav file junk" + n + ".wav"},
        {"good.wav other" + n + ".wav", format + "other" + n + ".wav"},
        {"good.wav wide" + n + ".wav", format + "wide" + n + ".wav"},
        {"..\\outside\\escape" + n + ".wav", open + "..\\outside\\escape" + n + ".wav"},
        {"c:drive" + n + ".wav", open + "c:drive" + n + ".wav"},
    };
    for (const auto& c : cases) {
        // The list of waves also serves as the message text, so the last text shown identifies the
        // case it belongs to.
        CRadioTransmission message = radioMessage(c.waves.c_str(), c.waves.c_str(), 2.0f, 0.0f);
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(radio.playTransmission(message)) << c.waves;
        // Playing the same message again checks that the second failure stays out of the log.
        EXPECT_NO_THROW(radio.playTransmission(message)) << c.waves;
        radio.showTransmissionText(message);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(engine.played.empty()) << c.waves;
        EXPECT_EQ(windows.shown.back(), c.waves);
        const auto at = log.find(c.report);
        EXPECT_NE(at, std::string::npos) << c.waves << ": " << log;
        EXPECT_EQ(log.find(c.report, at + 1), std::string::npos) << "reported twice: " << log;
    }
    // A name too long for any file silences the message the same way.
    const std::string tooLong = "good.wav " + std::string(300, 'x') + ".wav";
    CRadioTransmission message = radioMessage(tooLong.c_str(), "t", 2.0f, 0.0f);
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(radio.playTransmission(message));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine.played.empty());
    // The good fragment in front of the bad name must not remain in the buffer either.
    EXPECT_TRUE(radio.soundBuffer().empty());
}

TEST_F(RadioMessages, TheTextStartsWhereTheTimerStandsInTheMessage) {
    // The characters skipped are the text length times timer over duration: 10 * 1 / 4 = 2.5, cut
    // to 2. At the end of the message all ten are skipped, and a duration of 0 shows the whole
    // text instead of dividing by it.
    struct {
        float duration;
        float timer;
        const char* shown;
    } cases[] = {
        {4.0f, 0.0f, "0123456789"},
        {4.0f, 1.0f, "23456789"},  // a quarter of ten characters, truncated
        {4.0f, 4.0f, ""},
        {0.0f, 2.0f, "0123456789"},
    };
    for (const auto& c : cases) {
        CRadioTransmission message = radioMessage("", "0123456789", c.duration, c.timer);
        radio.showTransmissionText(message);
        EXPECT_EQ(windows.shown.back(), c.shown) << c.timer << "/" << c.duration;
    }
    EXPECT_EQ(windows.frequencies.size(), 1u) << "one window for one frequency";
    // The window belongs to one frequency, so a message on 122.8 destroys it and opens a second
    // one.
    CRadioTransmission elsewhere = radioMessage("", "other", 1.0f, 0.0f, 122.8);
    radio.showTransmissionText(elsewhere);
    EXPECT_EQ(windows.destroyed, 1);
    EXPECT_EQ(windows.frequencies.size(), 2u);

    const ScopedValue<int> off(showATCScrollingText, 0);
    // A new radio has no window yet, so it would have to open one to show the text.
    CTestRadio quiet;
    quiet.showTransmissionText(elsewhere);
    EXPECT_EQ(windows.frequencies.size(), 2u) << "the setting off opens no window";
}

// ---- air traffic control ----

class RadioATC : public RadioBase {
protected:
    RadioATC() {
        station->flags = CComm::kTower;
        station->frequencies[0] = CFreq(119.45, 1);
    }
    ~RadioATC() override {
        // The list can still hold an entry pointing at the radio's queue, and the radio is
        // destroyed only after this body, so the list is emptied first. Releasing the station
        // drops just the fixture's reference; a radio still tuned to it holds its own.
        clearFrequencySpectrum();
        station->release();
    }
    CTestATCLink link;
    CComm* station = new CComm;
};

TEST_F(RadioATC, AnUnpoweredRadioKeepsItsStationButDoesNotJoin) {
    radio.power(false);
    radio.setComFrequencyAt(CFreq(119.45, 1), station, 0);
    EXPECT_EQ(radio.atcStation(), station);
    // One reference is the fixture's and the other the radio's. Keeping the station does not
    // depend on power; only the subscription and the listener do.
    EXPECT_EQ(station->refCount, 2);
    EXPECT_EQ(radio.subscription(), nullptr);
    EXPECT_EQ(link.subscribed, 0);
    EXPECT_EQ(listenerList.count(), 0u);
}

TEST_F(RadioATC, APoweredRadioSubscribesAndListensUntilItIsReset) {
    radio.power(true);
    radio.setComFrequencyAt(CFreq(119.45, 1), station, 0);
    EXPECT_EQ(radio.subscription(), link.subscription());
    // Positions in the list count from 1. The entry points at the radio's own queue, so it must be
    // gone before the radio is.
    ASSERT_EQ(listenerList.count(), 1u);
    EXPECT_EQ(listenerList.at(1)->id, link.listener);
    EXPECT_EQ(listenerList.at(1)->queue, &radio.incomingQueue());

    // The same frequency again keeps the subscription.
    radio.setComFrequencyAt(CFreq(119.45, 1), station, 0);
    EXPECT_EQ(link.subscribed, 1);

    // Resetting undoes the whole tuning: the listener, the subscription, the station reference and
    // the frequency, which returns to 0.
    radio.reset();
    EXPECT_EQ(listenerList.count(), 0u);
    EXPECT_EQ(radio.subscription(), nullptr);
    EXPECT_EQ(link.ended, 1);
    EXPECT_EQ(radio.atcStation(), nullptr);
    EXPECT_EQ(station->refCount, 1);
    EXPECT_EQ(kHzOf(radio.activeCopy()), 0);
}

TEST_F(RadioATC, ADeletedRadioLeavesTheSpectrumAndItsSite) {
    // This radio is created on the heap so that it can be deleted while the link and the station
    // still exist. The fixture's own radio outlives the link and could not show that the
    // subscription was ended.
    auto* gone = new CTestRadio;
    gone->power(true);
    gone->setComFrequencyAt(CFreq(119.45, 1), station, 0);
    ASSERT_EQ(listenerList.count(), 1u);
    delete gone;
    EXPECT_EQ(listenerList.count(), 0u);
    EXPECT_EQ(link.ended, 1);
    EXPECT_EQ(station->refCount, 1);
}

}  // namespace
