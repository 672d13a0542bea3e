/*
 * Exercises the life of a navigation half-tile from database read to release, along with lookups
 * by key, the sorting of airports into traffic groups and the placing of bird flocks. A test
 * writes small databases into a fresh folder, sets which half-tiles the globe holds, drives the
 * manager through loadCell, loadAround or service, then checks its lists and what the recording
 * classes collected. The code under test reaches its partners through globals such as globe,
 * currentSceneryManager, gDBCache, frameStep and quitRequested, so the fixtures swap these in and
 * put them back. Databases and held half-tiles must be set before the load that depends on them.
 */
#include "core/sim/navdatamanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/base/framestep.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/object/zylinstance.h"
#include "core/sim/birdgroup.h"
#include "core/sim/sceneryworld.h"
#include "core/sim/situation.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/trafficpopulation.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiling.h"
#include "wincore/winmain.h"

namespace {

using Cell = std::pair<int, int>;

// A place a little inside a half-tile, off its corner.
SPosition inside(int column, int row) {
    // Tries 60 units off the corner in the four diagonal directions and keeps the first point that
    // maps back to the requested column and row. Testing the result avoids assuming on which side
    // of the corner the half-tile lies.
    const SPosition corner = CGlobe::halfGlobeTileCorner(column, row);
    for (double dLat : {60.0, -60.0})
        for (double dLon : {60.0, -60.0}) {
            const SPosition p = makePosition(corner.latitude + dLat, corner.longitude.value + dLon, 0);
            if (halfGlobeTileX(p) == column && halfGlobeTileZ(p) == row) return p;
        }
    // ADD_FAILURE marks the test failed but does not stop it, so a position still has to be
    // returned.
    ADD_FAILURE() << "no place in " << column << "," << row;
    return corner;
}

Cell cellOf(const SPosition& p) { return {halfGlobeTileX(p), halfGlobeTileZ(p)}; }

// The scenery manager's side: which half-tiles it heard of.
class RecordingScenery : public CSceneryManager {
public:
    // These overrides only note the call, in call order, so a test can compare whole sequences as
    // well as counts. Nothing reaches the base class, hence no traffic or scenery is created.
    void halfTileLoaded(int column, int row) override { loaded.emplace_back(column, row); }
    void halfTileDropped(int column, int row) override { dropped.emplace_back(column, row); }
    void populateTraffic(int column, int row) override { populated.emplace_back(column, row); }
    void releaseTrafficInArea(int column, int row) override { released.emplace_back(column, row); }
    std::vector<Cell> loaded, dropped, populated, released;
};

// The situation's side: what the manager hands over, without a running situation.
class RecordingManager : public CNavDataManager {
public:
    // The old global is saved in the initializer, before the body overwrites it. Managers that
    // overlap in lifetime must therefore end in reverse order of creation, or a stale pointer
    // would be put back.
    RecordingManager() : previous(gDBCache) { gDBCache = this; }
    ~RecordingManager() override {
        // The manager passes a reference along with an airport it hands over, and this recorder
        // stands where the situation would, so it owes one release per entry. An airport shown
        // twice appears twice here and is released twice.
        for (CAirport* airport : handed) airport->release();
        gDBCache = previous;
    }
    CNavDataManager* previous;
    // Keeps the reference instead of giving it back, which leaves the pointers in handed valid for
    // the test until the recorder is destroyed.
    void handAirport(CAirport* airport) override { handed.push_back(airport); }
    void addNavaidModel(CNavaid*) override { ++models; }
    void showLoadingStatus(const char* text) override { statuses.emplace_back(text); }
    std::vector<CAirport*> handed;
    int models = 0;
    std::vector<std::string> statuses;
};

DBRecord airportAt(const std::string& key, const SPosition& p) {
    return NavDBTest::airport(key, "USA", p.latitude, p.longitude.value);
}

DBRecord runwayOf(const std::string& airport, const SPosition& p) {
    const SDBSchema& s = runwaySchema();
    DBRecord r = newRecord(s);
    // For airport XZAA the key becomes XZAA0624, the airport's key followed by the two runway
    // ends.
    setRecordText(s, r, "rkey", airport + "0624");
    setRecordText(s, r, "rapt", airport);
    setRecordInt(s, r, "rlen", 6000);
    setRecordInt(s, r, "rwid", 150);
    setRecordInt(s, r, "rsfc", 2);
    setRecordText(s, r, "beid", "06");
    setRecordText(s, r, "reid", "24");
    SPosition b;
    // The far end lies 6000 ft from the first on a course of pi/3 radians, that is 60 degrees.
    // This agrees with the length above and with the headings below, 60 and its reciprocal 240. A
    // test that overwrites rlen leaves these end points 6000 ft apart.
    b.setFromCourseDistance(p, 6000, M_PI / 3);
    setRecordDouble(s, r, "blat", p.latitude);
    setRecordDouble(s, r, "blon", p.longitude.value);
    setRecordDouble(s, r, "rlat", b.latitude);
    setRecordDouble(s, r, "rlon", b.longitude.value);
    setRecordDouble(s, r, "bthd", 60.0);
    setRecordDouble(s, r, "rthd", 240.0);
    return r;
}

DBRecord navaidAt(const std::string& key, std::int32_t type, double mhz, const SPosition& p) {
    const SDBSchema& s = navaidSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "nkey", key);
    // The identifier is the first three characters of the key, so the navaids made by writeWorld
    // share one: VXZAA and VXZBA both give VXZ. Tell them apart by key.
    setRecordText(s, r, "naid", key.substr(0, 3));
    setRecordInt(s, r, "ntyp", type);
    setRecordDouble(s, r, "nfrq", mhz);
    setRecordDouble(s, r, "nlat", p.latitude);
    setRecordDouble(s, r, "nlon", p.longitude.value);
    return r;
}

