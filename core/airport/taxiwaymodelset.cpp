/*
 * Loading clears the set, reads the tagged file through handleTag and ends in readFinished, which
 * either converts all the tiles for drawing or drops them all. After that, updateVisibility marks
 * the cells in view for the current eye and rotation, and the draw passes read those marks without
 * working them out again, so it has to run first whenever the view changes. The set owns its tiles
 * through the raw pointers in the grid.
 */
#include "core/airport/taxiwaymodelset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "engine/mini3d.h"
#include "platform/system.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr double kFarPavement = 52800.0;  // ten miles: the pavement range when not limited
constexpr double kNearestCutoff = 15840.0;

STextureRef namedTexture(const char* name) {
    STextureRef ref;
    std::snprintf(ref.name, sizeof ref.name, "%s", name);
    return ref;
}

// The stride is the full grid side, whatever tilesX and tilesZ say: cell (2, 3) is slot 2 * 8 + 3
// = 19.
int cellIndexOf(int x, int z) { return x * CTaxiwayModelSet::kGridSide + z; }

// Reads the translation current in CMini3D, so the caller must have moved to the set's origin
// before updating visibility or drawing.
SVector eyeInSetFrame() {
    SVector eye;
    CMini3D::getTranslation(eye);
    return eye;
}

}  // namespace

bool taxiwaySetFileName(const char* identifier, bool forLoad, char (&name)[72]) {
    name[0] = 0;
    if (!identifier) return false;
    char id[64];
    // The cut to 63 characters comes before the check, so the check sees exactly the text that
    // goes into the name. With an underscore and ".tms" the result still fits in 72.
    std::snprintf(id, sizeof id, "%s", identifier);
    // Each identifier names a file in "data" and nowhere else.
    if (std::strpbrk(id, "\\/:") || std::strstr(id, "..")) return false;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char* c = id; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    char base[68];
    std::snprintf(base, sizeof base, "%s", id);
    for (const char* reserved : {"CON", "COM", "LPT", "PRN"})
        if (std::strcmp(base, reserved) == 0) std::strcat(base, "_");
    if (forLoad) {
        if (char* dot = std::strchr(base, '.')) *dot = 0;
    }
    std::snprintf(name, sizeof name, "%s.tms", base);
    return true;
}

CTaxiwayModelSet::CTaxiwayModelSet()
    : pavementTexture(namedTexture("taxicmnt.tif")),
      edgeTexture(namedTexture("ylwmark.raw")),
      centrelineTexture(namedTexture("ylwmark.raw")) {}

CTaxiwayModelSet::~CTaxiwayModelSet() { deleteTiles(); }

void CTaxiwayModelSet::deleteTiles() {
    for (CTaxiwayTile*& tile : tiles) {
        delete tile;
        tile = nullptr;
    }
}

// Origin, tile size, corner and visibility marks keep their old values. The draw passes skip empty
// slots, and zero tile counts stop the other queries.
void CTaxiwayModelSet::clear() {
    deleteTiles();
    loaded = 0;
    tilesX = tilesZ = 0;
    refused = false;
}

bool CTaxiwayModelSet::exists(const char* identifier) {
    char name[72];
    if (!taxiwaySetFileName(identifier, false, name)) return false;
    CPodFileStream stream("data", name, "rb", "none", CStream::kBinaryMode);
    return stream.isOpen() != 0;
}

void CTaxiwayModelSet::load(const char* identifier) {
    clear();
    char name[72];
    if (taxiwaySetFileName(identifier, true, name)) {
        CPodFileStream stream("data", name, "rb", "none", CStream::kBinaryMode);
        if (stream.isOpen()) readFrom(stream, 1);
    }
    // Set even when the name was refused or no file was found: it means that loading was tried,
    // not that there are tiles.
    loaded = 1;
}

