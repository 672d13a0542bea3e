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
#include "core/models/model.h"
#include "core/navdb/dbwriter.h"
#include "core/object/zylinstance.h"
#include "core/sim/antenna.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/tiling.h"
#include "core/weather/testing/star_testing.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Read in binary so that line ends stay as written and two saves can be compared byte for byte.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a whole situation in a temporary folder, with the scenery manager connected to it through
// situationSceneryWorld().
class SceneryWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the situation starts and removed only after it has stopped, so the
        // services are there for its whole life.
        setFrameServices(&services);
        placeStarCatalogue();
        startSituation();
        ASSERT_NE(situation, nullptr);
        ASSERT_NE(currentSceneryManager, nullptr);
        // Scenery and situation files name objects by tag; without this entry a "mobj" in a file
        // could not be made into an object.
        gZylInstance->registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
        setSceneryWorld(&situationSceneryWorld());
    }
    void TearDown() override {
        // Disconnected first, so that the manager has no world to call into while the situation is
        // taken down.
        setSceneryWorld(nullptr);
        stopSituation();
        setFrameServices(nullptr);
    }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    // Must stay above the current-folder member, which is built from its path. Members are
    // destroyed in reverse, so the old current folder is restored before this one goes.
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    CFrameServices services;
};

TEST_F(SceneryWorldTest, AModelObjectGoesThroughItsHalfTilesFileAndLeavesWithTheHalfTile) {
    // On the ground (elevation 0 here, without terrain), where loading places scenery.
    auto* tower = new CModelObject;
    readFromText(*tower, "<bgno>\n<geop>\n37 37'07.00\"N\n122 22'30.00\"W\n0\n<name>\nWater tower\n<endo>\n");
    tower->setGestalt(gestalt::scenery);
    // The situation owns the tower from here on; the test keeps the pointer only to look at it.
    situation->addObject(tower);
    const int halfX = halfGlobeTileX(tower->position());
    const int halfZ = halfGlobeTileZ(tower->position());
    char name[64];
    sceneryTileFileName(halfX, halfZ, 'A', name);

    currentSceneryManager->saveAll();
    EXPECT_STREQ(tower->sceneryFileName().text(), name);
    std::string disk;
    // Turns the game's file name into the real path on disk, which the plain file reads below
    // need.
    ASSERT_TRUE(platform::resolvePath(name, disk));
    const std::string saved = readFile(disk);
    EXPECT_NE(saved.find("mobj"), std::string::npos);
    EXPECT_NE(saved.find("Water tower"), std::string::npos);

    // The object leaves with its half tile, and comes back from its file with it.
    currentSceneryManager->unloadTile(halfX, halfZ);
    // Has to come before the queue is emptied: the next line deletes the tower, and the pointer
    // must not be used after that.
    EXPECT_FALSE(situation->containsObject(tower));
    situation->deleteQueuedObjects(true);
    char tileFolder[32];
    // A globe tile is two half tiles wide and two deep, so halving both numbers gives the tile
    // whose folder holds the file.
    globeTileFolder(halfX / 2, halfZ / 2, tileFolder);
    currentSceneryManager->loadTileFolder(tileFolder, halfX, halfZ);
    // Exactly one, so the old tower is gone and the file was not loaded twice. The list counts
    // from 1.
    ASSERT_EQ(situation->allObjects->count(), 1u);
    auto* back = dynamic_cast<CModelObject*>(situation->allObjects->at(1));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getName().text(), "Water tower");
    EXPECT_STREQ(back->sceneryFileName().text(), name);
    EXPECT_TRUE(back->testGestalt(gestalt::scenery));
    EXPECT_EQ(currentSceneryManager->loadedCount(), 0);

    // Saved again, the file is the same.
    currentSceneryManager->saveAll();
    // Equal bytes show that loading lost nothing that saving writes.
    EXPECT_EQ(readFile(disk), saved);
}

