#include "core/sound/soundengine.h"

namespace {
CSoundEngine defaultEngine;
}

CSoundEngine* gSoundEngine = &defaultEngine;
CFlightSoundEngine* gFlightSoundEngine = nullptr;

CSoundEngine::~CSoundEngine() = default;
void CSoundEngine::loadSettings(const char*, const char*) {}
void CSoundEngine::saveSettings(const char*, const char*) {}
void CSoundEngine::start(int) {}
void CSoundEngine::reset() {}
void CSoundEngine::stop() {}
