#include "app/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sound/soundengine.h"
#include "core/terrain/scenerydetail.h"
#include "platform/profile.h"
#include "wincore/winmain.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kZyl = ".\\system\\zyl.ini";
constexpr const char* kRender = ".\\system\\render.ini";

// Each test runs in a program folder of its own with an empty "system" folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = fs::temp_directory_path() / ("zyl_settings_" + std::to_string(stamp));
        fs::create_directories(folder_ / "system");
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    static void putZyl(const std::string& bytes) { std::ofstream("system/zyl.ini", std::ios::binary) << bytes; }
    static std::string fileText(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static int intIn(const char* file, const char* section, const char* key, int fallback = -12345) {
        return static_cast<int>(platform::getPrivateProfileInt(section, key, fallback, file));
    }
    static std::string textIn(const char* file, const char* section, const char* key) {
        char buffer[1100];
        platform::getPrivateProfileString(section, key, "<absent>", buffer, sizeof buffer, file);
        return buffer;
    }

    fs::path previous_;
    fs::path folder_;
};

// ---- render.ini ----

struct RenderKey {
    const char* section;
    const char* key;
    int defaultValue;
    const int* global;
};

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

TEST_F(SettingsTest, AbsentRenderFileIsCreatedWithEveryKeyAndDefault) {
    loadRenderSettings();
    ASSERT_TRUE(fs::exists("system/render.ini"));
    for (const RenderKey& k : kRenderKeys) {
        SCOPED_TRACE(std::string(k.section) + "." + k.key);
        EXPECT_EQ(*k.global, k.defaultValue);
        EXPECT_EQ(intIn(kRender, k.section, k.key), k.defaultValue);
    }
    std::istringstream lines(fileText("system/render.ini"));
    int keyLines = 0;
    for (std::string line; std::getline(lines, line);) keyLines += line.find('=') != std::string::npos;
    EXPECT_EQ(keyLines, 18);
    EXPECT_STREQ(settingsFileName, kZyl);
}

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
    EXPECT_EQ(intIn(kRender, "Textures", "maxTextures128"), 64);
    EXPECT_EQ(intIn(kRender, "Textures", "maxTextures256_565"), 32);
    EXPECT_EQ(intIn(kRender, "NonAGP", "maxTextures256_565"), 7);
    EXPECT_EQ(intIn(kRender, "AGP", "maxTextures256_565"), 9);
}

// ---- zyl.ini: conversions ----

TEST_F(SettingsTest, PercentKeysAreClampedFractions) {
    putZyl("[Graphics]\r\nlightScalarNight=150\r\nlightScalarDay=-5\r\nlightScalarDusk=30\r\n");
    lightScalarDawn = 0.5f;
    loadGlobalSettings();
    EXPECT_EQ(lightScalarNight, 1.0f);
    EXPECT_EQ(lightScalarDay, 0.0f);
    EXPECT_FLOAT_EQ(lightScalarDusk, 0.3f);
    EXPECT_EQ(lightScalarDawn, 0.5f);  // absent: keeps its value
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarNight"), 100);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDay"), 0);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDusk"), 30);
    EXPECT_EQ(intIn(kZyl, "Graphics", "lightScalarDawn"), 50);
}

TEST_F(SettingsTest, ScaledKeysSurviveEveryRoundTrip) {
    // Truncating value x 100 after the x 0.01 on reading would lower many settings each exit.
    const char* const percentKeys[] = {"lightScalarDusk", "lightScalarDawn", "lightScalarNight", "lightScalarDay",
                                       "runwayLightDistanceFadeMaxRatio"};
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
    EXPECT_NEAR(userHeadPitch, 90 * 3.14159265 / 180, 1e-6);
}

TEST_F(SettingsTest, FileUnitsConvertOnReadAndWrite) {
    putZyl(
        "[Graphics]\r\nmarkingTotalFadeOutDistance=100\r\nmaxUserVisibility=30\r\n"
        "lightIntensityRAIL=0.75\r\nlightIntensityVASI=\r\nlightIntensityREIL=junk\r\n"
        "[SIM]\r\nNullZone=8192\r\n");
    lightIntensityVASI = 3.0f;
    loadGlobalSettings();
    EXPECT_EQ(markingTotalFadeOutDistance, 100.0f);
    EXPECT_EQ(markingTotalFadeOutDistanceSquared, 10000.0f);
    EXPECT_EQ(maxUserVisibility, 30.0f);
    EXPECT_EQ(NullZone, 0.125f);
    EXPECT_EQ(lightIntensityRAIL, 0.75f);
    EXPECT_EQ(lightIntensityVASI, 3.0f);  // empty text keeps the value
    EXPECT_EQ(lightIntensityREIL, 0.0f);  // no number converts to 0
    NullZone = 0.075f;
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "SIM", "NullZone"), 4915);
    EXPECT_EQ(textIn(kZyl, "Graphics", "lightIntensityRAIL"), "0.750000");
    EXPECT_EQ(textIn(kZyl, "Graphics", "lightIntensityTaxiway"), "0.125000");
    EXPECT_EQ(intIn(kZyl, "Graphics", "markingTotalFadeOutDistance"), 100);
}

TEST_F(SettingsTest, IntegerKeysTakeTheLeadingNumber) {
    putZyl("[SIM]\r\nblackBoxBufferSize=250 entries\r\nautoMixture=off\r\n[Game]\r\nsuspendOnTaskSwitch=0\r\n");
    gaugeDetail = 1;
    loadGlobalSettings();
    EXPECT_EQ(blackBoxBufferSize, 250);
    EXPECT_EQ(autoMixture, 0);
    EXPECT_EQ(gaugeDetail, 1);
    EXPECT_EQ(suspendOnTaskSwitch, 0);
    suspendOnTaskSwitch = 1;
}

