// The trainer's flight instruments in the program's window, drawn in its software frame: parked
// at Zylvane Valley the altimeter reads the field's height above the sea and shows its setting in
// the window on its dial, and the heading-bug
// knob of the directional gyro, held down with the right button for two seconds, turns the bug
// by tens of degrees; after the scripted take-off and climb the autopilot, engaged with A and
// set to fly the bug 90 degrees to the left, banks the airplane, and the turn coordinator's
// airplane then leans away from its level frame while the altimeter reads the height above the
// sea all along. A, pressed with the avionics still off, leaves the autopilot off and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/testing/window_takeoff.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/altimeter.h"
#include "cockpit/gauges/directionalgyro.h"
#include "cockpit/gauges/turncoordinator.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"

namespace {

using program_window::panelGauge;
using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;
using program_window::subsystemInt;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kClimbFrames = 20 * 60;
constexpr int kFramesPerDrawing = 60;
constexpr int kKnobHoldFrames = 120;

int differing(const SFrame& a, const SFrame& b, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, a.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

double altimeterReading() {
    EventMessage message;
    message.dataType = msgtype::real;
    message.group = makeTag("ALTI");
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("alti")));
    message.setRealValue(0.0);
    CVehicle* user = userVehicle();
    if (user) user->receiveMessage(kMessageGetData, message.group, message);
    double feet = -1e9;
    if (!message.responder || !message.getRealValue(feet)) return -1e9;
    return feet;
}

void setAltimeterSetting(double inches) {
    EventMessage message;
    message.group = makeTag("ALTI");
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("baro")));
    message.setRealValue(inches);
    if (CVehicle* user = userVehicle()) user->receiveMessage(kMessageSetData, message.group, message);
}

// The setting shows in the dial's window: a setting of other digits changes the window's pixels.
void checkSettingWindow(CCockpit& panel) {
    auto* altimeter = panelGauge<CAltimeterGauge>(panel, "alti");
    if (!altimeter) return check(false, "the panel has its altimeter");
    const SFrame standard = softwareFrame(true);
    setAltimeterSetting(29.98);  // the last two digits, the needles hardly move
    const SFrame other = softwareFrame(true);
    setAltimeterSetting(29.92);
    const SRect gauge = screenRect(*altimeter);
    const SRect window = {gauge.left + altimeter->window.left, gauge.top + altimeter->window.top,
                          gauge.left + altimeter->window.right + 1, gauge.top + altimeter->window.bottom + 1};
    check(standard.width == 1024 && other.width == 1024 && differing(standard, other, window) > 5,
          "the altimeter's window shows its setting");
}

// At the standard setting the altimeter reads the pressure altitude: within 100 ft of the height
// above the sea while the field's setting is within a tenth of an inch of the standard one.
void checkAltimeter(const char* what) {
    CVehicle* user = userVehicle();
    if (!user) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s: the altimeter reads %.0f ft at %.0f ft above the sea", what,
                  altimeterReading(), user->position().altitude);
    check(std::fabs(altimeterReading() - user->position().altitude) < 100.0, text);
}

// The knob's centre on the screen: its area is kept in panel coordinates.
int knobX = 0, knobY = 0, bugBefore = 0;

void holdBugKnob(CCockpit& panel) {
    auto* gyro = panelGauge<CDirectionalGyroGauge>(panel, "gyro");
    if (!gyro) return check(false, "the panel has its directional gyro");
    int scrollX = 0, scrollY = 0;
    panel.getScroll(scrollX, scrollY);
    knobX = (gyro->autopilotKnob.left + gyro->autopilotKnob.right) / 2 - scrollX;
    knobY = (gyro->autopilotKnob.top + gyro->autopilotKnob.bottom) / 2 + scrollY;
    bugBefore = subsystemInt("appl", "_Bug", 0, false);
    platform::testing::pushMouseButton(knobX, knobY, true, SDL_BUTTON_RIGHT);
}

void checkBugTurned() {
    const int turned = wrap360i(subsystemInt("appl", "_Bug", 0, false) - bugBefore);
    char text[96];
    std::snprintf(text, sizeof text, "two seconds on the knob turn the bug by %d degrees, at least 20", turned);
    check(turned >= 20 && turned < 60, text);
}

