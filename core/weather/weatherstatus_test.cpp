// The weather status: defaults, random winds aloft, filling from a decoded report, streams.
#include "core/weather/weatherstatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "core/base/stream.h"
#include "platform/random.h"

namespace {

TEST(WeatherStatus, StartsAsTheStandardClearDay) {
    CWeatherStatus s;
    EXPECT_EQ(s.visibility, 50.0f);
    EXPECT_EQ(s.temperature, 15);
    EXPECT_EQ(s.dewPoint, 10);
    EXPECT_EQ(s.altimeter, 29.92);
    ASSERT_EQ(s.cloudLayerCount, 3u);
    const float bases[3] = {15000, 30000, 45000};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(s.getCloudCover(i), 1);
        EXPECT_EQ(s.getCloudBase(i), bases[i]);
        EXPECT_EQ(s.getCloudReserved(i), 2000.0f);
    }
    // One past the last layer: the getters answer with a clear layer instead of reading outside
    // the array.
    EXPECT_EQ(s.getCloudCover(3), 1);
    EXPECT_EQ(s.getCloudBase(3), 0.0f);
    EXPECT_EQ(s.phenomena, 0);
    EXPECT_FALSE(s.hasLightning());
    // The three default layers already fill the list.
    EXPECT_FALSE(s.addCloudLayer(2, 100, 0));
    s.setWindSpeed(-5, false);
    EXPECT_EQ(s.windSpeed, 0);
    // assign keeps the target's station ID.
    CWeatherStatus other;
    // Longer than an ID, so only "KSEA" is kept, as checked below.
    other.setStationId("KSEATTLE");
    other.temperature = -3;
    s.setStationId("XZVA");
    s.assign(other);
    EXPECT_STREQ(s.stationId, "XZVA");
    EXPECT_STREQ(other.stationId, "KSEA");
    EXPECT_EQ(s.temperature, -3);
}

TEST(WeatherStatus, WindsAloftGrowUpwardAndShrinkDownward) {
    // The checks are bounds rather than exact values, so they hold for whichever draws a seed
    // gives.
    for (std::uint32_t seed : {1u, 7u, 99u, 12345u}) {
        platform::seedRandom(seed);
        CWeatherStatus s;
        // Close to north, so that headings growing by up to 12 a layer soon pass 360 and have to
        // wrap. Set before setWindSpeed, which starts its walk from it.
        s.windHeading = 355;
        s.setWindSpeed(10, true);
        int below = 10;
        for (const SWindsAloftLayer& layer : s.windsAloft) {
            EXPECT_GE(layer.speed, below);
            EXPECT_LE(layer.speed, below + 12);
            EXPECT_EQ(layer.gust, 0);
            EXPECT_TRUE(layer.varies);
            EXPECT_GE(layer.heading, 0);
            EXPECT_LE(layer.heading, 360);
            below = layer.speed;
        }
        CWeatherStatus t;
        // Just past north, so the step down to the surface can go below 0 and wrap to the upper
        // end.
        t.windsAloft[0].heading = 3;
        t.setWindAloftSpeed(0, 20, true);
        EXPECT_GE(t.windSpeed, 14);
        EXPECT_LE(t.windSpeed, 20);
        // Difference taken around the circle: a surface heading of 358 gives (3 - 358 + 360) % 360
        // = 5.
        const int turned = (3 - t.windHeading + 360) % 360;  // up to 6 degrees below layer 0's
        EXPECT_LE(turned, 6) << t.windHeading;
        EXPECT_EQ(t.windsAloft[0].speed, 20);
    }
}

// The largest speed a user can paint must not overflow as the layers above add their gusts.
TEST(WeatherStatus, WindsAloftSaturateAtTheLargestSpeed) {
    platform::seedRandom(3);
    CWeatherStatus s;
    // Any draw added to the maximum is at or above the limit in truncateStatus, so each layer
    // holds the maximum itself.
    s.setWindSpeed(std::numeric_limits<std::int32_t>::max(), true);
    for (const SWindsAloftLayer& layer : s.windsAloft) EXPECT_EQ(layer.speed, std::numeric_limits<std::int32_t>::max());
}

