/*
 * Drives the sound control layer from settings text to open output and checks the global state,
 * the record and the written keys. Tests that need an engine build a ScopedJexaEngine first; its
 * host member sets the devices and rates on offer and reports how often output was opened. The
 * settings tests follow one path: a key table goes through readSettings into the shared record,
 * openFromSettings applies it, and the result is read from state() or back through writeSettings.
 * Host limits and state switches are set before the device is opened, because opening probes them.
 */
#include "core/sound/jexa.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/sound/jexadriver.h"
#include "core/sound/testing/jexa_testing.h"

namespace {

// Pairs go into a vector, not a map, so the order of the writer's calls and a key written twice
// both stay visible.
std::vector<std::pair<std::string, std::string>> writtenKeys() {
    std::vector<std::pair<std::string, std::string>> out;
    JEXA::writeSettings([&](const char* key, const char* text) { out.emplace_back(key, text); });
    return out;
}

// Runs the writer afresh, so the answer reflects the engine at the moment of the call. The marker
// text keeps a key that was not written apart from one written with an empty value.
std::string writtenValue(const std::string& key) {
    for (const auto& [k, v] : writtenKeys())
        if (k == key) return v;
    return "<missing>";
}

}  // namespace

// With no keys, the format must come from the engine's default format: 16, 22050 and stereo differ
// from the 8, 11025 and 1 that the record is initialised with. The other values checked equal the
// record's initialisers.
TEST(JexaSettings, WithoutTheSectionTheFlightDefaultsHold) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    JEXA::readSettings(soundKeyTable({}));
    const SoundSettings& s = JEXA::settings();
    EXPECT_EQ(16, s.outBits);
    EXPECT_EQ(22050, s.outRate);
    EXPECT_EQ(JEXA::STEREO, s.speakerCfg);
    EXPECT_EQ(67, s.masterLVol);
    EXPECT_EQ(67, s.masterRVol);
    EXPECT_EQ(75, s.sfxVol);
    EXPECT_EQ(50, s.modGameMusicVol);
    EXPECT_EQ(-1, s.sfxEnabled);
    EXPECT_EQ(1, s.useModMusic);
    EXPECT_EQ(1, s.useRedBook);
    EXPECT_EQ(3, s.wavOutNumBlocks);
    EXPECT_EQ(3072, s.wavOutBlockSize);
    EXPECT_STREQ("", s.deviceName);
}

TEST(JexaSettings, ValuesOutOfRangeOrUnreadableGiveTheDefault) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    const struct {
        const char* key;
        const char* value;
        // A pointer to member lets one loop check different fields. A bad value gives the default,
        // not the nearest limit: WideStereo 5 gives 0 rather than 2, and separation -101 gives 100
        // rather than -100. OutBits 12 passes here because the reader only checks the range 8 to
        // 16; setOutputFormat is what refuses it.
        int SoundSettings::*field;
        int expected;
    } cases[] = {
        {"SpeakerCfg", "  stereo", &SoundSettings::speakerCfg, JEXA::STEREO},
        {"SpeakerCfg", "MONOPHONIC", &SoundSettings::speakerCfg, JEXA::MONO},
        {"SpeakerCfg", "surround", &SoundSettings::speakerCfg, JEXA::SURROUND},
        {"SpeakerCfg", "QUAD", &SoundSettings::speakerCfg, JEXA::STEREO},
        {"OutRate", "8191", &SoundSettings::outRate, 22050},
        {"OutRate", "44100", &SoundSettings::outRate, 44100},
        {"OutRate", "fast", &SoundSettings::outRate, 22050},
        {"OutBits", "12", &SoundSettings::outBits, 12},
        {"OutBits", "24", &SoundSettings::outBits, 16},
        {"WideStereo", "5", &SoundSettings::wideStereo, 0},
        {"WideStereo", "2", &SoundSettings::wideStereo, 2},
        {"SfxEnabled", "65536", &SoundSettings::sfxEnabled, -1},
        {"SfxEnabled", "5", &SoundSettings::sfxEnabled, 5},
        {"MasterStereoSeperation", "-100", &SoundSettings::masterStereoSeperation, -100},
        {"MasterStereoSeperation", "-101", &SoundSettings::masterStereoSeperation, 100},
        {"WavOutNumBlocks", "64", &SoundSettings::wavOutNumBlocks, 64},
        {"WavOutNumBlocks", "1", &SoundSettings::wavOutNumBlocks, 3},
        {"WavOutBlockSize", "255", &SoundSettings::wavOutBlockSize, 3072},
        // Switches: the first letter, and for O the second.
        {"Mute", "ON", &SoundSettings::mute, 1},
        {"Mute", " off", &SoundSettings::mute, 0},
        {"Mute", "Yes", &SoundSettings::mute, 1},
        {"Mute", "1", &SoundSettings::mute, 1},
        {"Mute", "O", &SoundSettings::mute, 0},
        {"UseRedBook", "OF", &SoundSettings::useRedBook, 0},
        {"UseRedBook", "nope", &SoundSettings::useRedBook, 0},
        {"UseRedBook", "maybe", &SoundSettings::useRedBook, 1},
        {"UseRedBook", "OX", &SoundSettings::useRedBook, 1},
    };
    for (const auto& c : cases) {
        // The table holds a single key and the record is shared between passes, so the order of
        // cases matters: "maybe" comes after "nope" has left UseRedBook at 0 and must still give
        // 1, which shows that the default is used and not the previous value.
        JEXA::readSettings(soundKeyTable({{c.key, c.value}}));
        EXPECT_EQ(c.expected, JEXA::settings().*c.field) << c.key << "=" << c.value;
    }
}

