// The terrain surface of a ground grid: altitude and normal under a point, the tile records,
// the segment walk over the tiles and the clipping of segments to the grid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/math/intersect.h"
#include "core/math/units.h"
#include "core/math/units_distance.h"
#include "core/terrain/groundgrid.h"
#include "support/gtfo.h"

namespace {

// A zero vector, as from a triangle without area, gives straight up instead of a division by zero.
// A NaN length does too, since it fails the comparison.
SVector unit(const SVector& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0 ? v * (1.0 / length) : SVector{0.0, 1.0, 0.0};
}

// fx is the share of the way from west to east, fz from south to north. Nothing is clamped: a
// point beside the tile gives fractions outside 0 to 1. The tile must have width and height, as
// both are divisors.
void cellFractions(const SPosition& p, const SPosition& sw, const SPosition& se, const SPosition& nw, double& fx,
                   double& fz) {
    fx = wrapLongitude(p.longitude.value - sw.longitude.value) / wrapLongitude(se.longitude.value - sw.longitude.value);
    fz = (p.latitude - sw.latitude) / (nw.latitude - sw.latitude);
}

bool isWhole(double v) { return v == std::trunc(v); }

// A plane's normal remembered by its three corners' exact values, compared as bits (a NaN
// corner or a signed zero matches only one stored alike): the wheels and the vehicle ask for
// the same few triangles frame after frame, and a normal hangs on nothing else.
template <SVector (*Measure)(const SPosition&, const SPosition&, const SPosition&)>
SVector rememberedPlane(const SPosition& a, const SPosition& b, const SPosition& c) {
    struct Entry {
        double corners[9];
        SVector normal;
    };
    // Each Measure has a table of its own, and each thread its own copy, so no lock is needed and
    // the two ways of measuring never mix. The same corners in another order form another key.
    thread_local Entry cache[16] = {};
    thread_local bool filled = false;
    // Without the NaN, a zeroed entry would match a triangle whose corners are all zero and hand
    // back a normal never measured.
    if (!filled) {
        for (Entry& e : cache) e.corners[0] = std::numeric_limits<double>::quiet_NaN();  // matches nothing
        filled = true;
    }
    const double corners[9] = {a.latitude, a.longitude.value, a.altitude, b.latitude, b.longitude.value,
                               b.altitude,  c.latitude, c.longitude.value, c.altitude};
    std::uint64_t bits[9];
    std::memcpy(bits, corners, sizeof bits);
    // Altitudes are left out of the hash but compared below, so a tile whose ground has changed
    // lands in the same slot and replaces its old normal.
    std::uint64_t h = bits[0] ^ (bits[1] * 0x9E3779B97F4A7C15ull) ^ (bits[3] >> 7) ^ (bits[7] >> 13);
    h ^= h >> 29;
    Entry& e = cache[(h ^ (h >> 37)) & 15];
    if (std::memcmp(e.corners, corners, sizeof corners) != 0) {
        std::memcpy(e.corners, corners, sizeof corners);
        e.normal = Measure(a, b, c);
    }
    return e.normal;
}

// The upward unit normal of triangle (a, b, c), from subtractPosition's edges.
SVector measureSurfaceNormal(const SPosition& a, const SPosition& b, const SPosition& c) {
    SVector n = crossProduct(subtractPosition(b, a), subtractPosition(c, a));
    // The flip makes the direction independent of the corners' order. measureTrianglePlane has no
    // such step and relies on the order it is given.
    if (n.y < 0.0) n = n * -1.0;
    return unit(n);
}

}  // namespace

