#include "core/propulsion/enginemanager.h"

CEngineManager::~CEngineManager() {
    for (CEngineLink* engine : engines_) delete engine;
}

void CEngineManager::addEngine(CEngineLink* engine) {
    if (engine) engines_.push_back(engine);
}

CEngineLink* CEngineManager::getEngine(std::int32_t number) const {
    if (number < 1 || number > getEngineCount()) return nullptr;
    return engines_[static_cast<std::size_t>(number - 1)];
}

void CEngineManager::startAllAtOnce() {
    for (CEngineLink* engine : engines_) engine->setEngineState(CEngineLink::kRunning);
}

bool CEngineManager::allEnginesRunning() const {
    for (const CEngineLink* engine : engines_)
        if (!engine->isRunning()) return false;
    return true;
}

bool CEngineManager::allEnginesStopped() const {
    for (const CEngineLink* engine : engines_)
        if (!engine->isStopped()) return false;
    return true;
}

bool CEngineManager::noEngineRunning() const {
    for (const CEngineLink* engine : engines_)
        if (engine->isRunning() || engine->isMotoring()) return false;
    return true;
}
