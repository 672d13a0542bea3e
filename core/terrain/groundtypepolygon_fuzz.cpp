// Feeds arbitrary bytes to the shoreline reader as a GSHHS file in "coast"; every polygon read
// must carry a legal level with its type, and the set answers point queries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/terrain/groundtypepolygon.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("groundtypepolygon_fuzz");
    std::filesystem::create_directory("coast");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("coast/shore.b", data, size);
    CGroundTypePolygonSet set;
    set.readGSHHS("shore.b");
    for (int i = 0; i < set.polygonCount(); ++i) {
        const auto* p = static_cast<const CGroundTypePolygon*>(set.polygonAt(i));
        if (p->level < 1 || p->level > 4) std::abort();
        if (p->type != (p->level % 2 == 1 ? 3 : 8)) std::abort();
        for (int k = 0; k < p->vertexCount(); ++k)
            if (set.vertexIndex(p->vertexAt(k)) < 0) std::abort();
        if (p->vertexCount() > 0) {
            const SComplexVertex* v = p->vertexAt(0);
            set.typeAt(makePosition(v->z + 0.5, v->x + 0.5, 0));
        }
    }
    const std::int32_t level = set.levelAt(makePosition(0, 0, 0));
    if (level < -1 || level > 4) std::abort();
    return 0;
}
