/*
 * Checks the data-driven engine entries against a scripted engine and a recording sound engine,
 * then the set that holds them and the factory registration. Tests of a single entry build it from
 * description text, change the engine's status or speed, run half-second frames and look at which
 * voices play. Fades and ramp delays are checked by counting those frames. Later tests cover
 * reading, binding and listing several entries, and the set made for each code.
 */
#include "core/vehsfx/unifiedsfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/vehsfx/createsfx.h"
#include "core/vehsfx/jetsfx.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "core/vehsfx/turbopropsfx.h"

namespace {

class EngineSfxTest : public ::testing::Test {
protected:
    // With a step of 0.5, two frames make one second in all the timing checks of this fixture.
    void SetUp() override {
        vehicle.step = 0.5;
        vehicle.engines = {&engine};
    }

    // The engine number goes in front of the given tags, and binding follows reading because it
    // uses that number. The caller owns the entry and destroys it before the fixture's vehicle.
    std::unique_ptr<CEngineSfx> entry(const std::string& tags) {
        auto e = std::make_unique<CEngineSfx>(vehicle);
        readSfxDescription(*e, "<enum>\n1\n" + tags);
        e->bind();
        return e;
    }
    // Frames of the entry at view 0 and divisor 1.
    void run(CEngineSfx& e, int frames = 1) {
        for (int i = 0; i < frames; ++i) e.update(0, 1.0f);
    }

    // The newest playing voice of a name; 0 when none plays.
    std::uint32_t playing(const std::string& name) {
        std::uint32_t found = 0;
        // Handles are visited in the order they were started, so the last match is the newest.
        for (std::uint32_t h : sounds.started)
            if (sounds.voices[h].playing && sounds.voices[h].name == name) found = h;
        return found;
    }
    // Counts voices that have already stopped as well, which lets a test show that a sound was
    // never started at all.
    int startedCount(const std::string& name) {
        int n = 0;
        for (const std::string& started : sounds.startedNames()) n += started == name;
        return n;
    }