TEST(JexaSettings, AreWrittenInOrderOnceApplied) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    JEXA::readSettings(soundKeyTable({{"Mute", "yes"}}));
    EXPECT_TRUE(writtenKeys().empty()) << "nothing is written before the settings were applied";

    // A reference to the shared record, not a copy, so what openFromSettings changes in it is what
    // later calls see.
    SoundSettings& record = JEXA::settings();
    ASSERT_EQ(1, JEXA::openFromSettings(record));
    const std::vector<std::string> order = {
        "OutBits",       "OutRate",        "SpeakerCfg", "UseModMusic",     "SfxEnabled",
        "MasterLVol",    "MasterRVol",     "SfxVol",     "ModGameMusicVol", "MasterStereoSeperation",
        "ModSeperation", "WideStereo",     "Mute",       "FullDuplexFlag",  "DeviceName",
        "DSoundCheese",  "WarnEmulDriver", "UseRedBook", "WavOutNumBlocks", "WavOutBlockSize"};
    const auto written = writtenKeys();
    ASSERT_EQ(order.size(), written.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], written[i].first);
    // The words survive a round trip because parseSwitch goes by the first letter: Y reads as on,
    // N as off.
    EXPECT_EQ("YEP", writtenValue("Mute"));
    EXPECT_EQ("NOPE", writtenValue("DSoundCheese"));
    EXPECT_EQ("STEREO", writtenValue("SpeakerCfg"));
    // The record's -1 stands for all categories and is written as the 16-bit mask 0xFFFF, which is
    // 65535, the highest value the reader accepts for this key.
    EXPECT_EQ("65535", writtenValue("SfxEnabled"));
    EXPECT_EQ("67", writtenValue("MasterLVol"));
    // No device was named in the settings; the name written is that of the device actually opened.
    EXPECT_EQ("DirectSound: Capture Device", writtenValue("DeviceName"));
}

TEST(JexaSettings, SavingKeepsTheSeparationsTheUserSet) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    JEXA::readSettings(
        soundKeyTable({{"MasterStereoSeperation", "40"}, {"ModSeperation", "-30"}, {"WideStereo", "2"}}));
    ASSERT_EQ(1, JEXA::openFromSettings(JEXA::settings()));
    // Hundredths of a second become seconds and percent becomes a fraction: 2 gives 0.02 and 40
    // gives 0.4. As a float 0.02 lies slightly under its decimal value, so the conversion back to
    // "2" must not simply cut off the fraction.
    EXPECT_FLOAT_EQ(0.02f, JEXA::state().wideStereoDelay);
    EXPECT_FLOAT_EQ(0.4f, JEXA::state().stereoSeparation);
    EXPECT_EQ("40", writtenValue("MasterStereoSeperation"));
    EXPECT_EQ("-30", writtenValue("ModSeperation"));
    EXPECT_EQ("2", writtenValue("WideStereo"));
}

TEST(JexaSettings, OpeningAppliesVolumesAndLimitsTheQueuedBlocks) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    JEXA::readSettings(soundKeyTable({{"WavOutNumBlocks", "64"}, {"SfxVol", "50"}, {"MasterRVol", "100"}}));
    ASSERT_EQ(1, JEXA::openFromSettings(JEXA::settings()));
    const JEXA::State& st = JEXA::state();
    // The reader lets 64 through, since its range is 2 to 64; the limit of 8 is applied on
    // opening.
    EXPECT_EQ(8, st.waveOutBlocks);
    // A gain is the category volume times the master volume of that side. MasterLVol is not in the
    // table and stays 67, so left is 0.5 x 0.67 = 0.335, right is 0.5 x 1.0, and mono is their
    // mean, 0.4175. Music has the same left gain because its default volume is also 50.
    EXPECT_FLOAT_EQ(0.5f * 0.67f, st.sfxLGain);
    EXPECT_FLOAT_EQ(0.5f, st.sfxRGain);
    EXPECT_FLOAT_EQ((0.5f * 0.67f + 0.5f) / 2, st.sfxMonoGain);
    EXPECT_FLOAT_EQ(0.5f * 0.67f, st.musicLGain);
}

