// The taxiway models in the program's real window: at 23:30, 40 ft over the grass north-west
// of Zylvane Valley's parallel taxiway, looking across it, blue edge lights show that a frame
// drawn with "data\ZVA.tms" moved away lacks (the renderer's frame read back).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/terrain/globedraw.h"
#include "wincore/winmain.h"

namespace {

using program_window::frameFromEye;
using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kPi = 3.14159265358979323846;

// Walks the situation's airport list until the iterator gives null and returns the entry whose key
// is XZVA. Objects of another class fail the cast and are passed over. Null means the field is
// absent, which onShell reports as a failed check.
CAirport* valley() {
    CWorldObjectIter walker(situation->airportObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        auto* airport = dynamic_cast<CAirport*>(object);
        if (airport && std::string(airport->key.text()) == "XZVA") return airport;
    }
    return nullptr;
}

// Feet from the reference point along 06/24 and across it, north-west positive.
SPosition beside(const CAirport& airport, double along, double across) {
    // 62 degrees is the runway's true direction here, clockwise from north. For along -500 and
    // across 1000 the offsets come to about -911 ft east and 648 ft north, so the point lies
    // north-west of the reference point.
    const double h = 62.0 * kPi / 180.0;
    const double east = along * std::sin(h) - across * std::cos(h);
    const double north = along * std::cos(h) + across * std::sin(h);
    SPosition p = addVector(airport.position(), SVector(east, 0.0, north));
    // The height is set from the field elevation, so callers add their eye height to ground level.
    p.altitude = airport.elevation;
    return p;
}

// Blue must lead red by more than 48 and green by more than 16: (100, 130, 150) passes, while
// white and greys fail because their channels are equal.
bool isBlue(std::uint32_t p) {
    const int red = static_cast<int>(p >> 16 & 0xFF), green = static_cast<int>(p >> 8 & 0xFF),
              blue = static_cast<int>(p & 0xFF);
    return blue > red + 48 && blue > green + 16;
}

SFrame nightFrame(const SPosition& eye, double pitch, double heading) {
    // The frame's day phase is copied from the situation, so the clock and phase must be updated
    // before this is called.
    globeFrame.dayPhase = situation->getDayPhase();
    frameFromEye(eye, pitch, heading);  // the models load as the airport is submitted
    return frameFromEye(eye, pitch, heading);
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame != run.flightFrame + 3) return;
    // Set ahead of the checks, so every early return below still ends the run.
    quitRequested = 1;
    CAirport* airport = valley();
    if (!airport) return check(false, "Zylvane Valley is in the situation");
    SPosition eye = beside(*airport, -500.0, 1000.0);
    eye.altitude += 40.0;
    // The pitch looks down about 5.7 degrees, meeting level ground 400 ft ahead. Heading 152 is 62
    // + 90, square across the runway direction and back toward the field.
    const double pitch = -std::atan(40.0 / 400.0), heading = 152.0 * kPi / 180.0;

    situation->situationTime.setTime(23, 30, 0, 0);
    situation->updateDayPhaseAndLight();
    check(situation->getDayPhase() == 3, "23:30 is night");
    const SFrame with = nightFrame(eye, pitch, heading);
    check(airport->taxiwayModels.loaded != 0, "the eye near the field loads the taxiway models");
    std::filesystem::rename("data/ZVA.tms", "data/ZVA.tms.away");
    // Cleared only after the file has moved away; in the other order a load could still find it.
    airport->taxiwayModels.clear();
    const SFrame without = nightFrame(eye, pitch, heading);
    // Put back before any check that can return early.
    std::filesystem::rename("data/ZVA.tms.away", "data/ZVA.tms");

    check(with.width >= 64 && without.width == with.width && without.height == with.height, "both frames read back");
    if (with.width < 64 || without.width != with.width) return;
    int blue = 0, blueWithout = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            // Blue present in both frames cancels out, so only what the model file changes is
            // counted.
            if (isBlue(with.at(x, y)) && !isBlue(without.at(x, y))) ++blue;
            if (isBlue(without.at(x, y)) && !isBlue(with.at(x, y))) ++blueWithout;
        }
    std::fprintf(stderr, "blue pixels: %d with the models, %d only without\n", blue, blueWithout);
    check(blue > 10, "the taxiway edge lights show blue");
    check(blueWithout == 0, "without the model file no blue of its own");
}

int lookAcross() { return program_window::runFlightScript(run, onShell, 3, program_window::openProgramWindow); }

TEST(TaxiwayLightsWindow, BlueEdgeLightsShowAtNightBesideTheParallel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The script runs in a child process and its result becomes the exit code; zero is a pass.
    EXPECT_EXIT(std::_Exit(lookAcross()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