DBRecord commAt(const std::string& airport, const std::string& name, std::int32_t type, const std::vector<double>& mhz,
                const SPosition& p, const SDBSchema& s = commSchema()) {
    DBRecord r = newRecord(s);
    // The field tags of the two communication schemas differ in their first letter only, as far as
    // this helper uses them. Taking that letter from the schema's first field lets the same code
    // fill airport and center records.
    const std::string t(1, s.fields[0].tag[0]);
    setRecordText(s, r, (t + "key").c_str(), airport + name.substr(0, 3));
    setRecordText(s, r, (t + "apt").c_str(), airport);
    setRecordText(s, r, (t + "nam").c_str(), name);
    setRecordInt(s, r, (t + "typ").c_str(), type);
    // Frequency tags count from 1 while the vector counts from 0: mhz[0] goes to the tag ending in
    // fq1. Zeros are written as given, which lets a test leave gaps between frequencies.
    for (std::size_t i = 0; i < mhz.size(); ++i)
        setRecordDouble(s, r, (t + "fq" + std::to_string(i + 1)).c_str(), mhz[i]);
    setRecordDouble(s, r, (t + "lat").c_str(), p.latitude);
    setRecordDouble(s, r, (t + "lon").c_str(), p.longitude.value);
    return r;
}

// A fresh program folder with the databases, a globe holding the half-tiles asked for, a
// scenery manager that records, and the frame step and quit flag put back.
class NavDataTest : public NavDBTest {
protected:
    NavDataTest() : home(inside(300, 120)) {
        // The globals are saved before the fixture's own objects replace them. Those objects are
        // members, so the destructor body must put the old pointers back before the members are
        // destroyed.
        savedGlobe = globe;
        savedScenery = currentSceneryManager;
        savedStep = frameStep;
        globe = &world;
        currentSceneryManager = &scenery;
        hold({});
    }
    ~NavDataTest() override {
        globe = savedGlobe;
        currentSceneryManager = savedScenery;
        frameStep = savedStep;
        // Set to zero instead of to a saved value, so a test that asks to quit cannot make the
        // loads of the next test stop early.
        quitRequested = 0;
    }

