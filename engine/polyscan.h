// The software 3D layer's polygon routines: project the vertices, drop back faces, then
// hand the polygon to the renderer or scan-convert it into edge records for the span
// routine. Family one interpolates x, A, u, v, depth and D; family two also B and C.
#pragma once
#include <cstdint>

#include "engine/fixmatrix.h"
#include "engine/vertex.h"

// Word positions in SPolygonVertex::rest.
enum PolygonWord : int { kPolyRhw = 0, kPolySx, kPolySy, kPolyU, kPolyV, kPolyA, kPolyB, kPolyC, kPolyD };

// Interpolated quantities of an edge record.
enum EdgeQuantity : int { kEdgeX = 0, kEdgeA, kEdgeU, kEdgeV, kEdgeDepth, kEdgeD, kEdgeB, kEdgeC, kEdgeCount };

struct SPolygonEdge {
    std::int32_t topRow = 0, bottomRow = 0;
    std::int32_t value[kEdgeCount] = {};
    std::int32_t step[kEdgeCount] = {};
};

using SpanRoutine = void (*)(int row, const SPolygonEdge* left, const SPolygonEdge* right);

// The 3D layer state these routines read; the 3D layer (or a test) sets it.
struct SPolygonLayerState {
    int projectOnDraw = 1;
    int cullMode = 0;  // 0 none, 1 and 2 the two windings
    int drawMode = 4;  // 1 to 6
    int forceSoftware = 0;
    SpanRoutine span = nullptr;
    SPolygonVertex* vertexList = vertexList3D;  // the fixed-point layer's list
};
extern SPolygonLayerState polygonLayer;
extern std::int32_t polygonCounter;

int drawPolygonVerts(SPolygonVertex* vertices, int count);
int drawPolygonIndexed(const std::int32_t* indices, int count);
int drawPolygonVerts2(SPolygonVertex* vertices, int count);
int drawPolygonIndexed2(const std::int32_t* indices, int count);
bool isFrontFacing(const SPolygonVertex* a, const SPolygonVertex* b, const SPolygonVertex* c);

void prepareDepthBuffer(SPolygonVertex* vertices, int count);
void prepareRelativePerspective(SPolygonVertex* vertices, int count);
void preparePerspective(SPolygonVertex* vertices, int count);
void prepareReciprocalDepth(SPolygonVertex* vertices, int count);
