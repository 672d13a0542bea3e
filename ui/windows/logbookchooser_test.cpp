/*
 * Runs the chooser, new and edit windows against real log book files in a temporary folder. Log
 * books are made and released through CLogBookList, button presses are notices handed straight to
 * the window, and results are read from the desktop's children and from the log books. Since a
 * press can delete its window, the tests watch through a SafePtr whether it is gone. Windows still
 * open at the end of a test are closed by the fixture's destructor.
 */
#include "ui/windows/logbookchooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/sim/logbook.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/logbook.h"

namespace {

template <class Window>
std::vector<Window*> openWindows() {
    std::vector<Window*> out;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<Window*>(child)) out.push_back(window);
    return out;
}

// Walks a copy of the list, because deleting a child changes the desktop's own list during the
// loop.
void closeAll() {
    for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
}

class LogBookChooser : public ::testing::Test {
protected:
    LogBookChooser() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
    }
    // The body runs before the members are destroyed, so the windows go while the desktop still
    // exists.
    ~LogBookChooser() override { closeAll(); }
    // Gives back its reference at once, so the reference counts in the tests include no holder
    // from here.
    static void makeLogBook(const char* name, const char* title) {
        const std::string file = std::string("Log Books\\") + name + ".log";
        CLogBook* book = CLogBookList::findOrOpen(file.c_str(), true);
        book->setTitle(title);
        releaseLogBook(book);
    }
    static void press(CZylWindow& window, const char* id) {
        window.eventNotice(window.findById(makeTag(id)), kNoticeAction, 0);
    }
    static std::string titleOf(const char* file) {
        CLogBook* book = CLogBookList::findOrOpen(file, true);
        StringSB title;
        if (book) book->getTitle(title);
        releaseLogBook(book);
        // Copied into the returned string before the local title is destroyed; a log book without
        // a title gives an empty one.
        return title.text();
    }

    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
};

// In both halves openLogBookChooser deletes the chooser it made and returns null, leaving just the
// window opened in its place.
TEST_F(LogBookChooser, WithNoneTheNewWindowOpensWithOneThatLogBook) {
    EXPECT_EQ(openLogBookChooser(), nullptr);
    EXPECT_EQ(openWindows<CUINewLogBook>().size(), 1u);
    EXPECT_TRUE(openWindows<CUILogBookProxy>().empty());
    closeAll();

    makeLogBook("solo", "Solo Flights");
    EXPECT_EQ(openLogBookChooser(), nullptr);
    ASSERT_EQ(openWindows<CUILogBook>().size(), 1u);
    EXPECT_STREQ(openWindows<CUILogBook>()[0]->logBook()->fileName().text(), "Log Books\\solo.log");
    EXPECT_TRUE(openWindows<CUILogBookProxy>().empty());
}

TEST_F(LogBookChooser, OffersOnlyLogBooksAndEachItemOpensItsOwnFile) {
    makeLogBook("a", "First");
    // This file gives no title, so it gets no item, and c.log must still open as item 2.
    std::ofstream("Log Books/b.log") << "no log book here";
    makeLogBook("c", "Third");
    CUILogBookProxy* chooser = openLogBookChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileNames.count(), 2u);
    auto* popup = dynamic_cast<CPBGPopupMenu*>(chooser->findById(makeTag("menu")));
    char text[64] = {};
    // The constructor has already chosen item 1, so 'load' works without a choice by the user.
    EXPECT_EQ(popup->getSelection(text, sizeof text), 1);
    EXPECT_STREQ(text, "First");
    popup->setValue(2);
    SafePtr<CComponent> alive(chooser);
    press(*chooser, "load");
    EXPECT_FALSE(alive) << "the chooser closes";
    ASSERT_EQ(openWindows<CUILogBook>().size(), 1u);
    EXPECT_STREQ(openWindows<CUILogBook>()[0]->logBook()->fileName().text(), "Log Books\\c.log");

    // Asked again, the open one comes forward rather than a second one.
    chooser = openLogBookChooser();
    popup = dynamic_cast<CPBGPopupMenu*>(chooser->findById(makeTag("menu")));
    popup->setValue(2);
    press(*chooser, "load");
    EXPECT_EQ(openWindows<CUILogBook>().size(), 1u);
}

