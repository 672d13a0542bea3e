#include "core/sim/flightevents.h"

CEventManager* eventManager = nullptr;

bool CEventManager::postEvent(const char* text, std::int32_t flags, void* object, std::uint32_t code,
                              std::int32_t priority) {
    if (code != 0) {
        for (const Event& e : events)
            if (e.code == code) return false;
    }
    events.push_back({text ? text : "", flags, object, code, priority});
    return true;
}

void CEventManager::clearEvent(std::uint32_t code) {
    for (auto it = events.begin(); it != events.end();) {
        if (it->code == code)
            it = events.erase(it);
        else
            ++it;
    }
}

void postFlightEvent(const char* text, std::int32_t flags, void* object, std::uint32_t code, std::int32_t priority) {
    if (eventManager) eventManager->postEvent(text, flags, object, code, priority);
}
