/*
 * Checks the grid pictures pixel by pixel in a small 8-bit frame. Each test sets up the draw
 * state, the frame and the clip window before it draws, then either collects the pixels that are
 * not 0 or reads single ones. The expected coordinates follow from the margin of 10 and from
 * halving: a window of 120 leaves 10..110, a tile of the 2 x 2 grid is 50 wide and a tile of its
 * child 25.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/terrain/groundgrid.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

using Colours = std::map<std::pair<int, int>, std::uint32_t>;

// Colour 0 counts as unlit, so a line drawn in colour 0 would go unnoticed here.
Colours litPixels(const MappedFrame& frame, int size) {
    Colours lit;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (frame.pixel(x, y) != 0) lit[{x, y}] = frame.pixel(x, y);
    return lit;
}

CTileRegion screenRect(int l, int t, int r, int b) {
    CTileRegion screen;
    screen.set(l, t, r, b);
    return screen;
}

// A 2 x 2 grid with a 2 x 2 child in tile (1, 0), the south-east one.
struct SGridTree {
    SGridTree() {
        grid.setDimension(2);
        // The test keeps this pointer so that it can set flags and the level of the child after it
        // is attached.
        kid = new CGroundGrid;
        kid->setDimension(2);
        grid.setChild(1, 0, kid);
    }
    CGroundGrid grid;
    CGroundGrid* kid;
};

TEST(GroundGridMap, TileLinesAndChildrenFillTheClipWindowLessItsMargin) {
    ScopedDrawState state;
    MappedFrame frame(120, 120, 8);
    setClipWindow(0, 0, 120, 120);
    SGridTree tree;
    tree.grid.drawMap();  // the rectangle 10..110: cells of 50, the child's of 25
    const Colours lit = litPixels(frame, 120);
    for (const auto& [at, colour] : lit) {
        const auto [x, y] = at;
        EXPECT_EQ(colour, 255u) << x << "," << y;
        const bool onLine = x == 10 || x == 60 || x == 110 || y == 10 || y == 60 || y == 110 ||
                            // the child sits in the bottom-right cell: row 0 is the bottom
                            (x == 85 && y >= 60) || (y == 85 && x >= 60);
        EXPECT_TRUE(onLine) << x << "," << y;
    }
    // The child's rectangle is 60..110 both ways, so its middle lines lie at 60 + 25 = 85.
    EXPECT_TRUE(lit.count({85, 100}));
    EXPECT_TRUE(lit.count({100, 85}));
    EXPECT_FALSE(lit.count({35, 30}));  // no child lines in the top-left cell
    // The colour is still that of the tile lines because neither grid has a marked region, whose
    // outline would leave 4.
    EXPECT_EQ(colorIndex, 255u);
}

TEST(GroundGridMap, ARectangleNarrowerThanTheGridDrawsNothing) {
    ScopedDrawState state;
    MappedFrame frame(40, 40, 8);
    setClipWindow(0, 0, 40, 40);
    CGroundGrid grid;
    grid.setDimension(8);
    grid.markAll();
    // The first rectangle is 7 wide and the second 7 high, and 7 / 8 is 0, so each trips one half
    // of the size check. The marked region would light pixels if its outline were drawn before
    // that check.
    for (const CTileRegion& screen : {screenRect(5, 5, 12, 30), screenRect(5, 5, 30, 12)}) {
        grid.drawMapInRegion(screen);
        EXPECT_TRUE(litPixels(frame, 40).empty());
    }
}

TEST(GroundGridMap, AfterMarkAllTheMarkedOutlineLiesOnTheOuterTileLines) {
    ScopedDrawState state;
    MappedFrame frame(100, 100, 8);
    setClipWindow(0, 0, 100, 100);
    CGroundGrid grid;
    grid.setDimension(4);
    grid.markAll();
    grid.drawMapInRegion(screenRect(10, 10, 90, 90));
    for (const auto& [at, colour] : litPixels(frame, 100)) {
        const auto [x, y] = at;
        const bool outer = x == 10 || x == 90 || y == 10 || y == 90;
        // Tile lines lie at 10, 30, 50, 70 and 90. The marked outline is drawn over the outer
        // ones, so only the inner lines keep 255.
        EXPECT_EQ(colour, outer ? 4u : 255u) << x << "," << y;
    }
    // The loop above sees lit pixels only; this one shows that the left and bottom edges have no
    // gaps.
    for (int i = 10; i <= 90; ++i) {
        EXPECT_EQ(frame.pixel(10, i), 4u);
        EXPECT_EQ(frame.pixel(i, 90), 4u);
    }
}

TEST(GroundGridMap, FlaggedTilesDrawOnlyFlaggedChildrenAboveLevelOne) {
    const struct {
        bool flagTile;
        int childLevel;
        bool childDrawn;
    } cases[] = {{true, 2, true}, {true, 1, false}, {false, 2, false}};
    for (const auto& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(120, 120, 8);
        setClipWindow(0, 0, 120, 120);
        SGridTree tree;
        tree.grid.tileFlags(1, 0) = c.flagTile ? 1 : 0;
        tree.kid->tileFlags(0, 1) = 1;  // the child's top-left quarter: 60..85 x 60..85
        tree.kid->setLevelOfDetail(c.childLevel);
        tree.grid.drawFlaggedTiles();
        const Colours lit = litPixels(frame, 120);
        EXPECT_EQ(lit.count({60, 70}) != 0, c.flagTile);  // the tile's own outline
        // Column 85 is the right edge of the child's quarter and lies inside the tile's own
        // outline of 60..110, so only the child can light it.
        EXPECT_EQ(lit.count({85, 70}) != 0, c.childDrawn);
        for (const auto& [at, colour] : lit) EXPECT_EQ(colour, 2u);
        if (c.flagTile) {
            EXPECT_FALSE(lit.count({35, 35}));
            EXPECT_TRUE(lit.count({110, 110}));  // the bottom-right corner
        }
    }
}

TEST(GroundGridMap, HighlightedTilesDrawEveryChildAndNoMarkedRegion) {
    ScopedDrawState state;
    MappedFrame frame(120, 120, 8);
    setClipWindow(0, 0, 120, 120);
    SGridTree tree;
    tree.grid.markAll();
    tree.kid->tileHighlight(1, 1) = 1;  // the child's top-right quarter: 85..110 x 60..85
    // Tile (1, 0) itself is not highlighted, so the pixels found below show that the pass enters
    // the child all the same.
    tree.grid.drawHighlightedTiles();
    const Colours lit = litPixels(frame, 120);
    ASSERT_FALSE(lit.empty());
    for (const auto& [at, colour] : lit) {
        const auto [x, y] = at;
        EXPECT_EQ(colour, 1u);
        EXPECT_TRUE(x >= 85 && x <= 110 && y >= 60 && y <= 85) << x << "," << y;
    }
    EXPECT_TRUE(lit.count({85, 60}));
    EXPECT_TRUE(lit.count({110, 85}));
}

}  // namespace
