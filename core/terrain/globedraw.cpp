/*
 * Draws one frame of terrain: marks the super tiles in view, then draws the water, the far mesh
 * and the near cells of those marked. CGlobe::draw() drives it, and marking must come first
 * because the passes walk the flags and region that computeVisibleRegion() leaves behind.
 * Positions are feet relative to the eye, x east and z north, taken through the global globe. The
 * passes share CMini3D's render state, so each half-tile pass sets its depth mode and fog before
 * drawing.
 */
#include "core/terrain/globedraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/matrix.h"
#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/terrainmesh.h"
#include "core/terrain/terrainworld.h"
#include "engine/mini3d.h"
#include "engine/texturergb.h"

SGlobeFrame globeFrame;
int waterFrame = 0;
float waterTimer = 0.0f;
int terrainTrianglesDrawn = 0;

namespace {

constexpr int kZTest = 64;
constexpr int kZTestWrite = 192;

STextureRef& namedTexture(STextureRef& ref, const char* name) {
    if (!ref.name[0]) std::snprintf(ref.name, sizeof ref.name, "%s", name);
    return ref;
}

STextureRef& whiteTexture() {
    static STextureRef white;
    return namedTexture(white, "white.raw");
}

// Masking with 31 keeps the index inside the array: frame 5 gives WATERX05.RAW and frame 33 wraps
// to WATERX01.RAW.
STextureRef& waterTexture(int frame) {
    static STextureRef water[32];
    char name[32];
    std::snprintf(name, sizeof name, "WATERX%02d.RAW", frame & 31);
    return namedTexture(water[frame & 31], name);
}

std::uint32_t fogColour() {
    const std::uint8_t* c = globeFrame.fogColor;
    return 0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

void countAndDraw(STriangleList& mesh) {
    mesh.draw();
    terrainTrianglesDrawn += mesh.triangleCount;
}

SVector vertexFromEye(const CGroundGrid& grid, int c, int r, double altitude) {
    SPosition p;
    grid.getVertexPosition(c, r, p);
    p.altitude = altitude;
    return globe ? globe->eyeRelative(p) : SVector{};
}

int globeClipCodeOf(const SVector& d) {
    const float p[3] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    return CMini3D::clipCodes(p);
}

// East and north are exclusive for tiles but inclusive for vertices, because tiles w..e-1 are
// bounded by vertices w..e. One tile at (2, 3) sets one tile flag and four vertex flags.
void flagRegion(CHalfGlobeTile& tile, int w, int s, int e, int n) {
    for (int c = w; c < e; ++c)
        for (int r = s; r < n; ++r) tile.tileFlags(c, r) = 1;
    for (int c = w; c <= e; ++c)
        for (int r = s; r <= n; ++r) tile.vertexFlags(c, r) = 1;
    tile.marked = true;
}

// Super tiles w..e-1, s..n-1 (vertices w..e, s..n) against the view and the square.
void cullRegion(CHalfGlobeTile& tile, int w, int s, int e, int n, double x0, double z0, double x1, double z1) {
    if (e <= w || n <= s) return;
    const double low = tile.minAltitude(), high = tile.maxAltitude();
    // shared keeps only the clip bits common to all eight corners of the box, any gathers each bit
    // seen. A shared bit means the whole box lies beyond one clip limit and is dropped; no bit at
    // all, with the corners inside the square, lets the region be flagged without splitting
    // further.
    int shared = ~0, any = 0;
    bool inside = true;
    const int cs[4] = {w, e, e, w}, rs[4] = {s, s, n, n};
    for (int k = 0; k < 4; ++k)
        for (const double altitude : {low, high}) {
            const SVector d = vertexFromEye(tile, cs[k], rs[k], altitude);
            const int code = globeClipCodeOf(d);
            shared &= code;
            any |= code;
            if (d.x < x0 || d.x > x1 || d.z < z0 || d.z > z1) inside = false;
        }
    if (shared != 0) return;
    if (any == 0 && inside) return flagRegion(tile, w, s, e, n);
    // A single super tile cannot be split, so one that straddles a clip limit is flagged whole;
    // dropping it would leave a hole at the edge of the picture.
    if (e - w == 1 && n - s == 1) return flagRegion(tile, w, s, e, n);
    // A side of one tile puts the midpoint at the far edge, which makes the other half empty, and
    // empty regions return at once: 0..8 splits at 4, while 2..3 splits into 2..3 and nothing.
    const int mc = e - w > 1 ? (w + e) / 2 : e, mr = n - s > 1 ? (s + n) / 2 : n;
    cullRegion(tile, w, s, mc, mr, x0, z0, x1, z1);
    cullRegion(tile, mc, s, e, mr, x0, z0, x1, z1);
    cullRegion(tile, w, mr, mc, n, x0, z0, x1, z1);
    cullRegion(tile, mc, mr, e, n, x0, z0, x1, z1);
}

// The flagged super tiles of a region (east and north exclusive) within the marked one.
template <typename F>
void forFlagged(CHalfGlobeTile& tile, int w, int s, int e, int n, F&& f) {
    const CTileRegion& m = tile.markedRegion;
    w = std::max(w, m.west);
    s = std::max(s, m.south);
    e = std::min(e, m.east);
    n = std::min(n, m.north);
    for (int r = s; r < n; ++r)
        for (int c = w; c < e; ++c)
            if (tile.tileFlags(c, r))
                if (CSuperTile* st = tile.superTile(c, r)) f(*st, c, r);
}

}  // namespace

// Starts from cleared flags, so the result describes only this call. The half tile's four
// sea-level corners are first tested against the square, which spares distant tiles the recursive
// split in cullRegion().
void computeVisibleRegion(CHalfGlobeTile& tile, double x0, double z0, double x1, double z1) {
    const int n = tile.dimension();
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) tile.tileFlags(c, r) = 0;
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r <= n; ++r) tile.vertexFlags(c, r) = 0;
    tile.marked = false;
    tile.markedRegion = CTileRegion();
    if (n <= 0) return;
    double ex0 = 1e30, ez0 = 1e30, ex1 = -1e30, ez1 = -1e30;
    for (const int c : {0, n})
        for (const int r : {0, n}) {
            const SVector d = vertexFromEye(tile, c, r, 0.0);
            ex0 = std::min(ex0, d.x);
            ex1 = std::max(ex1, d.x);
            ez0 = std::min(ez0, d.z);
            ez1 = std::max(ez1, d.z);
        }
    if (ex1 < x0 || ex0 > x1 || ez1 < z0 || ez0 > z1) return;
    cullRegion(tile, 0, 0, n, n, x0, z0, x1, z1);
    // The bounds start inverted, so with no flagged tile e stays 0 and the half tile ends up
    // unmarked. Flagged tiles (2, 3) and (4, 5) give west 2, south 3, east 5, north 6, one past
    // the last tile.
    int w = n, s = n, e = 0, nn = 0;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            if (tile.tileFlags(c, r)) {
                w = std::min(w, c);
                s = std::min(s, r);
                e = std::max(e, c + 1);
                nn = std::max(nn, r + 1);
            }
    if (e > w) tile.markedRegion.set(w, s, e, nn);
    tile.marked = e > w;
}

