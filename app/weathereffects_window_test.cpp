// The weather you see, in the program's real window: at half past eleven in the morning the
// trainer's shadow darkens the ground under it only while air shadows are on; at half past
// eleven at night the sky holds stars that a catalogue of only its header does not show; and
// the showers flight's scattered layer draws cumulus puffs above the horizon where the same
// sky without them shows none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/base/qeltime.h"
#include "core/math/viewpoint.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/scene.h"
#include "core/weather/cumulus.h"
#include "core/weather/domesky.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kDegree = 3.14159265358979323846 / 180.0;

int brightness(std::uint32_t p) { return static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)); }

void setClock(int hour, int minute) {
    CVehicle* plane = userVehicle();
    CQelTime time = situation->situationTime;
    time.setTime(hour, minute, 0, 0);
    situation->setLocalTime(time, plane->position().longitude.value);
    for (int k = 0; k < 3; ++k) run.runUndrawnFrame();
}

// The frame from a test camera at the eye, the user's vehicle left in view.
SFrame frameWithTheVehicle(const SPosition& eye, double pitch, double heading) {
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    camera.setView(pitch, 0.0, heading);
    SFrame f = program_window::drawnFrame();
    CCamera::currentCamera = previous;
    return f;
}

// Pixels of `a` clearly darker than the same pixels of `b`.
int darkerPixels(const SFrame& a, const SFrame& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        if (brightness(a.rgb[i]) + 30 < brightness(b.rgb[i])) ++n;
    return n;
}

// Pixels of the upper half that `a` shows clearly brighter than `b`.
int brighterSkyPixels(const SFrame& a, const SFrame& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height / 2; ++y)
        for (int x = 0; x < a.width; ++x)
            if (brightness(a.at(x, y)) > brightness(b.at(x, y)) + 45) ++n;
    return n;
}

// Pixels of the upper half that differ between the frames.
int changedSkyPixels(const SFrame& a, const SFrame& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height / 2; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::abs(brightness(a.at(x, y)) - brightness(b.at(x, y))) > 24) ++n;
    return n;
}

int visibleStars() {
    int n = 0;
    for (int i = 0; i < gDomeSky->starCount(); ++i)
        if (gDomeSky->star(i).visible) ++n;
    return n;
}

void shadowAndStars() {
    CVehicle* plane = userVehicle();
    setClock(11, 30);
    // From 40 ft above and 60 ft behind the trainer, looking down at it and the ground around.
    SPosition eye = addVector(plane->position(), SVector(0.0, 40.0, -60.0));
    const double heading = 0.0;
    const int flag = airShadowFlag;
    airShadowFlag = 2;
    const SFrame withShadow = frameWithTheVehicle(eye, 35.0 * kDegree, heading);
    airShadowFlag = 0;
    const SFrame without = frameWithTheVehicle(eye, 35.0 * kDegree, heading);
    airShadowFlag = flag;
    if (withShadow.width < 64) return check(false, "the renderer's frame reads back");
    const int darker = darkerPixels(withShadow, without);
    std::fprintf(stderr, "11:30: sun at %.1f degrees, %d pixels darker with air shadows\n",
                 gDomeSky->sunElevation() / kDegree, darker);
    check(darker >= 200, "with air shadows at least 200 pixels under the airplane are darker");

    setClock(23, 30);
    SPosition up = plane->position();
    up.altitude += 500.0;
    const SFrame stars = program_window::frameFromEye(up, -50.0 * kDegree, 0.0);
    const int inView = visibleStars(), catalogued = gDomeSky->starCount();
    // The same sky from a catalogue of only its header line.
    {
        std::ofstream header("data/visfk5.txt", std::ios::trunc);
        header << "id\tname\tnumber\tra\tdec\tmag\tb\tc\td\te\n";
    }
    gDomeSky->loadStars();
    const SFrame noStars = program_window::frameFromEye(up, -50.0 * kDegree, 0.0);
    const int lit = brighterSkyPixels(stars, noStars);
    std::fprintf(stderr, "23:30: sun at %.1f degrees, %d of %d stars in view, %d sky pixels brighter than without\n",
                 gDomeSky->sunElevation() / kDegree, inView, catalogued, lit);
    check(lit >= 10, "at 23:30 the sky holds bright star pixels that a catalogue of its header alone does not show");
}

const CCumulus* cumulusLayer() {
    for (int i = 0; scene && i < scene->layerCount(); ++i)
        if (const auto* layer = dynamic_cast<const CCumulus*>(scene->layer(i))) return layer;
    return nullptr;
}

void cumulusAboveTheHorizon() {
    setClock(13, 0);
    const CCumulus* layer = cumulusLayer();
    if (!layer || layer->puffCount() == 0) return check(false, "the showers' scattered layer is a cumulus layer");
    // The puff nearest the eye, looked at from two miles south of it, from below its base.
    SCumulusPuff nearest = layer->puff(0);
    for (int i = 1; i < layer->puffCount(); ++i) {
        const SCumulusPuff& p = layer->puff(i);
        if (std::hypot(p.relativeEast, p.relativeNorth) < std::hypot(nearest.relativeEast, nearest.relativeNorth))
            nearest = p;
    }
    SPosition eye = addVector(SViewPoint::eye, SVector(nearest.relativeEast, 0.0, nearest.relativeNorth - 10560.0));
    eye.altitude = layer->getBase() - 1500.0;
    // Aimed at the puff's centre, so its upper half lies in the frame's upper half whatever its
    // size and shape.
    const double pitch = -std::atan2(nearest.altitude - eye.altitude, 10560.0);
    const SFrame cloudy = program_window::frameFromEye(eye, pitch, 0.0);
    // The same sky without the puffs: a cumulus layer of broken cover draws none.
    auto* drawn = const_cast<CCumulus*>(layer);
    const std::int32_t kind = drawn->getKind();
    drawn->setKind(kCloudBroken);
    const SFrame clearSky = program_window::frameFromEye(eye, pitch, 0.0);
    drawn->setKind(kind);
    if (cloudy.width < 64) return check(false, "the renderer's frame reads back");
    const int changed = changedSkyPixels(cloudy, clearSky);
    std::fprintf(stderr, "showers: the nearest puff %.0f ft away, %d sky pixels differ from a clear sky\n",
                 std::hypot(nearest.relativeEast, nearest.relativeNorth), changed);
    check(changed >= 200, "the showers' cumulus puffs show above the horizon");
}

void (*look)() = shadowAndStars;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3) return;
    if (!userVehicle())
        check(false, "the trainer flies");
    else
        look();
    quitRequested = 1;
}

int fly(const char* situationFile) { return program_window::flySituationFile(run, onShell, situationFile); }

TEST(WeatherEffectsWindow, TheTrainersShadowByDayAndTheStarsAtNight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(fly("world/default.sit")), ::testing::ExitedWithCode(0), "");
}

TEST(WeatherEffectsWindow, TheShowersCumulusShowAboveTheHorizon) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    look = cumulusAboveTheHorizon;
    EXPECT_EXIT(std::_Exit(fly("world/showers.sit")), ::testing::ExitedWithCode(0), "");
}

}  // namespace
