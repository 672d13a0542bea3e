/*
 * Answers which ground type lies under a position. The airports are asked first; then
 * coastlineCache tells whether the detail cell has coastline polygons, and the answer comes from a
 * cached area or from a cached window of the tile-type image. Areas and windows share one stamp,
 * moved on at each lookup, while the coastline cache keeps its own. A lookup moves the stamp on,
 * finds or loads its slot and then stamps it, and a full cache gives up the slot with the oldest
 * stamp. The free functions at the end own the program's single database.
 */
#include "core/terrain/groundtype.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

CGroundTypeDatabase* groundTypeDatabase = nullptr;

namespace {


// 180 degrees are 648000 arcseconds, so 648000 times this factor is pi.
constexpr double kArcsecondsToRadians = 3.14159265358979323846 / 648000.0;

// The oldest of a set of stamps: the largest difference from now, unsigned; the first on ties.
template <typename Stamped, typename StampOf>
int oldestSlot(Stamped* const* slots, int count, std::int32_t now, StampOf stampOf) {
    int oldest = 0;
    std::uint32_t age = 0;
    for (int i = 0; i < count; ++i) {
        // The unsigned difference keeps the order when the stamp restarts. With now 1, a stamp of
        // 100000000 gives 2^32 - 99999999, far more than any slot stamped since, and a stamp of
        // 99999990 gives 9 or 10 more again, so it still counts as older.
        const std::uint32_t a = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(stampOf(*slots[i]));
        if (i == 0 || a > age) {
            age = a;
            oldest = i;
        }
    }
    return oldest;
}

}  // namespace

std::int32_t tileTypeToGroundType(std::uint8_t pixel) {
    switch (pixel) {
        case 1:
        case 3:
        case 6:
            return kGroundConcrete;
        case 2:
            return kGroundSnow;
        case 4:
            return kGroundSand;
        case 5:
        case 8:
        case 9:
            return kGroundTurf;
        case 7:
            return kGroundIce;
        case 12:
            return kGroundWater;
        // Pixel 0 ends here too, so cells that the image leaves at 0 are dirt.
        default:
            return kGroundDirt;
    }
}


// ---- coastline maps ----

CHighDetailGlobeTileCache::CHighDetailGlobeTileCache() { allocateEntries(); }

void CHighDetailGlobeTileCache::allocateEntries() {
    for (auto& e : entries_) {
        // Entries that still exist are kept with their maps, so load can call this each time and
        // only fills the gaps left by clear.
        if (e) continue;
        e.reset(new (std::nothrow) SEntry);
        if (!e) GTFO("No memory for CHighDetailGlobeTileCache");
    }
}

void CHighDetailGlobeTileCache::clear() {
    for (auto& e : entries_) e.reset();
    // detailInfo follows the first used_ pointers without a check, so the count must drop to 0
    // together with the entries.
    used_ = 0;
}

int CHighDetailGlobeTileCache::detailInfo(int globeColumn, int globeRow, int detailColumn, int detailRow) {
    ++stamp_;
    SEntry* found = nullptr;
    for (int i = 0; i < used_; ++i) {
        SEntry& e = *entries_[i];
        if (e.column != globeColumn || e.row != globeRow) continue;
        e.stamp = stamp_;
        // This points at the entry, not at its place in the array, so it stays valid when the two
        // pointers are swapped below.
        found = &e;
        // A tile found again moves one place toward the front of the search.
        if (i >= 1) std::swap(entries_[i], entries_[i - 1]);
        break;
    }
    if (!found) found = &load(globeColumn, globeRow);
    if (!found->map) return 0;
    // The mask accepts world-wide and tile-local cells alike: column 64 * 40 + 3 and row 64 * 150
    // + 2 give 3 * 64 + 2 = 194.
    return found->map[(detailColumn & 63) * 64 + (detailRow & 63)];
}

