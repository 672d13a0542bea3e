// Writes the tile coastline files "coast\v<column><row>.gtp" of the shoreline file
// "coast\<shoreline>" into the program folder given: the shoreline's polygons are cut to every
// detail cell they reach, and each cell they cover only in part gets a cell record. Cells
// wholly inside or wholly outside the polygons get none (the tile-type image tells them).
//
//   coastgen <program folder> <shoreline>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"

namespace {

constexpr int kCellsPerTile = 64;
constexpr int kDetailCells = 16384;
constexpr double kTurnArcsec = 1296000.0;
// A cell whose land falls short of the whole by less than this share counts as all land: the
// shoreline's points are whole micro-degrees, so polygon edges miss cell edges by slivers.
constexpr double kWholeCellShare = 1e-3;

struct SCoastCellBytes {
    int cell;  // local column + 64 x local row
    std::vector<unsigned char> bytes;
};

// South-west and north-east corners of a detail cell, x longitude and z latitude.
void cellWindow(int column, int row, SVector& min, SVector& max) {
    const SPosition sw = CGlobe::detailCorner(column, row);
    const SPosition ne = CGlobe::detailCorner(column + 1, row + 1);
    min = SVector(sw.longitude.value, 0.0, sw.latitude);
    // The last column's east edge is 360 degrees, not 0.
    max = SVector(column + 1 == kDetailCells ? kTurnArcsec : ne.longitude.value, 0.0, ne.latitude);
}

bool readWhole(const char* folder, const char* name, std::vector<unsigned char>& out) {
    std::FILE* file = openFileInFolder(folder, name, "rb");
    if (!file) return false;
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) out.insert(out.end(), buffer, buffer + n);
    std::fclose(file);
    return true;
}

void putLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The cell's record, through a ground area as the run-time reader expects it; false for a
// cell that needs none.
bool makeCellRecord(CGroundTypePolygonSet& shore, int column, int row, std::vector<unsigned char>& out) {
    SVector min, max;
    cellWindow(column, row, min, max);
    auto* cell = new CGroundTypePolygonSet;
    CGroundArea area;
    area.polygons = cell;
    shore.clipToWindow(min, max, cell);
    double land = 0.0;
    for (int i = 0; i < cell->polygonCount(); ++i) land += cell->polygonAt(i)->area();
    const double whole = (max.x - min.x) * (max.z - min.z);
    if (cell->polygonCount() == 0 || land >= whole * (1.0 - kWholeCellShare)) return false;
    area.column = column;
    area.row = row;
    area.defaultType = 8;
    char name[32];
    std::snprintf(name, sizeof name, "v%07X.gtp", static_cast<unsigned>(row | column << 14));
    const std::string path = std::string("coast\\") + name;
    if (!area.SaveAsGTP(column / kCellsPerTile, row / kCellsPerTile, path.c_str())) {
        std::fprintf(stderr, "coastgen: cell %d,%d does not fit a cell record\n", column, row);
        return false;
    }
    const bool read = readWhole("coast", name, out);
    std::string disk;
    if (diskPathForWriting("coast", name, disk)) std::remove(disk.c_str());
    return read && !out.empty();
}

bool writeTileFile(int globeColumn, int globeRow, const std::vector<SCoastCellBytes>& records) {
    std::vector<unsigned char> out;
    putLittle(out, static_cast<std::uint32_t>(records.size()), 2);
    std::uint32_t offset = 2 + 6 * static_cast<std::uint32_t>(records.size());
    for (const SCoastCellBytes& r : records) {
        putLittle(out, static_cast<std::uint32_t>(r.cell), 2);
        putLittle(out, offset, 4);
        offset += static_cast<std::uint32_t>(r.bytes.size());
    }
    for (const SCoastCellBytes& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    char name[16];
    coastFileName(globeColumn, globeRow, name);
    std::FILE* file = openFileInFolder("coast", name, "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: coastgen <program folder> <shoreline>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "coastgen: cannot enter %s\n", argv[1]);
        return 1;
    }
    CGroundTypePolygonSet shore;
    if (!shore.readGSHHS(argv[2]) || shore.polygonCount() == 0) {
        std::fprintf(stderr, "coastgen: no shoreline in coast\\%s\n", argv[2]);
        return 1;
    }
    SVector lo, hi;
    shore.getBoundingBox(lo, hi);
    const int c0 = detailTileX(makePosition(lo.z, lo.x, 0)), c1 = detailTileX(makePosition(hi.z, hi.x, 0));
    const int r0 = detailTileZ(makePosition(lo.z, lo.x, 0)), r1 = detailTileZ(makePosition(hi.z, hi.x, 0));
    int cells = 0;
    for (int gr = r0 / kCellsPerTile; gr <= r1 / kCellsPerTile; ++gr) {
        for (int gc = c0 / kCellsPerTile; gc <= c1 / kCellsPerTile; ++gc) {
            // Row-major, as the directory lists them.
            std::vector<SCoastCellBytes> records;
            for (int lr = 0; lr < kCellsPerTile; ++lr) {
                for (int lc = 0; lc < kCellsPerTile; ++lc) {
                    const int column = gc * kCellsPerTile + lc, row = gr * kCellsPerTile + lr;
                    if (column < c0 || column > c1 || row < r0 || row > r1) continue;
                    SCoastCellBytes record{lc + kCellsPerTile * lr, {}};
                    if (makeCellRecord(shore, column, row, record.bytes)) records.push_back(std::move(record));
                }
            }
            if (records.empty()) continue;
            if (!writeTileFile(gc, gr, records)) {
                std::fprintf(stderr, "coastgen: cannot write the coastline file of globe tile %d,%d\n", gc, gr);
                return 1;
            }
            cells += static_cast<int>(records.size());
        }
    }
    std::printf("coastgen: %d coastline cells\n", cells);
    return 0;
}
