/*
 * Drives the theme chooser through its own list and popup and checks what reaches the theme
 * manager. The fixture works in a temporary folder holding the window templates and puts a
 * recording manager in the global themeManager, so a test can see which file was asked for without
 * any colours changing. One test swaps in a real manager to see the colours change.
 */
#include "ui/windows/themechooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/theme.h"
#include "ui/windows/testing/source_data.h"

namespace {

// Records the files it is asked to load instead of reading them.
class RecordingThemes : public CThemeManager {
public:
    bool loadThemeFile(const SAltFile* file) override {
        loaded.push_back(file ? file->fileName : "(none)");
        return true;
    }
    std::vector<std::string> loaded;
};

class ThemeChooser : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the templates land in the temporary
    // folder and previous_ has saved the manager that is replaced here.
    ThemeChooser() {
        copySourceData({"UI"});
        themeManager = &themes_;
    }
    ~ThemeChooser() override {
        // Walks a copy, since deleting windows can change the desktop's own list. The windows go
        // while the test's manager is still in place.
        for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
        themeManager = previous_;
    }
    static CTableList& listOf(CUIThemeManager& w) { return *dynamic_cast<CTableList*>(w.findById(makeTag("list"))); }
    static CPBGPopupMenu& filesOf(CUIThemeManager& w) {
        return *dynamic_cast<CPBGPopupMenu*>(w.findById(makeTag("altf")));
    }
    // Gives each item as "text@id", so one comparison checks the texts, their order and the ids.
    // It stops at the first place without an item, and a missing menu gives an empty result.
    static std::vector<std::string> fileItems(CUIThemeManager& w) {
        std::vector<std::string> out;
        CComponentMenu* menu = filesOf(w).getMenu();
        for (int i = 0; menu && menu->itemAt(i); ++i)
            out.push_back(menu->itemAt(i)->text.get() + std::string("@") + std::to_string(menu->itemAt(i)->id));
        return out;
    }

    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
    CThemeManager* previous_ = themeManager;
    RecordingThemes themes_;
};

TEST_F(ThemeChooser, ListsThemesAndOffersOnlyTheSelectedThemesFiles) {
    themes_.load("UI\\Themes\\default.sch", makeTag("defa"));  // named, with two files
    themes_.themes.emplace_back();
    themes_.themes.back().id = makeTag("dark");
    themes_.themes.back().fileName = "UI\\Themes\\dark.sch";  // no name: its file stands in
    themes_.addThemeFile(makeTag("dark"), "UI\\Themes\\night.sch", "Night");

    auto* chooser = new CUIThemeManager;
    CTableList& list = listOf(*chooser);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_STREQ(list.getCellText(0, 0), "Zylvane Default");
    EXPECT_STREQ(list.getCellText(1, 0), "UI\\Themes\\dark.sch");
    EXPECT_EQ(list.selectedRow(0), 0) << "the first theme is selected at once";
    EXPECT_EQ(fileItems(*chooser), (std::vector<std::string>{"Dusk@1", "Classic@2"}));
    EXPECT_TRUE(filesOf(*chooser).enabled);

    list.selectRow(1, false, false);
    EXPECT_EQ(fileItems(*chooser), (std::vector<std::string>{"Night@1"})) << "the other theme's files replace them";
    EXPECT_TRUE(themes_.loaded.empty()) << "selecting a theme loads nothing";

    // The argument is the item's id, not a place from 0: id 1 is Night, the first file of the
    // second theme.
    filesOf(*chooser).getMenu()->chooseItem(1);
    EXPECT_EQ(themes_.loaded, (std::vector<std::string>{"UI\\Themes\\night.sch"}));
    list.selectRow(0, false, false);
    // The same id 1 now means Dusk, because the popup was refilled for the first theme.
    filesOf(*chooser).getMenu()->chooseItem(1);
    EXPECT_EQ(themes_.loaded.back(), "UI\\Themes\\Default\\Dusk.sch");
}

TEST_F(ThemeChooser, BeforeASelectionTheFilePopupIsEmptyAndDisabled) {
    // No theme at all: nothing selects a row, so nothing fills the popup.
    auto* chooser = new CUIThemeManager;
    EXPECT_EQ(listOf(*chooser).rowCount(), 0);
    EXPECT_TRUE(fileItems(*chooser).empty());
    EXPECT_FALSE(filesOf(*chooser).enabled);
    // A selection that finds no row empties and disables the popup again.
    themes_.load("UI\\Themes\\default.sch", makeTag("defa"));
    // The list is filled in the constructor alone, so the themes just loaded need a new chooser to
    // appear.
    delete chooser;
    chooser = new CUIThemeManager;
    ASSERT_FALSE(fileItems(*chooser).empty());
    // Row -1 is refused by the lookup, which comes after the popup has been emptied, so the old
    // files do not linger.
    listOf(*chooser).selectRow(-1, false, false);
    EXPECT_TRUE(fileItems(*chooser).empty());
    EXPECT_FALSE(filesOf(*chooser).enabled);
}

TEST_F(ThemeChooser, ChoosingAFileAppliesItsColours) {
    // The real manager: the sample theme's files change the look they name.
    CThemeManager real;
    themeManager = &real;
    real.load("UI\\Themes\\default.sch", makeTag("defa"));
    auto* chooser = new CUIThemeManager;
    SColour back{};
    ASSERT_TRUE(themeColour("Window", "BACK", back));
    EXPECT_EQ(back.r, 206);
    // Red of the window's BACK colour tells the files apart: 206 at first, 96 with Dusk, 206 again
    // with Classic.
    filesOf(*chooser).getMenu()->chooseItem(1);  // Dusk
    ASSERT_TRUE(themeColour("Window", "BACK", back));
    EXPECT_EQ(back.r, 96);
    filesOf(*chooser).getMenu()->chooseItem(2);  // Classic
    ASSERT_TRUE(themeColour("Window", "BACK", back));
    EXPECT_EQ(back.r, 206);
    // The chooser goes before the local manager does, and the fixture's manager is back before the
    // fixture is torn down.
    delete chooser;
    themeManager = &themes_;
}

TEST_F(ThemeChooser, TheMenuShowsTheOneWindowAndDoneHidesIt) {
    CUIThemeManager* first = showThemeManager();
    EXPECT_EQ(CUIThemeManager::instance, first);
    // A window made later than the chooser, so that showing the chooser again has something to be
    // brought in front of.
    auto* other = new CZylWindow(static_cast<const char*>(nullptr));
    first->eventNotice(first->findById(makeTag("done")), kNoticeAction, 0);
    EXPECT_FALSE(first->visible);
    EXPECT_EQ(showThemeManager(), first);
    EXPECT_TRUE(first->visible);
    const std::vector<CComponent*> order = desktop->children();  // front first; menus lie before windows
    // Gives a component's index in the front-first order, so a smaller number is nearer the front.
    const auto place = [&](CComponent* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    EXPECT_LT(place(first), place(other)) << "brought in front of the later window";
    delete other;
    delete first;
    EXPECT_EQ(CUIThemeManager::instance, nullptr);
}

}  // namespace
