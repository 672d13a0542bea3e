// Feeds arbitrary bytes to the weather station database as its two files: the first two bytes
// give the key file's length (little-endian), the key file follows and the rest is the data
// file. Every key's ID and a few others are looked up.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/weather/stationdb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("stationdb_fuzz");
    std::filesystem::create_directory("metar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 16) return 0;
    std::size_t keySize = data[0] | static_cast<std::size_t>(data[1]) << 8;
    data += 2;
    size -= 2;
    if (keySize > size) keySize = size;
    fuzztesting::writeWholeFile("metar/wthrkey.bin", data, keySize);
    fuzztesting::writeWholeFile("metar/wthrdb.bin", data + keySize, size - keySize);
    CWeatherStationDatabase database;
    CWeatherStationKeyIter walker(&database.keys);
    int looked = 0;
    while (CWeatherStationKey* key = walker.getItem(true)) {
        if (++looked > 200) break;
        CWeatherStationEntry entry;
        database.lookup(key->id, entry);
    }
    for (const char* id : {"XZVA", "", "none", "ZZZZZ"}) {
        CWeatherStationEntry entry;
        database.lookup(id, entry);
    }
    return 0;
}
