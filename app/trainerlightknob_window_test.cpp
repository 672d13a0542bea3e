// The trainer flown at night at Zylvane Valley (22:00 by the situation's clock), drawn in its
// software frame: with the power on, L works the flood light and the panel's instruments read at
// least half as bright as by day; holding the left button on the light knob dims them and the
// right brightens them again. The elevator trim wheel, the fuel selector and the annunciator
// strip with its test switch are drawn and answer clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/annunciators.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"

namespace {

using program_window::bareFrame;
using program_window::gaugeRect;
using program_window::press;
using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;
using program_window::subsystemReal;

// Shared by the steps below: it counts the frames, collects the failed checks and drives the
// program.
program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The mean of the three low colour bytes; the top byte is ignored. 0x00FF8000 gives (255 + 128 +
// 0) / 3, about 127.7.
double grey(std::uint32_t p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0; }

// The mean grey of the placed gauges' pixels.
double instrumentGrey(CCockpit& panel, const SFrame& frame) {
    // One sum runs over all the gauges, so a large gauge weighs more than a small one, and a pixel
    // where two gauges overlap counts twice.
    double sum = 0.0;
    long count = 0;
    for (std::uint32_t i = 1; i <= panel.drawList.count(); ++i) {
        const SRect r = screenRect(*panel.drawList.at(i));
        // Clipped to the frame, with right and bottom exclusive: a top of -5 starts at row 0. A
        // gauge without a place has an empty rectangle and adds nothing.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x) {
                sum += grey(frame.at(x, y));
                ++count;
            }
    }
    return count ? sum / count : 0.0;
}

double rectGrey(const SFrame& frame, const SRect& r) {
    double sum = 0.0;
    long count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x) {
            sum += grey(frame.at(x, y));
            ++count;
        }
    // A rectangle wholly outside the frame has no pixels and gives 0 instead of a division by
    // zero.
    return count ? sum / count : 0.0;
}

// A fuel tank's valve, 1 open, 0 shut, -1 without an answer.
std::int32_t tankValve(std::int32_t tank) {
    EventMessage message;
    message.dataType = msgtype::intType;
    message.group = makeTag("ftnk");
    message.setAddressPart(kAddressHardware, 7);
    message.setAddressPart(kAddressEngine, 1);
    message.setAddressPart(kAddressTank, tank);
    CVehicle* user = userVehicle();
    // The answer comes back in the same message. With no user vehicle, or nobody answering,
    // responder stays null and the result is -1, which matches neither open nor shut.
    if (user) user->receiveMessage(kMessageGetData, message.group, message);
    return message.responder ? message.intValue() : -1;
}

// The key goes through the input queue, so its effect is looked for some frames later, at kLit.
void pressL() { platform::testing::pushKeyPress(SDL_SCANCODE_L, SDLK_l); }

void turnToNight() {
    // Works on a copy, so whatever setTime leaves alone carries over from the situation's clock.
    CQelTime night = situation->situationTime;
    night.setTime(22, 0, 0, 0);
    situation->setSituationTime(night);
}

// onShell returns between steps, so readings that a later step compares against are kept here.
double dayGrey = 0.0, litGrey = 0.0, dimmedGrey = 0.0, stripGrey = 0.0;
double trimBefore = 0.0;

// The frames of the flight at which the run acts, counted from its start.
enum : int {
    // The gaps give time for input and clock changes to take effect, and some set how long a
    // button is held: the light knob 20 frames each way (12 to 32, 32 to 52), the trim wheel 12.
    // The values must stay distinct and rising, since the steps build on one another.
    kDay = 3,
    kNight = 8,
    kLit = 12,
    kDimmed = 32,
    kBrightened = 52,
    kTrimmed = 64,
    kSelected = 68,
    kTesting = 74,
    kReleased = 78,
    kDone = 82
};

