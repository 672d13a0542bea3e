// Test support: a situation of the test's own, current while the scope lives, whose clock and
// daylight the test sets; the previous situation comes back at the end.
#pragma once

#include "core/sim/situation.h"

class ScopedSituation {
public:
    ScopedSituation() : previous_(situation) { situation = &world_; }
    ~ScopedSituation() { situation = previous_; }
    ScopedSituation(const ScopedSituation&) = delete;
    ScopedSituation& operator=(const ScopedSituation&) = delete;

    CSituation& world() { return world_; }

private:
    CSituation world_;
    CSituation* previous_;
};