    CRecordingSfxSound sounds;
    CScriptedSfxEngine engine;
    CScriptedSfxVehicle vehicle;
};

// The empty line after each name is the exterior name. No "bend" is given, so pitch keeps its
// default range of 1 to 2, and speeds above 0.5 count as flight.
constexpr const char* kFullEntry =
    "<strt>\nstart.wav\n\n<idle>\nidle.wav\n\n<fly_>\nfly.wav\n\n<stop>\nstop.wav\n\n<rmpu>\nup.wav\n\n"
    "<rmpd>\ndown.wav\n\n<frqt>\n0.5\n";

TEST_F(EngineSfxTest, TheStartSoundPlaysOutBeforeTheIdleSound) {
    auto e = entry(kFullEntry);
    engine.status = kSfxEngineStarting;
    run(*e);
    const std::uint32_t start = playing("start.wav");
    ASSERT_NE(start, 0u);
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.3f;
    // The engine is at idle during these frames, but the start sound's one-shot flag holds the
    // change back.
    run(*e, 3);
    EXPECT_EQ(playing("idle.wav"), 0u) << "the start sound is cut short";
    // Ending the voice lets the entry leave the start state, and the next update takes up idle.
    sounds.endVoice(start);
    run(*e);
    EXPECT_NE(playing("idle.wav"), 0u);
}

TEST_F(EngineSfxTest, AnEntryWithoutFlightSoundStaysOnIdle) {
    auto e = entry("<idle>\nidle.wav\n\n<rmpu>\nup.wav\n\n<frqt>\n0.5\n");
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.3f;
    run(*e);
    const std::uint32_t idle = playing("idle.wav");
    ASSERT_NE(idle, 0u);
    // Above the threshold of 0.5, so the state becomes flight although no flight sound is named.
    engine.soundSpeed = 0.9f;
    run(*e, 4);
    // Comparing handles, not just names, shows that the same voice went on playing.
    EXPECT_EQ(playing("idle.wav"), idle) << "the idle sound was restarted";
    EXPECT_EQ(startedCount("up.wav"), 0);
}

TEST_F(EngineSfxTest, RampDownDelaysTheIdleSoundByItsLengthAtThePitch) {
    auto e = entry(kFullEntry);
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.9f;
    // The first frame goes from off straight to flight, so the flight sound starts without a ramp.
    run(*e);
    ASSERT_NE(playing("fly.wav"), 0u);
    sounds.duration = 3.0;
    engine.soundSpeed = 0.4f;  // pitch 1.4
    run(*e);
    const std::uint32_t down = playing("down.wav");
    const std::uint32_t idle = playing("idle.wav");
    ASSERT_NE(down, 0u);
    ASSERT_NE(idle, 0u);
    EXPECT_FLOAT_EQ(sounds.voices[down].pitchRamp, 2.0f);
    // Pitch is 1 + 0.4 * (2 - 1) = 1.4, so the 3 s ramp takes 2.14 s. Both voices exist from the
    // same frame, and only the start delay keeps the idle sound waiting.
    EXPECT_NEAR(sounds.voices[idle].startDelay, 3.0 / 1.4, 1e-5);
    EXPECT_EQ(playing("fly.wav"), 0u);
    // The per-frame pitch (a one-second glide) leaves the waiting sound alone until the ramp
    // has played; the sound starts at the pitch at once.
    EXPECT_FLOAT_EQ(sounds.voices[idle].pitchRamp, 0.0f);
    run(*e, 3);  // 2 s of the 2.14 s
    EXPECT_FLOAT_EQ(sounds.voices[idle].pitchRamp, 0.0f);
    // The frame that began the ramp counted too, so this is the fifth: 2.5 s exceed 2.14 s, the
    // timer reaches zero and the pitch is applied in the same update.
    run(*e);
    EXPECT_FLOAT_EQ(sounds.voices[idle].pitchRamp, 1.0f);
}

// An empty start sound used to leave the one-shot flag set: the entry then never left idle.
TEST_F(EngineSfxTest, AnEmptyStartSoundDoesNotFreezeTheEntry) {
    auto e = entry("<idle>\nidle.wav\n\n<fly_>\nfly.wav\n\n<frqt>\n0.5\n");
    engine.status = kSfxEngineStarting;
    // No voice comes of these frames, so the flag stays clear and the entry is free to take up
    // idle as soon as the engine runs.
    run(*e, 2);
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.3f;
    run(*e, 2);
    ASSERT_NE(playing("idle.wav"), 0u);
    engine.soundSpeed = 0.9f;
    run(*e, 2);
    EXPECT_NE(playing("fly.wav"), 0u);
}

TEST_F(EngineSfxTest, PropellerFadesInAndOutOverThreeSeconds) {
    auto e = entry("<frqt>\n0.5\n<idle>\nidle.wav\n\n<pidl>\nprop.wav\n\n<psto>\npstop.wav\n\n<stop>\nstop.wav\n\n");
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.3f;
    engine.propSpeed = 0.5f;
    run(*e);  // half a second in
    const std::uint32_t prop = playing("prop.wav");
    ASSERT_NE(prop, 0u);
    // A propeller ratio of 0.5 gives pitch 1.5 and so a volume of 0.8. The first frame plays at
    // 0.8 * 0.5 / 3 = 0.133.
    const float full = e->propSounds.volume;
    EXPECT_GT(full, 0.0f);
    struct Step {
        int frames;
        float seconds;
    };
    // The step without frames checks the update already made above; the last one shows that the
    // level stays at 3 s.
    for (const Step& s : {Step{0, 0.5f}, Step{2, 1.5f}, Step{3, 3.0f}, Step{2, 3.0f}}) {
        run(*e, s.frames);
        EXPECT_NEAR(sounds.voices[prop].volume, full * s.seconds / 3.0f, 1e-5) << s.seconds;
    }
    engine.status = kSfxEngineStopping;
    run(*e);
    const std::uint32_t stopping = playing("pstop.wav");
    ASSERT_NE(stopping, 0u);
    // The stop sound takes over the spool level: 3 s less one frame is 2.5 s, a volume of 0.667.
    // Five more frames bring it to zero.
    EXPECT_NEAR(sounds.voices[stopping].volume, full * 2.5f / 3.0f, 1e-5);
    run(*e, 5);
    EXPECT_NEAR(sounds.voices[stopping].volume, 0.0f, 1e-5);
}

TEST_F(EngineSfxTest, ASwitchedOffEngineCategoryStopsTheVoiceAndStartsNothing) {
    auto e = entry(kFullEntry);
    engine.status = kSfxEngineRunning;
    engine.soundSpeed = 0.3f;
    run(*e);
    ASSERT_NE(playing("idle.wav"), 0u);
    // Index 1 is the category the entries play their sounds in. The speed change that follows
    // would otherwise start the ramp and flight sounds.
    sounds.categoryOn[1] = false;
    engine.soundSpeed = 0.9f;
    run(*e, 2);
    EXPECT_TRUE(sounds.playingNames().empty());
}

// A "bend" whose ends meet used to divide by zero and send NaN to the mix.
TEST_F(EngineSfxTest, PitchRangesWithoutWidthOrWithNonFiniteEndsGiveFiniteVolumes) {
    // Equal ends and inverted ends both give volume 0.6. The non-finite pair leaves the range at 1
    // to 2, so ratio 0.3 gives pitch 1.3 and volume 0.72.
    for (const char* bend : {"2.0\n2.0\n", "2.0\n1.0\n", "nan\ninf\n"}) {
        auto e = entry(std::string("<idle>\nidle.wav\n\n<frqt>\n0.5\n<bend>\n") + bend);
        engine.status = kSfxEngineRunning;
        engine.soundSpeed = 0.3f;
        run(*e, 2);
        const std::uint32_t idle = playing("idle.wav");
        ASSERT_NE(idle, 0u) << bend;
        EXPECT_TRUE(std::isfinite(sounds.voices[idle].volume)) << bend;
        EXPECT_TRUE(std::isfinite(e->engineSounds.pitch)) << bend;
        e.reset();
    }
}

TEST_F(EngineSfxTest, SoundStatesFollowTheEngine) {
    auto e = entry("<frqt>\n0.5\n");
    struct Case {
        int status;
        float speed;
        bool speedKnown;
        int sound;
    };
    // The same speed of 0.6 gives flight when it is known and idle when it isn't. Status 9 is none
    // of the handled ones and passes through as it is.
    const Case cases[] = {
        {kSfxEngineOff, 0.0f, true, kEngineSfxOff},          {kSfxEngineRunning, 0.4f, true, kEngineSfxIdle},
        {kSfxEngineRunning, 0.6f, true, kEngineSfxFlight},   {kSfxEngineRunning, 0.6f, false, kEngineSfxIdle},
        {kSfxEngineStopping, 0.6f, true, kEngineSfxStop},    {kSfxEngineStarting, 0.0f, true, kEngineSfxStart},
        {kSfxEngineMotoring, 0.0f, true, kEngineSfxStart},   {9, 0.0f, true, 9},
    };
    // No frames are run: the state is worked out from the engine on each call.
    for (const Case& c : cases) {
        engine.status = c.status;
        engine.soundSpeed = c.speed;
        engine.soundSpeedKnown = c.speedKnown;
        EXPECT_EQ(e->soundState(), c.sound) << c.status << " " << c.speed;
    }
}

TEST_F(EngineSfxTest, DestroyingAnEntryStopsItsStartSoundAndItsCallbackFindsNothing) {
    auto e = entry(kFullEntry);
    engine.status = kSfxEngineStarting;
    run(*e);
    const std::uint32_t start = playing("start.wav");
    ASSERT_NE(start, 0u);
    // Copied now, because the entry is gone when the late callback is made.
    const std::uint32_t token = e->token();
    e.reset();
    EXPECT_TRUE(sounds.playingNames().empty());
    // Marked as playing by hand, so that a stop made by the callback would show in the check
    // below.
    sounds.voices[start].playing = true;
    engineSfxStopCallback(start, token, makeTag("engn"));  // a late callback is harmless
    EXPECT_TRUE(sounds.voices[start].playing);
}

TEST(UnifiedVehicleSfx, ReadsEntriesInFileOrderBindsThemByNumberAndListsTheirNames) {
    CRecordingSfxSound sounds;
    CScriptedSfxEngine one, two;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&one, &two};
    CUnifiedVehicleSfx set(vehicle);
    readSfxDescription(set,
                       "<engn>\n<bgno>\n<enum>\n2\n<idle>\na.wav\nout.wav\n<prmu>\nramp.wav\n\n<endo>\n"
                       "<engn>\n<bgno>\n<enum>\n7\n<pidl>\nb.wav\n\n<endo>\n");
    ASSERT_EQ(set.entries().count(), 2u);
    set.bind(SfxCamera{true});
    // Positions count from 1 and follow the text, not the engine numbers: the entry read first
    // belongs to engine 2.
    EXPECT_EQ(set.entries().at(1)->engine(), &two);
    EXPECT_EQ(set.entries().at(2)->engine(), nullptr) << "no engine 7";
    std::vector<std::string> names;
    CEngineSfxIter it(&set.entries());
    while (CEngineSfx* e = it.getItem(true)) e->listFiles([&](const char* n) { names.emplace_back(n); });
    // A propeller ramp alone does not give an entry propeller sounds.
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "out.wav", "b.wav"}));
}

