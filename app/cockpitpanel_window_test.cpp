// The default flight starts in the trainer's cockpit, drawn by the program in its software
// frame at 1024 x 768: the panel art fills the rows from 438 down at the brightness the panel
// applies, the 3D view the rows above; the pointer is over the panel only below the glare
// shield. At 02:00 the night art is read, red and darker than the day's; with the flood light
// on and the panel lights switched on ('acpl') the panel shows at the flood light's level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitlight.h"
#include "cockpit/framework/cockpitmanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/lights.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/domesky.h"

namespace {

using program_window::SFrame;
using program_window::softwareFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kPanelTop = 768 - 330;
// The art's face colours by day and by night, and points of the face clear of the gauges'
// bezels and of the glare shield (screen coordinates).
constexpr int kDayFace[3] = {40, 56, 80};
constexpr int kNightFace[3] = {46, 10, 8};
constexpr int kFacePoints[][2] = {{80, kPanelTop + 300},
                                  {445, kPanelTop + 190},
                                  {1010, kPanelTop + 300},
                                  {754, kPanelTop + 300},
                                  {866, kPanelTop + 185}};

CCockpitManager* trainerCockpits() {
    CVehicle* user = userVehicle();
    return user ? dynamic_cast<CCockpitManager*>(user->cockpitManager()) : nullptr;
}

int channel(std::uint32_t p, int k) { return static_cast<int>(p >> (16 - 8 * k) & 0xFF); }

// Whether the pixel is the art's colour at the brightness, within the steps the blit rounds by.
bool isFace(std::uint32_t p, const int (&face)[3], float brightness) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(channel(p, k) - static_cast<int>(face[k] * brightness)) > 3) return false;
    return true;
}

double meanLuminance(const SFrame& f, int fromRow) {
    double sum = 0.0;
    for (int y = fromRow; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const std::uint32_t p = f.at(x, y);
            sum += 0.299 * channel(p, 0) + 0.587 * channel(p, 1) + 0.114 * channel(p, 2);
        }
    return sum / (static_cast<double>(f.height - fromRow) * f.width);
}

double dayLuminance = 0.0;

void checkDay(CCockpitManager& cockpits) {
    CCockpit* panel = cockpits.current();
    check(panel && panel->panelBitmap && panel->nightPanel == 0, "the day panel and its art are loaded");
    if (!panel) return;
    check(panel->scrollY == kPanelTop, "the panel sits along the screen's bottom");
    const program_window::SFramePair frames = program_window::framesWithAndWithout2D();
    const SFrame& with = frames.with2D;
    const SFrame& without = frames.without2D;
    if (with.width != 1024 || with.height != 768 || without.width != 1024)
        return check(false, "the 1024 x 768 software frame can be read");
    const float applied = panel->getAppliedBrightness();
    check(applied > 0.2f && applied <= 1.0f, "the panel applies a daylight brightness");
    for (const auto& at : kFacePoints)
        check(isFace(with.at(at[0], at[1]), kDayFace, applied), "the panel's face shows at the applied brightness");
    int differing = 0;
    for (int y = 0; y < kPanelTop; ++y)
        for (int x = 0; x < with.width; ++x) differing += with.at(x, y) != without.at(x, y);
    check(differing == 0, "the rows above the panel are the 3D view's");
    check(program_window::rowsAre(with, 0, 8, true), "the 3D view shows the sky at the top");
    // Through the art's transparent rows above the curved glare shield the 3D view shows too.
    check(with.at(512, kPanelTop + 2) == without.at(512, kPanelTop + 2) &&
              with.at(4, kPanelTop + 30) == without.at(4, kPanelTop + 30),
          "the 3D view shows above the glare shield");
    const struct {
        int x, y, over;
    } points[] = {{512, 300, 0}, {512, kPanelTop + 2, 0}, {4, kPanelTop + 30, 0}, {512, kPanelTop + 150, 1}};
    for (const auto& p : points) check(cockpits.isOverPanel(p.x, p.y) == p.over, "over the panel only below the shield");
    dayLuminance = meanLuminance(with, kPanelTop + 80);
}

// 02:00 local time at the trainer: the sky puts the sun far below the horizon by the clock.
void turnToNight() {
    CVehicle* user = userVehicle();
    if (!user) return check(false, "the default flight has its trainer");
    CQelTime night = situation->situationTime;
    night.setTime(2, 0, 0, 0);
    situation->setLocalTime(night, user->position().longitude.value);
    situation->updateDayPhaseAndLight();
}

void checkNight(CCockpitManager& cockpits) {
    CCockpit* panel = cockpits.current();
    check(situation->getDayPhase() != 1, "02:00 is night");
    check(panel && panel->nightPanel == 1 && std::strcmp(panel->panelName.text(), "zylhawk_panel_n.pbm") == 0,
          "the night panel file and its art are read");
    if (!panel) return;
    const SFrame night = softwareFrame(true);
    if (night.width != 1024) return check(false, "the night frame can be read");
    check(meanLuminance(night, kPanelTop + 80) < dayLuminance / 2.0, "the night panel is under half as bright");
    for (const auto& at : kFacePoints)
        check(isFace(night.at(at[0], at[1]), kNightFace, panel->getAppliedBrightness()),
              "the night art's red face shows at the applied brightness");
}

// The flood light switched on at its setting, then the panel lights by their key command.
void floodAndPanelLights(CCockpitManager& cockpits) {
    CCockpit* panel = cockpits.current();
    CCockpitLight* flood = panel ? panel->findLight("flod") : nullptr;
    if (!flood || !flood->state) return check(false, "the panel's flood light reaches its light setting");
    flood->state->on = 1;
    panel->toggleLights();
}

void checkFlood(CCockpitManager& cockpits) {
    CCockpit* panel = cockpits.current();
    if (!panel) return check(false, "a panel after the flood light");
    check(std::fabs(panel->getAppliedBrightness() - 0.8f) < 1e-4f, "the panel takes the flood light's level");
    const SFrame lit = softwareFrame(true);
    if (lit.width != 1024) return check(false, "the lit frame can be read");
    for (const auto& at : kFacePoints)
        check(isFace(lit.at(at[0], at[1]), kNightFace, 0.8f), "the panel shows at the flood light's level");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame > run.flightFrame + 2) {
        CCockpitManager* cockpits = trainerCockpits();
        const int step = run.frame - run.flightFrame;
        if (!cockpits || !cockpits->current()) {
            check(false, "the trainer has its cockpit");
            quitRequested = 1;
        } else if (step == 3) {
            CVehicle* user = userVehicle();
            check(user && user->inCockpitView(), "the flight starts in the cockpit");
            const SCloudFrame frame = situation->cloudFrame();
            check(frame.userWindshieldInView && frame.cockpitPanelShown && frame.cockpitPanelHeading == 0.0f,
                  "the windshield is in view through the panel that looks ahead");
            checkDay(*cockpits);
            turnToNight();
        } else if (step == 6) {
            checkNight(*cockpits);
            floodAndPanelLights(*cockpits);
        } else if (step == 8) {
            checkFlood(*cockpits);
            quitRequested = 1;
        }
    }
}

int flyInTheCockpit() {
    if (const int failed = program_window::runInCockpit(run, onShell)) return failed;
    check(run.flightFrame >= 0, "the flight ran");
    return run.failures;
}

TEST(CockpitPanelWindow, TheTrainersPanelShowsBelowTheThreeDViewByDayAtNightAndUnderItsFloodLight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyInTheCockpit()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
