// The global weather: its observations, the weather blended at a position, edits around a
// position, the light scalar.
#include "core/weather/weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weatherworld.h"
#include "platform/random.h"
#include "support/testing/scoped_seam.h"

namespace {

constexpr double kWeatherMile = 5280.0;

// Airports of a fake table, put back afterwards.
struct ScopedAirports {
    class CThreeAirports : public CWeatherWorld {
    public:
        void listAirportPositions(std::vector<SPosition>& out) override {
            out = {makePosition(169380, 29340, 1480), makePosition(167580, 26820, 2130), makePosition(0, 900, 10)};
        }
    };
    CThreeAirports airports;
    const ScopedSeam<CWeatherWorld> seam{setWeatherWorld, &airports};
};

// A reported observation the test adds at a distance (miles) north of a place.
CWeatherObservation* report(CWeather& w, const SPosition& from, double miles) {
    auto* o = new CWeatherObservation;
    o->position = addVector(from, SVector{0.0, 0.0, miles * kWeatherMile});
    o->position.altitude = 0;
    o->positionKnown = true;
    o->statusKnown = true;
    EXPECT_TRUE(w.observationTree.insert(o));
    return o;
}

TEST(Weather, AFreshWeatherIsTheGridAndTheAirportsWithClimate) {
    ScopedAirports airports;
    CWeather w;
    EXPECT_EQ(w.observationTree.count(), 2520 + 3);
    CWeatherObservationList list;
    w.observationTree.collectWithinRadius(list, makePosition(85 * 3600.0, 355 * 3600.0, 0), 0.0f);
    EXPECT_EQ(list.size(), 1u);
    list.clear();
    w.observationTree.collectWithinRadius(list, makePosition(90 * 3600.0, 0, 0), 300 * kWeatherMile);
    EXPECT_TRUE(list.empty());
    // No date: the month factor is 1, so at the equator 37.5 to 42.5 C before truncation.
    list.clear();
    w.observationTree.collectWithinRadius(list, makePosition(0, 0, 0), 0.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_GE(list[0]->status.temperature, 37);
    EXPECT_LE(list[0]->status.temperature, 42);
    EXPECT_LE(list[0]->status.dewPoint, list[0]->status.temperature);
    EXPECT_FALSE(list[0]->statusKnown);
}

// The situation's date scales the season by its month: January by 0.75, so at the equator
// 27.5 to 32.5 C; August, and a month out of range, by 1.
TEST(Weather, AFreshWeatherTakesTheClimateOfTheDatesMonth) {
    class CDated : public CWeatherWorld {
    public:
        bool simulatedDate(CQelTime& date) override {
            date.month = month;
            return true;
        }
        int month = 0;
    } world;
    const ScopedSeam<CWeatherWorld> seam(setWeatherWorld, &world);
    struct Case {
        int month, lowest, highest;
    };
    for (const Case& c : {Case{0, 27, 32}, Case{7, 37, 42}, Case{12, 37, 42}, Case{-1, 37, 42}}) {
        world.month = c.month;
        CWeather w;
        CWeatherObservationList list;
        w.observationTree.collectWithinRadius(list, makePosition(0, 0, 0), 0.0f);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_GE(list[0]->status.temperature, c.lowest) << c.month;
        EXPECT_LE(list[0]->status.temperature, c.highest) << c.month;
    }
}

TEST(Weather, BlendsTheNearestReportsByInverseDistance) {
    CWeather w;
    const SPosition p = makePosition(150000, 400000, 0);
    CWeatherObservation* near = report(w, p, 10);
    CWeatherObservation* far = report(w, p, 30);
    near->status.visibility = 10;
    far->status.visibility = 30;
    near->status.windHeading = 350;
    far->status.windHeading = 10;
    near->status.setWindSpeed(20, false);
    far->status.setWindSpeed(20, false);
    CWeatherStatus out;
    w.getStatusAt(out, p);
    EXPECT_NEAR(out.visibility, 0.75 * 10 + 0.25 * 30, 1e-3);  // the nearer weighs more
    EXPECT_EQ(out.windSpeed, 20);
    const int heading = out.windHeading;
    EXPECT_TRUE(heading >= 355 || heading <= 5) << heading;  // north-ish, not 180
    EXPECT_STREQ(out.stationId, "");

    CWeatherObservationList pair{near, far};
    near->distance = 10 * kWeatherMile;
    far->distance = 30 * kWeatherMile;
    float weights[2];
    CWeather::weigh(pair, weights);
    EXPECT_NEAR(weights[0], 0.75f, 1e-6);
    EXPECT_NEAR(weights[1], 0.25f, 1e-6);
    near->distance = 0;
    CWeather::weigh(pair, weights);
    EXPECT_EQ(weights[0], 1.0f);
    EXPECT_EQ(weights[1], 0.0f);
}

TEST(Weather, OneObservationInReachOrNone) {
    CWeather w;
    CWeatherStatus out;
    w.getStatusAt(out, makePosition(0, 360, 0));  // only the grid point at (0, 0)
    CWeatherObservationList at;
    w.observationTree.collectWithinRadius(at, makePosition(0, 0, 0), 0.0f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(out.temperature, at[0]->status.temperature);
    EXPECT_EQ(out.altimeter, 29.92);
    // Nothing within 300 miles of the pole: the default status, not zeros.
    w.getStatusAt(out, makePosition(90 * 3600.0, 0, 0));
    EXPECT_EQ(out.altimeter, 29.92);
    EXPECT_EQ(out.temperature, 15);
    EXPECT_EQ(out.visibility, 50.0f);
}

TEST(Weather, EditsAroundAPosition) {
    CWeather w;
    const SPosition pole = makePosition(89.5 * 3600, 0, 0);  // nothing within a few miles
    CWeatherStatus storm;
    storm.temperature = -20;
    storm.phenomena = 0x4008;
    EXPECT_TRUE(w.setWeatherAround(storm, pole, 5 * kWeatherMile, 5 * kWeatherMile, 5, true));
    CWeatherObservationList made;
    w.observationTree.collectWithinRadius(made, pole, 0.0f);
    ASSERT_EQ(made.size(), 5u);
    for (CWeatherObservation* o : made) {
        EXPECT_TRUE(o->statusKnown);
        EXPECT_EQ(o->status.temperature, -20);
    }
    // A ring observation at the outer radius keeps its temperature and takes the new clouds.
    const SPosition centre = makePosition(150000, 400000, 0);
    CWeatherObservation* inner = report(w, centre, 1);
    CWeatherObservation* ring = report(w, centre, 20);
    ring->status.temperature = 25;
    inner->status.temperature = 25;
    CWeatherStatus overcast;
    overcast.temperature = 0;
    overcast.setCloudCover(0, 5);
    overcast.setCloudBase(0, 800);
    const float outer = static_cast<float>(greatCircleDistance(centre, ring->position));
    EXPECT_TRUE(w.setWeatherAround(overcast, centre, 5 * kWeatherMile, outer, 2, false));
    EXPECT_EQ(inner->status.temperature, 0);
    EXPECT_EQ(ring->status.temperature, 25);
    EXPECT_EQ(ring->status.getCloudCover(0), 5);
    EXPECT_EQ(ring->status.getCloudBase(0), 800.0f);
    // Equal radii change only the inner ones.
    ring->status.temperature = 25;
    EXPECT_TRUE(w.setWeatherAround(storm, centre, 5 * kWeatherMile, 5 * kWeatherMile, 1, false));
    EXPECT_EQ(inner->status.temperature, -20);
    EXPECT_EQ(ring->status.temperature, 25);
}

TEST(Weather, LightScalarOfTheDayPhase) {
    EXPECT_EQ(getLightScalar(SCloudFrame().dayPhase), 1.0f);  // a frame without a situation: day
    const float expected[4] = {0.5f, 1.0f, 0.5f, 0.25f};
    for (int phase = 0; phase < 4; ++phase) EXPECT_EQ(getLightScalar(phase), expected[phase]) << phase;
}

}  // namespace

namespace {

// One observation as a situation holds it under "obsr": station, position, wind.
std::string observationEntry(const char* id, const char* position, int heading, int knots) {
    return std::string("<obsr>\n") + id + "\n<bgno>\n<lpos>\n" + position + "\n<name>\n" + id +
           "\n<stat>\n<bgno>\n<wdhd>\n" + std::to_string(heading) + "\n<wdsk>\n" + std::to_string(knots) +
           "\n<endo>\n<endo>\n";
}

}  // namespace

TEST(Weather, StreamedObservationsAreAddedByStationOrReadAgainWhereTheyStand) {
    CWeather w;
    const int before = w.observationTree.count();
    const char* valley = "169380.,29340.,1480.,0";
    readFromText(w, "<bgno>\n" + observationEntry("XZVA", valley, 240, 12) + "<unkn>\n7\n<endo>\n", "levl");
    ASSERT_EQ(w.observationTree.count(), before + 1);
    CWeatherObservation* added = w.observationTree.findById("XZVA");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->statusKnown);
    EXPECT_DOUBLE_EQ(added->position.latitude, 169380.0);

    CWeatherStatus near;
    w.getStatusAt(near, makePosition(169400.0, 29400.0, 1480.0));  // a reported station beats the grid
    EXPECT_EQ(near.windHeading, 240);
    EXPECT_EQ(near.windSpeed, 12);

    // The same station again changes that observation.
    readFromText(w, "<bgno>\n" + observationEntry("XZVA", valley, 300, 20) + "<endo>\n", "levl");
    EXPECT_EQ(w.observationTree.count(), before + 1);
    EXPECT_EQ(w.observationTree.findById("XZVA"), added);
    EXPECT_EQ(added->status.windHeading, 300);
}

namespace {

// The places a saved situation keeps its weather around, put back afterwards.
struct ScopedSavePlaces {
    static inline std::vector<SPosition> places;
    static inline bool all = false, user = true;
    class CSavePlaces : public CWeatherWorld {
    public:
        bool savePlaces(std::vector<SPosition>& out, bool& everything) override {
            out = places;
            everything = all;
            return user;
        }
    };
    CSavePlaces world;
    const ScopedSeam<CWeatherWorld> seam{setWeatherWorld, &world};
    ~ScopedSavePlaces() {
        places.clear();
        all = false;
        user = true;
    }
};

int obsrCount(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("<obsr>"); at != std::string::npos; at = text.find("<obsr>", at + 1)) ++n;
    return n;
}

}  // namespace

