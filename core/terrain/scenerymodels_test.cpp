/*
 * Runs the default model placement and the ground settling against a fake world that answers from
 * plain fields and records what it is told to place or move. Each test fills in obstruction
 * records, airports or surface points, calls the scenery manager for the half tile of one fixed
 * site, and compares the recorded towers, beacons or settled objects. The manager finds the fake
 * through the global world pointer, so the fixture installs it before a test and puts the old one
 * back afterwards. The recorded lists keep growing until they are cleared, which is why tests with
 * several rounds empty them in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/testing/scenery_world.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"

namespace {

using scenerytesting::TestObject;
using scenerytesting::TestWorld;

struct STower {
    SPosition at;
    // These are copies, since the label handed to addTower lives in a local buffer of placeTowers
    // and is gone after the call.
    std::string name, model;
    int lights, colour, type;
};

// The world as the default models see it: one obstruction database, one nearest-airport
// answer for every position, one ground type, airports whose surface is a set of points.
class ModelWorld : public TestWorld {
public:
    void obstructionRecords(int tileX, int tileZ, std::vector<unsigned char>& out) override {
        // Keeps the tile numbers of each query, so a test can see that half tile numbers were
        // halved and how often the records were fetched.
        asked.emplace_back(tileX, tileZ);
        out = records;
    }
    double nearestAirport(const SPosition&, bool& onSurface) override {
        onSurface = onNearestSurface;
        return nearestFeet;
    }
    std::int32_t groundTypeAt(const SPosition&) override { return ground; }
    void addTower(const SPosition& at, const char* name, const char* model, int lights, int colour,
                  int type) override {
        towers.push_back({at, name, model, lights, colour, type});
    }
    void loadedAirports(std::vector<CStreamableObject*>& out) override { out.assign(airports.begin(), airports.end()); }
    bool onAirportSurface(CStreamableObject&, const SPosition& p) override {
        // The tolerance absorbs rounding in computed positions: a candidate worked out from course
        // and distance need not match a surface point bit for bit.
        for (const SPosition& s : surface)
            if (greatCircleDistance(p, s) < 10.0) return true;
        return false;
    }
    bool addBeacon(const SPosition& at) override {
        beacons.push_back(at);
        return true;
    }
    void situationAirports(std::vector<CStreamableObject*>& out) override {
        out.assign(airportObjects.begin(), airportObjects.end());
    }
    void situationNavaidModels(std::vector<CStreamableObject*>& out) override {
        out.assign(navaidObjects.begin(), navaidObjects.end());
    }
    // Nothing is moved; the object is only noted, in call order. The conversion relies on the
    // objects having been created as test objects.
    void followGround(CStreamableObject& object) override { settled.push_back(&scenerytesting::asTest(object)); }

    void addObstruction(const SPosition& at, std::int32_t height, std::int32_t kind, const char* name = "",
                        const char* first = "DENVER", const char* second = "CO") {
        // Starting from zeros gives each short text its terminator, because the copies below leave
        // the NUL out. A text that fills its field ends without one. Texts may hold at most 3, 16
        // and 21 bytes for second, first and name; longer ones would run into the next field.
        unsigned char record[kObstructionRecordSize] = {};
        std::memcpy(record + 14, second, std::strlen(second));
        std::memcpy(record + 17, first, std::strlen(first));
        std::memcpy(record + 33, name, std::strlen(name));
        std::memcpy(record + 54, &at.latitude, 8);
        std::memcpy(record + 62, &at.longitude.value, 8);
        std::memcpy(record + 70, &height, 4);
        std::memcpy(record + 74, &kind, 4);
        records.insert(records.end(), record, record + kObstructionRecordSize);
    }

    std::vector<unsigned char> records;
    std::vector<std::pair<int, int>> asked;
    // A negative distance passes the clearance check, so towers are placed unless a test sets a
    // nearer airport.
    double nearestFeet = -1.0;
    bool onNearestSurface = false;
    // Type 0 is among the grounds that accept a tower.
    std::int32_t ground = 0;
    std::vector<STower> towers;
    std::vector<TestObject*> airports;
    std::vector<SPosition> surface;
    std::vector<SPosition> beacons;
    // Kept apart from airports: these feed the settling calls, while airports feeds the beacons.
    std::vector<TestObject*> airportObjects, navaidObjects;
    std::vector<TestObject*> settled;
};

class DefaultModels : public ::testing::Test {
protected:
    // The old world and setting are read in the initialisers, before the body replaces them.
    DefaultModels() : previous_(sceneryWorld()), setting_(loadDefaultSceneryModels) {
        setSceneryWorld(&world);
        loadDefaultSceneryModels = 3;
        // A fixed seed makes the colour draws the same on each run.
        platform::seedRandom(11);
        // Latitude and longitude are given in seconds of arc, hence the factor 3600 on the
        // degrees.
        site = makePosition(39.75 * 3600.0, -104.9 * 3600.0, 0.0);
        halfX = halfGlobeTileX(site);
        halfZ = halfGlobeTileZ(site);
    }
    ~DefaultModels() override {
        // Runs before the members are destroyed, so the global pointer is never left on a dead
        // world.
        setSceneryWorld(previous_);
        loadDefaultSceneryModels = setting_;
    }
    TestObject* airportAt(const SPosition& at) { return world.place(at, 0, "airport"); }

    ModelWorld world;
    CSceneryManager manager;
    SPosition site;
    int halfX = 0, halfZ = 0;

private:
    CSceneryWorld* previous_;
    int setting_;
};

}  // namespace

// Heights sit on both sides of several limits, such as 40 and 41 or 1500 and 1501, to pin down
// that the limits are inclusive.
TEST_F(DefaultModels, TheHeightPicksTheModelAndItsLights) {
    struct Case {
        std::int32_t height;
        const char* model;
        int lights;
    } const cases[] = {
        {0, "tb30.bin", 1},      {40, "tb30.bin", 1},     {41, "tb60.bin", 1},     {80, "tb60.bin", 1},
        {100, "t100.bin", 1},    {101, "t200.bin", 1},    {300, "t300.bin", 1},    {301, "tp400.bin", 5},
        {500, "tp500.bin", 5},   {750, "tp750.bin", 5},   {1000, "tp1000.bin", 5}, {1500, "tp1500.bin", 5},
        {1501, "tp2000.bin", 5}, {9000, "tp2000.bin", 5},
    };
    for (const Case& c : cases) world.addObstruction(site, c.height, 1);
    manager.placeDefaultModels(halfX, halfZ);
    // Must come before the second placement below, which adds another query to the list.
    ASSERT_EQ(world.asked, (std::vector<std::pair<int, int>>{{halfX / 2, halfZ / 2}}));
    ASSERT_EQ(world.towers.size(), std::size(cases));
    int lit = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const STower& t = world.towers[i];
        EXPECT_EQ(t.model, cases[i].model) << cases[i].height;
        EXPECT_EQ(t.lights, cases[i].lights) << cases[i].height;
        EXPECT_EQ(t.colour, t.type);
        if (cases[i].lights == 1) {
            EXPECT_EQ(t.colour, 0) << cases[i].height;
        }
        EXPECT_TRUE(t.colour == 0 || t.colour == 1);
        lit += t.colour;
        EXPECT_NEAR(t.at.latitude, site.latitude, 1e-9);
        EXPECT_EQ(t.at.altitude, 0.0);
    }
    // Over many five-light towers both choices turn up.
    world.towers.clear();
    // Without this the table's records would be placed a second time along with the new ones.
    world.records.clear();
    for (int i = 0; i < 40; ++i) world.addObstruction(site, 600, 1);
    manager.placeDefaultModels(halfX, halfZ);
    for (const STower& t : world.towers) lit += t.colour;
    // The sum covers 47 draws: seven five-light towers from the table and the forty here. The
    // bounds are wide, as they only rule out a choice that hardly varies.
    EXPECT_GT(lit, 5);
    EXPECT_LT(lit, 35);
}

TEST_F(DefaultModels, TowersAreNamedWithTheirPlace) {
    world.addObstruction(site, 200, 1, "KOA RADIO", "DENVER", "CO");
    world.addObstruction(site, 200, 1, "", "BOULDER", "CO");
    // Texts that fill their fields whole end at the next field.
    world.addObstruction(site, 200, 1, "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP", "XYZ");
    manager.placeDefaultModels(halfX, halfZ);
    ASSERT_EQ(world.towers.size(), 3u);
    // The record stores the second text ahead of the first, but the label prints them the other
    // way round.
    EXPECT_EQ(world.towers[0].name, "KOA RADIO (DENVER, CO)");
    EXPECT_EQ(world.towers[1].name, "BOULDER, CO");
    EXPECT_EQ(world.towers[2].name, "ABCDEFGHIJKLMNOPQRSTU (ABCDEFGHIJKLMNOP, XYZ)");
}

TEST_F(DefaultModels, OnlyKindOneAwayFromAirportsOnOpenGroundIsPlaced) {
    SPosition elsewhere;
    elsewhere.setFromCourseDistance(site, 200.0 * 6076.0, 0.0);
    // Guards the setup: if the distant point fell in the same half tile, the case for another half
    // tile would prove nothing.
    ASSERT_NE(halfGlobeTileZ(elsewhere), halfZ);
    struct Case {
        const char* what;
        std::int32_t kind;
        double nearest;
        bool onSurface;
        std::int32_t ground;
        bool inTile;
        bool placed;
    } const cases[] = {
        {"kind 1", 1, -1.0, false, 0, true, true},
        {"kind 2", 2, -1.0, false, 0, true, false},
        {"kind 0", 0, -1.0, false, 0, true, false},
        {"6,075 ft from an airport", 1, 6075.0, false, 0, true, false},
        {"6,076 ft from an airport", 1, 6076.0, false, 0, true, true},
        {"at an airport", 1, 0.0, false, 0, true, false},
        {"on an airport's surface", 1, 9000.0, true, 0, true, false},
        {"another half tile", 1, -1.0, false, 0, false, false},
        {"turf", 1, -1.0, false, 2, true, false},
        {"ground 5", 1, -1.0, false, 5, true, false},
        {"no ground type", 1, -1.0, false, -1, true, false},
    };
    for (const Case& c : cases) {
        // These are the seven ground types that accept a tower. A case with ground 0 runs through
        // them all, while a case with any other ground keeps its own value in each round.
        for (std::int32_t ground : {0, 1, 3, 4, 6, 10, 11}) {
            world.records.clear();
            world.towers.clear();
            world.addObstruction(c.inTile ? site : elsewhere, 350, c.kind);
            world.nearestFeet = c.nearest;
            world.onNearestSurface = c.onSurface;
            world.ground = c.ground == 0 ? ground : c.ground;
            manager.placeDefaultModels(halfX, halfZ);
            EXPECT_EQ(world.towers.size(), c.placed ? 1u : 0u) << c.what << ", ground " << world.ground;
        }
    }
}

namespace {
SPosition halfMileFrom(const SPosition& p, double course) {
    SPosition out;
    out.setFromCourseDistance(p, 3038.0, course);
    return out;
}
}  // namespace

TEST_F(DefaultModels, TheBeaconStandsOffTheAirportSurface) {
    // The same offset and courses as the placement code uses, so these points match its two
    // fallback candidates.
    const SPosition east = halfMileFrom(site, UNITS_PI / 2.0), west = halfMileFrom(site, 1.5 * UNITS_PI);
    struct Case {
        std::vector<SPosition> surface;
        // With only east on the surface the reference still wins, as the fallbacks are not tried.
        // With site and west covered, east is taken; with site and east covered, west is.
        int beacon;  // 0 none, 1 reference, 2 east, 3 west
    } const cases[] = {
        {{}, 1}, {{east}, 1}, {{site}, 2}, {{site, west}, 2}, {{site, east}, 3}, {{site, east, west}, 0},
    };
    // Indexed by the beacon number of the case; entry 0 only fills the place of "none" and is not
    // read.
    const SPosition where[] = {SPosition(), site, east, west};
    airportAt(site);
    world.airports = world.all;
    for (const Case& c : cases) {
        world.surface = c.surface;
        world.beacons.clear();
        manager.placeDefaultModels(halfX, halfZ);
        ASSERT_EQ(world.beacons.size(), c.beacon ? 1u : 0u) << c.beacon;
        if (c.beacon) {
            EXPECT_LT(greatCircleDistance(world.beacons[0], where[c.beacon]), 1.0) << c.beacon;
        }
    }
}

TEST_F(DefaultModels, TheSettingChoosesTowersAndBeacons) {
    SPosition away;
    away.setFromCourseDistance(site, 200.0 * 6076.0, 0.0);
    airportAt(site);
    airportAt(away);  // another half tile: no beacon here
    world.airports = world.all;
    world.addObstruction(site, 100, 1);
    struct Case {
        int setting;
        // Two airports are loaded but one beacon at most is expected, because the distant one
        // fails the half tile check.
        std::size_t towers, beacons;
    } const cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
    for (const Case& c : cases) {
        loadDefaultSceneryModels = c.setting;
        world.towers.clear();
        world.beacons.clear();
        manager.placeDefaultModels(halfX, halfZ);
        EXPECT_EQ(world.towers.size(), c.towers) << c.setting;
        EXPECT_EQ(world.beacons.size(), c.beacons) << c.setting;
    }
}

TEST_F(DefaultModels, TheObjectsOfAHalfTileFollowTheGround) {
    SPosition away;
    away.setFromCourseDistance(site, 200.0 * 6076.0, 0.0);
    TestObject* here = world.place(site, 0, "airport here");
    TestObject* there = world.place(away, 0, "airport there");
    TestObject* beacon = world.place(site, 0, "navaid here");
    world.airportObjects = {here, there};
    world.navaidObjects = {beacon};
    manager.settleAirportsInArea(halfX, halfZ);
    EXPECT_EQ(world.settled, (std::vector<TestObject*>{here}));
    // Cleared so that the next expectation sees only the navaid call and not the airport settled
    // before it.
    world.settled.clear();
    manager.settleNavaidsInArea(halfX, halfZ);
    EXPECT_EQ(world.settled, (std::vector<TestObject*>{beacon}));
    world.settled.clear();
    // Without a globe no half tile is loaded: nothing moves.
    manager.addTileNavigationScenery(halfX, halfZ);
    EXPECT_TRUE(world.settled.empty());
}
