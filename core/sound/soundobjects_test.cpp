/*
 * Drives the voice layer through its public calls and checks the pool, the handles, the callbacks
 * and the mixed sound. Where sound is measured, the test plays the mixer's part by hand:
 * updateVoice sets gains, pitch and ramps for a block, then renderVoice adds that block to a plain
 * float vector that stands for the ring. Keep that order, since a render uses what the last update
 * worked out. The samples hold one constant level, heard as 0.5 at full gain, so a value such as
 * 0.75 shows which copies overlap. Tests that count stop callbacks share gStopRecord and clear it
 * just before the stop they measure.
 */
#include "core/sound/soundobjects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/sound/testing/sound_objects_testing.h"

using soundobjectstesting::SoundObjectsTest;
using soundobjectstesting::steadyWave;

namespace {

// The handle starts at 99 because a stop callback passes 0; a zero start could not tell a call
// from no call.
struct StopRecord {
    int calls = 0;
    std::uint32_t handle = 99, userData = 0, group = 0;
};
StopRecord gStopRecord;
void recordStop(std::uint32_t handle, std::uint32_t userData, std::uint32_t group) {
    ++gStopRecord.calls;
    gStopRecord.handle = handle;
    gStopRecord.userData = userData;
    gStopRecord.group = group;
}

// The index of the first frame of a stereo ring whose left channel is not silent; -1 for none.
int firstHeardFrame(const std::vector<float>& ring) {
    // Steps by two because left and right samples alternate; dividing the index by two gives the
    // frame.
    for (std::size_t i = 0; i < ring.size(); i += 2)
        if (ring[i] != 0.0f) return static_cast<int>(i / 2);
    return -1;
}

}  // namespace

TEST_F(SoundObjectsTest, ThePoolHoldsOneHundredAndFortyVoices) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    std::vector<std::uint32_t> handles;
    for (int i = 0; i < JEXA::kVoiceSlots; ++i) {
        handles.push_back(JEXA::playSound("hum.wav"));
        ASSERT_NE(handles.back(), 0u) << i;
        // The low byte of a handle is the slot and the bits above it are the serial, so 140 slots
        // fit in the byte.
        EXPECT_EQ(handles.back() & 0xFF, JEXA::voiceOf(handles.back())->slot);
    }
    // With all 140 records taken, one more request gets handle 0 and ends no playing voice to make
    // room.
    EXPECT_EQ(JEXA::playSound("hum.wav"), 0u);
    // Ending one voice frees its slot for the next, whose serial makes the old handle stale.
    ASSERT_EQ(JEXA::stopSound(handles[7]), 1);
    // Only one record is free here, so the new voice must land in the slot of handles[7]; the low
    // bytes agree and only the serial tells the two handles apart.
    const std::uint32_t again = JEXA::playSound("hum.wav");
    ASSERT_NE(again, 0u);
    EXPECT_EQ(again & 0xFF, handles[7] & 0xFF);
    EXPECT_EQ(JEXA::isSoundPlaying(again), 1);
    EXPECT_EQ(JEXA::isSoundPlaying(handles[7]), 0);
    EXPECT_EQ(JEXA::setSoundVolume(handles[7], 0.5f), 0);
    // The count is 140 again: the 139 voices left from the loop and the one that took the freed
    // slot.
    EXPECT_EQ(JEXA::stopAllSounds(), JEXA::kVoiceSlots);
}

TEST_F(SoundObjectsTest, HandlesThatNameNoVoiceAreRefused) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    const std::uint32_t h = JEXA::playSound("hum.wav");
    ASSERT_NE(h, 0u);
    // In order: the null handle, the first slot past the pool, the largest slot a byte can hold,
    // the right slot with the next serial, and the right slot with a serial bit set far above the
    // serial limit.
    const std::uint32_t bad[] = {0u, (h & ~0xFFu) | 140u, (h & ~0xFFu) | 255u, h + 0x100u, h | 0x80000000u};
    for (std::uint32_t b : bad) {
        EXPECT_EQ(JEXA::voiceOf(b), nullptr) << std::hex << b;
        EXPECT_EQ(JEXA::setSoundPitch(b, 2.0f, 0.0f), 0) << std::hex << b;
        EXPECT_EQ(JEXA::getPlaybackTime(b), -1.0) << std::hex << b;
    }
    // Shows that the refusals came from the handles: the same call on the untouched handle
    // succeeds.
    EXPECT_EQ(JEXA::setSoundPitch(h, 2.0f, 0.0f), 1);
}

