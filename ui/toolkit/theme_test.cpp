/*
 * Writes small theme files into the working folder, loads them and checks the entries, widgets,
 * colours, sizes, options and bitmap pieces that result. Most cases go through the fixture's own
 * manager: the text is written to disk, read by load, then looked up by theme id and widget name.
 * The others call loadThemes and so work on the global manager, as a running program would. The
 * fixture keeps the two apart by saving the globals before a test and putting them back after it.
 * Files are written with forward slashes but named with backslashes when loaded, so every load
 * also passes through the file lookup.
 */
#include "ui/toolkit/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/testing/pbm_files.h"
#include "support/filelookup.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Binary mode keeps "\r\n" and "\n" exactly as the test spells them, which matters because the
// reader is tested with both. The stream is a temporary, so it is flushed and closed by the end of
// the statement and a load right after it sees the whole file.
void writeTheme(const char* path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Theme files change globals as well as the manager: a WINDOWLAYOUT line writes windowLayoutStyle
// even when the manager is a local one. That is why the fixture saves and restores it along with
// the manager pointer.
class ThemeTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so previous_ already holds the old pointer when
    // the global is cleared.
    ThemeTest() { themeManager = nullptr; }
    // The order matters: unloadThemes must act on what the test itself loaded, so it runs before
    // the earlier pointer comes back. Both folders are relative to the working directory and are
    // deleted whole, so the tests have to run where nothing else is kept under those names.
    ~ThemeTest() override {
        unloadThemes();
        themeManager = previous_;
        windowLayoutStyle = layout_;
        std::filesystem::remove_all("UI");
        std::filesystem::remove_all("Themes");
    }
    // Loads the text as "UI\Themes\t.sch" into a manager of the test's own.
    CThemeManager::SThemeEntry& read(const std::string& text, std::uint32_t id = 1) {
        writeTheme("UI/Themes/t.sch", text);
        EXPECT_TRUE(themes_.load("UI\\Themes\\t.sch", id));
        // Entries are kept newest first, so the front one is this file's as long as nothing it
        // includes has made an entry later. The test with an include of an unnumbered file
        // therefore ignores this result and looks its entries up by id.
        return themes_.themes.front();
    }
    // Needs the id the theme has after loading: once a THEMEID line is read, the provisional id
    // passed to read no longer finds it.
    CWidgetData* widgetOf(const char* name, std::uint32_t id) {
        return themes_.findWidget(name, themes_.findTheme(id));
    }

    CThemeManager themes_;
    int layout_ = windowLayoutStyle;
    CThemeManager* previous_ = themeManager;
};

