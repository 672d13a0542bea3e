#include "sdk/hostapi.h"

#include <algorithm>
#include <cstring>

#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/weather/precipitation.h"
#include "support/stringsb.h"
#include "sdk/hostapi_pluginwindows.h"
#include "sdk/hostapi_surfaces.h"
#include "sdk/include/zylsdk_entries.h"

ZylHostEntry hostApi[ZYL_HOST_API_ENTRIES] = {};

extern "C" {
void zylHostSetRainTextures(const char* names) { setRainTextureNames(names); }
void zylHostSetSnowTextures(const char* name) { setSnowTextureName(name); }
}

void fillHostApi(ZylHostEntry* table) {
    std::fill(table, table + ZYL_HOST_API_ENTRIES, nullptr);
    fillRecordEntries(table);
    fillWorldObjectEntries(table);
    fillMathEntries(table);
    fillNavigationEntries(table);
    fillFlightPlanEntries(table);
    fillObjectStateEntries(table);
    fillSceneEntries(table);
    fillObjectLoadEntries(table);
    fillKeyEntries(table);
    fillVehicleEntries(table);
    fillAlertEntries(table);
    fillSystemEntries(table);
    fillRadioEntries(table);
    fillSurfaceEntries(table);
    fillPluginWindowEntries(table);
    fillSimControlEntries(table);
    fillWindowEntries(table);
    fillWidgetValueEntries(table);
    fillWidgetListEntries(table);
    fillDataBlockEntries(table);
    // Streams, sound and input, camera and panel, plug-in subsystems.
    fillStreamEntries(table);
    fillSoundEntries(table);
    fillCameraEntries(table);
    fillDependentEntries(table);
    table[kHostSetRainTextures] = reinterpret_cast<ZylHostEntry>(zylHostSetRainTextures);
    table[kHostSetSnowTextures] = reinterpret_cast<ZylHostEntry>(zylHostSetSnowTextures);
    fillSkyEntries(table);
    fillSettingEntries(table);
    fillDamageEntries(table);
    fillSceneryEntries(table);
    fillRadioMapEntries(table);
    fillModelEntries(table);
}

CModelObject* firstModelNamed(const char* name) {
    if (!name || !situation || !situation->allObjects) return nullptr;
    const StringSB wanted(name);
    CWorldObjectList& objects = *situation->allObjects;
    for (std::uint32_t i = 1; i <= objects.count(); ++i) {
        auto* model = dynamic_cast<CModelObject*>(objects.at(i));
        if (model && model->getName() == wanted) return model;
    }
    return nullptr;
}

bool copyHostText(char* buffer, std::int32_t size, const char* text) {
    if (!buffer || size <= 0) return false;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (text) std::strncpy(buffer, text, static_cast<std::size_t>(size) - 1);
    return true;
}
