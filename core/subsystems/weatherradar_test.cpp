/*
 * Drives the radar through its controls, messages and time steps and checks both its fields and
 * the pixels it produces. A test usually writes the public fields to reach a state, lets poll
 * advance the warm-up, move the beam and redraw the overlay, then reads the picture or the overlay
 * back. The blit tests go one stage further: they map a small frame buffer, call drawScreen and
 * compare frame pixels. Order matters throughout, because the display controls need a warmed-up
 * radar, and both a change of size and a poll without power put the state back to its defaults.
 */
#include "core/subsystems/weatherradar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/subsystems/radarmap.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/weather/weatherstatus.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/system.h"
#include "support/testing/scoped_seam.h"
#include "support/testing/scoped_value.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// A colour no drawing of the radar makes.
constexpr std::int32_t kMarker = 0x123456;

// Powers the radar and runs it for the given seconds in one step.
CWeatherRadar& runFor(CWeatherRadar& radar, float seconds) {
    // Power has to come first, since a poll without it resets the radar instead of running it.
    // Powering a radar that is already on keeps its warm-up, so repeated calls add up.
    radar.setActive(1);
    // poll takes its time by non-const reference, so it needs a variable; the by-value parameter
    // serves here and the caller's number stays untouched.
    radar.poll(seconds);
    return radar;
}

// A powered radar past its warm-up.
CWeatherRadar& warmRadar(CWeatherRadar& radar) { return runFor(radar, 64.0f); }

// The picture pixel of a point straight ahead in the horizontal view.
std::int32_t aheadPixel(const CWeatherRadar& radar, double radiusNm) {
    // The shown range spans 0.85 of the height, measured up from the bottom edge. At height 100
    // and range 40, 15 nm gives 100 - 31.875 = 68.125, so row 68. The radius must be above 0, as 0
    // would give the row just below the picture.
    const int y = static_cast<int>(radar.height - radiusNm * 0.85 * radar.height / radar.shownRange());
    return radar.pictureImage()[static_cast<std::size_t>(y) * radar.width + radar.width / 2];
}

// What a 5 x 7 text cell of the overlay holds: kTransparent when untouched, the ink's colour
// when it holds that ink and black only, -1 for anything else.
std::int64_t cellOf(const CWeatherRadar& radar, int x, int y) {
    std::vector<std::int32_t> seen;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            seen.push_back(radar.overlayImage()[static_cast<std::size_t>(y + row) * radar.width + x + column]);
    // Sorting and dropping duplicates leaves the distinct values of the cell in ascending order.
    // kTransparent is negative as a signed number and sorts before black, so a cell that mixes
    // transparent pixels with ink fails the test for black in front and ends as -1.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    if (seen.size() == 1 && seen[0] == CWeatherRadar::kTransparent) return CWeatherRadar::kTransparent;
    if (seen.size() == 2 && seen[0] == 0) return seen[1];
    return -1;
}

}  // namespace

TEST(WeatherRadar, BrightnessAndTiltStayInTheirLimits) {
    CWeatherRadar radar;
    radar.brightnessUp();
    EXPECT_EQ(radar.brightness, 255);
    // Starts below the lower limit of 25, a value the down button cannot reach; one press up must
    // land exactly on that limit.
    radar.brightness = 16;
    radar.brightnessUp();
    EXPECT_EQ(radar.brightness, 25);
    radar.brightness = 30;
    radar.brightnessDown();
    EXPECT_EQ(radar.brightness, 25);
    radar.brightnessDown();
    EXPECT_EQ(radar.brightness, 25);
    // Only 5 below the top, so a larger step has to be cut at 255.
    radar.brightness = 250;
    radar.brightnessUp();
    EXPECT_EQ(radar.brightness, 255);

    // The limit is half of tiltSpan, 30 / 2 = 15 degrees. Twenty presses reach it from level if a
    // press moves at least 0.75 degree, and forty presses down then cover the full 30 degrees.
    for (int i = 0; i < 20; ++i) radar.tiltUp();
    EXPECT_EQ(radar.tilt, 15.0);
    for (int i = 0; i < 40; ++i) radar.tiltDown();
    EXPECT_EQ(radar.tilt, -15.0);
    // In this view the tilt field holds the elevation of the sweeping beam, so the buttons must
    // leave it alone.
    radar.profileView = 1;
    radar.tiltUp();
    EXPECT_EQ(radar.tilt, -15.0) << "the profile view moves no tilt";
}

TEST(WeatherRadar, TheModeKnobStepsBetweenOffAndTheSecondWeatherMode) {
    CWeatherRadar radar;
    radar.mode = CWeatherRadar::kOff;
    std::vector<std::int32_t> up, down;
    // Four steps lead from off to the last mode; the fifth press shows that the knob stops there
    // and does not wrap round to off.
    for (int i = 0; i < 5; ++i) {
        radar.modeUp();
        up.push_back(radar.getMode());
    }
    // Set while in the second weather mode, so that the way down proves the profile view has ended
    // by the time test mode is reached.
    radar.profileView = 1;
    for (int i = 0; i < 5; ++i) {
        radar.modeDown();
        down.push_back(radar.getMode());
        if (radar.getMode() == CWeatherRadar::kTest) {
            EXPECT_EQ(radar.profileView, 0);
        }
    }
    EXPECT_EQ(up, (std::vector<std::int32_t>{1, 2, 3, 4, 4}));
    EXPECT_EQ(down, (std::vector<std::int32_t>{3, 2, 1, 0, 0}));
}

TEST(WeatherRadar, DisplayControlsWaitForTheWarmUp) {
    CWeatherRadar radar;
    radar.setActive(1);
    float step = 63.0f;
    // One second short of kWarmedUp, so the two presses that follow must have no effect.
    radar.poll(step);
    radar.rangeUp();
    radar.toggleMap();
    EXPECT_EQ(radar.range, 40);
    EXPECT_EQ(radar.groundMap, 0);

    // Brings the warm-up to exactly 64 s, which already counts because isWarmedUp compares with
    // >=. Whole seconds add without rounding, so the edge is hit precisely.
    step = 1.0f;
    radar.poll(step);
    std::vector<std::int32_t> ranges;
    for (int i = 0; i < 4; ++i) {
        radar.rangeUp();
        ranges.push_back(radar.range);
    }
    for (int i = 0; i < 5; ++i) {
        radar.rangeDown();
        ranges.push_back(radar.range);
    }
    // The first four values come from rangeUp, which stays at 240 once there; the other five come
    // from rangeDown, which stays at 20.
    EXPECT_EQ(ranges, (std::vector<std::int32_t>{80, 160, 240, 240, 160, 80, 40, 20, 20}));
    radar.toggleMap();
    radar.toggleNav();
    radar.toggleWeather();
    EXPECT_EQ(radar.groundMap + radar.navOverlay + radar.wxAlert, 3);

    // The range stands at 20 and all three flags are on at this point, so the defaults found after
    // the poll can only come from the reset.
    radar.setActive(0);
    radar.poll(step);  // off: back to the power-on state
    EXPECT_EQ(radar.warmUp, 0.0);
    EXPECT_EQ(radar.range, 40);
    EXPECT_EQ(radar.groundMap + radar.navOverlay + radar.wxAlert, 0);
}

