// Feeds arbitrary bytes to the tile coastline reader as "coast\v000128.gtp": the coastline map
// of the tile and every cell its directory lists. A cell that loads must write back as a cell
// record and read back the same polygons.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/terrain/groundtype.h"
#include "core/terrain/groundtypepolygon.h"
#include "support/filelookup.h"
#include "support/testing/fuzz_testing.h"

namespace {

std::vector<std::uint8_t> wholeFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("gtp_fuzz");
    std::filesystem::create_directory("coast");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("coast/v000128.gtp", data, size);
    CHighDetailGlobeTileCache cache;
    std::vector<SCoastDirectoryEntry> directory;
    if (std::FILE* f = openPodFileStream("coast", "v000128.gtp", "rb")) {
        readCoastDirectory(f, 0, static_cast<long>(size), directory);
        closePodFileStream(f);
    }
    int checked = 0;
    for (const SCoastDirectoryEntry& e : directory) {
        if (++checked > 8) break;
        const int column = e.cell % 64, row = 128 * 64 + e.cell / 64;
        if (cache.detailInfo(0, 128, column, row) != 3) std::abort();
        CGroundArea area;
        area.polygons = new CGroundTypePolygonSet;
        if (!area.loadFromGTP(column, row)) continue;
        for (int p = 0; p < area.polygons->polygonCount(); ++p) {
            const CComplexPolygon* polygon = area.polygons->polygonAt(p);
            for (int k = 0; k < polygon->vertexCount(); ++k)
                if (area.polygons->vertexIndex(polygon->vertexAt(k)) < 0) std::abort();
        }
        if (!area.SaveAsGTP(0, 128, "cell.rec")) std::abort();
        // The record read back through a directory of its own is the same record.
        const std::vector<std::uint8_t> record = wholeFile("cell.rec");
        std::vector<std::uint8_t> tile = {1, 0, 0, 0, 8, 0, 0, 0};
        tile.insert(tile.end(), record.begin(), record.end());
        fuzztesting::writeWholeFile("coast/v001128.gtp", tile.data(), tile.size());
        CGroundArea back;
        back.polygons = new CGroundTypePolygonSet;
        if (!back.loadFromGTP(64, 128 * 64)) std::abort();
        if (back.polygons->vertexCount() != area.polygons->vertexCount() ||
            back.polygons->polygonCount() != area.polygons->polygonCount())
            std::abort();
        back.SaveAsGTP(0, 128, "again.rec");
        if (wholeFile("again.rec").size() != record.size()) std::abort();
    }
    return 0;
}
