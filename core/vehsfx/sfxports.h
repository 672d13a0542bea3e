// What the vehicle sound sets reach outside themselves. The sets read their vehicle and its
// engines through CSfxVehicle and CSfxEngine (the vehicle side implements them over its own
// parts, so the sets stay testable without a flying vehicle), and play through CSfxSound,
// whose default forwards to the flight sound engine: categories, switches and geodetic
// positions are the engine's.
#pragma once
#include <cstdint>
#include <string>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sound/soundobjects.h"

class EventMessage;

// Engine states as the engines report them.
enum SfxEngineState { kSfxEngineOff = 1, kSfxEngineRunning = 2, kSfxEngineStopping = 3, kSfxEngineStarting = 4,
                      kSfxEngineMotoring = 5 };

class CSfxEngine {
public:
    virtual ~CSfxEngine() = default;
    virtual int getStatus() const = 0;
    // 1 at idle rpm, 2 at the rated rpm.
    virtual double getRpmFactor() const = 0;
    // The propeller's share, as getRpmFactor.
    virtual double getRpmFactorAlt() const { return getRpmFactor(); }
    // Gas generator speed as a fraction of its rated speed (turbines).
    virtual double getSpoolFactor() const { return 0.0; }
    // The engine's auxiliary power unit, or null.
    virtual CSfxEngine* getApu() const { return nullptr; }
    // The speeds the unified set's entries follow (speed over maximum, below idle minus speed
    // over idle; the propeller's over its maximum); false when the engine cannot tell.
    virtual bool soundSpeedRatio(float& out) const { return false; }
    virtual bool propSpeedRatio(float& out) const { return false; }
    // Where the engine sits in the vehicle's body axes, feet.
    virtual SVector bodyPosition() const { return {}; }
};

// The airplane's radios as the set hears them, filled each frame by the vehicle.
struct SfxNavTuning {
    bool present = false;
    std::string navaidIdent;  // empty: no tuned navaid
    bool navaidHasDme = false;
    std::string localizerIdent;
    std::string dmeIdent;  // empty: no tuned DME
};
struct SfxRadios {
    bool audioPanel = false;
    bool markerSelected = false;  // either marker selection on
    bool outerLit = false, middleLit = false, innerLit = false;
    float markerVolume = 1.0f;
    bool nav1Selected = false, nav2Selected = false, dme1Selected = false, dme2Selected = false;
    bool adfSelected = false;  // ADF 1 or ADF 2
    bool com1Selected = false, com2Selected = false;
    SfxNavTuning nav1, nav2;
    std::string adfIdent;  // empty: no tuned ADF navaid
    // COM present with its active frequency on 121.5 MHz.
    bool com1OnGuard = false, com2OnGuard = false;
};

// The subsystems a set links to when bound, found by the messages of its description
// (HARDWARE 2 and the default group when the description gives none).
struct SfxLinkMessages {
    const EventMessage* power = nullptr;
    const EventMessage* flap = nullptr;
    const EventMessage* elt = nullptr;
};

