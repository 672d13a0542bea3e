// The far texture of a half tile without a full texture file, composed in memory from the
// world tile-type image: every detail cell's ground-type texture at 16 x 16 texels.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/terrain/globeraster.h"
#include "core/terrain/groundgrid.h"
#include "core/terrain/halftile.h"
#include "engine/mini3d.h"
#include "engine/texturergb.h"
#include "support/filelookup.h"

namespace {

constexpr int kCell = 16;
constexpr int kCells = 34;                  // the tile's 32 cells and one of each neighbour
constexpr int kComposite = kCells * kCell;  // 544
constexpr int kFull = 512;
// Cells whose ground-type art is missing: a plain grey, so a sparse world still draws.
constexpr std::uint32_t kPlain = 0xFF808080u;

// The 64 x 64 atlas "system\globe\<type>FF1.RAW" of one ground type (4 x 4 blocks of 16),
// ARGB; empty when the type has no atlas.
struct SAtlas {
    bool loaded = false;
    std::vector<std::uint32_t> pixels;
};
std::array<SAtlas, 256> atlases;

const SAtlas& atlasOf(int type) {
    SAtlas& a = atlases[static_cast<std::size_t>(type & 0xFF)];
    if (a.loaded) return a;
    a.loaded = true;
    char name[64], act[64];
    std::snprintf(name, sizeof name, "system\\globe\\%.2XFF1.RAW", type & 0xFF);
    std::snprintf(act, sizeof act, "system\\globe\\%.2XFF1.ACT", type & 0xFF);
    // Checked first: the texture reader stops the program on a missing or odd file.
    if (getFileSize("", name) != 64 * 64 || getFileSize("", act) < 768) return a;
    CTextureRGB art;
    art.loadRaw(name, 0);
    art.expandIndexed(2);
    if (!art.pixels32 || art.width != 64) return a;
    a.pixels.assign(art.pixels32, art.pixels32 + 64 * 64);
    return a;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The cell of a type-code name ("t0t1t2t3" in hexadecimal, then the sub-block row a and
// column b) at 16 texels: the base type's atlas block (a, b), at x = 16 b, y = 16 (3 - a).
void pasteCell(const char* name, std::uint32_t* out, int stride) {
    const SAtlas* atlas = nullptr;
    int a = 0, b = 0;
    if (std::strlen(name) >= 10 && hexDigit(name[0]) >= 0 && hexDigit(name[1]) >= 0) {
        atlas = &atlasOf(hexDigit(name[0]) * 16 + hexDigit(name[1]));
        a = (name[8] - '0') & 3;
        b = (name[9] - '0') & 3;
    }
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            out[y * stride + x] = atlas && !atlas->pixels.empty()
                                      ? atlas->pixels[static_cast<std::size_t>((16 * (3 - a) + y) * 64 + 16 * b + x)]
                                      : kPlain;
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

void clearGroundTextureAtlas() {
    for (SAtlas& a : atlases) a = SAtlas{};
}

void CHalfGlobeTile::composeTexture(CTextureRGB& destination) const {
    CTileTypeRawImage types;
    types.loadWindow(tileTypeImage, originDetailColumn - 1, originDetailRow - 1, originDetailColumn + 33,
                     originDetailRow + 33);
    // Composite row i (0 at the top, north) is detail row originDetailRow + 32 - i, column j
    // detail column originDetailColumn - 1 + j.
    std::vector<std::uint32_t> composite(static_cast<std::size_t>(kComposite) * kComposite);
    char name[64];
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            types.textureName(name, (originDetailColumn - 1 + j) & 0x3FFF, originDetailRow + 32 - i);
            pasteCell(name, &composite[static_cast<std::size_t>(i * kCell) * kComposite + j * kCell], kComposite);
        }
    // Half a cell of border on each side of the tile's 32 x 32 cells, resampled to 512.
    destination.format = 2;
    destination.allocate(kFull, kFull);
    constexpr int kCut = kComposite - kCell;  // 528
    for (int y = 0; y < kFull; ++y) {
        const int sy = kCell / 2 + y * kCut / kFull;
        for (int x = 0; x < kFull; ++x) {
            const int sx = kCell / 2 + x * kCut / kFull;
            destination.pixels32[y * kFull + x] = composite[static_cast<std::size_t>(sy) * kComposite + sx];
        }
    }
}
