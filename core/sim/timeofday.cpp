// The situation's time of day: the lighting setters the day phase ends in, setting and
// moving the clock with the airport lights following, and lightning with its thunder.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/math/intersect.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/sim/airport.h"
#include "core/models/camera.h"
#include "core/models/interiorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/timeofday.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "engine/mini3d.h"
#include "engine/vertexlight.h"
#include "platform/random.h"

namespace {

constexpr float kThunderRange = 121520.0f;  // 20 nautical miles of 6,076 ft
// About 20 degrees in radians: the lowest pitch applyLightDirection gives the secondary light.
constexpr double kSecondaryElevation = 0.3490658601125081;

// The cast drops the fraction towards zero: 1.0 gives 65535 and -0.5 gives -32767.
std::int32_t toFixed16(double v) { return static_cast<std::int32_t>(v * 65535.0); }

SDuration secondsDuration(std::int32_t seconds, std::int32_t ms) { return SDuration(0, 0, 0, 0, 0, seconds, ms); }

}  // namespace

std::int32_t currentDayPhase = 1;

void CSituation::setFogColourIndex(int index) {
    (void)index;  // the palette's entry reaches a bound renderer only; none holds a palette here
}

void CSituation::updateFogColour() {
    // The overcast grey and the sky's colour by altitude come with the sky; the count lets the
    // flashes be seen to ask.
    ++fogColourUpdates;
}

// The light level is the given level times brightness. Levels from 0.1 to 0.5 spread over a model
// brightness of 0.1 to 1.0; nothing is clamped, so levels outside that range run on along the same
// line.
void CSituation::setAmbientLevel(float level) {
    lightLevel = level * brightness;
    // The level's place in the range, 0 at 0.1 and 1 at 0.5: a light level of 0.3 gives 0.5, and
    // so a model brightness of 0.55.
    const float c = (lightLevel - 0.1f) / (0.5f - 0.1f);
    modelBrightness[0] = modelBrightness[1] = c * 0.9f + 0.1f;
    // Maps c back to the 0.1 to 0.5 scale, so the ambient light gets the light level itself, apart
    // from rounding.
    const float a = c * (0.5f - 0.1f) + 0.1f;
    setAmbientIntensity(static_cast<std::int32_t>(a * 65535.0f));
    CMini3D::setAmbientLight(a);
    appliedAmbient = lightLevel;
}

void CSituation::setLightDirection(double x, double y, double z) {
    // A zero vector has no direction, so the previous light and the secondary one derived from it
    // stay.
    if (x == 0.0 && y == 0.0 && z == 0.0) return;
    lightDirection = SVector(x, y, z);
    applyLightDirection();
}

void CSituation::applyLightDirection() {
    const std::int32_t ix = toFixed16(lightDirection.x), iy = toFixed16(lightDirection.y),
                       iz = toFixed16(lightDirection.z);
    setLightVector16(ix, iy, iz);
    // By day the strength is a fixed 0.5; in the other phases it follows the light level, so 0.2
    // gives 0.1. setAmbientLevel alone does not refresh it.
    setMini3DLightVector(lightDirection, dayPhase == 1 ? 0.5f : 0.5f * lightLevel);
    SPolar polar(SVector(ix, iy, iz));
    // Pitch is positive for light travelling down, so a sun 5 degrees up yields a secondary light
    // at 20 degrees with its heading kept. The radius is still in fixed-point scale, hence the
    // normalising below.
    if (polar.pitch < kSecondaryElevation) polar.pitch = kSecondaryElevation;
    SVector secondary;
    secondary.setFromPolar(polar);
    secondaryLightDirection = secondary.normalized();
}

void CSituation::getLightDirection(double& x, double& y, double& z) const {
    x = lightDirection.x;
    y = lightDirection.y;
    z = lightDirection.z;
}

// Replaces the main light with the secondary one at full strength. lightDirection is untouched, so
// applyLightDirection can bring the main light back.
void CSituation::applySecondaryLight() {
    const SVector& s = secondaryLightDirection;
    setLightVector16(toFixed16(s.x), toFixed16(s.y), toFixed16(s.z));
    setMini3DLightVector(s, 1.0f);
}

