// Feeds arbitrary bytes to the default models as the obstruction records of a globe tile:
// every whole record is read (texts without a terminator, heights and kinds of any value,
// positions that are not numbers), a trailing part is passed over, and each tower placed has
// a name cut to its buffer and a model of the height table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/testing/scenery_world.h"
#include "core/terrain/tiling.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

class ObstructionFuzzWorld : public scenerytesting::TestWorld {
public:
    void obstructionRecords(int, int, std::vector<unsigned char>& out) override { out = bytes; }
    std::int32_t groundTypeAt(const SPosition&) override { return 0; }
    void addTower(const SPosition&, const char* name, const char* model, int lights, int colour, int type) override {
        check(std::strlen(name) < 96);
        check(std::strlen(model) > 4 && std::strcmp(model + std::strlen(model) - 4, ".bin") == 0);
        check(lights == 1 || lights == 5);
        check(colour == type && (colour == 0 || colour == 1));
        ++towers;
    }
    std::vector<unsigned char> bytes;
    std::size_t towers = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    ObstructionFuzzWorld world;
    world.bytes.assign(data, data + size);
    // The half tile asked for is the first record's, so its towers can be placed.
    int halfX = 0, halfZ = 0;
    if (size >= static_cast<std::size_t>(kObstructionRecordSize)) {
        double latitude = 0.0, longitude = 0.0;
        std::memcpy(&latitude, data + 54, 8);
        std::memcpy(&longitude, data + 62, 8);
        const SPosition first = makePosition(latitude, longitude, 0.0);
        halfX = halfGlobeTileX(first);
        halfZ = halfGlobeTileZ(first);
    }
    setSceneryWorld(&world);
    const int saved = loadDefaultSceneryModels;
    loadDefaultSceneryModels = 1;
    CSceneryManager manager;
    manager.placeDefaultModels(halfX, halfZ);
    check(world.towers <= world.bytes.size() / kObstructionRecordSize);
    loadDefaultSceneryModels = saved;
    setSceneryWorld(nullptr);
    return 0;
}
