// Vertex preparation of the terrain meshes for one drawing layer: eye-relative positions,
// grey level, fades with distance and texture coordinates from each vertex's place on its
// cell's 9 x 9 lattice. Each answers whether the mesh must be drawn.
#pragma once

#include "engine/trianglelist.h"

// How often the water texture repeats along a cell's side, and its alpha inside the fog.
// (settings Graphics, waterTilingDensity and waterTransparency)
extern int waterTilingDensity;
extern int waterTransparency;

bool prepareWaterVertices(STriangleList& mesh);
bool prepareFarVertices(STriangleList& mesh);
bool prepareNearVertices(STriangleList& mesh);
bool prepareHighDetailVertices(STriangleList& mesh);
bool prepareNightVertices(STriangleList& mesh);

// The ramp of the length of (x, y) between near and far (`CTerrainWorld::lengthRamp`: the
// toolkit's fast estimate, the exact length by default).
float terrainLengthRamp(float x, float y, float near, float far);
