// The Navigation menu's "Map" opens the raster map window in the program's real window: its
// map control draws the sample chart round Zylvane Valley from the tiles in "maps", and the
// aircraft's icon over it at the view's centre.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/mapviewer.h"
#include "ui/windows/mapwindow.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// Null when there is no desktop yet or the window is not among its children, so the caller can
// report either case as a failed check.
CMapWindow* mapWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CMapWindow*>(child)) return window;
    return nullptr;
}

// A file that cannot be opened gives an empty vector; chartColour notices that by the size. The
// character is held in an int so that the byte 0xFF stays distinct from EOF.
std::vector<unsigned char> readBytes(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

// The colour of map pixel (x, y) of the terminal chart, from its one raw tile and palette,
// as the frame holds it.
std::uint32_t chartColour(int x, int y, int bits) {
    // Both files are read once, at the first call, with paths relative to the current folder, so
    // that call has to come while the program's folder is current.
    static const std::vector<unsigned char> tile = readBytes("maps/zylvalley1.raw");
    static const std::vector<unsigned char> act = readBytes("maps/zylvalley.act");
    // A tile is 256 x 256 bytes, one palette index each, and the palette 256 entries of 3 bytes,
    // 768 in all. With other sizes the result has bits above the 24 of a colour.
    if (tile.size() != 256 * 256 || act.size() != 768) return 0xFFFFFFFF;
    // Rows follow one another from the top: point (3, 5) is byte 5 * 256 + 3 = 1283. Its value, at
    // most 255, picks three palette bytes, the last of them at 767.
    const unsigned index = tile[static_cast<std::size_t>(y) * 256 + x];
    std::uint32_t r = act[3 * index], g = act[3 * index + 1], b = act[3 * index + 2];
    // A 16-bit frame keeps 5 bits of red, 6 of green and 5 of blue, so the low bits are cleared
    // before comparing: 0xFF becomes 0xF8 in red and blue, 0xFC in green.
    if (bits == 16) {
        r &= 0xF8;
        g &= 0xFC;
        b &= 0xF8;
    }
    return r << 16 | g << 8 | b;
}

// Two steps make the script: frame 4 chooses the menu item, frame 8 looks at the window that came
// of it and quits.
void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 4) {
        check(currentMenuBar != nullptr, "the menu bar is made");
        CComponentMenu::SItem* item = currentMenuBar ? currentMenuBar->findItem(makeTag("mwin")) : nullptr;
        check(item && std::string(item->text.get()) == "Map", "Navigation holds Map");
        // The three seconds of the notice are not waited for.
        mapViewerSettings.noticeShown = false;
        // Sends the bar the notice of a chosen item directly, so this test needs no pointer and
        // does not depend on where the menu lies.
        if (currentMenuBar) currentMenuBar->eventNotice(nullptr, kNoticeSelect, makeTag("mwin"));
    }
    if (f == 8) {
        CMapWindow* window = mapWindow();
        check(window != nullptr, "Map opened the map window");
        CMapViewer* viewer = window ? window->viewer() : nullptr;
        check(viewer != nullptr, "the map control has its own viewer");
        // The checks above only count failures and go on, so the pointers used below have to be
        // tested again here.
        if (!window || !window->map || !viewer) {
            quitRequested = 1;
            return;
        }
        // Draws the desktop now, so that the frame read below shows the chart as this step finds
        // it.
        desktop->drawAll();
        check(viewer->hasMap() && std::string(viewer->getMapName()) == "Zylvane Valley Terminal",
              "the smaller chart round the aircraft is shown");
        auto* bar = dynamic_cast<CZylMenuBar*>(window->findById(makeTag("mbar")));
        CComponentMenu* view = bar ? bar->findMenu(static_cast<std::int32_t>(makeTag("view"))) : nullptr;
        const CComponentMenu::SItem* shown = nullptr;
        // The search starts at the third item, so a check mark on either of the first two is not
        // taken for a chart's.
        for (int i = 2; view && i < view->itemCount(); ++i)
            if (view->itemAt(i)->checked) shown = view->itemAt(i);
        check(shown && std::string(shown->text.get()) == "Zylvane Valley Terminal",
              "the View menu lists the charts at the aircraft with the shown one checked");
        const program_window::SFrame frame = program_window::rowsFrame();
        const CZylMap& map = *window->map;
        // Starting from -1 makes the check fail if the call leaves the values alone.
        int ox = -1, oy = -1;
        viewer->viewOrigin(ox, oy);
        check(ox == 0 && oy == 0, "a chart smaller than the view is drawn from its origin");
        const int points[3][2] = {{3, 5}, {60, 200}, {250, 17}};
        for (const auto& p : points) {
            // The map's origin turns a chart pixel into a frame pixel. This holds because the view
            // starts at chart pixel (0, 0), as checked just above.
            const int sx = map.originX + p[0], sy = map.originY + p[1];
            // The bounds come first, so that no pixel outside the frame is compared.
            check(sx < frame.width && sy < frame.height && frame.at(sx, sy) == chartColour(p[0], p[1], bitsPerPixel),
                  "the frame shows the tile's pixel");
        }
        int dx = 0, dy = 0;
        viewer->viewOffset(situation->getUserVehicle()->position(), dx, dy);
        // Keeps the aircraft more than 20 pixels from each edge of the 256-pixel chart (256 - 20 =
        // 236), so the pixel compared next has chart under it.
        check(dx > 20 && dx < 236 && dy > 20 && dy < 236, "the aircraft lies on the chart");
        const int cx = map.originX + dx, cy = map.originY + dy;
        check(frame.at(cx, cy) != chartColour(dx, dy, bitsPerPixel), "the aircraft's icon covers the chart there");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

// The folder object comes first and lives to the end, so start-up, flight and shutdown all run
// with it in place. The trace is set before shellLoop, which would otherwise run without the
// script. A nonzero result of opening the window becomes the exit code.
int openTheMap() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database", "maps"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    // A run that ended before frame 8 would have skipped the checks there without a failure, so
    // reaching that step is itself checked.
    run.check(run.flightFrame >= 0 && run.frame - run.flightFrame >= 8, "the script ran to its end");
    return run.failures;
}

TEST(MapViewerWindow, MapShowsTheTerminalChartsTilesAndTheAircraftOverThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openTheMap()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