TEST(WeatherRadar, ARangeSetByMessageOutsideTheStepsStopsThemUntilSetBack) {
    CWeatherRadar radar;
    warmRadar(radar);
    // 100 is none of the ranges the buttons step through, so neither button finds a neighbour to
    // move to and the value stays. Once the range is a step again, as 160 is below, the buttons
    // work on from it.
    radar.range = 100;
    radar.rangeUp();
    radar.rangeDown();
    EXPECT_EQ(radar.range, 100);
    radar.range = 160;
    radar.rangeUp();
    EXPECT_EQ(radar.range, 240);
}

TEST(WeatherRadar, TheProfileViewKeepsTheTiltAndTheTrackCursorStaysInTheScan) {
    CWeatherRadar radar;
    warmRadar(radar);
    // Entering the profile view has to save this value, because the sweep then uses the tilt field
    // for the beam's elevation. The -3 written below stands for such a movement, and leaving the
    // view must bring the 5 back.
    radar.tilt = 5.0;
    radar.toggleVerticalProfile();
    EXPECT_EQ(radar.profileView, 1);
    EXPECT_EQ(radar.cursorTimer, 15.0);
    radar.trackPlus();
    EXPECT_EQ(radar.cursor, 0.0) << "no cursor in the profile view";
    radar.tilt = -3.0;
    radar.toggleVerticalProfile();
    EXPECT_EQ(radar.tilt, 5.0);

    // trackPlus lowers the cursor and trackMinus raises it. The limit is half of azimuthSpan, 50
    // degrees either way, so 60 presses overrun it from 0 and 120 presses overrun the 100 degrees
    // back across. A press also restarts cursorTimer, even at the limit.
    for (int i = 0; i < 60; ++i) radar.trackPlus();
    EXPECT_EQ(radar.cursor, -50.0);
    EXPECT_EQ(radar.cursorTimer, 0.0);
    for (int i = 0; i < 120; ++i) radar.trackMinus();
    EXPECT_EQ(radar.cursor, 50.0);
    // In test mode neither the profile view nor the range buttons respond, so both fields keep the
    // values they had.
    radar.mode = CWeatherRadar::kTest;
    radar.toggleVerticalProfile();
    radar.rangeUp();
    EXPECT_EQ(radar.profileView, 0);
    EXPECT_EQ(radar.range, 40);
}

TEST(WeatherRadar, TheBeamSweepsAtItsRateAndTurnsJustPastTheEdge) {
    struct Case {
        bool profile;
        double from;
        std::int32_t direction;
        double to;
        std::int32_t directionAfter;
    };
    // 0.1 s at 25 degrees a second: 5 beams of 0.5 degree across, 9 of 0.3 degree up and down.
    const Case cases[] = {
        {false, -50.0, 1, -47.5, 1},
        {false, 49.8, 1, 48.3, -1},
        {false, -49.8, -1, -48.3, 1},
        {true, 0.0, 1, 2.7, 1},
        {true, 29.9, 1, 27.8, -1},
    };
    // A beam may overshoot the edge by part of a step; the direction flips there and the remaining
    // beams run back. From 49.8 the first beam lands on 50.3 and four more return 2.0 degrees to
    // 48.3. In the profile, 29.9 goes to 30.2 and eight beams of 0.3 lead down to 27.8.
    for (const Case& c : cases) {
        CWeatherRadar radar;
        radar.setActive(1);
        // The swept angle lives in tilt for the profile view and in azimuth otherwise, so the
        // start value below goes to whichever field the view moves.
        radar.profileView = c.profile ? 1 : 0;
        (c.profile ? radar.tilt : radar.azimuth) = c.from;
        radar.sweepDirection = c.direction;
        float step = 0.1f;
        radar.poll(step);
        EXPECT_NEAR(c.profile ? radar.tilt : radar.azimuth, c.to, 1e-9) << c.profile << " from " << c.from;
        EXPECT_EQ(radar.sweepDirection, c.directionAfter) << c.profile << " from " << c.from;
    }
}

TEST(WeatherRadar, TheBeamPaintsTheWarmUpRingThenTheTestBandsFromAQuarterOfTheRange) {
    const std::int32_t ring = 0xC9DAFF, light = 0x5ECE5E, moderate = 0xFFFF00, heavy = 0xFF0000, extreme = 0xBF80BF;
    struct Case {
        std::int32_t mode;
        double warmUp;  // after the beam's step
        double radius;
        std::int32_t colour;
    };
    // Weather range 40 nm (the ring grows from 10 nm), test range 80 nm (bands 7.5 nm wide from 20 nm).
    const Case cases[] = {
        {CWeatherRadar::kWeather, 30.0, 8.3, kMarker},    {CWeatherRadar::kWeather, 30.0, 15.0, ring},
        {CWeatherRadar::kWeather, 30.0, 23.5, ring},      {CWeatherRadar::kWeather, 30.0, 30.0, kMarker},
        {CWeatherRadar::kWeather, 63.0, 8.3, kMarker},    {CWeatherRadar::kWeather, 63.0, 35.0, 0},
        {CWeatherRadar::kTest, 70.0, 15.0, kMarker},      {CWeatherRadar::kTest, 70.0, 23.0, light},
        {CWeatherRadar::kTest, 70.0, 31.0, moderate},     {CWeatherRadar::kTest, 70.0, 39.0, heavy},
        {CWeatherRadar::kTest, 70.0, 46.0, extreme},      {CWeatherRadar::kTest, 70.0, 60.0, 0},
        {CWeatherRadar::kTest, 50.0, 23.0, kMarker},      {CWeatherRadar::kStandby, 70.0, 23.0, kMarker},
        {CWeatherRadar::kWeatherAlt, 30.0, 15.0, ring},
    };
    // The test bands begin at 80 / 4 = 20 nm and change at 27.5, 35 and 42.5 nm, ending at 50: 31
    // nm is in the moderate band, 39 in the heavy one and 60 beyond them all. Nearer than a
    // quarter of the range the beam leaves the pixels as they were.
    for (const Case& c : cases) {
        CWeatherRadar radar;
        radar.setActive(1);
        radar.mode = c.mode;
        // With the picture filled with a foreign colour, a pixel the beam left alone reads
        // kMarker, while one it painted as no return reads 0. On a black picture the two could not
        // be told apart.
        radar.picture.assign(radar.picture.size(), kMarker);
        // Two beams, at 0 and 0.5 degree: both straight up the centre column.
        radar.azimuth = -0.5;
        // The poll adds its own step to the warm-up before the result is judged, so the start
        // value lies that much earlier; using the same float constant in both places makes them
        // cancel.
        radar.warmUp = c.warmUp - 0.03f;
        float step = 0.03f;
        radar.poll(step);
        EXPECT_EQ(aheadPixel(radar, c.radius), c.colour) << c.mode << " at " << c.warmUp << " s, " << c.radius << " nm";
    }
}

