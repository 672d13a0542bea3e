// A ground grid's triangles at its level of detail (8, 4, 2 or 1 tiles a side for a grid of
// 8 x 8), with the edges toward finer neighbours stitched to their vertices so no cracks open.
#include "core/terrain/globe.h"
#include "core/terrain/groundgrid.h"

namespace {

SListPlace placeOf(const SPosition& p) { return {p.latitude, p.longitude.value, p.altitude}; }

// One edge of the half level: the neighbour's six vertices in eighths of its side (8 is its
// N), their identifiers here, and the two fans (apex, from, to) they fill; a level-4
// neighbour gives the second and fifth of them, one split pair each.
struct SHalfEdge {
    int vertex[6][2];
    // Identifiers count a full 9 x 9 of this grid's vertices, 9 * row + column: the east
    // neighbour's {0, 7} lies at this grid's column 8, row 7, hence 71.
    int id[6];
    // These index the list's first nine vertices, the 3 x 3 of the half level counted row by row
    // from the south-west: 4 is the centre, 8 the north-east corner. They must stand there before
    // a fan is added.
    int fan[2][3];
};
constexpr SHalfEdge kHalfEdges[4] = {
    // east, west, north, south
    {{{0, 7}, {0, 6}, {0, 5}, {0, 3}, {0, 2}, {0, 1}}, {71, 62, 53, 35, 26, 17}, {{4, 8, 5}, {4, 5, 2}}},
    {{{8, 1}, {8, 2}, {8, 3}, {8, 5}, {8, 6}, {8, 7}}, {9, 18, 27, 45, 54, 63}, {{4, 0, 3}, {4, 3, 6}}},
    {{{1, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 0}, {7, 0}}, {73, 74, 75, 77, 78, 79}, {{4, 6, 7}, {4, 7, 8}}},
    {{{7, 8}, {6, 8}, {5, 8}, {3, 8}, {2, 8}, {1, 8}}, {7, 6, 5, 3, 2, 1}, {{4, 2, 1}, {4, 1, 0}}},
};

// One edge of the quarter level: four neighbour vertices and four split pairs (apex, from,
// stitch vertex number, to).
struct SQuarterEdge {
    int vertex[4][2];
    int id[4];
    // The third number indexes the edge's own four vertices, the others the 5 x 5 list. On the
    // east, {8, 9, 0, 4} splits triangle (8, 9, 4) at the neighbour's row 1, midway between vertex
    // 9 (row 2 of 8) and vertex 4 (row 0).
    int pair[4][4];
};
constexpr SQuarterEdge kQuarterEdges[4] = {
    {{{0, 1}, {0, 3}, {0, 5}, {0, 7}},
     {17, 35, 53, 71},
     {{8, 9, 0, 4}, {8, 14, 1, 9}, {18, 24, 3, 19}, {18, 19, 2, 14}}},
    {{{8, 1}, {8, 3}, {8, 5}, {8, 7}},
     {9, 27, 45, 63},
     {{6, 0, 0, 5}, {6, 5, 1, 10}, {16, 10, 2, 15}, {16, 15, 3, 20}}},
    {{{1, 0}, {3, 0}, {5, 0}, {7, 0}},
     {73, 75, 77, 79},
     {{16, 20, 0, 21}, {16, 21, 1, 22}, {18, 22, 2, 23}, {18, 23, 3, 24}}},
    {{{1, 8}, {3, 8}, {5, 8}, {7, 8}}, {1, 3, 5, 7}, {{6, 1, 0, 0}, {6, 2, 1, 1}, {8, 3, 2, 2}, {8, 4, 3, 3}}},
};

// None of these has two corners on the grid's border (2, 10, 14 and 22 are touched singly), so
// they stay the same whatever the neighbours are. The triangles along the border come from
// kQuarterEdges.
constexpr int kQuarterInner[16][3] = {{6, 11, 12},  {6, 12, 7},   {7, 12, 8},   {12, 13, 8}, {11, 16, 12}, {12, 16, 17},
                                      {12, 17, 18}, {12, 18, 13}, {6, 7, 2},    {7, 8, 2},   {8, 13, 14},  {14, 13, 18},
                                      {18, 17, 22}, {22, 17, 16}, {11, 10, 16}, {11, 6, 10}};

}  // namespace

