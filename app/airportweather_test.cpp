// The weather's airport observations come from the program's navigation data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/weatherseams.h"
#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/sim/testing/object_testing.h"
#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "core/weather/weatherworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// Lists the airports of a copied navigation database, builds a weather over the program's own
// weather world, and looks for each listed airport among the weather's observations.
TEST(AirportWeather, AFreshWeatherHoldsTheGridAndEveryAirportOfTheSample) {
    ScopedTempCurrentFolder folder;
    namespace fs = std::filesystem;
    fs::copy(fs::path(ZYL_PROGRAM_DIR) / "database", "database", fs::copy_options::recursive);
    std::vector<SPosition> airports;
    listAirportPositions(airports);
    EXPECT_EQ(static_cast<int>(airports.size()), CDatabase("airport", 0, 0, nullptr, 0).recordCount());
    // Fixes the number outright: with an empty list the loop at the end would check nothing and
    // still pass.
    ASSERT_EQ(airports.size(), 2u);  // the sample's two fields

    // The seam lasts only while the weather is constructed, so the observations counted below must
    // already be in the tree by then.
    const auto weather = [] {
        const ScopedSeam<CWeatherWorld> seam(setWeatherWorld, &programWeatherWorld());
        return std::make_unique<CWeather>();
    }();
    EXPECT_EQ(weather->observationTree.count(), 2520 + 2);
    // Each airport stands in the tree at its place and elevation, its place known.
    for (const SPosition& a : airports) {
        int found = 0;
        for (const CWeatherObservation* o : weather->observationTree.allObservations)
            if (o->positionKnown && o->position.latitude == a.latitude &&
                o->position.longitude.value == a.longitude.value && o->position.altitude == a.altitude)
                ++found;
        // Exactly one match fails both a missing airport and one entered twice; coordinates are
        // compared without tolerance.
        EXPECT_EQ(found, 1) << a.latitude << " " << a.longitude.value;
        EXPECT_NE(a.latitude, 0.0);
    }
}

}  // namespace
