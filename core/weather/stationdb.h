// The weather station database: where a METAR report's station stands. Two binary tagged
// streams in "metar": "wthrkey.bin", the station keys sorted by ID and read whole, and
// "wthrdb.bin", the station entries, kept open and read one entry at a key's offset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CPodFileStream;
class CStream;

class CWeatherStationKey : public CStreamableObject {
public:
    CWeatherStationKey();
    int handleTag(const char* tagText, CStream& stream) override;
    // Under the caller tag 'wthr' only.
    void writeBody(CStream& stream) override;
    void setId(const char* text);  // the first 4 characters

    char id[8] = {};
    std::int32_t entryOffset = -1;
};

class CWeatherStationEntry : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    // Under the caller tag 'wthr' only: the ID and the position.
    void writeBody(CStream& stream) override;

    StringSB icaoId;
    std::int32_t blockNumber = 0;
    std::int32_t stationNumber = 0;
    StringSB placeName;
    StringSB state;
    StringSB country;
    std::int32_t wmoRegion = 0;
    SPosition position;
};

class CWeatherStationKeyList : public DSTypedList<CWeatherStationKey> {
    using DSTypedList::DSTypedList;
};
class CWeatherStationKeyIter : public DSTypedIter<CWeatherStationKey> {
    using DSTypedIter::DSTypedIter;
};

class CWeatherStationDatabase : public CStreamableObject {
public:
    // Mode 1 builds an empty database and opens nothing; any other loads the program's files.
    explicit CWeatherStationDatabase(int mode = 0);
    CWeatherStationDatabase(const CWeatherStationDatabase&) = delete;
    CWeatherStationDatabase& operator=(const CWeatherStationDatabase&) = delete;
    ~CWeatherStationDatabase() override;

    // Both files in "metar", through the file lookup; a file that cannot be opened is fatal.
    void load(const char* keyFileName, const char* dataFileName);
    // True with the entry filled when a key has exactly this ID; the entry is untouched
    // otherwise, and when the key's offset lies outside the data file.
    bool lookup(const char* stationId, CWeatherStationEntry& entry);

    int handleTag(const char* tagText, CStream& stream) override;

    StringSB databaseFileName;
    std::unique_ptr<CPodFileStream> databaseFile;
    CWeatherStationKeyList keys;
};

// For the tools that make the files: the data stream gets the entries, the key stream the
// database object of their keys, sorted by ID. Both streams binary, caller tag 'wthr'.
void writeWeatherStationFiles(CStream& keyStream, CStream& dataStream, std::vector<CWeatherStationEntry> entries);
