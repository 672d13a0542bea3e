// A component's look: the widget of a theme it is bound to, bitmaps it overrides locally,
// its ten border pieces and two colours, drawn as a nine-slice frame of tiled bitmaps or as
// plain colours. The widget data belongs to the theme manager; local data to the artwork.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/theme.h"

class CDrawSurface;
class CPackedBitmap;
class CPackedBitmapSet;

class CArtwork {
public:
    // Piece order of `pieces`.
    enum EPiece {
        kBack,
        kAltBack,
        kTop,
        kBottom,
        kLeft,
        kRight,
        kTopLeft,
        kTopRight,
        kBotLeft,
        kBotRight,
        kPieceCount
    };
    struct SCutout {
        std::uint32_t id = 0;
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    CArtwork() = default;
    CArtwork(const CArtwork&) = delete;
    CArtwork& operator=(const CArtwork&) = delete;
    virtual ~CArtwork();

    // Binds the widget of the theme ('****': the current theme, or 'defa' without one).
    virtual void applyTheme(const char* widgetName, std::uint32_t themeId);
    // The bound widget's name and its theme's id; null when unbound.
    virtual const char* getTheme(std::uint32_t* themeId) const;
    virtual void changeTheme(std::uint32_t themeId);
    virtual bool isUsable(const CWidgetData* data) const { return data != nullptr; }
    virtual void addCutout(std::uint32_t cutoutId, int left, int top, int right, int bottom);
    virtual void setCutout(std::uint32_t cutoutId, int left, int top, int right, int bottom);
    virtual void artworkHook(std::intptr_t) {}
    // A local bitmap, found before the theme's.
    virtual void setBitmap(const char* pieceName, const char* fileName);
    virtual bool hasBitmap(const char* pieceName) const;
    // The piece's frame `frame`, its first frame past its count; null when not found.
    virtual const CPackedBitmap* bitmapFrame(const char* pieceName) const;
    virtual CPackedBitmapSet* bitmap(const char* pieceName) const;
    virtual const CWidgetData::SSizeEntry* size(const char* sizeName) const;
    virtual const CWidgetData::SColourEntry* colour(const char* colourName) const;
    // Local data first, then the theme's. False when neither has the option.
    virtual bool option(const char* key, const std::string** value) const;
    virtual void drawArtwork(const CDrawSurface* surface);
    // A right of 0 means the surface width, a bottom of 0 its height.
    virtual void drawBackground(const CDrawSurface* surface, int left, int top, int right, int bottom);
    virtual void drawBorder(const CDrawSurface* surface, int left, int top, int right, int bottom);
    virtual void listSizes(std::vector<const CWidgetData::SSizeEntry*>& out) const;
    virtual void listColours(std::vector<const CWidgetData::SColourEntry*>& out) const;
    virtual void listOptions(COptions::SOptionList& out) const;
    // Repeats the frame over left..right x top..bottom of the surface; a frame without pixels
    // (no width or height) tiles nothing.
    virtual void tile(int left, int top, int right, int bottom, const CPackedBitmap* frame,
                      const CDrawSurface* surface);
    virtual void clearPieces();
    virtual void loadPieces();
    virtual SCutout* findCutout(std::uint32_t cutoutId);

    std::int32_t frame = 0;
    CWidgetData* ownData = nullptr;    // owned: made by the first setBitmap, freed with the artwork
    CWidgetData* themeData = nullptr;  // the theme manager's
    std::vector<SCutout> cutouts;      // newest first
    std::uint8_t drawBackgroundOn = 1;
    std::uint8_t ignoreBitmapBackground = 0;
    std::uint8_t drawBorderOn = 1;
    std::uint8_t ignoreBitmapBorder = 0;
    CPackedBitmapSet* pieces[kPieceCount] = {};
    std::int32_t backColour[3] = {};
    std::int32_t borderColour[3] = {};
};

// The artwork's colour of the name into `out`, each channel held to 0..255; false (and `out`
// untouched) when neither its own data nor its theme gives one.
bool artworkColour(const CArtwork& art, const char* colourName, SColour& out);
