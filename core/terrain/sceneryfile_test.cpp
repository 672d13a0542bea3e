#include "core/terrain/sceneryfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/testing/podset_fixture.h"
#include "core/terrain/scenerydetail.h"

namespace {

// ---- scenery areas ----

using SceneryAreas = PodSetTest;

TEST_F(SceneryAreas, EachAreaFileIsReadAndHandedToTheSceneryManager) {
    dir.write("Scenery/Alps/alps.scf",
              "<bgno>\r\n<name>\r\nAlps\r\n<file>\r\nalps1.pod\r\n<file>\r\n..\\..\\escape.pod\r\n"
              "<ldll>\r\n45 0 0N\r\n6 0 0E\r\n<ldur>\r\n47 0 0N\r\n10 0 0E\r\n<endo>\r\n");
    writePod("Scenery/Alps/alps1.pod", {{"alps.txt", "a"}});
    writePod("escape.pod", {{"escape.txt", "e"}});

    pods.loadSceneryFiles();  // no reader: nothing is read
    setSceneryAreaReader(readSceneryArea);
    pods.loadSceneryFiles();  // no scenery manager: nothing is read

    CSceneryManager manager;
    currentSceneryManager = &manager;
    pods.loadSceneryFiles();
    currentSceneryManager = nullptr;
    setSceneryAreaReader(nullptr);
    ASSERT_EQ(manager.sceneryAreas().count(), 1u);
    CSceneryFile& area = *manager.sceneryAreas().at(1);
    EXPECT_STREQ(area.name.text(), "Alps");
    EXPECT_STREQ(area.folder.text(), "SCENERY\\ALPS\\");
    EXPECT_TRUE(area.containsLoadPoint(makePosition(46 * 3600.0, 8 * 3600.0, 0)));
    EXPECT_FALSE(area.containsLoadPoint(makePosition(46 * 3600.0, 11 * 3600.0, 0)));

    area.mount();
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

bool loadingCells = false;

TEST(SceneryManager, PodsFollowTheLoadRectanglesUnlessCellsAreLoading) {
    CSceneryManager manager;
    CSceneryFile* here = areaLoadingIn(100, 200, 300, 400);
    CSceneryFile* acrossZero = areaLoadingIn(100, 1295000, 300, 100);  // crosses longitude 0
    manager.addSceneryFile(here);
    manager.addSceneryFile(acrossZero);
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
    loadingCells = true;
    manager.UpdateSceneryPods(makePosition(200, 300, 0));
    EXPECT_FALSE(here->isMounted());
    loadingCells = false;
    manager.UpdateSceneryPods(makePosition(200, 300, 0));
    EXPECT_TRUE(here->isMounted());
    setNavigationLoadingQuery(nullptr);
}

TEST(SceneryManager, PendingTilesAndDetailLevels) {
    CSceneryManager manager;
    EXPECT_EQ(manager.pendingTiles, 2);
    manager.setPendingTileCount(5);
    manager.setPendingTileCount(-1);
    EXPECT_EQ(manager.pendingTiles, 5);
    const int saved = sceneryDetailLevel;
    sceneryDetailLevel = 3;
    EXPECT_TRUE(manager.acceptsDetailLevel(3));
    EXPECT_FALSE(manager.acceptsDetailLevel(4));
    sceneryDetailLevel = saved;
}

}  // namespace
