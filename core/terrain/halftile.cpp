/*
 * Builds one half globe tile, a block of 32 x 32 terrain cells held as 8 x 8 super tiles of 4 x 4
 * cells. Load takes the first source it finds: a tagged .trn file, a .typ file with its
 * companions, or the altitude and tile type images. The .trn route creates super tiles directly
 * through handleTag; the other two fill a flat 32 x 32 grid that convertFlat cuts up, moving child
 * grids and coastline areas out of it. The tile's indices and origin must be set before any
 * reading, since file names, image windows and the checks in handleTag depend on them.
 */
#include "core/terrain/halftile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

#define TILE_GTFO(...) GTFO_AT("core\\globe", __LINE__, __VA_ARGS__)

// Shared by readTrn, generate and readFileSet, which each take their own window from it through
// loadHalfTileWindow.
CRawImageFile tileTypeImage;

namespace {

// gtfo with one placeholder filled by `value`, the second (when any) by `second`.
void fail(const char* message, const char* value, const char* second = nullptr) {
    // The message is translated while its placeholders are still in it, then filled. The result
    // goes out through "%s", so a percent sign in a path is not read as a format.
    StringSB text(translateText(message));
    text.fillText(value);
    if (second) text.fillText(second);
    TILE_GTFO("%s", text.text());
}

// Callers treat -1 as "no such file". The folder argument stays empty because the paths passed in
// already carry their folder.
long diskSize(const char* path) { return getFileSize("", path); }

// The name with `suffix` put before its extension (or appended), and the extension replaced
// when one is given.
void insertBeforeExtension(const char* name, const char* suffix, const char* extension, char (&out)[64]) {
    // With "a\\b.R8", the suffix "N" and no extension this gives "a\\bN.R8"; with "5" and ".OPA"
    // it gives "a\\b5.OPA". Only the last dot counts, and the result is cut to 63 characters plus
    // the terminator.
    const char* dot = std::strrchr(name, '.');
    const int stem = dot ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
    std::snprintf(out, sizeof out, "%.*s%s%s", stem, name, suffix, extension ? extension : (dot ? dot : ""));
}

unsigned globeFlags() { return globe ? globe->flags() : 0x1D; }

}  // namespace

void openTileTypeImage() {
    // Closing comes first, so a missing file leaves the image closed instead of still showing the
    // previous one.
    tileTypeImage.close();
    if (getFileSize("data", "tileType.img") != -1) tileTypeImage.open("data\\tileType.img", 16384, 16384, 1);
}

// Each accepted size is the square of its edge, as in 256 * 256 = 65536. Any other size, including
// the -1 of a missing file, gives -1, so callers must test the result before using it as an edge.
int textureEdgeFromFileSize(long bytes) {
    switch (bytes) {
        case 1024:
            return 32;
        case 4096:
            return 64;
        case 16384:
            return 128;
        case 65536:
            return 256;
        case 262144:
            return 512;
        case 1048576:
            return 1024;
        default:
            return -1;
    }
}

// ---- super tiles ----

CSuperTile::CSuperTile() {
    for (STriangleList& m : nearMeshes) m.init(5, 2);
}

void CSuperTile::invalidateTriangles() {
    triangles.clear();
    farMesh.clear();
    for (STriangleList& m : nearMeshes) m.clear();
}

// Accepts positions outside the 4 x 4 cells and finds them through the globe. For a super tile at
// parentColumn 7, column 4 becomes origin + 28 + 4 = origin + 32, the first column of the next
// half tile. The cast relies on a super tile's parent being a half globe tile; without a parent or
// a globe the result is null.
CGroundGrid* CSuperTile::neighbourCell(int column, int row) {
    if (column >= 0 && column < 4 && row >= 0 && row < 4) return child(column, row);
    auto* half = static_cast<CHalfGlobeTile*>(parentGrid);
    if (!half || !globe) return nullptr;
    const int dc = half->originDetailColumn + parentColumn * 4 + column;
    const int dr = half->originDetailRow + parentRow * 4 + row;
    if (dc == -1) return nullptr;
    return globe->cellAt(dc, dr);
}

