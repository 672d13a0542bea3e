// The option windows through the menu bar in the program's real window: Keys & Buttons,
// Cockpit, Tune Radios, About Zyl, Sound, Setup Axes, Test Controls, Realism, Scenery, Startup
// and Teleport each open their window. In Keys & Buttons, whose first row ("About Zyl") is
// selected, Shift+F11 becomes that binding's key: the key file holds it after the program ends,
// and in the next run Shift+F11 opens the About window. OK in Realism, its mixture box ticked,
// leaves autoMixture=0 in the settings file; latitude minutes of 13 typed into Teleport move
// the trainer 10' north, and the flight saved afterwards holds the new place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/input/keys.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/enginecontrol.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/dialogs.h"
#include "ui/windows/joystickwindows.h"
#include "ui/windows/keysetup.h"
#include "ui/windows/optiondialogs.h"
#include "ui/windows/situationfiles.h"
#include "ui/windows/teleport.h"
#include "wincore/winmain.h"

namespace {

// Names the environment variable through which the test and the child processes it starts agree on
// one program folder.
constexpr const char* kFolderVariable = "ZYL_OPTION_WINDOWS_FOLDER";
// In decimal this is 262231, the form the test looks for in the key file.
constexpr std::uint32_t kShiftF11 = 0x40057;

// Shared by the frame callbacks, which are plain functions and can carry no state of their own.
// Failed checks add up in it and become the exit code.
program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// Menus and rows are given by position, counted from 0, so an entry added or moved in the menu bar
// shifts these numbers.
constexpr int kFlight = 0, kOptions = 1, kSim = 2, kHelp = 7;
constexpr int kKeysRow = 2, kCockpitRow = 5, kTuneRow = 6, kAboutRow = 0;
constexpr int kSoundRow = 1, kAxesRow = 3, kTestRow = 4, kRealismRow = 7, kSceneryRow = 8, kStartupRow = 11;
constexpr int kTeleportRow = 3, kSaveAsRow = 2;
// The frame of the last step, counted from the start of the flight.
constexpr int kLastFrame = 96;
// In seconds of arc. Taken just before the teleport, then used to measure the move and to work out
// the place expected in the saved file.
double latitudeBefore = 0;

// Clicks the menu's title, then the middle of the row's text in the menu hanging below the bar.
// The input is only queued here, so callers look for the result some frames later.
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

// Null both without a desktop and when no window has the id, so it also serves to check that a
// window is not open.
CComponent* windowOf(const char* id) { return desktop ? desktop->findById(makeTag(id)) : nullptr; }

// The control of the id inside the window (a window may have the id of one of its buttons).
const CComponent* controlOf(CContainer& window, const char* id) {
    for (int i = 0; i < window.childCount(); ++i)
        if (const CComponent* found = window.childAt(i)->findById(makeTag(id))) return found;
    return nullptr;
}

// Clicks the control's centre, or a point fromRight pixels in from its right edge. For a control
// at x 100 and 60 wide, the default clicks at 130 and fromRight 3 at 157. If the control is not
// found nothing is clicked, and the check of a later step shows it.
void clickChild(CContainer& window, const char* id, int fromRight = -1) {
    if (const CComponent* c = controlOf(window, id)) {
        const int x = fromRight < 0 ? c->absX() + c->width / 2 : c->absX() + c->width - fromRight;
        platform::testing::pushClick(x, c->absY() + c->height / 2);
    }
}

bool noDevicesAlertShown() {
    char text[256];
    // Only an alert whose message begins with these words counts; another alert does not excuse a
    // missing test window.
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child))
            if (std::string(alert->getChildText(makeTag("mesg"), text, sizeof text)).find("No devices found") == 0)
                return true;
    return false;
}

std::string fieldText(CContainer& window, const char* id) {
    // Zeroed first, so the result is an empty string if nothing is written.
    char text[64] = {};
    window.getChildText(makeTag(id), text, sizeof text);
    return text;
}

