// The light twin's instruments answering real clicks in the program's window, drawn in its
// software frame: the FMS's keys show their legends, a click on its power key lights the green
// self-test text in its screen, the initialisation page follows and the situation saved at exit holds that screen; on the
// panel above, clicks on the transponder's mode knob, the light switch and the altitude
// preselector's knob each change their pixels and their subsystem's value, and the controls
// along its bottom and at its right each draw over the bare panel and move their subsystem's
// value when pressed or held, the two radio groups gathering their two heads: among them the
// master caution goes out when clicked, the trim rocker moves the trim only while held and the
// N1 knob sets the engine's speed setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/testing/program_window.h"
#include "app/testing/twin_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "cockpit/gauges/fmsgauge.h"
#include "cockpit/gauges/radiogauges.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/vehicle.h"
#include "core/systems/fms.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"

namespace {

using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;
using program_window::gaugeRect;
using program_window::press;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

int greenPixels(const SFrame& frame, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x) {
            const std::uint32_t p = frame.at(x, y);
            count += (p >> 8 & 0xFF) > 150 && (p >> 16 & 0xFF) < 100 && (p & 0xFF) < 100;
        }
    return count;
}

// The value line after `tag` in the saved FMS's entry, -1 without one.
int savedFmsScreen(const std::string& twin) {
    const std::size_t fms = twin.find("ufms ufms.");
    const std::size_t tag = fms == std::string::npos ? fms : twin.find("<cscr>", fms);
    if (tag == std::string::npos) return -1;
    const std::size_t line = twin.find('\n', tag);
    return line == std::string::npos ? -1 : std::atoi(twin.c_str() + line + 1);
}

// ---- the FMS ----

// The FMS's power key ('dim_') and its screen, inside the gauge (the panel's layout).
constexpr int kPowerKeyX = 197, kPowerKeyY = 167;
constexpr SRect kFmsScreen = {38, 8, 288, 128};

enum : int { kFmsPress = 10, kFmsRelease = 12, kSelfTest = 40, kInit = 50 };

bool selfTestLit = false, initFollowed = false, legendsShown = false;
SFrame selfTest;

// A key's cap on the screen; empty without the key.
SRect fmsKey(CCockpit& panel, const char* tag) {
    auto* gauge = program_window::panelGauge<CUniversalFMSGauge>(panel, "ufms");
    if (!gauge) return {};
    const SRect g = screenRect(*gauge);
    for (const CClickArea& key : gauge->areas)
        if (std::string(key.name) == tag)
            return {g.left + key.left, g.top + key.top, g.left + key.right, g.top + key.bottom};
    return {};
}

// The light legend pixels on a key (the panel's light dims the art, the keys' dark grey stays
// far below), and the pixels where two keys of one size differ.
int legendPixels(const SFrame& frame, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x)
            count += (frame.at(x, y) >> 8 & 0xFF) > 90;
    return count;
}

int keysDiffering(const SFrame& frame, const SRect& a, const SRect& b) {
    int count = 0;
    for (int dy = 0; dy < a.bottom - a.top; ++dy)
        for (int dx = 0; dx < a.right - a.left; ++dx)
            count += frame.at(a.left + dx, a.top + dy) != frame.at(b.left + dx, b.top + dy);
    return count;
}

// Each key shows its own legend: ENTR and "+/-" are lit letters, and the keys of one row, A
// and B, 1 and 2, differ.
bool fmsLegendsShown(CCockpit& panel, const SFrame& frame) {
    const SRect enter = fmsKey(panel, "entr"), sign = fmsKey(panel, "+-__");
    const SRect a = fmsKey(panel, "A___"), b = fmsKey(panel, "B___");
    const SRect one = fmsKey(panel, "1___"), two = fmsKey(panel, "2___");
    if (frame.width <= 0 || enter.right == 0 || a.right == 0 || one.right == 0) return false;
    return legendPixels(frame, enter) > 20 && legendPixels(frame, sign) > 8 && keysDiffering(frame, a, b) > 8 &&
           keysDiffering(frame, one, two) > 8;
}

