// The scenery editor in the program's default flight: 'sedt' holds the world and hands the
// user's seat to the editor's marker, read from the program's "world\editobj.svh" with its
// cameras; 'sedt' again gives the trainer back, free.
#include <gtest/gtest.h>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "app/situationseams.h"
#include "app/testing/program_data_testing.h"
#include "app/windowseams.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/editobject.h"
#include "core/sim/situation.h"
#include "core/terrain/scenerydetail.h"
#include "editor/actionwindow.h"
#include "editor/sceneryeditor.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Sends 'sedt' twice in the default flight and checks both sides of the switch: user object,
// trainer's holder, detail level and action window. The fixture installs parts, registrations and
// seams before the situation starts, and takes the situation down before the seams and parts go.
// The second test adds a desktop for the window to stand on.
class SceneryEditorFlight : public ::testing::Test {
protected:
    void SetUp() override {
        copyProgramFolders({"world", "models", "art"});
        placeStarCatalogue();
        installVehicleParts();
        installRegistrations();
        installWindowSeams();
        installSituationSeams();
        // Saved before the situation starts, so TearDown restores the level from outside the test,
        // whatever the flight or the editor sets.
        previousDetail_ = sceneryDetailLevel;
        startSituation();
        ASSERT_NE(situation, nullptr);
        flyDefaultSituation();
    }
    void TearDown() override {
        // The situation stops while its seams and parts are still installed; they then come off in
        // reverse order.
        stopSituation();
        removeSituationSeams();
        removeWindowSeams();
        removeVehicleParts();
        setSceneryDetailLevel(previousDetail_);
    }

    // Declared first, so it is built before the other members and SetUp's copying, and destroyed
    // last.
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_{true};
    ScopedControlState controlState_;
    CControlEventManager controlEvents_;
    int previousDetail_ = 0;
};

TEST_F(SceneryEditorFlight, TheKeyHoldsTheWorldForTheMarkerAndGivesTheTrainerBack) {
    CWorldObject* trainer = situation->getUserVehicle();
    ASSERT_NE(trainer, nullptr);
    // A level other than the editor's 5, so that 3 to 5 and back to 3 proves both the raise and
    // the restoring.
    setSceneryDetailLevel(3);

    EXPECT_EQ(controlEvents_.sendKeyId("sedt"), 1);
    ASSERT_TRUE(situation->isSceneryEditorActive());
    CEditObject* marker = getEditedObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(gCurrentObject, marker);
    EXPECT_NE(marker->testGestalt(gestalt::hasCameras), 0u);
    EXPECT_NE(trainer->getHolder(), nullptr);
    EXPECT_EQ(sceneryDetailLevel, 5);
    EXPECT_TRUE(situation->containsObject(marker));

    EXPECT_EQ(controlEvents_.sendKeyId("sedt"), 1);
    EXPECT_FALSE(situation->isSceneryEditorActive());
    EXPECT_EQ(gCurrentObject, trainer);
    // A holder left here would return the user's seat with the trainer still held.
    EXPECT_EQ(trainer->getHolder(), nullptr);
    EXPECT_EQ(sceneryDetailLevel, 3);
    EXPECT_FALSE(situation->containsObject(marker));
}

TEST_F(SceneryEditorFlight, TheActionWindowShowsWhileTheKeyKeepsTheEditorOn) {
    ScopedDesktop screen(800, 600);
    // Absent beforehand, so the window found next is the key's doing.
    ASSERT_EQ(gSEActionWindow, nullptr);
    EXPECT_EQ(controlEvents_.sendKeyId("sedt"), 1);
    ASSERT_NE(gSEActionWindow, nullptr);
    EXPECT_TRUE(gSEActionWindow->isVisible());
    EXPECT_EQ(controlEvents_.sendKeyId("sedt"), 1);
    EXPECT_FALSE(situation->isSceneryEditorActive());
    EXPECT_EQ(gSEActionWindow, nullptr);
}

}  // namespace
