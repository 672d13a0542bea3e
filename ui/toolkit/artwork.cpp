/*
 * Draws a widget's background and border on a surface, using bitmaps, sizes, colours and options
 * found by name. Each lookup tries the artwork's own data first and then the bound theme's, so the
 * two mix name by name. Binding a theme caches the frame pieces, plain colours and drawing
 * switches, and the draw calls work from that cache instead of repeating the lookups. The
 * background fills around at most one cutout, the front one, and the picture areas of background
 * and border strips go through one clipped tiling routine.
 */
#include "ui/toolkit/artwork.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "ui/toolkit/component.h"

namespace {

// The order must match the piece indices (kBack, kTop and so on): loadPieces() stores the set
// found under name i in pieces[i], and the drawing code reads it back by index.
constexpr const char* kArtworkPieceNames[CArtwork::kPieceCount] = {
    "BACK", "ALTBACK", "TOP", "BOTTOM", "LEFT", "RIGHT", "TOPLEFT", "TOPRIGHT", "BOTLEFT", "BOTRIGHT"};

// The frame of a set an artwork draws: frame `number`, or the first frame when the set has
// no such frame; null for no set or an empty one.
const CPackedBitmap* artworkFrameOf(const CPackedBitmapSet* set, int number) {
    if (!set || set->count < 1 || !set->frames) return nullptr;
    // Frame 3 of a three-frame set is out of range and gives frame 0, as does a negative number,
    // so a piece with fewer frames than the others still draws.
    return number >= 0 && number < set->count ? &set->frames[number] : &set->frames[0];
}

// A missing piece measures 0, which lets the layout sums run without testing for each piece.
int artworkPieceWidth(const CPackedBitmap* f) { return f ? f->width : 0; }
int artworkPieceHeight(const CPackedBitmap* f) { return f ? f->height : 0; }

// An option that switches something on: present means on, a value is read as an integer.
bool artworkSwitch(const CArtwork& art, const char* key) {
    const std::string* value = nullptr;
    if (!art.option(key, &value)) return false;
    // A value goes through atoi, so "1" is on and "0" is off, and text that doesn't start with a
    // number also counts as 0, hence off.
    return !value || std::atoi(value->c_str()) != 0;
}

}  // namespace

// Only the own data is deleted; themeData is a borrowed pointer.
CArtwork::~CArtwork() { delete ownData; }

// Rebinds to the named widget in a theme. A null name changes nothing, but a name that isn't found
// leaves the artwork unbound with its pieces cleared, and changeTheme() then has no name to work
// from.
void CArtwork::applyTheme(const char* widgetName, std::uint32_t themeId) {
    if (!widgetName) return;
    // The name may be the bound widget's own: keep it while the binding changes.
    const std::string name = widgetName;
    // The pieces point into the widget data, so they are dropped before the binding they came
    // from.
    clearPieces();
    // The current theme is read from the old binding, so this must come before themeData is reset;
    // afterwards it would resolve to the default theme each time.
    if (themeId == CThemeManager::kCurrentTheme)
        themeId = themeData ? themeData->themeId : CThemeManager::kDefaultTheme;
    themeData = nullptr;
    CWidgetData* found = nullptr;
    if (themeManager) found = themeManager->findWidget(name.c_str(), themeManager->findTheme(themeId));
    if (isUsable(found)) themeData = found;
    if (themeData) loadPieces();
}

// When unbound, the id is set to 0 and the name is null. The name returned belongs to the bound
// widget data, not to the caller.
const char* CArtwork::getTheme(std::uint32_t* themeId) const {
    if (themeId) *themeId = themeData ? themeData->themeId : 0;
    return themeData ? themeData->name.c_str() : nullptr;
}

void CArtwork::changeTheme(std::uint32_t themeId) {
    if (themeData) applyTheme(themeData->name.c_str(), themeId);
}

// New cutouts go to the front, and drawBackground() looks only at the front one, so the latest
// added is the one left open.
void CArtwork::addCutout(std::uint32_t cutoutId, int left, int top, int right, int bottom) {
    cutouts.insert(cutouts.begin(), SCutout{cutoutId, left, top, right, bottom});
}

// An existing cutout is changed in place and keeps its position, so updating an older one doesn't
// make it the one drawn around.
void CArtwork::setCutout(std::uint32_t cutoutId, int left, int top, int right, int bottom) {
    if (SCutout* found = findCutout(cutoutId))
        *found = SCutout{cutoutId, left, top, right, bottom};
    else
        addCutout(cutoutId, left, top, right, bottom);
}

CArtwork::SCutout* CArtwork::findCutout(std::uint32_t cutoutId) {
    for (SCutout& c : cutouts)
        if (c.id == cutoutId) return &c;
    return nullptr;
}

// Own data is created on first use. bitmap() looks there at once, while the cached pieces are
// looked up again only by loadPieces().
void CArtwork::setBitmap(const char* pieceName, const char* fileName) {
    if (!ownData) ownData = new CWidgetData("", 0);
    ownData->setBitmap(pieceName, fileName);
}

