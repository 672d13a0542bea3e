// The ground-type database: the surface under a point (0 Concrete … 13 Treated). The answer
// comes from the runways of a nearby airport, else the coastline polygons of a coastline
// cell, else the world tile-type image "data\tileType.img" (one byte per detail cell). Each
// source is cached and evicted least recently used by stamp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/math/position.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/imagedb.h"

constexpr std::int32_t kGroundConcrete = 0;
constexpr std::int32_t kGroundAsphalt = 1;
constexpr std::int32_t kGroundTurf = 2;
constexpr std::int32_t kGroundDirt = 3;
constexpr std::int32_t kGroundSand = 6;
constexpr std::int32_t kGroundWater = 8;
constexpr std::int32_t kGroundSnow = 10;
constexpr std::int32_t kGroundIce = 11;

// The ground type a tile-type image pixel stands for.
std::int32_t tileTypeToGroundType(std::uint8_t pixel);

// Which detail cells of the most recently used globe tiles are coastline cells.
class CHighDetailGlobeTileCache {
public:
    static constexpr int kEntries = 15;
    // Detail info: 0 use the tile-type image, 1 all land, 2 all water, 3 coastline cell.
    struct SEntry {
        int column = -1;
        int row = -1;
        std::unique_ptr<std::uint8_t[]> map;  // local column x 64 + local row; none without a file
        std::int32_t stamp = 0;
    };

    CHighDetailGlobeTileCache();
    ~CHighDetailGlobeTileCache() { clear(); }
    CHighDetailGlobeTileCache(const CHighDetailGlobeTileCache&) = delete;
    CHighDetailGlobeTileCache& operator=(const CHighDetailGlobeTileCache&) = delete;

    int detailInfo(int globeColumn, int globeRow, int detailColumn, int detailRow);
    // Frees every map and entry; a later lookup makes the entries again.
    void clear();

    int entriesInUse() const { return used_; }
    const SEntry& entry(int index) const { return *entries_[index]; }

private:
    SEntry& load(int globeColumn, int globeRow);
    void allocateEntries();

    int used_ = 0;
    std::array<std::unique_ptr<SEntry>, kEntries> entries_;
    std::int32_t stamp_ = 0;
};

class CGroundTypeDatabase {
public:
    static constexpr int kAreaSlots = 100;
    static constexpr int kAreasUsed = 99;
    static constexpr int kWindowSlots = 10;
    static constexpr int kWindowsUsed = 9;
    static constexpr std::int32_t kStampLimit = 100000000;

    struct STileTypeWindow {
        int column = -1;
        int row = -1;
        CTileTypeRawImage image;
        std::int32_t stamp = 0;
    };

    // Opens "data\tileType.img"; nothing else is read before the first query. Without the
    // image every cell it would answer reads pixel 0.
    CGroundTypeDatabase();
    ~CGroundTypeDatabase();
    CGroundTypeDatabase(const CGroundTypeDatabase&) = delete;
    CGroundTypeDatabase& operator=(const CGroundTypeDatabase&) = delete;

    std::int32_t groundTypeAt(const SPosition& position);
    bool airportGroundTypeAt(const SPosition& position, std::int32_t& type) const;
    // The tile-type image's ground type at a detail cell of a globe tile.
    std::int32_t tileImageTypeAt(int globeColumn, int globeRow, int detailColumn, int detailRow);
    std::int32_t polygonTypeAt(const SPosition& position, int detailColumn, int detailRow);
    // A copy of a coastline cell's polygons relative to the cell's south-west corner, the
    // latitude offsets divided by the cosine of the corner's latitude; the caller owns it.
    // Null when the cell is not a coastline cell.
    CGroundArea* areaForCell(int detailColumn, int detailRow);
    CGroundArea& LoadIntoCache(int detailColumn, int detailRow);
    STileTypeWindow& loadTileTypeWindow(int globeColumn, int globeRow);

    std::int32_t hitCount = 0;
    std::int32_t missCount = 0;
    std::int32_t stamp = 0;
    std::int32_t areasInUse = 0;
    CGroundArea areas[kAreaSlots];
    CRawImageFile tileTypeImageFile;
    std::int32_t windowsInUse = 0;
    STileTypeWindow windows[kWindowSlots];
    CHighDetailGlobeTileCache coastlineCache;

private:
    void advanceStamp();
    CGroundArea& findOrLoadArea(int detailColumn, int detailRow);
};

// The one database while a situation exists; null outside that time.
extern CGroundTypeDatabase* groundTypeDatabase;

// Creates the database; false when it could not be made.
bool groundTypeDatabaseInit();
void groundTypeDatabaseDestroy();
bool groundTypeDatabaseExists();
// The ground type at the position; -1 without a database.
std::int32_t groundTypeAt(const SPosition& position);
