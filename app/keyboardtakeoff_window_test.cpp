// The trainer's take-off from the default flight in the program's real window, flown by the
// keyboard alone: every key goes in as SDL input through the window procedure and the key
// sets. Shift+B parks it; E stops the running engine and E again starts it, and the parking
// brake holds it, at idle and with Shift+PgUp's full throttle; Shift+B lets go; Insert and Delete keep the
// centre line, Left and Right the wings level, Up and Down the pitch (rotating at 55
// KIAS) until it lifts off within 1,200 ft and climbs a minute later. After the first drawn
// frames the flight runs undrawn, each frame pumping the window's messages as the shell does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/shell.h"
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/input/joycontrol.h"
#include "core/math/position.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/logbook.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/logbook.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;
// The keys are chosen once every this many frames: they step their controls every 1/8 s at
// the most.
constexpr int kStretch = 4;

CAirplane* plane = nullptr;
CWheelManager* wheels = nullptr;
CEngineManager* engines = nullptr;
CTakeoffScript pilot;
bool flown = false;

void press(SDL_Scancode scancode, SDL_Keycode sym) { platform::testing::pushKeyPress(scancode, sym); }

void pressShifted(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    press(scancode, sym);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
}

// A flying key's code from the key sets, as the keyboard sends it.
void pressFlyingKey(std::uint32_t code) {
    switch (code) {
        case 0x52: press(SDL_SCANCODE_INSERT, SDLK_INSERT); break;
        case 0x53: press(SDL_SCANCODE_DELETE, SDLK_DELETE); break;
        case 0x4B: press(SDL_SCANCODE_LEFT, SDLK_LEFT); break;
        case 0x4D: press(SDL_SCANCODE_RIGHT, SDLK_RIGHT); break;
        case 0x48: press(SDL_SCANCODE_UP, SDLK_UP); break;
        case 0x50: press(SDL_SCANCODE_DOWN, SDLK_DOWN); break;
        default: break;
    }
}

int engineStatus() { return engines->getEngineStatus(1); }

// Frames as the shell runs them, undrawn: the window's messages (the keys pressed before),
// then the situation's step and the simulation.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

// Frames until the engine's status is `want`, within the seconds given.
bool waitForEngine(int want, int seconds) {
    for (int i = 0; i < seconds * kSecond; ++i) {
        if (engineStatus() == want) return true;
        frames(1);
    }
    return false;
}

