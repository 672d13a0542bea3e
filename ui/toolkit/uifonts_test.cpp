/*
 * Tests the override reader, the font manager and the font set through the same globals the
 * program uses. Each fixture moves into a temporary folder, so the relative paths given to the
 * loaders reach files that the test wrote or copied, and its destructor empties the global state
 * again. The font set tests create a frame before loading, because the fonts' pixel tables depend
 * on its depth, and write their overrides before loadUIFonts, which is when host fonts are
 * attached.
 */
#include "ui/toolkit/uifonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/bitfont.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/winfont.h"

namespace {

// ---- the overrides ----

class UIFontOverrideTest : public ::testing::Test {
protected:
    UIFontOverrideTest() : here_(folder_.path()) {}
    // A null path empties the program-wide table, so that no override leaks into the next test.
    ~UIFontOverrideTest() override { uiFontManager->readOverrides(nullptr); }

    // The lines are put behind a UI section, so the reader has to find its keys by section.
    void readFonts(const std::string& lines) {
        folder_.write("system/zyl.ini", "[UI]\r\nuseOSWindows=0\r\n[Fonts]\r\n" + lines);
        uiFontManager->readOverrides(".\\system\\zyl.ini");
    }

    // Declared before here_, which is built from its path and so has to be constructed after it
    // and destroyed before it.
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// Each case gives the body of a Fonts section and the exact table expected from it, in number
// order.
TEST_F(UIFontOverrideTest, TheTableRunsFromNumberOneToTheFirstGap) {
    struct Expected {
        // A short id is spelled "dg\0\0" so that four bytes are there to read, matching the
        // zero-filled buffer of the reader.
        const char* id;  // the four bytes of the tag
        const char* face;
        int size;
    };
    // In the fourth case key 2 stands ahead of key 1 and in lower case: the number, not the place
    // in the file, decides the order, and the case of key names does not matter.
    struct Case {
        const char* what;
        const char* lines;
        std::vector<Expected> table;
    } cases[] = {
        {"keys 1 and 3",
         "FontOverrideID1=smal\r\nFontOverrideName1=Arial\r\nFontOverrideSize1=12\r\n"
         "FontOverrideID3=mono\r\nFontOverrideName3=Courier New\r\nFontOverrideSize3=14\r\n",
         {{"smal", "Arial", 12}}},
        {"no key 1", "FontOverrideID2=smal\r\nFontOverrideName2=Arial\r\n", {}},
        {"an empty id ends it",
         "FontOverrideID1=tiny\r\nFontOverrideID2=\r\nFontOverrideID3=mono\r\n",
         {{"tiny", "", 0}}},
        {"two in a row, a missing name and size",
         "fontoverrideid2=butn\r\nFontOverrideID1=mo12\r\n"
         "FontOverrideSize2=-9\r\nFontOverrideName1=MS Gothic\r\n",
         {{"mo12", "MS Gothic", 0}, {"butn", "", -9}}},
        {"only four characters of the id", "FontOverrideID1=smallest\r\n", {{"smal", "", 0}}},
        {"fewer than four", "FontOverrideID1=dg\r\n", {{"dg\0\0", "", 0}}},
        {"the name cut to 31, the size kept in 16 bits",
         "FontOverrideID1=tall\r\nFontOverrideName1=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\n"
         "FontOverrideSize1=65546\r\n",
         {{"tall", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readFonts("FontOverrideID1=digi\r\n");  // a table from before, replaced
        readFonts(c.lines);
        // Asserted rather than expected, because the loop below indexes the real table by the
        // expected count.
        ASSERT_EQ(uiFontOverrideCount(), static_cast<int>(c.table.size()));
        for (std::size_t i = 0; i < c.table.size(); ++i) {
            const SUIFontOverride& o = uiFontOverrides()[i];
            EXPECT_EQ(o.id, makeTag(c.table[i].id)) << i;
            EXPECT_STREQ(o.faceName, c.table[i].face) << i;
            // The last case writes 65546 and expects 10, the value left in 16 bits.
            EXPECT_EQ(o.size, c.table[i].size) << i;
        }
    }
}

// Two overrides carry the same tag here, so the lookup also shows which of them wins.
TEST_F(UIFontOverrideTest, AnOverrideIsFoundByItsTagAndNothingChangesWithoutOne) {
    readFonts(
        "FontOverrideID1=smal\r\nFontOverrideName1=Arial\r\nFontOverrideSize1=12\r\n"
        "FontOverrideID2=smal\r\nFontOverrideName2=Other\r\nFontOverrideSize2=20\r\n");
    // Marker values that no override holds, so any write by a failed lookup would show.
    StringSB face("unchanged");
    int size = 99;
    EXPECT_FALSE(uiFontManager->getOverride(makeTag("mono"), face, size));
    EXPECT_STREQ(face.text(), "unchanged");
    EXPECT_EQ(size, 99);
    EXPECT_TRUE(uiFontManager->getOverride(makeTag("smal"), face, size));
    EXPECT_STREQ(face.text(), "Arial") << "the first of two";
    EXPECT_EQ(size, 12);

    // An entry takes the override's face and size; without one, its own.
    const SUIFontColour colours[kUIFontEntryColours] = {{0, 1, 2, 3}, {}, {}, {}, {0, 9, 9, 9}};
    // A second manager, which never read a file, still finds the 'smal' override because the table
    // is shared. Its destructor empties that table and deletes the entries added to it.
    CUIFontManager manager;
    SUIFontManagerEntry* overridden = manager.makeEntry(makeTag("smal"), "Tahoma", 30, 4, 5, 1, colours);
    SUIFontManagerEntry* own = manager.makeEntry(makeTag("tiny"), "Tahoma", 30, 4, 5, 1, colours);
    EXPECT_STREQ(overridden->faceName.text(), "Arial");
    EXPECT_EQ(overridden->size, 12);
    EXPECT_STREQ(own->faceName.text(), "Tahoma");
    EXPECT_EQ(own->size, 30);
    EXPECT_EQ(own->values[1], 5);
    EXPECT_EQ(own->colours[4].blue, 9);
    // Must be ignored: the count checked below is 2, not 3.
    manager.addEntry(nullptr);
    // From here the manager owns the entry and deletes it, so the test does not.
    manager.addEntry(own);
    manager.addEntry(overridden);
    EXPECT_EQ(manager.entries.count(), 2u);
    // 'smal' was added second, so this finds it by id and not by position.
    EXPECT_EQ(manager.findEntry(makeTag("smal")), overridden);
    EXPECT_EQ(manager.findEntry(makeTag("mono")), nullptr);
}

// ---- the font set ----

// The set's files from the program's own art, in a folder of the test's own, drawn into a
// 32-bit frame.
class UIFontSetTest : public ::testing::Test {
protected:
    // here_ has already changed the current folder when the body runs, so the relative targets
    // below land in the temporary folder.
    UIFontSetTest() : here_(folder_.path()) {
        namespace fs = std::filesystem;
        fs::create_directories("art");
        fs::create_directories("UI/fonts");
        const fs::path program(ZYL_PROGRAM_DIR);
        for (const char* stem :
             {"ftmno14b", "ftmono12", "ftasci10", "ftmicro5", "fttiny7", "ftdigi9", "ftdigi13", "ftthin24"})
            for (const char* extension : {".fnt", ".raw", ".act"})
                fs::copy_file(program / "art" / (std::string(stem) + extension),
                              fs::path("art") / (stem + std::string(extension)));
        // This font is copied apart from the other eight because its description is in art while
        // its bitmap and palette file are in UI/fonts.
        fs::copy_file(program / "art/boldarial10.fnt", "art/boldarial10.fnt");
        fs::copy_file(program / "UI/fonts/boldarial10.raw", "UI/fonts/boldarial10.raw");
        fs::copy_file(program / "UI/fonts/boldarial10.act", "UI/fonts/boldarial10.act");
    }
    // Unloading here covers tests that an ASSERT leaves early, with the set still loaded.
    ~UIFontSetTest() override {
        unloadUIFonts();
        unloadMessageFile();
        uiFontManager->readOverrides(nullptr);
    }

    // Changes only the table; a set that is already loaded keeps its host fonts until the next
    // loadUIFonts.
    void overrideFonts(const std::string& lines) {
        folder_.write("zyl.ini", "[Fonts]\r\n" + lines);
        uiFontManager->readOverrides("zyl.ini");
    }
    // The 1 or 0 under "Double-byte" is the only difference between the two tables. Loading one
    // does not touch fonts already loaded; applyMessageTableToUIFonts or a new load does that.
    void loadMessages(bool doubleByte) {
        folder_.write("msg.txt", std::string("Messages\r\n0\r\nDouble-byte\r\n") + (doubleByte ? "1" : "0") +
                                     "\r\nFont\r\n\"MS Gothic\"\r\n\"a\", \"b\"\r\n");
        loadMessageFile("msg.txt");
    }

    TempFolder folder_;
    ScopedCurrentFolder here_;
    ScopedDrawState draw_;
};

// What each object holds when its description is missing.
struct SFallback {
    const char* tag;
    const char* description;
    int transparent, shadowX, shadowY, space;
    bool partial;
};
// Written out separately from the loader's own table, so a change to a fallback value there has to
// be repeated here.
const SFallback kSetFallbacks[kUIFontObjectCount] = {
    {"mono", "ftmno14b.fnt", 255, 1, 1, 11, false}, {"mo12", "ftmono12.fnt", 255, 1, 1, 6, false},
    {"smal", "ftasci10.fnt", 255, 1, 1, 4, false},  {"micr", "ftmicro5.fnt", 255, 0, 0, 1, true},
    {"tiny", "fttiny7.fnt", 255, 0, 0, 2, false},   {"digi", "ftdigi9.fnt", 255, 0, 0, 5, false},
    {"dg13", "ftdigi13.fnt", 255, 0, 0, 7, false},  {"tall", "ftthin24.fnt", 255, 1, 1, 4, false},
    {"Esml", "ftasci10.fnt", 255, 1, 1, 4, false},  {"Emic", "ftmicro5.fnt", 255, 0, 0, 1, true},
    {"Etin", "fttiny7.fnt", 255, 0, 0, 2, false},   {"Etlt", "ftthin24.fnt", 255, 1, 1, 4, false},
    {"butn", "boldarial10.fnt", 0, 1, 1, 4, false},
};

TEST_F(UIFontSetTest, ThirteenObjectsFillTheSlotsAndTheButtonSlotsShareOne) {
    MappedFrame frame(64, 48, 32);
    // Measured as a difference, so fonts that exist for other reasons do not disturb the check.
    const int fontsBefore = fontCount;
    loadUIFonts();
    const SUIFontObjects objects = uiFontObjects();
    std::set<CBitFont*> distinct(std::begin(objects.fonts), std::end(objects.fonts));
    // Without this an empty slot would count as one more distinct object.
    distinct.erase(nullptr);
    EXPECT_EQ(distinct.size(), 13u);
    // The four shared button slots add nothing to the count, as they hold no objects of their own.
    EXPECT_EQ(fontCount, fontsBefore + 13);
    for (const SFallback& f : kSetFallbacks) {
        SCOPED_TRACE(f.tag);
        const CBitFont* font = uiFontOfTag(makeTag(f.tag));
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->charWidth('A'), 0);
        EXPECT_EQ(font->partialClipping != 0, f.partial);
        EXPECT_EQ(font->osFont, nullptr);
    }
    // Both come from the same files but are separate objects, so one can get a host font without
    // the other.
    EXPECT_NE(uiFontSmal, uiFontEsml);
    EXPECT_EQ(uiFontOfTag(makeTag("smal")), uiFontSmal);
    EXPECT_EQ(uiFontOfTag(makeTag("deff")), nullptr) << "the toolkit's name, not a slot";
    for (CBitFont* shared : uiFontButnShared) EXPECT_EQ(shared, uiFontButn);
    EXPECT_EQ(gEdFont, uiFontMo12);

    unloadUIFonts();
    // Back to the starting count: all 13 objects were deleted, the shared one included.
    EXPECT_EQ(fontCount, fontsBefore);
    EXPECT_EQ(gEdFont, nullptr);
    EXPECT_EQ(uiFontButnShared[3], nullptr);
    for (CBitFont* font : uiFontObjects().fonts) EXPECT_EQ(font, nullptr);
}

// Runs in two stages: first with edited descriptions, whose values must win, then with the
// descriptions removed, so that the built-in values must appear.
TEST_F(UIFontSetTest, ADescriptionGivesItsOwnValuesAndWithoutOneTheBitmapIsLoadedWithTheBuiltInOnes) {
    MappedFrame frame(64, 48, 32);
    // Descriptions whose shadow and space differ from the built-in values.
    for (const char* name : {"ftmno14b", "ftmono12", "ftasci10", "ftmicro5", "fttiny7", "ftdigi9", "ftdigi13",
                             "ftthin24", "boldarial10"}) {
        std::string text = folder_.read(std::string("art/") + name + ".fnt");
        const std::size_t space = text.find("Space width");
        ASSERT_NE(space, std::string::npos) << name;
        // Everything from "Space width" on is replaced. A space of 9 and a shadow of 3,2 occur in
        // no fallback row, so finding them proves that the description was used.
        text = text.substr(0, space) + "Space width\r\n9\r\nShadow offset x, y\r\n3,2\r\n";
        folder_.write(std::string("art/") + name + ".fnt", text);
    }
    loadUIFonts();
    for (const SFallback& f : kSetFallbacks) {
        SCOPED_TRACE(f.tag);
        const CBitFont* font = uiFontOfTag(makeTag(f.tag));
        EXPECT_EQ(font->charWidth(' '), 9);
        EXPECT_EQ(font->shadowX, 3);
        EXPECT_EQ(font->shadowY, 2);
        // Expected in both stages, since this flag is set by the loader and not by the
        // description.
        EXPECT_EQ(font->partialClipping != 0, f.partial);
    }

    // Four descriptions are listed twice, for the second objects; removing a file that is already
    // gone returns false and does not throw.
    for (const SFallback& f : kSetFallbacks) std::filesystem::remove(std::string("art/") + f.description);
    // Loads over a set that is still loaded, so the release of the earlier set is exercised as
    // well.
    loadUIFonts();
    for (const SFallback& f : kSetFallbacks) {
        SCOPED_TRACE(f.tag);
        const CBitFont* font = uiFontOfTag(makeTag(f.tag));
        EXPECT_GT(font->charWidth('A'), 0);
        EXPECT_EQ(font->transparentIndex, f.transparent);
        EXPECT_EQ(font->charWidth(' '), f.space);
        EXPECT_EQ(font->shadowX, f.shadowX);
        EXPECT_EQ(font->shadowY, f.shadowY);
        EXPECT_EQ(font->partialClipping != 0, f.partial);
    }
    // 0xE9 is 233, beyond the 126 at which most fallbacks end, so a width here shows that the
    // range up to 255 was passed on.
    EXPECT_EQ(uiFontSmal->charWidth(0xE9), uiFontEsml->charWidth(0xE9)) << "codes up to 255";
    EXPECT_GT(uiFontSmal->charWidth(0xE9), 0);
}

TEST_F(UIFontSetTest, AnOverrideForSmalGivesTheFirstSmalObjectAHostFontAndOnlyIt) {
    MappedFrame frame(200, 40, 32);
    // The 'Esml' override is there to be ignored: it names a second object, which never takes a
    // host font.
    overrideFonts(
        "FontOverrideID1=smal\r\nFontOverrideName1=Courier New\r\nFontOverrideSize1=16\r\n"
        "FontOverrideID2=Esml\r\nFontOverrideName2=Arial\r\nFontOverrideSize2=16\r\n");
    loadMessages(false);
    loadUIFonts();
    ASSERT_NE(uiFontSmal->osFont, nullptr);
    const auto* host = dynamic_cast<CWinFont*>(uiFontSmal->osFont);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->topMargin, 0);
    EXPECT_EQ(host->bottomMargin, 0);
    for (const SFallback& f : kSetFallbacks)
        if (std::strcmp(f.tag, "smal") != 0) {
            EXPECT_EQ(uiFontOfTag(makeTag(f.tag))->osFont, nullptr) << f.tag;
        }

    // A single-byte table: the bitmap glyphs draw.
    EXPECT_EQ(uiFontSmal->useOSFont, 0);
    EXPECT_GT(uiFontSmal->drawText("Wide", 2, 2, 255, -1), 0);

    // A double-byte table: the overridden font draws with its host font, the second object
    // with its bitmap.
    loadMessages(true);
    // Needed because loading the message table alone leaves useOSFont as it was.
    applyMessageTableToUIFonts();
    EXPECT_EQ(uiFontSmal->useOSFont, 1);
    EXPECT_EQ(uiFontEsml->useOSFont, 0);
    // Once switched on, measuring goes to the host font too, so layout and drawing agree.
    EXPECT_EQ(uiFontSmal->textWidth("Wide"), uiFontSmal->osFont->textWidth("Wide"));
    EXPECT_EQ(uiFontSmal->drawText("Wide", 2, 20, 255, -1), 0) << "handed to the host font";
    EXPECT_GT(uiFontEsml->drawText("Wide", 2, 20, 255, -1), 0);

    // Back to single bytes.
    loadMessages(false);
    applyMessageTableToUIFonts();
    EXPECT_EQ(uiFontSmal->useOSFont, 0);
}

// Here the message table is in place before the load, so no call to applyMessageTableToUIFonts is
// needed.
TEST_F(UIFontSetTest, ALoadUnderADoubleByteTableSwitchesTheOverriddenFontsOnAtOnce) {
    MappedFrame frame(64, 48, 32);
    overrideFonts(
        "FontOverrideID1=butn\r\nFontOverrideName1=Arial\r\nFontOverrideSize1=12\r\n"
        "FontOverrideID2=mono\r\nFontOverrideName2=Courier New\r\nFontOverrideSize2=12\r\n");
    loadMessages(true);
    loadUIFonts();
    EXPECT_EQ(uiFontButn->useOSFont, 1);
    EXPECT_EQ(uiFontButnShared[0]->useOSFont, 1) << "the same object";
    EXPECT_EQ(uiFontMono->useOSFont, 1);
    EXPECT_EQ(uiFontMo12->useOSFont, 0);
    // Emptying the table leaves the current host fonts in place; only the reload that follows
    // drops them.
    uiFontManager->readOverrides(nullptr);
    loadUIFonts();
    EXPECT_EQ(uiFontButn->osFont, nullptr) << "no manager table, no host font";
}

TEST_F(UIFontSetTest, ASwitchBetween16And32BitsRemapsAllThirteen) {
    // Each object's pixel tables against those of a font loaded fresh at the depth.
    auto tablesMatchAFreshLoad = [](const CBitFont& font) {
        // Loaded while the new frame is in use, so its tables have the depth that the remapped
        // fonts should reach.
        CBitFont fresh;
        fresh.loadFont(font.fontFileName);
        return std::memcmp(font.bitmapPixelTables[0], fresh.bitmapPixelTables[0], sizeof fresh.bitmapPixelTables[0]) ==
               0;
    };
    struct Case {
        int from, to;
    } cases[] = {{32, 16}, {16, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        {
            // This frame ends with the block while the fonts live on, still holding tables for the
            // old depth.
            MappedFrame frame(64, 48, c.from);
            loadUIFonts();
        }
        MappedFrame frame(64, 48, c.to);
        // The tables have to differ before the remap, or the check after it would prove nothing.
        for (CBitFont* font : uiFontObjects().fonts) EXPECT_FALSE(tablesMatchAFreshLoad(*font)) << font->fontFileName;
        remapUIFonts();
        for (CBitFont* font : uiFontObjects().fonts) EXPECT_TRUE(tablesMatchAFreshLoad(*font)) << font->fontFileName;
        // Unloads inside the loop, so the second case starts from a fresh set at its own depth.
        unloadUIFonts();
    }
}

}  // namespace