// After the Help menu: the Options dialogs, then Teleport and a saved flight.
void optionDialogSteps(CUIMenu& bar, int f) {
    // Each step checks what the previous step's input did and then queues the next input. The gaps
    // between the frame numbers give the program time to handle the clicks and open its windows,
    // so a step moved closer to the one before may look too early.
    CVehicle* user = userVehicle();
    if (f == 24) {
        chooseItem(bar, kOptions, kSoundRow);
    } else if (f == 28) {
        check(program_window::windowOnDesktop<CUISound>() != nullptr, "Sound... opens the sound options");
        chooseItem(bar, kOptions, kAxesRow);
    } else if (f == 32) {
        check(program_window::windowOnDesktop<CUISetupAxes>() != nullptr, "Setup Axes... opens the axis assignment window");
        chooseItem(bar, kOptions, kTestRow);
    } else if (f == 36) {
        // The result depends on the machine: with no controller attached, the alert is the right
        // answer.
        check(program_window::windowOnDesktop<CUITestControls>() != nullptr || noDevicesAlertShown(),
              "Test Controls... opens the test window, or says there is no controller");
        chooseItem(bar, kOptions, kRealismRow);
    } else if (f == 40) {
        CUIRealism* realism = program_window::windowOnDesktop<CUIRealism>();
        check(realism && realism->getChildValue(makeTag("mixt")) == 0, "Realism... opens with the mixture box clear");
        if (realism) clickChild(*realism, "mixt");
    } else if (f == 42) {
        CUIRealism* realism = program_window::windowOnDesktop<CUIRealism>();
        check(realism && realism->getChildValue(makeTag("mixt")) == 1, "a click ticks the mixture box");
        if (realism) clickChild(*realism, "butn");
    } else if (f == 44) {
        // The box is the reverse of the setting: ticked (1) leaves autoMixture at 0.
        check(program_window::windowOnDesktop<CUIRealism>() == nullptr && autoMixture == 0,
              "OK in Realism turns the automatic mixture off");
        chooseItem(bar, kOptions, kSceneryRow);
    } else if (f == 48) {
        check(program_window::windowOnDesktop<CUIScenery>() != nullptr, "Scenery... opens the scenery options");
        chooseItem(bar, kOptions, kStartupRow);
    } else if (f == 52) {
        check(program_window::windowOnDesktop<CStartupOptions>() != nullptr, "Startup... opens the start-up options");
        chooseItem(bar, kSim, kTeleportRow);
    } else if (f == 56) {
        CUITeleportLatLon* teleport = program_window::windowOnDesktop<CUITeleportLatLon>();
        // The later numbers rest on this 3: typing 13 in its place is a move of 10 minutes.
        check(teleport && user && fieldText(*teleport, "latm") == "3", "Teleport... shows the trainer's minutes");
        if (user) latitudeBefore = user->position().latitude;
        // Clicks near the right edge to put the caret after the text, so that the Backspaces that
        // follow have something to delete.
        if (teleport) clickChild(*teleport, "latm", 3);
    } else if (f == 58) {
        // More Backspaces than the single digit needs, so the field is empty before 13 is typed.
        for (int i = 0; i < 4; ++i) platform::testing::pushTypedKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr);
        platform::testing::pushTypedKey(SDL_SCANCODE_1, SDLK_1, "1");
        platform::testing::pushTypedKey(SDL_SCANCODE_3, SDLK_3, "3");
    } else if (f == 62) {
        CUITeleportLatLon* teleport = program_window::windowOnDesktop<CUITeleportLatLon>();
        check(teleport && fieldText(*teleport, "latm") == "13", "13 typed into the latitude minutes");
        if (teleport) clickChild(*teleport, "goto");
    } else if (f == 74) {
        check(program_window::windowOnDesktop<CUITeleportLatLon>() == nullptr, "the teleport window closes after the move");
        const double moved = user ? user->position().latitude - latitudeBefore : 0;
        // Ten minutes are 600 seconds of arc; one second either way is allowed for rounding.
        check(moved > 599 && moved < 601, "the trainer moved 10' north");
        chooseItem(bar, kFlight, kSaveAsRow);
    } else if (f == 80) {
        CSaveSituation* save = program_window::windowOnDesktop<CSaveSituation>();
        check(save != nullptr, "Save Scenario As opens its dialog");
        if (save) {
            // The name is set directly, not typed, and the dialog turns it into Moved.SIT, which
            // the last step reads.
            save->findById(makeTag("name"))->setText("Moved");
            clickChild(*save, "butn");
        }
    } else if (f == kLastFrame) {
        // A relative path works because flyIn has made the program folder the current one.
        std::ifstream in("Saved Simulations/Moved.SIT", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The old degrees still hold, as 3 + 10 minutes do not reach 60. From 33 degrees 3
        // minutes, 118980 / 3600 is cut to 33 and the text sought is "33 13'".
        const std::string place = std::to_string(static_cast<int>(latitudeBefore / 3600)) + " 13'";
        check(text.find(place) != std::string::npos, "the saved flight holds the teleported place");
        quitRequested = 1;
    }
}