// The run from the parking brake to a minute after lift-off.
void flyTheTakeoff() {
    check(engineStatus() == CEngine::RUNNING, "the default flight starts with the engine running");
    // No stick: a centred axis would hold the controls the keys step.
    aircraftAxes.clearElements();
    if (!wheels->isParkingBrakeSet()) pressShifted(SDL_SCANCODE_B, SDLK_b);
    frames(2);
    check(wheels->isParkingBrakeSet(), "Shift+B sets the parking brake");
    press(SDL_SCANCODE_E, SDLK_e);
    check(waitForEngine(CEngine::OFF, 30), "E stops the running engine");
    press(SDL_SCANCODE_E, SDLK_e);
    check(waitForEngine(CEngine::RUNNING, 60), "E again starts the engine");

    // The running engine on the parking brake.
    const SPosition parked = plane->position();
    frames(10 * kSecond);
    const double crept = greatCircleDistance(parked, plane->position());
    check(crept < 20.0, "the parking brake holds the running trainer");
    pressShifted(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP);
    frames(2);
    check(engines->getEngine(1)->getThrottle() == 1.0, "Shift+PgUp opens the throttle");
    frames(20 * kSecond);
    const double creptAtFull = greatCircleDistance(parked, plane->position());
    check(creptAtFull < 20.0, "the parking brake holds the trainer at full throttle");
    pressShifted(SDL_SCANCODE_B, SDLK_b);
    frames(2);
    check(!wheels->isParkingBrakeSet(), "Shift+B lets the parking brake go");

    const SPosition released = plane->position();
    pilot.attach(plane, released.altitude);
    double worstBeside = 0.0, liftOffFeet = -1.0, liftOffAltitude = 0.0;
    int liftOffFrame = -1;
    for (int i = 0; i < 120 * kSecond; i += kStretch) {
        if (liftOffFeet < 0.0) worstBeside = std::fmax(worstBeside, std::fabs(pilot.besideCentreLine()));
        const CTakeoffScript::SFlyingKeys keys = pilot.keyboardControls(kStretch / 60.0);
        for (std::uint32_t key : {keys.rudder, keys.aileron, keys.elevator}) pressFlyingKey(key);
        for (int k = 0; k < kStretch; ++k) {
            frames(1);
            if (liftOffFeet < 0.0 && pilot.touching() == 0) {
                liftOffFeet = greatCircleDistance(released, plane->position());
                liftOffAltitude = plane->position().altitude;
                liftOffFrame = i + k;
            }
        }
        if (liftOffFrame >= 0 && i - liftOffFrame >= 60 * kSecond) break;
    }
    const double climbed = plane->position().altitude - liftOffAltitude;
    std::fprintf(stderr, "keys: crept %.1f ft (%.1f ft at full throttle), worst %.1f ft beside the line, lift-off "
                 "after %.0f ft, %.0f ft up a minute later\n", crept, creptAtFull, worstBeside, liftOffFeet, climbed);
    check(worstBeside < 25.0, "the rudder keys keep the centre line");
    check(liftOffFeet > 0.0 && liftOffFeet <= 1200.0, "it lifts off within 1,200 ft");
    check(liftOffFrame >= 0 && climbed > 200.0, "it climbs 200 ft and more in the minute after");
    check(plane->velocityWorld().y > 0.0, "it is still climbing");
    flown = true;
}

// The take-off is in the default log book, and "Log Book..." shows it as a trip's departure.
void checkTheLogBook() {
    CLogBook* book = eventManager ? eventManager->logBook() : nullptr;
    check(book && std::strcmp(book->fileName().text(), "Log Books\\Default.log") == 0,
          "the active log book is the default one");
    check(std::filesystem::exists("Log Books/Default.log"), "the default log book is on disk");
    if (!book) return;
    CEventList events;
    book->readEvents(events);
    bool logged = false;
    for (std::uint32_t i = 1; i <= events.count(); ++i) {
        const CEvent* event = events.at(i);
        const CEventInfo* airport = event->findInfo(makeTag("Anam"));
        logged = logged || (event->id == makeTag("Ltof") && event->text.length() == 0 && airport &&
                            std::strcmp(airport->text.text(), "ZYLVANE VALLEY") == 0);
    }
    check(logged, "the log book holds the take-off from ZYLVANE VALLEY");
    runMainMenuCommand(makeTag("logb"));
    CUILogBook* window = CUILogBookList::instance().find("Log Books\\Default.log");
    CTableList* table = window ? window->table() : nullptr;
    check(table && table->rowCount() == 1, "\"Log Book...\" shows one row");
    if (!table || table->rowCount() != 1) return;
    const char* expected[] = {"n/a", "n/a", "n/a", "ZYLVANE VALLEY", "n/a"};
    for (int column = 0; column < 5; ++column)
        check(std::strcmp(table->getCellText(0, column), expected[column]) == 0, "the row's departure is the field");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3) return;
    plane = dynamic_cast<CAirplane*>(userVehicle());
    wheels = plane ? dynamic_cast<CWheelManager*>(plane->wheelManager()) : nullptr;
    engines = plane ? dynamic_cast<CEngineManager*>(plane->engineManager()) : nullptr;
    if (plane && wheels && engines) {
        flyTheTakeoff();
        checkTheLogBook();
    } else
        check(false, "the default flight's user vehicle is the trainer with its wheels and engine");
    quitRequested = 1;
}

int takeOffByKeys() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(flown, "the take-off ran to its end");
    return run.failures;
}

TEST(KeyboardTakeoffWindow, TheKeysAloneStartTheEngineHoldTheBrakeKeepTheLineAndLiftTheTrainerOff) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(takeOffByKeys()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
