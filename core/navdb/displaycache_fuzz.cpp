// Feeds arbitrary bytes to the display caches as their cache files: each of the three kinds
// opens the bytes against a small database of its own (time 1000), reads every record it
// claims, pages a range the input names and runs its idle steps to the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/displaycache.h"
#include "platform/testing/fuzz_folder.h"

namespace {

// Builds one database per kind, each with three records whose key goes into the schema's first
// field. The time 1000 matters: input whose header holds it can pass as a current cache, while
// another time leads to a rebuild from these records.
void prepare() {
    fuzztesting::enterFreshFolder("displaycache");
    std::filesystem::create_directory("database");
    std::filesystem::create_directory("system");
    for (const SDBSchema* schema : {&airportSchema(), &navaidSchema(), &waypointSchema()}) {
        std::vector<DBRecord> records;
        for (const char* key : {"ALPHA", "BRAVO", "CHARLIE"}) {
            records.push_back(newRecord(*schema));
            setRecordText(*schema, records.back(), schema->fields[0].tag, key);
        }
        writeDatabase("database", *schema, records, 1000);
    }
}

// Reads a little-endian 32-bit value; bytes past the end count as 0, so any input length works.
// With the two bytes 01 02 and at 0 the result is 0x0201.
std::uint32_t word(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at + i < size ? data[at + i] : 0) << (8 * i);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs prepare() once per process, and later inputs reuse the same
    // databases.
    static bool prepared = (prepare(), true);
    (void)prepared;
    struct Kind {
        EDisplayCacheKind kind;
        const char* database;
        const char* file;
        const char* disk;
    };
    const Kind kinds[] = {{EDisplayCacheKind::kAirport, "airport", "system\\airports.dat", "system/airports.dat"},
                          {EDisplayCacheKind::kNavaid, "navaid", "system\\navaids.dat", "system/navaids.dat"},
                          {EDisplayCacheKind::kWaypoint, "waypoint", "system\\waypoints.dat", "system/waypoints.dat"}};
    DisplayAirportData airport;
    DisplayNavaidData navaid;
    DisplayWaypointData waypoint;
    DisplayData* out[] = {&airport, &navaid, &waypoint};
    for (int k = 0; k < 3; ++k) {
        if (std::FILE* f = std::fopen(kinds[k].disk, "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        SDisplayCache cache(kinds[k].kind);
        cache.open(kinds[k].database, kinds[k].file);
        // The cap bounds the time spent on a large count. The loop runs to n inclusive, so with 3
        // records index 3 is asked for too.
        const std::uint32_t n = cache.count() < 4096 ? cache.count() : 4096;
        for (std::uint32_t i = 0; i <= n; ++i) cache.getRecord(i, *out[k]);
        // The first index falls in 0 to n + 1, so it can lie just past the end, and n + 2 cannot
        // be zero.
        cache.loadPage(word(data, size, 12) % (n + 2), word(data, size, 16));
        for (int step = 0; step < 20; ++step) cache.idleStep();
        cache.getRecord(word(data, size, 20), *out[k]);
        cache.close();
    }
    return 0;
}
