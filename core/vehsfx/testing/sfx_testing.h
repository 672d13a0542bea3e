// Test support for the sound sets: a sound port that records every voice it is asked for,
// a vehicle whose reads a test sets, and a scripted engine.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/vehsfx/sfxports.h"

// What a test can read back about one voice. The -1 in volume, pitch, pitchRamp and sampleOffset
// marks a value that was never set; startDelay, userData and group start at 0, so an explicit 0
// looks the same as none.
struct SfxTestVoice {
    std::string name;
    int category = 0;
    int positional = 0;
    unsigned flags = 0;
    float volume = -1.0f;
    float pitch = -1.0f;
    float pitchRamp = -1.0f;
    bool playing = true;
    int sampleOffset = -1;
    float startDelay = 0.0f;
    std::uint32_t userData = 0;
    std::uint32_t group = 0;
    SoundCallback stopCallback = nullptr;
};

// Takes the place of the installed port for its own lifetime, so code that plays through
// sfxSound() lands here without being told. Playing creates a record under a new handle, the
// setters write into that record, and the test reads it back or ends the voice by hand.
class CRecordingSfxSound : public CSfxSound {
public:
    CRecordingSfxSound() : previous_(setSfxSound(this)) {}
    // Puts back the port found at construction. Two recorders alive together must be destroyed in
    // reverse order, or the pointer restored may be that of a recorder already gone.
    ~CRecordingSfxSound() override { setSfxSound(previous_); }
    // A copy would hold the same previous_ and uninstall the original when destroyed.
    CRecordingSfxSound(const CRecordingSfxSound&) = delete;
    CRecordingSfxSound& operator=(const CRecordingSfxSound&) = delete;

    // Indexed by category number, 0 to 4. Clearing an entry refuses new voices of that category
    // but leaves those already started playing; entry 0 has no switch query below.
    bool categoryOn[5] = {true, true, true, true, true};
    // Every voice's length in seconds, and its sample info.
    double duration = 0.5;
    int loopMode = 1, loopStart = 100, loopEnd = 1100;
    // One cursor shared by all playing voices; it moves only when the test changes it.
    int playbackSample = 0;
    // Records stay after a voice ends, so every handle in started can still be looked up. A map
    // also keeps pointers from voice() valid while more voices are added.
    std::map<std::uint32_t, SfxTestVoice> voices;
    std::vector<std::uint32_t> started;  // in order
    std::vector<std::string> preloaded;
    // Back at 0 when locks and unlocks balance; a negative value means an unlock without its lock.
    int lockDepth = 0;

    // Null for a handle not handed out here, 0 included. The setters below rely on this to ignore
    // unknown handles.
    SfxTestVoice* voice(std::uint32_t h) {
        auto it = voices.find(h);
        return it == voices.end() ? nullptr : &it->second;
    }
    // The voices started so far, by name, in order.
    std::vector<std::string> startedNames() const {
        std::vector<std::string> names;
        for (std::uint32_t h : started) names.push_back(voices.at(h).name);
        return names;
    }
    // The last voice started with a name, or null.
    SfxTestVoice* lastNamed(const std::string& name) {
        // Searches from the newest back, so of two voices with one name the later is returned,
        // whether or not it still plays.
        for (auto it = started.rbegin(); it != started.rend(); ++it)
            if (voices[*it].name == name) return &voices[*it];
        return nullptr;
    }
    std::vector<std::string> playingNames() const {
        std::vector<std::string> names;
        for (std::uint32_t h : started)
            if (voices.at(h).playing) names.push_back(voices.at(h).name);
        return names;
    }
    // Ends a voice as the mixer would: not playing any more, its stop callback run.
    void endVoice(std::uint32_t h) {
        SfxTestVoice* v = voice(h);
        if (!v || !v->playing) return;
        // Cleared before the callback runs, so a callback that asks isSoundPlaying sees the voice
        // as ended, and a nested or repeated endVoice returns early without running the callback
        // again.
        v->playing = false;
        // The callback receives the values last stored through setUserData and setGroup; its first
        // argument is always 0 here.
        if (v->stopCallback) v->stopCallback(0, v->userData, v->group);
    }

