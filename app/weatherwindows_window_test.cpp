// The weather dialogs in the program's real window: Clouds, Winds, Other Weather and Load METAR,
// each chosen from the Weather menu with SDL clicks, open their windows; an overcast first layer
// applied in Clouds turns the blue sky overhead white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/base/qeltime.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/weather.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/windows/metarimport.h"
#include "ui/windows/weatherwindows.h"
#include "wincore/winmain.h"

namespace {

// Shared by the shell callback and the helpers below, which run extra frames and record checks
// through it.
program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// Local noon over the trainer, the view from 500 ft above it pitched up 60 degrees: how many of
// the top 16 rows' pixels are clearly blue, and how many are light and grey.
struct SSky {
    int pixels = 0, blue = 0, whitish = 0;
};
// Without a user vehicle the counts stay zero; both callers also require pixels > 0, so an empty
// result cannot pass as a sky of one colour.
SSky lookUp() {
    SSky sky;
    CVehicle* plane = userVehicle();
    if (!plane) return sky;
    CQelTime time = situation->situationTime;
    time.setTime(12, 0, 0, 0);
    // Noon is set as local time at the plane's longitude, so that the sun stands high wherever the
    // flight starts. The frames run next let the scene take up the new time before the picture is
    // drawn.
    situation->setLocalTime(time, plane->position().longitude.value);
    for (int k = 0; k < 3; ++k) run.runUndrawnFrame();
    SPosition eye = plane->position();
    eye.altitude += 500.0;
    // The angle is in radians, about -1.047, and a negative pitch looks up.
    const program_window::SFrame f = program_window::frameFromEye(eye, -60.0 * 3.14159265358979323846 / 180.0, 0.0);
    // A frame narrower than 64 pixels is not counted at all, which leaves pixels at zero and fails
    // the caller's check.
    for (int y = 0; y < 16 && f.width >= 64; ++y)
        for (int x = 0; x < f.width; ++x) {
            // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; the masks
            // drop whatever is above.
            const std::uint32_t p = f.at(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            ++sky.pixels;
            // Each comparison adds 0 or 1. A pixel of 90, 140, 200 is blue, as 200 exceeds 110;
            // one of 180, 185, 190 is whitish, with a spread of 10 and a minimum of 180. A dark
            // grey of 60 throughout is neither. No pixel counts as both, since blue needs a spread
            // above 20.
            sky.blue += b > r + 20;
            sky.whitish += std::max({r, g, b}) - std::min({r, g, b}) <= 20 && std::min({r, g, b}) >= 100;
        }
    return sky;
}

int weatherMenu(const CUIMenu& bar) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag("wthr")) return i;
    return -1;
}

// The Weather menu's items: the overview, then these four.
struct SItem {
    // Position in the menu as itemTop() takes it; the overview is row 0.
    int row;
    const char* window;
};
constexpr SItem kItems[] = {{1, "clds"}, {2, "wind"}, {3, "env+"}, {4, "metr"}};
// Within its eight frames an item has its menu opened at 0, its row clicked at 2, its window
// checked at 5 and closed at 7. The four items take steps 0 to 31.
constexpr int kFramesPerItem = 8;

