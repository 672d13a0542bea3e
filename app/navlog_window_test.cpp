// The nav log in the program's real window: chosen from the Navigation menu it lists the
// default flight's plan, the current waypoint marked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/navlog.h"
#include "wincore/winmain.h"

namespace {

// Shared by the shell callback, which counts frames and records checks in it, and by openNavLog,
// which reads the failures once the run is over.
program_window::SWindowRun navLogRun;

// The bar's index of the menu of the id, -1 without one.
int menuIndexOf(const CUIMenu& bar, const char* id) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag(id)) return i;
    return -1;
}

constexpr int kNavLogRow = 1;  // under the flight planner

// Plays the test as a script, one step per frame counted from flightFrame. The gaps between steps
// 3, 5 and 8 leave the program frames in which to act on the pushed input before the next step
// relies on it.
void onNavLogShell(const char* what) {
    if (!navLogRun.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || navLogRun.flightFrame < 0) return;
    const int menu = menuIndexOf(*bar, "plan");
    switch (navLogRun.frame - navLogRun.flightFrame) {
        case 3:
            navLogRun.check(menu >= 0, "the bar has the Navigation menu");
            if (menu >= 0) platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
            break;
        case 5: {
            if (menu < 0) break;
            const int x = bar->titleLeft(menu) + 20;
            // The item's top is taken from below the bar, so the bar's height is added; half a
            // glyph row more puts the click inside the item's text instead of on its edge.
            const int y = bar->height + bar->menuAt(menu)->itemTop(kNavLogRow) + kGlyphRows / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
            break;
        }
        case 8: {
            auto* log = dynamic_cast<CUINavLog*>(desktop->findById(makeTag("navl")));
            navLogRun.check(log != nullptr, "Navigation Log opens the nav log");
            CTableList* list = log ? log->table() : nullptr;
            navLogRun.check(list && list->rowCount() == 5, "a row for each of the plan's five waypoints");
            // A failed check only records and the script goes on, so the row count is tested again
            // before any cell is read.
            if (list && list->rowCount() == 5) {
                navLogRun.check(std::string(list->getCellText(0, 0)) == "X", "the first waypoint is passed");
                navLogRun.check(std::string(list->getCellText(4, 0)).empty(), "the last one is still to come");
                for (int row = 0; row < 5; ++row)
                    navLogRun.check(list->getCellText(row, 1)[0] != 0, "every waypoint has its name");
            }
            quitRequested = 1;
            break;
        }
        default:
            // Ends a run that got past step 8 without quitting: with flightFrame at 100, frame 141
            // fails the test instead of leaving the window open for good.
            if (navLogRun.frame - navLogRun.flightFrame > 40) {
                navLogRun.check(false, "the script ran");
                quitRequested = 1;
            }
            break;
    }
}

int openNavLog() {
    // A nonzero result from the run itself is passed on as it is; otherwise the count of failed
    // checks becomes the exit code, so 0 means success either way.
    if (const int failed = program_window::runDefaultFlight(onNavLogShell)) return failed;
    return navLogRun.failures;
}

TEST(NavLogWindow, TheMenuOpensTheDefaultPlansLog) {
    // The threadsafe style starts the test binary afresh for the child process, so the program's
    // globals begin in their initial state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openNavLog()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
