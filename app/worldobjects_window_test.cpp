// The default flight's world in the program's real window: the reported wind stands the
// windsock by runway 24 and turns it; at 02:00 by the clock night falls and the radio tower's
// red lights blink in the renderer's frame read back; P holds the world still; S, five presses
// of Up and S again slew the trainer forward, and the situation the program saves at exit has
// it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/animobject.h"
#include "core/sim/antenna.h"
#include "core/sim/birdgroup.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/objectcache.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/windsock.h"
#include "core/terrain/globedraw.h"
#include "core/weather/domesky.h"
#include "platform/paths.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kPi = 3.14159265358979323846;

void pressKey(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(scancode, sym, true);
    platform::testing::pushKey(scancode, sym, false);
}

template <class T>
T* findObject() {
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (auto* found = dynamic_cast<T*>(object)) return found;
    return nullptr;
}

// The sock blends to the wind within seconds: the valley's report (240 at 25 kt) overrides the
// calm of the airport's own climate point beside it, so the sock reads the report, stands at its
// stiffest sock and turns to where the wind comes from, its tail downwind.
void checkTheWindsock() {
    CWindsock* sock = findObject<CWindsock>();
    if (!sock) return check(false, "the default flight has its windsock");
    for (int k = 0; k < 8 * 60; ++k) run.runUndrawnFrame();
    std::fprintf(stderr, "windsock: %s\n", sock->getName().text());
    check(std::string(sock->getName().text()) == "Winds 240 at 25 kts.", "the sock tells the reported wind");
    check(sock->sockIndex() == 3, "25 kt stands the sock at its stiffest");
    const double degrees = std::fmod(sock->windDirection() * 180.0 / kPi + 720.0, 360.0);
    check(std::fabs(degrees - 240.0) < 1.0, "the sock's mouth faces 240, its tail points downwind to 060");
}

// The red light in a frame: the red channel summed over the pixels where red dominates.
long redLight(const SFrame& f) {
    long sum = 0;
    for (std::uint32_t p : f.rgb) {
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                  b = static_cast<int>(p & 0xFF);
        if (r > 2 * g + 20 && r > 2 * b + 20) sum += r;
    }
    return sum;
}

// At 02:00, at night, looked at from 2,000 ft south of it, the tower's lights fade up and down:
// across frames a sixth of a second apart its red light changes, and none shows without it.
void checkTheTowerAtNight() {
    CAntennaObject* tower = findObject<CAntennaObject>();
    if (!tower) return check(false, "the default flight has its radio tower");
    CQelTime night = situation->situationTime;
    night.setTime(2, 0, 0, 0);
    situation->setLocalTime(night, tower->position().longitude.value);
    for (int k = 0; k < 3; ++k) run.runUndrawnFrame();
    // The sun follows the clock: at 02:00 it stands far below the horizon.
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    std::fprintf(stderr, "situation time %02d:%02d UTC, sun at %.1f degrees, day phase %d\n", hour, minute,
                 gDomeSky->sunElevation() * 180.0 / kPi, situation->dayPhase);
    check(gDomeSky->sunElevation() * 180.0 / kPi < -6.0, "at 02:00 the sun is below -6 degrees");
    check(situation->getDayPhase() == 3 && globeFrame.dayPhase == 3, "02:00 is night by the clock");

    SPosition eye = addVector(tower->position(), SVector(0.0, 0.0, -2000.0));
    eye.altitude = tower->position().altitude + 250.0;
    CVehicle* plane = userVehicle();
    if (plane) plane->clearGestalt(gestalt::visible);
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    camera.setView(0.0, 0.0, 0.0);
    long least = 1L << 40, most = 0;
    for (int k = 0; k < 16; ++k) {
        const SFrame f = program_window::drawnFrame(65536 / 6);
        if (f.width == 0) {
            check(false, "the renderer's frame reads back");
            break;
        }
        const long red = redLight(f);
        least = std::min(least, red);
        most = std::max(most, red);
    }
    tower->clearGestalt(gestalt::visible);
    const long without = redLight(program_window::drawnFrame(65536 / 6));
    tower->setGestalt(gestalt::visible);
    CCamera::currentCamera = previous;
    if (plane) plane->setGestalt(gestalt::visible);
    std::fprintf(stderr, "red light: %ld to %ld with the tower, %ld without\n", least, most, without);
    check(most >= 1000, "the tower's red lights show at night");
    check(least + 1000 < most, "the lights blink: they fade between frames");
    check(without == 0, "the red is the tower's");
}

