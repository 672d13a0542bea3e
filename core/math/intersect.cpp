/*
 * Solves for the fraction t at which a segment meets a plane, box, triangle or terrain cell, then
 * checks that the point lies within the shape. The box tests share one slab routine, the triangle
 * list discards corners by outcode before the full test, and the cell tests split a cell along its
 * diagonal. Triangle and cell tests read the hit record as well as write it: a stored hit survives
 * until a nearer one is found, so a record must be cleared between unrelated queries.
 */
#include "core/math/intersect.h"

#include <cmath>
#include <cstring>

#include "core/math/cellrecord.h"

// The reset nearest of 1.1 lies beyond the largest t a cell test accepts, 1.0. The normal,
// position, query vectors and stopAtFirst keep their old values, so the first two mean something
// only while hasHit is set.
void clearSegmentHit(SSegmentHit& hit) {
    hit.hasHit = 0;
    hit.nearest = 1.1;
    hit.objectWords[0] = 0;
    hit.objectWords[1] = 0;
    hit.object = nullptr;
}

bool intersectSegmentPlane(const SVector& start, const SVector& end, const SVector& planePoint, const SVector& normal,
                           double& t, SVector& hitPoint) {
    const SVector d = end - start;
    // With a unit normal this is the distance travelled along the normal, so 0.01 is a length and
    // not an angle.
    const double den = d.dot(normal);
    // An absolute tolerance: a segment this close to the plane's direction counts as parallel.
    if (!(std::fabs(den) >= 0.01)) return false;
    // From height 1 to height -1 over a plane at 0, den is -2 and t is -(1) / -2 = 0.5. The
    // outputs are written only once t has passed the range check.
    const double tt = -((start - planePoint).dot(normal)) / den;
    if (tt > 1.001 || tt < -0.001) return false;
    hitPoint = start + d * tt;
    t = tt;
    return true;
}

bool segmentPlaneIntersect(const SPosition& start, const SPosition& end, const SPosition& planePoint,
                           const SVector& normal, double& t, SPosition& hit) {
    const SVector d = subtractPosition(end, start);
    const double den = d.dot(normal);
    // Only an exactly parallel segment is refused here, and t must lie in 0..1 without the slack
    // that intersectSegmentPlane allows.
    if (den == 0.0) return false;
    const SVector v = subtractPosition(start, planePoint);
    const double tt = -(v.dot(normal)) / den;
    if (tt > 1.0 || tt < 0.0) return false;
    hit = addVector(start, d * tt);
    t = tt;
    return true;
}

namespace {

// The slab method shared by the box tests. Returns false when the start is inside the box
// (inside set) or no face is met before t = limit.
bool boxEntry(const SVector& start, const SVector& end, const SVector& boxMin, const SVector& boxMax, double limit,
              bool& inside, double& tHit, int& axis, double& plane, bool& lowFace, SVector& point) {
    const double s[3] = {start.x, start.y, start.z};
    const double e[3] = {end.x, end.y, end.z};
    const double lo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const double hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    double candidate[3] = {0.0, 0.0, 0.0};
    bool has[3] = {false, false, false};
    bool low[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        // Only a face the start lies beyond can be an entry face, which leaves at most one
        // candidate per axis.
        if (s[i] < lo[i]) {
            candidate[i] = lo[i];
            has[i] = low[i] = true;
        } else if (s[i] > hi[i]) {
            candidate[i] = hi[i];
            has[i] = true;
        }
    }
    inside = !has[0] && !has[1] && !has[2];
    if (inside) return false;
    double tAxis[3];
    for (int i = 0; i < 3; ++i) {
        const double d = e[i] - s[i];
        // A value of -1 marks an axis that cannot supply the entry. If the start is outside on an
        // axis along which the segment does not move, another axis may still win, but the range
        // check below then fails on this one.
        tAxis[i] = (has[i] && d != 0.0) ? (candidate[i] - s[i]) / d : -1.0;
    }
    // The segment is within the box only after crossing the last of its candidate planes, so the
    // largest t wins. For the unit box, (-1, 2, 0.5) to (2, 0, 0.5) crosses x = 0 at 1/3 and y = 1
    // at 1/2, and enters at (0.5, 1, 0.5).
    int w = 0;
    for (int i = 1; i < 3; ++i)
        if (tAxis[i] > tAxis[w]) w = i;  // ties go to the lower axis
    const double tw = tAxis[w];
    // An end exactly on the face gives t = 1 and counts as a miss.
    if (tw < 0.0 || tw >= 1.0 || !(tw < limit)) return false;
    double p[3];
    for (int i = 0; i < 3; ++i) {
        if (i == w) {
            // Copying the plane's coordinate keeps the point exactly on the face, free of the
            // rounding in the interpolation.
            p[i] = candidate[i];
            continue;
        }
        p[i] = s[i] + tw * (e[i] - s[i]);
        if (p[i] < lo[i] || p[i] > hi[i]) return false;
    }
    tHit = tw;
    axis = w;
    plane = candidate[w];
    lowFace = low[w];
    point = {p[0], p[1], p[2]};
    return true;
}

}  // namespace