void drawWater(CSuperTile& tile, bool isEyeSuperTile) {
    // Comes before the cell meshes are fetched. draw() runs the water pass ahead of the far and
    // near passes, which do not make this call themselves.
    tile.rebuildIfChanged();
    const int eyeColumn = globe ? globe->eyeDetailColumn & 3 : -1, eyeRow = globe ? globe->eyeDetailRow & 3 : -1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (tile.tileTextureKind(c, r) == 1) continue;
            STriangleList* mesh = tile.cellMesh(c, r, globeFrame.frameSeconds);
            if (!mesh || !prepareWaterVertices(*mesh)) continue;
            const bool eyeCell = isEyeSuperTile && c == eyeColumn && r == eyeRow;
            // The cell under the eye gets the writing depth mode, which is undone at once because
            // the other cells rely on the kZTest set once per half tile.
            if (eyeCell) CMini3D::setZBufferMode(kZTestWrite);
            countAndDraw(*mesh);
            if (eyeCell) CMini3D::setZBufferMode(kZTest);
        }
}

void drawFar(CSuperTile& tile) {
    STriangleList& mesh = tile.updateFarMesh(globeFrame.frameSeconds);
    if (prepareFarVertices(mesh)) countAndDraw(mesh);
}

// A cell can be drawn up to three times from one mesh: base layer, high detail and night lights.
// The vertices are prepared anew before each layer, and a layer whose prepare call returns false
// is skipped without stopping the others.
void drawNear(CSuperTile& tile) {
    const bool night = globeFrame.dayPhase != 1 && enableNightLights;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (tile.tileTextureKind(c, r) == 0) continue;
            STriangleList* mesh = tile.cellMesh(c, r, globeFrame.frameSeconds);
            if (!mesh) continue;
            std::uint8_t& scenery = tile.tileExtra(c, r);
            if (prepareNearVertices(*mesh)) {
                tile.prepareTileTexture(c, r, 128, 2);
                countAndDraw(*mesh);
                scenery = 1;
            } else {
                scenery = 0;
            }
            if (globe && globe->highDetailFadeStart > 0 && prepareHighDetailVertices(*mesh)) {
                tile.prepareTileTexture(c, r, 256, 2);
                countAndDraw(*mesh);
            }
            // The texture is asked for last, only for cells with night vertices. Blending and fog
            // change just around the draw, since the next cell's base layer expects the normal
            // state.
            if (night && prepareNightVertices(*mesh) && tile.prepareTileTexture(c, r, 128, 1)) {
                setMini3DDestBlend(1);
                CMini3D::disableFog();
                countAndDraw(*mesh);
                CMini3D::enableFog();
                setMini3DDestBlend(0);
            }
        }
}