// The subtraction is done in double and narrowed afterwards, which keeps the floats precise near
// the reference. The reference altitude is remembered because clipToLayer must measure its layer
// from the same zero. Texture coordinates are left as they were.
void CGroundGrid::computeVertexOffsets(const SPosition& reference) {
    offsetReferenceAltitude_ = reference.altitude;
    for (std::uint32_t i = 0; i < vertices_; ++i) {
        const SVector d = subtractPosition(vertexPositions_[i], reference);
        SLitVertex& v = renderVertices_[i];
        v.x = static_cast<float>(d.x);
        v.y = static_cast<float>(d.y);
        v.z = static_cast<float>(d.z);
        v.diffuse = 0xFF7F7F7Fu;
        v.specular = 0;
    }
}

void CGroundGrid::computeVertexOffsetsRecursive(const SPosition& reference) {
    computeVertexOffsets(reference);
    for (CGroundGrid* g : childGrids_)
        if (g) g->computeVertexOffsetsRecursive(reference);
}

// Each distance exceeded halves the tiles a side: past two of the three, a grid of 8 gets 8 / 4 =
// 2. Without a globe the full level is taken. A true result means the level changed and the
// triangles were emptied, without which prepareTriangles would keep the old ones.
bool CGroundGrid::chooseLevelOfDetail() {
    if (n_ <= 0) return false;
    const SPosition& a = vertexPositions_[0];
    const SPosition& b = vertexPositions_[static_cast<std::size_t>(n_) * n_ - 1];
    SPosition reference;
    reference.latitude = 0.5 * (a.latitude + b.latitude);
    reference.longitude = wrapLongitudeArcsecPositive(0.5 * (a.longitude.value + b.longitude.value));
    reference.altitude = 0.5 * (a.altitude + b.altitude);
    int divisor = 1;
    if (globe) {
        const double d = greatCircleDistance(globe->eyePosition, reference);
        if (d > globe->levelOfDetailDistance1) divisor = 2;
        if (d > globe->levelOfDetailDistance2) divisor *= 2;
        if (d > globe->levelOfDetailDistance3) divisor *= 2;
    }
    int level = n_ / divisor;
    if (level < 1) level = 1;
    if (level == levelOfDetail_) return false;
    levelOfDetail_ = level;
    invalidateTriangles();
    return true;
}

void CGroundGrid::invalidateTrianglesRecursive() {
    invalidateTriangles();
    for (CGroundGrid* g : childGrids_)
        if (g) g->invalidateTrianglesRecursive();
}

void CGroundGrid::addTrianglesFull(STriangleList& list) const {
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c) {
            const int sw = r * (n_ + 1) + c, nw = sw + n_ + 1, se = sw + 1, ne = nw + 1;
            // The diagonal runs south-west to north-east where column and row have equal parity,
            // north-west to south-east elsewhere. interpolateCellAltitude and cellTriangleNormal
            // split tiles the same way, so a change here alone would part the drawn ground from
            // the queried one. Both triangles run clockwise seen from above.
            if ((c ^ r) & 1) {
                list.addTriangle(sw, nw, se);
                list.addTriangle(nw, ne, se);
            } else {
                list.addTriangle(sw, nw, ne);
                list.addTriangle(sw, ne, se);
            }
        }
}

// A neighbour's vertices given in eighths of its side; its size and positions are read once
// (the list's stores could otherwise alias them).
struct CGroundGrid::SNeighbourVertices {
    explicit SNeighbourVertices(const CGroundGrid& grid) : n(grid.n_), positions(grid.vertexPositions_.data()) {}
    SListPlace place(const int (&eighths)[2]) const {
        // The divisions must come out whole: with n 4, {0, 6} gives 3 * 5 = 15, but an odd eighth
        // would be cut down. The level-4 branch of addTrianglesHalf reads even eighths only.
        return placeOf(positions[eighths[0] * n / 8 + eighths[1] * n / 8 * (n + 1)]);
    }
    int n;
    const SPosition* positions;
};