    // Rewrites all 16 records: those beyond the given list become default ones, so a second call
    // replaces the earlier set and does not add to it. Entries past the sixteenth are ignored.
    void hold(const std::vector<Cell>& held) {
        for (int k = 0; k < 16; ++k)
            world.current[k] = k < static_cast<int>(held.size()) ? SLoadedTileRecord{held[k].first, held[k].second, 1}
                                                                 : SLoadedTileRecord{};
    }
    // Every database, with an airport (runway, comm) at each place given.
    void writeWorld(const std::vector<SPosition>& places) {
        std::vector<DBRecord> airports, runways, comms, navaids;
        for (std::size_t i = 0; i < places.size(); ++i) {
            // The position in the list picks the third letter: the first place gets XZAA, the
            // second XZBA. Tests rely on these keys, and more than 26 places would run past the
            // letter Z.
            const std::string key = "XZ" + std::string(1, static_cast<char>('A' + i)) + "A";
            airports.push_back(airportAt(key, places[i]));
            runways.push_back(runwayOf(key, places[i]));
            comms.push_back(commAt(key, "TOWER", 1, {118.3}, places[i]));
            navaids.push_back(navaidAt("V" + key, 17, 113.5, places[i]));
        }
        writeDb(airportSchema(), airports);
        writeDb(runwaySchema(), runways);
        writeDb(commSchema(), comms);
        writeDb(navaidSchema(), navaids);
        // These three databases are written without records, so a load finds them present but
        // empty. Tests that need other contents call writeDb again for that schema after
        // writeWorld, which replaces what was written here.
        for (const SDBSchema* s : {&ilsSchema(), &waypointSchema(), &centerSchema()}) writeDb(*s, {});
    }

    CGlobe world;
    RecordingScenery scenery;
    SPosition home;
    CGlobe* savedGlobe = nullptr;
    CSceneryManager* savedScenery = nullptr;
    std::int32_t savedStep = 0;
};

TEST_F(NavDataTest, AnActiveHalfTileIsReadOnceAndAReleasedOneIsShownAgainFromMemory) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    hold({{c, r}});
    RecordingManager manager;
    manager.loadCell(c, r);
    // The half-tile is already active, so this second call neither reads the database nor reports
    // to the scenery manager.
    manager.loadCell(c, r);
    EXPECT_EQ(manager.cellReads, 1);
    ASSERT_EQ(manager.airports.count(), 1u);
    EXPECT_EQ(manager.navaids.count(), 1u);
    EXPECT_EQ(manager.airportComms.count(), 1u);
    EXPECT_EQ(manager.airports.first()->comms.count(), 1u);  // the manager's record, shared
    // One reference belongs to the manager's list and one to the airport's own list; both hold the
    // same record.
    EXPECT_EQ(manager.airportComms.first()->refCount, 2);
    manager.service(1);
    EXPECT_EQ(manager.handed.size(), 1u);
    EXPECT_EQ(manager.models, 1);

    manager.deactivateCell(c, r);
    // The records stayed in memory when the half-tile went inactive, so the read count stays at 1.
    // The airport and the navaid model are handed over again within this call, with no service
    // call in between.
    manager.loadCell(c, r);
    EXPECT_EQ(manager.cellReads, 1);
    EXPECT_EQ(manager.handed.size(), 2u);
    EXPECT_EQ(manager.models, 2);
    EXPECT_EQ(scenery.loaded, (std::vector<Cell>{{c, r}, {c, r}}));
    EXPECT_EQ(manager.cells.entries[0].active, 1);
}

TEST_F(NavDataTest, PublishingAsksForARunwayAndShowingAgainDoesNot) {
    writeWorld({home});
    // A second airport beside the first, without runways.
    const SPosition near = makePosition(home.latitude + 30, home.longitude.value + 30, 0);
    // Replaces the airport database written above, while the runway database still knows XZAA
    // alone. That is what leaves XZNR without a runway.
    writeDb(airportSchema(), {airportAt("XZAA", home), airportAt("XZNR", near)});
    const auto [c, r] = cellOf(home);
    ASSERT_EQ(cellOf(near), cellOf(home));
    hold({{c, r}});
    RecordingManager manager;
    manager.loadCell(c, r);
    manager.publishNew();
    ASSERT_EQ(manager.handed.size(), 1u);
    EXPECT_STREQ(manager.handed[0]->key.text(), "XZAA");
    manager.reset();  // every half-tile inactive
    manager.loadCell(c, r);
    // One airport from publishing plus two from showing again: the path from memory passes on XZNR
    // too, although publishNew held it back.
    EXPECT_EQ(manager.handed.size(), 3u);
}