// One file that passes through each state of the reader: manager level, inside a widget block,
// back at manager level, and past END. The file is loaded as id 1, which its THEMEID line then
// replaces.
TEST_F(ThemeTest, ReadsWidgetsColoursSizesAndOptions) {
    const CThemeManager::SThemeEntry& entry = read(
        "THEMENAME Plain grey\r\n"
        "// THEMEID nope\r\n"
        "\r\n"
        "THEMEID defa\r\n"
        "WINDOWLAYOUT WIN32\r\n"
        "GLOBALOPT 7\r\n"
        "WIDGET List\r\n"
        "COLOR TEXT 10 20 30 5\r\n"
        "SIZE GRIP 12 13 whatever\r\n"
        "DONT_DRAW_BORDER\r\n"
        "WIDGETEND\r\n"
        "LATEOPT yes\r\n"
        "END\r\n"
        "WIDGET After\r\n");
    EXPECT_EQ(entry.id, makeTag("defa")) << "the file's id replaces the provisional one";
    EXPECT_EQ(entry.displayName, "Plain grey");
    EXPECT_EQ(entry.fileName, "UI\\Themes\\t.sch");
    EXPECT_EQ(windowLayoutStyle, 2);
    ASSERT_EQ(entry.widgets.size(), 1u) << "nothing after END";
    const CWidgetData* list = widgetOf("List", makeTag("defa"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->themeId, makeTag("defa"));
    const CWidgetData::SColourEntry* text = list->findColour("TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((std::vector<int>{text->r, text->g, text->b, text->fourth}), (std::vector<int>{10, 20, 30, 5}));
    ASSERT_NE(list->findSize("GRIP"), nullptr);
    EXPECT_EQ(list->findSize("GRIP")->height, 13);
    const std::string* value = nullptr;
    // The two results are separate: true says the key is there, and the null pointer says it has
    // no value. A caller that only tests the pointer would take this option for a missing one.
    EXPECT_TRUE(list->getOption("DONT_DRAW_BORDER", &value));
    EXPECT_EQ(value, nullptr) << "an option without a value";
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_TRUE(themes_.getOption("GLOBALOPT", &value));
    EXPECT_EQ(*value, "7");
    EXPECT_TRUE(themes_.getOption("LATEOPT", &value)) << "after WIDGETEND options are the manager's";
    EXPECT_FALSE(themes_.getOption("lateopt", &value)) << "keys compare exactly";
    EXPECT_FALSE(themes_.getOption(nullptr, &value));
}

TEST_F(ThemeTest, ColourAndSizeLinesReadTheirNumbersInTurn) {
    struct Case {
        const char* line;
        const char* name;
        std::vector<int> values;  // r g b fourth, or width height
    };
    // Missing numbers stay 0 and surplus ones are ignored. The first word that is no number ends
    // the reading, so "1 x 3 4" gives 1 0 0 0 and not 1 0 3 4. Tabs, runs of blanks and signs are
    // accepted, and a number too large for an int becomes 2147483647 without stopping the one
    // after it. Long names are cut to 15 characters for colours (A to O) and 31 for sizes (26
    // letters and 5 digits); the rest of the name is skipped and not read as a number.
    const Case cases[] = {
        {"COLOR BACK 1 2 3", "BACK", {1, 2, 3, 0}},
        {"COLOR BACK 1 2 3 4 5", "BACK", {1, 2, 3, 4}},
        {"COLOR BACK 1 x 3 4", "BACK", {1, 0, 0, 0}},
        {"COLOR BACK\t-7   +8 99999999999 1", "BACK", {-7, 8, 2147483647, 1}},
        {"COLOR ABCDEFGHIJKLMNOPQRS 9 9 9 9", "ABCDEFGHIJKLMNO", {9, 9, 9, 9}},
        {"SIZE GRIP 12 13", "GRIP", {12, 13}},
        {"SIZE GRIP 12 13 14 15", "GRIP", {12, 13}},
        {"SIZE GRIP 5", "GRIP", {5, 0}},
        {"SIZE ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 1 2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", {1, 2}},
    };
    for (const Case& c : cases) {
        // A fresh widget for each line, so the null name used below can only find the entry this
        // line made.
        CWidgetData data("W", 0);
        const std::string line = c.line;
        // Splits at the first blank only, as keyword and value; the later blanks and the tab stay
        // in the value for setOption to take apart.
        const std::size_t space = line.find(' ');
        data.setOption(line.substr(0, space).c_str(), line.substr(space + 1).c_str());
        std::vector<int> got;
        if (const CWidgetData::SColourEntry* e = data.findColour(nullptr)) {
            got = {e->r, e->g, e->b, e->fourth};
            EXPECT_EQ(e->name, c.name) << c.line;
        } else if (const CWidgetData::SSizeEntry* s = data.findSize(nullptr)) {
            got = {s->width, s->height};
            EXPECT_EQ(s->name, c.name) << c.line;
        }
        // When a line made neither entry, got is still empty and the comparison fails here.
        EXPECT_EQ(got, c.values) << c.line;
    }
}

// Keywords in the wrong case are not rejected: they end up as options, of the widget inside a
// block and of the manager outside one. A misspelt line in a theme therefore loads without any
// sign of failure.
TEST_F(ThemeTest, KeywordsAreCaseSensitive) {
    read("themeid xxxx\nTHEMEID abcd\nWIDGET W\ncolor BACK 1 2 3\nbitmap BACK none.PBM\nCOLOR BACK 4 5 6\n");
    const CWidgetData* w = widgetOf("W", makeTag("abcd"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->colours.size(), 1u);
    EXPECT_EQ(w->findColour("BACK")->r, 4);
    EXPECT_TRUE(w->bitmaps.empty());
    // A null second argument asks only whether the key exists.
    EXPECT_TRUE(w->getOption("color", nullptr)) << "an unknown keyword is an option";
    EXPECT_TRUE(w->getOption("bitmap", nullptr));
    EXPECT_TRUE(themes_.getOption("themeid", nullptr));
    EXPECT_EQ(widgetOf("w", makeTag("abcd")), nullptr) << "widget names compare exactly";
}

TEST_F(ThemeTest, ListsKeepTheNewestFirstAndListANameOnce) {
    read(
        "THEMEID defa\n"
        "WIDGET W\nCOLOR A 1 0 0\nCOLOR B 2 0 0\nSIZE S 1 1\nOPT one\nWIDGETEND\n"
        "WIDGET V\nWIDGETEND\n"
        "WIDGET W\nCOLOR A 3 0 0\nSIZE S 2 2\nSIZE T 3 3\nOPT two\nEMPTY\n");
    CThemeManager::SThemeEntry* entry = themes_.findTheme(makeTag("defa"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->widgets.size(), 2u) << "a second block of a name adds to its widget";
    // V was made after W, and the second W block adds to the existing widget without moving it to
    // the front.
    EXPECT_EQ(entry->widgets.front().name, "V");
    const CWidgetData* w = widgetOf("W", makeTag("defa"));
    EXPECT_EQ(w->findColour("A")->r, 3) << "the newest colour of a name is found first";
    // A colour set again counts as the newest. Had A only been changed in its old place, B would
    // be first and this would give 2.
    EXPECT_EQ(w->findColour(nullptr)->r, 3);

    CWidgetData::SColourList colours;
    w->listColours(colours);
    // A was given twice but is listed once, with its latest value: A (3), then B (2).
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0]->r, 3);
    EXPECT_EQ(colours[1]->name, "B");
    CWidgetData::SSizeList sizes;
    w->listSizes(sizes);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0]->name, "T");
    EXPECT_EQ(sizes[1]->width, 2);

    COptions::SOptionList options;
    w->listOptions(options);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]->key, "EMPTY");
    EXPECT_FALSE(options[0]->value.has_value());
    // Unlike a colour, an option set again keeps its place, so EMPTY, added later, stays ahead of
    // OPT.
    EXPECT_EQ(options[1]->value, "two") << "setting an option again replaces its value";

    CThemeManager::SWidgetList widgets;
    themes_.listWidgets(widgets, makeTag("defa"));
    // Lists into the same vector on purpose: a second pass must add nothing, so the count stays 2.
    themes_.listWidgets(widgets, makeTag("defa"));
    EXPECT_EQ(widgets.size(), 2u);
}

