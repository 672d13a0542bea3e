/*
 * Exercises the Morse and spoken idents and the airplane sound set against a scripted vehicle and
 * a sound that records what is started. Most tests set vehicle fields, call update() and compare
 * the names, volumes or delays of the recorded voices. The started list grows until a test clears
 * it, so a clear before an update() limits the check to that frame. The vehicle's step serves as
 * the clock for the idents, and a step of zero keeps them out of the other tests.
 */
#include "core/vehsfx/planesfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/vehsfx/testing/sfx_testing.h"

namespace {

// Flap, wind and stall entries have a blank second name in each pair. The gyro, marker and ELT
// entries are single names, so no blank line follows them.
const char* kTrainerBody =
    "<flap>\n3\nflap1.wav\n\nflap2.wav\n\nflap3.wav\n\n"
    "<wind>\nwind.wav\n\n"
    "<stal>\nstall.wav\n\n"
    "<gyro>\ngyrostart.wav\ngyro.wav\n"
    "<outr>\nouter.wav\n<midl>\nmiddle.wav\n<innr>\ninner.wav\n"
    "<elt_>\nelt.wav\n";

// The order of the members matters: the set takes the vehicle in its constructor, and it is
// destroyed before the vehicle and the sound.
struct PlaneSfxFixture : ::testing::Test {
    CRecordingSfxSound sound;
    CScriptedSfxVehicle vehicle;
    CPlaneSfx set{vehicle};

