// The far texture of a half tile without a full texture file, composed in memory from the
// world tile-type image: every detail cell's ground-type texture at 16 x 16 texels.
#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/globetiles.h"
#include "core/terrain/groundgrid.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/halftile.h"
#include "core/terrain/imagefile.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "engine/texturergb.h"
#include "platform/paths.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

constexpr int kCell = 16;
constexpr int kCells = 34;                  // the tile's 32 cells and one of each neighbour
constexpr int kComposite = kCells * kCell;  // 544
constexpr int kFull = 512;
// Cells whose ground-type art is missing: a plain grey, so a sparse world still draws.
constexpr std::uint32_t kPlain = 0xFF808080u;

// The coastline of a detail cell, or null when it is no coastline cell.
CGroundArea* coastAreaForCell(int column, int row) {
    return groundTypeDatabase ? groundTypeDatabase->areaForCell(column, row) : nullptr;
}

// Water over the cell outside its coastline; both buffers are 16 x 16 ARGB at their strides.
void cutCellToWater(std::uint32_t* cell, int stride, const std::uint32_t* water, int waterStride,
                    const CGroundArea& area) {
    forEachWaterSpan(area, kCell, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) cell[y * stride + x] = water[y * waterStride + x];
    });
}

void copyCell(const std::uint32_t* from, int fromStride, std::uint32_t* out, int stride) {
    for (int y = 0; y < kCell; ++y) std::memcpy(out + y * stride, from + y * fromStride, kCell * sizeof *out);
}

// A cell texture file of a tile's file set, averaged down to 16 texels: a ".raw" name is read
// at 256 texels ("<name>5.RAW"), and where its opacity is clear the water shows. False when
// it cannot be read.
using FileCells = std::map<std::string, std::vector<std::uint32_t>>;
bool pasteFileCell(const char* name, const std::uint32_t* water, std::uint32_t* out, int stride, FileCells& read) {
    auto known = read.find(name);
    if (known != read.end()) {
        if (known->second.empty()) return false;
        copyCell(known->second.data(), kCell, out, stride);
        return true;
    }
    std::vector<std::uint32_t>& cell = read[name];
    char file[80];
    const char* dot = std::strchr(name, '.');
    if (dot && strncasecmp(dot, ".raw", 4) == 0)
        std::snprintf(file, sizeof file, "%.*s5.RAW", static_cast<int>(dot - name), name);
    else
        std::snprintf(file, sizeof file, "%s", name);
    SImageFile art, small;
    initImageRecordNamed(art, "", file);
    initImageRecord(small);
    small.width = small.height = kCell;
    small.bitsPerPixel = 32;
    small.hasAlpha = 1;
    char error[256];
    const bool ok = openImageFile(art, error) && allocImageBuffers(small) && convertImage(art, small, error);
    if (ok) {
        cell.resize(kCell * kCell);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const std::uint32_t c = imagePixel(small, x, y);
                cell[y * kCell + x] = (c >> 24) < 128 && water ? water[y * 64 + x] : c | 0xFF000000u;
            }
        copyCell(cell.data(), kCell, out, stride);
    }
    clearImageRecord(art);
    clearImageRecord(small);
    return ok;
}

// One composite cell: its day texture name and its coastline, at detail column and row.
struct SCompositeCell {
    char name[64] = {};
    const CGroundArea* area = nullptr;
    int column = 0, row = 0;
};

// The cell at 16 texels: a type-code name ("t0t1t2t3" in hexadecimal, then the sub-block
// row a and column b) shows t0's atlas block (a, b); a water file name the water's block; a
// texture file itself; anything else, or missing art, plain grey. A coastline cell then shows
// the water's block outside its area.
void paintCell(const SCompositeCell& cell, std::uint32_t* out, int stride, FileCells& files) {
    const int a = cell.row & 3, b = cell.column & 3;
    const std::uint32_t* block = nullptr;
    if (STileName tile; parseTileName(cell.name, tile))
        block = groundAtlasBlock(tile.types[0], tile.a, tile.b);
    else if (std::strstr(cell.name, "W.R") || std::strstr(cell.name, "w.r"))
        block = groundAtlasBlock(kWaterGroundType, a, b);
    if (block) {
        copyCell(block, 64, out, stride);
    } else if (!std::strchr(cell.name, '.') ||
               !pasteFileCell(cell.name, groundAtlasBlock(kWaterGroundType, a, b), out, stride, files)) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) out[y * stride + x] = kPlain;
    }
    if (!cell.area) return;
    const std::uint32_t* water = groundAtlasBlock(kWaterGroundType, a, b);
    if (water) cutCellToWater(out, stride, water, 64, *cell.area);
}

