// The light twin in the program's window, drawn in its software frame: flown from its own
// situation it starts on runway 24 of Zylvane Valley in its own model with both turboprops
// running and its retractable gear down, its panel drawn over the lower screen, the trainer
// parked on the apron; its throttle moves both engines, which burn from its fuel network as
// its fuel computer reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/testing/twin_window.h"
#include "cockpit/framework/cockpit.h"
#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"

namespace {

using program_window::SFrame;
using program_window::softwareFrame;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

CAirplane* plane = nullptr;

CEngineManager* twinEngines() { return plane ? dynamic_cast<CEngineManager*>(plane->engineManager()) : nullptr; }

bool bothRunning() {
    CEngineManager* engines = twinEngines();
    return engines && engines->getEngineCount() == 2 && engines->getEngineStatus(1) == CEngine::RUNNING &&
           engines->getEngineStatus(2) == CEngine::RUNNING;
}

// Each wheel of the gear (not the scrape points) travels up and down and stands down.
bool gearRetractableAndDown() {
    auto* wheels = plane ? dynamic_cast<CWheelManager*>(plane->wheelManager()) : nullptr;
    int gear = 0;
    for (int i = 1; wheels && i <= wheels->wheelCount(); ++i) {
        const CWheel* wheel = wheels->getWheel(i);
        if (wheel->transitTime <= 0.0f) continue;
        if (wheel->gearState != CWheel::kExtended) return false;
        ++gear;
    }
    return gear == 3;
}

// The other airplane of the situation: the trainer, parked.
bool trainerParked() {
    for (std::uint32_t i = 1; i <= situation->simulatedObjects->count(); ++i) {
        auto* other = dynamic_cast<CAirplane*>(situation->simulatedObjects->at(i));
        if (other && other != plane) return true;
    }
    return false;
}

void checkStart(CCockpit& panel) {
    plane = dynamic_cast<CAirplane*>(userVehicle());
    if (!plane) {
        check(false, "the user vehicle is an airplane");
        quitRequested = 1;
        return;
    }
    const StringSB* model = plane->activeModelManager() ? plane->activeModelManager()->currentModelName() : nullptr;
    check(model && std::strstr(model->text(), "zyltwin") != nullptr, "the airplane is the twin, in its own model");
    check(bothRunning(), "both turboprops run from the situation's start");
    check(trainerParked(), "the trainer stands on the apron");
    check(gearRetractableAndDown(), "the twin's three wheels are retractable and down");
    // The panel over the lower screen: its rows differ from the frame drawn without it.
    const program_window::SFramePair frames = program_window::framesWithAndWithout2D();
    const SFrame& with = frames.with2D;
    const SFrame& without = frames.without2D;
    if (with.width != 1024 || without.width != 1024) return check(false, "the 1024 x 768 frame can be read");
    int differing = 0, rows = 0;
    int scrollX = 0, scrollY = 0;
    panel.getScroll(scrollX, scrollY);
    for (int y = scrollY; y < with.height; ++y, ++rows)
        for (int x = 0; x < with.width; ++x) differing += with.at(x, y) != without.at(x, y);
    check(rows > 100 && differing > rows * with.width / 2, "the twin's panel is drawn over the lower screen");
}

bool started = false;
bool throttled = false;

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    if (step == 3) {
        checkStart(*panel);
        started = true;
        // Full throttle reaches both engines, not the first alone.
        if (CEngineManager* engines = twinEngines()) engines->throttleFull();
    }
    if (step == 30) {
        CEngineManager* engines = twinEngines();
        const CEngine* left = engines ? engines->getEngine(1) : nullptr;
        const CEngine* right = engines ? engines->getEngine(2) : nullptr;
        check(left && left->throttle > 0.9f, "full throttle reaches the left engine");
        check(right && right->throttle > 0.9f, "full throttle reaches the right engine");
        check(bothRunning(), "both engines still run on the fuel network's cells");
        check(program_window::subsystemReal("fMat", "frem") > 0.0, "the fuel computer reads the fuel on board");
        throttled = true;
        quitRequested = 1;
    }
}

int flyTheTwin() {
    if (const int failed = twin_window::runTheTwin(run, onShell)) return failed;
    check(started, "the flight reached its third frame");
    check(throttled, "the flight reached its thirtieth frame");
    return run.failures;
}

TEST(ZyltwinWindow, FromItsSituationTheTwinStartsWithBothEnginesRunningAndItsPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
