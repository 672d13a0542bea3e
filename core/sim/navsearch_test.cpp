/*
 * Checks the searches and random picks of CNavDataManager on small lists built in memory. Helpers
 * make records at known distances north of one fixed point, so the expected answers and distances
 * can be read off the test data. The tests append records, search, and then release each reference
 * they were handed, with reference counts checked in places. The last test compares the navaid
 * searches with a plain walk over some hundreds of generated records while the list changes
 * between rounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/navdb/dbwriter.h"
#include "core/sim/navdatamanager.h"
#include "platform/testing/temp_folder.h"

namespace {

// Latitude 47 and longitude 8 degrees, in seconds of arc: 47 * 3600 = 169200.
const SPosition kHere = makePosition(47.0 * 3600, 8.0 * 3600, 0);

// A course of a full turn points due north, so the distance from kHere is the number of feet
// given.
SPosition north(double feet) {
    SPosition p;
    p.setFromCourseDistance(kHere, feet, 2 * M_PI);
    return p;
}

// Goes through a database record laid out by the schema, so the constructor reads the fields as it
// would from a file.
CNavaid* navaid(const char* key, std::int32_t type, double mhz, const SPosition& p) {
    const SDBSchema& s = navaidSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "nkey", key);
    setRecordInt(s, r, "ntyp", type);
    setRecordDouble(s, r, "nfrq", mhz);
    setRecordDouble(s, r, "nlat", p.latitude);
    setRecordDouble(s, r, "nlon", p.longitude.value);
    return new CNavaid(r.data());
}

CILS* localizer(const char* airport, const char* end, double mhz, const SPosition& p) {
    const SDBSchema& s = ilsSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "iapt", airport);
    setRecordText(s, r, "irwy", end);
    setRecordInt(s, r, "ityp", 64);
    setRecordDouble(s, r, "ifrq", mhz);
    setRecordDouble(s, r, "ilat", p.latitude);
    setRecordDouble(s, r, "ilon", p.longitude.value);
    return new CILS(r.data());
}

// Fills just the first frequency slot; the others keep what the constructor gave them.
CComm* comm(const char* airport, std::uint32_t flags, double mhz, const SPosition& p) {
    auto* c = new CComm;
    c->airportKey = airport;
    c->flags = flags;
    c->frequencies[0] = CFreq(mhz);
    c->position = p;
    return c;
}

CAirport* airport(const char* key, const char* faa, const char* icao, const SPosition& p) {
    auto* a = new CAirport;
    a->key = key;
    a->facilityId = faa;
    a->icaoId = icao;
    a->setPosition(p);
    return a;
}

// The latest runway added becomes both best and longest, whatever its size, because the pickers
// look at bestRunway and not at the runway list.
CRunway* runway(CAirport* owner, float length, float width, std::int32_t surface) {
    auto* r = new CRunway(owner);
    r->length = length;
    r->width = width;
    r->surfaceType = surface;
    owner->addRunway(r);
    owner->bestRunway = owner->longestRunway = r;
    return r;
}

// VOR1 and VOR2 lie at the same place, so VOR1 must win as the earlier one. Mask 8 skips both and
// reaches NDB1 at 9000; mask 1 matches type 17 through its lowest bit.
TEST(NavSearch, NearestNavaidByKindAndFrequency) {
    CNavDataManager manager;
    manager.navaids.append(navaid("VOR1", 17, 113.5, north(6000)));
    manager.navaids.append(navaid("NDB1", 8, 113.5, north(9000)));
    manager.navaids.append(navaid("VOR2", 17, 113.5, north(6000)));  // as near as the first
    struct Case {
        std::uint32_t mask;
        double mhz;
        const char* expected;
        double distance;
    } cases[] = {
        {0, 113.5, "VOR1", 6000}, {8, 113.5, "NDB1", 9000}, {1, 113.5, "VOR1", 6000}, {8, 112.0, nullptr, -1.0}};
    for (const Case& c : cases) {
        double distance = 0;
        CNavaid* found = manager.findNearestNavaidOnFrequency(kHere, CFreq(c.mhz), &distance, c.mask);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            // Without a match the distance is overwritten with -1 and does not keep the 0 set
            // before the call.
            EXPECT_EQ(distance, -1.0);
            continue;
        }
        ASSERT_NE(found, nullptr) << c.mask;
        EXPECT_STREQ(found->key.text(), c.expected) << c.mask;
        EXPECT_NEAR(distance, c.distance, 1.0);
        // One reference is the list's, the other the caller's.
        EXPECT_EQ(found->refCount, 2);
        found->release();
        // All three records share 113.5, so the search without a frequency must give the same
        // record for the same mask.
        CNavaid* any = manager.findNearestNavaid(kHere, &distance, c.mask);
        ASSERT_NE(any, nullptr);
        EXPECT_STREQ(any->key.text(), c.expected);
        any->release();
    }
}

TEST(NavSearch, OfTwoILSOfOneAirportOnAFrequencyTheFartherAnswers) {
    CNavDataManager manager;
    manager.ilsList.append(localizer("XZVA", "24", 110.3, north(3 * 6076.0)));
    manager.ilsList.append(localizer("XZVA", "06", 110.3, north(5 * 6076.0)));
    // The farthest of the three, so it is neither nearest nor runner-up and leaves the choice
    // between the two XZVA stations alone.
    manager.ilsList.append(localizer("XZKR", "33", 110.3, north(9 * 6076.0)));
    double distance = 0;
    CILS* found = manager.findNearestILSOnFrequency(kHere, CFreq(110.3), &distance);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->runwayEnd.text(), "06");
    // The distance must be that of the station returned, 5 miles or 30380 feet, not the 3 miles of
    // the nearest.
    EXPECT_NEAR(distance, 5 * 6076.0, 1.0);
    found->release();

    CILSList list(true);
    EXPECT_EQ(manager.collectRunwayILS("XZVA", "15", list), 0);
    EXPECT_EQ(manager.collectRunwayILS("XZVA", "24", list), 1);
    // collectRunwayILS handed the record out with its own reference, which is given back before
    // the list is emptied.
    list.first()->release();
    list.removeAll();
}

// All three stations are equally far, so the tower, listed first, is the one found. Ground adds
// its flag through the shared airport key, while approach belongs to XZKR and must not appear.
TEST(NavSearch, CommByFrequencyHandsOutACopyWithTheAirportsMergedServices) {
    CNavDataManager manager;
    CComm* tower = comm("XZVA", CComm::kTower, 118.3, north(100));
    manager.airportComms.append(tower);
    manager.airportComms.append(comm("XZVA", CComm::kGround, 118.3, north(100)));
    manager.airportComms.append(comm("XZKR", CComm::kApproach, 118.3, north(100)));
    double distance = 0;
    CComm* found = manager.findCommByFrequency(kHere, CFreq(118.3), &distance);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, tower);
    EXPECT_EQ(found->flags, CComm::kTower | CComm::kGround);
    // The merged flags must not reach the shared record, and its count of 1 below shows that no
    // reference to it was handed out.
    EXPECT_EQ(tower->flags, CComm::kTower);
    EXPECT_EQ(tower->refCount, 1);
    found->release();

    // At 50 feet the centre is nearer than the airport stations at 100, so it must win although
    // its list is searched second.
    manager.centerComms.append(comm("", CComm::kCenter, 118.3, north(50)));
    CComm* nearest = manager.findNearestCommOnFrequency(kHere, CFreq(118.3), &distance);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->flags, CComm::kCenter);
    nearest->release();
}

TEST(NavSearch, AirportsByIdentifierLengthRunwayAndBoundary) {
    CNavDataManager manager;
    // The nearer an airport, the shorter its longest identifier: two characters here, three for
    // the grass field, four for the paved one. Raising the minimum therefore moves the answer
    // outwards step by step, and 5 leaves none.
    CAirport* tiny = airport("X1", "X1", "", north(1000));
    CAirport* grass = airport("XZGR", "XZG", "", north(2000));
    runway(grass, 5000, 100, 0);
    CAirport* paved = airport("XZVA", "XZV", "KXZV", north(8000));
    runway(paved, 5000, 100, 2);
    for (CAirport* a : {tiny, grass, paved}) {
        a->Prepare();
        manager.airports.append(a);
    }
    double distance = 0;
    struct Case {
        int minimumId;
        const char* expected;
    } byId[] = {{0, "X1"}, {3, "XZGR"}, {4, "XZVA"}, {5, nullptr}};
    for (const Case& c : byId) {
        CAirport* found = manager.findNearestAirport(kHere, &distance, c.minimumId);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->key.text(), c.expected);
        found->release();
    }
    // The grass field is nearer and long enough, but its surface value 0 has neither low bit set,
    // so the paved one answers.
    CAirport* hard = manager.findNearestAirportWithRunway(kHere, 4000, 0, 0);
    ASSERT_NE(hard, nullptr);
    EXPECT_STREQ(hard->key.text(), "XZVA");
    hard->release();
    // With any surface allowed the nearer grass field answers; the tiny airport has no runway and
    // is still passed over.
    CAirport* any = manager.findNearestAirportWithRunway(kHere, 4000, 1, 0);
    EXPECT_STREQ(any->key.text(), "XZGR");
    any->release();
    EXPECT_EQ(manager.isInNearestAirport(kHere, &distance), 0);  // the tiny one has no area
    // The distance is reported although the position is outside the airport.
    EXPECT_NEAR(distance, 1000, 1.0);
}

TEST(NavSearch, PickersTestTheirAirportsAndFallBackToTheFirst) {
    CNavDataManager manager;
    CAirport* a = airport("XZAA", "XZA", "", north(1000));
    runway(a, 5000, 100, 2);
    CAirport* b = airport("XZBB", "XZB", "", north(2000));
    runway(b, 5000, 100, 2);
    // Puts b alone inside the accepted range of 3 to 5. With evenly spread draws about every
    // second one hits index 2 of three, so missing b in 101 draws is practically impossible.
    b->ownership = 4;
    CAirport* c = airport("XZCC", "XZC", "", north(3000));
    runway(c, 5000, 100, 2);
    for (CAirport* x : {a, b, c}) manager.airports.append(x);

    CAirport* owned = manager.pickRandomAirport(nullptr, 0, 0, 1, 0);
    EXPECT_EQ(owned, b);
    owned->release();
    // No jet runway anywhere: the first airport after the last draw.
    CAirport* jet = manager.pickRandomAirport(nullptr, 0, 1, 0, 0);
    EXPECT_EQ(jet, a);
    jet->release();
    // The table's airports are not in this database: the major pick ends and answers as the
    // jet pick does.
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    CAirport* major = manager.pickRandomAirport(nullptr, 1, 1, 0, 1);
    // An ILS was required and a has none, yet it is returned: the last fallback applies no
    // condition.
    EXPECT_EQ(major, a);
    major->release();
    CNavDataManager empty;
    // The one case in which a pick from the loaded list returns null.
    EXPECT_EQ(empty.pickAnyAirport(nullptr, 0), nullptr);
}

}  // namespace

namespace {

// The searches against a plain measure of every record: the same record (earliest of equals)
// and the same distance, also after the list changed between searches.
TEST(NavSearch, NearestAnswersAsAFullMeasureOfEveryRecordAcrossListChanges) {
    CNavDataManager manager;
    // A fixed seed makes every run use the same places, so a failure can be repeated.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition. The upper 24 bits divided by 2^24
        // give a value from 0 up to but not including 1; the first result from seed 7 is about
        // 0.7985.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < 300; ++i) {
        const SPosition p = makePosition((46.0 + 2.0 * next()) * 3600, (7.0 + 2.0 * next()) * 3600, 0);
        // Every third record is of type 8, so mask 8 filters out the larger part of the list.
        manager.navaids.append(navaid(("N" + std::to_string(i)).c_str(), (i % 3) ? 17 : 8, 113.5, p));
        // Six twins are added, for i = 0, 50 and so on to 250, which makes 306 records. Each
        // stands after the record whose place it shares, so a search that took the later of equals
        // would fail.
        if (i % 50 == 0) manager.navaids.append(navaid("TWIN", 17, 113.5, p));  // an equal place
    }
    // The reference answer: measures every accepted record without a mirror or shortcut and
    // replaces the best only by a strictly nearer one.
    auto plain = [&](const SPosition& at, std::uint32_t mask, double& best) {
        CNavaid* found = nullptr;
        best = -1.0;
        for (std::uint32_t i = 1; i <= manager.navaids.count(); ++i) {
            CNavaid* n = manager.navaids.at(i);
            if (mask && !(n->type & mask)) continue;
            const double d = greatCircleDistance(at, n->position);
            if (best < 0.0 || d < best) {
                best = d;
                found = n;
            }
        }
        return found;
    };
    for (int round = 0; round < 3; ++round) {
        for (int q = 0; q < 100; ++q) {
            const SPosition at = makePosition((46.0 + 2.0 * next()) * 3600, (7.0 + 2.0 * next()) * 3600, 0);
            for (std::uint32_t mask : {0u, 8u}) {
                double expected = 0, got = 0, onFrequency = 0;
                CNavaid* want = plain(at, mask, expected);
                CNavaid* found = manager.findNearestNavaid(at, &got, mask);
                CNavaid* tuned = manager.findNearestNavaidOnFrequency(at, CFreq(113.5), &onFrequency, mask);
                // Compares pointers, so a twin at the same distance does not pass for the expected
                // record.
                ASSERT_EQ(found, want) << round << " " << q;
                EXPECT_EQ(tuned, want);
                // Exact equality is wanted: both sides take the value from greatCircleDistance
                // with the same two places, so no rounding difference may appear.
                EXPECT_EQ(got, expected);
                EXPECT_EQ(onFrequency, expected);
                found->release();
                tuned->release();
            }
        }
        // The list changes under the searches: the first third goes, a far record joins.
        for (int k = 0; k < 100; ++k) manager.navaids.removeAt(1)->release();
        // Each round takes away 100 records and adds one, so the three rounds search 306, 207 and
        // 108. A mirror that was not rebuilt would still hold pointers to the released records.
        manager.navaids.append(navaid("FAR", 17, 113.5, makePosition(10.0 * 3600, 10.0 * 3600, 0)));
    }
}

}  // namespace
