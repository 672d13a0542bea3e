/*
 * Checks the sound engine through its public calls, first the silent default, then the flight
 * engine running on a capture host that stands in for the sound hardware. The fixture writes
 * samples and a settings file into a temporary folder, and `start` loads those settings and opens
 * the engine. Each test then plays, stops or records and looks at the result from two sides: the
 * engine's own answers, and the state of the host or the voice beneath. The current engine, the
 * engine core, the flight world and the CD drive are globals, so whatever a test installs has to
 * be taken out again before it ends.
 */
#include "core/sound/soundengine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/soundhandles.h"
#include "core/sound/testing/fake_cd_drive.h"
#include "core/sound/testing/jexa_testing.h"
#include "core/sound/testing/sound_objects_testing.h"
#include "platform/profile.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/scoped_seam.h"

namespace {

using soundobjectstesting::steadyWave;

// 0x101 would mean slot 1 with serial 1, a well-formed handle, so the refusals come from the
// engine and not from a malformed argument.
TEST(SoundEngine, TheSilentEngineAnswersEveryQueryWithNothing) {
    CSoundEngine& silent = *defaultSoundEngine();
    EXPECT_EQ(silent.playSound("hum440.wav"), 0u);
    EXPECT_EQ(silent.playSoundAt("hum440.wav", 1, 2, 3), 0u);
    EXPECT_EQ(silent.reservedPlayOperation(1, 2, 3, 4), 0u);
    EXPECT_FALSE(silent.isSoundPlaying(0x101));
    EXPECT_FALSE(silent.isSoundFilePlaying("hum440.wav"));
    EXPECT_FALSE(silent.preloadSound("hum440.wav"));
    EXPECT_EQ(silent.getSoundDuration(0x101), 0.0);
    EXPECT_EQ(silent.getPlaybackTime(0x101), 0.0);
    EXPECT_EQ(silent.getSoundFileDuration("hum440.wav"), 0.0);
    EXPECT_EQ(silent.getMusicVolume(), 0.0f);
    EXPECT_EQ(silent.getSfxVolume(), 0.0f);
    EXPECT_EQ(silent.getDeviceName(0), "");
    EXPECT_EQ(silent.getCurrentDeviceName(), "");
    EXPECT_EQ(silent.lockSound(0x101), nullptr);
    silent.setMute(true);
    EXPECT_FALSE(silent.isMuted());
    // The sevens show that the query writes zeros through its pointers even when it answers 0;
    // outputs left untouched would stay 7.
    int track = 7, minute = 7, second = 7, frame = 7;
    EXPECT_EQ(silent.getRedBookStatus(&track, &minute, &second, &frame), 0);
    EXPECT_EQ(std::vector<int>({track, minute, second, frame}), std::vector<int>({0, 0, 0, 0}));
}

// The engine current at entry is kept and put back at the end, since construction and destruction
// both move the global that other tests use.
TEST(SoundEngine, ANewEngineIsCurrentAndTheDefaultComesBackWhenItGoes) {
    CSoundEngine* const before = gSoundEngine;
    ASSERT_NE(before, nullptr);
    {
        CFlightSoundEngine engine;
        EXPECT_EQ(gSoundEngine, &engine);
        engine.shutdown();
        EXPECT_EQ(gSoundEngine, defaultSoundEngine()) << "shut down, the silent engine is current";
        // The qualified call bypasses virtual dispatch, so just the base step runs: it makes the
        // engine current again without starting any output.
        engine.CSoundEngine::initialize(0);
        EXPECT_EQ(gSoundEngine, &engine);
    }
    EXPECT_EQ(gSoundEngine, defaultSoundEngine()) << "never left pointing at a destroyed engine";
    gSoundEngine = before;
}

// The flight engine over a capture host, started from the settings file of a temporary
// program folder whose "sound" folder holds the test's samples.
class FlightEngine : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("sound/one.wav", steadyWave(22050, 22050));
        folder.write("sound/two.wav", steadyWave(22050, 22050, -8000));
    }
    void TearDown() override {
        engine.stopMusic();
        engine.shutdown();
    }
    // The file has to be written before it is loaded, and the settings are loaded before
    // `initialize` so that the engine starts with them. The cache is 1 << 20, or 1,048,576 bytes.
    void start(const std::string& settings = "") {
        folder.write("zyl.ini", settings);
        engine.loadSettings("zyl.ini", "Sound");
        engine.initialize(1 << 20);
    }

    // The order of these members matters. The folder must exist before its path becomes the
    // current one, and destruction runs backwards: the engine goes first, while the core and its
    // host still live, and the folder goes last.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedJexaEngine core;
    CFlightSoundEngine engine;
};

