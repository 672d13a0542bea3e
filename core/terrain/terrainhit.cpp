// The globe's ground queries: altitude and normal under a point (the loaded block's grids,
// else the world altitude image), segments and rays against the loaded terrain, the ground
// under a screen point, and the cells the editor and the shadows reach.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/math/intersect.h"
#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/halftile.h"
#include "core/terrain/subtilestore.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

namespace {

constexpr double kUnloaded = -100000.0;

// The four corners of a detail cell, with the world altitude image's altitudes.
void imageCell(const SPosition& p, SPosition (&corner)[4], int& column, int& row) {
    column = detailTileX(p);
    row = detailTileZ(p);
    CAltitudeRawImage& image = altitudeImageCache.get(column / 32, row / 32);
    static const int dc[4] = {0, 1, 1, 0}, dr[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        corner[k] = CGlobe::detailCorner(column + dc[k], row + dr[k]);
        corner[k].altitude = image.altitudeAt(column + dc[k], row + dr[k]);
    }
}

}  // namespace

void CGlobe::blockCoordinates(const SPosition& p, double& x, double& z) const {
    blockCoordinates(p, halfGlobeTileZExact(p), x, z);
}

namespace {

// x of blockCoordinates; wrapped when it came round from west of the block's origin.
inline double blockX(double longitude, int originColumn, bool& wrapped) {
    const double x = longitude / 1296000.0 * 512.0 - originColumn / 32;
    wrapped = x < 0.0;
    return wrapped ? x + 512.0 : x;
}

// A double's place in the order of all doubles as an unsigned number (-0 just below +0):
// neighbours differ by one.
std::uint64_t orderKey(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (1ull << 63);
}

double fromOrderKey(std::uint64_t key) {
    const std::uint64_t bits = (key >> 63) != 0 ? key & ~(1ull << 63) : ~key;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The last key from `inside` (where holds is true) toward `outside` up to which holds stays
// true, for a holds true on one run of keys.
template <class Holds>
std::uint64_t lastHolding(std::uint64_t inside, std::uint64_t outside, Holds holds) {
    if (holds(fromOrderKey(outside))) return outside;
    while (inside + 1 != outside && outside + 1 != inside) {
        const std::uint64_t middle = inside < outside ? inside + (outside - inside) / 2 : outside + (inside - outside) / 2;
        if (holds(fromOrderKey(middle)))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

// Whether a walk starting at block place u (x or z) takes the recorded tiles (the columns or
// the rows), with walkVertical's arithmetic.
bool takesRecordedTiles(double u, const SVerticalWalk& walk, const int* tiles) {
    for (int i = 0; i < walk.grids; ++i) {
        const int n = walk.size[i];
        if (!(u >= 0.0 && u <= static_cast<double>(n))) return false;
        const int tile = std::min(static_cast<int>(u), n - 1);
        if (tile != tiles[i]) return false;
        if (i + 1 < walk.grids) u = (u - tile) * static_cast<double>(walk.size[i + 1]);
    }
    return true;
}

}  // namespace

inline const CGlobe::SProbeMemory* CGlobe::rememberedWalk(const SPosition& p) const {
    const std::uint64_t latitude = orderKey(p.latitude), longitude = orderKey(p.longitude.value);
    for (const SProbeMemory& m : probeMemories_)
        if (m.changes == gGroundGridChanges && m.originColumn == originDetailColumn && m.originRow == originDetailRow &&
            m.latitudeLow <= latitude && latitude <= m.latitudeHigh && m.longitudeLow <= longitude &&
            longitude <= m.longitudeHigh)
            return &m;
    return nullptr;
}

void CGlobe::blockCoordinates(const SPosition& p, double halfTileZ, double& x, double& z) const {
    bool wrapped;
    x = blockX(p.longitude.value, originDetailColumn, wrapped);
    z = halfTileZ - originDetailRow / 32;
}

bool CGlobe::remembersVerticalWalkAt(const SPosition& p) const { return rememberedWalk(p) != nullptr; }

void CGlobe::rememberWalk(const SPosition& p, const SVerticalWalk& walk) const {
    // The walk's place in the block grows with the longitude on either side of the block's
    // wrap, and with the latitude within one latitude band and hemisphere: over such a run
    // the positions that take the same tiles are one run of keys, found by halving.
    const double latitude = p.latitude, longitude = p.longitude.value;
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !walk.reachedTile) return;
    const double size = std::fabs(latitude);
    int band = -1;
    for (int b = 0; b < kLatitudeBands; ++b)
        if (latitudeBandEdges[b] <= size && size < latitudeBandEdges[b + 1]) band = b;
    if (band < 0) return;
    const bool north = latitude >= 0.0;
    bool wrapped;
    blockX(longitude, originDetailColumn, wrapped);
    const auto takesLongitude = [&](double v) {
        bool side;
        const double x = blockX(v, originDetailColumn, side);
        return side == wrapped && takesRecordedTiles(x, walk, walk.column);
    };
    const auto takesLatitude = [&](double v) {
        const double a = std::fabs(v);
        if (!(latitudeBandEdges[band] <= a && a < latitudeBandEdges[band + 1]) || (v >= 0.0) != north) return false;
        SPosition q{};
        q.latitude = v;
        double x, z;
        blockCoordinates(q, halfGlobeTileZExact(q), x, z);
        return takesRecordedTiles(z, walk, walk.row);
    };
    if (!takesLongitude(longitude) || !takesLatitude(latitude)) return;  // not the walk taken
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // An empty or outdated memory first, else the oldest.
    SProbeMemory* kept = nullptr;
    for (SProbeMemory& m : probeMemories_)
        if (!kept && m.changes != gGroundGridChanges) kept = &m;
    if (!kept) {
        kept = &probeMemories_[nextProbeMemory_];
        nextProbeMemory_ = (nextProbeMemory_ + 1) % kProbeMemories;
    }
    SProbeMemory& m = *kept;
    m.longitudeLow = lastHolding(orderKey(longitude), orderKey(-kInfinity), takesLongitude);
    m.longitudeHigh = lastHolding(orderKey(longitude), orderKey(kInfinity), takesLongitude);
    m.latitudeLow = lastHolding(orderKey(latitude), orderKey(-kInfinity), takesLatitude);
    m.latitudeHigh = lastHolding(orderKey(latitude), orderKey(kInfinity), takesLatitude);
    m.originColumn = originDetailColumn;
    m.originRow = originDetailRow;
    m.walk = walk;
    m.changes = gGroundGridChanges;
}

double CGlobe::groundAltitudeAt(const SPosition& p, bool loadedOnly) const {
    // Heights the slicer gave a subtile stand over the grid loaded before them.
    if (double assigned = 0; assignedSubtileAltitude(p, assigned)) return assigned;
    int detailRow;
    const double halfTileZ = halfGlobeTileZExact(p, detailRow);
    if (isLoadedHalfTile(halfGlobeTileX(p), detailRow / 32)) {
        double x, z;
        blockCoordinates(p, halfTileZ, x, z);
        const int i = static_cast<int>(x), j = static_cast<int>(z);
        if (i >= 0 && i < 4 && j >= 0 && j < 4)
            if (const CGroundGrid* half = child(i, j); half && half->dimension() > 0)
                return half->altitudeAt(p, (x - i) * half->dimension(), (z - j) * half->dimension());
    }
    if (loadedOnly) return kUnloaded;
    SPosition corner[4];
    int column, row;
    imageCell(p, corner, column, row);
    return cellAltitudeAt(p, corner[0], corner[1], corner[2], corner[3], column, row);
}

SVector CGlobe::groundNormalAt(const SPosition& p) const {
    int detailRow;
    const double halfTileZ = halfGlobeTileZExact(p, detailRow);
    if (isLoadedHalfTile(halfGlobeTileX(p), detailRow / 32)) {
        double x, z;
        blockCoordinates(p, halfTileZ, x, z);
        const int i = static_cast<int>(x), j = static_cast<int>(z);
        if (i >= 0 && i < 4 && j >= 0 && j < 4)
            if (const CGroundGrid* half = child(i, j); half && half->dimension() > 0)
                return half->normalAt(p, (x - i) * half->dimension(), (z - j) * half->dimension());
    }
    SPosition corner[4];
    int column, row;
    imageCell(p, corner, column, row);
    SVector out;
    return cellNormalAt(out, p, corner[0], corner[1], corner[2], corner[3], column, row);
}

bool CGlobe::intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) const {
    SPosition a, b;
    copyPosition(a, from);
    copyPosition(b, to);
    // keepOffPoles leaves a latitude short of both limits as it is: nearly every one is.
    if (!(std::fabs(a.latitude) <= latitudeBandEdges[126])) keepOffPoles(a);
    if (a.longitude.value == b.longitude.value && from.latitude == to.latitude)
        b.latitude = a.latitude;  // kept off the poles alike
    else
        keepOffPoles(b);
    if (a.latitude == b.latitude && a.longitude.value == b.longitude.value) {
        // A vertical probe: one place in the block. Whether it reaches the block's altitudes
        // does not hang on that place, so one passing over all of them is answered first.
        double top = a.altitude, bottom = b.altitude;
        if (n_ <= 0 || !clipAltitudes(minAltitude_, maxAltitude_, top, bottom)) return false;
        // A probe in the tile of an earlier one, the grids unchanged, takes that walk again.
        const bool plain = isPlainVertical(a, b);
        if (plain)
            if (const SProbeMemory* m = rememberedWalk(a)) return replayVerticalWalk(a, b, m->walk, top, bottom, hit);
        double x, z;
        blockCoordinates(a, x, z);
        if (!plain) return walkVertical(a, b, x, z, top, bottom, hit);
        const bool met = walkVertical(a, b, x, z, top, bottom, hit, &lastWalk_);
        rememberWalk(a, lastWalk_);
        return met;
    }
    SVector ga, gb;
    blockCoordinates(a, ga.x, ga.z);
    blockCoordinates(b, gb.x, gb.z);
    // Both ends on the same side of the block's wrap.
    if (gb.x - ga.x > 256.0) gb.x -= 512.0;
    if (ga.x - gb.x > 256.0) ga.x -= 512.0;
    ga.y = a.altitude;
    gb.y = b.altitude;
    return CGroundGrid::intersectSegment(a, b, ga, gb, hit);
}

bool CGlobe::intersectRay(const SPosition& position, const SPolar& offset, SSegmentHit& hit) const {
    SVector v;
    v.setFromPolar(offset);
    return intersectSegment(position, addVector(position, v), hit);
}

bool CGlobe::pickGround(int screenX, int screenY, float distance, SPosition& out) const {
    float point[3];
    CMini3D::screenToWorld(static_cast<float>(screenX), static_cast<float>(screenY), point);
    SVector eye;
    CMini3D::getEyePosition(eye);
    SVector direction{point[0] - eye.x, point[1] - eye.y, point[2] - eye.z};
    direction.setLength(distance < 100.0f ? 100.0 : distance);
    SSegmentHit hit;
    clearSegmentHit(hit);
    if (!intersectSegment(eyePosition, addVector(eyePosition, direction), hit) || !hit.hasHit) return false;
    copyPosition(out, hit.position);
    return true;
}

namespace {

// The super tile holding a detail cell of the loaded block, or null.
CSuperTile* superTileOf(const CGlobe& g, int detailColumn, int detailRow) {
    const int i = ((detailColumn - g.originDetailColumn) / 32) & 511;
    const int j = (detailRow - g.originDetailRow) / 32;
    if (i >= 4 || j >= 4 || detailRow - g.originDetailRow < 0) return nullptr;
    const CGroundGrid* half = g.child(i, j);
    if (!half || half->dimension() != 8) return nullptr;
    CGroundGrid* super = half->child((detailColumn & 31) / 4, (detailRow & 31) / 4);
    if (!super || super->dimension() != 4) return nullptr;
    return static_cast<CSuperTile*>(super);
}

}  // namespace

bool CGlobe::detailTileTextureName(int globeColumn, int globeRow, int cellColumn, int cellRow, StringSB& out) const {
    out = "";
    const CSuperTile* super = superTileOf(*this, globeColumn * 64 + cellColumn, globeRow * 64 + cellRow);
    if (!super) return false;
    const char* name = super->getTextureName(cellColumn & 3, cellRow & 3, 2);
    out = name ? name : "";
    return true;
}

void CGlobe::getCellTextureName(int globeColumn, int globeRow, int cellColumn, int cellRow, StringSB& out) const {
    if (!detailTileTextureName(globeColumn, globeRow, cellColumn, cellRow, out))
        GTFO("Cannot modify terrain that is not loaded!");
}

STriangleList* CGlobe::nearMeshAt(int detailColumn, int detailRow) const {
    CSuperTile* super = superTileOf(*this, detailColumn, detailRow);
    return super ? &super->nearMeshes[4 * (detailColumn & 3) + (detailRow & 3)] : nullptr;
}