TEST(WeatherRadar, WithTheSettingOffThePictureStaysBlackAfterPowerOn) {
    for (int disabled : {1, 0}) {
        ScopedValue<int> setting(disableWeatherRadar, disabled);
        CWeatherRadar radar;
        // Forty steps of 0.5 s make 20 s, still inside the warm-up, where the beam paints the ring
        // colour searched for below. Halves add exactly in binary, which lets the test compare the
        // warm-up with 20.0 for equality.
        for (int i = 0; i < 40; ++i) runFor(radar, 0.5f);
        const bool painted = std::any_of(radar.pictureImage().begin(), radar.pictureImage().end(),
                                         [](std::int32_t p) { return p == 0xC9DAFF; });
        EXPECT_EQ(painted, disabled == 0) << disabled;
        EXPECT_EQ(radar.warmUp, 20.0) << "the warm-up runs on";
    }
}

TEST(WeatherRadar, TerrainJustBelowTheBeamScattersLightReturnsAndDeeperTerrainNone) {
    struct Case {
        double altitude, tilt, pitchDegrees;  // pitch positive nose down
        bool light;
    };
    const Case cases[] = {
        {300.0, -15.0, 0.0, true},    // the beam reaches the ground inside the first tenth of the range
        {-5000.0, -15.0, 0.0, false},  // every sample far under the ground
        {300.0, 0.0, 10.0, false},     // the stabilisation holds the beam level
        {300.0, 0.0, 30.0, true},      // only the pitch beyond 15 degrees tilts it
        {20000.0, 0.0, 0.0, false},
    };
    // With 30 degrees nose down, 15 are held by the stabilisation and the other 15 tilt the beam,
    // so that case meets the ground like the first one. At 15 degrees down from 300 ft the beam
    // gets there after about 300 / sin 15 = 1160 ft.
    for (const Case& c : cases) {
        // Declared before the radar so that it is destroyed after the radar that has it as owner.
        CTestVehicle vehicle;
        vehicle.setPosition(makePosition(0.0, 0.0, c.altitude));
        vehicle.setAngularPosition({c.pitchDegrees * kDegree, 0.0, 0.0});
        CWeatherRadar radar;
        radar.setOwner(&vehicle);
        // 66 s is kPainting, the first moment at which returns are painted in place of the warm-up
        // picture.
        runFor(radar, 66.0f);
        radar.tilt = c.tilt;
        // One call moves the beam 0.2 x 25 = 5 degrees, so twenty calls cover the 100 degrees of
        // the scan.
        for (int i = 0; i < 20; ++i) runFor(radar, 0.2f);  // 200 beams, one sweep across
        const auto lit = std::count(radar.pictureImage().begin(), radar.pictureImage().end(), radar.lightColor);
        // Ground returns are scattered at random, so the number of lit pixels varies; only their
        // presence can be asserted.
        EXPECT_EQ(lit > 0, c.light) << c.altitude << " ft, tilt " << c.tilt << ", pitch " << c.pitchDegrees;
    }
}

TEST(WeatherRadar, GroundSamplesReturnScatteredLightAndLeaveThePower) {
    CWeatherRadar radar;
    CWeatherStatus clear;
    int shallowHits = 0;
    // With one chance in eight, 4000 draws give about 500 hits with a standard deviation near 21.
    // The bounds of 350 and 650 lie about seven deviations away, so chance alone practically
    // cannot fail the test.
    for (int i = 0; i < 4000; ++i) {
        double power = 35.0;
        const double shallow = radar.sampleReturn(makePosition(0.0, 0.0, -500.0), clear, power);
        // Exact comparison works because a ground hit returns a fixed 0.1 with no texture factor.
        // That value falls between 0.05 and 0.25 and so paints in the light colour.
        ASSERT_TRUE(shallow == 0.0 || shallow == 0.1) << shallow;
        shallowHits += shallow == 0.1;
        EXPECT_EQ(power, 35.0);
        // 1500 ft below the ground is too deep for any return, while 500 ft still gives some; the
        // power is unchanged either way.
        EXPECT_EQ(radar.sampleReturn(makePosition(0.0, 0.0, -1500.0), clear, power), 0.0);
    }
    // 4095 in 32768: an eighth.
    EXPECT_GT(shallowHits, 350);
    EXPECT_LT(shallowHits, 650);
    double spent = 0.0;
    EXPECT_EQ(radar.sampleReturn(makePosition(0.0, 0.0, -500.0), clear, spent), 0.0) << "a spent beam returns nothing";
}

