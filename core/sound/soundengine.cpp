/*
 * Gives the program its sound engine in three layers: a silent CSoundEngine, a CJexaSoundEngine
 * that turns each request into calls on the JEXA core, and a CFlightSoundEngine that adds
 * geographic positions and category switches. Callers go through gSoundEngine; constructing or
 * initializing an engine makes it current, while shutdown puts the silent default back. Voices are
 * named by 32-bit handles, with 0 for no voice, and some handles stand for CD songs instead of
 * mixer voices. An object's sound passes from playObjectSound through the category test to
 * playSoundAt, which creates the voice and places it relative to the listener under one
 * JEXA::Lock. Settings pass through two static name buffers, which must be filled before the
 * core's read or write callbacks run.
 */
#include "core/sound/soundengine.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/base/framestep.h"
#include "core/sound/cdaudio.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/mixpass.h"
#include "core/sound/musicselect.h"
#include "core/sound/samplecache.h"
#include "core/sound/wavheader.h"
#include "platform/profile.h"

namespace {

// The default engine is made in place on first use and never destroyed, so the current
// engine stays valid to the very end of the run (the mixer thread may outlast statics).
alignas(CSoundEngine) unsigned char defaultEngineStorage[sizeof(CSoundEngine)];
// Known from the storage alone, so the constructor and destructor can tell whether they run for
// the default engine by comparing addresses, without calling defaultSoundEngine.
CSoundEngine* const defaultEngineAddress = reinterpret_cast<CSoundEngine*>(defaultEngineStorage);

}  // namespace

// Refers to the current engine without owning it. It is null only until the first engine is
// constructed, since the code below replaces one engine with another and does not clear it.
CSoundEngine* gSoundEngine = nullptr;
CFlightSoundEngine* gFlightSoundEngine = nullptr;

// The function-local static runs the placement new once, on the first call from wherever it comes.
// What is static is only the pointer, so no destructor is registered for the engine itself.
CSoundEngine* defaultSoundEngine() {
    static CSoundEngine* const engine = new (defaultEngineStorage) CSoundEngine;
    return engine;
}

namespace {
// The default engine exists from static construction on, whatever the order of the others.
const bool defaultEngineMade = (defaultSoundEngine(), true);
}  // namespace

// A newly built engine becomes current, with one exception: the default engine does not displace
// one that is already there. If a static CJexaSoundEngine is constructed before the default one,
// gSoundEngine points to it, and the default engine made later leaves that pointer alone.
CSoundEngine::CSoundEngine() {
    if (!gSoundEngine || this != defaultEngineAddress) gSoundEngine = this;
}

// An engine that is no longer current can be destroyed without effect on gSoundEngine, so the
// engine that took over stays in place.
CSoundEngine::~CSoundEngine() {
    // The current engine never dangles: a real engine that goes puts the default back.
    if (gSoundEngine == this && this != defaultEngineAddress) gSoundEngine = defaultSoundEngine();
}

// ---- the silent base ----

