// The AI trainer ZYL2 of "world\\traffic.sit" at the start of the flight in the running program,
// undrawn, at fixed 1/60 s frames: moved without integration, it stands level on its wheels
// (not sunk to its middle), its pilot's engine start brings the engine to life at once, and,
// its taxi request and ground's clearance said as fast as their words go, it taxis off the
// apron within 15 s of simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/math/position.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "ui/pilots/aipilot.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;
constexpr double kRadiansPerDegree = 3.14159265358979 / 180.0;

CVehicle* findTrafficVehicle() {
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (auto* vehicle = dynamic_cast<CVehicle*>(object)) {
            const StringSB id = vehicle->getAircraftId();
            if (id.text() && std::strcmp(id.text(), "ZYL2") == 0) return vehicle;
        }
    return nullptr;
}

// The pilot's own description of its goals.
std::string goalsOf(CVehicle& vehicle) {
    auto* part = dynamic_cast<CAIPilotPart*>(vehicle.aiPilotPart());
    if (!part) return {};
    StringList lines;
    part->pilot().describe(lines, 0);
    std::string goals;
    for (std::uint32_t i = 1; i <= lines.count(); ++i)
        if (lines.at(i)->text()) goals += lines.at(i)->text();
    return goals;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

bool watched = false;

void watchTheStart() {
    CVehicle* traffic = findTrafficVehicle();
    check(traffic != nullptr, "the situation holds ZYL2");
    if (!traffic) return;
    check(traffic->isAnimatedMode() && traffic->aiPilotPart() != nullptr, "ZYL2 is moved by its AI pilot");
    frames(kSecond);
    // The bottom of its model (its tyres) on the apron, its wings level.
    const double bottom = traffic->heightAboveGround() + traffic->lowestModelPoint();
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    traffic->getAngularPositionParts(pitch, heading, bank);
    std::fprintf(stderr, "ZYL2's tyres %.2f ft above the apron, pitch %.1f, bank %.1f degrees\n", bottom,
                 pitch / kRadiansPerDegree, bank / kRadiansPerDegree);
    check(std::fabs(bottom) < 0.5, "ZYL2 stands on its wheels");
    check(std::fabs(std::remainder(pitch, 2.0 * 3.14159265358979)) < kRadiansPerDegree &&
              std::fabs(std::remainder(bank, 2.0 * 3.14159265358979)) < kRadiansPerDegree,
          "ZYL2 stands level");
    check(traffic->isOnGround(), "standing on its wheels is standing on the ground");
    // Frames from the flight's start, the second above included.
    int runningAt = traffic->allEnginesRunning() ? kSecond : -1;
    const SPosition stand = traffic->position();
    int movedAt = -1;
    std::string goals;
    for (int i = kSecond; i < 60 * kSecond && movedAt < 0; ++i) {
        frames(1);
        if (runningAt < 0 && traffic->allEnginesRunning()) runningAt = i;
        if (greatCircleDistance(stand, traffic->position()) > 20.0) {
            movedAt = i;
            goals = goalsOf(*traffic);
        }
    }
    std::fprintf(stderr, "ZYL2's engine runs after %.1f s, it moves off after %.1f s: %s\n",
                 runningAt / double(kSecond), movedAt / double(kSecond), goals.c_str());
    check(runningAt >= 0 && runningAt <= 5 * kSecond, "ZYL2's engine runs within 5 s of the start");
    // Cleared to taxi, it rolls at 5 kt: 20 ft from its stand.
    check(movedAt >= 0 && movedAt <= 15 * kSecond, "ZYL2 taxis off its stand within 15 s of the start");
    watched = true;
}

void onShell(const char* what) {
    if (!run.atFlightStep(what, 3)) return;
    watchTheStart();
    quitRequested = 1;
}

int startTheTraffic() {
    if (const int failed = program_window::runTrafficSituation(onShell)) return failed;
    check(watched, "the start was watched to its end");
    return run.failures;
}

}  // namespace

TEST(TrafficStartWindow, ZYL2StandsOnItsWheelsStartsAtOnceAndTaxisWithinFifteenSeconds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(startTheTraffic()), ::testing::ExitedWithCode(0), "");
}
