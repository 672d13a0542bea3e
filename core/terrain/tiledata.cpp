/*
 * Reads and writes the three tagged integers of a world tile entry, and runs the tile-type image
 * reader over the text file that lists them. The tags handled on reading are those put out on
 * writing, so a change to one side needs the same change on the other.
 */
#include "core/terrain/tiledata.h"

#include "core/base/stream.h"
#include "core/terrain/globeraster.h"
#include "support/tag.h"

CWorldTileData worldTileTable[kWorldTileTableSize];
int worldTileCount = 0;
char textureNameScheme[80] = "";

int CWorldTileData::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pixl"):
            stream.readInt(pixelValue);
            return kHandled;
        case makeTag("txti"):
            stream.readInt(textureIndex);
            return kHandled;
        case makeTag("tilc"):
            stream.readInt(tileCount);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWorldTileData::writeBody(CStream& stream) {
    stream.writeTag("pixl", "--- pixel value in tile type image ---");
    stream.writeInt(pixelValue);
    stream.writeTag("txti", "--- texture Index ---");
    stream.writeInt(textureIndex);
    stream.writeTag("tilc", "--- number of tiles of this type ---");
    stream.writeInt(tileCount);
}

void readWorldTiles() {
    CTileTypeRawImage reader;
    CPodFileStream stream("data", "gentiles.txt", "r", "none", CStream::kTextMode);
    // Reset before the open check, so a repeated call with the file gone ends at 0 instead of the
    // old count.
    worldTileCount = 0;
    if (stream.isOpen()) reader.readFrom(stream, 1);
}
