/*
 * Cuts shoreline polygons into the cells of a 256 by 256 grid of globe tiles, each tile 64 by 64
 * cells, and repairs the tile type image from the same shorelines. Slicing reads a tile's
 * shoreline, clips it first to blocks of 16 by 16 cells and then to single cells, and gives each
 * cell a summary byte. A cell crossed by shore goes to a temporary file of its own in the folder
 * "coast"; when the tile is finished these files are gathered into one tile file and removed. The
 * repair pass reads the summaries back through a coastline cache, so it belongs after slicing.
 * Both passes share one progress counter and handle one tile at a time.
 */
#include "core/terrain/coastslicing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/imagedb.h"
#include "core/terrain/terrainworld.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

constexpr int kTileCells = 64;
constexpr int kBlockCells = 16;
// 256 tiles of 64 cells. Column and row numbers therefore run from 0 to 16383 and fit 14 bits,
// which the temporary file names rely on.
constexpr int kGlobeDetailCells = 16384;
constexpr double kFullTurnArcsec = 1296000.0;
// The cells of one tile, 64 times 64, taken as the full length of the progress bar.
constexpr std::int64_t kCellSteps = 4096;
constexpr std::uint8_t kWaterPixel = 12;

// Steps done in the current tile. openProgress sets it back to zero, so tiles must be opened and
// closed one after another.
std::int64_t progressDone = 0;

void openProgress(int globeColumn, int globeRow) {
    progressDone = 0;
    char title[64];
    std::snprintf(title, sizeof title, "Processing GlobeTile %d,%d...", globeColumn, globeRow);
    terrainWorld().openPercentageWindow(title);
}

void advanceProgress() {
    ++progressDone;
    terrainWorld().updatePercentageWindow(progressDone, kCellSteps);
}

void closeProgress() { terrainWorld().closeWindow(); }

// Packs the column above the 14 bits of the row into seven hex digits: column 100, row 5 gives
// 0x190005 and "v0190005.gtp". The name takes 12 characters, and cellOfFileName undoes the
// packing, so the two must change together.
void cellFileName(int column, int row, char (&out)[16]) {
    std::snprintf(out, sizeof out, "v%07X.gtp", static_cast<unsigned>(row | column << 14));
}

// Writes the low bytes first whatever the machine's own byte order: 0x1234 in two bytes becomes 34
// 12. Bits above the given byte count are dropped.
void appendLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The summary byte of a cell wholly inside a polygon of that level.
std::uint8_t summaryOfLevel(std::int32_t level) {
    // In GSHHS shorelines odd levels are land (1) and islands in lakes (3), even levels are lakes
    // (2) and ponds on those islands (4). Land gives 1 and water 2; other levels give 0.
    if (level == 1 || level == 3) return 1;
    if (level == 2 || level == 4) return 2;
    return 0;
}

