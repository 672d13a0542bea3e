/*
 * Drives the open and save dialogs without a user: a name is typed with setText, and a button
 * press or row choice is the notice handed straight to eventNotice. The dialog tests run in a
 * temporary current folder that holds copies of the two window templates, so the folders they name
 * are relative to it. Results are read back through resultId, getChosenPath and the alert found on
 * the desktop. The last test checks the string order by itself and needs none of this.
 */
#include "ui/toolkit/filedialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Creates the parent folders first, because opening an ofstream does not make them. A bare file
// name has no parent path and skips that step.
void touch(const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

template <class T>
int openCount() {
    int n = 0;
    for (CComponent* child : desktop->children()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

// File dialogs are passed over, because a refused dialog is still on the desktop and must not be
// taken for the alert. Without an alert the text is empty, which the cases below use to mean that
// the choice was accepted.
std::string alertText() {
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child); alert && !dynamic_cast<CFileDialog*>(child))
            return textOf(alert->findById(makeTag("mesg")));
    return {};
}

class FileDialog : public ::testing::Test {
protected:
    // The members are built before this body runs, so the relative paths here already lie in the
    // temporary folder. The templates must be in place before a test builds its dialog.
    FileDialog() {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "OpenFile.win",
                                   "UI/Templates/OpenFile.win");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "alert.win",
                                   "UI/Templates/alert.win");
    }
    static CTableList* listOf(CFileDialog& dialog) {
        return dynamic_cast<CTableList*>(dialog.findById(makeTag("list")));
    }
    static std::vector<std::string> rowsOf(CFileDialog& dialog) {
        std::vector<std::string> rows;
        CTableList* list = listOf(dialog);
        // Table rows count from 0, unlike the string lists, which count from 1. A missing list
        // component gives no rows rather than a crash.
        for (int r = 0; list && r < list->rowCount(); ++r) rows.emplace_back(list->getCellText(r, 0));
        return rows;
    }
    // Types the name and presses the accepting button; the chosen path, empty on a refusal.
    static std::string accept(CFileDialog& dialog, const char* name) {
        dialog.findById(makeTag("name"))->setText(name);
        dialog.eventNotice(dialog.findById(makeTag("butn")), kNoticeAction, 0);
        StringSB path;
        dialog.getChosenPath(path);
        return path.text();
    }

    // The order of these members matters: the current folder needs the path of the temporary one,
    // and destruction in reverse order leaves that folder before it is removed.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedDesktop screen_{640, 480};
};

// The expected rows include alert.win and OpenFile.win, which the fixture copied into the same
// folder. Names are sorted within one extension and the groups follow the extension list, so
// B2.PBM comes after OpenFile.win; c.txt matches neither extension. The typed "panel" takes the
// first extension with the case it was given, hence panel.WIN.
TEST_F(FileDialog, ListsTheFolderByExtensionGroupsAndCompletesATypedName) {
    for (const char* file : {"UI/Templates/b.win", "UI/Templates/A.WIN", "UI/Templates/c.txt", "UI/Templates/x.pbm",
                             "UI/Templates/B2.PBM"})
        touch(file);
    // Declared before the dialog, so that it is destroyed after it: the dialog refers to these
    // strings.
    StringList extensions;
    extensions.append(new StringSB("WIN"));
    extensions.append(new StringSB(".pbm"));
    COpenFile dialog(nullptr, &extensions, nullptr, "UI\\Templates\\", false, true, false);
    EXPECT_EQ(textOf(&dialog), "Open File");
    EXPECT_EQ(textOf(dialog.findById(makeTag("butn"))), "Open");
    ASSERT_EQ(dialog.pathParts.count(), 2u);
    EXPECT_STREQ(dialog.pathParts.at(2)->text(), "Templates");
    EXPECT_EQ(rowsOf(dialog), (std::vector<std::string>{"A.WIN", "alert.win", "b.win", "OpenFile.win", "B2.PBM",
                                                        "x.pbm"}));
    EXPECT_EQ(accept(dialog, "panel"), "UI\\Templates\\panel.WIN");
}

