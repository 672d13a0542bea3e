// What the camera family and the shared models read at start; missing files hold nothing.
#include "core/models/cameratypes.h"

#include <gtest/gtest.h>

#include "core/models/globalmodels.h"
#include "core/models/modelmanager.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(CameraTypes, CountsTheTopLevelObjectsOfTheFile) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    CCameraTypes types;
    types.load("Data", "cameras.txt");
    EXPECT_EQ(types.count(), 0u);

    folder.write("data/cameras.txt",
                 "<bgno>\r\n<type>\r\nspot\r\n\t<bgno>\r\n\t<nest>\r\n\t1\r\n\t<endo>\r\n<endo>\r\n<bgno>\r\n<type>"
                 "\r\nflyb\r\n<endo>\r\n");
    types.load("Data", "cameras.txt");
    EXPECT_EQ(types.count(), 2u);
}

TEST(RunwayModels, LoadsTheNumberedModelsWhileTheyExist) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    deleteGlobalModels();
    loadRunwayModels("Models");
    ASSERT_NE(globalModelManager, nullptr);
    EXPECT_EQ(globalModelManager->modelCount(), 0u);

    folder.write("models/rwy0.bin", "x");
    folder.write("models/rwy1.bin", "x");
    folder.write("models/rwy3.bin", "x");  // after a gap: not loaded
    loadRunwayModels("Models");
    EXPECT_EQ(globalModelManager->modelCount(), 2u);
    deleteGlobalModels();
    EXPECT_EQ(globalModelManager, nullptr);
}

}  // namespace
