/*
 * Tests the scenario window and its file reader on small files written to a working folder. The
 * fixture supplies the window's template, five scenarios and the situation files for four of them.
 * The tests then pick categories and rows and compare the menu, table and description. Where
 * loading matters, a recording situation takes the place of the running one, so the calls made and
 * the resulting time can be checked.
 */
#include "ui/windows/zylnow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/qeltime.h"
#include "core/base/stream.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/recording_situation.h"

namespace {

struct SScenario {
    const char* path;
    const char* name;
    const char* category;  // none: the tag is left out
    const char* situationFile;
};

// Writes each tag on a line of its own with its value on the next. Description and picture are
// made from the name: Loop gets "About Loop" and "Adventures\Loop.pbm".
void writeScenario(const SScenario& s) {
    std::filesystem::path file(s.path);
    // An ofstream does not create folders, so the parent has to be there first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "<bgno>\n<name>\n" << s.name << "\n";
    if (s.category) out << "<cate>\n" << s.category << "\n";
    out << "<sitf>\n" << s.situationFile << "\n<desc>\nAbout " << s.name << "\n<pict>\nAdventures\\" << s.name
        << ".pbm\n<endo>\n";
}

// Writes a tagged object with nothing in it; the tests need the file to exist, not its content.
void touch(const char* path) {
    std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<bgno>\n<endo>\n";
}

class ScenarioPicker : public ::testing::Test {
protected:
    ScenarioPicker() {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "zylnow.win",
                                   "UI/Templates/zylnow.win");
        // Listed by path: the file names give the order, letter case counting.
        for (const SScenario& s : {SScenario{"Adventures/Loop.sce", "Loop", "Airshow", "loop.sit"},
                                   SScenario{"Adventures/Circuit.sce", "Circuit", "Training", "circuit.sit"},
                                   SScenario{"Adventures/free.sce", "Free", nullptr, "free.sit"},
                                   SScenario{"Adventures/hover.sce", "Hover", "Training", "hover"},
                                   SScenario{"Adventures/zgone.sce", "Gone", "Training", "gone.sit"}})
            writeScenario(s);
        // There is no gone.sit, which makes Gone the scenario with a missing file. The scenario
        // Hover names its file without an extension and is still expected to find hover.sit.
        for (const char* file : {"world/loop.sit", "world/circuit.sit", "world/free.sit", "world/hover.sit"})
            touch(file);
    }
    static CPBGPopupMenu* categories(CUIZylNow& window) {
        return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("cats")));
    }
    static std::vector<std::string> menuItems(CUIZylNow& window) {
        std::vector<std::string> items;
        CComponentMenu* menu = categories(window)->getMenu();
        // itemAt counts from 0, and its null past the last item ends the loop.
        for (int i = 0; CComponentMenu::SItem* item = menu->itemAt(i); ++i) items.emplace_back(item->text.get());
        return items;
    }
    static std::vector<std::string> rows(CUIZylNow& window) {
        auto* list = dynamic_cast<CTableList*>(window.findById(makeTag("list")));
        std::vector<std::string> out;
        for (int r = 0; r < list->rowCount(); ++r) out.emplace_back(list->getCellText(r, 0));
        return out;
    }
    // The row counts within the chosen category, since setting the menu's value refills the table
    // first. The list's notice is then sent by hand so that the description and picture follow the
    // row.
    static void choose(CUIZylNow& window, std::int32_t category, int row) {
        categories(window)->setValue(category);
        auto* list = dynamic_cast<CTableList*>(window.findById(makeTag("list")));
        list->selectRow(row, false, false);
        window.eventNotice(list, kNoticeSelect, 0);
    }

    // Members are built before the constructor's body runs, so the relative paths written there
    // land in this folder. Both members outlive the windows that the tests create.
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
};

