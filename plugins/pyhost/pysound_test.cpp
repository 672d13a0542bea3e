#include "plugins/pyhost/pysound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

struct StartedSound {
    std::string name;
    float delay;
};

// Sounds whose lengths the test gives by name; every start and owner mark is kept.
struct SoundFakeHost {
    std::vector<StartedSound> started;
    std::vector<std::int32_t> muted;
    SDLLPosition position{};
    int positionCalls = 0;
};
SoundFakeHost soundHost;

float soundLength(const std::string& name) {
    if (name.find("one") != std::string::npos) return 1.0f;
    if (name.find("two") != std::string::npos) return 2.0f;
    return 0.5f;
}
std::int32_t soundPlay(const char* name) {
    soundHost.started.push_back({name, -1.0f});
    return static_cast<std::int32_t>(soundHost.started.size());
}
std::int32_t soundLoad(const char* name, float delay, float* length) {
    soundHost.started.push_back({name, delay});
    *length = soundLength(name);
    return static_cast<std::int32_t>(soundHost.started.size());
}
std::int32_t soundOwner(std::int32_t handle, std::int32_t ownerA, std::int32_t ownerB) {
    if (ownerA == 0 && ownerB == ZYL_TAG('m', 'u', 't', 'e')) soundHost.muted.push_back(handle);
    return 1;
}
std::int32_t soundPosition(std::int32_t, const SDLLPosition* position) {
    soundHost.position = *position;
    ++soundHost.positionCalls;
    return 1;
}

class SoundTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        soundHost = SoundFakeHost{};
        setEntry(kHostPlaySoundFile, soundPlay);
        setEntry(kHostLoadSoundFile, soundLoad);
        setEntry(kHostSetSoundOwner, soundOwner);
        setEntry(kHostSetSoundPosition, soundPosition);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

TEST_F(SoundTest, ChainedSoundsStartWhenTheOnesBeforeThemEnd) {
    ASSERT_TRUE(run("PlaySounds(['one.wav', 'voice\\\\two.wav', 'half.wav'], 1)\n")) << error_;
    ASSERT_EQ(soundHost.started.size(), 3u);
    EXPECT_EQ(soundHost.started[0].name, "sound\\one.wav");
    EXPECT_EQ(soundHost.started[1].name, "voice\\two.wav");
    EXPECT_EQ(soundHost.started[2].name, "sound\\half.wav");
    EXPECT_EQ(soundHost.started[0].delay, 0.0f);
    EXPECT_EQ(soundHost.started[1].delay, 1.0f);
    EXPECT_EQ(soundHost.started[2].delay, 3.0f);
    EXPECT_EQ(soundHost.muted, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(SoundTest, OneSoundKeepsItsNameCutToItsBufferAndIsMutedOnlyWhenAsked) {
    ASSERT_TRUE(run("h = PlaySound('intro.wav')\nPlaySound('x' * 300, 0)\nm = PlaySound('m.wav', 1)\n")) << error_;
    ASSERT_EQ(soundHost.started.size(), 3u);
    EXPECT_EQ(soundHost.started[0].name, "intro.wav");
    EXPECT_EQ(soundHost.started[1].name, std::string(254, 'x'));
    EXPECT_EQ(globalInt("h"), 1);
    EXPECT_EQ(soundHost.muted, (std::vector<std::int32_t>{3}));
}

TEST_F(SoundTest, AnItemThatIsNoTextRaisesAfterTheEarlierSoundsStarted) {
    EXPECT_FALSE(run("PlaySounds(['one.wav', 5, 'two.wav'])\n"));
    EXPECT_EQ(error_, "TypeError");
    ASSERT_EQ(soundHost.started.size(), 1u);
    EXPECT_FALSE(run("PlaySounds('one.wav')\n"));
    EXPECT_EQ(error_, "TypeError");
}

TEST_F(SoundTest, APositionDictionaryIsReadAndLeftToTheScript) {
    ASSERT_TRUE(run("import sys\nd = {'lat': 1.5, 'lon': -2.5}\nbefore = sys.getrefcount(d)\n"
                    "SetSoundPosition(1, d)\nSetSoundPosition(1, {'alt': 30.0})\n"
                    "after = sys.getrefcount(d)\nd['lat'] = 3.0\n"))
        << error_;
    EXPECT_EQ(globalInt("before"), globalInt("after"));
    EXPECT_EQ(soundHost.positionCalls, 2);
    EXPECT_EQ(soundHost.position.altitude, 30.0);
    EXPECT_EQ(soundHost.position.latitude, 0.0);
}

}  // namespace
