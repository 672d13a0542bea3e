// SIGTERM while the intro waits for a choice, in the program's real window drawn by the
// renderer library: the close it brings takes the window down, the intro's graphics set-up
// still sets its mode on the hidden window, and the program ends in order, with no fatal
// error of the renderer.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "engine/renderer.h"
#include "platform/system.h"
#include "wincore/winmain.h"

namespace {

bool introReached = false;

int endDuringTheIntro() {
    alarm(180);  // a program that does not end fails the test rather than stall it
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    if (const int failed = program_window::openProgramWindow()) return failed;
    platform::installTerminationHandlers();
    startUp(0, nullptr);
    if (!rendererActive) return 102;  // the renderer library must draw, or nothing is tested
    showIntroDialog = 1;
    setShellTrace([](const char* what) {
        if (std::strcmp(what, "intro") != 0 || introReached) return;
        introReached = true;
        raise(SIGTERM);
    });
    shellLoop();
    shutDown();
    setShellTrace(nullptr);
    if (!introReached) return 103;
    if (std::filesystem::exists("videoerr.txt")) return 104;  // the renderer's fatal report
    return 0;
}

TEST(IntroSigterm, ASigtermDuringTheIntroEndsTheProgramInOrder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(endDuringTheIntro()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