TEST_F(SoundObjectsTest, NothingPlaysWhenTheEngineMayNotSoundIt) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    JEXA::State& st = JEXA::state();
    const struct {
        const char* label;
        void (*set)(JEXA::State&);
        unsigned flags;
    } cases[] = {
        {"muted", [](JEXA::State& s) { s.mute = 1; }, 0},
        {"no device", [](JEXA::State& s) { s.deviceOpen = 0; }, 0},
        {"category off",
         [](JEXA::State& s) {
             // The voice takes its category from the state when it is created, so the category and
             // its cleared mask bit are set together.
             s.sfxMask = ~(1u << 3);
             s.soundCategory = 3;
         },
         0},
        {"music off", [](JEXA::State& s) { s.useModMusic = 0; }, kSoundMusic},
    };
    // Each case is tried twice with the same flags, first with one switch off, then with every
    // switch restored. The second try proves that the switch caused the refusal, and it leaves the
    // state ready for the next case.
    for (const auto& c : cases) {
        c.set(st);
        EXPECT_EQ(JEXA::createEffectVoice("hum.wav", 0, 0, 0, nullptr, c.flags, 0), 0u) << c.label;
        st.mute = 0;
        st.deviceOpen = 1;
        st.sfxMask = 0xFFFF;
        st.useModMusic = 1;
        EXPECT_NE(JEXA::createEffectVoice("hum.wav", 0, 0, 0, nullptr, c.flags, 0), 0u) << c.label;
    }
    EXPECT_EQ(JEXA::playSound("missing.wav"), 0u);
}

TEST_F(SoundObjectsTest, StopsRunTheStopCallbackAndSpareMusic) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    const std::uint32_t effect = JEXA::playSound("hum.wav");
    const std::uint32_t music = JEXA::createEffectVoice("hum.wav", 0, 0, 0, nullptr, kSoundMusic, 0);
    ASSERT_NE(effect, 0u);
    ASSERT_NE(music, 0u);
    JEXA::setUserDataAndGroup(effect, 0x1234, 77);
    JEXA::setStopCallback(effect, recordStop);
    gStopRecord = {};
    // Returns the number of voices stopped. The music voice is not counted, and the stop below
    // finds it as the only one left.
    EXPECT_EQ(JEXA::stopAllSounds(), 1);
    EXPECT_EQ(gStopRecord.calls, 1);
    EXPECT_EQ(gStopRecord.handle, 0u);
    EXPECT_EQ(gStopRecord.userData, 0x1234u);
    EXPECT_EQ(gStopRecord.group, 77u);
    EXPECT_EQ(JEXA::isSoundPlaying(music), 1);
    // The name is matched without regard to case: the file was written and played in lower case.
    EXPECT_EQ(JEXA::isSoundFilePlaying("HUM.WAV"), 1);
    EXPECT_EQ(JEXA::stopEverything(), 1);
    EXPECT_EQ(JEXA::isSoundFilePlaying("hum.wav"), 0);
}

TEST_F(SoundObjectsTest, VoicesAreFoundByTheirCallerWords) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    std::uint32_t h[4];
    for (int i = 0; i < 4; ++i) {
        h[i] = JEXA::playSound("hum.wav");
        // Gives user data 0x100 to 0x103 and groups 0, 1, 0, 1, so the group calls below each
        // reach two voices.
        JEXA::setUserDataAndGroup(h[i], 0x100 + i, i % 2);
    }
    std::vector<std::uint32_t> found;
    // The mask drops the low four bits, so all four values compare equal to 0x100. Each search
    // goes on from the handle found last, and 0 ends the walk.
    for (std::uint32_t f = JEXA::findFirstVoice(0x100, 0xFFFFFFF0u); f; f = JEXA::findNextVoice(f, 0x100, 0xFFFFFFF0u))
        found.push_back(f);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(JEXA::setVolumeByGroup(1, 0.25f), 2);
    EXPECT_EQ(JEXA::voiceOf(h[1])->volume, 0.25f);
    EXPECT_EQ(JEXA::voiceOf(h[0])->volume, 1.0f);
    EXPECT_EQ(JEXA::stopSoundsByGroup(0), 2);
    // Group 0 took voices 0 and 2 and this takes voice 3, which leaves voice 1 alone.
    EXPECT_EQ(JEXA::stopSoundsByUserData(0x103), 1);
    EXPECT_EQ(JEXA::isSoundPlaying(h[1]), 1);
}

