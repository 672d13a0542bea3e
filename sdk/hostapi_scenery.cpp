// Host API entries 522 to 524, 528, 534 to 536 and 543 to 546: the ground type, world objects
// in a box, scenery objects placed by plug-ins, the host version, the winds aloft, a file
// dialog's path and data files read through the host's file lookup.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectplaces.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/sceneryfile.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/filelookup.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/versiontext.h"

namespace {

SPosition sceneryPosition(const SDLLPosition& p) { return makePosition(p.latitude, p.longitude, p.altitude); }

// The streams entry 544 opened and 545 has not closed: only those are closed or read, so a
// handle word a plug-in keeps after closing reaches no closed stream.
std::set<std::FILE*>& openDataFiles() {
    static std::set<std::FILE*> files;
    return files;
}

std::FILE* openDataFile(void* const* handle) {
    if (!handle || !*handle) return nullptr;
    auto* file = static_cast<std::FILE*>(*handle);
    return openDataFiles().count(file) ? file : nullptr;
}

bool objectInBox(double latitude, double longitude, const SPosition& a, const SPosition& b) {
    if (latitude < a.latitude || latitude > b.latitude) return false;
    return wrapLongitude(longitude - a.longitude.value) >= 0.0 && wrapLongitude(b.longitude.value - longitude) >= 0.0;
}

}  // namespace

extern "C" {

std::int32_t zylHostGetGroundTypeAtPos(const SDLLPosition* position) {
    return position ? groundTypeAt(sceneryPosition(*position)) : 0;
}

// A is the south-west corner, B the north-east one; altitude is not compared and the edges count.
std::int32_t zylHostCountObjectsInBox(const SDLLPosition* a, const SDLLPosition* b) {
    if (!a || !b || !situation || !situation->allObjects) return 0;
    const SPosition southWest = sceneryPosition(*a), northEast = sceneryPosition(*b);
    // Kept between calls: most objects stand still from one call to the next.
    static CObjectPlaces places;
    return places.count(*situation->allObjects, [&](double latitude, double longitude) {
        return objectInBox(latitude, longitude, southWest, northEast);
    });
}

// The scenery manager owns the new object; the plug-in gets nothing back.
void zylHostAddSceneryObject(const SDLLPosition* position, const SDLLVector* orientation, const char* dayModel,
                             const char* nightModel, std::int32_t distanceLimited) {
    if (!position || !currentSceneryManager) return;
    auto* object = new CModelObject;
    object->setPosition(sceneryPosition(*position));
    if (orientation) object->setAngularPosition(SVector(orientation->x, orientation->y, orientation->z));
    object->setGestalt(gestalt::notSaved);
    object->setGestalt(gestalt::visible);
    object->clearGestalt(gestalt::proximity);
    object->clearGestalt(gestalt::castsShadow);
    if (distanceLimited) object->setGestalt(gestalt::distanceHidden);
    if (dayModel && *dayModel) object->loadModel(dayModel, makeTag("comp"), 0, 0);
    if (nightModel && *nightModel) object->loadNightModel(nightModel, makeTag("comp"), 0, 0);
    object->Prepare();
    object->setStateBits(CWorldObject::kStatePrepared);
    currentSceneryManager->addPluginObject(object);
}

void zylHostGetHostVersion(std::int32_t* major, std::int32_t* minor, std::int32_t* build) {
    if (major) *major = static_cast<std::int32_t>(kProgramVersion & 0xFF);
    if (minor) *minor = static_cast<std::int32_t>((kProgramVersion >> 8) & 0xFF);
    if (build) *build = static_cast<std::int32_t>(kProgramVersion >> 16);
}

// The status's layers keep the flag first; the plug-in's layout keeps it last.
void zylHostGetWindsAloft(SWindAloftLayer* layers) {
    if (!layers || !weather || !gCurrentObject) return;
    CWeatherStatus status;
    weather->getStatusAt(status, gCurrentObject->position());
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i) {
        const SWindsAloftLayer& from = status.windsAloft[i];
        layers[i].windHeading = from.heading;
        layers[i].windSpeed = from.speed;
        layers[i].gustSpeed = from.gust;
        layers[i].windFluctuates = from.varies ? 1 : 0;
    }
}

// Only the layers change; the flag byte is read as 0 or 1. Applied as SetWeather applies.
void zylHostSetWindsAloft(const SWindAloftLayer* layers) {
    if (!layers || !weather || !gCurrentObject) return;
    CWeatherStatus status;
    weather->getStatusAt(status, gCurrentObject->position());
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i) {
        SWindsAloftLayer& to = status.windsAloft[i];
        to.heading = layers[i].windHeading;
        to.speed = layers[i].windSpeed;
        to.gust = layers[i].gustSpeed;
        to.varies = layers[i].windFluctuates != 0;
    }
    weather->setWeatherAround(status, gCurrentObject->position(), 158400.0f, 316800.0f, 0, true);
}

// The whole buffer is zeroed; the path is cut to size - 1 characters.
void zylHostGetFilePath(std::int32_t windowId, char* buffer, std::int32_t size) {
    if (!buffer || size <= 0) return;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    CFileDialog* dialog = findWindowIn<CFileDialog>(desktop, static_cast<std::uint32_t>(windowId));
    if (!dialog) return;
    StringSB path;
    dialog->getChosenPath(path);
    std::strncpy(buffer, path.text(), static_cast<std::size_t>(size) - 1);
}

std::int32_t zylHostGetDataFileSize(const char* folder, const char* name) {
    return name ? getFileSize(folder, name) : -1;
}

std::int32_t zylHostOpenDataFile(const char* folder, const char* name, void** handle) {
    std::FILE* file = name ? openPodFileStream(folder, name, "rb") : nullptr;
    if (file) openDataFiles().insert(file);
    if (handle) *handle = file;
    return file ? 1 : 0;
}

// The plug-in's word keeps the handle; the stream is no longer one of ours.
void zylHostCloseDataFile(void** handle) {
    std::FILE* file = openDataFile(handle);
    if (!file) return;
    openDataFiles().erase(file);
    closePodFileStream(file);
}

// The count only for a whole block.
std::int32_t zylHostReadDataFile(void** handle, std::int32_t count, void* buffer) {
    std::FILE* file = openDataFile(handle);
    if (!file || !buffer || count <= 0) return 0;
    const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(count), file);
    return read == static_cast<std::size_t>(count) ? count : 0;
}

}  // extern "C"

void fillSceneryEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostGetGroundTypeAtPos, zylHostGetGroundTypeAtPos);
    set(kHostCountObjectsInBox, zylHostCountObjectsInBox);
    set(kHostAddSceneryObject, zylHostAddSceneryObject);
    set(kHostGetHostVersion, zylHostGetHostVersion);
    set(kHostGetWindsAloft, zylHostGetWindsAloft);
    set(kHostSetWindsAloft, zylHostSetWindsAloft);
    set(kHostGetFilePath, zylHostGetFilePath);
    set(kHostGetDataFileSize, zylHostGetDataFileSize);
    set(kHostOpenDataFile, zylHostOpenDataFile);
    set(kHostCloseDataFile, zylHostCloseDataFile);
    set(kHostReadDataFile, zylHostReadDataFile);
}
