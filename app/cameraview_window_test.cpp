// A camera view opened over the cockpit in the program's window: inside its rectangle the
// window shows the world through its own spot camera, while the main view keeps the cockpit
// camera and the rest of the screen is the frame drawn without the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/testing/program_window.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/windows/floatingviews.h"
#include "wincore/winmain.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kLeft = 40, kTop = 40, kWidth = 240, kHeight = 180;

// The window with its frame, whose right and bottom edges lie just past its size.
bool insideView(int x, int y) { return x >= kLeft && x <= kLeft + kWidth && y >= kTop && y <= kTop + kHeight; }

// Pixels that differ between two frames, inside the view's rectangle or outside it.
int differing(const SFrame& a, const SFrame& b, bool inside) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (insideView(x, y) == inside && a.at(x, y) != b.at(x, y)) ++count;
    return count;
}

CCameraViewWindow* cameraView() {
    return situation ? dynamic_cast<CCameraViewWindow*>(situation->findWindow("cvwn")) : nullptr;
}

std::uint32_t mainCameraTag() {
    CVehicle* user = userVehicle();
    return user && user->getCameraManager() ? user->getCameraManager()->currentCameraTag() : 0;
}

bool mainCameraIsCurrent() {
    CVehicle* user = userVehicle();
    return user && user->currentCamera() && CCamera::currentCamera == user->currentCamera();
}

enum : int { kOpen = 5, kLook = 20, kDone = 24 };

void openAndCompare() {
    check(mainCameraTag() == makeTag("cock") && mainCameraIsCurrent(), "the flight starts in the cockpit");
    const SFrame without = program_window::softwareFrame(true);

    auto* view = new CCameraViewWindow(situation->viewObject());
    view->setPosition(kLeft, kTop);
    view->setSize(kWidth, kHeight);
    situation->addWindow(view, false, false);
    const SFrame with = program_window::softwareFrame(true);
    // Drawn again from what the first drawing left: a camera or view the window kept would
    // turn the main view now.
    const SFrame again = program_window::softwareFrame(true);
    view->setTarget(nullptr);
    const SFrame empty = program_window::softwareFrame(true);
    view->setTarget(situation->viewObject());
    check(!without.rgb.empty() && with.rgb.size() == without.rgb.size() && again.rgb.size() == without.rgb.size() &&
              empty.rgb.size() == without.rgb.size(),
          "the frames read back");
    if (with.rgb.size() != without.rgb.size() || again.rgb.size() != without.rgb.size() ||
        empty.rgb.size() != without.rgb.size())
        return;

    const int outside = differing(with, without, false), outsideAgain = differing(again, without, false);
    const int picture = differing(with, empty, true), repeated = differing(again, with, true);
    std::fprintf(stderr, "outside the view %d and %d pixels changed; inside, %d differ from the empty window\n",
                 outside, outsideAgain, picture);
    check(outside == 0, "the rest of the screen is the frame without the view");
    check(outsideAgain == 0, "and stays so when drawn again");
    check(picture > kWidth * kHeight / 4, "the view's rectangle shows a picture of its own");
    check(repeated == 0, "drawn again the view shows the same picture");
    check(mainCameraTag() == makeTag("cock") && mainCameraIsCurrent(), "the main view keeps the cockpit camera");
    check(view->cameras->getCurrentCameraTag() == makeTag("spot"), "the view looks through its spot camera");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == kOpen) {
        openAndCompare();
    } else if (step == kLook) {
        check(cameraView() != nullptr, "the view stays open");
        check(mainCameraTag() == makeTag("cock") && mainCameraIsCurrent(),
              "frames on, the main view is still the cockpit's");
    } else if (step == kDone) {
        quitRequested = 1;
    }
}

// The frames compared are the software frame's, on the display or without one.
int openWithoutRenderer() {
    program_window::chooseRendererLibrary(false);
    return program_window::openSoftwareWindowWithScene();
}

TEST(CameraViewWindow, ShowsItsOwnCameraInItsRectangleAndLeavesTheMainViewAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    run.keepCockpit = true;
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, kDone, openWithoutRenderer)),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
