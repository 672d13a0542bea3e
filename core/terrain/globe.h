// The whole-earth terrain: a block of 4 x 4 half globe tiles around the eye, refreshed when
// the eye crosses into another half tile; the visibility, fog and detail distances; the
// polar limit. Ground queries stay flat at sea level so far.
#pragma once

#include <limits>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/terrain/displaylist.h"
#include "core/terrain/groundgrid.h"
#include "engine/mask.h"

class CEffectDisplayList;
class StringList;
class StringSB;

struct SSegmentHit;
struct SFloatMatrix3x3;
class CHalfGlobeTile;

// The globe's settings (section Graphics of the settings file); the radii and the visibility
// in miles.
extern int highDetailRadius;
extern int medDetailRadius;
extern float maxUserVisibility;
extern int animateWater;
extern int enableNightLights;

struct SLoadedTileRecord {
    int column = -1;
    int row = -1;
    int state = 0;
};

class CGlobe : public CGroundGrid {
public:
    CGlobe();
    ~CGlobe() override;

    // Terrain elevation in feet under a position: from the loaded block's grids, else from the
    // world altitude image, or -100,000 with loadedOnly.
    virtual double groundAltitudeAt(const SPosition& position, bool loadedOnly = false) const;
    // The unit terrain normal in world axes.
    virtual SVector groundNormalAt(const SPosition& position) const;
    // The loaded terrain on a segment: keeps the hit in the record when it is nearer than the
    // one held (t from 0 at `from` to 1 at `to`); true when this query recorded one.
    virtual bool intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) const;
    // intersectSegment misses every vertical segment whose lower end stands higher than this
    // (by more than rounding), wherever it stands: the top of the loaded block. A globe with a
    // segment test of its own answers for that test.
    virtual double terrainCeiling() const {
        if (n_ <= 0) return -std::numeric_limits<double>::infinity();
        return minAltitude_ <= maxAltitude_ ? maxAltitude_ : std::numeric_limits<double>::infinity();
    }
    bool intersectRay(const SPosition& position, const SPolar& offset, SSegmentHit& hit) const;
    // The ground seen through a screen point, searched at least 100 ft from the eye.
    bool pickGround(int screenX, int screenY, float distance, SPosition& out) const;
    void getCellTextureName(int globeColumn, int globeRow, int cellColumn, int cellRow, StringSB& out) const;
    // The same without the fatal error: an empty name (false) where the terrain is not loaded.
    bool detailTileTextureName(int globeColumn, int globeRow, int cellColumn, int cellRow, StringSB& out) const;
    STriangleList* nearMeshAt(int detailColumn, int detailRow) const;
    // Block coordinates of a position: x east and z north in half tiles from the block's origin.
    void blockCoordinates(const SPosition& position, double& x, double& z) const;
    // The same with the position's halfGlobeTileZExact given.
    void blockCoordinates(const SPosition& position, double halfTileZ, double& x, double& z) const;
    // Once a frame: the eye's tiles (`updateEye`) and the globe's own work (`update`).
    virtual void updateEye() {}
    virtual void update() {}

    CGroundGrid* newGrid() override;
    void updateAltitudeRange() override;
    CGroundGrid* getNeighbourTile(int column, int row) override { return cellAt(column, row); }

    virtual void setViewPosition(const SPosition& eye);
    const SPosition& viewPosition() const { return eyePosition; }
    void setVisibleRange(float requested);
    // The number of tiles loaded (0 when refresh is off).
    int refresh();
    void applyDetailSettings();
    float getVisibility() const { return drawDistance; }
    CGroundGrid* cellAt(int detailColumn, int detailRow) const;
    bool isLoadedHalfTile(int column, int row) const;

    // Flags: 1 folders of generated tiles to the scenery manager, 2 and 4 the situation's,
    // 8 read elevation files, 16 navigation scenery of generated tiles, 32 refresh on.
    virtual bool testFlags(unsigned mask) const { return (flags_ & mask) == mask; }
    virtual unsigned setFlags(unsigned mask) { return flags_ |= mask; }
    virtual bool toggleFlags(unsigned mask);
    virtual unsigned clearFlags(unsigned mask);
    unsigned flags() const { return flags_; }
    // The situation's plain forms.
    void setStateFlags(unsigned mask) { flags_ |= mask; }
    void clearStateFlags(unsigned mask) { flags_ &= ~mask; }
    unsigned stateFlags() const { return flags_; }

    bool clampNorth(const SPosition& position) const;
    bool clampSouth(const SPosition& position) const;
    bool keepOffPoles(SPosition& position) const;
    void cacheSceneryTextures();
    void stitchEdges();
    // Stitches where the grids changed since the last stitch (any altitude, child or size);
    // false where nothing was stitched.
    bool stitchChangedEdges();
    // Each loaded half tile to its ".trn" file, each file replaced whole; false when one
    // could not be written (it keeps its old contents).
    bool writeTrnFiles();
    // The files a situation needs for the terrain: "test64.raw" and "data\gentiles.txt".
    static void addDependencies(StringList& files);

    // The draw lists: the globe calls back with the object when it draws that place.
    using DrawCallback = void (*)(void* object);
    // A plain object: callback, object, position and its size in whole feet; listed as a
    // world object (kind 0).
    virtual void addDrawEntry(DrawCallback callback, void* object, const SPosition& position, int size);

    // ---- the display list (displaylist.cpp); each addition answers whether it was added ----
    void clearDisplayList();
    // At the current model object's position, unsized, never culled.
    bool addPositioned(DisplayDrawFunction draw, void* data, int kind);
    // When the oriented box (feet, model axes) is not wholly outside the view.
    bool addBox(DisplayDrawFunction draw, void* data, const SPosition& position, const SFloatMatrix3x3& orientation,
                const SVector& boxMin, const SVector& boxMax, int kind);
    // A world object (kind 0) after the full culling; radius in 1/256 ft.
    bool addObject(DisplayDrawFunction draw, void* object, const SPosition& position, int radius);
    // A model object (kind 1); the cloud layers are tested at its altitude alone.
    bool addModel(DisplayDrawFunction draw, void* data, const SPosition& position, int radius);
    // South-west, south-east, north-east, north-west corners.
    bool addAirportSurface(DisplayDrawFunction draw, void* airport, const SPosition corners[4]);
    bool isVisible(const SPosition& position, int radius) const;
    bool isInView(const SPosition& position, int radius) const;
    void sortDisplayList();
    int drawItem(SDisplayListItem& item);
    // The passes after the terrain, ending with the transparent items.
    void drawDisplayList();
    void drawTransparentItems();
    void drawLateItems();
    // ---- drawing (globedraw.cpp) ----
    // The terrain, then the display list's passes; between the scene's begin and end.
    void draw();
    void markVisibleCells();
    void drawHorizonSkirt();
    void drawGroundPlane();
    // Feet from the eye: x east, y up, z north.
    SVector eyeRelative(const SPosition& position) const;
    SDisplayList displayList;

    // The full texture files of every half tile from south-west to north-east, then their
    // borders from their neighbours' (inside the rectangle or not); the tiles built.
    static int buildFullTextures(const SPosition& southWest, const SPosition& northEast, bool skipExisting);

    static SPosition globeTileCorner(int column, int row);
    // The slicer's hand-over for detail cell (detailColumn, detailRow) of a globe tile: a
    // texture name, or n x n elevation samples in feet (either may be null); see subtilestore.h.
    static void assignSubtile(const char* texture, const double* samples, int samplesPerSide, int globeColumn,
                              int globeRow, int detailColumn, int detailRow);
    // The far-distance textures of the half globe tiles from one corner to the other: each
    // half tile whose cells all carry day textures gets them downsampled to 256 x 256 into
    // "DATA\D%03d%03d\H%03d%03d.OPA" (a Targa; kept when it exists and keepExisting is
    // set). The number built.
    static int generateFarTextures(const SPosition& from, const SPosition& to, bool keepExisting);
    static SPosition halfGlobeTileCorner(int column, int row);
    static SPosition detailCorner(int column, int row);
    SPosition detailVertexPosition(int column, int row, bool withAltitude) const;
    // True when a vertical probe at the position is answered from the memory of an earlier
    // probe's walk (the grids unchanged since, the position in the same tile as the walk
    // would find it).
    bool remembersVerticalWalkAt(const SPosition& position) const;

    float fogStart = 0, fogEnd = 0;
    float highDetailFadeStart = 0, highDetailFadeEnd = 0;
    float mediumDetailFadeStart = 0, mediumDetailFadeEnd = 0;
    float levelOfDetailDistance1 = 52800, levelOfDetailDistance2 = 79200, levelOfDetailDistance3 = 105600;
    SVector eyeVector{};
    int originDetailColumn = 0, originDetailRow = 0;
    SPosition eyePosition;
    int eyeHalfColumn = 0, eyeHalfRow = 0;
    int previousEyeHalfColumn = -1, previousEyeHalfRow = -1;
    int eyeDetailColumn = 0, eyeDetailRow = 0;
    int detailRadius = 9, detailRadiusMin = 3, detailRadiusMax = 64;
    int visibleRadius = 9, visibleRadiusMin = 3, visibleRadiusMax = 64;
    int nearRadius = 8;
    float visibility = 0;
    float drawDistance = 0;

    SLoadedTileRecord current[16];
    // Counts of the last refresh.
    int lastEvicted = 0, lastMoved = 0, lastLoaded = 0;