// ---- half globe tiles ----

void CHalfGlobeTile::folderName(char (&out)[32]) const { globeTileFolder(halfColumn / 2, halfRow / 2, out); }

// Four half tiles share a folder, and the low bits of the indices tell them apart: half column 5,
// half row 2 lies in the folder of tile (2, 1) and its file name starts with "g10".
void CHalfGlobeTile::fileName(const char* extension, char (&out)[64]) const {
    char folder[32];
    folderName(folder);
    std::snprintf(out, sizeof out, "%s\\g%d%d%s", folder, halfColumn & 1, halfRow & 1, extension);
}

// Keeps the coordinates 8 texels away from each edge: a size of 512 gives 0.015625 to 0.984375.
// gridTextureSize must be set before the call; a size of zero or less changes nothing.
void CHalfGlobeTile::setTextureInset() {
    const float s = gridTextureSize;
    if (s > 0.0f) setTextureCoordinates(8.0f / s, 8.0f / s, 1.0f - 8.0f / s, 1.0f - 8.0f / s);
}

// A cell textured from the ground types at its corners (water variant, blended name).
void CHalfGlobeTile::setCellFromTileType(const CGlobeRawImage& types, CGroundGrid& grid, int c, int r, int dc, int dr) {
    const std::uint32_t code = static_cast<std::uint32_t>(types.cornerTypes(dc, dr));
    grid.setTileTypeCode(c, r, code);
    // The variant stays within 0 to 31 and its order is mirrored on even detail rows. With a low
    // code byte of 5 and dc 3, row 3 gives 11, while row 2 gives 31 - 10 = 21.
    int v = static_cast<int>((code & 0xFF) + dr + dc) & 31;
    if ((dr & 1) == 0) v = 31 - v;
    grid.tileTextureVariant(c, r) = static_cast<std::uint8_t>(v);
    char name[64];
    types.textureName(name, dc, dr);
    grid.setTextureName(name, c, r, 2);
    // A coastline cell gets its polygons in cell-local coordinates.
    CGroundArea* area = groundTypeDatabase ? groundTypeDatabase->areaForCell(dc, dr) : nullptr;
    // The grid owns its area, so the old one is deleted before the pointer is replaced. A null
    // area is stored too, which clears a coastline left from an earlier setup of the cell.
    delete grid.groundArea(c, r);
    grid.setGroundArea(c, r, area);
    // Having polygons takes precedence and gives kind 2. Only without them does the name decide: a
    // "0C" prefix gives 0, anything else 1.
    grid.tileTextureKind(c, r) = area ? 2 : std::strncmp(name, "0C", 2) == 0 ? 0 : 1;
}

void CHalfGlobeTile::setCellTextureFile(CGroundGrid& grid, int c, int r, const char* name) {
    grid.setTextureName(name, c, r, 2);
    // "W.R" matches a stem ending in W with an extension starting with R, such as "xW.R8". Such a
    // cell gets kind 0 without a look for an opacity file.
    if (std::strstr(name, "W.R")) {
        grid.tileTextureKind(c, r) = 0;
    } else {
        // For "x.R8" the companion is "x5.OPA"; its presence on disk raises the kind from 1 to 2.
        char opacity[64];
        insertBeforeExtension(name, "5", ".OPA", opacity);
        grid.tileTextureKind(c, r) = diskSize(opacity) != -1 ? 2 : 1;
    }
    // Slot 2 holds the day texture and slot 1 the night one. Slot 1 is written only if the "N"
    // file exists; otherwise it keeps what it had.
    char night[64];
    insertBeforeExtension(name, "N", nullptr, night);
    if (diskSize(night) != -1) grid.setTextureName(night, c, r, 1);
}

// ---- loading ----