    std::uint32_t playCategorySoundAt(const char* name, const SPosition&, const void* object, int category,
                                      int positional) override {
        // The position is dropped, so a voice started at a place is recorded just like one started
        // on an object.
        return playObjectSound(name, object, category, positional);
    }
    std::uint32_t playObjectSound(const char* name, const void*, int category, int positional) override {
        // The range tests must stay ahead of the array read: category 5 returns 0 before
        // categoryOn is indexed. A refused request uses up no handle and leaves no record.
        if (!name || !*name || category < 0 || category > 4 || !categoryOn[category]) return 0;
        // Handles count up from 1 in starting order, keeping 0 free to mean no voice.
        const std::uint32_t h = next_++;
        SfxTestVoice v;
        v.name = name;
        v.category = category;
        v.positional = positional;
        voices[h] = v;
        started.push_back(h);
        return h;
    }
    bool isSoundPlaying(std::uint32_t h) override {
        SfxTestVoice* v = voice(h);
        return v && v->playing;
    }
    void stopSound(std::uint32_t h) override {
        // Does not run the stop callback, unlike endVoice. After this, endVoice on the same handle
        // does nothing, so a test that wants the callback must call endVoice instead.
        if (SfxTestVoice* v = voice(h)) v->playing = false;
    }
    bool preloadSound(const char* name) override {
        // Needs a non-null name, since a string is built from it. Repeated names are recorded each
        // time.
        preloaded.push_back(name);
        return true;
    }
    // Reports success but leaves preloaded as it was, so that list shows requests, not what is
    // still loaded.
    bool unloadSound(const char*, int) override { return true; }
    void setSoundLocation(std::uint32_t, const SPosition&) override {}
    void setSoundVelocity(std::uint32_t, const SVector&) override {}
    void setSoundVolume(std::uint32_t h, float volume) override {
        if (SfxTestVoice* v = voice(h)) v->volume = volume;
    }
    void setSoundPitch(std::uint32_t h, float pitch, float seconds) override {
        if (SfxTestVoice* v = voice(h)) v->pitch = pitch, v->pitchRamp = seconds;
    }
    void setSoundPitchSmooth(std::uint32_t h, float pitch) override {
        // Stored with a ramp of 0, the same record as setSoundPitch with 0 seconds.
        if (SfxTestVoice* v = voice(h)) v->pitch = pitch, v->pitchRamp = 0.0f;
    }
    void addSoundFlags(std::uint32_t h, unsigned bits) override {
        // Bits only accumulate: adding 1 and then 4 leaves 5.
        if (SfxTestVoice* v = voice(h)) v->flags |= bits;
    }
    void setUserData(std::uint32_t h, std::uint32_t userData) override {
        if (SfxTestVoice* v = voice(h)) v->userData = userData;
    }
    void setGroup(std::uint32_t h, std::uint32_t group) override {
        if (SfxTestVoice* v = voice(h)) v->group = group;
    }
    void setStopCallback(std::uint32_t h, SoundCallback callback) override {
        if (SfxTestVoice* v = voice(h)) v->stopCallback = callback;
    }
    void setStartDelay(std::uint32_t h, float seconds) override {
        if (SfxTestVoice* v = voice(h)) v->startDelay = seconds;
    }
    double getSoundDuration(std::uint32_t h) override { return voice(h) ? duration : 0.0; }
    void getSampleInfo(std::uint32_t h, int* mode, int* start, int* end) override {
        // Ended voices still count as known and keep their sample info, while getPlaybackSample
        // drops to 0 as soon as a voice stops.
        const bool known = voice(h) != nullptr;
        *mode = known ? loopMode : 0;
        *start = known ? loopStart : 0;
        *end = known ? loopEnd : 0;
    }
    int getPlaybackSample(std::uint32_t h) override { return isSoundPlaying(h) ? playbackSample : 0; }
    int lengthBytes = 4000;
    int getSampleLengthBytes(std::uint32_t h) override { return voice(h) ? lengthBytes : 0; }
    void setSampleOffset(std::uint32_t h, std::uint32_t sample) override {
        if (SfxTestVoice* v = voice(h)) v->sampleOffset = static_cast<int>(sample);
    }
    void lock() override { ++lockDepth; }
    void unlock() override { --lockDepth; }
    bool isEngineSoundEnabled() override { return categoryOn[1]; }
    bool isAircraftSoundEnabled() override { return categoryOn[2]; }
    bool isCockpitSoundEnabled() override { return categoryOn[3]; }
    bool isEnvironmentSoundEnabled() override { return categoryOn[4]; }

private:
    CSfxSound* previous_;
    std::uint32_t next_ = 1;
};