TEST_F(NavDataTest, NeighboursDoNotWrapButTheKeepRectangleDoes) {
    const SPosition east = inside(511, 120);
    writeWorld({east, inside(0, 120)});
    // The globe holds the half-tile on the far side of the column seam as well. That makes the
    // test meaningful: (0, 120) is available, yet it must not load at once as a neighbour of
    // column 511.
    hold({{511, 120}, {0, 120}, {511, 121}});
    RecordingManager manager;
    manager.loadAround(east);
    std::vector<Cell> loaded;
    for (int i = 0; i < manager.cells.count; ++i)
        loaded.emplace_back(manager.cells.entries[i].column, manager.cells.entries[i].row);
    EXPECT_EQ(loaded, (std::vector<Cell>{{511, 120}, {511, 121}}));
    // The keep rectangle does cross the seam, and it stores the wrapped column. The half-tile is
    // therefore queued as column 0, and no entry for column 512 may exist.
    EXPECT_GE(manager.pending.find(0, 120), 0);
    EXPECT_LT(manager.pending.find(512, 120), 0);
}

TEST_F(NavDataTest, AFarJumpDropsTheOldAreaAtOnceAndLoadsOneHalfTilePerQuarterSecond) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    hold({{c, r}});
    RecordingManager manager;
    manager.loadAround(home);
    // Empties the queue at once without waiting for the countdown. loadAround had already read the
    // half-tile under the position, so the loading screen is shown once for each of the others,
    // which gives oldArea - 1 texts.
    manager.ForceLoadRemainingData();
    const int oldArea = manager.cells.count;
    ASSERT_GT(oldArea, 20);
    EXPECT_EQ(manager.pending.count, 0);
    EXPECT_EQ(static_cast<int>(manager.statuses.size()), oldArea - 1);
    EXPECT_EQ(manager.statuses.front(), "Loading Airports & Navdata...");

    const SPosition far = inside(100, 200);
    hold({cellOf(far)});
    manager.loadAround(far);
    EXPECT_EQ(manager.cells.count, 1);
    EXPECT_EQ(manager.airports.count(), 0u);
    EXPECT_EQ(manager.navaids.count(), 0u);
    EXPECT_EQ(manager.airportComms.count(), 0u);
    // Records leave the lists during loadAround, but the scenery manager is not told yet. The
    // half-tiles wait in the manager's dropped table until service runs.
    EXPECT_TRUE(scenery.dropped.empty());
    EXPECT_EQ(manager.dropped.count, oldArea);

    // 0x4000 of countdown left from the last load: frames of 0x1000 load on every fifth.
    frameStep = 0x1000;
    std::vector<int> loadsAfterFrame;
    for (int frame = 0; frame < 12; ++frame) {
        manager.service(0);
        // The half-tile under the new position was loaded by loadAround, so 1 is taken off to
        // count only the loads made by service.
        loadsAfterFrame.push_back(manager.cells.count - 1);
        if (frame == 0) {
            // Reporting drops does not depend on the load countdown: the whole old area is
            // reported in the first frame, four frames before the next load.
            EXPECT_EQ(static_cast<int>(scenery.dropped.size()), oldArea);
        }
    }
    // Four frames of 0x1000 use up 0x4000 and still load nothing; the load comes in the fifth, at
    // index 4. The countdown then starts again, so the next one is at index 9.
    EXPECT_EQ(loadsAfterFrame, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2}));
}

TEST_F(NavDataTest, AHalfTileDroppedAndQueuedAgainBeforeServiceIsNeverReported) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    hold({{c, r}});
    RecordingManager manager;
    manager.loadAround(home);
    const SPosition far = inside(100, 200);
    hold({cellOf(far)});
    manager.loadAround(far);
    ASSERT_GE(manager.dropped.find(c, r), 0);
    // Back beside it before the next frame: it is queued again.
    const SPosition beside = inside(c + 1, r);
    hold({cellOf(beside)});
    manager.loadAround(beside);
    // Queuing the half-tile again takes back its waiting drop report. Without that, the scenery
    // manager would hear of a drop for an area that is about to be loaded.
    ASSERT_GE(manager.pending.find(c, r), 0);
    manager.service(0);
    EXPECT_EQ(std::count(scenery.dropped.begin(), scenery.dropped.end(), Cell{c, r}), 0);
    // The far half-tile was loaded and then left behind without being queued again, so its report
    // does go out, once. It shows that service really worked through the dropped table.
    EXPECT_EQ(std::count(scenery.dropped.begin(), scenery.dropped.end(), cellOf(far)), 1);
}