CHalfGlobeTile* CHalfGlobeTile::Load(int placeColumn, int placeRow, int hc, int hr, int& kind) {
    // Held until the load is done: a fatal report that returns or throws leaves nothing behind.
    std::unique_ptr<CHalfGlobeTile> held(new (std::nothrow) CHalfGlobeTile);
    CHalfGlobeTile* tile = held.get();
    if (!tile) {
        TILE_GTFO("CHalfGlobeTile::Load : Out of memory");
        return nullptr;
    }
    tile->parentColumn = placeColumn;
    tile->parentRow = placeRow;
    // Columns wrap around the globe: 512 becomes 0 and -1 becomes 511. Rows are not wrapped.
    tile->halfColumn = hc & 511;
    tile->halfRow = hr;
    tile->originDetailColumn = tile->halfColumn * 32;
    tile->originDetailRow = hr * 32;
    char trn[64];
    tile->fileName(".trn", trn);
    char typ[64];
    tile->fileName(".typ", typ);
    // The .trn file wins over the .typ set. On return kind is 2 when texture files are in use or
    // the file set was read, 1 for a .trn whose cells name no files, and 0 for a generated tile.
    if (diskSize(trn) != -1) {
        kind = tile->readTrn(trn);
    } else {
        CGroundGrid flat;
        flat.setDimension(32);
        if (diskSize(typ) != -1) {
            tile->readFileSet(flat);
            kind = 2;
        } else {
            tile->generate(flat);
            kind = 0;
        }
        // Runs even if readFileSet stopped early on an error that returned; the tile is then made
        // from whatever had reached the flat grid.
        tile->convertFlat(flat);
    }
    const SPosition southWest = makePosition(detailRowLatitude(tile->originDetailRow),
                                             (tile->originDetailColumn & 0x3FFF) * 1296000.0 / 16384, 0);
    // The east edge wraps as well: for half column 511 it is 512 * 32 = 16384, which the mask
    // turns into 0, so the eastern longitude is 0 and not 1296000.
    const SPosition northEast =
        makePosition(detailRowLatitude((hr + 1) * 32), (((tile->halfColumn + 1) * 32) & 0x3FFF) * 1296000.0 / 16384, 0);
    tile->setCorners(southWest, northEast);
    // Needs the children and their vertex altitudes in place, so it follows both loading routes.
    tile->updateAltitudeRangeRecursive();
    // Numbers the four half tiles of a folder 1 to 4: half column 5 and half row 3 give 1 + 2 + 1
    // = 4.
    const int number = (tile->halfColumn & 1) + 2 * (hr & 1) + 1;
    char folder[32];
    tile->folderName(folder);
    char full[64];
    std::snprintf(full, sizeof full, "%s\\fulltex%d.raw", folder, number);
    // The raw full texture is considered only for kind 2, and its edge comes from its file size. A
    // missing file or an unlisted size gives -1 and takes the fallback: the name without
    // extension, size 512 and index -1.
    const int edge = kind == 2 ? textureEdgeFromFileSize(diskSize(full)) : -1;
    if (edge > 0) {
        tile->gridTextureSize = static_cast<float>(edge);
        tile->gridTextureIndex = static_cast<std::int16_t>(tile->textureList.addName(full));
    } else {
        std::snprintf(tile->fullTexture.name, sizeof tile->fullTexture.name, "%s\\fulltex%d", folder, number);
        tile->gridTextureSize = 512.0f;
        tile->gridTextureIndex = -1;
    }
    // Must follow both branches above, because the inset is divided by the size they set.
    tile->setTextureInset();
    return held.release();
}

