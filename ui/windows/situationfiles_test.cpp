/*
 * Drives both dialogs without a user: a name is put in the field, the button's notice is sent by
 * hand and one idle pass lets the dialog act. A recording situation takes the place of a running
 * one, so the checks compare the calls it received, in order, and not any loaded or saved
 * contents.
 */
#include "ui/windows/situationfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/recording_situation.h"

namespace {

class SituationFiles : public ::testing::Test {
protected:
    SituationFiles() {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::create_directories("Saved Simulations");
        for (const char* name : {"OpenFile.win", "alert.win"})
            std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / name,
                                       std::string("UI/Templates/") + name);
        std::ofstream("Saved Simulations/Rotor.SIT") << "<bgno>\n<endo>\n";
    }
    // Types the name, presses the button of that id and runs one idle pass; true when the
    // dialog is gone after it.
    static bool run(CFileDialog* dialog, const char* name, const char* button) {
        // The idle pass may delete the dialog, so its life is watched through a SafePtr, which
        // turns null with the object.
        SafePtr<CComponent> alive(dialog);
        dialog->findById(makeTag("name"))->setText(name);
        dialog->eventNotice(dialog->findById(makeTag(button)), kNoticeAction, 0);
        if (alive) dialog->idle();
        return !alive;
    }

    // Members are built before the constructor's body runs, so the relative paths written there
    // already land in the temporary folder.
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{640, 480};
    ScopedRecordingSituation running_;
};

TEST_F(SituationFiles, TheLoadReplacesTheSituationAndTheSaveWritesIt) {
    auto* load = new CLoadSituation;
    EXPECT_EQ(textOf(load), "Open File");
    EXPECT_TRUE(run(load, "rotor", "butn")) << "deleted after its end";
    // The typed "rotor" gains the folder and ".SIT"; further down "flight.bak" keeps the extension
    // it was typed with.
    EXPECT_EQ(running_.world().calls,
              (std::vector<std::string>{"reset 1", "load Saved Simulations\\rotor.SIT"}));
    running_.world().calls.clear();
    EXPECT_TRUE(run(new CSaveSituation, "flight", "butn"));
    EXPECT_TRUE(run(new CSaveSituation, "flight.bak", "butn"));
    EXPECT_EQ(running_.world().calls, (std::vector<std::string>{"save Saved Simulations\\flight.SIT",
                                                                "save Saved Simulations\\flight.bak"}));
}

TEST_F(SituationFiles, ACancelledOrRefusedDialogChangesNothing) {
    EXPECT_TRUE(run(new CLoadSituation, "rotor", "canc"));
    EXPECT_TRUE(run(new CSaveSituation, "rotor", "canc"));
    auto* refused = new CSaveSituation;
    EXPECT_FALSE(run(refused, "..\\world\\default", "butn")) << "stays open for another name";
    EXPECT_TRUE(running_.world().calls.empty());
    // The refused dialog has not deleted itself, so the test must.
    delete refused;
}

}  // namespace
