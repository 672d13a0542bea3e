// Feeds arbitrary bytes to the tile composer as blend masks: byte 0 picks the tile edge (16,
// 128 or 256), byte 1 the mask number, bytes 2 to 11 a tile name; the rest is the mask file
// the three layers read. A tile with three layers and a coastline is composed through it from
// the code and from the name, and must keep to its own pixels.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/terrain/globetiles.h"
#include "core/terrain/testing/coast_files.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeArt(const char* base, int edge) {
    std::string pixels(static_cast<std::size_t>(edge) * edge, '\0');
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i % 64);
    const std::string palette(768, '\x20');
    const std::string name = std::string("system/globe/") + base;
    fuzztesting::writeWholeFile((name + ".RAW").c_str(), reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                pixels.size());
    fuzztesting::writeWholeFile((name + ".ACT").c_str(), reinterpret_cast<const std::uint8_t*>(palette.data()),
                                palette.size());
}

CGroundArea* coast = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("blendmask_fuzz");
    std::filesystem::create_directories("system/globe");
    // Every sub-block of the types the inputs name: their art shares its bytes.
    for (const char* type : {"10", "11", "12", "13", "0C"}) {
        char name[16];
        std::snprintf(name, sizeof name, "%sFF1", type);
        writeArt(name, 64);
        for (int b = 0; b < 4; ++b)
            for (int row = 0; row < 4; ++row)
                for (int code : {4, 5}) {
                    std::snprintf(name, sizeof name, "%s%d%d%dD", type, b, row, code);
                    writeArt(name, code == 4 ? 128 : 256);
                }
    }
    coast = new CGroundArea;
    coast->polygons = new CGroundTypePolygonSet;
    coasttesting::addPolygon(*coast->polygons, {{10, 5}, {60, 20}, {40, 70}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12 || size > (1 << 20)) return 0;
    static const int edges[3] = {16, 128, 256};
    const int edge = edges[data[0] % 3];
    fuzztesting::writeWholeFile("blend.msk", data + 12, size - 12);
    CMask masks[3];
    for (CMask& mask : masks) {
        mask.Load("blend.msk");
        mask.selected = static_cast<std::int8_t>(data[1]);
    }
    CTextureRGB tile;
    const bool built = composeTile(tile, 0x10111213u, data[1] & 3, data[1] >> 2 & 3, coast, edge, 2, masks);
    if (!built || tile.width != edge || tile.height != edge) std::abort();
    const std::string name(reinterpret_cast<const char*>(data + 2), 10);
    CTextureRGB named;
    const int skipped = composeTileByName(named, name.c_str(), data[0] & 4 ? coast : nullptr, edge, masks);
    if (skipped > 1 || (skipped >= 0 && named.width != edge)) std::abort();
    return 0;
}
