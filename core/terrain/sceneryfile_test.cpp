/*
 * Tests reading area files into the manager, mounting by position, detail levels and the placing
 * of bird flocks. The area test works on real files through the pod set, while the flock tests
 * install a fake traffic world that supplies airports and records the flocks it is given. The code
 * under test is steered by process-wide variables, so the tests put back the ones they change;
 * otherwise the outcome would depend on the order in which they run.
 */
#include "core/terrain/sceneryfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/base/testing/podset_fixture.h"
#include "core/terrain/scenerydetail.h"
#include "platform/random.h"

namespace {

// ---- scenery areas ----

using SceneryAreas = PodSetTest;

TEST_F(SceneryAreas, EachAreaFileIsReadAndHandedToTheSceneryManager) {
    dir.write("Scenery/Alps/alps.scf",
              "<bgno>\r\n<name>\r\nAlps\r\n<file>\r\nalps1.pod\r\n<file>\r\n..\\..\\escape.pod\r\n"
              "<ldll>\r\n45 0 0N\r\n6 0 0E\r\n<ldur>\r\n47 0 0N\r\n10 0 0E\r\n<endo>\r\n");
    writePod("Scenery/Alps/alps1.pod", {{"alps.txt", "a"}});
    // This pod really exists where "..\..\" leads from the area's folder, so its absence from the
    // mounted paths below is not due to a missing file.
    writePod("escape.pod", {{"escape.txt", "e"}});

    pods.loadSceneryFiles();  // no reader: nothing is read
    struct Areas : CPodWorld {
        void readSceneryArea(CZylPod& pods, const char* path, CStream& stream) override {
            ::readSceneryArea(pods, path, stream);
        }
    } areas;
    CPodWorld* const previous = setPodWorld(&areas);
    pods.loadSceneryFiles();  // no scenery manager: nothing is read

    // Declared after the fixture's pod set, so it is destroyed first and its areas can still reach
    // the pods when they dismount.
    CSceneryManager manager;
    currentSceneryManager = &manager;
    pods.loadSceneryFiles();
    // Both globals are put back before the first ASSERT, which leaves the test at once on failure;
    // the manager is a local and its pointer must not outlive it.
    currentSceneryManager = nullptr;
    setPodWorld(previous);
    ASSERT_EQ(manager.sceneryAreas().count(), 1u);
    CSceneryFile& area = *manager.sceneryAreas().at(1);
    EXPECT_STREQ(area.name.text(), "Alps");
    EXPECT_STREQ(area.folder.text(), "SCENERY\\ALPS\\");
    EXPECT_TRUE(area.containsLoadPoint(makePosition(46 * 3600.0, 8 * 3600.0, 0)));
    // The latitude is still in the band, so the longitude alone decides: 11 degrees east is one
    // degree beyond the upper-right corner.
    EXPECT_FALSE(area.containsLoadPoint(makePosition(46 * 3600.0, 11 * 3600.0, 0)));

    area.mount();
    // The folder is expected in capitals, as the pod set passes the path, while the pod name keeps
    // the case written in the area file.
    EXPECT_EQ(mountedPaths(), std::vector<std::string>{"SCENERY\\ALPS\\alps1.pod"});
    area.dismount();
    EXPECT_EQ(pods.podCount(), 0);
}

}  // namespace

