/*
 * Passes the sound sets' calls on to the flight sound engine and works out a vehicle's speed from
 * its velocity. The sets reach a port through sfxSound(), which starts as the forwarding object
 * held here and can be swapped with setSfxSound. The forwarding methods read gFlightSoundEngine
 * again on each call and keep no copy, so an engine that appears later is picked up at once. With
 * no engine, queries answer 0 or false and commands do nothing.
 */
#include "core/vehsfx/sfxports.h"

#include <cmath>

#include "core/sound/soundengine.h"

// Length of the velocity vector, in the units velocity() uses: (3, 4, 0) gives 5. The result
// carries no direction.
double CSfxVehicle::speed() const {
    const SVector v = velocity();
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

namespace {

CSfxSound gForwardingSfxSound;
// Not owned and never null: setSfxSound swaps null for the forwarding object, which is why
// sfxSound() can dereference it unchecked.
CSfxSound* gSfxSoundPort = &gForwardingSfxSound;

CFlightSoundEngine* flightEngineForSfx() { return gFlightSoundEngine; }

}  // namespace

CSfxSound& sfxSound() { return *gSfxSoundPort; }

// Only the pointer is kept, so the caller must keep the port alive while it is installed. Nested
// installs have to be undone in reverse order, each handing back the pointer it received.
CSfxSound* setSfxSound(CSfxSound* port) {
    CSfxSound* previous = gSfxSoundPort;
    gSfxSoundPort = port ? port : &gForwardingSfxSound;
    return previous;
}

// The key the sets hand over is the vehicle as a CWorldObject (see CSfxVehicle::soundObject).
static CWorldObject* sfxWorldObject(const void* object) {
    // Valid only if the void pointer was made from a CWorldObject pointer. A cast from void
    // adjusts no address, so a pointer to another base or to the derived object could land on the
    // wrong place.
    return const_cast<CWorldObject*>(static_cast<const CWorldObject*>(object));
}

std::uint32_t CSfxSound::playCategorySoundAt(const char* name, const SPosition& at, const void* object, int category,
                                             int positional) {
    CFlightSoundEngine* e = flightEngineForSfx();
    // Handle 0 means no voice. isSoundPlaying and stopSound treat it as nothing to do, so callers
    // may keep the result without testing it.
    if (!e || !name || !*name) return 0;
    // The engine takes latitude, altitude, longitude in that order, with the longitude unwrapped
    // to its plain value.
    return e->playCategorySoundAt(name, at.latitude, at.altitude, at.longitude.value, sfxWorldObject(object), category,
                                  positional);
}
std::uint32_t CSfxSound::playObjectSound(const char* name, const void* object, int category, int positional) {
    CFlightSoundEngine* e = flightEngineForSfx();
    if (!e || !name || !*name) return 0;
    return e->playObjectSound(name, sfxWorldObject(object), category, positional);
}
bool CSfxSound::isSoundPlaying(std::uint32_t h) { return h && flightEngineForSfx() && flightEngineForSfx()->isSoundPlaying(h); }
void CSfxSound::stopSound(std::uint32_t h) {
    if (h && flightEngineForSfx()) flightEngineForSfx()->stopSound(h);
}
bool CSfxSound::preloadSound(const char* name) { return flightEngineForSfx() && flightEngineForSfx()->preloadSound(name); }
bool CSfxSound::unloadSound(const char* name, int stop) {
    return flightEngineForSfx() && flightEngineForSfx()->unloadSound(name, stop);
}
void CSfxSound::setSoundLocation(std::uint32_t h, const SPosition& at) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSoundLocation(h, at.latitude, at.altitude, at.longitude.value);
}
void CSfxSound::setSoundVelocity(std::uint32_t h, const SVector& v) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSoundVelocity(h, v.x, v.y, v.z);
}
void CSfxSound::setSoundVolume(std::uint32_t h, float volume) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSoundVolume(h, volume);
}
void CSfxSound::setSoundPitch(std::uint32_t h, float pitch, float seconds) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSoundPitch(h, pitch, seconds);
}
void CSfxSound::setSoundPitchSmooth(std::uint32_t h, float pitch) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSoundPitchSmooth(h, pitch);
}
void CSfxSound::addSoundFlags(std::uint32_t h, unsigned bits) {
    if (flightEngineForSfx()) flightEngineForSfx()->addSoundFlags(h, bits);
}
void CSfxSound::setUserData(std::uint32_t h, std::uint32_t userData) {
    if (flightEngineForSfx()) flightEngineForSfx()->setUserData(h, userData);
}
void CSfxSound::setGroup(std::uint32_t h, std::uint32_t group) {
    if (flightEngineForSfx()) flightEngineForSfx()->setGroup(h, group);
}
void CSfxSound::setStopCallback(std::uint32_t h, SoundCallback callback) {
    if (flightEngineForSfx()) flightEngineForSfx()->setStopCallback(h, callback);
}
void CSfxSound::setStartDelay(std::uint32_t h, float seconds) {
    if (flightEngineForSfx()) flightEngineForSfx()->setStartDelay(h, seconds);
}
double CSfxSound::getSoundDuration(std::uint32_t h) {
    return flightEngineForSfx() ? flightEngineForSfx()->getSoundDuration(h) : 0.0;
}
void CSfxSound::getSampleInfo(std::uint32_t h, int* loopMode, int* loopStart, int* loopEnd) {
    // The engine call fills seven values; these four are dropped. The caller's three are zeroed
    // first, so they are defined without an engine, and none of those pointers may be null.
    int bits = 0, length = 0, lengthBytes = 0, rate = 0;
    *loopMode = *loopStart = *loopEnd = 0;
    if (flightEngineForSfx())
        flightEngineForSfx()->getSampleInfo(h, &bits, &length, &lengthBytes, &rate, loopMode, loopStart, loopEnd);
}
int CSfxSound::getSampleLengthBytes(std::uint32_t h) {
    // lengthBytes starts at 0, which is the answer when there is no engine to fill it.
    int bits = 0, length = 0, lengthBytes = 0, rate = 0, loopMode = 0, loopStart = 0, loopEnd = 0;
    if (flightEngineForSfx())
        flightEngineForSfx()->getSampleInfo(h, &bits, &length, &lengthBytes, &rate, &loopMode, &loopStart, &loopEnd);
    return lengthBytes;
}
int CSfxSound::getPlaybackSample(std::uint32_t h) {
    return flightEngineForSfx() ? flightEngineForSfx()->getPlaybackSample(h) : 0;
}
void CSfxSound::setSampleOffset(std::uint32_t h, std::uint32_t sample) {
    if (flightEngineForSfx()) flightEngineForSfx()->setSampleOffset(h, sample);
}
void CSfxSound::lock() {
    if (flightEngineForSfx()) flightEngineForSfx()->lock();
}
void CSfxSound::unlock() {
    if (flightEngineForSfx()) flightEngineForSfx()->unlock();
}
// Without an engine this and the next three switches read as off.
bool CSfxSound::isEngineSoundEnabled() { return flightEngineForSfx() && flightEngineForSfx()->isEngineSoundEnabled(); }
bool CSfxSound::isAircraftSoundEnabled() { return flightEngineForSfx() && flightEngineForSfx()->isAircraftSoundEnabled(); }
bool CSfxSound::isCockpitSoundEnabled() { return flightEngineForSfx() && flightEngineForSfx()->isCockpitSoundEnabled(); }
bool CSfxSound::isEnvironmentSoundEnabled() {
    return flightEngineForSfx() && flightEngineForSfx()->isEnvironmentSoundEnabled();
}
