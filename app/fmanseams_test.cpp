// The aircraft files the pod file manager packs, from the program's own trainer.
#include "app/fmanseams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <string>
#include <vector>

#include "app/partmakers.h"
#include "app/terrainseams.h"
#include "app/testing/program_data_testing.h"
#include "shape/filemanager.h"
#include "core/sim/sceneryworld.h"
#include "core/terrain/coastslicing.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/terrainworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// The part makers go in before the base fixture sets up and come out after it has torn down, so
// they are there for the whole life of the situation flown in between.
class AircraftFiles : public ProgramDataFlight {
protected:
    AircraftFiles() : ProgramDataFlight({"world", "models", "art", "database", "UI"}) {}
    void SetUp() override {
        installVehicleParts();
        ProgramDataFlight::SetUp();
        flyDefaultSituation();
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
    }
};

bool holds(const std::vector<std::string>& files, const std::string& name) {
    return std::any_of(files.begin(), files.end(), [&](std::string f) {
        for (char& c : f) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return f.find(name) != std::string::npos;
    });
}

TEST_F(AircraftFiles, TheTrainerListsItsDescriptionAndModelFiles) {
    std::vector<std::string> files;
    ASSERT_TRUE(listAircraftFiles("world\\zylhawk.nfo", files));
    EXPECT_TRUE(holds(files, "ZYLHAWK.NFO"));
    EXPECT_TRUE(holds(files, "ZYLHAWK.AMP"));
    std::vector<std::string> none;
    // The failure returns before the first name is appended, so the list stays empty.
    EXPECT_FALSE(listAircraftFiles("world\\missing.nfo", none));
    EXPECT_TRUE(none.empty());
}

// What the coastline jobs show reaches the file manager's own screens.
class CCoastJobRecorder : public CFileManagerScreens {
public:
    void showMessage(const char* text) override { shown.push_back(std::string("message ") + text); }
    void openPercentageWindow(const char* title) override { shown.push_back(std::string("open ") + title); }
    void closeWindow() override { shown.emplace_back("close"); }
    std::vector<std::string> shown;
};

TEST(CoastJobScreens, TheTileTypeJobShowsItsWindowAndCountThroughTheFileManager) {
    CCoastJobRecorder recorder;
    // The recorder is a local, so the earlier screens must be put back before the test ends, or
    // the file manager would keep a dangling pointer.
    CFileManagerScreens* previousScreens = setFileManagerScreens(&recorder);
    {
        const ScopedSeam<CTerrainWorld> world(setTerrainWorld, &programTerrainWorld());
        // Both corners are the same tile and both count as inside the range: one window opens, for
        // tile 3,4.
        updateTileTypesFromCoastlines(3, 4, 3, 4);  // no shoreline there: nothing to change
    }
    setFileManagerScreens(previousScreens);
    // The order matters too: the window closes before the message with the count appears.
    const std::vector<std::string> expected = {"open Processing GlobeTile 3,4...", "close",
                                               "message 0 changes were made to the tile type database."};
    EXPECT_EQ(recorder.shown, expected);
}

// A model object's static file is listed; a vehicle in the same file is not, and the
// manager holds nothing afterwards.
TEST_F(AircraftFiles, ASceneryFileListsTheFilesOfItsModelObjectsButNotOfItsVehicles) {
    std::filesystem::create_directories("data/d003004");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the listing reads it. The gvew entry between the two mobj entries is the vehicle.
    std::ofstream("data/d003004/scenerya.s01", std::ios::binary)
        << "<bgno>\r\n"
           "<wobj>\r\nmobj\r\n<bgno>\r\n<stat>\r\ntower.sim\r\n<endo>\r\n"
           "<wobj>\r\ngvew\r\n<bgno>\r\n<stat>\r\ntruck.sim\r\n<endo>\r\n"
           "<wobj>\r\nmobj\r\n<bgno>\r\n<stat>\r\nhangar.sim\r\n<endo>\r\n"
           "<endo>\r\n";
    const ScopedSeam<CSceneryWorld> world(setSceneryWorld, &situationSceneryWorld());  // as start-up does
    std::vector<std::string> files;
    // The file was created in lower case with forward slashes; asking in capitals with backslashes
    // also shows that the load finds it by either spelling.
    listSceneryModelFiles("DATA\\D003004\\SCENERYA.S01", files);
    // The names come in file order with the world folder put in front, tower.sim as
    // world\tower.sim, and truck.sim is left out.
    EXPECT_EQ(files, (std::vector<std::string>{"world\\tower.sim", "world\\hangar.sim"}));
    ASSERT_NE(currentSceneryManager, nullptr);
    EXPECT_EQ(currentSceneryManager->loadedCount(), 0);
    std::vector<std::string> none;
    // A file that cannot be found loads no objects, so the walk has nothing to visit and the list
    // stays empty.
    listSceneryModelFiles("DATA\\D003004\\MISSING.S01", none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