TEST(JexaSettings, AVanishedDeviceFallsBackToTheDefaultFormatOnTheDefaultDevice) {
    ScopedJexaEngine engine;
    ScopedJexaEngine::useFlightDefaults();
    JEXA::readSettings(
        soundKeyTable({{"DeviceName", "DirectSound: Long Gone"}, {"OutBits", "8"}, {"OutRate", "11025"}}));
    SoundSettings& record = JEXA::settings();
    ASSERT_EQ(1, JEXA::openFromSettings(record));
    EXPECT_STREQ("DirectSound: Capture Device", JEXA::state().deviceName);
    // The 8 bits and 11025 asked for are dropped together with the missing device, and the
    // caller's record is rewritten to the format really in use.
    EXPECT_EQ(16, record.outBits);
    EXPECT_EQ(22050, record.outRate);
    EXPECT_EQ(JEXA::STEREO, record.speakerCfg);
    EXPECT_TRUE(JEXA::state().running);
}

TEST(JexaSettings, TheNoneDeviceOpensNothing) {
    ScopedJexaEngine engine;
    JEXA::initEngine(0, 0.67f);
    JEXA::readSettings(soundKeyTable({{"DeviceName", "(NONE)"}}));
    // Choosing no device counts as success, so the answer is 1 although nothing was opened. The
    // name matches whatever its case, and the state keeps its own lower-case text.
    EXPECT_EQ(1, JEXA::openFromSettings(JEXA::settings()));
    EXPECT_FALSE(JEXA::state().deviceOpen);
    EXPECT_STREQ("(none)", JEXA::state().deviceName);
    EXPECT_EQ(0, engine.host.outputOpens);
}

TEST(JexaFormat, RatesSnapToTheThreeStandardRates) {
    const struct {
        int asked, snapped;
    } cases[] = {{8192, 11025}, {16536, 11025}, {16537, 22050}, {33074, 22050}, {33075, 44100}, {48000, 44100}};
    // The switch points sit midway between neighbouring rates: (11025 + 22050) / 2 is 16537 in
    // whole numbers, and (22050 + 44100) / 2 is 33075. A rate on the midpoint goes up.
    for (const auto& c : cases) EXPECT_EQ(c.snapped, JEXA::snapRate(c.asked)) << c.asked;
}

TEST(JexaFormat, ARateIsHeldToTheDevicesProbedRange) {
    ScopedJexaEngine engine;
    engine.host.lowestRate = 11025;
    engine.host.highestRate = 22050;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    const JEXA::State& st = JEXA::state();
    EXPECT_EQ(11025, st.ranges[JEXA::range16Stereo].lowest);
    EXPECT_EQ(22050, st.ranges[JEXA::range16Stereo].highest);
    // A rate above the probed range is lowered and the call still succeeds, whereas unsupported
    // bits or speaker values, as below, are refused.
    for (int asked : {22050, 44100}) {
        ASSERT_EQ(1, JEXA::setOutputFormat(16, asked, JEXA::STEREO)) << asked;
        EXPECT_EQ(22050, st.outRate) << asked;
    }
    EXPECT_EQ(0, JEXA::setOutputFormat(12, 22050, JEXA::STEREO));
    EXPECT_EQ(0, JEXA::setOutputFormat(16, 22050, 4));
}

