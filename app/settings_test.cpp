/*
 * Checks the settings code end to end through real files: a test writes ini bytes into a temporary
 * program folder, calls a load or save function, then compares the globals with what the profile
 * functions read back from disk. The globals are shared by the whole test program, so the fixture
 * copies their bytes before each test and puts them back afterwards. Two tables drive the broad
 * tests, one with the render keys and one with the zyl.ini keys. A small inotify watcher counts
 * how often a load or save touches the file.
 */
#include "app/settings.h"
#include "ui/windows/quickflight.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/models/camera.h"
#include "core/sim/airportdraw.h"
#include "core/sim/situationkeys.h"
#include "core/sound/soundengine.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginecontrolv1.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "engine/texturecache.h"
#include "platform/profile.h"
#include "platform/testing/temp_folder.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/languageinfo.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/plannerlayers.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace {

namespace fs = std::filesystem;

// These backslash paths go to the profile functions, while the fixture's own streams open
// "system/zyl.ini". Both spellings must reach the same file under the current folder, or a test
// would write one file and check another.
constexpr const char* kZyl = ".\\system\\zyl.ini";
constexpr const char* kRender = ".\\system\\render.ini";

// One render.ini key with its place in the file, the value expected when the file is absent, and
// the global that must receive it. The table of these rows also tells the snapshot which render
// globals to save.
struct RenderKey {
    const char* section;
    const char* key;
    int defaultValue;
    int* global;
};

// The key maxTextures256_565 stands in three sections and fills three different globals, so a row
// is identified by section and key together. A new render key needs a row here, and the expected
// line count of 18 in the test for an absent file must then rise with it.
const RenderKey kRenderKeys[] = {
    {"Textures", "maxTextures32", 0, &maxTextures32},
    {"Textures", "maxTextures64", 16, &maxTextures64},
    {"Textures", "maxTextures64_565", 16, &maxTextures64_565},
    {"Textures", "maxTextures128", 64, &maxTextures128},
    {"Textures", "maxTextures128_565", 999, &maxTextures128_565},
    {"Textures", "maxTextures256", 20, &maxTextures256},
    {"Textures", "maxTextures256_565", 32, &maxTextures256_565},
    {"Textures", "maxTextures512", 8, &maxTextures512},
    {"Textures", "maxTextures512_565", 0, &maxTextures512_565},
    {"Textures", "maxTextures1024", 1, &maxTextures1024},
    {"Textures", "mipMapFlag", 896, &mipMapFlag},
    {"NonAGP", "maxTextures256_565", 0, &maxTextures256_565NonAGP},
    {"AGP", "maxTextures256_565", 0, &maxTextures256_565AGP},
    {"Graphics", "premultiplyColorAndAlpha", 0, &premultiplyColorAndAlpha},
    {"Graphics", "allowAutoMipMapping", 0, &allowAutoMipMapping},
    {"Graphics", "directTextureFlag", 0, &directTextureFlag},
    {"Graphics", "mipLevelCount", 20, &mipLevelCount},
    {"Graphics", "vertexIndexFormat", 1, &vertexIndexFormat},
};

// Every global the settings files set, saved when a test starts and put back when it ends.
class SettingsSnapshot {
public:
    // The values loadGlobalSettings sets come from the program's own list, so a setting added to
    // that list is covered without a change here. The render globals are added from the table
    // above. For the sound engine only the pointer is saved, not the state of the object it points
    // to.
    SettingsSnapshot() {
        for (const SSettingStorage& s : globalSettingStorage()) save(s.address, s.size);
        for (const RenderKey& k : kRenderKeys) save(k.global, sizeof *k.global);
        save(&gFlightSoundEngine, sizeof gFlightSoundEngine);
    }
    // Copies raw bytes back over the globals, which suits plain numbers, character arrays and
    // pointers but not types that own memory. All copies were taken before the test ran, so the
    // order of restoring makes no difference.
    ~SettingsSnapshot() {
        for (const Saved& s : saved_) std::memcpy(s.address, s.bytes.data(), s.bytes.size());
    }
    // A copy would restore the same globals a second time when it is destroyed, possibly over
    // values changed since, so copying is ruled out.
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

private:
    // The string serves as a byte buffer. Its length is given explicitly, so zero bytes inside an
    // integer or after a short text are kept.
    struct Saved {
        void* address;
        std::string bytes;
    };
    void save(void* address, std::size_t size) {
        saved_.push_back({address, std::string(static_cast<const char*>(address), size)});
    }
    std::vector<Saved> saved_;
};

// Each test runs in a program folder of its own with an empty "system" folder, and leaves
// the settings as it found them.
class SettingsTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the relative path "system" already lies in
    // the temporary folder.
    void SetUp() override { fs::create_directories("system"); }

    // Replaces the whole file; nothing of an earlier content remains. Binary mode keeps the "\r\n"
    // line ends exactly as given, and the temporary stream closes the file at the end of the
    // statement, before a load can follow.
    static void putZyl(const std::string& bytes) { std::ofstream("system/zyl.ini", std::ios::binary) << bytes; }
    // Returns the bytes unchanged, or an empty string when the file cannot be opened.
    static std::string fileText(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The odd fallback shows up in a failure message as a missing key, where 0 could pass for a
    // stored value. The cast makes the result signed, so that a pitch of -90 compares as -90.
    static int intIn(const char* file, const char* section, const char* key, int fallback = -12345) {
        return static_cast<int>(platform::getPrivateProfileInt(section, key, fallback, file));
    }
    // Reads a key as text without going through the settings code. A missing key gives "<absent>",
    // which the tests compare against to prove that a key was not written. The buffer has room for
    // the longest flags text, 1023 characters and the terminator.
    static std::string textIn(const char* file, const char* section, const char* key) {
        char buffer[1100];
        platform::getPrivateProfileString(section, key, "<absent>", buffer, sizeof buffer, file);
        return buffer;
    }

    // The order of these three members matters. The globals are saved first, then the folder is
    // made, then it becomes the current one. Destruction runs backwards, so the test leaves the
    // folder before it goes away, and the globals are restored last.
    SettingsSnapshot settings_;
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
};

// ---- render.ini ----

TEST_F(SettingsTest, AWholeNumberSettingIsFoundByItsSectionAndKey) {
    // The result is compared as an address: the caller gets the global itself and can change the
    // setting through it, not a copy of its value.
    EXPECT_EQ(integerSetting(kIniSim, "autoMixture"), &autoMixture);
    EXPECT_EQ(integerSetting(kIniSim, "ignoreEngineIce"), &ignoreEngineIce);
    EXPECT_EQ(integerSetting(kIniUi, "allowMultipleMaps"), &allowMultipleMaps) << "with a default of its own";
    // The section is part of the lookup. autoMixture exists, but under SIM, so asking for it under
    // Graphics gives null.
    EXPECT_EQ(integerSetting(kIniGraphics, "autoMixture"), nullptr) << "another section";
    // NullZone is a float although the file stores it as a whole number, so handing out an int
    // pointer to it would be wrong; null is expected.
    EXPECT_EQ(integerSetting(kIniSim, "NullZone"), nullptr) << "not a whole number";
    EXPECT_EQ(integerSetting(kIniSim, "noSuchKey"), nullptr);
}

