// Object weather records: their parts age and fall due, proxies follow the owner, the wind
// vector, and the air of the surroundings.
#include "core/weather/objweather.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/framestep.h"
#include "core/weather/air.h"
#include "core/weather/weather.h"
#include "platform/random.h"

namespace {

constexpr double kMile = 5280.0;

// A global weather for the test, put back afterwards, with the frame step at 1/10 s.
struct ScopedWeather {
    CWeather* previous = weather;
    std::int32_t previousStep = frameStep;
    CWeather own;
    ScopedWeather() {
        weather = &own;
        frameStep = 6554;
    }
    ~ScopedWeather() {
        weather = previous;
        frameStep = previousStep;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 10)); ++i) own.update();
    }
};

CWeatherObservation* report(CWeather& w, const SPosition& at) {
    auto* o = new CWeatherObservation;
    o->position = at;
    o->positionKnown = true;
    o->statusKnown = true;
    EXPECT_TRUE(w.observationTree.insert(o));
    return o;
}

TEST(ObjectWeather, PeriodsAndTheirAging) {
    ScopedWeather w;
    CObjectWeatherData plain;
    const float periods[5] = {17, 13, 23, 5, 5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.updateSlots[i].period, periods[i]);
    const CObjectWeatherData placed(makePosition(150000, 400000, 0));
    for (const SWeatherUpdateSlot& slot : placed.updateSlots) EXPECT_EQ(slot.period, 10.0f);
    w.own.attachObservations(makePosition(150000, 400000, 0), &plain);
    for (SWeatherUpdateSlot& slot : plain.updateSlots) slot.due = false;
    w.seconds(5.0);
    const bool due[5] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.updateSlots[i].due, due[i]) << i;
    w.own.unsubscribe(&plain);
}

TEST(ObjectWeather, ProxiesFollowAMileOrMore) {
    ScopedWeather w;
    const SPosition start = makePosition(150000, 400000, 0);
    CObjectWeatherData record(start);
    ASSERT_FALSE(record.proxies.empty());
    const auto weights = [&] {
        double sum = 0;
        for (const SWeatherProxy& p : record.proxies) sum += p.weight;
        return sum;
    };
    EXPECT_NEAR(weights(), 1.0, 1e-5);
    const std::vector<SWeatherProxy> before = record.proxies;
    record.subscribe(addVector(start, SVector{1000.0, 0.0, 0.0}));
    ASSERT_EQ(record.proxies.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(record.proxies[i].weight, before[i].weight);
    EXPECT_TRUE(record.position.equals(start));
    record.subscribe(addVector(start, SVector{6000.0, 0.0, 0.0}));
    EXPECT_FALSE(record.position.equals(start));
    EXPECT_NEAR(weights(), 1.0, 1e-5);
    EXPECT_NE(record.proxies[0].weight, before[0].weight);
}

TEST(ObjectWeather, TheWindPointsWhereItComesFrom) {
    ScopedWeather w;
    const SPosition at = makePosition(-200000, 700000, 0);  // away from every grid point
    CWeatherObservation* o = report(w.own, at);
    o->status.windHeading = 270;
    o->status.setWindSpeed(20, false);
    for (const std::int32_t gust : {0, 10}) {
        o->status.windGust = gust;
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            platform::seedRandom(seed);
            CObjectWeatherData record;
            record.proxies = {{1.0f, o}};
            SVector v;
            record.getWindVector(v, at);
            EXPECT_NEAR(v.x, 0.0, 1e-9);  // blending from calm: nothing yet
            record.windBlend = 1.5f;      // the blend has run out
            record.getWindVector(v, at);
            EXPECT_LE(v.x, -20.0 + 1e-9);
            EXPECT_GE(v.x, -20.0 - gust - 1e-9);
            EXPECT_NEAR(v.y, 0.0, 1e-9);
            EXPECT_NEAR(v.z, 0.0, 1e-6);
            if (gust == 0) {
                EXPECT_NEAR(v.x, -20.0, 1e-9);
            }
        }
    }
    CObjectWeatherData high;
    high.proxies = {{1.0f, o}};
    EXPECT_EQ(CObjectWeatherData::computeWindVector(makePosition(0, 0, 40000), high).length(), 0.0);
}

// A station's report stands beside the airport's own climate point: the windsock 3,500 ft from
// both reads the report, not an average with the point's calm. Without a report the climate
// points make the wind.
TEST(ObjectWeather, AReportOverridesTheClimatePointsAroundIt) {
    ScopedWeather w;
    const SPosition field = makePosition(-200000, 700000, 1480);
    auto* airport = new CWeatherObservation;
    airport->position = field;
    airport->positionKnown = true;
    ASSERT_TRUE(w.own.observationTree.insert(airport));
    const SPosition sock = addVector(field, SVector{2900.0, 0.0, 2000.0});
    airport->status.windHeading = 90;
    airport->status.setWindSpeed(10, false);
    {
        CObjectWeatherData record(sock);
        const SVector v = CObjectWeatherData::computeWindVector(sock, record);
        EXPECT_GT(v.x, 8.0);  // the nearest point leads, the calm grid points farther off dilute it
        EXPECT_LT(v.x, 10.0);
    }
    airport->status.setWindSpeed(0, false);
    CWeatherObservation* station = report(w.own, field);
    station->status.windHeading = 240;
    station->status.setWindSpeed(25, false);
    CObjectWeatherData record(sock);
    const SVector v = CObjectWeatherData::computeWindVector(sock, record);
    EXPECT_NEAR(v.length(), 25.0, 1e-9);
    EXPECT_NEAR(std::atan2(v.x, v.z) * 180.0 / 3.14159265358979323846 + 360.0, 240.0, 1e-6);
}

