// Windows of the world rasters (tile-type image, elevation) around a group of detail cells,
// addressed by detail column and row; and the cache of half-tile elevation windows that the
// ground queries read. Raster row 0 is the north edge: detail row r lies in raster row
// height - 1 - r / cellsPerPixel.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/terrain/imagedb.h"

class CGlobeRawImage {
public:
    CGlobeRawImage() = default;
    virtual ~CGlobeRawImage() { window.freeRecordBuffer(); }
    CGlobeRawImage(const CGlobeRawImage&) = delete;
    CGlobeRawImage& operator=(const CGlobeRawImage&) = delete;

    void loadGlobeTileWindow(CRawImageFile& file, int globeColumn, int globeRow);
    void loadHalfTileWindow(CRawImageFile& file, int halfColumn, int halfRow);
    // A file that is not open gives a window of zeros of the same shape.
    void loadWindow(CRawImageFile& file, int c0, int r0, int c1, int r1);
    void loadDatabaseWindow(CCompressedImageDatabase& database, int c0, int r0, int c1, int r1);

    void pixelOf(int column, int row, int& x, int& y) const;
    std::uint8_t* pixelAddressAt(int column, int row) const;
    // 0 outside the window.
    std::uint32_t valueAt(int column, int row) const;
    std::int32_t cornerTypes(int column, int row) const;
    // "%.2X%.2X%.2X%.2X%d%d": the four corner types, then row and column mod 4.
    void textureName(char (&buffer)[64], int column, int row) const;
    void saveWindow(CRawImageFile& file);
    void freeWindow() { window.freeRecordBuffer(); }
    double altitudeAt(int column, int row) const;

    SRawImage window;
    int originColumn = 0;
    int originRow = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cellsPerPixel = -9999;

private:
    std::int16_t sampleAt(int x, int y) const;
};

class CTileTypeRawImage : public CGlobeRawImage, public CStreamableObject {
public:
    CTileTypeRawImage();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}
};

class CAltitudeRawImage : public CGlobeRawImage {};

struct CAltitudeImageItem {
    int halfColumn = -1;
    int halfRow = -1;
    CAltitudeRawImage image;
    std::uint32_t stamp = 0;
};

class CAltitudeImageCache {
public:
    static constexpr int kItems = 50;

    CAltitudeImageCache() = default;
    ~CAltitudeImageCache() { destroy(); }
    CAltitudeImageCache(const CAltitudeImageCache&) = delete;
    CAltitudeImageCache& operator=(const CAltitudeImageCache&) = delete;

    void init();
    void destroy();
    // "data\000.qtr" found: the quad-tree files; else "data\alt.pck" when present; else
    // none (every window reads 0).
    void openDatabase();
    CAltitudeRawImage& get(int halfColumn, int halfRow);
    // Takes a database of the caller's (tests, tools); the cache owns it.
    void setDatabase(CCompressedImageDatabase* database);
    CCompressedImageDatabase* database() const { return database_; }
    int misses() const { return misses_; }

private:
    int used_ = 0;
    std::uint32_t stamp_ = 0;
    int misses_ = 0;
    CAltitudeImageItem* items_[kItems] = {};
    CCompressedImageDatabase* database_ = nullptr;
};

extern CAltitudeImageCache altitudeImageCache;
