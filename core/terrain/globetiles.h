// Ground-type textures and the tile textures made from them: the caches of the 128- and
// 256-pixel ground-type art, the 16-pixel atlases, one tile blended from its four corner
// types through the blend masks and cut to water by its coastline, and a grid of named tiles
// from which regions are cut or downsampled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/terrain/groundgrid.h"
#include "core/terrain/groundtypepolygon.h"
#include "engine/mask.h"
#include "engine/texturergb.h"

constexpr int kWaterGroundType = 0x0C;
// A detail cell's side in its coastline's units (arc-seconds).
constexpr double kTileAreaUnits = 79.10144;

// The ground-type art of one texture edge, least recently used entries replaced. Keys are
// "<type><a><b>D" or "...N"; files "system\globe\<type><b><3 - a><size code>D.RAW" (or N).
class CGlobeTileCache {
public:
    CGlobeTileCache() = default;
    CGlobeTileCache(const CGlobeTileCache&) = delete;
    CGlobeTileCache& operator=(const CGlobeTileCache&) = delete;

    void create(int count, int edge);
    void destroy();
    // Kind 2 is day, 1 night. Night water, and a night file that is not there, give the
    // blank texture (indexed, index 0, zero palette); a missing day file is fatal.
    CTextureRGB* get(const char* type, int a, int b, int kind);

    int edge() const { return edge_; }
    int count() const { return count_; }
    int hits() const { return hits_; }
    int misses() const { return misses_; }
    CTextureRGB& blank() { return blank_; }

private:
    struct SEntry {
        char key[64] = {};
        CTextureRGB texture;
        std::int64_t stamp = -1;
    };
    int edge_ = 0;
    int count_ = 0;
    std::unique_ptr<SEntry[]> entries_;
    CTextureRGB blank_;
    int hits_ = 0;
    int misses_ = 0;
    std::int64_t clock_ = 0;
};

extern CGlobeTileCache globeTileCache128;
extern CGlobeTileCache globeTileCache256;
// Empties both caches (a new program folder, or a test, brings other art).
void clearGlobeTileCaches();

// Block (a, b) of the type's 64 x 64 ARGB atlas "system\globe\<type>FF1.RAW" (x = 16 b,
// y = 16 (3 - a), rows of 64), loaded on first use; null when the type has no atlas.
const std::uint32_t* groundAtlasBlock(int type, int a, int b);

// A type's art for sub-block (a, b): at 128 and 256 pixels from the caches (which keep it),
// at 16 the atlas block copied into `scratch`; null at any other edge or without an atlas.
CTextureRGB* getGroundTexture(int typeByte, int a, int b, int edge, int kind, CTextureRGB& scratch);
// The same by a two-hexadecimal-digit type name, by day; null for any other name.
CTextureRGB* getGroundTextureByName(const char* type, int a, int b, int edge, CTextureRGB& scratch);

// A ten-character tile name "t0t1t2t3ab": four types of two hexadecimal digits, then the
// sub-block row a and column b. False for any other name.
struct STileName {
    int types[4] = {};
    int a = 0, b = 0;
    bool mixed = false;  // t1, t2 or t3 differs from t0
};
bool parseTileName(const char* name, STileName& out);

// The tile of a type code (byte 3 the base; bytes 1, 2 and 0 laid over it through masks 0, 1
// and 2 at their selected numbers) for sub-block (a, b): ARGB at 16 pixels, indexed at 128
// and 256 with a palette quarter per layer. With an area the water shows outside its
// polygons, transparent in indexed tiles. False, the tile untouched, at other edges or when
// the base has no art of that edge.
bool composeTile(CTextureRGB& tile, std::uint32_t typeCode, int a, int b, const CGroundArea* area, int edge, int kind,
                 const CMask (&masks)[3]);
// The same by day from a tile name, t0 the base and t1, t2, t3 the layers; a last layer that
// finds no palette quarter left beside the water is skipped. The layers skipped, or -1 when
// nothing was built.
int composeTileByName(CTextureRGB& tile, const char* name, const CGroundArea* area, int edge, const CMask (&masks)[3]);

