// Test support: the station files "metar\wthrkey.bin" and "metar\wthrdb.bin" of a list of
// stations, written below a folder by the tools' writer.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/weather/stationdb.h"

namespace stationtesting {

struct SStation {
    std::string id;
    double latitude, longitude, elevation;  // arc-seconds, feet
};

// False when a file cannot be written.
inline bool writeStationFiles(const std::string& folder, const std::vector<SStation>& stations) {
    std::vector<CWeatherStationEntry> entries(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        entries[i].icaoId = stations[i].id.c_str();
        entries[i].position = makePosition(stations[i].latitude, stations[i].longitude, stations[i].elevation);
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder + "/metar", ignored);
    std::FILE* keyFile = std::fopen((folder + "/metar/wthrkey.bin").c_str(), "wb");
    std::FILE* dataFile = std::fopen((folder + "/metar/wthrdb.bin").c_str(), "wb");
    if (keyFile && dataFile) {
        CFileStream keys(keyFile, "wthr", 0, CStream::kBinaryMode);
        CFileStream data(dataFile, "wthr", 0, CStream::kBinaryMode);
        writeWeatherStationFiles(keys, data, entries);
    }
    bool ok = keyFile && dataFile;
    if (keyFile) ok = std::fclose(keyFile) == 0 && ok;
    if (dataFile) ok = std::fclose(dataFile) == 0 && ok;
    return ok;
}

}  // namespace stationtesting
