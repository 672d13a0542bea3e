// A plug-in in the running program's "modules\pc" calls the stream, sound, input, camera and
// subsystem entries once the flight runs: it writes a tagged stream in the program folder
// and reads it back, plays and stops a sound, picks a cursor, reads the joystick state, looks
// at the user's camera and panel, posts a notice and sets the values of a plug-in subsystem
// it made. Its log holds what each entry answered; the notice is among the flight events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell.h"
#include "app/testing/program_window.h"
#include "core/sim/flightevents.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

using program_window::fileText;

bool noticePosted() {
    if (!eventManager) return false;
    for (std::uint32_t i = 1; i <= eventManager->queue().count(); ++i)
        if (std::string(eventManager->queue().at(i)->text.text()) == "Host entries ran") return true;
    return false;
}

void lookAtTheLog() {
    const std::string log = fileText("hostentries.log");
    std::fprintf(stderr, "%s", log.c_str());
    check(log.find("done\n") != std::string::npos, "the plug-in ran its calls to their end");
    struct Line {
        const char* text;
        const char* what;
    };
    static const Line kLines[] = {
        {"Dependent dpnd\n", "the plug-in subsystem is made with its 'dpnd' record"},
        {"OpenStream 1\nCloseStream 1\nOpenStream 1\n", "the stream opens for writing, closes and opens again"},
        {"ReadString N462ZH\n", "the tag is found and its line read"},
        {"ReadInt 42 42\nReadFloat 1.50 2.25\nReadVector 1.0 2.0 3.0\n", "numbers and vectors read back"},
        {"ReadPosition 180000 3600 1200\n", "the position reads back with its longitude wrapped"},
        {"ReadTime 6/15/2002 12:30:15\n", "June 15, 2002 reads back in its fields"},
        {"ReadTimeDelta 1 2 3 4 5\n", "the duration reads back"},
        {"ReadMessage 67657464 414c5449 7265616c\n", "the message description reads back"},
        {"AfterObjects end\n", "the subsystem is read from the stream and its copy skipped"},
        {"DoesFileExist 1 1 0\nDoesVolumeExist 0\n", "files and volumes are tested"},
        {"PlaySoundFile 1 1\nStopSound 0\n", "a sound plays until it is stopped"},
        {"Gauge 0.0 0.0 0 0\nReleaseKey 37\n", "a subsystem is no gauge and binds no key"},
        {"Joystick 0 10000 1 0\n", "without a joystick no control has the axis"},
        {"SameCamera 1\n", "selecting the current camera keeps it"},
        {"DependentOff 0 0 0.00\n", "a subsystem switched off draws no load"},
        {"DependentOn 1 1 2.50 7 0.50 20.50 64706e64 1\n", "switched on it draws its load and keeps its values"},
    };
    for (const Line& line : kLines) check(log.find(line.text) != std::string::npos, line.what);
    check(log.find("CurrentCamera none") == std::string::npos, "the viewed object has a current camera");
    check(noticePosted(), "the notice is a flight event");
    check(fileText("modules/pc/hostentries.txt").find("N462ZH") != std::string::npos,
          "the stream is a file of the program folder");
}

enum : int { kLook = 40, kDone = 42 };

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == kLook) lookAtTheLog();
    if (step == kDone) quitRequested = 1;
}

int runTheEntries() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "database", "modules", "sound"});
    std::filesystem::create_directories("modules/pc");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/hostentries.so", "modules/pc/hostentries.so");
    const int failed = program_window::runProgram(onShell);
    if (failed) return failed;
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= kDone, "the flight ran to its end");
    return run.failures;
}

TEST(HostEntriesWindow, APlugInsStreamSoundInputCameraAndSubsystemCallsAnswerInTheRunningProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(runTheEntries()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