TEST_F(SoundObjectsTest, UnlockingAVoiceThatEndedReleasesTheLock) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    // The last argument keeps the engine lock held by this thread after the call returns, until
    // unlockSound.
    const std::uint32_t h = JEXA::createEffectVoice("hum.wav", 0, 0, 0, nullptr, kSoundNonPositional, 1);
    ASSERT_NE(h, 0u);
    JEXA::stopSound(h);  // the voice ends while its caller holds it locked
    JEXA::unlockSound(h);
    EXPECT_EQ(JEXA::lockSound(h), nullptr);  // a stale handle holds no lock either
    bool taken = false;
    // The lock must be tried from another thread: its owner can enter it again, as stopSound does
    // above, so a try here would succeed even with the lock still held. The timeout turns a held
    // lock into a failed check instead of a hang, and the join makes the plain bool readable.
    std::thread mixer([&] {
        if (JEXA::engineMutex().try_lock_for(std::chrono::seconds(5))) {
            taken = true;
            JEXA::engineMutex().unlock();
        }
    });
    mixer.join();
    EXPECT_TRUE(taken) << "the mixer starves while the lock stays held";
}

TEST_F(SoundObjectsTest, DistanceAndConeShapeTheGain) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    JEXA::state().distanceScale = 2000.0;
    const JEXA::VoiceListener listener;
    const struct {
        const char* label;
        double x;
        double dirX;
        float left, right;
    } cases[] = {
        {"at the listener", 0.0, 0.0, 0.67f, 0.67f},
        {"at the maximum distance", 2000.0, 0.0, 0.0f, 0.0f},
        {"past it", 5000.0, 0.0, 0.0f, 0.0f},
        // sqrt(100) = 10 of sqrt(2000): f = 1 - 10 / 44.72; to the right, fully panned there.
        {"to the right", 100.0, 0.0, static_cast<float>((0.4 / 10) * (1 - 10 / std::sqrt(2000.0))),
         static_cast<float>(1.0 * (1 - 10 / std::sqrt(2000.0)))},
        // Facing away from the listener keeps only o of the gain.
        {"facing away", 100.0, 1.0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const std::uint32_t h = JEXA::playSoundAt("hum.wav", c.x, 0.0, 0.0);
        ASSERT_NE(h, 0u);
        JEXA::setSoundDirection(h, c.dirX, 0.0, 0.0);
        SOUND& v = *JEXA::voiceOf(h);
        JEXA::updateVoice(v, 0.1f, 1.0f, listener);
        // A voice at x = 100 with direction +x points away from the listener at the origin. With f
        // = 0.776, o is 0.224 * 0.45 + 0.1 = 0.201, so the right gain is about 0.156. The table's
        // gains are not read for this row.
        if (c.dirX != 0.0) {
            const double f = 1 - 10 / std::sqrt(2000.0);
            const double o = (1 - f) * 0.9 * 0.5 + 0.1;
            EXPECT_NEAR(v.gains[1], f * o, 1e-5) << c.label;
        } else {
            EXPECT_NEAR(v.gains[0], c.left, 1e-5) << c.label;
            EXPECT_NEAR(v.gains[1], c.right, 1e-5) << c.label;
        }
        // At or past the maximum distance the voice counts as not audible; 3 is not expected, as
        // it needs the top priority.
        EXPECT_EQ(v.audibility, c.x >= 2000.0 ? 1 : 2) << c.label;
        JEXA::stopSound(h);
    }
}