// The file exists but has another section, so the defaults are what is read. Codes and real
// formats are checked as a pair: rate code 1 must reach the host as 22,050 Hz.
TEST_F(FlightEngine, WithoutSoundKeysItPlays16BitStereoAt22050Hz) {
    start("[Graphics]\nwidth=640\n");
    EXPECT_EQ(engine.getOutputBits(), 1);
    EXPECT_EQ(engine.getOutputRate(), 1);
    EXPECT_EQ(engine.getSpeakerMode(), 1);
    const platform::AudioFormat played = core.host.outputFormat();
    EXPECT_EQ(played.bits, 16);
    EXPECT_EQ(played.rate, 22050);
    EXPECT_EQ(played.channels, 2);
    EXPECT_TRUE(core.host.outputPlaying());
    EXPECT_FLOAT_EQ(JEXA::state().masterLVol, 0.67f);
    EXPECT_FLOAT_EQ(engine.getSfxVolume(), 0.75f);
    EXPECT_FLOAT_EQ(engine.getMusicVolume(), 0.5f);
}

// Volumes are stored as whole percentages: SfxVol=40 reads as 0.4, and 0.3 is written as "30". The
// speaker mode is stored as a word, not as its code.
TEST_F(FlightEngine, SettingsAreReadFromTheirSectionAndWrittenBack) {
    start("[Sound]\nOutBits=8\nOutRate=11025\nSpeakerCfg=MONO\nSfxVol=40\n");
    EXPECT_EQ(engine.getOutputBits(), 0);
    EXPECT_EQ(engine.getOutputRate(), 0);
    EXPECT_EQ(engine.getSpeakerMode(), 0);
    EXPECT_FLOAT_EQ(engine.getSfxVolume(), 0.4f);
    engine.setSfxVolume(0.3f);
    engine.saveSettings("zyl.ini", "Sound");
    char text[32];
    platform::getPrivateProfileString("Sound", "SfxVol", "", text, sizeof text, "zyl.ini");
    EXPECT_STREQ(text, "30");
    platform::getPrivateProfileString("Sound", "SpeakerCfg", "", text, sizeof text, "zyl.ini");
    EXPECT_STREQ(text, "MONO");
}

// The setters are called through base-class member pointers, which still dispatch to the flight
// engine's overrides. A code without a table entry becomes 0, so rate 5 reads back as 0 and is not
// held at the highest code, 2.
TEST_F(FlightEngine, OutputCodesOutsideTheTableTakeTheLowestSetting) {
    start();
    const struct {
        const char* label;
        void (CSoundEngine::*set)(int);
        int (CSoundEngine::*get)();
        int code;
        int expected;
    } cases[] = {
        {"speakers 7", &CSoundEngine::setSpeakerMode, &CSoundEngine::getSpeakerMode, 7, 0},
        {"speakers surround", &CSoundEngine::setSpeakerMode, &CSoundEngine::getSpeakerMode, 2, 2},
        {"rate 5", &CSoundEngine::setOutputRate, &CSoundEngine::getOutputRate, 5, 0},
        {"rate 44,100", &CSoundEngine::setOutputRate, &CSoundEngine::getOutputRate, 2, 2},
        {"bits 0", &CSoundEngine::setOutputBits, &CSoundEngine::getOutputBits, 0, 0},
        {"bits 16", &CSoundEngine::setOutputBits, &CSoundEngine::getOutputBits, 1, 1},
    };
    for (const auto& c : cases) {
        (engine.*c.set)(c.code);
        EXPECT_EQ((engine.*c.get)(), c.expected) << c.label;
    }
    // The host shows what the last rows left behind, rate code 2 and bits code 1, so reordering
    // the table changes these expectations.
    EXPECT_EQ(core.host.outputFormat().bits, 16);
    EXPECT_EQ(core.host.outputFormat().rate, 44100);
    engine.setMaxDistance(0.0);
    EXPECT_DOUBLE_EQ(JEXA::state().distanceScale, 0.01);
}

