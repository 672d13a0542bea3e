// The menu bar in the program's real window: SDL input in, the presented frame read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/uimenu.h"
#include "core/sim/situation.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "platform/window.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

int failures = 0;
int frame = 0;
int flights = 0;
int frameOfSecondFlight = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed at frame %d: %s\n", frame, what);
    ++failures;
}

std::uint32_t presentedPixel(int x, int y) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::readPresentedFrame(mainWindow, pixels, width, height) || x >= width || y >= height) return 0xDEAD;
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

// The centre of item `row` of the open menu `menu`.
void clickItem(const CUIMenu& bar, int menu, int row) {
    platform::testing::pushClick(bar.titleLeft(menu) + 20,
                                 CMenuBar::kBarHeight + 2 + row * CMenuBar::kRowHeight + CMenuBar::kRowHeight / 2);
}

void clickTitle(const CUIMenu& bar, int menu) { platform::testing::pushClick(bar.titleLeft(menu) + 2, 5); }

void pressSpace() {
    platform::testing::pushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    platform::testing::pushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
}

// The script of the flight, a step every few frames so the input is pumped and drawn.
void onShell(const char* what) {
    const std::string event = what;
    if (event == "flight") {
        ++flights;
        if (flights == 2) frameOfSecondFlight = frame;
    }
    if (event != "frame") return;
    ++frame;
    CUIMenu* bar = currentMenuBar;
    if (!bar) return;
    switch (frame) {
        case 3:
            check(bar->isShown(), "the bar is shown for the flight");
            check(presentedPixel(639, 0) == 0x7F7F7F, "the bar's grey across the top");
            clickTitle(*bar, 0);
            break;
        case 6:
            check(bar->openMenu == 0, "a click on the title opens its menu");
            check(presentedPixel(bar->titleLeft(0) - 1, CMenuBar::kBarHeight + 3) == 0xCCCCCC, "the menu is drawn");
            clickItem(*bar, 0, 4);  // Quit
            break;
        case 9:
            check(bar->quitDialog != nullptr, "the item ran the quit binding");
            check(bar->openMenu == -1, "the menu closed");
            clickTitle(*bar, 0);
            clickItem(*bar, 0, 4);
            break;
        case 12:
            check(COKCancel::openCount == 1, "quit twice gives one question");
            check(bar->quitDialog && bar->quitDialog->raised == 1, "the question comes to the front");
            if (bar->quitDialog) bar->quitDialog->cancel();
            pressSpace();  // the key of the menu bar's toggle
            break;
        case 15:
            check(!bar->isShown(), "the menu key hides the bar");
            pressSpace();
            break;
        case 18:
            check(bar->isShown(), "the menu key shows the bar again");
            clickTitle(*bar, 2);
            clickItem(*bar, 2, 0);  // Pause
            break;
        case 21:
            check(situation && situation->isPaused(), "the item paused through the situation's binding");
            check(bar->findItem(makeTag("paus")) && bar->findItem(makeTag("paus"))->checked, "its check follows");
            clickTitle(*bar, 2);
            clickItem(*bar, 2, 0);
            break;
        case 24:
            check(situation && !situation->isPaused(), "chosen again it resumes");
            check(bar->findItem(makeTag("paus")) && !bar->findItem(makeTag("paus"))->checked, "unchecked");
            clickTitle(*bar, 0);
            clickItem(*bar, 0, 3);  // Return to Intro
            break;
        default:
            if (frame == 36) check(false, "the return to the intro ended the flight");
            if (flights == 2 && frame == frameOfSecondFlight + 3) {
                check(COKCancel::openCount == 0, "no question left");
                bar->quitCommand();
                if (bar->quitDialog) bar->quitDialog->ok();
            }
            if (frame > 60) quitRequested = 1;  // a safety net
            break;
    }
}

int flyWithTheMenuBar() {
    TempFolder folder;
    for (const char* sub : {"data", "system", "art", "world", "UI", "models"})
        std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder / sub,
                              std::filesystem::copy_options::recursive);
    ScopedCurrentFolder inFolder(folder.path());
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!platform::initVideo()) return 100;
    mainWindow = platform::createWindow("Zylvane", windowProc);
    if (!mainWindow) return 101;
    platform::showWindow(mainWindow);
    appActive = 1;
    appInactive = 0;

    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    check(flights == 2, "debg returned to the intro, which started the default flight again");
    check(quitRequested == 1, "the confirmed question quits");
    shutDown();
    check(std::filesystem::exists(std::filesystem::path(folder.path()) / "system" / "zyl.ini"), "the settings written");
    return failures;
}

TEST(MenuBarWindow, TitlesItemsKeysAndTheQuitQuestionInTheProgramsWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyWithTheMenuBar()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
