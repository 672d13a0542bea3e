// The debug windows in the program's real window: Control+D, typed as SDL input, opens the
// simulation debug window with the trainer's engines in its engine popup; a click on its
// Vehicle button opens the trainer's "Airplane Data" window, whose text follows the flight.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/uiobject.h"
#include "ui/windows/debugwindows.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

void pressControlD() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_D, SDLK_d);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

std::string labelText() {
    CDebugDisplay* window = CDebugVehicle::open;
    char text[2048] = {};
    return window && window->label() ? window->label()->getText(text, sizeof text) : "";
}

// The frames of the flight at which the run acts, counted from its start.
enum : int { kOpen = 3, kLook = 6, kShown = 9, kDone = 12 };

void lookAtDebugWindow() {
    CDebugSim* sim = CDebugSim::open;
    check(sim != nullptr, "Control+D opens the simulation debug window");
    if (!sim) return;
    auto* engines = dynamic_cast<CPBGPopupMenu*>(sim->findById(makeTag("ngns")));
    CComponentMenu* items = engines ? engines->getMenu() : nullptr;
    check(items && items->itemCount() >= 4 && engines->isEnabled(),
          "its engine popup lists All, Manager, the trainer's engine and Close");
    if (const CComponent* button = sim->findById(makeTag("vehi")))
        platform::testing::pushClick(button->absX() + button->width / 2, button->absY() + button->height / 2);
}

void lookAtVehicleWindow() {
    check(CDebugVehicle::open != nullptr, "the Vehicle button opens the vehicle window");
    char title[64] = {};
    if (CDebugVehicle::open) CDebugVehicle::open->getText(title, sizeof title);
    check(std::string(title) == "Airplane Data", "the trainer's window is titled as an airplane's");
    const std::string text = labelText();
    check(text.find("KAS: ") != std::string::npos && text.find("-- R2A (") != std::string::npos,
          "it shows the trainer's lines, the airplane's last");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == kOpen) {
        check(CDebugSim::open == nullptr, "no debug window before the key");
        pressControlD();
    }
    if (step == kLook) lookAtDebugWindow();
    if (step == kShown) lookAtVehicleWindow();
    if (step == kDone) quitRequested = 1;
}

int openDebugWindows() { return program_window::runFlightScript(run, onShell, kDone); }

TEST(DebugWindowsWindow, ControlDOpensTheSimulationDebugWindowAndItsVehicleWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openDebugWindows()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
