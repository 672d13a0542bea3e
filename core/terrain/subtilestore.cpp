/*
 * Keeps one process-wide map from detail cell to texture name and elevation grid, filled by
 * CGlobe::assignSubtile and read by the altitude lookup, the save and the far texture builder. A
 * key is a global cell: 64 cells to a globe tile each way, so key / 64 gives the tile and key % 64
 * the cell inside it. Saving leaves the entries in place and only drops their changed marks. Far
 * textures need the names assigned here as well as the image files in the tile folders.
 */
#include "core/terrain/subtilestore.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "core/terrain/globe.h"
#include "core/terrain/globetiles.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"

namespace {

std::map<std::pair<int, int>, SAssignedSubtile>& subtileStore() {
    static std::map<std::pair<int, int>, SAssignedSubtile> store;
    return store;
}

}  // namespace

const SAssignedSubtile* assignedSubtile(int detailColumn, int detailRow) {
    auto& store = subtileStore();
    // Columns run round the globe, 256 tiles of 64 cells, so 16384 finds column 0 and -1 finds
    // 16383; rows do not wrap. The pointer handed back holds until the store is cleared, since a
    // map does not move its entries.
    auto it = store.find({detailColumn & 16383, detailRow});
    return it == store.end() ? nullptr : &it->second;
}

bool assignedSubtileAltitude(const SPosition& position, double& feet) {
    // Every ground query asks: without a slice there is nothing to look up.
    if (subtileStore().empty()) return false;
    const int column = detailTileX(position), row = detailTileZ(position);
    const SAssignedSubtile* cell = assignedSubtile(column, row);
    // A single sample leaves no pair to interpolate between: last would be 0 and i below would
    // become -1.
    if (!cell || cell->samplesPerSide < 2) return false;
    const SPosition sw = CGlobe::detailCorner(column, row);
    const SPosition ne = CGlobe::detailCorner(column + 1, row + 1);
    const double width = wrapLongitude(ne.longitude.value - sw.longitude.value);
    const double height = ne.latitude - sw.latitude;
    if (width == 0 || height == 0) return false;
    const int last = cell->samplesPerSide - 1;
    // Place in the cell counted in sample steps: with 9 samples a side last is 8, so the middle of
    // the cell gives 4.0.
    double fx = wrapLongitude(position.longitude.value - sw.longitude.value) / width * last;
    double fz = (position.latitude - sw.latitude) / height * last;
    fx = std::fmin(std::fmax(fx, 0.0), last);
    fz = std::fmin(std::fmax(fz, 0.0), last);
    // On the east or north edge the last pair is used with weight 1 (9 samples: fx 8 gives i 7, u
    // 1), otherwise at(i + 1, j) would run past its row.
    const int i = std::min(static_cast<int>(fx), last - 1), j = std::min(static_cast<int>(fz), last - 1);
    const double u = fx - i, v = fz - j;
    const auto at = [&](int a, int b) { return cell->samples[static_cast<std::size_t>(b * cell->samplesPerSide + a)]; };
    // Blends west to east on both sample rows, then south to north. Samples 0, 100, 40, 140 at the
    // centre give 50 and 90, then 70.
    feet = (at(i, j) * (1 - u) + at(i + 1, j) * u) * (1 - v) + (at(i, j + 1) * (1 - u) + at(i + 1, j + 1) * u) * v;
    return true;
}

void clearAssignedSubtiles() { subtileStore().clear(); }
int assignedSubtileCount() { return static_cast<int>(subtileStore().size()); }

void CGlobe::assignSubtile(const char* texture, const double* samples, int samplesPerSide, int globeColumn,
                           int globeRow, int detailColumn, int detailRow) {
    if (detailColumn < 0 || detailColumn > 63 || detailRow < 0 || detailRow > 63) return;
    // Tile (7, 140) with cell (3, 5) becomes key (451, 8965). The entry is created when missing,
    // and a later call for the same cell updates it.
    SAssignedSubtile& cell = subtileStore()[{((globeColumn & 255) * 64 + detailColumn) & 16383, globeRow * 64 + detailRow}];
    if (texture) cell.texture = texture;
    // A null texture or a grid outside 1 to 9 a side leaves what the cell already had, so the two
    // can arrive in separate calls.
    if (samples && samplesPerSide > 0 && samplesPerSide <= 9) {
        cell.samples.assign(samples, samples + samplesPerSide * samplesPerSide);
        cell.samplesPerSide = samplesPerSide;
    }
    cell.changed = true;
}

