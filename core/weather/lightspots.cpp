#include "core/weather/lightspots.h"

// The list itself comes with the sound and effects code; until then nothing is drawn.
void spawnLightSpot(const SPosition&, float, int, int, int, int, bool) {}

void spawnLightSpotDefault(const SPosition& position, float size, int variant, bool persistent) {
    if (variant >= 2 && variant <= 4) {
        spawnLightSpot(position, size, 255, 200, 148, 128, persistent);
    } else {
        spawnLightSpot(position, size, 255, 255, 255, 128, persistent);
    }
}

int removePersistentLightSpot(const SPosition&) { return 0; }