// A report record as the decoder leaves it: everything missing but what the case sets.
struct Report {
    SDecodedMetar r;
    Report() { std::strcpy(r.stationId, "XZVA"); }
    // The setters return the report, so a case can be built in one expression. The units text must
    // fit three characters and a terminator.
    Report& wind(int direction, int speed, int gust, const char* units) {
        r.windDirection = direction;
        r.windSpeed = speed;
        r.windGust = gust;
        std::strcpy(r.windUnits, units);
        return *this;
    }
    Report& sky(int i, const char* cover, int metres) {
        std::strcpy(r.skyLayers[i].cover, cover);
        r.skyLayers[i].heightMetres = metres;
        return *this;
    }
    Report& weather(int i, const char* item) {
        std::strcpy(r.weather[i], item);
        return *this;
    }
    // Fills a fresh status on each call, so what the report leaves out shows up as the default.
    CWeatherStatus status() const {
        CWeatherStatus s;
        s.setFromMetar(r);
        return s;
    }
};

TEST(WeatherStatus, FromAReport) {
    Report q;
    q.r.hasAltimeterHpa = true;
    q.r.altimeterHpa = 1013;
    // About 29.9, inside the accepted 20 to 40, so it is not replaced by 29.92. The tolerance
    // covers rounding in the conversion factor.
    EXPECT_NEAR(q.status().altimeter, 1013 / 33.88, 1e-9);
    Report a;
    a.r.hasAltimeterInHg = true;
    a.r.altimeterInHg = 29.92;
    EXPECT_EQ(a.status().altimeter, 29.92);
    EXPECT_EQ(Report().status().altimeter, 29.92);  // no group, and its missing value refused
    EXPECT_STREQ(Report().status().stationId, "XZVA");

    const CWeatherStatus knots = Report().wind(270, 15, 25, "KT").status();
    EXPECT_EQ(knots.windHeading, 270);
    EXPECT_EQ(knots.windSpeed, 15);
    EXPECT_EQ(knots.windGust, 25);
    for (const SWindsAloftLayer& l : knots.windsAloft) {
        EXPECT_EQ(l.heading, 270);
        EXPECT_EQ(l.speed, 15);
        EXPECT_EQ(l.gust, 25);
    }
    // 30 x 0.54 is 16.2, truncated to 16; the missing gust is turned into 0 before scaling.
    EXPECT_EQ(Report().wind(270, 30, SDecodedMetar::kMissingInt, "KMH").status().windSpeed, 16);
    // Lower case on purpose, since units are compared without regard to case: 10 x 1.944 is 19.44,
    // stored as 19.
    EXPECT_EQ(Report().wind(270, 10, SDecodedMetar::kMissingInt, "mps").status().windSpeed, 19);
    EXPECT_EQ(Report().wind(SDecodedMetar::kMissingInt, 3, SDecodedMetar::kMissingInt, "KT").status().windHeading, 0);

    // One row for each source of visibility, and a last one with none, where the default of 50
    // remains.
    struct Visibility {
        float miles, metres, km, expected;
    } const visibilities[] = {
        {SDecodedMetar::kMissingFloat, 9999, SDecodedMetar::kMissingFloat, 10.0f},
        {SDecodedMetar::kMissingFloat, 5000, SDecodedMetar::kMissingFloat, 3.10685f},
        {0.5f, SDecodedMetar::kMissingFloat, SDecodedMetar::kMissingFloat, 0.5f},
        {SDecodedMetar::kMissingFloat, SDecodedMetar::kMissingFloat, 8, 4.97097f},
        {SDecodedMetar::kMissingFloat, SDecodedMetar::kMissingFloat, SDecodedMetar::kMissingFloat, 50.0f},
    };
    for (const Visibility& v : visibilities) {
        Report r;
        r.r.visibilityMiles = v.miles;
        r.r.visibilityMetres = v.metres;
        r.r.visibilityKm = v.km;
        EXPECT_NEAR(r.status().visibility, v.expected, 1e-4) << v.metres;
    }

    // Two reported layers; the empty third entry ends the list and a clear layer at 0 feet takes
    // its place.
    const CWeatherStatus clouds = Report().sky(0, "BKN", 457).sky(1, "OVC", 914).status();
    ASSERT_EQ(clouds.cloudLayerCount, 3u);
    EXPECT_EQ(clouds.getCloudCover(0), 4);
    // 457 metres x 3.28084 is about 1499.3 feet.
    EXPECT_NEAR(clouds.getCloudBase(0), 1499.3, 0.05);
    EXPECT_EQ(clouds.getCloudReserved(0), 1500.0f);
    EXPECT_EQ(clouds.getCloudCover(1), 5);
    EXPECT_NEAR(clouds.getCloudBase(1), 2998.7, 0.05);
    EXPECT_EQ(clouds.getCloudCover(2), 1);
    EXPECT_EQ(clouds.getCloudBase(2), 0.0f);
    // The clear entry ends the list, so the broken layer after it must not appear. A reserved
    // value of 0 shows that the layers are fillers and not the defaults, which have 2000.
    const CWeatherStatus clear = Report().sky(0, "CLR", SDecodedMetar::kMissingInt).sky(1, "BKN", 300).status();
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(clear.getCloudCover(i), 1);
        EXPECT_EQ(clear.getCloudReserved(i), 0.0f);
    }

    // The largest code wins and codes are not merged: "+TS" is 0x408 and "RA" is 0x2004, so 0x2004
    // remains and the heavy sign is lost. "FZFG" is 4 + 0x800 + 0x100000, above the 0x4008 of
    // "+SN".
    struct Weather {
        const char* items[3];
        std::int32_t expected;
    } const weathers[] = {
        {{"-RA", "BR", nullptr}, 0x2002},     {{"+TS", "RA", nullptr}, 0x2004}, {{"VCSH", nullptr, nullptr}, 0x201},
        {{"FZFG", "+SN", nullptr}, 0x100804}, {{"", "RA", nullptr}, 0},  // an empty first item ends the list
    };
    for (const Weather& w : weathers) {
        Report r;
        for (int i = 0; i < 3 && w.items[i]; ++i) r.weather(i, w.items[i]);
        EXPECT_EQ(r.status().phenomena, w.expected) << w.items[0];
    }
    EXPECT_EQ(weatherItemCode("+TSRA"), 0x2408);
    Report storm;
    storm.r.thunderstormVicinity = true;
    EXPECT_TRUE(storm.status().hasLightning());
}

