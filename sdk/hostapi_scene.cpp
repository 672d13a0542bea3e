// Host API entries 178 to 193: the models of world objects, rays through the world, the
// terrain under a place, the weather around the user, the fog colour, and the simulation,
// camera and screen state.
#include <cmath>
#include <cstring>

#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/screen/mainwindow.h"
#include "core/sim/modelobject.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"
#include "wincore/video.h"

namespace {

SPosition scenePosition(const SDLLPosition& p) { return makePosition(p.latitude, p.longitude, p.altitude); }

// A null ref gives a null model, which the four model entries below turn into a return of 0 before
// they touch an object.
CModelObject* sceneModel(const SDLLObjectRef* ref) { return ref ? dllModelObject(ref->objectPtr) : nullptr; }

// The user vehicle, or the slew object while slewing.
CModelObject* viewedObject() {
    if (!situation) return nullptr;
    if (situation->isSlewing()) return situation->getSlewObject();
    // Null when gCurrentObject is null or is not a CModelObject, so both camera entries test the
    // result before they use it.
    return dynamic_cast<CModelObject*>(gCurrentObject);
}

// Writes over the whole layer first, so a cover of 0 or 1 leaves it all zero, with active at 0. A
// cover of 4 at base 3000 gives active 1, type 4 and altitude 3000. Fractions are rounded to the
// nearest whole number, so a base of 2999.6 gives 3000 too.
void sceneLayer(SWeatherLayer& out, const CWeatherStatus& status, unsigned n) {
    out = SWeatherLayer{};
    const std::int32_t cover = status.getCloudCover(n);
    if (cover < 2) return;
    out.active = 1;
    out.altitude = static_cast<std::int32_t>(std::lround(status.getCloudBase(n)));
    out.type = cover;
    out.height = static_cast<std::int32_t>(std::lround(status.getCloudReserved(n)));
}

}  // namespace

// The caller must pass a real record, because out is cleared before anything is tested. Without
// weather the record stays all zero. Otherwise one status is taken at the place and copied field
// by field, with cloud layers 0 to 2 going through sceneLayer.
void fillHostWeather(SWeather* out, const SPosition& at) {
    std::memset(out, 0, sizeof *out);
    if (!weather) return;
    CWeatherStatus status;
    weather->getStatusAt(status, at);
    out->visibility = status.visibility;
    out->surfaceTemp = status.temperature;
    out->dewPointTemp = status.dewPoint;
    out->altimeter = status.altimeter;
    out->windSpeed = status.windSpeed;
    out->gustSpeed = status.windGust;
    out->windHeading = status.windHeading;
    out->windFluctuates = status.windVaries ? 1 : 0;
    out->precipIntensity = status.getIntensity();
    out->precipType = status.getPrecipitationKind();
    sceneLayer(out->layer1, status, 0);
    sceneLayer(out->layer2, status, 1);
    sceneLayer(out->layer3, status, 2);
}

