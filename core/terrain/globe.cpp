#include "core/terrain/globe.h"

CGlobe* globe = nullptr;

double CGlobe::groundAltitudeAt(const SPosition&) const { return 0.0; }

SVector CGlobe::groundNormalAt(const SPosition&) const { return {0.0, 1.0, 0.0}; }

void CGlobe::addDrawEntry(DrawCallback, void*, const SPosition&, int) {}

double groundAltitudeAt(const SPosition& position) { return globe ? globe->groundAltitudeAt(position) : 0.0; }
