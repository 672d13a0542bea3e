#include "core/terrain/globe.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/units_distance.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/halftile.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/tiledata.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"
#include "support/stringsb.h"

CGlobe* globe = nullptr;
CMask blendMasks[3];
int highDetailRadius = 3;
int medDetailRadius = 10;
float maxUserVisibility = 60.0f;
int animateWater = 1;
int enableNightLights = 1;

namespace {


inline int truncateToInt(double v) { return static_cast<int>(v); }
inline int signed9(int v) { return ((v & 511) ^ 256) - 256; }

}  // namespace

CGlobe::CGlobe() {
    buildLatitudeBands();
    clearGroundTextureAtlas();
    setDimension(4);
    desiredMinPossibleVisibility = 100.0f;
    eyePosition = makePosition(118500.0, 946656.0, 8000.0);
    eyeDetailColumn = detailTileX(eyePosition);
    eyeDetailRow = detailTileZ(eyePosition);
    eyeHalfColumn = eyeDetailColumn / 32;
    eyeHalfRow = eyeDetailRow / 32;
    originDetailColumn = (((eyeDetailColumn - detailRadius) >> 5) & 511) * 32;
    originDetailRow = (((eyeDetailRow - detailRadius) >> 5) & 511) * 32;
    openTileTypeImage();
    altitudeImageCache.openDatabase();
    // A missing mask leaves its layer without runs: the ground types are not blended.
    static const char* const masks[3] = {"blendsid.msk", "blendcnr.msk", "blendtop.msk"};
    for (int i = 0; i < 3; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "system\\globe\\%s", masks[i]);
        if (getFileSize("system\\globe", masks[i]) != -1) blendMasks[i].Load(path);
    }
    flags_ = 0x1D;
    applyDetailSettings();
    nearRadius = 8;
    setVisibleRange(316800.0f);
}

CGlobe::~CGlobe() {
    for (SLoadedTileRecord& r : current)
        if (r.column >= 0 && currentSceneryManager) currentSceneryManager->unloadTile(r.column, r.row);
    clear();
    // The image the globe opened goes with it: a later globe, or a tile composed without
    // one, must not read another folder's types.
    tileTypeImage.close();
}

CGroundGrid* CGlobe::newGrid() { return new CHalfGlobeTile; }

void CGlobe::applyDetailSettings() {
    highDetailFadeStart = highDetailRadius * 5280.0f;
    highDetailFadeEnd = (highDetailRadius + 1) * 5280.0f;
    mediumDetailFadeStart = medDetailRadius * 5280.0f;
    mediumDetailFadeEnd = (medDetailRadius + 2) * 5280.0f;
    nearRadius = medDetailRadius + 2;
}

float CGlobe::eyeCellSize() const {
    const int row = globeTileZ(eyePosition);
    const int band = row >= 128 ? row - 128 : 128 - row;
    return static_cast<float>(bandTileHeights[band] / 64.0);
}

void CGlobe::setViewPosition(const SPosition& position) {
    SViewPoint::setEye(position);
    copyPosition(eyePosition, position);
    eyeDetailColumn = detailTileX(eyePosition);
    eyeDetailRow = detailTileZ(eyePosition);
    eyeHalfColumn = eyeDetailColumn / 32;
    eyeHalfRow = eyeDetailRow / 32;
    const float cell = eyeCellSize();
    visibleRadiusMin = truncateToInt(desiredMinPossibleVisibility / cell);
    if (visibleRadiusMin < 1) visibleRadiusMin = 1;
    visibleRadiusMax = truncateToInt(desiredMaxPossibleVisibility / cell);
    if (visibleRadiusMax > 63) visibleRadiusMax = 63;
    setVisibleRange(visibility);
}

void CGlobe::setVisibleRange(float requested) {
    const float cap = maxUserVisibility * 5280.0f;
    visibility = requested < cap ? requested : cap;
    drawDistance = visibility < 2640.0f ? 2640.0f : requested;
    const float cell = eyeCellSize();
    visibleRadius = truncateToInt(visibility / cell);
    if (visibleRadius >= visibleRadiusMax) {
        visibleRadius = visibleRadiusMax;
        drawDistance = cell * visibleRadiusMax;
    }
    if (visibleRadius >= visibleRadiusMin) {
        fogEnd = cell * visibleRadius;
        fogStart = 0.1f * fogEnd;
    } else {
        visibleRadius = visibleRadiusMin;
        fogStart = 0.0f;
        fogEnd = visibility < 100.0f ? 100.0f : visibility;
    }
    detailRadius = visibleRadius + 1;
    if (detailRadius > detailRadiusMax) detailRadius = detailRadiusMax;
    if (detailRadius < detailRadiusMin) detailRadius = detailRadiusMin;
    originDetailColumn = (((eyeDetailColumn - detailRadius) >> 5) & 511) * 32;
    originDetailRow = (((eyeDetailRow - detailRadius) >> 5) & 511) * 32;
    if (currentSceneryManager) currentSceneryManager->UpdateSceneryPods(eyePosition);
    refresh();
}