TEST(WeatherRadar, CloudLayersReturnMostAtTheirMiddleAndPrecipitationByItsKind) {
    CWeatherRadar radar;
    // With the texture frozen, the unknown noise factor is the same for all samples, so it can be
    // measured once and reused for the other altitudes and kinds.
    radar.flatTexture = 1.0;  // one texture factor everywhere
    CWeatherStatus layered;
    layered.cloudLayerCount = 1;
    // This layer has cover 5 and its base at 2000 ft. Its return follows a half sine over 3000 ft:
    // full at 3500 ft, sin(pi / 4) at 2750 ft, a quarter of the way up, and nothing from 5000 ft
    // on.
    layered.cloudLayers[0] = {5, 2000.0f, 0.0f};
    const auto at = [&](const CWeatherStatus& status, double altitude) {
        double power = 35.0;
        const double r = radar.sampleReturn(makePosition(3600.0, 7200.0, altitude), status, power);
        // The beam loses exactly what it returns, so less power is left for points further out.
        EXPECT_DOUBLE_EQ(power, 35.0 - r);
        return r;
    };
    const double precipitation = 0.4 * 0.01;
    // At the middle the layer's share is 1, so the return is factor x 1.004; dividing by that
    // leaves the texture factor. The 0.004 is present at all altitudes tried here, even outside
    // the layer.
    const double factor = at(layered, 3500.0) / (1.0 + precipitation);
    EXPECT_GE(factor, 0.1);
    EXPECT_LE(factor, 0.6);
    EXPECT_DOUBLE_EQ(at(layered, 2750.0), factor * (std::sin(std::numbers::pi / 4.0) + precipitation));
    EXPECT_DOUBLE_EQ(at(layered, 1999.0), factor * precipitation) << "below the base";
    EXPECT_DOUBLE_EQ(at(layered, 5000.0), factor * precipitation) << "3000 ft above the base";
    // Cover 1 counts as no cloud, so only the small precipitation share remains even at the middle
    // height.
    layered.cloudLayers[0].cover = 1;
    EXPECT_DOUBLE_EQ(at(layered, 3500.0), factor * precipitation) << "a clear layer";

    struct Case {
        std::int32_t flags;
        double share;  // 0.4 x kind x intensity
    };
    const Case cases[] = {
        {0x2000 | 8, 0.4 * 0.5 * 0.5}, {0x3000 | 4, 0.4 * 0.5 * 0.25}, {0x1000 | 2, 0.4 * 0.25 * 0.125},
        {0x1000 | 1, 0.4 * 0.25},      {0x10000, 0.4 * 0.2},            {0x20000 | 0x4000, 0.4 * 0.2},
        {0x80000, 0.4 * 0.15},         {0x40000, 0.4 * 0.1},            {0x4000, 0.4 * 0.05},
        {0x8000, 0.4 * 0.02},
    };
    // The low bits weigh the kind unevenly: 1 counts fully, 2 as 0.125, 4 as 0.25 and 8 as 0.5.
    // For 0x3000 | 4 the share is 0.4 x 0.5 x 0.25 = 0.05. Kinds do not add up: 0x20000 with
    // 0x4000 gives 0.2, not 0.25.
    for (const Case& c : cases) {
        CWeatherStatus wet;
        // Without layers the share of the phenomena stands alone, so the return is simply the
        // factor times that share.
        wet.cloudLayerCount = 0;
        wet.phenomena = c.flags;
        EXPECT_DOUBLE_EQ(at(wet, 3500.0), factor * c.share) << std::hex << c.flags;
    }
    CWeatherStatus dry;
    dry.cloudLayerCount = 0;
    EXPECT_EQ(at(dry, 3500.0), 0.0) << "no layers, rain or snow";
}

TEST(WeatherRadar, ReturnsPaintInFiveColours) {
    CWeatherRadar radar;
    const std::pair<double, std::int32_t> cases[] = {
        {0.0, radar.noReturnColor},   {0.049, radar.noReturnColor}, {0.05, radar.lightColor},
        {0.249, radar.lightColor},    {0.25, radar.moderateColor},  {0.5, radar.heavyColor},
        {0.75, radar.extremeColor},   {3.0, radar.extremeColor},
    };
    // The thresholds 0.05, 0.25, 0.5 and 0.75 belong to the stronger colour, as the pairs just
    // below and on a threshold show. Above the last one there is no further step.
    for (const auto& [value, colour] : cases) EXPECT_EQ(radar.returnColor(value), colour) << value;
}

TEST(WeatherRadar, TheNoiseTakesItsLatticeValuesFromTheHashedTableAndBlendsSmoothly) {
    CWeatherRadar radar;
    for (int i = 0; i < CWeatherRadar::kNoiseEntries; ++i) radar.noiseTable[i] = (i % 11) / 11.0 - 0.5;
    const auto entry = [&](int i) { return radar.noiseTable[i]; };
    // h(0) = 0, h(1) = 106, h(2) = 40, h(-1) = 66: frac(i x 0.6180339) x 173.
    EXPECT_DOUBLE_EQ(radar.noise3(0.0, 0.0, 0.0), entry(0));
    EXPECT_DOUBLE_EQ(radar.noise3(1.0, 0.0, 0.0), entry(106));
    // The hashes of the three coordinates are added to form the table index: h(1) + h(2) + h(0) =
    // 106 + 40 + 0 = 146. In the same way (1, 1, 1) gives 3 x 106 = 318 and (2, 1, 1) gives 40 +
    // 212 = 252.
    EXPECT_DOUBLE_EQ(radar.noise3(1.0, 2.0, 0.0), entry(146));
    EXPECT_DOUBLE_EQ(radar.noise3(1.0, 1.0, 1.0), entry(318));
    EXPECT_DOUBLE_EQ(radar.noise3(2.0, 1.0, 1.0), entry(252));
    EXPECT_DOUBLE_EQ(radar.noise3(-1.0, 0.0, 0.0), entry(66));
    // s(0.5) = 0.5, s(0.25) = 0.125, s(0.75) = 0.875.
    EXPECT_DOUBLE_EQ(radar.noise3(0.5, 0.0, 0.0), (entry(0) + entry(106)) / 2.0);
    // The weight at a quarter is 0.125, where a linear blend would use 0.25 and the common 3t^2 -
    // 2t^3 curve 0.156. A different curve would change the texture and fail here.
    EXPECT_DOUBLE_EQ(radar.noise3(0.0, 0.25, 0.0), entry(0) + 0.125 * (entry(106) - entry(0)));
    EXPECT_DOUBLE_EQ(radar.noise3(0.0, 0.0, 0.75), entry(0) + 0.875 * (entry(106) - entry(0)));

    CWeatherRadar seeded;
    // This radar keeps the table made in its own set-up. The range runs through negative
    // coordinates as well, and a blend of table entries can never leave the span of the entries
    // themselves.
    for (double v = -40.0; v < 40.0; v += 0.37) {
        const double n = seeded.noise3(v, v * 1.7, -v * 0.3);
        EXPECT_GE(n, -0.5);
        EXPECT_LE(n, 0.5);
    }
}