// Gives 0 when there is no key manager, no such binding, or a binding without a key.
std::uint32_t aboutKey() {
    const CZylKey* key = keyManager ? keyManager->findKeyById("who ") : nullptr;
    return key ? key->code() : 0;
}

// ---- the first run: the windows open, and Shift+F11 goes to "About Zyl" ----

void onFirstShell(const char* what) {
    // Nothing happens until the flight has begun, and frames are counted from there, so a slow
    // start does not shift the script.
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
        // Rows count from 1 here, unlike the menu rows above, so the selected row 1 is keys.at(1).
        check(keys && keys->selectedRow == 1 && keys->keys.count() > 0 &&
                  keys->keys.at(1)->idValue() == makeTag("who "),
              "its first row, selected, is About Zyl");
        // Pressed while the key setup window is open, so the window takes the keys as a new
        // binding instead of the program acting on them.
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
    }
    // Frame 24 is handled twice: the About check above, then the first step of the option dialogs.
    if (f >= 24) optionDialogSteps(*bar, f);
    // Ends the run at frame 137 if the last step did not, so that a failing script cannot leave
    // the program running for good.
    if (f > kLastFrame + 40) quitRequested = 1;  // a safety net
}

// ---- the second run: the key came back from the key file ----

void onSecondShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(aboutKey() == kShiftF11, "the key file gave About Zyl its Shift+F11");
        check(windowOf("abot") == nullptr, "no about window is open yet");
        // The same keys as in the first run, but now no key setup window is open to take them, so
        // they must act as the binding.
        pressShiftF11();
    } else if (f == 8) {
        check(windowOf("abot") != nullptr, "Shift+F11 opens the about window");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;
}

// Returns the child's exit code: the program's own failure if there is one, otherwise the number
// of failed checks. The folder is changed before the program starts, so its relative paths lead
// there.
int flyIn(const std::string& folder, void (*trace)(const char*), int lastFrame) {
    ScopedCurrentFolder current(folder);
    if (const int failed = program_window::runProgram(trace)) return failed;
    // Without this, a program that ended before the flight or halfway through the script would
    // pass, since the steps it missed would have reported nothing.
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= lastFrame, "the script ran to its end");
    return run.failures;
}

TEST(OptionWindowsWindow, MenuItemsOpenTheirWindowsAndAKeyGivenInKeySetupWorksAfterARestart) {
    // In this style each EXPECT_EXIT starts the test binary afresh and runs this body again up to
    // that statement, so the lines in between must also work in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = program_window::sharedProgramFolder(kFolderVariable, "option_windows_program");
    // Made before the first run, which saves a flight there. A folder that already exists is no
    // error, so the repeat in the child does no harm.
    std::filesystem::create_directories(std::filesystem::path(folder) / "Saved Simulations");
    EXPECT_EXIT(std::_Exit(flyIn(folder, onFirstShell, kLastFrame)), ::testing::ExitedWithCode(0), "");
    std::ifstream settingsFile(std::filesystem::path(folder) / "system" / "zyl.ini", std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(settingsFile)), std::istreambuf_iterator<char>());
    // The leading line break keeps the search from matching the end of a longer name. The text
    // sought is 13 characters long, so the value stands at offset 13 and the character after it at
    // 14.
    const std::size_t mixture = settings.find("\nautoMixture=");
    ASSERT_NE(mixture, std::string::npos);
    ASSERT_LT(mixture + 14, settings.size());
    EXPECT_EQ(settings[mixture + 13], '0') << "Realism's OK leaves autoMixture=0";
    // A line break right after the digit shows that the value is 0 and not just a number starting
    // with 0.
    EXPECT_TRUE(settings[mixture + 14] == '\r' || settings[mixture + 14] == '\n');
    std::ifstream keyFile(std::filesystem::path(folder) / "system" / "default.key", std::ios::binary);
    const std::string keys((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());
    const std::size_t about = keys.find("who ");
    EXPECT_NE(about, std::string::npos);
    // If "who " was not found, this search starts at npos and fails as well.
    EXPECT_NE(keys.find("262231", about), std::string::npos) << "the key file holds Shift+F11 for About Zyl";
    // A new process in the same folder, so the binding can only come from the key file. Its script
    // ends at frame 8.
    EXPECT_EXIT(std::_Exit(flyIn(folder, onSecondShell, 8)), ::testing::ExitedWithCode(0), "");
    // Only now, as both children needed the variable to find the folder.
    unsetenv(kFolderVariable);
    std::error_code ignored;
    // With an error code passed in, a folder that cannot be removed throws nothing and does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
