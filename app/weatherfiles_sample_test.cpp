// The program's own weather content: the station files the build generates from the sample
// table, our report file, the overcast and the showers weather files and their flights, and
// the default flight's clear sky; the weather's and the effects' textures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/testing/program_data_testing.h"
#include "core/math/position.h"
#include "core/sim/situation.h"
#include "core/weather/observation.h"
#include "core/weather/stationdb.h"
#include "core/weather/weather.h"
#include "engine/texturecache.h"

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

// The flights that name a weather file, and the weather each brings to the valley.
struct SWeatherFileFlight {
    const char* situation;
    const char* weatherFile;
    std::int32_t cover;  // the lowest layer's
    float base;
    float visibility;
    bool rain;
    std::int32_t intensity;
};

TEST_F(SampleWeather, TheFlightsFlyUnderTheirWeatherFiles) {
    for (const SWeatherFileFlight& f : {SWeatherFileFlight{"overcast", "zylvane.wtr", 5, 1500.0f, 4.0f, false, 0},
                                        SWeatherFileFlight{"showers", "zylshowers.wtr", 3, 3000.0f, 5.0f, true, 2}}) {
        SCOPED_TRACE(f.situation);
        situation->resetWorld(true);
        situation->loadSituationFile(f.situation, nullptr);
        ASSERT_NE(weather, nullptr);
        EXPECT_STREQ(situation->weatherFile.text(), f.weatherFile);
        const CWeatherObservation* valley = weather->observationTree.findById("XZVA");
        ASSERT_NE(valley, nullptr);
        EXPECT_TRUE(valley->statusKnown);
        CWeatherStatus at;
        weather->getStatusAt(at, kSampleValley);
        EXPECT_EQ(at.getCloudCover(0), f.cover);
        EXPECT_NEAR(at.getCloudBase(0), f.base, 1.0f);
        EXPECT_NEAR(at.visibility, f.visibility, 1e-3);
        EXPECT_EQ(at.hasRain(), f.rain);
        EXPECT_EQ(at.getIntensity(), f.intensity);
    }
}

// The weather's and the effects' textures, by the names their drawing asks for, load from the
// program's art as 32-bit images of their edge: a name or a size the build got wrong fails.
TEST_F(SampleWeather, TheWeatherAndEffectTexturesLoadAtTheirEdges) {
    std::vector<std::pair<std::string, int>> textures;
    for (const char* name : {"12cldd.raw", "12clde.raw", "12cldf.raw", "13clda.raw", "12cldg.raw", "12cldh.raw",
                             "12cldi.raw", "11clda.raw", "11cldb.raw", "RAD00.RAW"})
        textures.emplace_back(name, 128);
    for (const char* name : {"hwisp2.raw", "hwisp3.raw", "RainDrops2.raw", "flare1.raw", "flare3.raw",
                             "flare4.raw", "flare5.raw", "flare6.raw"})
        textures.emplace_back(name, 256);
    textures.emplace_back("SNOFLAKS.RAW", 128);
    textures.emplace_back("shadow.raw", 32);
    for (int k = 1; k <= 3; ++k) textures.emplace_back("NDROP" + std::to_string(k) + ".RAW", 32);
    for (int k = 1; k <= 11; ++k) textures.emplace_back("RAD0" + std::to_string(k) + ".RAW", 128);
    char name[16];
    for (int k = 0; k < 16; ++k) {
        std::snprintf(name, sizeof name, "splash%02d.raw", k);
        textures.emplace_back(name, 64);
    }
    for (int k = 1; k <= 41; ++k) {
        std::snprintf(name, sizeof name, "xplo%04d.raw", k);
        textures.emplace_back(name, 64);
    }
    CTextureCache cache(kTextureSlotCount);
    for (const auto& [file, edge] : textures) {
        const int slot = cache.load(file.c_str());
        ASSERT_GE(slot, 0) << file << ": " << textureErrorText;
        EXPECT_EQ(cache.slots[slot].size, edge) << file;
        EXPECT_NE(cache.slots[slot].pixels32, nullptr) << file;
    }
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