TEST(WeatherRadar, TheOverlayLabelsFollowTheModesFlagsAndCursor) {
    const std::int64_t marking = 0x8080FF, cursorInk = 0xFFFF80, none = CWeatherRadar::kTransparent;
    struct Case {
        const char* what;
        void (*set)(CWeatherRadar&);
        // At height 100, -21 means row 79. The lowest label starts at -7, row 93, and its seven
        // rows end exactly on the last row of the overlay.
        int x, y;  // y measured from the bottom when negative
        std::int64_t cell;
    };
    const Case cases[] = {
        {"WX", [](CWeatherRadar&) {}, 5, -21, marking},
        {"no NAV", [](CWeatherRadar&) {}, 5, -14, none},
        {"NAV", [](CWeatherRadar& r) { r.navOverlay = 1; }, 5, -14, marking},
        {"no MAP", [](CWeatherRadar&) {}, 5, -28, none},
        {"MAP", [](CWeatherRadar& r) { r.groundMap = 1; }, 5, -28, marking},
        {"SBY", [](CWeatherRadar& r) { r.mode = CWeatherRadar::kStandby; }, 5, -7, marking},
        {"no SBY", [](CWeatherRadar&) {}, 5, -7, none},
        {"TEST", [](CWeatherRadar& r) { r.mode = CWeatherRadar::kTest; }, 5, -35, marking},
        {"STAB OFF", [](CWeatherRadar& r) { r.mode = CWeatherRadar::kTest; }, 5, 7, marking},
        {"labels off", [](CWeatherRadar& r) { r.labelsOff = 1; }, 5, -21, none},
        {"warming", [](CWeatherRadar& r) { r.warmUp = 60.0; }, 5, -21, none},
        {"tilt UP", [](CWeatherRadar& r) { r.tilt = 5.0; }, 65, 7, marking},
        {"tilt level", [](CWeatherRadar&) {}, 65, 7, none},
        {"cursor R", [](CWeatherRadar& r) { r.trackMinus(); }, 5, 7, cursorInk},
        {"cursor number", [](CWeatherRadar& r) { r.trackPlus(); }, 15, 7, cursorInk},
        {"cursor idle", [](CWeatherRadar& r) { r.cursor = 3.0; }, 15, 7, none},
        {"cursor in mode 4", [](CWeatherRadar& r) {
             // The cursor and its timer are written directly, as if just moved, so the missing
             // number is due to the mode and not to the 15 s having run out.
             r.cursor = 3.0;
             r.cursorTimer = 0.0;
             r.mode = CWeatherRadar::kWeatherAlt;
         }, 15, 7, none},
        {"PROFILE", [](CWeatherRadar& r) { r.toggleVerticalProfile(); }, 5, 0, marking},
        {"profile cursor", [](CWeatherRadar& r) { r.toggleVerticalProfile(); }, 15, 7, cursorInk},
        {"aircraft", [](CWeatherRadar& r) { r.toggleVerticalProfile(); }, 0, 44, cursorInk},
    };
    for (const Case& c : cases) {
        CWeatherRadar radar;
        warmRadar(radar);
        // Applied after the warm-up because the track and profile controls do nothing before it.
        // The short poll that follows redraws the overlay with the changed state.
        c.set(radar);
        float step = 0.01f;
        radar.poll(step);
        EXPECT_EQ(cellOf(radar, c.x, c.y < 0 ? radar.height + c.y : c.y), c.cell) << c.what;
    }
}

TEST(WeatherRadar, RingsRadialAndCursorLineAreDottedAtTheirRanges) {
    CWeatherRadar radar;
    // Must precede the warm-up, as a new size resets it. The width is needed too: the 40 nm ring
    // has a radius of 85 pixels and reaches 65 to either side at 50 degrees, more than half of the
    // default width of 100.
    radar.setScreenSize(200, 100);
    warmRadar(radar);
    radar.trackMinus();  // cursor 1 degree: its line shows for 15 s
    float step = 0.01f;
    radar.poll(step);
    const auto& overlay = radar.overlayImage();
    const auto at = [&](double angle, double radius) {
        // The same scale as the beam's, so the rings line up with the returns: 85 pixels for 40
        // nm, or 2.125 pixels per nautical mile.
        const double s = radius * 0.85 * radar.height / radar.range;
        const int x = static_cast<int>(radar.centreX + s * std::sin(angle * kDegree));
        const int y = static_cast<int>(radar.height - s * std::cos(angle * kDegree));
        return overlay[static_cast<std::size_t>(y) * radar.width + x];
    };
    // Rings at 40, 30, 20 and 10 nm of 21, 16, 11 and 6 dots across the 100 degrees.
    EXPECT_EQ(at(-30.0, 30.0), radar.markingColor);
    // Eleven dots over 100 degrees are 10 degrees apart from -50, so -10 is the fifth dot and -25
    // falls between two. The 30 nm ring has a dot every 6.67 degrees and the 10 nm ring every 20,
    // and both hit -30.
    EXPECT_EQ(at(-10.0, 20.0), radar.markingColor);
    EXPECT_EQ(at(-30.0, 10.0), radar.markingColor);
    EXPECT_EQ(at(-25.0, 20.0), CWeatherRadar::kTransparent) << "between two dots of the 20 nm ring";
    // The radial: ten dots from 10 nm in steps of 3 nm.
    EXPECT_EQ(at(0.0, 13.0), radar.markingColor);
    // The tenth and last dot lies at 10 + 9 x 3 = 37 nm; 11.5 nm is halfway between the first two.
    EXPECT_EQ(at(0.0, 37.0), radar.markingColor);
    EXPECT_EQ(at(0.0, 11.5), CWeatherRadar::kTransparent);
    // The cursor line at minus the cursor, every R / height from R / 16.
    EXPECT_EQ(at(-1.0, 2.5 + 0.4 * 30), radar.cursorColor);

    // Moves the timer to the limit directly; the next poll carries it past 15 s and redraws the
    // overlay without the line.
    radar.cursorTimer = 15.0;
    radar.poll(step);
    EXPECT_EQ(at(-1.0, 2.5 + 0.4 * 30), CWeatherRadar::kTransparent) << "the cursor line goes after 15 s";
}

