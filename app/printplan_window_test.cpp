// The printed flight plan in the program's real window: Control+P on the default flight, with no
// print server to take it, writes the trainer's plan as "zylplan0001.pdf" in the program folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/testing/program_window.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

// Control goes down before P and up after it, so that P arrives with the modifier held.
void pressControlP() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_P, SDLK_p);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// Any failure of pdftotext gives an empty text, which then fails the checks on the contents. The
// -layout option keeps words printed side by side on one line, as the departure check needs.
std::string pdfText(const char* file) {
    const std::string command = std::string("pdftotext -q -layout ") + file + " plan.txt";
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in("plan.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frames counted from the flight's first; the gap gives the program three frames to take the key
// and write the file.
enum : int { kPress = 3, kLook = 6 };

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == kPress) {
        // Shows that the file found later comes from the key press.
        check(!std::filesystem::exists("zylplan0001.pdf"), "no printout before the key");
        pressControlP();
    }
    if (step == kLook) {
        check(std::filesystem::exists("zylplan0001.pdf"), "Control+P writes zylplan0001.pdf");
        const std::string text = pdfText("zylplan0001.pdf");
        check(text.find("Zylvane Flight Plan") != std::string::npos, "the title");
        const std::size_t departure = text.find("DEPARTURE:");
        // Without the label the line stays empty, since substr would throw on npos; without a line
        // break the huge count is cut at the text's end.
        const std::string departureLine =
            departure == std::string::npos ? "" : text.substr(departure, text.find('\n', departure) - departure);
        check(departureLine.find("XZVA") != std::string::npos, "the departure from XZVA");
        check(text.find("ARRIVAL:") != std::string::npos, "the arrival");
        check(!std::filesystem::exists("zylplan0002.pdf"), "one key, one printout");
        quitRequested = 1;
    }
}

int printWithoutAServer() {
    // The print client finds no server: the default destination is none.
    setenv("CUPS_SERVER", "/nonexistent/zylvane-cups.sock", 1);
    // These variables can name a default printer too, so the tester's own must not reach the
    // program.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    const int failed = program_window::runDefaultFlight(onShell);
    // A run that ends before the look has no failed checks to show, so it counts as one failure: 0
    // + 1 gives exit code 1.
    return failed ? failed : run.failures + (run.frame - run.flightFrame < kLook ? 1 : 0);
}

TEST(PrintPlanWindow, ControlPWithoutAPrinterWritesThePlanAsAPdfFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(printWithoutAServer()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