// Tells whether an entry exists, not whether it has a picture: for an empty set this is true while
// bitmapFrame() gives null.
bool CArtwork::hasBitmap(const char* pieceName) const { return bitmap(pieceName) != nullptr; }

const CPackedBitmap* CArtwork::bitmapFrame(const char* pieceName) const {
    return artworkFrameOf(bitmap(pieceName), frame);
}

CPackedBitmapSet* CArtwork::bitmap(const char* pieceName) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data)
            if (CWidgetData::SBitmapEntry* entry = data->findBitmap(pieceName)) return &entry->frames;
    return nullptr;
}

const CWidgetData::SSizeEntry* CArtwork::size(const char* sizeName) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data)
            if (const CWidgetData::SSizeEntry* entry = data->findSize(sizeName)) return entry;
    return nullptr;
}

const CWidgetData::SColourEntry* CArtwork::colour(const char* colourName) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data)
            if (const CWidgetData::SColourEntry* entry = data->findColour(colourName)) return entry;
    return nullptr;
}

// The value is cleared first, so it is null when the option isn't found. An own option hides the
// theme's option of the same key.
bool CArtwork::option(const char* key, const std::string** value) const {
    if (value) *value = nullptr;
    for (const CWidgetData* data : {ownData, themeData})
        if (data && data->getOption(key, value)) return true;
    return false;
}

// Both sources write to the same list, own data first; nothing here removes a name that both of
// them have.
void CArtwork::listSizes(std::vector<const CWidgetData::SSizeEntry*>& out) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data) data->listSizes(out);
}

void CArtwork::listColours(std::vector<const CWidgetData::SColourEntry*>& out) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data) data->listColours(out);
}

void CArtwork::listOptions(COptions::SOptionList& out) const {
    for (const CWidgetData* data : {ownData, themeData})
        if (data) data->listOptions(out);
}

void CArtwork::clearPieces() { std::fill(std::begin(pieces), std::end(pieces), nullptr); }

void CArtwork::loadPieces() {
    for (int i = 0; i < kPieceCount; ++i) pieces[i] = bitmap(kArtworkPieceNames[i]);
    // A colour that isn't found leaves the previous one in place, including one taken from an
    // earlier theme.
    if (const CWidgetData::SColourEntry* back = colour("BACK")) {
        backColour[0] = back->r;
        backColour[1] = back->g;
        backColour[2] = back->b;
    }
    if (const CWidgetData::SColourEntry* border = colour("BORDER")) {
        borderColour[0] = border->r;
        borderColour[1] = border->g;
        borderColour[2] = border->b;
    }
    // Presence alone decides here: DONT_DRAW_BACKGROUND with the value 0 still turns the
    // background off, unlike the IGNORE switches below, whose value counts.
    drawBackgroundOn = !option("DONT_DRAW_BACKGROUND", nullptr);
    drawBorderOn = !option("DONT_DRAW_BORDER", nullptr);
    ignoreBitmapBackground = artworkSwitch(*this, "IGNORE_BITMAP_BACKGROUND");
    ignoreBitmapBorder = artworkSwitch(*this, "IGNORE_BITMAP_BORDER");
}

void CArtwork::drawArtwork(const CDrawSurface* surface) {
    drawBackground(surface, 0, 0, 0, 0);
    drawBorder(surface, 0, 0, 0, 0);
}

// A right or bottom of 0 stands for the surface's full width or height, which is how drawArtwork()
// asks for the whole area.
void CArtwork::drawBackground(const CDrawSurface* surface, int left, int top, int right, int bottom) {
    if (!drawBackgroundOn || !surface) return;
    if (right == 0) right = surface->width;
    if (bottom == 0) bottom = surface->height;
    const SCutout* cut = cutouts.empty() ? nullptr : &cutouts.front();
    if (ignoreBitmapBackground) {
        CDrawSurface::setColor(backColour[0], backColour[1], backColour[2]);
        if (!cut) {
            surface->fillRect(left, top, right, bottom);
            return;
        }
        // Four bands surround the cutout. On a 100 by 80 surface with a cutout from (20, 10) to
        // (60, 50), they are the full width from 0 to 10 and from 50 to 80, then between 10 and 50
        // the columns 0 to 20 and 60 to 100.
        surface->fillRect(left, top, right, cut->top);
        surface->fillRect(left, cut->bottom, right, bottom);
        surface->fillRect(left, cut->top, cut->left, cut->bottom);
        surface->fillRect(cut->right, cut->top, right, cut->bottom);
        return;
    }
    const CPackedBitmap* back = artworkFrameOf(pieces[kBack], frame);
    // Without a BACK picture nothing is painted; the plain colour is used only when the bitmap
    // background is ignored.
    if (!back) return;
    // The picture covers only the space between the side pieces, whose widths count even when
    // border drawing is off.
    const int middleLeft = left + artworkPieceWidth(artworkFrameOf(pieces[kLeft], frame));
    const int middleRight = right - artworkPieceWidth(artworkFrameOf(pieces[kRight], frame));
    if (!cut) {
        tile(middleLeft, top, middleRight, bottom, back, surface);
        return;
    }
    tile(middleLeft, top, middleRight, cut->top, back, surface);
    tile(middleLeft, cut->bottom, middleRight, bottom, back, surface);
    tile(middleLeft, cut->top, cut->left, cut->bottom, back, surface);
    tile(cut->right, cut->top, middleRight, cut->bottom, back, surface);
}

