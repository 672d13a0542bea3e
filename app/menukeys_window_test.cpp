// The menus and the window keys in the program's real window: with one menu open a click on
// another title opens that one, whether the pointer moved over it first or not, and Escape
// closes the open menu; the Directory window, opened from its item with its search field
// focused, closes with Ctrl+W; Ctrl+U opens the UI editor and Alt+T the theme chooser. SDL input
// goes through the window procedure and the key sets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/themechooser.h"
#include "ui/windows/uieditor.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

int titleX(const CUIMenu& bar, int menu) { return bar.titleLeft(menu) + 2; }

// The pointer comes to the title and clicks, as a user's does.
void clickTitle(const CUIMenu& bar, int menu) {
    platform::testing::pushMotion(titleX(bar, menu), 5);
    platform::testing::pushClick(titleX(bar, menu), 5);
}

void clickItem(const CUIMenu& bar, int menu, int row) {
    const int x = bar.titleLeft(menu) + 20, y = bar.height + bar.menuAt(menu)->itemTop(row) + kGlyphRows / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

// The bar's menus that show.
int openMenus(const CUIMenu& bar) {
    int shown = 0;
    for (int i = 0; i < bar.menuCount(); ++i) shown += bar.menuAt(i)->isVisible() ? 1 : 0;
    return shown;
}

bool onlyOpen(const CUIMenu& bar, int menu) { return openMenus(bar) == 1 && bar.menuAt(menu)->isVisible(); }

constexpr int kFlight = 0, kOptions = 1, kSim = 2, kNavigation = 3;
constexpr int kDirectoryRow = 4;

CComponent* directory() { return desktop ? desktop->findById(makeTag("wdir")) : nullptr; }

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(bar->menuCount() > kNavigation, "the bar has its menus");
        clickTitle(*bar, kFlight);
    } else if (f == 6) {
        check(onlyOpen(*bar, kFlight), "a click on a title opens its menu");
        clickTitle(*bar, kOptions);
    } else if (f == 9) {
        check(onlyOpen(*bar, kOptions), "a click on the next title opens that menu at once");
        // Straight onto a title, without a move first.
        platform::testing::pushClick(titleX(*bar, kSim), 5);
    } else if (f == 12) {
        check(onlyOpen(*bar, kSim), "and so does a click with no move before it");
        platform::testing::pushKeyPress(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    } else if (f == 15) {
        check(openMenus(*bar) == 0, "Escape closes the open menu");
        check(bar->isShown(), "and leaves the bar");
        check(quitRequested == 0, "without ending the flight");
        clickTitle(*bar, kNavigation);
        clickItem(*bar, kNavigation, kDirectoryRow);
    } else if (f == 18) {
        check(directory() != nullptr, "the item opens the Directory window");
        check(dynamic_cast<CTextField*>(keyboardFocus.get()) != nullptr, "with a text field of it focused");
        platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        platform::testing::pushKeyPress(SDL_SCANCODE_W, SDLK_w);
        platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    } else if (f == 21) {
        CComponent* window = directory();
        check(!window || !window->isVisible(), "Ctrl+W closes the Directory window");
        // ---- the UI editor and the theme chooser ----
        platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        platform::testing::pushKeyPress(SDL_SCANCODE_U, SDLK_u);
        platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    } else if (f == 24) {
        check(CUIEditor::instance && CUIEditor::instance->isVisible(), "Ctrl+U opens the UI editor");
        check(CUIEditor::instance && CUIEditor::instance->findById(makeTag("butn")), "with its palette");
        platform::testing::pushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
        platform::testing::pushKeyPress(SDL_SCANCODE_T, SDLK_t);
        platform::testing::pushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    } else if (f == 27) {
        CUIThemeManager* chooser = CUIThemeManager::instance;
        check(chooser && chooser->isVisible(), "Alt+T opens the theme chooser");
        check(chooser && chooser->findById(makeTag("list")), "laid out from its template");
        // ---- end of the UI editor and the theme chooser ----
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

TEST(MenuKeysWindow, ClicksSwitchMenusEscapeClosesThemAndCtrlWClosesTheDirectory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, 27)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
