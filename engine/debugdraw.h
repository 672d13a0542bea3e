// Debug drawing in the software 3D layer: the wireframe of an axis-aligned box of the current
// model frame, through the layer's vertex list and its depth-tested lines.
#pragma once
#include <cstdint>

// The twelve edges of the box between two corners in model units (1/256 ft), in the current
// line colour; the corners become vertices 0 to 7 of the vertex list (0 the low corner, 6 the
// high one).
void drawVertexBox(const std::int32_t low[3], const std::int32_t high[3]);

// The box between two corners in feet, its edges in the colour (-1 keeps the current one),
// the low corner labelled "min" and the high one "max" where they lie in the view.
void drawDebugBox(const double low[3], const double high[3], std::int32_t colour);

// The open strip through the vertices an index strip element lists (type word, count n, n
// indices) in the current line colour; answers the word just past the element.
const std::int32_t* drawIndexedLineStrip(const std::int32_t* element);
// Red, green and blue axes 10 ft long from the current matrix's origin, labelled "x", "y",
// "z" where their ends lie in the view.
void drawDebugAxes();

// The byte length of a display list, its closing zero word included.
std::int64_t sizeOfMRGLList(const std::int32_t* list);
// A malloc'd copy of the whole list, closing word included; the caller frees it.
std::int32_t* copyMRGLList(const std::int32_t* list);

// Float-pipeline matrix entries given in radians and feet; the caller pops them.
void pushMini3DMatrixDouble(double a0, double a1, double a2, double x, double y, double z);
void pushMini3DRotation(double a0, double a1, double a2);
void pushMini3DTranslationTo(double x, double y, double z);
// A camera-facing textured square of half size `halfSize` ft about the centre (feet), its
// texture inset by two texels of `textureSize`, at the opacity (0 to 1).
void drawBillboard(const double centre[3], float halfSize, float textureSize, float opacity);
