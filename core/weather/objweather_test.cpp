#include "core/weather/objweather.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectWeatherData, StandardDayAtTheObjectsAltitude) {
    SPosition p;
    CObjectWeatherData w(p);
    EXPECT_NEAR(w.temperatureC(), 15.0, 0.01);
    EXPECT_NEAR(w.pressureInHg(), 29.92, 0.01);
    EXPECT_EQ(w.speedOfSound(), 1116.39);
    EXPECT_EQ(w.windAt(p).length(), 0.0);
    p.altitude = 10000.0;
    w.update(p);
    EXPECT_EQ(w.position().altitude, 10000.0);
    EXPECT_NEAR(w.temperatureC(), 15.0 - 35.6616 / 1.8, 0.01);
    EXPECT_LT(w.density(), 0.002377);
    w.updateAir(0);
    EXPECT_EQ(w.air().isStandardDay(), 0);
}

}  // namespace
