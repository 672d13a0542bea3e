// Feeds arbitrary bytes to the designer's binary display-list reader: the model it keeps stays
// inside its tables with every corner naming one of its vertices, and a stop always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shape/designer.h"
#include "shape/displaylist.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("displaylist_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    std::string message;
    if (!readBinaryDisplayList(data, size, message) && message.empty()) std::abort();
    const SDesignerModel& m = designerModel;
    if (m.vertexCount < 0 || m.vertexCount > kDesignerMaxVertices) std::abort();
    if (m.polygonCount < 0 || m.polygonCount > kDesignerMaxPolygons) std::abort();
    for (int i = 0; i < m.polygonCount; ++i) {
        const DesignerPolygon& p = m.polygons[i];
        if (p.vertexCount < 0 || p.vertexCount > kDesignerMaxCorners) std::abort();
        for (int k = 0; k < p.vertexCount; ++k)
            if (p.vertexIndex[k] < 0 || p.vertexIndex[k] >= m.vertexCount) std::abort();
    }
    clearDesignerModel();
    return 0;
}
