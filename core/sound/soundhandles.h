// The flight sound engine's handle operations that looped subsystem sounds use. Handles are
// 32-bit values, 0 for none. Unless a test puts in its own, they go to the current sound
// engine when it is a flight engine, so without one every sound fails quietly.
#pragma once
#include <cstdint>

class CWorldObject;

class CSoundHandleEngine {
public:
    virtual ~CSoundHandleEngine() = default;
    // Starts a sound file for a world object in a sound category, placed at the object or
    // not (the flight engine's `playObjectSound`); 0 on failure.
    virtual std::int32_t playSound(const char* name, CWorldObject* object, int category, int positional) = 0;
    virtual void addSoundFlags(std::int32_t handle, std::int32_t flags) = 0;
    // Nonzero while the sound plays.
    virtual int isSoundPlaying(std::int32_t handle) = 0;
    virtual void stopSound(std::int32_t handle) = 0;
};

CSoundHandleEngine* soundHandleEngine();
void setSoundHandleEngine(CSoundHandleEngine* engine);  // null: the current sound engine's