SRect fmsScreen(CCockpit& panel) {
    const SRect g = gaugeRect(panel, "ufms");
    return {g.left + kFmsScreen.left, g.top + kFmsScreen.top, g.left + kFmsScreen.right, g.top + kFmsScreen.bottom};
}

void onFmsShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    switch (step) {
        case kFmsPress:
            legendsShown = fmsLegendsShown(*panel, softwareFrame(true));
            press(gaugeRect(*panel, "ufms"), kPowerKeyX, kPowerKeyY, true);
            break;
        case kFmsRelease:
            press(gaugeRect(*panel, "ufms"), kPowerKeyX, kPowerKeyY, false);
            break;
        case kSelfTest:
            selfTest = softwareFrame(true);
            selfTestLit = greenPixels(selfTest, fmsScreen(*panel)) > 50;
            // The self test's clock moved close to its end at once: a few frames finish it.
            if (auto* gauge = program_window::panelGauge<CUniversalFMSGauge>(*panel, "ufms"); gauge && gauge->fms)
                gauge->fms->stateTime = 6.4;
            break;
        case kInit:
            initFollowed = program_window::differingPixels(selfTest, softwareFrame(true), fmsScreen(*panel)) > 50;
            quitRequested = 1;
            break;
        default:
            break;
    }
}

// ---- the panel above ----

enum : int { kUp = 6, kKnob = 14, kKnobUp = 16, kSwitch = 20, kSwitchUp = 22, kPre = 26, kPreUp = 60,
             kDone = 64 };

// A click on a gauge at (dx, dy) and what it should change.
struct SClick {
    const char* id;
    int dx, dy;
    Uint8 button;
    const char* unit;
    const char* dataTag;
};
// The twin starts with the transponder knob at its top (ALT): the left click turns it down.
constexpr SClick kClicks[] = {{"xpdr", 158, 28, SDL_BUTTON_LEFT, "xpdr", "mods"},
                              {"lssg", 10, 15, SDL_BUTTON_LEFT, "pnll", "stat"},
                              {"apre", 111, 25, SDL_BUTTON_RIGHT, "afc1", "AltC"}};
// What each click did.
struct SClicked {
    SClick click;
    std::optional<double> before;
    SFrame frame;
    bool changedPixels = false, changedValue = false;
};
SClicked clicked[3];

// The subsystem's answer to `k`'s data tag, an integer or a real one; none without an answer.
std::optional<double> valueOf(const SClick& k) {
    EventMessage message;
    message.dataType = msgtype::intType;
    message.group = makeTag(k.unit);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(k.dataTag)));
    CVehicle* user = userVehicle();
    if (!user) return std::nullopt;
    user->receiveMessage(kMessageGetData, message.group, message);
    if (!message.responder) return std::nullopt;
    return message.dataType == msgtype::real ? message.realValue() : message.intValue();
}

void before(CCockpit& panel, SClicked& c, const SClick& k) {
    c.click = k;
    c.frame = softwareFrame(true);
    c.before = valueOf(k);
    press(gaugeRect(panel, k.id), k.dx, k.dy, true, k.button);
}

void after(CCockpit& panel, SClicked& c) {
    const SClick& k = c.click;
    press(gaugeRect(panel, k.id), k.dx, k.dy, false, k.button);
    c.changedPixels = program_window::differingPixels(c.frame, softwareFrame(true), gaugeRect(panel, k.id)) > 10;
    const std::optional<double> now = valueOf(k);
    c.changedValue = c.before && now && *now != *c.before;
}

void onUpperShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    switch (step) {
        case kUp:
            twin_window::pressWithControl(SDL_SCANCODE_UP, SDLK_UP);
            break;
        case kKnob: before(*panel, clicked[0], kClicks[0]); break;
        case kKnobUp: after(*panel, clicked[0]); break;
        case kSwitch: before(*panel, clicked[1], kClicks[1]); break;
        case kSwitchUp: after(*panel, clicked[1]); break;
        case kPre: before(*panel, clicked[2], kClicks[2]); break;  // held: the preselection steps
        case kPreUp: after(*panel, clicked[2]); break;
        case kDone: quitRequested = 1; break;
        default: break;
    }
}

