/*
 * Checks the weather tools from the inside out: the settings records and click radii, then the
 * change functions on a lone status, then the paint functions on a whole weather, and last on a
 * planner window with a canvas. The change tests work on a local status, while the painting tests
 * put a weather of their own in the global pointer and plant observations at measured distances
 * from the click. Helpers that touch state shared by the run put it back in their destructors, so
 * what one test sets does not reach the next.
 */
#include "ui/windows/plannerweather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/math/position.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/planningmap.h"
#include "ui/windows/testing/planner_settings.h"

namespace {

// Feet in a mile, the unit of the radii: the default 52800 and 158400 are 10 and 30 of these.
constexpr double kWxMile = 5280.0;

// Takes degrees and gives the arcseconds positions are kept in, so 2.5 degrees becomes 9000.
// Longitudes are not normalised here: 350 goes through as it stands.
SPosition wxPoint(double latitudeDegrees, double longitudeDegrees) {
    return makePosition(latitudeDegrees * 3600.0, longitudeDegrees * 3600.0, 0);
}

// The tools' settings as the test found them, put back afterwards.
class ScopedWeatherToolSettings {
public:
    // Reads the records at once, so an instance has to be made ahead of the first setter it is
    // meant to undo.
    ScopedWeatherToolSettings()
        : area_(getAreaParams()),
          precipitation_(getPrecipitationParams()),
          clouds_(getCloudParams()),
          temperature_(getTemperatureParams()),
          wind_(getWindParams()) {}
    // Runs even when a fatal assertion leaves the test early. That matters because the records
    // last for the whole run and their defaults are themselves under test.
    ~ScopedWeatherToolSettings() {
        setAreaParams(area_);
        setPrecipitationParams(precipitation_);
        setCloudParams(clouds_);
        setTemperatureParams(temperature_);
        setWindParams(wind_);
    }
    ScopedWeatherToolSettings(const ScopedWeatherToolSettings&) = delete;
    ScopedWeatherToolSettings& operator=(const ScopedWeatherToolSettings&) = delete;

private:
    SFPAreaParams area_;
    SFPPrecipitationParams precipitation_;
    SFPCloudParams clouds_;
    SFPTemperatureParams temperature_;
    SFPWindParams wind_;
};

// A weather of the test's own as the flight's weather.
class ScopedToolWeather {
public:
    // previous_ is declared before own_ and so is set first, and both are set before the body
    // overwrites the global pointer.
    ScopedToolWeather() : previous_(weather), own_(std::make_unique<CWeather>()) { weather = own_.get(); }
    // The global is put back before the members are destroyed, so it no longer points at this
    // weather when own_ deletes it. Scopes have to nest, since each one restores the pointer it
    // found.
    ~ScopedToolWeather() { weather = previous_; }
    ScopedToolWeather(const ScopedToolWeather&) = delete;
    ScopedToolWeather& operator=(const ScopedToolWeather&) = delete;
    CWeather& operator*() { return *own_; }

private:
    CWeather* previous_;
    std::unique_ptr<CWeather> own_;
};

// Index n is the status's own zero-based layer: the first number is the lowest layer and the last
// the top one.
void setCovers(CWeatherStatus& status, std::array<int, 3> covers) {
    for (unsigned n = 0; n < 3; ++n) status.setCloudCover(n, covers[n]);
}

std::array<int, 3> coversOf(const CWeatherStatus& status) {
    return {status.getCloudCover(0), status.getCloudCover(1), status.getCloudCover(2)};
}

// An observation the test puts a number of miles north of a place.
CWeatherObservation* observationNorthOf(CWeather& w, const SPosition& from, double miles) {
    auto* o = new CWeatherObservation;
    // The third component carries the feet to the north. Altitude is then set to 0, so whatever
    // addVector leaves there does not count.
    o->position = addVector(from, SVector{0.0, 0.0, miles * kWxMile});
    o->position.altitude = 0;
    o->positionKnown = true;
    o->statusKnown = true;
    // A refused insertion marks the test as failed but does not stop it, and the caller still gets
    // the pointer.
    EXPECT_TRUE(w.observationTree.insert(o));
    return o;
}

// ---- settings ----

TEST(PlannerWeatherSettings, StartAtTheirDefaultsAndAreCopiedWhole) {
    // The defaults are read before anything is set, so these checks hold only while no earlier
    // test in the same run leaves a record changed.
    const SFPAreaParams area = getAreaParams();
    EXPECT_EQ(area.useDefault, 1);
    EXPECT_EQ(area.centreRadius, 52800.0f);
    EXPECT_EQ(area.effectRadius, 158400.0f);
    const SFPPrecipitationParams rain = getPrecipitationParams();
    EXPECT_EQ(rain.amount, 8);
    // 8192 is 0x2000, the value for rain.
    EXPECT_EQ(rain.kind, 8192);
    const SFPCloudParams clouds = getCloudParams();
    EXPECT_EQ(clouds.coverage[2], 3);
    EXPECT_EQ(clouds.base[1], 20000.0f);
    EXPECT_EQ(clouds.height[2], 4000.0f);
    const SFPTemperatureParams temperature = getTemperatureParams();
    EXPECT_EQ(temperature.temperature, 30.0f);
    EXPECT_EQ(temperature.maximum, 40.0f);
    EXPECT_EQ(temperature.minimum, -10.0f);
    const SFPWindParams wind = getWindParams();
    EXPECT_EQ(wind.speed, 25.0f);
    EXPECT_EQ(wind.heading, 180.0f);

    // Made after the defaults are checked and before the first setter runs, so the defaults are
    // what it puts back.
    ScopedWeatherToolSettings keep;
    SFPCloudParams changed = clouds;
    changed.interpolate = 0;
    changed.base[1] = 4500.0f;
    setCloudParams(changed);
    changed.base[1] = 0.0f;  // the stored record is a copy
    const SFPCloudParams back = getCloudParams();
    EXPECT_EQ(back.interpolate, 0);
    EXPECT_EQ(back.base[1], 4500.0f);
    EXPECT_EQ(back.base[0], 10000.0f);
}

// ---- radii ----

TEST(PlannerWeatherRadii, ComeFromTheMapsLongitudeSpanWhenAskedAndAPlannerIsThere) {
    struct Case {
        const char* what;
        bool useDefault;
        bool withCanvas;
        double westDegrees, eastDegrees;
        float inner, outer;
    };
    // For the world, 1 % of 360 degrees is 12960 arcseconds, and at about 101.27 feet each that is
    // 1312416 feet. From 350 to 10 is 20 degrees, so 720 arcseconds and 72912 feet. Two degrees
    // would give only about 7291 feet, so the minimum of 52800 takes over. The outer radius is
    // three times the inner in each computed row.
    const Case cases[] = {
        {"no planner: the settings", true, false, 0, 0, 1000.0f, 2000.0f},
        {"radii given", false, true, 0, 2, 1000.0f, 2000.0f},
        {"2 degrees: the minimum", true, true, 100, 102, 52800.0f, 158400.0f},
        {"the world", true, true, 0, 0, 1312416.0f, 3937248.0f},
        {"across longitude 0", true, true, 350, 10, 72912.0f, 218736.0f},
    };
    for (const Case& c : cases) {
        SFPAreaParams area;
        area.useDefault = c.useDefault;
        // These two differ from the defaults and from the computed results in the table, so the
        // numbers alone show which way toolRadii went.
        area.centreRadius = 1000.0f;
        area.effectRadius = 2000.0f;
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(360, 180);
        // Equal west and east longitudes stand for the whole circle, as in the row for the world.
        canvas.setViewBox(wxPoint(10, c.westDegrees), wxPoint(-10, c.eastDegrees));
        float inner = 0, outer = 0;
        toolRadii(area, c.withCanvas ? &canvas : nullptr, inner, outer);
        EXPECT_FLOAT_EQ(inner, c.inner) << c.what;
        EXPECT_FLOAT_EQ(outer, c.outer) << c.what;
        EXPECT_EQ(area.centreRadius, 1000.0f) << c.what;
    }
}

// ---- precipitation ----

TEST(PlannerWeatherPrecipitation, StepsTheIntensityFoundAtThePoint) {
    struct Case {
        int before;
        bool decrease;
        int after;
    };
    // Going up, none becomes 1 and the rest double until 8, where a further step changes nothing.
    // Going down halves, and 1 drops to 0.
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {4, false, 8}, {8, false, 8},
                          {8, true, 4},  {1, true, 0},  {2, true, 1}};
    // useDefault is 1 here, so the amount of 8 is left aside: a step up from none has to give 1,
    // not 8.
    const SFPPrecipitationParams params;
    for (const Case& c : cases) {
        CWeatherStatus status;
        // Kind and intensity share one word: 0x2000 | 4 is 0x2004, moderate rain.
        status.phenomena = 0x2000 | c.before;
        changePrecipitation(status, params, c.decrease, false);
        EXPECT_EQ(status.getIntensity(), c.after) << c.before << (c.decrease ? " down" : " up");
        EXPECT_EQ(status.getPrecipitationKind(), 0x2000) << c.before;
    }
}

