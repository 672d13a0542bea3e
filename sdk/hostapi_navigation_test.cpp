/*
 * Drives the plug-in navigation entries of the host through their function table and checks the C
 * records they return. Data reaches the searches in two ways: database files written under the
 * work folder, or objects appended to the lists of the shared gDBCache. A search returns a count
 * or found flag and fills the caller's head pointer or record; the tests compare these with the
 * data they planted. Chains then go back to the free entry of their own type, which has to happen
 * after the last read of a record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "sdk/testing/hostapi_testing.h"

namespace {

// 47 degrees and 8 degrees in seconds of arc, 169200 and 28800. Searches start from this point and
// planted stations are placed relative to it.
const SPosition kNavHere = makePosition(47.0 * 3600, 8.0 * 3600, 0);

// A course of 2 * M_PI is a full turn, the same direction as 0, so the result lies due north and
// the distance from kNavHere is simply the feet passed in.
SPosition northOf(double feet) {
    SPosition p;
    p.setFromCourseDistance(kNavHere, feet, 2 * M_PI);
    return p;
}

// Frequency and position are the same in these records, so searches can tell them apart by key,
// airport, runway end and type alone.
DBRecord ilsRecord(const char* key, const char* airport, const char* end, std::int32_t type) {
    const SDBSchema& s = ilsSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "ikey", key);
    setRecordText(s, r, "iapt", airport);
    setRecordText(s, r, "irwy", end);
    setRecordInt(s, r, "ityp", type);
    setRecordDouble(s, r, "ifrq", 109.9);
    setRecordDouble(s, r, "ilat", kNavHere.latitude);
    setRecordDouble(s, r, "ilon", kNavHere.longitude.value);
    return r;
}

class NavigationEntriesTest : public HostApiSituationTest {
protected:
    // The base set-up has to run before the cache check. If the check fails, gtest skips the test
    // body, so the tests may use gDBCache without testing it again.
    void SetUp() override {
        HostApiSituationTest::SetUp();
        ASSERT_NE(gDBCache, nullptr);
        std::filesystem::create_directories("database");
    }
    // Returns void because ASSERT_TRUE needs that. A failed write ends this helper, not the
    // calling test, and the schema name in the message tells which file it was.
    void writeDb(const SDBSchema& schema, std::vector<DBRecord> records) {
        ASSERT_TRUE(writeDatabase("database", schema, records, 1000)) << schema.name;
    }
    // Flattens a chain into "id:type" strings such as "ZVA:5", so order, identity and type are
    // compared in one step. A null head gives an empty list.
    static std::vector<std::string> ids(const SNavaid* head) {
        std::vector<std::string> out;
        for (const SNavaid* n = head; n; n = n->next) out.push_back(std::string(n->id) + ":" + std::to_string(n->type));
        return out;
    }
};

TEST_F(NavigationEntriesTest, NavaidSearchesTakeTheVorIndexForBitOneAndTheNdbIndexForBitEight) {
    // Three records share the identifier and differ in type; OTH must not turn up for any mask.
    // Type 5 is 1 | 4, so it counts as a match for bit one.
    writeDb(navaidSchema(), {NavDBTest::navaid("ZVA1", "ZVA", "VALLEY", 1), NavDBTest::navaid("ZVA8", "ZVA", "VALLEY", 8),
                             NavDBTest::navaid("ZVA5", "ZVA", "VALLEY", 5), NavDBTest::navaid("OTH1", "OTH", "OTHER", 1)});
    // Mask 9 is 1 | 8 and gives the matches for bit one first, then those for bit eight. Bit four
    // adds nothing: 1 | 4 finds the same two records as 1.
    const struct {
        std::int32_t mask;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {}},
        {1, {"ZVA:1", "ZVA:5"}},
        {8, {"ZVA:8"}},
        {9, {"ZVA:1", "ZVA:5", "ZVA:8"}},
        {4, {}},           // neither index is searched
        {1 | 4, {"ZVA:1", "ZVA:5"}},
    };
    for (const auto& c : cases) {
        // A bogus non-null start value shows that the entry itself writes null when nothing is
        // found.
        SNavaid* head = reinterpret_cast<SNavaid*>(8);
        const std::int32_t count = entry<ZylFindNavaidsFn>(kHostFindNavaidsById)("ZVA", c.mask, &head);
        std::vector<std::string> got = ids(head);
        EXPECT_EQ(count, static_cast<std::int32_t>(c.expected.size())) << c.mask;
        EXPECT_EQ(got, c.expected) << c.mask;
        if (c.expected.empty()) {
            EXPECT_EQ(head, nullptr) << c.mask;
        }
        // For masks 0 and 4 this passes a null head, so the free entry has to accept an empty
        // chain.
        entry<ZylFreeNavaidListFn>(kHostFreeNavaidList)(head);
    }
    SNavaid* head = nullptr;
    // Three records are named VALLEY, but mask 8 leaves just the one of type 8.
    ASSERT_EQ(entry<ZylFindNavaidsFn>(kHostFindNavaidsByName)("VALLEY", 8, &head), 1);
    EXPECT_STREQ(head->name, "VALLEY");
    EXPECT_EQ(head->previous, nullptr);
    entry<ZylFreeNavaidListFn>(kHostFreeNavaidList)(head);
}

TEST_F(NavigationEntriesTest, FoundIlsRecordsAreChainedBothWaysInIndexOrder) {
    writeDb(ilsSchema(), {ilsRecord("I1", "XZVA", "24", 64), ilsRecord("I2", "XZVA", "24", 128),
                          ilsRecord("I3", "XZVA", "24", 2048), ilsRecord("I4", "XZVA", "06", 64)});
    SILS* head = nullptr;
    // Three of the four records match both airport and runway end; I4 belongs to end 06 and stays
    // out.
    ASSERT_EQ(entry<ZylFindILSFn>(kHostFindILS)("XZVA", "24", &head), 3);
    const SILS* second = head->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(head->previous, nullptr);
    EXPECT_EQ(second->previous, head);
    ASSERT_NE(second->next, nullptr);
    EXPECT_EQ(second->next->next, nullptr);
    for (const SILS* i = head; i; i = i->next) {
        EXPECT_STREQ(i->airportKey, "XZVA");
        EXPECT_STREQ(i->runwayID, "24");
        EXPECT_NEAR(i->frequency, 109.9f, 1e-4);
    }
    entry<ZylFreeILSListFn>(kHostFreeILSList)(head);
    // The head still holds the address of the freed chain here, so the null check below proves
    // that an empty search overwrites it.
    EXPECT_EQ(entry<ZylFindILSFn>(kHostFindILS)("XZVA", "18", &head), 0);
    EXPECT_EQ(head, nullptr);
}

TEST_F(NavigationEntriesTest, NearestNavaidCopiesTheFoundOneWithItsDistanceOrLeavesTheOutsAlone) {
    SNavaid record{};
    // A known byte pattern, with -7 as distance, makes any write by a failed search visible.
    std::memset(&record, 0x5A, sizeof record);
    float distance = -7.0f;
    const SDLLPosition here{kNavHere.latitude, kNavHere.longitude.value, 0.0};
    // The cache holds no navaids yet, so the search must return 0 and touch neither output.
    EXPECT_EQ(entry<ZylNearestNavaidFn>(kHostNearestNavaid)(&here, 0, &record, &distance), 0);
    EXPECT_EQ(distance, -7.0f);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&record)[0], 0x5A);

    // Appended in an order that differs from the distances: 9000, 3000 and 6000 feet. The nearest
    // one has type 8, so a type mask changes the answer.
    for (auto [id, type, feet] : {std::tuple{"FAR", 1u, 9000.0}, std::tuple{"NDB", 8u, 3000.0}, {"VOR", 1u, 6000.0}}) {
        auto* navaid = new CNavaid;
        navaid->identifier = id;
        navaid->name = id;
        navaid->type = type;
        navaid->frequency.setMHz(113.5);
        navaid->position = northOf(feet);
        gDBCache->navaids.append(navaid);
    }
    // Mask 1 drops the NDB at 3000 feet, and of the two left 6000 beats 9000.
    ASSERT_EQ(entry<ZylNearestNavaidFn>(kHostNearestNavaid)(&here, 1, &record, &distance), 1);
    EXPECT_STREQ(record.id, "VOR");
    EXPECT_NEAR(distance, 6000.0f, 2.0f);
    // The result is a single copy and not part of a chain, so both links have to be null.
    EXPECT_EQ(record.previous, nullptr);
    EXPECT_EQ(record.next, nullptr);
    EXPECT_NEAR(record.freq, 113.5f, 1e-4);
    // Mask 0 means no type limit here, unlike in the identifier search, where it finds nothing.
    ASSERT_EQ(entry<ZylNearestNavaidFn>(kHostNearestNavaid)(&here, 0, &record, &distance), 1);
    EXPECT_STREQ(record.id, "NDB");
    // The three navaids are all on 113.5, so 112.0 has no match at any distance.
    EXPECT_EQ(entry<ZylNearestNavaidByFreqFn>(kHostNearestNavaidByFreq)(&here, 0, 112.0f, &record, &distance), 0);
    ASSERT_EQ(entry<ZylNearestNavaidByFreqFn>(kHostNearestNavaidByFreq)(&here, 8, 113.5f, &record, &distance), 1);
    EXPECT_STREQ(record.id, "NDB");

    SNavaid* head = nullptr;
    entry<ZylGetLocalNavaidsFn>(kHostGetLocalNavaids)(&head);
    // The local list keeps the order in which the navaids were appended, not the order of
    // distance.
    EXPECT_EQ(ids(head), (std::vector<std::string>{"FAR:1", "NDB:8", "VOR:1"}));
    // The entry must not leave a busy bit set in the cache once it has returned.
    EXPECT_EQ(gDBCache->busyBits, 0u);
    entry<ZylFreeNavaidListFn>(kHostFreeNavaidList)(head);
}

TEST_F(NavigationEntriesTest, AnAirportRecordCarriesItsRunwaysWithOnlyTheIlsRecordsTheirEndsHave) {
    auto* airport = new CAirport;
    airport->key = "XZVA";
    airport->icaoId = "XZVA";
    airport->name = "ZYLVANE VALLEY REGIONAL AIRPORT WITH A LONG NAME";
    airport->elevation = 1480;
    airport->facilityFlags = 0x81;  // flight service and customs
    airport->setPosition(kNavHere);
    auto* runway = new CRunway(airport);
    runway->airportKey = "XZVA";
    runway->length = 6000.0f;
    runway->base.id = "24";
    runway->recip.id = "06";
    // Two flags are set in one value; the plug-in record has a separate field for each light, and
    // endLights must stay 0.
    runway->base.lights = CRunwayEndData::kEdgeLights | CRunwayEndData::kSequenceFlashing;
    // Just this end gets a localizer. The glideslope and the reciprocal end stay empty and have to
    // come out as null pointers.
    runway->base.setLocalizer(new CILS(ilsRecord("I1", "XZVA", "24", 64).data()));
    airport->addRunway(runway);
    auto* comm = new CComm;
    comm->airportKey = "XZVA";
    comm->name = "TOWER";
    comm->frequencies[0].setMHz(118.3);
    airport->comms.append(comm);
    gDBCache->airports.append(airport);

    SAirport* head = nullptr;
    entry<ZylGetLocalAirportsFn>(kHostGetLocalAirports)(&head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->next, nullptr);
    EXPECT_STREQ(head->icaoID, "XZVA");
    // The name is cut to fill the field, with the last byte kept for the terminating zero.
    EXPECT_EQ(std::strlen(head->name), sizeof head->name - 1);
    EXPECT_EQ(head->elevation, 1480.0f);
    // The position was set from kNavHere, whose third value is 0, so the altitude has to come from
    // the airport's elevation.
    EXPECT_EQ(head->pos.altitude, 1480.0);
    // 0x81 has two bits set, and they arrive as two separate 1 fields while the notam field stays
    // 0.
    EXPECT_EQ(head->fssAvailable, 1);
    EXPECT_EQ(head->notamAvailable, 0);
    EXPECT_EQ(head->customsEntryPoint, 1);
    ASSERT_NE(head->runways, nullptr);
    const SRunway& r = *head->runways;
    EXPECT_EQ(r.next, nullptr);
    EXPECT_EQ(r.length, 6000.0f);
    EXPECT_STREQ(r.baseEnd.id, "24");
    EXPECT_EQ(r.baseEnd.edgeLights, 1);
    EXPECT_EQ(r.baseEnd.endLights, 0);
    EXPECT_EQ(r.baseEnd.sequenceFlashing, 1);
    ASSERT_NE(r.baseEnd.localizer, nullptr);
    EXPECT_STREQ(r.baseEnd.localizer->runwayID, "24");
    EXPECT_EQ(r.baseEnd.glideslope, nullptr);
    EXPECT_EQ(r.reciprocalEnd.localizer, nullptr);
    ASSERT_NE(head->comms, nullptr);
    EXPECT_STREQ(head->comms->name, "TOWER");
    EXPECT_NEAR(head->comms->freq[0], 118.3f, 1e-4);
    entry<ZylFreeAirportListFn>(kHostFreeAirportList)(head);

    // The nearest copy holds the same lists, freed on a one-record chain.
    SAirport nearest{};
    float distance = -1.0f;
    const SDLLPosition here{kNavHere.latitude, kNavHere.longitude.value, 0.0};
    // The first chain is already freed, so the runways and the localizer must be built again from
    // the cache.
    ASSERT_EQ(entry<ZylNearestAirportFn>(kHostNearestAirport)(&here, &nearest, &distance), 1);
    EXPECT_EQ(distance, 0.0f);
    ASSERT_NE(nearest.runways, nullptr);
    EXPECT_NE(nearest.runways->baseEnd.localizer, nullptr);
    // Its lists go with a one-record chain of the plug-in's own allocation.
    auto* copy = static_cast<SAirport*>(std::malloc(sizeof(SAirport)));
    *copy = nearest;
    // The assignment copied the list pointers, not the lists. After this call those in nearest
    // point to freed memory and must not be read or freed again.
    entry<ZylFreeAirportListFn>(kHostFreeAirportList)(copy);
}

TEST_F(NavigationEntriesTest, AnAirportNotInMemoryIsFoundByItsIcaoIdentifier) {
    DBRecord record = NavDBTest::airport("A00042", "", kNavHere.latitude, kNavHere.longitude.value);
    setRecordText(airportSchema(), record, "aica", "XZVA");
    setRecordText(airportSchema(), record, "afaa", "ZVA");
    writeDb(airportSchema(), {record});
    SAirport out{};
    // XZVA is the ICAO identifier and not the record's key, A00042, so a match shows that the
    // search goes beyond the key.
    ASSERT_EQ(entry<ZylSearchAirportsByKeyFn>(kHostSearchAirportsByKey)("XZVA", &out), 1);
    EXPECT_STREQ(out.airportKey, "A00042");
    EXPECT_STREQ(out.faaID, "ZVA");
    EXPECT_EQ(entry<ZylSearchAirportsByKeyFn>(kHostSearchAirportsByKey)("XZZZ", &out), 0);
    // A failed search leaves the earlier result in place, including its lists, which are freed at
    // the end through a copy.
    EXPECT_STREQ(out.airportKey, "A00042");
    SAirport* head = nullptr;
    EXPECT_EQ(entry<ZylFindAirportsFn>(kHostFindAirportsByFAA)("ZVA", &head), 1);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->icaoID, "XZVA");
    entry<ZylFreeAirportListFn>(kHostFreeAirportList)(head);
    auto* copy = static_cast<SAirport*>(std::malloc(sizeof(SAirport)));
    *copy = out;
    entry<ZylFreeAirportListFn>(kHostFreeAirportList)(copy);
}

TEST_F(NavigationEntriesTest, RawSearchesCopyWholeRecordsAndTakeOnlyPlainNames) {
    writeDb(navaidSchema(), {NavDBTest::navaid("ZVA1", "ZVA", "VALLEY", 1), NavDBTest::navaid("ZVA8", "ZVA", "VALLEY", 8)});
    SDatabaseRecordNode* head = nullptr;
    // Both records carry the identifier ZVA, but this index yields one, the type 8 record.
    ASSERT_EQ(entry<ZylSearchDatabaseFn>(kHostSearchDatabase)("navaid", "navndbid", "ZVA", &head), 1);
    const DBRecord expected = NavDBTest::navaid("ZVA8", "ZVA", "VALLEY", 8);
    EXPECT_EQ(std::memcmp(head->record, expected.data(), expected.size()), 0);
    EXPECT_EQ(head->next, nullptr);
    entry<ZylFreeSearchResultsFn>(kHostFreeSearchResults)(head);
    writeDb(ilsSchema(), {ilsRecord("I1", "XZVA", "24", 64), ilsRecord("I2", "XZVA", "06", 64)});
    // A null or empty index name selects an index whose key is the airport followed by the runway
    // end: XZVA and 06 match I2 alone.
    for (const char* own : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(entry<ZylSearchDatabaseFn>(kHostSearchDatabase)("ils", own, "XZVA06", &head), 1);
        entry<ZylFreeSearchResultsFn>(kHostFreeSearchResults)(head);
    }
    // Names with path separators or a dot, and the empty name, give a count of 0 and a null head,
    // which again starts out bogus.
    for (const char* name : {"..\\database\\navaid", "database/navaid", "", "nav.aid"}) {
        head = reinterpret_cast<SDatabaseRecordNode*>(8);
        EXPECT_EQ(entry<ZylSearchDatabaseFn>(kHostSearchDatabase)(name, "navndbid", "ZVA", &head), 0) << name;
        EXPECT_EQ(head, nullptr);
    }
}

TEST_F(NavigationEntriesTest, EachCommSearchReadsItsOwnStations) {
    // Both stations use 122.8, so the frequency cannot tell them apart; only the list they are in
    // and the distance can.
    const auto station = [](const char* name, double feet) {
        auto* comm = new CComm;
        comm->name = name;
        comm->frequencies[0].setMHz(122.8);
        comm->position = northOf(feet);
        return comm;
    };
    gDBCache->airportComms.append(station("UNICOM", 3000.0));
    gDBCache->centerComms.append(station("CENTER", 1000.0));
    const SDLLPosition here{kNavHere.latitude, kNavHere.longitude.value, 0.0};
    // The airport entry has to return UNICOM at 3000 feet although CENTER is nearer at 1000, while
    // the general entry takes the nearer one.
    const struct {
        int entry;
        const char* expected;
        float feet;
    } cases[] = {
        {kHostNearestComm, "CENTER", 1000.0f},
        {kHostNearestAirportComm, "UNICOM", 3000.0f},
        {kHostNearestCenterComm, "CENTER", 1000.0f},
    };
    for (const auto& c : cases) {
        SComm record{};
        float distance = 0.0f;
        ASSERT_EQ(entry<ZylNearestCommFn>(c.entry)(&here, 122.8f, &record, &distance), 1) << c.entry;
        EXPECT_STREQ(record.name, c.expected) << c.entry;
        EXPECT_NEAR(distance, c.feet, 2.0f) << c.entry;
        EXPECT_EQ(entry<ZylNearestCommFn>(c.entry)(&here, 121.5f, &record, &distance), 0) << c.entry;
    }
    SComm* head = nullptr;
    entry<ZylGetLocalCommsFn>(kHostGetLocalCenterComms)(&head);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->name, "CENTER");
    EXPECT_EQ(head->next, nullptr);
    entry<ZylFreeCommListFn>(kHostFreeCommList)(head);
}

TEST_F(NavigationEntriesTest, AFixNamesItsReferenceNavaidWithBearingAndDistanceFromIt) {
    const SPosition fix = northOf(6076.0 * 12.0);  // 12 nm north
    writeDb(navaidSchema(), {NavDBTest::navaid("ZVA1", "ZVA", "VALLEY", 1, kNavHere.latitude, kNavHere.longitude.value)});
    // wnav holds the navaid's key, ZVA1. The entry looks the navaid up in its file and reports the
    // identifier, ZVA, instead.
    DBRecord record = NavDBTest::recordWith(waypointSchema(), {{"wkey", "W1"}, {"wnam", "ZYLFX"}, {"wnav", "ZVA1"}});
    setRecordText(waypointSchema(), record, "wflg", "\x01");
    setRecordDouble(waypointSchema(), record, "wlat", fix.latitude);
    setRecordDouble(waypointSchema(), record, "wlon", fix.longitude.value);
    writeDb(waypointSchema(), {record, NavDBTest::recordWith(waypointSchema(), {{"wkey", "W2"}, {"wnam", "OTHER"}})});
    SWaypoint* head = nullptr;
    // ZYL is just the start of the name ZYLFX, so the name search matches by prefix.
    ASSERT_EQ(entry<ZylFindWaypointsFn>(kHostFindWaypointsByName)("ZYL", &head), 1);
    EXPECT_STREQ(head->name, "ZYLFX");
    EXPECT_EQ(head->colocated, 1);
    EXPECT_STREQ(head->navaid, "ZVA");
    // 6076 * 12 is 72912 feet, reported to the plug-in in nautical miles.
    EXPECT_NEAR(head->distanceToNavaid, 12.0f, 0.05f);
    // A bearing close to north can fall on either side of the wrap, such as 0.1 or 359.9 degrees,
    // so both are accepted.
    EXPECT_TRUE(head->bearingToNavaid < 0.5f || head->bearingToNavaid > 359.5f) << head->bearingToNavaid;
    EXPECT_EQ(head->pos.altitude, 0.0);
    entry<ZylFreeWaypointListFn>(kHostFreeWaypointList)(head);
}

}  // namespace
