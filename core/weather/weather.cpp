#include "core/weather/weather.h"

#include "core/weather/objweather.h"

CWeather* weather = nullptr;

CObjectWeatherData* CWeather::createObjectWeather(const SPosition& position) {
    return new CObjectWeatherData(position);
}
