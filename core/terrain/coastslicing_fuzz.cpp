// Slices arbitrary bytes read as a shoreline extract at the globe tile of its first polygon:
// a summary, when written, holds 4,096 cells of 1, 2 or 3, the tile file lists exactly the
// cells marked 3, and no temporary cell file is left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/terrain/coastslicing.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/tiling.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("coastslicing_fuzz");
    std::filesystem::create_directory("coast");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // a few hundred shore points cross every kind of cell; more only make the clipping longer
    if (size > 1 << 11) return 0;
    std::error_code ignored;
    std::filesystem::remove_all("coast", ignored);
    std::filesystem::create_directory("coast");
    fuzztesting::writeWholeFile("coast/shore.b", data, size);
    CGroundTypePolygonSet set;
    set.readGSHHS("shore.b");
    int gc = 0, gr = 0;
    if (set.polygonCount() > 0 && set.polygonAt(0)->vertexCount() > 0) {
        const SComplexVertex* v = set.polygonAt(0)->vertexAt(0);
        const SPosition p = makePosition(v->z, v->x, 0);
        gc = (detailTileX(p) >> 6) & 255;
        gr = (detailTileZ(p) >> 6) & 255;
    }
    writeCellSummary(set, gc, gr);

    char name[32];
    std::snprintf(name, sizeof name, "coast/h%03d%03d.gtp", gc, gr);
    std::vector<std::uint8_t> summary;
    if (std::FILE* f = std::fopen(name, "rb")) {
        std::uint8_t buffer[8192];
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        summary.assign(buffer, buffer + n);
        std::fclose(f);
    }
    char tileName[16];
    coastFileName(gc, gr, tileName);
    const std::filesystem::path tilePath = std::filesystem::path("coast") / tileName;
    if (!summary.empty()) {
        if (summary.size() != 4096) std::abort();
        std::FILE* tile = std::fopen(tilePath.c_str(), "rb");
        if (!tile) std::abort();
        std::vector<SCoastDirectoryEntry> directory;
        const bool read = readCoastDirectory(tile, 0, static_cast<long>(std::filesystem::file_size(tilePath)), directory);
        std::fclose(tile);
        if (!read) std::abort();
        std::vector<char> listed(4096, 0);
        for (const SCoastDirectoryEntry& e : directory)
            listed[static_cast<std::size_t>((e.cell % 64) * 64 + e.cell / 64)] = 1;
        for (std::size_t i = 0; i < 4096; ++i) {
            if (summary[i] == 0 || summary[i] > 3 || (summary[i] == 3) != (listed[i] != 0)) std::abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator("coast")) {
        const std::string n = entry.path().filename().string();
        if (n.size() == 12 && n[0] == 'v') std::abort();  // a cell file left behind
    }
    return 0;
}
