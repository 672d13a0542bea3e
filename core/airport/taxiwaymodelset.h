// The taxiway models of one airport: a grid of at most 8 x 8 tiles read from "data\<id>.tms",
// in a local frame in feet from the set's origin. Decides which tiles are in view and draws
// them in four passes: pavement, edge markings, centreline markings and lights.
#pragma once
#include <cstdint>

#include "core/airport/taxiwaytile.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "engine/pipeline_seams.h"

class StringList;

class CTaxiwayModelSet : public CStreamableObject {
public:
    static constexpr int kGridSide = 8;
    static constexpr int kMaxTiles = kGridSide * kGridSide;

    CTaxiwayModelSet();
    CTaxiwayModelSet(const CTaxiwayModelSet&) = delete;
    CTaxiwayModelSet& operator=(const CTaxiwayModelSet&) = delete;
    ~CTaxiwayModelSet() override;

    // False for an identifier that would name a file outside the data folder.
    bool exists(const char* identifier);
    void load(const char* identifier);
    void clear();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void updateVisibility();
    void drawPavement();
    void drawEdgeMarkings();
    void drawCentrelineMarkings();
    void drawLights();

    bool isOnPavement(const SVector& point) const;
    void getExtents(SVector& lowerLeftOut, SVector& upperRightOut) const;

    std::int32_t loaded = 0;
    SPosition origin;
    std::int32_t tilesX = 0;
    std::int32_t tilesZ = 0;
    float feetPerTile = 0.0f;
    SVector lowerLeft;
    CTaxiwayTile* tiles[kMaxTiles] = {};
    char pavementVisible[kMaxTiles] = {};
    char lightsVisible[kMaxTiles] = {};

private:
    void deleteTiles();
    void fillVisibility(char (&visible)[kMaxTiles], double range);
    // The cell index of a local offset, the fraction dropped towards zero; -1 and kGridSide
    // stand for everything beyond the grid's sides.
    int cellOf(double offset) const;

    bool refused = false;
    STextureRef pavementTexture;
    STextureRef edgeTexture;
    STextureRef centrelineTexture;
};

// The set file's name for an airport identifier, for `exists` (forLoad false) or `load`; false
// (and an empty name) for an identifier holding a path separator, a drive colon or "..".
bool taxiwaySetFileName(const char* identifier, bool forLoad, char (&name)[72]);
