// The raster charts of the map viewer: a ".map" description in "maps" (its name, size, tile
// edge and a grid of control points tying pixels to the earth) and its image, 8-bit raw tiles
// with one palette or one ECW image, loaded in a bounded window of tiles around the view.
// Map pixels grow east (x) and south (y); distances are in feet.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "engine/packedbitmap.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// A latitude text and a longitude text ("45.30.25'N", "122 30'00\"W", at most 255 characters
// each read) as a position at altitude 0.
SPosition parseMapLatLon(const char* latitude, const char* longitude);

class MapLatLonPoint : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;

    double latitude = 0.0;   // arc-seconds
    double longitude = 0.0;  // arc-seconds
    int x = 0;
    int y = 0;
};

class CMapTile {
public:
    CMapTile() = default;
    CMapTile(const CMapTile&) = delete;
    CMapTile& operator=(const CMapTile&) = delete;
    virtual ~CMapTile() = default;
    virtual void load(const char* file, const char* palette, int tileColumn, int tileRow, int sourceEdge,
                      int scaledEdge);
    // With the tile's top-left corner at (x, y), clipped to the inclusive rectangle.
    virtual void draw(int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom);

    StringSB fileName;
    int column = 0;
    int row = 0;
    int edge = 0;
};

class CPackedMapTile : public CMapTile {
public:
    // A raw file that is missing or shorter than the tile leaves the tile blank.
    void load(const char* file, const char* palette, int tileColumn, int tileRow, int sourceEdge,
              int scaledEdge) override;
    void draw(int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom) override;

    CPackedBitmap bitmap;
};

class CECWMapTile : public CMapTile {
public:
    void load(const char* file, const char* palette, int tileColumn, int tileRow, int sourceEdge,
              int scaledEdge) override;
    void draw(int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom) override;

    // edge x edge pixels, blue in the low byte, alpha in the high one; none when unreadable.
    std::unique_ptr<std::uint32_t[]> pixels;
};

using CMapTileList = DSTypedList<CMapTile>;

class CMapFile : public CStreamableObject {
public:
    CMapFile() = default;
    CMapFile(const CMapFile&) = delete;
    CMapFile& operator=(const CMapFile&) = delete;
    ~CMapFile() override;

    // The end of the description: the tile counts, and a description the map cannot be
    // drawn from is refused (the map goes back to its construction values).
    void readFinished() override { countTiles(); }
    virtual void countTiles();
    int handleTag(const char* tagText, CStream& stream) override;
    // Reads "maps\<name>"; a file that does not open leaves the map as it is.
    virtual void load(const char* name);
    virtual int getTileSize() const { return scaledTileSize; }
    virtual void setActive(int flag);
    virtual void setScale(float factor);
    virtual CMapTile* findTile(int tileColumn, int tileRow) const;
    virtual void updateTiles(int centreX, int centreY);
    virtual bool contains(const SPosition& position) const;
    virtual void positionToPixel(const SPosition& position, int& x, int& y) const;
    virtual void pixelToPosition(int x, int y, SPosition& position) const;
    virtual double pixelDistance(int x1, int y1, int x2, int y2) const;
    // East squared plus north squared of the diagonal, in square feet.
    virtual double areaSize() const;
    virtual void unload();

    bool isECW() const { return (flags & 1) != 0; }
    const MapLatLonPoint* point(int column, int row) const;
    // Feet per map pixel across and down; false when the grid gives none.
    bool scales(double& scaleX, double& scaleY) const;

    StringSB fileName;
    StringSB mapName;
    StringSB prefix;
    StringSB imageFile;
    int type = 0;
    int tileSize = 0;
    int scaledTileSize = 0;
    float scale = 1.0f;
    int plot = 0;
    int width = 0;
    int height = 0;
    int tileColumns = 0;
    int tileRows = 0;
    int gridColumns = 0;
    int gridRows = 0;
    std::unique_ptr<MapLatLonPoint[]> points;
    SPosition southWest;
    SPosition northEast;
    CMapTileList tiles;
    int flags = 0;  // bit 0: an ECW map

private:
    void readGrid(CStream& stream);
    void reject();
    void deleteTiles();
    // The tile's file name, or false when it does not fit or would leave "maps".
    bool tileFileName(int tileColumn, int tileRow, char (&out)[64]) const;
    bool paletteFileName(char (&out)[64]) const;
};

using CMapFileList = DSTypedList<CMapFile>;

// ---- the ECW image reader ----
// There is no ECW library on Linux: the reader fails, as with a file that does not open, and
// ECW tiles hold no pixels. Tests install a reader of their own.
struct CECWImage {
    CECWImage() = default;
    CECWImage(const CECWImage&) = delete;
    CECWImage& operator=(const CECWImage&) = delete;
    ~CECWImage() {
        if (ownsBuffer) delete[] buffer;
    }
    void setView(int left, int top, int right, int bottom, int outWidth, int outHeight) {
        x0 = left;
        y0 = top;
        x1 = right;
        y1 = bottom;
        outputWidth = outWidth;
        outputHeight = outHeight;
    }

    StringSB fileName;
    int imageWidth = -1, imageHeight = -1;
    // Inclusive corners; -1 is the image's first or last pixel.
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    int outputWidth = -1, outputHeight = -1;
    int bands = 0;
    std::uint32_t* buffer = nullptr;  // outputWidth x outputHeight, BGRA
    bool ownsBuffer = false;
};

struct SECWReader {
    bool (*readInfo)(CECWImage& image, const char* file);
    bool (*readImage)(CECWImage& image, const char* file);
};
// Null puts the reader back that has no library.
void setECWReader(const SECWReader* reader);
bool readECWInfo(CECWImage& image, const char* file);
bool readECWImage(CECWImage& image, const char* file);
