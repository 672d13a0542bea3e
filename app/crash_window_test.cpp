// The trainer flown into the ground in the program's real window: from 150 ft over Zylvane
// Valley's runway at 95 knots, rolled 90 degrees onto its right wing, it falls onto the wing.
// Contact beyond its gear and its scrape points crashes it: the "Crashed" notice, every part
// reading worn out, the engine stopped and the wreck lying still where it came to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "app/shell.h"
#include "app/testing/program_window.h"
#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/damage.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

// Frames counted as one second; the time limit and the printed time both rest on it.
constexpr int kSecond = 60;
constexpr double kFeetPerSecondPerKnot = 1.68781;

// Looks for an entry that matches in both id and text. The queue is indexed from 1 to count()
// inclusive, and without an event manager the answer is false.
bool crashNoticeShown() {
    if (!eventManager) return false;
    const CEventList& queue = eventManager->queue();
    for (std::uint32_t i = 1; i <= queue.count(); ++i)
        if (queue.at(i)->id == makeTag("fatl") && std::strcmp(queue.at(i)->text.text(), "Crashed") == 0) return true;
    return false;
}

// Runs n frames without drawing them, pumping the window's messages before each one.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

// Set only at the end of the flight, so a run that never gets there can't pass merely because no
// check failed.
bool flown = false;

void flyIntoTheGround(CAirplane& plane, CEngineManager& engines) {
    check(engines.getEngineStatus(1) == CEngine::RUNNING, "the trainer's engine runs");
    check(CDamageData::crashState == 0, "nothing is crashed at the start");
    SPosition high = plane.position();
    // The height is added to the plane's position at the start, so the drop is measured from where
    // the plane stood.
    high.altitude += 150.0;
    const double heading = plane.getAngularPosition().y;
    plane.setPosition(high);
    plane.setOrientation(SVector(0.0, heading, std::numbers::pi / 2.0));
    // 95 knots times 1.68781 is about 160.3 feet per second.
    plane.setForwardSpeed(95.0 * kFeetPerSecondPerKnot);
    plane.resetMotion();
    // Remembered across frames, so the notice counts even if it has left the queue by the time the
    // plane freezes.
    bool noticed = false;
    int crashFrame = -1;
    // Ends at the first frozen frame or after 60 * 60 = 3600 frames; crashFrame stays -1 if the
    // plane never freezes.
    for (int i = 0; i < 60 * kSecond && crashFrame < 0; ++i) {
        frames(1);
        noticed = noticed || crashNoticeShown();
        if (plane.isFrozen()) crashFrame = i;
    }
    // Taking the 150 ft off again gives the starting altitude, so the second number is the height
    // above it.
    std::fprintf(stderr, "crashed %.1f s after the roll, %.0f ft above the field\n", crashFrame / double(kSecond),
                 plane.position().altitude - (high.altitude - 150.0));
    check(crashFrame >= 0, "the trainer crashes within a minute of rolling onto its wing");
    if (crashFrame < 0) return;
    // Two more frames give a notice posted just after the freeze a chance to be seen.
    frames(2);
    noticed = noticed || crashNoticeShown();
    check(noticed, "the \"Crashed\" notice is posted");
    check(CDamageData::crashState == 1, "every part of the wreck reads worn out");
    check(engines.getEngineStatus(1) != CEngine::RUNNING, "the crash stops the engine");
    const SPosition wreck = plane.position();
    // Position and altitude are compared over 180 frames, each with its own tolerance, so sliding
    // and sinking both show.
    frames(3 * kSecond);
    check(greatCircleDistance(wreck, plane.position()) < 0.5 && std::fabs(wreck.altitude - plane.position().altitude) < 0.5,
          "the wreck lies still");
    flown = true;
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    // The whole script runs inside the call for this one frame, stepping its own frames, and then
    // asks the program to quit.
    if (run.frame - run.flightFrame != 3) return;
    auto* plane = dynamic_cast<CAirplane*>(userVehicle());
    auto* engines = plane ? dynamic_cast<CEngineManager*>(plane->engineManager()) : nullptr;
    if (plane && engines)
        flyIntoTheGround(*plane, *engines);
    else
        check(false, "the default flight's user vehicle is the trainer with its engine");
    quitRequested = 1;
}

int crashTheTrainer() {
    const int failures = program_window::runFlightScript(run, onShell, 3);
    // Adds a failure when the flight was not completed, so the result is 0 only if the script ran
    // to its end with no failed check.
    return failures + (flown ? 0 : 1);
}

TEST(CrashWindow, TheTrainerFlownOntoItsWingIntoTheGroundCrashes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program runs in a child process, and its failure count becomes the exit code, which must
    // be 0.
    EXPECT_EXIT(std::_Exit(crashTheTrainer()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