TEST_F(SettingsTest, AbsentRenderFileIsCreatedWithEveryKeyAndDefault) {
    // Loading is enough to create the file; no save call follows. The loop checks both sides of
    // each row, the global and the number on disk.
    loadRenderSettings();
    ASSERT_TRUE(fs::exists("system/render.ini"));
    for (const RenderKey& k : kRenderKeys) {
        SCOPED_TRACE(std::string(k.section) + "." + k.key);
        EXPECT_EQ(*k.global, k.defaultValue);
        EXPECT_EQ(intIn(kRender, k.section, k.key), k.defaultValue);
    }
    std::istringstream lines(fileText("system/render.ini"));
    int keyLines = 0;
    // Each comparison adds 1 for a line with "=" and 0 for a section heading or blank line.
    // Together with the loop above, a total of 18 proves that the file holds the table's keys and
    // no others.
    for (std::string line; std::getline(lines, line);) keyLines += line.find('=') != std::string::npos;
    EXPECT_EQ(keyLines, 18);
    // After the render settings are loaded the accessors must address zyl.ini, since they all use
    // this one file name.
    EXPECT_STREQ(settingsFileName, kZyl);
}

// Shows that the minimum belongs to the single key, not to its name. In Textures
// maxTextures256_565=5 rises to 32, while the same key keeps 7 in NonAGP and 9 in AGP.
// maxTextures512=100 lies above its minimum and stays.
TEST_F(SettingsTest, RenderValuesBelowTheirMinimumAreRaisedAndWrittenBack) {
    std::ofstream("system/render.ini", std::ios::binary)
        << "[Textures]\r\nmaxTextures128=10\r\nmaxTextures64=-1\r\nmaxTextures32=-4\r\nmaxTextures256_565=5\r\n"
           "maxTextures1024=0\r\nmaxTextures512=100\r\n[NonAGP]\r\nmaxTextures256_565=7\r\n"
           "[AGP]\r\nmaxTextures256_565=9\r\n";
    loadRenderSettings();
    EXPECT_EQ(maxTextures128, 64);
    EXPECT_EQ(maxTextures64, 16);
    EXPECT_EQ(maxTextures32, -4);  // no minimum
    EXPECT_EQ(maxTextures256_565, 32);
    EXPECT_EQ(maxTextures1024, 1);
    EXPECT_EQ(maxTextures512, 100);
    EXPECT_EQ(maxTextures256_565NonAGP, 7);
    EXPECT_EQ(maxTextures256_565AGP, 9);
    // Reads the file again to show that loadRenderSettings itself stored the raised values: 10 has
    // become 64 on disk.
    EXPECT_EQ(intIn(kRender, "Textures", "maxTextures128"), 64);
    EXPECT_EQ(intIn(kRender, "Textures", "maxTextures256_565"), 32);
    EXPECT_EQ(intIn(kRender, "NonAGP", "maxTextures256_565"), 7);
    EXPECT_EQ(intIn(kRender, "AGP", "maxTextures256_565"), 9);
}

// ---- zyl.ini: conversions ----

TEST_F(SettingsTest, PercentKeysAreClampedFractions) {
    // The three values cover both ends and the middle: 150 is cut to 100 percent and gives 1.0, -5
    // is raised to 0, and 30 gives 0.3. The fourth key is left out on purpose.
    putZyl("[Graphics]\r\nlightScalarNight=150\r\nlightScalarDay=-5\r\nlightScalarDusk=30\r\n");
    // Must be set before the load, because an absent key takes the global's current value as its
    // default.
    lightScalarDawn = 0.5f;
    loadGlobalSettings();
    EXPECT_EQ(lightScalarNight, 1.0f);
    EXPECT_EQ(lightScalarDay, 0.0f);
    // Compared with a tolerance because 0.3 has no exact float form; the clamped ends 0 and 1 are
    // exact.
    EXPECT_FLOAT_EQ(lightScalarDusk, 0.3f);
    EXPECT_EQ(lightScalarDawn, 0.5f);  // absent: keeps its value
    saveGlobalSettings();
    // The save writes the clamped value, so the 150 in the file is replaced by 100.
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarNight"), 100);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDay"), 0);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDusk"), 30);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDawn"), 50);
}

TEST_F(SettingsTest, ScaledKeysSurviveEveryRoundTrip) {
    // Truncating value x 100 after the x 0.01 on reading would lower many settings each exit.
    const char* const percentKeys[] = {"lightScalarDusk", "lightScalarDawn", "lightScalarNight", "lightScalarDay",
                                       "runwayLightDistanceFadeMaxRatio"};
    // The 21 rounds step the pitch from -90 to 90 degrees by 9. The five percent keys take 5 *
    // round + k, so round 3 tests 15 to 19, and all rounds together reach each whole percent from
    // 0 to 100. In the last round the cap holds the sums 100 to 104 at 100.
    for (int round = 0; round <= 20; ++round) {
        const int degrees = -90 + 9 * round;
        std::string file = "[Graphics]\r\nuserHeadPitch=" + std::to_string(degrees) + "\r\n";
        for (int k = 0; k < 5; ++k)
            file += std::string(percentKeys[k]) + "=" + std::to_string(std::min(100, 5 * round + k)) + "\r\n";
        putZyl(file);
        loadGlobalSettings();
        saveGlobalSettings();
        SCOPED_TRACE(file);
        EXPECT_EQ(intIn(kZyl, "Graphics", "userHeadPitch"), degrees);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(intIn(kZyl, "Graphics", percentKeys[k]), std::min(100, 5 * round + k));
    }
    // The last round left 90 degrees in the file, so the global must hold about 1.5708 radians.
    EXPECT_NEAR(userHeadPitch, 90 * 3.14159265 / 180, 1e-6);
}