// Brings a tile number into 0 to 255. A range of 250 to 300 becomes 250 to 255, and one wholly
// beyond an edge shrinks to the edge tile.
int clampTile(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace

// Gives the window as x for longitude in arc seconds and z for latitude, with y left at zero. The
// upper corner is the lower corner of the cell just past the window, so neighbouring windows share
// their edge exactly.
void detailWindow(int column, int row, int columns, int rows, SVector& min, SVector& max) {
    const SPosition sw = CGlobe::detailCorner(column, row);
    const SPosition ne = CGlobe::detailCorner(column + columns, row + rows);
    min = SVector(sw.longitude.value, 0.0, sw.latitude);
    // Column 16384 is the meridian of column 0 again. A window ending there takes 1296000, the
    // full turn, so that its east edge stays greater than its west edge.
    max = SVector(column + columns == kGlobeDetailCells ? kFullTurnArcsec : ne.longitude.value, 0.0, ne.latitude);
}

// Stamps the cell's numbers and default type on the area before saving it, so the caller need only
// fill in the polygons. False means that no record was saved, and the callers then treat the cell
// without one.
bool saveCoastCellFile(CGroundArea& area, int column, int row) {
    area.column = column;
    area.row = row;
    area.defaultType = 8;
    char name[16];
    cellFileName(column, row, name);
    const std::string path = std::string("coast\\") + name;
    return area.SaveAsGTP(column / kTileCells, row / kTileCells, path.c_str());
}

// The detail cell whose temporary file has this name ("v%07X.gtp" in any letter case).
static bool cellOfFileName(const std::string& name, int& column, int& row) {
    if (name.size() != 12 || std::tolower(static_cast<unsigned char>(name[0])) != 'v') return false;
    for (int i = 1; i <= 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    std::string extension = name.substr(8);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".gtp") return false;
    // Seven hex digits were checked above, so the value has at most 28 bits: the low 14 are the
    // row, and the rest is a column no greater than 16383.
    const unsigned long value = std::strtoul(name.substr(1, 7).c_str(), nullptr, 16);
    row = static_cast<int>(value & 0x3FFF);
    column = static_cast<int>(value >> 14);
    return true;
}

// A tile's cell file as the folder "coast" lists it.
struct SCellFile {
    int cell;  // lr * 64 + lc
    // Folder and name as found on disk, so that opening and removing reach the very file that was
    // listed, whatever its letter case.
    std::string disk;
    platform::FileStatus status;
};

// The tile's cell files in the folder "coast", by cell in row-major order; one folder listing
// spares a look-up of each of the 4,096 names, of which a tile's shore has few. Of names that
// differ only in letter case, the slicer's own spelling wins, else the first in byte order,
// as a look-up of the name would choose.
static std::vector<SCellFile> listCellFiles(int globeColumn, int globeRow) {
    std::vector<SCellFile> files;
    std::string folder;
    std::vector<platform::FolderEntry> entries;
    // A folder that is absent or cannot be listed gives an empty list, the same as a tile without
    // cell files.
    if (!platform::resolvePath("coast", folder) || !platform::listFolder(folder, entries)) return files;
    std::vector<int> at(kTileCells * kTileCells, -1);  // index in files by cell
    for (platform::FolderEntry& entry : entries) {
        int column = 0, row = 0;
        if (!cellOfFileName(entry.name, column, row)) continue;
        if (column / kTileCells != globeColumn || row / kTileCells != globeRow) continue;
        const int cell = (row % kTileCells) * kTileCells + column % kTileCells;
        SCellFile file{cell, folder + "/" + entry.name, entry.status};
        if (at[cell] < 0) {
            // Remembers the slot of the first file seen for this cell. These indices hold only
            // until the sort below, which moves the entries.
            at[cell] = static_cast<int>(files.size());
            files.push_back(std::move(file));
            continue;
        }
        char own[16];
        cellFileName(column, row, own);
        // Replaces the entry in its slot, so a cell still has one entry however many spellings of
        // its name are found.
        if (entry.name == own) files[at[cell]] = std::move(file);
    }
    std::sort(files.begin(), files.end(), [](const SCellFile& a, const SCellFile& b) { return a.cell < b.cell; });
    return files;
}

// Joins the tile's cell files into one tile file: a two-byte count, six bytes for each record
// (cell and offset), then the records themselves. It goes by the names in the folder and not by
// what the caller has just saved, so coastgen can use it without the slicer. The result is the
// number of records; a tile without any still gets a file holding a zero count, and 0 is also
// returned when a file cannot be opened.
int gatherCoastCellFiles(int globeColumn, int globeRow) {
    std::vector<std::pair<int, std::uint32_t>> directory;  // cell, offset among the records
    std::vector<unsigned char> records;
    for (const SCellFile& cellFile : listCellFiles(globeColumn, globeRow)) {
        // Only the slicer's own files: not a folder, nor a link to something else.
        if (!cellFile.status.isFile || cellFile.status.isLink) continue;
        // An empty file gets no directory entry but is removed below like the others.
        if (cellFile.status.size > 0) {
            std::FILE* file = platform::openDataFile(cellFile.disk, "rb");
            if (!file) GTFO("CGroundTypePolygonSet::SliceIntoGroundTiles - could not open groundTile file.");
            if (!file) return 0;
            // The offset must be taken before the bytes are added, while the size of the buffer is
            // still the start of this record.
            directory.emplace_back(cellFile.cell, static_cast<std::uint32_t>(records.size()));
            unsigned char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                records.insert(records.end(), buffer, buffer + n);
            std::fclose(file);
        }
        std::remove(cellFile.disk.c_str());
    }
    // The count goes first and the offsets from the file's start: only the gathered records
    // are listed, so the directory never names a record that is not there.
    const int count = static_cast<int>(directory.size());
    std::vector<unsigned char> out;
    appendLittle(out, static_cast<std::uint32_t>(count), 2);
    // Two bytes of count and six for each entry come before the records. With two records of 100
    // and 50 bytes the base is 14, and the offsets written are 14 and 114.
    const std::uint32_t base = 2 + 6 * static_cast<std::uint32_t>(count);
    for (const auto& [cell, at] : directory) {
        appendLittle(out, static_cast<std::uint32_t>(cell), 2);
        appendLittle(out, base + at, 4);
    }
    out.insert(out.end(), records.begin(), records.end());
    char tileName[16];
    coastFileName(globeColumn, globeRow, tileName);
    std::FILE* file = openFileInFolder("coast", tileName, "wb");
    if (!file) GTFO("Can't open file coast\\%s", tileName);
    if (!file) return 0;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return count;
}

// Fills all 4096 summary bytes: 1 for land, 2 for water, 3 for a cell with a record in the tile
// file, 0 for a holder of unknown level. The tests run from cheap to costly, and clipping a single
// cell comes last.
void CGroundTypePolygonSet::SliceIntoGroundTiles(int globeColumn, int globeRow, std::uint8_t (&summary)[4096]) {
    const int baseColumn = kTileCells * globeColumn, baseRow = kTileCells * globeRow;
    for (int br = 0; br < kTileCells; br += kBlockCells) {
        for (int bc = 0; bc < kTileCells; bc += kBlockCells) {
            SVector min, max;
            detailWindow(baseColumn + bc, baseRow + br, kBlockCells, kBlockCells, min, max);
            CGroundTypePolygonSet block;
            // Later cell clips work on this block's pieces instead of the whole tile's polygons,
            // which keeps each of them small.
            clipToWindow(min, max, &block);
            if (block.polygonCount() == 0) {
                for (int lr = br; lr < br + kBlockCells; ++lr)
                    for (int lc = bc; lc < bc + kBlockCells; ++lc) summary[lc * kTileCells + lr] = 2;
                advanceProgress();
                continue;
            }
            // A cell apart from every piece's box is water without clipping: most of a
            // block's cells that no piece holds lie so, and the clip is the slicer's work.
            std::vector<std::pair<SVector, SVector>> boxes(static_cast<std::size_t>(block.polygonCount()));
            for (int i = 0; i < block.polygonCount(); ++i)
                block.polygonAt(i)->getBoundingBox(boxes[i].first, boxes[i].second);
            for (int lr = br; lr < br + kBlockCells; ++lr) {
                for (int lc = bc; lc < bc + kBlockCells; ++lc) {
                    // The summary is stored by column, unlike the tile file's directory, which
                    // counts by row. The cell in column 2, row 5 has summary index 133 but
                    // directory number 322.
                    std::uint8_t& mark = summary[lc * kTileCells + lr];
                    SVector cellMin, cellMax;
                    detailWindow(baseColumn + lc, baseRow + lr, 1, 1, cellMin, cellMax);
                    if (std::all_of(boxes.begin(), boxes.end(), [&](const std::pair<SVector, SVector>& box) {
                            return boxesApart(box.first, box.second, cellMin, cellMax);
                        })) {
                        mark = 2;
                        advanceProgress();
                        continue;
                    }
                    // Null both when an outline crosses the cell and when none holds it.
                    if (const auto* holder =
                            static_cast<const CGroundTypePolygon*>(block.polygonContainingRect(cellMin, cellMax))) {
                        mark = summaryOfLevel(holder->level);
                        advanceProgress();
                        continue;
                    }
                    CGroundArea area;
                    area.polygons = new CGroundTypePolygonSet;
                    block.clipToWindow(cellMin, cellMax, area.polygons);
                    // A piece's box can reach into the cell while the piece itself does not, and
                    // then the clip leaves nothing.
                    if (area.polygons->polygonCount() == 0) {
                        mark = 2;
                    } else if (saveCoastCellFile(area, baseColumn + lc, baseRow + lr)) {
                        mark = 3;
                    } else {
                        // Too much shoreline for one record: the cell is left to its centre.
                        const SPosition centre =
                            makePosition((cellMin.z + cellMax.z) / 2, (cellMin.x + cellMax.x) / 2, 0);
                        // A centre with no known level counts as water here, so the cell gets 1 or
                        // 2 and not 0.
                        mark = summaryOfLevel(block.levelAt(centre)) == 1 ? 1 : 2;
                    }
                    advanceProgress();
                }
            }
        }
    }
    // Must wait until the last cell has been saved, since it reads the files back from the folder
    // and then removes them.
    gatherCoastCellFiles(globeColumn, globeRow);
}

// Writes the 4096 summary bytes to a file named by the tile, "h005012.gtp" for column 5, row 12.
// Tiles that are all water or all land return early and get neither this file nor a tile file from
// here.
void writeCellSummary(CGroundTypePolygonSet& set, int globeColumn, int globeRow) {
    std::uint8_t summary[4096] = {};
    if (set.polygonCount() == 0) return;  // all water
    SVector min, max;
    detailWindow(kTileCells * globeColumn, kTileCells * globeRow, kTileCells, kTileCells, min, max);
    // One rectangle around the whole tile means there is no shore in it. A polygon with more
    // corners goes through the slicer even if it holds the tile.
    if (set.polygonCount() == 1 && set.polygonAt(0)->vertexCount() == 4 && set.polygonAt(0)->containsRect(min, max))
        return;  // all land
    set.SliceIntoGroundTiles(globeColumn, globeRow, summary);
    char name[16];
    std::snprintf(name, sizeof name, "h%03d%03d.gtp", globeColumn, globeRow);
    std::FILE* file = openFileInFolder("coast", name, "wb");
    if (!file) GTFO("Can't open file coast\\%s", name);
    if (!file) return;
    std::fwrite(summary, 1, sizeof summary, file);
    std::fclose(file);
}

namespace {

void readShoreline(CGroundTypePolygonSet& set, int globeColumn, int globeRow) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d_%03d.b", globeColumn, globeRow);
    // The result of the read is not passed on; callers go by the number of polygons in the set.
    set.readGSHHS(name);
}

}  // namespace

