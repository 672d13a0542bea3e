// The situation's keys in the program's real window: S, five presses of Up and S again slew
// the trainer forward from where it stands, the view and the cockpit staying with it; T moves
// the clock half an hour; P pauses and resumes. The keys go in as SDL input and reach the
// situation through the window procedure and the key sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

void pressKey(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(scancode, sym, true);
    platform::testing::pushKey(scancode, sym, false);
}

CWorldObject* trainer = nullptr;
SPosition start;
int minutesBefore = 0;

int minutesOfDay() {
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    return hour * 60 + minute;
}

// Frames as the shell runs them, undrawn: the window's messages (the keys pressed before),
// then the situation's step and the simulation.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

void pressAndKeys() {
    trainer = situation->getUserVehicle();
    check(trainer != nullptr, "the trainer flies");
    if (!trainer) return;
    start = trainer->position();
    pressKey(SDL_SCANCODE_S, SDLK_s);
    frames(3);
    check(situation->isSlewing(), "S starts slewing");
    check(situation->getUserVehicle() == trainer, "the slew object carries the trainer");
    const bool cockpitBefore = trainer->drawsCockpit();
    for (int i = 0; i < 5; ++i) {
        pressKey(SDL_SCANCODE_UP, SDLK_UP);
        frames(2);
    }
    frames(60);
    // The slew starts where the trainer stands and the view goes along with it: a drawn frame
    // places the eye.
    situation->runFrame();
    check(situation->viewObject() == trainer, "the view stays on the trainer while it slews");
    for (const SPosition& eye : {situation->getListenerPosition(), SViewPoint::eye, gCurrentObject->position()})
        check(subtractPosition(eye, trainer->position()).length() < 50.0,
              "the eye and the slew stay with the slewing trainer");
    check(cockpitBefore && trainer->drawsCockpit(), "the cockpit stays shown while slewing");
    pressKey(SDL_SCANCODE_S, SDLK_s);
    frames(3);
    check(!situation->isSlewing(), "S again ends slewing");
    check(gCurrentObject == trainer, "the trainer is the user object again");
    const SVector moved = subtractPosition(trainer->position(), start);
    std::fprintf(stderr, "slewed %.0f ft\n", std::hypot(moved.x, moved.z));
    check(std::hypot(moved.x, moved.z) >= 100.0, "the trainer moved at least 100 ft");
    minutesBefore = minutesOfDay();
    pressKey(SDL_SCANCODE_T, SDLK_t);
    frames(3);
    const int shifted = (minutesOfDay() - minutesBefore + 24 * 60) % (24 * 60);
    check(shifted == 30 || shifted == 31, "T moves the clock 30 minutes");
    pressKey(SDL_SCANCODE_P, SDLK_p);
    frames(3);
    check(situation->isPaused(), "P pauses");
    pressKey(SDL_SCANCODE_P, SDLK_p);
    frames(3);
    check(!situation->isPaused(), "P again resumes");
}

// After the first drawn frames the script runs undrawn, each frame pumping the window's
// messages as the shell does.
void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3) return;
    pressAndKeys();
    quitRequested = 1;
}

int slewAndShift() {
    run.keepCockpit = true;  // the cockpit's view, which slewing keeps
    return program_window::runFlightScript(run, onShell, 88);
}

TEST(SituationKeysWindow, SlewTimeAndPauseKeysInTheProgramsWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(slewAndShift()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
