// Test support: shoreline (GSHHS) files and tile coastline files written byte by byte, and
// ground-type polygon sets built by hand.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/testing/raster_files.h"

namespace coasttesting {

inline void putBig32(std::vector<std::uint8_t>& out, std::int64_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// One shoreline polygon: level, Greenwich flag and points in millionths of a degree.
struct Shore {
    int level;
    int greenwich;
    std::vector<std::pair<std::int64_t, std::int64_t>> points;  // (longitude, latitude)
};

inline std::vector<std::uint8_t> gshhsFile(const std::vector<Shore>& shores) {
    std::vector<std::uint8_t> out;
    int id = 0;
    for (const Shore& s : shores) {
        putBig32(out, id++);
        putBig32(out, static_cast<std::int64_t>(s.points.size()));
        putBig32(out, s.level);
        for (int i = 0; i < 5; ++i) putBig32(out, 0);  // west, east, south, north, area
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(s.greenwich));
        out.push_back(0);
        out.push_back(0);
        for (const auto& [x, y] : s.points) {
            putBig32(out, x);
            putBig32(out, y);
        }
    }
    return out;
}

// A tile coastline file: the cell records as given, with a directory entry (cell, record).
inline std::vector<std::uint8_t> coastTileFile(const std::vector<std::pair<int, int>>& entries,
                                               const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::uint8_t> out;
    rastertesting::put16(out, static_cast<int>(entries.size()));
    std::vector<std::int64_t> offsets;
    std::int64_t at = 2 + 6 * static_cast<std::int64_t>(entries.size());
    for (const auto& r : records) {
        offsets.push_back(at);
        at += static_cast<std::int64_t>(r.size());
    }
    for (const auto& [cell, record] : entries) {
        rastertesting::put16(out, cell);
        rastertesting::put32(out, offsets[static_cast<std::size_t>(record)]);
    }
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// A point of globe tile (tileX, tileZ) at local cell coordinates (0..64 along each axis),
// in millionths of a degree.
inline std::pair<std::int64_t, std::int64_t> tilePoint(int tileX, int tileZ, double localColumn, double localRow) {
    const int c = static_cast<int>(std::floor(localColumn)), r = static_cast<int>(std::floor(localRow));
    const SPosition a = CGlobe::detailCorner(64 * tileX + c, 64 * tileZ + r);
    const SPosition b = CGlobe::detailCorner(64 * tileX + c + 1, 64 * tileZ + r + 1);
    const double lon = a.longitude.value + (b.longitude.value - a.longitude.value) * (localColumn - c);
    const double lat = a.latitude + (b.latitude - a.latitude) * (localRow - r);
    return {std::llround(lon / 3600.0 * 1e6), std::llround(lat / 3600.0 * 1e6)};
}

inline std::string coastPath(int globeColumn, int globeRow) {
    char name[16];
    coastFileName(globeColumn, globeRow, name);
    return std::string("coast/") + name;
}

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// A polygon of the set through the given corners (x, z in arc-seconds).
inline CGroundTypePolygon* addPolygon(CGroundTypePolygonSet& set, const std::vector<std::pair<double, double>>& ring,
                                      int level = 0, int type = 3) {
    auto* p = static_cast<CGroundTypePolygon*>(set.NewPolygon(&set));
    for (const auto& [x, z] : ring) p->appendVertex(set.addVertex(SVector(x, 0.0, z), false));
    p->level = level;
    p->type = type;
    set.appendPolygon(p);
    return p;
}

// The square of half-size h around (x, z), counter-clockwise.
inline std::vector<std::pair<double, double>> square(double x, double z, double h) {
    return {{x - h, z - h}, {x + h, z - h}, {x + h, z + h}, {x - h, z + h}};
}

// The cell record SaveAsGTP writes for a set, relative to globe tile (gc, gr).
inline std::vector<std::uint8_t> cellRecord(CGroundTypePolygonSet* set, int gc, int gr) {
    CGroundArea area;
    area.polygons = set;
    area.SaveAsGTP(gc, gr, "cell.rec");
    area.polygons = nullptr;
    return readFile("cell.rec");
}

// The centre of a detail cell.
inline SPosition cellCentre(int detailColumn, int detailRow) {
    const SPosition sw = CGlobe::detailCorner(detailColumn, detailRow);
    const SPosition ne = CGlobe::detailCorner(detailColumn + 1, detailRow + 1);
    return makePosition((sw.latitude + ne.latitude) / 2, (sw.longitude.value + ne.longitude.value) / 2, 0);
}

inline void clearCoastFolder() {
    std::error_code ignored;
    for (const char* folder : {"coast", "Coast", "COAST"}) std::filesystem::remove_all(folder, ignored);
}

}  // namespace coasttesting
