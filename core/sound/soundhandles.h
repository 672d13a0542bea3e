// The flight sound engine's handle operations that looped subsystem sounds use. Handles are
// 32-bit values, 0 for none. Without an installed engine every sound fails quietly.
#pragma once
#include <cstdint>

class CSoundHandleEngine {
public:
    virtual ~CSoundHandleEngine() = default;
    // Creates a sound from a file name for an owner; 0 on failure.
    virtual std::int32_t createSound(const char* name, void* owner, int flags, int startFlag) = 0;
    virtual void setSoundFlags(std::int32_t handle, std::int32_t flags) = 0;
    virtual int soundStatus(std::int32_t handle) = 0;
    virtual void releaseSound(std::int32_t handle) = 0;
};

CSoundHandleEngine* soundHandleEngine();
void setSoundHandleEngine(CSoundHandleEngine* engine);  // null: no engine
