// The globe's ground queries: altitude and normal under a point (the loaded block's grids,
// else the world altitude image), segments and rays against the loaded terrain, the ground
// under a screen point, and the cells the editor and the shadows reach.
#include <cmath>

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

void CGlobe::blockCoordinates(const SPosition& p, double halfTileZ, double& x, double& z) const {
    x = p.longitude.value / 1296000.0 * 512.0 - originDetailColumn / 32;
    if (x < 0.0) x += 512.0;
    z = halfTileZ - originDetailRow / 32;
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
    keepOffPoles(a);
    if (a.longitude.value == b.longitude.value && from.latitude == to.latitude)
        b.latitude = a.latitude;  // kept off the poles alike
    else
        keepOffPoles(b);
    if (a.latitude == b.latitude && a.longitude.value == b.longitude.value) {
        // A vertical probe: one place in the block. Whether it reaches the block's altitudes
        // does not hang on that place, so one passing over all of them is answered first.
        double top = a.altitude, bottom = b.altitude;
        if (n_ <= 0 || !clipAltitudes(top, bottom)) return false;
        double x, z;
        blockCoordinates(a, x, z);
        return walkVertical(a, b, x, z, top, bottom, hit);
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
