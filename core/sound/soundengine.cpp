#include "core/sound/soundengine.h"

#include "core/sound/wavheader.h"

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

bool isValidSoundBlock(const char* name, const void* data, std::int32_t sampleCount, int bits, std::int32_t rate) {
    return name && *name && data && sampleCount > 0 && (bits == 8 || bits == 16) && rate >= 4000 && rate <= 60000;
}

bool CSoundEngine::registerSoundFromMemory(const char* name, const void* data, std::int32_t sampleCount, int bits,
                                           std::int32_t rate, int, std::int32_t, std::int32_t) {
    return isValidSoundBlock(name, data, sampleCount, bits, rate);
}

std::int32_t CSoundEngine::playSoundByName(const char*) { return 0; }
void CSoundEngine::setVoiceFlags(std::int32_t, std::uint32_t) {}
void CSoundEngine::setVoicePosition(std::int32_t, float) {}
void CSoundEngine::stopVoice(std::int32_t) {}
bool CSoundEngine::isVoiceSounding(std::int32_t) const { return false; }
bool CSoundEngine::isPlaying(const char*) const { return false; }

float CFlightSoundEngine::waveSeconds(const char* name) { return JEXA::getWavDuration(name); }
void CFlightSoundEngine::startSetSound(const void*, const char*, int) {}
void CFlightSoundEngine::stopSetSound(const void*, const char*) {}
void CFlightSoundEngine::playAtObject(const char*, CWorldObject*, int, int) {}