// Covers the keys whose file form differs from the global: whole feet, decimal texts and NullZone
// in units of 1/65536, where 8192 / 65536 = 0.125.
TEST_F(SettingsTest, FileUnitsConvertOnReadAndWrite) {
    putZyl(
        "[Graphics]\r\nmarkingTotalFadeOutDistance=100\r\nmaxUserVisibility=30\r\n"
        "lightIntensityRAIL=0.75\r\nlightIntensityVASI=\r\nlightIntensityREIL=junk\r\n"
        "[SIM]\r\nNullZone=8192\r\n");
    lightIntensityVASI = 3.0f;
    loadGlobalSettings();
    EXPECT_EQ(markingTotalFadeOutDistance, 100.0f);
    // The square has no key of its own. The load derives it from the distance, 100 * 100 = 10000,
    // so the two cannot drift apart after a load.
    EXPECT_EQ(markingTotalFadeOutDistanceSquared, 10000.0f);
    EXPECT_EQ(maxUserVisibility, 30.0f);
    EXPECT_EQ(NullZone, 0.125f);
    EXPECT_EQ(lightIntensityRAIL, 0.75f);
    EXPECT_EQ(lightIntensityVASI, 3.0f);  // empty text keeps the value
    EXPECT_EQ(lightIntensityREIL, 0.0f);  // no number converts to 0
    NullZone = 0.075f;
    saveGlobalSettings();
    // 0.075 * 65536 is 4915.2, and the file gets the whole number 4915.
    EXPECT_EQ(intIn(kZyl, "SIM", "NullZone"), 4915);
    EXPECT_EQ(textIn(kZyl, "Graphics", "lightIntensityRAIL"), "0.750000");
    // This key is not in the file above, so the save writes the value the program starts with, in
    // six decimals. The check therefore depends on earlier tests having restored the globals.
    EXPECT_EQ(textIn(kZyl, "Graphics", "lightIntensityTaxiway"), "0.125000");
    EXPECT_EQ(intIn(kZyl, "Graphics", "markingTotalFadeOutDistance"), 100);
}

TEST_F(SettingsTest, IntegerKeysTakeTheLeadingNumber) {
    // The first value has text after its number and gives 250. The second has no number at all and
    // gives 0, not the old value, because the key is present. Only a missing key, like
    // gaugeDetail, leaves the global alone.
    putZyl("[SIM]\r\nblackBoxBufferSize=250 entries\r\nautoMixture=off\r\n[Game]\r\nsuspendOnTaskSwitch=0\r\n");
    gaugeDetail = 1;
    loadGlobalSettings();
    EXPECT_EQ(blackBoxBufferSize, 250);
    EXPECT_EQ(autoMixture, 0);
    EXPECT_EQ(gaugeDetail, 1);
    EXPECT_EQ(suspendOnTaskSwitch, 0);
    suspendOnTaskSwitch = 1;
}

// The first mixture lever to prepare brings the setting to a ratio it can hold, and the
// settings file keeps that ratio from then on.
TEST_F(SettingsTest, TheNormalisedAutoMixtureIsSavedBack) {
    struct Case {
        const char* setting;
        int saved;
    };
    // Each case loads the setting, lets a new mixture control prepare its messages, and only then
    // saves. prepareMessages changes the global, so saving before it would write the raw 1 or 25
    // instead of 15 or 19. Zero stays zero.
    for (const Case& c : {Case{"1", 15}, Case{"25", 19}, Case{"0", 0}}) {
        putZyl(std::string("[SIM]\r\nautoMixture=") + c.setting + "\r\n");
        loadGlobalSettings();
        CMixtureControlV1 mixture;
        mixture.prepareMessages();
        saveGlobalSettings();
        EXPECT_EQ(intIn(kZyl, "SIM", "autoMixture"), c.saved) << c.setting;
    }
}

TEST_F(SettingsTest, SceneryDetailGoesThroughTheSceneryManager) {
    putZyl("[Graphics]\r\nsceneryDetailLevel=2\r\n");
    loadGlobalSettings();
    EXPECT_EQ(sceneryDetailLevel, 2);
    // The level is changed through the scenery function, not by assigning the global, and the
    // following save must pick up the new value.
    setSceneryDetailLevel(5);
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "Graphics", "sceneryDetailLevel"), 5);
}

// ---- overlay flags ----

TEST_F(SettingsTest, OverlayTextsSetOnlyTheFlagsTheyCover) {
    // All flags start at 1 so that an untouched flag can be told from one set to 0. The empty text
    // covers no flag, so none may change.
    for (auto& f : overlayState) f = 1;
    putZyl("[UI]\r\noverlayState=\r\n");
    loadGlobalSettings();
    for (auto f : overlayState) EXPECT_EQ(f, 1);

    // Each character sets the flag at its own position. "10" reaches flags 0 and 1 only. In "1x01"
    // the "x" counts as 0, which is seen at index 1 because that flag was 1 before the load.
    putZyl("[UI]\r\noverlayState=10\r\nairportOverlays=1x01\r\n");
    for (auto& f : airportOverlays) f = 1;
    loadGlobalSettings();
    EXPECT_EQ(overlayState[0], 1);
    EXPECT_EQ(overlayState[1], 0);
    for (int i = 2; i < kLayerCount; ++i) EXPECT_EQ(overlayState[i], 1);
    EXPECT_EQ(airportOverlays[0], 1);
    EXPECT_EQ(airportOverlays[1], 0);
    EXPECT_EQ(airportOverlays[2], 0);
    EXPECT_EQ(airportOverlays[3], 1);
    EXPECT_EQ(airportOverlays[24], 1);

    // Flag 1 was cleared by the load and flag 13 is cleared here, which gives "1", "0", eleven
    // ones and a final "0". A save writes the full length, 14 and 25 characters, even where the
    // loaded text was shorter.
    overlayState[13] = 0;
    saveGlobalSettings();
    EXPECT_EQ(textIn(kZyl, "UI", "overlayState"), "10111111111110");
    EXPECT_EQ(textIn(kZyl, "UI", "airportOverlays").size(), 25u);
}

TEST_F(SettingsTest, SeparateOverlayFlagsKeepTheirOwnDefaults) {
    // Each absent flag keeps its own value rather than inheriting the key read before it.
    navaidOverlaysVOR = 1;
    // The flags are given mixed values because neither all zeros nor all ones would show a value
    // carried over from another key. The 13 and the 5 in the file are the numbers that might be
    // carried over.
    navaidOverlaysNDB = 0;
    waypointOverlaysOther = 0;
    putZyl("[SIM]\r\nunitsSpeed=13\r\n[UI]\r\nairportOverlaysMilitary=5\r\n");
    loadGlobalSettings();
    // The flag is reduced to 0 or 1 on reading, so the stored 5 becomes 1, and the save below
    // writes 1 over the 5.
    EXPECT_EQ(airportOverlaysMilitary, 1);
    EXPECT_EQ(navaidOverlaysVOR, 1);
    EXPECT_EQ(navaidOverlaysNDB, 0);
    EXPECT_EQ(waypointOverlaysOther, 0);
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "UI", "airportOverlaysMilitary"), 1);
}