TEST_F(NavDataTest, CommFrequenciesAreOrderedHighToLowAndSilentRecordsSkipped) {
    writeWorld({});
    const auto [c, r] = cellOf(home);
    // Zero entries are gaps. GROUND's {0, 121.9, 0, 118.3, 0} must come out as 121.9, 118.3, 0,
    // and DEAD, which has nothing but zeros, must not enter the list at all.
    writeDb(commSchema(), {commAt("XZVA", "GROUND", 4, {0, 121.9, 0, 118.3, 0}, home),
                           commAt("XZVA", "DEAD", 4, {0, 0, 0, 0, 0}, home)});
    writeDb(centerSchema(), {commAt("", "ZYL CENTER", 64, {0, 0, 127.4}, home, centerSchema())});
    RecordingManager manager;
    manager.loadCell(c, r);
    ASSERT_EQ(manager.airportComms.count(), 1u);
    const CComm* ground = manager.airportComms.first();
    EXPECT_EQ(ground->frequencies[0], CFreq(121.9));
    EXPECT_EQ(ground->frequencies[1], CFreq(118.3));
    EXPECT_EQ(ground->frequencies[2].whole, 0u);
    ASSERT_EQ(manager.centerComms.count(), 1u);
    // The only frequency was stored third and has moved to the first slot, so center records are
    // packed the same way as airport ones.
    EXPECT_EQ(manager.centerComms.first()->frequencies[0], CFreq(127.4));
}

TEST_F(NavDataTest, QuittingWhileAHalfTileLoadsKeepsItsRecordsButNoEntry) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    // The flag is up before the load begins. Navaids are still read, but the load stops before
    // airports, and without a table entry the half-tile does not count as loaded and is not
    // reported.
    quitRequested = 1;
    RecordingManager manager;
    manager.loadCell(c, r);
    EXPECT_EQ(manager.navaids.count(), 1u);
    EXPECT_EQ(manager.airports.count(), 0u);
    EXPECT_EQ(manager.cells.count, 0);
    EXPECT_TRUE(scenery.loaded.empty());
}

TEST_F(NavDataTest, PendingHalfTilesAreDroppedUnreadWhenTheManagerGoes) {
    writeWorld({home});
    hold({cellOf(home)});
    {
        // The inner scope makes the manager's destructor run before the final checks, while the
        // scenery recorder is still alive to show whether it was called.
        RecordingManager manager;
        manager.loadAround(home);
        ASSERT_GT(manager.pending.count, 0);
        scenery.loaded.clear();
        globe = nullptr;  // the situation deletes the globe and the scenery manager first
        currentSceneryManager = nullptr;
    }
    EXPECT_TRUE(scenery.loaded.empty());
    EXPECT_TRUE(scenery.dropped.empty());
}

TEST_F(NavDataTest, TaxiwayGraphsAreFoundByIdentifierAvoidingDeviceNames) {
    writeWorld({});
    const auto [c, r] = cellOf(home);
    DBRecord con = airportAt("XZCON", home);
    // CON is a reserved device name on Windows and cannot serve as a file name. The lookup has to
    // turn the lower-case identifier con into CON_.bgr, the name saved below.
    setRecordText(airportSchema(), con, "afaa", "con");
    writeDb(airportSchema(), {con});
    std::filesystem::create_directories(dir.path() + "/data");
    CTaxiwayGraph saved;
    saved.save("CON_.bgr");
    RecordingManager manager;
    manager.loadCell(c, r);
    CTaxiwayGraph* graph = manager.loadTaxiwayGraph("XZCON");
    ASSERT_NE(graph, nullptr);
    // The graph is named after the airport's key, not after the identifier that led to its file.
    // Lookups and removal by key depend on this.
    EXPECT_STREQ(graph->name.text(), "XZCON");
    // A repeated request returns the same object, so the list does not gain a duplicate.
    EXPECT_EQ(manager.loadTaxiwayGraph("XZCON"), graph);
    EXPECT_EQ(manager.loadTaxiwayGraph("NOPE"), nullptr);
    manager.removeTaxiwayGraph("XZCON");
    EXPECT_EQ(manager.taxiwayGraphs.count(), 0u);
}

