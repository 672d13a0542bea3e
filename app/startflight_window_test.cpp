// The program as shipped starts the trainer on runway 24 of the sample airport: ten seconds
// into the flight it stands at the runway's line-up point pointing along it, its engine
// running, seen from its cockpit, and the frame read back holds the panel's art.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "ui/windows/placement.h"

namespace {

using program_window::SFrame;
using program_window::softwareFrame;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kTenSeconds = 600;  // frames of the fixed 1/60 s step
constexpr int kPanelTop = 768 - 330;
constexpr int kDrawnFrames = 10;

void checkStart() {
    CVehicle* user = userVehicle();
    if (!user) return check(false, "the flight has a user vehicle");
    check(user->vehicleInfo() && user->vehicleInfo()->sameFileAs("zylhawk.nfo"), "the trainer flies");
    SPosition lineUp{};
    const CFPAirportWaypoint runway24("XZVA", "XZVA0624", "24", "", "");
    check(positionAtAirport(runway24, nullptr, lineUp), "runway 24 has a line-up point");
    check(greatCircleDistance(user->position(), lineUp) < 30.0, "the trainer stands within 30 ft of the line-up point");
    const double heading = std::fmod(user->trueHeading() + 720.0, 360.0);  // the attitude keeps -180..180
    check(std::fabs(heading - 242.0) <= 1.0, "the trainer points along runway 24");
    check(user->allEnginesRunning() != 0, "the engine runs");
    check(user->getCameraManager() && user->getCameraManager()->currentCameraTag() == makeTag("cock"),
          "the view is the cockpit's");

    auto* cockpits = dynamic_cast<CCockpitManager*>(user->cockpitManager());
    CCockpit* panel = cockpits ? cockpits->current() : nullptr;
    check(panel && panel->panelBitmap, "the panel's art is loaded");
    const program_window::SFramePair frames = program_window::framesWithAndWithout2D();
    const SFrame& with = frames.with2D;
    const SFrame& without = frames.without2D;
    if (with.width != 1024 || with.height != 768 || without.width != 1024)
        return check(false, "the 1024 x 768 software frame can be read");
    long differing = 0, all = 0;
    for (int y = kPanelTop + 40; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x, ++all) differing += with.at(x, y) != without.at(x, y);
    check(differing * 10 > all * 9, "the panel's art covers the screen's bottom");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    // The first frames run the program's own passes (the welcome hands over on its fourth);
    // the rest of the ten seconds run undrawn.
    if (run.frame == run.flightFrame + kDrawnFrames) {
        while (run.frame < run.flightFrame + kTenSeconds) run.runUndrawnFrame();
    } else if (run.frame > run.flightFrame + kTenSeconds) {
        checkStart();
        quitRequested = 1;
    }
}

int flyTheShippedStart() {
    if (const int failed = program_window::runInCockpit(run, onShell)) return failed;
    check(run.flightFrame >= 0, "the flight ran");
    return run.failures;
}

TEST(StartFlightWindow, TheShippedSettingsStartTheTrainerOnRunway24InItsCockpitWithItsEngineRunning) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheShippedStart()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
