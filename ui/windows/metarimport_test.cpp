/*
 * Tests the METAR import dialog by pressing its controls by id and then looking at what reached
 * the weather. The fixture writes two stations and two report files, one station to a file, so the
 * station that has a report tells which file was loaded. Tests that let the dialog close itself
 * create it on the heap and watch it through a SafePtr; the others keep it on the stack or delete
 * it themselves. The last test calls importMetarFile directly, with paths the file dialog's answer
 * could hold and some it should refuse.
 */
#include "ui/windows/metarimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/net/netstate.h"
#include "core/net/network.h"
#include "core/weather/observation.h"
#include "core/weather/testing/station_files.h"
#include "core/weather/weather.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/mpmotd.h"
#include "ui/windows/testing/dialog_controls.h"
#include "ui/windows/testing/plan_window.h"

namespace {

class MetarImportTest : public PlanWindowTest {
protected:
    // The tag the base fixture is given is the dialog's own window id.
    MetarImportTest() : PlanWindowTest("metr") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        ASSERT_TRUE(stationtesting::writeStationFiles(
            std::filesystem::current_path().string(),
            {{"XZVA", 169380.0, 29340.0, 1480.0}, {"XZKR", 167580.0, 26820.0, 2130.0}}));
        // Both files use the lower-case folder with a forward slash, while the dialog gives the
        // program's form, METAR\ridge.txt.
        write("metar/ridge.txt", "2002/12/15 18:53\nXZKR 151853Z 09008KT 02/M01\n");
        write("metar/valley.txt", "2002/12/15 19:53\nXZVA 151953Z 24012KT 4SM OVC015 07/03\n");
    }
    void TearDown() override {
        for (CComponent* child : desktop->children()) delete child;
        CNetwork::resetState();
        PlanWindowTest::TearDown();
    }
    static void write(const char* path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static void press(CComponent& window, const char* id) { dialogtesting::press(window, id); }
    static std::string text(CContainer& window, const char* id) { return dialogtesting::childText(window, id); }
    static bool enabled(CComponent& window, const char* id) { return dialogtesting::childEnabled(window, id); }
    // The file dialog answered with a name typed into it.
    static void pick(CUIImportMETAR& window, const char* name) {
        press(window, "slct");
        CFileDialog* dialog = window.fileDialog;
        // A fatal assertion in a helper returns from the helper alone, so a test that calls pick
        // goes on after a failure here.
        ASSERT_NE(dialog, nullptr);
        dialog->setChildText(makeTag("name"), name);
        press(*dialog, "butn");
    }
    // An answered file dialog stays on the desktop until the next idle, so the count falls only
    // after idle has run.
    static int fileDialogs() {
        int count = 0;
        for (CComponent* child : desktop->children()) count += dynamic_cast<CFileDialog*>(child) ? 1 : 0;
        return count;
    }
    // Being in the tree is not enough: the observation must also have its status known, which is
    // what a replacing load takes away.
    static bool reported(const char* station) {
        const CWeatherObservation* o = weather->observationTree.findById(station);
        return o && o->statusKnown;
    }
};

TEST_F(MetarImportTest, OpensWithNoFileAndTicksReplaceOnTheFirstIdle) {
    CUIImportMETAR window;
    EXPECT_EQ(window.id, makeTag("metr"));
    EXPECT_EQ(text(window, "file"), "No file selected");
    EXPECT_FALSE(enabled(window, "butn"));
    EXPECT_EQ(window.getChildValue(makeTag("cler")), 0);
    window.idle();
    EXPECT_EQ(window.getChildValue(makeTag("cler")), 1);
    // Stands for a user clearing the box; the second idle must respect that choice.
    window.setChildValue(makeTag("cler"), 0);
    window.idle();
    EXPECT_EQ(window.getChildValue(makeTag("cler")), 0) << "only the first idle ticks it";

    // Choosing a file makes the reports' folder when there is none.
    std::filesystem::remove_all("metar");
    press(window, "slct");
    EXPECT_TRUE(std::filesystem::is_directory("METAR"));
    ASSERT_NE(window.fileDialog.get(), nullptr);
}

TEST_F(MetarImportTest, TheDownloadButtonWaitsForTheMasterConfiguration) {
    // On the heap because the press on 'popm' deletes the window. SafePtr turns null at that
    // moment, while the raw pointer would dangle.
    auto* window = new CUIImportMETAR;
    SafePtr<CComponent> alive(window);
    for (int state : {-1, 0, 1, 2}) {
        netState.internetState = state;
        // The button's state is worked out in idle, so each change of the network state needs one
        // before the check.
        window->idle();
        EXPECT_FALSE(enabled(*window, "popm")) << state;
    }
    netState.internetState = 3;
    window->idle();
    EXPECT_TRUE(enabled(*window, "popm"));
    press(*window, "popm");
    EXPECT_FALSE(alive) << "the dialog gives way to the download window";
    auto* download = dynamic_cast<CMetarDownloadTestWindow*>(desktop->findById(makeTag("mtdn")));
    ASSERT_NE(download, nullptr);

    // A second time the open download window comes to the front; no other is made.
    window = new CUIImportMETAR;
    // Puts the new dialog above the download window left open by the first half, so the press
    // starts from a covered window.
    desktop->bringToFront(window);
    window->idle();
    press(*window, "popm");
    int count = 0;
    for (CComponent* child : desktop->children()) count += dynamic_cast<CMetarDownloadTestWindow*>(child) ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(MetarImportTest, ChoosingTwiceRaisesOneFileDialogAndCancellingKeepsThePath) {
    CUIImportMETAR window;
    window.idle();
    pick(window, "ridge.txt");
    EXPECT_EQ(window.fileDialog.get(), nullptr);
    EXPECT_EQ(std::string(window.path.text()), "METAR\\ridge.txt");
    EXPECT_EQ(text(window, "file"), "METAR\\ridge.txt");
    EXPECT_TRUE(enabled(window, "butn"));
    EXPECT_EQ(window.resultId, 0u) << "choosing a file does not end the dialog";
    window.idle();  // the answered dialog goes
    EXPECT_EQ(fileDialogs(), 0);

    press(window, "slct");
    CFileDialog* first = window.fileDialog;
    ASSERT_NE(first, nullptr);
    // The second press finds a dialog already open and must hand back the same one, not leave the
    // first without an owner.
    press(window, "slct");
    EXPECT_EQ(window.fileDialog.get(), first);
    EXPECT_EQ(fileDialogs(), 1);
    press(*first, "canc");
    EXPECT_EQ(window.fileDialog.get(), nullptr);
    EXPECT_EQ(std::string(window.path.text()), "METAR\\ridge.txt");
    EXPECT_TRUE(enabled(window, "butn"));
    window.idle();
    EXPECT_EQ(fileDialogs(), 0);
}

TEST_F(MetarImportTest, ImportAddsReportsUnlessReplaceIsTicked) {
    ASSERT_TRUE(weather->loadObservations("metar\\ridge.txt", false));
    ASSERT_TRUE(reported("XZKR"));
    // The order matters: the pass with 0 leaves XZKR reported, and that is the report the pass
    // with 1 must then remove.
    for (int replace : {0, 1}) {
        auto* window = new CUIImportMETAR;
        window->idle();
        // Set after idle, because the first idle ticks the box and would overwrite a 0 set
        // earlier.
        window->setChildValue(makeTag("cler"), replace);
        pick(*window, "valley.txt");
        SafePtr<CComponent> alive(window);
        press(*window, "butn");
        EXPECT_FALSE(alive);
        EXPECT_TRUE(reported("XZVA")) << replace;
        EXPECT_EQ(reported("XZKR"), replace == 0) << "replacing resets the other reports";
    }
    // Closing any other way loads nothing.
    ASSERT_TRUE(weather->loadObservations("metar\\ridge.txt", true));
    auto* window = new CUIImportMETAR;
    window->idle();
    pick(*window, "valley.txt");
    delete window;
    // The replacing load of ridge.txt just above cleared the XZVA report left by the loop, so one
    // found here could only come from deleting the window.
    EXPECT_FALSE(reported("XZVA"));
}

// The file dialog's folder popup reaches the whole program folder, and a file can go before the
// dialog closes: only a readable file in "METAR" is loaded, and anything else changes nothing.
TEST_F(MetarImportTest, OnlyAReadableFileInTheReportsFolderIsLoaded) {
    write("system/valley.txt", "2002/12/15 19:53\nXZVA 151953Z 24012KT 4SM OVC015 07/03\n");
    // A folder with a file's name: the path exists and lies in the right place, but cannot be read
    // as a report.
    std::filesystem::create_directories("metar/folder.txt");
    ASSERT_TRUE(weather->loadObservations("metar\\ridge.txt", false));
    for (const char* path : {"system\\valley.txt", "METAR\\missing.txt", "METAR\\folder.txt", "METAR\\..\\system\\valley.txt",
                             "/etc/hostname", ""}) {
        // Asking to replace makes the check strict: if the observations were reset before the path
        // and file were checked, XZKR would be lost.
        EXPECT_FALSE(importMetarFile(path, true)) << path;
        EXPECT_TRUE(reported("XZKR")) << path << ": nothing was reset";
        EXPECT_FALSE(reported("XZVA")) << path;
    }
    // The same text as the refused copy in the system folder, so it was the place and not the
    // content that was refused.
    EXPECT_TRUE(importMetarFile("METAR\\valley.txt", false));
    EXPECT_TRUE(reported("XZVA"));
}

}  // namespace