// The characters fill the id from the high byte down and missing ones are zero: "ab" gives 0x61,
// 0x62, 0, 0, that is 0x61620000. Longer text is cut after four, so "abcdef" and "abcd" name the
// same theme.
TEST_F(ThemeTest, ThemeIdsOfFourCharactersOrFewerAreTagsPaddedWithZeros) {
    struct Case {
        const char* text;
        std::uint32_t id;
    };
    const Case cases[] = {
        {"defa", makeTag("defa")}, {"abcdef", makeTag("abcd")}, {"abc", 0x61626300u},
        {"ab", 0x61620000u},       {"a", 0x61000000u},          {"", 0u},
    };
    for (const Case& c : cases) {
        // A manager for each case, so the front entry is the one this file made.
        CThemeManager themes;
        writeTheme("UI/Themes/id.sch", std::string("THEMEID ") + c.text + "\n");
        ASSERT_TRUE(themes.load("UI\\Themes\\id.sch", 1));
        EXPECT_EQ(themes.themes.front().id, c.id) << "THEMEID \"" << c.text << "\"";
    }
}

TEST_F(ThemeTest, AlternativeThemeFilesAreRegisteredOnceEach) {
    read(
        "THEMEID defa\n"
        "THEMEFILE dark UI\\Themes\\dark.sch Dark\n"
        "THEMEFILE abc a.sch Three\n"
        "THEMEFILE ab b.sch Two\n"
        "THEMEFILE 12345 c.sch Numbered\n"
        "THEMEFILE defa d.sch Default\n");
    CThemeManager::SAltFilesList files;
    themes_.listThemeFiles(files, CThemeManager::kAnyTheme);
    ASSERT_EQ(files.size(), 5u) << "the last line, ended by a newline, counts once";
    // Newest first, so the reverse of the file's order. An id written in digits is taken as a
    // number: "12345" becomes 12345 and not the tag "1234".
    const std::uint32_t ids[] = {makeTag("defa"), 12345u, 0x61620000u, 0x61626300u, makeTag("dark")};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(files[i]->themeId, ids[i]) << files[i]->fileName;
    EXPECT_EQ(files[4]->displayName, "Dark");
    EXPECT_EQ(files[4]->fileName, "UI\\Themes\\dark.sch");

    files.clear();
    themes_.listThemeFiles(files, makeTag("defa"));
    ASSERT_EQ(files.size(), 1u);
    CThemeManager::SThemeList withFiles;
    themes_.listThemes(withFiles, true);
    EXPECT_EQ(withFiles.size(), 1u) << "the theme defa has a file";
    // Registering a file makes no theme entry, while the failed load below does make one. Of the
    // two themes then listed, only defa has a file, and the file for "none" has no theme, so the
    // filtered count stays 1.
    themes_.addThemeFile(makeTag("none"), "x.sch", "X");
    themes_.load("UI\\Themes\\absent.sch", CThemeManager::kAnyTheme);
    CThemeManager::SThemeList all;
    themes_.listThemes(all, false);
    EXPECT_EQ(all.size(), 2u);
    // Listing only appends, so without this an entry from the first call would still be counted.
    withFiles.clear();
    themes_.listThemes(withFiles, true);
    EXPECT_EQ(withFiles.size(), 1u);
}

