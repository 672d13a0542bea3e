// Free functions on points and segments for the ground grid (box clipping of 3-D lines), the
// ground-type areas (segment intersection) and the taxiway builder (distances, turn angles and
// offset outlines). Points are three doubles, x east, y up, z north; everything but the box
// clipping works in the x-z plane and carries y along.
#pragma once

#include "core/math/vector.h"

// An orientation whose magnitude is below this counts as collinear.
inline constexpr double kCollinearTolerance = 0.001;

// Twice the signed area of the triangle a-b-c in the x-z plane: positive when c lies to the
// left of the directed line a->b. Any record with x and z members will do, so the polygon
// vertices can share it.
template <typename Point>
double orientation(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

// Where segment a-b meets segment c-d. `parameter` is -1 unless a point was found; it is the
// point's place along a-b, and the answer is true when it lies within 1 % beyond either end.
// Cases that do not name a coordinate leave it as `point` held it.
bool intersectSegments(const SVector& a, const SVector& b, const SVector& c, const SVector& d, double& parameter,
                       SVector& point);
// Where the line through p0, p1 meets the line through q0, q1; false for (nearly) parallel
// lines. The point's y is 0.
bool intersectLines(const SVector& p0, const SVector& p1, const SVector& q0, const SVector& q1, SVector& point);
// Horizontal distance of p from segment a-b; false for a degenerate segment or when the foot
// of the perpendicular lies more than 1 % beyond an end.
bool distanceToSegment(const SVector& a, const SVector& b, const SVector& p, float& distance);
// Signed angle, radians, from leg p0->p1 to leg p1->p2: positive for a left turn.
double turnAngle(const SVector& p0, const SVector& p1, const SVector& p2);
// The horizontal left-hand perpendicular of p0->p1 with the given length.
SVector& horizontalPerpendicular(SVector& out, const SVector& p0, const SVector& p1, float length);
// The corner at p2 of the polyline p1-p2-p3 offset to the left by width1 along the first leg
// and width2 along the second.
SVector& offsetCorner(SVector& out, const SVector& p1, const SVector& p2, const SVector& p3, float width1,
                      float width2);
// Cuts segment a-b to the box in place; false when no part of it lies inside.
bool clipSegmentToBox(SVector& a, SVector& b, const SVector& boxMin, const SVector& boxMax);