TEST(PlannerWeatherPrecipitation, ControlTurnsRainAndSnowIntoEachOtherAndNoneIntoRain) {
    struct Case {
        int statusKind;
        int settingsKind;
        bool toggle;
        int kind;
    };
    // The kind in the status wins over the settings' kind, which counts only when the status has
    // none and no toggle is asked for. With the toggle, none becomes rain even though the settings
    // say snow.
    const Case cases[] = {
        {0x2000, 0x2000, true, 0x4000},  {0x4000, 0x2000, true, 0x2000}, {0, 0x4000, true, 0x2000},
        {0, 0x4000, false, 0x4000},      {0x4000, 0x2000, false, 0x4000},
    };
    for (const Case& c : cases) {
        SFPPrecipitationParams params;
        params.kind = c.settingsKind;
        CWeatherStatus status;
        // Starting at 2 makes each row end at 4, which shows that turning the kind does not
        // replace the step in intensity.
        status.phenomena = c.statusKind | 2;
        changePrecipitation(status, params, false, c.toggle);
        EXPECT_EQ(status.getPrecipitationKind(), c.kind) << std::hex << c.statusKind << " " << c.settingsKind;
        EXPECT_EQ(status.getIntensity(), 4);
    }
    // The other phenomena stay; a kind of its own is kept.
    SFPPrecipitationParams odd;
    // With useDefault off, amount and kind are set as given, so the decrease and toggle flags
    // passed below have no effect.
    odd.useDefault = 0;
    odd.amount = 2;
    odd.kind = 0x8000;
    CWeatherStatus status;
    // 0x2018 has to become 0x8012: kind and intensity are replaced, and the 0x010 bit between them
    // survives.
    status.phenomena = 0x2000 | 0x010 | 8;
    changePrecipitation(status, odd, true, true);
    EXPECT_EQ(status.phenomena, 0x8000 | 0x010 | 2);
}

