/*
 * Draws a ground grid, and the grids nested in its tiles, as line pictures in the current frame. A
 * tile's rectangle becomes the screen of its child, so the recursion goes as deep as there are
 * children with room to draw. In these rectangles south is the smaller y, the top of the picture,
 * while rows count up from the bottom, so cellBox and outlineMarked turn rows over. Nested calls
 * change the shared colorIndex, so it is set just before the lines that need it.
 */
#include <cstdint>
#include <vector>

#include "core/terrain/groundgrid.h"
#include "engine/framebuffer.h"

namespace {

constexpr int kMapMargin = 10;
constexpr std::uint32_t kTileLineColour = 255;
constexpr std::uint32_t kFlaggedColour = 2;
constexpr std::uint32_t kHighlightColour = 1;
constexpr std::uint32_t kMarkedColour = 4;

CTileRegion clipWindowLessMargin() {
    CTileRegion screen;
    screen.set(clipLeft + kMapMargin, clipTop + kMapMargin, clipRight - kMapMargin, clipBottom - kMapMargin);
    return screen;
}

// A cell's screen rectangle; row 0 is the bottom of the picture.
struct SCellBox {
    double left, top, width, height;
};

SCellBox cellBox(const CTileRegion& screen, int n, double w, double h, int column, int row) {
    // With n 2, h 50 and screen.south 10, row 0 starts at 10 + (2 - 0 - 1) * 50 = 60 and row 1 at
    // 10.
    return {screen.west + column * w, screen.south + (n - row - 1) * h, w, h};
}

CTileRegion cellRegion(const SCellBox& box) {
    CTileRegion region;
    // The edges are cut to whole pixels, not the size, so a child's rectangle has the same edges
    // as the outline of its tile.
    region.set(static_cast<std::int32_t>(box.left), static_cast<std::int32_t>(box.top),
               static_cast<std::int32_t>(box.left + box.width), static_cast<std::int32_t>(box.top + box.height));
    return region;
}

void outline(double x0, double y0, double x1, double y1) {
    const int l = static_cast<int>(x0), t = static_cast<int>(y0);
    const int r = static_cast<int>(x1), b = static_cast<int>(y1);
    drawLine(l, t, r, t);
    drawLine(r, t, r, b);
    drawLine(r, b, l, b);
    drawLine(l, b, l, t);
}

void outlineMarked(const CTileRegion& marked, const CTileRegion& screen, int n, double w, double h) {
    colorIndex = kMarkedColour;
    outline(screen.west + marked.west * w, screen.south + (n - marked.south) * h, screen.west + marked.east * w,
            screen.south + (n - marked.north) * h);
}

}  // namespace

void CGroundGrid::drawMap() { drawMapInRegion(clipWindowLessMargin()); }
void CGroundGrid::drawFlaggedTiles() { drawFlaggedTilesInRegion(clipWindowLessMargin()); }
void CGroundGrid::drawHighlightedTiles() { drawHighlightedTilesInRegion(clipWindowLessMargin()); }

void CGroundGrid::drawMapInRegion(const CTileRegion& screen) const {
    if (n_ <= 0) return;
    const int w = (screen.east - screen.west) / n_;
    const int h = (screen.north - screen.south) / n_;
    // The loops below step by w and h and would not end with a step of 0, as when a rectangle 7
    // wide holds 8 tiles.
    if (w == 0 || h == 0) return;
    colorIndex = kTileLineColour;
    for (int x = screen.west; x <= screen.east; x += w) drawLine(x, screen.south, x, screen.north);
    for (int y = screen.south; y <= screen.north; y += h) drawLine(screen.west, y, screen.east, y);
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* const grid = child(c, r))
                grid->drawMapInRegion(cellRegion(cellBox(screen, n_, w, h, c, r)));
    // Drawn last so that the outline covers tile and child lines on the same pixels.
    if (marked) outlineMarked(markedRegion, screen, n_, w, h);
}

void CGroundGrid::drawFlaggedTilesInRegion(const CTileRegion& screen) const { drawTileFlagsInRegion(screen, false); }

void CGroundGrid::drawHighlightedTilesInRegion(const CTileRegion& screen) const { drawTileFlagsInRegion(screen, true); }

// Flagged tiles go into their flagged children of a finer level than 1 and show the marked
// region; highlighted ones into every child, without it.
void CGroundGrid::drawTileFlagsInRegion(const CTileRegion& screen, bool highlighted) const {
    if (n_ <= 0) return;
    const double w = static_cast<double>(screen.east - screen.west) / n_;
    const double h = static_cast<double>(screen.north - screen.south) / n_;
    if (w == 0.0 || h == 0.0) return;
    const std::vector<std::uint8_t>& flags = highlighted ? tileHighlight_ : tileFlags_;
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c) {
            const bool flagged = flags[tileIndex(c, r)] != 0;
            const SCellBox box = cellBox(screen, n_, w, h, c, r);
            if (flagged) {
                // Set again for each flagged tile, since a child's marked outline leaves
                // colorIndex at kMarkedColour.
                colorIndex = highlighted ? kHighlightColour : kFlaggedColour;
                outline(box.left, box.top, box.left + box.width, box.top + box.height);
            }
            const CGroundGrid* const grid = child(c, r);
            if (grid == nullptr) continue;
            // Flags in a child stay undrawn while the tile above it is unflagged, but highlights
            // are followed down through tiles that are not highlighted.
            if (highlighted || (flagged && grid->levelOfDetail() > 1))
                grid->drawTileFlagsInRegion(cellRegion(box), highlighted);
        }
    if (!highlighted && marked) outlineMarked(markedRegion, screen, n_, w, h);
}