TEST_F(SettingsTest, TheCameraZoomsAreTheCamerasOwn) {
    putZyl(
        "[Graphics]\r\nexteriorCamZoom=24576\r\ninteriorCamZoom=36864\r\nminCameraZoom=4096\r\n"
        "maxCameraZoom=53248\r\n");
    loadGlobalSettings();
    // The load writes straight into the camera's static members, so there is no second copy to
    // keep in step.
    EXPECT_EQ(CCamera::exteriorCamZoom, 24576);
    EXPECT_EQ(CCamera::interiorCamZoom, 36864);
    EXPECT_EQ(CCamera::minCameraZoom, 4096);
    EXPECT_EQ(CCamera::maxCameraZoom, 53248);
    CCamera::exteriorCamZoom = 0x7000;  // as a zoom step leaves it
    saveGlobalSettings();
    // 0x7000 is 28672, and it is stored as a whole number like the loaded ones.
    EXPECT_EQ(intIn(kZyl, "Graphics", "exteriorCamZoom"), 0x7000);
}

TEST_F(SettingsTest, FlagsTextIsCappedAt1023) {
    // Holds nearly twice the limit, so the cap and not the array ends the text. Flags past the
    // first 1023 are dropped without an error.
    std::uint8_t many[2000];
    std::memset(many, 1, sizeof many);
    writeIniFlags("UI", "many", many, 2000);
    EXPECT_EQ(textIn(kZyl, "UI", "many"), std::string(1023, '1'));
}

// ---- what is written ----

TEST_F(SettingsTest, KeysThatAreNeverWrittenKeepTheUsersEdit) {
    // Both keys are read, but only the second is written. After both globals are set to 0, the
    // file must still say 1 for the first and say 0 for the second.
    putZyl("[UI]\r\nshowIntroDialog=1\r\naskUserForGraphicSettings=1\r\n");
    loadGlobalSettings();
    EXPECT_EQ(showIntroDialog, 1);
    showIntroDialog = 0;
    askUserForGraphicSettings = 0;
    // Moves a read-only setting to another value before the save, so its absence from the file
    // cannot be explained by a save that only writes changes.
    textureCacheSize = 1024;
    // Set by hand because the expected 500 below would otherwise depend on which tests ran before
    // this one.
    desiredMinPossibleVisibility = 500.0f;  // a globe made by another test lowers it to 100
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "UI", "showIntroDialog"), 1);
    EXPECT_EQ(intIn(kZyl, "UI", "askUserForGraphicSettings"), 0);
    // The whole text is searched for the name followed by "=", so the keys must be missing from
    // all sections, not just from the one they are read from.
    const std::string written = fileText("system/zyl.ini");
    for (const char* key : {"textureCacheSize", "fogConstantR", "windMode", "unitsSpeed", "slaveRudderToAileron",
                            "useOSCursors", "multiplayerName", "logbookFile", "videoCardSetup"})
        EXPECT_EQ(written.find(std::string(key) + "="), std::string::npos) << key;
    EXPECT_EQ(intIn(kZyl, "Graphics", "desiredMinPossibleVisibility"), 500);
    EXPECT_EQ(intIn(kZyl, "Graphics", "desiredMaxPossibleVisibility"), 316800);
    textureCacheSize = 512;
    showIntroDialog = 0;
    askUserForGraphicSettings = 1;
}

// ---- every key ----

struct FileKey {
    // Rows of one section must stay together in the table, because the test that builds a file
    // from it starts a new heading whenever this text changes.
    const char* section;
    const char* key;
    // Saved text is compared character by character, so a written key's value must be spelled as a
    // save spells it, for example "1.250000" for a decimal. It must also survive the load
    // unchanged: a percent above 100 would be clamped and fail. Numbers that differ between
    // neighbouring rows reveal a key bound to the wrong global.
    const char* value;  // in the file's units; read-only keys hold their defaults
    // False means that the key must be missing after a save into an empty place, even though the
    // load reads it.
    bool written;
};

