// Where a segment from a start point to an end point first meets a plane, a box, model
// triangles or a terrain cell. Segments run from t = 0 at the start to t = 1 at the end and
// every test keeps the nearest hit by comparing t.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"

struct SCellRecord;

struct SSegmentHit {
    SVector queryVectors[2];  // filled by the world query that owns the record
    std::int32_t hasHit = 0;
    double nearest = 1.1;
    SVector normal;
    SPosition position;
    std::int32_t objectWords[2] = {0, 0};  // set by the world query on a hit
    void* object = nullptr;                // the object hit
    std::int32_t stopAtFirst = 0;          // the caller is content with any hit
};

struct STriangleHit {
    std::uint8_t hasHit = 0;
    SVector normal;  // the negated unit normal of the triangle hit
    SVector point;
    double nearest = 0.0;
    std::uint8_t firstHitEnough = 0;  // stop at the first hit stored
};

void clearSegmentHit(SSegmentHit& hit);

bool intersectSegmentPlane(const SVector& start, const SVector& end, const SVector& planePoint, const SVector& normal,
                           double& t, SVector& hitPoint);
bool segmentPlaneIntersect(const SPosition& start, const SPosition& end, const SPosition& planePoint,
                           const SVector& normal, double& t, SPosition& hit);
bool segmentBoxIntersect(const SVector& start, const SVector& end, const SVector& boxMin, const SVector& boxMax,
                         SVector& hitPoint, SVector& faceNormal);
// Could the segment reach the box before t = limit? A start inside the box counts.
bool segmentBoxOverlap(const SVector& start, const SVector& end, const SVector& boxMin, const SVector& boxMax,
                       double limit);
bool segmentTriangleIntersect(const SVector& a, const SVector& b, const SVector& c, const SVector& start,
                              const SVector& end, STriangleHit& hit);
// Vertices begin with x, y, z floats and lie `stride` bytes apart; triangles are three
// 16-bit vertex indices each.
bool segmentTrianglesIntersectStride(const void* vertices, std::size_t stride, const std::uint16_t* triangles,
                                     int count, const SVector& start, const SVector& end, STriangleHit& hit);
bool segmentTrianglesIntersect(const void* vertices, const std::uint16_t* triangles, int count, const SVector& start,
                               const SVector& end, STriangleHit& hit);

bool isInCellTriangle(std::int32_t column, std::int32_t row, int triangle, const SPosition& position,
                      const SCellRecord& cell);
bool segmentCellTriangleIntersect(const SPosition& start, const SPosition& end, int triangle, const SCellRecord& cell,
                                  SSegmentHit& hit);
// True whenever the segment comes below the cell's highest corner; the record tells
// whether something was hit.
bool segmentGroundCellIntersect(const SPosition& start, const SPosition& end, const SCellRecord& cell,
                                SSegmentHit& hit);