void CArtwork::drawBorder(const CDrawSurface* surface, int left, int top, int right, int bottom) {
    if (!drawBorderOn || !surface) return;
    if (right == 0) right = surface->width;
    if (bottom == 0) bottom = surface->height;
    if (ignoreBitmapBorder) {
        // Right and bottom are extents, as for the pieces: the outline's far sides lie on the
        // last column and row, not one past them where the clip would drop them.
        CDrawSurface::setColor(borderColour[0], borderColour[1], borderColour[2]);
        surface->drawRect(left, top, left + right - 1, top + bottom - 1);
        return;
    }
    // A strip is its piece's height, or the bottom argument when that is given and smaller.
    auto stripHeight = [&](const CPackedBitmap* f) {
        const int h = artworkPieceHeight(f);
        return bottom != 0 && bottom < h ? bottom : h;
    };
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kTop], frame))
        tile(left, top, right, top + stripHeight(f), f, surface);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kBottom], frame))
        tile(left, bottom - stripHeight(f), right, bottom, f, surface);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kLeft], frame))
        tile(left, top, left + f->width, bottom, f, surface);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kRight], frame))
        tile(right - f->width, top, right, bottom, f, surface);
    // Corners come last so that they cover the ends of the strips, and each is drawn once, not
    // tiled.
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kTopLeft], frame)) surface->drawBitmap(left, top, f);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kTopRight], frame))
        surface->drawBitmap(left + right - f->width, top, f);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kBotLeft], frame))
        surface->drawBitmap(left, top + bottom - f->height, f);
    if (const CPackedBitmap* f = artworkFrameOf(pieces[kBotRight], frame))
        surface->drawBitmap(left + right - f->width, top + bottom - f->height, f);
}

void CArtwork::tile(int left, int top, int right, int bottom, const CPackedBitmap* picture,
                    const CDrawSurface* surface) {
    if (!picture || !surface) return;
    const int w = picture->width, h = picture->height;
    // An empty picture must stop here: its size is a divisor and the loop step below, so 0 would
    // divide by zero.
    if (w < 1 || h < 1) return;
    // The clip window's interior is what a bitmap may cover: the area itself, held to the screen.
    using Wide = std::int64_t;
    // The sums are made in 64 bits so that extreme origins or edges can't overflow before they are
    // clamped. The limits -1 and xSize or ySize lie just outside the screen, because the window's
    // edges are themselves excluded.
    auto held = [](Wide v, Wide low, Wide high) { return static_cast<int>(std::clamp(v, low, high)); };
    const int clipL = held(Wide{surface->originX} + left - 1, -1, xSize);
    const int clipT = held(Wide{surface->originY} + top - 1, -1, ySize);
    const int clipR = held(Wide{surface->originX} + right + 1, -1, xSize);
    const int clipB = held(Wide{surface->originY} + bottom + 1, -1, ySize);
    const CClipWindowScope clip(clipL, clipT, clipR, clipB);
    // Tiles wholly outside what can be written are skipped; the others fall where they would.
    const Wide visibleLeft = Wide{std::max(clipL + 1, surface->clipLeft)} - surface->originX;
    // The surface's clip limits are in screen coordinates; subtracting the origin brings them into
    // the surface coordinates the tile positions use.
    const Wide visibleRight = Wide{std::min(clipR - 1, surface->clipRight)} - surface->originX;
    const Wide visibleTop = Wide{std::max(clipT + 1, surface->clipTop)} - surface->originY;
    const Wide visibleBottom = Wide{std::min(clipB - 1, surface->clipBottom)} - surface->originY;
    if (visibleLeft > visibleRight || visibleTop > visibleBottom) return;
    // Skips whole tiles only, so the pattern stays anchored at left and top whatever is visible.
    // With left 0, width 16 and visibleLeft 40, 40 / 16 gives 2 and the first tile starts at 32,
    // still covering column 40. The max keeps the start from falling before left.
    const Wide firstX = left + std::max<Wide>(0, (visibleLeft - left) / w) * w;
    const Wide firstY = top + std::max<Wide>(0, (visibleTop - top) / h) * h;
    for (Wide y = firstY; y < bottom && y <= visibleBottom; y += h)
        for (Wide x = firstX; x < right && x <= visibleRight; x += w)
            surface->drawBitmap(static_cast<int>(x), static_cast<int>(y), picture);
}

// Channels are clamped to 0 to 255, so 300 becomes 255 and -5 becomes 0. When the colour isn't
// found, out keeps what the caller put there, which can serve as a default.
bool artworkColour(const CArtwork& art, const char* colourName, SColour& out) {
    const CWidgetData::SColourEntry* entry = art.colour(colourName);
    if (!entry) return false;
    auto channel = [](int v) { return std::clamp(v, 0, 255); };
    out = SColour{channel(entry->r), channel(entry->g), channel(entry->b)};
    return true;
}
