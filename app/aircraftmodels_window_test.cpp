// The aircraft model editor in the program's window: the intro's Aircraft Models opens its
// menu, drawn over the intro's screen, and Esc goes back to the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/intro_click.h"
#include "app/testing/program_window.h"
#include "support/tag.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

program_window::CIntroRecordingDisplay display;

program_window::SIntroVisit visit;
bool menuSeen = false;

// Pixels of the frame's band that differ from the intro's and are not black.
int litAndChanged(int y0, int y1) {
    if (display.last.size() != display.intro.size() || display.last.empty()) return -1;
    int count = 0;
    for (int y = y0; y < std::min(display.height, y1); ++y)
        for (int x = 0; x < std::min(display.width, 200); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * display.width + x;
            count += (display.last[i] & 0xFFFFFF) != 0 && display.last[i] != display.intro[i];
        }
    return count;
}

// The menu waits for a key: its screen is checked once, then Esc leaves it.
void typeNext() {
    if (keyboardEnabled || visit.left) return;  // the intro's keys, or the menu is over
    if (!menuSeen) {
        menuSeen = true;
        run.check(litAndChanged(22, 33) > 20, "the menu's first line is drawn");
        run.check(litAndChanged(165, 176) > 20, "the current model's line is drawn");
    }
    pushKey(27);
}

void onShell(const char* what) { visit.follow(run, what, makeTag("keyf"), "the intro has its Aircraft Models button"); }

int openAndLeave() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    if (const int failed = program_window::runFromIntro(display, typeNext, onShell)) return failed;
    run.check(menuSeen, "the menu opened");
    run.check(visit.left, "Esc went back to the intro");
    return run.failures;
}

TEST(AircraftModelsWindow, TheIntrosAircraftModelsOpensTheEditorMenuAndEscLeavesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openAndLeave()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