TEST_F(SceneryWorldTest, EachObjectReadFromASituationFileMountsTheAreasAroundIt) {
    // Areas without pods: mounting only marks them.
    auto* around = new CSceneryFile(nullptr, "SCENERY\\BAY.SCF");
    // Positions are in arc seconds. The object in the file lies at 37 * 3600 + 37 * 60 + 7 =
    // 135427 north, between 133200 and 136800, and at -440550 east, between -442800 and -439200,
    // so it is inside this area.
    around->loadLowerLeft = makePosition(37 * 3600.0, -123 * 3600.0, 0);
    around->loadUpperRight = makePosition(38 * 3600.0, -122 * 3600.0, 0);
    auto* far = new CSceneryFile(nullptr, "SCENERY\\ALPS.SCF");
    // From 45 to 47 north and 6 to 10 east, nowhere near the object, so this area shows that
    // mounting goes by position and does not take in everything.
    far->loadLowerLeft = makePosition(45 * 3600.0, 6 * 3600.0, 0);
    far->loadUpperRight = makePosition(47 * 3600.0, 10 * 3600.0, 0);
    currentSceneryManager->addSceneryFile(around);
    currentSceneryManager->addSceneryFile(far);
    std::filesystem::create_directories("world");
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream("world/bay.sit", std::ios::binary)
        << "<bgno>\r\n<wobj>\r\nmobj\r\n<bgno>\r\n<geop>\r\n37 37'07.00\"N\r\n122 22'30.00\"W\r\n0\r\n"
           "<endo>\r\n<endo>\r\n";
    // Without terrain: a globe would mount the areas again round its own eye when the scene
    // hands it the visible range, and this situation has no user vehicle to put the eye there.
    CGlobe* const savedGlobe = globe;
    globe = nullptr;
    // Given by bare name; the folder "world" and the ending ".sit" are added by the loader.
    situation->loadSituationFile("bay", nullptr);
    globe = savedGlobe;
    EXPECT_TRUE(around->isMounted());
    EXPECT_FALSE(far->isMounted());
}

TEST(SceneryWorld, ModelObjectsWriteTheirModelManagersOnlyIntoSceneryFiles) {
    ScopedTempCurrentFolder here;
    CModelObject tower;
    // Nothing puts this model file into the temporary folder. The test needs only the model
    // manager, which must exist even so.
    tower.loadModel("ctower.bin", makeTag("comp"), 0, -3);
    ASSERT_NE(tower.dayModelManager(), nullptr);
    CSceneryManager manager;
    CSceneryManager* saved = currentSceneryManager;
    // Writing an object looks at the current manager, so a local one takes its place and its
    // saving flag alone decides between the two forms.
    currentSceneryManager = &manager;
    const std::string situationForm = bodyText(tower, "levl");
    manager.saving = 1;
    const std::string sceneryForm = bodyText(tower, "levl");
    manager.saving = 0;
    // Put back before the first check, so that the global never points to the local manager once
    // the test is over.
    currentSceneryManager = saved;
    EXPECT_EQ(situationForm.find("<kmmd>"), std::string::npos);
    EXPECT_EQ(situationForm.find("<mmgr>"), std::string::npos);
    // A tag that is not found gives npos, the largest value, so the minimum picks whichever tag is
    // there. It is npos only when both are missing, which the next line catches.
    const std::size_t managerAt = std::min(sceneryForm.find("<kmmd>"), sceneryForm.find("<mmgr>"));
    ASSERT_NE(managerAt, std::string::npos) << sceneryForm;
    // The order in the file matters too: the manager has to stand before the angles.
    EXPECT_LT(managerAt, sceneryForm.find("<iang>"));
}

}  // namespace

namespace {

// Sets the fields these tests need by their schema names, using the name as the key as well. No
// tile is filled in, so only the position ties a record to one.
DBRecord obstructionAt(const SPosition& at, const char* name, std::int32_t height) {
    const SDBSchema& s = obstructionSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "okey", name);
    setRecordText(s, r, "onam", name);
    setRecordDouble(s, r, "olat", at.latitude);
    setRecordDouble(s, r, "olon", at.longitude.value);
    setRecordInt(s, r, "ohgt", height);
    setRecordInt(s, r, "otyp", 1);
    return r;
}