// Saved in a situation, the weather writes the reported observations around the user vehicle and
// its route in the form it reads: read into a fresh weather they blow the same wind.
TEST(Weather, ASavedWeatherReadsBackWithTheSameReports) {
    ScopedSavePlaces save;
    CWeather w;
    const char* valley = "169380.,29340.,1480.,0";
    readFromText(w, "<bgno>\n" + observationEntry("XZVA", valley, 240, 25) + "<endo>\n", "levl");
    CWeatherObservation* gusty = report(w, makePosition(169380.0, 29340.0, 1480.0), 20);
    gusty->status.setStationId("XZGU");
    gusty->status.windHeading = 250;
    gusty->status.setWindSpeed(18, false);
    gusty->status.windGust = 30;
    gusty->status.temperature = -3;
    ScopedSavePlaces::places = {makePosition(169380.0, 29340.0, 1480.0)};
    const std::string text = writeToText(w, "levl");
    EXPECT_EQ(obsrCount(text), 2) << text;  // the climate points are not written
    EXPECT_EQ(text.find("<time>"), std::string::npos);

    CWeather back;
    readFromText(back, text, "levl");
    EXPECT_EQ(back.observationTree.count(), w.observationTree.count());
    for (const char* id : {"XZVA", "XZGU"}) {
        const CWeatherObservation* was = w.observationTree.findById(id);
        const CWeatherObservation* is = back.observationTree.findById(id);
        ASSERT_NE(is, nullptr) << id;
        EXPECT_TRUE(is->statusKnown);
        EXPECT_NEAR(greatCircleDistance(is->position, was->position), 0.0, 1e-3) << id;
        EXPECT_EQ(is->status.windHeading, was->status.windHeading) << id;
        EXPECT_EQ(is->status.windSpeed, was->status.windSpeed) << id;
        EXPECT_EQ(is->status.windGust, was->status.windGust) << id;
        EXPECT_EQ(is->status.temperature, was->status.temperature) << id;
    }
    CWeatherStatus before, after;
    const SPosition between = makePosition(169500.0, 29400.0, 1480.0);
    w.getStatusAt(before, between);
    back.getStatusAt(after, between);
    EXPECT_EQ(after.windHeading, before.windHeading);
    EXPECT_EQ(after.windSpeed, before.windSpeed);
    // Written again, the same text.
    EXPECT_EQ(writeToText(back, "levl"), text);
}