// Both ends of the ranges are included. A range whose start is greater than its end after clamping
// does nothing.
void sliceCoastlines(int x0, int z0, int x1, int z1) {
    x0 = clampTile(x0), z0 = clampTile(z0), x1 = clampTile(x1), z1 = clampTile(z1);
    for (int gr = z0; gr <= z1; ++gr) {
        for (int gc = x0; gc <= x1; ++gc) {
            openProgress(gc, gr);
            CGroundTypePolygonSet set;
            readShoreline(set, gc, gr);
            writeCellSummary(set, gc, gr);
            closeProgress();
        }
    }
}

// Goes over the tiles that have shoreline polygons and brings their pixels into line with the
// coast. Changes are made in a window of the image, which is written back once for each tile;
// tiles without polygons are left as they are.
void updateTileTypesFromCoastlines(int x0, int z0, int x1, int z1) {
    x0 = clampTile(x0), z0 = clampTile(z0), x1 = clampTile(x1), z1 = clampTile(z1);
    CRawImageFile image;
    image.open("data\\tileType.img", kGlobeDetailCells, kGlobeDetailCells, 1);
    // The running situation's coastline cache; without one, a cache of our own.
    CHighDetailGlobeTileCache ownCache;
    CHighDetailGlobeTileCache& cache = groundTypeDatabase ? groundTypeDatabase->coastlineCache : ownCache;
    int changes = 0;
    for (int gr = z0; gr <= z1; ++gr) {
        for (int gc = x0; gc <= x1; ++gc) {
            openProgress(gc, gr);
            CGroundTypePolygonSet set;
            readShoreline(set, gc, gr);
            if (set.polygonCount() > 0) {
                CGlobeRawImage window;
                window.loadGlobeTileWindow(image, gc, gr);
                for (int row = kTileCells * gr; row < kTileCells * gr + kTileCells; ++row) {
                    for (int column = kTileCells * gc; column < kTileCells * gc + kTileCells; ++column) {
                        SVector min, max;
                        detailWindow(column, row, 1, 1, min, max);
                        int info = cache.detailInfo(gc, gr, column, row);
                        // A cell crossed by shore keeps its 3, because its centre cannot speak for
                        // the whole cell. For the others the level at the centre overrides the
                        // cached value, and a level of -1, no polygon there, counts as water.
                        if (info != 3) {
                            const std::int32_t level =
                                set.levelAt(makePosition((min.z + max.z) / 2, (min.x + max.x) / 2, 0));
                            if (level == 1 || level == 3) info = 1;
                            else if (level == 2 || level == 4 || level == -1) info = 2;
                        }
                        if (repairTileTypePixel(info, column, row, window)) ++changes;
                        advanceProgress();
                    }
                }
                window.saveWindow(image);
            }
            closeProgress();
        }
    }
    char text[80];
    std::snprintf(text, sizeof text, "%d changes were made to the tile type database.", changes);
    terrainWorld().showMessage(text);
}

