#include "core/weather/puffs.h"

// The pools come with the weather and effects code; until then nothing is spawned.
void spawnImpactPuff(const SPosition&, int, float) {}
