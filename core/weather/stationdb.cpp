/*
 * Finds a weather station's entry by its ID. Loading reads the key file whole, each key passing
 * through the database's handleTag into a list, then opens the data file and keeps it open. A
 * lookup halves the key list, seeks to the offset of the key it finds and lets the entry read
 * itself there. Loading does not sort, so the key file must already stand in byte order of the
 * IDs; the writer ensures this by sorting with the comparison the lookup uses.
 */
#include "core/weather/stationdb.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// Byte order, as unsigned characters: upper and lower case differ.
int compareStationIds(const char* a, const char* b) { return std::strcmp(a, b); }

// The text goes through "%s" so that a percent sign in a file name is not taken as a format.
void stationFileFatal(const char* name) {
    StringSB message(translateText("Could not open file <<1>>"));
    message.fillText(name);
    GTFO("%s", message.text());
}

}  // namespace

// ---- keys ----

CWeatherStationKey::CWeatherStationKey() { setId("none"); }

// Clearing all 8 bytes first keeps the ID terminated, as strncpy adds no zero after 4 copied
// characters: "XZKRLONG" gives "XZKR" and four zeros. Null gives an empty ID.
void CWeatherStationKey::setId(const char* text) {
    std::memset(id, 0, sizeof id);
    std::strncpy(id, text ? text : "", 4);
}

int CWeatherStationKey::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wthk"): {
            StringSB text;
            stream.readString(text);
            setId(text.text());
            return kHandled;
        }
        case makeTag("fptr"):
            stream.readInt(entryOffset);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWeatherStationKey::writeBody(CStream& stream) {
    if (!stream.getTag() || !stream.callerIs("wthr")) return;
    stream.writeTag("wthk", "---- Weather station key ----");
    stream.writeString(StringSB(id));
    stream.writeTag("fptr", "---- index to database file ----");
    stream.writeInt(entryOffset);
}

// ---- entries ----

int CWeatherStationEntry::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("icao"):
            stream.readString(icaoId);
            return kHandled;
        case makeTag("lpos"):
            stream.readVectorFlag(position);
            return kHandled;
        case makeTag("plac"):
            stream.readString(placeName);
            return kHandled;
        case makeTag("stat"):
            stream.readString(state);
            return kHandled;
        case makeTag("coun"):
            stream.readString(country);
            return kHandled;
        case makeTag("bnum"):
            stream.readInt(blockNumber);
            return kHandled;
        case makeTag("snum"):
            stream.readInt(stationNumber);
            return kHandled;
        case makeTag("wmor"):
            stream.readInt(wmoRegion);
            return kHandled;
        // A bare tag with no value after it: reading anything here would eat into the next tag.
        case makeTag("whte"):
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWeatherStationEntry::writeBody(CStream& stream) {
    if (!stream.getTag() || !stream.callerIs("wthr")) return;
    stream.writeTag("icao", "---- ICAO id ----");
    stream.writeString(icaoId);
    stream.writeTag("lpos", "---- Station loc ----");
    stream.writeVectorFlag(position);
}

// ---- the database ----

CWeatherStationDatabase::CWeatherStationDatabase(int mode) {
    if (mode != 1) load("wthrkey.bin", "wthrdb.bin");
}

CWeatherStationDatabase::~CWeatherStationDatabase() = default;

void CWeatherStationDatabase::load(const char* keyFileName, const char* dataFileName) {
    databaseFileName = dataFileName;
    {
        CPodFileStream keyFile("metar", keyFileName, "rb", "wthr", CStream::kBinaryMode);
        if (!keyFile.isOpen()) {
            stationFileFatal(keyFileName);
            return;
        }
        readFrom(keyFile, 1);
    }
    databaseFile = std::make_unique<CPodFileStream>("metar", dataFileName, "rb", "wthr", CStream::kBinaryMode);
    if (!databaseFile->isOpen()) {
        // A null pointer is what lookup tests for, so a stream that did not open must not stay.
        databaseFile.reset();
        stationFileFatal(dataFileName);
    }
}

int CWeatherStationDatabase::handleTag(const char* tagText, CStream& stream) {
    // Two similar tags: whtk announces a whole key in the list, wthk is the ID inside that key.
    if (makeTag(tagText) != makeTag("whtk")) return CStreamableObject::handleTag(tagText, stream);
    auto* key = new (std::nothrow) CWeatherStationKey;
    if (!key) {
        GTFO("No memory to create new weather station key");
        return kHandled;
    }
    // The key takes its own tags up to its endo, which leaves the stream at the next whtk or at
    // the endo of the database.
    key->readFrom(stream, 1);
    keys.append(key);
    return kHandled;
}

bool CWeatherStationDatabase::lookup(const char* stationId, CWeatherStationEntry& entry) {
    // A longer ID matches no key: keys hold 4 characters.
    if (!stationId || std::strlen(stationId) > 4) return false;
    CWeatherStationKey target;
    target.setId(stationId);
    // Signed, because an empty list starts with hi at -1 and the loop must not run.
    std::int32_t lo = 0, hi = static_cast<std::int32_t>(keys.count()) - 1;
    const CWeatherStationKey* found = nullptr;
    while (lo <= hi && !found) {
        const std::int32_t mid = (lo + hi) / 2;
        // The list counts from 1. With KBOS, KJFK and KLAX, a search for KLAX has mid 1 and reads
        // item 2, KJFK; that is lower, so lo becomes 2 and item 3 matches.
        const CWeatherStationKey* key = keys.at(static_cast<std::uint32_t>(mid) + 1);
        if (!key) break;
        const int order = compareStationIds(key->id, target.id);
        if (order == 0)
            found = key;
        else if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (!found || !databaseFile) return false;
    // An offset outside the data file names no entry.
    if (found->entryOffset < 0 || static_cast<std::uint32_t>(found->entryOffset) >= databaseFile->getLength())
        return false;
    // The stream stays where the last lookup left it, so each read needs its own seek.
    databaseFile->seek(static_cast<std::uint32_t>(found->entryOffset));
    entry.readFrom(*databaseFile, 1);
    return true;
}

void writeWeatherStationFiles(CStream& keyStream, CStream& dataStream, std::vector<CWeatherStationEntry> entries) {
    // Sorting compares the IDs as cut to 4 characters, the form lookup sees. Entries with equal
    // IDs keep their given order.
    std::stable_sort(entries.begin(), entries.end(), [](const CWeatherStationEntry& a, const CWeatherStationEntry& b) {
        CWeatherStationKey ka, kb;
        ka.setId(a.icaoId.text());
        kb.setId(b.icaoId.text());
        return compareStationIds(ka.id, kb.id) < 0;
    });
    keyStream.writeTag("bgno", nullptr);
    for (CWeatherStationEntry& entry : entries) {
        CWeatherStationKey key;
        key.setId(entry.icaoId.text());
        // Taken before the entry is written, so that it is the offset of the entry's first byte.
        key.entryOffset = static_cast<std::int32_t>(dataStream.tell());
        entry.writeTo(dataStream, nullptr, nullptr);
        keyStream.writeTag("whtk", nullptr);
        key.writeTo(keyStream, nullptr, nullptr);
    }
    keyStream.writeTag("endo", nullptr);
}