    void SetUp() override {
        readSfxDescription(set, kTrainerBody);
        set.bind(SfxCamera{true});
    }
    // Idents sound on the first update; these tests start past them.
    void quietIdents() { vehicle.step = 0.0; }
};

TEST(MorseTable, LettersThenDigitsInInternationalCode) {
    EXPECT_STREQ(morseCode('a'), ".-");
    EXPECT_STREQ(morseCode('Z'), "--..");
    EXPECT_STREQ(morseCode('0'), "-----");
    EXPECT_STREQ(morseCode('9'), "----.");
    EXPECT_EQ(morseCode('-'), nullptr);
    // Entries 25 and 26 are the seam between Z and 0, where a missing or extra letter would show.
    EXPECT_STREQ(kMorseTable[25], "--..");
    EXPECT_STREQ(kMorseTable[26], "-----");
    struct Case {
        char c;
        const char* name;
    };
    for (const Case& c : {Case{'0', "zero.wav"}, Case{'j', "juliett.wav"}, Case{'X', "x-ray.wav"},
                          Case{'w', "whiskey.wav"}, Case{'/', nullptr}}) {
        if (c.name)
            EXPECT_STREQ(phoneticSoundName(c.c), c.name);
        else
            EXPECT_EQ(phoneticSoundName(c.c), nullptr);
    }
}

TEST(MorseIdent, ElementsAreSpacedByTheirLengthAndTheCharacterGap) {
    CRecordingSfxSound sound;
    sound.duration = 0.2;
    // The '-' has no code and must add neither an element nor a gap, so C follows B as if they
    // were adjacent.
    playMorseIdent("ab-C", 1020, nullptr, 0);
    std::vector<std::string> expected;
    for (const char* code : {".-", "-...", "-.-."})
        for (const char* e = code; *e; ++e) expected.push_back(*e == '.' ? "1020dot.wav" : "1020dash.wav");
    EXPECT_EQ(sound.startedNames(), expected);
    // A: 0, 0.3; B starts after 2 x 0.3 + 0.25.
    EXPECT_NEAR(sound.voices[sound.started[1]].startDelay, 0.3, 1e-6);
    EXPECT_NEAR(sound.voices[sound.started[2]].startDelay, 0.85, 1e-6);
    // A has two elements and B four, so index 6 is the first of C: 0.85 + 1.2 + 0.25 = 2.3 s.
    EXPECT_NEAR(sound.voices[sound.started[6]].startDelay, 0.85 + 4 * 0.3 + 0.25, 1e-6);
    for (std::uint32_t h : sound.started) {
        EXPECT_EQ(sound.voices[h].category, 3);
        EXPECT_EQ(sound.voices[h].flags, 31u);
    }
    sound.started.clear();
    playMorseIdent("E", 1350, nullptr, 0);
    EXPECT_EQ(sound.startedNames(), std::vector<std::string>{"1350dot.wav"});
}

TEST_F(PlaneSfxFixture, AdfIdentIsSpelledHalfASecondApart) {
    sound.duration = 0.6;
    vehicle.radioState.audioPanel = true;
    vehicle.radioState.adfSelected = true;
    vehicle.radioState.adfIdent = "AB1";
    set.update();
    EXPECT_EQ(sound.startedNames(), (std::vector<std::string>{"alpha.wav", "bravo.wav", "one.wav"}));
    // Each word takes 0.6 s plus the 0.5 s pause, so the third starts at 2.2 s.
    EXPECT_NEAR(sound.voices[sound.started[2]].startDelay, 2 * 1.1, 1e-6);
    // The next ident comes five seconds later.
    sound.started.clear();
    // 4.9 s leaves about 0.1 s on the timer, and the following 0.2 s takes it below zero.
    vehicle.step = 4.9;
    set.update();
    EXPECT_TRUE(sound.started.empty());
    vehicle.step = 0.2;
    set.update();
    EXPECT_EQ(sound.started.size(), 3u);
}

TEST_F(PlaneSfxFixture, EveryThirdNavIdentIsTheDmeTone) {
    vehicle.radioState.audioPanel = true;
    vehicle.radioState.nav1Selected = true;
    vehicle.radioState.dme1Selected = true;
    vehicle.radioState.nav1.present = true;
    // E is a single dot, so the first name started in a cycle shows which tone was used.
    vehicle.radioState.nav1.navaidIdent = "E";
    vehicle.radioState.nav1.navaidHasDme = true;
    std::vector<std::string> cycles;
    for (int cycle = 1; cycle <= 6; ++cycle) {
        sound.started.clear();
        // The timer has to go below zero, so a step just over the 10 second period makes each
        // update() one turn. The first turn needs very little because the timer starts at 0.
        vehicle.step = cycle == 1 ? 0.01 : 10.01;
        set.update();
        cycles.push_back(sound.started.empty() ? "" : sound.startedNames().front());
    }
    EXPECT_EQ(cycles, (std::vector<std::string>{"1020dot.wav", "1020dot.wav", "1350dot.wav", "1020dot.wav",
                                                "1020dot.wav", "1350dot.wav"}));
}

TEST_F(PlaneSfxFixture, FlapNotchesChooseTheirPair) {
    quietIdents();
    vehicle.hasFlapControl = true;
    // The bind() in SetUp ran before the vehicle had a flap control; binding again records the
    // starting position.
    set.bind(SfxCamera{true});
    struct Move {
        double to;
        const char* plays;
    };
    // The index is the distance moved less one: 0 to 2 gives the second pair, 2 to 1 the first and
    // 1 to 4 the third. From 4 to 8 would need a fourth pair, and the description has three.
    const Move moves[] = {{2.0, "flap2.wav"}, {1.0, "flap1.wav"}, {4.0, "flap3.wav"}, {8.0, nullptr}};
    for (const Move& m : moves) {
        sound.started.clear();
        vehicle.flapSelected = m.to;
        vehicle.flapIndication = m.to;
        set.update();
        if (m.plays)
            EXPECT_EQ(sound.startedNames(), std::vector<std::string>{m.plays}) << m.to;
        else
            EXPECT_TRUE(sound.started.empty()) << m.to;
    }
}

TEST_F(PlaneSfxFixture, ExtraFlapPairsAreReadAndDropped) {
    std::string body = "<flpd>\n10\n";
    for (int i = 0; i < 10; ++i) body += "down" + std::to_string(i) + ".wav\n\n";
    // This tag comes after the surplus pairs, so it is found only if all ten were read from the
    // stream and not just the eight that are kept.
    body += "<wind>\nlater.wav\n\n";
    CPlaneSfx many(vehicle);
    readSfxDescription(many, body);
    EXPECT_EQ(many.flapCount(), 8);
    StringList list;
    many.listFiles(list);
    bool later = false, ninth = false;
    // The list counts from 1, so the last valid index equals count().
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        later |= std::string(list.at(i)->text()) == "sound\\later.wav";
        // Names are numbered from 0, which makes down8 the ninth pair and the first to be dropped.
        ninth |= std::string(list.at(i)->text()) == "sound\\down8.wav";
    }
    EXPECT_TRUE(later);
    EXPECT_FALSE(ninth);
}

TEST_F(PlaneSfxFixture, WindGrowsWithSpeedFlapsAndGear) {
    quietIdents();
    vehicle.v = {15.0, 0.0, 0.0};
    set.update();
    EXPECT_EQ(sound.lastNamed("wind.wav"), nullptr);
    // 250 is capped at 200, so the speed part is at its full 0.25; flaps and gear add 0.125 each
    // for 0.5, and the pitch is 1.0 + 0.5.
    vehicle.v = {0.0, 0.0, 250.0};
    vehicle.flaps = 1.0;
    vehicle.gear = 1.0;
    set.update();
    SfxTestVoice* wind = sound.lastNamed("wind.wav");
    ASSERT_NE(wind, nullptr);
    EXPECT_FLOAT_EQ(wind->volume, 0.5f);
    EXPECT_FLOAT_EQ(wind->pitch, 1.5f);
    // Falling below 20 must stop the voice, not just make it quieter.
    vehicle.v = {10.0, 0.0, 0.0};
    set.update();
    EXPECT_FALSE(wind->playing);
}

