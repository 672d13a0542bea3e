/*
 * Exercises the setting, profile, overlay, frame time, panel and camera entries, fetching each by
 * table index and function type through entry. The fixture installs a CHostSettings backed by a
 * map, so a test can read back what an entry stored. The entries also work on globals, such as the
 * overlay list, the current object and the panel flag, which TearDown puts back so that one test
 * does not affect the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "cockpit/framework/cockpit.h"
#include "core/sim/vehicle.h"
#include "platform/profile.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi_settings.h"
#include "sdk/testing/hostapi_testing.h"

namespace {

// The variables the seam hands out, by "section/key".
std::map<std::string, int>& testSettings() {
    // A map does not move its elements when others are added, so a pointer handed out by
    // settingVariable stays good until the map is cleared.
    static std::map<std::string, int> values;
    return values;
}

// Every section and key names a variable of the test's own.
class CTestSettings : public CHostSettings {
public:
    int* settingVariable(const char* section, const char* key) override {
        // The index operator creates a missing variable as 0, so this store never answers null and
        // each write lands somewhere visible.
        return &testSettings()[std::string(section) + "/" + key];
    }
};
CTestSettings testStore;

class SettingEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        testSettings().clear();
        // The former store is kept for TearDown. It may be null, which setHostSettings takes as
        // the silent one.
        previous_ = setHostSettings(&testStore);
        // The settings file lies in this folder. The call does no harm when the folder is already
        // there.
        std::filesystem::create_directories("system");
    }
    void TearDown() override {
        setHostSettings(previous_);
        useIFRPanels = 0;
        gCurrentObject = nullptr;
        // Records left over point at arrays local to a finished test, so they must not stay in the
        // list. Each is unlinked before it is deleted.
        while (SDLLOverlay* overlay = SDLLOverlayList.first()) {
            SDLLOverlayList.remove(overlay);
            delete overlay;
        }
        HostApiSituationTest::TearDown();
    }
    // A name that was never stored reads as 0, the same as a stored 0.
    int stored(const char* name) { return testSettings()[name]; }
    CHostSettings* previous_ = nullptr;
};

TEST_F(SettingEntries, SwitchesStoreTheirLowByteAsTheTableSays) {
    struct Case {
        int index;
        const char* variable;
        std::int32_t argument;
        int expected;
    };
    const Case cases[] = {
        {kHostSetPFactor, "SIM/noPfactor", 1, 0},
        {kHostSetPFactor, "SIM/noPfactor", 256, 1},  // low byte 0
        {kHostSetGyroDrift, "SIM/noGyroDrift", 0, 1},
        {kHostSetPropTorque, "SIM/noPropTorque", 0x7F, 0},
        {kHostSetFiniteFuel, "SIM/finiteFuel", 0x1FF, -1},  // a signed byte
        {kHostSetMouseScrolling, "Cockpit/mouseScrollingEnabled", 0x102, 2},
        {kHostSetShowATCScrollingText, "ATC/showATCScrollingText", 1, 1},
        {kHostSetDynamicScenery, "SIM/numDynamicScenery", 2, 10},
        {kHostSetDynamicScenery, "SIM/numDynamicScenery", 0x100, 0},
        {kHostSetDynamicSceneryCount, "SIM/numDynamicScenery", 37, 37},
        {kHostSetAirShadows, "Graphics/airShadowFlag", 0x1234, 0x1234},
        {kHostSetObjectCollisions, "SIM/objectCollisions", 6, 6},
    };
    for (const Case& c : cases) {
        // No row expects 99, so an entry that stores nothing fails here instead of passing on the
        // value an earlier row left.
        testSettings()[c.variable] = 99;
        const std::int32_t answer = entry<ZylSetSettingFn>(c.index)(c.argument);
        EXPECT_EQ(stored(c.variable), c.expected) << c.variable << " " << c.argument;
        EXPECT_EQ(answer, c.expected) << c.variable << " " << c.argument;
    }
    // The silent store has no variables, yet the entry still answers 1 for an argument of 0, as
    // the answer comes from the argument alone.
    setHostSettings(nullptr);  // no program to store in: the answer stands
    EXPECT_EQ(entry<ZylSetSettingFn>(kHostSetPFactor)(0), 1);
}

TEST_F(SettingEntries, TheProfileEntriesWorkOnTheSettingsFile) {
    std::int32_t distance = 250;
    EXPECT_EQ(entry<ZylReadSettingIntFn>(kHostReadSettingInt)("ZylRamp", "offsetFeet", &distance), 250);
    EXPECT_EQ(distance, 250);
    entry<ZylWriteSettingIntFn>(kHostWriteSettingInt)("ZylRamp", "offsetFeet", &distance);
    char text[32] = {};
    // Reads the file without the host entry, so the write is checked apart from the read entry.
    platform::getPrivateProfileString("ZylRamp", "offsetFeet", "", text, sizeof text, kHostSettingsFile);
    EXPECT_STREQ(text, "250");
    distance = -4;
    entry<ZylWriteSettingIntFn>(kHostWriteSettingInt)("ZylRamp", "offsetFeet", &distance);
    // Cleared first, so that -4 can only have come from the file and not from the default.
    distance = 0;
    EXPECT_EQ(entry<ZylReadSettingIntFn>(kHostReadSettingInt)("ZylRamp", "offsetFeet", &distance), -4);

    EXPECT_NE(entry<ZylWriteSettingTextFn>(kHostWriteSettingText)("ZylRamp", "name", "Trainer one"), 0);
    std::memset(text, '#', sizeof text);
    // A size of 8 leaves room for seven characters and the end, which cuts "Trainer one" to
    // "Trainer".
    EXPECT_EQ(entry<ZylReadSettingTextFn>(kHostReadSettingText)("ZylRamp", "name", text, 8), 7);
    EXPECT_STREQ(text, "Trainer");
    // The fresh fill shows whether sizes 0 and -3 touch the buffer: the '#' must still be there
    // after both calls.
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(entry<ZylReadSettingTextFn>(kHostReadSettingText)("ZylRamp", "name", text, 0), 0);
    EXPECT_EQ(entry<ZylReadSettingTextFn>(kHostReadSettingText)("ZylRamp", "name", text, -3), 0);
    EXPECT_EQ(text[0], '#');
    // A missing key also answers 0, but here the buffer is written: it becomes an empty string.
    EXPECT_EQ(entry<ZylReadSettingTextFn>(kHostReadSettingText)("ZylRamp", "missing", text, 8), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(SettingEntries, OverlaysWriteTheirValuesAndAreRemovedByStructure) {
    // Six 32-bit integers make 24 bytes, so byte offsets 16 and 20 are elements 4 and 5.
    std::int32_t structure[6] = {1, 2, 3, 4, 0, 0};
    std::int32_t other[6] = {};
    int library = 0;
    entry<ZylAddOverlayFn>(kHostAddOverlay)(7, structure, 11, 22, &library);
    entry<ZylAddOverlayFn>(kHostAddOverlay)(8, other, 0, 0, &library);
    EXPECT_EQ(structure[4], 11);  // byte offset 16
    EXPECT_EQ(structure[5], 22);  // byte offset 20
    EXPECT_EQ(structure[0], 1);
    ASSERT_EQ(SDLLOverlayList.count(), 2u);
    // The list counts from 1, and records are appended, so the first one added is at 1.
    EXPECT_EQ(SDLLOverlayList.at(1)->overlay, structure);
    EXPECT_EQ(SDLLOverlayList.at(1)->library, &library);
    EXPECT_EQ(SDLLOverlayList.at(1)->value, 7);

    // This array holds the same six zeros as other, so the count stays at 2 only if records are
    // matched by address and not by content.
    std::int32_t unknown[6] = {};
    entry<ZylRemoveOverlaysFn>(kHostRemoveOverlays)(unknown);
    EXPECT_EQ(SDLLOverlayList.count(), 2u);
    entry<ZylRemoveOverlaysFn>(kHostRemoveOverlays)(structure);
    ASSERT_EQ(SDLLOverlayList.count(), 1u);
    EXPECT_EQ(SDLLOverlayList.at(1)->overlay, other);
}

TEST_F(SettingEntries, FrameTimePanelSetsAndTheCameraState) {
    // The expected answer is 1 × 65536/65535, slightly more than the frame itself.
    situation->frameSeconds = 1.0f;  // a step of 0x10000
    EXPECT_FLOAT_EQ(entry<ZylGetDeltaTimeFn>(kHostGetDeltaTime)(), 65536.0f / 65535.0f);

    auto* vehicle = new CVehicle;
    situation->addObject(vehicle);
    gCurrentObject = vehicle;
    useIFRPanels = 0;
    // With useIFRPanels at 0 there is no IFR set to leave, so no toggle may be requested. The IFR
    // call after it finds the VFR set in use and makes the one request.
    entry<ZylSelectPanelsFn>(kHostSelectVFRPanels)();  // already VFR
    EXPECT_EQ(vehicle->panelToggleRequested(), 0);
    entry<ZylSelectPanelsFn>(kHostSelectIFRPanels)();
    EXPECT_EQ(vehicle->panelToggleRequested(), 1);

    situation->listenerPosition = makePosition(100.0, 200.0, 300.0);
    // The radius comes first in SPolar, so 3, 1, 2 must go out as 1, 2, 3. Three different numbers
    // make any swap show.
    situation->listenerOrientation = SPolar(3.0, 1.0, 2.0);
    situation->listenerVelocity = SVector(4.0, 5.0, 6.0);
    SDLLPosition position{};
    SDLLVector orientation{}, velocity{};
    entry<ZylGetCameraPositionFn>(kHostGetCameraPosition)(&position, &orientation, &velocity);
    EXPECT_EQ(position.latitude, 100.0);
    EXPECT_EQ(position.longitude, 200.0);
    EXPECT_EQ(position.altitude, 300.0);
    EXPECT_EQ(orientation.x, 1.0);
    EXPECT_EQ(orientation.y, 2.0);
    EXPECT_EQ(orientation.z, 3.0);
    EXPECT_EQ(velocity.x, 4.0);
    EXPECT_EQ(velocity.z, 6.0);
}

}  // namespace
