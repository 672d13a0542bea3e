/*
 * Tests the start-up and shut-down phases, and the window-message hook that feeds the mouse
 * device. The hook tests call it directly on a device placed in the global currentMouseDevice. The
 * phase tests run startUp, sometimes shellLoop and shutDown, on a temporary copy of the program
 * folders, each run in a child process because the phases fill process-wide globals. Inside a
 * child the helpers count failed checks themselves and return the count, which becomes the exit
 * code the parent expects to be 0. The order tests also install a startup trace that appends each
 * step name to the shared list steps, which is then compared whole.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/fatal.h"
#include "app/testing/program_data_testing.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/net/chatmanager.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sound/soundengine.h"
#include "engine/bitfont.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "platform/system.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

namespace msg = platform::msg;

// One queued mouse event: the point, and the mask of the buttons held after the event rather than
// the button that changed.
struct Event {
    std::int32_t x, y, buttons;
};

// Reads until nextEvent reports an empty queue, so a second call returns just what was queued
// since the first.
std::vector<Event> drain(CMouseInputDevice& mouse) {
    std::vector<Event> out;
    Event e{};
    while (mouse.nextEvent(e.x, e.y, e.buttons)) out.push_back(e);
    return out;
}

class ShellMouseHookTest : public ::testing::Test {
protected:
    // The hook finds its device through this global, so it must point at the fixture's own before
    // a message is sent.
    void SetUp() override { currentMouseDevice = &mouse; }
    // Cleared while the member still exists; otherwise the global would point at a destroyed
    // device in the tests that follow.
    void TearDown() override { currentMouseDevice = nullptr; }

    CWinMouseInputDevice mouse;
};

TEST_F(ShellMouseHookTest, ButtonMessagesBecomeEventsAtTheirClientPoint) {
    // The rows are one sequence, not independent cases: the mask carries over from row to row.
    // Left down gives left, right down adds right, left up leaves right, middle down adds middle,
    // and the last two releases bring it to 0. Moving a row changes what the later ones must
    // expect.
    struct Case {
        std::uint32_t message;
        int x, y;
        std::int32_t buttonsAfter;
    } cases[] = {
        {msg::leftButtonDown, 10, 20, kMouseLeft},
        {msg::rightButtonDown, 40000, 7, kMouseLeft | kMouseRight},  // both halves unsigned
        {msg::leftButtonUp, 11, 21, kMouseRight},
        {msg::middleButtonDown, 0, 65535, kMouseRight | kMouseMiddle},
        {msg::rightButtonUp, 3, 4, kMouseMiddle},
        {msg::middleButtonUp, 5, 6, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(shellMouseHook(nullptr, c.message, 0, platform::mouseLParam(c.x, c.y)), 0);
    // A move and a key press fall to the hook's default case, which returns 0 and queues nothing;
    // the event count asserted below would show one that slipped through.
    EXPECT_EQ(shellMouseHook(nullptr, msg::mouseMove, 0, platform::mouseLParam(1, 1)), 0);
    EXPECT_EQ(shellMouseHook(nullptr, msg::keyDown, 0, 0), 0);
    const std::vector<Event> events = drain(mouse);
    // An ASSERT, because the loop below indexes cases by the number of events and would run past
    // the array if there were more.
    ASSERT_EQ(events.size(), std::size(cases)) << "only button messages queue events";
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].x, cases[i].x) << i;
        EXPECT_EQ(events[i].y, cases[i].y) << i;
        EXPECT_EQ(events[i].buttons, cases[i].buttonsAfter) << i;
    }
}

TEST_F(ShellMouseHookTest, ADoubleClickIsAPressAndARelease) {
    // The same raw message numbers the hook compares with, in the order left, right, middle, so
    // that entry i pairs with bits[i].
    const std::uint32_t doubleClicks[] = {0x0203, 0x0206, 0x0209};
    const std::int32_t bits[] = {kMouseLeft, kMouseRight, kMouseMiddle};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shellMouseHook(nullptr, doubleClicks[i], 0, platform::mouseLParam(8, 9)), 0);
        // Draining in every round keeps the count at two; events left from the previous button
        // would otherwise add up.
        const std::vector<Event> events = drain(mouse);
        ASSERT_EQ(events.size(), 2u) << i;
        EXPECT_EQ(events[0].buttons, bits[i]);
        // The release comes second and empties the mask. In the other order the button would stay
        // held after the double click.
        EXPECT_EQ(events[1].buttons, 0);
        EXPECT_EQ(events[1].x, 8);
        EXPECT_EQ(events[1].y, 9);
    }
}

// Uses no fixture, since the fixture would install a device. The hook must return before it
// decodes the point or touches the pointer.
TEST(ShellMouseHook, WithoutADeviceNothingHappens) {
    currentMouseDevice = nullptr;
    EXPECT_EQ(shellMouseHook(nullptr, msg::leftButtonDown, 0, platform::mouseLParam(1, 2)), 0);
    EXPECT_EQ(currentMouseDevice, nullptr);
}

// The whole start-up and shut-down, in a copy of the program folder (shut-down writes the
// settings); the number of checks that failed.
int startUpAndShutDown() {
    int failures = 0;
    // Counts and prints instead of using EXPECT, because an expectation that fails inside a death
    // test's child does not reach the parent; the exit code does.
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    TempFolder folder;
    for (const char* sub : {"data", "system", "art", "world", "UI", "models"})
        std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder / sub,
                              std::filesystem::copy_options::recursive);
    // Declared after the folder, so it is destroyed first and the process has left the folder by
    // the time that object goes.
    ScopedCurrentFolder inFolder(folder.path());
    // The user's font override and a UI switch.
    std::string settings = folder.read("system/zyl.ini");
    // The 6 is the length of "[UI]" with its line end, so the section header is replaced by itself
    // plus one key, which lands inside the section. A settings file without that header would make
    // replace throw.
    settings.replace(settings.find("[UI]\r\n"), 6, "[UI]\r\nuseOSWindows=1\r\n");
    folder.write("system/zyl.ini", settings +
                                       "[Fonts]\r\nFontOverrideID1=smal\r\nFontOverrideName1=Arial\r\n"
                                       "FontOverrideSize1=13\r\n");
    // Selects SDL's dummy video driver, so no display is needed; it has to be set before start-up
    // opens the video.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    check(currentMouseDevice == nullptr, "no device before start-up");
    // Presents pump the messages, which wait for the window's first activation.
    appActive = 1;
    appInactive = 0;

    startUp(0, nullptr);
    // The 2D layer built the quick map on this first start; the pipeline has its buffer.
    check(std::filesystem::file_size(folder / "fog/vga.map") == 32768, "fog\\vga.map written");
    check(xSize == screenWidth && bitsPerPixel == 32 && rowTable[0] != nullptr, "the 2D state follows the screen");
    check(CMini3D::vertexBuffer != nullptr, "the pipeline's vertex buffer");
    // Kept for the checks up to shutDown. The device ends with the situation, so afterwards the
    // global is tested and this pointer is no longer used.
    CMouseInputDevice* mouse = currentMouseDevice;
    check(dynamic_cast<CWinMouseInputDevice*>(mouse) != nullptr, "the window-message device");
    // The situation step places the pointer at half the screen size; a screen of 1024 by 768 would
    // give 512, 384.
    check(mouse && mouse->x == screenWidth / 2 && mouse->y == screenHeight / 2, "centred");
    // The five pointer cursors first, then the main window's move and sizing ones.
    check(cursorManager->cursors.count() == std::size(kPointerCursorFiles) + 4, "five cursors and the main window's");
    const char* ids[] = {"ARRW", "CROS", "RANG", "HAND", "FNGR"};
    for (int i = 0; i < 5; ++i) {
        // The cursor list counts from 1, hence i + 1: the "HAND" entry has i = 3 and is found at
        // 4, the same index the lookup by file name is compared with below.
        const CMouseCursor* cursor = cursorManager->cursors.at(static_cast<std::uint32_t>(i + 1));
        check(cursor && cursor->fileName == kPointerCursorFiles[i] && cursor->id == makeTag(ids[i]),
              kPointerCursorFiles[i]);
    }
    check(cursorManager->findCursor("mphand.csr") == cursorManager->cursors.at(4), "one object per cursor");
    // The situation made the floating windows' chrome as it was built.
    check(floatingWindowImages && !floatingWindowImages->titleBar.isEmpty() &&
              !floatingWindowImages->sizeBox.isEmpty() && floatingWindowImages->closeBox.count == 2,
          "the floating windows' chrome");
    // Asking again must hand back the device start-up made, not replace the one the hook and the
    // frames use.
    check(prepareMouseInput() == mouse, "one device");
    // The thirteen fonts of the set, the user's override on the first 'smal' object.
    int fonts = 0;
    // Adds 1 for a font object that exists and holds exactly one bitmap; null entries and other
    // bitmap counts add 0.
    for (const CBitFont* font : uiFontObjects().fonts) fonts += font && font->bitmapCount == 1;
    check(fonts == 13, "thirteen UI fonts loaded");
    check(uiFontSmal && uiFontSmal->osFont && !uiFontEsml->osFont, "the override's host font on 'smal'");
    check(gEdFont == uiFontMo12, "the editor font");
    check(useOSWindows == 1 && useOSCursors == 0, "the UI switches read");

    // Set only after startUp: a non-zero value earlier would make startStep skip every step, and
    // shellLoop would then return before adding its hook.
    quitRequested = 1;  // the shell only installs its hook
    shellLoop();
    shellMouseHook(nullptr, msg::leftButtonDown, 0, platform::mouseLParam(3, 4));
    // Exactly one event also shows that neither start-up nor the shell left any in the queue.
    check(mouse && mouse->eventCount() == 1, "the hook feeds the device");

    shutDown();
    check(currentMouseDevice == nullptr, "no device after shut-down");
    check(uiFontSmal == nullptr && fontCount == 0, "the fonts freed");
    check(CMini3D::vertexBuffer == nullptr, "the pipeline's buffer freed");
    check(floatingWindowImages == nullptr, "the chrome freed with the situation");
    // Without a display the software frame buffer drew; the renderer the user chose stays.
    check(folder.read("system/zyl.ini").find("useDirect3D=1\r\n") != std::string::npos,
          "a run without a display leaves useDirect3D=1");
    return failures;
}

// In a process of its own: start-up sets up every singleton once.
TEST(StartUp, MakesTheMouseDeviceAndThePointerCursorsAndShutDownEndsTheDevice) {
    // The threadsafe style starts the test program anew for the child instead of just forking, so
    // the globals begin untouched by tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child without running static destructors or exit handlers, so the code is the
    // count of failed checks and nothing later can alter it.
    EXPECT_EXIT(std::_Exit(startUpAndShutDown()), ::testing::ExitedWithCode(0), "");
}

// A start-up whose program folder lacks the small font's bitmap.
void startUpWithoutTheSmallFontsBitmap() {
    // Should start-up get through despite the missing file, this function simply returns, and
    // EXPECT_EXIT fails because the child did not exit by itself.
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.path());
    copyProgramFolders({"data", "system", "art", "world", "UI", "models"});
    std::filesystem::remove(folder / "art/ftasci10.raw");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    appActive = 1;
    appInactive = 0;
    // Installed before startUp so that it is in place when the font step fails; the test expects
    // exit code 1 and the message on stderr.
    installFatalHandler();
    startUp(0, nullptr);
}

TEST(StartUp, WithoutAFontsBitmapItStopsAtTheFonts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startUpWithoutTheSmallFontsBitmap(), ::testing::ExitedWithCode(1),
                "Invalid font file size \\(FTASCI10\\.RAW\\)\\.");
}

// Every step of both phases in order, the flight sound engine driven between them.
std::vector<std::string> steps;

// Writes into the same list as the startup trace, so the comparison shows not just that the engine
// was called but within which step.
class CRecordingSoundEngine : public CFlightSoundEngine {
public:
    void initialize(std::int32_t bytes) override {
        // The suffix appears only if gSoundEngine already points here, which pins the order in the
        // sound step: the engine is made current first and initialized second.
        steps.push_back("sound initialize " + std::to_string(bytes) + (gSoundEngine == this ? " current" : ""));
    }
    void stopMusic() override { steps.push_back("sound stopMusic"); }
    void shutdown() override { steps.push_back("sound shutdown"); }
};

// Without a flight sound engine the phases run no sound step.
int startUpAndShutDownInOrder(bool withSoundEngine) {
    TempFolder folder;
    for (const char* sub : {"data", "system", "art", "world", "UI", "models"})
        std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder / sub,
                              std::filesystem::copy_options::recursive);
    ScopedCurrentFolder inFolder(folder.path());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    appActive = 1;
    appInactive = 0;
    CRecordingSoundEngine engine;
    // Saved because the test engine is a local object: the global must get the program's engine
    // back before this function returns.
    CFlightSoundEngine* const programEngine = gFlightSoundEngine;
    gFlightSoundEngine = withSoundEngine ? &engine : nullptr;
    gSoundEngine = defaultSoundEngine();  // start-up makes the flight engine current
    // A StartupTrace is a plain function pointer, so the lambda can capture nothing and the list
    // it fills has to be a global.
    setStartupTrace([](const char* name) { steps.emplace_back(name); });
    // With both files gone beforehand, finding them at the end proves that shut-down wrote them.
    std::filesystem::remove(folder / "system/zyl.ini");
    std::filesystem::remove(folder / "system/camera.sav");
    startUp(0, nullptr);
    const std::vector<std::string> startOrder = {"loadRenderSettings",     "initTimer",          "identifyCpu",
                                                 "mountStartupPodSet",     "setPathJoiner",      "loadGlobalSettings",
                                                 "installFileLookupOrder", "readLanguageList",   "initDesktopInput",
                                                 "createManagers",         "initSineTables",     "init2d",
                                                 "loadUserCameras",        "CMini3D::init",      "initTexture",
                                                 "allocModelWorkBuffer",   "loadUIFonts",        "showLoadingScreen",
                                                 "startJoysticks",         "startSoundEngine",   "sound initialize 6291456 current",
                                                 "startSituation",         "startNetworkClient", "showTitleText"};
    // Drops only entries that begin with "sound " and its blank, the calls into the engine. The
    // steps startSoundEngine, stopMusic and shutdownSoundEngine are traced even without an engine,
    // since they test the pointer inside their own bodies.
    auto withoutSound = [withSoundEngine](std::vector<std::string> order) {
        if (!withSoundEngine) std::erase_if(order, [](const std::string& name) { return name.starts_with("sound "); });
        return order;
    };
    int failures = 0;
    // The sound step copies gFlightSoundEngine even when it is null, so no earlier engine may
    // remain current.
    if (!withSoundEngine && currentSoundEngine != nullptr) {
        std::fprintf(stderr, "a current sound engine without one\n");
        ++failures;
    }
    if (steps != withoutSound(startOrder)) {
        std::fprintf(stderr, "start-up order differs\n");
        for (const std::string& name : steps) std::fprintf(stderr, "  %s\n", name.c_str());
        ++failures;
    }
    if (sineTable[64] != 0x10000 || cosineTable[0] != 0x10000) {
        std::fprintf(stderr, "the sine tables are not filled\n");
        ++failures;
    }
    if (!chatManager) {
        std::fprintf(stderr, "no chat manager with the network client\n");
        ++failures;
    }
    // Empties the list between the phases, so that the second comparison holds shut-down names
    // alone.
    steps.clear();
    openAlert("Still open when the program ends");  // its window is taken down with the desktop
    quitRequested = 1;  // as quitting from the intro does
    shellLoop();
    shutDown();
    // Not the reverse of start-up. The sound step is undone in two parts, music early and the
    // engine after the situation, and so is createManagers, whose control event manager goes last
    // of all. Steps such as setPathJoiner and initSineTables have no counterpart here.
    const std::vector<std::string> shutOrder = {
        "saveGlobalSettings", "stopMusic",          "sound stopMusic",     "stopNetworkClient", "stopSituation",
        "shutdownSoundEngine", "sound shutdown",       "stopJoysticks",   "unloadUIFonts",     "freeModelWorkBuffer",
        "CMini3D::free",      "shutdownTexture",  "saveUserCameras", "shutdown2d",        "deleteManagers",
        "dismountPodSet",     "disableMmx",       "endTimerPeriod",  "freeLoadingScreen", "deleteControlEventManager"};
    if (steps != withoutSound(shutOrder)) {
        std::fprintf(stderr, "shut-down order differs\n");
        for (const std::string& name : steps) std::fprintf(stderr, "  %s\n", name.c_str());
        ++failures;
    }
    if (chatManager) {
        std::fprintf(stderr, "the chat manager outlived the network client\n");
        ++failures;
    }
    for (const char* file : {"system/zyl.ini", "system/camera.sav"}) {
        if (!std::filesystem::exists(folder / file)) {
            std::fprintf(stderr, "%s not written\n", file);
            ++failures;
        }
    }
    setStartupTrace(nullptr);
    gFlightSoundEngine = programEngine;
    return failures;
}

TEST(StartUp, RunsEveryStepOfBothPhasesInOrderAndQuittingWritesTheSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each pass gets its own child, so the second starts with an empty step list and no state from
    // the first.
    for (const bool withSoundEngine : {true, false})
        EXPECT_EXIT(std::_Exit(startUpAndShutDownInOrder(withSoundEngine)), ::testing::ExitedWithCode(0), "")
            << withSoundEngine;
}

// A termination signal that comes during a start-up step, and what the phases then run.
struct SInterruptedStart {
    int signal;
    const char* duringStep;
    std::vector<std::string> steps;  // of start-up, then of shut-down
    const char* nightScalarAfter;    // lightScalarNight in zyl.ini after the run (150 reads as 100)
};

// A global because the trace lambda that reads it cannot capture.
const SInterruptedStart* interruption = nullptr;

// The phases as the entry point runs them, with the signal raised during the step; the number
// of checks that failed.
int startUpInterrupted() {
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.path());
    copyProgramFolders({"data", "system", "art", "world", "UI", "models"});
    std::string settings = folder.read("system/zyl.ini");
    const std::string sample = "lightScalarNight=25\r\n";
    // Any non-zero code fails the parent; returning here also keeps replace from being called with
    // a position that was not found.
    if (settings.find(sample) == std::string::npos) return 100;
    // The value 150 serves as a probe: loading turns it into 100, so the file afterwards tells
    // whether the settings were read and written back (100) or left alone (150).
    settings.replace(settings.find(sample), sample.size(), "lightScalarNight=150\r\n");
    folder.write("system/zyl.ini", settings);
    folder.write("system/camera.sav", "");  // no camera of the user's yet: nothing to read
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    appActive = 1;
    appInactive = 0;
    // Without the handlers, the default action of SIGINT or SIGTERM would kill the process in the
    // middle of the step.
    platform::installTerminationHandlers();
    steps.clear();
    setStartupTrace([](const char* name) {
        steps.emplace_back(name);
        // No shut-down step shares a name with the steps used in the cases, so the signal is
        // raised once.
        if (steps.back() == interruption->duringStep) raise(interruption->signal);
    });
    startUp(0, nullptr);
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    // The flag is set by the check ahead of the following step, which turns the pending
    // termination request into a quit.
    check(quitRequested == 1, "the signal asks to quit");
    quitRequested = 1;  // a signal not heeded must not leave the shell flying
    // Returns at once, because fewer steps are done than exist: 5 of 23 after setPathJoiner, 12 of
    // 23 after init2d.
    shellLoop();
    shutDown();
    setStartupTrace(nullptr);
    // The list is not cleared between the phases here, so one comparison covers the start-up names
    // followed by the shut-down names.
    if (steps != interruption->steps) {
        std::fprintf(stderr, "steps differ:");
        for (const std::string& name : steps) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        ++failures;
    }
    const std::string night = std::string("lightScalarNight=") + interruption->nightScalarAfter + "\r\n";
    check(folder.read("system/zyl.ini").find(night) != std::string::npos, night.c_str());
    check(folder.read("system/camera.sav").empty(), "cameras never loaded are not written");
    return failures;
}

TEST(StartUp, ATerminationSignalEndsItAfterTheStepAndShutDownUndoesOnlyWhatRan) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the second case unloadUIFonts is expected although loadUIFonts never ran: that shut-down
    // step depends on initDesktopInput, takes the desktop down, and frees the fonts only if their
    // own step ran. No saveUserCameras appears in either list, as loadUserCameras comes after
    // init2d.
    const SInterruptedStart cases[] = {
        // Before the settings are read: nothing of the user's is written.
        {SIGTERM,
         "setPathJoiner",
         {"loadRenderSettings", "initTimer", "identifyCpu", "mountStartupPodSet", "setPathJoiner", "dismountPodSet",
          "disableMmx", "endTimerPeriod"},
         "150"},
        // Once the screen is open: the settings read are written back, the cameras stay unread.
        {SIGINT,
         "init2d",
         {"loadRenderSettings",
          "initTimer",
          "identifyCpu",
          "mountStartupPodSet",
          "setPathJoiner",
          "loadGlobalSettings",
          "installFileLookupOrder",
          "readLanguageList",
          "initDesktopInput",
          "createManagers",
          "initSineTables",
          "init2d",
          "saveGlobalSettings",
          "unloadUIFonts",
          "shutdown2d",
          "deleteManagers",
          "dismountPodSet",
          "disableMmx",
          "endTimerPeriod",
          "deleteControlEventManager"},
         "100"},
    };
    for (const SInterruptedStart& c : cases) {
        // The child runs this test body again up to its own EXPECT_EXIT, so the assignment takes
        // effect there too, with the case that belongs to that pass.
        interruption = &c;
        EXPECT_EXIT(std::_Exit(startUpInterrupted()), ::testing::ExitedWithCode(0), "") << c.duringStep;
    }
}

}  // namespace
