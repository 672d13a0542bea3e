// Altitude editing of ground grids and the searches that find the grids sharing a vertex.
// Positions in the tree: a grid at cell (c, r) of its parent covers c..c+1, r..r+1 of the
// parent's tile units, so its point (a, b) is (c + a/N, r + b/N) there.
#include <algorithm>
#include <cmath>

#include "core/terrain/groundgrid.h"

namespace {

// Whole values carried through the tree stay whole for grid sizes that are powers of two; a
// tiny nudge keeps other sizes from truncating 2.9999999 to 2.
int truncatedCoordinate(double v) { return static_cast<int>(std::floor(v + 1e-7)); }

// Accepts a value within 1e-7 of a whole number on either side, so 1.99999999 counts as 2, while
// 0.5, a point halfway between two vertices, is refused.
bool isWholeCoordinate(double v) { return std::fabs(v - std::round(v)) < 1e-7; }

// A vertex given a new altitude: stored, and the grid's range and triangles refreshed, only
// when it changes.
void storeChangedAltitude(CGroundGrid& grid, float altitude, int column, int row) {
    // The early return skips this grid alone: callers still go on to its children and neighbours,
    // and a grid reached twice in one edit refreshes once.
    if (static_cast<float>(grid.vertexAltitude(column, row)) == altitude) return;
    grid.storeVertexAltitude(column, row, altitude);
    grid.updateAltitudeRange();
    grid.invalidateTriangles();
}

}  // namespace

// Works downwards: after this grid it enters each child touching the vertex. In a child the vertex
// is a corner, so a single tile matches at each further level and the recursion follows one chain
// until a tile has no child.
void CGroundGrid::setSharedVertexAltitude(float altitude, int column, int row) {
    storeChangedAltitude(*this, altitude, column, row);
    // The tiles around the vertex, and where the vertex lies on each one's child.
    struct STileCorner {
        int dc, dr;
        bool east, north;
    };
    // For vertex (1, 1) the entries give tiles (0, 0), (0, 1), (1, 0) and (1, 1), which have it as
    // their north-east, south-east, north-west and south-west corner.
    static constexpr STileCorner kAround[] = {
        {-1, -1, true, true}, {-1, 0, true, false}, {0, -1, false, true}, {0, 0, false, false}};
    for (const STileCorner& t : kAround) {
        const int c = column + t.dc, r = row + t.dr;
        // Vertices run 0..n_ but tiles 0..n_ - 1, so an edge vertex keeps two of the four tiles
        // and a corner keeps one.
        if (c < 0 || r < 0 || c >= n_ || r >= n_) continue;
        CGroundGrid* g = child(c, r);
        if (!g) continue;
        const int m = g->dimension();
        g->setSharedVertexAltitude(altitude, t.east ? m : 0, t.north ? m : 0);
    }
}

// Works upwards and sideways. An interior vertex belongs to no other grid at or above this level,
// an edge vertex may be shared with the grid across that edge, and a corner is also a vertex of
// the parent, which repeats the same decision for itself.
void CGroundGrid::propagateVertexAltitude(float altitude, int column, int row) {
    storeChangedAltitude(*this, altitude, column, row);
    if (!parentGrid) return;
    const bool west = column == 0, east = column == n_, south = row == 0, north = row == n_;
    if (!west && !east && !south && !north) return;
    int oc = 0, orow = 0;
    if ((west || east) && (south || north)) {
        // The east and north sides of this grid lie one parent vertex further on: corner (2, 0) of
        // a 2 x 2 grid in tile (1, 1) is parent vertex (2, 1).
        parentGrid->propagateVertexAltitude(altitude, parentColumn + (east ? 1 : 0), parentRow + (north ? 1 : 0));
        const int sx = east ? 1 : -1, sy = north ? 1 : -1;
        // The two grids beside the corner and the one diagonally across it. For a south-east
        // corner these lie east, south-east and south.
        const int around[3][2] = {{sx, 0}, {sx, sy}, {0, sy}};
        for (const auto& d : around)
            if (CGroundGrid* g = findNeighbourPoint(column, row, d[0], d[1], oc, orow))
                g->setSharedVertexAltitude(altitude, oc, orow);
        return;
    }
    // Corners have returned above, so one of dx and dy is zero here and the search crosses a
    // single edge.
    const int dx = west ? -1 : (east ? 1 : 0), dy = south ? -1 : (north ? 1 : 0);
    if (CGroundGrid* g = findCornerNeighbour(column, row, dx, dy, oc, orow))
        g->setSharedVertexAltitude(altitude, oc, orow);
}

// Both halves are needed: the first reaches the children below this grid, the second the parents
// and neighbours. The second finds the altitude already stored here and goes straight on.
void CGroundGrid::setVertexAltitude(float altitude, int column, int row) {
    setSharedVertexAltitude(altitude, column, row);
    propagateVertexAltitude(altitude, column, row);
}