// Returns true only when the pixel was changed, which is what the caller counts. Water cells (2)
// are set to the water value; land and shore cells (1 and 3) are touched only if the pixel says
// water, so existing land types survive. Other info values change nothing.
bool repairTileTypePixel(int info, int column, int row, CGlobeRawImage& window) {
    std::uint8_t* pixel = window.pixelAddressAt(column, row);
    if (!pixel) return false;
    if (info == 2) {
        if (*pixel == kWaterPixel) return false;
        *pixel = kWaterPixel;
        return true;
    }
    if ((info != 1 && info != 3) || *pixel != kWaterPixel) return false;
    // East, west, north, south, north-east, south-west, south-east, north-west.
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    const int lastColumn = window.originColumn + window.window.width - 3;
    const int lastRow = window.originRow + window.window.height - 3;
    // Zero stands for a direction in which nothing was read, because the first step already left
    // the search area.
    std::uint32_t seen[8] = {};
    for (int d = 0; d < 8; ++d) {
        for (int distance = 1; distance <= 63; ++distance) {
            const int c = column + kSteps[d][0] * distance, r = row + kSteps[d][1] * distance;
            if (c < window.originColumn || c > lastColumn || r < window.originRow || r > lastRow) break;
            seen[d] = window.valueAt(c, r);
            // Stops at the first value above the water value. Otherwise the walk goes on for up to
            // 63 cells, and the last value read remains in place.
            if (seen[d] > kWaterPixel) break;
        }
    }
    int best = -1, bestCount = 0;
    for (int d = 0; d < 8; ++d) {
        if (seen[d] == 0 || seen[d] == kWaterPixel) continue;
        int count = 0;
        for (std::uint32_t v : seen) count += v == seen[d];
        // Only a greater count replaces the best, so a tie goes to the earlier direction. If east
        // and north-east show 30, west and north show 40 and the rest show water, both count two
        // and 30 is taken.
        if (count > bestCount) best = d, bestCount = count;
    }
    // With only water or nothing around, there is no land type to borrow and the pixel stays
    // water.
    if (best < 0) return false;
    *pixel = static_cast<std::uint8_t>(seen[best]);
    return true;
}
