// The trainer's panel at night in the program's window, drawn in its software frame: at 21:30 UTC
// at Zylvane Valley the night panel file is read with every instrument, radio and switch of the
// day panel in the same places; L, the panel-light key, works the flood light, which lights the
// panel at its level, and every instrument then shows over the night art as it does over the
// day art. Shift+C hides the panel, so the 3D view fills the screen, and shows it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"

namespace {

using program_window::bareFrame;
using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

void checkNamed(bool ok, const char* what, const char* name) {
    if (ok) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s", what, name);
    check(false, text);
}

constexpr int kPanelTop = 768 - 330;

int differing(const SFrame& a, const SFrame& b, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, a.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

// The day panel's drawn gauges: each one's place and how many of its pixels differ from the
// bare art under it.
struct SDrawnGauge {
    SRect rect;
    int shown = 0;
};
std::map<std::string, SDrawnGauge> dayLayout;

std::string gaugeKey(CGauge& gauge, const SRect& r) {
    char key[64];
    std::snprintf(key, sizeof key, "%.4s@%d,%d", gauge.uniqueId, r.left, r.top);
    return key;
}

// Every drawn gauge with a place on the screen, keyed by its id and corner.
template <class Visit>
void eachPlacedGauge(CCockpit& panel, Visit visit) {
    for (std::uint32_t i = 1; i <= panel.drawList.count(); ++i) {
        CGauge* gauge = panel.drawList.at(i);
        const SRect r = screenRect(*gauge);
        if (r.right <= r.left || r.bottom <= r.top) continue;  // the groups only gather members
        visit(*gauge, r, gaugeKey(*gauge, r));
    }
}

void recordDay(CCockpit& panel) {
    check(panel.nightPanel == 0, "the flight starts on the day panel");
    const SFrame day = softwareFrame(true);
    const SFrame bare = bareFrame(panel);
    if (day.width != 1024 || bare.width != 1024) return check(false, "the day frame can be read");
    eachPlacedGauge(panel, [&](CGauge&, const SRect& r, const std::string& key) {
        dayLayout[key] = {r, differing(day, bare, r)};
    });
    check(dayLayout.size() > 30, "the day panel places its instruments, radios and switches");
}

// Half past nine in the evening at the trainer, long after sunset.
void turnToNight() {
    CQelTime night = situation->situationTime;
    night.setTime(21, 30, 0, 0);
    situation->setSituationTime(night);
}

void checkNightLayout(CCockpit& panel) {
    check(situation->getDayPhase() != 1, "21:30 is night");
    check(panel.nightPanel == 1, "the night panel file is read");
    check((panel.lightFlags & 1u) == 0, "the panel lights start off");
    std::map<std::string, SRect> night;
    eachPlacedGauge(panel, [&](CGauge&, const SRect& r, const std::string& key) { night[key] = r; });
    check(night.size() == dayLayout.size(), "the night panel has as many placed gauges as the day panel");
    for (const auto& [key, day] : dayLayout) checkNamed(night.count(key) == 1, "a day gauge is on the night panel", key.c_str());
}

void pressL() { platform::testing::pushKeyPress(SDL_SCANCODE_L, SDLK_l); }

void pressShiftC() {
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_C, SDLK_c);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
}

void checkLitNight(CCockpit& panel) {
    check((panel.lightFlags & 1u) != 0, "L switches the panel lights on");
    check(program_window::subsystemInt("flod", "stat", 0, false) == 1, "L switches the flood light on");
    check(std::fabs(panel.getAppliedBrightness() - 0.8f) < 1e-4f, "the panel takes the flood light's level");
    const SFrame lit = softwareFrame(true);
    const SFrame bare = bareFrame(panel);
    if (lit.width != 1024 || bare.width != 1024) return check(false, "the lit night frame can be read");
    eachPlacedGauge(panel, [&](CGauge& gauge, const SRect& r, const std::string& key) {
        checkNamed(std::fabs(gauge.getBrightness() - 0.8f) < 1e-4f, "a gauge takes the panel's lit level", key.c_str());
        const auto day = dayLayout.find(key);
        if (day == dayLayout.end()) return;
        // Against the red night art a gauge changes at least half as many pixels as by day.
        checkNamed(differing(lit, bare, r) * 2 >= day->second.shown, "a gauge reads over the lit night panel",
                   key.c_str());
    });
}

// Hidden: the frame with the 2D pass is the 3D view's down to the overlay's message row, where
// the camera's name shows.
constexpr int kMessageRow = 736;
void checkHidden(CCockpit& panel) {
    check(!panel.isShown(), "Shift+C hides the panel");
    const program_window::SFramePair frames = program_window::framesWithAndWithout2D();
    const SFrame& with = frames.with2D;
    const SFrame& without = frames.without2D;
    if (with.width != 1024 || without.width != 1024) return check(false, "the hidden frame can be read");
    int same = 0;
    for (int y = kPanelTop; y < kMessageRow; ++y)
        for (int x = 0; x < with.width; ++x) same += with.at(x, y) == without.at(x, y);
    check(same == (kMessageRow - kPanelTop) * with.width, "the 3D view fills the panel's rows");
}

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step);
    if (!panel) return;
    switch (step) {
        case 3:
            recordDay(*panel);
            turnToNight();
            break;
        case 8:
            checkNightLayout(*panel);
            pressL();
            break;
        case 12:
            checkLitNight(*panel);
            pressShiftC();
            break;
        case 16:
            checkHidden(*panel);
            pressShiftC();
            break;
        case 20:
            check(panel->isShown(), "Shift+C again shows the panel");
            quitRequested = 1;
            break;
        default:
            break;
    }
}

int flyAtNight() {
    run.keepCockpit = true;
    return program_window::runFlightScript(run, onShell, 20);
}

TEST(NightPanelWindow, ThePanelLightsMakeEveryInstrumentReadAtNightAndShiftCHidesThePanel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyAtNight()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