// Returns 2 as soon as one cell names a texture file and 1 otherwise; Load passes this on as kind.
int CHalfGlobeTile::readTrn(const char* path) {
    setDimension(8);
    CTileTypeRawImage types;
    types.loadHalfTileWindow(tileTypeImage, halfColumn, halfRow);
    CPodFileStream stream("", path, "r", "none", CStream::kTextMode);
    const int column = halfColumn, row = halfRow;
    // A stream that did not open is not reported here; the check of the 64 children below catches
    // the super tiles it failed to supply.
    if (stream.isOpen()) readFrom(stream, 1);
    // The tile stays where it was asked for, whatever the file says of itself.
    halfColumn = column;
    halfRow = row;
    originDetailColumn = column * 32;
    originDetailRow = row * 32;
    for (int j = 0; j < 8 && !failed_; ++j)
        for (int i = 0; i < 8; ++i)
            if (!dynamic_cast<CSuperTile*>(child(i, j)) || child(i, j)->dimension() != 4) failed_ = true;
    if (failed_) {
        fail("Bad half tile file <<1>>", path);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // Reached when the fatal report returns. Well-formed super tiles are kept and the
                // other places get an empty 4 x 4 one, so the texture loop below can dereference
                // every place.
                if (dynamic_cast<CSuperTile*>(child(i, j)) && child(i, j)->dimension() == 4) continue;
                delete child(i, j);
                auto* s = new CSuperTile;
                s->setDimension(4);
                s->parentGrid = this;
                setChild(i, j, s);
            }
    }
    char folder[32];
    folderName(folder);
    int result = 1;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            CSuperTile& s = *superTile(i, j);
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const int dc = originDetailColumn + 4 * i + l, dr = originDetailRow + 4 * j + k;
                    const char* name = s.getTextureName(l, k, 2);
                    // A dot marks a texture file. Its stored folder is dropped and this tile's
                    // folder put in front, so "old\\a.R8" is looked up as a.R8 in the current
                    // folder. A name without a dot is discarded and rebuilt from the tile type
                    // image.
                    if (std::strchr(name, '.')) {
                        result = 2;
                        const char* slash = std::strrchr(name, '\\');
                        char moved[64];
                        std::snprintf(moved, sizeof moved, "%s\\%s", folder, slash ? slash + 1 : name);
                        setCellTextureFile(s, l, k, moved);
                    } else {
                        setCellFromTileType(types, s, l, k, dc, dr);
                    }
                }
        }
    return result;
}

// A bad value sets failed_ but still returns kHandled, so reading goes on and readTrn makes one
// report at the end. Tags not listed here go to the base grid.
int CHalfGlobeTile::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("half"): {
            std::int32_t column = 0, row = 0;
            stream.readInt(column);
            stream.readInt(row);
            // readTrn set these indices from the request before reading, so this compares the file
            // with the place that was asked for.
            if (column != halfColumn || row != halfRow) failed_ = true;
            return kHandled;
        }
        case makeTag("lowr"): {
            // Kept only when it is this tile's own corner: super tile origins are made from it.
            std::int32_t column = 0, row = 0;
            stream.readInt(column);
            stream.readInt(row);
            if (column != originDetailColumn || row != originDetailRow) failed_ = true;
            return kHandled;
        }
        case makeTag("supr"): {
            std::int32_t column = -1, row = -1;
            // The start value -1 is out of range, so an index that never gets a value falls into
            // the rejecting branch.
            stream.readInt(column);
            stream.readInt(row);
            // A super tile must name a place of the tile and keep its 4 x 4 cells.
            if (column < 0 || column >= 8 || row < 0 || row >= 8 || dimension() != 8) {
                // The rejected super tile's body is read into a throwaway grid, so its tags are
                // not taken for tags of this tile.
                CGroundGrid stray;
                stray.readFrom(stream, 1);
                failed_ = true;
                return kHandled;
            }
            auto* s = new CSuperTile;
            s->setDimension(4);
            s->parentColumn = column;
            s->parentRow = row;
            s->setTileOrigin(originDetailColumn + 4 * column, originDetailRow + 4 * row);
            s->readFrom(stream, 1);
            // The body can carry its own dimension, so the size of 4 set above is checked again
            // after reading.
            if (s->readFailed() || s->dimension() != 4) {
                failed_ = true;
                delete s;
                return kHandled;
            }
            s->parentGrid = this;
            // If a file names the same place twice, the later super tile replaces the earlier one,
            // which is deleted here.
            delete child(column, row);
            setChild(column, row, s);
            return kHandled;
        }
        case makeTag("dimn"): {
            // A half tile is always 8 x 8 super tiles.
            std::int32_t n = 0;
            stream.readInt(n);
            if (n != 8) failed_ = true;
            return kHandled;
        }
        case makeTag("hdtl"): {
            // A half tile's children are its super tiles: any other child fails the read.
            CGroundGrid stray;
            stray.readFrom(stream, 1);
            failed_ = true;
            return kHandled;
        }
        default:
            return CGroundGrid::handleTag(tagText, stream);
    }
}