void CSituation::updateAirportLights() {
    CWorldObjectIter walker(airportObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (isAirportObject(object)) static_cast<CAirport*>(object)->updateRunwayLights();
}

void CSituation::setSituationTime(const CQelTime& time) {
    situationTime = time;
    updateDayPhaseAndLight();
    // Read after the update above, so the flag belongs to the new time: 0 by day, 1 in twilight
    // and at night.
    airportLightsFlag = dayPhase == 1 ? 0 : 1;
    updateAirportLights();
}

void CSituation::setLocalTime(const CQelTime& time, double longitude) {
    // East of Greenwich the clock is ahead: the offset runs -12..+12 hours, so the date
    // stays the local one.
    const double hours = -wrapLongitude(longitude) * (1.0 / 15.0) * (1.0 / 3600.0);
    // The longitude is in arc-seconds, 15 to one second of time. At 30 E, 108,000 gives -7,200
    // seconds, so 10:00 local becomes 08:00 UTC.
    const auto seconds = static_cast<std::int32_t>(std::lround(hours * 3600.0));
    CQelTime utc = time;
    if (seconds >= 0)
        utc.addDuration(secondsDuration(seconds, 0));
    else
        utc.subtractDuration(secondsDuration(-seconds, 0));
    setSituationTime(utc);
}

void CSituation::switchLightsForTimeJump() {
    const bool wasDay = dayPhase == 1;
    updateDayPhaseAndLight();
    // Only a change into or out of day counts. Night to twilight leaves the flag and the lights
    // alone, as does a jump from one day into the next.
    if (wasDay == (dayPhase == 1)) return;
    airportLightsFlag = dayPhase == 1 ? 0 : 1;
    updateAirportLights();
}

void CSituation::advanceTime(float seconds) {
    const auto whole = static_cast<std::int32_t>(seconds);
    // The fraction becomes whole milliseconds: 1.25 seconds moves the clock by 1 second and 250
    // ms.
    const auto ms = static_cast<std::int32_t>((seconds - static_cast<float>(whole)) * 1000.0f);
    situationTime.addDuration(secondsDuration(whole, ms));
    // A step larger than the accumulator leaves it alone, which keeps it from going negative.
    // Otherwise only whole seconds come off: 1.5 less a step of 1.0 leaves 0.5.
    if (secondAccumulator >= seconds) secondAccumulator -= static_cast<float>(whole);
    switchLightsForTimeJump();
    // Tests the clock after the move, so arriving at 12:30 updates the lights even when the day
    // phase has not changed.
    if (situationTime.minute % 10 == 0) updateAirportLights();
}

void CSituation::rewindTime(float seconds) {
    const auto whole = static_cast<std::int32_t>(seconds);
    const auto ms = static_cast<std::int32_t>((seconds - static_cast<float>(whole)) * 1000.0f);
    situationTime.subtractDuration(secondsDuration(whole, ms));
    switchLightsForTimeJump();
    // Tests the length of the step, not the clock: 1,800 seconds is 30 minutes and updates the
    // lights, and so does a step under a minute, which counts as 0.
    if ((whole / 60) % 15 == 0) updateAirportLights();
}

void CSituation::flashLightning(const SPosition& position, float level, int thunder) {
    // The flash is recorded before the sound checks, so it shows even when no thunder can be
    // played.
    flashFlag = 1;
    copyPosition(flashPosition, position);
    flashLevel = level;
    updateFogColour();
    CFlightSoundEngine* sounds = gFlightSoundEngine;
    if (!thunder || !sounds || !sounds->isEngineSoundEnabled(true)) return;
    const int n = platform::nextRandom() % 3 + 1;
    CWorldObject* viewer = viewObject();
    if (!viewer) return;
    SPosition from;
    viewer->getPosition(from);
    SPolar toFlash = from.polarTo(position);
    const auto d = static_cast<float>(toFlash.radius);
    if (d > kThunderRange) return;
    // Thunder travels 4,000 ft a second here: a flash 30,000 ft away is heard after 7.5 seconds.
    const float delay = d * 0.00025f;
    // Falls from 1.5 at the viewer to 0.5 at the edge of the range.
    const float volume = 1.5f - d / kThunderRange;
    // The sound is placed 100 ft from the viewer towards the flash. Its position gives only the
    // direction; the real distance is in the volume and delay.
    toFlash.radius = 100.0;
    SPosition at;
    at.setFromPolar(from, toFlash);
    const bool inside = viewer->isModelObject() && static_cast<CModelObject*>(viewer)->isCameraInside();
    char file[16];
    std::snprintf(file, sizeof file, inside ? "light%1di.wav" : "light%1de.wav", n);
    const std::uint32_t voice = sounds->playSoundAt(file, at.latitude, at.altitude, at.longitude);
    sounds->setSoundVolume(voice, volume);
    sounds->setStartDelay(voice, delay);
    sounds->addSoundFlags(voice, 4);
}

void CSituation::endLightning() {
    flashFlag = 0;
    updateFogColour();
}

SCloudFrame CSituation::cloudFrame() {
    SCloudFrame frame;
    frame.seconds = getFrameSeconds();
    frame.dayPhase = dayPhase;
    frame.fogColour = fogColour;
    frame.paused = isPaused();
    if (auto* moving = dynamic_cast<CSimulatedObject*>(viewObject())) frame.viewVelocity = moving->velocityWorld();
    // The windshield shows while the user's vehicle is the current object and its camera sits
    // inside it.
    auto* vehicle = dynamic_cast<CVehicle*>(gCurrentObject);
    // The null test matters: with neither a current vehicle nor a user vehicle, the comparison
    // alone would hold and the camera would be asked of a null pointer.
    if (vehicle && vehicle == getUserVehicle()) {
        CCamera* camera = vehicle->currentCamera();
        frame.userWindshieldInView = camera && camera->isInteriorView();
    }
    auto* viewed = dynamic_cast<CModelObject*>(viewObject());
    auto* cockpit = viewed ? dynamic_cast<CCockpitCam*>(viewed->currentCamera()) : nullptr;
    if (cockpit && cockpit->currentEntry()) {
        frame.cockpitPanelShown = true;
        frame.cockpitPanelHeading = static_cast<float>(cockpit->currentEntry()->eyeHeading);
    }
    // The frame points back at this situation, so it must not be used after the situation is gone.
    frame.lightning = this;
    frame.sight = this;
    return frame;
}

bool CSituation::lineOfSightBlocked(const SPosition& from, const SPosition& to) {
    SSegmentHit hit;
    return intersectSegment(from, to, 255, getUserVehicle(), hit);
}

std::int32_t CSituation::getLightning(SPosition& out) const {
    // The position is copied even when no flash is on; the returned flag tells whether it is
    // current.
    copyPosition(out, flashPosition);
    return flashFlag;
}