TEST(WeatherRadar, APictureSizeChangeSetsTheRadarUpAfreshAndAnOversizedOneIsRefused) {
    CWeatherRadar radar;
    // Serves as a witness: a fresh set-up would put it back to 40, so it tells whether
    // setScreenSize did anything.
    radar.range = 80;
    radar.setScreenSize(100, 100);
    EXPECT_EQ(radar.range, 80) << "the same size changes nothing";
    radar.setScreenSize(120, 90);
    EXPECT_EQ(radar.range, 40);
    EXPECT_EQ(radar.pixelCount, 120 * 90);
    EXPECT_EQ(radar.centreX, 60);
    EXPECT_EQ(radar.centreY, 45);
    EXPECT_EQ(radar.pictureImage().size(), 120u * 90u);
    EXPECT_EQ(std::count(radar.overlayImage().begin(), radar.overlayImage().end(), CWeatherRadar::kTransparent),
              120 * 90);
    // One side too large is enough for a refusal, and the previous size stays in force. A side of
    // exactly kMostPixels, as below, is still accepted.
    radar.setScreenSize(2049, 90);
    radar.setScreenSize(120, 4096);
    EXPECT_EQ(radar.width, 120);
    EXPECT_EQ(radar.height, 90);
    radar.setScreenSize(2048, 2048);
    EXPECT_EQ(radar.pictureImage().size(), 2048u * 2048u);

    // A size of zero is accepted and leaves both images empty; poll then returns without advancing
    // the warm-up, even with power on.
    radar.setScreenSize(0, 0);
    EXPECT_TRUE(radar.pictureImage().empty());
    runFor(radar, 70.0f);
    EXPECT_EQ(radar.warmUp, 0.0) << "without a picture the radar does nothing";
}

TEST(WeatherRadar, AnswersItsSettingsWhenAddressedExactly) {
    struct Case {
        const char* tag;
        void (*set)(CWeatherRadar&);
        double value;
    };
    const Case cases[] = {
        {"rnge", [](CWeatherRadar&) {}, 40},
        {"rnge", [](CWeatherRadar& r) { r.mode = CWeatherRadar::kTest; }, 80},
        {"rng.", [](CWeatherRadar& r) { r.range = 120; }, 0.5},
        {"tilt", [](CWeatherRadar& r) { r.tilt = -4.5; }, -4.5},
        {"tlt.", [](CWeatherRadar& r) { r.tilt = 6.0; }, 0.2},
        {"mode", [](CWeatherRadar& r) { r.mode = 2; }, 2},
        {"gain", [](CWeatherRadar&) {}, 50},
        {"gai.", [](CWeatherRadar& r) { r.gain = 30; }, 0.3},
        {"zzzz", [](CWeatherRadar&) {}, 0},
    };
    // The tags ending in a dot answer a fraction of a full scale: 120 nm of 240 is 0.5, a tilt of
    // 6 of the 30 degree span is 0.2, a gain of 30 of 100 is 0.3. An unknown tag is still
    // answered, with 0.
    for (const Case& c : cases) {
        CWeatherRadar radar;
        c.set(radar);
        EventMessage get = addressed("wrdr", c.tag, 7);
        ASSERT_EQ(radar.receiveMessage(kMessageGetData, get.group, get), 1) << c.tag;
        EXPECT_EQ(get.responder, &radar) << c.tag;
        // Starts at a value no case expects, so a message left without a number cannot pass for
        // the 0 of the unknown tag.
        double answer = -1.0;
        get.getDoubleValue(answer);
        EXPECT_DOUBLE_EQ(answer, c.value) << c.tag;
    }
    CWeatherRadar radar;
    EventMessage loose = addressed("wrdr", "mode", 0);
    loose.setIntValue(4);
    radar.receiveMessage(kMessageSetData, loose.group, loose);
    EXPECT_EQ(radar.getMode(), CWeatherRadar::kWeather) << "a HARDWARE word of 0 is not the radar's";
}

TEST(WeatherRadar, TheModeCodeCombinesTheModeWithTheMapAlertAndTexture) {
    struct Case {
        std::int32_t mode;
        std::uint8_t map, alert;
        double flat;
        bool answered;
        std::int32_t code;
        std::int32_t modeAfter;
        double flatAfter;
    };
    const Case cases[] = {
        {0, 1, 1, 1.0, true, 0, 0, 1.0},   {2, 0, 0, 0.0, true, 2, 2, 0.0},   {3, 1, 1, 1.0, true, 4, 3, 1.0},
        {3, 0, 1, 0.0, true, 5, 3, 0.0},   {3, 0, 1, 1.0, true, 6, 3, 1.0},   {3, 0, 0, 1.0, true, 7, 3, 1.0},
        {3, 0, 0, 0.0, true, 3, 3, 0.0},   {4, 0, 1, 0.0, false, 0, 4, 0.0},  {5, 1, 0, 1.0, false, 0, 3, 0.0},
        {6, 1, 0, 0.0, false, 0, 3, 1.0},  {7, 0, 0, 0.0, false, 0, 3, 1.0},
    };
    // In weather mode the map decides first and gives 4. Without it, the alert gives 5, or 6 with
    // the texture frozen; a frozen texture alone gives 7 and nothing set gives 3. In the other
    // answered modes the code is the mode itself, whatever the flags are.
    for (const Case& c : cases) {
        CWeatherRadar radar;
        radar.mode = c.mode;
        radar.groundMap = c.map;
        radar.wxAlert = c.alert;
        radar.flatTexture = c.flat;
        EventMessage get = addressed("wrdr", "mod+", 7);
        radar.receiveMessage(kMessageGetData, get.group, get);
        EXPECT_EQ(get.responder == &radar, c.answered) << c.mode;
        if (c.answered) {
            EXPECT_EQ(get.intValue(), c.code) << c.mode;
        }
        EXPECT_EQ(radar.mode, c.modeAfter) << c.mode;
        EXPECT_EQ(radar.flatTexture, c.flatAfter) << c.mode;
        // A stored mode of 5 to 7 is a combined code. Reading it gives no answer but resolves it:
        // the mode becomes 3, the map goes off and the texture is frozen for 6 and 7, free for 5.
        if (c.mode >= 5) {
            EXPECT_EQ(radar.groundMap, 0) << c.mode;
        }
    }
}

