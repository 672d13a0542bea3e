// A double click on a vehicle in the program's real window opens its details window: the
// pointer goes through the window procedure to the situation's picking and the program's
// frame services.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/models/camera.h"
#include "core/sim/vehicle.h"
#include "engine/mini3d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/vehicledetails.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
// Stays -1 until a position for the vehicle has been worked out, and the later steps wait on that.
int clickX = -1, clickY = -1;

void check(bool ok, const char* what) { run.check(ok, what); }

// Looks only at the desktop's direct children and returns the first details window, or null if
// there is none or no desktop yet.
CVehicleDetails* detailsWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CVehicleDetails*>(child)) return window;
    return nullptr;
}

// Where the user vehicle's middle lies on the screen in the last drawn view.
bool vehicleOnScreen(int& x, int& y) {
    // Projects the vehicle's position by hand with the engine's current view. The early returns
    // leave x and y untouched, so clickX keeps its -1.
    CVehicle* user = userVehicle();
    CCamera* camera = CCamera::currentCamera;
    if (!user || !camera) return false;
    SPosition eye;
    camera->getEyePosition(eye);
    const SVector d = subtractPosition(user->position(), eye);
    const float p[3] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    // The eye's position has already been subtracted from the point, so the translation is set to
    // zero to keep a second offset out of the transform.
    CMini3D::translateTo(0.0, 0.0, 0.0);
    SClipVertex v;
    CMini3D::transformToEye(p, v);
    // A point level with the eye or behind it has no place on the screen, and zero would break the
    // divisions below.
    if (v.z <= 0) return false;
    // With a half width of 320 and a centre of 320, v.x / v.z of 0.25 lands at column 400. The
    // vertical factor carries its own sign.
    x = static_cast<int>(v.x / v.z * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX);
    y = static_cast<int>(v.y / v.z * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY);
    return x > 0 && y > 0 && x < xSize && y < ySize;
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 6) {
        check(vehicleOnScreen(clickX, clickY), "the spot view shows the user vehicle");
        check(detailsWindow() == nullptr, "no details window before the clicks");
        platform::testing::pushMotion(clickX, clickY);
    }
    // Before frame 6 this merely waits. After it, a negative clickX means that no position was
    // found, and the run ends without clicking.
    if (clickX < 0) {
        if (f > 6) quitRequested = 1;
        return;
    }
    // Two clicks two frames apart: well within the double-click time.
    if (f == 7 || f == 9) platform::testing::pushMouseButton(clickX, clickY, true);
    // Press and release go in on separate frames: down at 7, up at 8, down at 9, up at 10. The
    // result is looked at from frame 13.
    if (f == 8 || f == 10) platform::testing::pushMouseButton(clickX, clickY, false);
    if (f == 13) {
        CVehicleDetails* window = detailsWindow();
        check(window != nullptr, "the double click opened the vehicle's details window");
        if (window) {
            check(window->vehicle() == userVehicle(), "it shows the vehicle clicked");
            CComponent* view = window->findById(makeTag("view"));
            window->updatePosition();
            check(view && !view->isEnabled(), "the user's own vehicle cannot be chosen again");
        }
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

// The 13 is the frame of the script's last step, so the two change together.
int doubleClickTheVehicle() { return program_window::runFlightScript(run, onShell, 13); }

TEST(DetailWindowWindow, ADoubleClickOnTheUserVehicleOpensItsDetailsWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(doubleClickTheVehicle()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
