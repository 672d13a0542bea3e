#include "core/terrain/sceneryfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/testing/podset_fixture.h"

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