TEST_F(NavDataTest, AnAirportsTaxiwayGraphLoadsWithTheAirportSoFindingItReadsNothing) {
    writeWorld({});
    const auto [c, r] = cellOf(home);
    DBRecord tx = airportAt("XZTX", home);
    setRecordText(airportSchema(), tx, "afaa", "XZTX");
    writeDb(airportSchema(), {tx});
    std::filesystem::create_directories(dir.path() + "/data");
    CTaxiwayGraph saved;
    saved.save("XZTX.bgr");
    RecordingManager manager;
    // Finding looks only at graphs already in the list. The file exists at this point, yet the
    // result is null because the airport's half-tile has not been loaded.
    EXPECT_EQ(manager.findTaxiwayGraph("XZTX"), nullptr);
    manager.loadCell(c, r);
    const CTaxiwayGraph* graph = manager.findTaxiwayGraph("XZTX");
    ASSERT_NE(graph, nullptr) << "read when its airport was";
    EXPECT_STREQ(graph->name.text(), "XZTX");
    EXPECT_EQ(manager.findTaxiwayGraph("NOPE"), nullptr);
}

TEST_F(NavDataTest, AirportsByKeyComeFromTheListsOrTheDatabase) {
    writeWorld({home});
    writeDb(airportSchema(), {airportAt("XZAA", home), airportAt("XZFAR", inside(10, 10))});
    const auto [c, r] = cellOf(home);
    RecordingManager manager;
    manager.loadCell(c, r);
    CAirport* listed = manager.findAirportByKey("XZAA", 0);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed, manager.airports.first());
    // A found airport comes with a reference of its own for the caller, in addition to the one the
    // list holds.
    listed->release();
    EXPECT_EQ(manager.findAirportByKey("XZFAR", 0), nullptr);
    CAirport* loaded = manager.findAirportByKey("XZFAR", 1);
    ASSERT_NE(loaded, nullptr);
    // A count of 1 means the caller is the sole owner: an airport fetched from the database by key
    // is not added to the manager's list, as the next check confirms, and the release below ends
    // its last reference.
    EXPECT_EQ(loaded->refCount, 1);
    EXPECT_EQ(manager.airports.count(), 1u);
    loaded->release();
}

TEST_F(NavDataTest, InUseMarksAreRestoredAndNeverWaitedOn) {
    RecordingManager manager;
    // With the bit set beforehand, the search must go ahead, not wait for it, and must leave it
    // set on return. Clearing it would strip the outer walk of its mark.
    manager.busyBits = CNavDataManager::kAirportsBusy;  // a walk further up the chain
    double distance = 0;
    EXPECT_EQ(manager.findNearestAirport(home, &distance, 0), nullptr);
    EXPECT_EQ(manager.busyBits, CNavDataManager::kAirportsBusy);
    manager.busyBits = 0;
    EXPECT_EQ(manager.findNearestNavaid(home, &distance, 0), nullptr);
    // A distance of -1 marks a search that found nothing, so callers can tell it from a real
    // distance of zero.
    EXPECT_EQ(distance, -1.0);
    EXPECT_EQ(manager.busyBits, 0u);
}

}  // namespace

namespace {

// The traffic's side of a half tile's life: populated once when read, not when shown again
// from memory; its traffic released when the half tile is dropped.
TEST_F(NavDataTest, AReadHalfTileIsPopulatedOnceAndADroppedOneReleasesItsTraffic) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    hold({{c, r}});
    RecordingManager manager;
    manager.loadCell(c, r);
    EXPECT_EQ(scenery.populated, (std::vector<Cell>{{c, r}}));
    manager.deactivateCell(c, r);
    manager.loadCell(c, r);
    EXPECT_EQ(scenery.populated.size(), 1u);
    EXPECT_TRUE(scenery.released.empty());

    const SPosition far = inside(100, 200);
    hold({cellOf(far)});
    manager.loadAround(far);
    // Traffic is released inside loadAround itself, with no service call, unlike the drop report,
    // which waits for the next one.
    EXPECT_EQ(std::count(scenery.released.begin(), scenery.released.end(), Cell{c, r}), 1);
}