int CGlobe::refresh() {
    if (!(flags_ & 32)) return 0;
    SLoadedTileRecord wanted[16];
    auto place = [](int v) { return v < 0 ? 0 : v > 3 ? 3 : v; };
    const int i0 = place(((eyeDetailColumn - detailRadius - originDetailColumn) & 16383) / 32);
    const int i1 = place(((eyeDetailColumn + detailRadius - originDetailColumn) & 16383) / 32);
    const int j0 = place((eyeDetailRow - detailRadius - originDetailRow) / 32);
    const int j1 = place((eyeDetailRow + detailRadius - originDetailRow) / 32);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            wanted[i * 4 + j].column = (originDetailColumn / 32 + i) & 511;
            wanted[i * 4 + j].row = originDetailRow / 32 + j;
        }
    auto findIn = [](const SLoadedTileRecord* table, int column, int row) {
        for (int k = 0; k < 16; ++k)
            if (table[k].column == column && table[k].row == row && column >= 0) return k;
        return -1;
    };
    const int dx = signed9(wanted[0].column - current[0].column);
    const int dy = signed9(wanted[0].row - current[0].row);
    lastEvicted = lastMoved = lastLoaded = 0;
    bool changed = false;
    for (int k = 0; k < 16; ++k) {
        SLoadedTileRecord& r = current[k];
        if (r.column < 0 || findIn(wanted, r.column, r.row) >= 0) continue;
        delete child(k / 4, k % 4);
        setChild(k / 4, k % 4, nullptr);
        if (currentSceneryManager) currentSceneryManager->unloadTile(r.column, r.row);
        r = SLoadedTileRecord{-1, -1, 3};
        ++lastEvicted;
        changed = true;
    }
    // Kept tiles move to their new places, visited against the shift so none is overwritten.
    CGroundGrid* placed[16] = {};
    for (int k = 0; k < 16; ++k) placed[k] = child(k / 4, k % 4);
    CGroundGrid* moved[16] = {};
    for (int a = 0; a < 4; ++a) {
        const int i = dx < 0 ? 3 - a : a;
        for (int b = 0; b < 4; ++b) {
            const int j = dy < 0 ? 3 - b : b;
            const int k = i * 4 + j;
            const int from = findIn(current, wanted[k].column, wanted[k].row);
            if (from < 0) continue;
            moved[k] = placed[from];
            if (from != k) {
                ++lastMoved;
                changed = true;
            }
        }
    }
    for (int k = 0; k < 16; ++k) {
        setChild(k / 4, k % 4, moved[k]);
        if (auto* t = static_cast<CHalfGlobeTile*>(moved[k])) {
            t->originDetailColumn = t->halfColumn * 32;
            t->originDetailRow = t->halfRow * 32;
        }
    }
    int pending = 0;
    for (int k = 0; k < 16; ++k)
        if (wanted[k].column >= 0 && findIn(current, wanted[k].column, wanted[k].row) < 0) ++pending;
    if (pending && currentSceneryManager) currentSceneryManager->setPendingTileCount(pending);
    int kinds[16];
    bool fresh[16] = {};
    for (int k = 0; k < 16; ++k) {
        if (wanted[k].column < 0 || findIn(current, wanted[k].column, wanted[k].row) >= 0) continue;
        CHalfGlobeTile* tile = CHalfGlobeTile::Load(k / 4, k % 4, wanted[k].column, wanted[k].row, kinds[k]);
        if (!tile) continue;
        setChild(k / 4, k % 4, tile);
        tile->parentGrid = this;
        fresh[k] = true;
        ++lastLoaded;
        changed = true;
    }
    for (int k = 0; k < 16; ++k) current[k] = wanted[k];
    stitchChangedEdges();
    if (changed) {
        for (int k = 0; k < 16; ++k) {
            if (!fresh[k] || kinds[k] == 0 || !currentSceneryManager) continue;
            char folder[32];
            globeTileFolder(current[k].column / 2, current[k].row / 2, folder);
            currentSceneryManager->loadTileFolder(folder, current[k].column, current[k].row);
        }
    }
    previousEyeHalfColumn = eyeHalfColumn;
    previousEyeHalfRow = eyeHalfRow;
    if (changed) {
        // The block's own vertices lie on the half-tile corners, rows on the band edges.
        const int c0 = current[0].column >= 0 ? current[0].column : originDetailColumn / 32;
        const int r0 = current[0].row >= 0 ? current[0].row : originDetailRow / 32;
        placeVertices(halfGlobeTileCorner(c0, r0), halfGlobeTileCorner(c0 + 4, r0 + 4));
        for (int r = 0; r <= 4; ++r)
            for (int c = 0; c <= 4; ++c)
                vertexPositions_[vertexIndex(c, r)].latitude = detailRowLatitude((r0 + r) * 32);
        noteGroundGridChange();
        updateAltitudeRange();
        terrainWorld().loadNavigationArea(eyePosition);
        for (int k = 0; k < 16; ++k) {
            if (!fresh[k] || kinds[k] != 0 || !currentSceneryManager) continue;
            if (flags_ & 1) {
                char folder[32];
                globeTileFolder(current[k].column / 2, current[k].row / 2, folder);
                currentSceneryManager->loadTileFolder(folder, current[k].column, current[k].row);
            }
            if (flags_ & 16) currentSceneryManager->addTileNavigationScenery(current[k].column, current[k].row);
        }
        terrainWorld().resetObjectRegistry();
    }
    return lastLoaded;
}

