// The light-spot list: spots of light on the ground drawn around the viewer.
#pragma once

struct SPosition;

void spawnLightSpot(const SPosition& position, float size, int red, int green, int blue, int alpha, bool persistent);
// The default colour by variant: 2 to 4 a warm light, others white.
void spawnLightSpotDefault(const SPosition& position, float size, int variant, bool persistent);
// Removes the persistent spot at the position; returns the spots left.
int removePersistentLightSpot(const SPosition& position);