bool CGroundGrid::saveTerrainData() {
    // One ".tex" and one ".alt" list per changed globe tile, every assigned cell of it.
    std::map<std::pair<int, int>, bool> tiles;
    // Tiles are gathered first, so several changed cells in one tile still open its two files
    // once.
    for (const auto& [key, cell] : subtileStore())
        if (cell.changed) tiles[{key.first / 64, key.second / 64}] = true;
    bool ok = true;
    for (const auto& [tile, unused] : tiles) {
        (void)unused;
        char folder[32], texName[32], altName[32];
        std::snprintf(folder, sizeof folder, "DATA\\D%03d%03d", tile.first, tile.second);
        std::snprintf(texName, sizeof texName, "D%03d%03d.tex", tile.first, tile.second);
        std::snprintf(altName, sizeof altName, "D%03d%03d.alt", tile.first, tile.second);
        std::FILE* tex = openFileInFolder(folder, texName, "w");
        std::FILE* alt = openFileInFolder(folder, altName, "w");
        if (!tex || !alt) ok = false;
        // Both lists are written whole, hence unchanged cells of the tile go in too.
        for (auto& [key, cell] : subtileStore()) {
            if (key.first / 64 != tile.first || key.second / 64 != tile.second) continue;
            const int c = key.first % 64, r = key.second % 64;
            if (tex && !cell.texture.empty()) std::fprintf(tex, "%d %d %s\n", c, r, cell.texture.c_str());
            if (alt && cell.samplesPerSide > 0) {
                std::fprintf(alt, "%d %d %d", c, r, cell.samplesPerSide);
                // Heights are rounded to whole feet in the file, while the store keeps the
                // fractions.
                for (double s : cell.samples) std::fprintf(alt, " %.0f", s);
                std::fprintf(alt, "\n");
            }
            // A cell whose lists could not be written stays changed for the next save.
            if (tex && alt) cell.changed = false;
        }
        if (tex) std::fclose(tex);
        if (alt) std::fclose(alt);
    }
    return ok;
}

namespace {

// The assigned day texture of a cell with its globe tile's folder; empty when none.
std::string cellTexturePath(int detailColumn, int detailRow) {
    const SAssignedSubtile* cell = assignedSubtile(detailColumn, detailRow);
    if (!cell || cell->texture.empty()) return {};
    char path[96];
    std::snprintf(path, sizeof path, "DATA\\D%03d%03d\\%s", (detailColumn & 16383) / 64, detailRow / 64,
                  cell->texture.c_str());
    return path;
}

// A half tile whose 32 x 32 cells all carry day textures, downsampled through a composite
// of their 256-pixel files into one 256 x 256 texture; false when a cell has none.
bool buildFarTexture(int column, int row, const char* name) {
    std::vector<std::string> paths;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            paths.push_back(cellTexturePath(column * 32 + i, row * 32 + j));
            if (paths.back().empty()) return false;
        }
    // The tiles' edge from the first day file: 256 with an 8-pixel border as sliced.
    std::string first = paths[0];
    if (first.size() < 4) return false;
    // The file read is the assigned name with a 5 before its four-character extension: C0000.RAW
    // becomes C00005.RAW.
    first.insert(first.end() - 4, '5');
    const std::int32_t bytes = getFileSize("", first.c_str());
    int edge = 0;
    while ((edge + 1) * (edge + 1) <= bytes) ++edge;
    // One byte per pixel makes the size a square: 16384 bytes give edge 128. Any other size is
    // refused.
    if (edge < 16 || edge * edge != bytes) return false;
    CCompositeTextureRGB composite;
    composite.create(32, edge, edge / 32, 64);
    // Cell rows count northward, so 31 - j puts the northernmost row at index 0.
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            composite.AddTextureName(paths[static_cast<std::size_t>(j * 32 + i)].c_str(), i, 31 - j);
    CTextureRGB far;
    far.format = 2;
    far.allocate(256, 256);
    composite.downsample(far, composite.interiorWidth() / 256.0);
    std::string disk;
    if (!diskPathForWriting("", name, disk)) return false;
    far.writeTGA(name, 24);
    return true;
}

}  // namespace

int CGlobe::generateFarTextures(const SPosition& from, const SPosition& to, bool keepExisting) {
    const int firstColumn = halfGlobeTileX(from), firstRow = detailTileZ(from) / 32;
    const int lastColumn = halfGlobeTileX(to), lastRow = detailTileZ(to) / 32;
    int built = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        // The column wraps at 512 and the loop ends on equality, so a range from 510 to 1 visits
        // 510, 511, 0 and 1.
        for (int column = firstColumn;; column = (column + 1) & 511) {
            char name[64];
            std::snprintf(name, sizeof name, "DATA\\D%03d%03d\\H%03d%03d.OPA", column / 2, row / 2, column, row);
            if (!(keepExisting && fileExists("", name)) && buildFarTexture(column, row, name)) ++built;
            if (column == lastColumn) break;
        }
    }
    return built;
}
