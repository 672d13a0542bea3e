// The Aircraft menu's load, balance and damage windows and the aircraft options in the
// program's real window: each item, clicked through SDL, opens its window; a click at the low
// end of the fuel window's total empties the tanks, and the panel's fuel needles follow.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/enginegauges.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/windows/airplaneoptions.h"
#include "ui/windows/damagereport.h"
#include "ui/windows/loadwindows.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
double fullNeedles = 0.0;
// The flight's drawn frames from the panel's first (3) on; the undrawn ones the needles settle
// in are left out.
int drawnFrame = 2;

void check(bool ok, const char* what) { run.check(ok, what); }

// Opens the item's menu and clicks the item, found by its command; false without it.
bool clickMenuItem(const char* command) {
    CUIMenu* bar = currentMenuBar;
    if (!bar) return false;
    for (int m = 0; m < bar->menuCount(); ++m)
        for (std::int32_t row = 0; row < bar->menuAt(m)->itemCount(); ++row)
            if (bar->menuAt(m)->itemAt(row)->id == static_cast<std::int32_t>(makeTag(command))) {
                platform::testing::pushClick(bar->titleLeft(m) + 2, 5);
                const int x = bar->titleLeft(m) + 20, y = bar->height + bar->menuAt(m)->itemTop(row) + kGlyphRows / 2;
                platform::testing::pushMotion(x, y);
                platform::testing::pushClick(x, y);
                return true;
            }
    return false;
}

// Whether the window lies over any of the panel's fuel gauges.
bool coversFuelGauges(CCockpit& panel, const CComponent& window) {
    for (std::uint32_t i = 1; i <= panel.gauges.count(); ++i)
        if (auto* gauge = dynamic_cast<CFuelGauge*>(panel.gauges.at(i))) {
            const program_window::SRect r = program_window::screenRect(*gauge);
            if (window.absX() < r.right && r.left < window.absX() + window.width && window.absY() < r.bottom &&
                r.top < window.absY() + window.height)
                return true;
        }
    return false;
}

// The panel's fuel needles, summed.
double fuelNeedles(CCockpit& panel) {
    double sum = 0.0;
    for (std::uint32_t i = 1; i <= panel.gauges.count(); ++i)
        if (auto* gauge = dynamic_cast<CFuelGauge*>(panel.gauges.at(i))) sum += gauge->getValue();
    return sum;
}

struct SItemStep {
    const char* command;
    bool (*opened)();
    const char* what;
};

const SItemStep kItems[] = {
    {"sbag", [] { return program_window::windowOnDesktop<CUIWeight>() != nullptr; },
     "Weight & Baggage opens its window"},
    {"cgin", [] { return program_window::windowOnDesktop<CUICGIndicator>() != nullptr; },
     "CG Indicator opens its window"},
    {"ouch", [] { return program_window::windowOnDesktop<CUIDamageReport>() != nullptr; },
     "Damage Report opens its window"},
    {"oair", [] { return program_window::windowOnDesktop<CUIAirplaneOptions>() != nullptr; },
     "Aircraft opens the options"},
};
constexpr int kItemFrames = 4;
constexpr int kItemsFrom = 16;
constexpr int kSettleFrames = 300;

void onShell(const char* what) {
    int since = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, since);
    if (!panel) return;
    const int f = ++drawnFrame;
    if (f == 3) {
        // The fuel gauges run on the bus: the master on, and time for their needles to settle.
        check(program_window::subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
        for (int i = 0; i < kSettleFrames; ++i) run.runUndrawnFrame();
        check(clickMenuItem("sful"), "the Aircraft menu has Setup Fuel");
    }
    if (f == 8) {
        CUIFuel* fuel = program_window::windowOnDesktop<CUIFuel>();
        check(fuel != nullptr, "Setup Fuel opens its window");
        fullNeedles = fuelNeedles(*panel);
        check(fullNeedles > 10.0, "the needles show the tanks' fuel");
        check(fuel && !coversFuelGauges(*panel, *fuel), "the window leaves the fuel gauges in sight");
        const CComponent* total = fuel ? fuel->findById(makeTag("stot")) : nullptr;
        check(total != nullptr, "the window has its total slider");
        // The track just inside the left arrow: the low end of the range.
        if (total) platform::testing::pushClick(total->absX() + total->width / 16, total->absY() + total->height / 2);
    }
    if (f == 12) {
        check(fuelNeedles(*panel) < fullNeedles / 2.0, "the fuel needles fall with the total");
        CUIFuel* fuel = program_window::windowOnDesktop<CUIFuel>();
        const auto* total = fuel ? dynamic_cast<const CSlider*>(fuel->findById(makeTag("stot"))) : nullptr;
        check(total && total->value < total->maximum / 4.0f, "the total slider went to its low end");
    }
    const int step = f - kItemsFrom;
    if (step >= 0 && step % kItemFrames == 0) {
        const int index = step / kItemFrames;
        if (index > 0) check(kItems[index - 1].opened(), kItems[index - 1].what);
        if (index < static_cast<int>(std::size(kItems)))
            check(clickMenuItem(kItems[index].command), "the menu has the item");
        else
            quitRequested = 1;
    }
    if (f > 120) quitRequested = 1;  // a safety net
}

int openTheAircraftWindows() {
    run.keepCockpit = true;
    return program_window::runFlightScript(run, onShell,
                                           kItemsFrom + kItemFrames * static_cast<int>(std::size(kItems)));
}

TEST(AircraftWindowsWindow, TheAircraftMenuOpensItsWindowsAndTheFuelTotalMovesTheNeedles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openTheAircraftWindows()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