CHighDetailGlobeTileCache::SEntry& CHighDetailGlobeTileCache::load(int globeColumn, int globeRow) {
    allocateEntries();  // again after a clear
    int slot = used_;
    if (used_ == kEntries) {
        SEntry* list[kEntries];
        for (int i = 0; i < kEntries; ++i) list[i] = entries_[i].get();
        slot = oldestSlot(list, kEntries, stamp_, [](const SEntry& e) { return e.stamp; });
    } else {
        ++used_;
    }
    SEntry& e = *entries_[slot];
    // The map of the evicted tile must go first, since a tile without a coast file keeps a null
    // map and so reads as 0.
    e.map.reset();
    char name[16];
    coastFileName(globeColumn, globeRow, name);
    const std::int32_t size = getFileSize("coast", name);
    if (std::FILE* file = size > 0 ? openPodFileStream("coast", name, "rb") : nullptr) {
        e.map.reset(new (std::nothrow) std::uint8_t[4096]());
        if (!e.map) GTFO("No memory for new globe tile coastline database");
        std::vector<SCoastDirectoryEntry> directory;
        // A directory that cannot be read whole leaves the tile to the tile-type image.
        if (e.map && readCoastDirectory(file, std::ftell(file), size, directory))
            for (const SCoastDirectoryEntry& d : directory) e.map[(d.cell % 64) * 64 + d.cell / 64] = 3;
        closePodFileStream(file);
    }
    // Set even when no file was found, so that the next lookup of this tile finds the entry and
    // does not search for the file again.
    e.column = globeColumn;
    e.row = globeRow;
    e.stamp = stamp_;
    return e;
}

// ---- the database ----

CGroundTypeDatabase::CGroundTypeDatabase() { tileTypeImageFile.open("data\\tileType.img", 16384, 16384, 1); }

CGroundTypeDatabase::~CGroundTypeDatabase() {
    coastlineCache.clear();
    tileTypeImageFile.close();
}

// Must run before a lookup counts its hit or miss, so that after a restart this lookup is the
// first one counted. Stamps already in the slots are left alone; oldestSlot copes with them.
void CGroundTypeDatabase::advanceStamp() {
    if (++stamp > kStampLimit) {
        stamp = 1;
        hitCount = 0;
        missCount = 0;
    }
}

bool CGroundTypeDatabase::airportGroundTypeAt(const SPosition& position, std::int32_t& type) const {
    return terrainWorld().airportGroundType(position, type);
}

std::int32_t CGroundTypeDatabase::groundTypeAt(const SPosition& position) {
    std::int32_t type = 0;
    if (airportGroundTypeAt(position, type)) return type;
    int dr;
    // globeTileZ also fills in dr, which has no value before this call.
    const int gc = globeTileX(position), gr = globeTileZ(position, dr);
    const int dc = detailTileX(position);
    switch (coastlineCache.detailInfo(gc, gr, dc, dr)) {
        case 0:
            return tileImageTypeAt(gc, gr, dc, dr);
        case 1:
            return kGroundDirt;
        case 2:
            return kGroundWater;
        case 3:
            return polygonTypeAt(position, dc, dr);
        default:
            GTFO("Illegal ground type detail info");
            return kGroundDirt;
    }
}

// Moves the stamp on but does not write it to the area. The caller has to set area.stamp, or a
// slot that was just reused could keep its old stamp and be evicted next.
CGroundArea& CGroundTypeDatabase::findOrLoadArea(int detailColumn, int detailRow) {
    advanceStamp();
    for (int i = 0; i < areasInUse; ++i)
        if (areas[i].column == detailColumn && areas[i].row == detailRow) {
            ++hitCount;
            return areas[i];
        }
    ++missCount;
    return LoadIntoCache(detailColumn, detailRow);
}

std::int32_t CGroundTypeDatabase::polygonTypeAt(const SPosition& position, int detailColumn, int detailRow) {
    CGroundArea& area = findOrLoadArea(detailColumn, detailRow);
    std::int32_t type = area.polygons ? area.polygons->typeAt(position) : -1;
    // -1 stands for a point outside the polygons, or for an area that has none.
    if (type == -1) type = area.defaultType;
    area.stamp = stamp;
    return type;
}

CGroundArea& CGroundTypeDatabase::LoadIntoCache(int detailColumn, int detailRow) {
    CGroundArea* slot = nullptr;
    if (areasInUse < kAreasUsed) {
        slot = &areas[areasInUse++];
    } else {
        CGroundArea* list[kAreasUsed];
        for (int i = 0; i < kAreasUsed; ++i) list[i] = &areas[i];
        slot = list[oldestSlot(list, kAreasUsed, stamp, [](const CGroundArea& a) { return a.stamp; })];
        // The slot owns its polygon set. It is freed and nulled here so that a cell without a
        // coast file does not answer from the evicted cell's polygons.
        delete slot->polygons;
        slot->polygons = nullptr;
    }
    char name[16];
    // There is one coast file per globe tile of 64 x 64 detail cells: detail column 1287 belongs
    // to tile 1287 / 64 = 20.
    coastFileName(detailColumn / 64, detailRow / 64, name);
    if (getFileSize("coast", name) > 0) {
        slot->polygons = new (std::nothrow) CGroundTypePolygonSet;
        if (!slot->polygons) GTFO("CGroundTypeDatabase::LoadIntoCache - memory allocation error.");
        if (slot->polygons) slot->loadFromGTP(detailColumn, detailRow);
    }
    // The slot holds this cell even when its record could not be read, so a bad record is
    // not read again on every query.
    slot->column = detailColumn;
    slot->row = detailRow;
    return *slot;
}

