// The flight engine's category switches, its geodetic placing of voices and its queries.
#include <gtest/gtest.h>

#include <string>

#include "core/base/framestep.h"
#include "core/math/position.h"
#include "core/sound/jexa.h"
#include "core/sound/soundengine.h"
#include "core/sound/testing/jexa_testing.h"
#include "core/sound/testing/sound_objects_testing.h"
#include "platform/profile.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_seam.h"

namespace {

using soundobjectstesting::steadyWave;

// The simulation as the engine's services see it, set by each test.
struct FakeSimulation {
    CWorldObject* current = nullptr;
    CWorldObject* outside = nullptr;  // the one object viewed from outside
    bool running = true;
    // Reported for any object asked about; it also serves as the listener's starting place.
    SPosition objectAt;
};
FakeSimulation* gFakeSimulation = nullptr;

// Made-up addresses used only as identities: the fake world compares them and never looks behind
// them.
CWorldObject* const kVehicle = reinterpret_cast<CWorldObject*>(0x1000);
CWorldObject* const kOtherObject = reinterpret_cast<CWorldObject*>(0x2000);

// The engine's world answering from the fake simulation.
class CFakeSimulationWorld : public CFlightSoundWorld {
public:
    bool objectPosition(CWorldObject*, SPosition& out) override {
        out = gFakeSimulation->objectAt;
        return true;
    }
    CWorldObject* currentObject() override { return gFakeSimulation->current; }
    bool viewedFromOutside(CWorldObject* o) override { return o == gFakeSimulation->outside; }
    bool simulationRunning() override { return gFakeSimulation->running; }
};

// An engine with a simulated world, a temporary folder as the current one and one sound file. A
// test calls start itself, since the settings text has to be on disk before the engine loads it.
class FlightSound : public ::testing::Test {
protected:
    void SetUp() override {
        gFakeSimulation = &sim;
        folder.write("sound/click.wav", steadyWave(22050, 22050));
        // Angles are in seconds of arc: 40 degrees is 144000 and 75 degrees west is -270000.
        sim.objectAt = makePosition(40.0 * 3600, -75.0 * 3600, 500.0);
    }
    void TearDown() override {
        // Voices end and the engine shuts down while the fake simulation can still answer; its
        // pointer is cleared last. useVoiceChat is a global, so a value left by one test would
        // reach the next.
        engine.stopAllSounds();
        engine.shutdown();
        useVoiceChat = 0;
        gFakeSimulation = nullptr;
    }
    // Settings are loaded before the engine is initialized, and the listener starts at the
    // object's own position. With no argument the file is empty, so the keys fall back to their
    // defaults.
    void start(const std::string& settings = "") {
        folder.write("zyl.ini", settings);
        engine.loadSettings("zyl.ini", "Sound");
        engine.initialize(1 << 20);
        engine.setListenerLocation(sim.objectAt.latitude, sim.objectAt.altitude, sim.objectAt.longitude.value);
    }
    std::string savedKey(const char* key) {
        char text[32];
        platform::getPrivateProfileString("Sound", key, "", text, sizeof text, "zyl.ini");
        return text;
    }

    // Declaration order matters: members are destroyed in reverse, so the engine goes first, while
    // the core, the folder and the world it uses still exist.
    FakeSimulation sim;
    CFakeSimulationWorld world_;
    const ScopedSeam<CFlightSoundWorld> seam_{setFlightSoundWorld, &world_};
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedJexaEngine core;
    CFlightSoundEngine engine;
};

TEST_F(FlightSound, WithoutItsKeysEverySwitchIsOnAndVoiceChatOffAndSavingWritesThemAll) {
    start("[Sound]\nSfxVol=40\n");
    for (int sw :
         {engine.engineSounds, engine.aircraftSounds, engine.cockpitSounds, engine.environmentSounds, engine.atcSounds})
        EXPECT_EQ(sw, 1);
    EXPECT_EQ(useVoiceChat, 0);
    // Both values are moved off their defaults, so the file shows that saving takes the live
    // switches.
    engine.environmentSounds = 0;
    useVoiceChat = 1;
    engine.saveSettings("zyl.ini", "Sound");
    EXPECT_EQ(savedKey("useEnvironmentSounds"), "0");
    EXPECT_EQ(savedKey("useATCSounds"), "1");
    EXPECT_EQ(savedKey("useVoiceChat"), "1");
    EXPECT_EQ(savedKey("SfxVol"), "40") << "the core's keys are saved too";
}

TEST_F(FlightSound, CockpitSwitchedOffMutesAClickButNotTheEngine) {
    start("[Sound]\nuseCockpitSounds=0\n");
    sim.current = kVehicle;
    EXPECT_EQ(engine.playObjectSound("click.wav", kVehicle, kCockpitSoundCategory, 0), 0u);
    const std::uint32_t engineHandle = engine.playObjectSound("click.wav", kVehicle, kEngineSoundCategory, 0);
    ASSERT_NE(engineHandle, 0u);
    SOUND* voice = engine.lockSound(engineHandle);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->flags & kSoundNonPositional, static_cast<unsigned>(kSoundNonPositional))
        << "a sound that is not positional plays as heard in the cockpit";
    engine.unlockSound(engineHandle);
    // A null object yields no sound here even with the positional flag, unlike
    // playCategorySoundAt, which plays one.
    EXPECT_EQ(engine.playObjectSound("click.wav", nullptr, kEngineSoundCategory, 1), 0u);
}

