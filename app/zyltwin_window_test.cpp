// The light twin in the program's window, drawn in its software frame: flown from its own
// situation it starts on runway 24 of Zylvane Valley in its own model with both turboprops
// running and its retractable gear down, its panel drawn over the lower screen, the trainer
// parked on the apron; its throttle moves both engines, which burn from its fuel network as
// its fuel computer reads. Aircraft -> Select Aircraft then changes it for the trainer and back
// for the twin, each a new airplane with the engines of its own kind and no alert.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/testing/twin_window.h"
#include "app/uimenu.h"
#include "cockpit/framework/cockpit.h"
#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/models/modelmanager.h"
#include "core/object/testing/alert_log.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/setupaircraft.h"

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

// ---- Aircraft -> Select Aircraft ----

// The selection window the menu item opened; none without one.
CUISetupAircraft* selectionWindow() {
    for (CComponent* child : desktop ? desktop->children() : std::vector<CComponent*>{})
        if (auto* window = dynamic_cast<CUISetupAircraft*>(child)) return window;
    return nullptr;
}

// The menu's item opens the window; the aircraft of that make is chosen and its OK pressed.
void chooseAircraft(const char* make) {
    if (currentMenuBar) currentMenuBar->chooseItem(static_cast<std::int32_t>(makeTag("sair")));
    CUISetupAircraft* window = selectionWindow();
    auto* table = window ? dynamic_cast<CTableList*>(window->findById(makeTag("crft"))) : nullptr;
    if (!table) return check(false, "Select Aircraft opens its window with the aircraft table");
    for (std::size_t r = 0; r < window->rows.size(); ++r)
        if (std::strcmp(window->rows[r]->make().text(), make) == 0) table->selectRow(static_cast<int>(r), false, false);
    window->eventNotice(window->findById(makeTag("doit")), kNoticeAction, 0);
}

// The flown airplane is of that make, with that many engines of its own, and the switch showed
// no alert.
void checkFlown(const char* make, int engineCount, const ScopedAlertLog& alerts) {
    CVehicle* user = userVehicle();
    const CVehicleInfo* info = user ? user->vehicleInfo() : nullptr;
    check(info && std::strcmp(info->make().text(), make) == 0, make);
    auto* engines = user ? dynamic_cast<CEngineManager*>(user->engineManager()) : nullptr;
    check(engines && engines->getEngineCount() == engineCount, "the new airplane has its own engines");
    check(alerts.alerts().empty() && selectionWindow() == nullptr, "the switch shows no alert and closes its window");
}

// Steps of the switches, after the throttle's: the window waits its passes before it switches.
constexpr int kToTrainer = 31, kTrainerFlown = kToTrainer + CUISetupAircraft::kSwitchPasses + 3,
              kTwinFlown = kTrainerFlown + CUISetupAircraft::kSwitchPasses + 3;
std::unique_ptr<ScopedAlertLog> switchAlerts;
bool switched = false;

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
    }
    if (step == kToTrainer) {
        switchAlerts = std::make_unique<ScopedAlertLog>();
        chooseAircraft("Zylvane Zylhawk");
    }
    if (step == kTrainerFlown && switchAlerts) {
        checkFlown("Zylvane Zylhawk", 1, *switchAlerts);
        chooseAircraft("Zylvane Zyltwin");
    }
    if (step == kTwinFlown && switchAlerts) {
        checkFlown("Zylvane Zyltwin", 2, *switchAlerts);
        switchAlerts.reset();
        switched = true;
        quitRequested = 1;
    }
}

int flyTheTwin() {
    if (const int failed = twin_window::runTheTwin(run, onShell)) return failed;
    check(started, "the flight reached its third frame");
    check(throttled, "the flight reached its thirtieth frame");
    check(switched, "the flight switched to the trainer and back to the twin");
    return run.failures;
}

TEST(ZyltwinWindow, FromItsSituationTheTwinStartsWithBothEnginesRunningAndItsPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
