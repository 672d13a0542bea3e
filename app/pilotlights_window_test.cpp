// Pilot-controlled lighting in the program's real window: at night, 3 nm out on XZKR's runway 28
// final at 1,000 ft with COM 1 on the field's common traffic frequency 122.80, the runway is
// dark; seven presses of the microphone key `mike` through the control event manager light it,
// and the lights show where the runway projects (the renderer's frame read back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/models/camera.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globedraw.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "wincore/winmain.h"

namespace {

using program_window::drawnFrame;
using program_window::SFrame;
using program_window::brightness;
using program_window::onRunway;
using program_window::projectStrip;
using program_window::SScreenBox;
using program_window::showAirports;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kOut = 3.0 * 6076.0;
constexpr double kHeight = 1000.0;
constexpr double kPi = 3.14159265358979323846;

// The final: the user's airplane is held there, the camera looks down the approach.
struct SFinal {
    SPosition threshold, eye, aircraft;
    double heading = 0.0, length = 0.0, aiming = 0.0, width = 0.0;
    program_window::CTestCamera camera;
    bool found = false;

    bool find() {
        CAirport* kestrel = gDBCache ? gDBCache->findAirportByKey("XZKR", 1) : nullptr;
        if (!kestrel || !kestrel->longestRunway) return false;
        const CRunway* runway = kestrel->longestRunway;
        const CRunwayEndData& end = std::string(runway->recip.id.text()) == "28" ? runway->recip : runway->base;
        threshold = end.pos;
        heading = end.trueHeading * kPi / 180.0;
        length = runway->length;
        width = runway->width;
        aiming = end.aimingDistance;
        kestrel->release();
        eye = onRunway(threshold, heading, -kOut, 0.0);
        eye.altitude = threshold.altitude + kHeight;
        aircraft = eye;
        found = true;
        return true;
    }
    // One frame of the flight with the airplane held on the final.
    void frame() {
        if (CVehicle* plane = userVehicle()) plane->setPosition(aircraft);
        run.runUndrawnFrame();
    }
    // Night, the view down the final: the pixels much brighter with the airports than without.
    // `lights` counts those away from the glide slope indicator beside the touchdown zone, which
    // shows day and night, and `outside` those outside the runway and its approach lights.
    void look(int& lights, int& outside, bool& inView) {
        CCamera* previous = CCamera::currentCamera;
        CCamera::currentCamera = &camera;
        camera.setEyePosition(eye);
        camera.setView(-std::atan(kHeight / kOut), 0.0, heading);
        situation->dayPhase = 3;
        globeFrame.dayPhase = 3;
        if (CVehicle* plane = userVehicle()) plane->clearGestalt(gestalt::visible);
        const SFrame with = drawnFrame();
        showAirports(false);
        const SFrame without = drawnFrame();
        showAirports(true);
        if (CVehicle* plane = userVehicle()) plane->setGestalt(gestalt::visible);
        SScreenBox runway, indicator;
        inView = projectStrip(eye, threshold, heading, -3100.0, length, 95.0, runway) &&
                 projectStrip(eye, threshold, heading, aiming - 150.0, aiming + 150.0, width / 2 + 150.0, indicator) &&
                 with.width >= 64 && without.width == with.width;
        CCamera::currentCamera = previous;
        lights = outside = 0;
        if (!inView) return;
        const float margin = 4.0f * static_cast<float>(with.width) / 640.0f;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                if (brightness(with.at(x, y)) <= brightness(without.at(x, y)) + 64) continue;
                if (!runway.contains(x, y, margin)) ++outside;
                if (!indicator.contains(x, y, margin)) ++lights;
            }
    }
};

SFinal* final = nullptr;

void clickTheMicrophoneSevenTimes() {
    const CZylKey* mike = keyManager ? keyManager->findKey(makeTag("mike")) : nullptr;
    check(mike != nullptr, "the key set has the microphone key");
    if (!mike || !controlEventManager) return;
    for (int click = 0; click < 7; ++click) {
        controlEventManager->dispatchKey(mike->code(), 0);
        // Released at the audio panel's next update, five times a second.
        for (int k = 0; k < 15; ++k) final->frame();
    }
    for (int k = 0; k < 30; ++k) final->frame();
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int flightFrame = run.flightFrame;
    if (run.frame != flightFrame + 3) return;
    quitRequested = 1;
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "a user vehicle flies");
    // The field comes into the world as the airplane nears it.
    SPosition near = plane->position();
    if (!final->find()) {
        for (int k = 0; k < 10 && !final->found; ++k) {
            gDBCache->loadAround(near);
            final->find();
        }
    }
    if (!final->found) return check(false, "Kestrel Ridge and its runway 28 are loaded");
    for (int k = 0; k < 120; ++k) final->frame();

    auto* com = dynamic_cast<CCommRadio*>(findRadioByKind(plane, radiokind::kCom, 1));
    auto* panel = dynamic_cast<CAudioPanelRadio*>(findRadioByKind(plane, radiokind::kAudioPanel, 1));
    if (!com || !panel) return check(false, "the trainer has COM 1 and its audio panel");
    check(com->setActiveFrequency(CFreq(122.8)) == 1, "COM 1 takes 122.80");
    const CComm* station = com->atcStation();
    check(station && std::string(station->airportKey.text()) == "XZKR", "COM 1 hears Kestrel Ridge's CTAF");

    int lights = 0, outside = 0;
    bool inView = false;
    final->look(lights, outside, inView);
    std::fprintf(stderr, "before the clicks: %d light pixels, %d outside the runway\n", lights, outside);
    check(inView, "the runway projects inside the frame");
    check(lights == 0 && outside == 0, "at night the runway is dark before the clicks");

    clickTheMicrophoneSevenTimes();
    final->look(lights, outside, inView);
    std::fprintf(stderr, "after seven clicks: %d light pixels, %d outside the runway\n", lights, outside);
    check(lights > 20, "after seven clicks the runway lights show");
    check(outside == 0, "only where the runway and its approach lights project");
    situation->dayPhase = 1;
    globeFrame.dayPhase = 1;
}

int clickAndLook() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = program_window::openProgramWindow()) return failed;
    SFinal held;
    final = &held;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    return run.failures;
}

TEST(PilotLightsWindow, SevenMicrophoneClicksOnTheCommonTrafficFrequencyLightTheRunwayAtNight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(clickAndLook()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
