#include "core/weather/objweather.h"

CObjectWeatherData::CObjectWeatherData(const SPosition& position) { update(position); }

void CObjectWeatherData::update(const SPosition& position) {
    copyPosition(position_, position);
    air_.setAltitude(position.altitude);
}

void CObjectWeatherData::updateAir(int useStandardDay) { air_.setStandardDay(useStandardDay ? 1 : 0); }

SVector CObjectWeatherData::windAt(const SPosition&) const { return {}; }

double CObjectWeatherData::temperatureC() const { return (air_.getTemperature() - 459.67 - 32.0) / 1.8; }

double CObjectWeatherData::pressureInHg() const { return air_.getPressure() * 0.01414; }
