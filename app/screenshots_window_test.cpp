// Screenshots, the status overlay and the movie key in the program's window, typed as SDL
// keys: on the default flight paused with P, Ctrl+Tab writes zyl0001.bmp of the window's size
// whose pixels are the window's; flying again, Tab twice shows the grey flight-data bar with
// its "Speed:" reading; Ctrl+Q twice writes "zylmovie.mov", which ffprobe reads as one
// Animation video track of the Graphics settings' size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/testing/program_window.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "ui/windows/movies.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

void pressWithControl(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(scancode, sym);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

std::vector<std::uint8_t> readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The screenshot against the window's presented frame: same size, and (paused, one frame
// apart) the same pixels but for a few that the clock moves.
void checkScreenshot() {
    const std::vector<std::uint8_t> bmp = readFile("zyl0001.bmp");
    check(bmp.size() > 54 && bmp[0] == 'B' && bmp[1] == 'M', "Ctrl+Tab writes zyl0001.bmp");
    if (bmp.size() <= 54) return;
    program_window::SPresentedFrame window;
    check(window.read(), "the window's frame reads back");
    const int width = static_cast<int>(little32(bmp, 18)), height = static_cast<int>(little32(bmp, 22));
    check(width == window.width && height == window.height && width == xSize && height == ySize,
          "the screenshot has the window's size");
    const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    if (width != window.width || height != window.height || bmp.size() < 54 + rowSize * height) return;
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bmp[54 + rowSize * static_cast<std::size_t>(height - 1 - y) + 3u * x];
            const std::uint32_t rgb = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
            same += rgb == window.at(x, y);
        }
    std::fprintf(stderr, "%d of %d screenshot pixels are the window's\n", same, width * height);
    check(same >= width * height * 95 / 100, "its pixels are the window's");
}

// The bar along the bottom: a row of mid grey across the window.
void checkFlightDataBar() {
    check(statusOverlayMode == 3, "Tab twice comes to the flight-data bar");
    check(situation && std::strstr(situation->flightDataBarText.text(), "Speed:") != nullptr,
          "the bar shows the airspeed");
    program_window::SPresentedFrame window;
    if (!window.read()) return;
    int grey = 0;
    for (int y = window.height - 14; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) grey += window.at(x, y) == 0x808080u;
    std::fprintf(stderr, "%d grey pixels along the bottom\n", grey);
    check(grey > window.width * 4, "the bar is drawn in mid grey along the bottom");
}

std::string probeMovie() {
    std::string out;
    if (FILE* pipe = popen("ffprobe -v error -show_entries stream=codec_type,codec_tag_string,width,height "
                           "-of default=noprint_wrappers=1 zylmovie.mov 2>&1",
                           "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) out += line;
        pclose(pipe);
    }
    return out;
}

void checkMovie() {
    check(readFile("zylmovie.mov").size() > 0, "Ctrl+Q twice writes zylmovie.mov");
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) return;
    const std::string streams = probeMovie();
    std::fprintf(stderr, "ffprobe: %s\n", streams.c_str());
    const std::string size = "width=" + std::to_string(movieSizeX) + "\nheight=" + std::to_string(movieSizeY);
    check(streams.find("codec_type=video") != std::string::npos &&
              streams.find("codec_tag_string=rle") != std::string::npos && streams.find(size) != std::string::npos,
          "ffprobe reads the movie as Animation video of the capture size");
}

// A paused frame waits on the slow tick: the flight resumes once the screenshot is checked.
enum : int {
    kPause = 3, kLookShot = 5, kTab1 = 7, kTab2 = 9, kLookBar = 12, kMovie = 13, kStop = 17, kDone = 20
};

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    switch (run.frame - run.flightFrame) {
        case kPause:
            // The pause and the screenshot in one frame's keys.
            platform::testing::pushKeyPress(SDL_SCANCODE_P, SDLK_p);
            pressWithControl(SDL_SCANCODE_TAB, SDLK_TAB);
            break;
        case kLookShot:
            check(situation && situation->isPaused(), "P pauses the flight");
            checkScreenshot();
            platform::testing::pushKeyPress(SDL_SCANCODE_P, SDLK_p);
            break;
        case kTab1:
        case kTab2:
            platform::testing::pushKeyPress(SDL_SCANCODE_TAB, SDLK_TAB);
            break;
        case kLookBar:
            checkFlightDataBar();
            break;
        case kMovie:
        case kStop:
            pressWithControl(SDL_SCANCODE_Q, SDLK_q);
            break;
        case kDone:
            check(isMovieCapturing() == 0, "the second Ctrl+Q stops the capture");
            checkMovie();
            quitRequested = 1;
            break;
        default:
            break;
    }
}

TEST(ScreenshotsWindow, ScreenshotOverlayAndMovieKeysInThePausedFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, kDone)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
