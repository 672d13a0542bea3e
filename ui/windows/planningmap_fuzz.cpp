// Feeds arbitrary bytes to the map description reader as a run of descriptions, one after
// the other in one stream; the maps read are nested into their tree, looked up at a few
// positions and freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/charstream.h"
#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/windows/planningmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("planningmap_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    CInStreamMemory in;
    in.attach(data, static_cast<std::int32_t>(size));
    for (int n = 0; n < 40 && !in.atEnd(); ++n) readMapFile(in, "Fuzz.FPM");
    buildMapTree();
    CUILatLonCanvas canvas(nullptr);
    CUIGOSet boxes(true), image(true);
    CUIPlannerMaps maps(canvas, boxes, image);
    SPlanningMapIter walker(&planningMapList());
    while (SPlanningMap* map = walker.getItem(true)) {
        if (map->fileName != "fuzz.fpm" || !map->loaded) std::abort();
        SPosition centre;
        centre.latitude = (map->northWest.latitude + map->southEast.latitude) / 2;
        centre.longitude = map->northWest.longitude;
        maps.findMapAt(map, centre, 4, true);
    }
    maps.freeMapList();
    if (planningMapList().count() != 0) std::abort();
    return 0;
}