// Three kinds of bad handle are tried: one whose voice has ended, zero, and one with a live serial
// but a slot outside the pool.
TEST_F(FlightEngine, HandlesOfEndedVoicesAndOutsideThePoolAreRefused) {
    start();
    const std::uint32_t first = engine.playSound("one.wav");
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(engine.isSoundPlaying(first));
    EXPECT_NEAR(engine.getSoundDuration(first), 1.0, 1e-9);
    engine.stopSound(first);
    const std::uint32_t second = engine.playSound("two.wav");
    ASSERT_NE(second, 0u);
    EXPECT_EQ(second & 0xFF, first & 0xFF) << "the freed slot is taken again";
    // Keeps the serial of the live voice and swaps the slot byte: 0x203 would become 0x28C, as 140
    // is 0x8C.
    const std::uint32_t slot140 = (second & ~0xFFu) | 140u;
    for (const std::uint32_t stale : {first, 0u, slot140}) {
        EXPECT_FALSE(engine.isSoundPlaying(stale)) << std::hex << stale;
        // The first handle names the slot that the second voice now occupies. If the serial were
        // ignored, this volume would land on the second voice, which is inspected after the loop.
        engine.setSoundVolume(stale, 0.25f);
        engine.stopSound(stale);
        EXPECT_EQ(engine.getPlaybackTime(stale), -1.0) << std::hex << stale;
        EXPECT_EQ(engine.lockSound(stale), nullptr);
    }
    SOUND* voice = engine.lockSound(second);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 1.0f) << "the stale handles changed nothing";
    EXPECT_EQ(voice->flags, unsigned{kSoundNonPositional});
    engine.unlockSound(second);
    EXPECT_TRUE(engine.isSoundPlaying(second));
    // File names match without regard to case.
    EXPECT_TRUE(engine.isSoundFilePlaying("TWO.WAV"));
    EXPECT_FALSE(engine.isSoundFilePlaying("one.wav"));
}

// A voice that ends while its caller holds it locked must not keep the mixer out.
TEST_F(FlightEngine, UnlockingAVoiceThatEndedMeanwhileLetsTheMixerIn) {
    start();
    const std::uint32_t voice = engine.playSound("one.wav");
    ASSERT_NE(engine.lockSound(voice), nullptr);
    engine.stopSound(voice);
    engine.unlockSound(voice);
    bool taken = false;
    // The try is made from a second thread because one from the thread that took the lock would
    // prove nothing. The time limit turns a lock left behind into a failed expectation, not a
    // hang, and `taken` is read after the join.
    std::thread mixer([&] {
        if (JEXA::engineMutex().try_lock_for(std::chrono::seconds(5))) {
            taken = true;
            JEXA::engineMutex().unlock();
        }
    });
    mixer.join();
    EXPECT_TRUE(taken);
}

TEST_F(FlightEngine, VoicesAreFoundAndStoppedByTheirCallerWords) {
    start();
    struct Voice {
        std::uint32_t userData, group, handle;
    };
    std::vector<Voice> voices = {
        {0x10, makeTag("ste1"), 0}, {0x11, makeTag("ste1"), 0}, {0x10, makeTag("ste2"), 0}, {0x20, makeTag("ste2"), 0}};
    for (Voice& v : voices) {
        v.handle = engine.playSound("one.wav");
        ASSERT_NE(v.handle, 0u);
        engine.setUserDataAndGroup(v.handle, v.userData, v.group);
    }
    // A zero word is not compared, so a group alone can find voices, but two zeros match nothing,
    // not everything.
    EXPECT_FALSE(engine.isAnySoundPlaying(0, 0)) << "no words, no answer";
    EXPECT_TRUE(engine.isAnySoundPlaying(0, makeTag("ste2")));
    EXPECT_FALSE(engine.isAnySoundPlaying(0x30, 0));
    // One digit per voice in table order, so "1101" means that the third alone has stopped.
    const auto playing = [&] {
        std::string out;
        for (const Voice& v : voices) out += engine.isSoundPlaying(v.handle) ? '1' : '0';
        return out;
    };
    // Both words must match: the first voice shares the user data and the fourth the group, and
    // both play on.
    engine.stopSoundsWith(0x10, makeTag("ste2"));
    EXPECT_EQ(playing(), "1101");
    engine.stopSoundsByUserData(0x10, 0xF0);  // 0x11 matches under the mask, 0x20 does not
    EXPECT_EQ(playing(), "0001");
    engine.stopSoundsByGroup(makeTag("ste2"), 0xFFFFFFFFu);
    EXPECT_EQ(playing(), "0000");
}

