#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/input/controls.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "sdk/dllmanager.h"
#include "sdk/testing/hostapi_testing.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

class PlayedSounds : public CScopedFlightSoundEngine {
public:
    std::uint32_t playSound(const char* name) override {
        played.push_back(name);
        // The handle is the count of sounds played so far, so the first is 1 and 0 is never given
        // out; the test relies on that to tell a played sound from a failed one.
        live.push_back(static_cast<std::uint32_t>(played.size()));
        return live.back();
    }
    void addSoundFlags(std::uint32_t handle, unsigned bits) override { flags.emplace_back(handle, bits); }
    bool isSoundPlaying(std::uint32_t handle) override {
        for (std::uint32_t h : live)
            if (h == handle) return true;
        return false;
    }
    // Only the live list shrinks. The played list keeps its length, so a stopped handle is not
    // given out again.
    void stopSound(std::uint32_t handle) override { std::erase(live, handle); }
    void setSoundVolume(std::uint32_t, float volume) override { lastVolume = volume; }

    std::vector<std::string> played;
    std::vector<std::uint32_t> live;
    std::vector<std::pair<std::uint32_t, unsigned>> flags;
    float lastVolume = -1.0f;
};

// Remembers the last cursor it was handed, so a refused cursor number shows up as an unchanged
// pointer.
class CursorDevice : public CMouseInputDevice {
public:
    unsigned doubleClickTime() const override { return 500; }
    void setCursor(CMouseCursor* cursor) override { shown = cursor; }
    CMouseCursor* shown = nullptr;
};

// The members are static because the key callback is a lambda without captures and has no other
// place to leave its results. SetUp empties the keys so that one test does not count another's.
struct KeyLog {
    static inline std::vector<std::int32_t> keys;
    static inline SDLLObject* owner = nullptr;
};

class SoundKeyEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        KeyLog::keys.clear();
        previous_ = dllManager;
        manager_ = std::make_unique<CDLLManager>();
        dllManager = manager_.get();
        library_ = new CDLLFile("modules\\pc\\keys.so");
        library_->callbacks.DLLKeyCallback = [](std::int32_t key, std::int32_t modifiers, SDLLObject* owner) {
            // The shift binds tighter than the or, so modifiers 5 and key 0x25 are logged as
            // 0x50025, the same form as the event id under which the binding is found.
            KeyLog::keys.push_back(modifiers << 16 | key);
            KeyLog::owner = owner;
        };
        manager_->files.append(library_);
        if (!controlEventManager) {
            events_ = std::make_unique<CControlEventManager>();
            controlEventManager = events_.get();
        }
    }
    void TearDown() override {
        // Records point at library_, so they are freed before the manager that lists this library
        // is destroyed.
        for (SDLLObject* r : records_) freeDLLObjectRecord(r);
        dllManager = previous_;
        manager_.reset();
        HostApiSituationTest::TearDown();
    }
    // Makes a listed record, as opposed to an SDLLObject built by hand, and keeps it for TearDown
    // to free. What the object number means depends on the family.
    SDLLObject* record(const char* family, std::intptr_t object) {
        SDLLObject* r = newDLLObjectRecord(library_);
        r->familyTag = static_cast<std::int32_t>(makeTag(family));
        r->object = object;
        records_.push_back(r);
        return r;
    }

    ScopedControlState controls_;
    std::unique_ptr<CControlEventManager> events_;
    CDLLManager* previous_ = nullptr;
    std::unique_ptr<CDLLManager> manager_;
    CDLLFile* library_ = nullptr;
    std::vector<SDLLObject*> records_;
};

TEST_F(SoundKeyEntriesTest, APlayedSoundIsFlaggedAndLivesUntilStopped) {
    PlayedSounds sounds;
    const std::uint32_t handle = entry<ZylPlaySoundFileFn>(kHostPlaySoundFile)("sound\\gpsping.wav");
    ASSERT_NE(handle, 0u);
    // One play must add flags exactly once, and to the handle that was returned to the plug-in.
    ASSERT_EQ(sounds.flags.size(), 1u);
    EXPECT_EQ(sounds.flags[0], std::make_pair(handle, 31u));
    const auto valid = entry<ZylSoundHandleFn>(kHostIsSoundValid);
    EXPECT_EQ(valid(handle), 1);
    EXPECT_EQ(entry<ZylSetSoundVolumeFn>(kHostSetSoundVolume)(handle, 0.5f), 1);
    EXPECT_EQ(sounds.lastVolume, 0.5f);
    EXPECT_EQ(entry<ZylSoundHandleFn>(kHostStopSound)(handle), 1);
    EXPECT_EQ(valid(handle), 0);
    // The handle is no longer live, so the entry answers 0, and the volume still being 0.5 shows
    // that 0.25 never reached the engine.
    EXPECT_EQ(entry<ZylSetSoundVolumeFn>(kHostSetSoundVolume)(handle, 0.25f), 0);
    EXPECT_EQ(sounds.lastVolume, 0.5f);
}

