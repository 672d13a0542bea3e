// The default flight seen in the program's real window through the transforming renderer: the
// situation's 3D frame read back from the renderer's back buffer, at the first placement and
// after the scripted take-off and 30 s of climb, at fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/testing/window_takeoff.h"
#include "core/flight/airplane.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globedraw.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "platform/glcontext.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace {

using program_window::drawnFrame;
using program_window::rowsAre;
using program_window::SFrame;
using program_window::brightness;
using program_window::onRunway;
using program_window::projectStrip;
using program_window::showAirports;
using SBox = program_window::SScreenBox;

constexpr double kFieldAltitude = 1479.66;  // XZVA's plateau under runway 24
constexpr int kClimbFrames = 30 * 60;
constexpr int kFramesPerDrawing = 60;

program_window::SWindowRun run;
int& frame = run.frame;
// What the flight is for: the take-off and climb, or the views down XZVA's runway 24 final.
enum class EFlight { climb, approach } flightKind = EFlight::climb;

void check(bool ok, const char* what) { run.check(ok, what); }

int differingAtCentre(const SFrame& a, const SFrame& b) {
    int differing = 0;
    for (int y = a.height / 2 - 16; y < a.height / 2 + 16; ++y)
        for (int x = a.width / 2 - 16; x < a.width / 2 + 16; ++x) differing += a.at(x, y) != b.at(x, y);
    return differing;
}

// The frame's three promises: sky at the top, never at the bottom, and the airplane at the centre.
void checkView(const char* when) {
    const SFrame with = drawnFrame();
    if (with.width < 64 || with.height < 64) return check(false, "the renderer's frame can be read back");
    std::string what = std::string(when) + ": the top rows are the sky colour";
    check(rowsAre(with, 0, 8, true), what.c_str());
    what = std::string(when) + ": the bottom rows are never the sky colour";
    check(rowsAre(with, with.height - 8, with.height, false), what.c_str());

    // The same frame with the airplane left out of the drawing (the camera stays with it).
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "a user vehicle flies");
    plane->clearGestalt(gestalt::visible);
    const SFrame without = drawnFrame();
    plane->setGestalt(gestalt::visible);
    what = std::string(when) + ": the airplane shows at the centre";
    check(without.width == with.width && differingAtCentre(with, without) > 32, what.c_str());
}

// The sample settings ask for 1024 x 768: the window and the frame the renderer draws are that
// size.
void checkVideoMode() {
    int width = 0, height = 0;
    if (void* window = platform::glWindow(mainWindow)) platform::glDrawableSize(window, width, height);
    check(width == 1024 && height == 768, "the window is 1024 x 768, as the settings ask");
    check(xSize == 1024 && ySize == 768 && rendererActive, "the renderer draws a frame of 1024 x 768");
}

// At the start the airplane stands on XZVA's runway: its pavement shows round it, in the
// lower half of the frame, where the frame without airports has terrain.
void checkPavement() {
    const SFrame with = drawnFrame();
    showAirports(false);
    const SFrame without = drawnFrame();
    showAirports(true);
    if (with.width < 64 || without.width != with.width) return check(false, "the renderer's frame can be read back");
    int differing = 0;
    for (int y = with.height / 2; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) differing += with.at(x, y) != without.at(x, y);
    check(differing > with.width * with.height / 20, "at the start: XZVA's pavement shows round the airplane");
}

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr double kRunway24 = 242.0 * kDegreesToRadians;  // true headings of XZVA's runways
constexpr double kRunway15 = 150.0 * kDegreesToRadians;

// The world's objects other than the airports out of the drawing while the two frames are
// compared, and back after: the towers' lights flash and traffic moves between the two.
std::vector<CWorldObject*> hideWorldObjects() {
    std::vector<CWorldObject*> hidden;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        if (!object->testGestalt(gestalt::visible)) continue;
        object->clearGestalt(gestalt::visible);
        hidden.push_back(object);
    }
    return hidden;
}