void checkDrawn(CCockpit& panel) {
    const SFrame frame = softwareFrame(true);
    const SFrame bare = bareFrame(panel);
    // Each gauge must change more than 20 pixels of the bare panel; its id doubles as the failure
    // text.
    for (const char* id : {"etrm", "fsel", "annp", "annt", "flpi", "lknp"})
        check(program_window::differingPixels(frame, bare, gaugeRect(panel, id)) > 20, id);
}

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step);
    if (!panel) return;
    const SRect knob = gaugeRect(*panel, "lknb");
    switch (step) {
        case kDay:
            // Measured before the clock is turned, as this is the daylight reference for kLit.
            dayGrey = instrumentGrey(*panel, softwareFrame(true));
            turnToNight();
            break;
        case kNight:
            check(panel->nightPanel == 1, "the night panel is read");
            pressL();
            break;
        case kLit:
            check((panel->lightFlags & 1u) != 0, "L switches the panel lights on");
            litGrey = instrumentGrey(*panel, softwareFrame(true));
            // A day reading of 100 needs at least 50 here.
            check(litGrey * 2 >= dayGrey, "the lit panel reads at least half as bright as by day");
            checkDrawn(*panel);
            // Press offsets count from the gauge's top left corner. The button stays down until
            // kDimmed.
            press(knob, 12, 12, true);
            break;
        case kDimmed:
            // The left button is released before the right one goes down, so the two never pull
            // the knob against each other.
            press(knob, 12, 12, false);
            dimmedGrey = instrumentGrey(*panel, softwareFrame(true));
            // The level is read from the light itself and the grey from the picture, so a knob
            // that turns without dimming the panel fails too.
            check(subsystemReal("flod", "levl") < 0.75, "the left button turns the flood level down");
            check(dimmedGrey < litGrey - 1.0, "the panel dims with the knob");
            press(knob, 12, 12, true, SDL_BUTTON_RIGHT);
            break;
        case kBrightened: {
            press(knob, 12, 12, false, SDL_BUTTON_RIGHT);
            const double brightened = instrumentGrey(*panel, softwareFrame(true));
            check(brightened > dimmedGrey + 1.0, "the right button brightens the panel again");
            // Read before the wheel is pressed, to be compared at kTrimmed.
            trimBefore = subsystemReal("etrm", "unit");
            press(gaugeRect(*panel, "etrm"), 8, 30, true);  // the wheel's lower half
            break;
        }
        case kTrimmed: {
            const SRect trim = gaugeRect(*panel, "etrm");
            press(trim, 8, 30, false);
            check(subsystemReal("etrm", "unit") > trimBefore, "holding the wheel's lower half trims nose down");
            const SRect selector = gaugeRect(*panel, "fsel");
            // pushClick takes a window position, so the gauge's corner is added here, unlike with
            // press.
            platform::testing::pushClick(selector.left + 10, selector.top + 12);  // LEFT
            break;
        }
        case kSelected: {
            check(tankValve(1) == 1 && tankValve(2) == 0, "LEFT shuts the right tank");
            const SRect strip = gaugeRect(*panel, "annp");
            // Taken before the test switch is touched; both kTesting and kReleased compare with
            // it.
            stripGrey = rectGrey(softwareFrame(true), strip);
            const SRect toggle = gaugeRect(*panel, "annt");
            platform::testing::pushClick(toggle.left + 6, toggle.top + 2);  // DIM to BRIGHT
            press(toggle, 6, 2, true);                                       // held at TEST
            break;
        }
        case kTesting:
            check(rectGrey(softwareFrame(true), gaugeRect(*panel, "annp")) > stripGrey + 5.0,
                  "TEST held lights the annunciator strip");
            press(gaugeRect(*panel, "annt"), 6, 2, false);
            break;
        case kReleased:
            // With a reading of 30 before the test, the strip must come back to between 29 and 31.
            check(std::abs(rectGrey(softwareFrame(true), gaugeRect(*panel, "annp")) - stripGrey) < 1.0,
                  "the release ends the test");
            break;
        case kDone:
            quitRequested = 1;
            break;
        // Frames between the steps do nothing, which leaves a pressed button held.
        default:
            break;
    }
}

int flyAtNight() {
    // Set before the script starts, since the run is handed over on the next line.
    run.keepCockpit = true;
    return program_window::runFlightScript(run, onShell, kDone);
}

TEST(TrainerLightKnobWindow, ThePanelReadsAtNightDimsWithItsKnobAndItsTrainerControlsAnswer) {
    // In this style the child process runs the test binary anew, so the program starts with fresh
    // globals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child without running destructors or exit handlers; the test passes when the
    // script returns 0.
    EXPECT_EXIT(std::_Exit(flyAtNight()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
