// 3D debug markers for the scenery editor and the globe: a cross of thick lines at a world
// position and a line between two positions, in a palette colour, through the fixed-point
// layer's vertex list (entries 0 and 1). Two pixels wide with a renderer, one without.
#pragma once
#include <cstdint>

struct SPosition;

// A cross `size` ft each way (north-south, then east-west) in palette index `colour`, or in the
// pulsing colour of the code in its low byte when `pulse` is set.
void drawMarker3D(const SPosition& position, float size, int colour, bool pulse);
// The line in the palette entry nearest the colour word 0x00RRGGBB.
void drawLine3D(const SPosition& a, const SPosition& b, std::uint32_t colour);