// Which reports a situation keeps: those within 300 miles of the user vehicle or of a waypoint,
// every one with the global setting, none without a user vehicle or outside a situation.
TEST(Weather, WritesTheReportsAroundTheUserAndItsRoute) {
    ScopedSavePlaces save;
    CWeather w;
    const SPosition home = makePosition(150000.0, 400000.0, 0.0);
    const SPosition away = makePosition(-150000.0, 100000.0, 0.0);  // thousands of miles off
    report(w, home, 250)->status.setStationId("NEAR");
    report(w, home, 350)->status.setStationId("PAST");
    report(w, away, 0)->status.setStationId("AWAY");
    struct Case {
        const char* what;
        std::vector<SPosition> places;
        bool all, user;
        const char* caller;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"around the user", {home}, false, true, "levl", {"NEAR"}},
        {"and a waypoint far off", {home, away}, false, true, "levl", {"NEAR", "AWAY"}},
        {"the same place twice", {home, home}, false, true, "levl", {"NEAR"}},
        {"the global weather", {home}, true, true, "levl", {"NEAR", "PAST", "AWAY"}},
        {"no user vehicle", {home}, true, false, "levl", {}},
        {"not a situation", {home}, true, true, "wthr", {}},
    };
    for (const Case& c : cases) {
        ScopedSavePlaces::places = c.places;
        ScopedSavePlaces::all = c.all;
        ScopedSavePlaces::user = c.user;
        const std::string text = writeToText(w, c.caller);
        EXPECT_EQ(obsrCount(text), static_cast<int>(c.written.size())) << c.what << "\n" << text;
        for (const std::string& id : c.written)
            EXPECT_NE(text.find(id), std::string::npos) << c.what << " " << id;
    }
}
