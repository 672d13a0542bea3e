// Test support: a flight sound engine that is the current one while it lives, so a test's
// recorder puts back the engine it found.
#pragma once

#include "core/sound/soundengine.h"

class CScopedFlightSoundEngine : public CFlightSoundEngine {
public:
    CScopedFlightSoundEngine() : previous_(gFlightSoundEngine) { gFlightSoundEngine = this; }
    ~CScopedFlightSoundEngine() override { gFlightSoundEngine = previous_; }
    CScopedFlightSoundEngine(const CScopedFlightSoundEngine&) = delete;
    CScopedFlightSoundEngine& operator=(const CScopedFlightSoundEngine&) = delete;

private:
    CFlightSoundEngine* previous_;
};
