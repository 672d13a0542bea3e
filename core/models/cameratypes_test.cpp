// The shared runway models; missing files hold nothing.
#include "core/models/cameratypes.h"

#include <gtest/gtest.h>

#include "core/models/globalmodels.h"
#include "core/models/modelmanager.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(RunwayModels, LoadsTheNumberedModelsWhileTheyExist) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    // The manager is global, so models left by another test have to go first.
    deleteGlobalModels();
    loadRunwayModels("Models");
    ASSERT_NE(globalModelManager, nullptr);
    EXPECT_EQ(globalModelManager->modelCount(), 0u);

    // One byte of content is enough to be counted, and the lower-case folder is found although the
    // call asks for "Models".
    folder.write("models/rwy0.bin", "x");
    folder.write("models/rwy1.bin", "x");
    folder.write("models/rwy3.bin", "x");  // after a gap: not loaded
    loadRunwayModels("Models");
    // rwy0 and rwy1 count; the missing rwy2 ends the loading.
    EXPECT_EQ(globalModelManager->modelCount(), 2u);
    deleteGlobalModels();
    EXPECT_EQ(globalModelManager, nullptr);
}

}  // namespace