TEST(WeatherRadar, SettingsStoredByMessageAndRangesOfNoSizeRefused) {
    struct Case {
        const char* tag;
        double value;
        std::int32_t mode, range, gain;
        double tilt, flat;
        std::uint8_t map, alert;
    };
    // From a radar in weather mode with the map and alert on, texture 0.5, range 40, gain 50.
    const Case cases[] = {
        {"rnge", 100, 3, 100, 50, 0, 0.5, 1, 1},   {"rnge", 0, 3, 40, 50, 0, 0.5, 1, 1},
        {"rnge", -20, 3, 40, 50, 0, 0.5, 1, 1},    {"rng.", 0.5, 3, 120, 50, 0, 0.5, 1, 1},
        {"rng.", 0.001, 3, 40, 50, 0, 0.5, 1, 1},  {"rng.", -1, 3, 40, 50, 0, 0.5, 1, 1},
        {"mode", 9, 9, 40, 50, 0, 0.5, 1, 1},      {"gain", 75, 3, 40, 75, 0, 0.5, 1, 1},
        {"gai.", 0.337, 3, 40, 33, 0, 0.5, 1, 1},  {"tilt", 7, 3, 40, 50, 7, 0.5, 1, 1},
        {"tlt.", -0.25, 3, 40, 50, -7.5, 0.5, 1, 1},
        {"mod+", 1, 1, 40, 50, 0, 0.0, 0, 0},      {"mod+", 4, 3, 40, 50, 0, 0.0, 1, 0},
        {"mod+", 5, 3, 40, 50, 0, 0.0, 0, 0},      {"mod+", 6, 3, 40, 50, 0, 1.0, 1, 1},
        {"mod+", 7, 3, 40, 50, 0, 1.0, 1, 0},      {"mod+", 8, 3, 40, 50, 0, 0.5, 1, 1},
    };
    // Fractions are scaled and cut to whole numbers: 0.5 x 240 = 120 nm, and 0.337 x 100 = 33.7
    // stores a gain of 33. A range fraction of 0.001 gives 0.24, which becomes 0 and is refused
    // like a negative one. The tilt keeps its fraction: -0.25 x 30 = -7.5.
    for (const Case& c : cases) {
        CWeatherRadar radar;
        // Both flags start on and the texture in between 0 and 1, so a code that clears or sets
        // one of them is told apart from a code that leaves it alone, such as 8.
        radar.groundMap = radar.wxAlert = 1;
        radar.flatTexture = 0.5;
        EventMessage set = addressed("wrdr", c.tag, 7);
        if (std::string(c.tag).back() == '.')
            set.setRealValue(c.value);
        else
            set.setIntValue(static_cast<std::int32_t>(c.value));
        // The message counts as handled even when its value is refused, so the result does not
        // tell whether the setting changed.
        EXPECT_EQ(radar.receiveMessage(kMessageSetData, set.group, set), 1) << c.tag << " " << c.value;
        EXPECT_EQ(set.responder, nullptr) << "no answer to a setd";
        EXPECT_EQ(radar.mode, c.mode) << c.tag << " " << c.value;
        EXPECT_EQ(radar.range, c.range) << c.tag << " " << c.value;
        EXPECT_EQ(radar.gain, c.gain) << c.tag << " " << c.value;
        EXPECT_DOUBLE_EQ(radar.tilt, c.tilt) << c.tag << " " << c.value;
        EXPECT_EQ(radar.flatTexture, c.flat) << c.tag << " " << c.value;
        EXPECT_EQ(radar.groundMap, c.map) << c.tag << " " << c.value;
        EXPECT_EQ(radar.wxAlert, c.alert) << c.tag << " " << c.value;
    }
}

// Maps a 120 x 120 frame of 32-bit pixels for the tests that draw. The frame is larger than the
// default picture, which leaves a border to show that nothing is drawn outside it.
class WeatherRadarBlitTest : public ::testing::Test {
protected:
    static constexpr int kSide = 120;
    // The fill value marks pixels that were not drawn, as opposed to those drawn black. The
    // mapping points into the vector's storage, so the vector must not be resized while it is
    // mapped; the destructor unmaps before the members are freed.
    WeatherRadarBlitTest() : frame(kSide * kSide, 0x0BADF00Du) { mapFrameBuffer(frame.data(), kSide, kSide, 32, 0); }
    ~WeatherRadarBlitTest() override { unmapFrameBuffer(); }
    std::uint32_t pixel(int x, int y) const { return frame[static_cast<std::size_t>(y) * kSide + x]; }
    // Scales the channels separately by level / 256, cutting fractions. 0x4080FF at 128 becomes
    // 0x20407F, and even the top level of 255 turns a full channel into 254.
    static std::uint32_t scaled(std::int32_t colour, int level) {
        const auto c = static_cast<std::uint32_t>(colour);
        return ((c >> 16 & 255u) * level / 256u) << 16 | ((c >> 8 & 255u) * level / 256u) << 8 |
               (c & 255u) * level / 256u;
    }

    ScopedDrawState drawState;
    std::vector<std::uint32_t> frame;
};

TEST_F(WeatherRadarBlitTest, OverlayOverPictureScaledByTheBrightnessAndClipped) {
    CWeatherRadar radar;
    // Later than the first 15 s, so the brightness applies in full. The radar is neither powered
    // nor polled here: drawScreen works from the warm-up time and the images as they stand.
    radar.warmUp = 20.0;
    radar.brightness = 128;
    radar.picture[3 * 100 + 4] = 0x4080FF;
    radar.picture[5 * 100 + 6] = 0x4080FF;
    radar.overlay[5 * 100 + 6] = 0x8080FF;
    radar.picture[10 * 100 + 60] = 0xFFFFFF;
    // The right edge is inclusive: column 59 is still drawn and column 60 keeps the fill value.
    setClipWindow(0, 0, 59, kSide - 1);
    radar.drawScreen(10, 10);
    EXPECT_EQ(pixel(14, 13), scaled(0x4080FF, 128));
    EXPECT_EQ(pixel(16, 15), scaled(0x8080FF, 128)) << "the overlay covers the picture";
    EXPECT_EQ(pixel(10, 10), 0u);
    EXPECT_EQ(pixel(59, 109), 0u);
    EXPECT_EQ(pixel(60, 20), 0x0BADF00Du) << "outside the clip window";
    EXPECT_EQ(pixel(9, 10), 0x0BADF00Du);
    EXPECT_EQ(pixel(10, 110), 0x0BADF00Du);
}

TEST_F(WeatherRadarBlitTest, TheBrightnessRisesOverTheFirstFifteenSeconds) {
    const struct {
        double warmUp;
        std::int32_t brightness;
        int level;
    } cases[] = {{0.0, 255, 0}, {7.5, 255, 180}, {7.5, 100, 70}, {15.0, 255, 255}, {40.0, 100, 100}};
    // The rise is not linear: halfway through the 15 s the level is about 0.707 of the setting,
    // 180 for 255 and 70 for 100, where a straight line would give 127 and 50.
    for (const auto& c : cases) {
        CWeatherRadar radar;
        radar.warmUp = c.warmUp;
        radar.brightness = c.brightness;
        radar.picture[0] = 0xFFFFFF;
        radar.drawScreen(0, 0);
        EXPECT_EQ(pixel(0, 0), scaled(0xFFFFFF, c.level)) << c.warmUp << " " << c.brightness;
    }
}

