// Points and view-facing squares placed at the origin of the pipeline's current matrix: what
// particles and other small effects draw with. Each is one four-vertex list through
// `CMini3D::drawPolyListD3DL`, so it reaches the renderer or the software path like any list.
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"

// Set: the effects drawn through here turn their colours to grey.
extern int mini3DGreyScale;

// The palette entry's colour as an opaque 0xAARRGGBB.
std::uint32_t mini3DPaletteColour(int index);

// The view depth of the current origin, feet (0 or less behind the eye).
float mini3DOriginDepth();

// Screen rows a height in feet standing at the current origin spans; -1 when the origin lies
// behind the eye.
int mini3DRowsSpanned(float height);

// A point at the origin: a square two pixels across at its depth, in the colour. Nothing
// behind the eye.
void drawMini3DPoint(std::uint32_t argb);

// A square of the edge (feet) centred on the origin and facing the viewer. Flat in the colour
// with no texture; with one, textured over the whole texture, blended, and tested against
// the depth buffer without writing it. `unfogged` draws it with fog off (luminous things).
void drawMini3DFacingSquare(float edge, std::uint32_t argb, STextureRef* texture, bool unfogged);