namespace {

// An area whose load rectangle is given in arc-seconds; no pods, so mounting only marks it.
CSceneryFile* areaLoadingIn(double south, double west, double north, double east) {
    auto* area = new CSceneryFile(nullptr, "SCENERY\\AREA.SCF");
    area->loadLowerLeft = makePosition(south, west, 0);
    area->loadUpperRight = makePosition(north, east, 0);
    return area;
}

// At namespace scope because the query is a plain function pointer, and a lambda that converts to
// one cannot capture a local.
bool loadingCells = false;

TEST(SceneryManager, PodsFollowTheLoadRectanglesUnlessCellsAreLoading) {
    CSceneryManager manager;
    CSceneryFile* here = areaLoadingIn(100, 200, 300, 400);
    // A full turn is 1296000 arc-seconds, so this rectangle is 1100 wide: 1000 before longitude 0
    // and 100 after it.
    CSceneryFile* acrossZero = areaLoadingIn(100, 1295000, 300, 100);  // crosses longitude 0
    manager.addSceneryFile(here);
    manager.addSceneryFile(acrossZero);
    // The rows run in order on the same two areas, so they test dismounting as well: the third
    // leaves the first rectangle for the second. The last lies south of both, which leaves both
    // dismounted for the loading check below.
    const struct {
        double latitude, longitude;
        bool inHere, inAcross;
    } cases[] = {
        {200, 300, true, false}, {100, 200, true, false},  // a corner counts as inside
        {200, 50, false, true},  {200, 1295500, false, true}, {50, 300, false, false},
    };
    for (const auto& c : cases) {
        manager.UpdateSceneryPods(makePosition(c.latitude, c.longitude, 0));
        EXPECT_EQ(here->isMounted(), c.inHere) << c.latitude << " " << c.longitude;
        EXPECT_EQ(acrossZero->isMounted(), c.inAcross) << c.latitude << " " << c.longitude;
    }
    setNavigationLoadingQuery([] { return loadingCells; });
    // The position is inside the first rectangle, so an update that was not held back would mount
    // it.
    loadingCells = true;
    manager.UpdateSceneryPods(makePosition(200, 300, 0));
    EXPECT_FALSE(here->isMounted());
    loadingCells = false;
    manager.UpdateSceneryPods(makePosition(200, 300, 0));
    EXPECT_TRUE(here->isMounted());
    // The query stays installed across tests until it is taken out.
    setNavigationLoadingQuery(nullptr);
}

TEST(SceneryManager, PendingTilesAndDetailLevels) {
    CSceneryManager manager;
    EXPECT_EQ(manager.pendingTiles, 2);
    manager.setPendingTileCount(5);
    // A negative count is ignored, so the 5 stays.
    manager.setPendingTileCount(-1);
    EXPECT_EQ(manager.pendingTiles, 5);
    const int saved = sceneryDetailLevel;
    sceneryDetailLevel = 3;
    // The limit itself is accepted: setting 3 passes level 3 and refuses level 4.
    EXPECT_TRUE(manager.acceptsDetailLevel(3));
    EXPECT_FALSE(manager.acceptsDetailLevel(4));
    sceneryDetailLevel = saved;
}

}  // namespace

// ---- bird flocks of a populated half tile ----

namespace {

// Airports 30 nm apart along a meridian, so each flock's airport is the nearest one.
struct SFlockWorld : CTrafficWorld {
    std::vector<SPopulationAirport> airports;
    std::vector<SPosition> flocks;

    // The list's size before the append serves as the airport's index: the first lies at 2820 arc
    // minutes (47 degrees), the second at 2850 (47.5 degrees).
    void add(SPopulationAirport::Group group, float runway) {
        SPopulationAirport airport;
        airport.group = group;
        airport.longestRunway = runway;
        // A nautical mile is an arc minute of latitude.
        airport.position = makePosition((47.0 * 60.0 + 30.0 * airports.size()) * 60.0, 8.0 * 3600.0, 1500.0);
        airports.push_back(airport);
    }
    // The half tile is ignored, so any cell sees the same airports.
    void cellAirports(int, int, std::vector<SPopulationAirport>& out) override { out = airports; }
    void addBirdFlock(const SPosition& at) override { flocks.push_back(at); }

    // The index of the airport nearest the flock, and its distance in feet.
    std::size_t nearest(const SPosition& flock, double& feet) const {
        std::size_t best = 0;
        // A negative distance means that no airport has been measured yet; it stays so when the
        // list is empty.
        feet = -1.0;
        for (std::size_t i = 0; i < airports.size(); ++i) {
            SPosition a = airports[i].position, f = flock;
            // Heights are levelled so that the distance is purely horizontal; the airports'
            // altitude of 1500 would otherwise add to it.
            a.altitude = f.altitude = 0.0;
            const double d = subtractPosition(f, a).length();
            if (feet < 0.0 || d < feet) feet = d, best = i;
        }
        return best;
    }
};

class Flocks : public ::testing::Test {
protected:
    Flocks() : setting_(numBirdFlocksPerQuadTile), previous_(trafficWorld()) { setTrafficWorld(&world); }
    ~Flocks() override {
        // Runs before the members are destroyed, so the global never points to a dead world.
        setTrafficWorld(previous_);
        numBirdFlocksPerQuadTile = setting_;
    }
    SFlockWorld world;
    CSceneryManager manager;

private:
    int setting_;
    CTrafficWorld* previous_;
};

}  // namespace