void drawWater(CHalfGlobeTile& tile, bool isEyeTile) {
    if (!tile.marked) return;
    int eyeColumn = -1, eyeRow = -1;
    if (isEyeTile && globe) {
        // The low five bits are the detail column within the half tile, and four columns make a
        // super tile: column 77 gives 13, hence super tile 3, in which drawWater(CSuperTile&) then
        // picks cell 1.
        eyeColumn = (globe->eyeDetailColumn & 31) / 4;
        eyeRow = (globe->eyeDetailRow & 31) / 4;
    }
    CMini3D::setZBufferMode(kZTest);
    CMini3D::enableFog();
    CMini3D::useTexture(waterTexture(animateWater ? waterFrame : 0), 0);
    forFlagged(tile, 0, 0, tile.dimension(), tile.dimension(),
               [&](CSuperTile& st, int c, int r) { drawWater(st, c == eyeColumn && r == eyeRow); });
    CMini3D::disableBlending();
}

void drawFar(CHalfGlobeTile& tile) {
    if (!tile.marked) return;
    CMini3D::setZBufferMode(kZTestWrite);
    CMini3D::enableFog();
    CMini3D::enableBlending();
    // The full texture file by its list entry; else the composed one, made on first use.
    if (tile.gridTextureIndex >= 0) {
        tile.textureList.useTexture(tile.gridTextureIndex);
    } else if (!tile.fullTexture.name[0]) {
        CMini3D::useTexture(whiteTexture(), 0);
    } else if (CMini3D::isTextureLoaded(tile.fullTexture)) {
        CMini3D::useTexture(tile.fullTexture, 0);
    } else {
        CTextureRGB composed;
        tile.composeTexture(composed);
        CMini3D::updateTextureImageBGRA(tile.fullTexture, composed.pixels32, composed.width, composed.height);
    }
    forFlagged(tile, 0, 0, tile.dimension(), tile.dimension(), [](CSuperTile& st, int, int) { drawFar(st); });
}

void drawNear(CHalfGlobeTile& tile, int west, int south, int east, int north) {
    if (!tile.marked) return;
    CMini3D::setZBufferMode(kZTestWrite);
    CMini3D::enableFog();
    CMini3D::enableBlending();
    forFlagged(tile, west, south, east, north, [](CSuperTile& st, int, int) { drawNear(st); });
}

