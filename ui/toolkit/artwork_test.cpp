/*
 * Drives CArtwork with theme text and small bitmap files written under a relative UI directory,
 * then checks the bound data or reads drawn pixels back. The fixture puts its own theme manager in
 * the global themeManager, and applyTheme finds its widgets there. Drawing tests keep one order:
 * write the pieces, load the theme that names them, map a frame, bind the artwork, draw, compare.
 * Pieces in one test use different palette indices, so a pixel's value tells which piece was
 * painted there last.
 */
#include "ui/toolkit/artwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/child_process.h"

namespace {

using pbmfiles::Rows;

// Rows whose index at (x, y) is first + x mod across + across * (y mod down).
Rows patterned(int width, int height, int first, int across, int down) {
    // Rows are indexed y first. With first 60, across 5 and down 4, the pixel (6, 2) gets 60 + 1 +
    // 5 * 2 = 71, and the values span 60 to 79.
    Rows rows(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = first + x % across + across * (y % down);
    return rows;
}

// A theme manager of the test's own, with the theme text read from "UI\Themes\art.sch";
// pieces are written beside it as "UI\Themes\p\<name>".
class ArtworkTest : public ::testing::Test {
protected:
    ArtworkTest() { themeManager = &themes_; }
    ~ArtworkTest() override {
        // The global must be put back here: themes_ is destroyed right after this body, and the
        // pointer would dangle.
        themeManager = previous_;
        std::filesystem::remove_all("UI");
    }
    // Each call overwrites the same file, but themes loaded earlier stay in themes_, so two calls
    // give a test two themes. Text without a THEMEID line is bound by the tests under id 1, the
    // number passed to load.
    void readTheme(const std::string& text) {
        std::filesystem::create_directories("UI/Themes");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before load reads it.
        std::ofstream("UI/Themes/art.sch", std::ios::binary) << text;
        ASSERT_TRUE(themes_.load("UI\\Themes\\art.sch", 1));
    }
    // Nothing in the fixture creates UI/Themes/p, and tests call this before readTheme, so the
    // directory has to come from the writer.
    static void piece(const char* name, const Rows& rows) {
        pbmfiles::writePbm(std::string("UI/Themes/p/") + name, rows);
    }
    // Four 3 x 2 corners of the indices 11 (top left), 12, 13 and 14 (bottom right); the
    // theme lines that name them.
    static std::string cornerPieces() {
        piece("tl.PBM", pbmfiles::solid(3, 2, 11));
        piece("tr.PBM", pbmfiles::solid(3, 2, 12));
        piece("bl.PBM", pbmfiles::solid(3, 2, 13));
        piece("br.PBM", pbmfiles::solid(3, 2, 14));
        // The files are written before the lines are returned, so a call inside readTheme's
        // argument has them in place when the theme is loaded.
        return "BITMAP TOPLEFT UI\\Themes\\p\\tl.PBM\nBITMAP TOPRIGHT UI\\Themes\\p\\tr.PBM\n"
               "BITMAP BOTLEFT UI\\Themes\\p\\bl.PBM\nBITMAP BOTRIGHT UI\\Themes\\p\\br.PBM\n";
    }
    static void pieces(const char* name, const std::vector<Rows>& frames) {
        pbmfiles::writePbg(std::string("UI/Themes/p/") + name, frames);
    }

    CThemeManager themes_;
    // Initialised before the constructor's body runs, so it holds the manager that was installed
    // before this test's own.
    CThemeManager* previous_ = themeManager;
};

TEST_F(ArtworkTest, AWidgetIsBoundByNameInTheThemeAsked) {
    // The default theme is loaded second, so the first case cannot pass by simply taking the first
    // theme loaded. The red channel, 4 or 1, tells the two themes apart.
    readTheme("THEMEID othr\nWIDGET Button\nCOLOR BACK 4 5 6\n");
    readTheme("THEMEID defa\nWIDGET Button\nCOLOR BACK 1 2 3\n");
    struct Case {
        const char* what;
        std::uint32_t boundTo;  // 0: no widget before
        const char* name;
        std::uint32_t theme;
        int backRed;  // -1: no widget after
    };
    const Case cases[] = {
        {"'****' without a widget is the default theme", 0, "Button", CThemeManager::kCurrentTheme, 1},
        {"'****' is the bound widget's theme", makeTag("othr"), "Button", CThemeManager::kCurrentTheme, 4},
        {"another theme by its id", makeTag("defa"), "Button", makeTag("othr"), 4},
        {"a name the theme lacks", makeTag("defa"), "Knob", CThemeManager::kCurrentTheme, -1},
        {"a theme nobody loaded", makeTag("defa"), "Button", makeTag("gone"), -1},
        {"names compare exactly", 0, "button", CThemeManager::kCurrentTheme, -1},
    };
    for (const Case& c : cases) {
        CArtwork art;
        if (c.boundTo) art.applyTheme("Button", c.boundTo);
        art.applyTheme(c.name, c.theme);
        // Starts at 1 so that the check for 0 proves getTheme writes the id even when nothing is
        // bound.
        std::uint32_t theme = 1;
        const char* bound = art.getTheme(&theme);
        if (c.backRed < 0) {
            // A failed lookup drops the earlier binding: the Knob case was bound to Button just
            // before and ends with no widget at all.
            EXPECT_EQ(bound, nullptr) << c.what;
            EXPECT_EQ(theme, 0u) << c.what;
            continue;
        }
        ASSERT_NE(bound, nullptr) << c.what;
        EXPECT_STREQ(bound, "Button") << c.what;
        EXPECT_EQ(art.backColour[0], c.backRed) << c.what;
    }
    CArtwork art;
    art.applyTheme("Button", makeTag("defa"));
    art.changeTheme(makeTag("othr"));
    EXPECT_EQ(art.backColour[0], 4) << "changing the theme keeps the widget";
    art.applyTheme(nullptr, makeTag("defa"));
    EXPECT_NE(art.getTheme(nullptr), nullptr) << "a null name changes nothing";
}

// The two families of options read differently. An IGNORE option counts by its value: none given
// means on, 0 means off, and 2 is stored as 1. A DONT_DRAW option counts by its presence, so even
// "DONT_DRAW_BACKGROUND 0" turns the drawing off.
TEST_F(ArtworkTest, FlagsComeFromTheWidgetsOptions) {
    struct Case {
        const char* lines;
        int backgroundOn, ignoreBackground, borderOn, ignoreBorder;
    };
    const Case cases[] = {
        {"", 1, 0, 1, 0},
        {"IGNORE_BITMAP_BACKGROUND\n", 1, 1, 1, 0},
        {"IGNORE_BITMAP_BACKGROUND 0\n", 1, 0, 1, 0},
        {"IGNORE_BITMAP_BACKGROUND 2\nIGNORE_BITMAP_BORDER\n", 1, 1, 1, 1},
        {"IGNORE_BITMAP_BORDER 0\n", 1, 0, 1, 0},
        {"DONT_DRAW_BACKGROUND 0\nDONT_DRAW_BORDER\n", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Every case names its widget W under the same theme id, so the previous case's theme has
        // to go before the next is loaded.
        themes_.themes.clear();
        readTheme(std::string("WIDGET W\n") + c.lines);
        CArtwork art;
        art.applyTheme("W", 1);
        EXPECT_EQ((std::vector<int>{art.drawBackgroundOn, art.ignoreBitmapBackground, art.drawBorderOn,
                                    art.ignoreBitmapBorder}),
                  (std::vector<int>{c.backgroundOn, c.ignoreBackground, c.borderOn, c.ignoreBorder}))
            << c.lines;
    }
}

TEST_F(ArtworkTest, LocalDataIsFoundBeforeTheThemes) {
    // The bitmaps differ in size so that a width of 2 or 3 shows which source a lookup used.
    piece("theme.PBM", pbmfiles::solid(2, 2, 1));
    piece("local.PBM", pbmfiles::solid(3, 3, 2));
    readTheme(
        "WIDGET W\nBITMAP BACK UI\\Themes\\p\\theme.PBM\nBITMAP TOP UI\\Themes\\p\\theme.PBM\n"
        "COLOR BACK 1 1 1\nCOLOR TEXT 2 2 2\nSIZE S 1 1\nOPT theme\n");
    CArtwork art;
    art.setBitmap("BACK", "UI\\Themes\\p\\local.PBM");
    // The setOption calls below go through ownData, which exists only because setBitmap made it.
    ASSERT_NE(art.ownData, nullptr);
    art.ownData->setOption("COLOR", "BACK 9 9 9");
    art.ownData->setOption("SIZE", "S 5 5");
    art.ownData->setOption("OPT", "local");
    // Bound after the local data is complete, so the pieces and backColour checked below are
    // filled with both sources present.
    art.applyTheme("W", 1);
    EXPECT_EQ(art.bitmapFrame("BACK")->width, 3);
    EXPECT_EQ(art.bitmapFrame("TOP")->width, 2);
    EXPECT_EQ(art.pieces[CArtwork::kBack], art.bitmap("BACK"));
    EXPECT_TRUE(art.hasBitmap("TOP"));
    EXPECT_FALSE(art.hasBitmap("LEFT"));
    EXPECT_EQ(art.bitmapFrame("LEFT"), nullptr);
    EXPECT_EQ(art.backColour[0], 9);
    EXPECT_EQ(art.colour("TEXT")->r, 2);
    EXPECT_EQ(art.size("S")->width, 5);
    const std::string* value = nullptr;
    ASSERT_TRUE(art.option("OPT", &value));
    EXPECT_EQ(*value, "local");
    std::vector<const CWidgetData::SColourEntry*> colours;
    art.listColours(colours);
    // BACK is in both sources and TEXT only in the theme, which makes two entries, the local one
    // in front.
    EXPECT_EQ(colours.size(), 2u) << "BACK listed once, the local one";
    EXPECT_EQ(colours[0]->r, 9);
    std::vector<const CWidgetData::SSizeEntry*> sizes;
    art.listSizes(sizes);
    EXPECT_EQ(sizes.size(), 1u);
    COptions::SOptionList options;
    art.listOptions(options);
    // OPT is in both sources and counts once; the BITMAP, COLOR and SIZE lines are not listed as
    // options.
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0]->value, "local");
}

TEST_F(ArtworkTest, CutoutsAreKeptNewestFirstAndUpdatedById) {
    CArtwork art;
    art.addCutout(1, 0, 0, 1, 1);
    art.addCutout(2, 5, 5, 6, 6);
    // A known id is changed in place and keeps its position, while the unknown id 3 on the next
    // line is added in front. The order ends as 3, 2, 1.
    art.setCutout(1, 2, 2, 3, 3);
    art.setCutout(3, 7, 7, 8, 8);
    ASSERT_EQ(art.cutouts.size(), 3u);
    EXPECT_EQ(art.cutouts[0].id, 3u);
    EXPECT_EQ(art.cutouts[2].id, 1u);
    ASSERT_NE(art.findCutout(1), nullptr);
    EXPECT_EQ(art.findCutout(1)->left, 2);
    EXPECT_EQ(art.findCutout(4), nullptr);
}

// The nine pieces drawn around a 20 x 14 surface at (6, 5) of a 40 x 30 frame, read back
// pixel by pixel: each piece has indices of its own, patterned so the tiles' phase shows.
TEST_F(ArtworkTest, NineSliceFramesReadBackPixelExact) {
    // The index ranges do not overlap: 60 to 79 for the middle, 20 to 23, 30 to 33, 40 to 42 and
    // 50 to 52 for the strips, 11 to 14 for the corners. 0 is left for unpainted pixels.
    piece("back.PBM", patterned(5, 4, 60, 5, 4));
    piece("top.PBM", patterned(4, 2, 20, 4, 1));
    piece("bottom.PBM", patterned(4, 2, 30, 4, 1));
    piece("left.PBM", patterned(2, 3, 40, 1, 3));
    piece("right.PBM", patterned(2, 3, 50, 1, 3));
    readTheme(
        "WIDGET Frame\n"
        "BITMAP BACK UI\\Themes\\p\\back.PBM\nBITMAP TOP UI\\Themes\\p\\top.PBM\n"
        "BITMAP BOTTOM UI\\Themes\\p\\bottom.PBM\nBITMAP LEFT UI\\Themes\\p\\left.PBM\n"
        "BITMAP RIGHT UI\\Themes\\p\\right.PBM\n" +
        cornerPieces());
    ScopedDrawState state;
    MappedFrame frame(40, 30, 8);
    CArtwork art;
    art.applyTheme("Frame", 1);
    const CDrawSurface surface(6, 5, 20, 14, nullptr);
    art.drawArtwork(&surface);

    // Later layers cover earlier ones: the middle, the strips, the corners.
    auto expected = [](int x, int y) {
        if (x < 0 || x >= 20 || y < 0 || y >= 14) return 0;
        // The middle's pattern starts at x = 2, the width of LEFT, but at y = 0, under the top
        // strip. At (3, 5) it gives 60 + 1 + 5 * 1 = 66.
        int v = x >= 2 && x <= 18 ? 60 + (x - 2) % 5 + 5 * (y % 4) : 0;
        if (y <= 1) v = 20 + x % 4;
        if (y >= 12) v = 30 + x % 4;
        if (x <= 1) v = 40 + y % 3;
        if (x >= 18) v = 50 + y % 3;
        // Corners are 3 wide and the side strips 2, so each corner also hides one column of the
        // top or bottom strip: at (2, 0) the 11 replaces 20 + 2 = 22.
        if (y <= 1 && x <= 2) v = 11;
        if (y <= 1 && x >= 17) v = 12;
        if (y >= 12 && x <= 2) v = 13;
        if (y >= 12 && x >= 17) v = 14;
        return v;
    };
    // The whole frame is scanned, so paint outside the surface counts as wrong too. Every mismatch
    // is counted, but only the first nine are printed.
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (frame.pixel(x, y) != static_cast<std::uint32_t>(expected(x - 6, y - 5)) && ++wrong < 10)
                ADD_FAILURE() << "at " << x - 6 << "," << y - 5 << ": " << frame.pixel(x, y) << " instead of "
                              << expected(x - 6, y - 5);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(::clipLeft, 0) << "the clip window is put back";
    EXPECT_EQ(::clipRight, 39);
}

TEST_F(ArtworkTest, CornersStandWhereTheirArgumentsPutThem) {
    readTheme("WIDGET C\n" + cornerPieces());
    ScopedDrawState state;
    MappedFrame frame(40, 30, 8);
    CArtwork art;
    art.applyTheme("C", 1);
    const CDrawSurface surface(2, 2, 36, 26, nullptr);
    // Right and bottom are extents added to left and top: TOPRIGHT at 4 + 10 - 3 = 11,
    // the bottom row at 3 + 8 - 2 = 9.
    art.drawBorder(&surface, 4, 3, 10, 8);
    struct Corner {
        int x, y, index;
    };
    for (const Corner c : {Corner{4, 3, 11}, Corner{11, 3, 12}, Corner{4, 9, 13}, Corner{11, 9, 14}}) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                EXPECT_EQ(frame.pixel(2 + c.x + dx, 2 + c.y + dy), static_cast<std::uint32_t>(c.index)) << c.index;
    }
    // Four corners of 3 x 2 make 24 pixels; the pieces this theme does not name paint nothing.
    EXPECT_EQ(frame.lit().size(), 24u);
}