// What the ground grid builds a tile's texture with: the tile blended from its four types through the globe's blend
// masks at its mask number, handed to the texture cache (ARGB where water shows through).
// Where a type's art is missing or odd, the base type alone as before.
bool buildBlendedTileTexture(const STileTextureRequest& request, STextureRef& entry);

// The water spans of a tile of `edge` pixels outside the area's polygons (the area in the
// cell's own units, x east and z north of its south-west corner): on each row, bottom up, the
// spans [0, c1), [c2, c3), ... between the row line's crossings (1.0 last), as span(y, x0,
// x1) with y from the top.
// The area's polygon edges gathered once, for the crossings of many row lines: the same
// crossings, through the same intersection, as CGroundArea::edgeCrossings gives for the line
// from (0, height) to (length, height), without walking the polygon set for each row.
class CAreaRowCrossings {
public:
    explicit CAreaRowCrossings(const CGroundArea& area);
    int crossings(double height, double length, std::vector<float>& out) const;

private:
    struct SEdge {
        SVector c, d;
        double low, high;
        double slope;
    };
    std::vector<SEdge> edges_;
};

template <class Span>
void forEachWaterSpan(const CGroundArea& area, int edge, Span&& span) {
    const CAreaRowCrossings rows(area);
    std::vector<float> at;
    const double step = kTileAreaUnits / edge;
    for (int k = 0; k < edge; ++k) {
        const int y = edge - 1 - k;
        const int count = rows.crossings((k + 0.5) * step, kTileAreaUnits, at);
        for (int i = 0; i < count; i += 2) {
            const double from = i == 0 ? 0.0 : at[static_cast<std::size_t>(i - 1)];
            const int x0 = std::max(0, static_cast<int>(edge * from));
            const int x1 = std::min(edge, static_cast<int>(edge * at[static_cast<std::size_t>(i)]));
            if (x1 > x0) span(y, x0, x1);
        }
    }
}

// A grid of n x n named tiles, column + row n, loaded on first use and held up to a limit
// (least recently used freed first), cut in interior pixels (each tile less its border).
class CCompositeTextureRGB {
public:
    CCompositeTextureRGB() = default;
    ~CCompositeTextureRGB() { destroy(); }
    CCompositeTextureRGB(const CCompositeTextureRGB&) = delete;
    CCompositeTextureRGB& operator=(const CCompositeTextureRGB&) = delete;

    // maxLoaded 0 holds 2n tiles.
    void create(int n, int tileEdge, int border, int maxLoaded);
    // Fatal at 64 characters or more; the cell's name again changes nothing.
    void AddTextureName(const char* name, int column, int row);
    // The region floor(left)..ceil(right) x floor(top)..ceil(bottom) into dest (allocated when
    // empty; fatal when smaller).
    void GetRegion(double left, double top, double right, double bottom, CTextureRGB& dest);
    // Each interior pixel of dest: the area-weighted average of its scale x scale square.
    void downsample(CTextureRGB& dest, double scale);
    void destroy();

    int side() const { return n_; }
    int fullWidth() const { return n_ * tileEdge_; }
    int interiorWidth() const { return n_ * interiorEdge_; }
    int loadedCount() const { return loaded_; }
    int limit() const { return limit_; }
    bool isLoaded(int column, int row) const;

private:
    struct SCell {
        std::string name;
        bool named = false;
        CGroundArea* area = nullptr;
        bool areaShared = false;
        int mask = 0;
        std::unique_ptr<CTextureRGB> texture;
        std::int64_t stamp = 0;
    };
    SCell* cellAt(int column, int row);
    CTextureRGB& tile(int column, int row);
    void load(SCell& cell, int column, int row);
    void freeArea(SCell& cell);

    std::vector<SCell> cells_;
    int n_ = 0;
    int tileEdge_ = 0;
    int border_ = 0;
    int interiorEdge_ = 0;
    int limit_ = 0;
    int loaded_ = 0;
    std::int64_t clock_ = 0;
};
