// Smoke puffs in the program's real window through the transforming renderer: fifty puffs
// 100 ft ahead of the eye, above the horizon, cover pixels that are sky without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/puffs.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"

namespace {

using program_window::isSky;
using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kHeading = 242.0 * 3.14159265358979323846 / 180.0;

// Whether a pixel differs from another by more than 16 levels in a channel: half-clear white
// puffs over the dome's blue still look bluish, but never like the sky they cover.
bool unlike(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 16) return true;
    return false;
}

// Level along the runway, the airplane left out.
SFrame lookAhead(const SPosition& eye) { return program_window::frameFromEye(eye, 0.0, kHeading); }

void puffsCoverTheSky() {
    SPosition eye = userVehicle()->position();
    eye.altitude += 30.0;
    const SFrame clear = lookAhead(eye);
    if (clear.width < 64) return check(false, "the renderer's frame can be read back");
    // A block of 10 x 5 puffs 100 ft ahead, 12 to 32 ft above the eye: where the sky is.
    const double ahead = 100.0;
    for (int i = 0; i < 50; ++i) {
        const double across = (i % 10 - 4.5) * 6.0, up = 12.0 + (i / 10) * 5.0;
        const SVector offset(std::sin(kHeading) * ahead + std::cos(kHeading) * across, up,
                             std::cos(kHeading) * ahead - std::sin(kHeading) * across);
        spawnColouredPuff(addVector(eye, offset), 255, 255, 255, 128, 2.0f, flyingDayPhase());
    }
    check(puffPool.activeCount() == 50, "fifty puffs are spawned");
    const SFrame puffed = lookAhead(eye);
    puffPool.clear();
    if (puffed.width != clear.width) return check(false, "the renderer's frame can be read back");
    int sky = 0, covered = 0;
    for (int y = 0; y < clear.height; ++y)
        for (int x = 0; x < clear.width; ++x) {
            if (!isSky(clear.at(x, y))) continue;
            ++sky;
            covered += unlike(puffed.at(x, y), clear.at(x, y));
        }
    std::fprintf(stderr, "%d of %d sky pixels covered by the puffs\n", covered, sky);
    check(sky > clear.width * clear.height / 10, "the level view shows sky");
    check(covered > clear.width * clear.height / 100, "the puffs cover sky pixels");
}

bool done = false;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3 || done) return;
    done = true;
    puffsCoverTheSky();
    quitRequested = 1;
}

int spawnAndLook() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(done, "the flight reached its third frame");
    return run.failures;
}

TEST(PuffsWindow, FiftyPuffsAheadCoverTheSky) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(spawnAndLook()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
