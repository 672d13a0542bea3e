// Feeds arbitrary bytes to the designer's .MDL reader and, by the first byte, to its .S3D
// reader: whatever a file holds, the model stays inside its tables, every corner names a vertex
// of the model and every polygon a part, and what was read writes out again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shape/designer.h"
#include "shape/designerfiles.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("designerfiles_fuzz");
    return 0;
}

namespace {

void checkModel() {
    const SDesignerModel& m = designerModel;
    if (m.vertexCount < 0 || m.vertexCount > kDesignerMaxVertices) std::abort();
    if (m.polygonCount < 0 || m.polygonCount > kDesignerMaxPolygons) std::abort();
    if (m.partCount < 0 || m.partCount > kDesignerMaxParts) std::abort();
    for (int i = 0; i < m.polygonCount; ++i) {
        const DesignerPolygon& p = m.polygons[i];
        if (p.vertexCount < 0 || p.vertexCount > kDesignerMaxCorners) std::abort();
        for (int k = 0; k < p.vertexCount; ++k)
            if (p.vertexIndex[k] < 0 || p.vertexIndex[k] >= m.vertexCount) std::abort();
        if (m.partCount > 0 && (p.part < 0 || p.part >= m.partCount)) std::abort();
        if (p.textureName[kDesignerNameLength - 1] || p.sourceTextureName[kDesignerNameLength - 1]) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 16) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;
    std::string error;
    const bool s3d = data[0] & 1;
    const bool read = s3d ? readS3DText(file, "FUZZ.S3D", kRefreshNone, "", false, error)
                          : readDesignerModelText(file, "FUZZ.MDL", error);
    std::fclose(file);
    if (read) {
        checkModel();
        std::FILE* out = std::fopen("out.mdl", "wb");
        if (!out) std::abort();
        writeDesignerModelText(out);
        std::fclose(out);
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    clearDesignerModel();
    return 0;
}