TEST_F(SettingsTest, SceneryDetailGoesThroughTheSceneryManager) {
    putZyl("[Graphics]\r\nsceneryDetailLevel=2\r\n");
    loadGlobalSettings();
    EXPECT_EQ(sceneryDetailLevel, 2);
    setSceneryDetailLevel(5);
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "Graphics", "sceneryDetailLevel"), 5);
}

// ---- overlay flags ----

TEST_F(SettingsTest, OverlayTextsSetOnlyTheFlagsTheyCover) {
    for (auto& f : overlayState) f = 1;
    putZyl("[UI]\r\noverlayState=\r\n");
    loadGlobalSettings();
    for (auto f : overlayState) EXPECT_EQ(f, 1);

    putZyl("[UI]\r\noverlayState=10\r\nairportOverlays=1x01\r\n");
    for (auto& f : airportOverlays) f = 1;
    loadGlobalSettings();
    EXPECT_EQ(overlayState[0], 1);
    EXPECT_EQ(overlayState[1], 0);
    for (int i = 2; i < kOverlayStateCount; ++i) EXPECT_EQ(overlayState[i], 1);
    EXPECT_EQ(airportOverlays[0], 1);
    EXPECT_EQ(airportOverlays[1], 0);
    EXPECT_EQ(airportOverlays[2], 0);
    EXPECT_EQ(airportOverlays[3], 1);
    EXPECT_EQ(airportOverlays[24], 1);

    overlayState[13] = 0;
    saveGlobalSettings();
    EXPECT_EQ(textIn(kZyl, "UI", "overlayState"), "10111111111110");
    EXPECT_EQ(textIn(kZyl, "UI", "airportOverlays").size(), 25u);
}

TEST_F(SettingsTest, SeparateOverlayFlagsKeepTheirOwnDefaults) {
    // Each absent flag keeps its own value rather than inheriting the key read before it.
    navaidOverlaysVOR = 1;
    navaidOverlaysNDB = 0;
    waypointOverlaysOther = 0;
    putZyl("[SIM]\r\nunitsSpeed=13\r\n[UI]\r\nairportOverlaysMilitary=5\r\n");
    loadGlobalSettings();
    EXPECT_EQ(airportOverlaysMilitary, 1);
    EXPECT_EQ(navaidOverlaysVOR, 1);
    EXPECT_EQ(navaidOverlaysNDB, 0);
    EXPECT_EQ(waypointOverlaysOther, 0);
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "UI", "airportOverlaysMilitary"), 1);
}

TEST_F(SettingsTest, FlagsTextIsCappedAt1023) {
    std::uint8_t many[2000];
    std::memset(many, 1, sizeof many);
    writeIniFlags("UI", "many", many, 2000);
    EXPECT_EQ(textIn(kZyl, "UI", "many"), std::string(1023, '1'));
}

// ---- what is written ----

TEST_F(SettingsTest, KeysThatAreNeverWrittenKeepTheUsersEdit) {
    putZyl("[UI]\r\nshowIntroDialog=1\r\naskUserForGraphicSettings=1\r\n");
    loadGlobalSettings();
    EXPECT_EQ(showIntroDialog, 1);
    showIntroDialog = 0;
    askUserForGraphicSettings = 0;
    textureCacheSize = 1024;
    saveGlobalSettings();
    EXPECT_EQ(intIn(kZyl, "UI", "showIntroDialog"), 1);
    EXPECT_EQ(intIn(kZyl, "UI", "askUserForGraphicSettings"), 0);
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
    int saved[std::size(samples)];
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        saved[i] = *samples[i].global;
        *samples[i].global = 1000 + static_cast<int>(i);
    }
    std::snprintf(startupAirport, sizeof startupAirport, "%s", "KSFO");
    std::snprintf(language, sizeof language, "%s", "Deutsch");

    saveGlobalSettings();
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

class RecordingSoundEngine : public CFlightSoundEngine {
public:
    void loadSettings(const char* file, const char* section) override { loaded = std::string(file) + "|" + section; }
    void saveSettings(const char* file, const char* section) override { saved = std::string(file) + "|" + section; }
    std::string loaded, saved;
};

TEST_F(SettingsTest, TheFlightSoundEngineKeepsItsOwnKeysInTheSameFile) {
    RecordingSoundEngine engine;
    gFlightSoundEngine = &engine;
    loadGlobalSettings();
    saveGlobalSettings();
    gFlightSoundEngine = nullptr;
    EXPECT_EQ(engine.loaded, std::string(kZyl) + "|Sound");
    EXPECT_EQ(engine.saved, std::string(kZyl) + "|Sound");
}

TEST_F(SettingsTest, AccessorsUseTheCurrentValueAsDefault) {
    putZyl("[Windows]\r\nmainWinXPos=40\r\nname=Cessna\r\n");
    int x = 7, y = 9;
    readIniInt("Windows", "mainWinXPos", &x);
    readIniInt("Windows", "mainWinYPos", &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 9);
    char text[4] = "old";
    readIniText("Windows", "missing", text, sizeof text);
    EXPECT_STREQ(text, "");
    readIniText("Windows", "name", text, sizeof text);
    EXPECT_STREQ(text, "Ces");
    writeIniInt("Windows", "mainWinYPos", &y);
    writeIniText("Windows", "name", "Piper");
    EXPECT_EQ(intIn(kZyl, "Windows", "mainWinYPos"), 9);
    EXPECT_EQ(textIn(kZyl, "Windows", "name"), "Piper");
}

}  // namespace