bool segmentBoxIntersect(const SVector& start, const SVector& end, const SVector& boxMin, const SVector& boxMax,
                         SVector& hitPoint, SVector& faceNormal) {
    bool inside, lowFace;
    double t, plane;
    int axis;
    SVector point;
    // The limit of 2.0 has no effect, as boxEntry already demands t below 1. A start inside the
    // box returns false and leaves both outputs untouched.
    if (!boxEntry(start, end, boxMin, boxMax, 2.0, inside, t, axis, plane, lowFace, point)) return false;
    hitPoint = point;
    double n[3] = {0.0, 0.0, 0.0};
    // The normal points out of the box: negative on a low face, positive on a high one.
    n[axis] = lowFace ? -1.0 : 1.0;
    faceNormal = {n[0], n[1], n[2]};
    return true;
}

bool segmentBoxOverlap(const SVector& start, const SVector& end, const SVector& boxMin, const SVector& boxMax,
                       double limit) {
    bool inside, lowFace;
    double t, plane;
    int axis;
    SVector point;
    if (boxEntry(start, end, boxMin, boxMax, limit, inside, t, axis, plane, lowFace, point)) return true;
    // boxEntry sets inside before any return, so it can be read after a failure, whatever the
    // limit was.
    return inside;
}

// Finds the plane crossing first, then solves for the point in two dimensions. The record changes
// only when the result is true.
bool segmentTriangleIntersect(const SVector& a, const SVector& b, const SVector& c, const SVector& start,
                              const SVector& end, STriangleHit& hit) {
    const SVector cb = c - b;
    const SVector ba = b - a;
    SVector n{cb.y * ba.z - cb.z * ba.y, cb.z * ba.x - cb.x * ba.z, cb.x * ba.y - cb.y * ba.x};
    n.normalize();
    double t;
    SVector point;
    if (!intersectSegmentPlane(start, end, a, n, t, point)) return false;
    // hasHit has to be tested first, since nearest starts at 0 and would otherwise reject nearly
    // every hit. An equal t keeps the earlier triangle.
    if (hit.hasHit && hit.nearest <= t) return false;

    // Project onto the coordinate plane that drops the normal's largest axis. When x and y
    // tie above z, y is dropped: dropping z would flatten the triangle to a line.
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int first, second;
    if (ax > ay && ax > az) {
        first = 1;  // drop x: (y, z)
        second = 2;
    } else if (ay >= ax && ay > az) {
        first = 0;  // drop y: (x, z)
        second = 2;
    } else {
        first = 0;  // drop z: (x, y)
        second = 1;
    }
    auto component = [](const SVector& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    const SVector p = point - a;
    const SVector ea = b - a;
    const SVector eb = c - a;
    const double p1 = component(p, first), p2 = component(p, second);
    const double a1 = component(ea, first), a2 = component(ea, second);
    const double b1 = component(eb, first), b2 = component(eb, second);
    // Solves p = alpha * (b - a) + beta * (c - a) in the two kept coordinates. With edges (1, 0)
    // and (0, 1), p = (0.2, 0.2) gives 0.2 for both and hits, while (0.6, 0.6) sums to 1.2 and
    // misses.
    double alpha, beta;
    // With a1 zero the first equation holds beta alone; the general branch would divide by a1 to
    // get alpha.
    if (a1 == 0.0) {
        beta = p1 / b1;
        if (!(beta >= 0.0 && beta <= 1.0)) return false;
        alpha = (p2 - beta * b2) / a2;
    } else {
        beta = (a1 * p2 - a2 * p1) / (b2 * a1 - b1 * a2);
        if (!(beta >= 0.0 && beta <= 1.0)) return false;
        alpha = (p1 - beta * b1) / a1;
    }
    if (!(alpha >= 0.0 && alpha + beta <= 1.0)) return false;

    hit.nearest = t;
    hit.hasHit = 1;
    hit.point = point;
    // n was built as (c - b) x (b - a), so its negation points along (b - a) x (c - a).
    hit.normal = n * -1.0;
    return true;
}

namespace {

// One bit for each side of the box the point lies strictly beyond; a point on the boundary sets
// none.
int outcode(const SVector& v, const SVector& lo, const SVector& hi) {
    int code = 0;
    if (v.x < lo.x) code |= 1;
    if (v.x > hi.x) code |= 2;
    if (v.y < lo.y) code |= 4;
    if (v.y > hi.y) code |= 8;
    if (v.z < lo.z) code |= 16;
    if (v.z > hi.z) code |= 32;
    return code;
}

SVector vertexAt(const unsigned char* base, std::size_t stride, std::uint16_t index) {
    float xyz[3];
    // Copying the bytes lets a vertex sit at any alignment, whatever the stride.
    std::memcpy(xyz, base + stride * index, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

bool segmentTrianglesIntersectStride(const void* vertices, std::size_t stride, const std::uint16_t* triangles,
                                     int count, const SVector& start, const SVector& end, STriangleHit& hit) {
    const SVector lo{std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmin(start.z, end.z)};
    const SVector hi{std::fmax(start.x, end.x), std::fmax(start.y, end.y), std::fmax(start.z, end.z)};
    const auto* base = static_cast<const unsigned char*>(vertices);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t* tri = triangles + 3 * i;
        SVector corner[3];
        // Starts with every bit set so that the AND keeps only the sides all corners share.
        // Corners at y = 5, 6 and 7 over a box reaching y = 1 all keep bit 8, and the triangle is
        // skipped.
        int code = ~0;
        bool test = false;
        for (int k = 0; k < 3; ++k) {
            corner[k] = vertexAt(base, stride, tri[k]);
            code &= outcode(corner[k], lo, hi);
            if (code == 0) {
                test = true;
                // the remaining corners are still needed for the triangle itself
                for (int m = k + 1; m < 3; ++m) corner[m] = vertexAt(base, stride, tri[m]);
                break;
            }
        }
        if (!test) continue;  // all three beyond one face of the segment's box
        if (segmentTriangleIntersect(corner[0], corner[1], corner[2], start, end, hit)) {
            // The result covers this call alone; a hit already in the record does not make it
            // true.
            any = true;
            if (hit.firstHitEnough) return true;
        }
    }
    return any;
}

bool segmentTrianglesIntersect(const void* vertices, const std::uint16_t* triangles, int count, const SVector& start,
                               const SVector& end, STriangleHit& hit) {
    return segmentTrianglesIntersectStride(vertices, 32, triangles, count, start, end, hit);
}

bool isInCellTriangle(std::int32_t column, std::int32_t row, int triangle, const SPosition& position,
                      const SCellRecord& cell) {
    // u runs from 0 at the south edge to 1 at the north, v from 0 at the west to 1 at the east.
    const double u =
        (position.latitude - cell.southWest.latitude) / (cell.northWest.latitude - cell.southWest.latitude);
    // Differences wrapped, so a cell at longitude 0 still spans 0..1.
    double v = wrapLongitude(position.longitude.value - cell.southWest.longitude.value) /
               wrapLongitude(cell.southEast.longitude.value - cell.southWest.longitude.value);
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)) return false;
    // Odd cells are cut along the other diagonal, and mirroring v lets one comparison serve both.
    // At u = v = 0.8, an odd cell has v become 0.2, which puts the point in triangle 0. Points on
    // the diagonal belong to both triangles.
    if (((column ^ row) & 1) != 0) v = 1.0 - v;
    return triangle == 0 ? u >= v : u <= v;
}

namespace {

// One triangle of a cell against the segment, given the segment's vector d (start to end) and
// v (plane point to start), which both triangles share.
bool cellTriangleHit(const SPosition& start, const SVector& d, const SVector& v, int triangle, const SCellRecord& cell,
                     SSegmentHit& hit) {
    const SVector& normal = triangle == 0 ? cell.firstNormal : cell.secondNormal;
    const double den = d.dot(normal);
    if (den == 0.0) return false;
    const double t = -(v.dot(normal)) / den;
    if (t > 1.0 || t < 0.0) return false;
    const SPosition point = addVector(start, d * t);
    if (!isInCellTriangle(cell.column, cell.row, triangle, point, cell)) return false;
    // The strict comparison means a crossing on the shared diagonal, found at the same t in both
    // triangles, stays with the first one tested.
    if (hit.hasHit && !(t < hit.nearest)) return false;
    hit.nearest = t;
    hit.hasHit = 1;
    hit.normal = normal;
    copyPosition(hit.position, point);
    return true;
}

// Both triangles lie on planes through the cell's plane point (the corner on the diagonal).
const SPosition& cellPlanePoint(const SCellRecord& cell) {
    // The chosen corner is an end of the cell's diagonal, hence a corner of both triangles, which
    // is why one v can serve both.
    return ((cell.column ^ cell.row) & 1) != 0 ? cell.northWest : cell.southWest;
}

}  // namespace

bool segmentCellTriangleIntersect(const SPosition& start, const SPosition& end, int triangle, const SCellRecord& cell,
                                  SSegmentHit& hit) {
    return cellTriangleHit(start, subtractPosition(end, start), subtractPosition(start, cellPlanePoint(cell)), triangle,
                           cell, hit);
}

bool segmentGroundCellIntersect(const SPosition& start, const SPosition& end, const SCellRecord& cell,
                                SSegmentHit& hit) {
    const double top = std::fmax(std::fmax(cell.southWest.altitude, cell.southEast.altitude),
                                 std::fmax(cell.northWest.altitude, cell.northEast.altitude));
    // Both ends must be above the top to skip the cell; one end at or below it is enough to test.
    if (start.altitude > top && end.altitude > top) return false;
    const SVector d = subtractPosition(end, start), v = subtractPosition(start, cellPlanePoint(cell));
    // Both triangles are tried and their results dropped, because the record itself keeps
    // whichever hit is nearer.
    cellTriangleHit(start, d, v, 0, cell, hit);
    cellTriangleHit(start, d, v, 1, cell, hit);
    return true;
}
