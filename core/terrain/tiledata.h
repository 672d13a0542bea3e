// The world tile table of "data\gentiles.txt": per tile type its value in the tile-type
// image, its texture index and its tile count; and the texture name scheme. Filled when the
// situation starts; nothing reads them afterwards yet.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"

class CWorldTileData : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t pixelValue = -1;
    std::int32_t textureIndex = -1;
    std::int32_t tileCount = -1;
};

constexpr int kWorldTileTableSize = 100;
extern CWorldTileData worldTileTable[kWorldTileTableSize];
extern int worldTileCount;
extern char textureNameScheme[80];

// Reads "data\gentiles.txt"; a missing file leaves the table empty. "tile" entries past the
// table's end are read and dropped.
void readWorldTiles();
