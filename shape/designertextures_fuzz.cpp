// Feeds arbitrary bytes to the designer's combine response reader and applies what it reads
// to a small model: the header refuses a size that is not above 0, names stay within their
// fields, and every polygon keeps its corners.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shape/designer.h"
#include "shape/designertextures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    SCombinedMap map;
    const bool ok = readCombinedMap(file, map);
    std::fclose(file);
    if (!ok) return 0;
    if (!(map.width > 0) || !(map.height > 0) || map.name.size() > 79) std::abort();
    clearDesignerModel();
    for (int i = 0; i < 3; ++i) {
        DesignerPolygon& p = designerModel.polygons[i];
        p.kind = 2;
        p.vertexCount = 3;
        setDesignerName(p.textureName, map.places.empty() ? "none" : map.places[0].source.c_str());
    }
    designerModel.polygonCount = 3;
    applyCombinedMap(map);
    for (int i = 0; i < 3; ++i)
        if (std::strlen(designerModel.polygons[i].textureName) >= kDesignerNameLength ||
            designerModel.polygons[i].vertexCount != 3)
            std::abort();
    return 0;
}