// A, the autopilot key, with the avionics off: the autopilot stays off and says why.
bool eventSaid(const char* text) {
    if (!eventManager) return false;
    for (std::uint32_t i = 1; i <= eventManager->queue().count(); ++i)
        if (std::strcmp(eventManager->queue().at(i)->text.text(), text) == 0) return true;
    return false;
}

void checkAutopilotRefused() {
    check(subsystemInt("avio", "st8t", 0, false) != 1, "the avionics start off");
    check(subsystemInt("appl", "apOn", 0, false) == 0, "A with the avionics off leaves the autopilot off");
    check(eventSaid("The Autopilot is not active"), "A with the avionics off says the autopilot is not active");
}

program_window::CWindowTakeoff* takeoff = nullptr;
CAirplane* plane = nullptr;
SFrame level;
int turnFrame = -1;

void engageTurn(CCockpit& panel) {
    CGauge* turn = panelGauge(panel, "turn");
    if (!turn) return check(false, "the panel has its turn coordinator");
    level = softwareFrame(true);
    platform::testing::pushKeyPress(SDL_SCANCODE_A, SDLK_a);
    const int heading = static_cast<int>(plane->magneticHeading());
    subsystemInt("appl", "_Bug", wrap360i(heading - 90), true);
    subsystemInt("appl", "_Hdg", 1, true);
}

void checkTurning(CCockpit& panel) {
    auto* turn = panelGauge<CTurnCoordinatorGauge>(panel, "turn");
    if (!turn) return;
    const double bank = takeoff->script.bankDegrees();
    char text[128];
    std::snprintf(text, sizeof text, "the autopilot banks the airplane (%.1f degrees)", bank);
    check(std::fabs(bank) > 10.0, text);
    std::snprintf(text, sizeof text, "the turn coordinator reads a left turn (%.2f)", turn->turnRate());
    check(turn->turnRate() < -0.3, text);
    const SFrame turning = softwareFrame(true);
    check(turning.width == 1024 && differing(turning, level, screenRect(*turn)) > 40,
          "the turn coordinator's airplane leans away from its level frame");
}

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step);
    if (!panel) return;
    if (step == 3) {
        checkAltimeter("parked");
        checkSettingWindow(*panel);
        holdBugKnob(*panel);
        platform::testing::pushKeyPress(SDL_SCANCODE_A, SDLK_a);
        return;
    }
    if (step == 6) checkAutopilotRefused();
    if (step == 3 + kKnobHoldFrames) {
        platform::testing::pushMouseButton(knobX, knobY, false, SDL_BUTTON_RIGHT);
        return;
    }
    if (step < 3 + kKnobHoldFrames + 3) return;
    if (step == 3 + kKnobHoldFrames + 3) {
        checkBugTurned();
        plane = dynamic_cast<CAirplane*>(userVehicle());
        if (!plane) {
            check(false, "the user vehicle is an airplane");
            quitRequested = 1;
            return;
        }
        takeoff->script.attach(plane, plane->position().altitude);
        return;
    }
    if (takeoff->phase == program_window::CWindowTakeoff::kClimbed && turnFrame < 0) {
        checkAltimeter("climbing");
        engageTurn(*panel);
        turnFrame = run.frame;
        return;
    }
    if (turnFrame >= 0) {
        // Ten seconds of the turn, drawn once a second.
        if (run.frame - turnFrame >= 10 * 60) {
            checkTurning(*panel);
            checkAltimeter("turning");
            quitRequested = 1;
            return;
        }
        for (int k = 1; k < kFramesPerDrawing && !quitRequested; ++k) {
            takeoff->script.fly(0.0, 0.0);
            run.runUndrawnFrame();
        }
        takeoff->script.fly(0.0, 0.0);
        return;
    }
    takeoff->fly();
}

int flyTheTurn() {
    program_window::CWindowTakeoff flight(run, kClimbFrames, kFramesPerDrawing);
    takeoff = &flight;
    if (const int failed = program_window::flyTakeoffInCockpit(run, flight, onShell)) return failed;
    check(turnFrame >= 0, "the take-off ran to the climb");
    return run.failures;
}

TEST(TrainerTurnWindow, TheAltimeterReadsTheHeightAboveTheSeaTheBugKnobTurnsAndTheTurnCoordinatorLeans) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTurn()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