void CGlobe::markVisibleCells() {
    const int n = dimension();
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) tileFlags(c, r) = 0;
    for (int c = 0; c <= n; ++c)
        for (int r = 0; r <= n; ++r) vertexFlags(c, r) = 0;
    // Visibility counts in miles of 5,280 ft: 20 makes a square reaching 105,600 ft from the eye
    // each way.
    const double half = maxUserVisibility * 5280.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto* tile = static_cast<CHalfGlobeTile*>(child(i, j));
            if (!tile) continue;
            computeVisibleRegion(*tile, eyeVector.x - half, eyeVector.z - half, eyeVector.x + half, eyeVector.z + half);
            if (!tile->marked) continue;
            tileFlags(i, j) = 1;
            vertexFlags(i, j) = vertexFlags(i + 1, j) = vertexFlags(i, j + 1) = vertexFlags(i + 1, j + 1) = 1;
        }
}

void CGlobe::draw() {
    terrainTrianglesDrawn = 0;
    CMini3D::setAmbientLight(globeFrame.terrainLight);
    CMini3D::setDepthRange(0.5f, 1000000.0f);
    sortDisplayList();
    CMini3D::translateTo(0.0, 0.0, 0.0);
    // The eye vector is read with the model origin at zero, and markVisibleCells() centres its
    // square on it, so these steps must keep their order.
    CMini3D::getTranslation(eyeVector);
    markVisibleCells();
    if (animateWater) {
        // The timer restarts from zero instead of keeping the remainder, and a draw advances one
        // frame at most: at 0.1 s per draw the water moves every second draw, at 0.2 s every draw.
        waterTimer += globeFrame.frameSeconds;
        if (waterTimer > 0.125f) {
            waterFrame = (waterFrame + 1) & 31;
            waterTimer = 0.0f;
        }
    }
    applyDetailSettings();
    drawHorizonSkirt();
    const int eyeI = ((eyeDetailColumn - originDetailColumn) / 32) & 511;
    const int eyeJ = (eyeDetailRow - originDetailRow) / 32;
    for (int j = 0; j < dimension(); ++j)
        for (int i = 0; i < dimension(); ++i) {
            auto* tile = static_cast<CHalfGlobeTile*>(child(i, j));
            if (!tile || !tileFlags(i, j)) continue;
            const int w = ((eyeDetailColumn - nearRadius - tile->originDetailColumn) & 16383) / 4;
            const int e = ((eyeDetailColumn + nearRadius - tile->originDetailColumn) & 16383) / 4 + 1;
            const int s = (eyeDetailRow - nearRadius - tile->originDetailRow) / 4;
            const int n = (eyeDetailRow + nearRadius - tile->originDetailRow) / 4 + 1;
            drawWater(*tile, i == eyeI && j == eyeJ);
            drawFar(*tile);
            const CTileRegion near = CTileRegion::intersect(CTileRegion(w, s, e, n), CTileRegion(0, 0, 8, 8));
            if (w < e && !near.isEmpty()) drawNear(*tile, near.west, near.south, near.east, near.north);
        }
    // Objects have their own light level, so it is switched only after the last terrain tile.
    CMini3D::setAmbientLight(globeFrame.objectLight);
    drawDisplayList();
    if (globeFrame.sceneryEditorActive) terrainWorld().drawSceneryEditor();
}

