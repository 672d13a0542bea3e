/*
 * Forwards each request to gImpactPuffs and does nothing while that pointer is null.
 */
#include "core/weather/puffs.h"

#include "core/weather/impactpuffs.h"

void spawnImpactPuff(const SPosition& position, int variant, float size) {
    if (gImpactPuffs) gImpactPuffs->spawn(position, variant, size);
}