// ---- the upper panel's last controls ----

// A control pressed at (dx, dy) with a button for `hold` frames after `opens` taps that lift its
// guard, and the value it moves: the subsystem's unit id and data tag (none: any) and the unit,
// engine and tank words of the address (0: any). A momentary control's value is read while it
// is held; `watch` is a gauge whose picture follows the value too, `follows` what else does. A
// control worked by a key has `key` instead of a press.
struct SControl {
    const char* id;
    int dx, dy;
    Uint8 button;
    int opens, hold;
    bool whileHeld;
    const char* unit;
    const char* dataTag;
    std::int32_t unitNumber, engine, tank;
    bool redraws;
    const char* watch;
    void (*key)() = nullptr;
    bool (*follows)() = nullptr;
    bool staysOnRelease = false;  // the value moved while held stops where it was let go
};
constexpr Uint8 kLeft = SDL_BUTTON_LEFT, kRight = SDL_BUTTON_RIGHT;

// The fuel network's crossfeed valve from the left cell is open.
bool leftCrossfeedOpen() {
    CVehicle* user = userVehicle();
    auto* fuel = user ? dynamic_cast<CFuelSystem*>(user->fuelSystem()) : nullptr;
    for (int n = 1; fuel && n <= fuel->getSubsystemCount(); ++n)
        if (CFuelSubsys* node = fuel->getSubsystem(n); node->unitId() == makeTag("xfdL")) return node->getState() == 1;
    return false;
}

// What the engines' reverser key does.
void toggleReversers() {
    CVehicle* user = userVehicle();
    if (auto* engines = user ? dynamic_cast<CEngineManager*>(user->engineManager()) : nullptr)
        engines->toggleThrustReversers();
}

// The crossfeed slider starts at OFF: its middle third sets the switch that the fuel network's
// valve from the left cell follows. Armed, at idle on the ground, the right reverser deploys with the key and
// the right throttle lever shows it and sets the reverse thrust. Trim wheels and the
// decision-height knob act only while held; a hold of 0 is a tap, pressed and let go in one
// frame, so that no held frame repeats the press (a guard's switch would move on).
constexpr SControl kControls[] = {
    {"fsld", 50, 12, kLeft, 0, 0, false, "xfsL", "st8t", 0, 0, 0, true, nullptr, nullptr, leftCrossfeedOpen},
    {"bclk", 184, 6, kLeft, 0, 0, false, "doat", "lmod", 0, 0, 0, true, nullptr},
    {"atwh", 10, 10, kLeft, 0, 10, false, "atrm", "unit", 0, 0, 0, true, "atpi"},
    {"rtwh", 10, 10, kLeft, 0, 10, false, "rtrm", "unit", 0, 0, 0, true, nullptr},
    {"rarm", 12, 8, kLeft, 1, 0, false, "trev", "_Arm", 0, 2, 0, true, nullptr},
    {"rthr", 0, 0, kLeft, 0, 0, false, "trev", "Unlk", 0, 2, 0, true, nullptr, toggleReversers},
    {"rthr", 10, 40, kLeft, 0, 0, false, "THRO", "thro", 0, 2, 0, true, nullptr},
    {"gtst", 12, 8, kLeft, 1, 2, true, "test", "st8t", 0, 0, 0, true, nullptr},
    {"elt2", 10, 4, kLeft, 0, 0, false, "elts", "_lt_", 2, 0, 0, true, "eltl"},
    {"namp", 30, 85, kLeft, 0, 0, false, "lmsw", "st8t", 0, 0, 0, false, nullptr},
    {"nral", 88, 88, kRight, 0, 20, false, "ALTI", "dh__", 0, 0, 0, true, nullptr},
    {"xpd2", 158, 28, kLeft, 0, 0, false, "xpdr", "mods", 2, 0, 0, true, nullptr},
    // The oil pressure caution put on before the runs lights the master caution; a click
    // acknowledges it. The rocker's upper half holds the nose-down trim switch; held, the trim
    // steps and stops on release. The N1 knob's right button raises engine 1's speed setting.
    {"mcwb", 28, 10, kLeft, 0, 2, false, "mcau", "st8t", 0, 0, 0, true, nullptr},
    {"rock", 7, 4, kLeft, 0, 2, true, "etsD", "st8t", 0, 0, 0, true, nullptr},
    {"rock", 7, 4, kLeft, 0, 10, false, "etrm", "unit", 0, 0, 0, false, nullptr, nullptr, nullptr, true},
    {"n1g1", 88, 88, kRight, 0, 10, false, "_N1_", "refr", 1, 0, 0, true, nullptr},
};
constexpr int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);

