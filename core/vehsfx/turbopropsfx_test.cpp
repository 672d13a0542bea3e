/*
 * Drives the single and twin turboprop sets through scripted engine states and checks which sounds
 * start, at what sample offset, and with what pitch and volume. A test changes a scripted engine,
 * calls update once per half-second frame, then takes the voice handle the set reports and looks
 * it up in the recording sound engine. Where a transition matters, the set is updated once in the
 * old state before the status changes.
 */
#include "core/vehsfx/turbopropsfx.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/vehsfx/testing/sfx_testing.h"

namespace {

constexpr const char* kTurbopropBody =
    "<ensi>\nrun.wav\n\n<enis>\ndown.wav\n\n<enst>\nstart.wav\n\n<ensp>\nstop.wav\n\n<prsi>\nprop.wav\n\n"
    "<pris>\npropdown.wav\n\n<apsi>\napu.wav\n\n<apis>\napudown.wav\n\n";

class TurbopropSfxTest : public ::testing::Test {
protected:
    // The loop runs from sample 100 to 1100, so an offset of 100 shows a start at the loop and an
    // offset of 1000 shows the loop's length.
    void SetUp() override {
        vehicle.engines = {&left, &right};
        vehicle.step = 0.5;
        sounds.loopStart = 100;
        sounds.loopEnd = 1100;
        for (CScriptedSfxEngine* e : {&left, &right}) e->spool = e->rpmAlt = 1.5;
    }
    bool started(const std::string& name) {
        const auto names = sounds.startedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Reads the description before binding. The set belongs to the test body, so it is destroyed
    // before the fixture's vehicle and recorder.
    template <class Set>
    void make(std::unique_ptr<Set>& set) {
        set = std::make_unique<Set>(vehicle);
        readSfxDescription(*set, kTurbopropBody);
        set->bind(SfxCamera{true});
    }

    CRecordingSfxSound sounds;
    CScriptedSfxEngine left, right, apu;
    CScriptedSfxVehicle vehicle;
};

TEST_F(TurbopropSfxTest, AnEngineAlreadyRunningPlaysCoreAndPropellerFromTheirLoops) {
    // The engine runs before the first update, so the set never sees a start and both sounds begin
    // at the loop start, sample 100.
    left.status = kSfxEngineRunning;
    std::unique_ptr<CSingleEngineTurboPropSfx> set;
    make(set);
    set->update();
    const SfxTestVoice* core = sounds.voice(set->engineVoice());
    const SfxTestVoice* prop = sounds.voice(set->propeller().voice);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(core->name, "run.wav");
    EXPECT_EQ(prop->name, "prop.wav");
    EXPECT_EQ(core->sampleOffset, 100);
    EXPECT_EQ(prop->sampleOffset, 100);
    EXPECT_FALSE(started("start.wav"));
}

// The single set's core follows turbine speed each frame, as the twin's does.
TEST_F(TurbopropSfxTest, TheSingleCorePitchFollowsTurbineSpeed) {
    left.status = kSfxEngineRunning;
    std::unique_ptr<CSingleEngineTurboPropSfx> set;
    make(set);
    for (double n1 : {1.0, 1.25, 2.0}) {
        left.spool = n1;
        left.rpm = 1.9;  // the piston reading would say otherwise
        set->update();
        EXPECT_FLOAT_EQ(sounds.voice(set->engineVoice())->pitch, static_cast<float>(n1)) << n1;
    }
}

TEST_F(TurbopropSfxTest, ThePropellerFadesInOverThreeSecondsAndOutOverThreeSeconds) {
    std::unique_ptr<CSingleEngineTurboPropSfx> set;
    make(set);
    set->update();
    left.status = kSfxEngineRunning;
    struct Step {
        int frames;
        float seconds;
    };
    const auto volumeAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i) set->update();
        return sounds.voice(set->propeller().voice)->volume;
    };
    // Read after the first update; the propeller's volume is checked as a fraction of this value.
    const float full = static_cast<float>(set->engineVolume());
    // The frames add up: 1, 3, 6 and 8 updates of 0.5 s make 0.5, 1.5, 3 and 4 s, and the last is
    // held at 3, which is full volume.
    for (const Step& s : {Step{1, 0.5f}, Step{2, 1.5f}, Step{3, 3.0f}, Step{2, 3.0f}})
        EXPECT_NEAR(volumeAfter(s.frames), full * s.seconds / 3.0f, 1e-5) << s.seconds;
    left.status = kSfxEngineStopping;
    // One stopping frame takes 0.5 s off the full 3; the five further on take the remaining 2.5 s
    // to zero.
    EXPECT_NEAR(volumeAfter(1), full * 2.5f / 3.0f, 1e-5);
    EXPECT_EQ(sounds.voice(set->propeller().voice)->name, "propdown.wav");
    EXPECT_NEAR(volumeAfter(5), 0.0f, 1e-5);
}

