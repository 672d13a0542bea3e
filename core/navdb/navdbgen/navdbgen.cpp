// Writes the navigation database files from a hand-made table (see core/navdb/dbtable.h),
// then splits the airway segments into the airway cell files "ATSxxyy.DBD" beside them.
// The database folder also gets the obstruction database, two masts near XZVA. Every file
// carries one fixed time, so the same table always gives the same bytes. With a third folder
// it also writes the weather station files there ("wthrkey.bin", "wthrdb.bin"): a station for
// every airport of the table with an ICAO ID. The ATC centre boundaries
// ("centerdb.shp", ".shx", ".dbf", ".qti") go beside the database: one centre over the
// sample world.
//
//   navdbgen <table> <output folder> [<station folder>]
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/navdb/centerwriter.h"
#include "core/navdb/dbtable.h"
#include "core/navdb/quadtree.h"
#include "core/navdb/routegraph.h"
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

// An airway cell file: "ATS" and four digits.
bool isCellFile(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.size() != 11 || name.compare(0, 3, "ATS") != 0 || name.compare(7, 4, ".DBD") != 0) return false;
    for (int i = 3; i < 7; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The cells are made by the database's own insertion, which stamps the clock into each
// header; the fixed time goes back in afterwards.
bool splitAirways(const std::string& folder, std::int32_t time) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path databaseFolder = fs::absolute(folder, ec);
    for (const auto& entry : fs::directory_iterator(databaseFolder, ec))
        if (isCellFile(entry.path())) fs::remove(entry.path(), ec);
    // The database opens its files in the folder "database" of the current folder.
    const fs::path before = fs::current_path(ec);
    fs::current_path(databaseFolder.parent_path(), ec);
    if (ec) return false;
    splitAtsRoutes("atsroute");
    fs::current_path(before, ec);
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(databaseFolder, ec)) {
        if (!isCellFile(entry.path())) continue;
        std::FILE* f = std::fopen(entry.path().string().c_str(), "r+b");
        const unsigned char bytes[4] = {static_cast<unsigned char>(time), static_cast<unsigned char>(time >> 8),
                                        static_cast<unsigned char>(time >> 16), static_cast<unsigned char>(time >> 24)};
        ok = f && std::fseek(f, 12, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4 && ok;
        if (f) ok = std::fclose(f) == 0 && ok;
    }
    return ok;
}

// ZYLVANE CENTER round the sample world (5 to 10.6 E, 44.9 to 48.7 N), in an index whose
// north-eastern quarter is split in four: the two leaves over the world list it.
bool writeCenters(const std::string& folder) {
    const SCenterBoundary zylvane{"ZYLVANE CENTER", 132.35,
                                  {{{4.5, 44.5}, {11.0, 44.5}, {11.5, 47.0}, {11.0, 49.0}, {4.5, 49.0}, {4.0, 47.0},
                                    {4.5, 44.5}}}};
    auto node = [](double x0, double y0, double x1, double y1, std::int32_t number, std::vector<std::int32_t> records) {
        auto n = std::make_unique<CQuadTreeIndexNode>();
        n->region = CFloatRegion(x0, y0, x1, y1);
        n->nodeNumber = number;
        setLeafRecords(*n, records);
        return n;
    };
    CQuadTreeIndex index;
    index.root = node(-180, -90, 180, 90, -1, {});
    index.root->leaf = 0;
    index.root->lowerLeft = node(-180, -90, 0, 0, 0, {});
    index.root->lowerRight = node(0, -90, 180, 0, 1, {});
    index.root->upperLeft = node(-180, 0, 0, 90, 2, {});
    index.root->upperRight = node(0, 0, 180, 90, -1, {});
    CQuadTreeIndexNode& northEast = *index.root->upperRight;
    northEast.leaf = 0;
    northEast.lowerLeft = node(0, 0, 90, 45, 3, {1});
    northEast.lowerRight = node(90, 0, 180, 45, 4, {});
    northEast.upperRight = node(90, 45, 180, 90, 5, {});
    northEast.upperLeft = node(0, 45, 90, 90, 6, {1});
    return writeCenterBoundaries(folder, {zylvane}) && writeQuadTreeIndex(folder, index);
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
    if (!splitAirways(argv[2], kFixedTime)) {
        std::fprintf(stderr, "navdbgen: cannot write the airway cells in %s\n", argv[2]);
        return 1;
    }
    if (!writeCenters(argv[2])) {
        std::fprintf(stderr, "navdbgen: cannot write the centre boundaries in %s\n", argv[2]);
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
