/*
 * Checks the sound handle functions against a fake engine that logs each call as text and lets a
 * test choose the next handle and the playing status. The tests compare the log as well as the
 * return values, so an extra or missing engine call fails them. Clearing the log between steps
 * limits each comparison to the step just taken.
 */
#include "core/subsystems/soundloop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/sim/simobject.h"
#include "core/sound/soundhandles.h"
#include "core/subsystems/subsystem.h"

namespace {

class FakeEngine : public CSoundHandleEngine {
public:
    std::int32_t nextHandle = 42;
    // Answer to the question whether a handle still plays; 0 lets the code under test start a new
    // voice.
    int status = 0;
    std::vector<std::string> calls;
    CWorldObject* lastObject = nullptr;
    std::int32_t playSound(const char* name, CWorldObject* object, int category, int positional) override {
        lastObject = object;
        calls.push_back(std::string("create ") + name + " " + std::to_string(category) + " " +
                        std::to_string(positional));
        return nextHandle;
    }
    void addSoundFlags(std::int32_t handle, std::int32_t flags) override {
        calls.push_back("flags " + std::to_string(handle) + " " + std::to_string(flags));
    }
    int isSoundPlaying(std::int32_t handle) override {
        calls.push_back("status " + std::to_string(handle));
        return status;
    }
    void stopSound(std::int32_t handle) override { calls.push_back("release " + std::to_string(handle)); }
};

class FakeSubsystem : public CSubsystem {
public:
    int state = 0;
    int getState() const override { return state; }
    void giveSound(const char* name) { sound_ = new SSoundHandle(name, this); }
};

class SoundHandleTest : public ::testing::Test {
protected:
    void SetUp() override { setSoundHandleEngine(&engine); }
    // The engine is a member of the fixture, so the global pointer must be cleared before the
    // fixture goes.
    void TearDown() override { setSoundHandleEngine(nullptr); }
    FakeEngine engine;
    CSimulatedObject vehicle;  // outlives its subsystem
    FakeSubsystem owner;
};

TEST_F(SoundHandleTest, StartsOnlyForAnOwnerThatIsOn) {
    owner.setOwner(&vehicle);
    SSoundHandle sound("pump.wav", &owner);
    EXPECT_EQ(sound.lastState, -1);
    EXPECT_EQ(releaseSoundHandle(sound, 1), 0);  // owner off: nothing
    EXPECT_TRUE(engine.calls.empty());
    owner.state = 1;
    EXPECT_EQ(releaseSoundHandle(sound, 1), 1);
    // The handle is 0 at this point, so no status query comes before the create.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"create pump.wav 3 0", "flags 42 31"}));
    EXPECT_EQ(engine.lastObject, &vehicle) << "played for the subsystem's vehicle";
    EXPECT_EQ(sound.handle, 42);
    EXPECT_EQ(sound.active, 1);
    EXPECT_EQ(sound.lastState, 1);
    // States other than 0 and 1 return one less and leave the sound as it is.
    EXPECT_EQ(releaseSoundHandle(sound, 7), 6);

    engine.calls.clear();
    engine.status = 5;  // still playing: answered unchanged, nothing new created
    EXPECT_EQ(releaseSoundHandle(sound, 1), 5);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"status 42"}));

    engine.calls.clear();
    EXPECT_EQ(releaseSoundHandle(sound, 0), 0);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"release 42"}));
    EXPECT_EQ(sound.handle, 0);
    EXPECT_EQ(sound.active, 0);
    EXPECT_EQ(sound.lastState, -1);
}

TEST_F(SoundHandleTest, UpdateFollowsTheOwnersState) {
    SSoundHandle sound("pump.wav", &owner);
    // The active flag is tested first, so the owner's state plays no part yet.
    EXPECT_EQ(updateSoundHandle(sound), 0);  // not active
    owner.state = 1;
    releaseSoundHandle(sound, 1);
    engine.calls.clear();
    EXPECT_EQ(updateSoundHandle(sound), 1);  // unchanged
    // The start has already noted state 1, so the update returns without asking the engine.
    EXPECT_TRUE(engine.calls.empty());
    owner.state = 0;
    EXPECT_EQ(updateSoundHandle(sound), 0);
    EXPECT_EQ(sound.lastState, 0);
    owner.state = 1;
    engine.nextHandle = 43;
    // The old handle 42 is still held, but the fake reports status 0 for it, so a new voice is
    // created under 43.
    EXPECT_EQ(updateSoundHandle(sound), 1);  // back on: the finished sound is started again
    EXPECT_EQ(sound.handle, 43);

    SSoundHandle copy;
    cloneSoundHandle(copy, sound);
    EXPECT_STREQ(copy.name.text(), "pump.wav");
    EXPECT_EQ(copy.owner, &owner);
    EXPECT_EQ(copy.handle, 43);
    // Resets the copy's own fields; the original structure keeps its handle value.
    stopSoundHandle(copy);
    EXPECT_EQ(copy.handle, 0);
    EXPECT_EQ(copy.lastState, -1);

    SSoundHandle orphan("x.wav", nullptr);
    orphan.active = 1;
    // Without an owner there is no state to follow, and the active flag itself is the answer.
    EXPECT_EQ(updateSoundHandle(orphan), 1);
}

// A mute stops every voice behind the subsystems' backs; resuming starts the loop that was
// playing again, and leaves a loop that still plays or one that was never on alone.
TEST_F(SoundHandleTest, ResumingRestartsALoopWhoseVoiceWent) {
    owner.setOwner(&vehicle);
    owner.giveSound("hum.wav");
    // The sound exists but was never started, so resuming must not even query the engine.
    owner.resumeSound();
    EXPECT_TRUE(engine.calls.empty()) << "never started";
    owner.state = 1;
    releaseSoundHandle(*owner.sound(), 1);

    engine.calls.clear();
    engine.status = 1;  // still playing
    owner.resumeSound();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"status 42"}));

    engine.calls.clear();
    engine.status = 0;  // the voice went
    engine.nextHandle = 44;
    owner.resumeSound();
    // The old voice is queried first, and only its status of 0 leads to a new one.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"status 42", "create hum.wav 3 0", "flags 44 31"}));
    EXPECT_EQ(owner.sound()->handle, 44);
}

}  // namespace
