// zyl2dev's program in its window: the software frame is the memory bitmap, what is written
// into it is what the window shows, and the intro's File Manager opens the developer menu,
// drawn into the same bitmap, which Esc leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/testing/program_window.h"
#include "app/zyl2dev/devstart.h"
#include "core/input/controls.h"
#include "devbuild/dibvideo.h"
#include "engine/framebuffer.h"
#include "platform/window.h"
#include "support/tag.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
// The video layer's own present, which the bitmap's paint replaces.
program_window::CRecordingDisplay display;
program_window::SIntroVisit visit;
bool menuSeen = false;

// The window's picture and the bitmap agree pixel for pixel (the bitmap at 32 bits).
bool windowShowsTheBitmap(std::vector<std::uint32_t>& shown) {
    const CDibVideo& dib = developerVideo().dib();
    int width = 0, height = 0;
    if (!platform::readPresentedFrame(mainWindow, shown, width, height)) return false;
    if (width != dib.header().width || height != -dib.header().height || dib.header().bitCount != 32) return false;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(dib.frameRow(y));
        for (int x = 0; x < width; ++x)
            if ((shown[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != (row[x] & 0xFFFFFF)) return false;
    }
    return true;
}

// Pixels lit in rows y0..y1 of the picture, left of x 240.
int litIn(const std::vector<std::uint32_t>& shown, int y0, int y1) {
    const int width = screenWidth;
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 240; ++x) lit += (shown[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0;
    return lit;
}

// The frame drawn into is the bitmap, and a pixel written into it shows in the window there.
void checkTheFrameIsTheBitmap() {
    const CDibVideo& dib = developerVideo().dib();
    run.check(frameBuffer() == dib.frameRow(0) && rowTable[21] == dib.frameRow(21),
              "the 2D layer draws into the bitmap");
    reinterpret_cast<std::uint32_t*>(dib.frameRow(21))[37] = 0x123456;
    showScreen();
    std::vector<std::uint32_t> shown;
    run.check(windowShowsTheBitmap(shown), "the window shows the bitmap");
    run.check(!shown.empty() && (shown[21 * static_cast<std::size_t>(screenWidth) + 37] & 0xFFFFFF) == 0x123456,
              "the pixel written shows at its place");
}

// While the developer menu waits for a key: its version-control lines are in the bitmap and
// the window; then Esc.
void typeNext() {
    if (keyboardEnabled || visit.left) return;
    if (!menuSeen) {
        menuSeen = true;
        std::vector<std::uint32_t> shown;
        run.check(windowShowsTheBitmap(shown), "the menu is painted from the bitmap");
        if (shown.size() >= static_cast<std::size_t>(screenWidth) * 420) {
            run.check(litIn(shown, 0, 11) > 20, "the banner is drawn");
            // The version-control block in its 11-pixel rows, dark around it: the plain menu's
            // rows fall elsewhere, whatever its line height.
            for (int y : {341, 363, 374, 385, 396})
                run.check(litIn(shown, y, y + 9) > 100, "a line of the version-control block is drawn at its row");
            run.check(litIn(shown, 350, 363) == 0 && litIn(shown, 405, 420) == 0, "the block stands alone");
        }
    }
    pushKey(27);
}

void onShell(const char* what) {
    if (visit.intros == 0 && std::strcmp(what, "intro") == 0) checkTheFrameIsTheBitmap();
    visit.follow(run, what, makeTag("fman"), "the intro has its File Manager button");
}

int runDeveloperProgram() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    program_window::chooseRendererLibrary(false);
    installDeveloperBuild();
    const int failed = program_window::runFromIntro(display, typeNext, onShell);
    removeDeveloperBuild();
    if (failed) return failed;
    run.check(display.presents == 0, "no frame went the video layer's own way");
    run.check(menuSeen, "the developer menu opened");
    run.check(visit.left, "Esc went back to the intro");
    return run.failures;
}

TEST(DeveloperProgramWindow, TheFrameIsAMemoryBitmapPaintedIntoTheWindowAndFileManagerOpensTheDeveloperMenu) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(runDeveloperProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
