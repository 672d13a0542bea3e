// The sample helicopter's rotor in the program's real window through the transforming
// renderer: at flight speed the main rotor shows as a blurred disc, seen from above, over
// most of the circle its blades sweep, in each of five frames a tenth of a second apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "app/testing/program_window.h"
#include "core/flight/helicopter.h"
#include "core/propulsion/rotor.h"
#include "core/propulsion/rotormanager.h"
#include "core/sim/vehicle.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kFrames = 5;
constexpr int kStepsApart = 6;   // 0.1 s at 60 steps a second
constexpr double kAbove = 45.0;  // ft over the hub

// The frame from the eye looking straight down, the helicopter shown or left out.
SFrame lookDown(const SPosition& eye, bool withHelicopter) {
    CVehicle* heli = userVehicle();
    if (!withHelicopter) heli->clearGestalt(gestalt::visible);
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    camera.setView(std::numbers::pi / 2.0, 0.0, 0.0);
    SFrame f = program_window::drawnFrame();
    CCamera::currentCamera = previous;
    heli->setGestalt(gestalt::visible);
    return f;
}

// The share of the pixels within the swept circle, a ring of the hub and the tip left out,
// that differ from the background.
double coveredShare(const SFrame& shown, const SFrame& background, float cx, float cy, float radius) {
    int inside = 0, differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const float r = std::hypot(x - cx, y - cy);
            if (r < radius * 0.1f || r > radius * 0.95f) continue;
            ++inside;
            differing += shown.at(x, y) != background.at(x, y);
        }
    return inside > 0 ? static_cast<double>(differing) / inside : 0.0;
}

bool done = false;

void watchTheDisc() {
    auto* heli = dynamic_cast<CHelicopter*>(userVehicle());
    CRotor* rotor = heli && heli->getRotors() ? heli->getRotors()->getRotor(1) : nullptr;
    if (!rotor) return check(false, "the user vehicle is the helicopter with its main rotor");
    check(rotor->discBuilt == 1, "the main rotor's blur disc is built from its blade parts");
    for (int k = 0; k < kFrames; ++k) {
        for (int step = 0; step < kStepsApart; ++step) run.runUndrawnFrame();
        // The hub over the pad (the helicopter stands level, heading north).
        const SPosition hub =
            addVector(heli->position(), SVector(rotor->discCentre.x, rotor->discCentre.y, rotor->discCentre.z));
        SPosition eye = hub;
        eye.altitude += kAbove;
        const SFrame background = lookDown(eye, false);
        const SFrame shown = lookDown(eye, true);
        if (shown.width < 64 || background.width != shown.width)
            return check(false, "the renderer's frame can be read back");
        float cx = 0, cy = 0, ex = 0, ey = 0;
        const bool projected =
            program_window::projectToScreen(eye, hub, cx, cy) &&
            program_window::projectToScreen(eye, addVector(hub, SVector(rotor->diam * 0.5, 0, 0)), ex, ey);
        if (!projected) return check(false, "the hub and the tip lie ahead of the eye");
        const double share = coveredShare(shown, background, cx, cy, std::hypot(ex - cx, ey - cy));
        std::fprintf(stderr, "frame %d: %.0f rpm, %.1f degrees an eye sample, %.0f %% of the circle covered\n", k,
                     rotor->irps * 60.0 / (2.0 * std::numbers::pi), rotor->apparentStep, share * 100.0);
        check(rotor->apparentStep >= rotor->blur, "the rotor turns at flight speed, blurred");
        check(share >= 0.6, "the disc covers at least 60 % of the swept circle");
    }
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3 || done) return;
    done = true;
    watchTheDisc();
    quitRequested = 1;
}

int watchTheRotor() {
    if (const int failed = program_window::flySituationFile(run, onShell, "world/zylrotor.sit")) return failed;
    check(done, "the flight reached its third frame");
    return run.failures;
}

TEST(RotorBlurWindow, AtFlightSpeedTheDiscCoversTheSweptCircleInEachFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(watchTheRotor()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