// Every key of the file with its section, and whether the program writes it back.
const FileKey kFileKeys[] = {
    {"Game", "suspendOnTaskSwitch", "1001", true},
    {"Sound", "atcVolumeControl", "1002", true},
    {"Sound", "useEngineSounds", "1003", true},
    {"Sound", "useAircraftSounds", "1004", true},
    {"Sound", "useCockpitSounds", "1005", true},
    {"Sound", "useEnvironmentSounds", "1006", true},
    {"Sound", "useATCSounds", "1007", true},
    {"Sound", "useVoiceChat", "1008", true},
    {"Graphics", "textureCacheSize", "512", false},
    {"Graphics", "gamePIXX", "1004", true},
    {"Graphics", "gamePIXY", "1005", true},
    {"Graphics", "gameBitsPerPixel", "1006", true},
    {"Graphics", "autoFullScreen", "1007", true},
    {"Graphics", "useDirect3D", "1008", true},
    {"Graphics", "airShadowFlag", "1009", true},
    {"Graphics", "flatShadeFlag", "1010", true},
    {"Graphics", "filterFlag", "1011", true},
    {"Graphics", "useAGPFlag", "1012", true},
    {"Graphics", "ditherFlag", "1013", true},
    {"Graphics", "useLensFlare", "1014", true},
    {"Graphics", "environmentMap", "1015", true},
    {"Graphics", "rendererVideoCard", "1016", true},
    {"Graphics", "textureDetailThreshold", "1017", true},
    {"Graphics", "exteriorCamZoom", "1018", true},
    {"Graphics", "interiorCamZoom", "1019", true},
    {"Graphics", "useNightLights", "1020", true},
    {"Graphics", "limitTaxiwayPavementDistance", "1021", true},
    {"Graphics", "detailTileMinimumPixels", "1022", true},
    {"Graphics", "detailTileAutoDisable", "1023", true},
    {"Graphics", "fogConstantR", "192", false},
    {"Graphics", "fogConstantG", "218", false},
    {"Graphics", "fogConstantB", "234", false},
    {"Graphics", "popBuildingsIntoView", "1027", true},
    {"Graphics", "popBuildingsTolerance", "1028", true},
    {"Graphics", "taxiwayTileRepeat", "1029", true},
    {"Graphics", "highDetailRadius", "1030", true},
    {"Graphics", "medDetailRadius", "1031", true},
    {"Graphics", "animateWater", "1032", true},
    {"Graphics", "minCameraZoom", "1033", true},
    {"Graphics", "maxCameraZoom", "1034", true},
    {"Graphics", "movieSizeX", "1035", true},
    {"Graphics", "movieSizeY", "1036", true},
    {"Graphics", "movieFPS", "1037", true},
    {"Graphics", "useEnvLighting", "1038", true},
    {"Graphics", "waterTransparency", "1039", true},
    {"Graphics", "waterTilingDensity", "1040", true},
    {"Graphics", "scatteredCloudCount", "1041", true},
    {"Graphics", "fewCloudCount", "1042", true},
    {"Graphics", "distanceHidingRadius", "1043", true},
    {"Graphics", "userHeadPitch", "-12", true},
    {"Graphics", "lightScalarDusk", "55", true},
    {"Graphics", "lightScalarDawn", "56", true},
    {"Graphics", "lightScalarNight", "57", true},
    {"Graphics", "lightScalarDay", "58", true},
    {"Graphics", "runwayLightDistanceFadeMinFeet", "1049", true},
    {"Graphics", "runwayLightDistanceFadeMaxFeet", "1050", true},
    {"Graphics", "runwayLightDistanceFadeMaxRatio", "61", true},
    {"Graphics", "lightIntensityStandard", "1.000000", true},
    {"Graphics", "lightIntensityCenterline", "1.250000", true},
    {"Graphics", "lightIntensityTouchdown", "1.500000", true},
    {"Graphics", "lightIntensityALSF", "1.750000", true},
    {"Graphics", "lightIntensityRAIL", "0.250000", true},
    {"Graphics", "lightIntensityVASI", "0.500000", true},
    {"Graphics", "lightIntensityREIL", "0.750000", true},
    {"Graphics", "lightIntensityTaxiway", "1.000000", true},
    {"Graphics", "viewableTaxiwayPavementDistance", "1060", true},
    {"Graphics", "viewableTaxiwayLightDistance", "1061", true},
    {"Graphics", "markingTotalFadeOutDistance", "1062", true},
    {"Graphics", "viewableTaxiwayHeight", "1063", true},
    {"Graphics", "viewableTaxiwayMarkingDistance", "1064", true},
    {"Graphics", "runwayLightFogPenetration", "1065", true},
    {"Graphics", "sceneryDetailLevel", "3", true},
    {"Graphics", "enableNightLights", "1067", true},
    {"Graphics", "randomlySwapSkies", "1068", true},
    {"Graphics", "maxUserVisibility", "1069", true},
    {"Graphics", "rendererDLLPath", "trende70", true},
    {"ATC", "showServiceNames", "1071", true},
    {"ATC", "showATCScrollingText", "1072", true},
    {"ATC", "forceLargeAirportsInList", "1073", true},
    {"Editors", "padComPort", "1074", true},
    {"Editors", "padBaudRate", "1075", true},
    {"Editors", "padBits", "1076", true},
    {"Editors", "padParity", "1077", true},
    {"Editors", "padStopBits", "1078", true},
    {"Editors", "editorSliceBitsPerPixel", "1079", true},
    {"SIM", "windMode", "1", false},
    {"SIM", "useStandardDay", "0", false},
    {"SIM", "limitAirspeed", "1", false},
    {"SIM", "useRollSAS", "0", false},
    {"SIM", "usePitchSAS", "0", false},
    {"SIM", "useYawSAS", "0", false},
    {"SIM", "recordBlackBoxToDisk", "0", false},
    {"SIM", "blackBoxBufferSize", "1087", true},
    {"SIM", "allowDLLFiles", "1088", true},
    {"SIM", "bypassSlowDrawing", "0", false},
    {"SIM", "logEventMessageErrors", "0", false},
    {"SIM", "disableWeatherRadar", "0", false},
    {"SIM", "disableVisualFx", "0", false},
    {"SIM", "debugKeyedParts", "0", false},
    {"SIM", "windDefaultSpeed", "1094", true},
    {"SIM", "windDefaultGusts", "1095", true},
    {"SIM", "windDefaultHeading", "1096", true},
    {"SIM", "unitsFeet", "1", false},
    {"SIM", "unitsInch", "3", false},
    {"SIM", "unitsVolume", "5", false},
    {"SIM", "unitsTemp", "7", false},
    {"SIM", "unitsPressure", "19", false},
    {"SIM", "unitsSpeed", "13", false},
    {"SIM", "finiteFuel", "1103", true},
    {"SIM", "finiteBatteryLife", "1104", true},
    {"SIM", "exaggeratedControls", "1105", true},
    {"SIM", "autoMixture", "1106", true},
    {"SIM", "useClouds", "1107", true},
    {"SIM", "objectCollisions", "1108", true},
    {"SIM", "QuickStarts", "1109", true},
    {"SIM", "noGyroDrift", "1110", true},
    {"SIM", "minFrameRate", "1111", true},
    {"SIM", "ignoreSlickness", "1112", true},
    {"SIM", "gaugeDetail", "1113", true},
    {"SIM", "numDynamicScenery", "1114", true},
    {"SIM", "numBirdFlocksPerQuadTile", "1115", true},
    {"SIM", "loadDefaultSceneryModels", "1116", true},
    {"SIM", "useDebugPrint", "1117", true},
    {"SIM", "useATCLog", "1118", true},
    {"SIM", "batteryDrainGainTimes10k", "1119", true},
    {"SIM", "percentOfWindOnGround", "1120", true},
    {"SIM", "enableIcingMessage", "1121", true},
    {"SIM", "drawMessageBoxes", "1122", true},
    {"SIM", "noPfactor", "1123", true},
    {"SIM", "noPropTorque", "1124", true},
    {"SIM", "noRotorTorque", "1125", true},
    {"SIM", "noRotorSideForce", "1126", true},
    {"SIM", "noRotorTranslationalLift", "1127", true},
    {"SIM", "noRotorTranslationalRoll", "1128", true},
    {"SIM", "noRotorDensityEffects", "1129", true},
    {"SIM", "noRotorGyroEffects", "1130", true},
    {"SIM", "noRotorSettlingEffect", "1131", true},
    {"SIM", "noRotorGroundEffect", "1132", true},
    {"SIM", "rotorDamperAdjust", "1133", true},
    {"SIM", "rotorHoverAdjust", "1134", true},
    {"SIM", "rotorVisualMethod", "1", false},
    {"SIM", "coupleAirbrakeToBrake", "1136", true},
    {"SIM", "slaveRudderToAileron", "-1", false},
    {"SIM", "ignoreRotorIcing", "1138", true},
    {"SIM", "ignorePropIce", "1139", true},
    {"SIM", "ignoreEngineIce", "1140", true},
    {"SIM", "ignoreWingIce", "1141", true},
    {"SIM", "ignorePitotIce", "1142", true},
    {"SIM", "autoRevive", "1143", true},
    {"SIM", "ignoreWheelDamage", "1144", true},
    {"SIM", "ignorePropDamage", "1145", true},
    {"SIM", "ignoreRotorDamage", "1146", true},
    {"SIM", "ignoreWingDamage", "1147", true},
    {"SIM", "ignoreEngineDamage", "1148", true},
    {"SIM", "wheelDetectionMode", "1149", true},
    {"SIM", "ignoreTurbulence", "1150", true},
    {"SIM", "distanceCompressionUpdateFuel", "1151", true},
    {"SIM", "distanceCompressionUpdateTime", "1152", true},
    {"SIM", "useFactoryATC", "1153", true},
    {"SIM", "ignoreSlopeWind", "1154", true},
    {"SIM", "ignoreFuelGrade", "1155", true},
    {"SIM", "rudderSteer", "1156", true},
    {"SIM", "aileronSteer", "1157", true},
    {"SIM", "turnAnticipationPeriod", "1158", true},
    {"SIM", "NullZone", "8192", true},
    {"UI", "overlayState", "01101001100101", true},
    {"UI", "airportOverlays", "1011001110001111000011111", true},
    {"UI", "airportOverlaysMilitary", "0", true},
    {"UI", "navaidOverlaysVOR", "1", true},
    {"UI", "navaidOverlaysNDB", "0", true},
    {"UI", "navaidOverlaysVORDME", "1", true},
    {"UI", "navaidOverlaysNDBDME", "0", true},
    {"UI", "waypointOverlaysNamed", "1", true},
    {"UI", "waypointOverlaysNDB", "0", true},
    {"UI", "waypointOverlaysOther", "1", true},
    {"UI", "showOverlayPalette", "1170", true},
    {"UI", "showModePalette", "1171", true},
    {"UI", "showInfoPalette", "1172", true},
    {"UI", "useOSCursors", "0", false},
    {"UI", "useOSWindows", "0", false},
    {"UI", "useOSMenus", "0", false},
    {"UI", "allowHiddenMenubar", "1", false},
    {"UI", "minimizeFPChecklist", "1177", true},
    {"UI", "minimizeNavLog", "1178", true},
    {"UI", "allowMultipleMaps", "1179", true},
    {"UI", "allowDebugInfo", "1180", true},
    {"UI", "allowSkyTweaker", "1181", true},
    {"UI", "firstRun", "1182", true},
    {"UI", "userVRAMSetting", "1183", true},
    {"UI", "alwaysCreateVehicle", "1184", true},
    {"UI", "saveGlobalWeather", "1185", true},
    {"UI", "askUserForGraphicSettings", "1186", true},
    {"UI", "showIntroDialog", "0", false},
    {"UI", "defaultSearchCountry", "tdefau188", true},
    {"UI", "defaultSearchState", "tdefau189", true},
    {"UI", "startupOptions", "1190", true},
    {"UI", "startupAircraft", "tstart191", true},
    {"UI", "startupAirport", "tstart192", true},
    {"UI", "startupRunway", "tstart193", true},
    {"UI", "startupRunwayEnd", "tstart194", true},
    {"UI", "startupEngine", "1195", true},
    {"UI", "autoShowMOTD", "1196", true},
    {"UI", "language", "tlangu197", true},
    {"UI", "searchPodFilesFirst", "1198", true},
    {"UI", "searchOtherDrives", "1199", true},
    {"UI", "multiplayerName", "", false},
    {"UI", "logbookFile", "", false},
    {"UI", "videoCardSetup", "", false},
    {"UI", "useSpeechRecognition", "1203", true},
    {"Cockpit", "mouseScrollingEnabled", "1204", true},
    {"Cockpit", "autoStretchMainWindow", "1205", true},
    {"Cockpit", "forceFullWidthMainWindow", "1206", true},
    {"Cockpit", "useIFRPanels", "1207", true},
    {"Cockpit", "drawCockpitArrows", "1208", true},
    {"VectorWindow", "vectorWindowShowRoseButtons", "1209", true},
    {"VectorWindow", "vectorWindowShowZoomButtons", "1210", true},
    {"VectorWindow", "vectorWindowDrawAirport", "1211", true},
    {"VectorWindow", "vectorWindowDrawVOR", "1212", true},
    {"VectorWindow", "vectorWindowDrawNDB", "1213", true},
    {"VectorWindow", "vectorWindowDrawAirportName", "1214", true},
    {"VectorWindow", "vectorWindowDrawAirportIdentifier", "1215", true},
    {"VectorWindow", "vectorWindowDawVORName", "1216", true},
    {"VectorWindow", "vectorWindowDrawVORIdentifier", "1217", true},
    {"VectorWindow", "vectorWindowDrawVORFrequency", "1218", true},
    {"VectorWindow", "vectorWindowDrawNDBName", "1219", true},
    {"VectorWindow", "vectorWindowDrawNDBIdentifier", "1220", true},
    {"VectorWindow", "vectorWindowDrawLabels", "1221", true},
    {"VectorWindow", "vectorWindowDrawCompassPlate", "1222", true},
    {"VectorWindow", "vectorWindowDrawCursorInformation", "1223", true},
    {"VectorWindow", "vectorWindowDrawCursorDistance", "1224", true},
    {"VectorWindow", "vectorWindowDrawCursorBearingTo", "1225", true},
    {"VectorWindow", "vectorWindowDrawCursorRadialFrom", "1226", true},
    {"VectorWindow", "vectorWindowDrawTime", "1227", true},
    {"VectorWindow", "vectorWindowDrawDate", "1228", true},
    {"VectorWindow", "vectorWindowDrawSpeed", "1229", true},
    {"VectorWindow", "vectorWindowDrawAltitude", "1230", true},
    {"VectorWindow", "vectorWindowDrawViewDistance", "1231", true},
    {"VectorWindow", "vectorWindowDrawLatLon", "1232", true},
    {"VectorWindow", "vectorWindowGraphicsMode", "1233", true},
    {"VectorWindow", "vectorWindowBackgroundMode", "1234", true},
    {"VectorWindow", "vectorWindowDistanceMeasurementMode", "1235", true},
    {"VectorWindow", "vectorWindowCompassPlateFadeState", "1236", true},
    {"Windows", "mainWinXPos", "1237", true},
    {"Windows", "mainWinYPos", "1238", true},
    {"Windows", "mainWinXSize", "1239", true},
    {"Windows", "mainWinYSize", "1240", true},
};

