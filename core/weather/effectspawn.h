// A light spot or an impact puff that an object places where it is, when its state turns on.
#pragma once
#include <cstdint>

#include "core/math/position.h"

// Settings: SIM disableVisualFx; when set no effect is spawned.
extern int disableVisualFx;

// A light spot or an impact puff placed at a point.
struct SEffectSpawn {
    std::int32_t kind = 1;  // 1 light spot, 2 and 3 impact puff
    SPosition position;
    float size = -1.0f;
    std::int32_t variant = 0;
    std::int32_t red = 0, green = 0, blue = 0, alpha = 0;  // all 0: the default colour
    std::int32_t persistent = 0;
};

void initEffectSpawn(SEffectSpawn& spawn);
void cloneEffectSpawn(SEffectSpawn& target, const SEffectSpawn& source);
int updateEffectSpawn(SEffectSpawn& spawn, const SPosition& position, int state);
