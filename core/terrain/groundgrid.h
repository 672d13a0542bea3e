// A square grid of N x N ground tiles over (N+1) x (N+1) shared vertices. Tile (c, r) is
// element c + r N of the per-tile arrays, vertex (c, r) element c + r (N+1) of the
// per-vertex arrays; row 0 is the south, columns run east. A tile may hold a finer child
// grid of its own. The globe, half globe tiles and super tiles derive from it.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/cellrecord.h"
#include "core/math/position.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/region.h"
#include "engine/pipeline_seams.h"
#include "engine/trianglelist.h"


// The day and night texture names of a grid.
class CGridTextureList : public CStreamableObject {
public:
    CGridTextureList() = default;
    CGridTextureList(const CGridTextureList&) = delete;
    CGridTextureList& operator=(const CGridTextureList&) = delete;

    // -1 for null, "null" (exactly) or an empty name; else the new entry's index.
    int addName(const char* name);
    const char* getName(int index) const;
    // True when the entry is resident or names a file (it is then bound for drawing).
    bool useTexture(int index);
    void reserve(int n);
    // A count line, then one name a line; names not starting "wt" get the folder prepended.
    void loadNameFile(const char* path, const char* folder);
    void clear();
    void assign(const CGridTextureList& other) {
        entries_ = other.entries_;
        count_ = other.count_;
    }

    int count() const { return count_; }
    int capacity() const { return static_cast<int>(entries_.size()); }
    STextureRef& entry(int index) { return entries_[index]; }
    // Index of the name ignoring case, or -1.
    int find(const char* name) const;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    static constexpr int kGrowthStep = 10;

private:
    std::vector<STextureRef> entries_;
    int count_ = 0;
};

// Texture sizes 16 to 256 give codes 1 to 5; any other -1.
int textureSizeCode(int size);
// True when any of the four ground types of a tile code is lit at night.
bool hasNightLights(std::uint32_t typeCode);

// Builds the blended ground-type texture of a tile (`buildBlendedTileTexture`); gives false
// when nothing was built.
struct STileTextureRequest {
    std::uint32_t typeCode;
    int rowDigit, columnDigit;  // the base name's 9th and 10th characters as digits
    CGroundArea* area;
    int textureSize;
    int kind;
    int variant;
};
using TileTextureBuilder = bool (*)(const STileTextureRequest& request, STextureRef& entry);
void setTileTextureBuilder(TileTextureBuilder builder);  // tests' own; null: the blended one
// Until the blending joins: the tile's base ground type (the code's top byte) alone, from
// "system\globe\<type><b><3 - a><size code><D or N>.RAW"; false, binding nothing, when that
// art is missing.
bool buildBaseGroundTexture(const STileTextureRequest& request, STextureRef& entry);

extern int gGroundGridCount;

// Counts the changes of the ground grids (sizes, children, vertices, altitude ranges; a grid
// freed or read): a query that remembers where its last walk down the grids ended answers
// from that memory only while the count stands where it stood then.
extern std::uint64_t gGroundGridChanges;
inline void noteGroundGridChange() { ++gGroundGridChanges; }

struct SSegmentHit;

// A cell is split along its south-west to north-east diagonal when (column ^ row) is even,
// along south-east to north-west when odd; fx, fz are the fractions east and north.
double interpolateCellAltitude(double fx, double fz, float a0, float a1, float a2, float a3, int column, int row);
double cellAltitudeAt(const SPosition& position, const SPosition& southWest, const SPosition& southEast,
                      const SPosition& northEast, const SPosition& northWest, int column, int row);
// The upward unit normal of the cell's triangle under the position.
SVector& cellNormalAt(SVector& out, const SPosition& position, const SPosition& southWest, const SPosition& southEast,
                      const SPosition& northEast, const SPosition& northWest, int column, int row);

// A tile's highest corner, as the segment tests find it (the first with fmax), and the east
// scale at its triangles' common corner.
struct STileTops {
    double greatest, fmaxGreatest;
    double cosine;
};

// Where a vertical probe's walk down the grids ended, kept by value: each grid's size and the
// tile the walk took in it, the altitude ranges that cut the probe below the first grid, and
// the last tile's corners and triangle planes.
struct SVerticalWalk {
    static constexpr int kMaxGrids = 8;
    int grids = 0;  // grids walked through, the first one included
    bool reachedTile = false;
    int size[kMaxGrids] = {};
    int column[kMaxGrids] = {}, row[kMaxGrids] = {};
    float low[kMaxGrids] = {}, high[kMaxGrids] = {};
    SPosition corners[4];  // south-west, south-east, north-west, north-east
    SVector planes[2];
    STileTops tops;
};

