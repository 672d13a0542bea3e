// The light twin's front panel in the program's window, drawn in its software frame: flown from
// its own situation, its weather radar shows the warm-up ring while it warms up and, in test
// mode once warm, the four bands; the traffic display draws the trainer parked on the apron;
// a click on the oxygen valve switch opens the valve, and the situation saved at exit keeps the
// valve open and the FMS, traffic panel and course indicators' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "app/testing/twin_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/tcasgauge.h"
#include "cockpit/gauges/weatherradargauge.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/tcas.h"
#include "core/subsystems/weatherradar.h"

namespace {

using program_window::screenRect;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::SRect;
using program_window::gaugeRect;
using program_window::press;

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

// Pixels of the rectangle whose colour is `rgb` at some brightness of at least half: the
// radar scales every channel by its brightness.
int scaledColourPixels(const SFrame& frame, const SRect& r, std::uint32_t rgb) {
    const int top[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                        static_cast<int>(rgb & 0xFF)};
    const int strongest = std::max({top[0], top[1], top[2]});
    int count = 0;
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, frame.height - 1); ++y)
        for (int x = std::max(r.left, 0); x <= std::min(r.right, frame.width - 1); ++x) {
            const std::uint32_t p = frame.at(x, y);
            const int got[3] = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                static_cast<int>(p & 0xFF)};
            const int level = std::max({got[0], got[1], got[2]});
            if (level * 2 < strongest) continue;
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(got[c] - top[c] * level / strongest) <= 3;
            count += same;
        }
    return count;
}

CWeatherRadar* twinRadar(CCockpit& panel) {
    auto* gauge = program_window::panelGauge<CWeatherRadarGauge>(panel, "wrad");
    return gauge ? gauge->radar : nullptr;
}

// The radar's screen on the frame.
SRect radarScreen(CCockpit& panel) {
    auto* gauge = program_window::panelGauge<CWeatherRadarGauge>(panel, "wrad");
    if (!gauge) return {};
    const SRect g = screenRect(*gauge);
    const CClickArea& screen = gauge->areas[CWeatherRadarGauge::kScreen];
    return {g.left + screen.left, g.top + screen.top, g.left + screen.right - 1, g.top + screen.bottom - 1};
}

// The radar warmed up to `seconds` at once: its clock set 4 s short and one poll of 4 s, which
// sweeps the whole screen (a long poll paints at most one sweep there and back).
void warmRadarTo(CCockpit& panel, double seconds) {
    CWeatherRadar* radar = twinRadar(panel);
    if (!radar) return;
    radar->warmUp = seconds - 4.0;
    float elapsed = 4.0f;
    radar->poll(elapsed);
}

enum : int {
    kStart = 3,
    kPowered = 40,
    kWarming = 41,
    kModePressed = 43,
    kModeReleased = 45,
    kBands = 46,
    kValvePressed = 48,
    kValveReleased = 50,
    kValveOpen = 54,
};

bool sawRing = false, sawBands = false, sawIntruder = false, valveOpened = false;
bool lookAtTraffic = false;

