// Feeds arbitrary bytes to the taxiway model set reader as data\<id>.tms would, asks the set
// what the airport asks, draws its passes through the software pipeline, then writes it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/airport/lightbatch.h"
#include "core/airport/taxiwaymodelset.h"
#include "core/base/stream.h"
#include "engine/mini3d.h"
#include "support/testing/fuzz_testing.h"

// Traps when a rule of the set is broken after reading: tile counts stay within 0 to 8, and each
// tile sits in the slot its own cell names. Results of the queries are dropped; the calls are
// there for the memory they touch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, so later inputs reuse the folder and the light
    // lists.
    static bool entered = (fuzztesting::enterWorkFolder("taxiwaymodelset"), createLightLists(), true);
    (void)entered;
    std::vector<char> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(size), "none", 1, CStream::kBinaryMode);
    CTaxiwayModelSet set;
    set.readFrom(in, 1);
    if (set.tilesX < 0 || set.tilesX > 8 || set.tilesZ < 0 || set.tilesZ > 8) __builtin_trap();
    for (int i = 0; i < CTaxiwayModelSet::kMaxTiles; ++i) {
        const CTaxiwayTile* tile = set.tiles[i];
        if (!tile) continue;
        if (tile->cellX * 8 + tile->cellZ != i) __builtin_trap();
        if (tile->pavementBlock || tile->edgeBlock || tile->centrelineBlock) __builtin_trap();  // all converted
    }
    SVector low, high;
    set.getExtents(low, high);
    set.isOnPavement({(low.x + high.x) / 2, 0, (low.z + high.z) / 2});
    set.isOnPavement({low.x + 1, 0, low.z + 1});
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    // Places the eye 500 ft before the grid's lower side and 20 ft up, looking along +z, so that
    // the tiles can fall in view and the passes have something to draw.
    CMini3D::setEyePosition(low.x + 10, 20, low.z - 500);
    CMini3D::translateTo(0, 0, 0);
    set.updateVisibility();
    set.drawPavement();
    set.drawEdgeMarkings();
    set.drawCentrelineMarkings();
    set.drawLights();
    CCountingStream counting("none", 1, CStream::kBinaryMode);
    set.writeTo(counting, nullptr, nullptr);
    return 0;
}
