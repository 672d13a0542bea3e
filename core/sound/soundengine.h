// The sound engine as the rest of the program sees it. The base engine does nothing, so
// the program runs silently when no real engine exists; only the operations called so far
// are declared here.
#pragma once
#include <cstdint>

class CWorldObject;

class CSoundEngine {
public:
    virtual ~CSoundEngine();
    // Reads and writes the engine's own keys of a section of a settings file.
    virtual void loadSettings(const char* fileName, const char* section);
    virtual void saveSettings(const char* fileName, const char* section);
    // Start-up starts the engine with its buffer size, shut-down resets and then stops it.
    virtual void start(int bufferBytes);
    virtual void reset();
    virtual void stop();
    // Nonzero while muted; the silent engine keeps the state so the menu's check follows it.
    virtual int isMuted() const { return muted; }
    virtual void setMute(int flag) { muted = flag ? 1 : 0; }

    // Registers a block of samples as a named sound, replacing one of the same name: 8 or 16
    // bits, 4,000 to 60,000 samples a second, a loop kind and loop points. False on bad
    // arguments; the silent engine checks them and keeps nothing.
    virtual bool registerSoundFromMemory(const char* name, const void* data, std::int32_t sampleCount, int bits,
                                         std::int32_t rate, int loopKind, std::int32_t loopStart,
                                         std::int32_t loopEnd);
    // Starts the named sound; its voice handle, 0 when nothing plays.
    virtual std::int32_t playSoundByName(const char* name);
    // A voice's flag bits, its play position, stopping it and whether it still sounds.
    virtual void setVoiceFlags(std::int32_t voice, std::uint32_t bits);
    virtual void setVoicePosition(std::int32_t voice, float seconds);
    virtual void stopVoice(std::int32_t voice);
    virtual bool isVoiceSounding(std::int32_t voice) const;
    // True while a sound of that file name plays on an active voice (names compare without
    // regard to case); the silent engine plays nothing.
    virtual bool isPlaying(const char* name) const;

protected:
    int muted = 0;
};

// The arguments a registered sound must have.
bool isValidSoundBlock(const char* name, const void* data, std::int32_t sampleCount, int bits, std::int32_t rate);

// The engine the simulator flies with.
class CFlightSoundEngine : public CSoundEngine {
public:
    // True when radio messages are spoken: the setting, the mute state and the situation
    // running decide; until those join, never.
    virtual bool atcVoicesOn() const { return false; }
    // The length in seconds of a wave file of the "sound" folder, read from its header; 0
    // when it cannot be read or is no mono PCM wave.
    static float waveSeconds(const char* name);
    // A sound of a vehicle's sound set by its four-character name ("outr", "midl", "innr"),
    // started with a flag and stopped. The vehicle is compared only. Silent until sound sets join.
    virtual void startSetSound(const void* vehicle, const char* name, int flag);
    virtual void stopSetSound(const void* vehicle, const char* name);
    // Starts a sound file at a world object in a sound category (3: the cockpit's), looping
    // or not; nothing without an object. Silent until the engine plays sounds in the world.
    virtual void playAtObject(const char* name, CWorldObject* object, int category, int loop);
};

// The current engine: never null, the silent default until a real one is started.
extern CSoundEngine* gSoundEngine;
// The one flight sound engine, null while there is none.
extern CFlightSoundEngine* gFlightSoundEngine;
