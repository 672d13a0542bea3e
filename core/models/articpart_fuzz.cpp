// Feeds arbitrary bytes to the part stream reader (or, when the first byte is 'T', to the
// texture reader); a part read is sorted, edited and hit, and every count and reference it
// keeps stays inside its arrays. It ends cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/models/articpart.h"
#include "core/models/model.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("articpart_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const bool texture = size > 0 && data[0] == 'T';
    std::vector<char> bytes(data + (texture ? 1 : 0), data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "part", 0, CStream::kTextMode);
    if (texture) {
        CPartTexture read;
        read.readFrom(in, 1);
        if (read.name[sizeof read.name - 1] != 0) std::abort();
        return 0;
    }
    CArticPart part;
    part.readFrom(in, 1);
    if (part.vertexCount() > CArticPart::kMaxVertices || part.faceCount() > CArticPart::kMaxPolygons) std::abort();
    for (int i = 0; i < part.faceCount(); ++i) {
        const CPartPolygon& p = part.polygon(i);
        if (p.vertexCount < 0 || p.vertexCount > CPartPolygon::kMaxVertices) std::abort();
        if (p.texture[CPartPolygon::kNameSize - 1] != 0 || p.originalTexture[CPartPolygon::kNameSize - 1] != 0)
            std::abort();
    }
    bool inRange = true;
    for (int i = 0; i < part.faceCount(); ++i)
        for (int k = 0; k < part.polygon(i).vertexCount; ++k)
            inRange &= part.polygon(i).refs[k] >= 0 && part.polygon(i).refs[k] < part.vertexCount();
    SModelHit hit;
    part.segmentHitNearest(SVector(-10, -10, -10), SVector(10, 10, 10), hit);
    part.sortByTexture();
    if (inRange && part.vertexCount() < 200 && part.faceCount() < 200) {
        part.flattenCreases(30.0f);
        if (part.faceCount() > 1) part.mergePolygons(0, 1);
        part.removeUnusedVertices();
    }
    return 0;
}