// One airport of the population's groups: its runway, approach frequency and taxiway graph.
struct SGroupCase {
    const char* key;
    // These go into the runway record's rlen, rwid, rsfc and bedg fields. The failing cases change
    // one of them at a time to sit just past a limit, such as 7999 against 8000 or 149 against
    // 150.
    std::int32_t length, width, surface, edgeLights;
    bool approach, graph;
    std::int32_t type;
    // Used as a yes or no: zero writes no runway record, and other values write a single one.
    int runways;
    SPopulationAirport::Group group;
};

// Large takes a hard, lit runway of at least 8,000 by 150 ft, an approach frequency and a
// taxiway graph; kinds 3 to 5 are small; the rest medium; airports without runways are left
// out.
TEST_F(NavDataTest, TheHalfTilesAirportsFallIntoTheirGroups) {
    using G = SPopulationAirport;
    const SGroupCase cases[] = {
        {"XZLA", 8000, 150, 2, 2, true, true, 1, 1, G::kLarge},
        {"XZNG", 9000, 150, 2, 2, true, false, 1, 1, G::kMedium},   // no taxiway graph
        {"XZNC", 9000, 150, 2, 2, false, true, 1, 1, G::kMedium},   // no approach frequency
        {"XZSH", 7999, 150, 2, 2, true, true, 1, 1, G::kMedium},    // short
        {"XZNR", 9000, 149, 2, 2, true, true, 1, 1, G::kMedium},    // narrow
        {"XZUL", 9000, 150, 2, 0, true, true, 1, 1, G::kMedium},    // unlit
        {"XZGR", 9000, 150, 4, 2, true, true, 1, 1, G::kMedium},    // soft surface
        {"XZHP", 1000, 50, 2, 0, false, false, 4, 1, G::kSmall},
        {"XZSL", 9000, 150, 2, 2, true, true, 5, 1, G::kLarge},     // large before small
        {"XZNO", 0, 0, 0, 0, false, false, 1, 0, G::kMedium},       // no runway: left out
    };
    std::vector<DBRecord> airports, runways, comms;
    std::filesystem::create_directories(dir.path() + "/data");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SGroupCase& k = cases[i];
        // Ten airports, 2 units apart, span 18 units. home lies 60 units inside its half-tile, so
        // they all stay in it and one loadCell reads the whole set.
        const SPosition at = makePosition(home.latitude + 2.0 * i, home.longitude.value, 0);
        DBRecord airport = airportAt(k.key, at);
        // The identifier equals the key, so the graph saved as KEY.bgr below is found when the
        // airport loads.
        setRecordText(airportSchema(), airport, "afaa", k.key);
        setRecordInt(airportSchema(), airport, "atyp", k.type);
        airports.push_back(airport);
        if (k.runways) {
            DBRecord runway = runwayOf(k.key, at);
            setRecordInt(runwaySchema(), runway, "rlen", k.length);
            setRecordInt(runwaySchema(), runway, "rwid", k.width);
            setRecordInt(runwaySchema(), runway, "rsfc", k.surface);
            setRecordInt(runwaySchema(), runway, "bedg", k.edgeLights);
            runways.push_back(runway);
        }
        comms.push_back(commAt(k.key, "TOWER", 1, {118.3}, at));
        if (k.approach) comms.push_back(commAt(k.key, "APPROACH", 8, {124.7}, at));
        if (k.graph) {
            CTaxiwayGraph graph;
            graph.save((std::string(k.key) + ".bgr").c_str());
        }
    }
    // Must come before the three writes that follow, because it writes these databases empty and
    // would otherwise wipe the cases.
    writeWorld({});
    writeDb(airportSchema(), airports);
    writeDb(runwaySchema(), runways);
    writeDb(commSchema(), comms);
    const auto [c, r] = cellOf(home);
    RecordingManager manager;
    manager.loadCell(c, r);
    ASSERT_EQ(manager.airports.count(), std::size(cases));

    std::vector<SPopulationAirport> found;
    situationTrafficWorld().cellAirports(c, r, found);
    EXPECT_EQ(found.size(), std::size(cases) - 1);
    for (const SGroupCase& k : cases) {
        const auto at = std::find_if(found.begin(), found.end(), [&](const SPopulationAirport& a) {
            return std::string(static_cast<CAirport*>(a.airport)->key.text()) == k.key;
        });
        if (!k.runways) {
            EXPECT_EQ(at, found.end()) << k.key;
            // The group listed for XZNO is therefore not compared; being absent from the result is
            // its whole check.
            continue;
        }
        ASSERT_NE(at, found.end()) << k.key;
        EXPECT_EQ(at->group, k.group) << k.key;
        // The runway's end points stay 6000 ft apart in these records, so a match with 8000 or
        // 9000 shows that the length comes from the rlen field, not from the coordinates.
        EXPECT_EQ(at->longestRunway, static_cast<float>(k.length)) << k.key;
        EXPECT_EQ(subtractPosition(at->position, static_cast<CAirport*>(at->airport)->position()).length(), 0.0);
    }
}

