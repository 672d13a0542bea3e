// Writes the navigation database files from a hand-made table (see core/navdb/dbtable.h).
// Every file carries one fixed time, so the same table always gives the same bytes. With a
// The table's database folder also gets the obstruction database, two masts near XZVA. With a
// third folder it also writes the weather station files there ("wthrkey.bin", "wthrdb.bin"):
// a station for every airport of the table with an ICAO ID.
//
//   navdbgen <table> <output folder> [<station folder>]
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/navdb/dbtable.h"
#include "core/weather/stationdb.h"

namespace {

double recordDouble(const SDBSchema& schema, const DBRecord& record, const char* tag) {
    double v = 0.0;
    std::memcpy(&v, record.data() + schema.find(tag)->offset, sizeof v);
    return v;
}

std::int32_t recordInt(const SDBSchema& schema, const DBRecord& record, const char* tag) {
    std::int32_t v = 0;
    std::memcpy(&v, record.data() + schema.find(tag)->offset, sizeof v);
    return v;
}

bool writeStations(const std::string& folder, const std::vector<DBRecord>& airports) {
    const SDBSchema& s = airportSchema();
    std::vector<CWeatherStationEntry> entries;
    for (const DBRecord& r : airports) {
        const std::string id = recordFieldText(s, r, "aica");
        if (id.empty()) continue;
        CWeatherStationEntry& e = entries.emplace_back();
        e.icaoId = id.c_str();
        e.position = makePosition(recordDouble(s, r, "alat"), recordDouble(s, r, "alon"), recordInt(s, r, "aelv"));
    }
    std::FILE* keyFile = std::fopen((folder + "/wthrkey.bin").c_str(), "wb");
    std::FILE* dataFile = std::fopen((folder + "/wthrdb.bin").c_str(), "wb");
    bool ok = keyFile && dataFile;
    if (ok) {
        CFileStream keys(keyFile, "wthr", 0, CStream::kBinaryMode);
        CFileStream data(dataFile, "wthr", 0, CStream::kBinaryMode);
        writeWeatherStationFiles(keys, data, entries);
    }
    if (keyFile) ok = std::fclose(keyFile) == 0 && ok;
    if (dataFile) ok = std::fclose(dataFile) == 0 && ok;
    return ok;
}

// Two lit masts beyond a nautical mile of XZVA, one low enough for a single light.
bool writeObstructions(const std::string& folder, const std::vector<DBRecord>& airports, std::int32_t time) {
    const SDBSchema& a = airportSchema();
    SPosition field;
    for (const DBRecord& r : airports)
        if (recordFieldText(a, r, "akey") == "XZVA")
            field = makePosition(recordDouble(a, r, "alat"), recordDouble(a, r, "alon"), 0.0);
    struct SMast {
        const char* key;
        const char* name;
        double nauticalMiles, bearingDegrees;
        std::int32_t height;
    } const masts[] = {{"XZO00001", "VALLEY FM MAST", 1.5, 200.0, 280}, {"XZO00002", "ZYLVANE RELAY", 2.5, 320.0, 450}};
    const SDBSchema& s = obstructionSchema();
    std::vector<DBRecord> records;
    for (const SMast& m : masts) {
        SPosition at;
        at.setFromCourseDistance(field, m.nauticalMiles * 6076.0, m.bearingDegrees * 3.14159265358979323846 / 180.0);
        DBRecord r = newRecord(s);
        setRecordText(s, r, "okey", m.key);
        setRecordText(s, r, "osta", "LW");
        setRecordText(s, r, "octy", "ZYLVANE");
        setRecordText(s, r, "onam", m.name);
        setRecordDouble(s, r, "olat", at.latitude);
        setRecordDouble(s, r, "olon", at.longitude.value);
        setRecordInt(s, r, "ohgt", m.height);
        setRecordInt(s, r, "otyp", 1);
        records.push_back(r);
    }
    return writeDatabase(folder, s, records, time);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::int32_t kFixedTime = 1735689600;  // 1 January 2025, 00:00 UTC
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: navdbgen <table> <output folder> [<station folder>]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "navdbgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    if (!readNavTable(in, records, error) || !writeNavTables(argv[2], records, kFixedTime, error)) {
        std::fprintf(stderr, "navdbgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!writeObstructions(argv[2], records["airport"], kFixedTime)) {
        std::fprintf(stderr, "navdbgen: cannot write the obstruction database in %s\n", argv[2]);
        return 1;
    }
    if (argc == 4 && !writeStations(argv[3], records["airport"])) {
        std::fprintf(stderr, "navdbgen: cannot write the station files in %s\n", argv[3]);
        return 1;
    }
    return 0;
}