private:
    // A vertical probe's walk kept by value, and the latitudes and longitudes (as orderKey
    // values) over which the walk takes the same tiles.
    struct SProbeMemory {
        std::uint64_t changes = 0;  // gGroundGridChanges when kept; 0 when empty
        int originColumn = 0, originRow = 0;
        std::uint64_t latitudeLow = 0, latitudeHigh = 0, longitudeLow = 0, longitudeHigh = 0;
        SVerticalWalk walk;
    };
    static constexpr int kProbeMemories = 4;  // the wheels and the centre of gravity
    const SProbeMemory* rememberedWalk(const SPosition& position) const;
    void rememberWalk(const SPosition& position, const SVerticalWalk& walk) const;
    float eyeCellSize() const;
    unsigned flags_ = 0x1D;
    // isLoadedHalfTile's last answer and the records it was given for.
    mutable bool answerKept_ = false;
    mutable bool keptAnswer_ = false;
    mutable int askedColumn_ = 0, askedRow_ = 0;
    mutable SLoadedTileRecord askedRecords_[16];
    mutable SProbeMemory probeMemories_[kProbeMemories];
    mutable int nextProbeMemory_ = 0;
    mutable SVerticalWalk lastWalk_;  // the walk's record, before it is remembered
    // The grids' change count before the last stitch: while it stays, a stitch would store
    // what the grids hold already.
    std::uint64_t stitchedAt_ = ~std::uint64_t{0};
};

