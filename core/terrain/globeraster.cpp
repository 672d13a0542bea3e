/*
 * Loads rectangular windows of raster files or databases and looks up their pixels by detail
 * column and row, deriving corner types, texture names and altitudes. A load must come before the
 * lookups, since it sets the origin and scale they use. Columns wrap at 16,384, and rows count
 * northward while image lines count downward. The altitude cache keeps recently used half-tile
 * windows and owns the database they are read from; the tag handler fills the tile type table and
 * the name scheme.
 */
#include "core/terrain/globeraster.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/terrain/demdb.h"
#include "core/terrain/tiledata.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"

CAltitudeImageCache altitudeImageCache;

void CGlobeRawImage::loadGlobeTileWindow(CRawImageFile& file, int gc, int gr) {
    loadWindow(file, 64 * gc, 64 * gr, 64 * gc + 64, 64 * gr + 64);
}

void CGlobeRawImage::loadHalfTileWindow(CRawImageFile& file, int hc, int hr) {
    loadWindow(file, 32 * hc, 32 * hr, 32 * hc + 32, 32 * hr + 32);
}

void CGlobeRawImage::loadWindow(CRawImageFile& file, int c0, int r0, int c1, int r1) {
    const int fileWidth = file.isOpen() ? file.width() : 16384;
    const int e = fileWidth > 0 && 16384 % fileWidth == 0 ? 16384 / fileWidth : 1;
    const int h = file.isOpen() ? file.height() : 16384;
    cellsPerPixel = e;
    // The window carries a margin of one pixel, and y is flipped. With 4 cells per pixel and a
    // height of 4,096, columns and rows 32..64 give x 7..17 and y 4078..4088, eleven pixels each
    // way.
    x0 = (c0 & 0x3FFF) / e - 1;
    x1 = (c1 & 0x3FFF) / e + 1;
    y0 = h - r1 / e - 2;
    y1 = h - r0 / e;
    window.freeRecordBuffer();
    if (file.isOpen()) {
        file.LoadRegion(x0, y0, x1, y1, window);
    } else {
        const int w = fileWidth;
        // A window may cross the seam, where the last column is smaller than the first: at width
        // 16,384, columns 16351 to 1 count 33 + 2 = 35.
        const int a = ((x0 % w) + w) % w, b = ((x1 % w) + w) % w;
        window.allocate(1, b >= a ? b - a + 1 : w - a + b + 1, y1 - y0 + 1);
    }
    originColumn = c0 & 0x3FFF;
    originRow = r0;
}

void CGlobeRawImage::loadDatabaseWindow(CCompressedImageDatabase& db, int c0, int r0, int c1, int r1) {
    const int e = db.width() > 0 && 16384 % db.width() == 0 ? 16384 / db.width() : 1;
    const int h = db.height();
    cellsPerPixel = e;
    x0 = c0 / e - 1;
    y0 = h - r1 / e - 2;
    x1 = c1 / e + 1;
    y1 = h - r0 / e;
    window.freeRecordBuffer();
    db.loadRegion(x0, y0, x1, y1, window);
    originColumn = c0;
    originRow = r0;
}

void CGlobeRawImage::pixelOf(int c, int r, int& x, int& y) const {
    const int e = cellsPerPixel > 0 ? cellsPerPixel : 1;
    // Adding e steps over the margin pixel, and the mask keeps the column difference positive
    // across the seam. Five cells past the origin both ways, with 4 cells per pixel and a height
    // of 11, give x 2 and y 8.
    x = (e + ((c - originColumn) & 0x3FFF)) / e;
    y = window.height - (e + r - originRow) / e - 1;
}

std::uint8_t* CGlobeRawImage::pixelAddressAt(int c, int r) const {
    int x, y;
    pixelOf(c, r, x, y);
    if (!window.pixels || x < 0 || y < 0 || x >= window.width || y >= window.height) return nullptr;
    return window.pixelAddress(x, y);
}

std::uint32_t CGlobeRawImage::valueAt(int c, int r) const {
    int x, y;
    pixelOf(c, r, x, y);
    if (!window.pixels || x < 0 || y < 0 || x >= window.width || y >= window.height) return 0;
    return window.pixelAt(x, y);
}

std::int32_t CGlobeRawImage::cornerTypes(int c, int r) const {
    return static_cast<std::int32_t>((valueAt(c, r) & 0xFF) << 24 | (valueAt(c + 1, r) & 0xFF) << 16 |
                                     (valueAt(c, r - 1) & 0xFF) << 8 | (valueAt(c + 1, r - 1) & 0xFF));
}

void CGlobeRawImage::textureName(char (&buffer)[64], int c, int r) const {
    // "%.2X%.2X%.2X%.2X%d%d", written by hand: every generated cell asks for one.
    static const char hex[] = "0123456789ABCDEF";
    // Own cell, east, south, south-east. Types 0A, 0B, 0C, 0D at row 5, column 6 give 0A0B0C0D12,
    // the row digit before the column digit.
    const std::uint32_t types[4] = {valueAt(c, r) & 0xFF, valueAt(c + 1, r) & 0xFF, valueAt(c, r - 1) & 0xFF,
                                    valueAt(c + 1, r - 1) & 0xFF};
    char* out = buffer;
    for (std::uint32_t t : types) {
        *out++ = hex[t >> 4];
        *out++ = hex[t & 15];
    }
    *out++ = static_cast<char>('0' + ((r + 4) & 3));
    *out++ = static_cast<char>('0' + ((c + 4) & 3));
    *out = 0;
}

void CGlobeRawImage::saveWindow(CRawImageFile& file) { file.writeRegion(window, x0, y0); }

