// The software 3D layer's polygon clipper: drops polygons wholly outside the 90-degree view
// pyramid, passes wholly visible ones on, and cuts the others against its four side planes
// in 16.16 integers, creating interpolated vertices. The plain route carries one light
// value; the coloured route also the green and blue light.
#pragma once
#include <cstdint>

#include "engine/polyscan.h"

constexpr int kClipVertexListSize = 30000;
constexpr int kClipMaxInput = 16;
constexpr int kClipOutputSize = 32;

// Set by the 3D layer when the last vertex list had a vertex outside the view pyramid.
extern std::int32_t needsClipping;
// The clipped polygon the plain route leaves for the rasteriser.
extern SPolygonVertex clipOutput[kClipOutputSize];
extern int clipOutputCount;

enum class EClipPlane { right, left, top, bottom };

// The vertex where the edge from an inside vertex to an outside one meets the plane; the
// 3D lines clip their ends with it.
void intersectClipPlane(EClipPlane plane, const SPolygonVertex& inside, const SPolygonVertex& outside,
                        SPolygonVertex& out, bool colored = false);

// Nonzero when the polygon of n vertex-list indices was dropped or handed to the renderer;
// 0 when clipOutput holds it for the rasteriser.
int clipPolygon(int n, const std::int32_t* indices);
// The polygon entries of the 3D layer: clipped only while needsClipping is set.
void drawPolygon(int n, const std::int32_t* indices);
void drawColoredPolygon(int n, const std::int32_t* indices);