extern "C" {

std::int32_t zylHostLoadObjectModel(const SDLLObjectRef* ref, const char* file, std::int32_t tag) {
    CModelObject* object = sceneModel(ref);
    if (!object || !file) return 0;
    // The 1 returned below says that the load was asked for, not that a model came of it: the
    // outcome of loadModel is not looked at here.
    object->loadModel(file, static_cast<std::uint32_t>(tag), 0, 0);
    return 1;
}

std::int32_t zylHostLoadObjectNightModel(const SDLLObjectRef* ref, const char* file, std::int32_t tag) {
    CModelObject* object = sceneModel(ref);
    if (!object || !file) return 0;
    object->loadNightModel(file, static_cast<std::uint32_t>(tag), 0, 0);
    return 1;
}

std::int32_t zylHostSelectObjectModel(const SDLLObjectRef* ref, std::int32_t tag) {
    CModelObject* object = sceneModel(ref);
    if (!object) return 0;
    object->selectDayModel(static_cast<std::uint32_t>(tag), 0);
    return 1;
}

std::int32_t zylHostSelectObjectNightModel(const SDLLObjectRef* ref, std::int32_t tag) {
    CModelObject* object = sceneModel(ref);
    if (!object) return 0;
    object->selectNightModel(static_cast<std::uint32_t>(tag), 0);
    return 1;
}

// Clears out before the other checks, so a failed call leaves no old hit in it. A null out is
// allowed and turns the call into a yes or no question. A null ref hands no object to the search.
char zylHostIntersectRayWithWorld(const SDLLPosition* from, const SDLLPosition* to, const SDLLObjectRef* ref,
                                  SRayHit* out, std::int32_t flags) {
    if (out) std::memset(out, 0, sizeof *out);
    if (!from || !to || !situation) return 0;
    CWorldObject* object = ref ? dllWorldObject(ref->objectPtr) : nullptr;
    SSegmentHit hit;
    if (!situation->intersectSegment(scenePosition(*from), scenePosition(*to), flags, object, hit) || !hit.hasHit)
        return 0;
    if (!out) return 1;
    out->collided = 1;
    out->pos = SDLLPosition{hit.position.latitude, hit.position.longitude.value, hit.position.altitude};
    // A hit that carries no object keeps the zeroes from the memset in these three fields.
    // Otherwise the object is named by its serial number, not its address, in the same field this
    // entry reads from ref.
    if (const auto* struck = static_cast<const CWorldObject*>(hit.object)) {
        out->object.objectPtr = static_cast<std::int32_t>(struck->serial());
        out->object.superSig = static_cast<std::int32_t>(makeTag("wobj"));
        out->object.classSig = dllObjectType(struck);
    }
    return 1;
}

// A null position gives 0.0, which a caller cannot tell from ground at altitude zero.
double zylHostGroundHeight(const SDLLPosition* position) {
    return position ? groundAltitudeAt(scenePosition(*position)) : 0.0;
}

SDLLVector zylHostGroundNormal(const SDLLPosition* position) {
    // The fallback is a zero vector, which has no direction, so a caller has to check for it
    // before normalising.
    if (!position || !globe) return SDLLVector{};
    const SVector n = globe->groundNormalAt(scenePosition(*position));
    return SDLLVector{n.x, n.y, n.z};
}

void zylHostLoadMetar(const char* fileName) {
    // A file that is not there changes nothing: the weather stays as it was.
    if (!fileName || !*fileName || !weather) return;
    weather->loadObservations(fileName, true);
}

void zylHostGetLocalWeather(SWeather* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    // Without a user object there is no place to sample, and the record stays all zero.
    if (gCurrentObject) fillHostWeather(out, gCurrentObject->position());
}

// Starts from a new status, unlike zylHostSetWindsAloft, which starts from the weather already
// there. What is not set below therefore keeps the value a new CWeatherStatus has.
void zylHostSetWeather(const SWeather* record) {
    if (!record || !weather || !gCurrentObject) return;
    CWeatherStatus status;
    status.visibility = static_cast<float>(record->visibility);
    status.temperature = record->surfaceTemp;
    status.dewPoint = record->dewPointTemp;
    status.altimeter = record->altimeter;
    status.setWindSpeed(record->windSpeed, true);
    status.windVaries = record->windFluctuates != 0;
    status.windHeading = record->windHeading;
    status.windGust = record->gustSpeed;
    // Spreads the surface wind over all the layers. The loop reads status, not the record, so it
    // must come after the wind lines above.
    for (SWindsAloftLayer& layer : status.windsAloft) {
        layer.varies = status.windVaries;
        layer.heading = status.windHeading;
        layer.speed = status.windSpeed;
        layer.gust = status.windGust;
    }
    status.setIntensity(record->precipIntensity);
    status.setPhenomena(record->precipType);
    // Cleared first, so that the status ends up with just the layers the record marks active.
    status.clearCloudLayers();
    for (const SWeatherLayer* layer : {&record->layer1, &record->layer2, &record->layer3})
        if (layer->active)
            status.addCloudLayer(layer->type, static_cast<float>(layer->altitude), static_cast<float>(layer->height));
    // 30 and 60 statute miles.
    weather->setWeatherAround(status, gCurrentObject->position(), 158400.0f, 316800.0f, 0, true);
}

std::int32_t zylHostSetFogColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    if (!situation) return 0;
    // Holds each part within one byte before the shifts: 300 becomes 255 and -5 becomes 0. Without
    // this, a blue of 256 would set the lowest bit of green.
    const auto part = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    // Red is highest: 192, 218 and 234 are 0xC0, 0xDA and 0xEA, stored as 0xC0DAEA. The update
    // below takes no argument, so the colour has to be in place before it.
    situation->fogColour = part(red) << 16 | part(green) << 8 | part(blue);
    situation->updateFogColour();
    return 1;
}

