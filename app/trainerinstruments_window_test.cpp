// The trainer's instruments on its panel, drawn by the program in its software frame at
// 1024 x 768: every placed gauge's rectangle differs from the bare panel art under it; after the
// scripted take-off and ten seconds of climb the airspeed's, the altimeter's, the tachometer's
// and the horizon's rectangles differ from the parked frame's; and a press on the master
// switch's lower half, pushed through the window's mouse events, sends 0 to the master switch
// and shows its other frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/testing/window_takeoff.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "cockpit/framework/gauge.h"
#include "core/flight/airplane.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

using program_window::bareFrame;
using program_window::panelGauge;
using program_window::screenRect;
using program_window::SFrame;
using program_window::SRect;
using program_window::softwareFrame;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kClimbFrames = 10 * 60;
constexpr int kFramesPerDrawing = 60;

// Pixels of the rectangle that differ between the two frames.
int differing(const SFrame& a, const SFrame& b, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, a.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

std::int32_t masterState() {
    EventMessage message;
    message.dataType = msgtype::intType;
    message.group = makeTag("mstr");
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    if (CVehicle* user = userVehicle()) user->receiveMessage(kMessageGetData, message.group, message);
    return message.responder ? message.intValue() : -1;
}

SFrame parked;

void checkParked(CCockpit& panel) {
    parked = softwareFrame(true);
    const SFrame bare = bareFrame(panel);
    if (parked.width != 1024 || parked.height != 768 || bare.width != 1024)
        return check(false, "the 1024 x 768 software frame can be read");
    check(panel.drawList.count() == 49, "the panel draws its instruments, radios, switches and controls");
    for (std::uint32_t i = 1; i <= panel.drawList.count(); ++i) {
        CGauge* gauge = panel.drawList.at(i);
        // The radio and course indicator groups only gather their members: they have no place.
        const SRect r = screenRect(*gauge);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (differing(parked, bare, r) < 20) {
            StringSB name;
            gauge->className(name);
            char text[96];
            std::snprintf(text, sizeof text, "gauge '%s' (%s) shows over the panel art", gauge->uniqueId, name.text());
            check(false, text);
        }
    }
}

void checkClimbing(CCockpit& panel) {
    const SFrame flying = softwareFrame(true);
    if (flying.width != 1024) return check(false, "the climbing frame can be read");
    // The airspeed, altimeter and tachometer read the pitot-static instruments and the engine
    // gauges; the horizon has left its run-down frame: the engine's pump drives its gyro.
    for (const char* id : {"aspd", "alti", "tach", "hori"}) {
        CGauge* gauge = panelGauge(panel, id);
        check(gauge && differing(flying, parked, screenRect(*gauge)) > 20, id);
    }
}

// The master switch: the press on its lower half, then what it sent and shows.
SFrame beforePress;
int pressX = 0, pressY = 0;

void pressMaster(CCockpit& panel) {
    CGauge* master = panelGauge(panel, "mstr");
    if (!master) return check(false, "the panel has its master switch");
    check(masterState() == 1, "the take-off switched the master on");
    beforePress = softwareFrame(true);
    const SRect r = screenRect(*master);
    pressX = (r.left + r.right) / 2;
    pressY = r.bottom - (r.bottom - r.top) / 4;
    platform::testing::pushMouseButton(pressX, pressY, true);
}

void checkMaster(CCockpit& panel) {
    CGauge* master = panelGauge(panel, "mstr");
    if (!master) return;
    check(masterState() == 0, "the press on the master switch's lower half sends 0");
    const SFrame after = softwareFrame(true);
    check(after.width == 1024 && differing(after, beforePress, screenRect(*master)) > 20,
          "the master switch shows its other frame");
}

program_window::CWindowTakeoff* takeoff = nullptr;
int pressFrame = -1;

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step);
    if (!panel) return;
    if (step == 3) {
        checkParked(*panel);
        auto* plane = dynamic_cast<CAirplane*>(userVehicle());
        if (!plane) {
            check(false, "the user vehicle is an airplane");
            quitRequested = 1;
            return;
        }
        takeoff->script.attach(plane, plane->position().altitude);
    }
    if (pressFrame >= 0) {
        if (run.frame == pressFrame + 2) platform::testing::pushMouseButton(pressX, pressY, false);
        if (run.frame == pressFrame + 4) {
            checkMaster(*panel);
            quitRequested = 1;
        }
        return;
    }
    // The climb is looked at in the drawn frame after the one it ended before.
    if (takeoff->phase == program_window::CWindowTakeoff::kClimbed) {
        checkClimbing(*panel);
        pressMaster(*panel);
        pressFrame = run.frame;
        return;
    }
    // The take-off and climb, with frames run without drawing between the drawn ones.
    takeoff->fly();
}

int flyTheTrainer() {
    program_window::CWindowTakeoff flight(run, kClimbFrames, kFramesPerDrawing);
    takeoff = &flight;
    if (const int failed = program_window::flyTakeoffInCockpit(run, flight, onShell)) return failed;
    check(pressFrame >= 0, "the take-off ran to the climb");
    return run.failures;
}

TEST(TrainerInstrumentsWindow, GaugesShowOverThePanelMoveInTheClimbAndTheMasterSwitchTakesAPress) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTrainer()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