TEST_F(ArtworkTest, ALocalBackgroundWinsOverTheThemes) {
    piece("theme.PBM", pbmfiles::solid(4, 4, 1));
    piece("local.PBM", pbmfiles::solid(4, 4, 2));
    readTheme("WIDGET W\nBITMAP BACK UI\\Themes\\p\\theme.PBM\n");
    ScopedDrawState state;
    MappedFrame frame(12, 12, 8);
    CArtwork art;
    art.setBitmap("BACK", "UI\\Themes\\p\\local.PBM");
    art.applyTheme("W", 1);
    const CDrawSurface surface(2, 2, 8, 8, nullptr);
    art.drawArtwork(&surface);
    EXPECT_EQ(frame.pixel(2, 2), 2u);
    EXPECT_EQ(frame.pixel(9, 9), 2u);
    // 8 x 8 pixels: the 4 x 4 bitmap is repeated over the surface and does not spill past it.
    EXPECT_EQ(frame.lit().size(), 64u);
}

TEST_F(ArtworkTest, PlainColoursFillAroundTheNewestCutoutAndOutlineTheBorder) {
    readTheme("WIDGET W\nIGNORE_BITMAP_BACKGROUND\nIGNORE_BITMAP_BORDER\nCOLOR BACK 255 0 0\nCOLOR BORDER 0 0 255\n");
    ScopedDrawState state;
    MappedFrame frame(20, 20, 32);
    CArtwork art;
    art.applyTheme("W", 1);
    // This older cutout spans the whole 10 x 10 surface, so if it were used, pixels expected to be
    // red would stay empty.
    art.addCutout(1, 0, 0, 19, 19);
    art.addCutout(2, 3, 4, 7, 8);
    const CDrawSurface surface(5, 5, 10, 10, nullptr);
    art.drawBackground(&surface, 0, 0, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The cutout's edges are themselves painted: 3, 4, 7, 8 spares only x 4 to 6 and y 5
            // to 7, nine pixels.
            const bool spared = x > 3 && x < 7 && y > 4 && y < 8;
            EXPECT_EQ(frame.pixel(5 + x, 5 + y), spared ? 0u : 0xFF0000u) << x << "," << y;
        }
    // Wipes the background so that the lit pixels below belong to the border alone.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    art.drawBorder(&surface, 0, 0, 0, 0);
    // The outline runs from (0, 0) to (width, height): its far sides lie just outside.
    const auto lit = frame.lit();
    // Ten pixels of the top row and ten of the left column share one corner, hence 19.
    EXPECT_EQ(lit.size(), 19u);
    for (auto [x, y] : lit) {
        EXPECT_TRUE(x == 5 || y == 5) << x << "," << y;
        EXPECT_EQ(frame.pixel(x, y), 0x0000FFu);
    }
}