// 3 nm out on the XZVA 24 final, 1,000 ft above the field, looking down the approach at the
// threshold: by night the lights, by day the pavement and markings show where the runway
// projects (what differs from the same view with the airports left out).
void checkFinal() {
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "a user vehicle flies");
    SPosition threshold = plane->position();  // the flight starts on runway 24's threshold
    threshold.altitude = 1480.0;
    // Runway 06/24 (7,200 by 150 ft, code 10 approach lights on 24) and 15/33 (4,600 by 100 ft)
    // cross at their middles, the airport's reference point.
    const SPosition reference = onRunway(threshold, kRunway24, 3600.0, 0.0);
    const double out = 18228.0, height = 1000.0;
    SPosition eye = onRunway(threshold, kRunway24, -out, 0.0);
    eye.altitude += height;
    plane->clearGestalt(gestalt::visible);
    const std::vector<CWorldObject*> hidden = hideWorldObjects();
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    const double pitch = -std::atan(height / out);
    auto look = [&](bool airports, bool night) {
        camera.setView(pitch, 0.0, kRunway24);
        showAirports(airports);
        situation->dayPhase = night ? 3 : 1;
        globeFrame.dayPhase = situation->dayPhase;
        return drawnFrame();
    };
    for (const bool night : {true, false}) {
        const SFrame with = look(true, night), without = look(false, night);
        SBox runway24, runway15;
        const bool inView = projectStrip(eye, threshold, kRunway24, -3100.0, 7200.0, 95.0, runway24) &&
                            projectStrip(eye, reference, kRunway15, -2500.0, 2500.0, 70.0, runway15);
        check(inView, "the runways project inside the frame");
        check(with.width >= 64 && without.width == with.width, "the renderer's frame can be read back");
        if (!inView || with.width < 64 || without.width != with.width) break;
        // Four pixels of a 640-pixel-wide frame, in the frame's own pixels.
        const float margin = 4.0f * static_cast<float>(with.width) / 640.0f;
        int shown = 0, outside = 0, nearest = 0, farthest = with.height;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const std::uint32_t a = with.at(x, y), b = without.at(x, y);
                // By night a light is much brighter than what it covers; by day anything drawn counts.
                const bool drawn = night ? brightness(a) > brightness(b) + 64 : a != b;
                if (!drawn) continue;
                ++shown;
                if (!runway24.contains(x, y, margin) && !runway15.contains(x, y, margin)) ++outside;
                if (!runway24.contains(x, y, margin)) continue;
                nearest = std::max(nearest, y);
                farthest = std::min(farthest, y);
            }
        std::fprintf(stderr, "%s: %d pixels, %d outside the runways; runway 24 %.0f-%.0f x %.0f-%.0f\n",
                     night ? "night" : "day", shown, outside, runway24.left, runway24.right, runway24.top,
                     runway24.bottom);
        check(shown > 20, night ? "at night the approach and runway lights show" : "by day the runway shows");
        check(outside == 0, "only where the runways and their approach lights project");
        check(nearest - farthest > (runway24.bottom - runway24.top) / 2, "from 24's approach to its far end");
    }
    showAirports(true);
    for (CWorldObject* object : hidden) object->setGestalt(gestalt::visible);
    situation->dayPhase = 1;
    globeFrame.dayPhase = 1;
    CCamera::currentCamera = previous;
    plane->setGestalt(gestalt::visible);
}

program_window::CWindowTakeoff* takeoff = nullptr;
SPosition takeoffStart;

void checkClimb() {
    checkView("after the take-off and 30 s of climb");
    const CAirplane* plane = takeoff->script.plane;
    const double moved = subtractPosition(plane->position(), takeoffStart).length();
    std::fprintf(stderr, "lift-off after %.0f ft; moved %.0f ft, %.0f ft above the field\n", takeoff->script.liftOff,
                 moved, plane->position().altitude - kFieldAltitude);
    check(moved > 1000.0, "the airplane has moved over 1,000 ft");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int flightFrame = run.flightFrame;
    if (frame == flightFrame + 3) checkVideoMode();
    if (frame == flightFrame + 3 && flightKind == EFlight::approach) {
        checkFinal();
        quitRequested = 1;
        return;
    }
    if (frame == flightFrame + 3) {
        checkView("at the first placement");
        checkPavement();
        auto* plane = dynamic_cast<CAirplane*>(userVehicle());
        if (!plane) {
            check(false, "the user vehicle is an airplane");
            quitRequested = 1;
            return;
        }
        takeoff->script.attach(plane, kFieldAltitude);
        takeoffStart = plane->position();
    }
    if (!takeoff->script.plane || !takeoff->flying()) return;
    // The take-off and climb, with frames run without drawing between the drawn ones.
    takeoff->fly();
    if (takeoff->phase == program_window::CWindowTakeoff::kClimbed) {
        checkClimb();
        quitRequested = 1;
    }
}

int flyAndLook() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = program_window::openProgramWindow()) return failed;
    program_window::CWindowTakeoff flight(run, kClimbFrames, kFramesPerDrawing);
    takeoff = &flight;
    startUp(0, nullptr);
    if (const int failed = flight.plugInStick()) return failed;
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    if (flightKind == EFlight::climb && flight.flying()) check(false, "the take-off ran to its end");
    return run.failures;
}

TEST(FlightViewWindow, SkyAboveGroundBelowAndTheAirplaneInTheMiddleFromStartToClimb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyAndLook()), ::testing::ExitedWithCode(0), "");
}

TEST(FlightViewWindow, OnTheXZVA24FinalLightsByNightAndPavementByDayShowWhereTheRunwayProjects) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            flightKind = EFlight::approach;
            std::_Exit(flyAndLook());
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
