// The default flight seen in the program's real window through the transforming renderer: the
// situation's 3D frame read back from the renderer's back buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "core/base/framestep.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globedraw.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace {

int failures = 0;
int frame = 0;
int flightFrame = -1;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed at frame %d: %s\n", frame, what);
    ++failures;
}

struct SFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The situation's 3D frame at the fixed 1/60 s step, read back as RGB (16-bit widened).
SFrame drawnFrame() {
    frameStep = 65536 / 60;
    situation->draw3D();
    SFrame f;
    if (!rendererEntries.APIDLLlockFrame || rendererEntries.APIDLLlockFrame() != 1) return f;
    f.width = xSize;
    f.height = ySize;
    f.rgb.resize(static_cast<std::size_t>(xSize) * ySize);
    for (int y = 0; y < ySize; ++y)
        for (int x = 0; x < xSize; ++x) {
            std::uint32_t p = 0;
            if (bitsPerPixel == 16) {
                std::uint16_t v;
                std::memcpy(&v, rowTable[y] + x * 2, 2);
                p = (v >> 11 & 31) << 19 | (v >> 5 & 63) << 10 | (v & 31) << 3;
            } else {
                std::memcpy(&p, rowTable[y] + x * 4, 4);
            }
            f.rgb[static_cast<std::size_t>(y) * xSize + x] = p & 0xFFFFFF;
        }
    rendererEntries.APIDLLunlockFrame(0);
    return f;
}

bool isSky(std::uint32_t p) {
    const std::uint8_t* c = globeFrame.fogColor;
    for (int k = 0; k < 3; ++k) {
        const int channel = static_cast<int>(p >> (16 - 8 * k) & 0xFF);
        if (std::abs(channel - c[k]) > 8) return false;
    }
    return true;
}

// Rows [from, to) are all sky (want true) or hold no sky pixel at all (want false).
bool rowsAre(const SFrame& f, int from, int to, bool wantSky) {
    for (int y = from; y < to; ++y)
        for (int x = 0; x < f.width; ++x)
            if (isSky(f.at(x, y)) != wantSky) return false;
    return true;
}

// The frame's three promises: sky at the top, never at the bottom, and the airplane at the centre.
void checkView(const char* when) {
    const SFrame with = drawnFrame();
    if (with.width < 64 || with.height < 64) return check(false, "the renderer's frame can be read back");
    std::string what = std::string(when) + ": the top rows are the sky colour";
    check(rowsAre(with, 0, 8, true), what.c_str());
    what = std::string(when) + ": the bottom rows are never the sky colour";
    check(rowsAre(with, with.height - 8, with.height, false), what.c_str());

    // The same frame with the airplane moved out of sight.
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "a user vehicle flies");
    const SPosition there = plane->position();
    SPosition away = there;
    away.altitude += 1.0e6;
    plane->setPosition(away);
    const SFrame without = drawnFrame();
    plane->setPosition(there);
    int differing = 0;
    for (int y = with.height / 2 - 16; y < with.height / 2 + 16; ++y)
        for (int x = with.width / 2 - 16; x < with.width / 2 + 16; ++x) differing += with.at(x, y) != without.at(x, y);
    what = std::string(when) + ": the airplane shows at the centre";
    check(differing > 32, what.c_str());
}

void onShell(const char* what) {
    const std::string event = what;
    if (event == "flight" && flightFrame < 0) flightFrame = frame;
    if (event == "intro" && desktop) {
        CUIIntroDialog probe;
        centerWindow(desktop, &probe);
        if (const CComponent* fly = probe.findChild(makeTag("defa")))
            platform::testing::pushClick(fly->absX() + fly->width / 2, fly->absY() + fly->height / 2);
        else
            check(false, "the intro has its Fly Now button");
    }
    if (event != "frame") return;
    ++frame;
    if (flightFrame >= 0 && frame == flightFrame + 3) {
        checkView("at the first placement");
        quitRequested = 1;
    }
    if (frame > 200) {
        check(false, "the flight starts");
        quitRequested = 1;
    }
}

int flyAndLook() {
    TempFolder folder;
    for (const char* sub : {"data", "system", "art", "world", "UI", "models"})
        std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder / sub,
                              std::filesystem::copy_options::recursive);
    ScopedCurrentFolder inFolder(folder.path());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!platform::initVideo()) return 100;
    mainWindow = platform::createWindow("Zylvane", windowProc);
    if (!mainWindow) return 101;
    platform::showWindow(mainWindow);
    appActive = 1;
    appInactive = 0;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    return failures;
}

TEST(FlightViewWindow, SkyAboveGroundBelowAndTheAirplaneInTheMiddle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyAndLook()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