CGroundTypeDatabase::STileTypeWindow& CGroundTypeDatabase::loadTileTypeWindow(int globeColumn, int globeRow) {
    STileTypeWindow* slot = nullptr;
    if (windowsInUse < kWindowsUsed) {
        slot = &windows[windowsInUse++];
    } else {
        STileTypeWindow* list[kWindowsUsed];
        for (int i = 0; i < kWindowsUsed; ++i) list[i] = &windows[i];
        slot = list[oldestSlot(list, kWindowsUsed, stamp, [](const STileTypeWindow& w) { return w.stamp; })];
        // The evicted window's pixels are released before the new tile is loaded into the same
        // image object.
        slot->image.freeWindow();
    }
    slot->image.loadGlobeTileWindow(tileTypeImageFile, globeColumn, globeRow);
    slot->column = globeColumn;
    slot->row = globeRow;
    return *slot;
}

std::int32_t CGroundTypeDatabase::tileImageTypeAt(int globeColumn, int globeRow, int detailColumn, int detailRow) {
    advanceStamp();
    STileTypeWindow* window = nullptr;
    for (int i = 0; i < windowsInUse; ++i)
        if (windows[i].column == globeColumn && windows[i].row == globeRow) {
            window = &windows[i];
            break;
        }
    if (window) {
        ++hitCount;
    } else {
        ++missCount;
        window = &loadTileTypeWindow(globeColumn, globeRow);
    }
    const std::uint32_t pixel = window->image.valueAt(detailColumn, detailRow);
    // Stamped only now, since loadTileTypeWindow leaves the stamp to its caller.
    window->stamp = stamp;
    return tileTypeToGroundType(static_cast<std::uint8_t>(pixel & 0xFF));
}

CGroundArea* CGroundTypeDatabase::areaForCell(int detailColumn, int detailRow) {
    if (coastlineCache.detailInfo(detailColumn / 64, detailRow / 64, detailColumn, detailRow) != 3) return nullptr;
    CGroundArea& cached = findOrLoadArea(detailColumn, detailRow);
    // Building a copy counts as a use, so the cached cell moves to the back of the eviction order.
    cached.stamp = stamp;
    const SPosition corner = CGlobe::detailCorner(detailColumn, detailRow);
    auto* area = new (std::nothrow) CGroundArea;
    auto* set = area ? new (std::nothrow) CGroundTypePolygonSet : nullptr;
    if (!set) {
        delete area;
        GTFO("CGroundTypeDatabase::LoadIntoCache - memory allocation error.");
        return nullptr;
    }
    area->column = cached.column;
    area->row = cached.row;
    area->defaultType = cached.defaultType;
    // From here the new area holds the set. Its stamp is not copied, because the copy takes no
    // part in the cache.
    area->polygons = set;
    if (cached.polygons)
        for (int i = 0; i < cached.polygons->polygonCount(); ++i) set->addPolygon(cached.polygons->polygonAt(i));
    // A degree of longitude shrinks with the cosine of the latitude, so latitudes are stretched to
    // match. At 60 degrees, 216000 arcseconds, the cosine is 0.5 and the scale 2, and an offset of
    // 10 becomes 20.
    const double scale = 1.0 / std::cos(std::fabs(corner.latitude) * kArcsecondsToRadians);
    for (int i = 0; i < set->vertexCount(); ++i) {
        SComplexVertex* v = set->vertexAt(i);
        v->x -= corner.longitude.value;
        v->z = (v->z - corner.latitude) * scale;
    }
    return area;
}

// ---- the program's database ----

bool groundTypeDatabaseInit() {
    // An earlier database goes first, so references to its areas and windows end with this call.
    delete groundTypeDatabase;
    groundTypeDatabase = new (std::nothrow) CGroundTypeDatabase;
    return groundTypeDatabase != nullptr;
}

void groundTypeDatabaseDestroy() {
    delete groundTypeDatabase;
    // Cleared so that groundTypeAt answers -1 and a second destroy deletes null, which does
    // nothing.
    groundTypeDatabase = nullptr;
}

bool groundTypeDatabaseExists() { return groundTypeDatabase != nullptr; }

std::int32_t groundTypeAt(const SPosition& position) {
    return groundTypeDatabase ? groundTypeDatabase->groundTypeAt(position) : -1;
}