TEST(JexaFormat, BlockGeometryAndRing) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    const JEXA::State& st = JEXA::state();
    // 50 ms blocks, four of them; three seconds of echoes ahead and the wide-stereo history.
    EXPECT_EQ(4, st.blockCount);
    // 22050 / 20 is 1102.5, cut to 1102 frames; at 4 bytes a stereo frame that makes 4408 bytes.
    EXPECT_EQ(1102, st.framesPerBlock);
    EXPECT_EQ(4408, st.bytesPerBlock);
    EXPECT_EQ(1653, st.ringHistory);
    EXPECT_EQ(2, st.ringPastBlocks);
    EXPECT_EQ(65, st.ringBlocks);
    // 65 x 1102 + 1653 = 73283 frames, times two channels. Three seconds are 66150 frames, just
    // over 60 blocks; the remainder covers the past blocks and those being played.
    EXPECT_EQ((65u * 1102 + 1653) * 2, st.ringFloats);
    // The ring starts 551 frames in, 25 ms at 22050, with two floats a frame. Of the 1653 history
    // frames, 1102 are thus left after the last block.
    EXPECT_EQ(st.ringMemory.get() + 551 * 2, st.ring);
    EXPECT_TRUE(st.formatReady);

    ASSERT_EQ(1, JEXA::setOutputFormat(8, 11025, JEXA::MONO));
    EXPECT_EQ(551, st.framesPerBlock);
    // Mono has no wide-stereo delay to look back for, so the ring starts at the allocation itself.
    EXPECT_EQ(0, st.ringHistory);
    EXPECT_EQ(st.ringMemory.get(), st.ring);
}

TEST(JexaFormat, CooperativeAndQueuedDevicesChangeTheBlocks) {
    ScopedJexaEngine engine;
    JEXA::state().cooperative = 1;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    EXPECT_EQ(8, JEXA::state().blockCount);
    // 0.3 x 22050 / 8 is 826.875, cut to 826.
    EXPECT_EQ(826, JEXA::state().framesPerBlock);  // 0.3 s over 8 blocks
    JEXA::closeDevice();

    JEXA::state().cooperative = 0;
    JEXA::state().waveOutBlocks = 3;
    JEXA::state().waveOutBlockFrames = 3072;
    // The prefix of the name selects the queued driver. Its block size is a frame count taken
    // straight from the settings, so unlike the lengths above it does not follow from the rate.
    ASSERT_EQ(1, JEXA::openDeviceEntry("WavOut: Capture Device"));
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    EXPECT_EQ(3, JEXA::state().blockCount);
    EXPECT_EQ(3072, JEXA::state().framesPerBlock);
}

TEST(JexaFormat, OnlyAChannelChangeRestartsRunningOutput) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::MONO));
    ASSERT_EQ(1, JEXA::startOutput());
    // Opens are counted from here, since opening the device and starting output may already have
    // added some.
    const int opens = engine.host.outputOpens;
    EXPECT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::MONO));
    EXPECT_EQ(opens, engine.host.outputOpens) << "the same format again does nothing";

    EXPECT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::STEREO));
    EXPECT_EQ(opens + 1, engine.host.outputOpens);
    EXPECT_EQ(2, engine.host.outputFormat().channels);
    EXPECT_TRUE(JEXA::state().running);

    // Surround keeps the two-channel output already open; only the speaker setting changes.
    EXPECT_EQ(1, JEXA::setOutputFormat(16, 22050, JEXA::SURROUND));
    EXPECT_EQ(opens + 1, engine.host.outputOpens);
    EXPECT_EQ(JEXA::SURROUND, JEXA::state().speakerCfg);
    EXPECT_TRUE(JEXA::state().running);
}

TEST(JexaControl, MuteAndAnEmptyMaskWithoutMusicStopOutput) {
    ScopedJexaEngine engine;
    int voicesStopped = 0;
    JEXA::state().hooks.stopAllVoices = [&] { ++voicesStopped; };
    ASSERT_EQ(1, JEXA::openDefaultDevice());
    ASSERT_EQ(1, JEXA::refreshOutput());
    EXPECT_TRUE(JEXA::state().running);

    JEXA::setMute(1);
    EXPECT_FALSE(JEXA::state().running);
    EXPECT_GT(voicesStopped, 0);
    JEXA::setMute(0);
    EXPECT_TRUE(JEXA::state().running);

    // Output stays on while either music or some sound category is enabled, so music off is not
    // enough until the mask is empty too.
    JEXA::setUseModMusic(0);
    EXPECT_TRUE(JEXA::state().running);
    JEXA::setSfxMask(0);
    EXPECT_FALSE(JEXA::state().running);
    // The category is a bit position: category 3 sets 1 << 3, which is 0x8, in a mask that was 0.
    JEXA::setSfxCategoryEnabled(3, 1);
    EXPECT_TRUE(JEXA::state().running);
    EXPECT_EQ(0x8u, JEXA::state().sfxMask);
}

