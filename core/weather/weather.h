// The weather of the flight. So far it is the standard day without wind everywhere: every
// simulated object's local weather is its own standard air at its altitude.
#pragma once

#include <cstdint>

#include "core/math/position.h"

class CObjectWeatherData;

class CWeather {
public:
    CWeather() = default;
    CWeather(const CWeather&) = delete;
    CWeather& operator=(const CWeather&) = delete;
    virtual ~CWeather() = default;

    // Once a frame, after the simulation pass.
    virtual void update() { ++updates_; }
    // A new local weather at the position; the caller owns it.
    virtual CObjectWeatherData* createObjectWeather(const SPosition& position);
    // Forgets what it kept for an object's local weather.
    virtual void dropObjectWeather(CObjectWeatherData*) {}

    std::uint32_t updates() const { return updates_; }

private:
    std::uint32_t updates_ = 0;
};

// The flight's weather; the situation creates it.
extern CWeather* weather;
