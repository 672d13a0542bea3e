// The sound engine as the rest of the program sees it. The base engine does nothing and
// answers failure, so the program runs silently when no real engine exists or sound fails to
// start; the adapter plays through the engine core. Handles name one playing voice (0: none):
// the slot in the low byte, the voice's serial above it; bit 31 marks the CD track.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/math/position.h"
#include "core/sound/soundobjects.h"

class CWorldObject;

class CSoundEngine {
public:
    // A new engine other than the default one becomes the current engine.
    CSoundEngine();
    CSoundEngine(const CSoundEngine&) = delete;
    CSoundEngine& operator=(const CSoundEngine&) = delete;
    virtual ~CSoundEngine();

    virtual void initialize(std::int32_t cacheBytes);
    virtual void shutdown();
    virtual void playMusic(const char* name, int cdTrack, int play);
    virtual void stopMusic();
    virtual void fadeMusic(float seconds, float volume);
    virtual bool isSoundPlaying(std::uint32_t handle);
    virtual bool isSoundFilePlaying(const char* name);
    virtual bool isAnySoundPlaying(std::uint32_t userData, std::uint32_t group);
    virtual void stopAllSounds();
    virtual void stopSound(std::uint32_t handle);
    virtual void stopSoundsWith(std::uint32_t userData, std::uint32_t group);
    virtual void stopSoundsByUserData(std::uint32_t value, std::uint32_t mask);
    virtual void stopSoundsByGroup(std::uint32_t value, std::uint32_t mask);
    virtual std::uint32_t playSoundAt(const char* name, double x, double y, double z);
    virtual std::uint32_t reservedPlayOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    virtual std::uint32_t playSound(const char* name);
    virtual bool preloadSound(const char* name);
    virtual bool unloadSound(const char* name, int stop);
    virtual void stopEverything();
    virtual void setSampleOffset(std::uint32_t handle, std::uint32_t sample);
    virtual void setSoundLocation(std::uint32_t handle, double x, double y, double z);
    virtual void reservedLocationOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setSoundDirection(std::uint32_t handle, double x, double y, double z);
    virtual void reservedDirectionOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setSoundVelocity(std::uint32_t handle, double x, double y, double z);
    virtual void reservedVelocityOperation(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setSfxVolume(float volume);
    virtual void setSoundVolume(std::uint32_t handle, float volume);
    virtual void setVolumeByUserData(std::uint32_t userData, float volume);
    virtual void setVolumeByGroup(std::uint32_t group, float volume);
    virtual void setSoundPitch(std::uint32_t handle, float pitch, float seconds);
    virtual void setSoundPitchSmooth(std::uint32_t handle, float pitch);
    virtual void setDistanceScale(std::uint32_t handle, double scale);
    virtual void reservedVoiceOperation(std::uint32_t handle, std::uint32_t);
    virtual void setDucking(std::uint32_t handle, float factor);
    virtual void setStopCallback(std::uint32_t handle, SoundCallback callback);
    virtual void setStartDelay(std::uint32_t handle, float seconds);
    virtual double getSoundDuration(std::uint32_t handle);
    virtual double getPlaybackTime(std::uint32_t handle);
    virtual int getPlaybackSample(std::uint32_t handle);
    virtual void setUserDataAndGroup(std::uint32_t handle, std::uint32_t userData, std::uint32_t group);
    virtual void setUserData(std::uint32_t handle, std::uint32_t userData);
    virtual void setGroup(std::uint32_t handle, std::uint32_t group);
    virtual void getUserDataAndGroup(std::uint32_t handle, std::uint32_t* userData, std::uint32_t* group);
    virtual void addSoundFlags(std::uint32_t handle, unsigned bits);
    virtual void clearSoundFlags(std::uint32_t handle, unsigned bits);
    // The loop-mode pointer is required, the others may be null.
    virtual void getSampleInfo(std::uint32_t handle, int* bits, int* length, int* lengthBytes, int* rate, int* loopMode,
                               int* loopStart, int* loopEnd);
    // The voice with the engine lock held; `unlockSound` releases it. Null for a stale handle.
    virtual SOUND* lockSound(std::uint32_t handle);
    virtual void unlockSound(std::uint32_t handle);
    virtual void stopAllAudio();
    virtual void reservedHookA();
    virtual void reservedHookB();
    virtual void setMute(bool mute);
    virtual bool isMuted();
    virtual bool hasOutputDevice();
    virtual void lock();
    virtual int unlock();
    virtual void setListenerLocation(double x, double y, double z);
    virtual void reservedListenerOperationA(std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setListenerOrientation(double a, double b, double c);
    virtual void reservedListenerOperationB(std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setListenerVelocity(double x, double y, double z);
    virtual void reservedListenerOperationC(std::uint32_t, std::uint32_t, std::uint32_t);
    virtual void setMaxDistance(double distance);
    virtual void reservedSettingOperation(std::uint32_t);
    virtual void loadSettings(const char* fileName, const char* section);
    virtual void saveSettings(const char* fileName, const char* section);
    virtual void applySettings();
    virtual void setMusicVolume(float volume);
    virtual float getMusicVolume();
    virtual float getSfxVolume();
    virtual void setModMusicEnabled(bool on);
    virtual bool isModMusicEnabled();
    virtual void setSfxEnabled(bool on);
    virtual bool isSfxEnabled();
    virtual void setSfxCategoryEnabled(int category, bool on);
    virtual bool isSfxCategoryEnabled(int category);
    virtual void setRedBookEnabled(bool on);
    virtual bool isRedBookEnabled();
    // 0 mono, 1 stereo, 2 surround.
    virtual void setSpeakerMode(int mode);
    virtual int getSpeakerMode();
    // 0 11,025 Hz, 1 22,050 Hz, 2 44,100 Hz.
    virtual void setOutputRate(int code);
    virtual int getOutputRate();
    // 1 16 bits, else 8 bits.
    virtual void setOutputBits(int code);
    virtual int getOutputBits();
    virtual int getDeviceCount();
    virtual std::string getDeviceName(int index);
    virtual bool selectDevice(const char* name);
    virtual bool selectDeviceByIndex(int index);
    virtual int getCurrentDeviceIndex();
    virtual std::string getCurrentDeviceName();
    virtual bool playRedBook(int startTrack, int startMinute, int startSecond, int startFrame, int endTrack,
                             int endMinute, int endSecond, int endFrame);
    // 0 none, 2 stopped or paused, 3 playing.
    virtual int getRedBookStatus(int* track, int* minute, int* second, int* frame);
    virtual bool stopRedBook();
    virtual int getRedBookTrack();
    virtual int getRedBookTrackCount();
    // 2 audio, 1 other, 0 none.
    virtual int getRedBookTrackType(int track);
    virtual double getSoundFileDuration(const char* name);
    virtual void getCacheStatistics(int* blocks, std::size_t* bytes, int* freeBlocks, std::size_t* freeBytes,
                                    int* busyBlocks, std::size_t* busyBytes, int* idleBlocks, std::size_t* idleBytes);
};

// The engine over the engine core, the sound objects, the songs and CD audio.
class CJexaSoundEngine : public CSoundEngine {
public:
    void initialize(std::int32_t cacheBytes) override;
    void shutdown() override;
    void playMusic(const char* name, int cdTrack, int play) override;
    void stopMusic() override;
    void fadeMusic(float seconds, float volume) override;
    bool isSoundPlaying(std::uint32_t handle) override;
    bool isSoundFilePlaying(const char* name) override;
    bool isAnySoundPlaying(std::uint32_t userData, std::uint32_t group) override;
    void stopAllSounds() override;
    void stopSound(std::uint32_t handle) override;
    void stopSoundsWith(std::uint32_t userData, std::uint32_t group) override;
    // The same, answering how many voices it stopped.
    int stopSoundsOfOwner(std::uint32_t userData, std::uint32_t group);
    void stopSoundsByUserData(std::uint32_t value, std::uint32_t mask) override;
    void stopSoundsByGroup(std::uint32_t value, std::uint32_t mask) override;
    std::uint32_t playSoundAt(const char* name, double x, double y, double z) override;
    std::uint32_t playSound(const char* name) override;
    bool preloadSound(const char* name) override;
    bool unloadSound(const char* name, int stop) override;
    void stopEverything() override;
    void setSampleOffset(std::uint32_t handle, std::uint32_t sample) override;
    void setSoundLocation(std::uint32_t handle, double x, double y, double z) override;
    void setSoundDirection(std::uint32_t handle, double x, double y, double z) override;
    void setSoundVelocity(std::uint32_t handle, double x, double y, double z) override;
    void setSfxVolume(float volume) override;
    void setSoundVolume(std::uint32_t handle, float volume) override;
    void setVolumeByUserData(std::uint32_t userData, float volume) override;
    void setVolumeByGroup(std::uint32_t group, float volume) override;
    void setSoundPitch(std::uint32_t handle, float pitch, float seconds) override;
    void setSoundPitchSmooth(std::uint32_t handle, float pitch) override;
    void setDistanceScale(std::uint32_t handle, double scale) override;
    void setDucking(std::uint32_t handle, float factor) override;
    void setStopCallback(std::uint32_t handle, SoundCallback callback) override;
    void setStartDelay(std::uint32_t handle, float seconds) override;
    double getSoundDuration(std::uint32_t handle) override;
    double getPlaybackTime(std::uint32_t handle) override;
    int getPlaybackSample(std::uint32_t handle) override;
    void setUserDataAndGroup(std::uint32_t handle, std::uint32_t userData, std::uint32_t group) override;
    void setUserData(std::uint32_t handle, std::uint32_t userData) override;
    void setGroup(std::uint32_t handle, std::uint32_t group) override;
    void getUserDataAndGroup(std::uint32_t handle, std::uint32_t* userData, std::uint32_t* group) override;
    void addSoundFlags(std::uint32_t handle, unsigned bits) override;
    void clearSoundFlags(std::uint32_t handle, unsigned bits) override;
    void getSampleInfo(std::uint32_t handle, int* bits, int* length, int* lengthBytes, int* rate, int* loopMode,
                       int* loopStart, int* loopEnd) override;
    SOUND* lockSound(std::uint32_t handle) override;
    void unlockSound(std::uint32_t handle) override;
    void stopAllAudio() override;
    void setMute(bool mute) override;
    bool isMuted() override;
    bool hasOutputDevice() override;
    void lock() override;
    int unlock() override;
    void setListenerLocation(double x, double y, double z) override;
    void setListenerOrientation(double a, double b, double c) override;
    void setListenerVelocity(double x, double y, double z) override;
    void setMaxDistance(double distance) override;
    void loadSettings(const char* fileName, const char* section) override;
    void saveSettings(const char* fileName, const char* section) override;
    void applySettings() override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() override;
    float getSfxVolume() override;
    void setModMusicEnabled(bool on) override;
    bool isModMusicEnabled() override;
    void setSfxEnabled(bool on) override;
    bool isSfxEnabled() override;
    void setSfxCategoryEnabled(int category, bool on) override;
    bool isSfxCategoryEnabled(int category) override;
    void setRedBookEnabled(bool on) override;
    bool isRedBookEnabled() override;
    void setSpeakerMode(int mode) override;
    int getSpeakerMode() override;
    void setOutputRate(int code) override;
    int getOutputRate() override;
    void setOutputBits(int code) override;
    int getOutputBits() override;
    int getDeviceCount() override;
    std::string getDeviceName(int index) override;
    bool selectDevice(const char* name) override;
    bool selectDeviceByIndex(int index) override;
    int getCurrentDeviceIndex() override;
    std::string getCurrentDeviceName() override;
    bool playRedBook(int startTrack, int startMinute, int startSecond, int startFrame, int endTrack, int endMinute,
                     int endSecond, int endFrame) override;
    int getRedBookStatus(int* track, int* minute, int* second, int* frame) override;
    bool stopRedBook() override;
    int getRedBookTrack() override;
    int getRedBookTrackCount() override;
    int getRedBookTrackType(int track) override;
    double getSoundFileDuration(const char* name) override;
    void getCacheStatistics(int* blocks, std::size_t* bytes, int* freeBlocks, std::size_t* freeBytes, int* busyBlocks,
                            std::size_t* busyBytes, int* idleBlocks, std::size_t* idleBytes) override;

    // Memory samples and voice recording.
    // A sound of that name over the caller's samples (8 or 16 bits, 4,000 to 60,000 Hz), kept
    // until replaced; false on bad arguments.
    virtual bool createMemorySound(const char* name, const void* data, std::int32_t length, int bits,
                                   std::int32_t rate);
    // Non-null while recording.
    virtual const void* getRecordingBuffer();
    virtual int startRecording();
    virtual bool stopRecording();
    // At least 1,024 frames; 8 or 16 bits; 1 or 2 channels.
    virtual bool setRecordingFormat(int bufferFrames, int rate, int bits, int channels);
    // The newly recorded bytes, in two parts when the ring wraps.
    virtual bool readRecording(void** first, int* firstBytes, void** second, int* secondBytes);
    virtual bool releaseRecording();

private:
    int outputDevice_ = -1;  // -1: not asked yet
    int recordingFrameBytes_ = 0;
    bool recording_ = false;
};

// The arguments a sound made from memory must have.
bool isValidSoundBlock(const char* name, const void* data, std::int32_t sampleCount, int bits, std::int32_t rate);

// What the flight engine asks of the simulation above it; the program fills it in. This
// default knows no simulation: objects have no place, nothing is current or viewed from
// outside, the simulation is still and no vehicle has effects.
class CFlightSoundWorld {
public:
    virtual ~CFlightSoundWorld() = default;
    // False, `out` untouched, for an object without a place.
    virtual bool objectPosition(CWorldObject* object, SPosition& out) {
        (void)object, (void)out;
        return false;
    }
    virtual CWorldObject* currentObject() { return nullptr; }
    // True when the object has a current camera and it is not the cockpit's.
    virtual bool viewedFromOutside(CWorldObject* object) {
        (void)object;
        return false;
    }
    // True while the situation runs unpaused.
    virtual bool simulationRunning() { return false; }
    // A vehicle's sound set starts or stops one of its effects by four-character name.
    virtual void playVehicleEffect(const void* vehicle, const char* name, int flag) {
        (void)vehicle, (void)name, (void)flag;
    }
    virtual void stopVehicleEffect(const void* vehicle, const char* name) { (void)vehicle, (void)name; }
};
// Returns the previous world; null puts the default back.
CFlightSoundWorld* setFlightSoundWorld(CFlightSoundWorld* world);
CFlightSoundWorld& flightSoundWorld();

// Sound categories of the flight engine's category play operations.
enum : int {
    kEngineSoundCategory = 1,
    kAircraftSoundCategory = 2,
    kCockpitSoundCategory = 3,
    kEnvironmentSoundCategory = 4,
    kATCSoundCategory = 5,
};

// The engine the simulator flies with. Positions it takes are geodetic, ordered latitude,
// altitude, longitude (arc-seconds, feet, arc-seconds); voices hold their offset from the
// listener and follow the listener origin, so the mixer sees listener-relative feet.
class CFlightSoundEngine : public CJexaSoundEngine {
public:
    std::uint32_t playSoundAt(const char* name, double latitude, double altitude, double longitude) override;
    std::uint32_t playSound(const char* name) override;
    void setSoundLocation(std::uint32_t handle, double latitude, double altitude, double longitude) override;
    void setListenerLocation(double latitude, double altitude, double longitude) override;
    // 16-bit stereo at 22,050 Hz unless the settings say otherwise; then the category switches.
    void loadSettings(const char* fileName, const char* section) override;
    void saveSettings(const char* fileName, const char* section) override;

    // A sound for a world object, placed at its position; not positional unless asked.
    virtual std::uint32_t playObjectSound(const char* name, CWorldObject* object, int category, int positional);
    virtual std::uint32_t playCategorySoundAt(const char* name, double latitude, double altitude, double longitude,
                                              CWorldObject* object, int category, int positional);

    // Whether a category sounds now. With the raw flag, the switch alone; otherwise also no
    // voice recording, and for engine, aircraft and ATC sounds a running simulation.
    bool isEngineSoundEnabled(bool raw = false) { return categoryOn(engineSounds, raw, true); }
    bool isAircraftSoundEnabled(bool raw = false) { return categoryOn(aircraftSounds, raw, true); }
    bool isCockpitSoundEnabled(bool raw = false) { return categoryOn(cockpitSounds, raw, false); }
    bool isEnvironmentSoundEnabled(bool raw = false) { return categoryOn(environmentSounds, raw, false); }
    // Virtual so that radio tests can speak without a running simulation.
    virtual bool isATCSoundEnabled(bool raw = false) { return categoryOn(atcSounds, raw, true); }

    // The four-character effects of a vehicle's sound set ("outr", "midl", "innr", "geru"),
    // started with a flag and stopped, through the services; silent while they have none.
    virtual void playVehicleEffect(const void* vehicle, const char* name, int flag);
    virtual void stopEffect(const void* vehicle, const char* name);

    const SPosition& listenerPosition() const { return listenerPosition_; }
    const double* listenerOrigin() const { return listenerOrigin_; }

    // The switches; the sound options window writes them directly.
    int engineSounds = 1;
    int aircraftSounds = 1;
    int cockpitSounds = 1;
    int environmentSounds = 1;
    int atcSounds = 1;

private:
    bool categoryOn(int sw, bool raw, bool needsRunning);
    std::uint32_t placeVoice(std::uint32_t handle, double latitude, double altitude, double longitude);

    SPosition listenerPosition_;
    double listenerOrigin_[3] = {0.0, 0.0, 0.0};
};

// Saved and loaded with the other switches; nothing else reads it.
extern int useVoiceChat;

// The current engine: never null, the silent default until a real one is made current.
extern CSoundEngine* gSoundEngine;
// The one flight sound engine, null while there is none.
extern CFlightSoundEngine* gFlightSoundEngine;
// The silent default engine.
CSoundEngine* defaultSoundEngine();
