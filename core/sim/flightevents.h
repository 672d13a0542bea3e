// The flight event manager as the simulation's parts post to it: a text with its kind
// (flags), an object, a four-character code and a priority. An event whose code is still
// pending is not posted again. The log-book windows show and clear the events; until they
// exist the manager only keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CEventManager {
public:
    struct Event {
        std::string text;
        std::int32_t flags;
        void* object;
        std::uint32_t code;
        std::int32_t priority;
    };

    virtual ~CEventManager() = default;
    // False when an event of that (non-zero) code is still pending.
    virtual bool postEvent(const char* text, std::int32_t flags, void* object, std::uint32_t code,
                           std::int32_t priority);
    virtual void clearEvent(std::uint32_t code);  // the code's event is no longer pending
    const std::vector<Event>& pending() const { return events; }

private:
    std::vector<Event> events;
};

// The program's flight event manager; null while there is none (posts then go nowhere).
extern CEventManager* eventManager;
// Posts through the program's manager when there is one.
void postFlightEvent(const char* text, std::int32_t flags, void* object, std::uint32_t code, std::int32_t priority);