// The whole path with the situation's world: the half tile read puts a prepared flock within
// two nautical miles of its one airport into the situation, and it leaves with the half tile.
class FlockedNavDataTest : public NavDataTest {
protected:
    FlockedNavDataTest()
        : sceneryBefore_(sceneryWorld()), trafficBefore_(trafficWorld()), flocksBefore_(numBirdFlocksPerQuadTile) {
        // Takes the place of the recorder that the base fixture installed, because real flocks
        // have to be created and removed. The base destructor still restores the pointer saved
        // before either was set.
        currentSceneryManager = manager = new CSceneryManager;  // the situation deletes it
        setSceneryWorld(&situationSceneryWorld());
        setTrafficWorld(&situationTrafficWorld());
        numBirdFlocksPerQuadTile = 2;
    }
    ~FlockedNavDataTest() override {
        // Member destructors run after this body, so the pointer has to be cleared here, before
        // the situation goes. The base destructor, which runs last, then restores the saved globe.
        globe = nullptr;  // the fixture's, which the situation would delete
        setSceneryWorld(sceneryBefore_);
        setTrafficWorld(trafficBefore_);
        numBirdFlocksPerQuadTile = flocksBefore_;
    }
    // Picks the flocks out of the situation's objects by dynamic type. The pointers are borrowed,
    // and unloading a half-tile can make them stale, so call this again after such a change.
    std::vector<CBirdGroup*> flocks() {
        std::vector<CBirdGroup*> out;
        CWorldObjectIter walker(situation->allObjects);
        while (CWorldObject* object = walker.getItem(true))
            if (auto* flock = dynamic_cast<CBirdGroup*>(object)) out.push_back(flock);
        return out;
    }

    // Hides the base fixture's globe of the same name. hold is a base method and still fills that
    // globe, while code in this class that says world means the situation.
    ScopedSituation world;
    CSceneryManager* manager = nullptr;

private:
    CSceneryWorld* sceneryBefore_;
    CTrafficWorld* trafficBefore_;
    int flocksBefore_;
};

TEST_F(FlockedNavDataTest, AReadHalfTileGetsAFlockByItsAirportThatLeavesWithIt) {
    writeWorld({home});
    const auto [c, r] = cellOf(home);
    hold({{c, r}});
    // The plain manager is used here, not the recorder, so airports really go to the situation.
    RecordingManager navigation;
    // Without the class registry the flock keeps its model's file name alone.
    CZylInstance* registry = std::exchange(gZylInstance, nullptr);
    navigation.loadCell(c, r);
    gZylInstance = registry;
    const std::vector<CBirdGroup*> placed = flocks();
    // One medium airport: the second flock finds no airport left.
    ASSERT_EQ(placed.size(), 1u);
    const CBirdGroup* flock = placed[0];
    SPosition airport = navigation.airports.first()->position(), at = flock->position();
    // With both altitudes at zero the distance is horizontal. The limit of 12152 ft is two
    // nautical miles of 6076 ft.
    airport.altitude = at.altitude = 0.0;
    EXPECT_LE(subtractPosition(at, airport).length(), 12152.0);
    EXPECT_EQ(subtractPosition(flock->home(), flock->position()).length(), 0.0) << "prepared where it was put";

    int column = 0, row = 0;
    // The flock can lie up to two nautical miles from an airport near the half-tile's corner, so
    // it may be in a neighbouring half-tile. The one to unload is worked out from the flock's own
    // position, not taken from c and r.
    navHalfTile(flock->position(), column, row);
    manager->unloadTile(column, row);
    EXPECT_TRUE(flocks().empty());
}

}  // namespace