// a0 to a3 are the south-west, south-east, north-east and north-west altitudes. Each tile is two
// planes that agree along their diagonal. With 0, 10, 30, 0 at fx 0.75, fz 0.25, an even tile
// gives 0 + 10 * 0.75 + 20 * 0.25 = 12.5; an odd one, whose diagonal holds that point, gives 10 -
// 30 * 0.25 + 20 * 0.25 = 7.5.
double interpolateCellAltitude(double fx, double fz, float a0, float a1, float a2, float a3, int column, int row) {
    if (((column ^ row) & 1) == 0) {
        if (fx > fz) return a0 + (a1 - a0) * fx + (a2 - a1) * fz;
        return a0 + (a3 - a0) * fz + (a2 - a3) * fx;
    }
    const double t = 1.0 - fx;
    if (t > fz) return a1 + (a0 - a1) * t + (a3 - a0) * fz;
    return a1 + (a3 - a2) * t + (a2 - a1) * fz;
}

double cellAltitudeAt(const SPosition& p, const SPosition& sw, const SPosition& se, const SPosition& ne,
                      const SPosition& nw, int column, int row) {
    double fx, fz;
    cellFractions(p, sw, se, nw, fx, fz);
    return interpolateCellAltitude(fx, fz, static_cast<float>(sw.altitude), static_cast<float>(se.altitude),
                                   static_cast<float>(ne.altitude), static_cast<float>(nw.altitude), column, row);
}

SVector& cellNormalAt(SVector& out, const SPosition& p, const SPosition& sw, const SPosition& se, const SPosition& ne,
                      const SPosition& nw, int column, int row) {
    double fx, fz;
    cellFractions(p, sw, se, nw, fx, fz);
    const SPosition *a, *b, *c;
    // The comparisons repeat those of interpolateCellAltitude, so a point's altitude and normal
    // come from the same triangle.
    if (((column ^ row) & 1) == 0) {
        a = &sw;
        b = fx > fz ? &se : &ne;
        c = fx > fz ? &ne : &nw;
    } else {
        a = &se;
        b = 1.0 - fx > fz ? &sw : &ne;
        c = &nw;
    }
    out = rememberedPlane<measureSurfaceNormal>(*a, *b, *c);
    return out;
}

// x and z count in tiles of this grid and choose the way down; position fixes the place within the
// last tile. The walk ends at a tile whose child is missing or has no tiles. This grid must have
// tiles itself, as its vertices are read.
double CGroundGrid::altitudeAt(const SPosition& position, double x, double z) const {
    const CGroundGrid* grid = this;
    for (;;) {
        int c = static_cast<int>(x), r = static_cast<int>(z);
        // A point on the far edge, x equal to n_, belongs to the last tile, and one before the
        // near edge to tile 0.
        if (c >= grid->n_) c = grid->n_ - 1;
        if (r >= grid->n_) r = grid->n_ - 1;
        if (c < 0) c = 0;
        if (r < 0) r = 0;
        const CGroundGrid* next = grid->child(c, r);
        if (!next || next->n_ <= 0) {
            const SPosition* v = grid->vertexPositions_.data();
            return cellAltitudeAt(position, v[grid->vertexIndex(c, r)], v[grid->vertexIndex(c + 1, r)],
                                  v[grid->vertexIndex(c + 1, r + 1)], v[grid->vertexIndex(c, r + 1)], c, r);
        }
        // What is left over within the tile becomes the child's coordinate: x 2.75 over a child of
        // 8 gives 0.75 * 8 = 6.
        x = (x - c) * next->n_;
        z = (z - r) * next->n_;
        grid = next;
    }
}

// Walks down just as altitudeAt does. The choice of tile must stay the same in both, or a point's
// altitude and normal would come from different tiles.
SVector CGroundGrid::normalAt(const SPosition& position, double x, double z) const {
    const CGroundGrid* grid = this;
    for (;;) {
        int c = static_cast<int>(x), r = static_cast<int>(z);
        if (c >= grid->n_) c = grid->n_ - 1;
        if (r >= grid->n_) r = grid->n_ - 1;
        if (c < 0) c = 0;
        if (r < 0) r = 0;
        const CGroundGrid* next = grid->child(c, r);
        if (!next || next->n_ <= 0) {
            const SPosition* v = grid->vertexPositions_.data();
            SVector out;
            return cellNormalAt(out, position, v[grid->vertexIndex(c, r)], v[grid->vertexIndex(c + 1, r)],
                                v[grid->vertexIndex(c + 1, r + 1)], v[grid->vertexIndex(c, r + 1)], c, r);
        }
        x = (x - c) * next->n_;
        z = (z - r) * next->n_;
        grid = next;
    }
}

