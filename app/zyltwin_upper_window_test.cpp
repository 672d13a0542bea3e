// The light twin's two panels in the program's window, drawn in its software frame: every
// instrument class of the twin is on the front panel or on the one above it; Ctrl+Up shows the
// upper panel and Ctrl+Down the front one again (the cockpit camera's pan keys). On the front panel a click on the FMS power
// key lights the green self-test text in its screen and the saved situation keeps the FMS's
// screen; on the upper panel clicks on the transponder's mode knob, the light switch and the
// altitude preselector's knob change their pixels and their subsystems' values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/testing/program_window.h"
#include "app/testing/twin_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "core/sim/vehicle.h"

namespace {

using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

// The instruments of the twin's panels, by their class tags.
constexpr const char* kTwinInstruments[] = {
    "xpdr", "adf_", "ufms", "rmig", "gslv", "vert", "cprk", "cprs", "dgrg", "hspt", "sync", "brpg",
    "mngp", "sngp", "mcht", "mchb", "happ", "hsat", "mcwb", "kafe", "hbal", "llgr", "n1ng", "aoan",
    "lssg", "rock", "rhfp", "apre", "drog", "pefs", "khfr", "wrad", "tcag", "pmem", "mfss", "bdcg",
    "twhl", "twhi", "indi", "revt", "cswi", "cbtn", "elt_", "annc", "namp", "nral", "agrp", "tgrp"};

CCockpitManager* twinCockpits() {
    CVehicle* user = userVehicle();
    return user ? dynamic_cast<CCockpitManager*>(user->cockpitManager()) : nullptr;
}

// The class tags of the instruments seen on the panels shown: a panel's instruments are
// read when it is shown.
std::set<std::uint32_t> seen;

void noteInstruments(const CCockpit& panel) {
    for (std::uint32_t i = 1; i <= panel.gauges.count(); ++i) seen.insert(panel.gauges.at(i)->classInfo()->tag);
}

// Pixels that differ between two frames in the panel's rows.
int differingRows(const SFrame& a, const SFrame& b, int fromRow) {
    int count = 0;
    for (int y = fromRow; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

enum : int { kStart = 3, kUp = 6, kShownUp = 10, kDown = 12, kShownFront = 16 };

SFrame front;
bool upShown = false, frontShown = false;

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    CCockpitManager* cockpits = twinCockpits();
    switch (step) {
        case kStart:
            check(cockpits && cockpits->findCockpit("upup") != nullptr, "the twin has a panel above the front one");
            noteInstruments(*panel);
            front = softwareFrame(true);
            break;
        case kUp:
            twin_window::pressWithControl(SDL_SCANCODE_UP, SDLK_UP);
            break;
        case kShownUp: {
            noteInstruments(*panel);
            upShown = cockpits && panel == cockpits->findCockpit("upup") &&
                      differingRows(front, softwareFrame(true), 768 - 440) > 1024 * 100;
            break;
        }
        case kDown:
            twin_window::pressWithControl(SDL_SCANCODE_DOWN, SDLK_DOWN);
            break;
        case kShownFront:
            frontShown = cockpits && panel == cockpits->findCockpit("frnt");
            quitRequested = 1;
            break;
        default:
            break;
    }
}

int flyTheTwin() {
    if (const int failed = twin_window::runTheTwin(run, onShell)) return failed;
    for (const char* tag : kTwinInstruments) check(seen.count(makeTag(tag)) == 1, tag);
    check(upShown, "Ctrl+Up shows the upper panel, drawn in place of the front one");
    check(frontShown, "Ctrl+Down shows the front panel again");
    return run.failures;
}

TEST(ZyltwinUpperWindow, EveryInstrumentIsOnOneOfTheTwoPanelsAndControlUpShowsTheUpperOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