TEST_F(PlaneSfxFixture, GyroSpinsUpThenLoopsAndStopsWithTheMaster) {
    quietIdents();
    vehicle.hasPower = true;
    vehicle.power = 1;
    set.update();
    ASSERT_EQ(sound.startedNames(), std::vector<std::string>{"gyrostart.wav"});
    // Ending the spin-up runs its stop callback, which leaves "gyro" pending; the loop starts in
    // the next update(), which also resets the trigger to "NONE".
    sound.endVoice(sound.started.back());
    EXPECT_STREQ(set.pendingTrigger(), "gyro");
    set.update();
    EXPECT_EQ(sound.playingNames(), std::vector<std::string>{"gyro.wav"});
    EXPECT_STREQ(set.pendingTrigger(), "NONE");
    vehicle.power = 0;
    set.update();
    EXPECT_TRUE(sound.playingNames().empty());
}

// The spin-up voice carries the set as its callback's user data: the set must not outlive it.
TEST_F(PlaneSfxFixture, DestroyingASetStopsTheVoiceThatCallsItBack) {
    quietIdents();
    vehicle.hasPower = true;
    vehicle.power = 1;
    // Created with new so that the test decides when it is destroyed, while the sound and its
    // voice record still exist. The fixture's own set is never updated here, so the spin-up voice
    // found below belongs to this one.
    auto* other = new CPlaneSfx(vehicle);
    readSfxDescription(*other, kTrainerBody);
    other->bind(SfxCamera{true});
    other->update();
    SfxTestVoice* spin = sound.lastNamed("gyrostart.wav");
    ASSERT_NE(spin, nullptr);
    delete other;
    EXPECT_FALSE(spin->playing);
}

TEST_F(PlaneSfxFixture, EltIsHeardOnlyOnGuardFrequency) {
    quietIdents();
    vehicle.hasElt = true;
    vehicle.elt = 1;
    vehicle.radioState.audioPanel = true;
    vehicle.radioState.com1Selected = true;
    set.update();
    EXPECT_EQ(sound.lastNamed("elt.wav"), nullptr);
    vehicle.radioState.com1OnGuard = true;
    set.update();
    SfxTestVoice* elt = sound.lastNamed("elt.wav");
    ASSERT_NE(elt, nullptr);
    EXPECT_TRUE(elt->playing);
    // The beacon is still on; leaving the guard frequency alone must be enough to stop the tone.
    vehicle.radioState.com1OnGuard = false;
    set.update();
    EXPECT_FALSE(elt->playing);
}

TEST_F(PlaneSfxFixture, AnExteriorCameraSilencesTheCockpit) {
    quietIdents();
    vehicle.stall = true;
    vehicle.hasPower = true;
    vehicle.power = 1;
    vehicle.radioState.audioPanel = true;
    vehicle.radioState.markerSelected = true;
    vehicle.radioState.outerLit = true;
    set.update();
    // The names appear in the order in which update() handles them: markers, gyro, stall.
    EXPECT_EQ(sound.playingNames(), (std::vector<std::string>{"outer.wav", "gyrostart.wav", "stall.wav"}));
    set.viewChanged(SfxCamera{false});
    EXPECT_EQ(set.viewIndex(), 1);
    EXPECT_TRUE(sound.playingNames().empty());
    sound.started.clear();
    // Power, stall and marker lamp are all still on, so the silence comes from the view alone:
    // these effects refuse to start when the index is 1.
    set.update();
    EXPECT_TRUE(sound.started.empty());
}

// The trainer description has no message tags, so the bind() in SetUp must fill in the group and
// address of all three messages itself.
TEST_F(PlaneSfxFixture, MessagesWithoutADescriptionAskTheDefaultGroups) {
    ASSERT_NE(vehicle.bound.power, nullptr);
    EXPECT_EQ(vehicle.bound.power->group, makeTag("mBat"));
    EXPECT_EQ(vehicle.bound.flap->group, makeTag("flap"));
    EXPECT_EQ(vehicle.bound.elt->group, makeTag("elts"));
    EXPECT_EQ(vehicle.bound.power->addressPart(1), 2);
    EXPECT_EQ(vehicle.bound.power->id, makeTag("getd"));
}

}  // namespace