TEST_F(SoundKeyEntriesTest, OnlyTheFifteenPluginCursorsAreSet) {
    CursorDevice device;
    CMouseInputDevice* saved = currentMouseDevice;
    currentMouseDevice = &device;
    situation->mouseDevice = nullptr;
    const auto setCursor = entry<ZylSetCursorFn>(kHostSetCursor);
    setCursor(3);
    EXPECT_EQ(device.shown, manager_->cursor(3));
    ASSERT_NE(device.shown, nullptr);
    // 15 is the first number past the valid range 0 to 14. Each refused number must leave cursor 3
    // showing, not clear it.
    for (int outside : {15, -1, 1000}) {
        setCursor(outside);
        EXPECT_EQ(device.shown, manager_->cursor(3)) << outside;
    }
    // The device lives on this test's stack, so the global must stop pointing at it before the
    // test returns.
    currentMouseDevice = saved;
}

TEST_F(SoundKeyEntriesTest, WithoutAJoystickNoControlAnswers) {
    EXPECT_EQ(entry<ZylHasJoystickAxisFn>(kHostHasJoystickAxis)(0), 0);
    // An axis without a joystick reads as 10000, not 0, so a caller can tell it from a centred
    // one.
    EXPECT_EQ(entry<ZylGetJoystickAxisFn>(kHostGetJoystickAxis)(1), 10000.0f);
    EXPECT_EQ(entry<ZylGetJoystickButtonCountFn>(kHostGetJoystickButtonCount)(), 0);
    EXPECT_EQ(entry<ZylIsJoystickButtonPressedFn>(kHostIsJoystickButtonPressed)(7), 0) << "0, not -1";
}

TEST_F(SoundKeyEntriesTest, AGaugeBoundKeyReachesThePlugIn) {
    CDLLGauge gauge;
    gauge.setActive(1);
    // The cast to the base comes before the cast to an integer because the host turns the number
    // straight back into a CStreamableObject pointer; a gauge's own address need not be the same.
    SDLLObject* owner = record("gage", reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(&gauge)));
    const auto bind = entry<ZylBindKeyFn>(kHostBindKey);
    EXPECT_EQ(bind(0x25, 5, owner), 1);
    ASSERT_NE(gauge.keyBindings->findEventById(0x50025), nullptr);
    // The dispatched id is 5 << 16 | 0x25. The callback must run once and be given the very record
    // that was passed to bind.
    EXPECT_EQ(controlEventManager->dispatchKeyId(0x50025), 1);
    ASSERT_EQ(KeyLog::keys.size(), 1u);
    EXPECT_EQ(KeyLog::keys[0], 0x50025);
    EXPECT_EQ(KeyLog::owner, owner);

    EXPECT_EQ(entry<ZylBindKeyFn>(kHostUnbindKey)(0x25, 5, owner), 1);
    EXPECT_EQ(gauge.keyBindings->findEventById(0x50025), nullptr);
    gauge.setActive(0);
}

TEST_F(SoundKeyEntriesTest, RecordsOfOtherFamiliesOrUnlistedBindNothing) {
    CDLLGauge gauge;
    const auto object = reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(&gauge));
    SDLLObject* view = record("dllv", object);
    // It has the right family, object and library, but was not made by newDLLObjectRecord, so only
    // its absence from the list can cause the refusal.
    SDLLObject stray{nullptr, library_, object, static_cast<std::int32_t>(makeTag("gage")), 0};
    const auto bind = entry<ZylBindKeyFn>(kHostBindKey);
    EXPECT_EQ(bind(0x25, 5, view), 0);
    EXPECT_EQ(bind(0x25, 5, &stray), 0);
    EXPECT_EQ(bind(0x25, 5, nullptr), 0);
    EXPECT_EQ(gauge.keyBindings->findEventById(0x50025), nullptr);
    // The gauge readers apply the same tests and answer zero for a record they refuse.
    EXPECT_EQ(entry<ZylGetGaugeValueFn>(kHostGetGaugeValue)(view), 0.0);
    EXPECT_EQ(entry<ZylGetGaugeBrightnessFn>(kHostGetGaugeBrightness)(&stray), 0.0f);
}

TEST_F(SoundKeyEntriesTest, ReleasingAKeyClearsItsCodeWhateverTheModifiers) {
    keyDown[0x25] = 1;
    // The answer is the bare key code: modifiers 7 are not packed in, which would have given
    // 0x70025.
    EXPECT_EQ(entry<ZylReleaseKeyFn>(kHostReleaseKey)(0x25, 7), 0x25);
    EXPECT_EQ(keyDown[0x25], 0);
}

}  // namespace
