// The coastline batch jobs of the content tools: shoreline extracts cut into the tile
// coastline files and cell summaries, and the world tile-type image made to agree with the
// shorelines, with their progress and messages in the content tools' windows
// (`CTerrainWorld`, terrainworld.h). Also the cell cutting the build-time coastline tool shares.
#pragma once

#include <cstdint>

class CGlobeRawImage;
class CGroundArea;
struct SVector;

// South-west and north-east corners (x longitude, z latitude, arc-seconds) of the detail
// cells from (column, row) spanning that many columns and rows; an east edge at the end of
// the globe is 360 degrees, not 0.
void detailWindow(int column, int row, int columns, int rows, SVector& min, SVector& max);

// Saves the area's polygons as the temporary cell file "coast\v%07X.gtp" of detail cell
// (column, row), the area taking the cell's column and row and default type 8. False when
// the record cannot hold the cell (no file then).
bool saveCoastCellFile(CGroundArea& area, int column, int row);
// Gathers the temporary cell files of globe tile (globeColumn, globeRow), row-major, into its
// tile coastline file and deletes them; returns the number of cell records written.
int gatherCoastCellFiles(int globeColumn, int globeRow);

// Summary of one globe tile's cells from its shoreline polygons, written to
// "coast\h%03d%03d.gtp" (with the tile coastline file) unless the tile is all water or all land.
class CGroundTypePolygonSet;
void writeCellSummary(CGroundTypePolygonSet& set, int globeColumn, int globeRow);

// The tiles from lower left to upper right (0..255), rows outer and columns inner.
void sliceCoastlines(int x0, int z0, int x1, int z1);
void updateTileTypesFromCoastlines(int x0, int z0, int x1, int z1);

// The tile-type pixel of detail cell (column, row) in the window made to agree with the
// cell's detail info (1 land, 2 water, 3 coastline, 0 unknown); true when it changed.
bool repairTileTypePixel(int info, int column, int row, CGlobeRawImage& window);
