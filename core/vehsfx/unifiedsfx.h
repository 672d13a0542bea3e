// The data-driven sound set's engine entries: one per engine named in the description, each
// with start, idle, flight-power, shutdown and ramp sounds for its engine and, optionally, its
// propeller. Entries run on the main thread; the start sound's stop callback, on the mixer
// thread, touches only an entry's voice handle and one-shot flag, under the engine lock.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/vehsfx/planesfx.h"
#include "core/vehsfx/sfxports.h"
#include "support/dslist.h"

// Sound states of an entry; other engine states pass through unchanged.
enum : int { kEngineSfxOff = 0, kEngineSfxStart = 1, kEngineSfxIdle = 2, kEngineSfxFlight = 3, kEngineSfxStop = 4 };

class CEngineSfx : public CStreamableObject {
public:
    // The six sounds of an engine or a propeller, in description order.
    enum Sound { kStart = 0, kIdle, kFlight, kStop, kRampUp, kRampDown, kSounds };

    // One sound channel: the engine's or the propeller's voice and its settings.
    struct Channel {
        std::uint32_t voice = 0;
        int lastState = kEngineSfxOff;
        float pitch = 0.0f;
        float volume = 0.0f;
        float low = 1.0f;
        float high = 2.0f;
        float pitchRampTimer = 0.0f;
        std::uint8_t oneShot = 0;
        // Interior name, then exterior name, of each sound.
        std::string names[kSounds][2];

        const std::string& name(Sound s, int view) const { return names[s][view == 0 ? 0 : 1]; }
    };

    explicit CEngineSfx(CSfxVehicle& vehicle);
    CEngineSfx(const CEngineSfx&) = delete;
    CEngineSfx& operator=(const CEngineSfx&) = delete;
    // Stops both voices first, so no stop callback reaches a freed entry.
    ~CEngineSfx() override;

    int handleTag(const char* tagText, CStream& stream) override;

    void update(int view, float volumeDivisor);
    void updatePitchAndVolume(int view);
    void engineSoundChanged(int view, float volumeDivisor);
    void propSoundChanged(int view, float volumeDivisor);
    // Calls add for every non-empty name the entry may play.
    template <class Add>
    void listFiles(Add&& add) const {
        listChannel(engineSounds, add);
        if (hasPropSounds) listChannel(propSounds, add);
    }
    // Stops both voices.
    void silence();
    // The sound state the engine is in now.
    int soundState() const;

    CSfxVehicle& vehicle() const { return vehicle_; }
    CSfxEngine* engine() const { return engine_; }
    // The engine of the entry's number; none without one.
    void bind() { engine_ = engineNumber_ > 0 ? vehicle_.engine(engineNumber_) : nullptr; }
    int engineNumber() const { return engineNumber_; }
    std::uint32_t token() const { return token_; }

    Channel engineSounds;
    Channel propSounds;
    std::uint8_t hasPropSounds = 0;

private:
    template <class Add>
    static void listChannel(const Channel& channel, Add& add) {
        for (const auto& pair : channel.names)
            for (const std::string& n : pair)
                if (!n.empty()) add(n.c_str());
    }
    void soundChanged(Channel& channel, std::uint32_t group, int view, float volumeDivisor);
    void stopVoice(Channel& channel);
    // Reads a voice and its one-shot flag as the stop callback leaves them.
    void readVoice(const Channel& channel, std::uint32_t& voice, std::uint8_t& oneShot) const;

    CSfxVehicle& vehicle_;
    CSfxEngine* engine_ = nullptr;
    int engineNumber_ = 0;
    float flightThreshold_ = 0.0f;
    float propSpoolLevel_ = 0.0f;
    std::uint32_t token_;
    SPosition worldPosition_;
    SVector velocity_;
};

// Registered on start sounds: the sound has ended (or was stopped), so the entry it belongs to
// forgets the voice and may change its sound again.
void engineSfxStopCallback(std::uint32_t handle, std::uint32_t userData, std::uint32_t group);

class CEngineSfxList : public DSTypedList<CEngineSfx> {};

class CEngineSfxIter : public DSTypedIter<CEngineSfx> {
public:
    explicit CEngineSfxIter(CEngineSfxList* list) : DSTypedIter<CEngineSfx>(list) {}
};


// The sound set whose engines are entries of its description ("engn", each one entry object)
// instead of a fixed layout; the airplane sounds are the plane set's.
class CUnifiedVehicleSfx : public CPlaneSfx {
public:
    explicit CUnifiedVehicleSfx(CSfxVehicle& vehicle) : CPlaneSfx(vehicle) {}

    int handleTag(const char* tagText, CStream& stream) override;
    void silence() override;
    void update() override;
    void bind(const SfxCamera& camera) override;
    void listFiles(StringList& list) override;

    CEngineSfxList& entries() { return entries_; }

private:
    CEngineSfxList entries_;
};

// Lets the set factory make the turboprop ("pstp", "pdtp"), twin-jet ("pdjt") and data-driven
// ("usfx") sets; the program calls it once at start-up.
void registerTurbineSoundSets();