CWorldObject* trainer = nullptr;
CAnimatedObject* truck = nullptr;
SPosition start, slewed, truckAt;
int pausedAt = 0;

int secondsOfDay() {
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    return (hour * 60 + minute) * 60 + second;
}

double feetBetween(const SPosition& a, const SPosition& b) {
    const SVector d = subtractPosition(a, b);
    return std::hypot(d.x, d.z);
}

void checkAFlockByTheAirport();
void checkTrafficBetweenTheFields();

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        trainer = situation->getUserVehicle();
        truck = findObject<CAnimatedObject>();
        if (!trainer || !truck) {
            check(false, "the trainer flies and the apron truck drives");
            quitRequested = 1;
            return;
        }
        checkTheWindsock();
        checkTheTowerAtNight();
        run.flightFrame = run.frame - 3;  // the looks ran frames of their own
        truckAt = truck->position();
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 6) {
        check(situation->isPaused(), "P pauses");
        check(feetBetween(truck->position(), truckAt) > 0.0, "the truck drove until then");
        truckAt = truck->position();
        pausedAt = secondsOfDay();
    } else if (f == 9) {
        check(feetBetween(truck->position(), truckAt) == 0.0, "paused, the truck stands");
        check(secondsOfDay() == pausedAt, "paused, the clock stands");
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 12) {
        check(!situation->isPaused(), "P again resumes");
        start = trainer->position();
        pressKey(SDL_SCANCODE_S, SDLK_s);
    }
    if (f == 4) checkAFlockByTheAirport();
    if (f == 4) checkTrafficBetweenTheFields();
    if (f >= 15 && f <= 23 && f % 2 == 1) pressKey(SDL_SCANCODE_UP, SDLK_UP);
    if (f == 85) pressKey(SDL_SCANCODE_S, SDLK_s);
    if (f == 88) {
        check(!situation->isSlewing(), "S again ends slewing");
        std::fprintf(stderr, "slewed %.0f ft\n", feetBetween(trainer->position(), start));
        check(feetBetween(trainer->position(), start) >= 100.0, "the trainer moved at least 100 ft");
        slewed = trainer->position();
        check(feetBetween(truck->position(), truckAt) > 0.0, "resumed, the truck drives on");
        quitRequested = 1;
    }
    if (f > 123) quitRequested = 1;  // a safety net
}

// "47 03'16.00"N" and "  8 09'45.00"E" lines as arc-seconds, south and west negative.
bool readAngle(const std::string& line, double& out) {
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    char hemisphere = 0;
    if (std::sscanf(line.c_str(), " %d %d'%lf\"%c", &degrees, &minutes, &seconds, &hemisphere) != 4) return false;
    out = degrees * 3600.0 + minutes * 60.0 + seconds;
    if (hemisphere == 'S' || hemisphere == 'W') out = -out;
    return true;
}

// The first `geop` after the situation's "plan" object: the trainer's saved place.
bool savedTrainerPosition(SPosition& out) {
    std::FILE* file = platform::openResolved(kAutoSaveFile, "rb");
    if (!file) return false;
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    const std::size_t objects = text.find("<wobj>");
    const std::size_t plan = objects == std::string::npos ? objects : text.find("plan", objects);
    const std::size_t geop = text.find("<geop>", plan == std::string::npos ? 0 : plan);
    if (plan == std::string::npos || geop == std::string::npos) return false;
    const std::size_t first = text.find('\n', geop) + 1, second = text.find('\n', first) + 1;
    double latitude = 0.0, longitude = 0.0;
    if (!readAngle(text.substr(first, second - first), latitude) ||
        !readAngle(text.substr(second, text.find('\n', second) - second), longitude))
        return false;
    out = makePosition(latitude, longitude, 0.0);
    return true;
}

