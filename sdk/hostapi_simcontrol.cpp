// Host API entries 310 to 333 (less 311 and 319) and 355: the weather at a point, named objects,
// regions, circles and airports, pause and slew, replayed keys, the exterior camera, gauges,
// the simulator's own floating windows by type or id, and the vector map's zoom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cockpit/framework/cockpitmanager.h"
#include "cockpit/framework/cockpitwindow.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/airport.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/modelobject.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/vehicle.h"
#include "sdk/hostapi.h"
#include "sdk/hostapi_pluginwindows.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"
#include "ui/gps/gpswindow.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/checklistwindow.h"
#include "ui/windows/floatingviews.h"

namespace {

// A region holds at most this many corners.
constexpr int kMaxRegionNodes = 6;
// The gestalt bit of objects that have cockpits, checklists and vector maps.
constexpr std::uint32_t kBuiltInWindowGestalt = 0x20000000;

SPosition controlPosition(const SDLLPosition& p) { return makePosition(p.latitude, p.longitude, p.altitude); }

// The user vehicle, or the slew object while slewing.
CModelObject* controlledObject() {
    if (!situation) return nullptr;
    if (situation->isSlewing()) return situation->getSlewObject();
    return dynamic_cast<CModelObject*>(gCurrentObject);
}

CCockpitManager* currentCockpitManager() {
    auto* vehicle = dynamic_cast<CVehicle*>(gCurrentObject);
    return vehicle ? dynamic_cast<CCockpitManager*>(vehicle->cockpitManager()) : nullptr;
}

void tagText(std::int32_t tag, char (&text)[5]) { tagToString(static_cast<std::uint32_t>(tag), text); }

// A key's first four characters as a four-character tag, spaces after a shorter key.
std::uint32_t airportKeyTag(const StringSB& key) {
    char four[4] = {' ', ' ', ' ', ' '};
    std::memcpy(four, key.text(), std::min<std::size_t>(std::strlen(key.text()), 4));
    return makeTag(four[0], four[1], four[2], four[3]);
}

// Even-odd crossing test in arc-seconds, longitudes taken relative to the point so a region
// over the date line works.
bool insideRegion(const SPosition& point, const SPosition* corners, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double yi = corners[i].latitude, yj = corners[j].latitude;
        const double xi = wrapLongitude(corners[i].longitude.value - point.longitude.value);
        const double xj = wrapLongitude(corners[j].longitude.value - point.longitude.value);
        if ((yi > point.latitude) == (yj > point.latitude)) continue;
        const double crossing = xi + (point.latitude - yi) * (xj - xi) / (yj - yi);
        if (crossing > 0.0) inside = !inside;
    }
    return inside;
}

// The window id of a built-in type; 0 outside 1 to 7, and for the cockpit window, which the
// situation does not list.
const char* builtInWindowId(std::int32_t type) {
    switch (type) {
        case 1:
            return "cvwn";
        case 2:
            return "mvwn";
        case 3:
            return "ehnd";
        case 4:
            return "clst";
        case 5:
            return "gpsw";
        case 7:
            return "axis";
        default:
            return nullptr;
    }
}

CCockpitWindow* firstCockpitWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CCockpitWindow*>(child)) return window;
    return nullptr;
}

bool currentObjectHasBuiltInWindows() {
    return gCurrentObject && gCurrentObject->testGestalt(kBuiltInWindowGestalt) != 0;
}

template <class View>
void openFloatingView(View* view, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    view->setPosition(x, y);
    view->setSize(width, height);
    situation->addWindow(view, false, false);
}

}  // namespace

