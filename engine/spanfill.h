// The span fillers: one horizontal run of one polygon row into the frame and depth buffers,
// interpolating texture coordinates, depth, light, fog and alpha between the row's two edges
// and combining them as the render-flag word says. The software 3D layer draws through the
// "MMX" and plain fillers (chosen by selectSpanFiller), the pipeline's own rasteriser through
// the vertex-colour fillers. The MMX forms are named after the processor feature they were
// chosen by; here they are portable code with the same arithmetic.
#pragma once
#include <cstdint>

#include "engine/polyscan.h"

// Light of the current flat-lit face, 256 + 0..4095.
extern std::int32_t faceLight;

// The vertex-colour fillers read the polygon layer's quantities and the vertex alpha.
enum : int { kEdgeAlpha = kEdgeCount, kRasterEdgeCount };

struct SRasterEdge {
    std::int32_t topRow = 0, bottomRow = 0;
    std::int32_t value[kRasterEdgeCount] = {};
    std::int32_t step[kRasterEdgeCount] = {};
};
using VertexColorSpan = void (*)(int row, const SRasterEdge* a, const SRasterEdge* b);

// The software 3D layer's fillers: pixels of 32 bits, or of 16 bits (one byte through the
// quick map when the frame has 8).
void spanMMX32(int row, const SPolygonEdge* a, const SPolygonEdge* b);
void spanMMX16(int row, const SPolygonEdge* a, const SPolygonEdge* b);
void spanPlain32(int row, const SPolygonEdge* a, const SPolygonEdge* b);
void spanPlain16(int row, const SPolygonEdge* a, const SPolygonEdge* b);

// The pipeline rasteriser's fillers: light always from the vertex colours.
void spanVertexColorMMX32(int row, const SRasterEdge* a, const SRasterEdge* b);
void spanVertexColorMMX16(int row, const SRasterEdge* a, const SRasterEdge* b);

// The 3D layer's filler for the processor and the frame's depth, or the routine put in its
// place (benchmarks count rows instead of filling them).
SpanRoutine selectSpanFiller();
// Returns the routine it replaces; null gives the fillers back.
SpanRoutine setSpanFillerOverride(SpanRoutine routine);
// The vertex-colour filler for the frame's depth, or the routine put in its place.
VertexColorSpan selectVertexColorFiller();
// Returns the routine it replaces; null gives the fillers back.
VertexColorSpan setVertexColorFillerOverride(VertexColorSpan routine);
