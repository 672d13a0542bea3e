#include "core/weather/sky.h"

CSkyDome skyDome;

void CSkyDome::reset() { time_ = CQelTime(); }

void CSkyDome::setTime(const CQelTime& time) { time_ = time; }

void CSkyDome::setSun(double elevation, double azimuth) {
    sunElevation_ = elevation;
    sunAzimuth_ = azimuth;
}

void CSkyDome::setMoon(double elevation, double azimuth) {
    moonElevation_ = elevation;
    moonAzimuth_ = azimuth;
}
