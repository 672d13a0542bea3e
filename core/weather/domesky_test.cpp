// The sky: the sun and the moon for the clock and the eye, sunrise and sunset, the moon's
// phase, the sky models and their daily swap, and the dome's colours.
#include "core/weather/domesky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/base/testing/framestep_testing.h"
#include "core/math/viewpoint.h"
#include "core/weather/testing/sky_testing.h"
#include "core/weather/weatherworld.h"
#include "engine/inifile.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/scoped_seam.h"

namespace {

// The eye the sky places the bodies for, put back afterwards.
struct ScopedEye {
    // The default initialiser runs before the constructor body, so this holds the eye as it stood
    // before setEye replaces it, and the destructor can put it back. A test must therefore create
    // its ScopedEye before the sky reads the eye.
    SPosition saved = SViewPoint::eye;
    explicit ScopedEye(const SPosition& at) { SViewPoint::setEye(at); }
    ~ScopedEye() { SViewPoint::setEye(saved); }
};

// The month is counted from 1 here, while the month field of the result counts from 0: utc(7, 4,
// ...) yields a time whose month reads 6.
CQelTime utc(int month, int day, int year, int hour, int minute) {
    CQelTime t;
    t.setDate(month, day, year);
    t.setTime(hour, minute, 0, 0);
    return t;
}

// Radians in one degree: multiply by it to hand degrees to the sky, divide by it to compare the
// sky's radians with degrees.
constexpr double kSkyDegree = 3.14159265358979323846 / 180.0;

// Binary mode keeps the line ends of the text as given, so a test chooses between \r\n and \n
// itself. A failed open ends this function alone; the calling test runs on without the file.
void writeFile(const char* name, const std::string& text) {
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

TEST(Sky, TheSiderealAngleAndTheSunsPlaceAmongTheStars) {
    CDomeSky sky;
    sky.setJulianDate(2451545.0);  // J2000.0
    // T is zero at the epoch itself, so the comparison can be exact, and the sidereal angle below
    // is just the constant term of its polynomial.
    EXPECT_EQ(sky.centuries(), 0.0);
    EXPECT_NEAR(sky.siderealAngle() / kSkyDegree, 280.46061837, 1e-9);
    // 1992 October 13.0: the sun at right ascension 198.38 and declination -7.785 degrees.
    sky.setJulianDate(2448908.5);
    // Setting the date does not place the bodies; without this call the sun would still have its
    // earlier coordinates.
    sky.updatePositions();
    EXPECT_NEAR(sky.sunLongitude() / kSkyDegree, 199.90988, 1e-3);
    // The right ascension comes back as a negative angle for this half of the circle: 198.38
    // degrees is returned as -161.62, hence the added turn.
    EXPECT_NEAR(sky.sunRightAscension() / kSkyDegree + 360.0, 198.38083, 0.01);
    EXPECT_NEAR(sky.sunDeclination() / kSkyDegree, -7.78507, 0.01);
}

// The sun's elevation and azimuth (degrees from north through east) for a date, a UTC time
// and the eye's position; its light factor with them.
TEST(Sky, TheSunStandsWhereTheClockAndThePlaceSayAndLightsBy) {
    struct Case {
        const char* what;
        double latitude, longitude;  // degrees, east positive
        CQelTime time;
        double elevation, azimuth, tolerance;  // degrees
        double light;
    };
    // Positions are built in seconds of arc: 169380 / 3600 is 47.05 degrees north and 29340 / 3600
    // is 8.15 degrees east. At four minutes of time per degree the place runs about 33 minutes
    // ahead of UTC, so 11:27 UTC is local noon and 01:27 is 02:00.
    const double valleyLatitude = 169380.0 / 3600.0, valleyLongitude = 29340.0 / 3600.0;
    // The equinox cases use 12:07 and 06:07 because the true sun runs about seven minutes behind
    // the clock in late March. An azimuth of -1 means it is not checked.
    const Case cases[] = {
        {"valley, local noon in April", valleyLatitude, valleyLongitude, utc(4, 20, 2026, 11, 27), 54.6, 180.0, 1.0,
         1.0},
        {"valley, 02:00 in April", valleyLatitude, valleyLongitude, utc(4, 20, 2026, 1, 27), -25.6, 33.1, 1.0, 0.0},
        {"valley, 02:00 at midwinter", valleyLatitude, valleyLongitude, utc(12, 21, 2026, 1, 27), -56.1, 56.5, 1.0,
         0.0},
        {"equator, equinox noon", 0.0, 0.0, utc(3, 20, 2026, 12, 7), 89.9, -1.0, 1.0, 1.0},
        {"equator, equinox sunrise", 0.0, 0.0, utc(3, 20, 2026, 6, 7), 0.0, 90.0, 1.0, 0.5},
        {"40 S 175 E, midwinter noon", -40.0, 175.0, utc(6, 21, 2026, 0, 0), 26.4, 5.6, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // The eye has to be in place before setTime, which places the bodies for wherever the eye
        // stands at that moment.
        const ScopedEye eye(makePosition(c.latitude * 3600.0, c.longitude * 3600.0, 0.0));
        CDomeSky sky;
        sky.setTime(c.time);
        EXPECT_NEAR(sky.sunElevation() / kSkyDegree, c.elevation, c.tolerance) << c.what;
        // With the sun almost overhead a tiny error in its place swings the azimuth through a
        // large angle, so the equator noon case leaves it out.
        if (c.azimuth >= 0.0) {
            // The remainder folds the difference into -180..180, so azimuths on either side of
            // north compare as neighbours: 359.5 against 0.5 is one degree apart, not 359.
            EXPECT_NEAR(std::remainder(sky.sunAzimuth() / kSkyDegree - c.azimuth, 360.0), 0.0, c.tolerance) << c.what;
        }
        // The tolerance is wide because the factor climbs from 0 to 1 within 20 degrees of
        // elevation, so the one degree allowed in the sunrise case already moves it noticeably.
        EXPECT_NEAR(sky.sunLightFactor(), c.light, 0.2) << c.what;
        // The light travels from the sun toward the viewer: down by day, up from below the
        // horizon, and away from the sun's azimuth.
        EXPECT_NEAR(sky.sunDirection().y, -std::sin(sky.sunElevation()), 1e-12) << c.what;
        // For the equator sunrise, azimuth 90 and elevation 0 give x = -1: light from a sun in the
        // east travels due west.
        EXPECT_NEAR(sky.sunDirection().x, -std::sin(sky.sunAzimuth()) * std::cos(sky.sunElevation()), 1e-12) << c.what;
        EXPECT_NEAR(sky.sunDirection().length(), 1.0, 1e-12) << c.what;
    }
}

TEST(Sky, TheLightFactorStepsSmoothlyThroughTheHorizon) {
    const struct {
        double degrees;
        float light;
    } cases[] = {{0.0, 0.5f}, {10.0, 1.0f}, {45.0, 1.0f}, {-10.0, 0.0f}, {-30.0, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(sunLightFactorAt(c.degrees * kSkyDegree), c.light, 1e-6) << c.degrees;
    float previous = 0.0f;
    // Half a degree is exact in binary, so the 41 samples land precisely on -10, 0 and 10 without
    // drift, and the last one is not lost to rounding.
    for (double d = -10.0; d <= 10.0; d += 0.5) {
        const float f = sunLightFactorAt(d * kSkyDegree);
        EXPECT_GE(f, previous) << d;
        previous = f;
    }
}

TEST(Sky, TheSunIsNearestInJanuary) {
    const ScopedEye eye(makePosition(0.0, 0.0, 0.0));
    CDomeSky sky;
    sky.setTime(utc(1, 3, 2026, 12, 0));
    EXPECT_NEAR(sky.sunDistance(), 147.1e6, 0.1e6);
    sky.setTime(utc(7, 4, 2026, 12, 0));
    EXPECT_NEAR(sky.sunDistance(), 152.1e6, 0.1e6);
    // July is month 6, since the field counts from zero.
    EXPECT_EQ(sky.time().month, 6);
    // The hour was 12 before, so reading 0 afterwards shows that the time was forgotten.
    sky.reset();
    EXPECT_EQ(sky.time().hour, 0);
}

// 1992 April 12, 0h: the moon at longitude 133.16, latitude -3.23 degrees, 368,410 km away,
// right ascension 134.69 and declination 13.77 degrees, 68 % lit and waxing toward full.
TEST(Sky, TheMoonStandsWhereTheAbridgedTheoryPutsIt) {
    const ScopedEye eye(makePosition(0.0, 0.0, 0.0));
    CDomeSky sky;
    // This Julian date is the 0h of the day named above; the .5 is there because Julian days begin
    // at noon.
    sky.setJulianDate(2448724.5);
    sky.updatePositions();
    EXPECT_NEAR(sky.moonLongitude() / kSkyDegree, 133.162655, 0.3);
    EXPECT_NEAR(sky.moonLatitude() / kSkyDegree, -3.229126, 0.1);
    // The sky keeps the moon's distance in metres, unlike the sun's, which is in kilometres.
    EXPECT_NEAR(sky.moonDistance() / 1000.0, 368409.7, 500.0);
    EXPECT_NEAR(sky.moonRightAscension() / kSkyDegree, 134.688470, 0.3);
    EXPECT_NEAR(sky.moonDeclination() / kSkyDegree, 13.768368, 0.15);
    EXPECT_NEAR(sky.moonIlluminated(), 0.6786, 0.01);
    // The bright limb 285 degrees round from north: a growing moon.
    EXPECT_NEAR(sky.moonBrightLimb() / kSkyDegree, 75.0, 1.0);
    // With 68 % lit and a positive limb angle the image comes from the growing side, between the
    // table's 0.8 (image 1) and 0.6 (image 2) in the next test.
    EXPECT_EQ(sky.moonPhase(), 2);
}

TEST(Sky, ThePhaseImageFollowsTheLitFractionAndTheBrightLimb) {
    // A positive limb angle selects 1..7 and zero or a negative one 10..16, with 0 for full and 8
    // for new shared by both. The numbers therefore run down as a month passes: 8 at new moon, 7
    // to 1 while growing, 0 at full, then 16 to 10 while shrinking. The pair at 0.01 and 0.015
    // brackets the edge of the new moon.
    const struct {
        double k, limb;
        int image;
    } cases[] = {
        {0.9, 1.0, 0},   {0.9, -1.0, 0},  {1.0, 1.0, 0},   {0.01, 1.0, 8},    {0.01, -1.0, 8},
        {0.0, 0.0, 8},   {0.8, 1.0, 1},   {0.6, 1.0, 2},   {0.5, 1.0, 3},     {0.3, 1.0, 4},
        {0.2, 1.0, 5},   {0.05, 1.0, 6},  {0.02, 1.0, 7},  {0.015, -1.0, 10}, {0.03, -1.0, 11},
        {0.1, -1.0, 12}, {0.2, -1.0, 13}, {0.4, -1.0, 14}, {0.6, 0.0, 15},    {0.8, -1.0, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(moonPhaseImage(c.k, c.limb), c.image) << c.k << " " << c.limb;
}

// Sunrise and sunset (UT) against the almanac, within a few minutes.
TEST(Sky, SunriseAndSunsetOfADay) {
    // The dates carry different hours (15:00, 9:30, 0:00) because the answer belongs to the whole
    // UT day, whatever hour is passed in. In Sydney's case the sunset at 9:05 comes before the
    // sunrise at 18:42.
    const struct {
        const char* what;
        double latitude, longitude;
        CQelTime date;
        double rise, set;  // hours UT
    } cases[] = {
        {"equator, March equinox", 0.0, 0.0, utc(3, 20, 2026, 15, 0), 6.0 + 4.0 / 60, 18.0 + 11.0 / 60},
        {"London, midsummer", 51.5, -0.12, utc(6, 21, 2026, 9, 30), 3.0 + 43.0 / 60, 20.0 + 21.0 / 60},
        // Sydney's sunrise falls on the day before by UT: the day's own sunrise is at 18:42.
        {"Sydney, midsummer", -33.87, 151.21, utc(12, 21, 2026, 0, 0), 18.0 + 42.0 / 60, 9.0 + 5.0 / 60},
    };
    for (const auto& c : cases) {
        const SPosition at = makePosition(c.latitude * 3600.0, c.longitude * 3600.0, 0.0);
        CQelTime rise, set;
        ASSERT_TRUE(sunriseTime(c.date, at, rise)) << c.what;
        ASSERT_TRUE(sunsetTime(c.date, at, set)) << c.what;
        // Hours are counted from 0h UT of the requested date, not taken from the hour field, so a
        // result on a neighbouring day would show up as negative or above 24.
        const auto hours = [&](const CQelTime& t) {
            CQelTime midnight = c.date;
            midnight.setTime(0, 0, 0, 0);
            return (t.julianDay() - midnight.julianDay()) * 24.0;
        };
        EXPECT_NEAR(hours(rise), c.rise, 5.0 / 60) << c.what;
        EXPECT_NEAR(hours(set), c.set, 5.0 / 60) << c.what;
    }
    // Midnight sun and polar night: the sun neither rises nor sets.
    for (const auto& [latitude, date] : {std::pair{80.0, utc(6, 15, 2026, 12, 0)},
                                         {-80.0, utc(6, 15, 2026, 12, 0)},
                                         {80.0, utc(12, 15, 2026, 12, 0)}}) {
        // The results start out as valid times, so the return value alone tells that there is no
        // event.
        CQelTime out = date;
        const SPosition at = makePosition(latitude * 3600.0, 15.0 * 3600.0, 0.0);
        EXPECT_FALSE(sunsetTime(date, at, out)) << latitude;
        EXPECT_FALSE(sunriseTime(date, at, out)) << latitude;
    }
}

TEST(Sky, PointerHitsTheBodiesOnTheirRectanglesEdgesIncluded) {
    CDomeSky sky;
    // January 1 lies close to the earth's nearest approach to the sun, hence the 147.1 million km
    // expected below.
    sky.setJulianDate(2451545.0);
    sky.updatePositions();
    double distance = -1.0;
    EXPECT_FALSE(sky.hitSun(10, 10, distance));  // never drawn
    // The distance started at -1, so this shows that a miss also writes it, as 0.
    EXPECT_EQ(distance, 0.0);
    sky.sunRect() = SScreenRect{true, 100, 50, 140, 90};
    sky.moonRect() = SScreenRect{true, 300, 200, 310, 210};
    const struct {
        int x, y;
        bool sun, moon;
    } cases[] = {{100, 50, true, false},  {140, 90, true, false},  {120, 70, true, false},  {99, 70, false, false},
                 {141, 70, false, false}, {120, 91, false, false}, {300, 210, false, true}, {311, 205, false, false}};
    // Both hits write the same variable, so the sun's distance is checked before hitMoon replaces
    // it. Both report kilometres, which is why the moon's metres are divided by 1000.
    for (const auto& c : cases) {
        EXPECT_EQ(sky.hitSun(c.x, c.y, distance), c.sun) << c.x << "," << c.y;
        if (c.sun) {
            EXPECT_NEAR(distance, 147.1e6, 0.1e6);
        }
        EXPECT_EQ(sky.hitMoon(c.x, c.y, distance), c.moon) << c.x << "," << c.y;
        if (c.moon) {
            EXPECT_NEAR(distance, sky.moonDistance() / 1000.0, 1e-6);
        }
    }
    // The point lies inside the rectangle's numbers; the cleared flag alone turns the hit into a
    // miss.
    sky.sunRect().valid = false;
    EXPECT_FALSE(sky.hitSun(120, 70, distance));
}

// ---- sky models ----

std::string skySection(const char* name, const char* lines) { return std::string("[") + name + "]\r\n" + lines; }

TEST(SkyModels, ASectionWithoutTheFirstZenithKeyIsNoModel) {
    const ScopedSkyModels models;
    writeFile("skies.ini", skySection("hazy", "zenith_Y_B=-3\r\n") +
                               skySection("Clear Blue", "zenith_Y_A=5.5\r\nperez_y_E_T0=0.25\r\n"));
    loadSkyModels("skies.ini");
    // The first section is skipped without leaving a gap, so the second one becomes model 0.
    ASSERT_EQ(skyModelCount(), 1);
    const SSkyModel& m = skyModel(0);
    EXPECT_STREQ(m.name, "Clear Blue");
    EXPECT_FLOAT_EQ(m.coefficient[kZenithLuminance], 5.5f);
    // Each of A..E takes two places, T1 then T0, so E's T0 is 4 * 2 + 1 = 9 places into the group:
    // 48 + 9 = 57, the last coefficient.
    EXPECT_FLOAT_EQ(m.coefficient[kPerezY + 9], 0.25f);
    // The keys the section lacks keep the published model.
    const SSkyModel published;
    // The loop runs from 1 to 56, leaving out the first and last coefficients, which the section
    // sets itself.
    for (int i = 1; i < kSkyCoefficientCount - 1; ++i) EXPECT_EQ(m.coefficient[i], published.coefficient[i]) << i;
}

TEST(SkyModels, NoFileOrNoModelGivesTheOneDefault) {
    const ScopedSkyModels models;
    // The key stands before any section and the only header is never closed, so the file holds no
    // usable section. The first coefficient of 4.0453 below proves that the stray 1 was not picked
    // up.
    writeFile("empty.ini", "zenith_Y_A=1\r\n[broken\r\n");
    for (const char* name : {"empty.ini", "missing.ini"}) {
        loadSkyModels(name);
        ASSERT_EQ(skyModelCount(), 1) << name;
        EXPECT_STREQ(skyModel(0).name, "default") << name;
        EXPECT_FLOAT_EQ(skyModel(0).coefficient[0], 4.0453f) << name;
    }
}

TEST(SkyModels, AtMostTwoHundredModelsAreRead) {
    const ScopedSkyModels models;
    std::string text;
    // Ten sections more than kMaxSkyModels: the first 200 in file order are kept, so the last
    // model is m199.
    for (int i = 0; i < 210; ++i) text += skySection(("m" + std::to_string(i)).c_str(), "zenith_Y_A=1\n");
    writeFile("many.ini", text);
    loadSkyModels("many.ini");
    EXPECT_EQ(skyModelCount(), 200);
    EXPECT_STREQ(skyModel(199).name, "m199");
}

TEST(SkyModels, ASavedModelLoadsBackTheSame) {
    const ScopedSkyModels models;
    SSkyModel m;
    // Multiples of an eighth, from -3 to 4.125, are exact in binary and need at most three
    // decimals, so the values can survive the trip through text and be compared for equality.
    for (int i = 0; i < kSkyCoefficientCount; ++i) m.coefficient[i] = 0.125f * static_cast<float>(i) - 3.0f;
    {
        // The inner block ends the CIniFile before the same file is loaded by name. The model
        // itself has no name here; "mine" comes from the section given to the file object.
        CIniFile ini("saved.ini", "mine");
        m.save(ini);
    }
    loadSkyModels("saved.ini");
    ASSERT_EQ(skyModelCount(), 1);
    EXPECT_STREQ(skyModel(0).name, "mine");
    for (int i = 0; i < kSkyCoefficientCount; ++i) EXPECT_EQ(skyModel(0).coefficient[i], m.coefficient[i]) << i;
    // Each zenith group holds 12 keys, theta's power falling slowest: 4 is the first of x (theta^3
    // T^2), and 27 = 16 + 11 is the last of y (theta^0 T^0).
    EXPECT_STREQ(SSkyModel::keyName(4), "zenith_x_theta3_T2");
    EXPECT_STREQ(SSkyModel::keyName(27), "zenith_y_theta0_T0");
    EXPECT_STREQ(SSkyModel::keyName(57), "perez_y_E_T0");
}

TEST(SkyModels, SelectingByNameIgnoresLetterCase) {
    const ScopedSkyModels models;
    writeFile("skies.ini", skySection("one", "zenith_Y_A=1\n") + skySection("Two", "zenith_Y_A=2\n"));
    loadSkyModels("skies.ini");
    // A half-finished blend lets the test tell the two outcomes apart: an unknown name leaves 0.5
    // alone, a known one ends the blend at 1.
    skyBlend().fraction = 0.5f;
    selectSkyModel("nobody");
    EXPECT_EQ(skyBlend().source, 0);
    EXPECT_EQ(skyBlend().fraction, 0.5f);
    const std::uint32_t before = skyModelGeneration();
    selectSkyModel("TWO");
    EXPECT_EQ(skyBlend().source, 1);
    EXPECT_EQ(skyBlend().target, 1);
    EXPECT_EQ(skyBlend().fraction, 1.0f);
    EXPECT_NE(skyModelGeneration(), before);
    const ScopedFrameStep step(0);
    // The current model is brought up to date by the blending step, so it is read only after one.
    // The zero frame step keeps the blend from moving.
    blendSkyModels(0.5f, 2461000.0);
    EXPECT_EQ(currentSkyModel().coefficient[0], 2.0f);
}

// Days of frames 1/1024 day apart with the sun lowest at the given fraction of each day: the
// swaps the blend makes. The date is compared in single precision, which steps a quarter day
// at a time in this century: a swap needs the lowest point just before such a step.
struct SSwapRun {
    // Counts the frames on which the blend fraction fell, which happens when a swap starts a new
    // blend.
    int swaps = 0;
    // Counts the frames that ended with a blend still unfinished.
    int blendFrames = 0;
};
constexpr double kBeforeAStep = 0.625 - 0.3 / 1024.0;
SSwapRun runDays(int days, bool backward, double lowestAt = kBeforeAStep) {
    SSwapRun run;
    constexpr double start = 2461000.0;
    const int frames = days * 1024;
    for (int n = 0; n < frames; ++n) {
        // Running backward visits the same instants in reverse order, so the elevations match and
        // only the direction of the date differs.
        const int k = backward ? frames - 1 - n : n;
        const double jd = start + (k + 0.5) / 1024.0;
        const double lowest = std::floor(jd) + lowestAt;
        // The cosine repeats once a day, so the curve stays continuous over the day boundary
        // although the lowest point is taken from the current day.
        const auto elevation = static_cast<float>(-0.8 * std::cos(2.0 * 3.14159265358979 * (jd - lowest)));
        const float before = skyBlend().fraction;
        blendSkyModels(elevation, jd);
        if (skyBlend().fraction < before) {
            ++run.swaps;
            // From 639.7 to 640.5 is 0.8 of a frame. The tolerance of 1e-9 is about two steps of a
            // double at this date.
            EXPECT_NEAR(jd - lowest, 0.8 / 1024.0, 1e-9) << "the frame after the lowest point";
        }
        if (skyBlend().fraction < 1.0f) ++run.blendFrames;
    }
    return run;
}

TEST(SkyModels, ANewModelComesOnceADayAtTheSunsLowestPoint) {
    const ScopedSkyModels models;
    writeFile("skies.ini", skySection("a", "zenith_Y_A=1\n") + skySection("b", "zenith_Y_A=2\n") +
                               skySection("c", "zenith_Y_A=3\n"));
    // A day has 1024 frames, so a blend of 240 is over long before the next lowest point and
    // cannot hold up the next swap.
    const ScopedFrameStep step(kMaxFrameStep);  // a blend takes 240 frames
    const struct {
        const char* what;
        int swapSetting;
        bool backward;
        double lowestAt;
        int swaps;
    } cases[] = {
        {"forward", 1, false, kBeforeAStep, 3},
        {"swaps off", 0, false, kBeforeAStep, 0},
        {"time runs backward", 1, true, kBeforeAStep, 0},
        {"lowest inside one single-precision step", 1, false, 0.5, 0},
    };
    for (const auto& c : cases) {
        ScopedSkyModels::clear();
        loadSkyModels("skies.ini");
        randomlySwapSkies = c.swapSetting;
        const SSwapRun run = runDays(3, c.backward, c.lowestAt);
        EXPECT_EQ(run.swaps, c.swaps) << c.what;
        // Three swaps should give 720 unfinished frames, with one frame of slack for each blend.
        // With no swap the slack is zero too, so not a single blending frame is accepted.
        EXPECT_NEAR(run.blendFrames, c.swaps * 240, c.swaps) << c.what;
        EXPECT_LT(skyBlend().source, 3) << c.what;
        EXPECT_LT(skyBlend().target, 3) << c.what;
    }
}

TEST(SkyModels, NoSwapWhileABlendRuns) {
    const ScopedSkyModels models;
    const ScopedFrameStep step(0);  // the first blend never ends
    // With no frame time the fraction stays where the swap put it, so that blend is still running
    // at the lowest points of the two later days.
    EXPECT_EQ(runDays(3, false).swaps, 1);
}

TEST(SkyModels, TheCurrentModelBlendsFromSourceToTarget) {
    const ScopedSkyModels models;
    writeFile("skies.ini", skySection("a", "zenith_Y_A=1\n") + skySection("b", "zenith_Y_A=3\n"));
    loadSkyModels("skies.ini");
    skyBlend().source = 0;
    skyBlend().target = 1;
    skyBlend().fraction = 0.0f;
    const ScopedFrameStep step(kMaxFrameStep);  // 1/240 of a blend a frame
    std::uint32_t generation = skyModelGeneration();
    int refreshes = 0;
    // The blend ends at frame 240; the other 60 frames check that the fraction stops at exactly 1
    // and that the generation no longer grows.
    for (int frame = 1; frame <= 300; ++frame) {
        // The sun's elevation and the date stay fixed, so no daily swap can interfere and only the
        // frame time moves the blend.
        blendSkyModels(0.5f, 2461000.0);
        if (frame == 120) {
            EXPECT_NEAR(skyBlend().fraction, 0.5f, 1e-4);
            EXPECT_NEAR(currentSkyModel().coefficient[0], 2.0f, 1e-3);
        }
        if (skyModelGeneration() != generation) ++refreshes;
        generation = skyModelGeneration();
    }
    EXPECT_EQ(skyBlend().fraction, 1.0f);
    EXPECT_EQ(currentSkyModel().coefficient[0], 3.0f);
    EXPECT_EQ(refreshes, 20);  // every 5 % of the blend
}

// ---- the dome ----

TEST(Dome, TheZenithDimsUntilTheSunIsFiveDegreesDownAndHoldsBelow105) {
    const ScopedSkyModels models;
    CDomeSky sky;
    const double t = 4.0;
    // The factor 18/19 turns a zenith distance of 95 degrees into 90, and pi minus twice that is
    // 0. Five degrees below the horizon the tangent therefore vanishes and (-0.862 + 2.4192) *
    // 0.075 = 0.1168 remains.
    const struct {
        double degrees, luminance;
    } cases[] = {
        // At 45 degrees: chi = (4/9 - T/120)(pi - 2 (pi/4) 18/19).
        {45.0, ((4.0453 * t - 4.9710) * std::tan((4.0 / 9 - t / 120) * (3.14159265358979 * (1 - 9.0 / 19))) -
                0.2155 * t + 2.4192) *
                   0.075},
        {-5.0, (-0.2155 * t + 2.4192) * 0.075},  // chi = 0
    };
    for (const auto& c : cases) {
        sky.setSun(c.degrees * kSkyDegree, 3.0);
        EXPECT_NEAR(sky.zenithLuminance(), c.luminance, 1e-6) << c.degrees;
    }
    sky.setSun(-20.0 * kSkyDegree, 3.0);
    const double at105 = sky.zenithLuminance();
    EXPECT_LT(at105, (-0.2155 * t + 2.4192) * 0.075);
    sky.setSun(-40.0 * kSkyDegree, 3.0);
    // Elevations of -20 and -40 are zenith distances of 110 and 130 degrees. Both are held at 105,
    // so the results are identical and not merely close.
    EXPECT_EQ(sky.zenithLuminance(), at105);
}

struct DomeFixture : ::testing::Test {
    ScopedSkyModels models;
    ScopedFrameStep step{0};
    // Copied before the constructor body sets the test's own fog, since the fog colour is global
    // and would otherwise leak into later tests.
    float savedFog[3] = {CMini3D::fogColor[0], CMini3D::fogColor[1], CMini3D::fogColor[2]};
    CDomeSky sky;
    DomeFixture() {
        sky.buildDome();
        sky.setSun(45.0 * kSkyDegree, 180.0 * kSkyDegree);
        setFog(0.5f, 0.25f, 0.75f);
    }
    ~DomeFixture() override { setFog(savedFog[0], savedFog[1], savedFog[2]); }
    static void setFog(float r, float g, float b) {
        CMini3D::fogColor[0] = r;
        CMini3D::fogColor[1] = g;
        CMini3D::fogColor[2] = b;
    }
    // The shift binds tighter than the mask, so this takes one byte: shift 0 is blue, 8 green and
    // 16 red.
    static int channel(std::uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); }
    // Vertices lie row by row from the horizon up, 33 to a row. Row 16 is 45 degrees up and column
    // 16 is azimuth 180.
    std::uint32_t vertex(int row, int column) const { return sky.dome().vertices[row * kDomeColumns + column].diffuse; }
};

TEST_F(DomeFixture, TheMeshIsAHemisphereOfEightyMiles) {
    const SGrowableTriangleList& d = sky.dome();
    ASSERT_EQ(d.vertexCount, 1089);
    ASSERT_EQ(d.triangleCount, 2048);
    EXPECT_GE(d.vertexCapacity, 1089);
    for (int k : {0, 500, 1088}) {
        const SLitVertex& v = d.vertices[k];
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 422400.0, 1.0) << k;
        EXPECT_EQ(v.u, 1.0f / 128.0f);
    }
    // The 33 columns span 32 steps of 11.25 degrees, so column 16 is 180 degrees, and columns 0
    // and 32 share the same azimuth to close the ring.
    EXPECT_NEAR(d.vertices[16].z, -422400.0, 1.0);   // row 0, azimuth 180: the south horizon
    EXPECT_NEAR(d.vertices[1088].y, 422400.0, 1.0);  // the top row meets at the zenith
    // The first square joins vertices 0 and 1 of the horizon with 33 and 34 of the row above,
    // split along the diagonal from 0 to 34.
    const std::uint16_t first[6] = {0, 33, 34, 0, 34, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.triangles[i], first[i]);
    // The last square starts at 31 * 33 + 31 = 1054, and its second triangle ends on the vertex
    // beside it, 1055: the last of row 31, not of the top row.
    EXPECT_EQ(d.triangles[3 * 2047 + 2], 32 * 33 - 1);
}

TEST_F(DomeFixture, ADaySkyIsBlueAboveAndWhiteAroundTheSun) {
    sky.updateDomeColours();
    const std::uint32_t zenith = vertex(32, 0);
    EXPECT_GT(channel(zenith, 0), channel(zenith, 16) + 20) << std::hex << zenith;
    // Around the sun (45 degrees up, south) bright and pale: every channel far above the
    // zenith's red.
    const std::uint32_t nearSun = vertex(16, 16);
    // Row 16, column 16 is the very direction in which the fixture put the sun.
    for (int shift : {0, 8, 16}) EXPECT_GT(channel(nearSun, shift), 180) << std::hex << nearSun;
    EXPECT_GT(channel(nearSun, 16), channel(zenith, 16) + 60) << std::hex << nearSun;
    EXPECT_GT(sky.meanBrightness(), 60.0f);
    EXPECT_TRUE(sky.coloursValid());
    // A night sky is black and dark on average.
    sky.setSun(-40.0 * kSkyDegree, 0.0);
    sky.updateDomeColours();
    EXPECT_LT(sky.meanBrightness(), 10.0f);
}

TEST_F(DomeFixture, ColoursWaitForATenthOfADegreeAndTheHorizonTakesTheFog) {
    sky.updateDomeColours();
    const std::uint32_t zenith = vertex(20, 5);
    // The fog's channels are cut, not rounded, to bytes: 0.5 * 255 = 127.5 gives 7F, 0.25 gives
    // 63.75 and so 3F, and 0.75 gives 191.25 and so BF.
    for (int i = 0; i < kDomeColumns; ++i) EXPECT_EQ(vertex(0, i), 0xFF7F3FBFu) << i;
    // The sun sinks by less than a tenth of a degree: the cached colours stay; the fog changes.
    sky.setSun(45.0 * kSkyDegree - 0.0015, 180.0 * kSkyDegree);
    // A marker that no computed colour can equal, because those are opaque and this one's top byte
    // is 12. If it survives an update, the dome was not coloured again.
    sky.dome().vertices[20 * kDomeColumns + 5].diffuse = 0x12345678u;
    setFog(1.0f, 1.0f, 1.0f);
    sky.updateDomeColours();
    EXPECT_EQ(vertex(20, 5), 0x12345678u);
    for (int i = 0; i < kDomeColumns; ++i) EXPECT_EQ(vertex(0, i), 0xFFFFFFFFu) << i;
    // More than a tenth: all again.
    sky.setSun(45.0 * kSkyDegree - 0.0020, 180.0 * kSkyDegree);
    // The limit is measured from the sun the colours were computed for, not from the last one set:
    // 0.0020 radians is 0.115 degrees from there, though only 0.029 from the previous position.
    sky.updateDomeColours();
    EXPECT_NE(vertex(20, 5), 0x12345678u);
    EXPECT_NEAR(static_cast<double>(channel(vertex(20, 5), 0)), channel(zenith, 0), 2.0);
    // A model change refreshes them at once.
    sky.dome().vertices[20 * kDomeColumns + 5].diffuse = 0x12345678u;
    // The sun has not moved since the last update, so the grown model generation alone makes the
    // colours stale.
    selectSkyModel("default");
    sky.updateDomeColours();
    EXPECT_NE(vertex(20, 5), 0x12345678u);
}

// The lists the renderer is given: vertex count, triangle count, first vertex colour.
std::vector<std::string> drawnLists;
// Takes the place of the renderer's list entry and notes each list as text at once, so nothing
// depends on the vertices after the call. An empty list is noted with colour 0 without reading a
// vertex.
int recordLitList(const SLitVertex* v, int n, const std::uint16_t*, int t, int) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d %08X", n, t, n ? v[0].diffuse : 0u);
    drawnLists.push_back(text);
    return 0;
}

// Drawn looking north level from the origin: the dome, its mirror, the sun, and the moon only
// above 10 degrees down; a moon not drawn keeps the rectangle the pointer is tested against.
TEST(Dome, DrawsTheDomeTheSunAndTheMoonWhenUp) {
    const ScopedSkyModels models;
    const ScopedFrameStep step(0);
    ScopedDrawState state;
    CMini3D::resetState();
    lookLevelAlongZ();
    rendererEntries.APIDLLpolyListD3DL = recordLitList;
    rendererActive = 1;
    CDomeSky sky;
    sky.buildDome();
    sky.setSun(45.0 * kSkyDegree, 180.0 * kSkyDegree);
    const struct {
        double moonDegrees;
        std::size_t lists;
        bool moonRectValid;
    } cases[] = {{2.0, 4, true}, {-9.0, 4, true}, {-11.0, 3, false}, {-40.0, 3, false}};
    for (const auto& c : cases) {
        // Azimuth 0 is north, the way the view looks, so a drawn moon is centred across the
        // screen.
        sky.setMoon(c.moonDegrees * kSkyDegree, 0.0);
        // A moon that is not drawn leaves its rectangle untouched, so without this the -11 degree
        // case would still see the valid one from -9.
        sky.moonRect() = SScreenRect{};
        drawnLists.clear();
        sky.draw();
        ASSERT_EQ(drawnLists.size(), c.lists) << c.moonDegrees;
        EXPECT_EQ(drawnLists[0], drawnLists[1]) << "the lower half mirrors the upper";
        EXPECT_EQ(drawnLists[0].substr(0, 9), "1089/2048");
        EXPECT_EQ(drawnLists[2], "4/2 FF7F7F7F") << "the sun";
        EXPECT_EQ(sky.moonRect().valid, c.moonRectValid) << c.moonDegrees;
        if (c.moonRectValid) {
            // 64 / 2560 of the half width of 320 pixels either side of the middle.
            EXPECT_NEAR(sky.moonRect().x1, 320 - 8, 2) << c.moonDegrees;
            EXPECT_NEAR(sky.moonRect().x2, 320 + 8, 2) << c.moonDegrees;
            double km = 0.0;
            EXPECT_TRUE(sky.hitMoon(320, (sky.moonRect().y1 + sky.moonRect().y2) / 2, km));
        }
        // The drawing must take back each matrix it pushes, or the depth would creep up from frame
        // to frame.
        EXPECT_EQ(CMini3D::matrixDepth, 0);
    }
    // The sun, south behind the view, leaves no rectangle to point at.
    EXPECT_FALSE(sky.sunRect().valid);
    sky.moonRect() = SScreenRect{true, 10, 10, 20, 20};
    sky.setMoon(-30.0 * kSkyDegree, 0.0);
    sky.draw();
    double km = 0.0;
    EXPECT_TRUE(sky.hitMoon(15, 15, km)) << "the last rectangle answers";
    CMini3D::resetState();
}

TEST(Dome, TheSkyColourIsOpaqueAndTheSunsSideBrighter) {
    const ScopedSkyModels models;
    CDomeSky sky;
    sky.setSun(20.0 * kSkyDegree, 90.0 * kSkyDegree);  // east
    const std::uint32_t east = sky.skyColour(0.1, 90.0 * kSkyDegree);
    const std::uint32_t west = sky.skyColour(0.1, 270.0 * kSkyDegree);
    EXPECT_EQ(east >> 24, 0xFFu);
    // Adds up red, green and blue and leaves out the alpha byte, which is the same on both sides.
    const auto sum = [](std::uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    EXPECT_GT(sum(east), sum(west));
    EXPECT_GT(sky.skyLuminance(20.0 * kSkyDegree, 90.0 * kSkyDegree), sky.skyLuminance(20.0 * kSkyDegree, 0.0));
}

}  // namespace

namespace {

// The tweak window is the program's; the sky reaches it through the weather world.
class TweakWindowWorld : public CWeatherWorld {
public:
    void toggleSkyTweakWindow() override { ++toggles; }
    int toggles = 0;
};

TEST(SkyTweaking, TheKeyReachesTheWindowAndTheTurbidityChangesTheSky) {
    TweakWindowWorld world;
    {
        // The world is swapped in for this block only; the toggle after it must no longer reach
        // the counter.
        const ScopedSeam<CWeatherWorld> seam(setWeatherWorld, &world);
        CDomeSky sky;
        sky.toggleTweakWindow();
        sky.toggleTweakWindow();
        EXPECT_EQ(world.toggles, 2);
    }
    CDomeSky sky;
    sky.toggleTweakWindow();  // the silent world: nothing
    EXPECT_EQ(world.toggles, 2);
    sky.computeZenith();
    const double before = sky.skyLuminance(0.3, 1.0);
    sky.setTurbidity(8.0f);
    // Setting the turbidity renews the Perez coefficients; this call brings the zenith values to
    // the same turbidity before the luminance is read.
    sky.computeZenith();
    EXPECT_EQ(sky.turbidity(), 8.0f);
    EXPECT_NE(sky.skyLuminance(0.3, 1.0), before);
}

}  // namespace