// The cases differ by whose sound it is. The own engine is heard unplaced only from inside, and
// from outside once placed; the own cockpit is not heard from outside even then. Another object
// has to be placed, and categories 0 and 6 do not play at all.
TEST_F(FlightSound, CategoryPlaysFollowTheCategoryTheViewAndThePositionalFlag) {
    start();
    const struct {
        const char* label;
        int category;
        CWorldObject* object;
        CWorldObject* outside;
        int positional;
        bool plays;
    } cases[] = {
        {"category 6", 6, kVehicle, nullptr, 1, false},
        {"category 0", 0, kVehicle, nullptr, 1, false},
        {"own engine from the cockpit", kEngineSoundCategory, kVehicle, nullptr, 0, true},
        {"own engine viewed from outside", kEngineSoundCategory, kVehicle, kVehicle, 0, false},
        {"own engine placed, viewed from outside", kEngineSoundCategory, kVehicle, kVehicle, 1, true},
        {"own cockpit placed, viewed from outside", kCockpitSoundCategory, kVehicle, kVehicle, 1, false},
        {"another object, not placed", kAircraftSoundCategory, kOtherObject, nullptr, 0, false},
        {"another object, placed", kAircraftSoundCategory, kOtherObject, nullptr, 1, true},
        {"no object, placed", kEnvironmentSoundCategory, nullptr, nullptr, 1, true},
    };
    sim.current = kVehicle;
    for (const auto& c : cases) {
        sim.outside = c.outside;
        const std::uint32_t h =
            engine.playCategorySoundAt("click.wav", sim.objectAt.latitude, sim.objectAt.altitude,
                                       sim.objectAt.longitude.value, c.object, c.category, c.positional);
        EXPECT_EQ(h != 0, c.plays) << c.label;
        // Stopped each time so that voices from earlier cases do not pile up; a refused case
        // passes handle 0 here.
        engine.stopSound(h);
    }
}

TEST_F(FlightSound, AVoicePlacedNorthKeepsItsOffsetWhileTheListenerMoves) {
    start();
    const SPosition listenerAt = sim.objectAt;
    SPosition north;
    north.setFromCourseDistance(listenerAt, 1000.0, 0.0);
    // The same altitude as the listener's makes the expected height offset exactly 0.
    north.altitude = listenerAt.altitude;
    const std::uint32_t h = engine.playSoundAt("click.wav", north.latitude, north.altitude, north.longitude.value);
    ASSERT_NE(h, 0u);
    for (double eastFeet : {0.0, 5000.0, 40000.0}) {
        // A course of half pi is due east. The offset is measured from listenerOrigin and has to
        // stay 0, 0, 1000 (east, up, north) with the listener 40000 feet away and 300 higher, so a
        // listener's move must not drag the voice along.
        SPosition moved;
        moved.setFromCourseDistance(listenerAt, eastFeet, 3.14159265358979 / 2);
        engine.setListenerLocation(moved.latitude, moved.altitude + 300.0, moved.longitude.value);
        SOUND* voice = engine.lockSound(h);
        ASSERT_NE(voice, nullptr);
        voice->recompute();
        const double* origin = engine.listenerOrigin();
        EXPECT_NEAR(voice->position[0] - origin[0], 0.0, 1.0) << eastFeet;
        EXPECT_NEAR(voice->position[1] - origin[1], 0.0, 1e-9) << eastFeet;
        EXPECT_NEAR(voice->position[2] - origin[2], 1000.0, 1.0) << eastFeet;
        engine.unlockSound(h);
    }
    EXPECT_EQ(engine.playSoundAt("", north.latitude, north.altitude, north.longitude.value), 0u);
}

