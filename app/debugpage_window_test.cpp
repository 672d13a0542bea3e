// The debug page in the program's real window: Tab shows it below the menu bar, and its lower
// lines keep clear of the message bar, which names the camera C switched to. The keys go in as
// SDL input; the presented frames are read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/sim/screen/overlay.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// Returns the first status line whose text starts with the prefix, or null when there is none, so
// each caller tests the result. The pointer leads into the situation's own list and is used within
// the same frame.
const SStatusLine* lineOf(const char* prefix) {
    for (const SStatusLine& line : situation->statusLines)
        if (std::string(line.text.text()).rfind(prefix, 0) == 0) return &line;
    return nullptr;
}

// Counts the pixels that differ in a box whose x1 and y1 are exclusive. The box is not clipped
// here, so the caller picks one that lies inside both frames.
int changedPixels(const program_window::SPresentedFrame& a, const program_window::SPresentedFrame& b, int x0, int x1,
                  int y0, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return changed;
}

// The picture from just before Tab, kept between calls because the comparison comes three frames
// later.
program_window::SPresentedFrame before;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    // Steps are counted from the start of the flight: if it began at frame 40, the C key goes in
    // at frame 43. The gaps between steps give the program frames in which to handle a key and
    // draw the result.
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        platform::testing::pushKeyPress(SDL_SCANCODE_C, SDLK_c);
    } else if (f == 8) {
        check(situation->eventBarText.length() != 0, "the message bar names the camera C chose");
        check(currentMenuBar && currentMenuBar->isShown(), "the menu bar shows");
        check(before.read(), "the frame can be read");
        // Tab goes in only after the baseline has been read, otherwise the page could already be
        // in it and no difference would show.
        platform::testing::pushKeyPress(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 11) {
        check(statusOverlayMode == kStatusDebugPage, "Tab shows the debug page");
        program_window::SPresentedFrame page;
        if (!page.read() || page.width != before.width || !currentMenuBar) {
            check(false, "the frames can be read");
        } else {
            // The first row below the bar: with the bar at row 0 and 20 high this is 20, so a line
            // at row 20 passes and one at 19 fails.
            const int menuBottom = currentMenuBar->absY() + currentMenuBar->height;
            // The top lines: below the bar, and drawn there.
            for (const char* prefix : {"Lat:", "Lon:", "Alt:", "Time:", "Date:"}) {
                const SStatusLine* line = lineOf(prefix);
                check(line != nullptr, prefix);
                if (!line) continue;
                if (line->y < menuBottom) {
                    std::fprintf(stderr, "%s at row %d, the menu bar ends at %d\n", prefix, line->y, menuBottom);
                    check(false, "the debug page's lines start below the menu bar");
                }
                // A right-aligned line ends at its x, so its strip lies to the left: x 630 gives
                // 510 to 630, while a left-aligned line at 10 gives 10 to 130.
                const int x0 = line->align == SStatusLine::kRight ? line->x - 120 : line->x;
                check(changedPixels(before, page, x0, x0 + 120, line->y, line->y + 10) > 20,
                      "each line of the page's top is drawn where it is laid");
            }
            // The lower lines: not over the message bar, which looks as it did.
            const SStatusLine* zoom = lineOf("Zoom:");
            check(zoom && changedPixels(before, page, zoom->x, zoom->x + 60, zoom->y, zoom->y + 10) > 20,
                  "the zoom line is drawn");
            // In a frame 480 high this covers rows 449 to 469. A single changed pixel there counts
            // as a failure.
            const int barChanged = changedPixels(before, page, 10, 200, before.height - 31, before.height - 10);
            if (barChanged != 0) {
                std::fprintf(stderr, "message bar: %d pixels changed; zoom at row %d\n", barChanged,
                             zoom ? zoom->y : -1);
                check(false, "the debug page leaves the message bar as it was");
            }
        }
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

TEST(DebugPageWindow, TabShowsThePageBelowTheMenuBarAndClearOfTheMessageBar) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, 11)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
