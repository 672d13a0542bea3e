// The trainer's navigation lights in the program's real window: in the default flight with the
// master switch on, seen from 70 ft ahead of the parked trainer with the scenery drawn at night,
// Ctrl+L (through SDL and the window procedure) throws the navigation light switch; of the two
// frames, before and after, the one with the lights on shows a red glow at the left wing tip
// and a green one at the right, and the frames differ nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/models/camera.h"
#include "core/object/eventmsg.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehiclelights.h"
#include "core/terrain/globedraw.h"
#include "engine/mini3d.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kPi = 3.14159265358979323846;
constexpr int kTipRadius = 14;  // pixels round a tip's projection that its glow may cover

struct SView {
    SPosition eye;
    double heading = 0.0, pitch = 0.0;
};

// 70 ft ahead of the nose and level with the wing, looking back at the trainer.
SView viewFromAhead(const CVehicle& plane) {
    SView view;
    view.eye = addVector(plane.position(), plane.rotateByOrientation(SVector(0.0, 3.5, 70.0)));
    const SVector forward = plane.rotateByOrientation(SVector(0.0, 0.0, 1.0));
    view.heading = std::atan2(forward.x, forward.z) + kPi;
    return view;
}

// The frame seen from the view, the scenery drawn at night, the trainer in it.
SFrame lookAt(const SView& view) {
    situation->dayPhase = 3;
    globeFrame.dayPhase = 3;
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(view.eye);
    camera.setView(view.pitch, 0.0, view.heading);
    SFrame f = program_window::drawnFrame();
    CCamera::currentCamera = previous;
    return f;
}

// Where a point of the trainer (body axes, feet) lies on the frame just drawn; false when
// behind the eye.
bool project(const CVehicle& plane, const SView& view, const SVector& body, int& x, int& y) {
    const SPosition at = addVector(plane.position(), plane.rotateByOrientation(body));
    float sx = 0, sy = 0;
    if (!program_window::projectToScreen(view.eye, at, sx, sy)) return false;
    x = static_cast<int>(sx);
    y = static_cast<int>(sy);
    return true;
}

int channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

struct STip {
    const char* id;
    int shift;  // of the glow's channel: 16 red, 8 green
    int x = -1, y = -1;
    int glowing = 0;
};

void pressControlL() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_L, SDLK_l);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// A message to one of the trainer's systems on its state tag: set (a value given) or read.
std::int32_t systemState(CVehicle& plane, const char* unit, int value = -1) {
    EventMessage m;
    m.group = makeTag(unit);
    m.dataType = msgtype::intType;
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    if (value >= 0) m.setIntValue(value);
    plane.forwardMessage(value >= 0 ? kMessageSetData : kMessageGetData, m.group, m);
    return m.intValue();
}

SFrame before;
SView view;
bool wasOn = false;
SPosition held;
SVector heldAngles;
constexpr int kLookBefore = 40, kLookAfter = kLookBefore + 8;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    CVehicle* plane = userVehicle();
    if (!plane || !plane->lightManager()) {
        check(false, "the trainer flies with its lights");
        quitRequested = 1;
        return;
    }
    CVehicleLightManager& lights = *plane->lightManager();
    // The default flight starts cold: the master switch on first, as the engine start does;
    // the beacon off, so that only the navigation lights change the frame.
    if (f == 3) {
        systemState(*plane, "mstr", 1);
        systemState(*plane, "bcon", 0);
    }
    if (f == kLookBefore) {
        check(systemState(*plane, "bus1") == 1, "the master switch powers the bus");
        check(lights.findLight("NAVL") != nullptr, "the trainer has its left navigation light");
        wasOn = lights.findLight("NAVL") && lights.findLight("NAVL")->isOn();
        view = viewFromAhead(*plane);
        held = plane->position();
        heldAngles = plane->getAngularPosition();
        before = lookAt(view);
        check(before.width >= 64, "the renderer's frame reads back");
        pressControlL();
    }
    if (f < kLookAfter) return;
    // Put back where it was seen, so that only the lights change between the two looks.
    plane->setPosition(held);
    plane->setAngularPosition(heldAngles);
    quitRequested = 1;
    for (const char* id : {"NAVL", "NAVR", "NAVT"})
        check(lights.findLight(id) && lights.findLight(id)->isOn() != wasOn, "Ctrl+L throws the navigation lights");
    const SFrame later = lookAt(view);
    if (later.width != before.width || later.height != before.height) return check(false, "two frames alike");
    // The frames with the lights off and on.
    const SFrame& dark = wasOn ? later : before;
    const SFrame& lit = wasOn ? before : later;
    STip tips[] = {{"left tip, red", 16}, {"right tip, green", 8}};
    const SVector at[] = {plane->lightManager()->findLight("NAVL")->getLocation(),
                          plane->lightManager()->findLight("NAVR")->getLocation()};
    for (int i = 0; i < 2; ++i)
        check(project(*plane, view, at[i], tips[i].x, tips[i].y) && tips[i].x >= 0 && tips[i].x < lit.width &&
                  tips[i].y >= 0 && tips[i].y < lit.height,
              "the wing tips project inside the frame");
    int elsewhere = 0;
    for (int y = 0; y < lit.height; ++y)
        for (int x = 0; x < lit.width; ++x) {
            const std::uint32_t was = dark.at(x, y), now = lit.at(x, y);
            bool near = false;
            for (STip& tip : tips) {
                if (std::abs(x - tip.x) > kTipRadius || std::abs(y - tip.y) > kTipRadius) continue;
                near = true;
                // The glow's own channel risen well above the other two's rise.
                const int rise = channel(now, tip.shift) - channel(was, tip.shift);
                const int other =
                    tip.shift == 16 ? channel(now, 8) - channel(was, 8) : channel(now, 16) - channel(was, 16);
                if (rise > 48 && rise > other + 32) ++tip.glowing;
            }
            if (!near && std::abs(program_window::brightness(now) - program_window::brightness(was)) > 32) ++elsewhere;
        }
    for (const STip& tip : tips) {
        std::fprintf(stderr, "%s at (%d, %d): %d glowing pixels\n", tip.id, tip.x, tip.y, tip.glowing);
        check(tip.glowing >= 4, tip.id);
    }
    std::fprintf(stderr, "%d pixels changed away from the tips\n", elsewhere);
    // The two frames are two draws of a live scene: a stray pixel or two of the sky may differ.
    check(elsewhere <= 8, "nothing else changes");
    std::fprintf(stderr, "the navigation lights were %s\n", wasOn ? "on" : "off");
    situation->dayPhase = 1;
    globeFrame.dayPhase = 1;
}

TEST(LightsWindow, ControlLThrowsTheNavigationLightsGlowingRedAndGreenAtTheWingTips) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        std::_Exit(program_window::runFlightScript(run, onShell, kLookAfter, program_window::openProgramWindow)),
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