TEST_F(FlightSound, QueriesNeedARunningSimulationAndNoRecordingUnlessRaw) {
    start();
    using Query = bool (CFlightSoundEngine::*)(bool);
    // Cockpit and environment sounds keep answering true while the simulation is paused; the other
    // three do not.
    const struct {
        const char* label;
        Query query;
        bool needsRunning;
    } queries[] = {
        {"engine", &CFlightSoundEngine::isEngineSoundEnabled, true},
        {"aircraft", &CFlightSoundEngine::isAircraftSoundEnabled, true},
        {"cockpit", &CFlightSoundEngine::isCockpitSoundEnabled, false},
        {"environment", &CFlightSoundEngine::isEnvironmentSoundEnabled, false},
        {"ATC", &CFlightSoundEngine::isATCSoundEnabled, true},
    };
    sim.running = false;
    for (const auto& q : queries) {
        EXPECT_EQ((engine.*q.query)(false), !q.needsRunning) << q.label << " paused";
        EXPECT_TRUE((engine.*q.query)(true)) << q.label << " paused, raw";
    }
    sim.running = true;
    ASSERT_TRUE(engine.setRecordingFormat(11025, 11025, 8, 1));
    ASSERT_NE(engine.startRecording(), 0);
    for (const auto& q : queries) {
        EXPECT_FALSE((engine.*q.query)(false)) << q.label << " recording";
        EXPECT_TRUE((engine.*q.query)(true)) << q.label << " recording, raw";
    }
    engine.stopRecording();
    engine.atcSounds = 0;
    // Raw passes over the pause and the recording, not over the category's own switch.
    EXPECT_FALSE(engine.isATCSoundEnabled(true));
    EXPECT_TRUE(engine.isEngineSoundEnabled(false));
}

TEST_F(FlightSound, SmoothPitchGlidesOverTheFrameOnlyWhileTheSimulationRuns) {
    start();
    const std::int32_t savedStep = frameStep;
    // frameStep counts 65536ths of a second: 0x4000 is 16384, and 16384 / 65536 = 0.25, the ramp
    // expected below.
    frameStep = 0x4000;  // a quarter second
    const std::uint32_t h = engine.playSound("click.wav");
    ASSERT_NE(h, 0u);
    for (const bool running : {true, false}) {
        sim.running = running;
        engine.setSoundPitchSmooth(h, 1.5f);
        SOUND* voice = engine.lockSound(h);
        ASSERT_NE(voice, nullptr);
        EXPECT_FLOAT_EQ(voice->pitchRamp, running ? 0.25f : 0.0f) << "running " << running;
        engine.unlockSound(h);
    }
    // The step is a shared global, so the old value is put back for the tests that follow.
    frameStep = savedStep;
}

TEST_F(FlightSound, VehicleEffectsReachTheVehiclesSetThroughTheServices) {
    start();
    // A local class cannot use the function's automatic variables, so the log is static, and it is
    // cleared because a static outlives the test.
    static std::string heard;
    heard.clear();
    engine.playVehicleEffect(kVehicle, "outr", 1);  // no service yet: silent
    class CEffectsWorld : public CFakeSimulationWorld {
    public:
        void playVehicleEffect(const void* v, const char* name, int flag) override {
            heard += (v == kVehicle ? "+" : "?") + std::string(name) + std::to_string(flag);
        }
        void stopVehicleEffect(const void* v, const char* name) override {
            heard += (v == kVehicle ? "-" : "?") + std::string(name);
        }
    } effects;
    // Declared after effects, so the seam is undone before the object it points to is destroyed.
    const ScopedSeam<CFlightSoundWorld> seam(setFlightSoundWorld, &effects);
    engine.playVehicleEffect(kVehicle, "geru", 0);
    engine.stopEffect(kVehicle, "outr");
    // A null vehicle is dropped before it reaches the service, so nothing is added to the log.
    engine.playVehicleEffect(nullptr, "midl", 0);
    EXPECT_EQ(heard, "+geru0-outr");
}

}  // namespace
