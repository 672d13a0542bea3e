/*
 * Runs the twin-jet set against scripted engines and a recording sound system, then looks at the
 * voices it started. The fixture's engines and sounds outlive each set, so a test that builds
 * several sets must put their values back.
 */
#include "core/vehsfx/jetsfx.h"

#include <gtest/gtest.h>

#include "core/vehsfx/testing/sfx_testing.h"

namespace {

// Each tag names one sound. No pitch range is given, so the set's defaults apply.
constexpr const char* kJetBody =
    "<ensi>\nrun.wav\n\n<enis>\ndown.wav\n\n<enst>\nstart.wav\n\n<apsi>\napu.wav\n\n<apis>\napudown.wav\n\n";

class JetSfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        vehicle.engines = {&left, &right};
        // The auxiliary unit hangs on the left engine, which is side 0; the right engine is side
        // 1.
        left.apu = &apu;
        vehicle.step = 0.5;
        // The resume offsets expected below are worked out from this loop start and length.
        sounds.loopStart = 100;
        sounds.lengthBytes = 4000;
    }
    const SfxTestVoice* voiceOf(std::uint32_t h) { return sounds.voice(h); }

    CRecordingSfxSound sounds;
    CScriptedSfxEngine left, right, apu;
    CScriptedSfxVehicle vehicle;
};

TEST_F(JetSfxTest, EnginePitchIsOnePlusAHundredthOfN1) {
    CDualEngineJetSfx set(vehicle);
    readSfxDescription(set, kJetBody);
    set.bind(SfxCamera{true});
    // The expected pitches are 1.0, 1.55 and 2.0, which hold for a range of 1 to 2.
    for (double n1 : {0.0, 55.0, 100.0}) {
        left.spool = right.spool = apu.spool = n1;
        set.update();
        EXPECT_FLOAT_EQ(set.side(0).pitch, static_cast<float>(1.0 + 0.01 * n1)) << n1;
        EXPECT_FLOAT_EQ(set.side(1).pitch, static_cast<float>(1.0 + 0.01 * n1)) << n1;
        EXPECT_FLOAT_EQ(set.apuVoice().pitch, static_cast<float>(1.0 + 0.01 * n1)) << n1;
    }
}

TEST_F(JetSfxTest, ARunningEngineStartsInItsLoopWithoutStartSound) {
    // Set before construction, because the two engine constructor copies the status into lastState
    // and the first update then sees no change.
    left.status = right.status = kSfxEngineRunning;
    CDualEngineJetSfx set(vehicle);
    readSfxDescription(set, kJetBody);
    set.bind(SfxCamera{true});
    set.update();
    for (int side : {0, 1}) {
        const SfxTestVoice* v = voiceOf(set.side(side).voice);
        ASSERT_NE(v, nullptr) << side;
        EXPECT_EQ(v->name, "run.wav");
        EXPECT_EQ(v->sampleOffset, 100);
        // 0x14 is 20, the value the two engine piston set adds for view 0.
        EXPECT_EQ(v->flags, 0x14u);
    }
    for (const std::string& name : sounds.startedNames()) EXPECT_NE(name, "start.wav");
}

