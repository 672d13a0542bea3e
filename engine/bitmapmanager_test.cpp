/*
 * Runs the manager on small picture files written to a temporary art folder, checking that
 * repeated requests give back the same pointer and that the lists grow by one for each file.
 */
#include "engine/bitmapmanager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(PackedBitmapManager, LoadsEachPictureOnceWhateverTheCaseOfItsName) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    pbmfiles::writePbm("art/needle.pbm", pbmfiles::solid(3, 5, 1));
    pbmfiles::writePbm("art/other.pbm", pbmfiles::solid(2, 2, 1));
    pbmfiles::writePbg("art/knob.pbg", {pbmfiles::solid(2, 2, 1), pbmfiles::solid(2, 2, 2)});
    // The manager's destructor sets the global to null, so the earlier value is kept here and put
    // back at the end.
    CPackedBitmapManager* previous = packedBitmapManager;
    {
        CPackedBitmapManager manager;
        packedBitmapManager = &manager;
        CPackedBitmap* needle = manager.getBitmap("needle.pbm");
        ASSERT_NE(needle, nullptr);
        EXPECT_EQ(needle->height, 5);
        EXPECT_EQ(manager.getBitmap("NEEDLE.PBM"), needle);
        EXPECT_NE(manager.getBitmap("other.pbm"), needle);
        CPackedBitmapSet* knob = manager.getBitmapSet("knob.pbg");
        EXPECT_EQ(knob->count, 2);
        EXPECT_EQ(manager.getBitmapSet("Knob.PBG"), knob);
        EXPECT_EQ(manager.bitmaps.count(), 2u);
        EXPECT_EQ(manager.sets.count(), 1u);
    }
    EXPECT_EQ(packedBitmapManager, nullptr);  // the manager that went took the global with it
    packedBitmapManager = previous;
}

TEST(PackedBitmapManager, ANameLongerThanAPicturesOwnNameFieldIsStillLoadedOnce) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    // This makes 74 characters. The second request is matched on the index's full key, so whatever
    // the set's own name field could hold has no bearing on it.
    const std::string name = std::string(70, 'n') + ".pbg";
    pbmfiles::writePbg("art/" + name, {pbmfiles::solid(2, 2, 1)});
    CPackedBitmapManager manager;
    CPackedBitmapSet* first = manager.getBitmapSet(name.c_str());
    EXPECT_EQ(manager.getBitmapSet(name.c_str()), first);
    EXPECT_EQ(manager.sets.count(), 1u);
}

}  // namespace