TEST(WeatherStatus, StreamsUnderItsTwoCallersOnly) {
    platform::seedRandom(3);
    CWeatherStatus s;
    s.setStationId("XZKR");
    s.visibility = 7.5f;
    s.temperature = -12;
    s.windHeading = 250;
    s.setWindSpeed(18, true);
    s.windGust = 27;
    // Set apart from the layers, which setWindSpeed has marked as varying, so a mix-up of the two
    // flags would show after reading.
    s.windVaries = false;
    s.phenomena = 0x2004;
    s.setLightning(1.0f);
    // Leaves one layer, so the writer has to supply the other two records itself.
    s.clearCloudLayers();
    s.addCloudLayer(4, 1500, 1500);
    for (const char* caller : {"wthr", "levl", "none"}) {
        for (const int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
            CMemoryStream out(8192u, caller, 1, mode);
            s.writeTo(out, nullptr, nullptr);
            const bool written = std::strcmp(caller, "none") != 0;
            // Reads back just the bytes written so far, under the same caller tag and mode.
            CMemoryStream in(out.getData(), out.tell(), caller, 1, mode);
            CWeatherStatus back;
            back.readFrom(in, 1);
            SCOPED_TRACE(testing::Message() << caller << " " << mode);
            if (!written) {
                // With no body written, the fresh status keeps its default of 15 instead of the
                // -12 set above.
                EXPECT_EQ(back.temperature, 15);
                continue;
            }
            EXPECT_STREQ(back.stationId, "XZKR");
            EXPECT_EQ(back.visibility, 7.5f);
            EXPECT_EQ(back.temperature, -12);
            EXPECT_EQ(back.windHeading, 250);
            EXPECT_EQ(back.windSpeed, 18);
            EXPECT_EQ(back.windGust, 27);
            EXPECT_FALSE(back.windVaries);
            EXPECT_EQ(back.phenomena, 0x2004);
            EXPECT_EQ(back.lightning, 1.0f);
            EXPECT_EQ(back.getCloudCover(0), 4);
            EXPECT_EQ(back.getCloudCover(1), 1);
            // The default base here is 30000, so 0 proves that the filler record was written and
            // read.
            EXPECT_EQ(back.getCloudBase(1), 0.0f);
            for (int n = 0; n < CWeatherStatus::kWindsAloftLayers; ++n) {
                // Reading the surface speed first draws new random layers; equality shows that the
                // stored layers came later and replaced them.
                EXPECT_EQ(back.windsAloft[n].speed, s.windsAloft[n].speed) << n;
                EXPECT_EQ(back.windsAloft[n].heading, s.windsAloft[n].heading) << n;
                EXPECT_TRUE(back.windsAloft[n].varies);
            }
        }
    }
}

}  // namespace
