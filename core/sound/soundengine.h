// The sound engine as the rest of the program sees it. The base engine does nothing, so
// the program runs silently when no real engine exists; only the operations called so far
// are declared here.
#pragma once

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

protected:
    int muted = 0;
};

// The engine the simulator flies with.
class CFlightSoundEngine : public CSoundEngine {};

// The current engine: never null, the silent default until a real one is started.
extern CSoundEngine* gSoundEngine;
// The one flight sound engine, null while there is none.
extern CFlightSoundEngine* gFlightSoundEngine;
