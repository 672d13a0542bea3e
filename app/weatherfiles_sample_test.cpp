// The program's own weather content: the station files the build generates from the sample
// table, our report file, the overcast weather file and its flight, and the default flight's
// clear sky.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/testing/program_data_testing.h"
#include "core/math/position.h"
#include "core/sim/situation.h"
#include "core/weather/observation.h"
#include "core/weather/stationdb.h"
#include "core/weather/weather.h"

namespace {

const SPosition kSampleValley = makePosition(169380.0, 29340.0, 1480.0);

class SampleWeather : public ProgramDataFlight {
protected:
    SampleWeather() : ProgramDataFlight({"world", "models", "art", "metar"}) {}
};

TEST_F(SampleWeather, TheGeneratedStationsStandAtTheSampleAirports) {
    CWeatherStationDatabase stations;
    ASSERT_EQ(stations.keys.count(), 2u);
    struct Station {
        const char* id;
        double latitude, longitude, elevation;
    };
    for (const Station& s : {Station{"XZVA", 169380.0, 29340.0, 1480.0}, Station{"XZKR", 167580.0, 26820.0, 2130.0}}) {
        CWeatherStationEntry entry;
        ASSERT_TRUE(stations.lookup(s.id, entry)) << s.id;
        EXPECT_STREQ(entry.icaoId.text(), s.id);
        EXPECT_NEAR(entry.position.latitude, s.latitude, 1e-6) << s.id;
        EXPECT_NEAR(entry.position.longitude.value, s.longitude, 1e-6) << s.id;
        EXPECT_EQ(entry.position.altitude, s.elevation) << s.id;
    }
}

// Our report file: both stations under two date lines, the later reports standing.
TEST_F(SampleWeather, OurReportFileReportsBothStations) {
    CWeather reported;
    ASSERT_TRUE(reported.loadObservations("metar\\ZYLVANE.TXT", true));
    const CWeatherObservation* valley = reported.observationTree.findById("XZVA");
    const CWeatherObservation* ridge = reported.observationTree.findById("XZKR");
    ASSERT_NE(valley, nullptr);
    ASSERT_NE(ridge, nullptr);
    EXPECT_TRUE(valley->position.equals(kSampleValley));
    EXPECT_EQ(valley->time.hour, 10);
    EXPECT_EQ(valley->time.minute, 20);
    EXPECT_FLOAT_EQ(valley->status.visibility, 4.0f);
    EXPECT_EQ(valley->status.getCloudCover(0), 5);
    EXPECT_TRUE(valley->status.hasRain());
    EXPECT_NEAR(valley->status.altimeter, 29.97, 1e-9);  // from the report's continued line
    EXPECT_EQ(ridge->status.windGust, 20);
    EXPECT_EQ(ridge->status.getCloudCover(0), 4);
}

TEST_F(SampleWeather, TheOvercastFlightFliesUnderItsWeatherFile) {
    situation->resetWorld(true);
    situation->loadSituationFile("overcast", nullptr);
    ASSERT_NE(weather, nullptr);
    EXPECT_STREQ(situation->weatherFile.text(), "zylvane.wtr");
    const CWeatherObservation* valley = weather->observationTree.findById("XZVA");
    ASSERT_NE(valley, nullptr);
    EXPECT_TRUE(valley->statusKnown);
    CWeatherStatus at;
    weather->getStatusAt(at, kSampleValley);
    EXPECT_EQ(at.getCloudCover(0), 5);
    EXPECT_NEAR(at.getCloudBase(0), 1500.0f, 1.0f);
    EXPECT_NEAR(at.visibility, 4.0f, 1e-3);
}

TEST_F(SampleWeather, TheDefaultFlightHasAClearSkyAndItsWind) {
    flyDefaultSituation();
    ASSERT_NE(weather, nullptr);
    const CWeatherObservation* valley = weather->observationTree.findById("XZVA");
    ASSERT_NE(valley, nullptr);
    EXPECT_TRUE(valley->statusKnown);
    for (unsigned layer = 0; layer < CWeatherStatus::kCloudLayers; ++layer)
        EXPECT_LE(valley->status.getCloudCover(layer), 1) << layer;
    EXPECT_EQ(valley->status.phenomena, 0);
    EXPECT_EQ(valley->status.windHeading, 240);
    EXPECT_EQ(valley->status.windSpeed, 25);
    EXPECT_GE(valley->status.visibility, 10.0f);
}

}  // namespace