TEST_F(FlightEngine, MutingStopsTheVoicesAndReleasesTheOutput) {
    start();
    const std::uint32_t voice = engine.playSound("one.wav");
    ASSERT_NE(voice, 0u);
    engine.setMute(true);
    EXPECT_TRUE(engine.isMuted());
    EXPECT_FALSE(engine.isSoundPlaying(voice));
    EXPECT_FALSE(core.host.outputPlaying());
    EXPECT_EQ(engine.playSound("one.wav"), 0u) << "nothing starts while muted";
    engine.setMute(false);
    EXPECT_TRUE(core.host.outputPlaying());
    EXPECT_NE(engine.playSound("one.wav"), 0u);
}

TEST_F(FlightEngine, ASoundFromMemoryPlaysByItsName) {
    start();
    // Static, because the engine keeps using the caller's samples and the fixture shuts it down
    // after this function has returned.
    static const std::int16_t samples[2000] = {};
    EXPECT_FALSE(engine.createMemorySound("memo.wav", samples, 2000, 12, 11025));
    ASSERT_TRUE(engine.createMemorySound("memo.wav", samples, 2000, 16, 11025));
    const std::uint32_t voice = engine.playSound("memo.wav");
    ASSERT_NE(voice, 0u);
    int bits = 0, length = 0, rate = 0, loopMode = -1;
    engine.getSampleInfo(voice, &bits, &length, nullptr, &rate, &loopMode, nullptr, nullptr);
    // The length counts samples, not bytes: 2,000, though 16-bit samples fill 4,000 bytes.
    EXPECT_EQ(std::vector<int>({bits, length, rate, loopMode}), std::vector<int>({16, 2000, 11025, 0}));
}

// The handle seam of looped subsystem sounds plays for a world object through the current
// flight engine; with no object nothing plays.
TEST_F(FlightEngine, TheHandleSeamPlaysThroughTheCurrentEngine) {
    start();
    // A made-up address that serves as an identity; no object lies behind it. The world below must
    // answer the same value as its current object.
    CWorldObject* const vehicle = reinterpret_cast<CWorldObject*>(0x1000);
    class CCurrentVehicle : public CFlightSoundWorld {
    public:
        CWorldObject* currentObject() override { return reinterpret_cast<CWorldObject*>(0x1000); }
    } world;
    CSoundHandleEngine* seam = soundHandleEngine();
    ASSERT_NE(seam, nullptr);
    std::int32_t handle = 0;
    {
        const ScopedSeam<CFlightSoundWorld> installed(setFlightSoundWorld, &world);
        EXPECT_EQ(seam->playSound("one.wav", nullptr, kCockpitSoundCategory, 0), 0);
        // The world leaves the simulation still, which a cockpit sound permits; an engine,
        // aircraft or ATC category would be silent here.
        handle = seam->playSound("one.wav", vehicle, kCockpitSoundCategory, 0);
    }
    ASSERT_NE(handle, 0);
    seam->addSoundFlags(handle, 0x200);
    SOUND* voice = engine.lockSound(static_cast<std::uint32_t>(handle));
    ASSERT_NE(voice, nullptr);
    // Adding flags keeps those the voice already had.
    EXPECT_EQ(voice->flags, kSoundNonPositional | 0x200u);
    engine.unlockSound(static_cast<std::uint32_t>(handle));
    EXPECT_EQ(seam->isSoundPlaying(handle), 1);
    seam->stopSound(handle);
    EXPECT_EQ(seam->isSoundPlaying(handle), 0);
}