int lookSlewAndSave() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    program_window::resumeDefaultSituation();
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    const SPosition left = trainer ? trainer->position() : SPosition{};
    shutDown();
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= 88, "the script ran to its end");
    SPosition saved;
    check(savedTrainerPosition(saved), "the program saved the situation with the trainer at exit");
    std::fprintf(stderr, "start %.2f %.2f, slewed %.2f %.2f, left %.2f %.2f, saved %.2f %.2f\n", start.latitude,
                 start.longitude.value, slewed.latitude, slewed.longitude.value, left.latitude, left.longitude.value,
                 saved.latitude, saved.longitude.value);
    slewed.altitude = saved.altitude = 0.0;
    check(feetBetween(saved, slewed) < 10.0, "the saved trainer stands where the slew left it");
    return run.failures;
}

// The scenery manager populated XZVA's half tile when its airports were read: a flock of birds
// settled within two nautical miles of the field.
void checkAFlockByTheAirport() {
    const CAirport* field = nullptr;
    for (std::uint32_t i = 1; gDBCache && i <= gDBCache->airports.count() && !field; ++i)
        if (std::string(gDBCache->airports.at(i)->key.text()) == "XZVA") field = gDBCache->airports.at(i);
    if (!field) return check(false, "the default flight's navigation data holds XZVA");
    SPosition airport = field->position();
    airport.altitude = 0.0;
    double nearest = -1.0;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        if (!dynamic_cast<CBirdGroup*>(object)) continue;
        SPosition at = object->position();
        at.altitude = 0.0;
        const double feet = subtractPosition(at, airport).length();
        if (nearest < 0.0 || feet < nearest) nearest = feet;
    }
    std::fprintf(stderr, "nearest flock %.0f ft from XZVA\n", nearest);
    check(nearest >= 0.0 && nearest <= 12152.0, "a flock within two nautical miles of XZVA");
}

// The cell's traffic: trainers taken from the vehicle descriptions stand at or fly from XZVA
// and XZKR (up to 25 miles out, or on the way between them), and two flocks settled by them.
void checkTrafficBetweenTheFields() {
    SPosition fields[2];
    int found = 0;
    for (std::uint32_t i = 1; gDBCache && i <= gDBCache->airports.count(); ++i) {
        const std::string key = gDBCache->airports.at(i)->key.text();
        if (key == "XZVA") fields[0] = gDBCache->airports.at(i)->position(), found |= 1;
        if (key == "XZKR") fields[1] = gDBCache->airports.at(i)->position(), found |= 2;
    }
    if (found != 3) return check(false, "the default flight's navigation data holds XZVA and XZKR");
    const double between = greatCircleDistance(fields[0], fields[1]);
    int trainers = 0, strays = 0, flocks = 0;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        const SPosition at = object->position();
        const double a = greatCircleDistance(at, fields[0]), b = greatCircleDistance(at, fields[1]);
        if (dynamic_cast<CBirdGroup*>(object)) {
            if (std::min(a, b) <= 12152.0) ++flocks;
            continue;
        }
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        if (!vehicle || vehicle == situation->getUserVehicle()) continue;
        const bool near = std::min(a, b) <= 25.0 * 5280.0 + 100.0, onTheWay = a + b <= between + 100.0;
        ++(near || onTheWay ? trainers : strays);
    }
    std::fprintf(stderr, "traffic: %d trainers by the fields, %d elsewhere, %d flocks\n", trainers, strays, flocks);
    check(trainers >= 1 && strays == 0, "traffic trainers at or between XZVA and XZKR");
    check(flocks >= 2, "two flocks by the fields");
}

TEST(WorldObjectsWindow, WindsockTowerLightsPauseAndASavedSlew) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(lookSlewAndSave()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
