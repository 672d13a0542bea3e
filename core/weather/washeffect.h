// The spray a rotor whips up over water, in its first form: the scene ages the spots and
// queues them for drawing; no spot is made yet.
#pragma once

#include <cstdint>

#include "core/math/position.h"

struct SWashEffectManager {
    // Answers the ground type under the hub; spots come only over water (8), and none yet:
    // every place answers as land (3).
    std::int32_t addSpot(const SPosition& /*hub*/, const float* /*orientation*/, float /*size*/, float /*reach*/) {
        return 3;
    }
    void age() {}
    void queueDraw() {}
    std::int32_t activeCount = 0;
};

extern SWashEffectManager gWashEffectManager;