TEST(ObjectWeather, TheAirFromTheProxiesUnlessStandard) {
    ScopedWeather w;
    CWeatherObservation* cool = report(w.own, makePosition(-200000, 700000, 0));
    CWeatherObservation* warm = report(w.own, makePosition(-200100, 700000, 0));
    cool->status.temperature = 10;
    warm->status.temperature = 20;
    CObjectWeatherData record;
    record.proxies = {{0.5f, cool}, {0.5f, warm}};
    const SPosition sea = makePosition(-200050, 700000, 0);
    EXPECT_NEAR(record.getTemperature(sea), 15.0, 0.01);  // standard day: 15 C anyway
    record.updateAir(0);
    cool->status.temperature = 0;
    record.invalidate();
    EXPECT_NEAR(record.getTemperature(sea), 10.0, 1e-6);
    EXPECT_NEAR(record.getPressure(sea), 29.92, 0.01);
    // Without proxies the air keeps what it had.
    record.proxies.clear();
    record.invalidate();
    EXPECT_NEAR(record.getTemperature(sea), 10.0, 1e-6);
}

// A report's altimeter setting is a sea-level pressure already: an airfield's 29.92 gives the
// standard atmosphere above it, so the pressure altitude is the height above the sea, not above
// the field.
TEST(ObjectWeather, TheAltimeterSettingOfAHighFieldIsTheSeaLevelPressure) {
    ScopedWeather w;
    CWeatherObservation* field = report(w.own, makePosition(-200000, 700000, 1484));
    field->status.temperature = 12;  // 15 C at the sea, on the standard lapse
    field->status.altimeter = 29.92;
    CObjectWeatherData record;
    record.proxies = {{1.0f, field}};
    record.updateAir(0);
    record.invalidate();
    for (const double altitude : {1484.0, 1874.0, 2656.0, 10000.0}) {
        const SPosition at = makePosition(-200000, 700000, altitude);
        const double psf = record.getPressure(at) / 0.01414;
        EXPECT_NEAR(pressureAltitude(static_cast<float>(psf)), altitude, 20.0) << altitude;
    }
}

TEST(ObjectWeather, WithoutAWeatherTheStandardDayAtItsAltitude) {
    CWeather* previous = weather;
    weather = nullptr;
    SPosition p;
    CObjectWeatherData w(p);
    EXPECT_NEAR(w.temperatureC(), 15.0, 0.01);
    EXPECT_NEAR(w.pressureInHg(), 29.92, 0.01);
    EXPECT_EQ(w.speedOfSound(), 1116.39);
    EXPECT_EQ(w.windAt(p).length(), 0.0);
    p.altitude = 10000.0;
    w.update(p);
    EXPECT_NEAR(w.temperatureC(), 15.0 - 35.6616 / 1.8, 0.01);
    EXPECT_LT(w.density(), 0.002377);
    w.updateAir(0);
    EXPECT_EQ(w.air().isStandardDay(), 0);
    weather = previous;
}

}  // namespace

// The frame's wind answers as the full query does, whether the wind is due, blending or done.
TEST(ObjectWeather, TheFramesWindIsTheWindVectorInEveryBlendState) {
    CWeather* previous = weather;
    weather = nullptr;
    struct Case {
        bool due;
        float blend;
    } cases[] = {{false, 0.0f}, {false, 0.25f}, {false, 1.0f}, {false, 1.5f}, {true, 0.5f}};
    for (const Case& c : cases) {
        SPosition p;
        CObjectWeatherData a(p), b(p);
        for (CObjectWeatherData* w : {&a, &b}) {
            w->currentWind = SVector(3.0, 0.0, -7.0);
            w->targetWind = SVector(-1.0, 0.5, 11.0);
            w->windBlend = c.blend;
            w->updateSlots[CObjectWeatherData::kWinds].due = c.due;
        }
        SVector expected;
        b.getWindVector(expected, p);
        const SVector got = a.windAt(p);
        EXPECT_EQ(got.x, expected.x) << c.blend << c.due;
        EXPECT_EQ(got.y, expected.y) << c.blend << c.due;
        EXPECT_EQ(got.z, expected.z) << c.blend << c.due;
        EXPECT_EQ(a.windBlend, b.windBlend) << c.blend << c.due;
        EXPECT_EQ(a.updateSlots[CObjectWeatherData::kWinds].due, b.updateSlots[CObjectWeatherData::kWinds].due);
    }
    weather = previous;
}
