// Shift and a press on the trainer's hovered airspeed indicator pop a copy of it out into a
// window of its own, opened where the gauge stands on the panel and showing the same pixels;
// dragging the window's title moves the copy with it, and closing the window leaves the panel's
// own gauge. The mini panel, "minipanl.pnl", opens in such a window with its three instruments.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitwindow.h"
#include "cockpit/framework/gauge.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/notices.h"
#include "wincore/winmain.h"

namespace {

using program_window::SFrame;
using program_window::SRect;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kLeftShift = 42;

CGauge* panelAirspeed = nullptr;
SRect airspeedRect;
SFrame panelFrame;  // the panel with its gauges as this frame draws it, the windows left out

CCockpitWindow* openCockpitWindowOnDesktop() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CCockpitWindow*>(child)) return window;
    return nullptr;
}

// The frame as the shell draws it: the scene, the panel, then the desktop's windows. The
// panel alone is kept first: the needles move from frame to frame.
SFrame frameWithWindows() {
    panelFrame = program_window::softwareFrame(true);
    drawOverFrame([] { desktop->drawAll(); });
    return program_window::rowsFrame();
}

// Whether the gauge's pixels in the panel's frame show at (left, top) of another frame.
bool showsAirspeedAt(const SFrame& frame, int left, int top) {
    if (frame.width != panelFrame.width || frame.height != panelFrame.height) return false;
    const int w = airspeedRect.right - airspeedRect.left, h = airspeedRect.bottom - airspeedRect.top;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (frame.at(left + x, top + y) != panelFrame.at(airspeedRect.left + x, airspeedRect.top + y)) return false;
    return true;
}

void sendMouse(CCockpitWindow& window, CComponent* target, std::uint32_t event, int x, int y) {
    SMouseNotice notice;
    notice.target = target;
    notice.event = event;
    notice.clicks = event == kMouseClick ? 1 : 0;
    notice.x = x;
    notice.y = y;
    notice.buttons = kButtonLeft;
    window.mouseNotice(notice);
}

void popOutAirspeed() {
    CCockpit* panel = program_window::userPanel();
    panelAirspeed = panel ? program_window::panelGauge(*panel, "aspd") : nullptr;
    if (!panelAirspeed) return check(false, "the trainer's panel has its airspeed indicator");
    airspeedRect = program_window::screenRect(*panelAirspeed);
    const int x = (airspeedRect.left + airspeedRect.right) / 2, y = (airspeedRect.top + airspeedRect.bottom) / 2;
    panel->mouseMove(x, y);  // the pointer rests on the gauge
    keyDown[kLeftShift] = 1;
    CEventHandler* capture = nullptr;
    panel->mouseDown(x, y, 1, capture);
    keyDown[kLeftShift] = 0;
    panel->mouseUp(x, y, 1);
}

void checkOpened() {
    CCockpitWindow* window = openCockpitWindowOnDesktop();
    if (!window) return check(false, "Shift and a press on the hovered gauge open its window");
    check(window->clientScreenX() == airspeedRect.left && window->clientScreenY() == airspeedRect.top,
          "the window opens with its client area over the gauge");
    check(window->cockpit.gauges.count() == 1 && window->cockpit.gauges.at(1) != panelAirspeed,
          "the window holds a copy of the gauge");
    check(window->clientArea.width == airspeedRect.right - airspeedRect.left &&
              window->clientArea.height == airspeedRect.bottom - airspeedRect.top,
          "the window is the gauge's size");
    check(showsAirspeedAt(frameWithWindows(), airspeedRect.left, airspeedRect.top),
          "the window shows the gauge's pixels at the gauge's place");
}

void dragTitle() {
    CCockpitWindow* window = openCockpitWindowOnDesktop();
    if (!window) return check(false, "the gauge's window is open to drag");
    const int fromX = window->x + window->titleArea.x + 4, fromY = window->y + window->titleArea.y + 2;
    const int startX = window->x, startY = window->y;
    sendMouse(*window, &window->titleArea, kMouseButtonDown, fromX, fromY);
    sendMouse(*window, &window->titleArea, kMouseDrag, fromX + 150, fromY - 120);
    sendMouse(*window, &window->titleArea, kMouseButtonUp, fromX + 150, fromY - 120);
    check(window->x == startX + 150 && window->y == startY - 120, "dragging the title moves the window");
    check(window->cockpit.scrollX == -window->clientScreenX() && window->cockpit.scrollY == window->clientScreenY(),
          "the cockpit follows the window");
    check(showsAirspeedAt(frameWithWindows(), airspeedRect.left + 150, airspeedRect.top - 120),
          "the gauge moves with the window");
}

void closeWindow() {
    CCockpitWindow* window = openCockpitWindowOnDesktop();
    if (!window) return check(false, "the gauge's window is open to close");
    CComponent* box = window->closeButton;
    sendMouse(*window, box, kMouseClick, box->absX() + 1, box->absY() + 1);
    check(openCockpitWindowOnDesktop() == nullptr, "the close box closes the window");
    CCockpit* panel = program_window::userPanel();
    check(panel && program_window::panelGauge(*panel, "aspd") == panelAirspeed, "the panel keeps its own gauge");
    // Where the window stood the frame is the panel's and the scene's again.
    const SFrame after = frameWithWindows();
    bool windowGone = after.width == panelFrame.width && after.height == panelFrame.height;
    for (int y = airspeedRect.top - 120 - 30; windowGone && y < airspeedRect.bottom - 120; ++y)
        for (int x = airspeedRect.left + 150; windowGone && x < airspeedRect.right + 150; ++x)
            windowGone = after.at(x, y) == panelFrame.at(x, y);
    check(windowGone, "nothing of the window is drawn any more");
}

void openMiniPanel() {
    auto* window = new CCockpitWindow(userVehicle());
    check(window->cockpit.gauges.count() == 3, "minipanl.pnl brings its three instruments");
    check(window->clientArea.width == 345 && window->clientArea.height == 125, "the window is the mini panel's size");
    check(window->cockpit.panelBitmap && !window->cockpit.panelBitmap->isEmpty(), "the mini panel's art is read");
    delete window;
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == 3) {
        popOutAirspeed();
    } else if (step == 4) {
        checkOpened();
        dragTitle();
    } else if (step == 5) {
        closeWindow();
        openMiniPanel();
        quitRequested = 1;
    }
}

int popOutInTheCockpit() {
    if (const int failed = program_window::runInCockpit(run, onShell)) return failed;
    check(run.flightFrame >= 0, "the flight ran");
    return run.failures;
}

TEST(CockpitWindowWindow, AShiftPressPopsTheHoveredGaugeOutIntoAWindowAtItsPlace) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(popOutInTheCockpit()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