std::int32_t zylHostIsSimulating() {
    if (!situation || inFrame == 0) return 0;
    // A current object is not enough: when it is the slew object itself, the answer is 0.
    return gCurrentObject && gCurrentObject != static_cast<CWorldObject*>(situation->getSlewObject()) ? 1 : 0;
}

std::int32_t zylHostIsInteriorCamera() {
    CModelObject* viewed = viewedObject();
    return viewed && viewed->isCameraInside() ? 1 : 0;
}

std::int32_t zylHostIsExteriorCamera() {
    CModelObject* viewed = viewedObject();
    // Not the plain opposite of the interior entry: with no viewed object, or one without a
    // current camera, this gives 0 too, so a 0 does not mean that the camera is inside.
    return viewed && viewed->currentCamera() && !viewed->isCameraInside() ? 1 : 0;
}

void zylHostGetScreenSize(std::int32_t* width, std::int32_t* height) {
    if (width) *width = screenWidth;
    if (height) *height = screenHeight;
}

void zylHostMainWindowCoords(std::int32_t* left, std::int32_t* top, std::int32_t* right, std::int32_t* bottom) {
    int x = 0, y = 0, w = 0, h = 0;
    CManagedWindow* window = situation && situation->mainWindow ? situation->mainWindow->managedWindow() : nullptr;
    if (window) window->getBounds(x, y, w, h);
    if (left) *left = window ? x : 0;
    if (top) *top = window ? y : 0;
    // The last pixel inside, not one past it: bounds of 10, 20, 100, 50 give right 109 and bottom
    // 69.
    if (right) *right = window ? x + w - 1 : 0;
    if (bottom) *bottom = window ? y + h - 1 : 0;
}

}  // extern "C"

void fillSceneEntries(ZylHostEntry* table) {
    // The cast drops the entry's signature, so a caller must cast the slot back to the exact
    // function type before calling it. The table must reach past the highest index set here.
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostLoadObjectModel, zylHostLoadObjectModel);
    set(kHostLoadObjectNightModel, zylHostLoadObjectNightModel);
    set(kHostSelectObjectModel, zylHostSelectObjectModel);
    set(kHostSelectObjectNightModel, zylHostSelectObjectNightModel);
    set(kHostIntersectRayWithWorld, zylHostIntersectRayWithWorld);
    set(kHostGroundHeight, zylHostGroundHeight);
    set(kHostGroundNormal, zylHostGroundNormal);
    set(kHostLoadMetar, zylHostLoadMetar);
    set(kHostGetLocalWeather, zylHostGetLocalWeather);
    set(kHostSetWeather, zylHostSetWeather);
    set(kHostSetFogColor, zylHostSetFogColor);
    set(kHostIsSimulating, zylHostIsSimulating);
    set(kHostIsInteriorCamera, zylHostIsInteriorCamera);
    set(kHostIsExteriorCamera, zylHostIsExteriorCamera);
    set(kHostGetScreenSize, zylHostGetScreenSize);
    set(kHostMainWindowCoords, zylHostMainWindowCoords);
}
