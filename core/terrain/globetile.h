// The globe's tile grid: 256 columns of equal longitude, 256 rows of latitude bands that
// shorten toward the poles so a tile stays about square; half tiles split a tile 2 by 2 and
// detail cells 64 by 64. Free functions, so the navigation database can key its cells
// without a globe.
#pragma once

struct SPosition;

// Band edges in arc-seconds away from the equator, entries 0..128, built once on first use.
const double* latitudeBandEdges();

int globeTileX(const SPosition& position);
int globeTileZ(const SPosition& position);
int halfGlobeTileX(const SPosition& position);
int halfGlobeTileZ(const SPosition& position);
int detailTileX(const SPosition& position);
int detailTileZ(const SPosition& position);