TEST_F(SettingsTest, EveryKeyIsReadFromItsSectionAndWrittenBackUnlessReadOnly) {
    // Keep the settings as they are, to put them back at the end.
    saveGlobalSettings();
    // This text holds only the keys that are written. The read-only settings are put back by the
    // fixture's snapshot.
    const std::string before = fileText("system/zyl.ini");

    std::string file;
    const char* section = "";
    for (const FileKey& k : kFileKeys) {
        // The assignment inside the expression remembers the new section while its name goes into
        // the heading, so one heading is made for each run of rows with the same section.
        if (std::strcmp(section, k.section) != 0) file += "[" + std::string(section = k.section) + "]\r\n";
        file += std::string(k.key) + "=" + k.value + "\r\n";
    }
    putZyl(file);
    loadGlobalSettings();
    // Without the old file, whatever stands in the new one was put there by this save. Left in
    // place, it would keep the read-only keys and make them look written.
    fs::remove("system/zyl.ini");
    saveGlobalSettings();
    const std::string saved = fileText("system/zyl.ini");

    int writtenKeys = 0;
    for (const FileKey& k : kFileKeys) {
        SCOPED_TRACE(std::string(k.section) + "." + k.key);
        // One comparison covers both kinds of row: the same text for a written key, "<absent>" for
        // a read-only one.
        EXPECT_EQ(textIn(kZyl, k.section, k.key), k.written ? k.value : "<absent>");
        writtenKeys += k.written;
    }
    // The table has 246 rows, of which 32 are read-only. Whoever adds a written key has to raise
    // this number too.
    EXPECT_EQ(writtenKeys, 214);
    // besides them only the weather's two visibility limits
    std::istringstream lines(saved);
    int keyLines = 0;
    for (std::string line; std::getline(lines, line);) keyLines += line.find('=') != std::string::npos;
    // Catches a key that is saved but missing from the table: 214 written rows and the two
    // visibility limits make 216 lines with "=".
    EXPECT_EQ(keyLines, writtenKeys + 2);

    putZyl(before);
    loadGlobalSettings();
}

