// The default flight's sky in the program's real window, looked at steeply up from above the
// trainer: the flight read the program's two sky models; at noon by the clock the dome is blue
// and unlike the fog colour the sky had before it; at half past eleven at night it is dark.
// The same flight under its weather file's overcast at 1,500 ft is grey overhead at noon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/base/qeltime.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/domesky.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

int channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

// The view from 500 ft above the trainer, pitched up 60 degrees, at a local time.
SFrame skyAt(int hour, int minute) {
    CVehicle* plane = userVehicle();
    CQelTime time = situation->situationTime;
    time.setTime(hour, minute, 0, 0);
    situation->setLocalTime(time, plane->position().longitude.value);
    for (int k = 0; k < 3; ++k) run.runUndrawnFrame();
    SPosition eye = plane->position();
    eye.altitude += 500.0;
    return program_window::frameFromEye(eye, -60.0 * 3.14159265358979323846 / 180.0, 0.0);  // negative: up
}

// The top 16 rows: whether every pixel is clearly blue and unlike the fog colour, and their mean.
struct STopRows {
    bool blue = true;
    bool grey = true;  // every pixel's channels within 20 of each other
    bool fogColoured = false;
    double mean = 0.0;
};
STopRows topRows(const SFrame& f) {
    STopRows r;
    double sum = 0.0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < f.width; ++x) {
            const std::uint32_t p = f.at(x, y);
            if (channel(p, 0) <= channel(p, 16) + 20) r.blue = false;
            const int lo = std::min({channel(p, 0), channel(p, 8), channel(p, 16)});
            const int hi = std::max({channel(p, 0), channel(p, 8), channel(p, 16)});
            if (hi - lo > 20) r.grey = false;
            if (program_window::isFogColour(p)) r.fogColoured = true;
            sum += channel(p, 0) + channel(p, 8) + channel(p, 16);
        }
    r.mean = sum / (3.0 * 16.0 * f.width);
    return r;
}

void lookUp() {
    // The flight's preparation read the program's own sky models.
    check(skyModelCount() == 2, "the program's skies.ini holds two sky models");
    check(std::string(skyModel(0).name) == "Valley Clear" && std::string(skyModel(1).name) == "Valley Haze",
          "the models are named after their sections");
    const SFrame noon = skyAt(12, 0);
    if (noon.width < 64) return check(false, "the renderer's frame reads back");
    const STopRows day = topRows(noon);
    std::fprintf(stderr, "noon: sun at %.1f degrees, top rows' mean %.1f, first pixel %06X\n",
                 gDomeSky->sunElevation() * 180.0 / 3.14159265358979323846, day.mean, noon.at(0, 0));
    check(day.blue, "at noon the sky overhead is blue");
    check(!day.fogColoured, "the sky overhead is the dome's, not the fog colour");
    const SFrame night = skyAt(23, 30);
    if (night.width < 64) return check(false, "the renderer's frame reads back at night");
    const STopRows dark = topRows(night);
    std::fprintf(stderr, "23:30: sun at %.1f degrees, top rows' mean %.1f\n",
                 gDomeSky->sunElevation() * 180.0 / 3.14159265358979323846, dark.mean);
    check(dark.mean < 40.0, "at 23:30 the sky overhead is dark");
}

// Under the overcast: the eye 500 ft above the field, a thousand feet below the deck's base.
void lookUpAtTheOvercast() {
    const SFrame noon = skyAt(12, 0);
    if (noon.width < 64) return check(false, "the renderer's frame reads back");
    const STopRows overcast = topRows(noon);
    std::fprintf(stderr, "overcast noon: top rows' mean %.1f, first pixel %06X\n", overcast.mean, noon.at(0, 0));
    check(overcast.grey, "under the overcast the sky overhead is grey");
    check(!overcast.blue, "the overcast hides the blue dome");
}

void (*look)() = lookUp;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        if (!userVehicle()) {
            check(false, "the trainer flies");
        } else {
            look();
        }
        quitRequested = 1;
    }
}

int flyAndLookUp(const char* situationFile) { return program_window::flySituationFile(run, onShell, situationFile); }

TEST(SkyDomeWindow, BlueOverheadAtNoonAndDarkAtNight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyAndLookUp("world/default.sit")), ::testing::ExitedWithCode(0), "");
}

TEST(SkyDomeWindow, GreyOverheadUnderTheWeatherFilesOvercast) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    look = lookUpAtTheOvercast;
    EXPECT_EXIT(std::_Exit(flyAndLookUp("world/overcast.sit")), ::testing::ExitedWithCode(0), "");
}

}  // namespace
