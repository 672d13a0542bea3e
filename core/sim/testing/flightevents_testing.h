// Test support for flight events: a scope in which they go to a manager of the test's own.
#pragma once

#include "core/sim/flightevents.h"
#include "support/tag.h"

// While alive, flight events go to this manager.
class ScopedFlightEvents {
public:
    ScopedFlightEvents() : previous_(eventManager) { eventManager = &events; }
    ~ScopedFlightEvents() { eventManager = previous_; }
    ScopedFlightEvents(const ScopedFlightEvents&) = delete;
    ScopedFlightEvents& operator=(const ScopedFlightEvents&) = delete;
    // How many pending events carry the code.
    int count(const char* code) const {
        int n = 0;
        for (const auto& e : events.pending()) n += e.code == makeTag(code) ? 1 : 0;
        return n;
    }
    CEventManager events;

private:
    CEventManager* previous_;
};
