#include "core/propulsion/enginemanager.h"

std::int32_t CEngine::getIgnition(std::int32_t element) const {
    if (element == 1) return ignition_ & 1;
    if (element == 2) return (ignition_ >> 1) & 1;
    return 0;
}

void CEngine::setIgnition(std::int32_t on, std::int32_t element) {
    const std::int32_t bit = element == 1 ? 1 : element == 2 ? 2 : 0;
    ignition_ = on ? (ignition_ | bit) : (ignition_ & ~bit);
}

CEngineManager::~CEngineManager() {
    for (CEngine* engine : engines_) delete engine;
}

void CEngineManager::addEngine(CEngine* engine) {
    if (engine) engines_.push_back(engine);
}

CEngineLink* CEngineManager::getEngine(std::int32_t number) const {
    if (number < 1 || number > getEngineCount()) return nullptr;
    return engines_[static_cast<std::size_t>(number - 1)];
}

void CEngineManager::startAllAtOnce() {
    for (CEngine* engine : engines_) engine->startRunning();
}

bool CEngineManager::allEnginesRunning() const {
    for (const CEngine* engine : engines_)
        if (!engine->isRunning()) return false;
    return true;
}

bool CEngineManager::allEnginesStopped() const {
    for (const CEngine* engine : engines_)
        if (!engine->isStopped()) return false;
    return true;
}

bool CEngineManager::noEngineRunning() const {
    for (const CEngine* engine : engines_)
        if (engine->isRunning() || engine->isMotoring()) return false;
    return true;
}