TEST_F(ScenarioPicker, CategoriesInFirstUseOrderAndRowsOfTheChosenOne) {
    CUIZylNow window;
    ASSERT_EQ(window.scenarios.count(), 5u);
    // Capitals sort before small letters, which gives Circuit, Loop, free, hover, zgone.
    EXPECT_STREQ(window.scenarios.at(1)->file.text(), "Adventures\\Circuit.sce");
    // The last item is empty because free.sce has no category tag.
    EXPECT_EQ(menuItems(window), (std::vector<std::string>{"<All Scenarios>", "Training", "Airshow", ""}));
    EXPECT_EQ(rows(window), (std::vector<std::string>{"Circuit", "Loop", "Free", "Hover", "Gone"}));
    EXPECT_EQ(textOf(window.findById(makeTag("desc"))), "About Circuit") << "row 0 selected";
    choose(window, 1, 1);
    EXPECT_EQ(rows(window), (std::vector<std::string>{"Circuit", "Hover", "Gone"}));
    ASSERT_NE(window.selectedScenario(), nullptr);
    EXPECT_EQ(window.selectedScenario()->name, "Hover") << "the second of the category";
    EXPECT_EQ(textOf(window.findById(makeTag("desc"))), "About Hover");
    // Category 2 is Airshow, which has Loop as its one scenario.
    choose(window, 2, 0);
    EXPECT_EQ(rows(window), (std::vector<std::string>{"Loop"}));
}

TEST_F(ScenarioPicker, LoadsTheChosenSituationOnTodaysDateAtItsOwnTimeOfDay) {
    ScopedRecordingSituation running;
    // Created with new because a successful load deletes the window.
    auto* window = new CUIZylNow;
    choose(*window, 1, 1);
    // Goes null when the window is deleted, so the check below touches no freed memory.
    SafePtr<CComponent> alive(window);
    window->eventNotice(window->findById(makeTag("load")), kNoticeAction, 0);
    EXPECT_FALSE(alive) << "the window is done";
    // The order counts too: the world is reset before the situation is loaded.
    EXPECT_EQ(running.world().calls, (std::vector<std::string>{"reset 1", "load world\\hover.sit"}));
    CQelTime today;
    today.setNow();
    int month = 0, day = 0, year = 0, todayMonth = 0, todayDay = 0, todayYear = 0, hours = 0, minutes = 0, seconds = 0;
    running.world().situationTime.getDate(month, day, year);
    today.getDate(todayMonth, todayDay, todayYear);
    running.world().situationTime.getTime(hours, minutes, seconds);
    // Packs each date into one number, year 2024, month 3, day 5 as 20240305, so one comparison
    // covers all three parts.
    EXPECT_EQ(year * 10000 + month * 100 + day, todayYear * 10000 + todayMonth * 100 + todayDay);
    // 17:45 packs to 1745: the load replaces the date and leaves this time of day alone.
    EXPECT_EQ(hours * 100 + minutes, 1745);
}

TEST_F(ScenarioPicker, AMissingOrOutsideSituationFileLoadsNothing) {
    // The path zz.sce sorts after zgone.sce, so its new category comes after Training 1, Airshow 2
    // and the empty one 3, and gets id 4.
    writeScenario({"Adventures/zz.sce", "Escape", "Sneaky", "..\\..\\outside.sit"});
    ScopedRecordingSituation running;
    // May live on the stack because neither load gets as far as deleting the window.
    CUIZylNow window;
    for (std::int32_t category : {4, 1}) {
        // Gone is the third Training scenario after Circuit and Hover, hence row 2; Escape is
        // alone in its category, hence row 0.
        choose(window, category, category == 1 ? 2 : 0);
        const char* expected = category == 1 ? "Gone" : "Escape";
        ASSERT_NE(window.selectedScenario(), nullptr);
        EXPECT_EQ(window.selectedScenario()->name, expected);
        window.loadSelected();
        // No calls at all means that the world was not even reset.
        EXPECT_TRUE(running.world().calls.empty()) << expected;
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(ScenarioInfo, ReadsItsTagsAndLeavesMissingOnesEmpty) {
    // The unknown tag xtra stands before pict to show that it is skipped with its value and
    // reading goes on. The tags cate and desc are left out.
    const std::string text =
        "<bgno>\n<name>\nLoop\n<sitf>\nloop.sit\n<xtra>\n7\n<pict>\nAdventures\\loop.pbm\n<endo>\n";
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    SScenarioInfo info;
    info.readFrom(stream, 1);
    EXPECT_EQ(info.name, "Loop");
    EXPECT_EQ(info.category, "");
    EXPECT_EQ(info.situationFile, "loop.sit");
    EXPECT_EQ(info.description, "");
    EXPECT_EQ(info.picture, "Adventures\\loop.pbm");
}

}  // namespace
