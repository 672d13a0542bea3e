// The frame's pixels in the renderer's window through Mesa's software GL: a hundred frames of
// the default flight in the cockpit, the panel, the menu bar and a message drawn over the
// scene, and some from the chase camera, read the renderer's frame back not once; a
// screenshot's lock reads it once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/renderer.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

constexpr int kSettling = 10;
constexpr int kCockpitFrames = 100;
constexpr int kChaseFrames = 30;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

std::uint32_t readBacksAtStart = 0;

void lookFrom(std::uint32_t camera) {
    CVehicle* user = userVehicle();
    CCameraManager* cameras = user ? user->getCameraManager() : nullptr;
    if (cameras && cameras->currentCameraTag() != camera) cameras->selectCameraByTag(camera);
    check(cameras && cameras->currentCameraTag() == camera, "the trainer has the camera");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int frame = run.frame - run.flightFrame;
    if (frame == kSettling) {
        check(rendererActive != 0, "the renderer draws the flight");
        check(rendererEntries.APIDLLframeStatistics != nullptr, "the renderer counts its read-backs");
        lookFrom(makeTag("cock"));
        situation->addMessage("A message over the scene", 20 * 65536);
        readBacksAtStart = rendererFrameReadBacks();
    } else if (frame == kSettling + kCockpitFrames) {
        check(rendererFrameReadBacks() == readBacksAtStart, "the cockpit's frames read nothing back");
        lookFrom(makeTag("chas"));
        readBacksAtStart = rendererFrameReadBacks();
    } else if (frame == kSettling + kCockpitFrames + kChaseFrames) {
        check(rendererFrameReadBacks() == readBacksAtStart, "the chase camera's frames read nothing back");
        const bool locked = lockScreenFrameForCapture() != 0;
        if (locked) unlockScreenFrame(0);
        check(locked && rendererFrameReadBacks() == readBacksAtStart + 1, "a screenshot reads the frame once");
        quitRequested = 1;
    }
}

TEST(FrameLocksWindow, FramesOfTheDefaultFlightReadNothingBackAndAScreenshotOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            run.keepCockpit = true;
            const int failed = program_window::runFlightScript(run, onShell, kSettling + kCockpitFrames + kChaseFrames,
                                                               program_window::openProgramWindow);
            std::_Exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