// The blend masks of the ground-type textures (side, corner, top), loaded by the globe when
// their files are there.
extern CMask blendMasks[3];

// The program's globe; null outside a flight.
extern CGlobe* globe;

// The terrain elevation under a position: the globe's, 0 ft without one.
double groundAltitudeAt(const SPosition& position);

// The display list's plain entries: nothing without a globe.
void globeClearDisplayList();
bool globeDisplayListAddPositioned(DisplayDrawFunction draw, void* data, int kind);
bool globeDisplayListAddBox(DisplayDrawFunction draw, void* data, const SPosition& position,
                            const SFloatMatrix3x3& orientation, const SVector& boxMin, const SVector& boxMax, int kind);
bool globeDisplayListAddObject(DisplayDrawFunction draw, void* object, const SPosition& position, int radius);
bool globeDisplayListAddAirport(DisplayDrawFunction draw, void* airport, const SPosition corners[4]);
// The same display list as the weather's effects reach it.
CEffectDisplayList& globeEffectList();

void globeSetViewPosition(const SPosition& position);
void globeGetEyePosition(SPosition& out);
float globeVisibility();
void globeAltitudeRange(float& lowest, float& highest);
double globeGroundAltitude(const SPosition& position);
SVector globeGroundNormal(const SPosition& position);
