/*
 * Does the arithmetic of half-open rectangles, on integer tiles whose columns may wrap round and
 * on doubles. Wrapped columns are ordered by compareColumns, on which set, isEmpty and intersect
 * rely. An intersection of separate regions comes back with crossed bounds, so callers must ask
 * isEmpty before using it.
 */
#include "core/terrain/region.h"

#include <algorithm>

// Sorts the columns as plain numbers, since wrap is still 0 here.
CTileRegion::CTileRegion(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2)
    : west(std::min(c1, c2)), south(std::min(r1, r2)), east(std::max(c1, c2)), north(std::max(r1, r2)) {}

void CTileRegion::assign(const CTileRegion& o) {
    west = o.west;
    south = o.south;
    east = o.east;
    north = o.north;
}

bool CTileRegion::equals(const CTileRegion& o) const {
    return west == o.west && south == o.south && east == o.east && north == o.north;
}

// Signed distance by the shorter way round. The mask needs w to be a power of two. With w = 16, a
// = 15 and b = 1, (8 + 14) & 15 is 6, less 8 gives -2: column 15 lies two west of 1. Columns
// exactly half the circle apart give -w/2 in either order.
std::int32_t CTileRegion::compareColumns(std::int32_t a, std::int32_t b, std::int32_t w) {
    if (w == 0) return a - b;
    return ((w / 2 + a - b) & (w - 1)) - w / 2;
}

// Takes the shorter span between the columns: with wrap 16, columns 1 and 15 give west 15 and east
// 1.
void CTileRegion::set(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) {
    if (wrap != 0) {
        c1 = (c1 + wrap) & (wrap - 1);
        c2 = (c2 + wrap) & (wrap - 1);
    }
    if (compareColumns(c1, c2, wrap) < 0) {
        west = c1;
        east = c2;
    } else {
        west = c2;
        east = c1;
    }
    south = std::min(r1, r2);
    north = std::max(r1, r2);
}

void CTileRegion::setInclusive(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) {
    set(c1, r1, c2, r2);
    // Must follow the sorting in set, so that the extra column goes on the eastern side. With wrap
    // 16, an east of 15 becomes 0.
    east = wrap != 0 ? (c2 + 1 + wrap) & (wrap - 1) : c2 + 1;
    north += 1;
}

bool CTileRegion::isEmpty() const {
    if (west == east || south >= north) return true;
    // A wrapped region wider than half the circle counts as empty: with wrap 16, west 0 and east 9
    // compare as +7.
    return compareColumns(west, east, wrap) > 0;
}

CTileRegion CTileRegion::intersect(const CTileRegion& a, const CTileRegion& b) {
    CTileRegion r;
    if (a.isEmpty() || b.isEmpty()) return r;
    r.wrap = a.wrap;
    if (a.wrap != 0 && b.wrap != 0) {
        // Keeps the more easterly west bound and the more westerly east bound. With wrap 16, 14..2
        // and 0..4 meet in 0..2.
        r.west = compareColumns(a.west, b.west, a.wrap) <= 0 ? b.west : a.west;
        r.east = compareColumns(a.east, b.east, a.wrap) < 0 ? a.east : b.east;
    } else {
        r.west = std::max(a.west, b.west);
        r.east = std::min(a.east, b.east);
    }
    r.south = std::max(a.south, b.south);
    r.north = std::min(a.north, b.north);
    return r;
}

CTileRegion CTileRegion::quarter(std::int32_t w, std::int32_t e, std::int32_t s, std::int32_t n) const {
    CTileRegion r;
    r.wrap = wrap;
    r.west = w;
    r.east = e;
    r.south = s;
    r.north = n;
    return r;
}

CTileRegion CTileRegion::northWestQuarter() const {
    // The halves share the middle column and row: columns 0..8 split into 0..5 and 4..8.
    const std::int32_t m = (west + east) >> 1, n = (south + north) >> 1;
    return quarter(west, m + 1, n, north);
}
CTileRegion CTileRegion::northEastQuarter() const {
    const std::int32_t m = (west + east) >> 1, n = (south + north) >> 1;
    return quarter(m, east, n, north);
}
CTileRegion CTileRegion::southWestQuarter() const {
    const std::int32_t m = (west + east) >> 1, n = (south + north) >> 1;
    return quarter(west, m + 1, south, n + 1);
}
CTileRegion CTileRegion::southEastQuarter() const {
    const std::int32_t m = (west + east) >> 1, n = (south + north) >> 1;
    return quarter(m, east, south, n + 1);
}

void CFloatRegion::assign(const CFloatRegion& o) {
    x0 = o.x0;
    y0 = o.y0;
    x1 = o.x1;
    y1 = o.y1;
}

bool CFloatRegion::equals(const CFloatRegion& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }

CFloatRegion CFloatRegion::intersect(const CFloatRegion& a, const CFloatRegion& b) {
    if (a.isEmpty() || b.isEmpty()) return {};
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool CFloatRegion::isInside(const CFloatRegion& a, const CFloatRegion& b) {
    auto in = [&b](double x, double y) { return b.x0 <= x && x < b.x1 && b.y0 <= y && y < b.y1; };
    // The upper corner must lie strictly below b's bounds, so a region is not inside itself.
    return in(a.x0, a.y0) && in(a.x1, a.y1);
}
