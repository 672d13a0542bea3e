/*
 * Runs the flight plan entries on a small navigation database written to disk and a five-waypoint
 * plan attached to the current vehicle. One test walks the whole chain and frees it, one asks for
 * single waypoints at various cursor positions, and one feeds positions to the sequencing. Records
 * are filled with a marker byte beforehand, which tells a zeroed record from one left alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"
#include "sdk/testing/hostapi_testing.h"

namespace {

class FlightPlanEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        // The files go into a "database" directory under the working directory. They are written
        // before any plan is built, since the waypoints name their airport, navaid and fix by
        // database key.
        std::filesystem::create_directories("database");
        std::vector<DBRecord> airports = {NavDBTest::airport("A00042", "", 169200.0, 28800.0)};
        // XZVA is what the first test expects back as the airport's icaoID, which shows that the
        // entry found this record by its key A00042.
        setRecordText(airportSchema(), airports[0], "aica", "XZVA");
        ASSERT_TRUE(writeDatabase("database", airportSchema(), airports, 1000));
        std::vector<DBRecord> navaids = {NavDBTest::navaid("ZVA1", "ZVA", "VALLEY", 1, 169300.0, 28900.0)};
        ASSERT_TRUE(writeDatabase("database", navaidSchema(), navaids, 1000));
        std::vector<DBRecord> fixes = {NavDBTest::recordWith(waypointSchema(), {{"wkey", "W1"}, {"wnam", "ZYLFX"}})};
        ASSERT_TRUE(writeDatabase("database", waypointSchema(), fixes, 1000));

        vehicle_ = new CVehicle;
        situation->addObject(vehicle_);
        // The entries find their plan through this pointer alone; the tests set it to null to
        // stand for no user vehicle.
        gCurrentObject = vehicle_;
    }

    // Airport, navaid, fix, two user waypoints.
    CFlightPlan& fivePointPlan() {
        // The plan belongs to the vehicle, so the reference stays usable in a test after
        // gCurrentObject is cleared.
        CFlightPlan& plan = *attachFlightPlan(*vehicle_);
        auto* airport = new CFPAirportWaypoint("A00042", "", "24L", "", "06R");
        airport->arrivalTime.setDate(3, 15, 2004);
        airport->arrivalTime.setTime(10, 20, 30, 0);
        plan.waypoints.append(airport);
        plan.waypoints.append(new CFPNavaidWaypoint("ZVA1"));
        plan.waypoints.append(new CFPWaypointWaypoint("W1"));
        auto* user = new CFPUserWaypoint(makePosition(169000.0, 29000.0, 0.0));
        // Only the first of the two user waypoints is given a name; both come out as kind 4.
        user->setName("HOME FIELD");
        plan.waypoints.append(user);
        plan.waypoints.append(new CFPUserWaypoint(makePosition(169100.0, 29100.0, 0.0)));
        return plan;
    }

    CVehicle* vehicle_ = nullptr;
};

TEST_F(FlightPlanEntriesTest, ThePlanComesAsOneRecordPerWaypointOfItsKind) {
    fivePointPlan();
    SFlightPlanWaypoint* head = nullptr;
    entry<ZylGetFlightPlanFn>(kHostGetFlightPlan)(&head);
    std::vector<std::int32_t> kinds;
    const SFlightPlanWaypoint* previous = nullptr;
    for (const SFlightPlanWaypoint* w = head; w; w = w->next) {
        // Checking previous at each step of the forward walk covers both links, starting with null
        // for the head.
        EXPECT_EQ(w->previous, previous);
        kinds.push_back(w->kind);
        previous = w;
    }
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 3, 4, 4}));
    ASSERT_NE(head, nullptr);
    const SFlightPlanWaypoint& airport = *head;
    EXPECT_EQ(airport.time1.month, 2);  // March, counted from 0
    // Set as the 15th above: the day counts from 0 as the month does, while the year is kept as
    // given.
    EXPECT_EQ(airport.time1.day, 14);
    EXPECT_EQ(airport.time1.year, 2004);
    EXPECT_EQ(airport.time1.hour, 10);
    // The plan sets no speed or altitude for the airport, so these are the values that stand for
    // unset ones.
    EXPECT_EQ(airport.speed, -1.0f);
    EXPECT_EQ(airport.altitude, -99999.0f);
    EXPECT_STREQ(airport.u.airport.airport.icaoID, "XZVA");
    EXPECT_STREQ(airport.u.airport.departureRunway, "24L");
    EXPECT_STREQ(airport.u.airport.arrivalRunway, "06R");
    EXPECT_STREQ(head->next->u.navaid.id, "ZVA");
    EXPECT_STREQ(head->next->next->u.waypoint.name, "ZYLFX");
    EXPECT_STREQ(head->next->next->next->u.userName, "HOME FIELD");
    // One call on the head releases the five records and the airport's lists.
    entry<ZylFreeFlightPlanFn>(kHostFreeFlightPlan)(head);
}

TEST_F(FlightPlanEntriesTest, SingleWaypointsFollowThePlansCurrentIndexOrComeZeroed) {
    CFlightPlan& plan = fivePointPlan();
    // Each row is an entry, the cursor position to set first and the kind expected. With the
    // cursor at 1 the waypoint after next is the third, a fix of kind 3; at 4 it would be the
    // sixth, which a five-point plan lacks.
    const struct {
        int entry;
        std::uint32_t current;
        std::int32_t expectedKind;  // 0: zeroed
    } cases[] = {
        {kHostGetFirstFlightPlanWaypoint, 3, 1},    {kHostGetLastFlightPlanWaypoint, 3, 4},
        {kHostPeekCurrentFlightPlanWaypoint, 2, 2}, {kHostPeekCurrentFlightPlanWaypoint, 6, 0},
        {kHostGetCurrentFlightPlanWaypoint, 3, 3},  {kHostGetCurrentFlightPlanWaypoint, 0, 0},
        {kHostGetWaypointAfterNext, 1, 3},          {kHostGetWaypointAfterNext, 4, 0},
    };
    for (const auto& c : cases) {
        plan.cursor.setPosition(c.current);
        SFlightPlanWaypoint record;
        // Makes untouched bytes visible: a kind left alone would read 0x33333333, which matches no
        // expected value.
        std::memset(&record, 0x33, sizeof record);
        entry<ZylGetFlightPlanWaypointFn>(c.entry)(&record);
        EXPECT_EQ(record.kind, c.expectedKind) << c.entry << " at " << c.current;
        if (c.expectedKind == 0) {
            EXPECT_EQ(record.pos.latitude, 0.0);
        }
        // The chain words are the caller's.
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&record)[offsetof(SFlightPlanWaypoint, previous)], 0x33);
        // Only airport records own lists and need the free entry. That entry also calls std::free
        // on the record itself, so a record on the stack cannot be passed and a malloc'ed copy
        // goes instead.
        if (record.kind == 1) {
            // These still hold the 0x33 filling, and the free entry would follow next as if it
            // were a record.
            record.previous = record.next = nullptr;
            auto* copy = static_cast<SFlightPlanWaypoint*>(std::malloc(sizeof record));
            *copy = record;
            entry<ZylFreeFlightPlanFn>(kHostFreeFlightPlan)(copy);
        }
    }
    // An empty plan zeroes; no user vehicle leaves the record alone.
    plan.clear();
    SFlightPlanWaypoint record;
    std::memset(&record, 0x33, sizeof record);
    entry<ZylGetFlightPlanWaypointFn>(kHostGetFirstFlightPlanWaypoint)(&record);
    EXPECT_EQ(record.kind, 0);
    gCurrentObject = nullptr;
    std::memset(&record, 0x33, sizeof record);
    entry<ZylGetFlightPlanWaypointFn>(kHostGetFirstFlightPlanWaypoint)(&record);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&record)[0], 0x33);
    // An arbitrary non-null value that is never dereferenced; it shows that the entry clears the
    // head even without a user vehicle.
    SFlightPlanWaypoint* head = reinterpret_cast<SFlightPlanWaypoint*>(8);
    entry<ZylGetFlightPlanFn>(kHostGetFlightPlan)(&head);
    EXPECT_EQ(head, nullptr);
}

TEST_F(FlightPlanEntriesTest, APositionPastTheNextWaypointSequencesThePlan) {
    CFlightPlan& plan = fivePointPlan();
    plan.cursor.setPosition(1);
    const auto update = entry<ZylUpdateFlightPlanPositionFn>(kHostUpdateFlightPlanPosition);
    // Ten units from the airport in both coordinates, which leaves the current index at 1.
    const SDLLPosition nearTheAirport{169210.0, 28810.0, 0.0};
    update(&nearTheAirport);
    EXPECT_EQ(plan.getCurrentIndex(), 1);
    // Lies 700 units beyond the navaid at 169300, 28900 in both coordinates, and the plan moves on
    // to index 2.
    const SDLLPosition beyondTheNavaid{170000.0, 29600.0, 0.0};
    update(&beyondTheNavaid);
    EXPECT_EQ(plan.getCurrentIndex(), 2);
    // Without a user vehicle the entry returns before it reaches the plan, so the index stays.
    gCurrentObject = nullptr;
    update(&beyondTheNavaid);
    EXPECT_EQ(plan.getCurrentIndex(), 2);
}

}  // namespace