TEST(PlannerWeatherPrecipitation, FallsFromTheLargestCloudLayer) {
    struct Case {
        const char* what;
        int intensity;
        std::array<int, 3> before, after;
    };
    // Covers run from 1 for no clouds through 3 scattered and 4 broken to 5 overcast. Only one
    // layer changes: heavy precipitation lifts the largest to 5, light lifts it to at least 4 and
    // does not pull 5 down. Among equal layers the lowest is taken, so {1, 3, 3} becomes {1, 5,
    // 3}.
    const Case cases[] = {
        {"heavy: the largest overcast", 8, {2, 4, 3}, {2, 5, 3}},
        {"the first of equal ones", 8, {1, 3, 3}, {1, 5, 3}},
        {"no clouds: the lowest layer", 8, {1, 1, 1}, {5, 1, 1}},
        {"light: scattered to broken", 2, {3, 1, 2}, {4, 1, 2}},
        {"light: overcast stays", 2, {2, 5, 1}, {2, 5, 1}},
        {"none: the clouds alone", 0, {3, 1, 2}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SFPPrecipitationParams params;
        params.useDefault = 0;
        params.amount = c.intensity;
        CWeatherStatus status;
        setCovers(status, c.before);
        changePrecipitation(status, params, false, false);
        EXPECT_EQ(coversOf(status), c.after) << c.what;
        EXPECT_EQ(status.getIntensity(), c.intensity) << c.what;
    }
    // Stepping down to none leaves the clouds as they were too.
    CWeatherStatus status;
    // Rain at intensity 1, so one step down reaches none.
    status.phenomena = 0x2001;
    setCovers(status, {2, 3, 1});
    changePrecipitation(status, SFPPrecipitationParams{}, true, false);
    EXPECT_EQ(status.getIntensity(), 0);
    EXPECT_EQ(coversOf(status), (std::array<int, 3>{2, 3, 1}));
}

// ---- clouds ----

TEST(PlannerWeatherClouds, StepTheTopLayerFirstAndTheLowerOnesAfterIt) {
    const SFPCloudParams params;
    // The first entry is the start and the others follow one step each. In these rows a lower
    // layer joins a rise once the layer above has reached 4: {2, 2, 3} goes to {2, 3, 4}, with the
    // lowest still waiting.
    const std::array<int, 3> up[] = {{2, 2, 2}, {2, 2, 3}, {2, 3, 4}, {3, 4, 5}};
    // On the way down a lower layer starts to fall once the one above has reached 2: {5, 5, 3}
    // goes to {5, 4, 2}, and {5, 3, 1} to {4, 2, 1} with the top held at 1.
    const std::array<int, 3> down[] = {{5, 5, 5}, {5, 5, 4}, {5, 5, 3}, {5, 4, 2}, {5, 3, 1}, {4, 2, 1}};
    // The last entry is there twice to show that a step down from 1 everywhere changes nothing.
    const std::array<int, 3> back[] = {{3, 4, 5}, {3, 4, 4}, {3, 4, 3}, {3, 3, 2}, {2, 2, 1}, {1, 1, 1}, {1, 1, 1}};
    struct Walk {
        const std::array<int, 3>* steps;
        std::size_t count;
        bool decrease;
    };
    // The rows differ in length and are reached through a pointer, so each walk carries its own
    // count.
    for (const Walk& walk : {Walk{up, std::size(up), false}, Walk{down, std::size(down), true},
                             Walk{back, std::size(back), true}}) {
        CWeatherStatus status;
        setCovers(status, walk.steps[0]);
        // One status goes through the whole walk, so a wrong step also upsets the ones after it.
        // The step number in the message tells which came first.
        for (std::size_t i = 1; i < walk.count; ++i) {
            changeClouds(status, params, walk.decrease);
            EXPECT_EQ(coversOf(status), walk.steps[i]) << "step " << i << (walk.decrease ? " down" : " up");
        }
    }
}

TEST(PlannerWeatherClouds, KeepTheLayersFoundOrSetTheSettingsOnes) {
    CWeatherStatus status;
    // Bases of 1000, 2000 and 3000 and third values of 100, 200 and 300 match none of the
    // defaults, so a value taken from the settings by mistake would show.
    for (unsigned n = 0; n < 3; ++n) {
        status.setCloudBase(n, 1000.0f * (n + 1));
        status.setCloudReserved(n, 100.0f * (n + 1));
    }
    setCovers(status, {1, 1, 1});
    // With interpolate on, only the covers move; base and third value stay as found.
    changeClouds(status, SFPCloudParams{}, false);
    EXPECT_EQ(coversOf(status), (std::array<int, 3>{1, 1, 2}));
    EXPECT_EQ(status.getCloudBase(1), 2000.0f);
    EXPECT_EQ(status.getCloudReserved(2), 300.0f);

    SFPCloudParams given;
    // Now covers, bases and heights all come from the settings. The settings' height is what the
    // status gives back from getCloudReserved.
    given.interpolate = 0;
    given.base[1] = 4500.0f;
    changeClouds(status, given, true);  // decrease means nothing here
    EXPECT_EQ(coversOf(status), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(status.getCloudBase(0), 10000.0f);
    EXPECT_EQ(status.getCloudBase(1), 4500.0f);
    EXPECT_EQ(status.getCloudReserved(2), 4000.0f);
}

// ---- temperature ----

TEST(PlannerWeatherTemperature, StepsATenthOfTheRangeWithinItOrSetsTheSettingsOne) {
    struct Case {
        bool interpolate;
        float maximum, minimum, setting;
        int before;
        bool decrease;
        int after;
    };
    // A range of -10 to 40 gives steps of 5, so 38 would reach 43 and is held at 40, and -8 is
    // held at -10. A range of -5 to 20 gives 2.5: 12 becomes 14.5 and is cut to 14, and 1 becomes
    // -1.5 and is cut to -1, towards zero. The settings' own temperature is cut the same way, -2.7
    // to -2.
    const Case cases[] = {
        {true, 40, -10, 30, 38, false, 40}, {true, 40, -10, 30, -8, true, -10}, {true, 40, -10, 30, 20, false, 25},
        {true, 20, -5, 30, 12, false, 14},  {true, 20, -5, 30, 1, true, -1},    {false, 40, -10, -2.7f, 15, false, -2},
        {false, 40, -10, 30.9f, 15, true, 30},
        {false, 40, -10, 3e9f, 15, false, 2147483647},  // out of range: saturated, not undefined
    };
    for (const Case& c : cases) {
        SFPTemperatureParams params;
        params.interpolate = c.interpolate;
        params.maximum = c.maximum;
        params.minimum = c.minimum;
        params.temperature = c.setting;
        CWeatherStatus status;
        status.temperature = c.before;
        changeTemperature(status, params, c.decrease);
        EXPECT_EQ(status.temperature, c.after) << c.before << (c.decrease ? " down" : " up");
    }
}

// ---- wind ----

TEST(PlannerWeatherWind, StepsTheDirectionByTenAndTheSpeedByFive) {
    struct Case {
        bool direction, decrease;
        int heading, speed;
        int afterHeading, afterSpeed;
    };
    // Headings wrap only past the ends: 355 up gives 5 and 5 down gives 355, while 350 up stays
    // 360 and 10 down stays 0, so both names for north can occur. A speed of 3 stepped down by 5
    // stops at 0.
    const Case cases[] = {
        {true, false, 355, 10, 5, 10},   {true, true, 5, 10, 355, 10},   {true, false, 350, 10, 360, 10},
        {true, true, 10, 10, 0, 10},     {false, true, 3, 3, 3, 0},      {false, false, 90, 20, 90, 25},
    };
    for (const Case& c : cases) {
        CWeatherStatus status;
        status.windHeading = c.heading;
        status.setWindSpeed(c.speed, false);
        changeWind(status, SFPWindParams{}, c.decrease, c.direction);
        EXPECT_EQ(status.windHeading, c.afterHeading) << c.heading << (c.decrease ? " down" : " up");
        EXPECT_EQ(status.windSpeed, c.afterSpeed) << c.speed << (c.decrease ? " down" : " up");
    }
}

TEST(PlannerWeatherWind, SetsTheSettingsWindWithWindsAloftFromTheDirectionBefore) {
    SFPWindParams params;
    // With interpolate off, heading and speed are set outright and the two flags passed below do
    // not matter. Fractions are dropped: 90.7 gives 90 and 25.9 gives 25.
    params.interpolate = 0;
    params.heading = 90.7f;
    params.speed = 25.9f;
    CWeatherStatus status;
    status.windHeading = 270;
    changeWind(status, params, true, true);
    EXPECT_EQ(status.windHeading, 90);
    EXPECT_EQ(status.windSpeed, 25);
    // Ranges are checked because the winds aloft may lie up to 12 above their starting values. The
    // heading starts from the 270 held before the change, the speed from the new 25.
    EXPECT_GE(status.windsAloft[0].heading, 270);
    EXPECT_LE(status.windsAloft[0].heading, 282);
    EXPECT_GE(status.windsAloft[0].speed, 25);
    EXPECT_LE(status.windsAloft[0].speed, 37);
}

// ---- painting the weather ----

TEST(PlannerWeatherPainting, ChangesTheWeatherAroundThePointAndWalksAStepEachClick) {
    ScopedToolWeather w;
    const SPosition spot = wxPoint(2.5, 2.5);  // far from the 5-degree grid
    // With radii of 10 and 30 miles, 5 miles gets the full change, 20 a blend and 40 nothing.
    CWeatherObservation* inside = observationNorthOf(*w, spot, 5);
    CWeatherObservation* blended = observationNorthOf(*w, spot, 20);
    CWeatherObservation* beyond = observationNorthOf(*w, spot, 40);
    for (CWeatherObservation* o : {inside, blended, beyond}) o->status.temperature = 0;

    SFPTemperatureParams given;
    given.interpolate = 0;
    paintTemperature(given, SFPAreaParams{}, spot, false);  // 10 and 30 miles without a planner
    CWeatherStatus at;
    EXPECT_EQ((*w).getStatusAt(at, spot).temperature, 30);
    EXPECT_EQ(inside->status.temperature, 30);
    // Only the bounds are fixed, so the test does not depend on the exact shape of the blend.
    EXPECT_GT(blended->status.temperature, 0);
    EXPECT_LT(blended->status.temperature, 30);
    EXPECT_EQ(beyond->status.temperature, 0);

    // Sets a known start of none, so that the clicks below walk 1, 2, 4 whatever the weather held
    // before.
    SFPPrecipitationParams none;
    none.useDefault = 0;
    none.amount = 0;
    paintPrecipitation(none, SFPAreaParams{}, spot, false, false);
    EXPECT_EQ((*w).getStatusAt(at, spot).getIntensity(), 0);
    for (int expected : {1, 2, 4}) {
        paintPrecipitation(SFPPrecipitationParams{}, SFPAreaParams{}, spot, false, false);
        (*w).getStatusAt(at, spot);
        EXPECT_EQ(at.getIntensity(), expected);
        EXPECT_TRUE(at.hasRain());
    }
    // The walk starts from the 30 painted above. Steps of 5 reach 35 and 40, and the third click
    // is held at the maximum.
    for (int expected : {35, 40, 40}) {
        paintTemperature(SFPTemperatureParams{}, SFPAreaParams{}, spot, false);
        EXPECT_EQ((*w).getStatusAt(at, spot).temperature, expected);
    }
}

TEST(PlannerWeatherPainting, UsesTheRadiiGivenAndDoesNothingWithoutAWeather) {
    {
        // The inner block ends this weather before the part below that runs without one.
        ScopedToolWeather w;
        const SPosition spot = wxPoint(-2.5, 2.5);
        // At 15 miles the default radii would only blend the change in. With an inner radius of 20
        // the observation has to take the settings' wind in full.
        CWeatherObservation* near = observationNorthOf(*w, spot, 15);
        near->status.setWindSpeed(0, false);
        SFPAreaParams wide;
        wide.useDefault = 0;
        wide.centreRadius = 20 * kWxMile;
        wide.effectRadius = 40 * kWxMile;
        SFPWindParams given;
        given.interpolate = 0;
        paintWind(given, wide, spot, false, false);
        EXPECT_EQ(near->status.windSpeed, 25);
        EXPECT_EQ(near->status.windHeading, 180);
        CWeatherStatus at;
        // The cover at the start is read rather than assumed, and the expected step is capped at 5
        // in case the top layer is already overcast.
        const int top = (*w).getStatusAt(at, spot).getCloudCover(2);
        paintClouds(SFPCloudParams{}, wide, spot, false);
        EXPECT_EQ((*w).getStatusAt(at, spot).getCloudCover(2), std::min(top + 1, 5));
        EXPECT_EQ(near->status.getCloudCover(2), std::min(top + 1, 5));
    }
    // With no weather there is nothing to compare, so the two calls pass by returning. The pointer
    // is put back by hand for the tests that follow.
    CWeather* previous = weather;
    weather = nullptr;
    paintClouds(SFPCloudParams{}, SFPAreaParams{}, wxPoint(0, 0), false);
    paintWind(SFPWindParams{}, SFPAreaParams{}, wxPoint(0, 0), true, true);
    weather = previous;
}

// A planner window 'plan' on a desktop of the test's own, its canvas showing the world.
class PlannerWeatherWindow : public ::testing::Test {
protected:
    // rememberedMapName gives out its live buffer, which the next rememberMapName overwrites, so
    // the name is held in a StringSB for the length of the test.
    PlannerWeatherWindow() : mapName_(rememberedMapName()) {
        planner = new CUIFlightPlanner;
        planner->setId(makeTag("plan"));
        // The canvas is made with its identifier and bounds in place before initialiseMap runs.
        auto* canvas = new CUILatLonCanvas(planner);
        canvas->setId(makeTag("canv"));
        canvas->setBounds(0, 0, 360, 180);
        planner->initialiseMap();
    }
    ~PlannerWeatherWindow() override {
        delete planner;
        // Comes after the planner is deleted, so a name remembered at any time in the planner's
        // life is overwritten.
        rememberMapName(mapName_.text());
    }
    // Every observation of the weather within 60 miles of a place.
    void showObservationsNear(const SPosition& place) {
        // The place is captured by value because the hook is called after this function has
        // returned. The weather is looked up at each call, so observations added by an edit are
        // found as well.
        planner->plannerLayers().hooks.observations = [place] {
            CWeatherObservationList list;
            weather->observationTree.collectWithinRadius(list, place, 60 * kWxMile);
            return std::vector<CWeatherObservation*>(list.begin(), list.end());
        };
    }

    // Members are built before the constructor's body makes the planner and destroyed after the
    // destructor's body deletes it, so desktop and weather outlast the window.
    ScopedPlannerOverlaySettings overlays_;
    ScopedDesktop screen_{640, 480};
    ScopedToolWeather weather_;
    CUIFlightPlanner* planner = nullptr;

private:
    StringSB mapName_;
};

TEST_F(PlannerWeatherWindow, TheRadiiComeFromThePlannersMapAndItsShownLayerIsBuiltAgain) {
    ASSERT_EQ(findPlannerWindow(static_cast<std::int32_t>(makeTag("plan")), desktop), planner);
    CUILatLonCanvas* canvas = planner->latLonCanvas();
    ASSERT_NE(canvas, nullptr);
    const SPosition spot = wxPoint(2.5, -2.5);
    // At 40 miles it lies inside the radius of the world map, about 249 miles, and outside the 30
    // miles of the narrow one.
    CWeatherObservation* near = observationNorthOf(*weather_, spot, 40);
    near->status.temperature = 0;
    showObservationsNear(spot);
    CUIPlannerLayers& layers = planner->plannerLayers();
    GUISet& shown = layers.layer(kLayerTemperature);

    // The world: 1 % of 360 degrees reaches 40 miles off; the layer stays hidden and empty.
    SFPTemperatureParams given;
    given.interpolate = 0;
    paintTemperature(given, SFPAreaParams{}, spot, false);
    EXPECT_EQ(near->status.temperature, 30);
    EXPECT_EQ(shown.memberCount(), 0u);

    // A map 2 degrees wide: the 10-mile minimum, so 40 miles is beyond the edit; the shown layer
    // is built again with the observations made at the spot.
    layers.setOverlay(kLayerTemperature, true, false);
    // Counted after the layer is shown and before the edit, so the difference is what the edit
    // added.
    const std::size_t before = shown.memberCount();
    canvas->setViewBox(wxPoint(3.5, -3.5), wxPoint(1.5, -1.5));
    // Below the settings' minimum of -10 and still expected unchanged: the limits do not apply
    // when interpolate is off.
    given.temperature = -20;
    paintTemperature(given, SFPAreaParams{}, spot, false);
    EXPECT_EQ(near->status.temperature, 30);
    EXPECT_EQ(shown.memberCount(), before + 5) << "five observations made at the spot";
    CWeatherStatus at;
    EXPECT_EQ((*weather_).getStatusAt(at, spot).temperature, -20);

    // Radii given: the planner's map does not count.
    SFPAreaParams wide;
    wide.useDefault = 0;
    // An inner radius of 50 miles takes in the observation at 40, though the canvas still shows 2
    // degrees.
    wide.centreRadius = 50 * kWxMile;
    wide.effectRadius = 60 * kWxMile;
    paintTemperature(given, wide, spot, false);
    EXPECT_EQ(near->status.temperature, -20);
}

}  // namespace