// The cells, rows from the north, into an ARGB texture of 16 texels a cell.
void renderComposite(const std::vector<SCompositeCell>& cells, int side, CTextureRGB& texture) {
    texture.format = 2;
    texture.allocate(side * kCell, side * kCell);
    FileCells files;  // each texture file read once
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            paintCell(cells[static_cast<std::size_t>(i * side + j)],
                      texture.pixels32 + static_cast<std::size_t>(i * kCell) * texture.stride + j * kCell,
                      texture.stride, files);
}

// An ARGB texture as an indexed .raw with its 256-colour palette and opacity.
void saveFullTexture(const CTextureRGB& texture, const char* name) {
    SImageFile argb, indexed;
    initImageRecord(argb);
    argb.width = texture.width;
    argb.height = texture.height;
    argb.bitsPerPixel = 32;
    argb.hasAlpha = 1;
    argb.pitch = texture.stride * 4;
    argb.pixels = reinterpret_cast<std::uint8_t*>(texture.pixels32);  // borrowed
    initImageRecordNamed(indexed, "", name);
    indexed.width = texture.width;
    indexed.height = texture.height;
    indexed.bitsPerPixel = 8;
    indexed.hasAlpha = 1;
    char error[256] = "Out of memory";
    const bool ok = allocImageBuffers(indexed) && convertImage(argb, indexed, error) && createImageFile(indexed, error);
    clearImageRecord(indexed);
    if (!ok) GTFO("Can't write %s: %s", name, error);
}

}  // namespace

bool buildBaseGroundTexture(const STileTextureRequest& request, STextureRef& entry) {
    const int code = textureSizeCode(request.textureSize);
    if (code < 0) return false;
    char name[64], act[64];
    const unsigned type = request.typeCode >> 24 & 0xFF;
    const int a = request.rowDigit & 3, b = request.columnDigit & 3;
    const char letter = request.kind == 2 ? 'D' : 'N';
    std::snprintf(name, sizeof name, "system\\globe\\%.2X%d%d%d%c.RAW", type, b, 3 - a, code, letter);
    std::snprintf(act, sizeof act, "system\\globe\\%.2X%d%d%d%c.ACT", type, b, 3 - a, code, letter);
    const std::int32_t edge = request.textureSize;
    if (getFileSize("", name) != edge * edge || getFileSize("", act) < 768) return false;
    CTextureRGB art;
    art.format = 0;  // kept indexed: the cache takes indices and palette
    art.loadRaw(name, 0);
    if (!art.indices || !art.palette || art.width != edge) return false;
    CMini3D::updateTextureImage(entry, art.indices, edge, edge, art.palette);
    return true;
}

void CHalfGlobeTile::composeTexture(CTextureRGB& destination) const {
    CTileTypeRawImage types;
    types.loadWindow(tileTypeImage, originDetailColumn - 1, originDetailRow - 1, originDetailColumn + 33,
                     originDetailRow + 33);
    // Composite row i (0 at the top, north) is detail row originDetailRow + 32 - i, column j
    // detail column originDetailColumn - 1 + j.
    std::vector<SCompositeCell> cells(static_cast<std::size_t>(kCells) * kCells);
    std::vector<std::unique_ptr<CGroundArea>> areas;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            SCompositeCell& cell = cells[static_cast<std::size_t>(i * kCells + j)];
            cell.column = (originDetailColumn - 1 + j) & 0x3FFF;
            cell.row = originDetailRow + 32 - i;
            types.textureName(cell.name, cell.column, cell.row);
            areas.emplace_back(coastAreaForCell(cell.column, cell.row));
            cell.area = areas.back().get();
        }
    CTextureRGB composite;
    renderComposite(cells, kCells, composite);
    // Half a cell of border on each side of the tile's 32 x 32 cells, resampled to 512.
    constexpr int kCut = kComposite - kCell;  // 528
    destination.format = 2;
    destination.allocate(kCut, kCut);
    composite.copyRect(kCell / 2, kCell / 2, kCut, kCut, 0, 0, destination);
    destination.resize(kFull, kFull);
}