TEST_F(SoundObjectsTest, DopplerAndPitchStayInTheirLimits) {
    writeSound("hum.wav", steadyWave(kRate, 400));
    const JEXA::VoiceListener listener;
    // The voice sits at x = 100, so a negative velocity brings it closer: 111.64 against a sound
    // speed of 1116.4 gives 1 + 0.1. The Doppler factor is held to 0.25 to 4 and the set pitch to
    // 0.05 to 20; each row leaves the other factor at 1.
    const struct {
        const char* label;
        double velocityX;
        float pitch;
        float expected;
    } cases[] = {
        {"approaching at a tenth of the speed of sound", -111.64, 1.0f, 1.1f},
        {"receding as fast", 111.64, 1.0f, 0.9f},
        {"far faster than sound", -1.0e6, 1.0f, 4.0f},
        {"far faster away", 1.0e6, 1.0f, 0.25f},
        {"a pitch too high", 0.0, 30.0f, 20.0f},
        {"a pitch too low", 0.0, 0.01f, 0.05f},
    };
    for (const auto& c : cases) {
        const std::uint32_t h = JEXA::playSoundAt("hum.wav", 100.0, 0.0, 0.0);
        JEXA::setSoundVelocity(h, c.velocityX, 0.0, 0.0);
        JEXA::setSoundPitch(h, c.pitch, 0.0f);
        SOUND& v = *JEXA::voiceOf(h);
        JEXA::updateVoice(v, 0.1f, 1.0f, listener);  // the pitch lands on its target
        JEXA::updateVoice(v, 0.1f, 1.0f, listener);
        // Checked after the second update, whose block both starts and ends on the settled pitch;
        // the first may still glide from the old one.
        EXPECT_NEAR(v.blockPitchStart, c.expected, 1e-5) << c.label;
        EXPECT_NEAR(v.blockPitchEnd, c.expected, 1e-5) << c.label;
        JEXA::stopSound(h);
    }
}

TEST_F(SoundObjectsTest, AStartDelayKeepsTheVoiceSilentUntilItRunsOut) {
    writeSound("hum.wav", steadyWave(kRate, 8000));
    const std::uint32_t h = JEXA::playSound("hum.wav");
    ASSERT_NE(h, 0u);
    JEXA::setStartDelay(h, 0.5f);
    const int frames = 960;  // 0.12 s blocks: the delay runs out 160 frames into the fifth
    // Six blocks make 5760 frames. After the 4000 silent ones, 1760 are heard, so the 8000-frame
    // sample does not end within the test.
    std::vector<float> ring(2 * frames * 6, 0.0f);
    SOUND& v = *JEXA::voiceOf(h);
    for (int block = 0; block < 6; ++block) {
        JEXA::updateVoice(v, static_cast<float>(frames) / kRate, 1.0f, JEXA::VoiceListener{});
        JEXA::renderVoice(v, frames, ring.data() + 2 * frames * block, frames, nullptr, 0, 0);
    }
    EXPECT_EQ(firstHeardFrame(ring), kRate / 2);
    EXPECT_EQ(ring[2 * (kRate / 2)], 0.5f);  // 16,384 at gain 1
    EXPECT_EQ(ring[2 * frames * 6 - 2], 0.5f);
}

TEST_F(SoundObjectsTest, EchoTapsAddDelayedCopiesAcrossTheRingEnd) {
    writeSound("hum.wav", steadyWave(kRate, 8000));
    const std::uint32_t h = JEXA::playSound("hum.wav");
    SOUND& v = *JEXA::voiceOf(h);
    v.echoTaps[0] = {0.01f, 0.5f};  // 80 frames later, half as loud
    JEXA::updateVoice(v, 0.0125f, 1.0f, JEXA::VoiceListener{});
    // A block of 100 frames with 120 frames to the ring's end and 100 more at its start.
    std::vector<float> ring(2 * 220, 0.0f);
    // The block starts 100 frames into a ring of 220, which leaves 120 frames before the end; the
    // ring's start serves as the wrap part.
    float* block = ring.data() + 2 * 100;
    JEXA::renderVoice(v, 100, block, 120, ring.data(), 100, 0);
    EXPECT_EQ(block[2 * 0], 0.5f);
    EXPECT_EQ(block[2 * 79], 0.5f);
    EXPECT_EQ(block[2 * 80], 0.75f);  // the echo joins
    EXPECT_EQ(block[2 * 99], 0.75f);
    EXPECT_EQ(block[2 * 100], 0.25f);  // the echo alone, still before the ring's end
    EXPECT_EQ(block[2 * 119], 0.25f);
    EXPECT_EQ(ring[2 * 0], 0.25f);  // and on from the ring's start
    EXPECT_EQ(ring[2 * 59], 0.25f);
    // The echo covers frames 80 to 179 counted from the block's start. 120 of those counted frames
    // lie before the ring's end, so it fills ring frames 0 to 59 and stops at 60.
    EXPECT_EQ(ring[2 * 60], 0.0f);
    // The voice goes on from where the block left it, not from where the echo did.
    EXPECT_EQ(JEXA::getPlaybackSample(h), 100.0);
}