// Draws four sloping sides in the fog colour from the corners of the visible square out toward the
// horizon. The outer vertices lie 1,056,000 ft (200 miles) farther along both axes at y 0, which
// is the eye's own height.
void CGlobe::drawHorizonSkirt() {
    const SVector sw =
        eyeRelative(detailVertexPosition(eyeDetailColumn - visibleRadius, eyeDetailRow - visibleRadius, false));
    const SVector nw =
        eyeRelative(detailVertexPosition(eyeDetailColumn - visibleRadius, eyeDetailRow + visibleRadius, false));
    const SVector ne =
        eyeRelative(detailVertexPosition(eyeDetailColumn + visibleRadius, eyeDetailRow + visibleRadius, false));
    const SVector se =
        eyeRelative(detailVertexPosition(eyeDetailColumn + visibleRadius, eyeDetailRow - visibleRadius, false));
    constexpr double far = 1056000.0;
    const struct {
        const SVector& corner;
        double dx, dz;
    } corners[4] = {{sw, -far, -far}, {nw, -far, far}, {ne, far, far}, {se, far, -far}};
    SLitVertex v[8];
    const std::uint32_t colour = fogColour();
    for (int k = 0; k < 4; ++k) {
        const SVector& c = corners[k].corner;
        v[2 * k] = SLitVertex{
            static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z), 0, colour, 0, 0.5f, 0.5f};
        v[2 * k + 1] = SLitVertex{static_cast<float>(c.x + corners[k].dx),
                                  0.0f,
                                  static_cast<float>(c.z + corners[k].dz),
                                  0,
                                  colour,
                                  0,
                                  0.5f,
                                  0.5f};
    }
    // Two triangles per side; the last two join the south-east pair 6, 7 to the south-west pair 0,
    // 1 and close the ring.
    static const std::uint16_t triangles[24] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 6, 5, 7, 6, 7, 1, 0, 6, 1};
    CMini3D::useTexture(whiteTexture(), 0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::disableBlending();
    CMini3D::drawPolyListD3DL(v, 8, triangles, 8);
    CMini3D::setZBufferMode(kZTestWrite);
}

void CGlobe::drawGroundPlane() {
    constexpr double half = 475200.0;
    const double rim = std::max(528000.0, 2.0 * drawDistance);
    // The plane sinks with the eye's height: 2,000 ft and a draw distance of 50,000 ft give
    // -(2,000 x 475,200 / 50,000) = -19,008 ft. A draw distance of zero is caught here because it
    // is the divisor.
    const double sink = drawDistance > 0 ? -(eyePosition.altitude * half / drawDistance) : 0.0;
    const float y = static_cast<float>(std::min(static_cast<double>(minAltitude_), sink));
    const std::uint32_t colour = fogColour();
    // 0..3 the square (south-west, south-east, north-west, north-east), 4..7 the rim likewise.
    SLitVertex v[8];
    const double sides[2] = {half, rim};
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k chooses east over west and bit 1 north over south, so k = 2 is the
            // north-west corner. The texture coordinates mirror about 0.5 the same way, 0.3
            // against 0.7 on the square.
            const double x = (k & 1 ? 1 : -1) * sides[ring], z = (k & 2 ? 1 : -1) * sides[ring];
            const float t = ring ? 0.1f : 0.3f;
            v[4 * ring + k] =
                SLitVertex{static_cast<float>(x), y, static_cast<float>(z), 0, colour, 0, k & 1 ? 1.0f - t : t,
                           k & 2 ? 1.0f - t : t};
        }
    // The triangles fill only the band between square and rim, two per side; the square itself
    // stays open.
    static const std::uint16_t triangles[24] = {4, 6, 2, 4, 2, 0, 4, 0, 1, 4, 1, 5, 7, 5, 1, 7, 1, 3, 7, 3, 2, 7, 2, 6};
    SPosition under = eyePosition;
    under.altitude = 0.0;
    // The origin moves to sea level straight below the eye, so y counts from sea level and the
    // ring travels with the eye.
    const SVector origin = eyeRelative(under);
    CMini3D::translateTo(origin.x, origin.y, origin.z);
    CMini3D::useTexture(whiteTexture(), 0);
    CMini3D::drawPolyListD3DL(v, 8, triangles, 8);
    // Once more turned a quarter round with back faces culled.
    pushMini3DMatrix(0.0, 1.5707963267948966, 0.0, 0.0, 0.0, 0.0);
    setMini3DCulling(1);
    CMini3D::drawPolyListD3DL(v, 8, triangles, 8);
    setMini3DCulling(0);
    popMini3DMatrix();
    CMini3D::translateTo(0.0, 0.0, 0.0);
}
