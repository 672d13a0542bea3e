// The scenery manager over the running situation: scenery files of model objects saved,
// loaded into the situation by half tile and taken out again when the half tile leaves.
#include "core/sim/sceneryworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/input/testing/input_testing.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiling.h"
#include "core/weather/testing/star_testing.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "wincore/testing/joystick_manager.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneryWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFrameServices(&services);
        placeStarCatalogue();
        startSituation();
        ASSERT_NE(situation, nullptr);
        ASSERT_NE(currentSceneryManager, nullptr);
        gZylInstance->registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
        setSceneryWorld(&situationSceneryWorld());
    }
    void TearDown() override {
        setSceneryWorld(nullptr);
        stopSituation();
        setFrameServices(nullptr);
    }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    CFrameServices services;
};

TEST_F(SceneryWorldTest, AModelObjectGoesThroughItsHalfTilesFileAndLeavesWithTheHalfTile) {
    // On the ground (elevation 0 here, without terrain), where loading places scenery.
    auto* tower = new CModelObject;
    readFromText(*tower, "<bgno>\n<geop>\n37 37'07.00\"N\n122 22'30.00\"W\n0\n<name>\nWater tower\n<endo>\n");
    tower->setGestalt(gestalt::scenery);
    situation->addObject(tower);
    const int halfX = halfGlobeTileX(tower->position());
    const int halfZ = halfGlobeTileZ(tower->position());
    char name[64];
    sceneryTileFileName(halfX, halfZ, 'A', name);

    currentSceneryManager->saveAll();
    EXPECT_STREQ(tower->sceneryFileName().text(), name);
    std::string disk;
    ASSERT_TRUE(platform::resolvePath(name, disk));
    const std::string saved = readFile(disk);
    EXPECT_NE(saved.find("mobj"), std::string::npos);
    EXPECT_NE(saved.find("Water tower"), std::string::npos);

    // The object leaves with its half tile, and comes back from its file with it.
    currentSceneryManager->unloadTile(halfX, halfZ);
    EXPECT_FALSE(situation->containsObject(tower));
    situation->deleteQueuedObjects(true);
    char tileFolder[32];
    globeTileFolder(halfX / 2, halfZ / 2, tileFolder);
    currentSceneryManager->loadTileFolder(tileFolder, halfX, halfZ);
    ASSERT_EQ(situation->allObjects->count(), 1u);
    auto* back = dynamic_cast<CModelObject*>(situation->allObjects->at(1));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getName().text(), "Water tower");
    EXPECT_STREQ(back->sceneryFileName().text(), name);
    EXPECT_TRUE(back->testGestalt(gestalt::scenery));
    EXPECT_EQ(currentSceneryManager->loadedCount(), 0);

    // Saved again, the file is the same.
    currentSceneryManager->saveAll();
    EXPECT_EQ(readFile(disk), saved);
}

TEST_F(SceneryWorldTest, EachObjectReadFromASituationFileMountsTheAreasAroundIt) {
    // Areas without pods: mounting only marks them.
    auto* around = new CSceneryFile(nullptr, "SCENERY\\BAY.SCF");
    around->loadLowerLeft = makePosition(37 * 3600.0, -123 * 3600.0, 0);
    around->loadUpperRight = makePosition(38 * 3600.0, -122 * 3600.0, 0);
    auto* far = new CSceneryFile(nullptr, "SCENERY\\ALPS.SCF");
    far->loadLowerLeft = makePosition(45 * 3600.0, 6 * 3600.0, 0);
    far->loadUpperRight = makePosition(47 * 3600.0, 10 * 3600.0, 0);
    currentSceneryManager->addSceneryFile(around);
    currentSceneryManager->addSceneryFile(far);
    std::filesystem::create_directories("world");
    std::ofstream("world/bay.sit", std::ios::binary)
        << "<bgno>\r\n<wobj>\r\nmobj\r\n<bgno>\r\n<geop>\r\n37 37'07.00\"N\r\n122 22'30.00\"W\r\n0\r\n"
           "<endo>\r\n<endo>\r\n";
    // Without terrain: a globe would mount the areas again round its own eye when the scene
    // hands it the visible range, and this situation has no user vehicle to put the eye there.
    CGlobe* const savedGlobe = globe;
    globe = nullptr;
    situation->loadSituationFile("bay", nullptr);
    globe = savedGlobe;
    EXPECT_TRUE(around->isMounted());
    EXPECT_FALSE(far->isMounted());
}

TEST(SceneryWorld, ModelObjectsWriteTheirModelManagersOnlyIntoSceneryFiles) {
    ScopedTempCurrentFolder here;
    CModelObject tower;
    tower.loadModel("ctower.bin", makeTag("comp"), 0, -3);
    ASSERT_NE(tower.dayModelManager(), nullptr);
    CSceneryManager manager;
    CSceneryManager* saved = currentSceneryManager;
    currentSceneryManager = &manager;
    const std::string situationForm = bodyText(tower, "levl");
    manager.saving = 1;
    const std::string sceneryForm = bodyText(tower, "levl");
    manager.saving = 0;
    currentSceneryManager = saved;
    EXPECT_EQ(situationForm.find("<kmmd>"), std::string::npos);
    EXPECT_EQ(situationForm.find("<mmgr>"), std::string::npos);
    const std::size_t managerAt = std::min(sceneryForm.find("<kmmd>"), sceneryForm.find("<mmgr>"));
    ASSERT_NE(managerAt, std::string::npos) << sceneryForm;
    EXPECT_LT(managerAt, sceneryForm.find("<iang>"));
}

}  // namespace