TEST(UnifiedVehicleSfx, WithoutEngineEntriesOnlyTheAirplaneSounds) {
    CRecordingSfxSound sounds;
    CScriptedSfxEngine one;
    one.status = kSfxEngineRunning;
    one.soundSpeed = 0.8f;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&one};
    vehicle.step = 0.5;
    CUnifiedVehicleSfx set(vehicle);
    // The running sound is given to the set itself and not inside an "engn" entry, so no entry
    // exists to play it.
    readSfxDescription(set, "<ensi>\nrun.wav\n\n<wind>\nwind.wav\n\n");
    set.bind(SfxCamera{true});
    for (int i = 0; i < 4; ++i) set.update();
    for (const std::string& name : sounds.startedNames()) EXPECT_NE(name, "run.wav");
}

TEST(TurbineSoundSets, TheFactoryMakesEachCodesSetWhenTheEnginesFit) {
    CRecordingSfxSound sounds;
    CScriptedSfxEngine one, two, three;
    registerTurbineSoundSets();
    struct Case {
        const char* code;
        int engines;
        bool (*made)(CVehicleSfx*);
    };
    // The last case uses a code that isn't registered here and still expects the data-driven set.
    const Case cases[] = {
        {"pstp", 1, [](CVehicleSfx* s) { return dynamic_cast<CSingleEngineTurboPropSfx*>(s) != nullptr; }},
        {"pdtp", 2, [](CVehicleSfx* s) { return dynamic_cast<CDualEngineTurboPropSfx*>(s) != nullptr; }},
        {"pdjt", 2, [](CVehicleSfx* s) { return dynamic_cast<CDualEngineJetSfx*>(s) != nullptr; }},
        {"usfx", 2, [](CVehicleSfx* s) { return dynamic_cast<CUnifiedVehicleSfx*>(s) != nullptr; }},
        {"zzzz", 3, [](CVehicleSfx* s) { return dynamic_cast<CUnifiedVehicleSfx*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        CScriptedSfxVehicle vehicle;
        vehicle.engines.assign({&one, &two, &three});
        vehicle.engines.resize(c.engines);
        // Declared after the vehicle, so the set is deleted before the vehicle it refers to.
        std::unique_ptr<CVehicleSfx> set(createSoundSet(makeTag(c.code), vehicle));
        EXPECT_TRUE(c.made(set.get())) << c.code;
    }
    // Makers are shared by the whole process; clearing them keeps this registration from reaching
    // other tests.
    for (const char* code : {"pstp", "pdtp", "pdjt", "usfx"}) setSoundSetMaker(makeTag(code), nullptr);
}

}  // namespace
