/*
 * Checks the navigation state with GoogleTest, from the time texts through the database searches
 * to the leg and the followed plan. The time and waypoint-text tests call static methods and need
 * no world, while the others share a fixture that holds one radio on a simulated vehicle. Tests
 * that search write small airport and navaid tables into a relative directory before they first
 * ask for the radio. Expected counts and indexes follow the order in which those records are
 * listed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/math/units.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/sim/flightplanpart.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_testing.h"
#include "ui/gps/testing/kln89_testing.h"

namespace {

constexpr double kNavTestNm = 6076.0;
// One knot over 3,600 seconds covers 1.689 * 3600 = 6,080.4 ft, slightly more than the 6,076 ft
// used for placing things.
constexpr double kNavTestKnot = 1.689;  // ft/s

// North of a place by nautical miles, at sea level.
SPosition northOf(const SPosition& from, double nm) { return offsetFrom(from, 0.0, nm * kNavTestNm, 0.0); }

// The key also makes the field name: "A2" is stored with the name "A2 FIELD", which the name
// search looks for.
struct SNavTestAirport {
    const char* key;
    const char* icao;
    const char* faa;
    SPosition at;
};

// The type decides the kind read back: 1 is found as a VOR and 8 as an NDB.
struct SNavTestNavaid {
    const char* key;
    const char* id;
    std::uint32_t type;
    SPosition at;
};

class KLN89Navigation : public ReceiverWorld {
protected:
    // Creates and starts the radio on the first call and returns the same one afterwards, so a
    // test can prepare tables and the cache first. The fixture keeps a plain pointer and deletes
    // nothing.
    CKLN89GPSRadio& gps() {
        if (!gps_) {
            gps_ = &addRadio<CKLN89GPSRadio>(1);
            gps_->start();
        }
        return *gps_;
    }
    void writeAirports(const std::vector<SNavTestAirport>& airports) {
        const SDBSchema& schema = airportSchema();
        std::vector<DBRecord> records;
        for (const auto& a : airports) {
            DBRecord r = newRecord(schema);
            setRecordText(schema, r, "akey", a.key);
            setRecordText(schema, r, "aica", a.icao);
            setRecordText(schema, r, "afaa", a.faa);
            setRecordText(schema, r, "anam", std::string(a.key) + " FIELD");
            // Stored as doubles, so the same numbers come back. The searches compare positions
            // exactly and would miss the record after any rounding.
            setRecordDouble(schema, r, "alat", a.at.latitude);
            setRecordDouble(schema, r, "alon", a.at.longitude.value);
            records.push_back(std::move(r));
        }
        std::filesystem::create_directories("database");
        // A failed ASSERT here returns from this helper only; the test is marked failed but its
        // body runs on.
        ASSERT_TRUE(writeDatabase("database", schema, records, 1));
    }
    void writeNavaids(const std::vector<SNavTestNavaid>& navaids) {
        const SDBSchema& schema = navaidSchema();
        std::vector<DBRecord> records;
        for (const auto& n : navaids) {
            DBRecord r = newRecord(schema);
            setRecordText(schema, r, "nkey", n.key);
            setRecordText(schema, r, "naid", n.id);
            setRecordText(schema, r, "nnam", std::string(n.key) + " STATION");
            setRecordInt(schema, r, "ntyp", static_cast<std::int32_t>(n.type));
            setRecordDouble(schema, r, "nlat", n.at.latitude);
            setRecordDouble(schema, r, "nlon", n.at.longitude.value);
            // A variation other than zero, so the receiver reads it from the record and does not
            // fall back to the model; the direct-to test expects this 2.5.
            setRecordDouble(schema, r, "nmag", 2.5);
            records.push_back(std::move(r));
        }
        std::filesystem::create_directories("database");
        ASSERT_TRUE(writeDatabase("database", schema, records, 1));
    }

    ScopedDigitFont font_{std::vector<std::uint8_t>(64512, 0)};
    ScopedGPSBlink blink_{0.0f};
    CKLN89GPSRadio* gps_ = nullptr;
};

// 1.689 ft/s to the knot makes a nautical mile 6,080.4 ft in these times.
TEST(KLN89Times, TimeEnRouteNeedsMoreThan30KnotsAndLessThanADay) {
    const SPosition a = receiverOrigin(0.0);
    // The first two rows sit on either side of the strict 30-knot limit; 1 nm at 30.1 knots takes
    // about 119.6 seconds, cut to one minute. 2,500 nm at 100 knots is 25 hours and over the day
    // limit. Zero and negative speeds fail the speed test.
    const struct {
        double knots, nm;
        const char* ete;
    } cases[] = {{30.0, 60.0, "-:--"}, {30.1, 1.0, "00:01"}, {120.0, 60.0, "00:30"}, {120.0, 90.0, "00:45"},
                 {100.0, 2500.0, "-:--"}, {0.0, 10.0, "-:--"},  {-120.0, 60.0, "-:--"}};
    for (const auto& c : cases) {
        // The extra foot keeps the time just above the whole minute; a rounding error below it
        // would be cut to the minute before.
        const SPosition b = offsetFrom(a, 0.0, c.nm * 6080.4 + 1.0, 0.0);
        StringSB text;
        CKLN89GPSRadio::eteText(a, b, c.knots * kNavTestKnot, text);
        EXPECT_STREQ(text.text(), c.ete) << c.knots << " kt " << c.nm << " nm";
    }
}

TEST(KLN89Times, ArrivalTimesStopAtMidnightAndThePartsCarryTheDayMark) {
    const SPosition a = receiverOrigin(0.0);
    const SPosition b = offsetFrom(a, 0.0, 60.0 * 6080.4 + 1.0, 0.0);  // half an hour at 120 kt
    // With 30 minutes of flight, 600.9 is cut to 600 and gives 630, or 10:30, and 1400 gives 1430,
    // or 23:50. 1410 reaches exactly 1440, the first minute that shows dashes.
    const struct {
        double startMinutes;
        const char* eta;
    } cases[] = {{600.9, "10:30"}, {1400.0, "23:50"}, {1410.0, "-:--"}, {1439.0, "-:--"}};
    for (const auto& c : cases) {
        StringSB text;
        const double seconds = CKLN89GPSRadio::etaText(a, b, 120.0 * kNavTestKnot, c.startMinutes, text);
        EXPECT_STREQ(text.text(), c.eta) << c.startMinutes;
        // Holds for the rows with dashes too, since the time is returned whatever the text says.
        EXPECT_NEAR(seconds, 1800.0, 0.1);
    }
    std::int32_t hours = -1, minutes = -1, over = -1;
    const SPosition far = offsetFrom(a, 0.0, 2530.0 * 6080.4, 0.0);  // 25 h 18 min at 100 kt
    EXPECT_NEAR(CKLN89GPSRadio::eteParts(a, far, 100.0 * kNavTestKnot, hours, minutes, over), 91080.0, 1.0);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(minutes, 18);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(CKLN89GPSRadio::eteParts(a, far, 0.0, hours, minutes, over), 0.0);
    // The three values were 1, 18 and 1 from the call before, so the zero sum shows that a call
    // without speed resets them.
    EXPECT_EQ(hours + minutes + over, 0);
}

// Identifiers compare without case; with the same identifier twice, the record at exactly the
// position given wins, and without a position the last one.
TEST_F(KLN89Navigation, SameIdentifiersTheExactPositionWinsElseTheLast) {
    const SPosition west = offsetFrom(receiverOrigin(0.0), -20 * kNavTestNm, 0.0, 0.0);
    const SPosition east = offsetFrom(receiverOrigin(0.0), 20 * kNavTestNm, 0.0, 0.0);
    // Two airports share the primary identifier at different places, which makes the position
    // matter. The third has a primary of one letter, too short to use, so it answers to its
    // alternative.
    writeAirports({{"A1", "XZVA", "ZVA", west}, {"A2", "XZVA", "ZVB", east}, {"A3", "Q", "ZLV", northOf(east, 5)}});
    CKLN89GPSRadio& unit = gps();
    SAirportRecordArray list;
    // The second row gives the key in lower case along with the position of the second record; the
    // third leaves the position out and falls back to the last match.
    const struct {
        const char* id;
        const SPosition* at;
        int found;  // index of the record in the query
        bool west;
    } cases[] = {{"XZVA", &west, 0, true}, {"xzva", &east, 1, false}, {"XZVA", nullptr, 1, false}};
    for (const auto& c : cases) {
        // The list is reused across the rows; each search empties it first, so the index refers to
        // the current query.
        const int i = unit.findAirportByIdentifier(c.id, c.at, list);
        ASSERT_EQ(i, c.found) << c.id;
        EXPECT_TRUE(unit.directToAirport(c.id, c.at)) << c.id;
        EXPECT_STREQ(unit.activeWaypoint.name.text(), "XZVA");
        EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.activeWaypoint.position, c.west ? west : east)) << c.id;
        EXPECT_EQ(unit.activeWaypoint.kind, 1);
    }
    EXPECT_EQ(unit.findAirportByIdentifier("ZLV", nullptr, list), 0) << "a one-letter primary: the alternative";
    EXPECT_EQ(unit.findAirportByIdentifier("", nullptr, list), -1);
    EXPECT_EQ(unit.findAirportByIdentifier("ZZZZ", nullptr, list), -1);
    EXPECT_FALSE(unit.directToAirport("ZZZZ", nullptr));
    // Starts at a value no search returns, so the checks below prove that index is written both on
    // a match and on a miss.
    int index = -7;
    EXPECT_EQ(unit.countAirports("XZVA", nullptr, index), 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(unit.countAirports("ZZZZ", nullptr, index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(unit.findAirportByName("A2 FIELD", list), 1);
    EXPECT_EQ(unit.findAirportByName("NOWHERE", list), -1);
}

TEST_F(KLN89Navigation, NavaidsAreFoundVorFirstAndCountedForTheDuplicatePage) {
    const SPosition a = northOf(receiverOrigin(0.0), 10);
    const SPosition b = northOf(receiverOrigin(0.0), 20);
    const SPosition c = northOf(receiverOrigin(0.0), 30);
    // "ZLV" is shared by a VOR and an NDB to test which is preferred. The three "ABC" records are
    // all NDBs, so the VOR search fails for them and the NDB search has to tell them apart by
    // position.
    writeNavaids({{"N1", "ZLV", 1, a}, {"N2", "ZLV", 8, b}, {"N3", "ABC", 8, a}, {"N4", "ABC", 8, b}, {"N5", "ABC", 8, c}});
    CKLN89GPSRadio& unit = gps();
    EXPECT_TRUE(unit.directToNavaid("zlv", nullptr));
    EXPECT_EQ(unit.activeWaypoint.kind, 2) << "the VOR before the NDB";
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.activeWaypoint.position, a));
    EXPECT_DOUBLE_EQ(unit.activeWaypoint.variation, 2.5);
    EXPECT_TRUE(unit.directToNavaid("ABC", &b));
    EXPECT_EQ(unit.activeWaypoint.kind, 3);
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.activeWaypoint.position, b));

    int index = -7;
    EXPECT_EQ(unit.countVORs("ZLV", nullptr, index), 1);
    // The identifier exists, but not among the VORs, and the VOR count reports that as -1 and not
    // 0.
    EXPECT_EQ(unit.countVORs("ABC", nullptr, index), -1);
    // Without a position all three are counted. With one, the count is the number of matches
    // before the exact record: none before a, which is raised to 1, one before b and two before c.
    const struct {
        const SPosition* at;
        int count, index;
    } ndbs[] = {{nullptr, 3, 2}, {&a, 1, 0}, {&b, 1, 1}, {&c, 2, 2}};
    for (const auto& n : ndbs) {
        EXPECT_EQ(unit.countNDBs("ABC", n.at, index), n.count);
        EXPECT_EQ(index, n.index);
    }
    EXPECT_EQ(unit.countNDBs("", nullptr, index), -1);
    SNavaidRecordArray list;
    EXPECT_EQ(unit.findVORByName("N1 STATION", list), 1);
    // The same name is found among the VORs just above, so this shows that the name searches keep
    // the two kinds apart.
    EXPECT_EQ(unit.findNDBByName("N1 STATION", list), -1);
}

// The nearest airport wins over a navaid as near; a nearer navaid wins over the airport.
TEST_F(KLN89Navigation, DirectToNearestChoosesTheAirportWhenTheNavaidIsNoNearer) {
    const SPosition field = northOf(receiverOrigin(), 3);
    writeAirports({{"A1", "XZVA", "ZVA", field}});
    // The nearest search works on cache objects, while direct-to reads the database, so the
    // airport is set up in both with the same identifier and position.
    auto* airport = new CAirport;
    airport->icaoId = "XZVA";
    airport->facilityId = "ZVA";
    airport->setPosition(field);
    gDBCache->airports.append(airport);
    // The table already holds both stations that the single cache navaid will stand for, "ZLV" at
    // 3 miles and "ZUV" at 2.
    writeNavaids({{"N1", "ZLV", 1, field}, {"N2", "ZUV", 1, northOf(receiverOrigin(), 2)}});
    CNavaid& sameDistance = addNavaid("ZLV", 113.0, 1, field);
    CKLN89GPSRadio& unit = gps();
    unit.directToNearest();
    EXPECT_STREQ(unit.activeWaypoint.name.text(), "XZVA");
    EXPECT_EQ(unit.activeWaypoint.kind, 1);
    // Moving and renaming the cache object makes it the nearer one, and it now matches the second
    // table record.
    sameDistance.position = northOf(receiverOrigin(), 2);
    sameDistance.identifier = "ZUV";
    unit.directToNearest();
    EXPECT_STREQ(unit.activeWaypoint.name.text(), "ZUV");
    EXPECT_EQ(unit.activeWaypoint.kind, 2);
}

TEST_F(KLN89Navigation, TheLegRunsFromTheOriginToTheActiveWaypointUntilModeNone) {
    CKLN89GPSRadio& unit = gps();
    const SPosition here = receiverOrigin();
    unit.setOriginToPresentPosition();
    EXPECT_EQ(unit.origin.kind, 0);
    EXPECT_STREQ(unit.origin.name.text(), "");
    // Equal distances east and north give a true course of 45 degrees, the base of the angles
    // expected below.
    unit.activeWaypoint.position = offsetFrom(here, 10 * kNavTestNm, 10 * kNavTestNm, 0.0);
    unit.activeWaypoint.kind = 1;
    unit.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    EXPECT_EQ(unit.desiredTrack(), 0) << "no leg yet";
    unit.makeLeg();
    ASSERT_NE(unit.activeLeg(), nullptr);
    EXPECT_TRUE(unit.activeLeg()->nearEnd.equals(vehicle.position()));
    EXPECT_TRUE(unit.activeLeg()->farEnd.equals(unit.activeWaypoint.position));
    const double variation = CKLN89GPSRadio::variationAt(here);
    // The tolerance is wider than for the bearing because desiredTrack cuts to whole degrees and
    // can lose almost one.
    EXPECT_NEAR(unit.desiredTrack(), wrap360(45.0 - variation), 1.0);
    EXPECT_NEAR(unit.bearingTo(unit.activeWaypoint.position), wrap360(45.0 - variation), 0.5);
    // The radial is the reverse direction, from the waypoint to the vehicle: 45 + 180 = 225
    // degrees true.
    EXPECT_NEAR(unit.radialFrom(unit.activeWaypoint.position), wrap360(225.0 - vehicle.getMagneticVariation()), 0.5);
    // The mode is direct-to, but the waypoint's name was not set in this test, so the destination
    // text is empty.
    EXPECT_STREQ(unit.destinationName(), "");
    unit.setNavigationMode(CKLN89GPSRadio::kNoGuidance);
    EXPECT_EQ(unit.activeLeg(), nullptr);
    EXPECT_FALSE(unit.waypointAlert());
    EXPECT_EQ(unit.fuelToActive(), 0.0);

    const SPosition origin = northOf(here, 1);
    // The name and kind passed here must be dropped along with the missing position; the kind
    // still reads present position afterwards.
    unit.setOrigin("ORIGIN", nullptr, 1);
    EXPECT_EQ(unit.origin.kind, 0) << "no position, no change";
    unit.setOrigin("ORIGIN", &origin, 1);
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.origin.position, origin));
}

// Identifiers are 8 characters: a longer or unterminated text is cut, and the destination's
// shared buffer holds only what fits.
TEST_F(KLN89Navigation, IdentifiersAndTheDestinationTextAreCopiedBounded) {
    CKLN89GPSRadio& unit = gps();
    const SPosition at = northOf(receiverOrigin(), 4);
    // Twelve letters and no terminator, so a read that looked for the end of the text would leave
    // the array.
    const char unterminated[12] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    unit.setOrigin(unterminated, &at, 1);
    EXPECT_STREQ(unit.origin.name.text(), "ABCDEFGH");
    unit.offerToDirectTo("LONGERTHANEIGHT", at);
    EXPECT_STREQ(unit.offeredName.text(), "LONGERTH");
    unit.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    // Assigned straight to the field, which bypasses the eight-character cut, so that the limit of
    // the destination buffer itself is tested.
    unit.activeWaypoint.name = std::string(200, 'W').c_str();
    // Copied into a string at once because the returned pointer refers to the shared buffer.
    const std::string destination = unit.destinationName();
    EXPECT_LT(destination.size(), 200u);
    EXPECT_EQ(destination, std::string(destination.size(), 'W'));
    EXPECT_FALSE(unit.directToAirport(unterminated, nullptr));
}

TEST_F(KLN89Navigation, APlanOfTwoWaypointsIsAPlanAndEachChangeIsReportedOnce) {
    CKLN89GPSRadio& unit = gps();
    EXPECT_FALSE(unit.hasFlightPlan());
    EXPECT_FALSE(unit.planChanged());
    CFlightPlan* plan = attachFlightPlan(vehicle);
    auto* first = new CFPUserWaypoint(receiverOrigin());
    first->setName("HOME");
    plan->waypoints.append(first);
    EXPECT_FALSE(unit.hasFlightPlan()) << "one waypoint is no plan";
    // Sets the field directly, so following is on although the plan is still too short; the
    // destination must then be empty and the last waypoint left alone.
    unit.navigationMode = CKLN89GPSRadio::kFollowPlan;
    EXPECT_STREQ(unit.destinationName(), "");
    auto* second = new CFPUserWaypoint(northOf(receiverOrigin(), 12));
    second->setName("AWAY");
    plan->waypoints.append(second);
    plan->notifyChanged();
    EXPECT_TRUE(unit.hasFlightPlan());
    EXPECT_STREQ(unit.destinationName(), "AWAY");
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.destinationPosition(), northOf(receiverOrigin(), 12)));
    // Reading the flag clears it: the second call returns false until notifyChanged is called
    // again.
    EXPECT_TRUE(unit.planChanged());
    EXPECT_FALSE(unit.planChanged()) << "reported once";
    plan->notifyChanged();
    EXPECT_TRUE(unit.planChanged());

    // With index 1 the waypoint at index 0 is reported as the current one, the one at index 1 as
    // the plan's, and nothing comes after it.
    plan->setCurrentIndex(1);
    EXPECT_EQ(unit.currentWaypointName(), "HOME");
    EXPECT_EQ(unit.planWaypointName(), "AWAY");
    EXPECT_EQ(unit.waypointAfterNextName(), "");
    unit.setOriginFromPlanWaypoint(*first);
    unit.setActiveFromPlanWaypoint(*second);
    EXPECT_STREQ(unit.activeWaypoint.name.text(), "AWAY");
    // User waypoints have no kind of their own and carry 1, as airports do.
    EXPECT_EQ(unit.activeWaypoint.kind, 1);
    unit.makeLeg();
    ASSERT_NE(unit.activeLeg(), nullptr);
    EXPECT_TRUE(unit.activeLeg()->nearEnd.equals(receiverOrigin()));
}

// A user waypoint is no airport, so both its name and its identifier have to be empty before the
// question marks appear.
TEST(KLN89PlanWaypoints, AWaypointWithoutAnyNameShowsQuestionMarks) {
    CFPUserWaypoint unnamed(receiverOrigin());
    unnamed.setName("");
    EXPECT_STREQ(CKLN89GPSRadio::waypointText(unnamed).text(), "???");
    CFPUserWaypoint named(receiverOrigin());
    named.setName("LAKE");
    EXPECT_STREQ(CKLN89GPSRadio::waypointText(named).text(), "LAKE");
    const SGPSWaypoint record = CKLN89GPSRadio::waypointRecord(named);
    EXPECT_EQ(record.kind, 1);
    EXPECT_TRUE(record.position.equals(named.position));
}

}  // namespace

namespace {

// The NAV page's frame update runs every frame whatever page is shown, so a plan that gains a
// second waypoint is followed from the next frame on.
TEST_F(KLN89Navigation, ASecondWaypointTurnsOnPlanFollowingInOneFrameOnAnyPage) {
    CKLN89GPSRadio& unit = gps();
    unit.setStatus(4);
    unit.command(15);
    // Confirms that a page other than NAV is showing; otherwise the test would not prove that
    // following starts on any page.
    ASSERT_EQ(unit.currentPage, &unit.aptPage);
    CFlightPlan* plan = attachFlightPlan(vehicle);
    plan->waypoints.append(new CFPUserWaypoint(receiverOrigin()));
    // This frame runs with one waypoint and must leave guidance off, so the change after the next
    // update comes from the second waypoint.
    unit.update(0.1f);
    EXPECT_EQ(unit.navigationMode, CKLN89GPSRadio::kNoGuidance) << "one waypoint";
    plan->waypoints.append(new CFPUserWaypoint(northOf(receiverOrigin(), 12)));
    // Makes the second waypoint the one flown to, which is why the leg's far end is expected
    // there.
    plan->setCurrentIndex(1);
    unit.update(0.1f);
    EXPECT_EQ(unit.navigationMode, CKLN89GPSRadio::kFollowPlan);
    ASSERT_NE(unit.activeLeg(), nullptr);
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(unit.activeLeg()->farEnd, northOf(receiverOrigin(), 12)));
    // Starting to follow the plan must not switch the page the user is looking at.
    EXPECT_EQ(unit.currentPage, &unit.aptPage);
}

}  // namespace
