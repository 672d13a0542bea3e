// Feeds arbitrary bytes to the generic tile list reader as "data\gentiles.txt" would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/terrain/tiledata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    CWorldTileData tiles;
    tiles.readGenericTiles(stream);
    for (std::uint32_t i = 1; i <= tiles.genericTiles().count(); ++i)
        if (tiles.genericTiles().at(i)->length() == 0) __builtin_trap();  // blank names are skipped
    return 0;
}
