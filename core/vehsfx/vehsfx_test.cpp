/*
 * Checks the base sound set against a scripted vehicle and a recorder that keeps the voices it was
 * asked to start. Most tests read a short text description, change the vehicle's fields, call
 * update and look at the names, volume, pitch or flags of the recorded voices. Because update
 * reacts to changes of contact, a test has to bring contact back to 0 before it can expect another
 * touchdown.
 */
#include "core/vehsfx/vehsfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/vehsfx/testing/sfx_testing.h"

namespace {

std::vector<std::string> listedFiles(CVehicleSfx& set) {
    StringList list;
    set.listFiles(list);
    std::vector<std::string> names;
    // The list counts from 1, so the loop runs up to and including count.
    for (std::uint32_t i = 1; i <= list.count(); ++i) names.push_back(list.at(i)->text());
    return names;
}

struct VehicleSfxFixture : ::testing::Test {
    CRecordingSfxSound sound;
    CScriptedSfxVehicle vehicle;
    // Declared after the recorder and the vehicle, so it is built after them and destroyed before
    // them; its destructor still stops voices.
    CVehicleSfx set{vehicle};

    // Runs one update with the given contact; passing 0 makes it a lift-off.
    void touchDown(int contact = 2) {
        vehicle.contact = contact;
        set.update();
    }
};

TEST_F(VehicleSfxFixture, TouchdownPicksATireOfTheListOrNothingWithoutTires) {
    touchDown();
    EXPECT_TRUE(sound.started.empty());

    CVehicleSfx one(vehicle);
    readSfxDescription(one, "<tire>\n1\nchirp.wav\nchirp-e.wav\n");
    vehicle.contact = 0;
    one.update();
    // Each round goes from 0 to 2 and back. Only the first step plays a tire, since leaving state
    // 2 for 0 has no sound, so five rounds give five voices.
    for (int i = 0; i < 5; ++i) {
        vehicle.contact = 2;
        one.update();
        vehicle.contact = 0;
        one.update();
    }
    ASSERT_EQ(sound.startedNames().size(), 5u);
    for (const std::string& name : sound.startedNames()) EXPECT_EQ(name, "chirp.wav");
}

// A description may give more tire pairs than the set holds: the extras are read past, so the
// tags after them still read, and nothing is written beyond the list.
TEST_F(VehicleSfxFixture, ExtraTirePairsAreReadAndDropped) {
    readSfxDescription(set,
                       "<tire>\n5\na\nA\nb\nB\nc\nC\nd\nD\ne\nE\n"
                       "<ensi>\nrun.wav\n\n");
    EXPECT_EQ(set.tireCount(), 3);
    const std::vector<std::string> files = listedFiles(set);
    // listFiles begins with the running engine pair, so this name in front shows that the tag
    // after the five tire pairs was read correctly.
    EXPECT_EQ(files.front(), "sound\\run.wav");
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string("sound\\d")), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string("sound\\c")), 1);
}

TEST_F(VehicleSfxFixture, InteriorOnlyNamesServeBothViewsExceptGroundRoll) {
    readSfxDescription(set, "<ensi>\nrun.wav\n\n<grnd>\nroll.wav\n\n<tire>\n1\nchirp.wav\n\n");
    const std::vector<std::string> files = listedFiles(set);
    // afterRead copied the interior name into the empty exterior one, so both halves list it.
    // Ground roll is not completed, and its empty exterior is skipped.
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string("sound\\run.wav")), 2);
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string("sound\\chirp.wav")), 2);
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string("sound\\roll.wav")), 1);
}

// Beyond the limits update asks for "crsh" instead of "tire", and the base set plays nothing for
// that tag.
TEST_F(VehicleSfxFixture, TouchdownBeyondTheLoadLimitsIsSilent) {
    readSfxDescription(set, "<tire>\n1\nchirp.wav\n\n");
    struct Case {
        double n, posG, negG;
        bool sounds;
    };
    const Case cases[] = {
        {1.0, 0.0, 0.0, false},   // no limits given: any load counts as beyond them
        {1.0, 3.8, -1.5, true},   // a normal landing
        {4.2, 3.8, -1.5, false},  // too hard
        {-2.0, 3.8, -1.5, false},
    };
    for (const Case& c : cases) {
        sound.started.clear();
        vehicle.loadFactor = c.n;
        vehicle.posG = c.posG;
        vehicle.negG = c.negG;
        touchDown();
        EXPECT_EQ(sound.lastNamed("chirp.wav") != nullptr && !sound.started.empty(), c.sounds) << c.n << " " << c.posG;
        // Lifts off again, so that the next case starts from contact 0 and counts as a touchdown.
        touchDown(0);
    }
}

