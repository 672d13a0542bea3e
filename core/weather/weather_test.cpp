// The flight's weather so far: the standard day without wind, over each object's own air.
#include "core/weather/weather.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/weather/objweather.h"
#include "core/weather/sky.h"

namespace {

TEST(Weather, LocalWeatherIsTheStandardDayWithoutWind) {
    CWeather weather;
    const SPosition at = makePosition(3600.0, 7200.0, 0.0);
    std::unique_ptr<CObjectWeatherData> local(weather.createObjectWeather(at));
    ASSERT_NE(local, nullptr);
    CAir standard;
    standard.setAltitude(0.0);
    EXPECT_DOUBLE_EQ(local->density(), standard.getDensity());
    EXPECT_DOUBLE_EQ(local->speedOfSound(), standard.getSpeedOfSound());

    // Higher up the air thins as the standard atmosphere says, and still no wind blows.
    const SPosition high = makePosition(3600.0, 7200.0, 10000.0);
    local->update(high);
    standard.setAltitude(10000.0);
    EXPECT_DOUBLE_EQ(local->density(), standard.getDensity());
    EXPECT_LT(local->density(), 0.002377);
    const SVector wind = local->windAt(high);
    EXPECT_EQ(wind.x, 0.0);
    EXPECT_EQ(wind.y, 0.0);
    EXPECT_EQ(wind.z, 0.0);

    weather.update();
    EXPECT_EQ(weather.updates(), 1u);
}

TEST(Sky, KeepsTheTimeAndTheBodiesItWasGiven) {
    CSkyDome sky;
    CQelTime noon;
    noon.setDate(6, 21, 2001);
    noon.setTime(12, 0, 0, 0);
    sky.setSun(1.0, 2.0);
    sky.setMoon(-0.5, 0.25);
    sky.setTime(noon);
    EXPECT_EQ(sky.time().hour, 12);
    EXPECT_DOUBLE_EQ(sky.sunElevation(), 1.0);
    EXPECT_DOUBLE_EQ(sky.sunAzimuth(), 2.0);
    EXPECT_DOUBLE_EQ(sky.moonElevation(), -0.5);
    EXPECT_DOUBLE_EQ(sky.moonAzimuth(), 0.25);
    sky.reset();
    EXPECT_EQ(sky.time().hour, 0);
}

}  // namespace
