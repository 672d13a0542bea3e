// The local weather of a simulated object: the air and wind at its position. So far it is
// the standard day without wind over the object's own air model.
#pragma once

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/weather/air.h"

class CObjectWeatherData {
public:
    explicit CObjectWeatherData(const SPosition& position);
    virtual ~CObjectWeatherData() = default;
    CObjectWeatherData(const CObjectWeatherData&) = delete;
    CObjectWeatherData& operator=(const CObjectWeatherData&) = delete;

    // Moves the weather to the position and brings the air model to its altitude.
    virtual void update(const SPosition& position);
    // The air model switched to or from the standard day.
    virtual void updateAir(int useStandardDay);
    virtual SVector windAt(const SPosition& position) const;  // knots
    double density() const { return air_.getDensity(); }
    double pressure() const { return air_.getPressure(); }  // lb/ft^2
    double temperatureC() const;
    double pressureInHg() const;
    double speedOfSound() const { return air_.getSpeedOfSound(); }
    CAir& air() { return air_; }
    const CAir& air() const { return air_; }
    const SPosition& position() const { return position_; }

private:
    SPosition position_;
    CAir air_;
};
