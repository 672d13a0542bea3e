// The scenery editor's placing windows in the program's window: Ctrl+E starts the editor, the
// action window's Tower and Vehicle buttons open their windows, and Ctrl+E again leaves the
// editor with every window of it closed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/situation.h"
#include "editor/actionwindow.h"
#include "editor/placevehicle.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun placeRun;
// Set only by the last step, so that a run which ends early cannot pass for a finished one.
bool placeScriptDone = false;

// Control goes down before E and comes up after it. Left down, it would still be held during the
// clicks that follow.
void pressControlE() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_E, SDLK_e);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// A press now and its release at the next frame, as a user's click comes.
int releaseFrame = -1, releaseX = 0, releaseY = 0;

// Presses the middle of an action window button: one at 100 and 40 wide is pressed at 120. A
// missing window or button is recorded as a failure and nothing is pressed.
void clickAction(const char* id) {
    CComponent* button = gSEActionWindow ? gSEActionWindow->findById(makeTag(id)) : nullptr;
    placeRun.check(button != nullptr, "the action window has the button");
    if (!button) return;
    releaseX = button->absX() + button->width / 2;
    releaseY = button->absY() + button->height / 2;
    platform::testing::pushMotion(releaseX, releaseY);
    platform::testing::pushMouseButton(releaseX, releaseY, true);
    // There is room for one pending release only, so a second click must not start before the next
    // frame. The steps lie three frames apart, which leaves time for it.
    releaseFrame = placeRun.frame + 1;
}

// The position was stored at the press, so the release lands on the same point even if the button
// has moved or gone since. Afterwards -1 marks that nothing is pending.
void releaseWhenDue() {
    if (placeRun.frame != releaseFrame) return;
    platform::testing::pushMouseButton(releaseX, releaseY, false);
    releaseFrame = -1;
}

// The desktop's windows built from a template's id.
int windowsOf(const char* id) {
    // Counts direct children of the desktop, which must exist by now.
    int count = 0;
    for (CComponent* child : desktop->children()) count += child->id == makeTag(id);
    return count;
}

// Frames since the flight began. Each step checks what the previous one caused, so their order
// matters as well as the gaps.
enum { kStart = 3, kTower = 6, kVehicle = 9, kLeave = 12, kLeft = 15 };

void onPlaceShell(const char* what) {
    if (!placeRun.followShell(what) || !placeRun.flightBegun()) return;
    // Comes before the steps, so a release that is due enters the queue ahead of any new input
    // from this frame.
    releaseWhenDue();
    switch (placeRun.frame - placeRun.flightFrame) {
        case kStart: pressControlE(); break;
        case kTower:
            placeRun.check(situation->isSceneryEditorActive() && gSEActionWindow, "Ctrl+E starts the editor");
            clickAction("towr");
            break;
        case kVehicle:
            // If the window is missing, the failure is recorded, the move is skipped and the
            // Vehicle button is still tried.
            placeRun.check(gSEPlaceTowerWindow != nullptr, "Tower opens the place-tower window");
            // Moved aside, as a user would, so that the action window's next button shows.
            if (gSEPlaceTowerWindow)
                gSEPlaceTowerWindow->setPosition(desktop->width - gSEPlaceTowerWindow->width,
                                                 desktop->height - gSEPlaceTowerWindow->height);
            clickAction("vehi");
            break;
        case kLeave:
            placeRun.check(gSEPlaceVehicleWindow != nullptr, "Vehicle opens the place-vehicle window");
            // Both windows have to be open at this point, otherwise finding them closed at the
            // last step would prove nothing about leaving the editor.
            placeRun.check(gSEPlaceTowerWindow != nullptr, "the place-tower window is still open");
            pressControlE();
            break;
        case kLeft: {
            placeRun.check(!situation->isSceneryEditorActive(), "Ctrl+E again leaves the editor");
            placeRun.check(gSEActionWindow == nullptr, "the action window closes");
            // The global pointer and the desktop's children are both tested, since a cleared
            // pointer alone would not show that the window has left the desktop.
            placeRun.check(gSEPlaceTowerWindow == nullptr && windowsOf("sptw") == 0, "the place-tower window closes");
            placeRun.check(gSEPlaceVehicleWindow == nullptr && windowsOf("spvh") == 0,
                           "the place-vehicle window closes");
            placeScriptDone = true;
            quitRequested = 1;
            break;
        }
        default: break;
    }
    if (placeRun.frame - placeRun.flightFrame > 60) quitRequested = 1;
}

int openAndLeave() {
    program_window::runFlightScript(placeRun, onPlaceShell, kLeft);
    // Counted as a failure before the total is read, so a script that stopped short fails the
    // test.
    placeRun.check(placeScriptDone, "the script ran to its end");
    return placeRun.failures;
}

TEST(EditorPlaceWindows, LeavingTheEditorClosesItsPlaceTowerAndPlaceVehicleWindows) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openAndLeave()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
