// The sample flight on the program's own data: the navigation-data manager loads the area
// around the trainer and hands Zylvane Valley to the situation; the trainer stands lined up
// on runway 24.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/registrations.h"
#include "app/testing/program_data_testing.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Flies the default situation with navigation and compares two views of the same data: what
// gDBCache holds and what the situation's airport and navaid lists hold. The fixture names the
// data folders and offers a key search; each test starts the flight itself, looks up XZVA and
// releases that reference at its end. The second test also drops and reloads the half tile under
// the airport, matching state before and after.
class SampleNavigation : public ProgramDataFlight {
protected:
    SampleNavigation() : ProgramDataFlight({"world", "database", "models", "art"}) {}

    // Lists here count from 1, so the loop includes count() itself; an empty list gives false.
    template <class List>
    static bool holdsKey(const List& list, const char* key) {
        for (std::uint32_t i = 1; i <= list.count(); ++i)
            if (std::strcmp(list.at(i)->key.text(), key) == 0) return true;
        return false;
    }
};

TEST_F(SampleNavigation, TheAreaAroundTheTrainerLoadsAndZylvaneValleyJoinsTheSituation) {
    // The globe's refresh tells the manager where to load, as the program installs it.
    flyDefaultSituationWithNavigation();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(gDBCache, nullptr);
    EXPECT_EQ(gDBCache->pending.count, 0);

    CAirport* valley = gDBCache->findAirportByKey("XZVA", 0);
    ASSERT_NE(valley, nullptr);
    EXPECT_EQ(valley->getRunwayCount(), 2);
    EXPECT_GE(valley->comms.count(), 4u);
    EXPECT_TRUE(holdsKey(gDBCache->navaids, "ZLV"));
    EXPECT_TRUE(holdsKey(gDBCache->navaids, "ZV"));
    EXPECT_EQ(gDBCache->ilsList.count(), 4u);  // localizer, glide slope, outer and middle marker
    // Sums matching entries over the whole list, so one fix loaded twice beside the other two
    // would give 4, not 3.
    int fixes = 0;
    for (std::uint32_t i = 1; i <= gDBCache->waypoints.count(); ++i)
        for (const char* name : {"ZYLEN", "ZYRAN", "ZYTOR"})
            fixes += std::strcmp(gDBCache->waypoints.at(i)->identifier.text(), name) == 0 ? 1 : 0;
    EXPECT_EQ(fixes, 3);
    bool handed = false;
    // Compares pointers, so the situation must hold the very airport the cache found, not an equal
    // copy.
    CWorldObjectIter walker(situation->airportObjects);
    while (CWorldObject* object = walker.getItem(true)) handed = handed || object == valley;
    EXPECT_TRUE(handed);

    // Lined up on runway 24, facing along it.
    const CRunway* main = valley->longestRunway;
    ASSERT_NE(main, nullptr);
    ASSERT_STREQ(main->recip.id.text(), "24");
    // Radians to degrees, with no wrapping: -120 would not match a true heading of 240.
    const double heading = user->getAngularPosition().y * 180.0 / M_PI;
    EXPECT_NEAR(heading, main->recip.trueHeading, 0.1);
    EXPECT_LT(greatCircleDistance(user->position(), main->recip.lineUpPosition()), 60.0);
    valley->release();
}

TEST_F(SampleNavigation, AReleasedHalfTileLeavesTheWorldAndComesBackFromMemory) {
    flyDefaultSituationWithNavigation();
    ASSERT_NE(gDBCache, nullptr);
    CAirport* valley = gDBCache->findAirportByKey("XZVA", 0);
    ASSERT_NE(valley, nullptr);
    // The release, the reload and the model count below all use this one column and row.
    const int column = halfGlobeTileX(valley->position()), row = halfGlobeTileZ(valley->position());
    auto inWorld = [&] {
        CWorldObjectIter walker(situation->airportObjects);
        while (CWorldObject* object = walker.getItem(true))
            if (object == valley) return true;
        return false;
    };
    // Each comparison adds 0 or 1, so this counts the navaid objects standing in the airport's
    // half tile.
    auto modelsThere = [&] {
        int n = 0;
        CWorldObjectIter walker(situation->navaidObjects);
        while (CWorldObject* object = walker.getItem(true))
            n += halfGlobeTileX(object->position()) == column && halfGlobeTileZ(object->position()) == row;
        return n;
    };
    ASSERT_TRUE(inWorld());
    const int models = modelsThere();
    // Taken after the lookup, so it includes the test's own reference, which keeps the airport
    // readable once the world lets go.
    const std::int32_t references = valley->refCount;
    const int reads = gDBCache->cellReads;

    releaseNavigationHalfTile(column, row);
    // Comes before the checks, so that objects waiting for deletion don't still count as present.
    situation->deleteQueuedObjects(true);
    EXPECT_FALSE(inWorld());
    EXPECT_EQ(modelsThere(), 0);
    // Exactly one reference goes: 3 before would be 2 now.
    EXPECT_EQ(valley->refCount, references - 1);

    gDBCache->loadCell(column, row);  // the globe holds it again
    EXPECT_TRUE(inWorld());
    // The same number as before: no model lost, none doubled.
    EXPECT_EQ(modelsThere(), models);
    EXPECT_EQ(gDBCache->cellReads, reads);
    valley->release();
}

}  // namespace
