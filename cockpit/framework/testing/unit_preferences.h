// Test support: the user's units (the SIM settings the gauges read) for the life of the
// object, each kind's setting's default unless the test names another; put back afterwards.
#pragma once
#include <cstdint>

#include "cockpit/framework/gaugeunits.h"
#include "support/testing/scoped_value.h"

struct SUnitPreferences {
    std::int32_t distance = 1;
    std::int32_t volume = 5;
    std::int32_t temperature = 7;
    std::int32_t pressure = 19;
    std::int32_t speed = 13;
    std::int32_t smallLength = 3;
};

class ScopedUnitPreferences {
public:
    explicit ScopedUnitPreferences(const SUnitPreferences& preferences = {}) {
        unitsFeet = preferences.distance;
        unitsVolume = preferences.volume;
        unitsTemp = preferences.temperature;
        unitsPressure = preferences.pressure;
        unitsSpeed = preferences.speed;
        unitsInch = preferences.smallLength;
    }
    ScopedUnitPreferences(const ScopedUnitPreferences&) = delete;
    ScopedUnitPreferences& operator=(const ScopedUnitPreferences&) = delete;

private:
    ScopedValue<int> feet_{unitsFeet}, volume_{unitsVolume}, temperature_{unitsTemp}, pressure_{unitsPressure},
        speed_{unitsSpeed}, inch_{unitsInch};
};