void CGroundGrid::setCellAltitude(float altitude, int column, int row) {
    if (column < 0 || row < 0 || column >= n_ || row >= n_) return;
    // Stored directly, without the walk through the tree that setVertexAltitude makes, so one
    // refresh after the four corners is enough.
    storeVertexAltitude(column, row, altitude);
    storeVertexAltitude(column + 1, row, altitude);
    storeVertexAltitude(column, row + 1, altitude);
    storeVertexAltitude(column + 1, row + 1, altitude);
    updateAltitudeRange();
    invalidateTriangles();
    // The top row's north edge is also the south edge of the grid above.
    if (row != n_ - 1) return;
    CGroundGrid* above = getNeighbourGrid(0, 1);
    if (!above || column + 1 > above->dimension()) return;
    above->storeVertexAltitude(column, 0, altitude);
    above->storeVertexAltitude(column + 1, 0, altitude);
    above->updateAltitudeRange();
    above->invalidateTrianglesRecursive();
}

// Each vertex inside the box goes through setVertexAltitude, so grids sharing it follow even
// before the recursion reaches them.
void CGroundGrid::setAltitudeInArea(float altitude, const SPosition& southWest, const SPosition& northEast) {
    for (int r = 0; r <= n_; ++r)
        for (int c = 0; c <= n_; ++c)
            if (isInsideBox(vertexPositions_[vertexIndex(c, r)], southWest, northEast))
                setVertexAltitude(altitude, c, r);
    // Children are entered whether or not this grid had a vertex in the box, since their finer
    // vertices may lie in it when none of these do.
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* g = child(c, r)) g->setAltitudeInArea(altitude, southWest, northEast);
}

// Replaces what lies under a tile with an n x n grid that keeps the present surface. On success a
// former child is deleted, so pointers to it must not be used again; on refusal the tree is
// unchanged.
CGroundGrid* CGroundGrid::subdivideCell(int column, int row, int n) {
    if (column < 0 || row < 0 || column >= n_ || row >= n_ || n < 1) return nullptr;
    CGroundGrid* old = child(column, row);
    // A coarser new child could not keep the old one's vertices.
    if (old && (old->dimension() < 1 || n % old->dimension() != 0)) return nullptr;
    auto* g = new CGroundGrid;
    g->setDimension(n);
    g->tileType = 1;
    g->parentGrid = this;
    g->parentColumn = column;
    g->parentRow = row;
    if (old) {
        // k is the number of new tiles along one old tile: refining 2 x 2 to 8 x 8 gives 4.
        const int m = old->dimension(), k = n / m;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                // The last row and column belong to the last old tile. With m = 2 and k = 4, j = 8
                // would give tile 2; it becomes tile 1 with fx = 1, its east edge.
                const int tc = std::min(j / k, m - 1), tr = std::min(i / k, m - 1);
                const double fx = static_cast<double>(j - tc * k) / k, fz = static_cast<double>(i - tr * k) / k;
                const double a = interpolateCellAltitude(
                    fx, fz, static_cast<float>(old->vertexAltitude(tc, tr)),
                    static_cast<float>(old->vertexAltitude(tc + 1, tr)),
                    static_cast<float>(old->vertexAltitude(tc + 1, tr + 1)),
                    static_cast<float>(old->vertexAltitude(tc, tr + 1)), tc, tr);
                g->storeVertexAltitude(j, i, static_cast<float>(a));
            }
        g->textureList.assign(old->textureList);
        g->nightTextureList.assign(old->nightTextureList);
        g->gridTextureIndex = old->gridTextureIndex;
        g->gridTextureSize = old->gridTextureSize;
        g->nightGridTextureIndex = old->nightGridTextureIndex;
        g->nightGridTextureSize = old->nightGridTextureSize;
        // The new vertices lie on the old surface, so the old range still bounds them and need not
        // be computed again.
        g->setAltitudeRange(old->minAltitude(), old->maxAltitude());
        g->minAltitudeRelative = old->minAltitudeRelative;
        g->maxAltitudeRelative = old->maxAltitudeRelative;
        delete old;
    } else {
        // Without a child the surface is this grid's own tile, its corners taken in the order
        // south-west, south-east, north-east, north-west.
        const auto a0 = static_cast<float>(vertexAltitude(column, row));
        const auto a1 = static_cast<float>(vertexAltitude(column + 1, row));
        const auto a2 = static_cast<float>(vertexAltitude(column + 1, row + 1));
        const auto a3 = static_cast<float>(vertexAltitude(column, row + 1));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                g->storeVertexAltitude(j, i,
                                       static_cast<float>(interpolateCellAltitude(
                                           static_cast<double>(j) / n, static_cast<double>(i) / n, a0, a1, a2, a3,
                                           column, row)));
        g->gridTextureIndex = gridTextureIndex;
        g->gridTextureSize = gridTextureSize;
        g->updateAltitudeRange();
    }
    g->setCorners(vertexPositions_[vertexIndex(column, row)], vertexPositions_[vertexIndex(column + 1, row + 1)]);
    setChild(column, row, g);
    invalidateTriangles();
    return g;
}