// Answers with whatever the test last wrote to its fields. rpmAlt does not follow rpm as the base
// class default does, so a test that changes the speed has to set both when both matter.
class CScriptedSfxEngine : public CSfxEngine {
public:
    int status = kSfxEngineOff;
    double rpm = 1.0;
    double rpmAlt = 1.0;
    double spool = 0.0;
    // Not owned; it must outlive the reads made through getApu.
    CSfxEngine* apu = nullptr;
    SVector at;
    int getStatus() const override { return status; }
    double getRpmFactor() const override { return rpm; }
    double getRpmFactorAlt() const override { return rpmAlt; }
    double getSpoolFactor() const override { return spool; }
    CSfxEngine* getApu() const override { return apu; }
    float soundSpeed = 0.0f, propSpeed = 0.0f;
    bool soundSpeedKnown = true;
    bool soundSpeedRatio(float& out) const override {
        // When the speed is unknown, out is left as the caller had it, so only the return value
        // tells.
        if (soundSpeedKnown) out = soundSpeed;
        return soundSpeedKnown;
    }
    bool propSpeedRatio(float& out) const override {
        out = propSpeed;
        return true;
    }
    SVector bodyPosition() const override { return at; }
};

// Starts out as an airborne airplane that is the current object, with no engines and no linked
// subsystems. The position is fixed, while v feeds both velocity() and the inherited speed().
class CScriptedSfxVehicle : public CSfxVehicle {
public:
    SVector v;
    int contact = 0;
    int surface = 0;
    bool current = true;
    bool speech = false;
    bool air = true;
    bool airplane = true;
    double loadFactor = 0.0;
    double posG = 0.0, negG = 0.0;
    double flaps = 0.0, gear = 0.0;
    bool gearHorn = false;
    bool stall = false;
    float stallLevel = 1.0f;
    // Not owned. The first entry is engine number 1.
    std::vector<CSfxEngine*> engines;
    // Tells a missing engine manager, count -1, from a manager with no engines, count 0. engine()
    // ignores this flag and still serves the list.
    bool noEngineManager = false;
    bool precipitation = false;
    int precipKind = 0, intensity = 0;
    bool atcVolume = false;
    double step = 1.0 / 30.0;
    bool hasPower = false;
    int power = 0;
    bool hasFlapControl = false;
    double flapIndication = 0.0, flapSelected = 0.0;
    bool hasElt = false;
    int elt = 0;
    SfxRadios radioState;
    int bindCount = 0;
    // Holds the message pointers, not copies of the messages, so read through them only while the
    // messages live. unbindLinks is not overridden, so unbinding changes neither this nor
    // bindCount.
    SfxLinkMessages bound;

    SPosition position() const override { return {}; }
    SVector velocity() const override { return v; }
    int groundContactState() const override { return contact; }
    int surfaceType() const override { return surface; }
    bool isCurrentObject() const override { return current; }
    bool radioSpeechActive() const override { return speech; }
    bool isAirVehicle() const override { return air; }
    double touchdownLoadFactor() const override { return loadFactor; }
    double positiveLoadLimit() const override { return posG; }
    double negativeLoadLimit() const override { return negG; }
    bool isAirplane() const override { return airplane; }
    double flapFraction() const override { return flaps; }
    double gearFraction() const override { return gear; }
    bool gearWarning() const override { return gearHorn; }
    bool stallWarning(float& level) const override {
        // The level is written even when the answer is false, as are the outputs of the three
        // subsystem reads below; the return value alone says whether they count.
        level = stallLevel;
        return stall;
    }
    int engineCount() const override { return noEngineManager ? -1 : static_cast<int>(engines.size()); }
    CSfxEngine* engine(int n) const override {
        // Numbers run from 1: with two engines, 1 and 2 give entries 0 and 1, while 0 and 3 give
        // null.
        return n >= 1 && n <= static_cast<int>(engines.size()) ? engines[n - 1] : nullptr;
    }
    bool precipitationAtEye() const override { return precipitation; }
    int precipitationKind() const override { return precipKind; }
    int precipitationIntensity() const override { return intensity; }
    bool atcVolumeControl() const override { return atcVolume; }
    double frameStep() const override { return step; }
    void bindLinks(const SfxLinkMessages& messages) override {
        bound = messages;
        ++bindCount;
    }
    bool powerState(int& state) const override {
        state = power;
        return hasPower;
    }
    bool flapControl(double& indication, double& selected) const override {
        indication = flapIndication;
        selected = flapSelected;
        return hasFlapControl;
    }
    bool eltIndication(int& indication) const override {
        indication = elt;
        return hasElt;
    }
    void radios(SfxRadios& out) const override { out = radioState; }
};

// Reads a set from the body of a description (tag lines and values, without the framing).
inline void readSfxDescription(CStreamableObject& set, const std::string& body) {
    // The body must end with a newline, or the closing tag would join its last line.
    std::string text = "<bgno>\n" + body + "<endo>\n";
    // The text is a named local declared before the stream, so its buffer outlives the stream that
    // is given a pointer to it.
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sfxd", 1, CStream::kTextMode);
    set.readFrom(in, 1);
}
