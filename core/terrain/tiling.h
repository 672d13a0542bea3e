// The tiling of the earth: 256 x 256 globe tiles, 512 x 512 half globe tiles and
// 16,384 x 16,384 detail cells. Longitude is cut evenly; latitude into 128 bands a
// hemisphere, each as tall as a globe tile is wide at its equator-side edge, ending near
// 85.2 degrees. Rows count from the south. Reals become integers by truncation.
#pragma once

#include "core/math/position.h"

constexpr int kLatitudeBands = 128;

// One hemisphere's band edges (arc-seconds from the equator) and band heights (feet).
// Filled once, by the first globe or the first lookup.
extern double latitudeBandEdges[kLatitudeBands + 1];
extern double bandTileHeights[kLatitudeBands + 1];
void buildLatitudeBands();

int globeTileX(const SPosition& position);
int globeTileZ(const SPosition& position);
int halfGlobeTileX(const SPosition& position);
int halfGlobeTileZ(const SPosition& position);
double halfGlobeTileZExact(const SPosition& position);
// halfGlobeTileZExact and detailTileZ together, the latitude band found once.
double halfGlobeTileZExact(const SPosition& position, int& detailRow);
int detailTileX(const SPosition& position);
int detailTileZ(const SPosition& position);
// globeTileZ and detailTileZ together, the latitude band found once.
int globeTileZ(const SPosition& position, int& detailRow);

// South edge of globe row g (0..256), arc-seconds; row 256 is the last band's north edge.
double globeRowSouthLatitude(int row);
// The south-west corner of globe tile (column, row) at altitude 0; both are taken as 0..255
// (row 0, the southern mirror's last band, is its south edge).
SPosition globeTileOrigin(int column, int row);
// Latitude of the south edge of detail row r (linear within its globe row).
double detailRowLatitude(int row);

// "DATA\d%03d%03d" of a globe tile.
void globeTileFolder(int column, int row, char (&out)[32]);
// "g%d%d" of a half globe tile: its column bit, then its row bit.
void halfTileBaseName(int halfColumn, int halfRow, char (&out)[8]);
