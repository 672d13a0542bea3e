// One cell of an airport's taxiway grid: its pavement, centreline and edge markings, read as
// display-list blocks and turned once into triangle lists, and its lights, kept in their own
// small primitive format and drawn every frame. Also the taxiway lights themselves: their fade
// with distance and eye height, and the light line that places them along a strip's edge.
#pragma once
#include <cstdint>

#include "core/airport/lightbatch.h"
#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "engine/growablelist.h"

// The Graphics settings the taxiways read; distances and heights in feet.
extern int taxiwayTileRepeat;
extern float viewableTaxiwayMarkingDistance;
extern float viewableTaxiwayHeight;
extern float viewableTaxiwayPavementDistance;
extern int limitTaxiwayPavementDistance;
extern float viewableTaxiwayLightDistance;
extern float lightIntensityTaxiway;

// A block of bytes as read from a tile's tag; zero-padded by one word past its count.
struct STaxiwayBlock {
    std::int32_t* words = nullptr;
    std::int32_t bytes = 0;

    explicit operator bool() const { return words != nullptr; }
    void release();
};

// The light primitives of a tile's light block.
enum ETaxiwayLightPrimitive { kTaxiwaySingleLight = 1, kTaxiwayLightLine = 2 };
constexpr int kTaxiwaySingleLightBytes = 16;
constexpr int kTaxiwayLightLineBytes = 28;

class CTaxiwayTile : public CStreamableObject {
public:
    CTaxiwayTile() = default;
    CTaxiwayTile(const CTaxiwayTile&) = delete;
    CTaxiwayTile& operator=(const CTaxiwayTile&) = delete;
    ~CTaxiwayTile() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Turns the three surface blocks into their lists and frees them.
    void convertModels(const SVector& lowerLeft, float feetPerTile);
    // The pavement form, with texture coordinates across the tile.
    void ConvertMRGL2Mini3D(STaxiwayBlock& block, SGrowableTriangleList& list, const SVector& lowerLeft,
                            float feetPerTile);
    // The marking form: grey, untextured.
    void ConvertMRGL2Mini3D(STaxiwayBlock& block, SGrowableTriangleList& list);
    void drawFaded(SGrowableTriangleList& list);
    bool isOnPavement(const SVector& point) const;
    // False when the block holds a primitive it does not know or one that runs past its end.
    bool MassageModel(const std::int32_t* block, std::int32_t bytes);

    // A block read failed its checks: the set holding this tile refuses its file.
    bool isRefused() const { return refused; }

    std::int32_t cellX = 0;
    std::int32_t cellZ = 0;
    SGrowableTriangleList centrelineList;
    SGrowableTriangleList edgeList;
    SGrowableTriangleList pavementList;
    STaxiwayBlock pavementBlock;
    STaxiwayBlock edgeBlock;
    STaxiwayBlock centrelineBlock;
    STaxiwayBlock lightBlock;

private:
    void readSurfaceBlock(CStream& stream, STaxiwayBlock& block, const char* noMemory);
    void convert(STaxiwayBlock& block, SGrowableTriangleList& list, bool pavement, const SVector& lowerLeft,
                 float feetPerTile);

    bool refused = false;
};

// The byte count a surface block is written with: its records up to the end word, and that.
std::int32_t mrglListSize(const std::int32_t* block);
// A surface block's records lie inside it, their kinds are the three a tile converts, and
// every polygon index names a vertex listed before it.
bool checkTaxiwaySurfaceBlock(const std::int32_t* block, std::int32_t bytes);

// The batch the taxiway lights fill, apart from the runways'.
extern SLightBatch taxiwayLightBatch;

// The fade of a taxiway light at (x, z) of the set's frame, at most `intensity`; 0 above the
// viewable height.
float taxiwayLightFade(double x, double z, float intensity);

class CTaxiwayLightLine : public CLightLine {
public:
    CTaxiwayLightLine(float x1, float z1, float x2, float z2, float spacing, int colourIn)
        : CLightLine(nullptr, x1, z1, x2, z2, spacing) {
        colour = colourIn;
    }

    void draw() override;
    int lightSize() override;
};

// The lights of one tile into the taxiway batch.
void drawTaxiwayTileLights(const CTaxiwayTile& tile);
