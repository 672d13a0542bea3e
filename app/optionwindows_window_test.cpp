// The option windows through the menu bar in the program's real window: Keys & Buttons,
// Cockpit, Tune Radios and About Zyl each open their window. In Keys & Buttons, whose first
// row ("About Zyl") is selected, Shift+F11 becomes that binding's key: the key file holds it
// after the program ends, and in the next run Shift+F11 opens the About window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/input/keys.h"
#include "core/sim/situation.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/keysetup.h"
#include "wincore/winmain.h"

namespace {

constexpr const char* kFolderVariable = "ZYL_OPTION_WINDOWS_FOLDER";
constexpr std::uint32_t kShiftF11 = 0x40057;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kOptions = 1, kHelp = 7;
constexpr int kKeysRow = 2, kCockpitRow = 5, kTuneRow = 6, kAboutRow = 0;

void chooseItem(const CUIMenu& bar, int menu, int row) {
    const int titleX = bar.titleLeft(menu) + 2;
    platform::testing::pushMotion(titleX, 5);
    platform::testing::pushClick(titleX, 5);
    const int x = bar.titleLeft(menu) + 20, y = bar.height + bar.menuAt(menu)->itemTop(row) + kGlyphRows / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

void pressShiftF11() {
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_F11, SDLK_F11);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
}

CComponent* windowOf(const char* id) { return desktop ? desktop->findById(makeTag(id)) : nullptr; }

std::uint32_t aboutKey() {
    const CZylKey* key = keyManager ? keyManager->findKeyById("who ") : nullptr;
    return key ? key->code() : 0;
}

// ---- the first run: the windows open, and Shift+F11 goes to "About Zyl" ----

void onFirstShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(aboutKey() == 0, "About Zyl starts without a key");
        chooseItem(*bar, kOptions, kKeysRow);
    } else if (f == 8) {
        auto* keys = dynamic_cast<CUIKeySetup*>(windowOf("keys"));
        check(keys != nullptr, "Keys & Buttons opens the key setup window");
        check(keys && keys->selectedRow == 1 && keys->keys.count() > 0 &&
                  keys->keys.at(1)->idValue() == makeTag("who "),
              "its first row, selected, is About Zyl");
        pressShiftF11();
    } else if (f == 12) {
        check(aboutKey() == kShiftF11, "Shift+F11 became About Zyl's key");
        check(windowOf("abot") == nullptr, "and opened nothing while the window took the keys");
        chooseItem(*bar, kOptions, kCockpitRow);
    } else if (f == 16) {
        check(windowOf("cock") != nullptr, "Cockpit... opens the cockpit options");
        chooseItem(*bar, kOptions, kTuneRow);
    } else if (f == 20) {
        check(windowOf("tune") != nullptr, "Tune Radios... opens the autotune window");
        chooseItem(*bar, kHelp, kAboutRow);
    } else if (f == 24) {
        check(windowOf("abot") != nullptr, "About Zyl opens the about window");
        quitRequested = 1;
    }
    if (f > 80) quitRequested = 1;  // a safety net
}

// ---- the second run: the key came back from the key file ----

void onSecondShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(aboutKey() == kShiftF11, "the key file gave About Zyl its Shift+F11");
        check(windowOf("abot") == nullptr, "no about window is open yet");
        pressShiftF11();
    } else if (f == 8) {
        check(windowOf("abot") != nullptr, "Shift+F11 opens the about window");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;
}

int flyIn(const std::string& folder, void (*trace)(const char*), int lastFrame) {
    ScopedCurrentFolder current(folder);
    if (const int failed = program_window::runProgram(trace)) return failed;
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= lastFrame, "the script ran to its end");
    return run.failures;
}

TEST(OptionWindowsWindow, MenuItemsOpenTheirWindowsAndAKeyGivenInKeySetupWorksAfterARestart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = program_window::sharedProgramFolder(kFolderVariable, "option_windows_program");
    EXPECT_EXIT(std::_Exit(flyIn(folder, onFirstShell, 24)), ::testing::ExitedWithCode(0), "");
    std::ifstream keyFile(std::filesystem::path(folder) / "system" / "default.key", std::ios::binary);
    const std::string keys((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());
    const std::size_t about = keys.find("who ");
    EXPECT_NE(about, std::string::npos);
    EXPECT_NE(keys.find("262231", about), std::string::npos) << "the key file holds Shift+F11 for About Zyl";
    EXPECT_EXIT(std::_Exit(flyIn(folder, onSecondShell, 8)), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