TEST_F(SoundObjectsTest, AVoiceThatReachesItsEndStops) {
    writeSound("short.wav", steadyWave(kRate, 50));
    const std::uint32_t h = JEXA::playSound("short.wav");
    JEXA::setStopCallback(h, recordStop);
    gStopRecord = {};
    // The record goes back to the pool when renderVoice ends the voice, so later checks use the
    // handle and not this reference.
    SOUND& v = *JEXA::voiceOf(h);
    JEXA::updateVoice(v, 0.0125f, 1.0f, JEXA::VoiceListener{});
    std::vector<float> ring(2 * 100, 0.0f);
    JEXA::renderVoice(v, 100, ring.data(), 100, nullptr, 0, 0);
    EXPECT_EQ(JEXA::isSoundPlaying(h), 0);
    EXPECT_EQ(gStopRecord.calls, 1);
    EXPECT_EQ(firstHeardFrame(ring), 0);
    EXPECT_EQ(ring[2 * 48], 0.5f);
    // The 50-frame sample is heard for 49 frames, 0 to 48; the rest of the block stays silent.
    EXPECT_EQ(ring[2 * 49], 0.0f);
    // The ended voice gives up its use of the sample, yet the sample stays resident in the cache.
    EXPECT_EQ(JEXA::findResidentSample("short.wav")->useCount, 0);
}

TEST_F(SoundObjectsTest, AFadeCallsBackOnceItLands) {
    writeSound("hum.wav", steadyWave(kRate, 8000));
    const std::uint32_t h = JEXA::playSound("hum.wav");
    // Static so that the lambda can write it without a capture; only a captureless lambda converts
    // to the plain function pointer SoundCallback. It outlives the test, hence the reset.
    static std::uint32_t doneWith;
    doneWith = 0;
    JEXA::fadeVoiceVolume(h, 0.0f, 0.5f, [](std::uint32_t handle, std::uint32_t, std::uint32_t) { doneWith = handle; });
    SOUND& v = *JEXA::voiceOf(h);
    std::vector<float> ring(2 * 80, 0.0f);
    // The ramp follows the seconds passed here, not the frames rendered: 0.25 s of a 0.5 s fade
    // from 1 to 0 gives 0.5.
    JEXA::updateVoice(v, 0.25f, 1.0f, JEXA::VoiceListener{});
    EXPECT_EQ(v.volume, 0.5f);
    JEXA::renderVoice(v, 80, ring.data(), 80, nullptr, 0, 0);
    EXPECT_EQ(doneWith, 0u);
    JEXA::updateVoice(v, 0.25f, 1.0f, JEXA::VoiceListener{});
    EXPECT_EQ(v.volume, 0.0f);
    JEXA::renderVoice(v, 80, ring.data(), 80, nullptr, 0, 0);
    // Unlike a stop callback, the fade callback receives the voice's real handle.
    EXPECT_EQ(doneWith, h);
}

TEST_F(SoundObjectsTest, TheCoreStopsVoicesThroughItsHooks) {
    JEXA::installSoundObjectHooks();
    writeSound("hum.wav", steadyWave(kRate, 400));
    JEXA::state().soundCategory = 2;
    const std::uint32_t engine = JEXA::playSound("hum.wav");
    JEXA::state().soundCategory = 3;
    const std::uint32_t cockpit = JEXA::playSound("hum.wav");
    // Clears only the bit of category 2. Each voice keeps the category it was created with, so the
    // first stops and the second plays on until the device closes.
    JEXA::state().sfxMask = ~(1u << 2);
    JEXA::state().hooks.stopDisabledCategories();
    EXPECT_EQ(JEXA::isSoundPlaying(engine), 0);
    EXPECT_EQ(JEXA::isSoundPlaying(cockpit), 1);
    JEXA::closeDevice();
    EXPECT_EQ(JEXA::isSoundPlaying(cockpit), 0);
    // Start-up makes the cache of the size asked for; shut-down frees it.
    ASSERT_EQ(JEXA::state().hooks.startObjects(65536), 1);
    EXPECT_EQ(JEXA::getCacheStatistics().bytes, 65536u);
    JEXA::state().hooks.stopObjects();
    EXPECT_FALSE(JEXA::sampleCacheExists());
}