// Each turbine (engine or auxiliary unit) picks up where the sound it replaces stood.
TEST_F(JetSfxTest, TurbinesResumeWhereTheReplacedSoundStood) {
    struct Case {
        const char* turbine;
        int first, then, last;
        int played;  // the play position when the last change comes
        const char* name;
        int offset;
    };
    // A spool-down starts at the play position less the loop start: 600 - 100 = 500, and 900 - 100
    // = 800. A restart during spool-down starts at the length less the position: 4000 - 600 =
    // 3400, and 4000 - 1000 = 3000. Position 50 lies before the loop start, and 0 is expected, not
    // -50.
    const Case cases[] = {
        {"engine", kSfxEngineRunning, kSfxEngineRunning, kSfxEngineOff, 600, "down.wav", 500},
        {"engine", kSfxEngineRunning, kSfxEngineStopping, kSfxEngineStarting, 600, "run.wav", 3400},
        {"engine", kSfxEngineOff, kSfxEngineStarting, kSfxEngineStopping, 50, "down.wav", 0},
        {"apu", kSfxEngineRunning, kSfxEngineRunning, kSfxEngineStopping, 900, "apudown.wav", 800},
        {"apu", kSfxEngineRunning, kSfxEngineStopping, kSfxEngineStarting, 1000, "apu.wav", 3000},
        {"apu", kSfxEngineOff, kSfxEngineOff, kSfxEngineRunning, 0, "apu.wav", 100},
    };
    for (const Case& c : cases) {
        const bool isApu = std::string(c.turbine) == "apu";
        CScriptedSfxEngine& turbine = isApu ? apu : right;
        turbine.status = c.first;
        // The left engine stays off so that the turbine under test is the one that changes.
        left.status = kSfxEngineOff;
        CDualEngineJetSfx set(vehicle);
        readSfxDescription(set, kJetBody);
        set.bind(SfxCamera{true});
        set.update();
        turbine.status = c.then;
        set.update();
        // Set just before the last change, so the earlier updates do not work with it.
        sounds.playbackSample = c.played;
        turbine.status = c.last;
        set.update();
        // Read after the last update, since a change of sound replaces the handle.
        const std::uint32_t h = isApu ? set.apuVoice().voice : set.side(1).voice;
        const SfxTestVoice* v = voiceOf(h);
        const std::string label = std::string(c.turbine) + " " + std::to_string(c.then) + "->" + std::to_string(c.last);
        ASSERT_NE(v, nullptr) << label;
        EXPECT_EQ(v->name, c.name) << label;
        EXPECT_EQ(v->sampleOffset, c.offset) << label;
        // Without this the turbine would still be running in a later case that tests the other
        // one.
        turbine.status = kSfxEngineOff;
        sounds.playbackSample = 0;
    }
}

// An auxiliary unit's loudness rises over the pitch range; a range whose ends meet or cross
// used to divide by zero and now counts as no rise.
TEST(ApuSfxVolume, RisesOverThePitchRangeInsideAndOut) {
    struct Case {
        float pitch, low, high;
        int view;
        float volume;
    };
    // Halfway up a range of 1 to 2, view 0 gives 0.6 + 0.4 x 0.5 = 0.8. Over 1 to 4 the rise is
    // full one unit above the low end, so 2.5 gives 1.0.
    const Case cases[] = {
        {0.0f, 1.0f, 2.0f, 0, 0.6f},  {1.0f, 1.0f, 2.0f, 0, 0.6f},  {1.5f, 1.0f, 2.0f, 0, 0.8f},
        {2.0f, 1.0f, 2.0f, 1, 1.0f},  {1.0f, 1.0f, 2.0f, 1, 0.35f}, {2.5f, 1.0f, 4.0f, 0, 1.0f},
        {2.0f, 2.0f, 2.0f, 0, 0.6f},  {2.0f, 2.0f, 2.0f, 1, 0.35f}, {1.5f, 2.0f, 1.0f, 0, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sfxApuVolume(c.pitch, c.low, c.high, c.view), c.volume, 1e-6)
            << c.pitch << " " << c.low << ".." << c.high << " view " << c.view;
}

TEST_F(JetSfxTest, WithoutAnAuxiliaryUnitNothingPlaysForIt) {
    // The description still names both auxiliary sounds, so the silence must come from the missing
    // unit.
    left.apu = nullptr;
    CDualEngineJetSfx set(vehicle);
    readSfxDescription(set, kJetBody);
    set.bind(SfxCamera{true});
    set.update();
    // This tag gives 0 with a unit too; the proof is the list of started names below.
    EXPECT_EQ(set.playVehicleEffect(makeTag("apu_"), 0), 0u);
    for (const std::string& name : sounds.startedNames()) EXPECT_EQ(name.find("apu"), std::string::npos) << name;
}

}  // namespace
