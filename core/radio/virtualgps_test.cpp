/*
 * Checks how the virtual GPS derives its leg from a flight plan: when there is none, how high its
 * ends stand, and when it is kept, rebuilt or dropped. The tests edit a plan attached to a
 * vehicle, call update() directly instead of poll(), and look at heldLeg().
 */
#include "core/radio/virtualgps.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/radio/radio.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"

namespace {

// Positions are in arc-seconds, so 47 degrees becomes 169,200. The longitude is the same for all
// waypoints, which makes the legs run due north and lets the tests tell the ends apart by latitude
// alone.
CFPWaypoint* vgpsWaypoint(double latitudeDegrees, double elevation, double planned) {
    auto* w = new CFPUserWaypoint;
    w->position = makePosition(latitudeDegrees * 3600.0, 8.0 * 3600.0, elevation);
    w->altitude = planned;
    return w;
}

class VirtualGPSTest : public ::testing::Test {
protected:
    // Declared before the radio, which takes its address, so the vehicle is built first and
    // destroyed last.
    CVehicle vehicle;
    CVirtualGPS gps{&vehicle};
};

}  // namespace

TEST_F(VirtualGPSTest, IsAGPSRadioWithoutALegUntilThePlanHasOne) {
    EXPECT_TRUE(gps.isKind(radiokind::kGPS));
    char signature[5];
    gps.classSignature(signature);
    EXPECT_STREQ(signature, "vgps");
    gps.update();
    EXPECT_EQ(gps.heldLeg(), nullptr) << "no plan";
    CFlightPlan* plan = attachFlightPlan(vehicle);
    plan->waypoints.append(vgpsWaypoint(47.0, 0.0, CFPWaypoint::kAltitudeUnset));
    plan->notifyChanged();
    gps.update();
    EXPECT_EQ(gps.heldLeg(), nullptr) << "one waypoint is no leg";
}

TEST_F(VirtualGPSTest, LegEndsStandAThousandFeetAboveTheWaypointsUnlessPlannedHigher) {
    struct Case {
        double planned, expected;
    };
    // The waypoints stand at 2,000 ft, so the floor is 3,000. The third case meets it exactly, and
    // the last shows that an unset altitude falls back to it.
    const Case cases[] = {{1500.0, 3000.0}, {5000.0, 5000.0}, {3000.0, 3000.0}, {CFPWaypoint::kAltitudeUnset, 3000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planned);
        CVehicle owner;
        CVirtualGPS unit(&owner);
        CFlightPlan* plan = attachFlightPlan(owner);
        plan->waypoints.append(vgpsWaypoint(47.0, 2000.0, c.planned));
        plan->waypoints.append(vgpsWaypoint(47.5, 2000.0, c.planned));
        plan->notifyChanged();
        unit.update();
        ASSERT_NE(unit.heldLeg(), nullptr);
        EXPECT_EQ(plan->getCurrentIndex(), 1) << "a plan without a current waypoint is stepped on";
        EXPECT_DOUBLE_EQ(unit.heldLeg()->nearEnd.altitude, c.expected);
        EXPECT_DOUBLE_EQ(unit.heldLeg()->farEnd.altitude, c.expected);
        EXPECT_NEAR(unit.heldLeg()->farEnd.latitude, 47.5 * 3600.0, 1e-6);
    }
}

TEST_F(VirtualGPSTest, AnUnchangedPlanKeepsItsLegAndAChangedOneRebuildsIt) {
    CFlightPlan* plan = attachFlightPlan(vehicle);
    plan->waypoints.append(vgpsWaypoint(47.0, 0.0, 3000.0));
    plan->waypoints.append(vgpsWaypoint(47.5, 0.0, 3000.0));
    plan->waypoints.append(vgpsWaypoint(48.0, 0.0, 3000.0));
    plan->notifyChanged();
    gps.update();
    const CSegment* first = gps.heldLeg();
    ASSERT_NE(first, nullptr);
    gps.update();
    gps.update();
    EXPECT_EQ(gps.heldLeg(), first) << "the same object";
    // Indexes count from 1: 2 makes the second waypoint current and the third the one ahead, while
    // 3 leaves nothing ahead.
    plan->setCurrentIndex(2);
    gps.update();
    ASSERT_NE(gps.heldLeg(), nullptr);
    EXPECT_NEAR(gps.heldLeg()->nearEnd.latitude, 47.5 * 3600.0, 1e-6);
    EXPECT_NEAR(gps.heldLeg()->farEnd.latitude, 48.0 * 3600.0, 1e-6);
    plan->setCurrentIndex(3);
    gps.update();
    EXPECT_EQ(gps.heldLeg(), nullptr) << "past the last leg";

    // Back at index 1 there is a leg again. The clone must hold an equal leg in an object of its
    // own, hence the pointers differ while the latitudes agree.
    gps.setActive(1);
    plan->setCurrentIndex(1);
    gps.update();
    std::unique_ptr<CVirtualGPS> copy(gps.clone());
    ASSERT_NE(copy->heldLeg(), nullptr);
    EXPECT_NE(copy->heldLeg(), gps.heldLeg());
    EXPECT_DOUBLE_EQ(copy->heldLeg()->farEnd.latitude, gps.heldLeg()->farEnd.latitude);
}
