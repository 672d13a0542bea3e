// The software 3D layer's polygon front: face planes tested against the eye, the display-list
// colour, alpha and shading state, faces and lines of the vertex list handed to the clipper
// (or straight to the rasteriser when nothing needs clipping), and the depth-sorted batch of
// translucent faces. The view, the vertex list and the transforms are fixmatrix.h's; this
// layer chooses for every polygon its render-flag word, its shading kind and its route.
// Plain global state, as the rest of the fixed-point layer.
#pragma once
#include <cstdint>

#include "engine/fixmatrix.h"
#include "engine/pipeline_seams.h"

// The current display-list colour: a negative value is a palette index (its negation), a
// value of 0 or more names an entry of colorMap.
extern std::int32_t mrglColor;
constexpr int kColorMapEntries = 16;
extern const std::uint8_t colorMap[kColorMapEntries];
// Every face offered to the plane test, culled or not; the status overlay shows it.
extern std::int32_t polygonCount;
// Copied into field 44 of every vertex a display list transforms (the model code sets it).
extern std::int32_t fogLevel;

// The Graphics setting flatShadeFlag: nonzero draws the textured lit faces of two display-list
// kinds flat.
extern int flatShadeFlag;

// The clipper entry a face takes: the plain one, or the coloured one that also carries the
// green and blue light.
enum class EFaceRoute { plain, colored };

// How one face is drawn: its render-flag word, its shading kind (0..5), whether it is drawn
// in the flat colour and lit by its plane's normal, and its clipper entry.
struct SFaceStyle {
    std::int32_t flags = 0;
    int kind = 0;
    bool flatColor = false;
    bool faceLit = false;
    EFaceRoute route = EFaceRoute::plain;
};

// plane = a, b, c, d. Counts the face; true when the screen winding test is on instead
// (polygonLayer.cullMode), for a plane of four zeros, or when the eye offset lies on the
// plane's front side.
bool isPlaneFacingEye(const std::int32_t plane[4]);

void setDrawColor(std::int32_t value);
// colorIndex for lines: the negated colour when negative, else its colorMap entry (the last
// entry for values past the map).
void refreshDrawColor();
// The colour word of flat faces: the negated colour, or 255, in all four bytes.
std::uint32_t flatColorWord();
// alphaLevel = value >> 8, clamped to 0..255.
void setAlpha(std::int32_t value);

// Points the polygon routines at the vertex list and the span filler of the processor and
// the frame's depth; inside a locked frame they rasterise into it rather than hand polygons
// to the renderer.
void prepareLayerPolygon();
// Sets the render-flag word, shading kind, flat colour and face light of the style, then
// draws the polygon of n vertex-list indices through the style's route. No plane test.
void drawStyledPolygon(int n, const std::int32_t* indices, const std::int32_t plane[4], const SFaceStyle& style);

// Gathering the vertex indices of a display-list face record (below): at most this many; 0
// when the face is larger or names an entry past the list. The textured form also writes
// each triple's u and v, held to lo..hi, into its vertex.
constexpr int kLayerMaxFaceVertices = 64;
int gatherFace(const std::int32_t* face, std::int32_t (&indices)[kLayerMaxFaceVertices]);
int gatherTexturedFace(const std::int32_t* face, std::int32_t (&indices)[kLayerMaxFaceVertices],
                       std::int32_t lo = INT32_MIN, std::int32_t hi = INT32_MAX);

// A display-list face record: opcode, n, plane a, b, c, d, then n vertex indices; the
// textured form has n triples (index, u, v) whose u and v are written into their vertices
// first. Drawn through the coloured route when the plane faces the eye.
void drawFace(const std::int32_t* face, std::int32_t flags, int perspective);
void drawTexturedFace(const std::int32_t* face, std::int32_t flags, int perspective);

// The polygon of count vertex indices in the current colour (colorIndex), its vertices lit
// at the ambient shade; a null or zero plane skips the facing test.
void drawPolygon3D(int count, const std::int32_t plane[4], const std::int32_t* indices);

// Lines between vertex-list entries in the colour of refreshDrawColor, clipped to the view
// pyramid; the 3D line is also depth-tested.
void drawVertexLine(int a, int b);
// The screen ends of that line clipped to the view pyramid; false when nothing of it shows.
bool projectVertexLine(int a, int b, int (&x)[2], int (&y)[2]);
void drawVertexLineStrip(int count, const std::int32_t* indices);
void draw3dLine(const SPolygonVertex& a, const SPolygonVertex& b);
// A line two pixels wide between two view-space vertices, clipped to the view pyramid like the
// 3D line: a quad of the ends and their copies one pixel aside on the screen, in vertex-list
// entries 29,996 to 29,999, drawn as a face with the flags (half opacity with 0x20).
void drawThickLine3D(const SPolygonVertex& a, const SPolygonVertex& b, std::int32_t flags);

// The translucent batch: while open, faces of at most four vertices are kept (up to
// kTranslucentBatchSize) and drawn farthest first by the flush.
constexpr int kTranslucentBatchSize = 2500;
void beginPolygonBatch();
// True when the face was stored; false when it must be drawn now (batch closed or full, or
// more than four vertices).
bool addToPolygonBatch(int n, const std::int32_t* indices);
int polygonBatchCount();
void flushPolygonBatch();

// Start-of-program values of the layer's state (colour, counts, batch).
void resetLayer3DState();