// Separators and colons become "_" first, then "..": "../up" passes through ".._up" to "__up". The
// title itself is stored as typed; only the file name is changed.
TEST_F(LogBookChooser, ANewLogBookStaysInItsFolderAndOpens) {
    struct Case {
        const char* title;
        const char* file;
    } const cases[] = {
        {"Weekend", "Log Books\\Weekend.log"},
        {"a\\..\\b", "Log Books\\a___b.log"},
        {"../up", "Log Books\\__up.log"},
        {"C:x", "Log Books\\C_x.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(logBookFileNameFor(c.title).text(), c.file);
        auto* window = new CUINewLogBook;
        window->setChildText(makeTag("titl"), c.title);
        window->setChildText(makeTag("pilt"), "Jo");
        window->setChildText(makeTag("what"), "Fun");
        SafePtr<CComponent> alive(window);
        press(*window, "make");
        EXPECT_FALSE(alive);
        // Holds in each round because closeAll ends the one before with an empty desktop.
        ASSERT_EQ(openWindows<CUILogBook>().size(), 1u);
        CLogBook* book = openWindows<CUILogBook>()[0]->logBook();
        EXPECT_STREQ(book->fileName().text(), c.file);
        StringSB pilot, comment;
        EXPECT_TRUE(book->getPilot(pilot));
        EXPECT_TRUE(book->getComment(comment));
        EXPECT_EQ(pilot, "Jo");
        EXPECT_EQ(comment, "Fun");
        EXPECT_EQ(titleOf(c.file), c.title) << "the title keeps its text";
        closeAll();
    }
    // A name that led one level out of "Log Books" would leave a file here, beside the two folders
    // that belong.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().filename() == "Log Books" || entry.path().filename() == "UI") << entry.path();
}

TEST_F(LogBookChooser, TitlesAreRequiredAndAnEditKeepsTheFileName) {
    auto* fresh = new CUINewLogBook;
    press(*fresh, "make");
    EXPECT_EQ(openWindows<CUINewLogBook>().size(), 1u) << "stays open";
    ASSERT_EQ(openWindows<CAlert>().size(), 1u);
    EXPECT_EQ(textOf(openWindows<CAlert>()[0]->findById(makeTag("mesg"))), "You must provide a title for this log book.");
    // Also removes the first alert, so that the alert at index 0 further down is the one from the
    // edit window.
    closeAll();

    makeLogBook("trips", "Trips");
    // The test's own reference is the one that remains at the end; titleOf takes one and gives it
    // back.
    CLogBook* book = CLogBookList::findOrOpen("Log Books\\trips.log", true);
    auto* edit = new CUIEditLogBook(book);
    EXPECT_EQ(textOf(edit->findById(makeTag("titl"))), "Trips");
    edit->setChildText(makeTag("titl"), "");
    press(*edit, "save");
    EXPECT_EQ(textOf(openWindows<CAlert>()[0]->findById(makeTag("mesg"))), "You must give this log book a title.");
    // The refused save returned before deleting the window, so edit is still valid and can be
    // filled in again.
    edit->setChildText(makeTag("titl"), "Holiday Trips");
    edit->setChildText(makeTag("pilt"), "Sam");
    SafePtr<CComponent> alive(edit);
    press(*edit, "save");
    EXPECT_FALSE(alive);
    EXPECT_EQ(titleOf("Log Books\\trips.log"), "Holiday Trips");
    EXPECT_FALSE(std::filesystem::exists("Log Books/Holiday Trips.log"));
    EXPECT_EQ(book->referenceCount(), 1) << "the window let go of its reference";
    releaseLogBook(book);
}

TEST_F(LogBookChooser, TheLogBookWindowsOptionsOpenTheEditAndNewWindows) {
    makeLogBook("mine", "Mine");
    CUILogBook* window = openLogBookWindow("Log Books\\mine.log");
    auto* options = dynamic_cast<CPBGPopupMenu*>(window->findById(makeTag("optn")));
    // Items are chosen by their tag as a number, not by their position in the menu.
    options->getMenu()->chooseItem(static_cast<std::int32_t>(makeTag("edit")));
    ASSERT_EQ(openWindows<CUIEditLogBook>().size(), 1u);
    EXPECT_EQ(textOf(openWindows<CUIEditLogBook>()[0]->findById(makeTag("titl"))), "Mine");
    options->getMenu()->chooseItem(static_cast<std::int32_t>(makeTag("nwlb")));
    EXPECT_EQ(openWindows<CUINewLogBook>().size(), 1u);
}

}  // namespace
