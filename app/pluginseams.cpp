#include "app/pluginseams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/objectseams.h"
#include "app/settings.h"
#include "core/input/controls.h"
#include "core/input/inputplugins.h"
#include "core/object/instance.h"
#include "engine/filefuncs.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "core/sim/datablockstore.h"
#include "sdk/datablock.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi_settings.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

namespace {

// Whether pluginsBeginFrame locked the frame, so pluginsIdle unlocks it.
bool pluginFrameLocked = false;

CStreamableObject* createPluginObjectByTags(std::uint32_t category, std::uint32_t classTag) {
    if (!dllManager) return nullptr;
    char family[5];
    char type[5];
    tagToString(category, family);
    tagToString(classTag, type);
    SDLLObject* record = nullptr;
    return dllManager->createObject(family, type, &record);
}

// The keys and the EPIC card's events go to the loaded plug-ins.
class CPluginInput final : public CInputPlugins {
public:
    void keyPressed(std::uint32_t code, std::uint32_t modifiers) override {
        if (dllManager) dllManager->keyPressed(static_cast<std::int32_t>(code), static_cast<std::int32_t>(modifiers));
    }
    int keyIntercept(std::uint32_t code, std::uint32_t modifiers) override {
        return dllManager
                   ? dllManager->keyIntercept(static_cast<std::int32_t>(code), static_cast<std::int32_t>(modifiers))
                   : 0;
    }
    void epicEvent(std::uint8_t type, const std::uint8_t* data, int) override {
        if (dllManager) dllManager->epicEvent(type, const_cast<std::uint8_t*>(data));
    }
} pluginInput;

// The settings file's whole-number variable of a section named as the file names it.
// The plug-ins' setting entries store into the settings table's own variables.
class CPluginSettings : public CHostSettings {
public:
    int* settingVariable(const char* section, const char* key) override {
        if (!section || !key) return nullptr;
        for (int i = 0; i < kIniSectionCount; ++i)
            if (std::strcmp(iniSectionNames[i], section) == 0) return integerSetting(static_cast<IniSection>(i), key);
        return nullptr;
    }
};
CPluginSettings pluginSettings;

}  // namespace

void pluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name) {
    if (!dllManager) return;
    const SDLLPosition corner1{southWest.latitude, southWest.longitude, southWest.altitude};
    const SDLLPosition corner2{northEast.latitude, northEast.longitude, northEast.altitude};
    dllManager->generateTileScenery(corner1, corner2, name);
}

// The plug-ins rewrite the name within the capacity the interface promises them; the caller's
// text gets what fits its own.
void pluginMetarFilter(char* fileName, std::size_t capacity) {
    if (!dllManager) return;
    char name[ZYL_METAR_NAME_CAPACITY] = {};
    std::snprintf(name, sizeof name, "%s", fileName);
    dllManager->filterMetar(name);
    std::snprintf(fileName, capacity, "%s", name);
}

void installPluginSeams() {
    programObjectParts().pluginObjects = &createPluginObjectByTags;
    useProgramObjectWorld();
    setInputPlugins(&pluginInput);
    setDataBlockMaker(&sdkDataBlockMaker());
    setHostSettings(&pluginSettings);
}

void removePluginSeams() {
    programObjectParts().pluginObjects = nullptr;
    setInputPlugins(nullptr);
    setDataBlockMaker(nullptr);
    setHostSettings(nullptr);
}

std::vector<std::string> globalScriptNames() {
    std::vector<std::string> names;
    // "*.py?" as a Windows directory search reads it: its last '?' may match nothing, so
    // "x.py" is listed beside "x.pyc"
    for (const char* pattern : {"modules\\scripts\\global\\*.py", "modules\\scripts\\global\\*.py?"}) {
        CFileFinder finder;
        for (bool found = finder.start(pattern); found; found = finder.open()) {
            if (finder.attributes & kFileFolder) continue;
            std::string name = finder.foundName;
            const std::size_t dot = name.find_last_of('.');
            if (dot != std::string::npos) name.resize(dot);
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void createPluginManager() {
    if (dllManager) return;
    dllManager = new CDLLManager;
    dllManager->scanPlugins(allowDLLFiles != 0);
    // the settings were read before the manager existed
    dllManager->readIniFile();
    for (const std::string& name : globalScriptNames()) {
        char script[kMaxPath];
        std::snprintf(script, sizeof script, "%s%s", name.c_str(), ".py");
        dllManager->runScript(script, nullptr, 0);
    }
}

void destroyPluginManager() {
    if (!dllManager) return;
    dllManager->deleteAllFiles();
    delete dllManager;
    dllManager = nullptr;
}

void pluginsBeginFrame() {
    if (!dllManager) return;
    // plug-ins may draw into the frame from their frame calls
    if (ySize > 0 && rowTable[0] && !pluginFrameLocked) pluginFrameLocked = CMini3D::lockFrame() != 0;
    dllManager->beginFrame();
}

void pluginsIdle(float seconds) {
    if (dllManager) dllManager->idle(seconds);
    if (pluginFrameLocked) {
        CMini3D::unlockFrame();
        pluginFrameLocked = false;
    }
}