bool CHalfGlobeTile::fullTextureFile(char (&name)[64]) const {
    char folder[32];
    folderName(folder);
    std::snprintf(name, sizeof name, "%s\\fulltex%d.raw", folder, (halfColumn & 1) + 2 * (halfRow & 1) + 1);
    std::FILE* file = platform::openResolved(name, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void CHalfGlobeTile::buildFullTexture(bool skipExisting) const {
    char name[64];
    if (fullTextureFile(name) && skipExisting) return;
    // Composite column: super tile column x 4 + cell column; row: 31 - (super tile row x 4 +
    // cell row), north at the top.
    constexpr int kSide = 32;
    std::vector<SCompositeCell> cells(static_cast<std::size_t>(kSide) * kSide);
    for (int sr = 0; sr < 8; ++sr)
        for (int sc = 0; sc < 8; ++sc) {
            const CSuperTile* st = superTile(sc, sr);
            if (!st) continue;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    const int column = sc * 4 + c, row = sr * 4 + r;
                    SCompositeCell& cell = cells[static_cast<std::size_t>((kSide - 1 - row) * kSide + column)];
                    const char* day = st->getTextureName(c, r, 2);
                    std::snprintf(cell.name, sizeof cell.name, "%s", day ? day : "");
                    cell.area = st->groundArea(c, r);
                    cell.column = (originDetailColumn + column) & 0x3FFF;
                    cell.row = originDetailRow + row;
                }
        }
    CTextureRGB texture;
    renderComposite(cells, kSide, texture);
    saveFullTexture(texture, name);
}

int CGlobe::buildFullTextures(const SPosition& southWest, const SPosition& northEast, bool skipExisting) {
    const int west = halfGlobeTileX(southWest), east = halfGlobeTileX(northEast);
    const int south = halfGlobeTileZ(southWest), north = halfGlobeTileZ(northEast);
    int built = 0, kind = 0;
    for (int hc = west; hc <= east; ++hc)
        for (int hr = south; hr <= north; ++hr) {
            if (currentSceneryManager) currentSceneryManager->UpdateSceneryPods(halfGlobeTileCorner(hc, hr));
            std::unique_ptr<CHalfGlobeTile> tile(CHalfGlobeTile::Load(0, 0, hc, hr, kind));
            if (!tile) continue;
            tile->buildFullTexture(skipExisting);
            ++built;
        }
    // Each tile's outer band of 8 texels continues its neighbours' texels across its edges.
    constexpr int kBand = 8;
    for (int hc = west; hc <= east; ++hc)
        for (int hr = south; hr <= north; ++hr) {
            char name[64];
            {
                std::unique_ptr<CHalfGlobeTile> tile(CHalfGlobeTile::Load(0, 0, hc, hr, kind));
                if (!tile || !tile->fullTextureFile(name)) continue;
            }
            CTextureRGB a;
            a.format = 2;
            a.loadRaw(name, kBand);
            const struct {
                int dc, dr;
                void (CTextureRGB::*fill)(const CTextureRGB&);
            } sides[] = {{-1, 0, &CTextureRGB::fillLeftBorder},
                         {1, 0, &CTextureRGB::fillRightBorder},
                         {0, -1, &CTextureRGB::fillBottomBorder},
                         {0, 1, &CTextureRGB::fillTopBorder}};
            for (const auto& side : sides) {
                if (hr + side.dr < 0 || hr + side.dr >= 512) continue;
                std::unique_ptr<CHalfGlobeTile> neighbour(CHalfGlobeTile::Load(0, 0, hc + side.dc, hr + side.dr, kind));
                if (!neighbour) continue;
                CTextureRGB b;
                b.format = 2;
                char other[64];
                if (neighbour->fullTextureFile(other)) {
                    b.loadRaw(other, kBand);
                } else {
                    neighbour->composeTexture(b);
                    b.border = kBand;
                }
                (a.*side.fill)(b);
            }
            a.border = 0;
            saveFullTexture(a, name);
        }
    return built;
}