void CSoundEngine::initialize(std::int32_t) { gSoundEngine = this; }
// Only the current pointer changes here; the object lives on and can become current again through
// initialize.
void CSoundEngine::shutdown() { gSoundEngine = defaultSoundEngine(); }
// From here on, commands of the base do nothing and queries answer with zero, false or an empty
// value. Code can therefore call through gSoundEngine with no real engine running and needs no
// branch for silence.
void CSoundEngine::playMusic(const char*, int, int) {}
void CSoundEngine::stopMusic() {}
void CSoundEngine::fadeMusic(float, float) {}
bool CSoundEngine::isSoundPlaying(std::uint32_t) { return false; }
bool CSoundEngine::isSoundFilePlaying(const char*) { return false; }
bool CSoundEngine::isAnySoundPlaying(std::uint32_t, std::uint32_t) { return false; }
void CSoundEngine::stopAllSounds() {}
void CSoundEngine::stopSound(std::uint32_t) {}
void CSoundEngine::stopSoundsWith(std::uint32_t, std::uint32_t) {}
void CSoundEngine::stopSoundsByUserData(std::uint32_t, std::uint32_t) {}
void CSoundEngine::stopSoundsByGroup(std::uint32_t, std::uint32_t) {}
// Zero is the handle for no voice, the same value the real engines return when a sound cannot or
// may not start.
std::uint32_t CSoundEngine::playSoundAt(const char*, double, double, double) { return 0; }
std::uint32_t CSoundEngine::reservedPlayOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    return 0;
}
std::uint32_t CSoundEngine::playSound(const char*) { return 0; }
bool CSoundEngine::preloadSound(const char*) { return false; }
bool CSoundEngine::unloadSound(const char*, int) { return false; }
void CSoundEngine::stopEverything() {}
void CSoundEngine::setSampleOffset(std::uint32_t, std::uint32_t) {}
void CSoundEngine::setSoundLocation(std::uint32_t, double, double, double) {}
void CSoundEngine::reservedLocationOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setSoundDirection(std::uint32_t, double, double, double) {}
void CSoundEngine::reservedDirectionOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setSoundVelocity(std::uint32_t, double, double, double) {}
void CSoundEngine::reservedVelocityOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setSfxVolume(float) {}
void CSoundEngine::setSoundVolume(std::uint32_t, float) {}
void CSoundEngine::setVolumeByUserData(std::uint32_t, float) {}
void CSoundEngine::setVolumeByGroup(std::uint32_t, float) {}
void CSoundEngine::setSoundPitch(std::uint32_t, float, float) {}
void CSoundEngine::setSoundPitchSmooth(std::uint32_t, float) {}
void CSoundEngine::setDistanceScale(std::uint32_t, double) {}
void CSoundEngine::reservedVoiceOperation(std::uint32_t, std::uint32_t) {}
void CSoundEngine::setDucking(std::uint32_t, float) {}
void CSoundEngine::setStopCallback(std::uint32_t, SoundCallback) {}
void CSoundEngine::setStartDelay(std::uint32_t, float) {}
double CSoundEngine::getSoundDuration(std::uint32_t) { return 0.0; }
double CSoundEngine::getPlaybackTime(std::uint32_t) { return 0.0; }
int CSoundEngine::getPlaybackSample(std::uint32_t) { return 0; }
void CSoundEngine::setUserDataAndGroup(std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setUserData(std::uint32_t, std::uint32_t) {}
void CSoundEngine::setGroup(std::uint32_t, std::uint32_t) {}
// The outputs are left untouched, so a caller that may be talking to the silent engine has to set
// its variables beforehand. getSampleInfo and getCacheStatistics below behave alike, while
// getRedBookStatus writes zeros.
void CSoundEngine::getUserDataAndGroup(std::uint32_t, std::uint32_t*, std::uint32_t*) {}
void CSoundEngine::addSoundFlags(std::uint32_t, unsigned) {}
void CSoundEngine::clearSoundFlags(std::uint32_t, unsigned) {}
void CSoundEngine::getSampleInfo(std::uint32_t, int*, int*, int*, int*, int*, int*, int*) {}
// Null tells the caller that there is no voice to work on, so the result has to be tested before
// use.
SOUND* CSoundEngine::lockSound(std::uint32_t) { return nullptr; }
void CSoundEngine::unlockSound(std::uint32_t) {}
void CSoundEngine::stopAllAudio() {}
void CSoundEngine::reservedHookA() {}
void CSoundEngine::reservedHookB() {}
void CSoundEngine::setMute(bool) {}
bool CSoundEngine::isMuted() { return false; }
bool CSoundEngine::hasOutputDevice() { return false; }
void CSoundEngine::lock() {}
int CSoundEngine::unlock() { return 0; }
void CSoundEngine::setListenerLocation(double, double, double) {}
void CSoundEngine::reservedListenerOperationA(std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setListenerOrientation(double, double, double) {}
void CSoundEngine::reservedListenerOperationB(std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setListenerVelocity(double, double, double) {}
void CSoundEngine::reservedListenerOperationC(std::uint32_t, std::uint32_t, std::uint32_t) {}
void CSoundEngine::setMaxDistance(double) {}
void CSoundEngine::reservedSettingOperation(std::uint32_t) {}
void CSoundEngine::loadSettings(const char*, const char*) {}
void CSoundEngine::saveSettings(const char*, const char*) {}
void CSoundEngine::applySettings() {}
void CSoundEngine::setMusicVolume(float) {}
float CSoundEngine::getMusicVolume() { return 0.0f; }
float CSoundEngine::getSfxVolume() { return 0.0f; }
void CSoundEngine::setModMusicEnabled(bool) {}
bool CSoundEngine::isModMusicEnabled() { return false; }
void CSoundEngine::setSfxEnabled(bool) {}
bool CSoundEngine::isSfxEnabled() { return false; }
void CSoundEngine::setSfxCategoryEnabled(int, bool) {}
bool CSoundEngine::isSfxCategoryEnabled(int) { return false; }
void CSoundEngine::setRedBookEnabled(bool) {}
bool CSoundEngine::isRedBookEnabled() { return false; }
void CSoundEngine::setSpeakerMode(int) {}
int CSoundEngine::getSpeakerMode() { return 0; }
void CSoundEngine::setOutputRate(int) {}
int CSoundEngine::getOutputRate() { return 0; }
void CSoundEngine::setOutputBits(int) {}
int CSoundEngine::getOutputBits() { return 0; }
int CSoundEngine::getDeviceCount() { return 0; }
std::string CSoundEngine::getDeviceName(int) { return {}; }
bool CSoundEngine::selectDevice(const char*) { return false; }
bool CSoundEngine::selectDeviceByIndex(int) { return false; }
int CSoundEngine::getCurrentDeviceIndex() { return 0; }
std::string CSoundEngine::getCurrentDeviceName() { return {}; }
bool CSoundEngine::playRedBook(int, int, int, int, int, int, int, int) { return false; }
int CSoundEngine::getRedBookStatus(int* track, int* minute, int* second, int* frame) {
    // Each pointer is optional. The ones given are zeroed, which matches the status 0 that the
    // real engine reports together with a zero position.
    for (int* out : {track, minute, second, frame})
        if (out) *out = 0;
    return 0;
}
bool CSoundEngine::stopRedBook() { return false; }
int CSoundEngine::getRedBookTrack() { return 0; }
int CSoundEngine::getRedBookTrackCount() { return 0; }
int CSoundEngine::getRedBookTrackType(int) { return 0; }
double CSoundEngine::getSoundFileDuration(const char*) { return 0.0; }
void CSoundEngine::getCacheStatistics(int*, std::size_t*, int*, std::size_t*, int*, std::size_t*, int*, std::size_t*) {}

// ---- the adapter over the engine core ----

namespace {

// The section and file the profile callbacks read and write; longer names are cut.
char profileSection[32];
// Shared by loading and saving because the callbacks receive just a key, with no room for a file
// or section argument. With the terminator counted, 31 characters of each name are kept.
char profileFile[32];

// Has to run right before JEXA::readSettings or JEXA::writeSettings, as the callbacks use whatever
// was stored last. The null tests keep a null pointer away from the %s conversion, and snprintf
// terminates a name that it cuts.
void rememberProfile(const char* fileName, const char* section) {
    std::snprintf(profileFile, sizeof profileFile, "%s", fileName ? fileName : "");
    std::snprintf(profileSection, sizeof profileSection, "%s", section ? section : "");
}

// The buffer must have room for 128 characters, the size passed on here. The result is 1 when the
// buffer starts with a character and 0 when it holds no text.
int readProfileKey(const char* key, char* buffer) {
    platform::getPrivateProfileString(profileSection, key, "", buffer, 128, profileFile);
    return buffer[0] != 0;
}

// Writes to the section and file of the last rememberProfile call, so a save goes where its caller
// asked even if the load used other names.
void writeProfileKey(const char* key, const char* text) {
    platform::writePrivateProfileString(profileSection, key, text, profileFile);
}

// Stands in whenever no world is installed, which lets flightSoundWorld return a reference instead
// of a pointer that callers would have to test.
CFlightSoundWorld defaultFlightWorld;
// Null selects the default world. The pointer is borrowed: nothing here deletes it, so whoever
// installs a world must keep it alive until it is replaced.
CFlightSoundWorld* installedFlightWorld = nullptr;

// Asks the world afresh on each call, so a world installed in the middle of a run counts from the
// next question on.
bool simulationRunsNow() { return flightSoundWorld().simulationRunning(); }

// Smooth pitch moves by the simulated time, so it holds still while the simulation does.
float simulationFrameSeconds() { return simulationRunsNow() ? static_cast<float>(frameStep) / 65536.0f : 0.0f; }

// Zero is ruled out before the core is asked, so the handle for no voice is not taken for a CD
// song.
bool isCdHandle(std::uint32_t handle) { return handle != 0 && JEXA::isCdSongHandle(handle); }

// A CD handle carries the serial of its song in bits 8 to 30: 0x80000500 shifted right by 8 and
// masked with 0x7FFFFF gives 5. The handle is live only while the drive plays and that serial is
// the latest one, so the handle of an earlier song counts as ended even when a newer song is
// playing.
bool cdHandleLive(std::uint32_t handle) {
    return JEXA::getCdPlayState().playing && static_cast<int>(handle >> 8 & 0x7FFFFF) == JEXA::getLastCdSerial();
}

// Walks the voices whose user data, or group when byGroup is set, matches value under mask, and
// hands each to stop. The callback may also decline a voice, which is how callers add a second
// condition.
template <class Stop>
void stopMatching(std::uint32_t value, std::uint32_t mask, bool byGroup, Stop&& stop) {
    // Held over the whole walk, not per voice, so another thread that takes this lock cannot
    // change the voices between finding one, stopping it and looking for the next.
    JEXA::Lock guard;
    for (std::uint32_t h = JEXA::findFirstVoice(value, mask, byGroup); h;
         h = JEXA::findNextVoice(h, value, mask, byGroup))
        stop(h);
}

// The output reconfigured with one value changed, the other two as they are.
void reformatOutput(int bits, int rate, int speakers) {
    // Callers read the current format first and pass all three values, because the output is set
    // as a whole and not one property at a time.
    JEXA::State& st = JEXA::state();
    SoundSettings& record = JEXA::settings();
    // The request is recorded before the device is touched, so the settings keep the wanted format
    // even when the device is closed or refuses it.
    record.outBits = bits;
    record.outRate = rate;
    record.speakerCfg = speakers;
    JEXA::Lock guard;
    // With no open device there is nothing to reconfigure; the format is merely remembered as
    // current.
    if (!st.deviceOpen) {
        st.currentFormat = {bits, rate, speakers};
        return;
    }
    // After a successful change, currentFormat is taken from the state and not from the arguments,
    // so it shows what the output really was set to. On failure it keeps its former value. The
    // refresh below follows in both cases.
    if (JEXA::setOutputFormat(bits, rate, speakers)) st.currentFormat = {st.outBits, st.outRate, st.speakerCfg};
    JEXA::refreshOutput();
}

}  // namespace

// Becomes the current engine first, then brings up the core unless its sample cache already
// exists. A repeated call therefore skips the hooks, the cache and the device, and just renews the
// time source and the mute state.
void CJexaSoundEngine::initialize(std::int32_t cacheBytes) {
    CSoundEngine::initialize(cacheBytes);
    // Gives the core its clock for smooth pitch changes. The source counts 65536 frame steps as
    // one second, so a frameStep of 32768 yields 0.5 while the simulation runs and 0 while it is
    // paused.
    JEXA::setFrameTimeSource(simulationFrameSeconds);
    if (!JEXA::sampleCacheExists()) {
        // The hooks go in before initEngine, so they are in place by the time the core and its
        // device start.
        JEXA::installSoundObjectHooks();
        JEXA::installMusicHooks();
        // The device is opened only if the core came up. A failure is not reported through this
        // void method; callers can ask hasOutputDevice or the device queries instead.
        if (JEXA::initEngine(cacheBytes, 0.67f)) JEXA::openFromSettings(JEXA::settings());
    }
    // Hands the stored flag back to setMute on both paths, so a mute chosen before the device was
    // opened is applied to it as well.
    JEXA::setMute(JEXA::state().mute);
}

// Runs in the reverse order of initialize: the device closes before the core behind it is torn
// down, and only then does the silent engine become current.
void CJexaSoundEngine::shutdown() {
    JEXA::closeDevice();
    JEXA::shutdownEngine();
    CSoundEngine::shutdown();
}

// The play argument is turned round for the core: a nonzero play arrives as 0 in the last argument
// of playSong, and zero arrives as 1.
void CJexaSoundEngine::playMusic(const char* name, int cdTrack, int play) {
    JEXA::playSong(name, cdTrack, 0, 0.0f, play ? 0 : 1);
}
void CJexaSoundEngine::stopMusic() { JEXA::stopSong(); }
// Acts on the voice in the current music slot. The core takes the target volume before the time,
// the reverse of the order here, so swapping the arguments back would fade to the wrong level.
void CJexaSoundEngine::fadeMusic(float seconds, float volume) {
    JEXA::fadeVoiceVolume(JEXA::musicSlots().current, volume, seconds, nullptr);
}

// CD handles name no mixer voice, so they are answered from the state of the drive; the others go
// to the voice lookup.
bool CJexaSoundEngine::isSoundPlaying(std::uint32_t handle) {
    if (isCdHandle(handle)) return cdHandleLive(handle);
    return JEXA::isSoundPlaying(handle) != 0;
}
bool CJexaSoundEngine::isSoundFilePlaying(const char* name) { return JEXA::isSoundFilePlaying(name) != 0; }
// User data takes precedence, and the group is looked at only when user data is 0. With userData 7
// and group 3, the answer is whether a voice with user data 7 exists, whatever its group. Two
// zeros give false.
bool CJexaSoundEngine::isAnySoundPlaying(std::uint32_t userData, std::uint32_t group) {
    if (userData) return JEXA::findFirstVoice(userData, 0xFFFFFFFFu) != 0;
    if (group) return JEXA::findFirstVoice(group, 0xFFFFFFFFu, true) != 0;
    return false;
}
void CJexaSoundEngine::stopAllSounds() { JEXA::stopAllSounds(); }
// A CD handle whose song has been replaced is ignored, so a late stop for an old song does not cut
// off the one now playing.
void CJexaSoundEngine::stopSound(std::uint32_t handle) {
    if (isCdHandle(handle)) {
        if (cdHandleLive(handle)) JEXA::stopCd();
        return;
    }
    JEXA::stopSound(handle);
}
// Both values must match: the walk selects by user data, then the callback compares the group.
// Zero is an ordinary value here, unlike in isAnySoundPlaying, so group 0 stops the voices whose
// group is 0.
void CJexaSoundEngine::stopSoundsWith(std::uint32_t userData, std::uint32_t group) {
    stopMatching(userData, 0xFFFFFFFFu, false, [group](std::uint32_t h) {
        std::uint32_t voiceGroup = 0;
        if (JEXA::getUserDataAndGroup(h, nullptr, &voiceGroup) && voiceGroup == group) JEXA::stopSound(h);
    });
}
// Uses the same selection as stopSoundsWith, but also counts the voices it stopped, so the caller
// learns whether the owner had sounds running.
int CJexaSoundEngine::stopSoundsOfOwner(std::uint32_t userData, std::uint32_t group) {
    int stopped = 0;
    stopMatching(userData, 0xFFFFFFFFu, false, [group, &stopped](std::uint32_t h) {
        std::uint32_t voiceGroup = 0;
        if (!JEXA::getUserDataAndGroup(h, nullptr, &voiceGroup) || voiceGroup != group) return;
        JEXA::stopSound(h);
        ++stopped;
    });
    return stopped;
}
// The mask chooses the bits that are compared. A mask of 0xFF00 with value 0x1200 is meant for
// voices whose second byte is 0x12, whatever their other bits hold.
void CJexaSoundEngine::stopSoundsByUserData(std::uint32_t value, std::uint32_t mask) {
    stopMatching(value, mask, false, [](std::uint32_t h) { JEXA::stopSound(h); });
}
void CJexaSoundEngine::stopSoundsByGroup(std::uint32_t value, std::uint32_t mask) {
    stopMatching(value, mask, true, [](std::uint32_t h) { JEXA::stopSound(h); });
}
std::uint32_t CJexaSoundEngine::playSoundAt(const char* name, double x, double y, double z) {
    JEXA::Lock guard;
    return JEXA::createEffectVoice(name, x, y, z, nullptr, 0, 0);
}
// The zero coordinates carry no meaning, because the voice is created with kSoundNonPositional.
std::uint32_t CJexaSoundEngine::playSound(const char* name) {
    JEXA::Lock guard;
    return JEXA::createEffectVoice(name, 0, 0, 0, nullptr, kSoundNonPositional, 0);
}
bool CJexaSoundEngine::preloadSound(const char* name) { return JEXA::preloadSound(name); }
bool CJexaSoundEngine::unloadSound(const char* name, int stop) { return JEXA::unloadSample(name, stop); }
void CJexaSoundEngine::stopEverything() { JEXA::stopEverything(); }
void CJexaSoundEngine::setSampleOffset(std::uint32_t handle, std::uint32_t sample) {
    // The core takes a signed offset, so larger values are capped before the cast: 0x80000000
    // becomes 2147483647 instead of turning negative.
    JEXA::setSampleOffset(handle, static_cast<int>(std::min<std::uint32_t>(sample, 0x7FFFFFFF)));
}
void CJexaSoundEngine::setSoundLocation(std::uint32_t handle, double x, double y, double z) {
    JEXA::setSoundLocation(handle, x, y, z, nullptr);
}
void CJexaSoundEngine::setSoundDirection(std::uint32_t handle, double x, double y, double z) {
    JEXA::setSoundDirection(handle, x, y, z, nullptr);
}
void CJexaSoundEngine::setSoundVelocity(std::uint32_t handle, double x, double y, double z) {
    JEXA::setSoundVelocity(handle, x, y, z, nullptr);
}
void CJexaSoundEngine::setSfxVolume(float volume) { JEXA::setSfxVolume(volume); }
void CJexaSoundEngine::setSoundVolume(std::uint32_t handle, float volume) { JEXA::setSoundVolume(handle, volume); }
void CJexaSoundEngine::setVolumeByUserData(std::uint32_t userData, float volume) {
    JEXA::setVolumeByUserData(userData, volume);
}
void CJexaSoundEngine::setVolumeByGroup(std::uint32_t group, float volume) { JEXA::setVolumeByGroup(group, volume); }
void CJexaSoundEngine::setSoundPitch(std::uint32_t handle, float pitch, float seconds) {
    JEXA::setSoundPitch(handle, pitch, seconds);
}
void CJexaSoundEngine::setSoundPitchSmooth(std::uint32_t handle, float pitch) {
    JEXA::setSoundPitchSmooth(handle, pitch);
}
void CJexaSoundEngine::setDistanceScale(std::uint32_t handle, double scale) { JEXA::setDistanceScale(handle, scale); }
void CJexaSoundEngine::setDucking(std::uint32_t handle, float factor) { JEXA::setDucking(handle, factor); }
void CJexaSoundEngine::setStopCallback(std::uint32_t handle, SoundCallback callback) {
    JEXA::setStopCallback(handle, callback);
}
void CJexaSoundEngine::setStartDelay(std::uint32_t handle, float seconds) { JEXA::setStartDelay(handle, seconds); }
// Length in samples over samples per second, so 44100 samples at 22050 give 2.0 seconds. An
// unknown handle gives 0, and so does a rate of 0 or less, which keeps the division valid.
double CJexaSoundEngine::getSoundDuration(std::uint32_t handle) {
    JEXA::SoundSampleInfo info;
    if (!JEXA::getSampleInfo(handle, info) || info.rate <= 0) return 0.0;
    return static_cast<double>(info.length) / info.rate;
}
double CJexaSoundEngine::getPlaybackTime(std::uint32_t handle) { return JEXA::getPlaybackTime(handle); }
int CJexaSoundEngine::getPlaybackSample(std::uint32_t handle) {
    return static_cast<int>(JEXA::getPlaybackSample(handle));
}
void CJexaSoundEngine::setUserDataAndGroup(std::uint32_t handle, std::uint32_t userData, std::uint32_t group) {
    JEXA::setUserDataAndGroup(handle, userData, group);
}
void CJexaSoundEngine::setUserData(std::uint32_t handle, std::uint32_t userData) {
    JEXA::setUserData(handle, userData);
}
void CJexaSoundEngine::setGroup(std::uint32_t handle, std::uint32_t group) { JEXA::setGroup(handle, group); }
void CJexaSoundEngine::getUserDataAndGroup(std::uint32_t handle, std::uint32_t* userData, std::uint32_t* group) {
    JEXA::getUserDataAndGroup(handle, userData, group);
}
void CJexaSoundEngine::addSoundFlags(std::uint32_t handle, unsigned bits) { JEXA::addSoundFlags(handle, bits); }
void CJexaSoundEngine::clearSoundFlags(std::uint32_t handle, unsigned bits) { JEXA::clearSoundFlags(handle, bits); }
// Null pointers are skipped, so a caller can ask for a single value. For an unknown handle nothing
// is written, and the variables keep what they held.
void CJexaSoundEngine::getSampleInfo(std::uint32_t handle, int* bits, int* length, int* lengthBytes, int* rate,
                                     int* loopMode, int* loopStart, int* loopEnd) {
    JEXA::SoundSampleInfo info;
    if (!JEXA::getSampleInfo(handle, info)) return;
    // Both arrays must list the seven values in the same order, since the loop pairs them by index
    // alone.
    const int values[] = {info.bits,     info.length,    info.lengthBytes, info.rate,
                          info.loopMode, info.loopStart, info.loopEnd};
    int* outs[] = {bits, length, lengthBytes, rate, loopMode, loopStart, loopEnd};
    for (int i = 0; i < 7; ++i)
        if (outs[i]) *outs[i] = values[i];
}
SOUND* CJexaSoundEngine::lockSound(std::uint32_t handle) { return JEXA::lockSound(handle); }
// Released even when the voice ended while locked, or the mixer would starve.
void CJexaSoundEngine::unlockSound(std::uint32_t handle) { JEXA::unlockSound(handle); }
void CJexaSoundEngine::stopAllAudio() {
    stopMusic();
    stopAllSounds();
}
void CJexaSoundEngine::setMute(bool mute) { JEXA::setMute(mute ? 1 : 0); }
bool CJexaSoundEngine::isMuted() { return JEXA::state().mute != 0; }
// A negative outputDevice_ means not asked yet. The device list is counted once, and the stored 0
// or 1 answers later calls without another query.
bool CJexaSoundEngine::hasOutputDevice() {
    if (outputDevice_ < 0) outputDevice_ = JEXA::getDeviceCount() > 0 ? 1 : 0;
    return outputDevice_ != 0;
}
// The caller must balance this with unlock. The methods of this class use JEXA::Lock instead,
// which releases at the end of the scope on each return path.
void CJexaSoundEngine::lock() { JEXA::lock(); }
int CJexaSoundEngine::unlock() { return JEXA::unlock(); }
void CJexaSoundEngine::setListenerLocation(double x, double y, double z) {
    JEXA::Lock guard;
    JEXA::setListenerPosition(nullptr, x, y, z);
}
void CJexaSoundEngine::setListenerOrientation(double a, double b, double c) {
    JEXA::Lock guard;
    JEXA::setListenerOrientation(nullptr, a, b, c);
}
void CJexaSoundEngine::setListenerVelocity(double x, double y, double z) {
    JEXA::Lock guard;
    JEXA::setListenerVelocity(nullptr, x, y, z);
}
// Uses the overload without a handle, which applies to the engine as a whole; setDistanceScale
// above changes a single voice.
void CJexaSoundEngine::setMaxDistance(double distance) { JEXA::setDistanceScale(distance); }

// The names must be remembered first, because readProfileKey looks them up while readSettings
// runs.
void CJexaSoundEngine::loadSettings(const char* fileName, const char* section) {
    rememberProfile(fileName, section);
    JEXA::readSettings(readProfileKey);
}
void CJexaSoundEngine::saveSettings(const char* fileName, const char* section) {
    rememberProfile(fileName, section);
    JEXA::writeSettings(writeProfileKey);
}
// Reopening the device is a step of its own: neither loading nor saving calls it.
void CJexaSoundEngine::applySettings() { JEXA::reopenDevice(); }
void CJexaSoundEngine::setMusicVolume(float volume) { JEXA::setMusicVolume(volume); }
float CJexaSoundEngine::getMusicVolume() { return JEXA::state().musicVol; }
float CJexaSoundEngine::getSfxVolume() { return JEXA::state().sfxVol; }
void CJexaSoundEngine::setModMusicEnabled(bool on) { JEXA::setUseModMusic(on ? 1 : 0); }
bool CJexaSoundEngine::isModMusicEnabled() { return JEXA::state().useModMusic != 0; }
// Works on the same mask as the single categories. Turning effects on sets the low 16 bits and
// turning them off clears them, so earlier choices per category do not survive either call.
void CJexaSoundEngine::setSfxEnabled(bool on) { JEXA::setSfxMask(on ? 0xFFFF : 0); }
// True as soon as one of the 16 categories is on, so it can be true while others are off.
bool CJexaSoundEngine::isSfxEnabled() { return (JEXA::state().sfxMask & 0xFFFF) != 0; }
void CJexaSoundEngine::setSfxCategoryEnabled(int category, bool on) { JEXA::setSfxCategoryEnabled(category, on); }
bool CJexaSoundEngine::isSfxCategoryEnabled(int category) {
    // The index is limited to 0 through 31 to keep the shift defined, so category 32 reads the bit
    // of category 0. With a mask of 0x0008, category 3 gives true and category 2 false.
    return (JEXA::state().sfxMask >> (category & 31) & 1) != 0;
}
// Two places hold this choice: the state flag, which isRedBookEnabled reads, and the CD side of
// the core. They have to change together.
void CJexaSoundEngine::setRedBookEnabled(bool on) {
    JEXA::state().useRedBook = on ? 1 : 0;
    JEXA::setCdEnabled(on ? 1 : 0);
}
bool CJexaSoundEngine::isRedBookEnabled() { return JEXA::state().useRedBook != 0; }

// Maps 1 to stereo, 2 to surround and other values to mono, and keeps the bits and rate read just
// before. getSpeakerMode maps back with the same codes.
void CJexaSoundEngine::setSpeakerMode(int mode) {
    int bits, rate, speakers;
    JEXA::getOutputFormat(&bits, &rate, &speakers);
    reformatOutput(bits, rate, mode == 1 ? JEXA::STEREO : mode == 2 ? JEXA::SURROUND : JEXA::MONO);
}
int CJexaSoundEngine::getSpeakerMode() {
    int speakers = 0;
    JEXA::getOutputFormat(nullptr, nullptr, &speakers);
    return speakers == JEXA::STEREO ? 1 : speakers == JEXA::SURROUND ? 2 : 0;
}
// Code 1 means 22050, 2 means 44100, and other codes fall back to 11025.
void CJexaSoundEngine::setOutputRate(int code) {
    int bits, rate, speakers;
    JEXA::getOutputFormat(&bits, &rate, &speakers);
    reformatOutput(bits, code == 1 ? 22050 : code == 2 ? 44100 : 11025, speakers);
}
// The reverse of setOutputRate, except that 0 also covers rates without a code: an output at 48000
// reports 0, as does one at 11025.
int CJexaSoundEngine::getOutputRate() {
    int rate = 0;
    JEXA::getOutputFormat(nullptr, &rate, nullptr);
    return rate == 44100 ? 2 : rate == 22050 ? 1 : 0;
}
// Code 1 selects 16 bits and other codes 8; rate and speakers pass through unchanged.
void CJexaSoundEngine::setOutputBits(int code) {
    int bits, rate, speakers;
    JEXA::getOutputFormat(&bits, &rate, &speakers);
    reformatOutput(code == 1 ? 16 : 8, rate, speakers);
}
int CJexaSoundEngine::getOutputBits() {
    int bits = 0;
    JEXA::getOutputFormat(&bits, nullptr, nullptr);
    return bits == 16 ? 1 : 0;
}

int CJexaSoundEngine::getDeviceCount() { return JEXA::getDeviceCount(); }
// An empty string marks an index without a device. getCurrentDeviceIndex relies on this to find
// the end of the list, and selectDeviceByIndex to refuse the index.
std::string CJexaSoundEngine::getDeviceName(int index) {
    char name[256];
    if (!JEXA::getDeviceName(index, name, sizeof name)) return {};
    return name;
}
// Success leaves the named device open. Null is refused before the comparison, since strcasecmp
// needs two real strings.
bool CJexaSoundEngine::selectDevice(const char* name) {
    if (!name) return false;
    // Choosing the device already in use, with letter case ignored, changes nothing and does not
    // interrupt the sound.
    if (JEXA::state().deviceOpen && strcasecmp(JEXA::state().deviceName, name) == 0) return true;
    // The old device is closed before the new one is tried, so when the opening fails, the method
    // returns false and no device is open.
    JEXA::closeDevice();
    if (!JEXA::openDeviceByName(name)) return false;
    int bits, rate, speakers;
    JEXA::getOutputFormat(&bits, &rate, &speakers);
    // Sends the format through reformatOutput although it has not changed, so that the settings
    // record and currentFormat follow the new device.
    reformatOutput(bits, rate, speakers);
    return true;
}
bool CJexaSoundEngine::selectDeviceByIndex(int index) {
    const std::string name = getDeviceName(index);
    return !name.empty() && selectDevice(name.c_str());
}
// Asks for names from index 0 upward until one is empty, and returns -1 if the current name did
// not turn up. The comparison respects case, and of two devices with the same name the first index
// wins.
int CJexaSoundEngine::getCurrentDeviceIndex() {
    const std::string current = getCurrentDeviceName();
    for (int i = 0;; ++i) {
        const std::string name = getDeviceName(i);
        if (name.empty()) return -1;
        if (name == current) return i;
    }
}
std::string CJexaSoundEngine::getCurrentDeviceName() { return JEXA::state().deviceName; }

bool CJexaSoundEngine::playRedBook(int startTrack, int startMinute, int startSecond, int startFrame, int endTrack,
                                   int endMinute, int endSecond, int endFrame) {
    return JEXA::startRedBook(startTrack, startMinute, startSecond, startFrame, endTrack, endMinute, endSecond,
                              endFrame) != 0;
}
// Condenses the drive's mode into three codes: 3 while playing, 2 while seeking or paused, and 0
// for other modes or when the drive cannot be read.
int CJexaSoundEngine::getRedBookStatus(int* track, int* minute, int* second, int* frame) {
    int mode = 0, t = 0, m = 0, s = 0, f = 0;
    const bool known = JEXA::getCdStatus(&mode, &t, &m, &s, &f) != 0;
    const int status = !known                                                  ? 0
                       : mode == JEXA::kCdPlaying                              ? 3
                       : (mode == JEXA::kCdSeeking || mode == JEXA::kCdPaused) ? 2
                                                                               : 0;
    // A position counts only together with a nonzero status, so one left over from a stopped drive
    // is not passed on.
    if (!status) t = m = s = f = 0;
    int* outs[] = {track, minute, second, frame};
    const int values[] = {t, m, s, f};
    for (int i = 0; i < 4; ++i)
        if (outs[i]) *outs[i] = values[i];
    return status;
}
bool CJexaSoundEngine::stopRedBook() { return JEXA::stopCd() != 0; }
// Reports the track whenever the status can be read, even with the drive stopped, where
// getRedBookStatus would give 0.
int CJexaSoundEngine::getRedBookTrack() {
    int mode = 0, track = 0;
    return JEXA::getCdStatus(&mode, &track, nullptr, nullptr, nullptr) ? track : 0;
}
int CJexaSoundEngine::getRedBookTrackCount() { return JEXA::getCdTrackCount(); }
int CJexaSoundEngine::getRedBookTrackType(int track) {
    constexpr int kCdAudioTrackType = 1088;  // the drive's type of an audio track
    const int type = JEXA::getCdTrackType(track);
    // The result is 0 when the drive gives type 0, 2 for audio and 1 for other types, so a caller
    // that wants to play a track should look for 2.
    return type == 0 ? 0 : type == kCdAudioTrackType ? 2 : 1;
}
double CJexaSoundEngine::getSoundFileDuration(const char* name) { return JEXA::getWavDuration(name); }
// Each count and byte total is optional; null pointers are skipped one by one.
void CJexaSoundEngine::getCacheStatistics(int* blocks, std::size_t* bytes, int* freeBlocks, std::size_t* freeBytes,
                                          int* busyBlocks, std::size_t* busyBytes, int* idleBlocks,
                                          std::size_t* idleBytes) {
    const JEXA::CacheStatistics s = JEXA::getCacheStatistics();
    // The four arrays share one order, total, free, busy and idle, so index i names the same kind
    // of entry in each. A new kind must be added to all of them and to the loop bound.
    int* counts[] = {blocks, freeBlocks, busyBlocks, idleBlocks};
    const int countValues[] = {s.entries, s.freeEntries, s.busyEntries, s.idleEntries};
    std::size_t* sizes[] = {bytes, freeBytes, busyBytes, idleBytes};
    const std::size_t sizeValues[] = {s.bytes, s.freeBytes, s.busyBytes, s.idleBytes};
    for (int i = 0; i < 4; ++i) {
        if (counts[i]) *counts[i] = countValues[i];
        if (sizes[i]) *sizes[i] = sizeValues[i];
    }
}

// Checks a block of samples before it reaches the cache: a name that is not empty, real data, at
// least one sample, 8 or 16 bits, and a rate from 4000 to 60000 with both ends included. A rate of
// 3999 is refused, 4000 accepted.
bool isValidSoundBlock(const char* name, const void* data, std::int32_t sampleCount, int bits, std::int32_t rate) {
    return name && *name && data && sampleCount > 0 && (bits == 8 || bits == 16) && rate >= 4000 && rate <= 60000;
}

// False covers both a block that fails the check and a sample that the cache could not create. In
// the first case the cache is not touched.
bool CJexaSoundEngine::createMemorySound(const char* name, const void* data, std::int32_t length, int bits,
                                         std::int32_t rate) {
    if (!isValidSoundBlock(name, data, length, bits, rate)) return false;
    // The cache never writes a caller's samples.
    return JEXA::createMemorySample(name, const_cast<void*>(data), length, bits, rate, 0, 0, 0) != nullptr;
}

// The address is that of the frame size, not of recorded samples, which come from readRecording.
// It tells whether a recording is running: null means no, and categoryOn tests just that.
const void* CJexaSoundEngine::getRecordingBuffer() { return recording_ ? &recordingFrameBytes_ : nullptr; }

int CJexaSoundEngine::startRecording() {
    // A second start during a recording returns 0 without reaching the capture device. The flag is
    // set only after startCapture succeeds, so a failed start leaves the engine not recording.
    if (recording_ || !JEXA::startCapture()) return 0;
    recording_ = true;
    return 1;
}

// Capture is stopped and the output refreshed even if no recording was on. The result tells
// whether one was, and is saved before the flag is cleared.
bool CJexaSoundEngine::stopRecording() {
    const bool was = recording_;
    recording_ = false;
    JEXA::stopCapture();
    JEXA::refreshOutput();  // output given up for capture comes back
    return was;
}

// Takes at least 1024 frames, a positive rate, 8 or 16 bits and one or two channels. A request
// outside these limits is refused before it changes the state.
bool CJexaSoundEngine::setRecordingFormat(int bufferFrames, int rate, int bits, int channels) {
    if (bufferFrames < 1024 || rate <= 0 || (bits != 8 && bits != 16) || channels < 1 || channels > 2) return false;
    JEXA::state().fullDuplex = 1;
    // Bytes in one frame across its channels: 16 bits in stereo make 16 / 8 * 2 = 4, and 8 bits in
    // mono make 1. readRecording needs this to turn frames into bytes.
    recordingFrameBytes_ = bits / 8 * channels;
    return JEXA::setCaptureFormat(bufferFrames, rate, bits, channels, bits == 16) != 0;
}

// Hands out the captured data as up to two regions, with their sizes in bytes. At 4 bytes per
// frame, a region of 512 frames is reported as 2048. Without data the given pointers become null
// and the sizes 0, so the outputs are defined either way.
bool CJexaSoundEngine::readRecording(void** first, int* firstBytes, void** second, int* secondBytes) {
    int firstFrames = 0, secondFrames = 0;
    void* a = nullptr;
    void* b = nullptr;
    // The flag is tested first, so the capture code is not called unless a recording is running.
    const bool read = recording_ && JEXA::readCapture(&a, &firstFrames, &b, &secondFrames);
    if (first) *first = read ? a : nullptr;
    if (second) *second = read ? b : nullptr;
    if (firstBytes) *firstBytes = read ? firstFrames * recordingFrameBytes_ : 0;
    if (secondBytes) *secondBytes = read ? secondFrames * recordingFrameBytes_ : 0;
    return read;
}

// The release is attempted first, whatever the flag says. Failure is reported only during a
// recording; without one there is no region to give back, and that counts as success.
bool CJexaSoundEngine::releaseRecording() { return JEXA::releaseCaptureRegion() != 0 || !recording_; }

// ---- the flight engine ----

int useVoiceChat = 0;

// Returns the world installed before, so a caller can put it back later. A result of null means
// the default was in use, and passing null selects it again.
CFlightSoundWorld* setFlightSoundWorld(CFlightSoundWorld* world) {
    CFlightSoundWorld* const previous = installedFlightWorld;
    installedFlightWorld = world;
    return previous;
}

CFlightSoundWorld& flightSoundWorld() { return installedFlightWorld ? *installedFlightWorld : defaultFlightWorld; }

namespace {

// With 364560 feet to a degree, this comes to about 101.27 feet per arcsecond, so 60 arcseconds
// span 6076 feet.
constexpr double kFeetPerArcsecond = 364560.0 / 3600.0;

// Ties a profile key to a switch through a pointer to member, so one table serves whichever engine
// object is loading or saving.
struct FlightSwitchKey {
    const char* key;
    int CFlightSoundEngine::*value;
};

// Loading and saving both walk this table, so a switch added here is read and written without
// further code.
constexpr FlightSwitchKey kFlightSwitchKeys[] = {
    {"useEngineSounds", &CFlightSoundEngine::engineSounds},
    {"useAircraftSounds", &CFlightSoundEngine::aircraftSounds},
    {"useCockpitSounds", &CFlightSoundEngine::cockpitSounds},
    {"useEnvironmentSounds", &CFlightSoundEngine::environmentSounds},
    {"useATCSounds", &CFlightSoundEngine::atcSounds},
};
// Kept out of the table because useVoiceChat is a global variable, which a pointer to member
// cannot name.
constexpr const char* kVoiceChatKey = "useVoiceChat";

// The present value is passed as the default, so a key absent from the file leaves its switch as
// it was.
int readSwitchKey(const char* fileName, const char* section, const char* key, int current) {
    return static_cast<int>(platform::getPrivateProfileInt(section, key, current, fileName));
}

void writeSwitchKey(const char* fileName, const char* section, const char* key, int value) {
    // Sixteen characters hold the longest 32-bit value, -2147483648, which needs 12 with its
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    platform::writePrivateProfileString(section, key, text, fileName);
}

}  // namespace

// Moves a voice to a geographic position by giving the core an offset from the listener plus the
// listener's own origin. The caller must hold JEXA::Lock, as both callers here do. A handle of 0
// is returned unchanged, so a failed creation can be passed straight in.
std::uint32_t CFlightSoundEngine::placeVoice(std::uint32_t handle, double latitude, double altitude, double longitude) {
    if (!handle) return 0;
    // makePosition takes longitude before altitude, while the methods here take altitude in the
    // middle.
    const SPosition at = makePosition(latitude, longitude, altitude);
    const SVector offset = subtractPosition(at, listenerPosition_);
    JEXA::setSoundLocation(handle, offset.x, offset.y, offset.z, listenerOrigin_);
    return handle;
}

std::uint32_t CFlightSoundEngine::playSoundAt(const char* name, double latitude, double altitude, double longitude) {
    // A null or empty name ends here, before the lock is taken or a voice is made.
    if (!name || !*name) return 0;
    // Placed before the mixer sees the voice, so it never sounds at the origin.
    JEXA::Lock guard;
    const std::uint32_t handle = JEXA::createEffectVoice(name, 0, 0, 0, listenerOrigin_, 0, 0);
    return placeVoice(handle, latitude, altitude, longitude);
}

std::uint32_t CFlightSoundEngine::playSound(const char* name) {
    const std::uint32_t handle = CJexaSoundEngine::playSound(name);
    if (handle) addSoundFlags(handle, kSoundNonPositional);
    return handle;
}

void CFlightSoundEngine::setSoundLocation(std::uint32_t handle, double latitude, double altitude, double longitude) {
    JEXA::Lock guard;
    placeVoice(handle, latitude, altitude, longitude);
}

// Keeps the listener in two forms: a geographic position, from which placeVoice measures offsets,
// and an origin in feet, which is what the core receives.
void CFlightSoundEngine::setListenerLocation(double latitude, double altitude, double longitude) {
    listenerPosition_ = makePosition(latitude, longitude, altitude);
    JEXA::Lock guard;
    // Latitude and longitude arrive in arcseconds and are scaled to feet, so a latitude of 3600
    // becomes 364560. Altitude is taken over unscaled, so it must already be in feet.
    listenerOrigin_[0] = latitude * kFeetPerArcsecond;
    listenerOrigin_[1] = altitude;
    listenerOrigin_[2] = longitude * kFeetPerArcsecond;
    JEXA::setListenerPosition(nullptr, listenerOrigin_[0], listenerOrigin_[1], listenerOrigin_[2]);
}

void CFlightSoundEngine::loadSettings(const char* fileName, const char* section) {
    // Set before the base class reads the profile, so that this engine's default format is in
    // place by then.
    JEXA::state().defaultFormat = {16, 22050, JEXA::STEREO};
    CJexaSoundEngine::loadSettings(fileName, section);
    // Without a file and a section the base class has still loaded its part, but the flight
    // switches keep their present values.
    if (!fileName || !section) return;
    for (const FlightSwitchKey& k : kFlightSwitchKeys)
        this->*k.value = readSwitchKey(fileName, section, k.key, this->*k.value);
    useVoiceChat = readSwitchKey(fileName, section, kVoiceChatKey, useVoiceChat);
}

void CFlightSoundEngine::saveSettings(const char* fileName, const char* section) {
    CJexaSoundEngine::saveSettings(fileName, section);
    if (!fileName || !section) return;
    for (const FlightSwitchKey& k : kFlightSwitchKeys) writeSwitchKey(fileName, section, k.key, this->*k.value);
    writeSwitchKey(fileName, section, kVoiceChatKey, useVoiceChat);
}

// Decides by category switch, point of view and owner whether a sound may start, and returns 0
// when it may not. Otherwise it plays at the given position through playSoundAt.
std::uint32_t CFlightSoundEngine::playCategorySoundAt(const char* name, double latitude, double altitude,
                                                      double longitude, CWorldObject* object, int category,
                                                      int positional) {
    // The order must follow the category numbers, since category - 1 is the index: category 3
    // picks cockpitSounds.
    int* const switches[] = {&engineSounds, &aircraftSounds, &cockpitSounds, &environmentSounds, &atcSounds};
    // The range test has to stand before the lookup, because || stops at the first true part and
    // so keeps a bad category from indexing the array.
    if (category < kEngineSoundCategory || category > kATCSoundCategory || !*switches[category - 1]) return 0;
    CFlightSoundWorld& world = flightSoundWorld();
    const bool outside = object && world.viewedFromOutside(object);
    const bool current = object && world.currentObject() == object;
    // A sound without position plays only for the current object, and only when that is seen from
    // inside. Another object, or a null one, makes current false and ends at the next test for
    // positional. A positional sound goes on to the cockpit test, whoever owns it.
    if (current && !positional) {
        if (outside) return 0;
    } else {
        if (!positional) return 0;
        // Cockpit sounds are not heard from outside their object. With a null object outside is
        // false, so a positional cockpit sound still plays.
        if (category == kCockpitSoundCategory && outside) return 0;
    }
    return playSoundAt(name, latitude, altitude, longitude);
}

// Plays a sound where the object is now. The position is read once, so this call does not make the
// voice follow an object that moves on.
std::uint32_t CFlightSoundEngine::playObjectSound(const char* name, CWorldObject* object, int category,
                                                  int positional) {
    if (!object) return 0;
    SPosition at;
    flightSoundWorld().objectPosition(object, at);
    const std::uint32_t handle =
        playCategorySoundAt(name, at.latitude, at.altitude, at.longitude.value, object, category, positional);
    // playSoundAt creates its voices without flags, so a sound meant to have no position is marked
    // afterwards, once the category test has let it start.
    if (handle && !positional) addSoundFlags(handle, kSoundNonPositional);
    return handle;
}

// In raw mode the switch alone decides. Otherwise a running recording silences the category, and
// needsRunning also demands a running simulation: with sw 1 and the simulation paused, the result
// is true only if raw is set or needsRunning is not.
bool CFlightSoundEngine::categoryOn(int sw, bool raw, bool needsRunning) {
    if (raw) return sw != 0;
    if (!sw || getRecordingBuffer()) return false;
    return !needsRunning || simulationRunsNow();
}

// The world plays and stops vehicle effects itself, so no handle comes back and the category
// switches are not consulted here. A call with a null vehicle or name is dropped.
void CFlightSoundEngine::playVehicleEffect(const void* vehicle, const char* name, int flag) {
    if (vehicle && name) flightSoundWorld().playVehicleEffect(vehicle, name, flag);
}
void CFlightSoundEngine::stopEffect(const void* vehicle, const char* name) {
    if (vehicle && name) flightSoundWorld().stopVehicleEffect(vehicle, name);
}