// Writes the pairs in the order handleTag reads them, column before row. Empty places are skipped,
// so each super tile carries its own position.
void CHalfGlobeTile::writeBody(CStream& stream) {
    stream.writeTag("half", "-- half globe tile indeces");
    stream.writeInt(halfColumn);
    stream.writeInt(halfRow);
    stream.writeTag("lowr", "-- lower left ground tile in this half globe tile");
    stream.writeInt(originDetailColumn);
    stream.writeInt(originDetailRow);
    for (int r = 0; r < dimension(); ++r)
        for (int c = 0; c < dimension(); ++c) {
            CGroundGrid* s = child(c, r);
            if (!s) continue;
            stream.writeTag("supr", "-- super tile");
            stream.writeInt(c);
            stream.writeInt(r);
            s->writeTo(stream, nullptr, nullptr);
        }
}

void CHalfGlobeTile::generate(CGroundGrid& flat) {
    CAltitudeRawImage& altitudes = altitudeImageCache.get(halfColumn, halfRow);
    // 32 cells need 33 vertices per side; index 32 is the edge shared with the next half tile.
    for (int r = 0; r <= 32; ++r)
        for (int c = 0; c <= 32; ++c)
            flat.storeVertexAltitude(
                c, r, static_cast<float>(altitudes.altitudeAt(originDetailColumn + c, originDetailRow + r)));
    CTileTypeRawImage types;
    types.loadHalfTileWindow(tileTypeImage, halfColumn, halfRow);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            setCellFromTileType(types, flat, c, r, originDetailColumn + c, originDetailRow + r);
}

