#include "core/terrain/tiledata.h"

#include "core/base/stream.h"

CWorldTileData worldTileData;

void CWorldTileData::loadGenericTiles(const char* folder, const char* name) {
    CPodFileStream stream(folder, name, "r", "none", CStream::kTextMode);
    if (stream.isOpen()) {
        readGenericTiles(stream);
    } else {
        while (StringSB* old = tiles_.removeAt(1)) delete old;
    }
}

void CWorldTileData::readGenericTiles(CStream& stream) {
    while (StringSB* old = tiles_.removeAt(1)) delete old;
    char line[CStream::kLineBufferSize];
    while (stream.nextLine(line, CStream::kMaxLine)) {
        StringSB text(line);
        StringSB word = text.nextToken();
        if (word.length() > 0) tiles_.append(new StringSB(word));
    }
}
