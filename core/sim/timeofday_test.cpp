// The time of day: the light setters, setting and moving the clock with the airport lights,
// and lightning with its distance-delayed thunder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/input/testing/input_testing.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/testing/scene_weather.h"
#include "core/weather/domesky.h"
#include "wincore/testing/joystick_manager.h"

namespace {

constexpr double kTimeDegree = 3.14159265358979323846 / 180.0;

// Zylvane Valley: 47 03' N, 8 09' E.
const SPosition kValley = makePosition(169380.0, 29340.0, 1480.0);

// Each test gets a fresh situation started over the valley. The eye and the sun are shared by the
// whole program, so they are set before the start and put back afterwards.
class TimeOfDayTest : public ::testing::Test {
protected:
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    // Taken while the fixture is constructed, before SetUp moves the eye.
    SPosition savedEye_ = SViewPoint::eye;
    void SetUp() override {
        // The sky places the sun for the eye.
        SViewPoint::setEye(kValley);
        gDomeSky->setSun(45.0 * kTimeDegree, 180.0 * kTimeDegree);
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override {
        // Cleared before the situation stops, because a test may have pointed them at a local
        // object that is already destroyed by now.
        gCurrentObject = gCameraObject = nullptr;
        stopSituation();
        SViewPoint::setEye(savedEye_);
        gDomeSky->setSun(45.0 * kTimeDegree, 180.0 * kTimeDegree);
    }
    // The year is fixed, so the sun stands in the same place on every run.
    static CQelTime clockTime(int month, int day, int hour, int minute) {
        CQelTime t;
        t.setDate(month, day, 2026);
        t.setTime(hour, minute, 0, 0);
        return t;
    }
    // A lit airport whose runway shows 7 until the lights are updated.
    CRunway* addAirport() {
        auto* airport = new CAirport;
        airport->lightingSchedule = 2;
        airport->addRunway(new CRunway(airport));
        // The situation holds the airport from here on, and the test does not delete it.
        situation->addAirportObject(airport);
        // The runway list counts from 1.
        CRunway* runway = airport->runways.at(1);
        // A marker no update is expected to write: 7 still there means the lights were not
        // touched, and 1 means they were updated and lit.
        runway->lightsOn = 7;
        return runway;
    }
};

TEST_F(TimeOfDayTest, AZeroLightDirectionChangesNothing) {
    situation->setLightDirection(0.3, -0.8, 0.2);
    SVector secondary;
    situation->getSecondaryLightDirection(secondary);
    situation->setLightDirection(0.0, 0.0, 0.0);
    double x = 0, y = 0, z = 0;
    situation->getLightDirection(x, y, z);
    // Exact comparison works because the setter keeps the doubles as given; only copies are
    // converted to fixed point.
    EXPECT_EQ(x, 0.3);
    EXPECT_EQ(y, -0.8);
    EXPECT_EQ(z, 0.2);
    SVector after;
    situation->getSecondaryLightDirection(after);
    // The secondary light stays too, since the zero vector returns before anything is derived from
    // it.
    EXPECT_EQ(after.x, secondary.x);
    EXPECT_EQ(after.y, secondary.y);
}

TEST_F(TimeOfDayTest, TheSecondaryLightIsAtLeastTwentyDegreesHigh) {
    struct Case {
        double sun, expected;
    };
    // 5 degrees lies under the floor and is raised to 20; 45 lies above it and passes unchanged.
    for (const Case& c : {Case{5.0, 20.0}, Case{45.0, 45.0}}) {
        const double e = c.sun * kTimeDegree, heading = 30.0 * kTimeDegree;
        // The light travels down from the sun.
        situation->setLightDirection(-std::cos(e) * std::sin(heading), -std::sin(e), -std::cos(e) * std::cos(heading));
        SVector secondary;
        situation->getSecondaryLightDirection(secondary);
        const SPolar polar(secondary);
        EXPECT_NEAR(secondary.length(), 1.0, 1e-12) << c.sun;
        // The angles get a wider tolerance than the length because they come from a direction cut
        // to steps of 1/65535, while the length is normalised afterwards.
        EXPECT_NEAR(polar.pitch / kTimeDegree, c.expected, 1e-2) << c.sun;
        // Light from a sun at heading 30 travels towards 210. The remainder folds full turns, so a
        // heading given as -150 passes as well.
        EXPECT_NEAR(std::remainder(polar.heading / kTimeDegree - 210.0, 360.0), 0.0, 1e-2) << c.sun;
    }
}

TEST_F(TimeOfDayTest, TheAmbientLevelSpreadsIntoTheModelBrightness) {
    situation->brightness = 1.0f;
    situation->setAmbientLevel(0.3f);
    EXPECT_FLOAT_EQ(situation->currentLightLevel(), 0.3f);
    // 0.3 is halfway between 0.1 and 0.5, and half of 0.9 plus 0.1 is 0.55.
    EXPECT_NEAR(situation->modelBrightness[0], 0.55f, 1e-6);
    situation->brightness = 0.5f;
    situation->setAmbientLevel(0.2f);  // scaled to 0.1: the darkest
    EXPECT_NEAR(situation->modelBrightness[1], 0.1f, 1e-6);
    situation->brightness = 1.0f;
}

// The scene's cloud dims or brightens the ambient light against a clear sky at the same eye.
TEST_F(TimeOfDayTest, SolidCloudAboveOrFogDimsTheLightAndADeckJustBelowTakesAQuarterOff) {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(globe, nullptr);
    globe->setAltitudeRange(0.0f, 500.0f);  // loaded terrain from sea level: the fog's ceiling at 1,500 ft
    // Most of the eye heights below are counted from the ground at the valley, not from sea level.
    const double ground = groundAltitudeAt(kValley);
    using scenetesting::statusWith;
    // The factor is the ambient light expected relative to a clear sky. The solid deck dims it
    // from below and just above, but no longer from far over it; the broken deck does not dim it
    // at all.
    const struct {
        const char* what;
        double eyeAltitude;
        CWeatherStatus weather;
        float factor;
    } cases[] = {
        {"under an overcast", ground + 1000.0, statusWith({{5, 3000.0f}}), 0.75f},
        {"in fog", 200.0, statusWith({{1, 15000.0f}}, 1.0f), 0.75f},
        {"100 ft over an overcast's top", ground + 4700.0, statusWith({{5, 3000.0f}}), 0.8f},
        {"far over it", ground + 9000.0, statusWith({{5, 3000.0f}}), 1.0f},
        {"under a broken deck", ground + 1000.0, statusWith({{4, 3000.0f}}), 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SPosition eye = kValley;
        eye.altitude = c.eyeAltitude;
        SViewPoint::setEye(eye);
        // The clear sky is measured first from the same eye at the same time, so the ratio shows
        // the cloud alone. The light has to be updated after each change of the scene before
        // ambientLevel is read.
        scenetesting::updateWith(*scene, statusWith({}));
        situation->updateDayPhaseAndLight();
        const float clear = situation->ambientLevel;
        scenetesting::updateWith(*scene, c.weather);
        situation->updateDayPhaseAndLight();
        EXPECT_NEAR(situation->ambientLevel, clear * c.factor, 1e-6f);
    }
}

TEST_F(TimeOfDayTest, AdvancingHalfAnHourKeepsASmallAccumulator) {
    CQelTime t;
    t.setDate(6, 15, 2026);
    t.setTime(11, 55, 0, 0);
    // Assigned directly, so the day phase stays as the start left it. It has to be day already:
    // otherwise the jump would count as a switch and overwrite the runway's 7.
    situation->situationTime = t;
    situation->secondAccumulator = 0.4f;
    CRunway* runway = addAirport();
    situation->advanceTime(1800.0f);
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    EXPECT_EQ(hour * 60 + minute, 12 * 60 + 25);
    // 0.4 is smaller than the 1,800 second step, so nothing is taken off; subtracting regardless
    // would leave about -1,799.6.
    EXPECT_FLOAT_EQ(situation->secondAccumulator, 0.4f);
    EXPECT_EQ(runway->lightsOn, 7);  // the day goes on and 25 is no tenth minute
    situation->advanceTime(300.0f);  // 12:30
    EXPECT_EQ(runway->lightsOn, 1);
}

TEST_F(TimeOfDayTest, RewindingHalfAnHourUpdatesTheAirportLights) {
    CQelTime t;
    t.setDate(1, 1, 2026);
    t.setTime(0, 13, 0, 0);
    situation->situationTime = t;
    CRunway* runway = addAirport();
    // From 00:13 on 1 January, half an hour back crosses midnight, the month and the year.
    situation->rewindTime(1800.0f);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    situation->situationTime.getDate(month, day, year);
    situation->situationTime.getTime(hour, minute, second);
    // Year, month and day are packed into one number, so a single comparison covers the whole
    // date.
    EXPECT_EQ(year * 10000 + month * 100 + day, 20251231);
    EXPECT_EQ(hour * 60 + minute, 23 * 60 + 43);
    // Minute 43 would not meet the tenth-minute rule of advanceTime; going back 30 minutes meets
    // the rewind rule, as 30 is a multiple of 15.
    EXPECT_EQ(runway->lightsOn, 1);
}

TEST_F(TimeOfDayTest, TheDayPhaseSwitchesTheAirportLightsFlag) {
    // The valley's 29,340 arc-seconds are 1,956 seconds of time, so 01:00 local is 00:27:24 UTC on
    // the same date.
    situation->setLocalTime(clockTime(4, 20, 1, 0), kValley.longitude.value);
    EXPECT_EQ(situation->getDayPhase(), 3);
    EXPECT_EQ(situation->airportLightsFlag, 1);
    situation->advanceTime(10.0f * 3600.0f);  // 11:00
    EXPECT_EQ(situation->getDayPhase(), 1);
    // The jump from night into day clears the flag through switchLightsForTimeJump, with no call
    // to setSituationTime.
    EXPECT_EQ(situation->airportLightsFlag, 0);
}

// The sun follows the clock: the phase and the light move with it as time advances, from
// night through dawn to day, and back at dusk.
TEST_F(TimeOfDayTest, TheDayPhaseFollowsTheSunThroughTheMorningAndEvening) {
    struct Case {
        int hour, minute;  // UTC
        int phase;
    };
    // 20 April at the valley: the sun's centre rises at about 04:36 and sets at about 18:20 UTC.
    const Case cases[] = {{1, 0, 3},  {3, 30, 0},  {4, 28, 0},  {4, 45, 1},
                          {12, 0, 1}, {18, 30, 2}, {20, 0, 2}, {22, 0, 3}};
    for (const Case& c : cases) {
        // Takes UTC as it stands, so the hours in the table need no longitude.
        situation->setSituationTime(clockTime(4, 20, c.hour, c.minute));
        EXPECT_EQ(situation->getDayPhase(), c.phase) << c.hour << ":" << c.minute;
    }
    // Advancing a minute at a time through sunrise: the phase turns to day once, when the
    // sun's elevation passes 0, and the ambient light grows all along.
    situation->setSituationTime(clockTime(4, 20, 4, 0));
    int switches = 0, phase = situation->getDayPhase();
    float light = situation->ambientLevel;
    for (int minute = 0; minute < 60; ++minute) {
        situation->advanceTime(60.0f);
        const double elevation = gDomeSky->sunElevation();
        // Checked after every minute, so the phase has to turn in the same step in which the sun
        // passes the horizon.
        EXPECT_EQ(situation->getDayPhase() == 1, elevation > 0.0) << minute;
        switches += situation->getDayPhase() != phase ? 1 : 0;
        phase = situation->getDayPhase();
        // Equal values are allowed, so the light may pause but never fall.
        EXPECT_GE(situation->ambientLevel, light) << minute;
        light = situation->ambientLevel;
    }
    EXPECT_EQ(phase, 1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(situation->airportLightsFlag, 0);
}

TEST_F(TimeOfDayTest, LocalTimeStaysOnItsDateEitherSideOfGreenwich) {
    struct Case {
        double longitude;  // arc-seconds, 0..1,296,000
        int day, hour;     // UTC for 10:00 local on the 15th
    };
    // 75 W is given as 285 degrees, which makes the wrap matter: it must become five hours behind
    // Greenwich, not nineteen ahead.
    const Case cases[] = {
        {0.0, 15, 10},
        {30.0 * 3600.0, 15, 8},             // 30 E
        {(360.0 - 75.0) * 3600.0, 15, 15},  // 75 W
        {175.0 * 3600.0, 14, 22},           // 175 E: the day before
    };
    for (const Case& c : cases) {
        CQelTime local;
        local.setDate(3, 15, 2026);
        local.setTime(10, 0, 0, 0);
        situation->setLocalTime(local, c.longitude);
        int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
        situation->situationTime.getDate(month, day, year);
        situation->situationTime.getTime(hour, minute, second);
        EXPECT_EQ(day, c.day) << c.longitude;
        // Only the hour is compared: 175 E is 11 hours 40 minutes ahead, which gives 22:20 on the
        // 14th.
        EXPECT_EQ(hour, c.hour) << c.longitude;
    }
}

// A viewer whose camera is inside or outside as the test says, with no real camera needed.
class Listener : public CModelObject {
public:
    bool isCameraInside() override { return inside; }
    bool inside = false;
};

// Keeps each sound with the volume, delay and flags set on it later, so a test can read back the
// whole thunder call.
struct ThunderRecorder : CScopedFlightSoundEngine {
    struct Voice {
        std::string file;
        double latitude = 0, altitude = 0, longitude = 0;
        float volume = 0, delay = 0;
        unsigned flags = 0;
    };
    std::uint32_t playSoundAt(const char* name, double latitude, double altitude, double longitude) override {
        voices.push_back({name, latitude, altitude, longitude});
        // The handle is the count after adding, so handles start at 1 and the setters look up
        // handle - 1. An unknown handle makes at() throw.
        return static_cast<std::uint32_t>(voices.size());
    }
    void setSoundVolume(std::uint32_t handle, float volume) override { voices.at(handle - 1).volume = volume; }
    void setStartDelay(std::uint32_t handle, float seconds) override { voices.at(handle - 1).delay = seconds; }
    void addSoundFlags(std::uint32_t handle, unsigned bits) override { voices.at(handle - 1).flags |= bits; }
    std::vector<Voice> voices;
};

TEST_F(TimeOfDayTest, ThunderFollowsTheFlashByItsDistance) {
    ThunderRecorder sounds;
    Listener viewer;
    const SPosition here = makePosition(100000.0, 200000.0, 1000.0);
    viewer.setPosition(here);
    // The viewer is a local object; TearDown clears this pointer after it is gone.
    gCurrentObject = &viewer;
    SPolar north(30000.0, 0.0, 0.0);
    SPosition flash;
    flash.setFromPolar(here, north);
    situation->flashLightning(flash, 0.9f, 1);
    // During the flash its own level is reported in place of the situation's light level.
    EXPECT_EQ(situation->currentLightLevel(), 0.9f);
    ASSERT_EQ(sounds.voices.size(), 1u);
    const ThunderRecorder::Voice& voice = sounds.voices[0];
    EXPECT_NEAR(voice.delay, 7.5f, 1e-3);
    // 1.5 - 30,000 / 121,520 is 1.2531.
    EXPECT_NEAR(voice.volume, 1.2531f, 1e-4);
    EXPECT_EQ(voice.flags & 4u, 4u);
    EXPECT_EQ(voice.file.substr(0, 5), "light");
    // The character between the two compared parts is the random number from 1 to 3, so it is left
    // out.
    EXPECT_EQ(voice.file.substr(6), "e.wav");
    // playSoundAt takes the altitude second and makePosition takes it last, so the values change
    // places here.
    SPosition at = makePosition(voice.latitude, voice.longitude, voice.altitude);
    // The sound sits 100 ft from the viewer, although the flash is 30,000 ft away.
    EXPECT_NEAR(here.polarTo(at).radius, 100.0, 0.5);

    viewer.inside = true;
    situation->flashLightning(flash, 0.9f, 1);
    ASSERT_EQ(sounds.voices.size(), 2u);
    EXPECT_EQ(sounds.voices[1].file.substr(6), "i.wav");

    // 80 ft past the thunder range of 121,520 ft, so this flash makes no sound.
    SPolar beyond(121600.0, 0.0, 0.0);
    flash.setFromPolar(here, beyond);
    situation->flashLightning(flash, 0.9f, 1);
    situation->flashLightning(flash, 0.9f, 0);
    EXPECT_EQ(sounds.voices.size(), 2u);

    situation->endLightning();
    SPosition last;
    EXPECT_EQ(situation->getLightning(last), 0);
    // With the flash over, the reported level falls back to the situation's own.
    EXPECT_EQ(situation->currentLightLevel(), situation->lightLevel);
}

}  // namespace