// Tags only store what they carry. Tiles are not converted here, so the tile size and corner may
// come after them in the file.
int CTaxiwayModelSet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("orgn"):
            stream.readVectorFlag(origin);
            return kHandled;
        case makeTag("tlxz"):
            stream.readInt(tilesX);
            stream.readInt(tilesZ);
            // Keeps both counts within the array's sides, so an index below tilesX or tilesZ is
            // also a valid slot: 12 in the file becomes 8.
            tilesX = std::clamp(tilesX, 0, kGridSide);
            tilesZ = std::clamp(tilesZ, 0, kGridSide);
            return kHandled;
        case makeTag("feet"):
            stream.readFloat(feetPerTile);
            return kHandled;
        case makeTag("lowl"):
            stream.readVector(lowerLeft);
            return kHandled;
        case makeTag("tile"): {
            auto* tile = new (std::nothrow) CTaxiwayTile;
            if (!tile) {
                GTFO("No memory for new taxiway tile");
                // The block still has to be read to its end, or its contents would be taken for
                // tags of the set.
                CTaxiwayTile scratch;
                scratch.readFrom(stream, 0);
                return kHandled;
            }
            tile->readFrom(stream, 1);
            // Comes before the cell check, so a damaged tile refuses the file even when its cell
            // lies outside the grid.
            if (tile->isRefused()) refused = true;
            // A cell beyond the grid has no place to go.
            if (tile->cellX < 0 || tile->cellX >= kGridSide || tile->cellZ < 0 || tile->cellZ >= kGridSide) {
                delete tile;
                return kHandled;
            }
            CTaxiwayTile*& slot = tiles[cellIndexOf(tile->cellX, tile->cellZ)];
            // A later tile for the same cell replaces the earlier one.
            delete slot;
            slot = tile;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTaxiwayModelSet::readFinished() {
    // A damaged block, or a grid without a size, makes the whole file unusable.
    const bool anyTile = std::any_of(std::begin(tiles), std::end(tiles), [](const CTaxiwayTile* t) { return t; });
    // Without tiles a missing size does no harm and is let through. With them it must be finite
    // and above zero, since cellOf divides by it.
    const bool badGrid = anyTile && !(std::isfinite(feetPerTile) && feetPerTile > 0.0f && std::isfinite(lowerLeft.x) &&
                                      std::isfinite(lowerLeft.z));
    if (refused || badGrid) {
        refused = false;
        deleteTiles();
        tilesX = tilesZ = 0;
        platform::debugOutput("taxiway model set refused: a damaged tile or grid\n");
        return;
    }
    for (CTaxiwayTile* tile : tiles)
        if (tile) tile->convertModels(lowerLeft, feetPerTile);
}

void CTaxiwayModelSet::writeBody(CStream& stream) {
    stream.writeTag("orgn", "---- lat/lon origin ----");
    stream.writeVectorFlag(origin);
    stream.writeTag("tlxz", "---- tiles xz ----");
    stream.writeInt(tilesX);
    stream.writeInt(tilesZ);
    stream.writeTag("feet", "---- feet per tile ----");
    stream.writeFloat(feetPerTile);
    stream.writeTag("lowl", "---- lower left ----");
    stream.writeVector(lowerLeft);
    for (CTaxiwayTile* tile : tiles) {
        if (!tile) continue;
        stream.writeTag("tile", "---- taxiway tile ----");
        tile->writeTo(stream, nullptr, nullptr);
    }
}

// Dropping the fraction puts offsets up to one tile below the corner in cell 0: with 500 ft tiles,
// -100 gives 0 and -600 gives -1. The negated test also sends NaN to -1, and both limits are
// checked before the cast, which is undefined for values an int cannot hold. Callers make sure
// that feetPerTile is above zero.
int CTaxiwayModelSet::cellOf(double offset) const {
    const double q = offset / feetPerTile;
    if (!(q > -1.0)) return -1;
    if (q >= kGridSide) return kGridSide;
    return static_cast<int>(q);
}

// First takes a box of cells around the eye and some points at the given range, then tests each
// cell of the box against the view. Marks are wiped at the start, so each early return leaves
// nothing visible.
void CTaxiwayModelSet::fillVisibility(char (&visible)[kMaxTiles], double range) {
    std::fill(std::begin(visible), std::end(visible), 0);
    if (tilesX <= 0 || tilesZ <= 0 || !(feetPerTile > 0.0f)) return;
    const SVector eye = eyeInSetFrame();
    const double cutoff = std::max<double>(kNearestCutoff, viewableTaxiwayLightDistance);
    if (std::trunc(std::fabs(eye.x)) > cutoff || std::trunc(std::fabs(eye.z)) > cutoff) return;
    const float d = static_cast<float>(range);
    const float corners[4][3] = {{-d, -d, d}, {d, -d, d}, {d, d, d}, {d, d, -d}};
    int lowX = cellOf(eye.x - lowerLeft.x), highX = lowX;
    int lowZ = cellOf(eye.z - lowerLeft.z), highZ = lowZ;
    for (const auto& v : corners) {
        float w[3];
        CMini3D::viewToWorldDirection(v, w);
        const int ix = cellOf(eye.x + w[0] - lowerLeft.x), iz = cellOf(eye.z + w[2] - lowerLeft.z);
        lowX = std::min(lowX, ix), highX = std::max(highX, ix);
        lowZ = std::min(lowZ, iz), highZ = std::max(highZ, iz);
    }
    // One cell is added on each side to make up for the dropped fractions, then the box is held
    // inside the grid.
    lowX = std::clamp(lowX - 1, 0, tilesX - 1), highX = std::clamp(highX + 1, 0, tilesX - 1);
    lowZ = std::clamp(lowZ - 1, 0, tilesZ - 1), highZ = std::clamp(highZ + 1, 0, tilesZ - 1);
    // Eight cells in a row have nine corner lines, so index highX + 1 can reach 8.
    int codes[kGridSide + 1][kGridSide + 1] = {};
    for (int i = lowX; i <= highX + 1; ++i)
        for (int j = lowZ; j <= highZ + 1; ++j) {
            const float p[3] = {static_cast<float>(lowerLeft.x + i * feetPerTile), 0.0f,
                                static_cast<float>(lowerLeft.z + j * feetPerTile)};
            SClipVertex out;
            codes[i][j] = CMini3D::transformToEye(p, out);
        }
    // A cell is dropped only when its four corners share an outside bit, that is, all lie beyond
    // the same side of the view. A cell that spans the view has corners beyond different sides and
    // stays.
    for (int i = lowX; i <= highX; ++i)
        for (int j = lowZ; j <= highZ; ++j)
            if (tiles[cellIndexOf(i, j)] && (codes[i][j] & codes[i + 1][j] & codes[i][j + 1] & codes[i + 1][j + 1]) == 0)
                visible[cellIndexOf(i, j)] = 1;
}

// The pavement marks also serve both marking passes; lights have a range and marks of their own.
void CTaxiwayModelSet::updateVisibility() {
    fillVisibility(pavementVisible, limitTaxiwayPavementDistance ? viewableTaxiwayPavementDistance : kFarPavement);
    fillVisibility(lightsVisible, viewableTaxiwayLightDistance);
}

void CTaxiwayModelSet::drawPavement() {
    const SVector eye = eyeInSetFrame();
    const double reach = std::max<double>(kNearestCutoff, viewableTaxiwayPavementDistance);
    if (!(std::fabs(eye.x) < reach && std::fabs(eye.z) < reach)) return;
    // Pavement stays in view up to at least 5,000 ft, while markings and lights stop at
    // viewableTaxiwayHeight, which may be lower. Written as a negation, the test also turns away a
    // NaN height.
    if (!(eye.y < std::max(5000.0f, viewableTaxiwayHeight))) return;
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::disableBlending();
    CMini3D::useTexture(pavementTexture, 0);
    for (int i = 0; i < kMaxTiles; ++i) {
        CTaxiwayTile* tile = tiles[i];
        if (!pavementVisible[i] || !tile || tile->pavementList.triangleCount == 0) continue;
        SGrowableTriangleList& list = tile->pavementList;
        // The pavement's colour word holds 1.0: read as a plain vertex, its normal points up.
        CMini3D::drawPolyList(reinterpret_cast<SVertex*>(list.vertices), list.vertexCount, list.triangles,
                              list.triangleCount);
    }
}

void CTaxiwayModelSet::drawEdgeMarkings() {
    if (eyeInSetFrame().y >= viewableTaxiwayHeight) return;
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::enableBlending();
    CMini3D::useTexture(edgeTexture, 0);
    for (int i = 0; i < kMaxTiles; ++i)
        if (pavementVisible[i] && tiles[i]) tiles[i]->drawFaded(tiles[i]->edgeList);
}

void CTaxiwayModelSet::drawCentrelineMarkings() {
    if (eyeInSetFrame().y >= viewableTaxiwayHeight) return;
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::enableBlending();
    CMini3D::useTexture(centrelineTexture, 0);
    for (int i = 0; i < kMaxTiles; ++i)
        if (pavementVisible[i] && tiles[i]) tiles[i]->drawFaded(tiles[i]->centrelineList);
}

// Lights of all visible tiles are gathered in one shared batch, emptied first and sent once at the
// end.
void CTaxiwayModelSet::drawLights() {
    if (eyeInSetFrame().y >= viewableTaxiwayHeight) return;
    taxiwayLightBatch.reset();
    for (int i = 0; i < kMaxTiles; ++i)
        if (lightsVisible[i] && tiles[i]) drawTaxiwayTileLights(*tiles[i]);
    taxiwayLightBatch.flush();
}

// A point just outside the low sides can still land in cell 0, so the tile's own shape has the
// last word.
bool CTaxiwayModelSet::isOnPavement(const SVector& point) const {
    if (!(feetPerTile > 0.0f)) return false;
    const int ix = cellOf(point.x - lowerLeft.x), iz = cellOf(point.z - lowerLeft.z);
    if (ix < 0 || ix >= tilesX || iz < 0 || iz >= tilesZ) return false;
    const CTaxiwayTile* tile = tiles[cellIndexOf(ix, iz)];
    return tile && tile->isOnPavement(point);
}

void CTaxiwayModelSet::getExtents(SVector& lowerLeftOut, SVector& upperRightOut) const {
    if (tilesX == 0 || tilesZ == 0) {
        lowerLeftOut = upperRightOut = SVector{0.0, 0.0, 0.0};
        return;
    }
    // With 8 x 5 tiles of 500 ft from (-1000, -1000), the upper corner is (3000, 1500).
    lowerLeftOut = lowerLeft;
    upperRightOut = {tilesX * feetPerTile + lowerLeft.x, 0.0, tilesZ * feetPerTile + lowerLeft.z};
}