void clickAt(const CComponent& c) {
    // Uses absolute coordinates, because the click goes in as window input and not to the
    // component itself.
    const int x = c.absX() + c.width / 2, y = c.absY() + c.height / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    CUIMenu* bar = currentMenuBar;
    const int f = run.frame - run.flightFrame;
    const int menu = bar ? weatherMenu(*bar) : -1;
    // The sky is measured before any dialog opens, so the change seen at the end can be put down
    // to the applied clouds.
    if (f == 2) {
        const SSky clear = lookUp();
        std::fprintf(stderr, "before: %d blue, %d white of %d\n", clear.blue, clear.whitish, clear.pixels);
        check(clear.pixels > 0 && clear.blue == clear.pixels, "the sky overhead starts blue");
        check(menu >= 0, "the bar has the Weather menu");
    }
    // Negative until frame 8, which keeps the items from starting early. At f = 21 the step is 13:
    // item 1, the winds, in its phase 5.
    const int step = f - 8;
    constexpr int kItemCount = static_cast<int>(std::size(kItems));
    if (menu >= 0 && step >= 0 && step < kItemCount * kFramesPerItem) {
        const SItem& item = kItems[step / kFramesPerItem];
        switch (step % kFramesPerItem) {
            case 0:
                platform::testing::pushMotion(bar->titleLeft(menu) + 2, 5);
                platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
                break;
            case 2: {
                const int x = bar->titleLeft(menu) + 20;
                const int y = bar->height + bar->menuAt(menu)->itemTop(item.row) + kGlyphRows / 2;
                platform::testing::pushMotion(x, y);
                platform::testing::pushClick(x, y);
                break;
            }
            case 5: {
                CComponent* window = desktop->findById(makeTag(item.window));
                check(window != nullptr, item.window);
                if (!window) break;
                // Clear of the panel's right-hand gauges: in the upper half, not at the right edge.
                check(window->absY() + window->height <= desktop->height * 2 / 3 &&
                          window->absX() + window->width < desktop->width - 40,
                      "the window opens clear of the panel");
                // Only the clouds dialog is filled in; for the other windows the cast gives null,
                // and they are just opened, checked and closed.
                if (auto* clouds = dynamic_cast<CUIClouds*>(window)) {
                    clouds->setChildValue(makeTag("typ1"), 5);
                    clouds->setChildText(makeTag("bas1"), "2500");
                    clouds->setChildText(makeTag("hgt1"), "2000");
                    // Apply is pressed by a queued click, so its effect is checked two frames
                    // later, in phase 7.
                    if (CComponent* apply = clouds->findById(makeTag("set!"))) clickAt(*apply);
                }
                break;
            }
            case 7: {
                CComponent* window = desktop->findById(makeTag(item.window));
                if (auto* clouds = dynamic_cast<CUIClouds*>(window)) {
                    check(clouds->getChildValue(makeTag("typ1")) == 5, "the applied layer stays overcast");
                    CWeatherStatus at;
                    // Reads the weather at the plane itself, so the check covers what Apply did to
                    // the weather and not only what the dialog shows.
                    if (weather && userVehicle()) weather->getStatusAt(at, userVehicle()->position());
                    check(at.getCloudCover(0) == 5, "Apply put the overcast over the trainer");
                }
                // Closes the dialog before the next item's menu click. A window that never opened
                // is null here, and the cast passes that on.
                if (auto* dialog = dynamic_cast<CDialog*>(window)) dialog->end(makeTag("canc"));
                break;
            }
            default:
                break;
        }
    }
    // Step 34, after the last dialog was told to close at step 31, so that none stands in the
    // picture.
    if (step == kItemCount * kFramesPerItem + 2) {
        // A second of flight for the scene's clouds to follow.
        for (int k = 0; k < 60; ++k) run.runUndrawnFrame();
        const SSky cloudy = lookUp();
        std::fprintf(stderr, "after: %d blue, %d white of %d\n", cloudy.blue, cloudy.whitish, cloudy.pixels);
        check(cloudy.pixels > 0 && cloudy.blue == 0, "the overcast hides the blue sky");
        // Asked for besides the absence of blue, because a dark sky would have no blue pixels
        // either.
        check(cloudy.whitish == cloudy.pixels, "the sky overhead is white");
        quitRequested = 1;
    }
    // Ends a run that went past step 34 without quitting, and counts it as failed.
    if (f > 200) {
        check(false, "the script ran");
        quitRequested = 1;
    }
}

int openWeatherDialogs() { return program_window::flySituationFile(run, onShell, "world/default.sit"); }

TEST(WeatherWindows, TheWeatherMenuOpensTheDialogsAndAnOvercastHidesTheBlueSky) {
    // Tested before the child process is started, so a machine without a display skips the test
    // and does not fail it.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openWeatherDialogs()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
