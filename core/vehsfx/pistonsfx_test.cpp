/*
 * Checks the engine loudness and pitch functions with plain numbers, then drives single and twin
 * engine sets through scripted engine states. A test changes a scripted engine, calls update() and
 * inspects the voice that the recording sound holds under the set's handle. Where a sound ends by
 * itself, endVoice() stands for that end and a later update() carries out the follow-up.
 */
#include "core/vehsfx/pistonsfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/vehsfx/testing/sfx_testing.h"

namespace {

const char* kEngineBody =
    "<ensi>\nrun.wav\nrun-out.wav\n"
    "<enst>\nstart.wav\n\n"
    "<enis>\nspool.wav\n\n"
    "<ensp>\nstop.wav\n\n";

TEST(EngineSound, PitchAndLoudnessFollowTheEngineSpeed) {
    EXPECT_DOUBLE_EQ(sfxEnginePitch(1.0, 1.0, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(sfxEnginePitch(2.0, 1.0, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(sfxEnginePitch(1.5, 0.8, 1.6), 1.2);
    // Loudness has a floor of 0.6 in view 0 and 0.35 in view 1, and both reach 1.0 at the top of
    // the rise.
    struct Case {
        double pitch, low, high;
        int view;
        double volume;
    };
    const Case cases[] = {
        {1.0, 1.0, 2.0, 0, 0.6}, {1.0, 1.0, 2.0, 1, 0.35}, {2.0, 1.0, 2.0, 0, 1.0}, {2.0, 1.0, 2.0, 1, 1.0},
        {0.0, 1.0, 2.0, 0, 0.6},  // no pitch yet
        {2.0, 1.0, 3.0, 0, 1.0},  // a wide range rises over its first unit
        {1.5, 2.0, 2.0, 0, 0.6},  // an empty range has no rise
        {1.5, 2.0, 1.0, 1, 0.35},
    };
    for (const Case& c : cases) {
        const double volume = sfxEngineVolume(c.pitch, c.low, c.high, c.view);
        EXPECT_TRUE(std::isfinite(volume));
        EXPECT_NEAR(volume, c.volume, 1e-9) << c.pitch << " " << c.low << " " << c.high;
    }
}

// Members are destroyed in reverse order, so the set goes first, while the vehicle, engine and
// sound it uses still exist.
struct SingleEngineFixture : ::testing::Test {
    CRecordingSfxSound sound;
    CScriptedSfxEngine engine;
    CScriptedSfxVehicle vehicle;
    std::unique_ptr<CSingleEnginePlaneSfx> set;

    // The set is built here rather than as a plain member so that the vehicle already has its
    // engine when the constructor sees it. A zero step keeps the ident timers from running below
    // zero, so no radio ident mixes with the engine voices. The 555 is a recognizable playback
    // position that the tests look for in sampleOffset.
    void SetUp() override {
        vehicle.engines = {&engine};
        vehicle.step = 0.0;
        sound.playbackSample = 555;
        set = std::make_unique<CSingleEnginePlaneSfx>(vehicle);
        readSfxDescription(*set, kEngineBody);
        set->bind(SfxCamera{true});
    }
    SfxTestVoice* engineVoice() { return sound.voice(set->engineVoice()); }
    // One call is one frame: the new state is noticed by the single update() that follows.
    void to(int state) {
        engine.status = state;
        set->update();
    }
};

TEST_F(SingleEngineFixture, AbandonedStartStopsWhereTheStartSoundStood) {
    to(kSfxEngineStarting);
    ASSERT_EQ(engineVoice()->name, "start.wav");
    EXPECT_FLOAT_EQ(engineVoice()->volume, 0.6f);
    to(kSfxEngineOff);
    EXPECT_EQ(engineVoice()->name, "stop.wav");
    EXPECT_EQ(engineVoice()->sampleOffset, 555);
}

TEST_F(SingleEngineFixture, CatchingEngineContinuesTheLoopFromTheStartSound) {
    to(kSfxEngineStarting);
    to(kSfxEngineRunning);
    EXPECT_EQ(engineVoice()->name, "run.wav");
    EXPECT_EQ(engineVoice()->sampleOffset, 555);
    EXPECT_FLOAT_EQ(engineVoice()->pitchRamp, 0.0f);  // the frame's smooth pitch follows
    EXPECT_EQ(engineVoice()->flags, 31u);
}

// The end of the start sound merely leaves the trigger "ste1" pending; the loop begins in the next
// update(). It then enters at loopStart, not at the playback position used when the engine catches
// early.
TEST_F(SingleEngineFixture, StartSoundEndingHandsOverToTheLoop) {
    sound.loopMode = 0;
    to(kSfxEngineStarting);
    const std::uint32_t start = set->engineVoice();
    sound.endVoice(start);
    EXPECT_STREQ(set->pendingTrigger(), "ste1");
    set->update();
    EXPECT_EQ(engineVoice()->name, "run.wav");
    EXPECT_EQ(engineVoice()->sampleOffset, sound.loopStart);
}

// The extra update() at 1.5 gives the set a running pitch before shutdown, and the spool-down
// voice must start from that pitch. Its offset is the length of one loop, loopEnd minus loopStart.
TEST_F(SingleEngineFixture, ShutdownSpoolsDownOneLoopIn) {
    to(kSfxEngineRunning);
    engine.rpm = 1.5;
    set->update();
    to(kSfxEngineOff);
    EXPECT_EQ(engineVoice()->name, "spool.wav");
    EXPECT_EQ(engineVoice()->sampleOffset, sound.loopEnd - sound.loopStart);
    EXPECT_FLOAT_EQ(engineVoice()->pitch, 1.5f);
    EXPECT_FLOAT_EQ(engineVoice()->pitchRamp, 2.0f);
}

TEST_F(SingleEngineFixture, RunningPitchStopsAtTheHighEnd) {
    to(kSfxEngineRunning);
    // The last speed, 2.6, lies above the high end and must still give 2.0, where loudness has
    // also reached 1.0.
    for (double rpm : {1.0, 2.0, 2.6}) {
        engine.rpm = rpm;
        set->update();
        EXPECT_FLOAT_EQ(engineVoice()->pitch, static_cast<float>(std::min(rpm, 2.0)));
    }
    EXPECT_FLOAT_EQ(engineVoice()->volume, 1.0f);
}

// A NaN speed must leave the voice at its previous pitch, 1.25, instead of being passed on.
TEST_F(SingleEngineFixture, NonFiniteEngineSpeedNeverReachesTheVoice) {
    to(kSfxEngineRunning);
    engine.rpm = 1.25;
    set->update();
    engine.rpm = std::numeric_limits<double>::quiet_NaN();
    set->update();
    EXPECT_FLOAT_EQ(engineVoice()->pitch, 1.25f);
    EXPECT_TRUE(std::isfinite(engineVoice()->volume));
    to(kSfxEngineOff);  // the spool-down ramps to the engine pitch last computed
    ASSERT_EQ(engineVoice()->name, "spool.wav");
    EXPECT_TRUE(std::isfinite(engineVoice()->pitch));
    EXPECT_TRUE(std::isfinite(engineVoice()->volume));
}

TEST_F(SingleEngineFixture, AFinishedLoopIsReplacedAndEngineSoundsCanBeSwitchedOff) {
    to(kSfxEngineRunning);
    sound.endVoice(set->engineVoice());
    set->update();
    ASSERT_NE(engineVoice(), nullptr);
    EXPECT_TRUE(engineVoice()->playing);
    // With category 1 off, shutdown must end the loop without putting spool.wav in its place, so
    // nothing is left playing.
    sound.categoryOn[1] = false;
    to(kSfxEngineOff);
    EXPECT_TRUE(sound.playingNames().empty());
}

TEST(DualEngineSfx, MotoringPlaysTheStartSoundAndEnginesKeepTheirSides) {
    CRecordingSfxSound sound;
    CScriptedSfxEngine left, right;
    CScriptedSfxVehicle vehicle;
    // The order of this list fixes the sides: the left engine is side 0 and the right engine is
    // side 1.
    vehicle.engines = {&left, &right};
    vehicle.step = 0.0;
    CDualEnginePlaneSfx set(vehicle);
    readSfxDescription(set, kEngineBody);
    set.bind(SfxCamera{true});
    right.status = kSfxEngineMotoring;
    set.update();
    ASSERT_NE(sound.voice(set.side(1).voice), nullptr);
    EXPECT_EQ(sound.voice(set.side(1).voice)->name, "start.wav");
    EXPECT_EQ(sound.voice(set.side(1).voice)->flags, 20u);
    // The left engine was never touched, so its handle must stay 0 while the right one sounds.
    EXPECT_EQ(set.side(0).voice, 0u);

    right.status = kSfxEngineRunning;
    right.rpm = 2.5;  // the twin does not stop at the high end
    set.update();
    set.update();
    EXPECT_EQ(sound.voice(set.side(1).voice)->name, "run.wav");
    EXPECT_FLOAT_EQ(sound.voice(set.side(1).voice)->pitch, 2.5f);
}

}  // namespace