TEST_F(WeatherRadarBlitTest, TheExtremeColourGoesDarkOnOddSecondsWithTheAlertOutsideTestMode) {
    for (std::int32_t mode : {CWeatherRadar::kWeather, CWeatherRadar::kTest}) {
        for (std::uint8_t alert : {0, 1}) {
            CWeatherRadar radar;
            radar.warmUp = 70.0;
            radar.mode = mode;
            radar.wxAlert = alert;
            radar.picture[0] = radar.extremeColor;
            radar.picture[1] = radar.heavyColor;
            std::uint32_t before = 0, after = 1;
            // The blinking follows the parity of the platform clock's seconds. A drawing that
            // straddles a change of second could show either state, so it is repeated until the
            // second is the same before and after. The differing start values force the first
            // pass.
            while (before != after) {  // one drawing within one second
                before = platform::milliseconds() / 1000u;
                radar.drawScreen(0, 0);
                after = platform::milliseconds() / 1000u;
            }
            // The extreme colour goes black when the alert is on, the mode is not test and the
            // second is odd: drawn at second 7, shown again at second 8. The heavy colour beside
            // it stays lit throughout.
            const bool dark = alert && mode != CWeatherRadar::kTest && (before & 1u);
            EXPECT_EQ(pixel(0, 0), dark ? 0u : scaled(radar.extremeColor, 255)) << mode << " " << int(alert);
            EXPECT_EQ(pixel(1, 0), scaled(radar.heavyColor, 255));
        }
    }
}

TEST_F(WeatherRadarBlitTest, SixteenBitFramesTakeTheDisplaysChannels) {
    // The fixture has already mapped its 32-bit frame, so that mapping is released before the
    // 16-bit one is set up.
    unmapFrameBuffer();
    std::vector<std::uint16_t> frame16(kSide * kSide, 0xBEEF);
    mapFrameBuffer(frame16.data(), kSide, kSide, 16, 0);
    CWeatherRadar radar;
    radar.warmUp = 70.0;
    radar.picture[0] = 0xF88C18;
    radar.drawScreen(2, 1);
    const SChannelLayout& c = displayChannels16;
    // The channels are scaled at level 255 first: 0xF8 becomes 248 x 255 / 256 = 247, or 0xF7, and
    // likewise 0x8C gives 0x8B and 0x18 gives 0x17. The display's layout then drops the low bits
    // and moves the rest into place.
    const auto expected = static_cast<std::uint16_t>((0xF7u >> c.redLoss) << c.redShift |
                                                     (0x8Bu >> c.greenLoss) << c.greenShift |
                                                     (0x17u >> c.blueLoss) << c.blueShift);
    EXPECT_EQ(frame16[1 * kSide + 2], expected);
    EXPECT_EQ(frame16[1 * kSide + 1], 0xBEEF);
    // Must happen before frame16 goes out of scope, as the mapping points into it. The fixture's
    // frame is mapped again so that its destructor finds the state it set up.
    unmapFrameBuffer();
    mapFrameBuffer(frame.data(), kSide, kSide, 32, 0);
}

namespace {

// A navaid map that records how it is set up and drawn.
class CRecordingRadarMap : public CRadarNavaidMap {
public:
    // Keeps a reference, so the log has to outlive the map that writes to it.
    explicit CRecordingRadarMap(std::vector<std::string>& log) : log_(log) {}
    void resetRadarMap(int r, int g, int b) override {
        log_.push_back("reset " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    }
    void drawRadarMap(const SPosition& centre, double heading, double rangeNm, double rangePixels, int left, int top,
                      int w, int h) override {
        char text[160];
        std::snprintf(text, sizeof text, "draw %.0f %.2f %.0f %.0f %d %d %d %d", centre.latitude, heading, rangeNm,
                      rangePixels, left, top, w, h);
        log_.emplace_back(text);
    }

private:
    std::vector<std::string>& log_;
};

class CRecordingRadarMapWorld : public CRadarMapWorld {
public:
    CRadarNavaidMap* makeRadarNavaidMap() override {
        log.emplace_back("made");
        // The caller takes over the new map; the radar holds it in a unique_ptr. The log belongs
        // to this world, which therefore has to be destroyed after the radar.
        return new CRecordingRadarMap(log);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(WeatherRadarBlitTest, TheNavaidMapDrawsOverThePictureInWeatherModeOnly) {
    CRecordingRadarMapWorld world;
    // Installed before the radar exists so that the radar gets its map from the recording world.
    // World, seam and vehicle are declared first and so outlast the radar.
    ScopedSeam<CRadarMapWorld> seam(&setRadarMapWorld, &world);
    CTestVehicle vehicle;
    vehicle.setPosition(makePosition(3600.0, 7200.0, 5000.0));
    vehicle.setAngularPosition({0.0, 0.5, 0.0});
    CWeatherRadar radar;
    radar.setOwner(&vehicle);
    EXPECT_EQ(world.log, (std::vector<std::string>{"made", "reset 255 255 255"}));
    // A new size sets the radar up afresh but keeps the map object: the log gains one reset and no
    // second creation.
    radar.setScreenSize(80, 60);
    EXPECT_EQ(world.log.size(), 3u) << "the same map, reset again";
    EXPECT_EQ(world.log.back(), "reset 255 255 255");

    struct Case {
        std::int32_t mode;
        std::uint8_t nav, profile;
        bool drawn;
    };
    const Case cases[] = {{3, 1, 0, true}, {3, 0, 0, false}, {4, 1, 0, false}, {2, 1, 0, false}, {3, 1, 1, false}};
    for (const Case& c : cases) {
        world.log.clear();
        radar.mode = c.mode;
        radar.navOverlay = c.nav;
        radar.profileView = c.profile;
        radar.drawScreen(7, 9);
        // The 51 is the length of the 40 nm range in pixels, 0.85 x 60, which puts navaids on the
        // same scale as the returns. The vehicle's latitude and heading pass through unchanged,
        // followed by the picture's corner and size.
        EXPECT_EQ(world.log, c.drawn ? std::vector<std::string>{"draw 3600 0.50 40 51 7 9 80 60"}
                                     : std::vector<std::string>{})
            << c.mode << " " << int(c.nav) << " " << int(c.profile);
    }
}