TEST_F(ArtworkTest, AFramePastAPiecesCountDrawsItsFirstFrame) {
    pieces("back.PBG", {pbmfiles::solid(2, 2, 5), pbmfiles::solid(2, 2, 6)});
    readTheme("WIDGET W\nBITMAP BACK UI\\Themes\\p\\back.PBG\n");
    struct Case {
        int frame;
        std::uint32_t index;
    };
    for (const Case c : {Case{0, 5}, Case{1, 6}, Case{2, 5}, Case{40, 5}, Case{-1, 5}}) {
        ScopedDrawState state;
        MappedFrame frame(8, 8, 8);
        CArtwork art;
        art.applyTheme("W", 1);
        // Set after binding and still honoured, so the frame is chosen when drawing or looking up,
        // not when the theme is applied.
        art.frame = c.frame;
        const CDrawSurface surface(2, 2, 4, 4, nullptr);
        art.drawArtwork(&surface);
        EXPECT_EQ(frame.pixel(3, 3), c.index) << "frame " << c.frame;
        // The index less 5 is the frame number, so 6 stands for frame 1. The addresses are
        // compared: the lookup returns the set's own frame.
        EXPECT_EQ(art.bitmapFrame("BACK"), &art.bitmap("BACK")->frames[c.index - 5]) << "frame " << c.frame;
    }
}