// Large airports first, one flock each, then medium ones; small airports never get one; each
// flock lies within two nautical miles of its airport.
TEST_F(Flocks, FlocksGoToLargeThenMediumAirportsWithinTwoMiles) {
    using G = SPopulationAirport;
    // Expected counts follow the order of the airports in the row, not the order of placing. In
    // the third row the setting allows three flocks but just two airports qualify, so one is left
    // over; settings of 0 and -1 place none.
    struct Case {
        int setting;
        std::vector<std::pair<G::Group, float>> airports;
        std::vector<int> flocksPerAirport;
    } const cases[] = {
        {2, {{G::kMedium, 3000}, {G::kLarge, 9000}, {G::kSmall, 2000}}, {1, 1, 0}},
        {2, {{G::kLarge, 9000}, {G::kLarge, 8500}, {G::kMedium, 5000}}, {1, 1, 0}},
        {3, {{G::kLarge, 9000}, {G::kMedium, 5000}, {G::kSmall, 2000}}, {1, 1, 0}},
        {1, {{G::kMedium, 5000}, {G::kSmall, 2000}}, {1, 0}},
        {2, {{G::kSmall, 2000}}, {0}},
        {0, {{G::kLarge, 9000}, {G::kMedium, 5000}}, {0, 0}},
        {-1, {{G::kLarge, 9000}}, {0}},
    };
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        platform::seedRandom(seed);
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            // The world is shared by all rows; emptying the airports also restarts the latitudes
            // at 47 degrees.
            world.airports.clear();
            world.flocks.clear();
            for (const auto& [group, runway] : cases[c].airports) world.add(group, runway);
            numBirdFlocksPerQuadTile = cases[c].setting;
            manager.populateTraffic(3, 4);
            // Sized by airport, so one without a flock still shows up as 0 in the comparison.
            std::vector<int> per(world.airports.size(), 0);
            for (const SPosition& flock : world.flocks) {
                double feet = 0.0;
                ++per[world.nearest(flock, feet)];
                // Two nautical miles at 6076 feet each make 12152; the small addition absorbs
                // rounding.
                EXPECT_LE(feet, 12152.0 + 1e-6) << "case " << c << " seed " << seed;
            }
            EXPECT_EQ(per, cases[c].flocksPerAirport) << "case " << c << " seed " << seed;
        }
    }
}

// Among medium airports the pick is random: over many cells each of them gets the one flock
// left after the large airport, and the flocks spread over the whole two-mile disc.
TEST_F(Flocks, TheMediumAirportAndThePlaceAreRandom) {
    world.add(SPopulationAirport::kLarge, 9000);
    world.add(SPopulationAirport::kMedium, 7000);
    world.add(SPopulationAirport::kMedium, 4000);
    numBirdFlocksPerQuadTile = 2;
    platform::seedRandom(7);
    std::vector<int> per(3, 0);
    double nearestFeet = 1e9, farthestFeet = 0.0;
    // Flocks pile up over the cells: 200 cells with two flocks each give the 400 expected next.
    for (int cell = 0; cell < 200; ++cell) manager.populateTraffic(cell, 0);
    ASSERT_EQ(world.flocks.size(), 400u);
    for (const SPosition& flock : world.flocks) {
        double feet = 0.0;
        ++per[world.nearest(flock, feet)];
        nearestFeet = std::min(nearestFeet, feet);
        farthestFeet = std::max(farthestFeet, feet);
    }
    EXPECT_EQ(per[0], 200);
    // The two medium airports share 200 flocks, 100 each if split evenly; the bound of 50 leaves
    // wide room for chance.
    EXPECT_GT(per[1], 50);
    EXPECT_GT(per[2], 50);
    // Spread evenly over the disc, about 11 of the 400 flocks would fall within 2000 feet and
    // about 129 beyond 10000, so a fixed distance or a cluster at the centre would fail here.
    EXPECT_LT(nearestFeet, 2000.0);
    EXPECT_GT(farthestFeet, 10000.0);
}

TEST(SceneryManager, WithoutATrafficWorldNothingIsPopulated) {
    CTrafficWorld* previous = trafficWorld();
    // Cleared explicitly, so the test does not depend on what was installed before it.
    setTrafficWorld(nullptr);
    CSceneryManager manager;
    manager.populateTraffic(0, 0);  // nothing to reach: no crash, nothing placed
    setTrafficWorld(previous);
    SUCCEED();
}