void CGlobe::updateAltitudeRange() {
    float lo = 100000.0f, hi = -100000.0f;
    for (int k = 0; k < 16; ++k) {
        CGroundGrid* t = child(k / 4, k % 4);
        if (!t) continue;
        if (t->minAltitude() < lo) lo = t->minAltitude();
        if (t->maxAltitude() > hi) hi = t->maxAltitude();
    }
    setAltitudeRange(lo, hi);
}

CGroundGrid* CGlobe::cellAt(int dc, int dr) const {
    const int i = ((dc - originDetailColumn) & 16383) / 32;
    const int d = dr - originDetailRow;
    if (i >= 4 || d < 0 || d / 32 >= 4) return nullptr;
    CGroundGrid* half = child(i, d / 32);
    if (!half || half->dimension() != 8) return nullptr;
    CGroundGrid* super = half->child((dc & 31) / 4, (dr & 31) / 4);
    if (!super || super->dimension() != 4) return nullptr;
    return super->child(dc & 3, dr & 3);
}

bool CGlobe::isLoadedHalfTile(int column, int row) const {
    // The ground queries of a frame ask about the same tile: the last answer holds while the
    // records are as they were.
    if (answerKept_ && column == askedColumn_ && row == askedRow_ &&
        std::memcmp(current, askedRecords_, sizeof current) == 0)
        return keptAnswer_;
    bool loaded = false;
    for (const SLoadedTileRecord& r : current)
        if (r.column >= 0 && r.column == column && r.row == row) {
            loaded = true;
            break;
        }
    answerKept_ = true;
    askedColumn_ = column;
    askedRow_ = row;
    std::memcpy(askedRecords_, current, sizeof current);
    keptAnswer_ = loaded;
    return loaded;
}

bool CGlobe::toggleFlags(unsigned mask) {
    const bool wasClear = (flags_ & mask) == 0;
    flags_ ^= mask;
    return wasClear;
}

unsigned CGlobe::clearFlags(unsigned mask) {
    if ((flags_ & mask) == mask) flags_ &= ~mask;
    return flags_;
}

// Only the latitude of the moved point matters: addVector's latitude step, without its
// longitude work.
bool CGlobe::clampNorth(const SPosition& p) const {
    return p.latitude + 1.2 * drawDistance * 3600.0 * LATITUDE_DEGREES_PER_FOOT > latitudeBandEdges[127];
}

bool CGlobe::clampSouth(const SPosition& p) const {
    return p.latitude + -1.2 * drawDistance * 3600.0 * LATITUDE_DEGREES_PER_FOOT < -latitudeBandEdges[127];
}

bool CGlobe::keepOffPoles(SPosition& p) const {
    // Only ever toward the equator: a position already short of the limit stays. The
    // latitude is asked first: nearly every position is far from both limits.
    if (p.latitude > latitudeBandEdges[126] && clampNorth(p)) {
        p.latitude = latitudeBandEdges[126];
        return true;
    }
    if (p.latitude < -latitudeBandEdges[126] && clampSouth(p)) {
        p.latitude = -latitudeBandEdges[126];
        return true;
    }
    return false;
}

void CGlobe::cacheSceneryTextures() {
    for (int k = 0; k < 16; ++k) {
        auto* t = static_cast<CHalfGlobeTile*>(child(k / 4, k % 4));
        if (!t) continue;
        CTileRegion region;
        region.set((((eyeDetailColumn - nearRadius - t->originDetailColumn) & 16383) + 0) / 4,
                   (eyeDetailRow - nearRadius - t->originDetailRow) / 4,
                   (((eyeDetailColumn + nearRadius - t->originDetailColumn) & 16383)) / 4,
                   (eyeDetailRow + nearRadius - t->originDetailRow) / 4);
        const CTileRegion inside = CTileRegion::intersect(region, CTileRegion(0, 0, 8, 8));
        if (!inside.isEmpty()) t->preloadTextures(inside.west, inside.south, inside.east, inside.north);
    }
}

