// Test support for the slicer: Targa and big-endian elevation rasters written byte by byte,
// the rectangle around one subtile, and services that record what the slicer shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "editor/slicer.h"

namespace slicetesting {

// 24-bit uncompressed, bottom-up as Targa files usually are; colour(x, y) with y from the north.
inline void writeTarga(const std::string& path, int width, int height,
                       const std::function<std::uint32_t(int, int)>& colour) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width & 255);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height & 255);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 24;
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, row);
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
            bytes.push_back(static_cast<std::uint8_t>(c >> 16));
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Rows from the north, samples in metres, big-endian 16-bit.
inline void writeRaster(const std::string& path, int width, int height, const std::function<int(int, int)>& metres) {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(metres(x, row)));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
            bytes.push_back(static_cast<std::uint8_t>(v & 255));
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

struct SSubtile {
    int x, z, c, r;
    SPosition sw() const { return CGlobe::detailCorner(64 * x + c, 64 * z + r); }
    SPosition ne() const { return CGlobe::detailCorner(64 * x + c + 1, 64 * z + r + 1); }
    // The cell widened by a share of its size on every side.
    void widened(double share, SPosition& southWest, SPosition& northEast) const {
        southWest = sw();
        northEast = ne();
        const double dLat = (northEast.latitude - southWest.latitude) * share;
        const double dLon = (northEast.longitude.value - southWest.longitude.value) * share;
        southWest = makePosition(southWest.latitude - dLat, southWest.longitude.value - dLon, 0);
        northEast = makePosition(northEast.latitude + dLat, northEast.longitude.value + dLon, 0);
    }
};

// The subtile two cells west of the airport's south-west corner, in its globe tile.
inline SSubtile subtileBesideAirport(const SSliceAirport& field, int x, int z) {
    const SPosition corner = field.extentSouthWest;
    return SSubtile{x, z, (detailTileX(corner) & 63) - 2, detailTileZ(corner) & 63};
}

// A job over the cell and a tenth around it, with a pod: "day.tga" of two colours, west and
// east, and "dem.ras", 16 x 16 samples all at `metres`, both written here.
inline SSliceSettings oneSubtileJob(const SSubtile& cell, int metres) {
    SSliceSettings s;
    cell.widened(0.1, s.textureLowerLeft, s.textureUpperRight);
    s.elevationLowerLeft = s.textureLowerLeft;
    s.elevationUpperRight = s.textureUpperRight;
    s.createTextures = s.createElevations = s.createPod = 1;
    s.elevationSamplesX = s.elevationSamplesY = 16;
    s.subdivideTolerance = 500;
    s.subdivideDensity = 4;
    std::snprintf(s.textureFile, sizeof s.textureFile, "day.tga");
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "dem.ras");
    std::snprintf(s.podFile, sizeof s.podFile, "sliced.pod");
    std::snprintf(s.podVolume, sizeof s.podVolume, "Sliced");
    writeTarga("day.tga", 32, 32, [](int x, int) { return x < 16 ? 0x336699u : 0x996633u; });
    writeRaster("dem.ras", 16, 16, [metres](int, int) { return metres; });
    return s;
}

class RecordingServices : public CSlicerServices {
public:
    RecordingServices() { setSlicerServices(this); }
    ~RecordingServices() override { setSlicerServices(nullptr); }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    void showMessage(const char* text) override { messages.emplace_back(text); }
    void openProgress(const char* title) override { progress.emplace_back(title); }
    void updateProgress(double, double, const char*) override {}
    void closeProgress() override {}
    void showScreenText(const char* text, bool) override { screen.emplace_back(text); }
    bool escapePressed() override { return escapeAfter >= 0 && ++escapes > escapeAfter; }
    std::vector<SSliceAirport> airportsInGlobeTile(int x, int z) override {
        return realAirports ? CSlicerServices::airportsInGlobeTile(x, z) : airports;
    }
    void buildPod(const char* responsePath) override {
        if (realPod) return CSlicerServices::buildPod(responsePath);
        std::ifstream in(responsePath, std::ios::binary);
        podResponses.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> messages, progress, screen, podResponses;
    std::vector<SSliceAirport> airports;
    int escapeAfter = -1;  // -1: never pressed
    bool realPod = false;       // the file manager builds it
    bool realAirports = false;  // from the navigation database
    int escapes = 0;
};

}  // namespace slicetesting
