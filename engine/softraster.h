// The pipeline's own rasteriser, the last stage of its software route: screen-space
// triangles and convex polygons scan-converted through an edge table into the vertex-colour
// span fillers, or handed one by one to the renderer's single-polygon entry while a renderer
// lacks the list entries. Beside it the flat rasteriser of the memory target, which fills
// covered pixels of a 32-bit block with opaque black and shades each row's two border pixels
// by their coverage (vehicle shadows are drawn this way).
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"
#include "engine/vertex.h"

void rasterizeTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c);
void rasterizePolygon(const SClipVertex* vertices, int count);
void drawPolyListToMemory(EMemoryList kind, const void* vertices, int n, const std::uint16_t* indices, int triangles);

// The rasteriser as the pipeline reaches it: its default.
const SSoftwareRasterizer& softRasterizerEntries();

// A rasteriser that fills nothing, for frames nobody sees (a run without a display): the
// scene is still transformed and clipped, only its pixels are left out.
const SSoftwareRasterizer& unseenRasterizerEntries();
