// Half globe tiles (32 x 32 detail cells, held as 8 x 8 super tiles of 4 x 4 cells): loaded
// from their tile folder ("g%d%d.trn", or the ".typ" file set) or generated from the world
// elevation and tile-type rasters.
#pragma once

#include "core/terrain/groundgrid.h"

class CRawImageFile;
class CGlobeRawImage;
class CTextureRGB;

class CSuperTile : public CGroundGrid {
public:
    CSuperTile();
    CGroundGrid* getNeighbourTile(int column, int row) override { return neighbourCell(column, row); }
    CGroundGrid* neighbourCell(int column, int row);
    void invalidateTriangles() override;

    // The meshes the terrain draws (rebuilt when empty, aged out after 5 s).
    // The cell's mesh: its high-detail child's triangles when drawn above level 1, else its
    // near mesh, aged by the frame time.
    STriangleList* cellMesh(int column, int row, float frameSeconds);
    // The whole tile: aged by the frame time, rebuilt when empty.
    STriangleList& updateFarMesh(float frameSeconds);
    void buildFarMesh();
    void buildCellMesh(int column, int row, const SPosition& southWest, const SPosition& southEast,
                       const SPosition& northEast, const SPosition& northWest, STriangleList& mesh);
    void addCellTriangles(int column, int row, STriangleList& mesh);
    void stitchCell(int column, int row, const CGroundGrid* north, const CGroundGrid* south, const CGroundGrid* east,
                    const CGroundGrid* west, int southWest, int southEast, int northWest, int northEast,
                    STriangleList& mesh);
    // The cells' children choose their levels; a change empties this tile's meshes and those
    // of its four neighbours. True when any changed.
    bool rebuildIfChanged();

    STriangleList farMesh;
    STriangleList nearMeshes[16];
    float farMeshAge = 0.0f;
    float nearMeshAges[16] = {};
};

class CHalfGlobeTile : public CGroundGrid {
public:
    // Kinds: 0 generated, 1 from ".trn" with ground-type cells only, 2 with texture files.
    static CHalfGlobeTile* Load(int placeColumn, int placeRow, int halfColumn, int halfRow, int& kind);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CGroundGrid* newGrid() override { return new CSuperTile; }
    virtual void setTextureInset();
    // The far texture of a tile without a full texture file: 512 x 512 ARGB from the world
    // tile-type image, each cell's ground type at 16 x 16 texels.
    void composeTexture(CTextureRGB& destination) const;
    // Writes "DATA\d%03d%03d\fulltex%d.raw" with its palette and opacity from the cells' day
    // textures (none when skipExisting and the file is on disk).
    void buildFullTexture(bool skipExisting) const;
    // That name; true when the file is on disk (pods are not searched).
    bool fullTextureFile(char (&name)[64]) const;
    // Drawing slots, filled by the terrain drawing.
    virtual void preloadTextures(int, int, int, int) {}

    CSuperTile* superTile(int column, int row) const { return static_cast<CSuperTile*>(child(column, row)); }
    // "DATA\d%03d%03d" and "g%d%d" of this tile.
    void folderName(char (&out)[32]) const;
    void fileName(const char* extension, char (&out)[64]) const;

    int halfColumn = -1;
    int halfRow = -1;
    int originDetailColumn = 0;
    int originDetailRow = 0;
    STextureRef fullTexture;

private:
    int readTrn(const char* path);
    void readFileSet(CGroundGrid& flat);
    void generate(CGroundGrid& flat);
    void convertFlat(CGroundGrid& flat);
    void setCellFromTileType(const CGlobeRawImage& types, CGroundGrid& grid, int c, int r, int detailColumn,
                             int detailRow);
    void setCellTextureFile(CGroundGrid& grid, int c, int r, const char* name);
    bool failed_ = false;
};

// Size of a square 8-bit texture file told by its byte count; -1 for any other count.
int textureEdgeFromFileSize(long bytes);

// Forgets the 16-texel ground-type art that composed textures read (a new globe reads it again).
void clearGroundTextureAtlas();

// The world tile-type image ("data\tileType.img", one byte a detail cell); not open when
// the file is missing, and then every cell reads 0.
extern CRawImageFile tileTypeImage;
void openTileTypeImage();
