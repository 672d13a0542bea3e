// Feeds arbitrary bytes to the map description reader as the text of a ".map" file; the map
// read converts positions and pixels both ways, is asked for its tile window (raw tiles that
// are missing stay blank) and is scaled. The first two lines also go to the latitude and
// longitude reader on their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "ui/windows/mapfile.h"
#include "support/testing/fatal_hook.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mapfile_fuzz");
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 15) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t first = text.find('\n');
    const std::string latitude = text.substr(0, first);
    const std::string longitude = first == std::string::npos ? std::string() : text.substr(first + 1);
    const SPosition parsed = parseMapLatLon(latitude.c_str(), longitude.c_str());
    if (parsed.longitude.value < 0 || parsed.longitude.value > 1296000) std::abort();

    std::vector<char> bytes(text.begin(), text.end());
    CMapFile map;
    bool ended = false;
    try {
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 1, CStream::kTextMode);
        map.readFrom(in, 1);
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
        ended = true;  // the stream ended inside the description: the end step never ran
    }
    if (!ended && map.width == 0 && map.mapName.length() != 0) std::abort();  // refused maps keep no name
    int x = 0, y = 0;
    map.positionToPixel(parsed, x, y);
    SPosition back;
    map.pixelToPosition(x, y, back);
    map.pixelDistance(0, 0, x, y);
    map.contains(back);
    map.areaSize();
    // Small edges make a million tiles: the window is asked for at usual sizes only.
    if (map.getTileSize() >= 64) {
        map.updateTiles(x, y);
        if (map.tiles.count() > 400) std::abort();
    }
    map.setActive(0);
    return 0;
}
