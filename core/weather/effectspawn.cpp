/*
 * Turns a state into an effect at a position: 1 spawns a light spot or puff, 0 removes a
 * persistent light spot, and other states come back lowered by one.
 */
#include "core/weather/effectspawn.h"

#include "core/weather/lightspots.h"
#include "core/weather/puffs.h"

int disableVisualFx = 0;

void initEffectSpawn(SEffectSpawn& spawn) { spawn = SEffectSpawn(); }

void cloneEffectSpawn(SEffectSpawn& target, const SEffectSpawn& source) { target = source; }

int updateEffectSpawn(SEffectSpawn& spawn, const SPosition& position, int state) {
    copyPosition(spawn.position, position);
    if (state == 0) {
        if (spawn.kind == 1 && spawn.persistent) removePersistentLightSpot(spawn.position);
        return 0;
    }
    if (state != 1) return state - 1;
    // Tested after state 0, so a persistent light spot can still be removed while effects are
    // disabled.
    if (disableVisualFx) return 0;
    if (spawn.kind == 1) {
        const bool persistent = spawn.persistent != 0;
        // One nonzero component is enough to use the stored colour instead of the variant.
        if (spawn.red != 0 || spawn.green != 0 || spawn.blue != 0 || spawn.alpha != 0) {
            spawnLightSpot(spawn.position, spawn.size, spawn.red, spawn.green, spawn.blue, spawn.alpha, persistent);
        } else {
            spawnLightSpotDefault(spawn.position, spawn.size, spawn.variant, persistent);
        }
    } else if (spawn.kind == 2 || spawn.kind == 3) {
        spawnImpactPuff(spawn.position, spawn.variant, spawn.size);
    }
    return 0;
}
