// The sample plug-in in the program's real window: once it has parked its trainer its ramp log
// holds the tail, the trainer's place and its distance, 250 ft by the default offset that
// zyl.ini then holds; Ctrl+T shows the plug-in task window with the
// sample's row; Ctrl+Shift+K shows the ramp card, its view drawn by the plug-in on its own
// ground; a click on the card plays its ping through SDL's disk audio.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/situation.h"
#include "platform/testing/sdl_input.h"
#include "sdk/dlltaskwindow.h"
#include "sdk/sdkwindow.h"
#include "support/tag.h"
#include "ui/toolkit/dllview.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

std::string audioFile;

using program_window::fileText;

void pressWith(SDL_Scancode scancode, SDL_Keycode sym, bool shift) {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    if (shift) platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(scancode, sym);
    if (shift) platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

void checkRampLog() {
    const std::string log = fileText("modules/pc/zylramp.txt");
    const std::size_t tail = log.find("<tail>");
    check(tail != std::string::npos && log.find("N462ZH", tail) != std::string::npos, "the ramp log names N462ZH");
    const std::size_t place = log.find("<posn>");
    check(place != std::string::npos, "the ramp log holds the trainer's position");
    double latitude = 0, longitude = 0, altitude = 0;
    if (place != std::string::npos)
        std::sscanf(log.c_str() + place + 6, " %lf,%lf,%lf", &latitude, &longitude, &altitude);
    check(latitude != 0.0 && longitude != 0.0, "the position is the trainer's, not zero");
    // the altimeter's reading came through the sample's data block
    const std::size_t alti = log.find("<alti>");
    float reading = 0.0f;
    if (alti != std::string::npos) std::sscanf(log.c_str() + alti + 6, " %f", &reading);
    check(reading > 0.0f, "the ramp log holds the altimeter's reading from the data block");
    // zyl.ini had no "ZylRamp" section: the default offset is used and written back
    const std::size_t dist = log.find("<dist>");
    float feet = 0.0f;
    if (dist != std::string::npos) std::sscanf(log.c_str() + dist + 6, " %f", &feet);
    std::fprintf(stderr, "the ramp trainer is %.1f ft from the user\n", feet);
    check(std::fabs(feet - 250.0f) <= 5.0f, "the ramp log's distance of the trainer is 250 ft");
    const std::string ini = fileText("system/zyl.ini");
    const std::size_t section = ini.find("[ZylRamp]");
    check(section != std::string::npos && ini.find("offsetFeet=250", section) != std::string::npos,
          "zyl.ini gains offsetFeet=250 in its ZylRamp section");
}

void checkTaskWindow() {
    CDLLTaskWindow* window = findTaskWindow();
    check(window != nullptr, "Ctrl+T shows the task window");
    if (!window || !window->pluginList) return;
    bool found = false;
    for (int row = 0; row < window->pluginList->rowCount(); ++row)
        found = found || (std::string(window->pluginList->getCellText(row, 0)) == "Zylvane ramp sample" &&
                          std::string(window->pluginList->getCellText(row, 1)) == "1.0");
    check(found, "the task window lists the ramp sample, version 1.0");
}

CZylDLLView* rampView() {
    CZylSDKWindow* card = findDesktopWindow<CZylSDKWindow>(makeTag("zrmc"));
    return card ? dynamic_cast<CZylDLLView*>(card->findById(makeTag("zrmp"))) : nullptr;
}

std::size_t clickedAt = 0;

// The frame the window presented last holds the card as the desktop drew it.
void checkCardAndClick() {
    CZylDLLView* view = rampView();
    check(view != nullptr && view->view() != nullptr, "Ctrl+Shift+K shows the ramp card with the plug-in's view");
    if (!view) return;
    program_window::SPresentedFrame shown;
    check(shown.read(), "the window's frame reads back");
    check(shown.at(view->absX() + view->width - 3, view->absY() + view->height - 3) == 0x183868,
          "the card's view is drawn on its ground");
    clickedAt = std::filesystem::exists(audioFile) ? std::filesystem::file_size(audioFile) : 0;
    platform::testing::pushClick(view->absX() + 10, view->absY() + 10);
}

void checkPingHeard() {
    // the disk driver writes as the time goes
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::string samples = fileText(audioFile.c_str());
    bool sound = false;
    for (std::size_t i = clickedAt; i < samples.size() && !sound; ++i) sound = samples[i] != 0;
    check(samples.size() > clickedAt && sound, "the click is heard");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    switch (run.frame - run.flightFrame) {
        case 3:
            checkRampLog();
            pressWith(SDL_SCANCODE_T, SDLK_t, false);
            break;
        case 6:
            checkTaskWindow();
            pressWith(SDL_SCANCODE_T, SDLK_t, false);
            break;
        case 9:
            check(findTaskWindow() == nullptr, "Ctrl+T again closes it");
            pressWith(SDL_SCANCODE_K, SDLK_k, true);
            break;
        case 12:
            checkCardAndClick();
            break;
        case 16:
            checkPingHeard();
            quitRequested = 1;
            break;
        default:
            break;
    }
}

int openWithDiskAudio() {
    setHeadlessScenePixels(true);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    audioFile = (std::filesystem::current_path() / "zylaudio.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    return program_window::openMainWindow();
}

int flyWithTheSample() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "database", "sound", "modules"});
    if (const int failed = program_window::runProgram(onShell, openWithDiskAudio)) return failed;
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= 16, "the script ran to its end");
    return run.failures;
}

TEST(PluginTasksWindow, TheSamplesLogTaskRowRampCardAndPing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyWithTheSample()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