void CGroundGrid::cellCentre(SPosition& out, int column, int row) const {
    const SPosition& a = vertexPositions_[vertexIndex(column, row)];
    const SPosition& b = vertexPositions_[vertexIndex(column + 1, row + 1)];
    out.latitude = 0.5 * (a.latitude + b.latitude);
    out.longitude = wrapLongitudeArcsecPositive(0.5 * (a.longitude.value + b.longitude.value));
    out.altitude = 0.0;
}

void CGroundGrid::getCell(SCellRecord& out, int column, int row) const {
    out.column = column;
    out.row = row;
    copyPosition(out.southWest, vertexPositions_[vertexIndex(column, row)]);
    copyPosition(out.southEast, vertexPositions_[vertexIndex(column + 1, row)]);
    copyPosition(out.northWest, vertexPositions_[vertexIndex(column, row + 1)]);
    copyPosition(out.northEast, vertexPositions_[vertexIndex(column + 1, row + 1)]);
    // Left empty here; cellTrianglePlanes must fill them before the record serves an intersection.
    out.firstNormal = SVector{};
    out.secondNormal = SVector{};
}

namespace {

// The upward normal of triangle (a, b, c): subtractPosition from a, its cosine taken once for
// both edges.
SVector measureTrianglePlane(const SPosition& a, const SPosition& b, const SPosition& c) {
    // Positions are in arc-seconds, so 3600 brings them to degrees and the constants to feet. The
    // cosine is taken at the first corner, so the choice of that corner can change the normal
    // slightly.
    const double cosine = latitudeCosine(a.latitude);
    const auto edge = [&](const SPosition& to) {
        SVector v;
        v.z = (to.latitude - a.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
        v.x = wrapLongitude(to.longitude.value - a.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 * cosine;
        v.y = to.altitude - a.altitude;
        return v;
    };
    // Not turned over when it points down: the corners must come in the order cellTriangleNormal
    // passes them.
    return unit(crossProduct(edge(b), edge(c)));
}

SVector trianglePlaneNormal(const SPosition& a, const SPosition& b, const SPosition& c) {
    return rememberedPlane<measureTrianglePlane>(a, b, c);
}

// A tile's corners where they are stored, for the probes that need no cell record.
struct SCellCorners {
    // References only, so the vertices must stay in place while the struct is in use.
    const SPosition& southWest;
    const SPosition& southEast;
    const SPosition& northWest;
    const SPosition& northEast;
    int column, row;
};

// The plane of a cell's first (0) or second (1) triangle.
template <class Cell>
SVector cellTriangleNormal(const Cell& cell, int triangle) {
    // Triangle 0 is the northern half and 1 the southern. Each starts at its right-angled corner:
    // north-west and south-east in even tiles, north-east and south-west in odd ones.
    // footTriangles must number its halves alike.
    if (((cell.column ^ cell.row) & 1) == 0)
        return triangle == 0 ? trianglePlaneNormal(cell.northWest, cell.northEast, cell.southWest)
                             : trianglePlaneNormal(cell.southEast, cell.southWest, cell.northEast);
    return triangle == 0 ? trianglePlaneNormal(cell.northEast, cell.southEast, cell.northWest)
                         : trianglePlaneNormal(cell.southWest, cell.northWest, cell.southEast);
}

// isInCellTriangle of a point for both triangles, its fractions measured once.
inline void footTriangles(const SPosition& p, const SCellCorners& cell, bool (&holds)[2]) {
    const double u = (p.latitude - cell.southWest.latitude) / (cell.northWest.latitude - cell.southWest.latitude);
    double v = wrapLongitude(p.longitude.value - cell.southWest.longitude.value) /
               wrapLongitude(cell.southEast.longitude.value - cell.southWest.longitude.value);
    // Written as a negation so that a NaN fraction is refused as well.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)) {
        holds[0] = holds[1] = false;
        return;
    }
    // Mirroring v turns the odd tile's diagonal into u = v, so the same comparisons serve both
    // kinds. A foot on the diagonal is held by both triangles.
    if (((cell.column ^ cell.row) & 1) != 0) v = 1.0 - v;
    holds[0] = u >= v;
    holds[1] = u <= v;
}

// segmentGroundCellIntersect for a plain vertical segment, given the triangles holding its foot
// and their planes: the same arithmetic where it can differ, without what a vertical segment
// makes exact (no east or north step, so no cosine but the plane point's, and the point met
// keeps the foot's place, so lies in the same triangles).
inline void verticalCellHit(const SPosition& start, const SPosition& end, const SCellCorners& cell,
                            const STileTops& tops, const SVector (&normals)[2], const bool (&holds)[2],
                            SSegmentHit& hit) {
    const double top = tops.fmaxGreatest;
    if (start.altitude > top && end.altitude > top) return;
    const SVector d{0.0, end.altitude - start.altitude, 0.0};
    // This corner is an end of the diagonal and so lies in both triangles' planes. tops.cosine
    // must be taken at the same corner, as measureTileTops does.
    const SPosition& plane = ((cell.column ^ cell.row) & 1) != 0 ? cell.northWest : cell.southWest;
    SVector v;
    v.z = (start.latitude - plane.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
    v.x = wrapLongitude(start.longitude.value - plane.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 *
          tops.cosine;
    v.y = start.altitude - plane.altitude;
    for (int k = 0; k < 2; ++k) {
        if (!holds[k]) continue;
        const SVector& normal = normals[k];
        const double den = d.dot(normal);
        if (den == 0.0) continue;
        // The fraction of the way from start to end. From 1000 down to 0 over flat ground at 400,
        // v.y is 600, den is -1000 and t is 0.6, so the point lands at 1000 - 600 = 400.
        const double t = -(v.dot(normal)) / den;
        if (t > 1.0 || t < 0.0) continue;
        if (hit.hasHit && !(t < hit.nearest)) continue;
        const SVector step = d * t;
        SPosition point;
        point.latitude = start.latitude + step.z * 3600.0 * LATITUDE_DEGREES_PER_FOOT;
        const SLongitude offset = LONGITUDE_DEGREES_PER_FOOT * step.x * 3600.0;  // a signed zero
        point.longitude = start.longitude.value + offset.value;
        point.altitude = start.altitude + step.y;
        hit.nearest = t;
        hit.hasHit = 1;
        hit.normal = normal;
        copyPosition(hit.position, point);
    }
}

// A tile's two triangles against a plain vertical probe: only the triangles holding its foot
// can be met, so only their planes are asked for (plane(k) for triangle k).
STileTops measureTileTops(const SCellCorners& corners) {
    STileTops tops;
    tops.greatest = corners.southWest.altitude;
    for (const double corner : {corners.southEast.altitude, corners.northWest.altitude, corners.northEast.altitude})
        if (corner > tops.greatest) tops.greatest = corner;
    // The two maxima can differ when a corner is NaN: fmax passes over it, while the comparisons
    // above keep one that stands in the south-west. plainVerticalTileHit tests the first maximum,
    // verticalCellHit this one.
    tops.fmaxGreatest = std::fmax(std::fmax(corners.southWest.altitude, corners.southEast.altitude),
                                  std::fmax(corners.northWest.altitude, corners.northEast.altitude));
    const SPosition& plane = ((corners.column ^ corners.row) & 1) != 0 ? corners.northWest : corners.southWest;
    tops.cosine = latitudeCosine(plane.latitude);
    return tops;
}

template <class Plane>
bool plainVerticalTileHit(const SPosition& from, const SPosition& to, const SCellCorners& corners,
                          const STileTops& tops, Plane plane, SSegmentHit& hit) {
    if (from.altitude > tops.greatest && to.altitude > tops.greatest) return false;
    // Both triangles are tried (the second may hold a nearer point); only a hit written into
    // the record counts.
    const std::int32_t hadHit = hit.hasHit;
    const double nearest = hit.nearest;
    bool holds[2];
    footTriangles(from, corners, holds);
    SVector normals[2];
    for (int k = 0; k < 2; ++k)
        if (holds[k]) normals[k] = plane(k);
    verticalCellHit(from, to, corners, tops, normals, holds, hit);
    // The record may already hold a hit from another tile, so hasHit alone cannot show a new one;
    // a changed nearest does.
    const bool recorded = hit.hasHit != hadHit || hit.nearest != nearest;
    if (recorded) hit.hasHit = 1;
    return recorded;
}

}  // namespace

void CGroundGrid::cellTrianglePlanes(SCellRecord& cell) {
    cell.firstNormal = cellTriangleNormal(cell, 0);
    cell.secondNormal = cellTriangleNormal(cell, 1);
}

// Cuts the segment to 0 to n_ in x and z and to the grid's altitude range in y, narrowing t0 to t1
// axis by axis. It returns false, with both ends unchanged, when nothing is left or a coordinate
// is not finite.
bool CGroundGrid::clipSegmentToGrid(SVector& a, SVector& b) const {
    const double size = n_, low = minAltitude_, high = maxAltitude_;
    // Wholly inside, as a segment handed down from a parent tile mostly is: nothing to cut.
    if (a.x >= 0.0 && a.x <= size && b.x >= 0.0 && b.x <= size && a.z >= 0.0 && a.z <= size && b.z >= 0.0 &&
        b.z <= size && a.y >= low && a.y <= high && b.y >= low && b.y <= high)
        return true;
    const double lo[3] = {0.0, low, 0.0};
    const double hi[3] = {size, high, size};
    const double p[3] = {a.x, a.y, a.z};
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(p[i]) || !std::isfinite(d[i])) return false;
        if (d[i] == 0.0) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        // With n_ 8 and x running from -4 to 12, ta is 4 / 16 = 0.25 and tb is 12 / 16 = 0.75,
        // which puts the ends at 0 and 8. The swap serves segments running toward lower values.
        double ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    const SVector start = a, delta = b - a;
    if (t0 > 0.0) a = start + delta * t0;
    if (t1 < 1.0) b = start + delta * t1;
    // Rounding must not carry an end outside the box.
    for (SVector* v : {&a, &b}) {
        // Only x and z are held, since they become tile numbers.
        v->x = std::fmin(std::fmax(v->x, 0.0), hi[0]);
        v->z = std::fmin(std::fmax(v->z, 0.0), hi[2]);
    }
    return true;
}

bool CGroundGrid::intersectCell(const SPosition& from, const SPosition& to, SVector a, SVector b, int column, int row,
                                SSegmentHit& hit) const {
    // intersectSegment can ask for a tile beside the grid, such as column 8 of 8 when the segment
    // ends on the east edge; that counts as no hit.
    if (column < 0 || row < 0 || column >= n_ || row >= n_) return false;
    if (const CGroundGrid* grid = child(column, row); grid && grid->n_ > 0) {
        const double m = grid->n_;
        // Rescaled to the child's tiles; y is an altitude and stays. from and to pass down
        // unchanged, so hit fractions at every depth refer to the same whole segment.
        const SVector ca{(a.x - column) * m, a.y, (a.z - row) * m};
        const SVector cb{(b.x - column) * m, b.y, (b.z - row) * m};
        const bool recorded = grid->intersectSegment(from, to, ca, cb, hit);
        if (recorded) hit.hasHit = 1;
        return recorded;
    }
    return intersectLeafCell(from, to, column, row, hit);
}

bool CGroundGrid::intersectLeafCell(const SPosition& from, const SPosition& to, int column, int row,
                                    SSegmentHit& hit) const {
    const SPosition* v = vertexPositions_.data();
    const SCellCorners corners{v[vertexIndex(column, row)], v[vertexIndex(column + 1, row)],
                               v[vertexIndex(column, row + 1)], v[vertexIndex(column + 1, row + 1)], column, row};
    if (isPlainVertical(from, to))
        return plainVerticalTileHit(from, to, corners, measureTileTops(corners),
                                    [&](int k) { return cellTriangleNormal(corners, k); }, hit);
    double top = corners.southWest.altitude;
    for (const double corner : {corners.southEast.altitude, corners.northWest.altitude, corners.northEast.altitude})
        if (corner > top) top = corner;
    if (from.altitude > top && to.altitude > top) return false;
    // Both triangles are tried (the second may hold a nearer point); only a hit written into
    // the record counts.
    const std::int32_t hadHit = hit.hasHit;
    const double nearest = hit.nearest;
    SCellRecord cell;
    getCell(cell, column, row);
    cellTrianglePlanes(cell);
    segmentGroundCellIntersect(from, to, cell, hit);
    const bool recorded = hit.hasHit != hadHit || hit.nearest != nearest;
    if (recorded) hit.hasHit = 1;
    return recorded;
}

bool CGroundGrid::clipAltitudes(double& top, double& bottom) const {
    return clipAltitudes(minAltitude_, maxAltitude_, top, bottom);
}

// top and bottom must already be clipped to this grid, as intersectVertical does; each child clips
// them again on the way down. Given a record, the walk writes its path and last tile there for
// replayVerticalWalk.
bool CGroundGrid::walkVertical(const SPosition& from, const SPosition& to, double x, double z, double top,
                               double bottom, SSegmentHit& hit, SVerticalWalk* record) const {
    // What clipSegmentToGrid, intersectSegment and intersectCell do with a segment whose ends
    // share their x and z: it stays so when clipped, so each grid down the tree is entered in
    // one tile.
    const CGroundGrid* grid = this;
    if (record) {
        record->grids = 0;
        record->reachedTile = false;
    }
    for (;;) {
        const int n = grid->n_;
        const double size = n;
        if (!(x >= 0.0 && x <= size && z >= 0.0 && z <= size)) return false;
        const int column = std::min(static_cast<int>(x), n - 1), row = std::min(static_cast<int>(z), n - 1);
        const CGroundGrid* next = grid->child(column, row);
        if (record) {
            if (record->grids == SVerticalWalk::kMaxGrids) {
                // reachedTile stays false here, as it does when the walk ends early, so a partial
                // record can be told from a full one.
                record = nullptr;  // too deep to keep: nothing is recorded
            } else {
                const int i = record->grids++;
                record->size[i] = n;
                record->column[i] = column;
                record->row[i] = row;
                record->low[i] = grid->minAltitude_;
                record->high[i] = grid->maxAltitude_;
            }
        }
        if (!next || next->n_ <= 0) {
            if (record) {
                const SPosition* v = grid->vertexPositions_.data();
                // Copied in the order of SCellCorners: south-west, south-east, north-west,
                // north-east. Being copies, they do not follow later changes to the ground.
                copyPosition(record->corners[0], v[grid->vertexIndex(column, row)]);
                copyPosition(record->corners[1], v[grid->vertexIndex(column + 1, row)]);
                copyPosition(record->corners[2], v[grid->vertexIndex(column, row + 1)]);
                copyPosition(record->corners[3], v[grid->vertexIndex(column + 1, row + 1)]);
                const SCellCorners corners{record->corners[0], record->corners[1], record->corners[2],
                                           record->corners[3], column, row};
                for (int k = 0; k < 2; ++k) record->planes[k] = cellTriangleNormal(corners, k);
                record->tops = measureTileTops(corners);
                record->reachedTile = true;
            }
            return grid->intersectLeafCell(from, to, column, row, hit);
        }
        const double m = next->n_;
        x = (x - column) * m;
        z = (z - row) * m;
        if (!next->clipAltitudes(top, bottom)) return false;
        grid = next;
    }
}

// Repeats a recorded walk without going through the grids. The walk must have reachedTile set and
// the probe must stand over the same tile, since the way down is not chosen again.
bool CGroundGrid::replayVerticalWalk(const SPosition& from, const SPosition& to, const SVerticalWalk& walk, double top,
                                     double bottom, SSegmentHit& hit) {
    // Starts at 1 because the caller has already clipped to grid 0. A record of three grids clips
    // to 1 and 2, then tests the tile of 2.
    for (int i = 1; i < walk.grids; ++i)
        if (!clipAltitudes(walk.low[i], walk.high[i], top, bottom)) return false;
    const int last = walk.grids - 1;
    const SCellCorners corners{walk.corners[0], walk.corners[1], walk.corners[2],
                               walk.corners[3], walk.column[last], walk.row[last]};
    return plainVerticalTileHit(from, to, corners, walk.tops, [&](int k) { return walk.planes[k]; }, hit);
}

bool CGroundGrid::intersectVertical(const SPosition& from, const SPosition& to, double x, double z, double top,
                                    double bottom, SSegmentHit& hit) const {
    if (n_ <= 0 || !clipAltitudes(top, bottom)) return false;
    return walkVertical(from, to, x, z, top, bottom, hit);
}

// a and b are the segment in this grid's tiles, from and to the same segment as positions. The
// start tile comes first, then the crossings of x, then those of z, so hits do not arrive by
// distance: the nearest is kept by comparing fractions, and with stopAtFirst the hit returned need
// not be the nearest.
bool CGroundGrid::intersectSegment(const SPosition& from, const SPosition& to, SVector a, SVector b,
                                   SSegmentHit& hit) const {
    if (a.x == b.x && a.z == b.z) return intersectVertical(from, to, a.x, a.z, a.y, b.y, hit);
    if (n_ <= 0 || !clipSegmentToGrid(a, b)) return false;
    const auto tile = [this](double v) {
        const int i = static_cast<int>(v);
        return i >= n_ ? n_ - 1 : i;
    };
    const int startColumn = tile(a.x), startRow = tile(a.z);
    if (startColumn == tile(b.x) && startRow == tile(b.z))
        return intersectCell(from, to, a, b, startColumn, startRow, hit);

    // The length of the whole segment, so that a vertex's fraction compares with the t of a hit in
    // a tile.
    const double span = subtractPosition(to, from).length();
    // A segment passing exactly over a vertex under its altitude meets the ground there.
    const auto vertex = [&](int column, int row, double y) {
        // The vertex's altitude in the finest grid that holds it.
        SPosition v;
        copyPosition(v, vertexPositions_[vertexIndex(column, row)]);
        // A vertex on the far edge works too: altitudeAt takes column 8 of 8 as tile 7 with 1 left
        // over.
        v.altitude = altitudeAt(v, column, row);
        if (!(y < v.altitude)) return false;
        const double fraction = span > 0.0 ? subtractPosition(v, from).length() / span : 0.0;
        // A vertex met again on the second axis has an equal fraction, so it is not recorded
        // twice.
        if (hit.hasHit && !(fraction < hit.nearest)) return false;
        hit.nearest = fraction;
        copyPosition(hit.position, v);
        hit.hasHit = 1;
        return true;
    };

    bool any = intersectCell(from, to, a, b, startColumn, startRow, hit);
    if (any && hit.stopAtFirst) return true;

    // The crossings of whole x, then of whole z; each tile entered is tested.
    for (int axis = 0; axis < 2; ++axis) {
        const double u0 = axis == 0 ? a.x : a.z, u1 = axis == 0 ? b.x : b.z;
        const double w0 = axis == 0 ? a.z : a.x, w1 = axis == 0 ? b.z : b.x;
        if (static_cast<int>(u0) == static_cast<int>(u1)) continue;
        const int step = u1 > u0 ? 1 : -1;
        const double dydu = (b.y - a.y) / (u1 - u0), dwdu = (w1 - w0) / (u1 - u0);
        // The first whole value at or past the start: 2.3 gives 3 going up and 2 going down.
        double u = isWhole(u0) ? u0 : step > 0 ? std::ceil(u0) : std::trunc(u0);
        double y = a.y + (u - u0) * dydu, w = w0 + (u - u0) * dwdu;
        for (int guard = 0; guard <= n_ + 1; ++guard) {
            const int U = static_cast<int>(u);
            bool now;
            // A whole w puts the crossing on a vertex, where four tiles meet, so the vertex's
            // altitude is compared instead of testing one tile.
            if (isWhole(w)) {
                const int W = static_cast<int>(w);
                now = axis == 0 ? vertex(U, W, y) : vertex(W, U, y);
            } else {
                // At u = 3 the tile entered is 3 going up but 2 going down.
                const int cross = step > 0 ? U : U - 1;
                const int along = static_cast<int>(w);
                now = axis == 0 ? intersectCell(from, to, a, b, cross, along, hit)
                                : intersectCell(from, to, a, b, along, cross, hit);
            }
            any = any || now;
            if (now && hit.stopAtFirst) return true;
            if (U == static_cast<int>(u1)) break;
            u += step;
            y += step * dydu;
            w += step * dwdu;
        }
    }
    return any;
}

// One bit a side: 1 north, 2 south, 4 east, 8 west. A point on the border counts as inside, which
// clipLatLonSegment needs because it moves ends exactly onto an edge.
int CGroundGrid::outcode(const SPosition& p) const {
    const SPosition& sw = vertexPositions_[vertexIndex(0, 0)];
    const SPosition& ne = vertexPositions_[vertexIndex(n_, n_)];
    int code = 0;
    if (p.latitude > ne.latitude) code |= 1;
    if (p.latitude < sw.latitude) code |= 2;
    if (wrapLongitude(p.longitude.value - ne.longitude.value) > 0.0) code |= 4;
    if (wrapLongitude(p.longitude.value - sw.longitude.value) < 0.0) code |= 8;
    return code;
}

// Moves an outside end to an edge it lies beyond, one edge a pass, until both ends are inside
// (true) or share an outer side (false). Altitude follows in proportion and has no limits of its
// own. The ends may have been moved even when the result is false.
bool CGroundGrid::clipLatLonSegment(SPosition& p, SPosition& q) const {
    const SPosition& sw = vertexPositions_[vertexIndex(0, 0)];
    const SPosition& ne = vertexPositions_[vertexIndex(n_, n_)];
    for (int pass = 0; pass < 8; ++pass) {
        const int cp = outcode(p), cq = outcode(q);
        if ((cp | cq) == 0) return true;
        if (cp & cq) return false;
        SPosition& m = cp ? p : q;
        const SPosition& o = cp ? q : p;
        const int code = cp ? cp : cq;
        const double dLon = wrapLongitude(o.longitude.value - m.longitude.value);
        const double dLat = o.latitude - m.latitude;
        const double dAlt = o.altitude - m.altitude;
        // Latitude goes first: an end to the north-east, code 5, is brought to the north edge and,
        // if still too far east, to the east edge on a later pass.
        if (code & 3) {
            const double edge = (code & 1) ? ne.latitude : sw.latitude;
            // dLat is not 0 here: at equal latitudes both ends would share this side and have been
            // refused above.
            const double t = (edge - m.latitude) / dLat;
            m.longitude = wrapLongitudeArcsecPositive(m.longitude.value + dLon * t);
            m.altitude += dAlt * t;
            m.latitude = edge;
        } else {
            const double edge = (code & 4) ? ne.longitude.value : sw.longitude.value;
            const double t = wrapLongitude(edge - m.longitude.value) / dLon;
            m.latitude += dLat * t;
            m.altitude += dAlt * t;
            m.longitude = edge;
        }
    }
    gtfo("2d lat/lon line clipping exceeded max iterations");
    return false;
}
