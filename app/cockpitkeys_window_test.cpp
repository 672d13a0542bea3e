// Keys in the trainer's cockpit in the program's real window: L, the panel-lights command the
// panel binds, switches the panel lights on and off again. The keys go in as SDL input through
// the window procedure, the user vehicle's key hooks and the key sets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

CCockpit* trainerPanel() {
    CVehicle* user = userVehicle();
    auto* cockpits = user ? dynamic_cast<CCockpitManager*>(user->cockpitManager()) : nullptr;
    return cockpits ? cockpits->current() : nullptr;
}

bool panelLightsOn() {
    CCockpit* panel = trainerPanel();
    return panel && (panel->lightFlags & 1u) != 0;
}

void pressL() { platform::testing::pushKeyPress(SDL_SCANCODE_L, SDLK_l); }

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(trainerPanel() != nullptr, "the trainer's panel is in view");
        check(!panelLightsOn(), "the panel lights start off");
        pressL();
    } else if (f == 6) {
        check(panelLightsOn(), "L in the cockpit switches the panel lights on");
        pressL();
    } else if (f == 9) {
        check(!panelLightsOn(), "L again switches them off");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

int panelKeys() {
    run.keepCockpit = true;
    return program_window::runFlightScript(run, onShell, 9);
}

TEST(CockpitKeysWindow, LSwitchesThePanelLightsOnAndOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(panelKeys()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