// The companion files are read in a fixed order: .typ creates the detail grids, whose sizes decide
// how many numbers are taken from .al2 and .ref. An error ends the read at once and leaves the
// flat grid as far as it was filled.
void CHalfGlobeTile::readFileSet(CGroundGrid& flat) {
    const bool elevations = (globeFlags() & 8) != 0;
    char path[64];
    if (elevations) {
        fileName(".alt", path);
        std::FILE* f = openPodFileStream("", path, "rb");
        if (!f) return fail("half ground tile alt name path not found <<1>>", path);
        // The file runs column by column, with the row changing fastest: 33 * 33 values of 4
        // bytes, 4356 bytes in all.
        for (int c = 0; c <= 32; ++c)
            for (int r = 0; r <= 32; ++r) {
                std::uint8_t b[4];
                if (std::fread(b, 1, 4, f) != 4) {
                    closePodFileStream(f);
                    return fail(c < 32 ? "Error while reading the alt file (main array) <<1>>"
                                       : "Error while reading the alt file (extra column) <<1>>",
                                path);
                }
                // Assembles the float from little-endian bytes whatever the machine's own order.
                // The top byte is widened to unsigned first, since shifting it by 24 as an int
                // could reach the sign bit.
                const std::uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
                float v;
                std::memcpy(&v, &bits, 4);
                flat.storeVertexAltitude(c, r, v);
            }
        closePodFileStream(f);
    }
    fileName(".typ", path);
    std::FILE* f = openPodFileStream("", path, "r");
    if (!f) return fail("tileTypeFile not found <<1>>", path);
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r) {
            int type = 0, n = 0, unused = 0;
            // An entry looks like "type:1: 4,0". All three numbers must be present, though the
            // last is not used.
            if (std::fscanf(f, " type:%d: %d,%d", &type, &n, &unused) != 3) {
                closePodFileStream(f);
                return fail("Error while reading <<1>>", path);
            }
            // Only types 1 and 2 with a size of 1 to 8 get a detail grid; the other cells keep a
            // null child, which the later loops skip.
            if (type != 1 && type != 2) continue;
            if (n > 8) {
                closePodFileStream(f);
                char size[16];
                std::snprintf(size, sizeof size, "%d", n);
                return fail("Requested detail tile is <<1>>x<<2>>.  8x8 is max", size, size);
            }
            if (n < 1) continue;
            CGroundGrid* g = flat.newGrid();
            g->setDimension(n);
            g->tileType = type;
            // The flat grid is only a temporary parent; convertFlat hands the detail grid to its
            // super tile.
            g->parentGrid = &flat;
            delete flat.child(c, r);
            flat.setChild(c, r, g);
        }
    closePodFileStream(f);
    if (elevations) {
        fileName(".al2", path);
        f = openPodFileStream("", path, "r");
        if (!f) return fail("altitude2 path not found <<1>>", path);
        for (int c = 0; c < 32; ++c)
            for (int r = 0; r < 32; ++r) {
                CGroundGrid* g = flat.child(c, r);
                // Cells without a detail grid have no entry in the file, so skipping them must not
                // consume a number. A grid of size 4 takes 5 * 5 = 25 altitudes.
                if (!g) continue;
                const int n = g->dimension();
                for (int j = 0; j <= n; ++j)
                    for (int i = 0; i <= n; ++i) {
                        double a = 0;
                        if (std::fscanf(f, "%lf", &a) != 1) {
                            closePodFileStream(f);
                            return fail("Error while reading <<1>>", path);
                        }
                        g->storeVertexAltitude(j, i, static_cast<float>(a));
                    }
            }
        closePodFileStream(f);
    }
    char folder[32];
    folderName(folder);
    char texFolder[40];
    // Half column 5 and half row 2 give "DATA\\D002001\\", the folder handed to the name list.
    std::snprintf(texFolder, sizeof texFolder, "DATA\\D%03d%03d\\", halfColumn / 2, halfRow / 2);
    fileName(".tex", path);
    CGridTextureList names;
    names.loadNameFile(path, texFolder);
    fileName(".ref", path);
    f = openPodFileStream("", path, "r");
    if (!f) return fail("textureReferenceFile path not found <<1>>", path);
    CTileTypeRawImage types;
    types.loadHalfTileWindow(tileTypeImage, halfColumn, halfRow);
    // Takes over the cleanup for an index beyond the name list: it closes the .ref file before
    // reporting, so callers can return straight away.
    auto badReference = [&](int index) {
        closePodFileStream(f);
        char number[16];
        std::snprintf(number, sizeof number, "%d", index);
        fail("Bad texture reference <<1>> <<2>>", path, number);
    };
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r) {
            int index = 0;
            if (std::fscanf(f, "%d", &index) != 1) {
                closePodFileStream(f);
                return fail("Error while reading <<1>>", path);
            }
            if (index >= names.count()) return badReference(index);
            const int dc = originDetailColumn + c, dr = originDetailRow + r;
            // A negative index means no texture, and both slots are cleared. The continue also
            // skips the detail grid, so no sub-cell indices are read for such a cell.
            if (index < 0) {
                flat.setTextureIndex(-1, c, r, 2);
                flat.setTextureIndex(-1, c, r, 1);
                continue;
            }
            const char* entry = names.getName(index);
            // "wt" is tested before the dot, so an entry with that prefix is textured from the
            // tile type image even if it looks like a file name.
            if (std::strncmp(entry, "wt", 2) == 0)
                setCellFromTileType(types, flat, c, r, dc, dr);
            else if (std::strchr(entry, '.'))
                setCellTextureFile(flat, c, r, entry);
            else
                flat.setTextureName(entry, c, r, 2);
            CGroundGrid* g = flat.child(c, r);
            if (!g) continue;
            g->gridTextureIndex = static_cast<std::int16_t>(g->textureList.addName(entry));
            // The size becomes -1 when the entry's file is missing or its length is not one of the
            // known squares.
            g->gridTextureSize = static_cast<float>(textureEdgeFromFileSize(diskSize(entry)));
            // Only type 2 has an index per sub-cell in the file. Reading any for type 1 would
            // shift every later entry.
            if (g->tileType != 2) continue;
            const int n = g->dimension();
            char cellFolder[48];
            // Cells are numbered across the two half tiles that share the folder, 0 to 63: c 5 in
            // an odd half column and r 2 in an even half row give "d037002".
            std::snprintf(cellFolder, sizeof cellFolder, "%s\\d%03d%03d", folder, c + 32 * (halfColumn & 1),
                          r + 32 * (halfRow & 1));
            for (int sc = 0; sc < n; ++sc)
                for (int sr = 0; sr < n; ++sr) {
                    int sub = 0;
                    if (std::fscanf(f, "%d", &sub) != 1) {
                        closePodFileStream(f);
                        return fail("Error while reading <<1>>", path);
                    }
                    if (sub >= names.count()) return badReference(sub);
                    if (sub < 0) {
                        g->setTextureIndex(-1, sc, sr, 2);
                        continue;
                    }
                    const char* subName = names.getName(sub);
                    // Only the file name of the entry is kept, because the sub-cell textures lie
                    // in the cell's own folder.
                    const char* slash = std::strrchr(subName, '\\');
                    char file[64];
                    std::snprintf(file, sizeof file, "%s\\%s", cellFolder, slash ? slash + 1 : subName);
                    g->setTextureName(file, sc, sr, 2);
                }
        }
    closePodFileStream(f);
}