extern "C" {

void zylHostGetWeather(const SDLLPosition* position, SWeather* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    if (position) fillHostWeather(out, controlPosition(*position));
}

std::int32_t zylHostPositionFromNamedObject(const char* name, SDLLPosition* out) {
    const CModelObject* model = out ? firstModelNamed(name) : nullptr;
    if (!model) return 0;
    const SPosition& at = model->position();
    *out = SDLLPosition{at.latitude, at.longitude.value, at.altitude};
    return 1;
}

SDLLPosition* zylHostMakePosition(SDLLPosition* out, const char* latitude, const char* longitude, float altitude) {
    if (!out) return out;
    SPosition made;
    made.setFromText(StringSB(latitude ? latitude : ""), StringSB(longitude ? longitude : ""), altitude);
    *out = SDLLPosition{made.latitude, made.longitude.value, made.altitude};
    return out;
}

// A seventh corner is a plug-in's fault: it answers outside rather than ending the program.
std::int32_t zylHostPointInPolygon(const SDLLPosition* position, const SDLLRegionNode* first) {
    if (!position) return 0;
    SPosition corners[kMaxRegionNodes];
    int count = 0;
    for (const SDLLRegionNode* node = first; node; node = node->next) {
        if (count == kMaxRegionNodes) return 0;
        corners[count++] = controlPosition(node->position);
    }
    if (count < 3) return 0;
    return insideRegion(controlPosition(*position), corners, count) ? 1 : 0;
}

std::int32_t zylHostPointInCircle(const SDLLPosition* centre, const SDLLPosition* position, float radius) {
    if (!centre || !position) return 0;
    // The distance in the radius's own precision: a plug-in's radius equal to it is inside.
    const auto distance = static_cast<float>(greatCircleDistance(controlPosition(*centre), controlPosition(*position)));
    return distance > radius ? 0 : 1;
}

std::int32_t zylHostPointInAirportBounds(const SDLLPosition* position, std::int32_t airportKey) {
    if (!position || !gDBCache) return 0;
    CAirportIter walker(&gDBCache->airports);
    while (CAirport* airport = walker.getItem(true))
        if (airportKeyTag(airport->key) == static_cast<std::uint32_t>(airportKey))
            return airport->contains(controlPosition(*position)) ? 1 : 0;
    return 0;
}

void zylHostReservedEntry() {}

SDLLRegionNode* zylHostFreeNodeList(SDLLRegionNode* first) {
    while (first) {
        SDLLRegionNode* next = first->next;
        std::free(first);
        first = next;
    }
    return nullptr;
}

std::int32_t zylHostIsSlewing() { return situation && situation->isSlewing() ? 1 : 0; }
std::int32_t zylHostIsPaused() { return situation && situation->isPaused() ? 1 : 0; }

std::int32_t zylHostSetSlewing(std::int32_t on) {
    if (!situation) return 0;
    situation->setSlewing(on != 0);
    return situation->isSlewing() ? 1 : 0;
}

std::int32_t zylHostSetPaused(std::int32_t on) {
    if (!situation) return 0;
    situation->setPaused(on != 0);
    return situation->isPaused() ? 1 : 0;
}

void zylHostMimicKeystroke(const char* keyId) {
    if (!keyId || !keyManager || !controlEventManager) return;
    if (const CZylKey* key = keyManager->findKeyById(keyId)) controlEventManager->dispatchKeyId(makeTag(key->id()));
}

void zylHostPositionCamera(float first, float second, float third) {
    CModelObject* object = controlledObject();
    auto* camera = object ? dynamic_cast<CExteriorCam*>(object->currentCamera()) : nullptr;
    if (camera) camera->setPlacement(SPolar(third, first, second));
}

// The cockpit's highlight: style, colour and seconds (the third as a float's bits).
std::int32_t zylHostHiliteGauge(std::int32_t gaugeTag, std::int32_t first, std::int32_t second, std::int32_t third) {
    CCockpitManager* cockpit = currentCockpitManager();
    if (!cockpit) return 0;
    char id[5];
    tagText(gaugeTag, id);
    float seconds = 0.0f;
    std::memcpy(&seconds, &third, sizeof seconds);
    cockpit->indicateGauge(id, first, static_cast<std::uint32_t>(second), seconds);
    return 1;
}

std::int32_t zylHostScrollToGauge(std::int32_t gaugeTag) {
    CCockpitManager* cockpit = currentCockpitManager();
    if (!cockpit) return 0;
    char id[5];
    tagText(gaugeTag, id);
    cockpit->centreOnGauge(id, 0);
    return 1;
}

// The open vector window's zoom, 0 (widest) to 1. A plug-in's NaN is taken as 0: the clamp
// hands it back as it is, and no zoom step can be made of it.
void zylHostVectorMapZoom(float fraction) {
    if (std::isnan(fraction)) fraction = 0.0f;
    if (CVectorWindow* window = openVectorWindow()) window->setZoomFraction(std::clamp(fraction, 0.0f, 1.0f));
}

void zylHostOpenBuiltInWindow(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
    if (!situation) return;
    switch (type) {
        case 1:
            if (!situation->findWindow("cvwn"))
                openFloatingView(new CCameraViewWindow(situation->viewObject()), x, y, width, height);
            return;
        case 2:
            if (!situation->findWindow("mvwn")) openFloatingView(new CMapViewWindow, x, y, width, height);
            return;
        case 3:
            // Another one even while one is open: each window keeps its own options.
            if (desktop && currentObjectHasBuiltInWindows())
                if (auto* vehicle = dynamic_cast<CVehicle*>(gCurrentObject)) new CVectorWindow(vehicle);
            return;
        case 4:
            if (desktop && !findChecklistWindow() && currentObjectHasBuiltInWindows()) new CChecklistWindow;
            return;
        case 5:
            if (!openGPSWindow()) {
                toggleGPSWindow();
                if (CGPSWindow* gps = openGPSWindow()) gps->setPosition(0, 0);
            }
            return;
        case 6:
            // One cockpit window at a time, not another per call.
            if (desktop && !firstCockpitWindow() && currentObjectHasBuiltInWindows())
                if (auto* vehicle = dynamic_cast<CVehicle*>(gCurrentObject)) new CCockpitWindow(vehicle);
            return;
        case 7:
            return;
        default:
            // Any other value is a plug-in's window tag: its window with every style bit on.
            CreateDLLWindow(static_cast<std::uint32_t>(type), x, y, width, height, 63);
            return;
    }
}

void zylHostMoveWindowById(std::int32_t windowId, std::int32_t x, std::int32_t y) {
    char id[5];
    tagText(windowId, id);
    if (CManagedWindow* window = situation ? situation->findWindow(id) : nullptr) window->moveWindowTo(x, y);
}

void zylHostResizeWindowById(std::int32_t windowId, std::int32_t width, std::int32_t height) {
    char id[5];
    tagText(windowId, id);
    if (CManagedWindow* window = situation ? situation->findWindow(id) : nullptr) window->resizeTo(width, height);
}

// Types 4, 5 and 6 close the checklist, GPS and cockpit windows they open.
void zylHostCloseBuiltInWindow(std::int32_t typeOrId) {
    if (!situation) return;
    char id[5];
    if (typeOrId < 1 || typeOrId > 7) {
        tagText(typeOrId, id);
        situation->closeWindowsWithId(id);
        return;
    }
    if (const char* builtIn = builtInWindowId(typeOrId)) situation->closeWindowsWithId(builtIn);
    switch (typeOrId) {
        case 4:
            while (CChecklistWindow* window = findChecklistWindow()) delete window;
            return;
        case 5:
            while (CGPSWindow* window = openGPSWindow()) delete window;
            return;
        case 6:
            while (CCockpitWindow* window = firstCockpitWindow()) delete window;
            return;
        default:
            return;
    }
}

std::int32_t zylHostIsWindowIdOpen(std::int32_t windowId) {
    char id[5];
    tagText(windowId, id);
    return situation && situation->countWindowsWithId(id) > 0 ? 1 : 0;
}

void zylHostCloseAllWindows() {
    if (situation) situation->closeAllWindows();
}

}  // extern "C"

void fillSimControlEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostGetWeather, zylHostGetWeather);
    set(kHostPositionFromNamedObject, zylHostPositionFromNamedObject);
    set(kHostMakePosition, zylHostMakePosition);
    set(kHostPointInPolygon, zylHostPointInPolygon);
    set(kHostPointInCircle, zylHostPointInCircle);
    set(kHostPointInAirportBounds, zylHostPointInAirportBounds);
    set(kHostReservedEntry, zylHostReservedEntry);
    set(kHostFreeNodeList, zylHostFreeNodeList);
    set(kHostIsSlewing, zylHostIsSlewing);
    set(kHostIsPaused, zylHostIsPaused);
    set(kHostSetSlewing, zylHostSetSlewing);
    set(kHostSetPaused, zylHostSetPaused);
    set(kHostMimicKeystroke, zylHostMimicKeystroke);
    set(kHostPositionCamera, zylHostPositionCamera);
    set(kHostHiliteGauge, zylHostHiliteGauge);
    set(kHostScrollToGauge, zylHostScrollToGauge);
    set(kHostOpenBuiltInWindow, zylHostOpenBuiltInWindow);
    set(kHostVectorMapZoom, zylHostVectorMapZoom);
    set(kHostMoveWindowById, zylHostMoveWindowById);
    set(kHostResizeWindowById, zylHostResizeWindowById);
    set(kHostCloseBuiltInWindow, zylHostCloseBuiltInWindow);
    set(kHostIsWindowIdOpen, zylHostIsWindowIdOpen);
    set(kHostCloseAllWindows, zylHostCloseAllWindows);
}
