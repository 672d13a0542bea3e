/*
 * Checks the objects built from raw database records, namely radio frequencies, navaids, landing
 * systems and waypoints, along with the list and cursor that hold them. Helpers fill a record by
 * field tags and the tests hand its bytes to a constructor. Some constructors look up related
 * records, so those tests write a database first. Objects made with new are given back through
 * release, and the live counts show whether references balance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "support/tag.h"

namespace {

// Takes at most five frequencies, one for each tag in the array below. They are stored in the
// order given, zeros and values outside the band included, so that the constructor has something
// to sort out.
DBRecord commRecord(std::uint32_t flags, const std::string& name, std::vector<double> mhz) {
    const SDBSchema& s = commSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "capt", "XZVA");
    setRecordText(s, r, "cnam", name);
    setRecordInt(s, r, "ctyp", static_cast<std::int32_t>(flags));
    const char* tags[] = {"cfq1", "cfq2", "cfq3", "cfq4", "cfq5"};
    for (std::size_t i = 0; i < mhz.size(); ++i) setRecordDouble(s, r, tags[i], mhz[i]);
    return r;
}

TEST(Comm, KeepsOnlyBandFrequenciesPackedFromTheFirst) {
    // The record is a temporary that dies at the end of this statement, so the object must have
    // copied whatever it keeps. Of the five values, 0 and 300 are dropped, while 118 and 136 are
    // kept and move up to slots 1 and 2.
    CComm* c = new CComm(commRecord(CComm::kTower, "ZYLVANE TOWER  ", {0, 121.9, 300, 118, 136}).data());
    EXPECT_EQ(c->frequencies[0].toKHz(), 121900);
    EXPECT_EQ(c->frequencies[1].toKHz(), 118000);
    EXPECT_EQ(c->frequencies[2].toKHz(), 136000);
    EXPECT_EQ(c->frequencies[3].toKHz(), 0);
    EXPECT_TRUE(c->hasFrequency(CFreq(121.9)));
    EXPECT_FALSE(c->hasFrequency(CFreq(300.0)));
    // The two trailing blanks of the record's name are gone.
    EXPECT_STREQ(c->name.text(), "ZYLVANE TOWER");
    c->release();
}

// A name is built only when the record has none, and one of blanks counts as none. Flags 0x088
// hold two bits and give two words joined by a slash; 0x100 alone is replaced by 0x200 before the
// name is built. No flags give an empty name.
TEST(Comm, NamesBuiltFromFlagsAndCTAFBecomesMulticom) {
    struct Case {
        std::uint32_t flags;
        const char* name;
        std::uint32_t kept;
        const char* built;
    } cases[] = {{0x100, "", 0x200, "MULTICOM"},
                 {0x088, "    ", 0x088, "APPROACH/ATIS"},
                 {0x005, "", 0x005, "TOWER/GROUND"},
                 {0, "", 0, ""}};
    for (const Case& k : cases) {
        CComm c(commRecord(k.flags, k.name, {}).data());
        EXPECT_EQ(c.flags, k.kept);
        EXPECT_STREQ(c.name.text(), k.built) << k.flags;
    }
}

TEST(Comm, RangeFilterAndSharing) {
    CComm a, b;
    // Coordinates are in seconds of arc and a minute of arc is about one nautical mile, so 100 *
    // 60 seconds make 100 nm. The limit itself is already out of range.
    b.position = makePosition(0, 100.0 * 60.0, 0);
    EXPECT_FALSE(a.isWithinRange(b.position)) << "exactly 100 nm is out";
    b.position = makePosition(0, 99.9 * 60.0, 0);
    EXPECT_TRUE(a.isWithinRange(b.position));

    // The objects a and b are alive already, so the counts below are compared with this one
    // instead of zero.
    const std::int32_t live = CComm::liveCount;
    CCommList list(true);
    CComm* ground = new CComm(commRecord(CComm::kGround, "GROUND", {121.9}).data());
    CComm* atis = new CComm(commRecord(CComm::kATIS, "ATIS", {127.0}).data());
    CCommFilter byName;
    // The extra reference from retain belongs to the list; the one from new stays with the test
    // until the loop below releases it.
    list.insertSorted(ground->retain(), &byName);
    list.insertSorted(atis->retain(), &byName);
    // List positions start at 1. ATIS was inserted last but sorts ahead of GROUND by name.
    EXPECT_EQ(list.at(1), atis);
    EXPECT_EQ(list.at(2), ground);
    EXPECT_TRUE(ground->equals(*ground));
    for (CComm* c : {ground, atis}) c->release();
    EXPECT_EQ(CComm::liveCount, live + 2) << "the list still holds its references";
    // Releases the list's own references one by one, which destroys both objects.
    CCommIter walk(&list);
    while (!walk.isDone()) walk.getItem(true)->release();
    EXPECT_EQ(CComm::liveCount, live);
    // The pointers left in the list lead to destroyed objects, so it must be emptied without
    // touching them.
    list.removeAll();
}

// The cursor's cases, walked on a typed list of records.
TEST(RecordIter, WalksStayValidWhileTheListChanges) {
    // These items live on the stack, so the lists below only borrow them and nothing may release
    // them.
    CComm items[4];
    CCommList list(true);
    // On an empty list the cursor is at the start and done at the same time, and taking an item
    // gives null without moving it.
    CCommIter empty(&list);
    EXPECT_TRUE(empty.isDone());
    EXPECT_TRUE(empty.isAtStart());
    EXPECT_EQ(empty.getItem(true), nullptr);
    EXPECT_EQ(empty.position(), 1u);
    for (int i = 0; i < 3; ++i) list.append(&items[i]);

    CCommIter back(&list);
    // From the end, previous gives the last item first, and the walk finishes at position 1.
    back.toEnd();
    std::vector<CComm*> seen;
    while (!back.isAtStart()) seen.push_back(back.previous(true));
    EXPECT_EQ(seen, (std::vector<CComm*>{&items[2], &items[1], &items[0]}));
    EXPECT_EQ(back.position(), 1u);

    CCommIter forward(&list);
    EXPECT_EQ(forward.getItem(true), &items[0]);
    EXPECT_EQ(forward.getItem(true), &items[1]);
    // Taking an item has already moved the cursor on, so the removal must shift it back or
    // items[2] would be passed over.
    list.remove(&items[1]);
    EXPECT_EQ(forward.getItem(true), &items[2]) << "removing the item just taken goes on with the next";
    list.insertAt(1, &items[1]);
    EXPECT_EQ(forward.position(), 3u);
    forward.setPosition(2);
    // An insertion at the cursor's own position pushes it from 2 to 3, so it stays with the item
    // it pointed at.
    list.insertAt(2, &items[3]);
    EXPECT_EQ(forward.position(), 3u);
    CComm stranger;
    // A failed seek must leave the position as it was.
    EXPECT_FALSE(forward.seek(&stranger));
    EXPECT_EQ(forward.position(), 3u);

    CCommIter reverse(&list);
    reverse.toEnd();
    reverse.previous(true);  // the last item, position count
    const std::uint32_t at = reverse.position();
    // The list holds four items by now, so at is 4. The item removed is the one the backward walk
    // has just returned.
    list.removeAt(at);
    EXPECT_EQ(reverse.position(), at) << "a backward walk keeps its place";
    list.removeAll();
    {
        auto* doomed = new CCommList(true);
        doomed->append(&items[0]);
        CCommIter orphan(doomed);
        orphan.getItem(true);
        // Deleting the list must detach its cursors, or orphan would go on pointing at freed
        // memory. A detached cursor reports position 0, which no cursor on a list has in this
        // test.
        delete doomed;
        EXPECT_EQ(orphan.list(), nullptr);
        EXPECT_EQ(orphan.position(), 0u);
        EXPECT_TRUE(orphan.isDone());
    }
    // Four characters and the terminating zero.
    char tag[5];
    tagToString(makeTag("defa"), tag);
    EXPECT_STREQ(tag, "defa");
}

// The class goes into both "ncls" and "nsvc", so the two fields always agree. The elevation is
// fixed at 1000, which is why the reception test adds 1000 to its heights.
DBRecord navaidRecord(std::int32_t type, std::int32_t navClass, std::int32_t range, double mhz = 114.85) {
    const SDBSchema& s = navaidSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "nkey", "ZLV");
    setRecordText(s, r, "naid", "ZLV");
    setRecordInt(s, r, "ntyp", type);
    setRecordInt(s, r, "ncls", navClass);
    setRecordInt(s, r, "nsvc", navClass);
    setRecordInt(s, r, "nrng", range);
    setRecordInt(s, r, "nelv", 1000);
    setRecordDouble(s, r, "nfrq", mhz);
    setRecordDouble(s, r, "nmag", 2.0);
    return r;
}

// A place nm nautical miles north of the station at altitude feet.
SPosition northOf(const CBasicNavaid& n, double nm, double feet) {
    SPosition p;
    // The distance is in feet at 6076 to the mile, so 10 nm become 60760; course 0 is north.
    p.setFromCourseDistance(n.position, nm * 6076.0, 0.0);
    p.altitude = feet;
    return p;
}

// For class 4 the lowest usable height depends on distance: at 30 nm 500 feet fail and 800 pass,
// yet at 4 nm 100 are enough. For class 1, 120 nm work at 20000 feet but not at 50000, and 10000
// feet are not enough at 75 nm.
TEST(Navaid, ServiceVolumeOfTheClasses) {
    struct Case {
        std::int32_t navClass, range;
        double nm, heightAbove;
        bool received;
        const char* status;
    } cases[] = {
        {4, 40, 10, 17000, false, "Navaid Status: Too High"},
        {4, 40, 41, 5000, false, "Navaid Status: Out of Range"},
        {4, 40, 30, 500, false, "Navaid Status: Out of Range"},
        {4, 40, 30, 800, true, "Navaid Status: Success"},
        {4, 40, 4, 100, true, "Navaid Status: Success"},
        {1, 140, 120, 20000, true, "Navaid Status: Success"},
        {1, 140, 120, 50000, false, "Navaid Status: Out of Range"},
        {1, 140, 75, 10000, false, "Navaid Status: Out of Range"},
    };
    for (const Case& c : cases) {
        CNavaid* n = new CNavaid(navaidRecord(8, c.navClass, c.range).data());
        // The status text describes the latest receive call, so this has to run before
        // getStatusText.
        const bool got = n->receive(n->frequency, northOf(*n, c.nm, 1000 + c.heightAbove));
        StringSB text;
        EXPECT_EQ(got, c.received) << c.navClass << " " << c.nm << " " << c.heightAbove;
        EXPECT_STREQ(n->getStatusText(text).text(), c.status) << c.navClass << " " << c.nm << " " << c.heightAbove;
        n->release();
    }
    CNavaid n(navaidRecord(1, 1, 140).data());
    CFreq off(114.851, 0);
    off.setDefaults();
    // Set after setDefaults so that this value is the one that stands. A thousandth of a megahertz
    // is enough for a mismatch, even at the navaid's own position.
    off.fraction = 851;
    StringSB text;
    EXPECT_FALSE(n.receive(off, n.position));
    EXPECT_STREQ(n.getStatusText(text).text(), "Navaid Status: Frequency Mismatch");
}

// A range of 0 in the record is replaced by a default chosen from type and class; the unknown type
// 99 gets 140.
TEST(Navaid, DefaultRangesVariationAndDME) {
    EXPECT_EQ(CNavaid(navaidRecord(1, 2, 0).data()).range, 70.0f);
    EXPECT_EQ(CNavaid(navaidRecord(8, 4, 0).data()).range, 40.0f);
    EXPECT_EQ(CNavaid(navaidRecord(32, 9, 0).data()).range, 25.0f);
    EXPECT_EQ(CNavaid(navaidRecord(99, 9, 0).data()).range, 140.0f);
    // Type 17 is 16 and 1 combined and has DME, while type 8 has none.
    CNavaid n(navaidRecord(17, 1, 0).data());
    EXPECT_EQ(n.slavedVariation, 2.0f);
    EXPECT_TRUE(n.hasDME());
    EXPECT_FALSE(CNavaid(navaidRecord(8, 1, 0).data()).hasDME());
    EXPECT_STREQ(n.kindTag, "naid");
}

// The runway end is part of the key and also a field of its own; an empty one makes the ILS
// invalid. Latitude and longitude are stored in seconds of arc, hence the factor 3600.
DBRecord ilsRecord(const char* end) {
    const SDBSchema& s = ilsSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "ikey", std::string("XZVA") + end);
    setRecordText(s, r, "iapt", "XZVA");
    setRecordText(s, r, "irwy", end);
    setRecordText(s, r, "iidt", "IZVA");
    setRecordInt(s, r, "ityp", 64);
    setRecordInt(s, r, "ielv", 1480);
    setRecordDouble(s, r, "ilat", 47.0 * 3600);
    setRecordDouble(s, r, "ilon", 8.0 * 3600);
    setRecordDouble(s, r, "ifrq", 110.3);
    setRecordDouble(s, r, "irng", 18.0);
    return r;
}

TEST(ILS, ReceptionByHeightDistanceAndAngle) {
    CILS* ils = new CILS(ilsRecord("24").data());
    // This test writes no runway to derive the course from, so it is set by hand.
    ils->localizerCourse = 240.0;
    // Places on the approach: distance nm from the site, bearing to the site off by degrees.
    auto from = [&](double nm, double off, double above) {
        SPosition p;
        // Goes out along the reverse of the course, 240 + 180, so that with off at 0 the bearing
        // back to the site is 240. The angle is passed in radians.
        p.setFromCourseDistance(ils->position, nm * 6076.0, (240.0 + 180.0 + off) * M_PI / 180.0);
        p.altitude = 1480 + above;
        return p;
    };
    // Reception and status are separate results: at 20 nm the signal is still received though the
    // status says out of range, and at 31 nm it is lost. An angle of 30 degrees passes at 8 nm but
    // is too wide at 12.
    struct Case {
        double nm, off, above;
        bool received;
        std::int32_t status;
    } cases[] = {{8, 30, 1000, true, CBasicNavaid::kSuccess},     {12, 30, 1000, true, CBasicNavaid::kTooWide},
                 {8, 180, 1000, true, CBasicNavaid::kSuccess},    {20, 0, 1000, true, CBasicNavaid::kOutOfRange},
                 {31, 0, 1000, false, CBasicNavaid::kOutOfRange}, {5, 0, 5000, true, CBasicNavaid::kTooHigh},
                 {5, 0, -100, true, CBasicNavaid::kTooLow}};
    for (const Case& c : cases) {
        EXPECT_EQ(ils->receive(CFreq(0.0), from(c.nm, c.off, c.above)), c.received) << c.nm << " " << c.off;
        EXPECT_EQ(ils->getStatus(), c.status) << c.nm << " " << c.off;
    }
    EXPECT_TRUE(ils->isValid());
    ils->release();
    EXPECT_FALSE(CILS(ilsRecord("").data()).isValid());
}

using ILSCourse = NavDBTest;

TEST_F(ILSCourse, TheCourseRunsFromTheServedThresholdToTheOther) {
    const SDBSchema& s = runwaySchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "rkey", "XZVA0624");
    setRecordText(s, r, "rapt", "XZVA");
    setRecordText(s, r, "beid", "06");
    setRecordText(s, r, "reid", "24");
    setRecordDouble(s, r, "blat", 47.0 * 3600);
    setRecordDouble(s, r, "blon", 8.0 * 3600);
    setRecordDouble(s, r, "rlat", 47.0 * 3600);
    setRecordDouble(s, r, "rlon", 8.02 * 3600);
    writeDb(s, {r});
    // End 24 is the eastern threshold, at longitude 8.02, so its course runs west to the other
    // end. End 06 gives the opposite, and 33 matches no end and leaves the course at 0.
    EXPECT_NEAR(CILS(ilsRecord("24").data()).localizerCourse, 270.0, 0.1);
    EXPECT_NEAR(CILS(ilsRecord("06").data()).localizerCourse, 90.0, 0.1);
    EXPECT_EQ(CILS(ilsRecord("33").data()).localizerCourse, 0.0);
}

TEST_F(ILSCourse, AWaypointTakesItsNavaidFromTheDatabase) {
    // Must be on disk before the waypoint is built, because the constructor looks up "ZLV" there.
    writeDb(navaidSchema(), {navaidRecord(1, 1, 0)});
    const SDBSchema& s = waypointSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "wkey", "ZYLEN");
    setRecordText(s, r, "wnam", "ZYLEN");
    setRecordText(s, r, "wnav", "ZLV");
    CNavWaypoint* w = new CNavWaypoint(r.data());
    ASSERT_NE(w->navaid, nullptr);
    EXPECT_STREQ(w->navaid->identifier.text(), "ZLV");
    EXPECT_EQ(w->type, 4096u);
    const std::int32_t live = CNavaid::liveCount;
    w->release();
    // The waypoint holds the only reference to its navaid, so releasing one destroys both.
    EXPECT_EQ(CNavaid::liveCount, live - 1);
}

// The country "XZ" must not run on behind the 26 letters of the name.
TEST(NavWaypoint, AFullNameStopsWhereTheCountryBegins) {
    const SDBSchema& s = waypointSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "wnam", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    setRecordText(s, r, "wcty", "XZ");
    setRecordText(s, r, "wsta", "LW");
    CNavWaypoint* w = new CNavWaypoint(r.data());
    EXPECT_STREQ(w->identifier.text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    w->release();
}

}  // namespace