class CGroundGrid : public CStreamableObject {
public:
    CGroundGrid();
    ~CGroundGrid() override;
    CGroundGrid(const CGroundGrid&) = delete;
    CGroundGrid& operator=(const CGroundGrid&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void setDimension(int n);
    virtual void setTileOrigin(int column, int row);
    virtual void setCorners(const SPosition& southWest, const SPosition& northEast);
    virtual void placeVertices(const SPosition& southWest, const SPosition& northEast);
    virtual void setTextureCoordinates(float uWest, float vNorth, float uEast, float vSouth);
    virtual CGroundGrid* newGrid() { return new CGroundGrid; }
    virtual const char* getTextureName(int column, int row, int kind) const;
    virtual void getAltitudeRange(float& outMin, float& outMax) const;
    virtual void updateAltitudeRangeRecursive();
    virtual void updateAltitudeRange();
    virtual CGroundGrid* getNeighbourTile(int, int) { return nullptr; }

    void clear();
    void markAll();

    // The debug map: tile lines, flagged and highlighted tiles drawn with 2D lines into the
    // clip window less a 10-pixel margin, or into a screen rectangle (pixel bounds, row 0 of
    // the grid at the bottom).
    virtual void drawMap();
    void drawMapInRegion(const CTileRegion& screen) const;
    virtual void drawFlaggedTiles();
    void drawFlaggedTilesInRegion(const CTileRegion& screen) const;
    void drawHighlightedTiles();
    void drawHighlightedTilesInRegion(const CTileRegion& screen) const;
    // Writes the changed subtile data the slicer assigned; false when a file failed.
    static bool saveTerrainData();

    // Level of detail and triangles. The stitch tables fit grids of 8 x 8 tiles; any other
    // size is drawn whole above level 1.
    void computeVertexOffsets(const SPosition& reference);
    void computeVertexOffsetsRecursive(const SPosition& reference);
    bool chooseLevelOfDetail();
    virtual void invalidateTriangles() { triangles.reset(); }
    void invalidateTrianglesRecursive();
    void buildTriangles(int column, int row, int level, STriangleList& list) const;
    void prepareTriangles(int column, int row);
    void addTrianglesFull(STriangleList& list) const;
    void addTrianglesQuarter(const CGroundGrid* north, const CGroundGrid* south, const CGroundGrid* east,
                             const CGroundGrid* west, STriangleList& list) const;
    void addTrianglesHalf(const CGroundGrid* north, const CGroundGrid* south, const CGroundGrid* east,
                          const CGroundGrid* west, STriangleList& list) const;
    void setLevelOfDetail(int level) { levelOfDetail_ = level; }
    // Cuts a list of this grid's render vertices at a terrain-hiding layer at altitude
    // layerAltitude (nothing while layerOn is false): with the eye at or below the layer the
    // terrain under it stays; with the eye above, the terrain over it, or nothing when the
    // layer is above the whole grid. The plane lies in the frame of computeVertexOffsets.
    void clipToLayer(STriangleList& list, bool layerOn, double layerAltitude, double eyeAltitude) const;
    // The grid of the same depth (dx, dy) grids away, through the common ancestor; or null.
    CGroundGrid* getNeighbourGrid(int dx, int dy) const;

    // Queries in grid coordinates: x east and z north in tiles (0..N), y the altitude in feet.
    double altitudeAt(const SPosition& position, double x, double z) const;
    SVector normalAt(const SPosition& position, double x, double z) const;
    void cellCentre(SPosition& out, int column, int row) const;
    void getCell(SCellRecord& out, int column, int row) const;
    static void cellTrianglePlanes(SCellRecord& cell);
    // True only when this query recorded an intersection in the hit record.
    bool intersectSegment(const SPosition& from, const SPosition& to, SVector a, SVector b, SSegmentHit& hit) const;
    bool intersectCell(const SPosition& from, const SPosition& to, SVector a, SVector b, int column, int row,
                       SSegmentHit& hit) const;
    bool clipSegmentToGrid(SVector& a, SVector& b) const;
    // intersectSegment of a segment whose ends share their grid place (x, z), from altitude
    // `top` to `bottom`, walked straight down the tree.
    bool intersectVertical(const SPosition& from, const SPosition& to, double x, double z, double top, double bottom,
                           SSegmentHit& hit) const;
    // clipSegmentToGrid's cut of such a segment to the grid's altitude range; false when it
    // passes wholly above or below.
    bool clipAltitudes(double& top, double& bottom) const;
    static bool clipAltitudes(double low, double high, double& top, double& bottom) {
        // clipSegmentToGrid's altitude step, with the segment's east and north parts zero.
        const double p = top, d = bottom - top;
        if (!std::isfinite(p) || !std::isfinite(d)) return false;
        if (d == 0.0) return !(p < low || p > high);
        double ta = (low - p) / d, tb = (high - p) / d;
        if (ta > tb) std::swap(ta, tb);
        const double t0 = ta > 0.0 ? ta : 0.0, t1 = tb < 1.0 ? tb : 1.0;
        if (t0 > t1) return false;
        if (t0 > 0.0) top = p + d * t0;
        if (t1 < 1.0) bottom = p + d * t1;
        return true;
    }
    // What walkVertical answers for a plain vertical probe (a place in longitude's range) that
    // takes the walk recorded, from the cut below the first grid on.
    static bool replayVerticalWalk(const SPosition& from, const SPosition& to, const SVerticalWalk& walk, double top,
                                   double bottom, SSegmentHit& hit);
    // A vertical segment whose longitude is stored as is: every point the cell test makes on
    // it has its foot's latitude and longitude, so only the triangles holding the foot can be met.
    static bool isPlainVertical(const SPosition& from, const SPosition& to) {
        return from.latitude == to.latitude && from.longitude.value == to.longitude.value &&
               from.longitude.value >= 0.0 && from.longitude.value <= 1296000.0;
    }
    int outcode(const SPosition& position) const;
    bool clipLatLonSegment(SPosition& p, SPosition& q) const;

    // Per tile and per vertex, unchecked.
    int tileIndex(int c, int r) const { return c + r * n_; }
    int vertexIndex(int c, int r) const { return c + r * (n_ + 1); }
    CGroundGrid* child(int c, int r) const { return childGrids_[tileIndex(c, r)]; }
    void setChild(int c, int r, CGroundGrid* grid);
    CGroundArea* groundArea(int c, int r) const { return groundAreas_[tileIndex(c, r)]; }
    void setGroundArea(int c, int r, CGroundArea* area) { groundAreas_[tileIndex(c, r)] = area; }
    std::uint32_t tileTypeCode(int c, int r) const { return tileTypeCodes_[tileIndex(c, r)]; }
    void setTileTypeCode(int c, int r, std::uint32_t code) { tileTypeCodes_[tileIndex(c, r)] = code; }
    std::uint8_t& tileTextureVariant(int c, int r) { return tileTextureVariant_[tileIndex(c, r)]; }
    std::uint8_t& tileTextureKind(int c, int r) { return tileTextureKind_[tileIndex(c, r)]; }
    std::uint8_t& tileExtra(int c, int r) { return tileExtra_[tileIndex(c, r)]; }
    std::uint8_t& tileFlags(int c, int r) { return tileFlags_[tileIndex(c, r)]; }
    std::uint8_t& tileHighlight(int c, int r) { return tileHighlight_[tileIndex(c, r)]; }
    std::uint8_t& vertexFlags(int c, int r) { return vertexFlags_[vertexIndex(c, r)]; }
    double vertexAltitude(int c, int r) const { return vertexPositions_[vertexIndex(c, r)].altitude; }
    // The loaders' plain store: this grid only, nothing refreshed.
    // Storing the altitude a vertex holds already (as the globe's edge stitch does once its
    // edges agree) is no change: what was worked out from the grids stays good.
    void storeVertexAltitude(int c, int r, float altitude) {
        double& stored = vertexPositions_[vertexIndex(c, r)].altitude;
        const double value = altitude;
        if (stored == value && std::signbit(stored) == std::signbit(value)) return;
        stored = value;
        noteGroundGridChange();
    }

    // Altitude editing (vertices 0..N, tiles 0..N-1). Each grid whose altitudes change gets its
    // altitude range refreshed and its triangles dropped.
    // One vertex everywhere it is shared: here, in the children it is a corner of, in the
    // parent and in the neighbours across an edge or corner.
    void setVertexAltitude(float altitude, int column, int row);
    // Here and, downwards, in every child whose corner the vertex is.
    void setSharedVertexAltitude(float altitude, int column, int row);
    // Here, in the parent when the vertex is a corner of this grid, and in the neighbours
    // sharing it.
    void propagateVertexAltitude(float altitude, int column, int row);
    // The four corners of a tile (and, on the top row, the matching vertices of the grid to the north).
    void setCellAltitude(float altitude, int column, int row);
    // Every vertex inside the box, here and in every child.
    void setAltitudeInArea(float altitude, const SPosition& southWest, const SPosition& northEast);
    // Gives the tile a new child of n x n tiles on the old surface; an existing child goes, its
    // altitudes and textures carried over. Null (nothing changed) when the tile is outside the
    // grid, n < 1, or n is not a whole multiple of the existing child's size.
    CGroundGrid* subdivideCell(int column, int row, int n);
    // The grid of the same depth (dx, dy) grids away and the point (a, b) of this grid in its
    // coordinates, truncated; or null.
    CGroundGrid* findNeighbourPoint(int a, int b, int dx, int dy, int& outColumn, int& outRow) const;
    // The grid across the edge or corner in direction (dx, dy) that has the vertex (a, b) of
    // this grid as a vertex of its own, and its coordinates there; or null.
    CGroundGrid* findCornerNeighbour(int a, int b, int dx, int dy, int& outColumn, int& outRow) const;
    void getVertexPosition(int c, int r, SPosition& out) const {
        copyPosition(out, vertexPositions_[vertexIndex(c, r)]);
    }

    // Texture references (kind 2 is day, any other night).
    int setTextureName(const char* name, int column, int row, int kind);
    const char* getListName(int index, int kind) const;
    void setTextureIndex(int index, int column, int row, int kind);
    int getTextureIndex(int column, int row, int kind) const;
    bool prepareTileTexture(int column, int row, int textureSize, int kind);

    int dimension() const { return n_; }
    int levelOfDetail() const { return levelOfDetail_; }
    // True when a read met a child outside the grid or a size the stream cannot hold.
    bool readFailed() const { return readFailed_; }

    std::int32_t tileType = -1;
    std::int32_t parentColumn = 0;
    std::int32_t parentRow = 0;
    std::int32_t tileOriginColumn = -1;
    std::int32_t tileOriginRow = -1;
    CGroundGrid* parentGrid = nullptr;
    // The altitudes of the grid and its children, the segment queries' altitude cut.
    float minAltitude() const { return minAltitude_; }
    float maxAltitude() const { return maxAltitude_; }
    void setAltitudeRange(float low, float high) {
        minAltitude_ = low;
        maxAltitude_ = high;
        noteGroundGridChange();
    }
    float minAltitudeRelative = -100000.0f;
    float maxAltitudeRelative = 100000.0f;
    CTileRegion markedRegion;
    bool marked = false;
    std::int16_t gridTextureIndex = -1;
    float gridTextureSize = -1.0f;
    std::int16_t nightGridTextureIndex = -1;
    float nightGridTextureSize = -1.0f;
    CGridTextureList textureList;
    CGridTextureList nightTextureList;
    STriangleList triangles;

protected:
    void resetFields();
    void drawTileFlagsInRegion(const CTileRegion& screen, bool highlighted) const;
    // A tile without a child grid: its two triangles against the segment.
    bool intersectLeafCell(const SPosition& from, const SPosition& to, int column, int row, SSegmentHit& hit) const;
    // intersectVertical below the altitude cut of this grid.
    // With a record, the walk is written into it.
    bool walkVertical(const SPosition& from, const SPosition& to, double x, double z, double top, double bottom,
                      SSegmentHit& hit, SVerticalWalk* record = nullptr) const;
    struct SNeighbourVertices;
    // The grid of the same depth (dx, dy) grids away, carrying the point (px, py) of the
    // parent's units into that grid's; null when the tree has none there.
    CGroundGrid* walkToNeighbour(int dx, int dy, double& px, double& py) const;

    float minAltitude_ = -100000.0f;
    float maxAltitude_ = 100000.0f;
    double offsetReferenceAltitude_ = 0.0;  // the reference altitude of computeVertexOffsets
    int n_ = 0;
    int n1_ = 0;
    int tiles_ = 0;
    std::uint32_t vertices_ = 0;
    int levelOfDetail_ = 0;
    bool readFailed_ = false;
    std::vector<SLitVertex> renderVertices_;
    std::vector<SPosition> vertexPositions_;
    std::vector<CGroundGrid*> childGrids_;
    std::vector<CGroundArea*> groundAreas_;
    std::vector<std::uint8_t> tileTextureVariant_;
    std::vector<std::uint8_t> tileHighlight_;
    std::vector<std::uint8_t> tileFlags_;
    std::vector<std::uint8_t> vertexFlags_;
    std::vector<std::uint8_t> tileTextureKind_;
    std::vector<std::uint8_t> tileExtra_;
    std::vector<std::uint32_t> tileTypeCodes_;
    std::vector<std::int16_t> dayTextureIndex_;
    std::vector<std::int16_t> nightTextureIndex_;
};