bool CGlobe::stitchChangedEdges() {
    // A stitch reads edges another stitch of the same pass may store after: it runs again
    // until a pass stores nothing new, then only after the grids change.
    if (gGroundGridChanges == stitchedAt_) return false;
    stitchedAt_ = gGroundGridChanges;
    stitchEdges();
    return true;
}

void CGlobe::stitchEdges() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            CGroundGrid* t = child(i, j);
            if (!t || t->dimension() != 8) continue;
            CGroundGrid* east = i < 3 ? child(i + 1, j) : nullptr;
            CGroundGrid* north = j < 3 ? child(i, j + 1) : nullptr;
            for (int s = 0; s < 8; ++s) {
                if (east && east->dimension() == 8) {
                    CGroundGrid* a = t->child(7, s);
                    CGroundGrid* b = east->child(0, s);
                    if (a && b)
                        for (int v = 0; v <= 4; ++v)
                            a->storeVertexAltitude(4, v, static_cast<float>(b->vertexAltitude(0, v)));
                }
                if (north && north->dimension() == 8) {
                    CGroundGrid* a = t->child(s, 7);
                    CGroundGrid* b = north->child(s, 0);
                    if (a && b)
                        for (int v = 0; v <= 4; ++v)
                            a->storeVertexAltitude(v, 4, static_cast<float>(b->vertexAltitude(v, 0)));
                }
            }
        }
}

bool CGlobe::writeTrnFiles() {
    bool allWritten = true;
    for (int k = 0; k < 16; ++k) {
        auto* t = static_cast<CHalfGlobeTile*>(child(k / 4, k % 4));
        if (!t) continue;
        char folder[32];
        t->folderName(folder);
        char name[16];
        std::snprintf(name, sizeof name, "g%d%d.trn", t->halfColumn & 1, t->halfRow & 1);
        // Replaced whole: a tile file cut short would load as a broken tile.
        CReplacingFileStream stream(folder, name, "w", "none", 1, CStream::kTextMode);
        if (!stream.isOpen()) {
            allWritten = false;
            continue;
        }
        t->writeTo(stream, nullptr, nullptr);
        allWritten = stream.commit() && allWritten;
        t->setTextureInset();
    }
    return allWritten;
}


void CGlobe::addDependencies(StringList& files) {
    files.append(new StringSB("test64.raw"));
    files.append(new StringSB("data\\gentiles.txt"));
}

SPosition CGlobe::globeTileCorner(int column, int row) {
    return makePosition(globeRowSouthLatitude(row & 255), (column & 255) * 1296000.0 / 256, 0);
}

SPosition CGlobe::halfGlobeTileCorner(int column, int row) {
    const int g = (row >> 1) & 255;
    const double south = globeRowSouthLatitude(g);
    const double lat = south + (row & 1) * 0.5 * (globeRowSouthLatitude(g + 1) - south);
    return makePosition(lat, (column & 511) * 32 * 1296000.0 / 16384, 0);
}

SPosition CGlobe::detailCorner(int column, int row) {
    return makePosition(detailRowLatitude(row), (column & 16383) * 1296000.0 / 16384, 0);
}

SPosition CGlobe::detailVertexPosition(int column, int row, bool withAltitude) const {
    SPosition p = detailCorner(column, row);
    if (!withAltitude) return p;
    const int i = ((column - originDetailColumn) & 16383) / 32;
    const int d = row - originDetailRow;
    if (i >= 4 || d < 0 || d / 32 >= 4) return p;
    CGroundGrid* half = child(i, d / 32);
    if (!half || half->dimension() != 8) return p;
    CGroundGrid* super = half->child((column & 31) / 4, (row & 31) / 4);
    if (super && super->dimension() == 4) p.altitude = super->vertexAltitude(column & 3, row & 3);
    return p;
}

double groundAltitudeAt(const SPosition& position) { return globe ? globe->groundAltitudeAt(position) : 0.0; }

void globeSetViewPosition(const SPosition& position) {
    if (globe) globe->setViewPosition(position);
}
void globeGetEyePosition(SPosition& out) {
    if (globe) copyPosition(out, globe->eyePosition);
}
float globeVisibility() { return globe ? globe->getVisibility() : 0.0f; }
void globeAltitudeRange(float& lowest, float& highest) {
    lowest = highest = 0.0f;
    if (globe) globe->getAltitudeRange(lowest, highest);
}
double globeGroundAltitude(const SPosition& position) { return groundAltitudeAt(position); }
SVector globeGroundNormal(const SPosition& position) {
    return globe ? globe->groundNormalAt(position) : SVector{0.0, 1.0, 0.0};
}