// A frame without pixels (a piece whose file did not load) has no width or height to step
// by: tiling it must end.
TEST_F(ArtworkTest, FramesWithoutPixelsTileNothing) {
    // A tiling that never ends would hang the whole test program, so it runs in a child process
    // with a time limit. The verdict travels back as the return value: 1 for nothing drawn, 2 for
    // something drawn.
    const int finished = childprocess::runWithin(std::chrono::seconds(20), [] {
        ScopedDrawState state;
        MappedFrame frame(16, 16, 8);
        CPackedBitmapSet empty;
        // One frame that is never given pixels, shared by all ten pieces below.
        empty.alloc(1);
        CArtwork art;
        for (CPackedBitmapSet*& p : art.pieces) p = &empty;
        const CDrawSurface surface(2, 2, 10, 10, nullptr);
        art.drawArtwork(&surface);
        CPackedBitmap none;
        art.tile(0, 0, 10, 10, &none, &surface);
        return frame.lit().empty() ? 1 : 2;
    });
    EXPECT_EQ(finished, 1) << (finished < 0 ? "the tiling did not end" : "something was drawn");
}

struct CountedWidgetData : CWidgetData {
    explicit CountedWidgetData(int& count) : CWidgetData("", 0), deleted(count) {}
    ~CountedWidgetData() override { ++deleted; }
    // Refers to a counter outside the object, so the count can still be read after the deletion.
    int& deleted;
};

TEST_F(ArtworkTest, AnArtworkFreesItsLocalData) {
    int deleted = 0;
    {
        CArtwork art;
        // Handing over the pointer makes the artwork its owner; the inner scope ends the artwork
        // before the count is checked.
        art.ownData = new CountedWidgetData(deleted);
    }
    EXPECT_EQ(deleted, 1);
}

}  // namespace