TEST_F(FileDialog, ANameKeepsItsOwnExtensionAndARowGivesItsNameWhenNoneIsTyped) {
    touch("Saved Simulations/flight.SIT");
    struct Case {
        const char* typed;
        bool selectRow;
        const char* path;
    } const cases[] = {
        {"flight", false, "Saved Simulations\\flight.SIT"},
        {"flight.bak", false, "Saved Simulations\\flight.bak"},
        {"", true, "Saved Simulations\\flight.SIT"},
        {"new", false, "Saved Simulations\\new.SIT"},  // a save needs no existing file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CSaveFile dialog(nullptr, ".SIT", nullptr, "Saved Simulations\\", false, true, false);
        EXPECT_EQ(textOf(dialog.findById(makeTag("butn"))), "Save");
        // Only the row is selected and no notice is sent, so the name field stays empty and the
        // path has to come from the selected row.
        if (c.selectRow) listOf(dialog)->selectRow(0, false, false);
        EXPECT_EQ(accept(dialog, c.typed), c.path);
        EXPECT_EQ(dialog.resultId, makeTag("butn"));
    }
}

TEST_F(FileDialog, RefusesAnEmptyNameANameOutsideItsFolderAndAMissingFileItMustFind) {
    touch("Saved Simulations/here.SIT");
    struct Case {
        const char* typed;
        bool mustExist;
        const char* alert;
    } const cases[] = {
        {"", false, "You must specify a valid filename."},
        {"..\\outside", false, "You must specify a valid filename."},
        {"sub/file", false, "You must specify a valid filename."},
        {"gone", true, "You must specify an existing file."},
        {"here", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // On the heap, so that the test can play the owner and delete the dialog after checking
        // that it is still on the desktop.
        auto* dialog = new COpenFile(nullptr, "SIT", nullptr, "Saved Simulations\\", false, true, c.mustExist);
        const std::string path = accept(*dialog, c.typed);
        EXPECT_EQ(alertText(), c.alert);
        EXPECT_EQ(dialog->resultId, c.alert[0] ? 0u : makeTag("butn"));
        EXPECT_EQ(path.empty(), c.alert[0] != 0);
        EXPECT_TRUE(desktop->hasChild(dialog)) << "the owner deletes it";
        delete dialog;
        // Alerts left by a refusal must go, or alertText would find the old one in the next case.
        // The loop walks a copy of the children, since deleting a child may change the desktop's
        // own list.
        for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
    }
}

TEST_F(FileDialog, PickingARowFillsTheNameAndActivatingItAccepts) {
    touch("Saved Simulations/one.SIT");
    touch("Saved Simulations/two.SIT");
    COpenFile dialog(nullptr, ".SIT", nullptr, "Saved Simulations\\", false, true, true);
    CTableList* list = listOf(dialog);
    // Row 1 is the second in sorted order, two.SIT. The select notice copies its name into the
    // field, and the action notice on the list then has the same result as the accepting button.
    list->selectRow(1, false, false);
    dialog.eventNotice(list, kNoticeSelect, 0);
    EXPECT_EQ(textOf(dialog.findById(makeTag("name"))), "two.SIT");
    dialog.eventNotice(list, kNoticeAction, 0);
    EXPECT_EQ(dialog.resultId, makeTag("butn"));
    StringSB path;
    dialog.getChosenPath(path);
    EXPECT_STREQ(path.text(), "Saved Simulations\\two.SIT");
}

TEST_F(FileDialog, ACancelledDialogChoosesNothingAndAMissingFolderListsNothing) {
    // The initial name is there to show that cancelling gives an empty path even when a name is
    // already filled in.
    COpenFile dialog(nullptr, ".SIT", "typed", "Nowhere\\", false, true, false);
    EXPECT_TRUE(rowsOf(dialog).empty());
    dialog.eventNotice(dialog.findById(makeTag("canc")), kNoticeAction, 0);
    EXPECT_EQ(dialog.resultId, makeTag("canc"));
    StringSB path;
    dialog.getChosenPath(path);
    EXPECT_STREQ(path.text(), "");
    // With createFolder set, building the dialog is enough to make the folder; nothing has to be
    // accepted.
    CSaveFile made(nullptr, ".SIT", nullptr, "Made\\", true, true, false);
    EXPECT_TRUE(std::filesystem::is_directory("Made"));
}

TEST(SortStringsFilter, OrdersWithoutRegardToCase) {
    CSortStringsFilter filter;
    StringSB a("alpha"), b("BETA"), c("Alpha");
    EXPECT_LT(filter.compare(&a, &b), 0);
    EXPECT_GT(filter.compare(&b, &a), 0);
    EXPECT_EQ(filter.compare(&a, &c), 0);
}

}  // namespace