// The coarser side does the stitching: toward a level-8 or level-4 neighbour this grid bends its
// border to the neighbour's vertices; any other neighbour, or none, leaves two plain triangles on
// that edge.
void CGroundGrid::addTrianglesHalf(const CGroundGrid* north, const CGroundGrid* south, const CGroundGrid* east,
                                   const CGroundGrid* west, STriangleList& list) const {
    STriangleList::Writer out(list, 24, 32);  // at most six stitch vertices and eight triangles an edge
    // The order must match the rows of kHalfEdges.
    const CGroundGrid* const neighbours[4] = {east, west, north, south};
    for (int e = 0; e < 4; ++e) {
        const SHalfEdge& edge = kHalfEdges[e];
        const CGroundGrid* n = neighbours[e];
        const int level = n ? n->levelOfDetail() : 0;
        if (level == 8) {
            const SNeighbourVertices from(*n);
            int at[6];
            for (int k = 0; k < 6; ++k) at[k] = out.addVertexWithId(from.place(edge.vertex[k]), edge.id[k]);
            out.addFan(edge.fan[0][0], edge.fan[0][1], at[0], at[1], at[2], edge.fan[0][2]);
            out.addFan(edge.fan[1][0], edge.fan[1][1], at[3], at[4], at[5], edge.fan[1][2]);
        } else if (level == 4) {
            const SNeighbourVertices from(*n);
            const int m0 = out.addVertexWithId(from.place(edge.vertex[1]), edge.id[1]);
            const int m1 = out.addVertexWithId(from.place(edge.vertex[4]), edge.id[4]);
            out.addSplitPair(edge.fan[0][0], edge.fan[0][1], m0, edge.fan[0][2]);
            out.addSplitPair(edge.fan[1][0], edge.fan[1][1], m1, edge.fan[1][2]);
        } else {
            for (const auto& t : edge.fan) out.addTriangle(t[0], t[1], t[2]);
        }
    }
    out.finish();
}

// A level-4 neighbour already has the same vertices on the shared edge, so only level 8 needs
// stitching. Elsewhere the pairs are used without their stitch vertex: (8, 9, 4) whole instead of
// its two halves.
void CGroundGrid::addTrianglesQuarter(const CGroundGrid* north, const CGroundGrid* south, const CGroundGrid* east,
                                      const CGroundGrid* west, STriangleList& list) const {
    STriangleList::Writer out(list, 16, 48);  // 16 inner triangles; four stitch vertices and eight triangles an edge
    for (const auto& t : kQuarterInner) out.addTriangle(t[0], t[1], t[2]);
    const CGroundGrid* const neighbours[4] = {east, west, north, south};
    for (int e = 0; e < 4; ++e) {
        const SQuarterEdge& edge = kQuarterEdges[e];
        const CGroundGrid* n = neighbours[e];
        if (n && n->levelOfDetail() == 8) {
            const SNeighbourVertices from(*n);
            int at[4];
            for (int k = 0; k < 4; ++k) at[k] = out.addVertexWithId(from.place(edge.vertex[k]), edge.id[k]);
            for (const auto& p : edge.pair) out.addSplitPair(p[0], p[1], at[p[2]], p[3]);
        } else {
            for (const auto& p : edge.pair) out.addTriangle(p[0], p[1], p[3]);
        }
    }
    out.finish();
}

namespace {

struct SNeighbours {
    const CGroundGrid *north = nullptr, *south = nullptr, *east = nullptr, *west = nullptr;
};

SNeighbours neighboursOf(CGroundGrid* parent, int column, int row) {
    SNeighbours n;
    if (!parent) return n;
    n.north = parent->getNeighbourTile(column, row + 1);
    n.south = parent->getNeighbourTile(column, row - 1);
    n.east = parent->getNeighbourTile(column + 1, row);
    n.west = parent->getNeighbourTile(column - 1, row);
    return n;
}

}  // namespace

