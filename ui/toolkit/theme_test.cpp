#include "ui/toolkit/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

void writeTheme(const char* path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ThemeTest : public ::testing::Test {
protected:
    ThemeTest() { themeManager = nullptr; }
    ~ThemeTest() override {
        unloadThemes();
        themeManager = previous_;
        windowLayoutStyle = layout_;
        std::filesystem::remove_all("UI/Themes");
        std::filesystem::remove_all("Themes");
    }
    int layout_ = windowLayoutStyle;
    CThemeManager* previous_ = themeManager;
};

TEST_F(ThemeTest, ReadsWidgetsColoursSizesBitmapsAndOptions) {
    const std::string text =
        "THEMENAME Plain grey\r\n"
        "// THEMEID nope\r\n"
        "THEMEID defa\r\n"
        "WINDOWLAYOUT WIN32\r\n"
        "GLOBALOPT 7\r\n"
        "WIDGET List\r\n"
        "COLOR TEXT 10 20 30 0\r\n"
        "COLOR TEXT 11 21 31\r\n"
        "SIZE GRIP 12 13 whatever\r\n"
        "BITMAP BACK list_back.pbm\r\n"
        "BITMAP BACK list_other.pbm\r\n"
        "DONT_DRAW_BORDER\r\n"
        "WIDGETEND\r\n"
        "LATEOPT yes\r\n"
        "THEMEFILE dark UI\\Themes\\dark.sch Dark\r\n"
        "THEMEFILE 12345 x.sch Numbered\r\n"
        "END\r\n"
        "WIDGET After\r\n";
    CThemeManager themes;
    themes.loadText(text.data(), text.size(), "plain.sch", 1);
    ASSERT_EQ(themes.themes.size(), 1u);
    const auto& entry = *themes.themes.front();
    EXPECT_EQ(entry.id, makeTag("defa")) << "the file's id replaces the provisional one";
    EXPECT_EQ(entry.displayName, "Plain grey");
    EXPECT_EQ(windowLayoutStyle, 2);
    ASSERT_EQ(entry.widgets.size(), 1u) << "nothing after END";
    const CWidgetData* list = themes.findWidget(makeTag("defa"), "List");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->findColour("TEXT"), nullptr);
    EXPECT_EQ(list->findColour("TEXT")->r, 11) << "the newest entry of a name";
    EXPECT_EQ(list->findColour("TEXT")->fourth, 0);
    ASSERT_NE(list->findSize("GRIP"), nullptr);
    EXPECT_EQ(list->findSize("GRIP")->height, 13);
    ASSERT_NE(list->findBitmap("BACK"), nullptr);
    EXPECT_EQ(*list->findBitmap("BACK"), "list_other.pbm");
    ASSERT_NE(list->getOption("DONT_DRAW_BORDER"), nullptr);
    ASSERT_NE(themes.getOption("GLOBALOPT"), nullptr);
    EXPECT_EQ(*themes.getOption("GLOBALOPT"), "7");
    EXPECT_NE(themes.getOption("LATEOPT"), nullptr) << "after WIDGETEND options are the manager's";
    ASSERT_EQ(themes.altFiles.size(), 2u);
    EXPECT_EQ(themes.altFiles[0].themeId, 12345u);
    EXPECT_EQ(themes.altFiles[1].themeId, makeTag("dark"));
    EXPECT_EQ(themes.altFiles[1].displayName, "Dark");
}

TEST_F(ThemeTest, IncludesLoadIntoTheirThemeAndStopWhereFilesNameEachOther) {
    writeTheme("UI/Themes/a.sch",
               "THEMEID defa\nWIDGET List\nCOLOR HILITE 1 2 3 0\nWIDGETEND\nINCLUDE UI\\Themes\\b.inc\n");
    writeTheme("UI/Themes/b.inc", "WIDGET Button\nCOLOR BACK 4 5 6 0\nWIDGETEND\nINCLUDE UI\\Themes\\a.sch\n");
    CThemeManager themes;
    EXPECT_TRUE(themes.load("UI\\Themes\\a.sch", makeTag("defa")));
    EXPECT_NE(themes.findWidget(makeTag("defa"), "Button"), nullptr);
    EXPECT_NE(themes.findWidget(makeTag("defa"), "List"), nullptr);
    EXPECT_FALSE(themes.load("UI\\Themes\\missing.sch", makeTag("none")));
}

TEST_F(ThemeTest, AListTakesTheDefaultThemesColoursAndKeepsItsOwnWithoutOne) {
    struct Case {
        const char* file;
        SColour text, hilite;
    };
    const Case cases[] = {
        {nullptr, SColour{0, 0, 0}, SColour{0, 0, 255}},
        {"THEMEID defa\nWIDGET List\nCOLOR TEXT 10 20 30 0\nCOLOR HILITE 300 -4 128 0\n", SColour{10, 20, 30},
         SColour{255, 0, 128}},
        {"THEMEID othr\nWIDGET List\nCOLOR TEXT 10 20 30 0\n", SColour{0, 0, 0}, SColour{0, 0, 255}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("UI/Themes");
        if (c.file) writeTheme("UI/Themes/look.sch", c.file);
        loadThemes();
        ScopedDesktop screen(320, 200);
        CZylList list(nullptr);
        EXPECT_EQ(list.textColour, c.text) << (c.file ? c.file : "no theme");
        EXPECT_EQ(list.highlightColour, c.hilite) << (c.file ? c.file : "no theme");
        EXPECT_EQ(list.selectedTextColour, (SColour{255, 255, 255}));
        unloadThemes();
    }
}

TEST_F(ThemeTest, StartUpFindsThemesInBothFolders) {
    writeTheme("UI/Themes/one.SCH", "WIDGET A\n");
    writeTheme("UI/Themes/skip.txt", "WIDGET X\n");
    writeTheme("Themes/two.sch", "THEMEID defa\nWIDGET B\n");
    loadThemes();
    ASSERT_NE(themeManager, nullptr);
    EXPECT_EQ(themeManager->themes.size(), 2u);
    EXPECT_NE(themeManager->findWidget(makeTag("defa"), "B"), nullptr);
    EXPECT_NE(themeManager->findWidget(1, "A"), nullptr) << "the first file found takes id 1";
}

}  // namespace
