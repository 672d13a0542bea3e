// Writes the tile coastline files "coast\v<column><row>.gtp" of the shoreline file
// "coast\<shoreline>" into the program folder given: the shoreline's polygons are cut to every
// detail cell they reach, and each cell they cover only in part gets a cell record. Cells
// wholly inside or wholly outside the polygons get none (the tile-type image tells them).
//
//   coastgen <program folder> <shoreline>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/terrain/coastslicing.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/tiling.h"

namespace {

constexpr int kCellsPerTile = 64;
// A cell whose land falls short of the whole by less than this share counts as all land: the
// shoreline's points are whole micro-degrees, so polygon edges miss cell edges by slivers.
constexpr double kWholeCellShare = 1e-3;

// Leaves the cell's temporary record file when the cell needs one.
bool makeCellRecord(CGroundTypePolygonSet& shore, int column, int row) {
    SVector min, max;
    detailWindow(column, row, 1, 1, min, max);
    auto* cell = new CGroundTypePolygonSet;
    CGroundArea area;
    area.polygons = cell;
    shore.clipToWindow(min, max, cell);
    double land = 0.0;
    for (int i = 0; i < cell->polygonCount(); ++i) land += cell->polygonAt(i)->area();
    const double whole = (max.x - min.x) * (max.z - min.z);
    if (cell->polygonCount() == 0 || land >= whole * (1.0 - kWholeCellShare)) return false;
    if (!saveCoastCellFile(area, column, row)) {
        std::fprintf(stderr, "coastgen: cell %d,%d does not fit a cell record\n", column, row);
        return false;
    }
    return true;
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
            int saved = 0;
            for (int lr = 0; lr < kCellsPerTile; ++lr) {
                for (int lc = 0; lc < kCellsPerTile; ++lc) {
                    const int column = gc * kCellsPerTile + lc, row = gr * kCellsPerTile + lr;
                    if (column < c0 || column > c1 || row < r0 || row > r1) continue;
                    if (makeCellRecord(shore, column, row)) ++saved;
                }
            }
            if (saved > 0) cells += gatherCoastCellFiles(gc, gr);
        }
    }
    std::printf("coastgen: %d coastline cells\n", cells);
    return 0;
}