void CGroundGrid::buildTriangles(int column, int row, int level, STriangleList& list) const {
    const SNeighbours n = neighboursOf(parentGrid, column, row);
    list.reset();
    if (n_ <= 0) return;
    // The stitch tables assume 8 tiles a side, so a grid of another size is drawn whole at levels
    // over 1. A level above n_ would make step 0 below.
    if ((n_ != 8 && level > 1) || level > n_) level = n_;  // no level finer than the grid
    if (level == n_) {
        for (std::uint32_t i = 0; i < vertices_; ++i) {
            const int at = list.addVertex(renderVertices_[i]);
            list.places[at] = placeOf(vertexPositions_[i]);
        }
        addTrianglesFull(list);
        return;
    }
    // Levels under 1 leave the list empty. Level 1 of a larger grid gets its four corners and no
    // triangles.
    if (level < 1) return;
    const int step = n_ / level;
    const int side = n_ / step + 1;
    STriangleList::Writer out(list, side * side, 0);
    const SPosition* const positions = vertexPositions_.data();
    const SLitVertex* const render = renderVertices_.data();
    const int size = n_;
    for (int r = 0; r <= size; r += step)
        for (int c = 0; c <= size; c += step) {
            const int i = c + r * (size + 1);
            out.addVertexUV(placeOf(positions[i]), render[i].u, render[i].v);
        }
    // Finished before the stitching opens a writer of its own on the same list.
    out.finish();
    if (level == 2) addTrianglesHalf(n.north, n.south, n.east, n.west, list);
    if (level == 4) addTrianglesQuarter(n.north, n.south, n.east, n.west, list);
}

void CGroundGrid::prepareTriangles(int column, int row) {
    // A list with triangles is kept as it is, even if a neighbour's level has changed since; it
    // must be emptied to be built again.
    if (triangles.triangleCount > 0 || n_ <= 0) return;
    const SNeighbours n = neighboursOf(parentGrid, column, row);
    triangles.reset();
    int level = levelOfDetail_ < 1 ? 1 : levelOfDetail_;
    if (n_ != 8 && level > 1) level = n_;
    const int step = n_ / level > 0 ? n_ / level : 1;
    // Scales identifiers to the 9 x 9 numbering: in a grid of 4, k is 2 and vertex (1, 1) becomes
    // 9 * 2 + 2 = 20.
    const int k = 8 / n_;
    for (int r = 0; r <= n_; r += step)
        for (int c = 0; c <= n_; c += step)
            triangles.addVertexWithId(placeOf(vertexPositions_[vertexIndex(c, r)]), 9 * k * r + k * c);
    if (level == n_ && level > 1)
        addTrianglesFull(triangles);
    else if (level == 2)
        addTrianglesHalf(n.north, n.south, n.east, n.west, triangles);
    else if (level == 4)
        addTrianglesQuarter(n.north, n.south, n.east, n.west, triangles);
}

CGroundGrid* CGroundGrid::getNeighbourGrid(int dx, int dy) const {
    double px = 0.0, py = 0.0;
    return walkToNeighbour(dx, dy, px, py);
}

// Keeps the part of the list on the eye's side of the layer; an eye exactly at the layer counts as
// under it. The altitude range must be current, and the list's heights must come from the latest
// computeVertexOffsets.
void CGroundGrid::clipToLayer(STriangleList& list, bool layerOn, double layerAltitude, double eyeAltitude) const {
    if (!layerOn) return;
    // With a layer at 450 and a reference of 500 the offset is -50: the first plane keeps y <=
    // -50, the second y >= -50.
    const auto offset = static_cast<float>(layerAltitude - offsetReferenceAltitude_);
    if (eyeAltitude <= layerAltitude)
        list.clipToPlane(0.0f, 1.0f, 0.0f, -offset);
    else if (layerAltitude > maxAltitude_)
        list.reset();
    else if (layerAltitude >= minAltitude_)
        list.clipToPlane(0.0f, -1.0f, 0.0f, offset);
}