// a.sch includes b.inc, which includes a.sch again while it is still being read, so the second
// reading is skipped and the load ends with success. The included widgets join the theme of the
// file that includes them.
TEST_F(ThemeTest, IncludesLoadIntoTheirThemeAndStopWhereFilesNameEachOther) {
    writeTheme("UI/Themes/a.sch",
               "THEMEID defa\nWIDGET List\nCOLOR HILITE 1 2 3 0\nWIDGETEND\nINCLUDE UI\\Themes\\b.inc\n");
    writeTheme("UI/Themes/b.inc", "WIDGET Button\nCOLOR BACK 4 5 6 0\nWIDGETEND\nINCLUDE UI\\Themes\\a.sch\n");
    EXPECT_TRUE(themes_.load("UI\\Themes\\a.sch", makeTag("defa")));
    EXPECT_EQ(themes_.themes.size(), 1u);
    EXPECT_NE(widgetOf("Button", makeTag("defa")), nullptr);
    EXPECT_NE(widgetOf("List", makeTag("defa")), nullptr);
    EXPECT_FALSE(themes_.load("UI\\Themes\\missing.sch", makeTag("none")));
    ASSERT_NE(themes_.findTheme(makeTag("none")), nullptr) << "the entry stays, empty";
    EXPECT_TRUE(themes_.findTheme(makeTag("none"))->widgets.empty());
}

// The outer file still has the id '----' when the include is reached, and loading under '----'
// makes a new entry each time. THEMEID then renames only the outer entry, so Inner stays behind
// under '----'. A THEMEID line placed before the include would keep both together.
TEST_F(ThemeTest, AnIncludeBeforeAnyIdInAnUnnumberedFileMakesAnEntryOfItsOwn) {
    writeTheme("UI/Themes/inner.inc", "WIDGET Inner\n");
    read("INCLUDE UI\\Themes\\inner.inc\nTHEMEID outr\nWIDGET Outer\n", CThemeManager::kAnyTheme);
    ASSERT_EQ(themes_.themes.size(), 2u);
    EXPECT_NE(widgetOf("Outer", makeTag("outr")), nullptr);
    EXPECT_EQ(widgetOf("Inner", makeTag("outr")), nullptr);
    EXPECT_NE(widgetOf("Inner", CThemeManager::kAnyTheme), nullptr);
}

