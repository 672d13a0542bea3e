// Without a display the program's frames leave the scene's pixels out: the span fillers fill
// no row of the default flight's frames unless the run asked for the scene's pixels, and then
// they fill its rows. The fillers are counted through the routines that stand in for them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell.h"
#include "app/testing/program_window.h"
#include "engine/spanfill.h"

namespace {

program_window::SWindowRun run;
long long filledRows = 0;
bool askForPixels = false;

void countLayerRow(int, const SPolygonEdge*, const SPolygonEdge*) { ++filledRows; }
void countVertexColorRow(int, const SRasterEdge*, const SRasterEdge*) { ++filledRows; }

// Headless as the program runs without a display: the dummy video driver, whatever the
// environment offers.
int openHeadless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setHeadlessScenePixels(askForPixels);
    return program_window::openMainWindow();
}

constexpr int kCountedFrames = 3;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame == run.flightFrame + 2) {
        setSpanFillerOverride(countLayerRow);
        setVertexColorFillerOverride(countVertexColorRow);
    } else if (run.frame == run.flightFrame + 2 + kCountedFrames) {
        setSpanFillerOverride(nullptr);
        setVertexColorFillerOverride(nullptr);
        if (askForPixels)
            run.check(filledRows > 100 * kCountedFrames, "asked for, the scene's rows are filled");
        else
            run.check(filledRows == 0, "unasked, no row of the scene is filled");
        quitRequested = 1;
    }
}

struct SHeadlessCase {
    bool askForPixels;
    const char* name;
};

class HeadlessFrameWindow : public ::testing::TestWithParam<SHeadlessCase> {};

TEST_P(HeadlessFrameWindow, FillsTheScenesRowsOnlyWhenAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    askForPixels = GetParam().askForPixels;
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, 2 + kCountedFrames, openHeadless)),
                ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessFrameWindow,
                         ::testing::Values(SHeadlessCase{false, "Unasked"}, SHeadlessCase{true, "Asked"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