// Moves child grids and ground areas rather than copying them, so the flat grid no longer holds
// them afterwards. Names are added anew to each super tile.
void CHalfGlobeTile::convertFlat(CGroundGrid& flat) {
    setDimension(8);
    gridTextureIndex = flat.gridTextureIndex;
    gridTextureSize = flat.gridTextureSize;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            auto* s = new CSuperTile;
            s->setDimension(4);
            s->setTileOrigin(originDetailColumn + 4 * i, originDetailRow + 4 * j);
            setChild(i, j, s);
            s->parentGrid = this;
            // Neighbouring super tiles each store their common edge: l 4 of tile 0 and l 0 of tile
            // 1 both come from flat column 4, which keeps the seam closed.
            for (int k = 0; k <= 4; ++k)
                for (int l = 0; l <= 4; ++l)
                    s->storeVertexAltitude(l, k, static_cast<float>(flat.vertexAltitude(4 * i + l, 4 * j + k)));
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const int fc = 4 * i + l, fr = 4 * j + k;
                    if (CGroundGrid* g = flat.child(fc, fr)) {
                        // The flat grid lets go of the child before the super tile takes it, so
                        // the grid has one owner when the flat grid is destroyed.
                        flat.setChild(fc, fr, nullptr);
                        s->setChild(l, k, g);
                        g->parentGrid = s;
                    }
                    const char* day = flat.getTextureName(fc, fr, 2);
                    // Empty names are not passed on, which leaves the super tile's slot as it was
                    // created.
                    if (*day) s->setTextureName(day, l, k, 2);
                    const char* night = flat.getTextureName(fc, fr, 1);
                    if (*night) s->setTextureName(night, l, k, 1);
                    s->setGroundArea(l, k, flat.groundArea(fc, fr));
                    // Cleared for the same reason as the child above: the area now belongs to the
                    // super tile.
                    flat.setGroundArea(fc, fr, nullptr);
                    s->setTileTypeCode(l, k, flat.tileTypeCode(fc, fr));
                    s->tileTextureKind(l, k) = flat.tileTextureKind(fc, fr);
                    s->tileTextureVariant(l, k) = flat.tileTextureVariant(fc, fr);
                }
        }
}