struct SControlRun {
    int start = 0;  // the flight step of its first press
    std::optional<double> before, held, after;
    SFrame frame;
    bool drawnOverArt = false, redrawn = false, watchRedrawn = false, followed = false;
};
SControlRun controlRuns[kControlCount];
bool groupsGathered = false;
std::int32_t cautionBefore = -1;

// The steps a control's run takes: the guard's taps, the press, the hold and the release.
int controlSteps(const SControl& c) { return c.opens * 2 + c.hold + 3; }

std::optional<double> controlValue(const SControl& c) {
    EventMessage message;
    message.dataType = msgtype::real;
    message.group = makeTag(c.unit);
    if (c.dataTag) message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(c.dataTag)));
    message.setAddressPart(kAddressUnit, c.unitNumber);
    message.setAddressPart(kAddressEngine, c.engine);
    message.setAddressPart(kAddressTank, c.tank);
    CVehicle* user = userVehicle();
    if (!user) return std::nullopt;
    user->receiveMessage(kMessageGetData, message.group, message);
    if (!message.responder) return std::nullopt;
    return message.dataType == msgtype::real ? message.realValue() : message.intValue();
}

constexpr int kControlsFrom = 14;

void lookAtTheControls(CCockpit& panel) {
    const SFrame frame = softwareFrame(true);
    const SFrame bare = program_window::bareFrame(panel);
    int start = kControlsFrom;
    for (int i = 0; i < kControlCount; ++i) {
        controlRuns[i].start = start;
        start += controlSteps(kControls[i]);
        controlRuns[i].drawnOverArt =
            program_window::differingPixels(frame, bare, gaugeRect(panel, kControls[i].id)) > 10 &&
            (!kControls[i].watch ||
             program_window::differingPixels(frame, bare, gaugeRect(panel, kControls[i].watch)) > 10);
    }
    auto* adf = program_window::panelGauge<CADFRadioGroup>(panel, "agrp");
    auto* xpd = program_window::panelGauge<CTransponderRadioGroup>(panel, "tgrp");
    groupsGathered = adf && xpd && adf->members.count() == 2 && xpd->members.count() == 2;
    // A caution comes on, for the master caution's run to acknowledge.
    cautionBefore = program_window::subsystemInt("mcau", "st8t", 0, false);
    program_window::subsystemInt("oplo", "st8t", 1, true);
}

void tap(const SRect& g, const SControl& c) {
    press(g, c.dx, c.dy, true, c.button);
    press(g, c.dx, c.dy, false, c.button);
}

void stepControl(CCockpit& panel, int i, int step) {
    const SControl& c = kControls[i];
    SControlRun& r = controlRuns[i];
    const SRect g = gaugeRect(panel, c.id);
    const int at = step - r.start;
    if (at < c.opens * 2) {
        if (at % 2 == 0) tap(g, c);
        return;
    }
    const int held = at - c.opens * 2;
    if (held == 0) {
        r.frame = softwareFrame(true);
        r.before = controlValue(c);
        if (c.key)
            c.key();
        else if (c.hold == 0)
            tap(g, c);
        else
            press(g, c.dx, c.dy, true, c.button);
    } else if (held == c.hold && c.hold > 0) {
        r.held = controlValue(c);
        if (c.whileHeld) r.redrawn = program_window::differingPixels(r.frame, softwareFrame(true), g) > 10;
        press(g, c.dx, c.dy, false, c.button);
    } else if (held == c.hold + 2) {
        r.after = controlValue(c);
        const SFrame now = softwareFrame(true);
        if (!c.whileHeld) r.redrawn = program_window::differingPixels(r.frame, now, g) > 10;
        if (c.watch) r.watchRedrawn = program_window::differingPixels(r.frame, now, gaugeRect(panel, c.watch)) > 4;
        if (c.follows) r.followed = c.follows();
    }
}

void onControlsShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    if (step == kUp) twin_window::pressWithControl(SDL_SCANCODE_UP, SDLK_UP);
    if (step == kControlsFrom - 2) lookAtTheControls(*panel);
    for (int i = 0; i < kControlCount; ++i)
        if (step >= controlRuns[i].start && step < controlRuns[i].start + controlSteps(kControls[i]) &&
            controlRuns[i].start > 0)
            stepControl(*panel, i, step);
    const SControlRun& last = controlRuns[kControlCount - 1];
    if (last.start > 0 && step == last.start + controlSteps(kControls[kControlCount - 1])) quitRequested = 1;
}

void checkTheControls() {
    check(groupsGathered, "the ADF and transponder groups each gather their two heads");
    check(cautionBefore == 0, "the master caution is out before a caution comes on");
    for (int i = 0; i < kControlCount; ++i) {
        const SControl& c = kControls[i];
        const SControlRun& r = controlRuns[i];
        char what[96];
        std::snprintf(what, sizeof what, "%s (and %s) draw over the bare panel", c.id, c.watch ? c.watch : "");
        check(r.drawnOverArt, what);
        const std::optional<double>& moved = c.whileHeld ? r.held : r.after;
        std::snprintf(what, sizeof what, "%s moves '%s' '%s'", c.id, c.unit, c.dataTag ? c.dataTag : "");
        check(r.before && moved && *moved != *r.before, what);
        if (c.whileHeld) {
            std::snprintf(what, sizeof what, "%s lets '%s' go back on release", c.id, c.unit);
            check(r.before && r.after && *r.after == *r.before, what);
        }
        if (c.staysOnRelease) {
            std::snprintf(what, sizeof what, "%s stops '%s' on release", c.id, c.unit);
            check(r.held && r.after && *r.after == *r.held, what);
        }
        std::snprintf(what, sizeof what, "%s redraws with '%s' '%s'", c.id, c.unit, c.dataTag ? c.dataTag : "");
        if (c.redraws) check(r.redrawn, what);
        std::snprintf(what, sizeof what, "%s follows %s", c.watch ? c.watch : "", c.id);
        if (c.watch) check(r.watchRedrawn, what);
        std::snprintf(what, sizeof what, "what '%s' drives follows %s", c.unit, c.id);
        if (c.follows) check(r.followed, what);
    }
}

int flyTheTwin(ShellTrace trace) {
    std::string twin;
    if (const int failed = twin_window::runTheTwin(run, trace, [&twin] { twin = twin_window::savedTwin(); }))
        return failed;
    if (trace == onControlsShell) {
        checkTheControls();
    } else if (trace == onFmsShell) {
        check(legendsShown, "the FMS keys show their legends");
        check(selfTestLit, "the FMS power key lights the green self-test text");
        check(initFollowed, "the initialisation page follows the self-test");
        check(savedFmsScreen(twin) == 2, "the saved situation holds the FMS's screen 2");
    } else {
        for (const SClicked& c : clicked) {
            check(c.changedPixels, c.click.id);
            check(c.changedValue, c.click.dataTag);
        }
    }
    return run.failures;
}

TEST(ZyltwinInstrumentsWindow, TheFmsPowerKeyRunsTheSelfTestAndTheScreenIsSaved) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin(onFmsShell)), ::testing::ExitedWithCode(0), "");
}

TEST(ZyltwinInstrumentsWindow, TransponderKnobLightSwitchAndPreselectorAnswerClicksOnTheUpperPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin(onUpperShell)), ::testing::ExitedWithCode(0), "");
}

TEST(ZyltwinInstrumentsWindow, TheUpperPanelsLastControlsDrawAndMoveTheirSubsystems) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin(onControlsShell)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
