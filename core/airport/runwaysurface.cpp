/*
 * Reads the tagged text of the surface table into fixed arrays and picks the texture for a stretch
 * of runway. load opens the file and starts readFrom; tags then arrive at the list's handleTag,
 * which passes each srfc block to the next free CRunwaySurface, and that object's own handleTag
 * takes the codes and names. Tags neither knows go to the base class. Lookups need a filled table,
 * as findSurface is fatal on an empty one.
 */
#include "core/airport/runwaysurface.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

CRunwaySurfaceList* runwaySurfaceList = nullptr;

namespace {
// Texture names longer than their field are cut.
void copyName(char (&out)[CRunwaySurface::kNameSize], const char* text) {
    // The 63 must stay one below kNameSize. A null text becomes an empty name.
    std::snprintf(out, sizeof out, "%.63s", text ? text : "");
}
}  // namespace

int CRunwaySurface::handleTag(const char* tagText, CStream& stream) {
    StringSB line;
    switch (makeTag(tagText)) {
        case makeTag("data"):
            stream.readInt(surfaceType);
            return kHandled;
        case makeTag("rept"):
            stream.readString(line);
            copyName(repeatTexture, line.text());
            return kHandled;
        case makeTag("uniq"): {
            std::int32_t n = 0;
            stream.readInt(n);
            // Checked before the count is stored, so the loop below cannot run past
            // uniqueTextures. A negative count becomes 0, which selects the repeat texture.
            if (n > kMaxUnique) {
                GTFO_AT("core\\runway", __LINE__, "Too many unique textures for runway.  Max is %d", kMaxUnique);
                return kHandled;
            }
            uniqueTextureCount = n < 0 ? 0 : n;
            for (int i = 0; i < uniqueTextureCount; ++i) {
                stream.readString(line);
                copyName(uniqueTextures[i], line.text());
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

const char* CRunwaySurface::textureForStretch(int stretch) const {
    if (uniqueTextureCount <= 0) return repeatTexture;
    // With three textures, stretch 1 gives index 1, while 7 and -1 both give index 2.
    return uniqueTextures[stretch >= 0 && stretch < uniqueTextureCount ? stretch : uniqueTextureCount - 1];
}

const char* CRunwaySurface::distantTexture() const {
    return uniqueTextureCount > 0 ? uniqueTextures[uniqueTextureCount - 1] : repeatTexture;
}

int CRunwaySurfaceList::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("srfc")) return CStreamableObject::handleTag(tagText, stream);
    if (surfaceCount >= kMaxSurfaces) {
        GTFO_AT("core\\runway", __LINE__, "Too many runway surfaces defined.  Max is %d", kMaxSurfaces);
        return kHandled;
    }
    // The count goes up only after the block is read, so until then it is the index of the slot
    // being filled.
    surfaces[surfaceCount].readFrom(stream, 1);
    ++surfaceCount;
    return kHandled;
}

// Does not reset surfaceCount: a second call appends to the entries already there.
void CRunwaySurfaceList::load() {
    CPodFileStream stream("data", "runway.txt", "rt", "none", CStream::kTextMode);
    if (!stream.isOpen()) return;
    readFrom(stream, 1);
}

const CRunwaySurface& CRunwaySurfaceList::findSurface(std::int32_t surfaceType) const {
    for (int i = 0; i < surfaceCount; ++i)
        if (surfaces[i].surfaceType == surfaceType) return surfaces[i];
    // A second pass, so that an exact match wins even when code 1 stands earlier in the table.
    // Among duplicates the first entry wins.
    for (int i = 0; i < surfaceCount; ++i)
        if (surfaces[i].surfaceType == 1) return surfaces[i];
    GTFO_AT("core\\runway", __LINE__, "Runway surface type %d not found in surface list", surfaceType);
    // The array has a fixed size, so this reference is valid even when the table is empty.
    return surfaces[0];
}
