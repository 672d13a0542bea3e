// ATC centre boundaries: which centre covers a position, with its name and frequency. The
// boundaries are polygons of "database\centerdb.shp" (index ".shx", attributes ".dbf"); the
// quad-tree index "centerdb.qti" names the records near a point, and the polygons of the
// last 8 leaves used stay in memory.
#pragma once

#include <cstdint>

#include "core/navdb/freq.h"
#include "core/navdb/mtfcache.h"
#include "core/navdb/quadtree.h"
#include "core/terrain/complexpolygon.h"

struct SPosition;

constexpr int kCenterSetSize = 50;  // centres a leaf may list; more are not read
constexpr int kCenterNameLength = 20;

// One cache entry: the centres of one quad-tree leaf.
class CCenterPolygonSet : public CComplexPolygonSet {
public:
    // Polygons, frequencies, names and record numbers.
    void copyCentres(const CCenterPolygonSet& other);
    // The slot of the centre a polygon came from; -1 for none.
    int slotOf(const CComplexPolygon& polygon) const;

    CFreq frequencies[kCenterSetSize];
    char names[kCenterSetSize][32] = {};
    std::int32_t records[kCenterSetSize] = {};  // the record number of each slot
    std::int32_t slotCount = 0;
    std::int32_t nodeNumber = -1;
    std::int32_t stamp = 0;
};

class CCenterDatabase {
public:
    CCenterDatabase();

    // True with the frequency and name of the first centre holding the point. A leaf without
    // records, or centre files that are missing, leave the outputs as they were; a point in
    // no centre of its leaf gives 0 MHz and an empty name.
    bool find(double latitude, double longitude, CFreq& frequency, char* name);
    // Reads the listed records' polygons, names and frequencies into the set, in list order.
    // False, with a report the first time, when a centre file is missing.
    bool loadPolygons(CCenterPolygonSet& set, const std::int32_t* recordNumbers, std::int32_t count);

    CMoveToFrontCache<CCenterPolygonSet, 8> cache;
    std::uint8_t loading = 0;
    CQuadTreeIndex index;
    std::uint16_t recordLength = 0;
    std::uint16_t headerLength = 0;

private:
    void reportMissing(const char* name);

    bool missing = false;  // a centre file is missing: no centre is ever found
};

// The centre covering a position (latitude and longitude in arc-seconds); name holds at
// least 21 characters.
bool findAirTrafficCenter(const SPosition& position, CFreq& frequency, char* name);
// The run's database, made on the first call of findAirTrafficCenter; put away at exit, or
// by a test that needs the next call to read the files of another folder.
void destroyCenterDatabase();
