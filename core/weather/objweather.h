// The local weather of a simulated object: weighted proxies to the global weather's
// observations around it, each part of the weather recomputed when its period runs out, a
// wind that blends into each new value, and the air model of its surroundings.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/weather/air.h"
#include "core/weather/weatherstatus.h"

class CWeatherObservation;

struct SWeatherUpdateSlot {
    bool due = true;
    float age = 0.0f;  // seconds since recomputed
    float period = 10.0f;
};

struct SWeatherProxy {
    float weight = 0.0f;
    CWeatherObservation* observation = nullptr;  // the global weather's
};

// Aligned to a cache line, with what the weather's per-frame update touches (the blending flag
// and the slots) filling the first one: an update over many records reads one line each.
class alignas(64) CObjectWeatherData {
public:
    enum Slot { kPhenomena, kWinds, kClouds, kScalars, kAir, kSlots };

    // Periods 17, 13, 23, 5 and 5 s; not attached.
    CObjectWeatherData();
    // Periods of 10 s, attached to the global weather at the position when there is one.
    explicit CObjectWeatherData(const SPosition& position);
    ~CObjectWeatherData();
    CObjectWeatherData(const CObjectWeatherData&) = delete;
    CObjectWeatherData& operator=(const CObjectWeatherData&) = delete;

    // Keeps the proxies current as the owner moves (attaching to a weather it has not met).
    void subscribe(const SPosition& position);
    void invalidate();
    // Recomputes the due parts among phenomena, winds, clouds and scalars.
    void refresh();
    CWeatherStatus& getStatus(CWeatherStatus& out);
    // Knots, x east, y up, z north, pointing where the wind comes from.
    SVector& getWindVector(SVector& out, const SPosition& position);
    void refreshAir(const SPosition& position);
    double getTemperature(const SPosition& position);  // Celsius
    double getPressure(const SPosition& position);     // inches of mercury
    double getPressureAltitude(const SPosition& position);
    double getDensityAltitude(const SPosition& position);
    double getSpeedOfSound(const SPosition& position);
    // The proxy-weighted surface wind with a random gust share; zero above 36,089 ft.
    static SVector computeWindVector(const SPosition& position, const CObjectWeatherData& record);

    // The simulated object's step: subscribe, then the air at the position.
    void update(const SPosition& position);
    // The air model switched to or from the standard day.
    void updateAir(int useStandardDay) { airModel.setStandardDay(useStandardDay ? 1 : 0); }
    // The wind on its way from the current to the target.
    SVector blendedWind() const { return currentWind * (1.0 - windBlend) + targetWind * windBlend; }
    // Inline while the wind is neither due nor done blending, as it is most frames.
    SVector windAt(const SPosition& p) {
        if (!updateSlots[kWinds].due && !(windBlend > 1.0f))
            return blendedWind();
        SVector out;
        return getWindVector(out, p);
    }
    double density() const { return airModel.getDensity(); }
    double pressure() const { return airModel.getPressure(); }  // lb/ft^2
    double temperatureC() const { return (airModel.getTemperature() - 459.67 - 32.0) * 5.0 / 9.0; }
    double pressureInHg() const { return airModel.getPressure() * 0.01414; }
    double speedOfSound() const { return airModel.getSpeedOfSound(); }
    CAir& air() { return airModel; }
    const CAir& air() const { return airModel; }

    std::int32_t windBlending = 0;
    SWeatherUpdateSlot updateSlots[kSlots];
    float windBlend = 0.0f;
    SVector currentWind;
    SVector targetWind;
    CAir airModel;  // the air of the surroundings
    CWeatherStatus status;
    SPosition position;
    std::vector<SWeatherProxy> proxies;
    std::uint32_t attachedTo = 0;  // the serial of the weather that holds the proxies; 0 none
};
