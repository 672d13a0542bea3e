// Impact puffs (dust, spray) spawned from the global puff pools.
#pragma once

struct SPosition;

void spawnImpactPuff(const SPosition& position, int variant, float size);