// Each widget carries a copy of the theme id, so a THEMEID line has to update the widgets already
// read and not just the entry.
TEST_F(ThemeTest, WidgetsReadBeforeTheIdBelongToTheFilesTheme) {
    read("WIDGET Early\nWIDGETEND\nTHEMEID late\n", 7);
    const CWidgetData* early = widgetOf("Early", makeTag("late"));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->themeId, makeTag("late"));
}

TEST_F(ThemeTest, BitmapLinesLoadTheirPiecesOnceByName) {
    pbmfiles::writePbm("UI/Themes/art/one.PBM", pbmfiles::solid(3, 2, 7));
    pbmfiles::writePbm("UI/Themes/art/two.pbm", pbmfiles::solid(5, 4, 8));
    pbmfiles::writePbg("UI/Themes/art/set.PbG", {pbmfiles::solid(2, 2, 1), pbmfiles::solid(2, 2, 2)});
    read(
        "WIDGET W\n"
        "BITMAP BACK UI\\Themes\\art\\one.PBM\n"
        "BITMAP TOP UI\\Themes\\art\\set.PbG\n"
        "BITMAP BACK UI\\Themes\\art\\two.pbm\n"
        "BITMAP LEFT\n");
    CWidgetData* w = widgetOf("W", 1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->bitmaps.size(), 2u) << "a piece named again is reloaded; one without a file is ignored";
    const CWidgetData::SBitmapEntry* back = w->findBitmap("BACK");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->frames.count, 1);
    // Width 5 comes from two.pbm, the later line; one.PBM had width 3. A single frame shows that
    // the new bitmap replaced the old one and was not added to it.
    EXPECT_EQ(back->frames.frames[0].width, 5);
    const CWidgetData::SBitmapEntry* top = w->findBitmap("TOP");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->frames.count, 2) << "a .PBG file is a set of frames";
    // The entry that top points to goes away here, so top must not be used after this line.
    EXPECT_TRUE(w->removeBitmap(w->findBitmap("TOP")));
    EXPECT_EQ(w->findBitmap("TOP"), nullptr);
    EXPECT_EQ(w->bitmaps.size(), 1u);
}

// Only the theme with the id defa counts: the same TEXT line under othr leaves the list's own
// black. Components out of range are clamped, so 300 -4 128 becomes 255 0 128. No case gives a
// selected text colour, so that one stays white throughout.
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
        // Clears the file of the case before, which would otherwise be loaded as well.
        std::filesystem::remove_all("UI/Themes");
        if (c.file) writeTheme("UI/Themes/look.sch", c.file);
        // Has to come before the list is made, as the list's colours are checked straight after
        // its construction.
        loadThemes();
        ScopedDesktop screen(320, 200);
        CZylList list(nullptr);
        EXPECT_EQ(list.textColour, c.text) << (c.file ? c.file : "no theme");
        EXPECT_EQ(list.highlightColour, c.hilite) << (c.file ? c.file : "no theme");
        EXPECT_EQ(list.selectedTextColour, (SColour{255, 255, 255}));
        // Runs while the list and the desktop still exist, so both are destroyed with no theme
        // manager present.
        unloadThemes();
    }
}

// The extension matches in either case, so one.SCH is read and skip.txt is not. The first file has
// no THEMEID line and keeps the id it was given by number.
TEST_F(ThemeTest, StartUpFindsThemesInBothFolders) {
    writeTheme("UI/Themes/one.SCH", "WIDGET A\n");
    writeTheme("UI/Themes/skip.txt", "WIDGET X\n");
    writeTheme("Themes/two.sch", "THEMEID defa\nWIDGET B\n");
    loadThemes();
    ASSERT_NE(themeManager, nullptr);
    EXPECT_EQ(themeManager->themes.size(), 2u);
    EXPECT_NE(themeManager->findWidget("B", themeManager->findTheme(makeTag("defa"))), nullptr);
    EXPECT_NE(themeManager->findWidget("A", themeManager->findTheme(1)), nullptr) << "the first file found takes id 1";
}