// The reads of a vehicle that its sound set makes, each a neutral answer by default.
class CSfxVehicle {
public:
    virtual ~CSfxVehicle() = default;
    virtual SPosition position() const = 0;
    virtual SVector velocity() const = 0;
    double speed() const;
    virtual SPosition positionOfBodyPoint(const SVector&) const { return position(); }
    // 0 airborne, 1 touching without wheels, 2 all wheels down, 3 some wheels down.
    virtual int groundContactState() const { return 0; }
    // 8: water.
    virtual int surfaceType() const { return 0; }
    virtual bool isCurrentObject() const { return false; }
    virtual bool radioSpeechActive() const { return false; }
    // Air vehicles: the vertical body-axis component of (acceleration x mass - weight force)
    // over the weight, and the structural limits "posG" and "negG" (0 when not given).
    virtual bool isAirVehicle() const { return false; }
    virtual double touchdownLoadFactor() const { return 0.0; }
    virtual double positiveLoadLimit() const { return 0.0; }
    virtual double negativeLoadLimit() const { return 0.0; }
    // Airplanes.
    virtual bool isAirplane() const { return false; }
    virtual double flapFraction() const { return 0.0; }
    virtual double gearFraction() const { return 0.0; }
    virtual bool gearWarning() const { return false; }
    // True with a level while the stall warning sounds.
    virtual bool stallWarning(float& level) const { return false; }
    // Engines by number from 1; null when there is none. No engine manager: count -1.
    virtual int engineCount() const { return -1; }
    virtual CSfxEngine* engine(int number) const { return nullptr; }
    // The scene at the eye: precipitation on, its kind (0x2000 rain) and intensity.
    virtual bool precipitationAtEye() const { return false; }
    virtual int precipitationKind() const { return 0; }
    virtual int precipitationIntensity() const { return 0; }
    // The setting atcVolumeControl of section "Sound".
    virtual bool atcVolumeControl() const { return false; }
    // Binding: the vehicle sends the messages and keeps their responders for the reads below.
    virtual void bindLinks(const SfxLinkMessages&) {}
    virtual void unbindLinks() {}
    // False without the linked subsystem.
    virtual bool powerState(int& state) const { return false; }
    virtual bool flapControl(double& indication, double& selected) const { return false; }
    virtual bool eltIndication(int& indication) const { return false; }
    virtual void radios(SfxRadios& out) const { out = SfxRadios(); }
    // Seconds since the last frame.
    virtual double frameStep() const { return 0.0; }
    // The vehicle as the sound engine's CWorldObject (its voices follow it), null for none.
    virtual const void* soundObject() const { return nullptr; }
};

// The sound engine operations the sets use.
class CSfxSound {
public:
    virtual ~CSfxSound() = default;
    virtual std::uint32_t playCategorySoundAt(const char* name, const SPosition& at, const void* object, int category,
                                              int positional);
    virtual std::uint32_t playObjectSound(const char* name, const void* object, int category, int positional);
    virtual bool isSoundPlaying(std::uint32_t handle);
    virtual void stopSound(std::uint32_t handle);
    virtual bool preloadSound(const char* name);
    virtual bool unloadSound(const char* name, int stop);
    virtual void setSoundLocation(std::uint32_t handle, const SPosition& at);
    virtual void setSoundVelocity(std::uint32_t handle, const SVector& velocity);
    virtual void setSoundVolume(std::uint32_t handle, float volume);
    virtual void setSoundPitch(std::uint32_t handle, float pitch, float seconds);
    virtual void setSoundPitchSmooth(std::uint32_t handle, float pitch);
    virtual void addSoundFlags(std::uint32_t handle, unsigned bits);
    virtual void setUserData(std::uint32_t handle, std::uint32_t userData);
    virtual void setGroup(std::uint32_t handle, std::uint32_t group);
    virtual void setStopCallback(std::uint32_t handle, SoundCallback callback);
    virtual void setStartDelay(std::uint32_t handle, float seconds);
    virtual double getSoundDuration(std::uint32_t handle);
    virtual void getSampleInfo(std::uint32_t handle, int* loopMode, int* loopStart, int* loopEnd);
    virtual int getPlaybackSample(std::uint32_t handle);
    virtual int getSampleLengthBytes(std::uint32_t handle);
    virtual void setSampleOffset(std::uint32_t handle, std::uint32_t sample);
    virtual void lock();
    virtual void unlock();
    virtual bool isEngineSoundEnabled();
    virtual bool isAircraftSoundEnabled();
    virtual bool isCockpitSoundEnabled();
    virtual bool isEnvironmentSoundEnabled();
};

// The port the sets play through: the forwarding one unless a test installs its own.
CSfxSound& sfxSound();
// Installs a port (null: back to the forwarding one); returns the previous one.
CSfxSound* setSfxSound(CSfxSound* port);
