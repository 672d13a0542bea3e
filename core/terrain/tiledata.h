// The generic tile list ("data\gentiles.txt"): one tile name a line. A missing file is an
// empty list.
#pragma once

#include "support/stringsb.h"

class CStream;

class CWorldTileData {
public:
    CWorldTileData() = default;
    CWorldTileData(const CWorldTileData&) = delete;
    CWorldTileData& operator=(const CWorldTileData&) = delete;

    // Reads the list; the previous one is dropped. Blank lines are skipped.
    void loadGenericTiles(const char* folder, const char* name);
    void readGenericTiles(CStream& stream);
    const StringList& genericTiles() const { return tiles_; }

private:
    StringList tiles_;
};

// The program's generic tile list, filled by the situation.
extern CWorldTileData worldTileData;