void checkTraffic(CCockpit& panel) {
    auto* gauge = program_window::panelGauge<CTCASGauge>(panel, "tcag");
    check(gauge && gauge->panel && gauge->panel->intruders && gauge->panel->intruders->count() == 1, "the traffic panel follows one intruder");
    if (!gauge) return;
    // Away from the own symbol at the centre, the intruder's symbol and height in its colour.
    const SFrame frame = softwareFrame(true);
    const SFrame bare = program_window::bareFrame(panel);
    const SRect r = screenRect(*gauge);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int drawn = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((std::abs(x - cx) > 6 || std::abs(y - cy) > 6) && frame.at(x, y) != bare.at(x, y)) ++drawn;
    sawIntruder = drawn > 8;
}

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the twin has its panel");
    if (!panel) return;
    CWeatherRadar* radar = twinRadar(*panel);
    switch (step) {
        case kStart:
            for (const char* id : {"wrad", "tcag", "ufms", "pmem", "mkr1", "mkr2", "mkr3", "oxyp", "oxyv", "wipr",
                                   "dorv", "tmpk", "elts", "mstr"})
                check(program_window::panelGauge(*panel, id) != nullptr, id);
            break;
        case kPowered:
            check(radar && radar->isActive(), "the radar is powered from the master switch");
            warmRadarTo(*panel, 40.0);
            break;
        case kWarming:
            sawRing = radar && radar->warmUp < 50.0 &&
                      scaledColourPixels(softwareFrame(true), radarScreen(*panel), 0xC9DAFF) > 100;
            if (lookAtTraffic) checkTraffic(*panel);
            press(gaugeRect(*panel, "wrad"), 177, 163, true);  // the mode knob
            break;
        case kModePressed:
            press(gaugeRect(*panel, "wrad"), 177, 163, false);
            break;
        case kModeReleased:
            check(radar && radar->getMode() == CWeatherRadar::kTest, "the mode knob's left click turns to test");
            warmRadarTo(*panel, 72.0);
            break;
        case kBands: {
            const SFrame frame = softwareFrame(true);
            const SRect screen = radarScreen(*panel);
            sawBands = radar != nullptr;
            for (const std::uint32_t band : {0x5ECE5Eu, 0xFFFF00u, 0xFF0000u, 0xBF80BFu})
                sawBands = sawBands && scaledColourPixels(frame, screen, band) > 30;
            break;
        }
        case kValvePressed:
            check(program_window::subsystemInt("oxyg", "valv", 0, false) == 0, "the oxygen valve starts shut");
            press(gaugeRect(*panel, "oxyv"), 10, 4, true);  // the switch's upper half
            break;
        case kValveReleased:
            press(gaugeRect(*panel, "oxyv"), 10, 4, false);
            break;
        case kValveOpen:
            valveOpened = program_window::subsystemInt("oxyg", "valv", 0, false) == 1;
            quitRequested = 1;
            break;
        default:
            break;
    }
}

// The block of the twin's subsystem `unit` in the saved text, up to the next subsystem's.
std::string savedSystem(const std::string& twin, const char* header) {
    const std::size_t at = twin.find(header);
    if (at == std::string::npos) return {};
    const std::size_t next = twin.find("<subs>", at);
    return twin.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

int flyTheTwin(bool traffic) {
    lookAtTraffic = traffic;
    std::string twin;
    if (const int failed = twin_window::runTheTwin(run, onShell, [&twin] { twin = twin_window::savedTwin(); }))
        return failed;
    check(sawRing, "within 50 s the radar screen shows its warm-up ring");
    check(sawBands, "warmed up in test mode the radar paints its four bands");
    if (traffic) check(sawIntruder, "the traffic display draws the trainer on the apron");
    check(valveOpened, "a click on the oxygen valve switch opens the valve");
    check(!twin.empty(), "the situation saved at exit holds the twin");
    check(savedSystem(twin, "oxyg oxyg.").find("<open>") != std::string::npos, "the saved oxygen valve is open");
    check(savedSystem(twin, "ufms ufms.").find("<cscr>") != std::string::npos, "the FMS saves its screen");
    check(savedSystem(twin, "tcas tcas.").find("<tauC>") != std::string::npos, "the traffic panel saves tau");
    check(savedSystem(twin, "navg nav1.").find("<obs_>") != std::string::npos, "NAV 1's course is saved");
    return run.failures;
}

TEST(ZyltwinPanelWindow, RadarWarmsUpAndTestsAndTheOxygenValveIsSaved) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin(false)), ::testing::ExitedWithCode(0), "");
}

TEST(ZyltwinPanelWindow, TrafficDisplayDrawsTheTrainerOnTheApron) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheTwin(true)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