// Finds the grid dx, dy tiles away at this grid's own depth. It climbs to the first ancestor
// containing that tile, then descends as many levels. (x, y) follows the wanted tile and (px, py)
// the caller's point, both converted at each level.
CGroundGrid* CGroundGrid::walkToNeighbour(int dx, int dy, double& px, double& py) const {
    double x = parentColumn + dx, y = parentRow + dy;
    int levels = 0;
    const CGroundGrid* p = parentGrid;
    while (p) {
        ++levels;
        if (x >= 0 && x < p->n_ && y >= 0 && y < p->n_) break;
        // Tile units of p become those of its parent, so this must come before p moves up. Row 2
        // of a 2 x 2 grid in parent row 0 becomes 2 / 2 + 0 = 1.
        x = x / p->n_ + p->parentColumn;
        y = y / p->n_ + p->parentRow;
        px = px / p->n_ + p->parentColumn;
        py = py / p->n_ + p->parentRow;
        p = p->parentGrid;
    }
    if (!p) return nullptr;
    auto* g = const_cast<CGroundGrid*>(p);
    for (; levels > 0; --levels) {
        const int c = std::clamp(truncatedCoordinate(x), 0, g->n_ - 1);
        const int r = std::clamp(truncatedCoordinate(y), 0, g->n_ - 1);
        g = g->child(c, r);
        // An empty grid ends the walk; it is the answer only at the level asked for.
        if (!g || g->n_ <= 0) return levels == 1 ? g : nullptr;
        x = (x - c) * g->n_;
        y = (y - r) * g->n_;
        if (x >= g->n_) x = g->n_ - 1;
        if (y >= g->n_) y = g->n_ - 1;
        // Unlike x and y, the point is not held below n_, because n_ is a valid vertex index on
        // the far edge.
        px = (px - c) * g->n_;
        py = (py - r) * g->n_;
    }
    return g;
}

CGroundGrid* CGroundGrid::findNeighbourPoint(int a, int b, int dx, int dy, int& outColumn, int& outRow) const {
    if (n_ <= 0) return nullptr;
    double px = parentColumn + static_cast<double>(a) / n_, py = parentRow + static_cast<double>(b) / n_;
    CGroundGrid* g = walkToNeighbour(dx, dy, px, py);
    if (!g || g->n_ <= 0) return nullptr;
    outColumn = truncatedCoordinate(px);
    outRow = truncatedCoordinate(py);
    return g;
}

// Unlike findNeighbourPoint, succeeds only where the grid across the edge has a vertex at exactly
// this point.
CGroundGrid* CGroundGrid::findCornerNeighbour(int a, int b, int dx, int dy, int& outColumn, int& outRow) const {
    if (n_ <= 0 || !parentGrid) return nullptr;
    double px = parentColumn + static_cast<double>(a) / n_, py = parentRow + static_cast<double>(b) / n_;
    int x = parentColumn, y = parentRow;
    int levels = 1;
    const CGroundGrid* p = parentGrid;
    for (;;) {
        x += dx;
        y += dy;
        if (x >= 0 && x < p->n_ && y >= 0 && y < p->n_) break;
        if (!p->parentGrid) return nullptr;
        px = px / p->n_ + p->parentColumn;
        py = py / p->n_ + p->parentRow;
        // Still outside, so the next step starts from the tile that p itself fills in its parent.
        x = p->parentColumn;
        y = p->parentRow;
        p = p->parentGrid;
        ++levels;
    }
    auto* g = const_cast<CGroundGrid*>(p);
    const auto strictlyInside = [](const CGroundGrid* grid, double u, double v) {
        return u > 1e-7 && v > 1e-7 && u < grid->n_ - 1e-7 && v < grid->n_ - 1e-7;
    };
    // Down to this grid's depth at least: a neighbour under another parent has the vertex on
    // that parent's border, where stopping would miss it.
    for (int depth = 0; depth < levels || strictlyInside(g, px, py); ++depth) {
        CGroundGrid* next = g->child(x, y);
        if (!next || next->n_ <= 0) return nullptr;
        px = (px - x) * next->n_;
        py = (py - y) * next->n_;
        g = next;
        // A point on the far edge belongs to the last tile: 2 in a 2 x 2 grid gives tile 1.
        x = std::clamp(truncatedCoordinate(px), 0, g->n_ - 1);
        y = std::clamp(truncatedCoordinate(py), 0, g->n_ - 1);
    }
    // The point can fall between vertices of a coarser grid: the middle of an edge is 0.5 in a 1 x
    // 1 grid, and there is nothing to set.
    if (!isWholeCoordinate(px) || !isWholeCoordinate(py)) return nullptr;
    outColumn = static_cast<int>(std::round(px));
    outRow = static_cast<int>(std::round(py));
    return g;
}
