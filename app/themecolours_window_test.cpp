// The menu bar and an opened menu in the program's real window wear the default theme's faces:
// the BACK colours its "WindowMenuBar" and "Menu" widgets give, read from the loaded theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/toolkit/theme.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The BACK colour of the default theme's widget, as 0xRRGGBB; false when the theme has none.
bool themeBack(const char* widgetName, std::uint32_t& rgb) {
    // All the false returns leave `rgb` as it was.
    if (!themeManager) return false;
    const CWidgetData* widget = themeManager->findWidget(widgetName, themeManager->findTheme(makeTag("defa")));
    const CWidgetData::SColourEntry* back = widget ? widget->findColour("BACK") : nullptr;
    if (!back) return false;
    // Without the clamp, a value above 255 or below 0 would spill into the neighbouring channels
    // when shifted.
    const auto channel = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    rgb = channel(back->r) << 16 | channel(back->g) << 8 | channel(back->b);
    return true;
}

// Each channel may differ by up to 8, so 0x808080 matches 0x888080 but not 0x898080. The top byte
// is not compared.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) return false;
    return true;
}

// The share of the presented pixels of the component's rectangle in the colour, in percent.
int percentIn(const CComponent& c, std::uint32_t rgb) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    // An unreadable frame gives -1, as does a rectangle wholly outside the window, so the callers'
    // "over 50" checks fail instead of passing on no pixels.
    if (!platform::readPresentedFrame(mainWindow, pixels, width, height)) return -1;
    int inColour = 0, all = 0;
    // Clipping to the window keeps the index inside the frame for a component that hangs over an
    // edge.
    for (int y = std::max(0, c.absY()); y < std::min(height, c.absY() + c.height); ++y)
        for (int x = std::max(0, c.absX()); x < std::min(width, c.absX() + c.width); ++x) {
            ++all;
            inColour += near(pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF, rgb);
        }
    // The division drops the fraction: 1019 of 2000 pixels gives 50, which is not over 50.
    return all ? inColour * 100 / all : -1;
}

void onShell(const char* what) {
    if (!run.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || run.flightFrame < 0) return;
    // Counted from the flight's first frame. The click goes in at 3 and its result is read at 6,
    // leaving frames between for the input to be handled and the menu drawn.
    const int frame = run.frame - run.flightFrame;
    std::uint32_t barBack = 0, menuBack = 0;
    switch (frame) {
        case 3:
            check(themeBack("WindowMenuBar", barBack), "the default theme gives the menu bar a BACK colour");
            check(bar->isShown() && percentIn(*bar, barBack) > 50, "the bar shows its theme's BACK colour");
            platform::testing::pushClick(bar->titleLeft(0) + 2, 5);
            break;
        case 6: {
            const CComponentMenu* menu = bar->menuAt(0);
            check(menu && menu->isVisible(), "a click on the first title opens its menu");
            check(themeBack("Menu", menuBack), "the default theme gives menus a BACK colour");
            if (menu) check(percentIn(*menu, menuBack) > 50, "the open menu shows its theme's BACK colour");
            // Ends shellLoop, so openTheMenu goes on to shut down.
            quitRequested = 1;
            break;
        }
        default:
            if (frame > 30) quitRequested = 1;  // a safety net
            break;
    }
}

int openTheMenu() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    // The trace must be set before the loop, since onShell does its work from there.
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    // Catches a loop that ended too early for onShell to look at the menu, which would otherwise
    // count no failure.
    check(run.frame >= 6, "the flight ran its frames");
    return run.failures;
}

TEST(ThemeColoursWindow, TheMenuBarAndAnOpenMenuShowTheirThemesBackColours) {
    if (!std::filesystem::exists(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI" / "Themes" / "default.sch"))
        GTEST_SKIP() << "the program folder has no default theme";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the program in a freshly started child process, whose exit code is
    // the failure count; _Exit skips static destructors and atexit handlers there.
    EXPECT_EXIT(std::_Exit(openTheMenu()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
