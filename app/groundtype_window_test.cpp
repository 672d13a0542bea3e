// The ground type in the program's own world: the default flight's trainer, lined up on
// runway 24 before brake release, stands on Asphalt; moved to the centre of the valley's lake
// it is over Water; 10 miles north of the field it is over Dirt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtype.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The centre of the detail cell of the lake's centre in the sample world.
SPosition lakeCentre() {
    const SPosition sw = CGlobe::detailCorner(406, 10638), ne = CGlobe::detailCorner(407, 10639);
    return makePosition((sw.latitude + ne.latitude) / 2, (sw.longitude.value + ne.longitude.value) / 2, 0);
}

// The trainer set down at the place at its height above the ground, and a frame simulated.
std::int32_t groundTypeUnderTrainerAt(CVehicle* plane, SPosition place) {
    const double above = plane->position().altitude - groundAltitudeAt(plane->position());
    place.altitude = groundAltitudeAt(place) + above;
    plane->setPosition(place);
    run.runUndrawnFrame();
    return plane->groundType();
}

void readGroundTypes() {
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "the trainer flies");
    std::fprintf(stderr, "on runway 24: vehicle %d, database %d\n", plane->groundType(),
                 groundTypeAt(plane->position()));
    check(groundTypeAt(plane->position()) == kGroundAsphalt, "runway 24 is Asphalt");
    check(plane->groundType() == kGroundAsphalt, "the trainer records Asphalt under it");
    const SPosition field = makePosition(47 * 3600.0 + 3 * 60, 8 * 3600.0 + 9 * 60, 0);
    SPosition north;
    north.setFromCourseDistance(field, 10 * 5280.0, 2 * 3.14159265358979323846);
    check(groundTypeAt(lakeCentre()) == kGroundWater, "the lake's centre is Water");
    check(groundTypeAt(north) == kGroundDirt, "10 miles north of the field is Dirt");
    const std::int32_t onLake = groundTypeUnderTrainerAt(plane, lakeCentre());
    const std::int32_t onHills = groundTypeUnderTrainerAt(plane, north);
    std::fprintf(stderr, "trainer on the lake %d, north of the field %d\n", onLake, onHills);
    check(onLake == kGroundWater, "the trainer over the lake records Water");
    check(onHills == kGroundDirt, "the trainer north of the field records Dirt");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame == 3) {
        readGroundTypes();
        quitRequested = 1;
    }
}

TEST(GroundTypeWindow, RunwayLakeAndHillsOfTheDefaultFlight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::flySituationFile(run, onShell, "world/default.sit")),
                ::testing::ExitedWithCode(0), "trainer on the lake");  // the checks ran to their end
}

}  // namespace