TEST_F(VehicleSfxFixture, GroundRollFollowsSpeedAndHalvesDuringRadioSpeech) {
    readSfxDescription(set, "<grnd>\nroll.wav\n\n");
    vehicle.v = {50.0, 0.0, 0.0};
    touchDown();
    SfxTestVoice* roll = sound.lastNamed("roll.wav");
    ASSERT_NE(roll, nullptr);
    // 50 * 0.01 is 0.5 with divisor 1; radio speech makes the divisor 2, hence 0.25 below. The
    // same voice pointer is checked both times, since the running roll is adjusted and not
    // restarted.
    EXPECT_FLOAT_EQ(roll->volume, 0.5f);
    EXPECT_EQ(roll->flags, 31u);

    vehicle.atcVolume = true;
    vehicle.speech = true;
    set.update();
    EXPECT_FLOAT_EQ(roll->volume, 0.25f);

    vehicle.contact = 0;
    set.update();
    EXPECT_FALSE(roll->playing);
}

TEST_F(VehicleSfxFixture, WaterSplashesOnceThenTheWavesLoopUntilLiftOff) {
    vehicle.surface = 8;
    touchDown();
    set.update();
    // The first update plays the splash for the contact change and goes on to start the waves. The
    // second finds the waves playing and adds nothing.
    EXPECT_EQ(sound.startedNames(), (std::vector<std::string>{"water.wav", "waves.wav"}));
    SfxTestVoice* waves = sound.lastNamed("waves.wav");
    EXPECT_EQ(waves->category, 4);
    touchDown(0);
    EXPECT_FALSE(waves->playing);
}

TEST_F(VehicleSfxFixture, RainChoosesItsLoopByKindAndIntensity) {
    struct Case {
        int kind, intensity;
        const char* name;
    };
    const Case cases[] = {
        {0x2000, 2, "i-lit-rn.wav"},
        {0x2000, 4, "i-med-rn.wav"},
        {0x2000, 8, "i-hvy-rn.wav"},
        {0x4000, 8, nullptr},  // snow
    };
    vehicle.precipitation = true;
    for (const Case& c : cases) {
        // A new set for each case, because the loop is chosen only when no rain voice is playing.
        CVehicleSfx fresh(vehicle);
        sound.started.clear();
        vehicle.precipKind = c.kind;
        vehicle.intensity = c.intensity;
        vehicle.v = {100.0, 0.0, 0.0};
        fresh.update();
        if (!c.name) {
            EXPECT_TRUE(sound.started.empty());
            continue;
        }
        ASSERT_EQ(sound.startedNames(), std::vector<std::string>{c.name});
        SfxTestVoice* rain = sound.lastNamed(c.name);
        // A speed of 100 gives 100 * 0.005 = 0.5, so the volume is 0.5 + 0.5 and the pitch 0.5 +
        // 1.0.
        EXPECT_FLOAT_EQ(rain->volume, 1.0f);
        EXPECT_FLOAT_EQ(rain->pitch, 1.5f);
        EXPECT_EQ(rain->flags, 31u);
    }
}

TEST_F(VehicleSfxFixture, RainStopsWhenEnvironmentSoundsAreSwitchedOff) {
    vehicle.precipitation = true;
    vehicle.precipKind = 0x2000;
    set.update();
    ASSERT_EQ(sound.started.size(), 1u);
    sound.categoryOn[4] = false;
    // Both the stop and the restart condition look at the environment switch, so this update ends
    // the rain and does not start it again.
    set.update();
    EXPECT_TRUE(sound.playingNames().empty());
}

TEST_F(VehicleSfxFixture, EndCallbacksReachOnlyLiveSets) {
    struct CountingSfx : CVehicleSfx {
        using CVehicleSfx::CVehicleSfx;
        int queued = 0;
        void queueTrigger(std::uint32_t, std::uint32_t) override { ++queued; }
    };
    // Held by a raw pointer so that the test decides when the set dies, between two callbacks with
    // the same key. The key is copied first, as the set can't be asked for it afterwards.
    auto* counting = new CountingSfx(vehicle);
    const std::uint32_t key = counting->callbackKey();
    soundEndCallback(0, key, makeTag("gyro"));
    EXPECT_EQ(counting->queued, 1);
    delete counting;
    soundEndCallback(0, key, makeTag("gyro"));  // must not reach the freed set
    soundEndCallback(0, 0, makeTag("gyro"));
}

}  // namespace
