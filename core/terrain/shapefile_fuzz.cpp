// Feeds arbitrary bytes to the shapefile reader as a main file of Polygon records, then
// writes its index and table, and imports it into a polygon set.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/terrain/complexpolygon.h"
#include "core/terrain/shapefile.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("shapefile_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("f.shp", data, size);
    std::FILE* f = std::fopen("f.shp", "rb");
    if (!f) std::abort();
    std::vector<SShapeRecord> records;
    readShapeRecords(f, kShapePolygon, records);
    std::fclose(f);
    for (const SShapeRecord& r : records) {
        // Every count read was bounded by the record, and the arrays match it.
        if (r.numParts < 0 || r.numPoints < 0 || r.parts.size() != static_cast<std::size_t>(r.numParts) + 1 ||
            r.points.size() != static_cast<std::size_t>(r.numPoints) || polygonContentSize(r) > static_cast<std::int64_t>(size))
            std::abort();
    }
    writeShapeIndex("f.shp");
    writeShapeTable("f.shp");
    // The polygon set's import of the same file: every ring it keeps is in its pool.
    CComplexPolygonSet set;
    set.importShapefile("f.shp");
    for (int i = 0; i < set.polygonCount(); ++i)
        if (set.polygonAt(i)->vertexCount() < 3 || set.polygonAt(i)->signedArea() < 0) std::abort();
    return 0;
}