TEST(JexaControl, VolumesAreClampedAndTheDistanceScaleKeepsItsPowers) {
    ScopedJexaEngine engine;
    JEXA::setMasterVolume(0.5f, 1.0f);
    JEXA::setMusicVolume(2.0f);
    JEXA::setSfxVolume(-1.0f);
    const JEXA::State& st = JEXA::state();
    EXPECT_FLOAT_EQ(0.5f, st.musicLGain);
    EXPECT_FLOAT_EQ(1.0f, st.musicRGain);
    EXPECT_FLOAT_EQ(0.75f, st.musicMonoGain);
    EXPECT_FLOAT_EQ(0.0f, st.sfxRGain);
    JEXA::setDistanceScale(0.0001);
    // The scale is raised to its minimum of 0.01 before the root and square are derived. The
    // square, 0.01 x 0.01, happens to equal the 0.0001 asked for, so this line is the one that
    // shows the limit.
    EXPECT_DOUBLE_EQ(0.01, st.distanceScale);
    EXPECT_DOUBLE_EQ(0.1, st.distanceScaleRoot);
    EXPECT_DOUBLE_EQ(0.0001, st.distanceScaleSquare);
}

TEST(JexaControl, SoundHandlesRunToTheirLimitThenStartAgainAtOne) {
    ScopedJexaEngine engine;
    EXPECT_EQ(1u, JEXA::nextSoundHandle());
    EXPECT_EQ(2u, JEXA::nextSoundHandle());
    // One step before the limit: the next handle is 0xFFFFF itself and the one after is 1, so 0 is
    // skipped on wrapping.
    JEXA::state().handleCounter = JEXA::lastSoundHandle - 1;
    EXPECT_EQ(0xFFFFFu, JEXA::nextSoundHandle());
    EXPECT_EQ(1u, JEXA::nextSoundHandle());
}

TEST(JexaControl, TheEngineLockIsRecursiveAndCounted) {
    ScopedJexaEngine engine;
    ASSERT_EQ(1, JEXA::lock());
    ASSERT_EQ(1, JEXA::lock());
    EXPECT_EQ(2, JEXA::state().lockDepth);
    bool otherGotIt = true;
    // The attempt needs a second thread, because a recursive mutex would let its owner in again.
    // The flag starts true so that only a refused attempt can pass, and join() makes it readable
    // here without a race.
    std::thread other([&] { otherGotIt = JEXA::engineMutex().try_lock(); });
    other.join();
    EXPECT_FALSE(otherGotIt);
    JEXA::unlock();
    JEXA::unlock();
    EXPECT_EQ(0, JEXA::state().lockDepth);
}

TEST(JexaControl, StartUpSetsTheMasterVolumeAndShutDownCloses) {
    ScopedJexaEngine engine;
    int startedWith = -1;
    // The hook has to be in place before initEngine, which hands it the pool argument unchanged
    // and takes 1 as success.
    JEXA::state().hooks.startObjects = [&](int pool) {
        startedWith = pool;
        return 1;
    };
    ASSERT_EQ(1, JEXA::initEngine(6291456, 0.67f));
    EXPECT_EQ(6291456, startedWith);
    EXPECT_FLOAT_EQ(0.67f, JEXA::state().masterLVol);
    ASSERT_EQ(1, JEXA::openFromSettings(JEXA::settings()));
    EXPECT_TRUE(engine.host.outputPlaying());
    JEXA::shutdownEngine();
    EXPECT_FALSE(engine.host.outputOpen());
    EXPECT_FALSE(JEXA::state().mixerRunning);
}

TEST(JexaControl, DevicesOpenByTheirPlaceInTheTableAndReopenAsTheyWere) {
    ScopedJexaEngine engine;
    engine.host.devices = {"Primary", "Second Card"};
    JEXA::setMasterVolume(0.5f, 0.5f);
    // The table lists the direct entries of both cards before their queued ones, so the second
    // card is at 1 and again at 3, and 4 lies past the end.
    ASSERT_EQ(1, JEXA::openDeviceByIndex(3));  // the second card's queued entry
    EXPECT_STREQ("WavOut: Second Card", JEXA::state().deviceName);
    EXPECT_TRUE(JEXA::state().running);
    EXPECT_EQ(0, JEXA::openDeviceByIndex(4));

    ASSERT_EQ(1, JEXA::openDeviceByIndex(1));
    EXPECT_STREQ("DirectSound: Second Card", JEXA::state().deviceName);
    const int opens = engine.host.outputOpens;
    ASSERT_EQ(1, JEXA::reopenDevice());
    EXPECT_STREQ("DirectSound: Second Card", JEXA::state().deviceName);
    EXPECT_TRUE(JEXA::state().running);
    EXPECT_EQ(opens, engine.host.outputOpens) << "the same device and format: nothing reopened";
    // The volume set before the first opening has survived two openings and the reopening.
    EXPECT_FLOAT_EQ(0.5f, JEXA::state().masterLVol);
}
