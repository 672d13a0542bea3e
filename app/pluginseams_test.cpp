/*
 * Puts fixture libraries in a plug-in folder, drives the seams from the program's side and
 * compares the log of calls those libraries leave behind. A library has to be in the folder before
 * createPluginManager scans it, and the log is cleared after the scan where only the later calls
 * matter. The seams and the manager are program-wide state, so a test that installs or creates one
 * takes it down again before it ends. The settings test needs neither folder nor manager.
 */
#include "app/pluginseams.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "app/terrainseams.h"
#include "app/weatherseams.h"
#include "cockpit/framework/cockpit.h"
#include "core/object/instance.h"
#include "core/sim/modelobject.h"
#include "core/subsystems/aerocontrol.h"
#include "core/terrain/pluginscenery.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/terrainworld.h"
#include "core/weather/metarfilter.h"
#include "core/weather/weatherworld.h"
#include "sdk/hostapi_settings.h"
#include "sdk/testing/plugin_folder.h"
#include "support/tag.h"
#include "support/testing/scoped_seam.h"
#include "ui/atc/atcgoal.h"

TEST(PluginSeams, GlobalScriptsAreOfferedOnceEachInNameOrder) {
    plugintest::PluginFolder folder;
    folder.add("recorder");
    // Beta is written first so that name order can't come from creation order; alpha has two files
    // but may be offered once, and notes.txt doesn't match the pattern.
    for (const char* script : {"modules/scripts/global/beta.py", "modules/scripts/global/alpha.pyc",
                               "modules/scripts/global/alpha.py", "modules/scripts/global/notes.txt"})
        folder.folder().write(script, "#\n");
    // A directory whose name does match "*.py?" must still be left out.
    std::filesystem::create_directories(folder.folder() / "modules/scripts/global/folder.pyd");

    EXPECT_EQ(globalScriptNames(), (std::vector<std::string>{"alpha", "beta"}));
    createPluginManager();
    ASSERT_NE(dllManager, nullptr);
    EXPECT_EQ(folder.callsStartingWith("recorder DLLRunScript"),
              (std::vector<std::string>{"recorder DLLRunScript alpha.py - 0", "recorder DLLRunScript beta.py - 0"}));
    destroyPluginManager();
    EXPECT_EQ(dllManager, nullptr);
    EXPECT_EQ(folder.calls().back(), "recorder DLLKill");
}

TEST(PluginSeams, TheRegistryAsksThePluginsForPairsItHasNoClassFor) {
    plugintest::PluginFolder folder;
    folder.add("registrant");
    installPluginSeams();
    createPluginManager();
    folder.clearCalls();
    // Deleting null is harmless, so this holds whether or not the plug-in makes an object; what
    // counts is the logged question.
    delete createPluginObject(makeTag("gage"), makeTag("ZTST"));
    // The tags are logged in hex, first character in the highest byte: "gage" is 67 61 67 65.
    EXPECT_EQ(folder.callsStartingWith("registrant DLLInstantiate"),
              (std::vector<std::string>{"registrant DLLInstantiate 67616765 5a545354"}));
    destroyPluginManager();
    // without a manager nothing is asked
    folder.clearCalls();
    // The seams are still installed here, so the null answer comes from the missing manager.
    EXPECT_EQ(createPluginObject(makeTag("gage"), makeTag("ZTST")), nullptr);
    EXPECT_TRUE(folder.calls().empty());
    removePluginSeams();
}

// Through the terrain's and the weather's worlds, as the program installs them.
TEST(PluginSeams, SubTilesAndMetarFilesReachThePlugins) {
    plugintest::PluginFolder folder;
    folder.add("recorder");
    const ScopedSeam<CTerrainWorld> terrain(setTerrainWorld, &programTerrainWorld());
    const ScopedSeam<CWeatherWorld> weather(setWeatherWorld, &programWeatherWorld());
    installPluginSeams();
    createPluginManager();
    folder.clearCalls();
    SPosition southWest;
    southWest.latitude = 100;
    SPosition northEast;
    northEast.latitude = 200;
    generatePluginTileScenery(southWest, northEast, "0A1b2C3d45");
    // the recorder fills the whole 260 bytes it was promised; a smaller name keeps its end
    char name[16] = "METAR\\a.txt";
    filterMetarFile(name, sizeof name);
    // The tile's name is read as four two-digit hex numbers and two single digits: 0A is 10, 1b
    // 27, 2C 44, 3d 61, then 4 and 5.
    EXPECT_EQ(folder.calls(), (std::vector<std::string>{"recorder DLLGenerateTileScenery 100 200 10 27 44 61 4 5",
                                                        "recorder DLLFilterMetar METAR\\a.txt"}));
    // Sixteen bytes leave room for 15 characters and the terminating zero.
    EXPECT_EQ(std::string(name), std::string(15, 'M'));
    destroyPluginManager();
    removePluginSeams();
}

// The settings entries store where the settings file's variables live, found by section and key.
TEST(PluginSeams, PlugInsReachTheSettingVariablesByTheirSectionAndKey) {
    installPluginSeams();
    struct Case {
        const char* section;
        const char* key;
        // Null marks a pair that must not be found.
        const int* variable;
    };
    const Case cases[] = {
        {"SIM", "noPfactor", &noPfactor},
        {"SIM", "numDynamicScenery", &numDynamicScenery},
        {"ATC", "showServiceNames", &showServiceNames},
        {"Cockpit", "mouseScrollingEnabled", &mouseScrollingEnabled},
        {"Graphics", "airShadowFlag", &airShadowFlag},
        {"SIM", "ignoreEngineIce", &ignoreEngineIce},
        {"Graphics", "noPfactor", nullptr},
        {"Nowhere", "noPfactor", nullptr},
    };
    // Addresses are compared, not values; noPfactor under "Graphics" shows that a key counts only
    // in its own section.
    for (const Case& c : cases)
        EXPECT_EQ(hostSettings().settingVariable(c.section, c.key), c.variable) << c.section << " " << c.key;
    removePluginSeams();
    EXPECT_EQ(hostSettings().settingVariable("SIM", "noPfactor"), nullptr) << "removed, the silent store";
}