// Collects matching objects in list order, derived types included. The situation must be running,
// and the pointers are good only while it keeps the objects.
template <typename T>
std::vector<T*> objectsOfType() {
    std::vector<T*> out;
    for (std::uint32_t i = 1; i <= situation->allObjects->count(); ++i)
        if (auto* object = dynamic_cast<T*>(situation->allObjects->at(i))) out.push_back(object);
    return out;
}

}  // namespace

// The obstruction records of a globe tile come from the database by the tile's cell key; the
// towers made for them join the situation.
TEST_F(SceneryWorldTest, ObstructionsComeByCellAndTheirTowersJoinTheSituation) {
    const SPosition here = makePosition(47.05 * 3600.0, 8.15 * 3600.0, 0.0);
    SPosition near, far;
    // Close enough to fall in the same tile as the start, while the next point is far enough off
    // to fall in another row. The two asserts below check this, so a change to the tiling shows up
    // as a wrong setup and not as a wrong search.
    near.setFromCourseDistance(here, 9000.0, 1.0);
    far.setFromCourseDistance(here, 400.0 * 6076.0, 0.0);
    const int tileX = halfGlobeTileX(here) / 2, tileZ = halfGlobeTileZ(here) / 2;
    ASSERT_EQ(halfGlobeTileZ(near) / 2, tileZ);
    ASSERT_NE(halfGlobeTileZ(far) / 2, tileZ);
    const std::string databaseFolder = folder.path() + "/database";
    std::filesystem::create_directories(databaseFolder);
    // The record that must not be found stands between the two that must, so taking the first two
    // would not pass.
    std::vector<DBRecord> records = {obstructionAt(here, "MAST A", 280), obstructionAt(far, "MAST B", 450),
                                     obstructionAt(near, "MAST C", 900)};
    ASSERT_TRUE(writeDatabase(databaseFolder, obstructionSchema(), records, 1000));

    // Needed for the tower's model further down, which is made through the registry by its tag.
    gZylInstance->registerClass(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
    CSceneryWorld& world = situationSceneryWorld();
    std::vector<unsigned char> found;
    world.obstructionRecords(tileX, tileZ, found);
    // The result is one flat run of bytes, so its size shows the number of records.
    ASSERT_EQ(found.size(), 2u * kObstructionRecordSize);
    std::vector<std::string> names;
    // Steps from record to record and reads each name as a zero-ended string starting at byte 33.
    for (std::size_t at = 0; at < found.size(); at += kObstructionRecordSize)
        names.emplace_back(reinterpret_cast<const char*>(found.data() + at + 33));
    // Sorted because only the set of records matters here, not the order in which the search
    // returns them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MAST A", "MAST C"}));

    // Starts as true, so the check below proves that the call itself sets it to false.
    bool onSurface = true;
    EXPECT_LT(world.nearestAirport(here, onSurface), 0.0);  // no airport loaded
    EXPECT_FALSE(onSurface);

    // A one-triangle display list in place of the tower art.
    const std::int32_t words[] = {20, 65536, 2, 0, 3, 0, 0, 0, 2560, 0, 0, 0, 25600, 0, 5, 3, 0, 65536, 0, 0, 0, 1, 2, 0};
    // The length is given because the words are full of zero bytes, which would end a plain string
    // early: 24 words of 4 bytes make 96. The file must be there before the tower loads it.
    folder.write("models/tp400.bin", std::string(reinterpret_cast<const char*>(words), sizeof words));
    world.addTower(here, "MAST A (ZYLVANE, LW)", "tp400.bin", 5, 1, 1);
    const std::vector<CAntennaObject*> towers = objectsOfType<CAntennaObject>();
    // One tower from one call: searching for the records above made none by itself.
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_STREQ(towers[0]->getName().text(), "MAST A (ZYLVANE, LW)");
    EXPECT_EQ(towers[0]->flashNumber(), 5);
    EXPECT_EQ(towers[0]->flashColour(), 1);
    EXPECT_EQ(towers[0]->flashType(), 1);
    EXPECT_EQ(towers[0]->gestaltBits() & (512u | 1024u), 512u | 1024u);
    // The tower must not count as scenery, the mark that the hand-placed model object in the first
    // test carries.
    EXPECT_EQ(towers[0]->gestaltBits() & gestalt::scenery, 0u);

}