// The program's own theme, read from the data folder as start-up reads it.
TEST_F(ThemeTest, TheSampleThemeGivesTheToolkitsWidgetsTheirLook) {
    // Works on a copy because the loader looks below the working folder and the fixture deletes
    // that folder afterwards; the source data is never touched.
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    loadThemes();
    ASSERT_NE(themeManager, nullptr);
    CThemeManager::SThemeEntry* theme = themeManager->findTheme(CThemeManager::kDefaultTheme);
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->displayName.has_value());
    EXPECT_EQ(windowLayoutStyle, 2);
    // Collects the background of each widget so far, so every new one is compared with all before
    // it. Two widgets of the same colour could not be told apart where they meet.
    std::vector<std::vector<int>> plainColours;
    for (const char* name : {"WindowMenuBar", "Menu", "Window", "List"}) {
        const CWidgetData* w = themeManager->findWidget(name, theme);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->getOption("IGNORE_BITMAP_BACKGROUND", nullptr)) << name;
        const CWidgetData::SColourEntry* back = w->findColour("BACK");
        ASSERT_NE(back, nullptr) << name;
        const std::vector<int> rgb = {back->r, back->g, back->b};
        EXPECT_NE(rgb, (std::vector<int>{0, 0, 0})) << name;
        EXPECT_NE(rgb, (std::vector<int>{255, 255, 255})) << name;
        for (const auto& other : plainColours) EXPECT_NE(rgb, other) << name << " shares its colour";
        plainColours.push_back(rgb);
        EXPECT_TRUE(w->findBitmap("TOP") && w->findBitmap("BOTTOM")) << name << " has a frame of bitmaps";
        EXPECT_FALSE(w->getOption("IGNORE_BITMAP_BORDER", nullptr)) << name;
    }
    for (const char* name : {"Button", "Label", "Picture", "WindowTitle"}) {
        // Either a bitmap or a colour will do here, whereas the four widgets above must have the
        // colour.
        const CWidgetData* w = themeManager->findWidget(name, theme);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->findBitmap("BACK") || w->findColour("BACK")) << name << " has a background";
    }
    // The lookup is dereferenced without a check, which relies on the loop above having stopped
    // the test if Button were missing.
    const CWidgetData::SBitmapEntry* button = themeManager->findWidget("Button", theme)->findBitmap("BACK");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frames.count, 3) << "normal, pressed, disabled";
    for (const CWidgetData& w : theme->widgets)
        for (const CWidgetData::SBitmapEntry& b : w.bitmaps)
            for (int i = 0; i < b.frames.count; ++i)
                EXPECT_FALSE(b.frames.frames[i].isEmpty()) << w.name << " " << b.name << " frame " << i;
    // The starting value plays no part in the check; only the result tells whether the theme gave
    // the colour.
    SColour list{1, 1, 1};
    EXPECT_TRUE(themeColour("List", "TEXT", list));
}

TEST_F(ThemeTest, TheResizeCursorsAreWhiteArrowsOutlinedInBlack) {
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const char* name :
         {"UI\\Cursors\\cursor_resize.PBM", "UI\\Cursors\\cursor_resizeX.PBM", "UI\\Cursors\\cursor_resizeY.PBM"}) {
        ASSERT_TRUE(fileExists("", name)) << name;
        CPackedBitmap cursor;
        cursor.loadPBM(name);
        ASSERT_FALSE(cursor.isEmpty()) << name;
        // Stops the test if there is no palette, since the last two checks index into it.
        ASSERT_NE(cursor.palette, nullptr) << name << " has its palette";
        EXPECT_EQ(cursor.getPixel(cursor.width / 2, cursor.height / 2), 255) << name << ": white in the middle";
        // A set, so it ends up holding each value once however many pixels have it; a single stray
        // shade anywhere in the cursor makes the comparison fail.
        std::set<int> inks;
        for (int y = 0; y < cursor.height; ++y)
            for (int x = 0; x < cursor.width; ++x) inks.insert(cursor.getPixel(x, y));
        EXPECT_EQ(inks, (std::set<int>{-1, 0, 255})) << name << ": transparent around black and white";
        // The palette holds three bytes for each index, so index 255 starts at byte 765. The pixel
        // checks prove only which indices are used; these two look at the first component of the
        // colours behind them.
        EXPECT_EQ(cursor.palette[255 * 3], 255);
        EXPECT_EQ(cursor.palette[0], 0);
    }
}

}  // namespace