// A sample whose number is stored as it is, without scaling or clamping, so the same integer can
// be expected in the file and in the global.
struct IntSetting {
    const char* section;
    const char* key;
    int* global;
};

TEST_F(SettingsTest, SavedSettingsReadBackWhole) {
    const IntSetting samples[] = {
        {"Game", "suspendOnTaskSwitch", &suspendOnTaskSwitch},
        {"Sound", "atcVolumeControl", &atcVolumeControl},
        {"Graphics", "gamePIXX", &gamePIXX},
        {"ATC", "forceLargeAirportsInList", &forceLargeAirportsInList},
        {"Editors", "padBaudRate", &padBaudRate},
        {"SIM", "turnAnticipationPeriod", &turnAnticipationPeriod},
        {"UI", "startupOptions", &startupOptions},
        {"Cockpit", "useIFRPanels", &useIFRPanels},
        {"VectorWindow", "vectorWindowDawVORName", &vectorWindowDawVORName},
        {"VectorWindow", "vectorWindowDistanceMeasurementMode", &vectorWindowDistanceMeasurementMode},
    };
    // Keeps the old values for the loop at the end, which puts each one back after its checks.
    int saved[std::size(samples)];
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        saved[i] = *samples[i].global;
        *samples[i].global = 1000 + static_cast<int>(i);
    }
    std::snprintf(startupAirport, sizeof startupAirport, "%s", "KSFO");
    std::snprintf(language, sizeof language, "%s", "Deutsch");

    saveGlobalSettings();
    // The globals are overwritten and the two texts emptied between save and load, so that the
    // values found afterwards can only have come from the file.
    for (std::size_t i = 0; i < std::size(samples); ++i) *samples[i].global = -1;
    startupAirport[0] = 0;
    language[0] = 0;
    loadGlobalSettings();

    for (std::size_t i = 0; i < std::size(samples); ++i) {
        SCOPED_TRACE(samples[i].key);
        EXPECT_EQ(intIn(kZyl, samples[i].section, samples[i].key), 1000 + static_cast<int>(i));
        EXPECT_EQ(*samples[i].global, 1000 + static_cast<int>(i));
        *samples[i].global = saved[i];
    }
    EXPECT_STREQ(startupAirport, "KSFO");
    EXPECT_STREQ(language, "Deutsch");
    startupAirport[0] = 0;
    language[0] = 0;
}

// A save that cannot be made is said, naming the file; what stands in the file's place is
// left as it was.
TEST_F(SettingsTest, ASaveThatFailsIsSaidNamingTheFile) {
    // Two things that a save must not replace. The folder has another one inside it, so it is not
    // even empty. The pipe would make a plain open for reading wait for a writer, so a save that
    // simply opened it would hang the test.
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain pointer. An ASSERT that fails inside one
        // leaves only the lambda, and the test goes on.
        void (*place)();
    } cases[] = {
        {"a folder", [] { fs::create_directories("system/zyl.ini/inside"); }},
        {"a pipe", [] { ASSERT_EQ(mkfifo("system/zyl.ini", 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        // The type is noted before the save and compared after it, which shows that the folder or
        // pipe was not swapped for a regular file.
        const auto type = fs::status("system/zyl.ini").type();
        // The message goes to stderr, so it is captured around the save alone. The captured text
        // is also printed when the check fails.
        testing::internal::CaptureStderr();
        saveGlobalSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(".\\system\\zyl.ini could not be saved"), std::string::npos) << said;
        EXPECT_EQ(fs::status("system/zyl.ini").type(), type);
        // Clears the place for the next case; a plain remove would fail on the folder because it
        // is not empty.
        fs::remove_all("system/zyl.ini");
    }
    // Saved where nothing stands in the way, nothing is said.
    testing::internal::CaptureStderr();
    // The last case has removed its obstacle, so this save creates the file anew and must stay
    // silent.
    saveGlobalSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_regular_file("system/zyl.ini"));
}

// The main window the user moved and sized comes back where it was in the next run; a file
// without the rectangle leaves the window over the whole screen.
TEST_F(SettingsTest, TheMainWindowsRectangleComesBackFromTheFile) {
    ScopedUiFrame frame{640, 480};
    // With -1 in all four globals and no keys in the file, the window must come up covering the
    // whole screen, which isPartial reports as false.
    mainWinXPos = mainWinYPos = mainWinXSize = mainWinYSize = -1;
    putZyl("[Windows]\r\n");
    loadGlobalSettings();
    {
        // The window is gone before the settings are saved, so its rectangle has to reach the
        // globals and outlive the object.
        CMainWindow window;
        EXPECT_FALSE(window.isPartial());
        window.setPosition(40, 32);
        window.setSize(300, 200);
    }
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "Windows", "mainWinXPos"), 40);
    EXPECT_EQ(intIn(kZyl, "Windows", "mainWinYSize"), 200);

    // Wipes what the first window left in memory. Without this the second window could get its
    // place from the globals even if the load did nothing.
    mainWinXPos = mainWinYPos = mainWinXSize = mainWinYSize = -1;
    loadGlobalSettings();
    // Nothing is set on this window: it takes the loaded rectangle when it is constructed, so the
    // load has to come first.
    CMainWindow window;
    EXPECT_EQ(window.x, 40);
    EXPECT_EQ(window.y, 32);
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.height, 200);
}

// An empty or missing start-up text keeps the one the program starts with; a stored one wins.
TEST_F(SettingsTest, AnEmptyStartupTextKeepsTheProgramsChoice) {
    // Three texts for three cases: the aircraft key is present but empty, the airport key is
    // missing, and the runway end has a stored value. Only the last may change, from 28R to 06.
    std::snprintf(startupAircraft, sizeof startupAircraft, "%s", "zylhawk.nfo");
    std::snprintf(startupAirport, sizeof startupAirport, "%s", "US10802");
    std::snprintf(startupRunwayEnd, sizeof startupRunwayEnd, "%s", "28R");
    putZyl("[UI]\r\nstartupAircraft=\r\nstartupRunwayEnd=06\r\n");
    loadGlobalSettings();
    EXPECT_STREQ(startupAircraft, "zylhawk.nfo");
    EXPECT_STREQ(startupAirport, "US10802");
    EXPECT_STREQ(startupRunwayEnd, "06");
}

