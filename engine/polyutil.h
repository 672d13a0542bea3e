// Clipping of polygons and indexed triangle lists against one plane, and subdivision of
// triangle lists, for geometry built while drawing (projected textures, propellers, sky).
#pragma once
#include <cstdint>

#include "engine/vertex.h"

constexpr int kClipMaxVertices = 2000;
constexpr int kTessellateMaxVertices = 500;

void setClipPlane(float a, float b, float c, float d);
int clipEdge(const SVertex* p, const SVertex* q, SVertex* out, float a, float b, float c, float d);
// Keeps the part with a*x + b*y + c*z + d <= 0.
void clipPolygonToPlane(const SVertex* vertices, int count, SVertex* out, int* outCount, float a, float b, float c,
                        float d);
// Keeps the part with a*x + b*y + c*z >= d.
void clipPolyListToPlane(const SLitVertex* vertices, int vertexCount, const std::uint16_t* triangles, int triangleCount,
                         SLitVertex* outVertices, int* outVertexCount, std::uint16_t* outTriangles,
                         int* outTriangleCount, float a, float b, float c, float d);
void clipPolyList(const SLitVertex* vertices, int vertexCount, const std::uint16_t* triangles, int triangleCount,
                  SLitVertex* outVertices, int* outVertexCount, std::uint16_t* outTriangles, int* outTriangleCount);
void clipLitEdge(const SLitVertex* p, const SLitVertex* q, float distanceP, float distanceQ, SLitVertex* out);
void litMidpoint(const SLitVertex* p, const SLitVertex* q, SLitVertex* out);
// Splits the triangle (corners numbered indices[0..2]) into four, reusing midpoints already
// made for an edge; new vertices go at outVertices[*vertexCount] on.
void subdivideTriangle(const SLitVertex corners[3], const std::uint16_t indices[3], SLitVertex* outVertices,
                       int* vertexCount, std::uint16_t* outTriangles, int* triangleCount);
// Subdivides every triangle levels times, in place; the arrays must hold the result.
void tessellate(SLitVertex* vertices, int* vertexCount, std::uint16_t* triangles, int* triangleCount, int levels);