TEST_F(TurbopropSfxTest, AnAbandonedStartStopsWhereTheStartSoundStood) {
    std::unique_ptr<CSingleEngineTurboPropSfx> set;
    make(set);
    set->update();
    left.status = kSfxEngineMotoring;
    set->update();
    ASSERT_EQ(sounds.voice(set->engineVoice())->name, "start.wav");
    // The play position reported for the start sound, which the stop sound must take over as its
    // offset.
    sounds.playbackSample = 700;
    left.status = kSfxEngineOff;
    set->update();
    const SfxTestVoice* stop = sounds.voice(set->engineVoice());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->name, "stop.wav");
    EXPECT_EQ(stop->sampleOffset, 700);
    EXPECT_LT(stop->pitch, 0.0f) << "no new pitch";
    EXPECT_LT(stop->volume, 0.0f) << "no new volume";
}

TEST_F(TurbopropSfxTest, TwinEnginesSpoolDownFromTheirOwnPoints) {
    left.status = right.status = kSfxEngineRunning;
    std::unique_ptr<CDualEngineTurboPropSfx> set;
    make(set);
    set->update();
    // The loop's length is 1100 - 100 = 1000 and the play position is 600, so the offset tells
    // which of the two a side used.
    sounds.playbackSample = 600;
    left.status = right.status = kSfxEngineStopping;
    set->update();
    struct Case {
        int side;
        int offset;
    };
    // Engine 1 from the running loop's length, engine 2 from the running sound's play position.
    for (const Case& c : {Case{0, 1000}, Case{1, 600}}) {
        const SfxTestVoice* v = sounds.voice(set->side(c.side).voice);
        ASSERT_NE(v, nullptr) << c.side;
        EXPECT_EQ(v->name, "down.wav") << c.side;
        EXPECT_EQ(v->sampleOffset, c.offset) << c.side;
    }
}

TEST_F(TurbopropSfxTest, EngineTwoStoppingRestartsBothPropellerFades) {
    left.status = right.status = kSfxEngineRunning;
    std::unique_ptr<CDualEngineTurboPropSfx> set;
    make(set);
    // Eight frames make 4 s, past the 3 s at which the level stops climbing.
    for (int i = 0; i < 8; ++i) set->update();
    ASSERT_FLOAT_EQ(set->propeller(0).spoolLevel, 3.0f);
    right.status = kSfxEngineOff;
    set->update();
    EXPECT_FLOAT_EQ(set->propeller(1).spoolLevel, 0.0f);
    EXPECT_FLOAT_EQ(set->propeller(0).spoolLevel, 0.0f);
    set->update();
    EXPECT_FLOAT_EQ(set->propeller(0).spoolLevel, 0.5f) << "propeller 1 climbs again from silence";
}

TEST_F(TurbopropSfxTest, AnAuxiliaryUnitRelitWhileSpoolingDownResumesItsSpoolUp) {
    left.apu = &apu;
    apu.status = kSfxEngineRunning;
    std::unique_ptr<CSingleEngineTurboPropSfx> set;
    make(set);
    set->update();
    apu.status = kSfxEngineStopping;
    set->update();
    ASSERT_EQ(sounds.voice(set->apuVoice().voice)->name, "apudown.wav");
    // The position is mirrored: 1500 into the spool-down becomes 1500 before the end of the
    // spool-up sound.
    sounds.playbackSample = 1500;
    apu.status = kSfxEngineStarting;
    set->update();
    const SfxTestVoice* v = sounds.voice(set->apuVoice().voice);
    EXPECT_EQ(v->name, "apu.wav");
    EXPECT_EQ(v->sampleOffset, sounds.lengthBytes - 1500);
}

}  // namespace