// Stands in for the program's sound engine and touches no file. It only notes the file and section
// it is handed, joined by "|", so that one comparison checks both.
class RecordingSoundEngine : public CFlightSoundEngine {
public:
    void loadSettings(const char* file, const char* section) override { loaded = std::string(file) + "|" + section; }
    void saveSettings(const char* file, const char* section) override { saved = std::string(file) + "|" + section; }
    std::string loaded, saved;
};

TEST_F(SettingsTest, TheFlightSoundEngineKeepsItsOwnKeysInTheSameFile) {
    RecordingSoundEngine engine;
    // The program's engine goes back before the test body ends. The fixture would restore the
    // pointer only after the local engine is destroyed, leaving it dangling in between.
    CFlightSoundEngine* const programEngine = gFlightSoundEngine;
    gFlightSoundEngine = &engine;
    loadGlobalSettings();
    saveGlobalSettings();
    gFlightSoundEngine = programEngine;
    EXPECT_EQ(engine.loaded, std::string(kZyl) + "|Sound");
    EXPECT_EQ(engine.saved, std::string(kZyl) + "|Sound");
}

// Counts what happens to system/zyl.ini: opens (reads) and renames onto it (replacements).
class FileWatch {
public:
    // The folder is watched, not the file, because a watch on the file would stay with the old one
    // when a new file is renamed over it. Non-blocking mode lets count() stop when no events are
    // left instead of waiting for more.
    FileWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, "system", IN_OPEN | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWatch() { close(fd_); }
    // Empties the event queue and reports what happened since the watch began or since the last
    // call. Events wait in the queue until then, so calling it after the load or save is enough. A
    // file opened for writing counts among the opens as well.
    void count(int& opens, int& replacements, int& writtenInPlace) {
        opens = replacements = writtenInPlace = 0;
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas(inotify_event) char buffer[1 << 16];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // An event about the folder itself has no name, hence the length check before the
                // comparison. Other names in the folder, such as a temporary file, are not
                // counted.
                if (e->len && std::strcmp(e->name, "zyl.ini") == 0) {
                    opens += (e->mask & IN_OPEN) != 0;
                    replacements += (e->mask & IN_MOVED_TO) != 0;
                    writtenInPlace += (e->mask & IN_CLOSE_WRITE) != 0;
                }
                // Events vary in size: the fixed part is followed by len bytes of name with its
                // padding. Stepping by the fixed size alone would land inside a name.
                p += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int fd_;
};

TEST_F(SettingsTest, LoadReadsTheFileOnceAndSaveWritesItOnceWhole) {
    saveGlobalSettings();
    const std::string saved = fileText("system/zyl.ini");
    // every value changed, so that a save has every written key to rewrite
    std::string changed;
    std::size_t from = 0;
    // Copies everything up to and including each "=", headings too, and puts 12345 in place of the
    // value, so "gamePIXX=800" becomes "gamePIXX=12345". The search resumes after the line's
    // newline, so each key line has to end with one.
    for (std::size_t at; (at = saved.find('=', from)) != std::string::npos; from = saved.find('\n', at) + 1)
        changed.append(saved, from, at + 1 - from).append("12345\r\n");
    putZyl(changed);

    int opens, replacements, inPlace;
    {
        // Created after putZyl and destroyed before the next one, so the test's own writing is not
        // counted.
        FileWatch watch;
        loadGlobalSettings();
        watch.count(opens, replacements, inPlace);
    }
    // One open for all keys together: a load that opened the file for each key would give
    // hundreds. The value of gamePIXX below shows that this single read really delivered the
    // contents.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(replacements + inPlace, 0);
    EXPECT_EQ(gamePIXX, 12345);

    // Brings the globals back to the saved values and then puts the changed file under them, so
    // that memory and disk differ when the save starts.
    putZyl(saved);
    loadGlobalSettings();
    putZyl(changed);
    {
        FileWatch watch;
        saveGlobalSettings();
        watch.count(opens, replacements, inPlace);
    }
    EXPECT_EQ(opens, 1);
    // The new file arrives by a single rename and is never written in place, so a reader finds
    // either the old or the new contents, not half of them. The comparison below checks that the
    // result matches the first save byte for byte.
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(inPlace, 0);
    EXPECT_EQ(fileText("system/zyl.ini"), saved);

    {
        FileWatch watch;
        saveGlobalSettings();  // nothing changed: nothing written
        watch.count(opens, replacements, inPlace);
    }
    // Opens are left out of this check, since a save may have to read the file to find that
    // nothing differs.
    EXPECT_EQ(replacements + inPlace, 0);
}

TEST_F(SettingsTest, EachLoadSeesTheFileAsItIsThen) {
    // "800" and "900" have the same length, so a load that kept the old contents because size and
    // time looked unchanged would still give 800.
    putZyl("[Graphics]\r\ngamePIXX=800\r\n");
    loadGlobalSettings();
    EXPECT_EQ(gamePIXX, 800);
    // the same size, and quite possibly the same time stamp
    putZyl("[Graphics]\r\ngamePIXX=900\r\n");
    loadGlobalSettings();
    EXPECT_EQ(gamePIXX, 900);
    gamePIXX = 640;
}

TEST_F(SettingsTest, AccessorsUseTheCurrentValueAsDefault) {
    putZyl("[Windows]\r\nmainWinXPos=40\r\nname=Cessna\r\n");
    // The two numbers differ from the file and from each other. x must take 40 from the file,
    // while y has no key there and must keep its 9.
    int x = 7, y = 9;
    readIniInt("Windows", "mainWinXPos", &x);
    readIniInt("Windows", "mainWinYPos", &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 9);
    // Four bytes leave room for three letters and the terminator, so the stored name is cut to
    // "Ces".
    char text[4] = "old";
    // Unlike the integer accessor, the text accessor does not keep the old contents: a missing key
    // empties the buffer. A caller with a default of its own has to set it after the call.
    readIniText("Windows", "missing", text, sizeof text);
    EXPECT_STREQ(text, "");
    readIniText("Windows", "name", text, sizeof text);
    EXPECT_STREQ(text, "Ces");
    // Adds the key that was missing above, while the next call replaces a value that is already
    // there; both must be on disk without a call to saveGlobalSettings.
    writeIniInt("Windows", "mainWinYPos", &y);
    writeIniText("Windows", "name", "Piper");
    EXPECT_EQ(intIn(kZyl, "Windows", "mainWinYPos"), 9);
    EXPECT_EQ(textIn(kZyl, "Windows", "name"), "Piper");
}

}  // namespace
