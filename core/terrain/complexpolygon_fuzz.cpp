// Feeds arbitrary bytes to the polygon readers: as a polygon set's tagged stream (text, or
// binary when the first byte is 'B'), when the first byte is 'F' as model faces over a
// small pool, 'L' as a binary set file and 'M' as a whole model file. What was read is cleaned up, decomposed, written and read back, and must
// come back with as many polygons and vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/base/stream.h"
#include "core/terrain/complexpolygon.h"
#include "support/ownedfile.h"
#include "support/testing/fuzz_testing.h"

namespace {

// Bounds the quadratic tests and the triangulation of what a short input can name.
constexpr int kMaxDecomposedVertices = 64;

void readFaces(const std::uint8_t* data, std::size_t size, CComplexPolygonSet& set) {
    for (int i = 0; i < 8; ++i) set.addVertex(SVector(i * 10.0, 0.0, (i % 3) * 10.0), true);
    fuzztesting::writeWholeFile("faces.txt", data, size);
    OwnedFile file(std::fopen("faces.txt", "rb"));
    if (!file) std::abort();
    for (int n = 0; n < 1000 && !std::feof(file.get()); ++n) {
        CComplexPolygon* polygon = set.NewPolygon(&set);
        const bool ok = polygon->readModelFace(file.get());
        if (ok) {
            for (int k = 0; k < polygon->vertexCount(); ++k)
                if (set.vertexIndex(polygon->vertexAt(k)) < 0) std::abort();
            set.appendPolygon(polygon);
        } else {
            if (polygon->vertexCount() != 0) std::abort();
            delete polygon;
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("complexpolygon_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 13) return 0;
    CComplexPolygonSet set;
    if (size > 0 && data[0] == 'F') {
        readFaces(data + 1, size - 1, set);
    } else if (size > 0 && (data[0] == 'L' || data[0] == 'M')) {
        const bool model = data[0] == 'M';
        std::filesystem::create_directory(model ? "models" : "data");
        fuzztesting::writeWholeFile(model ? "models/f.mdl" : "data/f.pset", data + 1, size - 1);
        if (model)
            set.loadModel("f.mdl");
        else
            set.loadBinary("f.pset");
        for (int i = 0; i < set.polygonCount(); ++i)
            for (int k = 0; k < set.polygonAt(i)->vertexCount(); ++k)
                if (set.vertexIndex(set.polygonAt(i)->vertexAt(k)) < 0) std::abort();
    } else {
        const bool binary = size > 0 && data[0] == 'B';
        std::vector<char> bytes(data, data + size);
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "pset", 1,
                             binary ? CStream::kBinaryMode : CStream::kTextMode);
        if (binary) stream.seek(1);
        set.readFrom(stream, 1);
        for (int i = 0; i < set.polygonCount(); ++i)
            if (set.polygonAt(i)->hasBadReference()) std::abort();  // such polygons are dropped
    }
    CComplexPolygonSet pieces;
    for (int i = 0; i < set.polygonCount(); ++i) {
        CComplexPolygon* polygon = set.polygonAt(i);
        if (polygon->vertexCount() > kMaxDecomposedVertices) continue;
        polygon->isSelfIntersecting();
        polygon->triangulateInto(&pieces);
    }
    pieces.cleanUp();
    CMemoryStream out(1u << 20, "pset", 1, CStream::kBinaryMode);
    set.writeTo(out, nullptr, nullptr);
    const int polygons = set.polygonCount();
    const int vertices = set.vertexCount();
    const std::uint32_t written = out.tell();
    if (written + 1 >= (1u << 20)) return 0;
    CMemoryStream in(out.getData(), written, "pset", 0, CStream::kBinaryMode);
    CComplexPolygonSet back;
    in.readTag(back);
    back.readFrom(in, 1);
    if (back.readFailed() || back.polygonCount() != polygons || back.vertexCount() != vertices) std::abort();
    return 0;
}