// The digital clock's voice memo: 8-bit mono at 11,025 Hz recorded while the output plays,
// read each frame, then played back from memory.
TEST_F(FlightEngine, AVoiceMemoIsRecordedReadAndPlayedBack) {
    start();
    EXPECT_FALSE(engine.setRecordingFormat(11025, 11025, 12, 1)) << "12 bits";
    // One second of buffer: 11,025 frames of one byte each. The 1,000 frames advanced later
    // therefore arrive as 1,000 bytes.
    ASSERT_TRUE(engine.setRecordingFormat(11025, 11025, 8, 1));
    core.host.setCaptureSource({0x90, 0x70});
    EXPECT_EQ(engine.getRecordingBuffer(), nullptr);
    ASSERT_NE(engine.startRecording(), 0);
    EXPECT_NE(engine.getRecordingBuffer(), nullptr);
    EXPECT_EQ(engine.startRecording(), 0) << "already recording";
    core.host.advance(1000);
    void *first = nullptr, *second = nullptr;
    int firstBytes = 0, secondBytes = 0;
    ASSERT_TRUE(engine.readRecording(&first, &firstBytes, &second, &secondBytes));
    EXPECT_EQ(firstBytes + secondBytes, 1000);
    ASSERT_NE(first, nullptr);
    // The bytes are copied before `releaseRecording`, since the pointers lead into the recording
    // ring.
    const std::vector<std::uint8_t> memo(static_cast<std::uint8_t*>(first),
                                         static_cast<std::uint8_t*>(first) + firstBytes);
    EXPECT_EQ(memo[0], 0x90);
    EXPECT_EQ(memo[1], 0x70);
    EXPECT_TRUE(engine.releaseRecording());
    EXPECT_TRUE(engine.stopRecording());
    EXPECT_EQ(engine.getRecordingBuffer(), nullptr);
    EXPECT_TRUE(core.host.outputPlaying()) << "the output played on";
    ASSERT_TRUE(
        engine.createMemorySound("mali-rec.wav", memo.data(), static_cast<std::int32_t>(memo.size()), 8, 11025));
    const std::uint32_t replay = engine.playSound("mali-rec.wav");
    EXPECT_NE(replay, 0u);
    // The memo's samples go with this test: the sound goes first, its voice stopped.
    EXPECT_TRUE(engine.unloadSound("mali-rec.wav", 1));
    EXPECT_FALSE(engine.isSoundPlaying(replay));
}

// A disc of five tracks, the odd ones audio.
struct MixedDisc : cdtesting::FakeCdDrive {
    // Answers success for any number, even 0 or 6, so the refusal of tracks outside the disc has
    // to come from the code above the drive.
    bool trackType(int track, int& type) override { return (type = track % 2 ? 1088 : 1089, true); }
};

// The drive in use while this lives.
struct ScopedCdDrive {
    explicit ScopedCdDrive(JEXA::CdDrive& drive) { JEXA::setCdDrive(&drive); }
    ~ScopedCdDrive() { JEXA::setCdDrive(nullptr); }
};

TEST_F(FlightEngine, TheCdDrivesTracksReadAsAudioOrOtherAndPlayingOrStopped) {
    start();
    MixedDisc disc;
    const ScopedCdDrive inUse(disc);
    const struct { int track, type; } types[] = {{1, 2}, {2, 1}, {5, 2}, {6, 0}, {0, 0}};
    for (const auto& t : types) EXPECT_EQ(engine.getRedBookTrackType(t.track), t.type) << "track " << t.track;
    EXPECT_EQ(engine.getRedBookTrackCount(), 5);
    ASSERT_TRUE(engine.playRedBook(3, 0, 0, 0, 3, -1, -1, -1));
    disc.at = JEXA::cdPosition(3, 1, 2, 3);
    int track = 0, minute = 0, second = 0, frame = 0;
    EXPECT_EQ(engine.getRedBookStatus(&track, &minute, &second, &frame), 3);
    EXPECT_EQ(std::vector<int>({track, minute, second, frame}), std::vector<int>({3, 1, 2, 3}));
    EXPECT_EQ(engine.getRedBookTrack(), 3);
    EXPECT_TRUE(engine.stopRedBook());
    // Outputs the caller does not want may be null.
    EXPECT_EQ(engine.getRedBookStatus(&track, nullptr, nullptr, nullptr), 2) << "stopped";
    disc.driveMode = JEXA::kCdDoorOpen;
    // With the door open the outputs are cleared as well: minute, second and frame still held 1, 2
    // and 3 from the first query.
    EXPECT_EQ(engine.getRedBookStatus(&track, &minute, &second, &frame), 0);
    EXPECT_EQ(std::vector<int>({track, minute, second, frame}), std::vector<int>({0, 0, 0, 0}));
}

}  // namespace