std::int16_t CGlobeRawImage::sampleAt(int x, int y) const {
    if (!window.pixels || x < 0 || y < 0 || x >= window.width || y >= window.height) return 0;
    return static_cast<std::int16_t>(window.pixelAt(x, y));
}

double CGlobeRawImage::altitudeAt(int c, int r) const {
    const int e = cellsPerPixel > 0 ? cellsPerPixel : 1;
    const int x = (e + ((c - originColumn) & 0x3FFF)) / e;
    const int y = window.height - (e + r - originRow) / e;
    // f is the pixel holding the point, g its east, l its north and h its north-east neighbour.
    const double f = sampleAt(x, y - 1), g = sampleAt(x + 1, y - 1);
    const double h = sampleAt(x + 1, y - 2), l = sampleAt(x, y - 2);
    // The mask works as a remainder because the divisors of 16,384 are powers of two.
    const float fy = static_cast<float>(r & (e - 1)) / e;
    const float fx = static_cast<float>((c & 0x3FFF) & (e - 1)) / e;
    double a;
    // Each branch is the plane through three of the four samples; an odd c ^ r splits the square
    // from south-east to north-west, an even one from south-west to north-east. With c 5, r 6, 4
    // cells per pixel and f 100, g 200, l 300, h 400, fx is 0.25 and fy 0.5, so a = 200 + 100 - 75
    // = 225.
    if ((c ^ r) & 1) {
        if (fy >= 1 - fx)
            a = g + fy * (h - g) + (1 - fx) * (l - h);
        else
            a = g + fy * (l - f) + (1 - fx) * (f - g);
    } else {
        if (fy < fx)
            a = f + fy * (h - g) + fx * (g - f);
        else
            a = f + fx * (h - l) + fy * (l - f);
    }
    // Converts metres to feet: 225 becomes about 738.2.
    return a / 0.3048;
}

CTileTypeRawImage::CTileTypeRawImage() {
    if (!textureNameScheme[0]) std::snprintf(textureNameScheme, sizeof textureNameScheme, "<<1>><<2>><<3>>s<<4>>.raw");
}

int CTileTypeRawImage::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("schm"): {
            char line[CStream::kLineBufferSize];
            if (!stream.nextLine(line, 79)) return kHandled;
            line[79] = 0;
            const char* p = line;
            while (*p == ' ' || *p == '\t') ++p;
            const std::size_t n = strnlen(p, sizeof textureNameScheme - 1);
            std::memcpy(textureNameScheme, p, n);
            textureNameScheme[n] = 0;
            return kHandled;
        }
        case makeTag("tile"): {
            // Entries past the table are read into a scratch record and dropped.
            CWorldTileData scratch;
            CWorldTileData& target = worldTileCount < kWorldTileTableSize ? worldTileTable[worldTileCount] : scratch;
            // The entry is read even when the table is full, so that the stream still moves past
            // it.
            target.readFrom(stream, 1);
            if (worldTileCount < kWorldTileTableSize) ++worldTileCount;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CAltitudeImageCache::init() {
    for (CAltitudeImageItem*& item : items_) {
        if (!item) item = new (std::nothrow) CAltitudeImageItem;
        if (!item) GTFO("No memory for CAltitudeImageItem");
    }
    used_ = 0;
}

void CAltitudeImageCache::destroy() {
    for (CAltitudeImageItem*& item : items_) {
        delete item;
        item = nullptr;
    }
    // Must drop to zero before setDatabase(), which walks the first used_ items and would meet the
    // null pointers left by the loop.
    used_ = 0;
    setDatabase(nullptr);
}

// Takes ownership of the new database after closing and deleting the old one. Cached windows came
// from the old source, so their keys are reset and the cache starts empty.
void CAltitudeImageCache::setDatabase(CCompressedImageDatabase* database) {
    if (database_) {
        database_->close();
        delete database_;
    }
    database_ = database;
    for (int i = 0; i < used_; ++i) items_[i]->halfColumn = items_[i]->halfRow = -1;
    used_ = 0;
}

void CAltitudeImageCache::openDatabase() {
    setDatabase(nullptr);
    if (getFileSize("data", "000.qtr") != -1) {
        setDatabase(new CPackedDEMDatabase(4));
        return;
    }
    // With neither file present the database stays null, and get() then frees windows instead of
    // loading them.
    if (getFileSize("data", "alt.pck") == -1) return;
    auto* packed = new CPackedImageDatabase(8);
    if (packed->open("data\\alt.pck"))
        setDatabase(packed);
    else
        delete packed;
}

CAltitudeRawImage& CAltitudeImageCache::get(int hc, int hr) {
    if (!items_[0]) init();
    ++stamp_;
    for (int i = 0; i < used_; ++i) {
        CAltitudeImageItem* item = items_[i];
        if (item->halfColumn == hc && item->halfRow == hr) {
            item->stamp = stamp_;
            // A hit moves one place toward the front, so often used windows are found sooner. Only
            // pointers swap, so references to the images stay good.
            if (i >= 1) std::swap(items_[i], items_[i - 1]);
            return item->image;
        }
    }
    ++misses_;
    CAltitudeImageItem* item;
    // When the cache is full, the window unused for longest is reloaded in place, so a reference
    // returned for it earlier now shows the new area.
    if (used_ == kItems) {
        int oldest = 0;
        for (int i = 1; i < kItems; ++i)
            if (stamp_ - items_[i]->stamp > stamp_ - items_[oldest]->stamp) oldest = i;
        item = items_[oldest];
    } else {
        item = items_[used_++];
    }
    if (database_)
        item->image.loadDatabaseWindow(*database_, 32 * hc, 32 * hr, 32 * (hc + 1), 32 * (hr + 1));
    else
        item->image.freeWindow();
    item->halfColumn = hc;
    item->halfRow = hr;
    item->stamp = stamp_;
    return item->image;
}
